/*
 * Checks the store that serves rows from two text files through a database-like call, where the
 * number of columns asked for selects the file. One column reads the objects file, more read the
 * properties file, and the fields of each non-blank line become a nested collection in the result.
 * The last test hands the store to the object manager, to show that it can build an object from
 * such files.
 */
#include "TestRegistry.h"
#include "objects/clsgestorObjetos.h"
#include "platform/MessageService.h"
#include "printservices/clsInterfazAlmac.h"

#include <QTemporaryDir>
#include <QTest>

#include "Ayudas.h"

using namespace printservices;
using runtime::Collection;

namespace {

// Only the number of columns matters to these tests; the names C1, C2 and so on are made up.
Collection columnas(int n)
{
    Collection c;
    for (int i = 1; i <= n; ++i)
        c.add(QStringLiteral("C%1").arg(i));
    return c;
}

// Unpacks the rows for comparison; each element must hold a collection, as it is dereferenced
// without a test.
QList<QStringList> filas(const Collection &c)
{
    QList<QStringList> r;
    for (const runtime::Variant &v : c)
        r.append(ayudas::textos(*v.toCollection()));
    return r;
}

} // namespace

class tst_clsInterfazAlmac : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    clsInterfazAlmac almacen(const QStringList &objetos, const QStringList &propiedades)
    {
        clsInterfazAlmac a;
        a.setStrFicheroObjetos(ayudas::escribir(m_dir.path(), "OBJ_OBJ.TXT", objetos));
        a.setStrFicheroPropiedades(ayudas::escribir(m_dir.path(), "OBJ_PRO.TXT", propiedades));
        return a;
    }

private Q_SLOTS:
    void fileByColumnCount_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QList<QStringList>>("esperado");
        QTest::newRow("one column: objects") << 1 << QList<QStringList>{{"DEC110", "resto"}};
        // The count is a minimum for each row: CAMPO stays as a third field although two were
        // asked for, while "b|" yields an empty third field only when three are.
        QTest::newRow("two columns: properties")
            << 2 << QList<QStringList>{{"DEC110", "1", "CAMPO"}, {"DEC110", "b"}};
        QTest::newRow("three columns, final separator")
            << 3 << QList<QStringList>{{"DEC110", "1", "CAMPO"}, {"DEC110", "b", ""}};
    }
    void fileByColumnCount()
    {
        QFETCH(int, n);
        QFETCH(QList<QStringList>, esperado);
        platform::ScopedMessageRecorder rec;
        // The TAB inside CAMPO disappears, the blanks around b are trimmed and the empty line
        // gives no row.
        auto a = almacen({"DEC110|resto"}, {"DEC110|1|CA\tMPO", "", "DEC110|  b  |"});
        Collection pedidas = columnas(n), tablas, opciones, orden, valores;
        QVERIFY(a.booRecuperarDatos(pedidas, tablas, opciones, orden, valores));
        QCOMPARE(filas(valores), esperado);
        QVERIFY(rec->messages().empty());
    }

    void emptyFileAndAppendedRows()
    {
        auto a = almacen({}, {"X|1"});
        Collection uno = columnas(1), dos = columnas(2), t, o, ord, valores;
        QVERIFY(a.booRecuperarDatos(uno, t, o, ord, valores));
        // An empty file is a success with no rows, unlike a missing one, which fails.
        QCOMPARE(valores.count(), 0);
        valores.add(QStringLiteral("ya"));
        // Rows are appended, so a caller that reuses a collection must empty it first: "ya" stays
        // first and the new row makes two.
        QVERIFY(a.booRecuperarDatos(dos, t, o, ord, valores));
        QCOMPARE(valores.count(), 2);
        QCOMPARE(valores.item(1).toString(), QStringLiteral("ya"));
    }

    void failures_data()
    {
        QTest::addColumn<int>("n");
        // With no column no file can be chosen, which fails with the same box as a file that does
        // not exist.
        QTest::newRow("no column") << 0;
        QTest::newRow("missing file") << 1;
    }
    void failures()
    {
        QFETCH(int, n);
        platform::ScopedMessageRecorder rec;
        clsInterfazAlmac a;
        a.setStrFicheroObjetos(m_dir.filePath("NO_HAY.TXT"));
        Collection pedidas = columnas(n), t, o, ord, valores;
        QVERIFY(!a.booRecuperarDatos(pedidas, t, o, ord, valores));
        QCOMPARE(valores.count(), 0);
        QCOMPARE(rec->titles(), QStringList{"Recuperar Datos"});
    }

    void objectManagerLoadsThroughIt()
    {
        platform::ScopedMessageRecorder rec;
        const QStringList nif = {"DECLARANTE", "1", "NIF", "NIF", "IFZ", "STR",   "S", "",
                                 "9",          "",  "1",   "",    "",    "TEXTO", "",  "",
                                 "0",          "",  "0",   "",    "0",   ""};
        const QStringList entidad = {
            "DECLARANTE", "2", "ENTIDAD", "Entidad", "Entitatea", "LNG", "S", "",  "4", "",  "2",
            "",           "",  "CODIGO",  "",        "",          "0",   "",  "0", "",  "0", ""};
        // Both records end in an empty field, so the joined lines end in a separator, the case
        // where the column count asked for decides whether that last field exists.
        auto a = almacen({"DECLARANTE", ""}, {nif.join('|'), "", entidad.join('|')});
        objects::clsgestorObjetos gestor;
        QVERIFY(gestor.booCargarGestorObjetos(a));
        Collection objeto;
        QVERIFY(gestor.booCrearObjeto(QStringLiteral("DECLARANTE"), objeto));
        QString valor;
        QVERIFY(gestor.RecuperarValor(QStringLiteral("DECLARANTE"), QStringLiteral("NIF"), valor,
                                      objeto));
        QVERIFY(rec->messages().empty());
    }
};

QZ_REGISTER_TEST(tst_clsInterfazAlmac)
#include "tst_clsInterfazAlmac.moc"
