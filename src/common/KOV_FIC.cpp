/*
 * Takes paths apart, joins them, and tests, makes, copies, compares and deletes what they name.
 * The routines that cut a path share lastSeparator, and those for the extension start from
 * strExtraerNombreFichero; booCrearRuta is built on booEsDirectorio and booCrearDirectorio. No
 * state is kept between calls. The text routines and the comparison run inside a guard that holds
 * a title and a fallback answer, while most of the disk routines simply answer false.
 */
#include "common/KOV_FIC.h"

#include "platform/FailureBox.h"
#include "platform/Folders.h"
#include "platform/MessageService.h"
#include "runtime/Error.h"
#include "runtime/Strings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>

namespace common::KOV_FIC {

namespace {

const QString kTitulo = QStringLiteral("Funciones generales de ficheros:");

bool isSeparator(QChar c)
{
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
}

// Searches from the end. The -1 for "none" suits the callers, which add 1: left(0) is then the
// empty text and mid(0) the whole one.
qsizetype lastSeparator(const QString &s)
{
    for (qsizetype i = s.size() - 1; i >= 0; --i) {
        if (isSeparator(s.at(i)))
            return i;
    }
    return -1;
}

} // namespace

QString strExtraerRuta(const QString &p_strRuta)
{
    return platform::failure::guarded(kTitulo + QStringLiteral("strExtraerRuta"), QString(), [&] {
        const QString strRuta = platform::path::native(runtime::trim(p_strRuta));
        // For "/a/b.txt" the last separator is at 2, so left(3) gives "/a/"; the separator stays
        // in the result.
        return runtime::trim(strRuta.left(lastSeparator(strRuta) + 1));
    });
}

QString strExtraerNombreFichero(const QString &p_strRuta)
{
    return platform::failure::guarded(kTitulo + QStringLiteral("strExtraerRuta"), QString(), [&] {
        const QString strRuta = runtime::trim(p_strRuta);
        return runtime::trim(strRuta.mid(lastSeparator(strRuta) + 1));
    });
}

QString strComponerRuta(const QString &p_strCarpeta, const QString &p_strNombre)
{
    return platform::failure::guarded(kTitulo + QStringLiteral("strComponerRuta"), QString(), [&] {
        // Both parts are trimmed before the separator tests, because a blank at the edge would
        // hide a separator and a second one would be added.
        QString strCarpeta = platform::path::native(runtime::trim(p_strCarpeta));
        QString strNombre = platform::path::native(runtime::trim(p_strNombre));
        // Without a folder the name goes back as it is, a leading separator included; adding one
        // here would turn a relative name into a path from the root.
        if (strCarpeta.isEmpty())
            return strNombre;
        if (!strCarpeta.endsWith(QLatin1Char('/')))
            strCarpeta += QLatin1Char('/');
        // "/a/" with "/b" gives "/a/b": the folder's separator is kept and the name's is dropped.
        if (strNombre.startsWith(QLatin1Char('/')))
            strNombre = runtime::trim(strNombre.mid(1));
        return strCarpeta + strNombre;
    });
}

bool booExisteFichero(const QString &p_strRuta)
{
    const QString strRuta = runtime::trim(p_strRuta);
    if (strRuta.isEmpty())
        return false;
    const QFileInfo info(platform::path::native(strRuta));
    // isDir alone would not do, as it is also false for a path where nothing exists.
    return info.exists() && !info.isDir();
}

bool booEsDirectorio(const QString &p_strRuta)
{
    if (p_strRuta.isEmpty())
        return false;
    return QFileInfo(platform::path::native(p_strRuta)).isDir();
}

bool booBorrarFichero(const QString &p_strFichero)
{
    // The answer is ignored on purpose of the result: the deletion alone decides what the caller
    // gets.
    booQuitarAtributos(p_strFichero);
    return QFile::remove(platform::path::native(p_strFichero));
}

bool booCopiarFichero(const QString &p_strOrigen, const QString &p_strDestino)
{
    QString strError;
    if (platform::copyFileReplacing(p_strOrigen, p_strDestino, &strError))
        return true;
    platform::showInformation(kTitulo + QStringLiteral("booCopiarFichero"),
                              QStringLiteral("Origen: ") + p_strOrigen + QStringLiteral("\r\n") +
                                  QStringLiteral("Destino: ") + p_strDestino +
                                  QStringLiteral("\r\n") + QStringLiteral("Error: ") + strError);
    return false;
}

bool booQuitarAtributos(const QString &p_strRuta)
{
    const QString strRuta = platform::path::native(p_strRuta);
    const QFileInfo info(strRuta);
    if (strRuta.isEmpty() || !info.exists())
        return false;
    // The bit is added to the present permissions, because setPermissions replaces the whole set
    // and would otherwise take away the reading rights.
    return QFile::setPermissions(strRuta, QFile::permissions(strRuta) | QFileDevice::WriteOwner);
}

QString strDirectorioWindows()
{
    return platform::failure::guarded(
        kTitulo + QStringLiteral("strDirectorioWindows"), QString(),
        [&] { return runtime::trim(platform::windowsFolder().left(255)); });
}

QString strDirectorioSystem()
{
    return platform::failure::guarded(
        kTitulo + QStringLiteral("strDirectorioSystem"), QString(),
        [&] { return runtime::trim(platform::systemFolder().left(255)); });
}

bool booCrearDirectorio(const QString &p_strRuta)
{
    const QString strRuta = platform::path::native(p_strRuta);
    if (strRuta.isEmpty())
        return false;
    // The process's umask lowers the 0777. A missing parent makes mkdir fail, so a deeper path has
    // to be made from the top down, as booCrearRuta does.
    return ::mkdir(QFile::encodeName(strRuta).constData(), 0777) == 0;
}

bool booCrearRuta(const QString &p_strRuta)
{
    QString strRuta = platform::path::native(p_strRuta);
    if (strRuta.isEmpty())
        return true;
    // Only an absolute path can be made; a share ("\\server\share") has no folder here.
    if (!strRuta.startsWith(QLatin1Char('/')) || strRuta.startsWith(QStringLiteral("//")))
        return false;
    // A folder is made when the separator after it is reached, so without a final one the last
    // folder would be left out.
    if (!strRuta.endsWith(QLatin1Char('/')))
        strRuta += QLatin1Char('/');
    QString strPrefijo;
    // For "/a/b/" the prefix is "/a" at the second separator and "/a/b" at the third, so parents
    // are made before their children. In "/a//b/" the doubled separator finds a prefix that
    // already ends in one and is only copied.
    for (const QChar c : strRuta) {
        // The empty prefix before an absolute path's first separator is the root.
        if (c == QLatin1Char('/') && !strPrefijo.isEmpty() &&
            !strPrefijo.endsWith(QLatin1Char('/'))) {
            // A folder that exists is skipped first, since booCrearDirectorio answers false for
            // it. A plain file of that name fails both tests and stops the routine; the folders
            // made before it remain.
            if (!booEsDirectorio(strPrefijo) && !booCrearDirectorio(strPrefijo))
                return false;
        }
        strPrefijo += c;
    }
    return true;
}

bool booExisteRuta(const QString &p_strRuta)
{
    if (runtime::trim(p_strRuta).isEmpty())
        return false;
    const QFileInfo info(platform::path::native(p_strRuta));
    // exists follows a symbolic link to its target, so a link whose target is gone counts only
    // through isSymLink.
    return info.exists() || info.isSymLink();
}

QString strExtraerNombreSinExtension(const QString &p_strRuta)
{
    const QString strNombre = strExtraerNombreFichero(runtime::trim(p_strRuta));
    const qsizetype at = strNombre.lastIndexOf(QLatin1Char('.'));
    if (at < 0)
        return strNombre;
    return runtime::trim(strNombre.left(at));
}

void CrearCarpeta(const QString &p_strCarpeta)
{
    QDir().mkdir(platform::path::native(p_strCarpeta));
}

bool booCompararFicheros(const QString &p_strFichero1, const QString &p_strFichero2)
{
    constexpr qint64 kPieza = 5000;
    return platform::failure::guarded(QStringLiteral("Comparar Ficheros"), false, [&] {
        QFile f1(platform::path::native(p_strFichero1));
        QFile f2(platform::path::native(p_strFichero2));
        if (!f1.open(QIODevice::ReadOnly) || !f2.open(QIODevice::ReadOnly))
            runtime::raise(runtime::err::FileNotFound);
        // Unequal sizes settle the answer without reading, and equal ones let a single remainder
        // drive the loop for both files.
        if (f1.size() != f2.size())
            return false;
        qint64 lngResto = f1.size();
        while (lngResto > 0) {
            // A file of 12000 bytes is read as 5000, 5000 and 2000; two empty files skip the loop
            // and are equal.
            const qint64 n = qMin(kPieza, lngResto);
            const QByteArray a = f1.read(n);
            const QByteArray b = f2.read(n);
            // A short read means a reading error or a file that changed meanwhile, so it is raised
            // as an error and not taken for a difference in content.
            if (a.size() != n || b.size() != n)
                runtime::raise(runtime::err::InputPastEnd);
            if (a != b)
                return false;
            lngResto -= n;
        }
        return true;
    });
}

QString strExtensionFichero(const QString &p_strRuta)
{
    return platform::failure::guarded(kTitulo + QStringLiteral("strExtraerRuta"), QString(), [&] {
        const QString nombre = strExtraerNombreFichero(runtime::trim(p_strRuta));
        const qsizetype punto = nombre.lastIndexOf(QLatin1Char('.')) + 1; // 0 when none
        // In "A.B" the extension starts at 2, below the size of 3, and is "B"; in "A." the start
        // equals the size and the answer is empty.
        if (punto < nombre.size())
            return nombre.mid(punto);
        return QString();
    });
}

} // namespace common::KOV_FIC
