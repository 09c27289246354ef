#pragma once

#include <QString>
#include <utility>
#include <vector>

namespace mainprogram {

// Copies every file the program's settings file lists ([Configuracion]
// ArchivosInstalacion, [ArchivosInstalacion<i>] NombreOrigen, NombreDestino1..99) to each
// destination where no file of that name exists yet. Existing files are never replaced.
class clsInstalacion
{
public:
    clsInstalacion();

    // The path with a leading "($APPPATH)", "($SYSPATH)" or "($WINPATH)" (any case)
    // replaced by its folder; trimmed, letter case kept.
    QString strResolverFichero(const QString &p_strFichero);
    // True when no run-time error occurred; failed copies are ignored.
    bool booCompletarInstalacion();

private:
    std::vector<std::pair<QString, QString>> m_colMacros;
};

} // namespace mainprogram
