#pragma once

#include <QString>
#include <QStringList>

namespace mainprogram {

// The first-run configuration: local or network installation, the network folder, and
// the shared files placed in it. Settings in [Instalacion] of StrFicheroINI.
class ClsConfInstalacion
{
public:
    QString StrFicheroINI;

    // False when the chosen folder already held a shared file (another workstation came
    // first).
    bool booPrimerPuesto() const { return m_booPrimerPuesto; }
    bool booPrimeraVez() const;
    QString strTipoInstalacion() const;
    // The network folder for a network installation, else the writable program folder.
    QString strCarpetaTrabajo() const;
    // A shared file, by its full path; an empty text is ignored.
    void AgregarArchivosRed(const QString &p_strArchivo);
    // Asks the questions on a first start; True when no run-time error occurred.
    bool booCompletarInstalacion();

private:
    bool booInstalarArchivosRed(const QString &p_strCarpeta);
    bool booCopiarArchivoRed(const QString &p_strOrigen, const QString &p_strDestino);
    QString strLeer(const QString &p_strClave, const QString &p_strDefecto) const;

    QStringList m_colArchivosRed;
    bool m_booPrimerPuesto = true;
};

} // namespace mainprogram
