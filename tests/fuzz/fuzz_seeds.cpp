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

int written = 0;

void seed(const QString &folder, const QByteArray &bytes)
{
    QDir().mkpath(folder);
    QFile f(folder + QStringLiteral("/seed_%1").arg(++written, 4, 10, QLatin1Char('0')));
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray declarationText()
{
    QByteArray r = "<T11001><AUX>110200041T12345678ZCONSTRUCCIONES LUR SL\r\n";
    for (int box = 1; box <= 39; ++box)
        r += QByteArray::number(box).rightJustified(2, '0') +
             QByteArray::number(box * 12345).rightJustified(15, '0') + "\r\n";
    return r;
}

} // namespace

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
        QStringList lineas = platform::fromAnsi(readAll(data + "REGISTROS.TXT"))
                                 .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        for (const runtime::Variant &v : motor.colFormatos()) {
            auto f = v.objectAs<records::ClsFormato>();
            runtime::Collection col;
            for (int i = 1; i <= f->colCampos().count(); ++i)
                col.add(QStringLiteral("7"));
            const QString r = motor.strCOL_FTO(f->strNombre(), col);
            if (!r.isEmpty())
                lineas << r;
        }
        for (const QString &linea : lineas)
            seed(out + "/records", def + '\0' + platform::toAnsi(linea));
    }
    seed(out + "/records",
         QByteArray("F|TAB|G|3|2\r\nF|-|A|TXT|2\r\nF|-|B|NUM+-|4\r\nF|1|C|CENT|6\r\n") + '\0' +
             "ab+001cd-002ef+003000123");

    // Run-time conversions: texts the programs write and read, with their patterns.
    const QList<QPair<QString, QString>> textos = {
        {"1234,5", "#,##0.00"},   {"12.5", "0.000"},  {"01/05/2004", "dd/mm/yyyy"},
        {"&HFFFF", "0"},          {"&O17", "00000"},  {"1e3", "0.##"},
        {"07:05:09", "hh:mm:ss"}, {"-3.25", "0;(0)"}, {"2958465", "yyyymmdd"},
        {"0", "0;-0;cero"}};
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
    a.close();
    QFile b(tmp.filePath("otro.txt"));
    b.open(QIODevice::WriteOnly);
    b.write("otro\r\n");
    b.close();
    for (const QString &password : {QString(), QStringLiteral("clave")}) {
        const QString zip = tmp.filePath("s.zip");
        QFile::remove(zip);
        if (platform::zip::pack(zip, {a.fileName(), b.fileName()}, password) == 0)
            seed(out + "/zip", readAll(zip));
    }

    // DCL: streams of the declaration text and of a record, both modes and dictionaries.
    for (const QByteArray &text : {declarationText(), QByteArray("R01 12345678Z"), QByteArray()})
        for (auto mode : {platform::dcl::Mode::Ascii, platform::dcl::Mode::Binary})
            for (int dict : {platform::dcl::kDictionary1024, platform::dcl::kDictionary4096}) {
                QByteArray packed;
                if (platform::dcl::implode(text, packed, mode, dict) == platform::dcl::Ok)
                    seed(out + "/dcl", packed);
            }
    // Containers: one with the declaration and a record, one empty.
    {
        const QString mul = tmp.filePath("c.mul");
        records::clsFicheroMultiple m;
        if (m.booCrear(mul) && m.booAgregarFichero(a.fileName(), QStringLiteral("declaración")) &&
            m.booAgregarFichero(b.fileName(), QString()))
            seed(out + "/container", readAll(mul));
        seed(out + "/container", QByteArray());
    }
    std::printf("%d seeds written under %s\n", written, argv[1]);
    return 0;
}
