/*
 * Checks that clsGestor_XML builds a sealed XML envelope and packs it into a zip archive. A format
 * file loaded with booCargarFormato describes the sections; AddDeclaracion writes each declaration
 * to a temporary body file; booGenerarFichero adds header, control section and barcodes, seals the
 * result, archives it and leaves a plain copy at strZELNET. Values come in collections keyed by
 * the format's counters. The tests read the copy and archive back and compare them with stored
 * texts, md5sum and unzip. Clock, program folder and temporary folder are all replaced, so the
 * output can be predicted.
 */
#include "ProgramaConstruido.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "filing/clsGestor_XML.h"
#include "main/FicherosPrograma.h"
#include "platform/Clock.h"
#include "platform/CodePages.h"
#include "platform/MessageService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using filing::clsCampo_XML;
using filing::clsGestor_XML;

namespace {

using testsupport::readFile;
using testsupport::writeFile;

struct Run
{
    // Stays apart from 0, so a crashed program is not taken for a success.
    int code = -1;
    QByteArray out;
};

Run run(const QString &program, const QStringList &args, const QByteArray &input = {})
{
    QProcess p;
    p.start(program, args);
    p.waitForStarted();
    if (!input.isEmpty())
        p.write(input);
    // Tells the program that its input has ended; without it md5sum would go on waiting for more
    // until the time limit.
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput()};
}

const QString kKey = QStringLiteral("CLAVE DE PRUEBA");

// The seal by coreutils: MD5 of the 64-byte key block followed by the bytes.
QByteArray md5sumSeal(const QByteArray &bytes)
{
    // The dash makes md5sum read its input, so no file is needed. The 15-character key is filled
    // to 64 bytes with blanks, as the settings key is.
    const Run r = run("md5sum", {"-"}, kKey.toLatin1().leftJustified(64, ' ') + bytes);
    return r.out.left(32).toUpper();
}

// Builds the values of a header or a declaration. A counter of 10 is stored under K_10, and the
// element whose format line has counter 10 gets that value.
runtime::CollectionPtr valores(std::initializer_list<std::pair<int, QString>> items)
{
    auto c = runtime::newCollection();
    for (const auto &[contador, valor] : items)
        c->add(runtime::Variant(valor), QStringLiteral("K_") + QString::number(contador));
    return c;
}

// Barcode texts have no keys; their position gives the order in the envelope.
runtime::CollectionPtr codigos(const QStringList &items)
{
    auto c = runtime::newCollection();
    for (const QString &item : items)
        c->add(runtime::Variant(item));
    return c;
}

// Values for counters 1 to 3 of the test format's header. The accented capitals show whether text
// is written as single bytes.
runtime::CollectionPtr cabecera()
{
    return valores(
        {{1, "12345678Z"}, {2, "2024"}, {3, QStringLiteral("IBA\u00D1EZ \u00C1LVAREZ")}});
}

QByteArray golden(const QString &name)
{
    QByteArray text = readFile(testsupport::dataFile("filing", name));
    // The expected texts are stored as UTF-8 with plain line feeds, while an envelope has CR LF
    // and single-byte letters. The line ends are replaced first, then the text is converted.
    text.replace("\n", "\r\n");
    return platform::toAnsi(QString::fromUtf8(text));
}

// The head part of an envelope: from after the control section to the closing "DATOS".
QByteArray headOf(const QByteArray &envelope)
{
    // 7 is the length of the closing RC tag with its line end. At the other end, the line end
    // before the closing ENVIO tag is left out, because the seal does not cover it.
    const int from = envelope.indexOf("</RC>\r\n") + 7;
    const int to = envelope.lastIndexOf("\r\n</ENVIO>\r\n");
    return envelope.mid(from, to - from);
}

QByteArray hashOf(const QByteArray &envelope)
{
    // 6 is the length of the opening HASH tag; the result is the 32 digits between the tags.
    const int from = envelope.indexOf("<HASH>") + 6;
    return envelope.mid(from, envelope.indexOf("</HASH>") - from);
}

// One line per section: its name, then each element's fields.
QString describe(const clsGestor_XML &g)
{
    // Sections are joined with a slash, elements with semicolons and fields with commas. The
    // format line RI|A|1 reads RI:A,1,,,,N,N,,0: name, counter, three empty texts, two flags that
    // are off, an empty format and length 0.
    QStringList out;
    for (const QString &name : g.seccionesCargadas()) {
        QStringList campos;
        for (const clsCampo_XML &c : *g.seccion(name))
            campos << QStringList{c.strNombre,
                                  QString::number(c.lngContador),
                                  c.strVDefecto,
                                  c.strObjeto,
                                  c.strPropiedad,
                                  c.booTratable ? "S" : "N",
                                  c.booImprimible ? "S" : "N",
                                  c.strFTO_XML,
                                  QString::number(c.lngLongitud)}
                          .join(',');
        out << name + ":" + campos.join(';');
    }
    return out.join('/');
}

} // namespace

class tst_clsGestor_XML : public QObject
{
    Q_OBJECT

    QByteArray m_oldProgram, m_oldTemp;
    // Held by pointer so that init can replace the folders for each test.
    std::unique_ptr<QTemporaryDir> m_program, m_temp, m_work;
    std::unique_ptr<platform::ScopedClock> m_clock;

    QStringList tempFiles() const
    {
        return QDir(m_temp->path()).entryList(QDir::Files | QDir::Hidden);
    }
    QString work(const QString &name) const { return m_work->filePath(name); }

    // A generator with the test format loaded and the plain copy in the work folder.
    std::unique_ptr<clsGestor_XML> generador(const QByteArray &formato = {})
    {
        // An empty argument stands for the stored test format, so an empty format file cannot be
        // tried through this helper. A format that does not load gives a null pointer, which
        // callers check before going on.
        const QString path = work("F_XML.TXT");
        writeFile(path, formato.isEmpty() ? readFile(testsupport::dataFile("filing", "formato.txt"))
                                          : formato);
        auto g = std::make_unique<clsGestor_XML>();
        // Without this the plain copy would go to the program folder, its default place.
        g->setStrZELNET(work("ZELNET.TXT"));
        if (!g->booCargarFormato(path))
            return nullptr;
        return g;
    }

    // A value for each counter the test format's declaration asks for, 10 to 12. The last one is
    // present but empty, which is not the same as missing.
    static bool addFirst(clsGestor_XML &g)
    {
        return g.AddDeclaracion(*valores({{10, "11111111H"}, {11, "1.234,50"}, {12, ""}}),
                                codigos({"PDF1"}));
    }
    static bool addSecond(clsGestor_XML &g)
    {
        // Two barcode texts make two SUBREG entries under the same declaration.
        return g.AddDeclaracion(*valores({{10, "22222222J"}, {11, " 7 "}, {12, "99"}}),
                                codigos({"PDF2A", "PDF2B"}));
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_oldProgram = qgetenv("QZ_PROGRAM_DIR");
        m_oldTemp = qgetenv("TMPDIR");
        // The date and time are written into the control section, so a fixed clock gives FCREAC
        // 20240305 and HCREAC 090703.
        m_clock =
            std::make_unique<platform::ScopedClock>(QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3)));
    }

    void cleanupTestCase()
    {
        m_clock.reset();
        qputenv("QZ_PROGRAM_DIR", m_oldProgram);
        qputenv("TMPDIR", m_oldTemp);
    }

    void init()
    {
        // The previous test's folders go before the new ones are made in the real one.
        m_program.reset();
        // These go while TMPDIR still names one of them, which does no harm since their paths are
        // already fixed.
        m_temp.reset();
        m_work.reset();
        // QTemporaryDir takes its place from TMPDIR. Left as it was, the new folders would be made
        // inside the one just deleted and so fail.
        qputenv("TMPDIR", m_oldTemp);
        m_program = std::make_unique<QTemporaryDir>();
        m_temp = std::make_unique<QTemporaryDir>();
        m_work = std::make_unique<QTemporaryDir>();
        qputenv("QZ_PROGRAM_DIR", QFile::encodeName(m_program->path()));
        qputenv("TMPDIR", QFile::encodeName(m_temp->path()));
        // The key that md5sumSeal uses has to be the one the generator finds in its settings.
        QVERIFY(writeFile(m_program->filePath("HALVENOR.INI"),
                          "[Sello]\r\nClave=\"" + kKey.toLatin1() + "\"\r\n"));
    }

    void defaults()
    {
        clsGestor_XML g;
        QCOMPARE(g.booDesarrollo(), false);
        QCOMPARE(g.lngMaxDeclaraciones(), 100);
        QCOMPARE(g.lngMaxTamaño(), 10000);
        QCOMPARE(g.strNomRegistroP(), QStringLiteral("RP"));
        QCOMPARE(g.strCodigoError(), QString());
        QCOMPARE(g.strZELNET(), m_program->filePath("ZELNET.TXT"));
        // The body file exists, empty and private, from the start.
        const QFileInfo body(g.strFicheroCuerpo());
        QVERIFY(body.fileName().startsWith("ZEL") && body.fileName().endsWith(".TMP"));
        QCOMPARE(body.absolutePath(), QDir(m_temp->path()).absolutePath());
        QCOMPARE(body.size(), 0);
        // Neither the group nor other users may read it, as it will hold the declarations.
        QCOMPARE(body.permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    }

    // Each format line has up to ten items: section, name, counter, default, object, property, two
    // flags, format and length. The loaded column gives the result in the notation of describe.
    void formatLoader_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("loaded");
        QTest::addColumn<QStringList>("titles");

        QTest::newRow("four sections in order")
            << QByteArray("R0|A|1||||S|S|STR|9\r\nRI|B|2|V|O|P|N|S|COD|3\r\nRI|C|3||||S|N|NUM|4\r\n"
                          "RP|01|4||||S|S|CUR|12\r\nRC|HASH|0||||N|N|STR|32\r\n")
            << true
            << "R0:A,1,,,,S,S,STR,9/RI:B,2,V,O,P,N,S,COD,3;C,3,,,,S,N,NUM,4/"
               "RP:01,4,,,,S,S,CUR,12/RC:HASH,0,,,,N,N,STR,32"
            << QStringList{};
        // Items missing at the end are taken as empty, so the printable flag is off and the length
        // is 0.
        QTest::newRow("seven items padded")
            << QByteArray("RI|NIF|5|||obj|S") << true << "RI:NIF,5,,,obj,S,N,,0" << QStringList{};
        // A flag is on for a single S in either case, with blanks around it ignored; SI, n and an
        // empty item are off.
        QTest::newRow("flags")
            << QByteArray("RI|A|1|||| s | S |\nRI|B|1||||S|s|\nRI|C|1||||N||\nRI|D|1||||SI|n|")
            << true << "RI:A,1,,,,S,S,,0;B,1,,,,S,S,,0;C,1,,,,N,N,,0;D,1,,,,N,N,,0"
            << QStringList{};
        // A number is read from the start of the item: -4xyz gives -4, while abc and an empty item
        // give 0. Halves go to the even neighbour, so a counter of 2.5 becomes 2 and a length of
        // 3.5 becomes 4.
        QTest::newRow("counters and lengths")
            << QByteArray("RI|A|12||||||| 7 \nRI|B|||||||||abc\nRI|C|abc||||||\nRI|D|2.5||||||"
                          "|3.5\nRI|E|-4xyz")
            << true << "RI:A,12,,,,N,N,,7;B,0,,,,N,N,,0;C,0,,,,N,N,,0;D,2,,,,N,N,,4;E,-4,,,,N,N,,0"
            << QStringList{};
        QTest::newRow("tabs and carriage returns dropped, extra items ignored")
            << QByteArray("R\tI|N\rIF|1||||S|S|STR|9|extra|more\r\n") << true
            << "RI:NIF,1,,,,S,S,STR,9" << QStringList{};
        QTest::newRow("trailing empty item kept only when written")
            << QByteArray("RI|A|1|  |  |  |S|S|STR|9|") << true << "RI:A,1,,,,S,S,STR,9"
            << QStringList{};
        // The lines of a section must stand together. When RI returns after RP, loading stops with
        // a box and a false result, but what was read before stays in the object.
        QTest::newRow("section coming back")
            << QByteArray("RI|A|1\nRP|B|2\nRI|C|3\n") << false
            << "RI:A,1,,,,N,N,,0/RP:B,2,,,,N,N,,0" << QStringList{"Cargar formatos"};
        // Section names are matched without regard to case, so ri counts as RI returning.
        QTest::newRow("section coming back in other case")
            << QByteArray("RI|A|1\nRP|B|2\nri|C|3\n") << false
            << "RI:A,1,,,,N,N,,0/RP:B,2,,,,N,N,,0" << QStringList{"Cargar formatos"};
        // An empty file is accepted and leaves one section with an empty name and no elements,
        // which describe shows as a lone colon.
        QTest::newRow("empty file") << QByteArray() << true << ":" << QStringList{};
        QTest::newRow("blank line before a section is dropped")
            << QByteArray("\r\nRI|A|1\r\n") << true << "RI:A,1,,,,N,N,,0" << QStringList{};
        // Unlike a blank line before a section, one at the end becomes a nameless section with one
        // nameless element.
        QTest::newRow("blank line at the end") << QByteArray("RI|A|1\r\n\r\n") << true
                                               << "RI:A,1,,,,N,N,,0/:,0,,,,N,N,,0" << QStringList{};
        QTest::newRow("single-byte text")
            << QByteArray("RI|A\xD1O|1||||S|S|STR|4") << true
            << QStringLiteral("RI:A\u00D1O,1,,,,S,S,STR,4") << QStringList{};
    }

    void formatLoader()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, result);
        QFETCH(QString, loaded);
        QFETCH(QStringList, titles);
        QVERIFY(writeFile(work("F.TXT"), file));
        platform::ScopedMessageRecorder boxes;
        // The class is used directly here: generador would swap an empty file for the stored
        // format and hide the object after a failed load.
        clsGestor_XML g;
        QCOMPARE(g.booCargarFormato(work("F.TXT")), result);
        QCOMPARE(describe(g), loaded);
        QCOMPARE(boxes->titles(), titles);
    }

    void formatFileMissing()
    {
        platform::ScopedMessageRecorder boxes;
        clsGestor_XML g;
        QVERIFY(!g.booCargarFormato(work("NINGUNO.TXT")));
        QCOMPARE(boxes->titles(), QStringList{"Cargar formatos"});
        QVERIFY(g.seccionesCargadas().isEmpty());
    }

    void goldenEnvelope_data()
    {
        QTest::addColumn<int>("declarations");
        QTest::newRow("none") << 0;
        QTest::newRow("one") << 1;
        QTest::newRow("two") << 2;
    }

    void goldenEnvelope()
    {
        QFETCH(int, declarations);
        platform::ScopedMessageRecorder boxes;
        auto g = generador();
        QVERIFY(g);
        if (declarations >= 1)
            QVERIFY(addFirst(*g));
        if (declarations >= 2)
            QVERIFY(addSecond(*g));
        const QString archive = work("envio.zip");
        QVERIFY(g->booGenerarFichero(archive, *cabecera()));
        QCOMPARE(boxes->texts(), QStringList{});
        QCOMPARE(g->strCodigoError(), QString());

        const QByteArray envelope = readFile(work("ZELNET.TXT"));
        const QByteArray hash = hashOf(envelope);
        QCOMPARE(hash.size(), 32);
        QByteArray expected = golden(QStringLiteral("sobre_%1.txt").arg(declarations));
        // The digest is copied from the envelope itself, so this comparison covers everything
        // except the seal. sealAgainstMd5sum checks the seal.
        expected.replace("@HASH@", hash);
        QCOMPARE(envelope, expected);
        QVERIFY(!headOf(envelope).endsWith("\r\n"));

        // The archive holds exactly the envelope, under its own name.
        QCOMPARE(run("unzip", {"-t", archive}).code, 0);
        // This option prints entry names alone, one to a line, so the entry count can be read from
        // the list.
        const Run listing = run("unzip", {"-Z1", archive});
        const QStringList names = QString::fromUtf8(listing.out).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(names.size(), 1);
        // The entry must carry the bare name of the temporary envelope, without the folder it was
        // made in.
        QVERIFY(!names.first().contains('/'));
        QVERIFY(names.first().startsWith("ZEL") && names.first().endsWith(".TMP"));
        const Run l = run("unzip", {"-l", archive});
        QCOMPARE(l.code, 0);
        QVERIFY(l.out.contains(" 1 file"));
        const Run p = run("unzip", {"-p", archive});
        QCOMPARE(p.code, 0);
        QCOMPARE(p.out, envelope);

        // Only the body file is left while the generator lives; nothing after.
        QCOMPARE(tempFiles(), QStringList{QFileInfo(g->strFicheroCuerpo()).fileName()});
        g.reset();
        QCOMPARE(tempFiles(), QStringList{});
    }

    void sealAgainstMd5sum()
    {
        auto g = generador();
        QVERIFY(g);
        QVERIFY(addFirst(*g));
        QVERIFY(addSecond(*g));
        QVERIFY(g->booGenerarFichero(work("envio.zip"), *cabecera()));
        const QByteArray envelope = readFile(work("ZELNET.TXT"));
        QByteArray head = headOf(envelope);
        QVERIFY(head.startsWith("<R0>\r\n") && head.endsWith("</DATOS>"));
        QCOMPARE(md5sumSeal(head), hashOf(envelope));
        // One digit of a declaration is changed, 22222222J to 32222222J, and the seal must no
        // longer fit. This shows that the sealed part includes the declarations.
        head[head.indexOf("22222222J")] = '3';
        QVERIFY(md5sumSeal(head) != hashOf(envelope));
    }

    void presenterNumbering()
    {
        auto g = generador();
        QVERIFY(g);
        // The last argument switches to presenter numbering, and the test passes it both here and
        // to booGenerarFichero. Declarations are then numbered from 0 instead of 1.
        QVERIFY(
            g->AddDeclaracion(*valores({{10, "A"}, {11, "1"}, {12, "2"}}), codigos({"X"}), true));
        QVERIFY(
            g->AddDeclaracion(*valores({{10, "B"}, {11, "1"}, {12, "2"}}), codigos({"Y"}), true));
        QVERIFY(g->booGenerarFichero(work("envio.zip"), *cabecera(), true));
        const QByteArray envelope = readFile(work("ZELNET.TXT"));
        QVERIFY(envelope.contains("<RD NUMERO='1'>\r\n<DECLAR NAME='0'>"));
        QVERIFY(envelope.contains("</DECLAR>\r\n<DECLAR NAME='1'>"));
        // The barcode entries follow the same numbering, so that REG 0 belongs to declaration 0.
        // The ORDEN inside an entry still starts at 1.
        QVERIFY(envelope.contains("<REG NAME='0'>\r\n<SUBREG ORDEN='1'>X</SUBREG>\r\n</REG>\r\n"
                                  "<REG NAME='1'>\r\n<SUBREG ORDEN='1'>Y</SUBREG>"));
    }

    void longSectionNameAndBlankValues()
    {
        // The long section is called RP2 here. HASH has V as its default, and the envelope is
        // expected to open with an empty HASH element.
        const QByteArray formato = "R0|A|1\nRI|B|2\nRP2|01|3||||S|S\nRP2|02|4||||N|N\n"
                                   "RC|HASH|0|V\nRC|FCREAC|0\nRC|HCREAC|0";
        auto g = generador(formato);
        QVERIFY(g);
        // Names the section to be written as CMP rows. It is set before the first AddDeclaracion,
        // which already writes those rows to the body file.
        g->setStrNomRegistroP("RP2");
        // A value of blanks alone becomes an empty element, but the blanks around a real value are
        // kept as they are.
        QVERIFY(g->AddDeclaracion(*valores({{2, "   "}, {3, "  x "}, {4, " "}}), codigos({})));
        QVERIFY(g->booGenerarFichero(work("envio.zip"), *valores({{1, " a"}})));
        const QByteArray envelope = readFile(work("ZELNET.TXT"));
        QVERIFY(envelope.startsWith("<ENVIO>\r\n<RC>\r\n<HASH />\r\n<FCREAC>20240305</FCREAC>\r\n"
                                    "<HCREAC>090703</HCREAC>\r\n</RC>\r\n<R0>\r\n<A> a</A>\r\n"));
        QVERIFY(envelope.contains("<DECLAR NAME='1'>\r\n<RI>\r\n<B />\r\n</RI>\r\n<RP>\r\n"
                                  "<CMP ID='01' IMP='S' PRC='S'>  x </CMP>\r\n"
                                  "<CMP ID='02' IMP='N' PRC='N' />\r\n</RP>\r\n</DECLAR>\r\n"));
        // A declaration without barcode texts still gets its REG entry, with nothing in it.
        QVERIFY(envelope.contains("<REG NAME='1'>\r\n</REG>\r\n</DATOS>\r\n</ENVIO>\r\n"));
    }

    void declarationLimit_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("at the limit") << 25;
        QTest::newRow("one more") << 26;
    }

    void declarationLimit()
    {
        QFETCH(int, count);
        platform::ScopedMessageRecorder boxes;
        auto g = generador();
        QVERIFY(g);
        g->setLngMaxDeclaraciones(25);
        // Raised far above what 26 declarations need, so that the number of declarations is the
        // only limit in play.
        g->setLngMaxTamaño(5000000);
        // Adding goes on past the limit without complaint; the count is judged when the file is
        // generated.
        for (int i = 0; i < count; ++i)
            QVERIFY(addFirst(*g));
        const bool ok = g->booGenerarFichero(work("envio.zip"), *cabecera());
        QCOMPARE(ok, count <= 25);
        // Too many declarations set code E1 and show no box, so the caller must read the code.
        QCOMPARE(g->strCodigoError(), count <= 25 ? QString() : QStringLiteral("E1"));
        QCOMPARE(QFileInfo::exists(work("envio.zip")), ok);
        QCOMPARE(QFileInfo::exists(work("ZELNET.TXT")), ok);
        // On this refusal the body file goes too, even though the generator is still alive.
        QCOMPARE(QFileInfo::exists(g->strFicheroCuerpo()), ok);
        QCOMPARE(boxes->texts(), QStringList{});
        if (ok)
            QCOMPARE(readFile(work("ZELNET.TXT")).count("<DECLAR NAME="), 25);
        g.reset();
        QCOMPARE(tempFiles(), QStringList{});
    }

    void archiveSizeLimit()
    {
        // The archive's size depends only on the length of the envelope's temporary name
        // (one to four hexadecimal digits), which appears twice in a zip archive.
        qint64 base = 0;
        {
            auto g = generador();
            QVERIFY(g);
            QVERIFY(addFirst(*g));
            // About a thousand million bytes, which keeps the limit out of the way while the size
            // is measured.
            g->setLngMaxTamaño(1 << 30);
            QVERIFY(g->booGenerarFichero(work("envio.zip"), *cabecera()));
            const QString name =
                QString::fromUtf8(run("unzip", {"-Z1", work("envio.zip")}).out).trimmed();
            // The name stands once in the entry's own header and once in the archive's directory.
            // Taking it off twice leaves a size that does not depend on the name.
            base = QFileInfo(work("envio.zip")).size() - 2 * name.size();
            QVERIFY(QFile::remove(work("envio.zip")));
        }
        // The size with a four-digit name of 11 characters. A name such as ZEL12.TMP has 9, which
        // makes the archive 4 bytes smaller.
        const qint64 full = base + 2 * QStringLiteral("ZEL1234.TMP").size();

        // Exactly the limit stays.
        bool checked = false;
        // The test cannot choose the temporary name, so it generates again until a four-digit one
        // brings the archive to exactly the limit. With a shorter name the archive is below the
        // limit and that round decides nothing.
        for (int attempt = 0; attempt < 40 && !checked; ++attempt) {
            auto g = generador();
            QVERIFY(addFirst(*g));
            g->setLngMaxTamaño(qint32(full));
            QVERIFY(g->booGenerarFichero(work("envio.zip"), *cabecera()));
            checked = QFileInfo(work("envio.zip")).size() == full;
            QVERIFY(QFile::remove(work("envio.zip")));
        }
        QVERIFY(checked);

        // One byte over is deleted.
        checked = false;
        for (int attempt = 0; attempt < 40 && !checked; ++attempt) {
            platform::ScopedMessageRecorder boxes;
            auto g = generador();
            QVERIFY(addFirst(*g));
            // Now only a four-digit name passes the limit, by one byte. Rounds with shorter names
            // succeed and are repeated.
            g->setLngMaxTamaño(qint32(full - 1));
            if (!g->booGenerarFichero(work("envio.zip"), *cabecera())) {
                QCOMPARE(g->strCodigoError(), QStringLiteral("E2"));
                QVERIFY(!QFileInfo::exists(work("envio.zip")));
                QCOMPARE(boxes->texts(), QStringList{});
                checked = true;
            }
            // Clears the archive of a round that succeeded, so the check that none exists is not
            // misled in the next one.
            QFile::remove(work("envio.zip"));
            g.reset();
            QCOMPARE(tempFiles(), QStringList{});
            // Nor may a temporary archive be left in the folder of the final one.
            QCOMPARE(QDir(m_work->path()).entryList({"ZEL*.TMP"}, QDir::Files), QStringList{});
        }
        QVERIFY(checked);
    }

    void failedGenerationKeepsEarlierArchive_data()
    {
        QTest::addColumn<QByteArray>("formato");
        // What the test spoils: 0 nothing beyond the format, 1 drops header value 3, 2 puts markup
        // in it, 3 leaves a declaration value out, 4 sets a tiny size limit.
        QTest::addColumn<int>("fault");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QString>("codigo");

        const QByteArray formato = readFile(testsupport::dataFile("filing", "formato.txt"));
        QByteArray sinRC = formato;
        // Cuts off everything from the RC lines on, which relies on RC being the last section of
        // the stored format.
        sinRC.truncate(sinRC.indexOf("RC|"));
        // Keeps the text from the first RI line on, which drops the R0 lines before it.
        QByteArray sinR0 = formato.mid(formato.indexOf("RI|"));
        QTest::newRow("control section missing")
            << sinRC << 0 << QStringList{"Generar secci\u00F3n"} << QString();
        QTest::newRow("header section missing")
            << sinR0 << 0 << QStringList{"Generar secci\u00F3n"} << QString();
        // A HASH element belongs in the control section alone; in the header it must be refused.
        QTest::newRow("seal in the header")
            << "R0|HASH|0\n" + formato << 0 << QStringList{"Generar secci\u00F3n"} << QString();
        QByteArray selloEnDeclaracion = formato;
        selloEnDeclaracion.insert(selloEnDeclaracion.indexOf("RI|"), "RI|HASH|0\n");
        // Two boxes are expected: one when the declaration is refused, and one when generation
        // then declines to write a file without it.
        QTest::newRow("seal in a declaration")
            << selloEnDeclaracion << 0 << QStringList{"Generar secci\u00F3n", "Generar fichero"}
            << QString();
        QTest::newRow("header counter missing")
            << formato << 1 << QStringList{"Generar Secci\u00F3n"} << QString();
        QTest::newRow("header value with markup")
            << formato << 2 << QStringList{"Generar secci\u00F3n"} << QString();
        QTest::newRow("declaration counter missing")
            << formato << 3 << QStringList{"Generar Secci\u00F3n", "Generar fichero"} << QString();
        // The size limit reports through code E2 and shows no box.
        QTest::newRow("too large") << formato << 4 << QStringList{} << QStringLiteral("E2");
    }

    void failedGenerationKeepsEarlierArchive()
    {
        QFETCH(QByteArray, formato);
        QFETCH(int, fault);
        QFETCH(QStringList, titles);
        QFETCH(QString, codigo);
        const QByteArray earlier = "an earlier archive";
        // The archive must be replaced only once the new one is complete, so these bytes have to
        // survive each kind of failure.
        QVERIFY(writeFile(work("envio.zip"), earlier));

        platform::ScopedMessageRecorder boxes;
        auto g = generador(formato);
        QVERIFY(g);
        auto header = cabecera();
        if (fault == 1)
            header->remove("K_3");
        if (fault == 2)
            header->item("K_3") = runtime::Variant("A&B");
        // Counter 12 is missing, so this call itself must fail before generation is tried.
        if (fault == 3)
            QVERIFY(!g->AddDeclaracion(*valores({{10, "11111111H"}, {11, "1"}}), codigos({"P"})));
        else
            g->AddDeclaracion(*valores({{10, "11111111H"}, {11, "1"}, {12, "2"}}), codigos({"P"}));
        // No archive fits in 10 bytes.
        if (fault == 4)
            g->setLngMaxTamaño(10);
        QVERIFY(!g->booGenerarFichero(work("envio.zip"), *header));
        QCOMPARE(g->strCodigoError(), codigo);
        QCOMPARE(boxes->titles(), titles);
        QCOMPARE(readFile(work("envio.zip")), earlier);
        // The plain copy may exist after the size failure, because by then the envelope itself was
        // finished; the other faults stop before it is written.
        QVERIFY(!QFileInfo::exists(work("ZELNET.TXT")) || fault == 4);
        QCOMPARE(QDir(m_work->path()).entryList({"ZEL*.TMP"}, QDir::Files), QStringList{});
        g.reset();
        QCOMPARE(tempFiles(), QStringList{});
    }

    void missingValueInDevelopment()
    {
        platform::ScopedMessageRecorder boxes;
        auto g = generador();
        QVERIFY(g);
        // In this mode a value missing from the collection is written as an empty element;
        // otherwise it would bring a box and refuse the declaration.
        g->setBooDesarrollo(true);
        QVERIFY(g->AddDeclaracion(*valores({{10, "11111111H"}}), codigos({"P"})));
        QVERIFY(g->booGenerarFichero(work("envio.zip"), *valores({{1, "X"}})));
        QCOMPARE(boxes->texts(), QStringList{});
        const QByteArray envelope = readFile(work("ZELNET.TXT"));
        QVERIFY(envelope.contains("<R0>\r\n<NIF>X</NIF>\r\n<NOMBRE />\r\n<EJERCICIO />\r\n"));
        QVERIFY(envelope.contains("<CMP ID='01' IMP='S' PRC='N' />\r\n"
                                  "<CMP ID='02' IMP='N' PRC='S' />\r\n"));
    }

    void missingValuesEachBoxed()
    {
        platform::ScopedMessageRecorder boxes;
        auto g = generador();
        QVERIFY(g);
        QVERIFY(!g->AddDeclaracion(*valores({{11, "1"}}), codigos({"P"})));
        // The check does not stop at the first gap: each missing element gets its own box, in
        // format order.
        QCOMPARE(boxes->texts(),
                 (QStringList{"Elemento no tratado:NIF", "Elemento no tratado:02"}));
        // Nothing of a refused declaration may reach the body file, not even the elements that had
        // values.
        QCOMPARE(readFile(g->strFicheroCuerpo()), QByteArray());
    }

    void refusedValues_data()
    {
        QTest::addColumn<int>("counter");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("barcode");
        QTest::addColumn<QString>("element");

        QTest::newRow("short section <") << 10 << "1111<1111H"
                                         << "P"
                                         << "NIF";
        QTest::newRow("long section >") << 11 << "12>"
                                        << "P"
                                        << "01";
        // Text that is already escaped is refused too, as the ampersand itself is not allowed.
        QTest::newRow("long section &") << 12 << "&amp;"
                                        << "P"
                                        << "02";
        // A barcode text has no element name, so the message gives its position, SUBREG 1.
        QTest::newRow("barcode item") << 12 << "2"
                                      << "AB</SUBREG>"
                                      << "SUBREG 1";
        // The euro sign has a single-byte code but the second character does not, and one such
        // character is enough to refuse the value.
        QTest::newRow("not single-byte") << 10 << QStringLiteral("\u20AC\u4E2D") << "P"
                                         << "NIF";
    }

    void refusedValues()
    {
        QFETCH(int, counter);
        QFETCH(QString, value);
        QFETCH(QString, barcode);
        QFETCH(QString, element);

        platform::ScopedMessageRecorder boxes;
        auto g = generador();
        QVERIFY(g);
        QVERIFY(addFirst(*g));
        // Taken after one good declaration, to show that a refused one leaves the earlier content
        // byte for byte.
        const QByteArray body = readFile(g->strFicheroCuerpo());
        auto datos = valores({{10, "22222222J"}, {11, "5"}, {12, "6"}});
        // Replaces one good value, so exactly one element is at fault and one box is expected.
        datos->item(QStringLiteral("K_%1").arg(counter)) = runtime::Variant(value);
        QVERIFY(!g->AddDeclaracion(*datos, codigos({barcode})));
        QCOMPARE(boxes->messages().size(), size_t(1));
        QVERIFY2(boxes->texts().first().contains("elemento " + element + " "),
                 qPrintable(boxes->texts().first()));
        QCOMPARE(readFile(g->strFicheroCuerpo()), body);

        // The refused declaration is not silently left out of a file.
        QVERIFY(!g->booGenerarFichero(work("envio.zip"), *cabecera()));
        QVERIFY(!QFileInfo::exists(work("envio.zip")));
        g.reset();
        QCOMPARE(tempFiles(), QStringList{});
    }

    void barcodeChangedAfterAdding()
    {
        platform::ScopedMessageRecorder boxes;
        auto g = generador();
        QVERIFY(g);
        auto pdf = codigos({"P"});
        QVERIFY(g->AddDeclaracion(*valores({{10, "A"}, {11, "1"}, {12, "2"}}), pdf));
        // The collection is changed after it was accepted. Generation must see the new text and
        // refuse it, so the barcode texts have to be checked again at that point and not just when
        // added.
        pdf->item(1) = runtime::Variant("<X>");
        QVERIFY(!g->booGenerarFichero(work("envio.zip"), *cabecera()));
        QCOMPARE(boxes->titles(), QStringList{"Generar fichero"});
        QVERIFY(!QFileInfo::exists(work("envio.zip")));
    }

    void missingArchiveFolder()
    {
        platform::ScopedMessageRecorder boxes;
        auto g = generador();
        QVERIFY(g);
        QVERIFY(!g->booGenerarFichero(work("no/such/envio.zip"), *cabecera()));
        QCOMPARE(boxes->texts(), QStringList{"Error al comprimir fichero"});
        // The code stays empty here although generation failed, so an empty strCodigoError does
        // not mean success; the boolean result does.
        QCOMPARE(g->strCodigoError(), QString());
        g.reset();
        QCOMPARE(tempFiles(), QStringList{});
    }

    void failedPlainCopyIgnored()
    {
        platform::ScopedMessageRecorder boxes;
        auto g = generador();
        QVERIFY(g);
        g->setStrZELNET(work("no/such/ZELNET.TXT"));
        // The plain copy is an extra: when it cannot be written, the archive is still made, the
        // result is true and no box appears.
        QVERIFY(g->booGenerarFichero(work("envio.zip"), *cabecera()));
        QCOMPARE(boxes->texts(), QStringList{});
        QCOMPARE(run("unzip", {"-t", work("envio.zip")}).code, 0);
    }

    void replacesEarlierArchiveAndCopy()
    {
        QVERIFY(writeFile(work("envio.zip"), "old"));
        QVERIFY(writeFile(work("ZELNET.TXT"), "old copy"));
        auto g = generador();
        QVERIFY(g);
        QVERIFY(addFirst(*g));
        QVERIFY(g->booGenerarFichero(work("envio.zip"), *cabecera()));
        // Equal content shows that the archive was replaced: had the new entry been added to an
        // old archive, or old bytes kept, the two would differ.
        QCOMPARE(run("unzip", {"-p", work("envio.zip")}).out, readFile(work("ZELNET.TXT")));
        QVERIFY(readFile(work("ZELNET.TXT")).startsWith("<ENVIO>"));
    }

    // The built format with a declaration whose objects hold every property.
    void shippedFormat()
    {
        namespace f = mainprogram::ficheros;
        const QString prn = testsupport::shippedFile() + "/" + f::CARPETA_IMPRESION + "/" +
                            f::CARPETA_DEFINICIONES + "/";
        // Fails with a clear message when the print module has not been built, instead of a format
        // error further on.
        QVERIFY2(QFileInfo::exists(prn + f::FORMATO_INTERNET_110),
                 "the print module's files are not built");
        platform::ScopedMessageRecorder boxes;
        clsGestor_XML g;
        g.setStrZELNET(work("ZELNET.TXT"));
        QVERIFY(g.booCargarFormato(prn + f::FORMATO_INTERNET_110));
        QCOMPARE(g.seccionesCargadas(), (QStringList{"R0", "RI", "RP", "RC"}));

        // Every property's value, "V" followed by its counter.
        QString propiedades;
        QVERIFY(platform::readAnsiFile(prn + f::PROPIEDADES_IMPRESION, propiedades));
        auto valores = runtime::newCollection();
        for (const QString &linea : propiedades.split('\n', Qt::SkipEmptyParts)) {
            // The counter is the eleventh item of a properties line. Text that is no number gives
            // 0 and the line is passed over.
            const int contador = linea.section('|', 10, 10).trimmed().toInt();
            const QString clave = QStringLiteral("K_%1").arg(contador);
            // A counter may stand on several lines; its first one adds the value and the rest are
            // skipped.
            if (contador > 0 && !valores->contains(clave))
                valores->add(runtime::Variant("V" + QString::number(contador)), clave);
        }
        QVERIFY(g.AddDeclaracion(*valores, codigos({"PDF"})));
        // The same collection serves as header, since it holds a value for each counter found.
        QVERIFY(g.booGenerarFichero(work("envio.zip"), *valores));
        QCOMPARE(boxes->texts(), QStringList{});

        const QByteArray envelope = readFile(work("ZELNET.TXT"));
        // The control section is left out: its date, time and seal come from the generator and not
        // from the collection.
        for (const QString &seccion : QStringList{"R0", "RI", "RP"})
            for (const clsCampo_XML &c : *g.seccion(seccion)) {
                // An element with a default need not show the collection's value, so it is not
                // looked for.
                if (!c.strVDefecto.isEmpty())
                    continue;
                const QByteArray valor = "V" + QByteArray::number(c.lngContador);
                // An RP element is a CMP row with its name and both flags, while in the other
                // sections the name is the tag. With counter 7, an element named X must read X in
                // angle brackets followed by V7.
                const QByteArray linea = seccion == QLatin1String("RP")
                                             ? "ID='" + c.strNombre.toLatin1() + "' IMP='" +
                                                   (c.booImprimible ? "S" : "N") + "' PRC='" +
                                                   (c.booTratable ? "S" : "N") + "'>" + valor +
                                                   "</CMP>"
                                             : "<" + c.strNombre.toLatin1() + ">" + valor + "<";
                QVERIFY2(envelope.contains(linea), qPrintable(seccion + " " + c.strNombre));
                // Shows that the two built files agree: each counter the format uses must occur in
                // the properties file.
                QVERIFY2(valores->contains("K_" + QString::number(c.lngContador)),
                         qPrintable(c.strNombre));
            }
        // The seal is checked on the built format as well, again with md5sum as the independent
        // judge.
        QCOMPARE(md5sumSeal(headOf(envelope)), hashOf(envelope));
    }
};

QZ_REGISTER_TEST(tst_clsGestor_XML)
#include "tst_clsGestor_XML.moc"
