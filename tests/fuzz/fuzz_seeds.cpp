// Writes the seed corpus of every fuzz target from the system's own valid output:
// fuzz_seeds <folder> makes <folder>/records, runtime, zip, dcl and container.
#include "platform/CodePages.h"
#include "platform/MessageService.h"
#include "platform/dcl/Dcl.h"
#include "platform/zip/Zip.h"
#include "records/clsFicheroMultiple.h"
#include "records/clsProcesadorFicheros.h"
#include "runtime/Strings.h"
#include "runtime/Variant.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Shared by all the corpus folders, so numbering runs on from one to the next and no two seeds
// have the same name.
int written = 0;

// Writes one input file, making its folder if needed. The number is padded to four digits, so the
// third seed is seed_0003.
void seed(const QString &folder, const QByteArray &bytes)
{
    QDir().mkpath(folder);
    QFile f(folder + QStringLiteral("/seed_%1").arg(++written, 4, 10, QLatin1Char('0')));
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

// A file that cannot be opened gives an empty array, the same as an empty file; callers cannot
// tell them apart.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A backup copy as the backup manager writes it: header, member lines, imploded streams.
QByteArray backupCopy(const QList<QPair<QByteArray, QByteArray>> &members) // "sub|name", data
{
    // Pads but does not cut: a value wider than its column would push the later columns along and
    // break the fixed sizes used in the header.
    const auto field = [](const QByteArray &v, int width) { return v.leftJustified(width, ' '); };
    QByteArray lines;
    QByteArray streams;
    for (const auto &[place, bytes] : members) {
        QByteArray packed;
        platform::dcl::implode(bytes, packed, platform::dcl::Mode::Binary,
                               platform::dcl::kDictionary4096);
        // A member line is 65 bytes: 30 for the folder, 15 for the name, 9 for the packed size, 9
        // for the original size and the line end. An empty part before the bar gives a blank
        // folder.
        lines += field(place.split('|').value(0), 30) + field(place.split('|').value(1), 15) +
                 field(QByteArray::number(packed.size()), 9) +
                 field(QByteArray::number(bytes.size()), 9) + "\r\n";
        // Streams follow in the order of their lines, so each one starts where the packed sizes
        // before it add up.
        streams += packed;
    }
    const QByteArray header = field(QByteArray::number(120 + 65 * members.size()), 10) +
                              field("COP_110/111_2004", 40) + field("20/12/2004", 12) +
                              field("13:45:07", 10) + field("Comentario", 40) +
                              field(QByteArray::number(members.size()), 6) + "\r\n";
    return header + lines + streams;
}

// Data-file lines of a valid declaration, as the main program writes them.
QByteArray dataFile(int declarations, bool bank)
{
    // Unlike field in backupCopy, this cuts as well as pads, so text columns have exactly n
    // characters. num only pads: a number with more digits than n would lengthen its line.
    const auto txt = [](const QByteArray &v, int n) { return v.leftJustified(n, ' ', true); };
    const auto num = [](qint64 v, int n) { return QByteArray::number(v).rightJustified(n, '0'); };
    QByteArray r;
    for (int d = 0; d < declarations; ++d) {
        // The first declaration carries one identifier and any later ones another, so a file of
        // two holds two different declarants.
        r += txt("R01", 5) + (d == 0 ? "12345678Z" : "87654321X") + "110" + "2004" + txt("1", 3) +
             "C\r\n";
        r += txt("R02", 5) + txt("GARCIA LOPEZ ANA", 40) + txt("CL", 2) + txt("MAYOR", 30) +
             txt("1", 5) + QByteArray(8, ' ') + txt("BILBAO", 30) + txt("BIZKAIA", 20) + "48001" +
             txt("944 12 34", 9) + QByteArray(47, ' ') + "\r\n";
        // The bank line is optional; main asks for it in the Internet seeds and leaves it out of
        // the paper ones.
        if (bank)
            r += txt("R03", 5) + "2095" + "0001" + "16" + "1234567890" + "\r\n";
        r += txt("R04", 5) + QByteArray(15, ' ') + "NNN\r\n";
        r += txt("R05", 5) + txt("BILBAO", 20) + "20" + txt("ENERO", 20) + "2004\r\n";
        // Boxes up to 11 and box 34 are written with nine digits, the others with thirteen. Box 1
        // with value 2 becomes P00N001+000000002, and box 12 with 1000000 becomes
        // P00IM12+0000001000000.
        for (const auto &[box, value] : QList<QPair<int, qint64>>{{1, 2},
                                                                  {12, 1000000},
                                                                  {23, 150000},
                                                                  {34, 2},
                                                                  {35, 1000000},
                                                                  {36, 150000},
                                                                  {39, 150000}})
            r += box <= 11 || box == 34 ? "P00N0" + num(box, 2) + "+" + num(value, 9) + "\r\n"
                                        : "P00IM" + num(box, 2) + "+" + num(value, 13) + "\r\n";
    }
    return r;
}

// A heading line and 39 box lines, each with a two-digit box number and a fifteen-digit amount.
// The amount is the box number times 12345, so every box differs: box 3 gives 03 followed by
// 000000000037035.
QByteArray declarationText()
{
    QByteArray r = "<T11001><AUX>110200041T12345678ZCONSTRUCCIONES LUR SL\r\n";
    for (int box = 1; box <= 39; ++box)
        r += QByteArray::number(box).rightJustified(2, '0') +
             QByteArray::number(box * 12345).rightJustified(15, '0') + "\r\n";
    return r;
}

} // namespace

// Builds the seeds target by target. The order matters in one place: the two temporary text files
// made for the zip seeds are used again for the container. Without a folder argument it writes
// nothing and returns 2.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: fuzz_seeds <folder>\n");
        return 2;
    }
    platform::ScopedMessageRecorder quiet;
    const QString out = QString::fromLocal8Bit(argv[1]);
    const QString data = QStringLiteral(QZ_SOURCE_DIR "/tests/records/data/");

    // Records: the definition files with records the engine builds and reads.
    for (const char *name : {"F_PRUEBA.TXT", "F_EJEMPLO.TXT"}) {
        const QByteArray def = readAll(data + QLatin1String(name));
        records::clsProcesadorFicheros motor;
        motor.booFormatos_Cargar(data + QLatin1String(name));
        // Each definition is paired with every line of this shared file, whether or not the line
        // suits it, so the corpus also has mismatched pairs.
        QStringList lineas = platform::fromAnsi(readAll(data + "REGISTROS.TXT"))
                                 .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // Adds one record built by the engine for each format, with "7" as the value of every
        // item. A format the engine declines to build gives an empty string and adds no line.
        for (const runtime::Variant &v : motor.colFormatos()) {
            auto f = v.objectAs<records::ClsFormato>();
            runtime::Collection col;
            for (int i = 1; i <= f->colCampos().count(); ++i)
                col.add(QStringLiteral("7"));
            const QString r = motor.strCOL_FTO(f->strNombre(), col);
            if (!r.isEmpty())
                lineas << r;
        }
        // Definition, NUL, record: the layout the records target splits at the first NUL.
        for (const QString &linea : lineas)
            seed(out + "/records", def + '\0' + platform::toAnsi(linea));
    }
    // A small definition written by hand, with a record that fits it: ab+001, cd-002 and ef+003
    // are three groups of a two-character A and a four-character B, and 000123 is the six of C, 24
    // characters in all.
    seed(out + "/records",
         QByteArray("F|TAB|G|3|2\r\nF|-|A|TXT|2\r\nF|-|B|NUM+-|4\r\nF|1|C|CENT|6\r\n") + '\0' +
             "ab+001cd-002ef+003000123");

    // Run-time conversions: texts the programs write and read, with their patterns.
    const QList<QPair<QString, QString>> textos = {
        {"1234,5", "#,##0.00"},   {"12.5", "0.000"},  {"01/05/2004", "dd/mm/yyyy"},
        {"&HFFFF", "0"},          {"&O17", "00000"},  {"1e3", "0.##"},
        {"07:05:09", "hh:mm:ss"}, {"-3.25", "0;(0)"}, {"2958465", "yyyymmdd"},
        {"0", "0;-0;cero"}};
    // Each pair gives two seeds, the raw text and the text that Format makes of its number, both
    // with the same pattern. The second feeds the run-time's own output back to it.
    for (const auto &[texto, patron] : textos) {
        seed(out + "/runtime", texto.toLatin1() + '\0' + patron.toLatin1());
        seed(out + "/runtime",
             runtime::format(runtime::Variant(runtime::val(texto)), patron).toLatin1() + '\0' +
                 patron.toLatin1());
    }

    // Zip: archives the zip layer packs, plain and with a password.
    QTemporaryDir tmp;
    QFile a(tmp.filePath("declaracion.txt"));
    a.open(QIODevice::WriteOnly);
    a.write(declarationText());
    // Closed so that the whole text is on disk before pack, and later the container, read it by
    // path.
    a.close();
    QFile b(tmp.filePath("otro.txt"));
    b.open(QIODevice::WriteOnly);
    b.write("otro\r\n");
    b.close();
    for (const QString &password : {QString(), QStringLiteral("clave")}) {
        const QString zip = tmp.filePath("s.zip");
        // Both passes use the same name, so the plain archive is removed before the one with a
        // password is packed.
        QFile::remove(zip);
        if (platform::zip::pack(zip, {a.fileName(), b.fileName()}, password) == 0)
            seed(out + "/zip", readAll(zip));
    }

    // DCL: streams of the declaration text and of a record, both modes and dictionaries.
    for (const QByteArray &text : {declarationText(), QByteArray("R01 12345678Z"), QByteArray()})
        for (auto mode : {platform::dcl::Mode::Ascii, platform::dcl::Mode::Binary})
            for (int dict : {platform::dcl::kDictionary1024, platform::dcl::kDictionary4096}) {
                // Three texts, two modes and two dictionaries give up to twelve streams, among
                // them those of an empty text.
                QByteArray packed;
                if (platform::dcl::implode(text, packed, mode, dict) == platform::dcl::Ok)
                    seed(out + "/dcl", packed);
            }
    // Containers: one with the declaration and a record, one empty.
    {
        const QString mul = tmp.filePath("c.mul");
        records::clsFicheroMultiple m;
        // The conditions run in order and stop at the first failure, so the container becomes a
        // seed only if it was created and both files went in. The second file has no description.
        if (m.booCrear(mul) && m.booAgregarFichero(a.fileName(), QStringLiteral("declaración")) &&
            m.booAgregarFichero(b.fileName(), QString()))
            seed(out + "/container", readAll(mul));
        seed(out + "/container", QByteArray());
    }
    // Backup copies: the main program's own, one carrying a program, one of two members.
    seed(out + "/copia", backupCopy({{"|QZ110_BDE.MDB", declarationText()}}));
    // The second member has a folder before the bar, so this seed covers a file that belongs in a
    // subfolder.
    seed(out + "/copia", backupCopy({{"|QZ110_BDE.MDB", declarationText()},
                                     {"Vasquel|pelanor", "#!/bin/sh\necho x\n"}}));
    // The same file name in two cases, the second under a folder that climbs out of the
    // destination.
    seed(out + "/copia", backupCopy({{"|qz110_bde.mdb", "uno"}, {"../..|QZ110_BDE.MDB", "dos"}}));
    // No members: just the 120-byte header, with 120 as its offset and 0 as its count.
    seed(out + "/copia", backupCopy({}));
    // Planted recovery records: 'R', the links and FIFOs to plant, the record ("<F>" the
    // outside folder).
    for (const QByteArray &record :
         {QByteArray("QZ110_BDE.MDB|ZEL1.TMP|_bak/QZ110_BDE1.BAK|5\r\n"),
          QByteArray("QZ110_BDE.MDB|ZEL3.TMP|_bak/QZ110_BDE1.BAK|5\r\n"),
          QByteArray("<F>/.bashrc|ZEL1.TMP||5\r\n"), QByteArray("../fuera/.bashrc|ZEL1.TMP||5\r\n"),
          QByteArray("QZ110_BDE.MDB|ZEL2.TMP|<F>/QZ110_BDE1.BAK|5\r\n"),
          QByteArray("Vasquel/pelanor|Vasquel/ZEL1.TMP||5\r\n")})
        for (const char plant :
             {'\0', '\x01', '\x02', '\x04', '\x08', '\x10', '\x20', '\x40', '\x80'})
            seed(out + "/copia", QByteArray("R") + plant + record);

    // Print-module data files: the first byte chooses paper (even) or Internet (odd).
    seed(out + "/datos", "P" + dataFile(1, false));
    // The letter is only a switch: 'P' is 80, even, and 'I' is 73, odd. The driver target drops it
    // and writes the rest as the data file.
    seed(out + "/datos", "P" + dataFile(2, false));
    seed(out + "/datos", "I" + dataFile(1, true));
    seed(out + "/datos", "I" + dataFile(2, true));
    // Nothing after the letter, so the driver gets an empty data file; the next seed gives it one
    // of blank lines only.
    seed(out + "/datos", "P");
    seed(out + "/datos", "P\r\n \t\r\n");

    std::printf("%d seeds written under %s\n", written, argv[1]);
    return 0;
}
