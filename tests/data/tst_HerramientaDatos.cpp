/*
 * Runs the data tool as a separate process and judges it from outside, by exit code, error text
 * and files on disk. The base command builds a database from a counter table and an SQL script;
 * the texto command rewrites a UTF-8 text as Windows-1252 with datum names replaced by their
 * counter numbers. Each has one accepted run with exact output and a table of inputs that must end
 * in code 1, a telling message and no output. Most rows extend the shared sample constants, so a
 * change to those reaches both accepted and refused cases.
 */
#include "../platform/db/DbFixture.h"
#include "TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kHerramienta = QStringLiteral(QZ_BINARY_DIR "/tools/qzdatos");

// False if the file can't be opened or is written short. The file is closed on return, so a tool
// started afterwards reads all of it.
bool escribir(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Covers a datum with the same name on both sides, one named differently (153), and a number with
// no main datum (300), which base accepts without adding a row.
const QByteArray kContadores = "# master\n1|DECLARANTE.NIF|DECLARANTE.NIF\n"
                               "153|DEC110.MODELO|OTROS.MODELO\n300||XMLIMP.XML_NIF\n";
// The script leaves CONTADOR at its default 0 and the tool fills it in. PERIODO has no entry in
// the counter table, so it stays 0.
const QByteArray kObjetos =
    "CREATE TABLE OBJETOS (OBJETO TEXT, CAMPO TEXT, CONTADOR INTEGER NOT NULL DEFAULT 0);\n"
    "INSERT INTO OBJETOS (OBJETO, CAMPO) VALUES ('DECLARANTE', 'NIF'), ('DEC110', 'MODELO'), "
    "('DEC110', 'PERIODO');\n";

} // namespace

// The data build tool: what it writes, and every input it refuses without leaving an
// output behind.
class tst_HerramientaDatos : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Gives the exit code, or -1 if the tool doesn't start, doesn't finish within the default wait
    // or crashes. As -1 is neither 0 nor 1, a crash can't pass for a refusal. The error text is
    // filled only when the process has finished.
    int ejecutar(const QStringList &args, QString *error = nullptr)
    {
        QProcess p;
        p.start(kHerramienta, args);
        if (!p.waitForFinished())
            return -1;
        if (error)
            *error = QString::fromUtf8(p.readAllStandardError());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

private Q_SLOTS:
    void base()
    {
        const QString contadores = m_dir.filePath("contadores.txt");
        const QString sql = m_dir.filePath("objetos.sql");
        const QString bd = m_dir.filePath("defs.mdb");
        QVERIFY(escribir(contadores, kContadores));
        QVERIFY(escribir(sql, kObjetos));
        QCOMPARE(ejecutar({"base", bd, contadores, sql}), 0);
        QCOMPARE(
            dbtest::rawQuery(bd, "SELECT OBJETO, CAMPO, CONTADOR FROM OBJETOS ORDER BY CONTADOR"),
            (QList<QStringList>{{"DEC110", "PERIODO", "0"},
                                {"DECLARANTE", "NIF", "1"},
                                {"DEC110", "MODELO", "153"}}));
    }

    void baseRechazada_data()
    {
        QTest::addColumn<QByteArray>("contadores");
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("repeated number") << kContadores + "1|DECLARANTE.NOMBRE|\n"
                                         << kObjetos << "repeated";
        QTest::newRow("repeated datum") << kContadores + "2|DECLARANTE.NIF|\n"
                                        << kObjetos << "repeated";
        QTest::newRow("missing datum") << kContadores + "2|DECLARANTE.NOMBRE|\n"
                                       << kObjetos << "no property DECLARANTE.NOMBRE";
        // DECLARANTE.NOMBRE is also absent from the script, so the range message has to appear
        // even though the property is missing too.
        QTest::newRow("out of range") << kContadores + "250|DECLARANTE.NOMBRE|\n"
                                      << kObjetos << "range";
        QTest::newRow("box numbered apart")
            << QByteArray("112|DEC110.PARTIDA11|\n") << kObjetos << "must be numbered 111";
        QTest::newRow("counter in the script")
            << kContadores
            << kObjetos + "UPDATE OBJETOS SET CONTADOR = 5 WHERE CAMPO = 'PERIODO';\n"
            << "master counter table";
        // The euro sign has a Windows-1252 code (0x80), the letter encoded as C5 81 has none. It
        // is refused even inside an SQL comment.
        QTest::newRow("outside Windows-1252")
            << kContadores << kObjetos + "-- \xe2\x82\xac is fine, \xc5\x81 is not\n"
            << "Windows-1252";
        QTest::newRow("bad SQL") << kContadores << QByteArray("CREATE TABLE (;") << "syntax";
    }
    void baseRechazada()
    {
        QFETCH(QByteArray, contadores);
        QFETCH(QByteArray, script);
        QFETCH(QString, motivo);
        // A new directory for each row, so no output of an earlier run can upset the existence
        // checks.
        QTemporaryDir dir;
        QVERIFY(escribir(dir.filePath("c.txt"), contadores));
        QVERIFY(escribir(dir.filePath("s.sql"), script));
        QString error;
        QCOMPARE(
            ejecutar({"base", dir.filePath("d.mdb"), dir.filePath("c.txt"), dir.filePath("s.sql")},
                     &error),
            1);
        QVERIFY2(error.contains(motivo), qPrintable(error));
        QVERIFY(!QFile::exists(dir.filePath("d.mdb")));
        QVERIFY(!QFile::exists(dir.filePath("d.mdb.tmp")));
    }

    void texto()
    {
        const QString contadores = m_dir.filePath("contadores.txt");
        QVERIFY(escribir(contadores, kContadores));
        const QString origen = m_dir.filePath("F.TXT");
        // Column 2 of the first line names a datum and must come out as 1; the "-" of the second
        // passes unchanged. The LF ends become CR LF.
        QVERIFY(escribir(origen, "R01|DECLARANTE.NIF|NIF|TXT|9|||Número||DECLARANTE|NIF\n"
                                 "R01|-|X|TXT|1|||€\n"));
        const QString destino = m_dir.filePath("out/F.TXT");
        QDir().mkpath(m_dir.filePath("out"));
        // These lines have 11 and 8 items, and a plain 14 accepts both, while the "=3" of the
        // refused rows demands exactly three.
        QCOMPARE(ejecutar({"texto", origen, destino, contadores, "barra", "14", "2:p:10"}), 0);
        QCOMPARE(
            dbtest::fileBytes(destino),
            QByteArray("R01|1|NIF|TXT|9|||N\xfamero||DECLARANTE|NIF\r\nR01|-|X|TXT|1|||\x80\r\n"));
    }

    void textoRechazado_data()
    {
        QTest::addColumn<QByteArray>("origen");
        QTest::addColumn<QString>("columnas");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("blank line") << QByteArray("A|1\n\nB|2\n") << "4"
                                    << "blank line";
        // Four items where three are demanded. The row below has two and expects the same message,
        // since the tool reports any wrong count that way.
        QTest::newRow("separator in a value") << QByteArray("A|1|x|y\n") << "=3"
                                              << "separator inside";
        QTest::newRow("too few items") << QByteArray("A|1\n") << "=3"
                                       << "separator inside";
        QTest::newRow("no last line end") << QByteArray("A|1") << "4"
                                          << "line end";
        QTest::newRow("TAB") << QByteArray("A|\t1\n") << "4"
                             << "TAB";
        QTest::newRow("unknown datum") << QByteArray("A|DECLARANTE.NOMBRE\n") << "4"
                                       << "DECLARANTE.NOMBRE";
        QTest::newRow("outside Windows-1252") << QByteArray("A|\xc5\x81\n") << "4"
                                              << "Windows-1252";
        // The counter table pairs DEC110.MODELO with OTROS.MODELO on the print side, so DEC110 and
        // MODELO in columns 10 and 11 contradict it, and the message names the expected pair.
        QTest::newRow("print datum elsewhere")
            << QByteArray("R01|DEC110.MODELO|MODELO|TXT|3|||||DEC110|MODELO\n") << "14"
            << "OTROS.MODELO";
    }
    void textoRechazado()
    {
        QFETCH(QByteArray, origen);
        QFETCH(QString, columnas);
        QFETCH(QString, motivo);
        QTemporaryDir dir;
        QVERIFY(escribir(dir.filePath("c.txt"), kContadores));
        QVERIFY(escribir(dir.filePath("o.txt"), origen));
        QString error;
        QCOMPARE(ejecutar({"texto", dir.filePath("o.txt"), dir.filePath("d.txt"),
                           dir.filePath("c.txt"), "barra", columnas, "2:p:10"},
                          &error),
                 1);
        QVERIFY2(error.contains(motivo), qPrintable(error));
        QVERIFY(!QFile::exists(dir.filePath("d.txt")));
    }
};

QZ_REGISTER_TEST(tst_HerramientaDatos)
#include "tst_HerramientaDatos.moc"
