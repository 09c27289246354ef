// The record engine's multi-file container: appends a large file (1 GiB unless given in
// MiB) and extracts it again, printing the time of each step and the process's peak
// memory (goal: under 32 MB, as copying goes by blocks). Usage: bench_contenedor [MiB]
#include "platform/MessageService.h"
#include "records/clsFicheroMultiple.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

long peakKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const qint64 mib = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1024;
    platform::ScopedMessageRecorder boxes;
    QTemporaryDir dir;
    const QString source = dir.filePath("grande.bin");
    {
        QFile f(source);
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        QByteArray block(1 << 20, Qt::Uninitialized);
        for (int i = 0; i < block.size(); ++i)
            block[i] = char(i * 31 + 7);
        for (qint64 i = 0; i < mib; ++i)
            if (f.write(block) != block.size())
                return 1;
    }
    const long before = peakKb();
    records::clsFicheroMultiple m;
    QElapsedTimer t;
    t.start();
    if (!m.booCrear(dir.filePath("c.mul")) || !m.booAgregarFichero(source, "grande"))
        return 1;
    const double append = double(t.nsecsElapsed()) / 1e9;
    QFile::remove(source);
    t.restart();
    QString folder = dir.path();
    if (!m.booExtraerFichero(1, folder))
        return 1;
    const double extract = double(t.nsecsElapsed()) / 1e9;
    const bool same = QFileInfo(dir.filePath("grande.bin")).size() == mib << 20;
    std::printf("container of a %lld MiB file: append %.2f s, extract %.2f s%s\n", mib, append,
                extract, same ? "" : " (size differs)");
    std::printf("peak memory %.1f MB (%.1f MB before the container steps)\n", peakKb() / 1024.0,
                before / 1024.0);
    return same && boxes->texts().isEmpty() ? 0 : 1;
}
