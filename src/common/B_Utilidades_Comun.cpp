/*
 * Joins folder and file names, reads and writes single keys of settings files, and builds the
 * version text. The calls that take a folder resolve it with strRutaCompleta; EscribirINI then
 * goes through EscribirINIRuta, which also serves callers that already hold a full path. Reading
 * and writing both run inside the platform's failure wrappers under one shared title.
 */
#include "common/B_Utilidades_Comun.h"

#include "platform/FailureBox.h"
#include "platform/Folders.h"
#include "platform/Profile.h"
#include "runtime/Strings.h"

#include <QDir>

namespace common::B_Utilidades_Comun {

namespace {
constexpr int kBuffer = 1024;
const QString kTituloINI = QStringLiteral("Leer INI");
} // namespace

QString strRutaCompleta(const QString &p_strCarpeta, const QString &p_strFichero)
{
    QString strCarpeta = p_strCarpeta;
    if (runtime::uCase(runtime::trim(strCarpeta)) == QLatin1String("($WINDIR)"))
        strCarpeta = strCarpetaWindows();
    // Tested after the macro is resolved, so a Windows folder that comes back empty also ends as
    // the current folder.
    if (runtime::trim(strCarpeta).isEmpty())
        strCarpeta = QDir::currentPath();
    strCarpeta = platform::path::native(strCarpeta);
    // A folder left as "/etc" becomes "/etc/", while one already ending in the separator gets no
    // second one.
    if (!strCarpeta.isEmpty() && !strCarpeta.endsWith(QLatin1Char('/')))
        strCarpeta += QLatin1Char('/');
    return runtime::trim(runtime::trim(strCarpeta) +
                         platform::path::native(runtime::trim(p_strFichero)));
}

QString strCarpetaWindows()
{
    return platform::windowsFolder().left(kBuffer - 1);
}

QString strParteIzquierda(const QString &p_strTexto, int p_intLongitud)
{
    // QString::left returns the whole text for a negative length, so 0 and below are answered
    // here.
    return p_intLongitud <= 0 ? QString() : p_strTexto.left(p_intLongitud);
}

QString strLeerINI(const QString &p_strCarpeta, const QString &p_strFichero,
                   const QString &p_strSeccion, const QString &p_strClave,
                   const QString &p_strDefecto)
{
    // The path is resolved inside the guarded call, so a failure there is handled like one of the
    // read itself.
    return platform::failure::guarded(kTituloINI, QString(), [&] {
        return platform::profile::getString(strRutaCompleta(p_strCarpeta, p_strFichero),
                                            p_strSeccion, p_strClave, p_strDefecto, kBuffer);
    });
}

void EscribirINI(const QString &p_strCarpeta, const QString &p_strFichero,
                 const QString &p_strSeccion, const QString &p_strClave, const QString &p_strValor)
{
    EscribirINIRuta(strRutaCompleta(p_strCarpeta, p_strFichero), p_strSeccion, p_strClave,
                    p_strValor);
}

void EscribirINIRuta(const QString &p_strFichero, const QString &p_strSeccion,
                     const QString &p_strClave, const QString &p_strValor)
{
    platform::failure::step(kTituloINI, [&] {
        platform::profile::writeString(platform::path::native(p_strFichero), p_strSeccion,
                                       p_strClave, p_strValor);
    });
}

QString strVersionCaption()
{
    if (kVersionRevision == 0)
        return QStringLiteral(" (v%1.%2)").arg(kVersionMayor).arg(kVersionMenor);
    return QStringLiteral(" (Test v%1.%2.%3)")
        .arg(kVersionMayor)
        .arg(kVersionMenor)
        .arg(kVersionRevision);
}

} // namespace common::B_Utilidades_Comun
