#include "main/clsInstalacion.h"

#include "common/B_Utilidades_Comun.h"
#include "common/KOV_FIC.h"
#include "main/ProgramaINI.h"
#include "platform/FailureBox.h"
#include "platform/Folders.h"
#include "runtime/Strings.h"
#include "runtime/Variant.h"

namespace mainprogram {

clsInstalacion::clsInstalacion()
{
    m_colMacros = {
        {QStringLiteral("($APPPATH)"), platform::programFolder()},
        {QStringLiteral("($SYSPATH)"), common::KOV_FIC::strDirectorioSystem()},
        {QStringLiteral("($WINPATH)"), common::KOV_FIC::strDirectorioWindows()},
    };
}

QString clsInstalacion::strResolverFichero(const QString &p_strFichero)
{
    QString strFichero = runtime::trim(p_strFichero);
    try {
        for (const auto &[strMacro, strCarpeta] : m_colMacros) {
            if (strFichero.startsWith(strMacro, Qt::CaseInsensitive))
                return common::KOV_FIC::strComponerRuta(
                    strCarpeta, runtime::trim(strFichero.mid(strMacro.size())));
        }
    } catch (const std::exception &e) {
        platform::failure::show(QStringLiteral("Resolver Fichero"), e);
    }
    return platform::path::native(strFichero);
}

bool clsInstalacion::booCompletarInstalacion()
{
    namespace B = common::B_Utilidades_Comun;
    const QString strCarpeta = strCarpetaINIPrograma();
    const QString strINI = strNombreINIPrograma();
    int16_t intArchivos = 0;
    try {
        intArchivos = runtime::cInt(runtime::Variant(
            B::strLeerINI(strCarpeta, strINI, QStringLiteral("Configuracion"),
                          QStringLiteral("ArchivosInstalacion"), QStringLiteral("0"))));
    } catch (const std::exception &e) {
        platform::failure::show(QStringLiteral("Completar Instalación"), e);
        return false;
    }
    for (int i = 1; i <= intArchivos; ++i) {
        const QString strSeccion = QStringLiteral("ArchivosInstalacion%1").arg(i);
        const QString strOrigen = strResolverFichero(B::strLeerINI(
            strCarpeta, strINI, strSeccion, QStringLiteral("NombreOrigen"), QString()));
        for (int j = 1; j <= 99; ++j) {
            const QString strDestino =
                B::strLeerINI(strCarpeta, strINI, strSeccion,
                              QStringLiteral("NombreDestino%1").arg(j), QString());
            if (runtime::trim(strDestino).isEmpty())
                break;
            const QString strResuelto = strResolverFichero(strDestino);
            // A failed copy is no failure of the installation.
            if (!common::KOV_FIC::booExisteFichero(strResuelto)) {
                platform::makeWindowsFolderFor(strResuelto);
                platform::copyFileReplacing(strOrigen, strResuelto);
            }
        }
    }
    return true;
}

} // namespace mainprogram
