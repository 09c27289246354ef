/*
 * Splits paths into folder and name, and deletes, finds, creates and compares files. The functions
 * keep no state between calls. Those that touch the disk first convert the path with
 * platform::path::native, and they report failure through their result, except CrearCarpeta, which
 * reports nothing.
 */
#include "backup/KOV_FIC.h"

#include "platform/Folders.h"
#include "runtime/FailureBox.h"
#include "runtime/Error.h"
#include "runtime/Strings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace backup::KOV_FIC {

QString strExtraerRuta(const QString &p_strRuta)
{
    return platform::path::withTrailingSeparator(
        platform::path::folderOf(runtime::trim(p_strRuta)));
}

QString strExtraerNombreFichero(const QString &p_strRuta)
{
    return runtime::trim(platform::path::fileName(runtime::trim(p_strRuta)));
}

bool booBorrarFichero(const QString &p_strFichero)
{
    const QString strFichero = platform::path::native(p_strFichero);
    // Adds the owner's write permission to the ones the file already has. The outcome is not
    // checked: only the removal decides the result.
    QFile::setPermissions(strFichero, QFile::permissions(strFichero) | QFileDevice::WriteOwner);
    return QFile::remove(strFichero);
}

bool booExisteRuta(const QString &p_strRuta)
{
    if (runtime::trim(p_strRuta).isEmpty())
        return false;
    const QFileInfo info(platform::path::native(p_strRuta));
    // exists() follows links, so a link whose target is gone would count as absent; isSymLink()
    // makes it count as present.
    return info.exists() || info.isSymLink();
}

QString strExtraerNombreSinExtension(const QString &p_strRuta)
{
    // Taking the name first keeps a dot in a folder's name from being mistaken for the extension:
    // "/a.b/C" gives "C".
    const QString strNombre = strExtraerNombreFichero(runtime::trim(p_strRuta));
    const qsizetype at = strNombre.lastIndexOf(QLatin1Char('.'));
    if (at < 0)
        return strNombre;
    return runtime::trim(strNombre.left(at));
}

void CrearCarpeta(const QString &p_strCarpeta)
{
    // Makes only the last folder of the path, so its parent must already exist.
    QDir().mkdir(platform::path::native(p_strCarpeta));
}

bool booCompararFicheros(const QString &p_strFichero1, const QString &p_strFichero2)
{
    constexpr qint64 kPieza = 5000;
    try {
        QFile f1(platform::path::native(p_strFichero1));
        QFile f2(platform::path::native(p_strFichero2));
        if (!f1.open(QIODevice::ReadOnly) || !f2.open(QIODevice::ReadOnly))
            runtime::raise(runtime::err::FileNotFound);
        // Different sizes settle the matter without reading any contents.
        if (f1.size() != f2.size())
            return false;
        qint64 lngResto = f1.size();
        while (lngResto > 0) {
            // A file of 12000 bytes is read in pieces of 5000, 5000 and 2000.
            const qint64 n = qMin(kPieza, lngResto);
            const QByteArray a = f1.read(n);
            const QByteArray b = f2.read(n);
            if (a.size() != n || b.size() != n)
                runtime::raise(runtime::err::InputPastEnd);
            if (a != b)
                return false;
            lngResto -= n;
        }
        return true;
    } catch (const std::exception &e) {
        // A file that cannot be opened or read in full ends here with a message, so false means
        // either different or not comparable.
        runtime::failure::show(QStringLiteral("Comparar Ficheros"), e);
    }
    return false;
}

} // namespace backup::KOV_FIC
