/*
 * Reads and writes single keys of settings files, and finds the data folder of another program
 * through two of them. The first file, in the Windows folder, gives the program's path; the
 * second, beside that program, tells whether its data lies elsewhere. Reading and writing catch
 * their own exceptions, show them without a title and answer with an empty text or false.
 */
#include "common/KOV_FINI.h"

#include "common/KOV_FIC.h"
#include "general/General.h"
#include "platform/FailureBox.h"
#include "platform/Folders.h"
#include "platform/Profile.h"
#include "runtime/Strings.h"

namespace common::KOV_FINI {

namespace {
// One more than the 255 characters a value can have.
constexpr int kBuffer = 256;
}

QString strLeerValorINI(const QString &p_strFichero, const QString &p_strSeccion,
                        const QString &p_strClave, const QString &p_strDefecto)
{
    try {
        return runtime::trim(platform::profile::getString(
            platform::path::native(p_strFichero), p_strSeccion, p_strClave, p_strDefecto, kBuffer));
    } catch (const std::exception &e) {
        platform::failure::showUntitled(platform::failure::describe(e));
    }
    return QString();
}

void EscribirValorINI(const QString &p_strFichero, const QString &p_strSeccion,
                      const QString &p_strClave, const QString &p_strValor)
{
    // The answer is dropped, so a caller that must know whether the value was written has to call
    // booEscribirValorINI.
    booEscribirValorINI(p_strFichero, p_strSeccion, p_strClave, p_strValor);
}

bool booEscribirValorINI(const QString &p_strFichero, const QString &p_strSeccion,
                         const QString &p_strClave, const QString &p_strValor)
{
    try {
        return platform::profile::writeString(platform::path::native(p_strFichero), p_strSeccion,
                                              p_strClave, p_strValor);
    } catch (const std::exception &e) {
        platform::failure::showUntitled(platform::failure::describe(e));
    }
    return false;
}

QString strCarpetaRed(const QString &p_strPrograma, const QString &p_strFicheroINI)
{
    return platform::failure::guarded(QStringLiteral("Carpeta Red"), QString(), [&] {
        const QString strZel =
            KOV_FIC::strComponerRuta(KOV_FIC::strDirectorioWindows(), QStringLiteral("ZEL.INI"));
        const QString strValor = general::General::INI_strLeerString(
            strZel, QStringLiteral("PROGRAMAS DE AYUDA"), p_strPrograma, QString());
        // A key that is missing and one that holds only blanks are treated alike.
        if (runtime::trim(strValor).isEmpty())
            return QString();
        // The value is the path of a file: "/apps/x/x.exe" gives "/apps/x/". A value without a
        // separator gives an empty folder, and the settings file is then named by p_strFicheroINI
        // alone.
        const QString strCarpeta = KOV_FIC::strExtraerRuta(strValor);
        const QString strINI = KOV_FIC::strComponerRuta(strCarpeta, p_strFicheroINI);
        const QString strTipo = general::General::INI_strLeerString(
            strINI, QStringLiteral("Instalacion"), QStringLiteral("TipoInstalacion"), QString());
        // The type is compared trimmed and in capitals, so "red" counts too. A network
        // installation without the CarpetaRed key gives an empty text, not the program's own
        // folder.
        if (runtime::uCase(runtime::trim(strTipo)) == QLatin1String("RED"))
            return general::General::INI_strLeerString(strINI, QStringLiteral("Instalacion"),
                                                       QStringLiteral("CarpetaRed"), QString());
        return strCarpeta;
    });
}

} // namespace common::KOV_FINI
