/*
 * Checks the message store that turns a code and a language into text. ayudas::mensajes or
 * booCargar fills colMensajes from a table with one text column per language; strMensaje then
 * answers for whatever strIdioma holds at that moment, so a language change needs no reload. A
 * lookup that finds nothing gives an empty text and a message box, which a ScopedMessageRecorder
 * catches; it has to exist before the first lookup. CargarMensajes puts the same texts on the
 * widgets of a window, by their Tag property.
 */
#include "MensajesPresentacion.h"
#include "TestRegistry.h"
#include "platform/MessageService.h"
#include "submission/clsGesMSG.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "Ayudas.h"

using namespace submission;

namespace {

// CODIGO has no unique constraint, which lets duplicateCodeStopsTheLoad insert the same code
// twice.
const char *const kTabla =
    "CREATE TABLE PRESENTACION_MENSAJES (CODIGO TEXT, DES_CAS TEXT, DES_EUS TEXT);";

// Spells out the whole expected text, code and language included, so that a comparison shows which
// lookup failed.
QString falta(const QString &codigo, const QString &idioma)
{
    return QStringLiteral("No se pudo encontrar el mensaje '") + codigo +
           QStringLiteral("' en el idioma '") + idioma + QStringLiteral("'.");
}

} // namespace

class tst_clsGesMSG : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    void shippedTableHoldsEveryCode_data()
    {
        QTest::addColumn<QString>("codigo");
        for (const char *c : testsupport::kMensajesPresentacion)
            QTest::newRow(c) << QString::fromLatin1(c);
    }
    void shippedTableHoldsEveryCode()
    {
        QFETCH(QString, codigo);
        platform::ScopedMessageRecorder rec;
        auto g = ayudas::mensajes(m_dir.path());
        QVERIFY(g);
        QVERIFY(!g->strMensaje(codigo).isEmpty());
        g->strIdioma = QStringLiteral("E");
        QVERIFY(!g->strMensaje(codigo).isEmpty());
        QVERIFY(rec->messages().empty());
    }

    void lookups()
    {
        platform::ScopedMessageRecorder rec;
        auto g = ayudas::mensajes(
            m_dir.path(), QString::fromLatin1(kTabla) +
                              "INSERT INTO PRESENTACION_MENSAJES VALUES ('M_UNO', ' uno ', 'bat'),"
                              "('M_NULO', NULL, 'hutsa');");
        QVERIFY(g);
        // Codes match in any letter case, while the text keeps its outer blanks.
        QCOMPARE(g->strMensaje("m_uno"), QStringLiteral(" uno "));
        // A NULL text is a found code with an empty text, so no box appears, unlike M_OTRO below.
        QCOMPARE(g->strMensaje("M_NULO"), QString());
        g->strIdioma = QStringLiteral("e");
        QCOMPARE(g->strMensaje("M_UNO"), QStringLiteral("bat"));
        QVERIFY(rec->messages().empty());
        g->strIdioma = QStringLiteral("X");
        QCOMPARE(g->strMensaje("M_UNO"), QString());
        g->strIdioma = QStringLiteral("C");
        QCOMPARE(g->strMensaje("M_OTRO"), QString());
        // The second lookup of the same unknown code reports again, which gives three boxes in
        // all.
        QCOMPARE(g->strMensaje("M_OTRO"), QString());
        QCOMPARE(rec->texts(),
                 (QStringList{falta("M_UNO", "X"), falta("M_OTRO", "C"), falta("M_OTRO", "C")}));
        QCOMPARE(rec->titles(), (QStringList{"", "", ""}));
        QCOMPARE(rec->messages().front().icon, platform::Icon::Information);
    }

    void emptyTableAndReload()
    {
        platform::ScopedMessageRecorder rec;
        auto g = ayudas::mensajes(m_dir.path(), QString::fromLatin1(kTabla));
        QVERIFY(g);
        // An empty table is a valid load; only the lookup after it reports.
        QCOMPARE(g->colMensajes->count(), 0);
        QCOMPARE(g->strMensaje("M_UNO"), QString());
        QCOMPARE(rec->texts().size(), 1);

        const QString ruta = m_dir.filePath("recarga.mdb");
        QVERIFY(dbtest::buildDatabase(
            ruta, QString::fromLatin1(kTabla) +
                      "INSERT INTO PRESENTACION_MENSAJES VALUES ('A', 'a', 'a');"));
        auto db = platform::db::Database::open(ruta, false, true);
        QVERIFY(g->booCargar(db.get()));
        // Builds the file anew with the same CREATE TABLE, so the database has to be opened again
        // to read B.
        QVERIFY(dbtest::buildDatabase(
            ruta, QString::fromLatin1(kTabla) +
                      "INSERT INTO PRESENTACION_MENSAJES VALUES ('B', 'b', 'b');"));
        db = platform::db::Database::open(ruta, false, true);
        QVERIFY(g->booCargar(db.get()));
        // A load replaces the earlier content: A is gone, or the count would be 2.
        QCOMPARE(g->colMensajes->count(), 1);
        QVERIFY(g->colMensajes->contains("B"));
    }

    void duplicateCodeStopsTheLoad()
    {
        platform::ScopedMessageRecorder rec;
        const QString ruta = m_dir.filePath("dup.mdb");
        QVERIFY(dbtest::buildDatabase(
            ruta, QString::fromLatin1(kTabla) +
                      "INSERT INTO PRESENTACION_MENSAJES VALUES ('A', 'a', 'a'), ('a', 'x', 'x'),"
                      "('C', 'c', 'c');"));
        auto db = platform::db::Database::open(ruta, false, true);
        clsGesMSG g;
        g.strTabla = QStringLiteral("PRESENTACION_MENSAJES");
        // 'a' clashes with 'A' since keys ignore letter case. The first row stays with its text,
        // and the load ends there, so 'C' is not read and the count is 1.
        QVERIFY(!g.booCargar(db.get()));
        QCOMPARE(rec->titles(), QStringList{""});
        QCOMPARE(g.colMensajes->count(), 1);
        QCOMPARE(g.strMensaje("A"), QStringLiteral("a"));
    }

    void missingTableFails()
    {
        platform::ScopedMessageRecorder rec;
        const QString ruta = m_dir.filePath("vacia.mdb");
        QVERIFY(dbtest::buildDatabase(ruta, "CREATE TABLE OTRA (X TEXT);"));
        auto db = platform::db::Database::open(ruta, false, true);
        clsGesMSG g;
        g.strTabla = QStringLiteral("PRESENTACION_MENSAJES");
        QVERIFY(!g.booCargar(db.get()));
        QVERIFY(!rec->messages().empty());
        rec->clear();
        g.strTabla = QStringLiteral("X] ; DROP TABLE OTRA; --");
        QVERIFY(!g.booCargar(db.get()));
        // The statement inside strTabla must not have run: OTRA still answers, with its 0 rows.
        QCOMPARE(dbtest::rawQuery(ruta, "SELECT count(*) FROM OTRA"), (QList<QStringList>{{"0"}}));
    }

    void captionsFromTags()
    {
        platform::ScopedMessageRecorder rec;
        auto g = ayudas::mensajes(m_dir.path());
        QVERIFY(g);
        QWidget w;
        w.setWindowTitle(QStringLiteral("diseño"));
        auto *salir = new QPushButton(QStringLiteral("x"), &w);
        salir->setProperty("Tag", QStringLiteral("M_SALIR"));
        auto *sinTag = new QLabel(QStringLiteral("queda"), &w);
        auto *sinCaption = new QLineEdit(&w);
        // A line edit can carry a Tag but has no caption, so its text stays empty.
        sinCaption->setProperty("Tag", QStringLiteral("M_ESPERE"));
        auto *etiqueta = new QLabel(&w);
        etiqueta->setProperty("Tag", QStringLiteral("M_TECLAS"));
        // An empty title code leaves the window title as it was.
        g->CargarMensajes(&w, QString());
        QCOMPARE(w.windowTitle(), QStringLiteral("diseño"));
        QCOMPARE(salir->text(), QStringLiteral("&Salir"));
        QCOMPARE(sinTag->text(), QStringLiteral("queda"));
        QCOMPARE(sinCaption->text(), QString());
        QVERIFY(etiqueta->text().startsWith(QStringLiteral("Ctrl+A")));
        g->strIdioma = QStringLiteral("E");
        g->CargarMensajes(&w, QStringLiteral("M_LISTA_ERRORES"));
        QCOMPARE(w.windowTitle(), QStringLiteral("Akatsen zerrenda"));
        QCOMPARE(salir->text(), QStringLiteral("&Irten"));
        QVERIFY(rec->messages().empty());
        // The Tag is looked up even for a widget that shows no caption, so an unknown code is
        // reported here too.
        sinCaption->setProperty("Tag", QStringLiteral("M_NO_HAY"));
        g->CargarMensajes(&w, QString());
        QCOMPARE(rec->texts(), QStringList{falta("M_NO_HAY", "E")});
    }
};

QZ_REGISTER_TEST(tst_clsGesMSG)
#include "tst_clsGesMSG.moc"
