/*
 * Loads small message tables from text files and looks texts up by code, type and language. The
 * tests write their lines to a file, hand its path to the manager and call booCargarTabla before
 * asking strMensaje for a text. A message recorder takes the place of the boxes, so their titles
 * and texts, or their absence, can be compared. It is created before the manager is used, because
 * a failed load or lookup reports through a box.
 */
#include "TestRegistry.h"
#include "platform/MessageService.h"
#include "printservices/clsGestorMensajes.h"

#include <QTemporaryDir>
#include <QTest>

#include "Ayudas.h"

using namespace printservices;

class tst_clsGestorMensajes : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString fichero(const QStringList &lineas, bool finalDeLinea = true)
    {
        return ayudas::escribir(m_dir.path(), QStringLiteral("MENSAJES.TXT"), lineas, finalDeLinea);
    }

private Q_SLOTS:
    void lookup_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QString>("texto");
        QTest::newRow("trimmed, upper-cased") << " 115"
                                              << "men"
                                              << "C"
                                              << "Procesando";
        // Codes are compared as text: "0115" and "115" are two keys, and turning them into numbers
        // would make these lines collide.
        QTest::newRow("no numeric form") << "0115"
                                         << "MEN"
                                         << "C"
                                         << "Cero inicial";
        QTest::newRow("small e is Basque") << "115"
                                           << "MEN"
                                           << " e "
                                           << "Prozesatzen";
        QTest::newRow("small c") << "115"
                                 << "MEN"
                                 << "c"
                                 << "Procesando";
        // An empty or unknown language falls back to the third field, the text for "C"; only "E",
        // after trimming and upper-casing, picks the fourth.
        QTest::newRow("empty language") << "115"
                                        << "MEN"
                                        << ""
                                        << "Procesando";
        QTest::newRow("other language") << "115"
                                        << "MEN"
                                        << "X"
                                        << "Procesando";
        // The type belongs to the key, so the same code 115 can carry one text as MEN and another
        // as GRV.
        QTest::newRow("another type") << "115"
                                      << "GRV"
                                      << "C"
                                      << "Grave";
    }
    void lookup()
    {
        QFETCH(QString, codigo);
        QFETCH(QString, tipo);
        QFETCH(QString, idioma);
        QFETCH(QString, texto);
        platform::ScopedMessageRecorder rec;
        clsGestorMensajes g;
        g.setStrFicheroMensajes(fichero({"115|MEN|  Procesando |Prozesatzen",
                                         "0115|MEN|Cero inicial|Zero", "115|GRV|Grave|Larria"}));
        QVERIFY(g.booCargarTabla());
        QCOMPARE(g.strMensaje(codigo, tipo, idioma), texto);
        QVERIFY(rec->messages().empty());
    }

    void missingMessageWarns()
    {
        platform::ScopedMessageRecorder rec;
        clsGestorMensajes g;
        g.setStrFicheroMensajes(fichero({"116|MEN|a|b"}));
        QVERIFY(g.booCargarTabla());
        QCOMPARE(g.strMensaje("115", "MEN", "C"), QString());
        const QString aviso =
            QStringLiteral("No se encuentra el mensaje Tipo: 'MEN', Código: '115'");
        // One failed lookup opens the same warning twice, and the caller gets an empty string.
        QCOMPARE(rec->texts(), (QStringList{aviso, aviso}));
        QCOMPARE(rec->titles().first(), QStringLiteral("Mensaje"));
        QCOMPARE(rec->messages().front().icon, platform::Icon::Exclamation);
    }

    void blankLinesAreSkipped()
    {
        platform::ScopedMessageRecorder rec;
        clsGestorMensajes g;
        // The line of blanks and a TAB is passed over and does not end the load, so 002 behind it
        // is still found.
        g.setStrFicheroMensajes(fichero({"001|MEN|uno|bat", "  \t", "002|MEN|dos|bi", ""}));
        QVERIFY(g.booCargarTabla());
        QCOMPARE(g.strMensaje("002", "MEN", "E"), QStringLiteral("bi"));
        QVERIFY(rec->messages().empty());
    }

    void badLinesStopTheLoad_data()
    {
        QTest::addColumn<QString>("mala");
        QTest::addColumn<QStringList>("cajas");
        // Five fields fail the load without a box, while two fields open two, so a caller must go
        // by the return value and not count on the user having been told.
        QTest::newRow("five fields, silent") << "003|MEN|a|b|c" << QStringList{};
        QTest::newRow("two fields") << "003|MEN" << QStringList{"Cargar Tabla", "Cargar Tabla"};
        // Trimmed and upper-cased, this is the key 001 and MEN of the first line, whatever its
        // texts are.
        QTest::newRow("duplicate") << " 001 | men |x|y" << QStringList{"Agregar Mensaje"};
    }
    void badLinesStopTheLoad()
    {
        QFETCH(QString, mala);
        QFETCH(QStringList, cajas);
        platform::ScopedMessageRecorder rec;
        clsGestorMensajes g;
        g.setStrFicheroMensajes(fichero({"001|MEN|uno|bat", mala, "002|MEN|dos|bi"}));
        QVERIFY(!g.booCargarTabla());
        QCOMPARE(rec->titles(), cajas);
        rec->clear();
        // The load stops at the bad line but undoes nothing: 001 before it stays usable, 002 after
        // it was not read.
        QCOMPARE(g.strMensaje("001", "MEN", "C"), QStringLiteral("uno"));
        QCOMPARE(g.strMensaje("002", "MEN", "C"), QString());
    }

    void missingFile()
    {
        platform::ScopedMessageRecorder rec;
        clsGestorMensajes g;
        g.setStrFicheroMensajes(m_dir.filePath(QStringLiteral("NINGUNO.TXT")));
        QVERIFY(!g.booCargarTabla());
        QCOMPARE(rec->titles(), QStringList{"Cargar Tabla"});
    }

    void secondLoadFailsOnDuplicates()
    {
        platform::ScopedMessageRecorder rec;
        clsGestorMensajes g;
        g.setStrFicheroMensajes(fichero({"001|MEN|uno|bat"}, false));
        QVERIFY(g.booCargarTabla());
        // A second load adds to the table instead of replacing it, so 001 collides with itself.
        QVERIFY(!g.booCargarTabla());
        QCOMPARE(rec->titles(), QStringList{"Agregar Mensaje"});
    }
};

QZ_REGISTER_TEST(tst_clsGestorMensajes)
#include "tst_clsGestorMensajes.moc"
