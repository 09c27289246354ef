/*
 * Checks the built definitions database against what the program expects of it: object properties,
 * boxes, counters, messages, lists, SQL mappings, screen captions and screen links. Two routes are
 * compared: the program's own loaders, opened once in initTestCase on a temporary copy, and raw
 * SQL through q() on the built file itself. Most checks are data-driven, with a _data function
 * that spells out the expected names and a test that runs once for each row. The loaded m_objetos
 * is the common reference, since mappings and screen links must name properties that it knows.
 */
#include "../platform/db/DbFixture.h"
#include "Colecciones.h"
#include "DatosPrograma.h"
#include "TestRegistry.h"

#include "database/clsInterfazAlmacDAO36.h"
#include "messages/clsGestorMensajes.h"
#include "objects/clsgestorObjetos.h"
#include "platform/CodePages.h"
#include "platform/MessageService.h"
#include "sql/clsGestorConexSQL.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

using runtime::Collection;
using runtime::CollectionPtr;
using testsupport::claves;

namespace {

// Takes one field from each row of a raw query result. A row that is too short gives an empty
// string instead of an out-of-range access.
QStringList columna(const QList<QStringList> &filas, int i = 0)
{
    QStringList r;
    for (const QStringList &f : filas)
        r << f.value(i);
    return r;
}

// Returns the property names in the order the object manager lists them. ordenRejillas compares
// positions in this list, so it must not be sorted or made unique here.
QStringList propiedades(const objects::clsgestorObjetos &g, const QString &objeto)
{
    Collection lista;
    g.ObtenerListaPropiedades(objeto, lista);
    QStringList r;
    for (const runtime::Variant &v : lista)
        r << v.toString();
    return r;
}

} // namespace

// The definitions database as built: read by the real loaders, every name the program
// asks for present in both languages, counters as in the master table.
class tst_BaseDefiniciones : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tmp;
    // Stays open for the whole run: listas and diseno read through it again after the two loaders
    // below have used it.
    database::clsInterfazAlmacDAO36 m_bd;
    objects::clsgestorObjetos m_objetos;
    sql::clsGestorConexSQL m_sql;

    // Queries the built file directly and returns each field as text, so numbers are compared as
    // strings such as "39".
    QList<QStringList> q(const QString &sql) const { return dbtest::rawQuery(datos::bdl(), sql); }

private Q_SLOTS:
    void initTestCase()
    {
        // Runs first so that a database that was not built is reported with its path, not as a
        // failed connection.
        QVERIFY2(QFile::exists(datos::bdl()), qPrintable(datos::bdl()));
        platform::ScopedMessageRecorder rec;
        QVERIFY(m_bd.booConectar(datos::copia(m_tmp, datos::bdl()), false, true));
        QVERIFY(m_objetos.booCargarGestorObjetos(m_bd));
        QVERIFY(m_sql.booCargarConexiones(m_bd));
        // The loaders may report a problem by message and still return true, so silence is
        // required as well.
        QCOMPARE(rec->texts(), QStringList());
    }

    void integridad_data()
    {
        QTest::addColumn<QString>("fichero");
        using namespace mainprogram::ficheros;
        // The file name serves as the row name, so a failure tells which of the four databases is
        // affected.
        for (const char *f : {BD_DEFINICIONES, BD_DATOS, BD_DATOS_VACIA, BD_BLOQUEOS})
            QTest::newRow(f) << datos::programa(QString::fromLatin1(f));
    }
    void integridad()
    {
        QFETCH(QString, fichero);
        QCOMPARE(dbtest::rawQuery(fichero, "PRAGMA integrity_check"), QList<QStringList>{{"ok"}});
        // A closed database is one plain file.
        QCOMPARE(dbtest::rawQuery(fichero, "PRAGMA journal_mode"), QList<QStringList>{{"delete"}});
    }

    // Every text of every table has a Windows-1252 form.
    void textosWindows1252()
    {
        // The table names come from the database itself, so a new table is covered without
        // changing this test. Views are left out, as their texts come from tables.
        for (const QString &tabla :
             columna(q("SELECT name FROM sqlite_master WHERE type = 'table'"))) {
            const auto columnas = q("SELECT name FROM pragma_table_info('" + tabla + "')");
            // Names are put in brackets so that a column named like an SQL keyword still works.
            // The typeof filter passes over numbers and NULLs, which have no text to convert.
            for (const QString &c : columna(columnas))
                for (const QString &t : columna(q("SELECT [" + c + "] FROM [" + tabla +
                                                  "] WHERE typeof([" + c + "]) = 'text'"))) {
                    bool ok = true;
                    platform::toAnsi(t, &ok);
                    QVERIFY2(ok, qPrintable(tabla + "." + c + ": " + t));
                }
        }
    }

    void objetos_data()
    {
        QTest::addColumn<QString>("objeto");
        // Each entry joins name and memory type with a colon: "PRO_COD:LNG" asks for a property
        // PRO_COD held as LNG.
        QTest::addColumn<QStringList>("requeridas"); // property:type
        QTest::newRow("DECLARANTE")
            << "DECLARANTE"
            << QStringList{"NIF:STR",      "NOMBRE:STR",       "SIGLAS:STR",    "VIA:STR",
                           "PORTAL:STR",   "LETRA:STR",        "ESCALERA:STR",  "PISO:STR",
                           "MANO:STR",     "MUNICIPIO:STR",    "PROVINCIA:STR", "PRO_COD:LNG",
                           "CP:STR",       "TELEFONO:STR",     "ACT_CLA:STR",   "ACT_EPI:STR",
                           "ACT_PRAL:STR", "GRAN_EMPRESA:STR", "ENTIDAD:STR",   "SUCURSAL:STR",
                           "DC:STR",       "CUENTA:STR"};
        QTest::newRow("DEC110") << "DEC110" << QStringList{"EJERCICIO:LNG", "PERIODO:STR",
                                                           "CONTADOR:LNG",  "MODELO:STR",
                                                           "PARTIDA01:LNG", "PARTIDA12:CUR",
                                                           "PARTIDA33:CUR", "PARTIDA34:LNG",
                                                           "PARTIDA39:CUR", "DES_PERIODO:STR",
                                                           "FEC_INI:STR",   "FEC_FIN:STR",
                                                           "DEUDA:STR",     "APLAZAMIENTO:STR",
                                                           "IDIOMA:STR",    "COMPLEMENTARIA:STR"};
        QTest::newRow("OTROS") << "OTROS"
                               << QStringList{"LOCALIDAD:STR", "DIA:STR", "MES:STR", "ANYO:STR",
                                              "PIE_PAG:STR"};
        // No property is demanded by name, but the object must still exist with at least one
        // property.
        QTest::newRow("Titulo") << "Titulo" << QStringList{};
        QTest::newRow("LST01_ITEM") << "LST01_ITEM" << QStringList{"NIF:STR", "NOMBRE:STR"};
        QTest::newRow("LST02_ITEM")
            << "LST02_ITEM"
            << QStringList{"NIF:STR",    "EJERCICIO:LNG", "CONTADOR:LNG", "MODELO:STR",
                           "TXTCAS:STR", "PERIODO:STR",   "TXTEUS:STR",   "ORDEN:LNG"};
    }
    void objetos()
    {
        QFETCH(QString, objeto);
        QFETCH(QStringList, requeridas);
        platform::ScopedMessageRecorder rec;
        const QStringList props = propiedades(m_objetos, objeto);
        QVERIFY(!props.isEmpty());
        // The required list is a minimum: each entry is split at its colon, so "NIF:STR" looks up
        // NIF and compares its type with STR.
        for (const QString &r : requeridas) {
            const QString p = r.section(':', 0, 0);
            QVERIFY2(props.contains(p), qPrintable(p));
            QCOMPARE(m_objetos.strTipoMemoria(objeto, p), r.section(':', 1));
        }
        // This loop runs over the properties found, not just the required ones, so an extra
        // property also needs a description in both languages and a positive size.
        for (const QString &p : props) {
            QVERIFY2(!m_objetos.strDescripcion(objeto, p, "C").trimmed().isEmpty(), qPrintable(p));
            QVERIFY2(!m_objetos.strDescripcion(objeto, p, "E").trimmed().isEmpty(), qPrintable(p));
            QVERIFY(m_objetos.lngNumero(objeto, p) > 0);
        }
        // For the two list items the sizes must match as well, so an extra property fails here.
        // ordenRejillas depends on this, because it relates property positions to grid cells.
        if (objeto == "LST01_ITEM" || objeto == "LST02_ITEM")
            QCOMPARE(props.size(), requeridas.size());
        QCOMPARE(rec->texts(), QStringList());
    }

    // Boxes 1-39 only on DEC110, counts and amounts typed as the print module reads them;
    // no box or counter is mandatory.
    void casillas()
    {
        platform::ScopedMessageRecorder rec;
        // Goes from the box number to the property and expects the number padded to two digits:
        // box 7 must lead to PARTIDA07.
        for (int n = 1; n <= 39; ++n) {
            QString objeto, propiedad;
            QVERIFY(m_objetos.booObtenerObjetoyPropiedadPorPartida(n, objeto, propiedad));
            QCOMPARE(objeto, QStringLiteral("DEC110"));
            QCOMPARE(propiedad, QStringLiteral("PARTIDA%1").arg(n, 2, 10, QLatin1Char('0')));
            // Boxes 1 to 11 and box 34 are whole numbers, the remaining 27 are amounts. Box 11
            // therefore expects ENTERO and box 12 IMPORTE.
            const bool cuenta = n <= 11 || n == 34;
            QCOMPARE(m_objetos.strTipoDato(objeto, propiedad),
                     cuenta ? QString("ENTERO") : QString("IMPORTE"));
            QCOMPARE(m_objetos.strTipoExterno(objeto, propiedad),
                     cuenta ? QString("P00N0") : QString("P00IM"));
            if (!cuenta)
                QCOMPARE(m_objetos.lngNumero(objeto, propiedad), 13);
        }
        // The loop proves that each number from 1 to 39 has its property; this count proves that
        // no further row carries a box number, whether a duplicate or one on another object.
        QCOMPARE(q("SELECT COUNT(*) FROM OBJETOS WHERE PARTIDA <> 0"), QList<QStringList>{{"39"}});
        QCOMPARE(q("SELECT COUNT(*) FROM OBJETOS WHERE OBLIGATORIO = 'S' AND (PARTIDA <> 0 OR "
                   "CAMPO = 'CONTADOR')"),
                 QList<QStringList>{{"0"}});
        // Covers amounts that belong to no box too, which the loop above cannot reach.
        QCOMPARE(q("SELECT COUNT(*) FROM OBJETOS WHERE TIPO_DATO = 'IMPORTE' AND NUM > 13"),
                 QList<QStringList>{{"0"}});
        QCOMPARE(rec->texts(), QStringList());
    }

    // Counters exactly as the master table gives them, unique over the three objects.
    void contadores()
    {
        const QList<datos::Contador> tabla = datos::contadores();
        // contadores() returns an empty list when its file cannot be opened, so this stops the
        // test before it compares against an empty table.
        QVERIFY(tabla.size() > 50);
        QHash<int, QString> esperado;
        // Rows without an OBJECT.PROPERTY entry do not describe a property of these objects and
        // are left out of the expected map.
        for (const datos::Contador &c : tabla)
            if (!c.principal.isEmpty())
                esperado.insert(c.numero, c.principal);
        QHash<int, QString> hallado;
        for (const QString objeto :
             {"DECLARANTE", "DEC110", "OTROS", "Titulo", "LST01_ITEM", "LST02_ITEM"})
            for (const QString &p : propiedades(m_objetos, objeto)) {
                const int n = m_objetos.lngContador(objeto, p);
                // Zero means that the property has no counter, so many properties may share it
                // without being duplicates.
                if (n == 0)
                    continue;
                // The check has to come before the insert, because QHash::insert would silently
                // replace the earlier property with the same counter.
                QVERIFY2(!hallado.contains(n), qPrintable(QString::number(n)));
                hallado.insert(n, objeto + "." + p);
            }
        // Comparing whole maps works in both directions: a counter missing from the definitions
        // fails, and so does one that the master table does not list.
        QCOMPARE(hallado, esperado);
        // Only three objects are counted here while the loop above visited six. A counter on
        // Titulo or a list item would therefore break either this comparison or the one before it.
        QCOMPARE(q("SELECT COUNT(*) FROM OBJETOS WHERE OBJETO IN ('DECLARANTE','DEC110','OTROS') "
                   "AND CONTADOR <> 0"),
                 QList<QStringList>{{QString::number(esperado.size())}});
    }

    void mensajes_data()
    {
        QTest::addColumn<QString>("grupo");
        QTest::addColumn<int>("numero");
        // Each pair is a message group and the numbers to look for in it. They expand to 32 rows
        // with names such as "PAN 15".
        const QList<QPair<QString, QList<int>>> lista{{"PAN", {1, 2, 6, 15, 16, 17, 18, 19, 20}},
                                                      {"CLS", {2, 3, 5, 6}},
                                                      {"VAL", {7, 9, 10, 11, 13, 14, 16, 18}},
                                                      {"IMPORTAR", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
                                                      {"IMP", {1}}};
        for (const auto &g : lista)
            for (int n : g.second)
                QTest::addRow("%s %d", qPrintable(g.first), n) << g.first << n;
    }
    void mensajes()
    {
        QFETCH(QString, grupo);
        QFETCH(int, numero);
        platform::ScopedMessageRecorder rec;
        // A new manager is initialised for each row, so a message cannot depend on lookups made by
        // an earlier row. The database copy in m_tmp is reused once it exists.
        messages::clsGestorMensajes gestor;
        QVERIFY(gestor.booInicializar(datos::copia(m_tmp, datos::bdl()), "CON", "CON"));
        const QString cas = gestor.strMensaje(grupo, numero, "C");
        const QString eus = gestor.strMensaje(grupo, numero, "E");
        QVERIFY(!cas.isEmpty());
        QVERIFY(!eus.isEmpty());
        // Equal texts suggest a missing translation. Spanish texts under four characters are
        // exempt, since such short words can be the same in both languages.
        QVERIFY(cas != eus || cas.size() < 4);
        // The file filters append their patterns after these descriptions.
        if (grupo == "IMPORTAR" && (numero == 1 || numero == 10)) {
            QVERIFY(!cas.contains('|'));
            QVERIFY(!eus.contains('|'));
        }
        QCOMPARE(rec->texts(), QStringList());
    }

    void listas_data()
    {
        QTest::addColumn<QString>("nombre");
        // The positions matter, because listas() passes these five names on by index.
        QTest::addColumn<QStringList>("columnas"); // code, cas, eus, order, source
        QTest::addColumn<bool>("numerico");
        // A lower bound, so entries can be added to a list without changing the test. The fixed
        // lists are checked exactly in listas().
        QTest::addColumn<int>("minimo");
        // Two naming schemes occur in the source tables, TXT_ and DES_, and both end up under the
        // same item keys in the loaded list.
        const QStringList txt{"CODIGO", "TXT_CAS", "TXT_EUS", "CODIGO"};
        const QStringList des{"CODIGO", "DES_CAS", "DES_EUS", "CODIGO"};
        QTest::newRow("SIGLAS") << "SIGLAS" << (txt + QStringList{"LISTA_SIGLAS"}) << false << 5;
        QTest::newRow("SECCIONES")
            << "SECCIONES" << (des + QStringList{"LISTA_SECCIONES"}) << false << 4;
        // The list for section 0 may be empty, while sections 1 to 3 need at least three entries
        // each.
        for (int i = 0; i <= 3; ++i)
            QTest::addRow("LISTA_EPIGRAFES_%d", i)
                << QString("LISTA_EPIGRAFES_%1").arg(i)
                << (des + QStringList{QString("CONSULTA_EPI_%1").arg(i)}) << false
                << (i == 0 ? 0 : 3);
        QTest::newRow("EPIGRAFES")
            << "EPIGRAFES" << (des + QStringList{"LISTA_EPIGRAFES"}) << false << 9;
        QTest::newRow("PROVINCIAS")
            << "PROVINCIAS" << (txt + QStringList{"LISTA_PROVINCIAS"}) << true << 10;
        QTest::newRow("MESES") << "MESES" << (txt + QStringList{"LISTA_MESES"}) << false << 12;
        QTest::newRow("ERRORES") << "ERRORES" << (txt + QStringList{"LISTA_ERRORES"}) << false
                                 << 18;
        // The period code is used for both languages, which is why the check further down expects
        // the two texts to be equal.
        QTest::newRow("CODIGOS") << "CODIGOS"
                                 << QStringList{"ORDEN", "CODIGO", "CODIGO", "ORDEN",
                                                "LISTA_PERIODOS"}
                                 << false << 16;
        QTest::newRow("PERIODOS") << "PERIODOS"
                                  << QStringList{"ORDEN", "TXTCAS", "TXTEUS", "ORDEN",
                                                 "LISTA_PERIODOS"}
                                  << false << 16;
        // The two text columns are used for numbers here: the Spanish one carries DIAS and the
        // Basque one MESINI, or MESFIN in the next row.
        QTest::newRow("INI_PER") << "INI_PER"
                                 << QStringList{"CODIGO", "DIAS", "MESINI", "MESINI",
                                                "LISTA_PERIODOS"}
                                 << false << 16;
        QTest::newRow("FIN_PER") << "FIN_PER"
                                 << QStringList{"CODIGO", "DIAS", "MESFIN", "MESFIN",
                                                "LISTA_PERIODOS"}
                                 << false << 16;
    }
    void listas()
    {
        QFETCH(QString, nombre);
        QFETCH(QStringList, columnas);
        QFETCH(bool, numerico);
        QFETCH(int, minimo);
        platform::ScopedMessageRecorder rec;
        Collection listas;
        // The numeric flag stands between the code column and the text columns, so the order of
        // the arguments is not the order of columnas.
        QVERIFY(m_bd.booAgregarLista(nombre, columnas[0], numerico, columnas[1], columnas[2],
                                     columnas[3], columnas[4], listas));
        QCOMPARE(rec->texts(), QStringList());
        const CollectionPtr lista = listas.item(nombre).toCollection();
        QVERIFY(lista->count() >= minimo);
        QStringList cas, eus, codigos;
        // Whatever the source columns are called, each loaded item is a collection with the keys
        // CODIGO, DES_CAS and DES_EUS. An empty text in either language fails and names the code.
        for (const runtime::Variant &v : *lista) {
            const CollectionPtr item = v.toCollection();
            codigos << item->item("CODIGO").toString();
            cas << item->item("DES_CAS").toString();
            eus << item->item("DES_EUS").toString();
            QVERIFY2(!cas.last().isEmpty() && !eus.last().isEmpty(), qPrintable(codigos.last()));
        }
        // A repeated code would make the set smaller than the list.
        QCOMPARE(QSet<QString>(codigos.begin(), codigos.end()).size(), codigos.size());

        if (nombre == "PROVINCIAS") {
            // Contiguous from 1, code k at position k, names upper-case without accents.
            for (int k = 1; k <= lista->count(); ++k)
                QCOMPARE(claves(*lista).at(k - 1), QStringLiteral("K_%1").arg(k));
            QVERIFY(cas.contains("KARVENIA"));
            // The pattern admits only A to Z and blanks, so an accented letter, an Ñ or a hyphen
            // fails. It is applied to the names in both languages.
            static const QRegularExpression mayusculas("^[A-Z ]+$");
            for (const QString &t : cas + eus)
                QVERIFY2(mayusculas.match(t).hasMatch(), qPrintable(t));
        } else if (nombre == "MESES") {
            QCOMPARE(lista->count(), 12);
            QCOMPARE(cas.first(), QStringLiteral("Enero"));
            QCOMPARE(cas.at(8), QStringLiteral("Septiembre"));
            QCOMPARE(cas.last(), QStringLiteral("Diciembre"));
        } else if (nombre == "ERRORES") {
            // Compared as a set because the order of the codes is not the point here: exactly
            // these 18 must exist, no more and no fewer.
            QCOMPARE(QSet<QString>(codigos.begin(), codigos.end()),
                     (QSet<QString>{"1", "3", "7", "9", "13", "14", "15", "16", "17", "18", "19",
                                    "100", "101", "102", "103", "104", "105", "106"}));
        } else if (nombre == "SECCIONES") {
            // Compared as a list, so the order counts as well as the codes.
            QCOMPARE(codigos, (QStringList{"0", "1", "2", "3"}));
        } else if (nombre == "SIGLAS") {
            // A code longer than the SIGLAS property allows could not be stored in a declarant, so
            // the limit is read from the definitions instead of being repeated here.
            for (const QString &c : codigos)
                QVERIFY(c == c.toUpper() &&
                        c.size() <= m_objetos.lngNumero("DECLARANTE", "SIGLAS"));
        } else if (nombre == "CODIGOS" || nombre == "PERIODOS") {
            // Positions 1-16: twelve months, then four quarters.
            QCOMPARE(lista->count(), 16);
            // The codes must run in numeric order. Sorted as text, 10 would come straight after 1
            // and this would fail at the second position.
            for (int k = 1; k <= 16; ++k)
                QCOMPARE(codigos.at(k - 1), QString::number(k));
            if (nombre == "CODIGOS") {
                // Index 11 is the last month and must end in M; index 12 is the first quarter and
                // must end in T.
                for (int k = 0; k < 16; ++k) {
                    QCOMPARE(cas.at(k), eus.at(k));
                    QVERIFY(cas.at(k).endsWith(k < 12 ? 'M' : 'T'));
                }
            } else {
                QCOMPARE(cas.first(), QStringLiteral("Enero"));
                // Index 12 is position 13, the same number that tst_BaseDatos reads back as the
                // order of period 1T.
                QCOMPARE(cas.at(12), QStringLiteral("Primer trimestre"));
            }
        } else if (nombre == "INI_PER" || nombre == "FIN_PER") {
            // Items are keyed by "K_" plus the code. For 1T the day value is 31 in both lists, and
            // the month is 1 in INI_PER and 3 in FIN_PER: the quarter runs from January to the end
            // of March.
            const CollectionPtr t = lista->item("K_1T").toCollection();
            QCOMPARE(t->item("DES_CAS").toString(), QStringLiteral("31"));
            QCOMPARE(t->item("DES_EUS").toString(),
                     nombre == "INI_PER" ? QString("1") : QString("3"));
            // February is listed with 29 days, whatever the year.
            QCOMPARE(lista->item("K_02M").toCollection()->item("DES_CAS").toString(),
                     QStringLiteral("29"));
        } else if (nombre.startsWith("LISTA_EPIGRAFES_") || nombre == "EPIGRAFES") {
            // toInt gives 0 for text that is not a number, so one test rejects both non-numeric
            // codes and zero. The size limit again comes from the declarant's own property.
            for (const QString &c : codigos)
                QVERIFY2(c.toInt() != 0 && c.size() <= m_objetos.lngNumero("DECLARANTE", "ACT_EPI"),
                         qPrintable(c));
        }
    }

    void mapeos_data()
    {
        QTest::addColumn<QString>("conexion");
        QTest::addColumn<QString>("tabla");
        // The order is alphabetical by column, as the query in mapeos() sorts it, so a new column
        // has to be inserted at its sorted place.
        QTest::addColumn<QStringList>("campos"); // in statement order
        QTest::addColumn<QStringList>("clave");
        QTest::newRow("DATOS_PERSONA")
            << "DATOS_PERSONA"
            << "PERSONAS" << QStringList{"CP",        "ESCALERA", "LETRA",    "MANO",   "MUNICIPIO",
                                         "NIF",       "NOMBRE",   "PISO",     "PORTAL", "PRO_COD",
                                         "PROVINCIA", "SIGLAS",   "TELEFONO", "VIA"}
            << QStringList{"NIF"};
        QTest::newRow("DATOS_DECLARANTE")
            << "DATOS_DECLARANTE"
            << "DECLARANTES" << QStringList{"ACT_CLA", "ACT_EPI",      "ACT_PRAL", "CUENTA",  "DC",
                                            "ENTIDAD", "GRAN_EMPRESA", "NIF",      "SUCURSAL"}
            << QStringList{"NIF"};
        QTest::newRow("DATOS_BANCARIOS")
            << "DATOS_BANCARIOS"
            << "DECLARANTES" << QStringList{"CUENTA", "DC", "ENTIDAD", "NIF", "SUCURSAL"}
            << QStringList{"NIF"};
        QStringList dec{"COMPLEMENTARIA", "CONTADOR", "EJERCICIO", "MODELO", "NIF"};
        // Padding to two digits keeps alphabetical and numeric order the same, so PARTIDA01 to
        // PARTIDA39 fit between NIF and PERIODO.
        for (int n = 1; n <= 39; ++n)
            dec << QString("PARTIDA%1").arg(n, 2, 10, QLatin1Char('0'));
        dec << "PERIODO";
        QTest::newRow("DATOS_DEC110")
            << "DATOS_DEC110"
            << "DECLARACION110" << dec << QStringList{"CONTADOR", "EJERCICIO", "NIF", "PERIODO"};
        QTest::newRow("LISTA_DECLARANTES")
            << "LISTA_DECLARANTES"
            << "CONSULTA_DECLARANTES" << QStringList{"C010_NIF", "C020_NOMBRE"}
            << QStringList{"C010_NIF"};
        QTest::newRow("LISTA_DECLARACIONES")
            << "LISTA_DECLARACIONES"
            << "CONSULTA_DECLARACIONES" << QStringList{"CONTADOR", "EJERCICIO", "MODELO", "NIF",
                                                       "ORDEN",    "PERIODO",   "TXTCAS", "TXTEUS"}
            << QStringList{"CONTADOR", "EJERCICIO", "NIF", "PERIODO"};
        const QStringList importados{"ACT_CLA",  "ACT_EPI", "ACT_PRAL",  "CP",        "ESCALERA",
                                     "LETRA",    "MANO",    "MUNICIPIO", "NIF",       "NOMBRE",
                                     "PISO",     "PORTAL",  "PRO_COD",   "PROVINCIA", "SIGLAS",
                                     "TELEFONO", "VIA"};
        QTest::newRow("IMPORTAR_2003_T190_001") << "IMPORTAR_2003_T190_001"
                                                << "PERSONAS" << importados << QStringList{"NIF"};
        QStringList iva = importados;
        // Index 5 lies between ESCALERA and LETRA, which is the alphabetical place of
        // GRAN_EMPRESA.
        iva.insert(5, "GRAN_EMPRESA");
        QTest::newRow("IMPORTAR_2003_TIVA_001") << "IMPORTAR_2003_TIVA_001"
                                                << "PERSONAS" << iva << QStringList{"NIF"};
    }
    void mapeos()
    {
        QFETCH(QString, conexion);
        QFETCH(QString, tabla);
        QFETCH(QStringList, campos);
        QFETCH(QStringList, clave);
        // The field positions used below follow this SELECT: 0 table, 1 column, 2 key flag, 3
        // object, 4 property, 5 database type.
        const auto filas =
            q("SELECT TABLA, CAMPO, CLAVE, OBJETO, PROPIEDAD, TIPO_BAS FROM INTERFACES_BAS "
              "WHERE CONEXION = '" +
              conexion + "' ORDER BY CONEXION, TABLA, CAMPO");
        const QStringList tablas = columna(filas);
        // Turning the table names into a set proves that a connection writes to one table only. An
        // unknown connection gives an empty set and fails too.
        QCOMPARE(QSet<QString>(tablas.begin(), tablas.end()), QSet<QString>{tabla});
        QCOMPARE(columna(filas, 1), campos);
        // Filled in column order, so the expected key lists are alphabetical as well. Inside this
        // function the name hides the imported claves().
        QStringList claves;
        for (const QStringList &f : filas) {
            if (f[2] == "S")
                claves << f[1];
            // Every property exists; codes and bank parts stay text.
            QVERIFY2(propiedades(m_objetos, f[3]).contains(f[4]), qPrintable(f[3] + "." + f[4]));
            // Text properties must map to TXT, while longs and currencies both map to NUM.
            if (m_objetos.strTipoMemoria(f[3], f[4]) == "STR")
                QCOMPARE(f[5], QStringLiteral("TXT"));
            else
                QCOMPARE(f[5], QStringLiteral("NUM"));
        }
        QCOMPARE(claves, clave);
        // The declaration takes its NIF from the declarant.
        if (conexion == "DATOS_DEC110")
            QCOMPARE(m_sql.strNombreCampoBas(conexion, "DECLARANTE", "NIF"), QStringLiteral("NIF"));
    }

    // Every mapped table and view but the sibling programs' PERSONAS is in the data
    // database and its template, with every mapped column.
    void diseno_data()
    {
        QTest::addColumn<QString>("fichero");
        QTest::newRow("QZ110_BDE") << datos::bde();
        QTest::newRow("BDV") << datos::programa(mainprogram::ficheros::BD_DATOS_VACIA);
    }
    void diseno()
    {
        QFETCH(QString, fichero);
        platform::ScopedMessageRecorder rec;
        // A builder of its own is loaded because the next step changes its list of external
        // tables, and the shared m_sql should not carry that change into other tests.
        sql::clsGestorConexSQL builder;
        QVERIFY(builder.booCargarConexiones(m_bd));
        // The name has to be in the list before the design is produced, since the design is what
        // booValidarDiseñoBaseDatos compares with the real tables.
        builder.colTablasExternas().add(QStringLiteral("PERSONAS"));
        Collection diseno;
        builder.DiseñoBaseDatos(diseno);
        QVERIFY(diseno.count() >= 4); // DECLARANTES, DECLARACION110 and the two list views
        database::clsInterfazAlmacDAO36 datosBd;
        QVERIFY(datosBd.booConectar(datos::copia(m_tmp, fichero), false, true));
        QVERIFY(datosBd.booValidarDiseñoBaseDatos(diseno));
        QCOMPARE(rec->texts(), QStringList());
        // PERSONAS is never checked by the program: it is checked here.
        const auto columnas =
            columna(dbtest::rawQuery(fichero, "SELECT name FROM pragma_table_info('PERSONAS')"));
        // The same column can be mapped more than once, so DISTINCT avoids repeated checks. Only
        // the columns of DATOS_PERSONA are looked up.
        for (const QStringList &f :
             q("SELECT DISTINCT CAMPO FROM INTERFACES_BAS WHERE CONEXION = 'DATOS_PERSONA'"))
            QVERIFY2(columnas.contains(f[0]), qPrintable(f[0]));
    }

    void pantallas_data()
    {
        QTest::addColumn<QString>("pantalla");
        for (const char *p : {"MDI", "F_DECLARANTE_LISTA", "F_DECLARANTE", "F_DECLARACIONES_LISTA",
                              "F_PERIODO", "F_DECLARACION110", "F_NIF", "F_ATTCON"})
            QTest::newRow(p) << p;
    }
    // Captions of every window in both languages, none a placeholder.
    void pantallas()
    {
        QFETCH(QString, pantalla);
        const auto filas =
            q("SELECT CONTROL, INDICE, DES_CAS, DES_EUS, TIPOCONTROL FROM DEFINICIONES_PAN "
              "WHERE PANTALLA = '" +
              pantalla + "'");
        QVERIFY(filas.size() >= 3);
        // Exactly one row describes the window itself; without it there is no caption for the
        // form, and with two the choice would be unclear.
        QCOMPARE(columna(filas, 4).count("FORM"), 1);
        for (const QStringList &f : filas) {
            QVERIFY(!f[2].trimmed().isEmpty() && !f[3].trimmed().isEmpty());
            // An underscore at the end marks a text that was left as a placeholder.
            QVERIFY2(!f[2].endsWith('_') && !f[3].endsWith('_'), qPrintable(f[2]));
        }
        // Every screen key is spelled as the window asks for it.
        QCOMPARE(q("SELECT COUNT(*) FROM DEFINICIONES_PAN WHERE PANTALLA = '" + pantalla +
                   "' AND PANTALLA <> '" + pantalla + "' COLLATE BINARY"),
                 QList<QStringList>{{"0"}});
    }

    void enlaces_data()
    {
        QTest::addColumn<QString>("pantalla");
        QTest::addColumn<QStringList>("enlaces"); // control(index)=OBJECT.PROPERTY
        // The position in this list is the control index, from txt(0) for NIF to txt(19) for
        // CUENTA. Moving a name changes the control it is expected on.
        const QStringList declarante{"NIF",       "NOMBRE",   "SIGLAS",   "VIA",     "PORTAL",
                                     "LETRA",     "ESCALERA", "PISO",     "MANO",    "PROVINCIA",
                                     "MUNICIPIO", "CP",       "TELEFONO", "ACT_CLA", "ACT_EPI",
                                     "ACT_PRAL",  "ENTIDAD",  "SUCURSAL", "DC",      "CUENTA"};
        QStringList d;
        for (int i = 0; i < declarante.size(); ++i)
            d << QString("txt(%1)=DECLARANTE.%2").arg(i).arg(declarante[i]);
        d << "chk(0)=DECLARANTE.GRAN_EMPRESA";
        QTest::newRow("F_DECLARANTE") << "F_DECLARANTE" << d;
        QStringList c;
        // Up to 33 the control index equals the box number. After that they part: txt(34) shows
        // box 37 and txt(35) box 38, while boxes 34, 35, 36 and 39 are on labels.
        for (int n = 1; n <= 33; ++n)
            c << QString("txt(%1)=DEC110.PARTIDA%2").arg(n).arg(n, 2, 10, QLatin1Char('0'));
        c << "txt(34)=DEC110.PARTIDA37"
          << "txt(35)=DEC110.PARTIDA38"
          << "Lbl(24)=DEC110.PARTIDA34"
          << "Lbl(25)=DEC110.PARTIDA35"
          << "Lbl(26)=DEC110.PARTIDA36"
          << "Lbl(27)=DEC110.PARTIDA39"
          << "Lbl(1)=DECLARANTE.NIF"
          << "Lbl(2)=DECLARANTE.NOMBRE"
          << "Lbl(4)=DEC110.DES_PERIODO"
          << "Lbl(6)=DEC110.FEC_INI"
          << "Lbl(8)=DEC110.FEC_FIN"
          << "chk(0)=DEC110.COMPLEMENTARIA";
        QTest::newRow("F_DECLARACION110") << "F_DECLARACION110" << c;
        QTest::newRow("F_NIF") << "F_NIF" << QStringList{"Txt(0)=DECLARANTE.NIF"};
        // Grid cells have the index -1, so their order comes from the names alone: the prefixes
        // C010_, C020_ and so on keep them in column order when sorted.
        QTest::newRow("LST01_ITEM")
            << "LST01_ITEM"
            << QStringList{"C010_NIF(-1)=LST01_ITEM.NIF", "C020_NOMBRE(-1)=LST01_ITEM.NOMBRE"};
        QTest::newRow("LST02_ITEM")
            << "LST02_ITEM" << QStringList{"C010_NIF(-1)=LST02_ITEM.NIF",
                                           "C020_EJERCICIO(-1)=LST02_ITEM.EJERCICIO",
                                           "C030_CONTADOR(-1)=LST02_ITEM.CONTADOR",
                                           "C040_MODELO(-1)=LST02_ITEM.MODELO",
                                           "C050_TXTCAS(-1)=LST02_ITEM.TXTCAS",
                                           "C060_TXTEUS(-1)=LST02_ITEM.TXTEUS",
                                           "C070_PERIODO(-1)=LST02_ITEM.PERIODO",
                                           "C080_ORDEN(-1)=LST02_ITEM.ORDEN"};
    }
    void enlaces()
    {
        QFETCH(QString, pantalla);
        QFETCH(QStringList, enlaces);
        const auto filas =
            q("SELECT CONTROL, INDICE, OBJETO, PROPIEDAD, FORMATO FROM INTERFACES_PAN "
              "WHERE PANTALLA = '" +
              pantalla + "' ORDER BY PANTALLA, CONTROL, INDICE");
        QStringList hallados;
        for (const QStringList &f : filas) {
            // Builds the same notation as the expected list, for example txt(0)=DECLARANTE.NIF, so
            // that a mismatch can be read directly in the output.
            hallados << QString("%1(%2)=%3.%4").arg(f[0], f[1], f[2], f[3]);
            QVERIFY2(propiedades(m_objetos, f[2]).contains(f[3]), qPrintable(hallados.last()));
            QVERIFY2(!f[4].isEmpty(), qPrintable(hallados.last()));
            // The format named by a link has to be defined exactly once, so both an unknown format
            // and a duplicate definition fail.
            QCOMPARE(
                q("SELECT COUNT(*) FROM INTERFACES_PAN_FORMATOS WHERE FORMATO = '" + f[4] + "'"),
                QList<QStringList>{{"1"}});
        }
        // Windows are compared without order, because the query sorts indexes within control names
        // while the expected lists follow the screen.
        if (pantalla.startsWith("LST"))
            QCOMPARE(hallados, enlaces); // grid cells in control order
        else
            QCOMPARE(QSet<QString>(hallados.begin(), hallados.end()),
                     QSet<QString>(enlaces.begin(), enlaces.end()));
    }

    // Selection positions hold in property order and in the mapping's column order; grid
    // captions are the properties' descriptions.
    void ordenRejillas_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("conexion");
        // Positions count from 1: "2:EJERCICIO" expects EJERCICIO as the second property and as
        // the second mapped column.
        QTest::addColumn<QStringList>("posiciones"); // position:property
        QTest::newRow("LST01_ITEM") << "LST01_ITEM"
                                    << "LISTA_DECLARANTES" << QStringList{"1:NIF"};
        QTest::newRow("LST02_ITEM")
            << "LST02_ITEM"
            << "LISTA_DECLARACIONES" << QStringList{"2:EJERCICIO", "6:PERIODO"};
    }
    void ordenRejillas()
    {
        QFETCH(QString, item);
        QFETCH(QString, conexion);
        QFETCH(QStringList, posiciones);
        const QStringList props = propiedades(m_objetos, item);
        const auto filas = q("SELECT PROPIEDAD FROM INTERFACES_BAS WHERE CONEXION = '" + conexion +
                             "' ORDER BY CONEXION, TABLA, CAMPO");
        const QStringList cargadas = columna(filas);
        for (const QString &p : posiciones) {
            // The 1-based position becomes an index by subtracting 1. value() returns an empty
            // string beyond the end, so a list that is too short fails the comparison instead of
            // stopping the program.
            const int k = p.section(':', 0, 0).toInt();
            QCOMPARE(props.value(k - 1), p.section(':', 1));
            // For LISTA_DECLARACIONES the columns sort as CONTADOR, EJERCICIO, MODELO, NIF, ORDEN,
            // PERIODO, which puts PERIODO at 6. Renaming a column could therefore shift the
            // positions.
            QCOMPARE(cargadas.value(k - 1), p.section(':', 1));
        }
        // Each property needs its cell: two for the declarants and eight for the declarations.
        QCOMPARE(props.size(),
                 q("SELECT COUNT(*) FROM INTERFACES_PAN WHERE PANTALLA = '" + item + "'")
                     .value(0)
                     .value(0)
                     .toInt());
        if (item == "LST02_ITEM") {
            // Columns 5 and 6 show the Spanish and Basque period texts.
            const auto celdas =
                columna(q("SELECT PROPIEDAD FROM INTERFACES_PAN WHERE PANTALLA = 'LST02_ITEM' "
                          "ORDER BY PANTALLA, CONTROL, INDICE"));
            // Index 4 is the fifth cell, C050_TXTCAS, and index 5 the sixth, C060_TXTEUS.
            QCOMPARE(celdas.value(4), QStringLiteral("TXTCAS"));
            QCOMPARE(celdas.value(5), QStringLiteral("TXTEUS"));
        }
    }
};

QZ_REGISTER_TEST(tst_BaseDefiniciones)
#include "tst_BaseDefiniciones.moc"
