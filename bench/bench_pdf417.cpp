// The barcode of one 1 KB declaration record: clsPDF (compress, encode, write the bitmap
// into a temporary file) against zint's own library call encoding and writing a bitmap of
// the same bytes (the compressed record) at the same rows into a new file, removed after. Rounds of
// 200 calls alternate between the two; each side's best round counts. Prints the time per call and
// the ratio (ours / zint; below 1 is better). Usage: bench_pdf417 [runs] (default and least 5)
#include "externals/clsCompresorPkware.h"
#include "externals/clsPDF.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <zint.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <unistd.h>
#include <vector>

namespace {

QByteArray declarationRecord(qsizetype size)
{
    QByteArray r = "<T11001><AUX>110200041T12345678ZCONSTRUCCIONES LUR SL";
    r += QByteArray(20, ' ');
    for (int box = 1; r.size() < size; ++box)
        r += QByteArray::number(box).rightJustified(2, '0') +
             QByteArray::number(box * 12345).rightJustified(15, '0');
    return r.left(size);
}

// One round of `per` calls, in seconds per call.
double secondsPerCall(int per, const std::function<void()> &work)
{
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < per; ++i)
        work();
    return double(t.nsecsElapsed()) / 1e9 / per;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(5, std::atoi(argv[1])) : 5;
    const int per = 200;
    QTemporaryDir dir;
    qputenv("TMPDIR", QFile::encodeName(dir.path()));
    const QString source = dir.filePath("registro.txt");
    QFile f(source);
    if (!f.open(QIODevice::WriteOnly) || f.write(declarationRecord(1024)) != 1024)
        return 1;
    f.close();

    // The bytes clsPDF encodes: the compressed record.
    const QString packed = dir.filePath("registro.pk");
    if (!externals::clsCompresorPkware().bPKWCompress(source, packed))
        return 1;
    QFile p(packed);
    if (!p.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray bytes = p.readAll();

    bool ok = true;
    const auto oursCall = [&] {
        externals::clsPDF pdf;
        pdf.setIntFormato(38);
        pdf.setStrNF_Origen(source);
        ok = pdf.booGenerar() && pdf.intNum_Bloques() == 1 && ok;
    };
    // As the barcode class's, each bitmap is a new file, removed when done with.
    const QByteArray plantilla = QFile::encodeName(dir.filePath("zintXXXXXX.bmp"));
    const auto theirCall = [&] {
        QByteArray bmp = plantilla;
        const int fd = ::mkstemps(bmp.data(), 4);
        if (fd < 0) {
            ok = false;
            return;
        }
        ::close(fd);
        zint_symbol *s = ZBarcode_Create();
        s->symbology = BARCODE_PDF417;
        s->input_mode = DATA_MODE;
        s->option_3 = 38;
        s->output_options = BARCODE_QUIET_ZONES;
        std::strncpy(s->outfile, bmp.constData(), sizeof s->outfile - 1);
        ok =
            ZBarcode_Encode_and_Print(s, reinterpret_cast<const unsigned char *>(bytes.constData()),
                                      int(bytes.size()), 0) < ZINT_ERROR &&
            ok;
        ZBarcode_Delete(s);
        ::unlink(bmp.constData());
    };
    secondsPerCall(per / 4, oursCall); // warm the caches
    secondsPerCall(per / 4, theirCall);
    double ours = 1e9, theirs = 1e9;
    for (int r = 0; r < runs; ++r) {
        ours = std::min(ours, secondsPerCall(per, oursCall));
        theirs = std::min(theirs, secondsPerCall(per, theirCall));
    }
    std::printf("PDF417 bitmap, 1 KB payload (%d bytes compressed), 38 rows, best of %d: "
                "ours %.3f ms, zint %.3f ms, ratio %.2f (goal <= 1.0)%s\n",
                int(bytes.size()), runs, ours * 1e3, theirs * 1e3, ours / theirs,
                ok ? "" : " (a call failed)");
    return ok ? 0 : 1;
}
