// MD5 of a 64 MB file against coreutils md5sum, and DCL implode/explode of 16 MB of
// declaration-like text against StormLib. Prints each ratio (ours / theirs; below 1 is
// better). Usage: bench_externals [runs]
#include "StormOracle.h"
#include "externals/clsMD5.h"
#include "platform/dcl/Dcl.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

namespace {

// Fixed-format declaration records: header line per declarant (period, NIF, padded name
// and address, postcode), then its detail lines (box numbers, zero-filled amounts, flags,
// blank filler), CR LF.
QByteArray declarationText(qsizetype size)
{
    // The draws below pick by fixed counts, bounded(10u) for names and bounded(5u) for streets, so
    // a change to either table must change its draw too.
    static const char *names[] = {"GARCIA LOPEZ JUAN",      "MARTINEZ RUIZ MARIA",
                                  "ETXEBERRIA ARANA IKER",  "CONSTRUCCIONES LUR SL",
                                  "FERRETERIA BIDASOA SA",  "GOMEZ PEREZ ANA",
                                  "ZUBIAURRE OLANO MIKEL",  "TALLERES ARRASATE SCOOP",
                                  "FERNANDEZ SANCHEZ LUIS", "ASESORIA DEUSTO SL"};
    static const char *streets[] = {"CL MAYOR", "AV LEHENDAKARI AGIRRE", "PZ NUEVA",
                                    "CL SAN FRANCISCO", "BO ARRIBA"};
    // The seed is fixed, so the runs of one build work on the same bytes, and their times and
    // packed sizes can be compared.
    QRandomGenerator rnd(12345);
    QByteArray out;
    out.reserve(size + 512);
    char line[512];
    while (out.size() < size) {
        const unsigned nif = rnd.bounded(100000000u);
        // The name and address are both padded and cut to their widths, so a header is 100 bytes
        // whatever was drawn. The period is 1 to 4 and the letter runs from A to W.
        std::snprintf(line, sizeof line, "1102004%uT%08u%c%-40.40s%-30.30s%05u%05u\r\n",
                      1 + rnd.bounded(4u), nif, char('A' + nif % 23), names[rnd.bounded(10u)],
                      streets[rnd.bounded(5u)], rnd.bounded(99u), 48000 + rnd.bounded(999u));
        out += line;
        const int lines = 3 + int(rnd.bounded(6u));
        for (int k = 1; k <= lines; ++k) {
            const unsigned amount = rnd.bounded(1000000u);
            std::snprintf(line, sizeof line, "2%02d%015u%02u%015u%02u%-8s%20s\r\n", k, amount,
                          rnd.bounded(100u), amount / 7, rnd.bounded(30u),
                          rnd.bounded(2u) ? "S" : "N", "");
            out += line;
        }
    }
    // The loop stops after a whole record, up to 635 bytes past the size: a 100-byte header and at
    // most eight detail lines of 67. The cut gives exactly the size asked for, perhaps in
    // mid-line.
    out.truncate(size);
    return out;
}

double seconds(const std::function<void()> &work)
{
    QElapsedTimer t;
    t.start();
    work();
    return double(t.nsecsElapsed()) / 1e9;
}

bool stormImplode(const QByteArray &in, QByteArray &out)
{
    // Zero is the oracle's success code; as a bool it fits the same ok chain as the engine's own
    // calls.
    return storm::compress(in, out, 1, 4096) == 0;
}

bool stormExplode(const QByteArray &in, QByteArray &out)
{
    return storm::decompress(in, out) == 0;
}

bool oursImplode(const QByteArray &in, QByteArray &out)
{
    return platform::dcl::implode(in, out) == platform::dcl::Ok;
}

bool oursExplode(const QByteArray &in, QByteArray &out)
{
    return platform::dcl::explode(in, out) == platform::dcl::Ok;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // A text that is not a number counts as 0 and is raised to 1, so each loop below runs at least
    // once and fills its results.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    bool ok = true;

    // MD5 of a 64 MB file.
    QTemporaryDir dir;
    const QString path = dir.filePath("md5-64MB.bin");
    {
        // The block ends the life of both the text and the file object, so the bytes are flushed
        // and the file closed before either side reads it.
        const QByteArray text = declarationText(64 << 20);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    externals::clsMD5 md5;
    QString ours, theirs;
    // Keeps the 32 hex digits that md5sum prints before the file name, in upper case for the
    // comparison with ours. Its time includes starting the process.
    auto runMd5sum = [&] {
        QProcess p;
        p.start(QStringLiteral("md5sum"), {path});
        p.waitForFinished(-1);
        theirs = QString::fromLatin1(p.readAllStandardOutput().left(32)).toUpper();
    };
    runMd5sum(); // warm the page cache
    double tOurs = 1e30, tTheirs = 1e30;
    for (int i = 0; i < runs; ++i) { // alternate, so that both see the same machine load
        tTheirs = std::min(tTheirs, seconds(runMd5sum));
        tOurs = std::min(tOurs, seconds([&] { ours = md5.DigestFileToHexStr(path, 0); }));
    }
    const bool md5Same = ours == theirs && md5.booProcesoOK();
    ok = ok && md5Same;
    std::printf(
        "MD5 64 MB file:    ours %.3f s, md5sum %.3f s, time ratio %.3f (target <= 1.05)%s\n",
        tOurs, tTheirs, tOurs / tTheirs, md5Same ? "" : "  DIGESTS DIFFER");

    // DCL on 16 MB of declaration-like text.
    const QByteArray text = declarationText(16 << 20);
    QByteArray oursPacked, theirsPacked, back;
    double iOurs = 1e30, iTheirs = 1e30;
    for (int i = 0; i < runs; ++i) {
        // The call stands before "&& ok" on purpose: the other way round, one failure would skip
        // the work of the later runs and their times would measure nothing.
        iOurs = std::min(iOurs, seconds([&] { ok = oursImplode(text, oursPacked) && ok; }));
        iTheirs = std::min(iTheirs, seconds([&] { ok = stormImplode(text, theirsPacked) && ok; }));
    }
    std::printf("DCL implode 16 MB: ours %.3f s %zu bytes, StormLib %.3f s %zu bytes, "
                "time ratio %.3f (target <= 1), size ratio %.4f (target <= 1)\n",
                iOurs, size_t(oursPacked.size()), iTheirs, size_t(theirsPacked.size()),
                iOurs / iTheirs, double(oursPacked.size()) / double(theirsPacked.size()));

    double eOurs = 1e30, eTheirs = 1e30;
    for (int i = 0; i < runs; ++i) {
        // Both sides explode StormLib's stream, so the ratio compares the decoders on equal input.
        // The comparison with the text stays outside the timed call.
        eOurs = std::min(eOurs, seconds([&] { ok = oursExplode(theirsPacked, back) && ok; }));
        ok = ok && back == text;
        eTheirs = std::min(eTheirs, seconds([&] { ok = stormExplode(theirsPacked, back) && ok; }));
        ok = ok && back == text;
    }
    std::printf("DCL explode 16 MB: ours %.3f s, StormLib %.3f s, time ratio %.3f (target <= 1)\n",
                eOurs, eTheirs, eOurs / eTheirs);
    // Each side also reads the other's stream.
    ok = ok && stormExplode(oursPacked, back) && back == text;
    ok = ok && oursExplode(theirsPacked, back) && back == text;
    std::printf("%s\n", ok ? "all outputs checked" : "OUTPUT MISMATCH");
    // Only wrong output or a failed call changes the exit code; a missed target shows just in the
    // printed ratios.
    return ok ? 0 : 1;
}
