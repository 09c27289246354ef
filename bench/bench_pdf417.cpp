// The barcode of one 1 KB declaration record: clsPDF (compress, encode, write the bitmap
// into a temporary file) against zint's own library call encoding and writing a bitmap of
// the same bytes (the compressed record) at the same rows. Prints the times per payload
// and the ratio (ours / zint; below 1 is better). Usage: bench_pdf417 [runs]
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
#include <cstring>
#include <functional>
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

// Best of `runs` rounds of `per` calls, in seconds per call.
double secondsPerCall(int runs, int per, const std::function<void()> &work)
{
    double best = 1e9;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < per; ++i)
            work();
        best = std::min(best, double(t.nsecsElapsed()) / 1e9 / per);
    }
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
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
    const double ours = secondsPerCall(runs, per, [&] {
        externals::clsPDF pdf;
        pdf.setIntFormato(38);
        pdf.setStrNF_Origen(source);
        ok = pdf.booGenerar() && pdf.intNum_Bloques() == 1 && ok;
    });
    const QByteArray bmp = QFile::encodeName(dir.filePath("zint.bmp"));
    const double theirs = secondsPerCall(runs, per, [&] {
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
    });
    std::printf("PDF417 of a %d-byte record (%d bytes compressed), 38 rows:\n", 1024,
                int(bytes.size()));
    std::printf("  clsPDF %.3f ms, zint %.3f ms, ratio %.2f%s\n", ours * 1e3, theirs * 1e3,
                ours / theirs, ok ? "" : " (a call failed)");
    return ok ? 0 : 1;
}
