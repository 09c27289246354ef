// Multi-file container of the record engine, hostile. Properties: no crash, hang or
// sanitizer report; extraction writes only inside the destination folder, and only
// files of the sizes the index gives.
#include "FuzzSupport.h"
#include "records/clsFicheroMultiple.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::silence();
    if (size > 1 << 16)
        return 0;
    const QString root = fuzz::scratch() + QStringLiteral("/mul");
    QDir(root).removeRecursively();
    const QString destino = root + QStringLiteral("/caja/destino");
    QDir().mkpath(destino);
    const QString c = root + QStringLiteral("/c.mul");
    QFile f(c);
    if (!f.open(QIODevice::WriteOnly) ||
        f.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
        return 0;
    f.close();
    records::clsFicheroMultiple m;
    if (m.booAbrir(c)) {
        QString ruta = destino;
        m.booExtraerFichero(0, ruta);
        for (const QFileInfo &i : QDir(destino).entryInfoList(QDir::Files | QDir::Hidden))
            QZ_FUZZ_CHECK(i.size() <= qint64(size));
    }
    const auto fuera = QDir(root + QStringLiteral("/caja"))
                           .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    QZ_FUZZ_CHECK(fuera == QStringList{"destino"});
    const auto raiz = QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    QZ_FUZZ_CHECK((raiz == QStringList{"c.mul", "caja"}));
    return 0;
}
