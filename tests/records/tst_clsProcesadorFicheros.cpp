/*
 * Checks an engine that loads record layouts from a text definition and then builds, reads, edits,
 * verifies, writes and prints fixed-width records. init() gives every test a new engine with
 * F_PRUEBA.TXT loaded and the three reference records, so renaming or deleting a format in one
 * test does not reach the next. Values travel by position (COL), by counter under keys such as K_3
 * (MAC), or by object and property (MAO), and the tests compare these routes with the same
 * records. Tests that need another layout write a definition to a temporary folder and load it
 * into a local engine. The message recorder shows what was reported, often as important as the
 * returned value.
 */
#include "Ayudas.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "platform/CodePages.h"
#include "platform/MessageService.h"
#include "platform/print/LinePrinter.h"
#include "records/clsProcesadorFicheros.h"

#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

using namespace ayudas;
using records::clsProcesadorFicheros;
using runtime::Currency;

namespace {

// The values of the hand-made R01 record of REGISTROS.TXT by counter.
CollectionPtr macR01()
{
    // The key is K_ plus the field's counter. Fields with counter 0, such as TIPO_REG, have no
    // value here and are filled from the format.
    return conClaves({{"K_1", "12345678Z"},
                      {"K_2", QStringLiteral("Muñoz Ibáñez")},
                      {"K_3", "2004"},
                      {"K_4", "-42"},
                      {"K_5", "-1.5"},
                      {"K_6", "7"},
                      {"K_7", "42"},
                      {"K_8", "42"},
                      {"K_9", "-42"},
                      {"K_10", "42"},
                      {"K_11", "123.4"},
                      {"K_12", "-12.5"}});
}

CollectionPtr filasR02()
{
    // Two rows for a group of three: the third is left to the defaults, CLAVE blank and IMPORTE
    // +000000.
    return lista({conClaves({{"CLAVE", "A"}, {"IMPORTE", "10.5"}}),
                  conClaves({{"CLAVE", "B"}, {"IMPORTE", "-3"}})});
}

CollectionPtr macR02()
{
    auto m = conClaves({{"K_1", "B12345674"}, {"K_2", "75"}});
    // The rows travel as one collection under the group's name. They are built anew on each call,
    // so a test may change them freely.
    m->add(filasR02(), QStringLiteral("LINEAS"));
    return m;
}

CollectionPtr maoR01()
{
    // The values of macR01() again, reached by object and then by property instead of by counter;
    // both must give the same record.
    auto m = runtime::newCollection();
    m->add(conClaves({{"NIF", "12345678Z"}, {"NOMBRE", QStringLiteral("Muñoz Ibáñez")}}),
           QStringLiteral("DECLARANTE"));
    m->add(conClaves({{"EJERCICIO", "2004"},
                      {"SALDO", "-42"},
                      {"TIPO", "-1.5"},
                      {"CODIGO", "7"},
                      {"NUMERO", "42"},
                      {"NNUMERO", "42"},
                      {"NESIGNO", "-42"},
                      {"NNESIGNO", "42"},
                      {"IMPORTE", "123.4"},
                      {"IMPSIGNO", "-12.5"}}),
           QStringLiteral("DEC110"));
    return m;
}

} // namespace

class tst_clsProcesadorFicheros : public QObject
{
    Q_OBJECT

    std::unique_ptr<clsProcesadorFicheros> m_motor;
    // The reference records in the order R01, R02 and ERROR, with indexes from 0.
    QStringList m_registros;

private Q_SLOTS:
    // Qt Test calls init() before each test function and each data row. A failed check here keeps
    // that test from running with a half-loaded engine.
    void init()
    {
        platform::ScopedMessageRecorder recorder;
        m_motor = std::make_unique<clsProcesadorFicheros>();
        QVERIFY(m_motor->booFormatos_Cargar(datos("F_PRUEBA.TXT")));
        QCOMPARE(recorder->texts(), QStringList());
        m_registros = registrosDeReferencia();
        QCOMPARE(m_registros.size(), 3);
    }

    // ---- Formats ----

    void ejemploDeDisposicion()
    {
        platform::ScopedMessageRecorder recorder;
        clsProcesadorFicheros motor;
        QVERIFY(motor.booFormatos_Cargar(datos("F_EJEMPLO.TXT")));
        QCOMPARE(recorder->texts(), QStringList());
        auto f = motor.formato(QStringLiteral("EJ"));
        QVERIFY(f);
        // The plain fields A (5), B (14) and E (1) plus the group's 27 characters make 47.
        QCOMPARE(f->lnglongitud(), 47);
        QCOMPARE(f->campo("A")->lngPosicionInicial(0), 1);
        QCOMPARE(f->campo("B")->lngPosicionInicial(0), 6);
        // The declared length of B counts digits only. The record also holds three characters of
        // prefix and sign and a closing mark: 3 + 10 + 1 = 14.
        QCOMPARE(f->campo("B")->lngLongRealCampo(), 14);
        auto g = f->tabla("G");
        // A row is C (2) plus D with its marks (7). Three rows of 9 fill positions 20 to 46, so E
        // starts at 47.
        QCOMPARE(g->lngLongitudFila(), 9);
        QCOMPARE(g->lngLongRealTabla(), 27);
        for (int fila = 1; fila <= 3; ++fila) {
            // Row 3 puts C at 20 + 18 = 38 and D at 40. Fields outside a group take row 0.
            QCOMPARE(g->campo("C")->lngPosicionInicial(fila), 20 + 9 * (fila - 1));
            QCOMPARE(g->campo("D")->lngPosicionInicial(fila), 22 + 9 * (fila - 1));
        }
        QCOMPARE(g->campo("D")->lngLongRealCampo(), 7);
        QCOMPARE(f->campo("E")->lngPosicionInicial(0), 47);
        // The final position is one past the field's last character: E holds position 47 and ends
        // at 48.
        QCOMPARE(f->campo("E")->lngPosicionFinal(0), 48);

        // The same layout as a record, worked out by hand.
        const QString esperado = QStringLiteral("00007*@+0000000123#ab*&-005#c *&+012#  *&+000#Z");
        // The third item is a placeholder. It is removed and the rows are put in its place under
        // the key G, which lista() alone would not give them.
        auto col = lista({"7", "123", "", "Z"});
        col->remove(3);
        col->addBefore(
            lista({conClaves({{"C", "ab"}, {"D", "-5"}}), conClaves({{"C", "c"}, {"D", "12"}})}),
            QStringLiteral("G"), 3);
        // The data has two rows and the group three, so the last row is written with defaults: two
        // blanks and *&+000#.
        QCOMPARE(motor.strCOL_FTO(QStringLiteral("EJ"), *col), esperado);
        QCOMPARE(recorder->texts(), QStringList());

        Collection leido;
        QVERIFY(motor.booFTO_COL(esperado, leido));
        // On reading, the three rows become separate items between B and E: 2 + 3 + 1 = 6. Items
        // count from 1.
        QCOMPARE(leido.count(), 6);
        QCOMPARE(leido[1].toString(), QStringLiteral("00007"));
        // Reading does not undo the formatting: zeros, marks and padding stay in the text.
        QCOMPARE(leido[2].toString(), QStringLiteral("*@+0000000123#"));
        QCOMPARE(textos(*leido[3].toCollection()), (QStringList{"ab", "*&-005#"}));
        QCOMPARE(textos(*leido[4].toCollection()), (QStringList{"c ", "*&+012#"}));
        QCOMPARE(textos(*leido[5].toCollection()), (QStringList{"  ", "*&+000#"}));
        QCOMPARE(leido[6].toString(), QStringLiteral("Z"));
        QCOMPARE(motor.strFTO_ExtraerCampo(esperado, "C", "G", 3), QStringLiteral("  "));
    }

    void cargar_data()
    {
        QTest::addColumn<QStringList>("lineas");
        QTest::addColumn<bool>("correcto");
        QTest::addColumn<QStringList>("titulos");
        QTest::addColumn<QStringList>("formatos");

        // A file without lines is a correct definition that holds no formats.
        QTest::newRow("vacio") << QStringList() << true << QStringList() << QStringList();
        // Names are trimmed and compared without regard to case, so r01 and "R01 " are one format.
        // A line with a blank name and blank lines create no format and give no message.
        QTest::newRow("nombres sin distinguir mayusculas")
            << QStringList{"r01|1|A|TXT|2", "R01 |2|B|TXT|3", "  |3|X|TXT|1", "", "   "} << true
            << QStringList() << QStringList{"R01"};
        // The lines of a format must stand together. R01 coming back after R02 is an error that
        // ends the load, though the formats read so far remain listed.
        QTest::newRow("formato repetido")
            << QStringList{"R01|1|A|TXT|2", "R02|1|A|TXT|2", "R01|2|B|TXT|2"} << false
            << QStringList{"Error del Formato"} << QStringList{"R01", "R02"};
        // A repeated field is reported, but unlike a repeated format it does not make the load
        // fail.
        QTest::newRow("campo repetido")
            << QStringList{"R01|1|A|TXT|2", "R01|2|A|TXT|2", "R01|3|B|TXT|1"} << true
            << QStringList{"Agregar Campo"} << QStringList{"R01"};
        // A TAB line gives the group's name, its rows and its number of fields. G expects two
        // fields and gets one before R02 starts, so the load stops and R02 is not created.
        QTest::newRow("tabla abierta al cambiar de formato")
            << QStringList{"R01|TAB|G|2|2", "R01|-|C|TXT|1", "R02|1|A|TXT|1"} << false
            << QStringList{"Preocesador Ficheros"} << QStringList{"R01"};
        // The same open group, now met at the end of the file. The case has its own title, and
        // titles are compared letter by letter.
        QTest::newRow("tabla abierta al final")
            << QStringList{"R01|TAB|G|2|2", "R01|-|C|TXT|1"} << false
            << QStringList{"Procesador Ficheros"} << QStringList{"R01"};
        // A group of 0 fields is reported through the line that follows it, and the load goes on.
        QTest::newRow("tabla sin campos")
            << QStringList{"R01|TAB|G|2|0", "R01|1|PERDIDO|TXT|1", "R01|2|B|TXT|1"} << true
            << QStringList{"Gestor Ficheros"} << QStringList{"R01"};
        // A row without width makes the setting of positions fail, and the load with it.
        QTest::newRow("fila de longitud cero")
            << QStringList{"R01|TAB|G|2|1", "R01|-|C|TXT|0"} << false
            << QStringList{"Establecer posiciones iniciales"} << QStringList{"R01"};
        // The line is refused while it is being split, before its format exists, so the list stays
        // empty.
        QTest::newRow("linea demasiado larga")
            << QStringList{QStringLiteral("R01|1|A|TXT|2|") + QString(32800, QLatin1Char('x'))}
            << false << QStringList{"FSP_COL"} << QStringList();
        // 40000 does not fit in the int16_t that holds a field's length. The field is reported and
        // the load continues.
        QTest::newRow("longitud excesiva")
            << QStringList{"R01|1|A|TXT|40000", "R01|2|B|TXT|1"} << true
            << QStringList{"Asignar Propiedades"} << QStringList{"R01"};
    }

    void cargar()
    {
        QFETCH(QStringList, lineas);
        QFETCH(bool, correcto);
        QFETCH(QStringList, titulos);
        QFETCH(QStringList, formatos);
        QTemporaryDir dir;
        const QString ruta = escribirDefinicion(dir.path(), "F.TXT", lineas);
        platform::ScopedMessageRecorder recorder;
        clsProcesadorFicheros motor;
        QCOMPARE(motor.booFormatos_Cargar(ruta), correcto);
        QCOMPARE(recorder->titles(), titulos);
        Collection nombres;
        motor.ColeccionFormato(nombres);
        QCOMPARE(textos(nombres), formatos);
        // The file name is kept after a successful load alone, even when a failed one has left
        // formats in the list.
        QCOMPARE(motor.strFicheroFormatos(), correcto ? ruta : QString());
    }

    void cargarDetalles()
    {
        QTemporaryDir dir;
        // Counter "-", a text length, a lone LF inside a line and extra columns.
        const QString ruta = escribirDefinicion(
            dir.path(), "F.TXT",
            {"R01|-|A|TXT|dos", "R01|7|B|ne+|10||s|Desc \n B| s |obj|prop|oculto,|13|14|15"});
        platform::ScopedMessageRecorder recorder;
        clsProcesadorFicheros motor;
        QVERIFY(motor.booFormatos_Cargar(ruta));
        auto f = motor.formato("R01");
        // Neither "-" as a counter nor "dos" as a length is a number; both are taken as 0 and the
        // line is accepted.
        QCOMPARE(f->campo("A")->lngContador(), 0);
        QCOMPARE(f->campo("A")->intLongCampo(), int16_t(0));
        auto b = f->campo("B");
        QCOMPARE(b->lngContador(), 7);
        // The type is put in capitals on loading. booValidarCampo is stricter and refuses a type
        // in small letters.
        QCOMPARE(b->strTipoCampo(), QStringLiteral("NE+"));
        // 10 digits plus the prefix, the sign and the closing mark.
        QCOMPARE(b->lngLongRealCampo(), 14);
        // Column 7 marks the field as identifying its format and column 9 as mandatory. A small
        // "s" and blanks around it are accepted in both.
        QVERIFY(b->booDefineTipo());
        QVERIFY(b->booObligatorio());
        // The line feed is removed without ending the line, and the blanks on both sides of it
        // remain.
        QCOMPARE(b->strCampoDescripcion(), QStringLiteral("Desc  B"));
        QCOMPARE(b->strObjeto(), QStringLiteral("OBJ"));
        QCOMPARE(b->strPropiedad(), QStringLiteral("PROP"));
        QCOMPARE(b->strTipoVisor(), QStringLiteral("OCULTO,"));

        // A second load starts from nothing, also when it fails.
        QVERIFY(!motor.booFormatos_Cargar(dir.path() + "/NO_EXISTE.TXT"));
        // The earlier formats are dropped before the new file is read, so a failed load leaves an
        // empty engine and not the old layout.
        QCOMPARE(motor.colFormatos().count(), 0);
        QCOMPARE(recorder->titles(), QStringList{"Carga Formatos"});
        QCOMPARE(motor.strFicheroFormatos(), QString());
    }

    void separarLinea_data()
    {
        QTest::addColumn<QString>("linea");
        QTest::addColumn<int>("campos");
        QTest::addColumn<QStringList>("items");
        // The requested count is a minimum: five items are read and nine empty ones added to reach
        // 14. Items are trimmed.
        QTest::newRow("ejemplo") << "R01 | 12|NIF||S" << 14
                                 << (QStringList{"R01", "12", "NIF", "", "S"} +
                                     QStringList(9, QString()));
        // A final separator opens no further item. With blanks after it, as in the next row, there
        // is one, trimmed to an empty text.
        QTest::newRow("separador final") << "A|B|" << 0 << QStringList{"A", "B"};
        QTest::newRow("ultimo de blancos") << "A|B|  " << 0 << QStringList{"A", "B", ""};
        // Tabs, CR and LF are removed even inside an item, so A, a tab and 1 give A1.
        QTest::newRow("controles") << "A\t1|\rB\n" << 0 << QStringList{"A1", "B"};
        // A lower count does not cut: the third item stays although two were asked for.
        QTest::newRow("mas de los pedidos") << "1|2|3" << 2 << QStringList{"1", "2", "3"};
        QTest::newRow("vacia") << "" << 2 << QStringList{"", ""};
    }

    void separarLinea()
    {
        QFETCH(QString, linea);
        QFETCH(int, campos);
        QFETCH(QStringList, items);
        Collection c;
        // The target collection is emptied first, so "resto" must not appear in the result.
        c.add("resto");
        QVERIFY(m_motor->booDescomponerRegistro(linea, c, "|", int16_t(campos)));
        QCOMPARE(textos(c), items);
        // Only a one-character separator splits.
        QVERIFY(m_motor->booFSP_COL("A||B", c, "||", 0));
        QCOMPARE(textos(c), QStringList{"A||B"});
    }

    // ---- Generation ----

    void generarReferencia()
    {
        platform::ScopedMessageRecorder recorder;
        Collection lineas;
        // The format name is trimmed and put in capitals. strGenerarRegistro must give the same
        // record as strMAC_FTO, called on the next line for R02.
        lineas.add(m_motor->strGenerarRegistro(" r01 ", *macR01()));
        lineas.add(m_motor->strMAC_FTO("R02", *macR02()));
        lineas.add(m_motor->strCOL_FTO(
            "ERROR", *lista({"ERROR", "07", QStringLiteral("Descripción del error")})));
        QCOMPARE(recorder->texts(), QStringList());
        QCOMPARE(textos(lineas), m_registros);

        QTemporaryDir dir;
        const QString ruta = dir.filePath("ZELDAT.TXT");
        QVERIFY(m_motor->booGenerarFichero(ruta, lineas));
        // The comparison is on bytes, so it also covers the encoding of the accented letters and
        // the line ends.
        QCOMPARE(testsupport::readFile(ruta), testsupport::readFile(datos("REGISTROS.TXT")));

        // The same record from values by object and property.
        QCOMPARE(m_motor->strMAO_FTO("R01", *maoR01()), m_registros[0]);
        QCOMPARE(recorder->texts(), QStringList());
    }

    void generarRechazado_data()
    {
        QTest::addColumn<QString>("clave");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("texto"); // the field's text in the record
        QTest::addColumn<QString>("mensaje");
        // Five digits do not fit in the four of EJERCICIO. The value is refused as a whole, not
        // cut, and zeros are written.
        QTest::newRow("numero largo") << "K_3"
                                      << "20045"
                                      << "EJERCICIO"
                                      << "0000"
                                      << "Intenta asignar un valor no numérico '20045' en un "
                                         "campo numérico 'EJERCICIO'";
        QTest::newRow("no numero") << "K_3"
                                   << "20a4"
                                   << "EJERCICIO"
                                   << "0000"
                                   << "Intenta asignar un valor no numérico '20a4' en un campo "
                                      "numérico 'EJERCICIO'";
        // NE+ takes no negative value. The preset still carries the field's marks, so its 9
        // characters stay in place.
        QTest::newRow("signo en NE+") << "K_7"
                                      << "-5"
                                      << "NUMERO"
                                      << "*@+00000#"
                                      << "Intenta asignar un valor no numérico '-5' en un campo "
                                         "numérico 'NUMERO'";
        QTest::newRow("signo doble") << "K_4"
                                     << "--1"
                                     << "SALDO"
                                     << "+00000"
                                     << "Intenta asignar un valor no numérico con signo '--1' en "
                                        "un campo numérico 'SALDO'";
        // The type admits three decimals and a fourth is not rounded away. The preset keeps the
        // point: +0000.000.
        QTest::newRow("cuatro decimales") << "K_5"
                                          << "1.2345"
                                          << "TIPO"
                                          << "+0000.000"
                                          << "Intenta asignar un valor no numérico con 3 "
                                             "decimales '1.2345' en un campo numérico 'TIPO'";
        // The decimal point is the accepted separator; a comma makes the amount incorrect.
        QTest::newRow("coma decimal") << "K_11"
                                      << "12,34"
                                      << "IMPORTE"
                                      << "00000000"
                                      << "Intenta asignar un valor incorrecto '12,34' en el "
                                         "campo 'IMPORTE'";
        // Amounts are stored in hundredths, so 12.345 would lose a digit. The record refuses it,
        // whereas strCUR_FIC in conversores() does round.
        QTest::newRow("sin redondeo") << "K_12"
                                      << "12.345"
                                      << "IMPSIGNO"
                                      << "+0000000"
                                      << "Intenta asignar un valor incorrecto '12.345' en el "
                                         "campo 'IMPSIGNO'";
        // Without a value the nine characters of NIF stay blank. The message is compared exactly
        // as it is written, with the name and the text joined.
        QTest::newRow("obligatorio vacio") << "K_1"
                                           << ""
                                           << "NIF"
                                           << "         "
                                           << "El campo NIFes obligatorio. No tiene valor";
    }

    // A refused value keeps the record's layout: the field takes its preset, the rest of
    // the record is as given, and the field is named among the refused ones.
    void generarRechazado()
    {
        QFETCH(QString, clave);
        QFETCH(QString, valor);
        QFETCH(QString, campo);
        QFETCH(QString, texto);
        QFETCH(QString, mensaje);
        auto mac = macR01();
        // macR01() returns a new collection on each call, so replacing one value does not affect
        // the good record built at the end.
        mac->item(clave) = valor;
        platform::ScopedMessageRecorder recorder;
        const QString registro = m_motor->strMAC_FTO("R01", *mac);
        QCOMPARE(m_motor->colCamposRechazados(), QStringList{campo});
        // The message is searched for and not compared as a whole list, because a refusal may
        // report more than one text.
        QVERIFY2(recorder->texts().contains(mensaje), qPrintable(recorder->texts().join('\n')));
        recorder->clear();
        QCOMPARE(registro.size(), m_registros[0].size());
        QString formato = "R01";
        // Naming the format makes the extraction independent of identification, which would look
        // at the record's own content.
        QCOMPARE(m_motor->strFTO_ExtraerCampo(registro, campo, "", 0, formato), texto);
        // Every other field is as in the whole record.
        auto f = m_motor->formato("R01");
        for (const Variant &v : f->colCampos()) {
            // colCampos() may also hold groups. objectAs gives null for an object of another
            // class, and those are skipped.
            auto c = v.objectAs<records::ClsCampo>();
            if (c && c->strNombreCampo() != campo)
                QCOMPARE(c->strExtraerValor(registro, 0), c->strExtraerValor(m_registros[0], 0));
        }
        // A second build with a good value clears the list.
        QCOMPARE(m_motor->strMAC_FTO("R01", *macR01()), m_registros[0]);
        QCOMPARE(m_motor->colCamposRechazados(), QStringList());
    }

    void generarRechazadoEnTabla()
    {
        auto mac = macR02();
        // The rows are reached through shared collections, so the assignment changes the value
        // inside mac itself. "1.2.3" is no number.
        mac->item("LINEAS").toCollection()->item(2).toCollection()->item("IMPORTE") = "1.2.3";
        platform::ScopedMessageRecorder recorder;
        const QString registro = m_motor->strMAC_FTO("R02", *mac);
        // In a group the row number is added to the field's name, which tells IMPORTE of row 2
        // from that of row 1.
        QCOMPARE(m_motor->colCamposRechazados(), QStringList{"IMPORTE2"});
        QCOMPARE(recorder->titles(), QStringList{"Formatear Valor Fichero"});
        QCOMPARE(registro.size(), m_registros[1].size());
        QCOMPARE(m_motor->strFTO_ExtraerCampo(registro, "IMPORTE", "LINEAS", 2),
                 QStringLiteral("+000000"));
        QCOMPARE(m_motor->strFTO_ExtraerCampo(registro, "IMPORTE", "LINEAS", 1),
                 m_motor->strFTO_ExtraerCampo(m_registros[1], "IMPORTE", "LINEAS", 1));
    }

    void generarCasos()
    {
        platform::ScopedMessageRecorder recorder;
        Collection vacio;
        // An empty collection is refused before any field is filled, with one message and not one
        // per field.
        QCOMPARE(m_motor->strMAC_FTO(" r01", vacio), QString());
        QCOMPARE(recorder->texts(),
                 QStringList{"Intenta generar un registro del tipo 'R01' sin datos."});
        recorder->clear();

        // An unknown format gives two messages, and the last one names the format that was looked
        // for.
        QCOMPARE(m_motor->strCOL_FTO("R09", *lista({"x"})), QString());
        QCOMPARE(recorder->titles(), (QStringList{"strCOL_FTO", "Generar registro"}));
        QCOMPARE(recorder->texts().last(), QStringLiteral("No se encuentra el formato 'R09'."));
        recorder->clear();

        // Counters no field has: every field takes its default, with its message.
        QCOMPARE(m_motor->strMAC_FTO("ERROR", *conClaves({{"K_99", "x"}})),
                 QStringLiteral("ERROR") + QString(32, QLatin1Char(' ')));
        // There are two messages and not three: TIPO_REG has counter 0, and no value is looked up
        // for it.
        QCOMPARE(recorder->texts(),
                 (QStringList{"No se encuentra el contador '1' en el objeto ''.",
                              "No se encuentra el contador '2' en el objeto ''."}));
        recorder->clear();

        // A COL shorter than the format: the later fields take their defaults silently.
        QCOMPARE(m_motor->strCOL_FTO("ERROR", *lista({"ERROR", "1"})),
                 QStringLiteral("ERROR1 ") + QString(30, QLatin1Char(' ')));
        // A COL item is taken even for a field with a fixed value.
        QCOMPARE(m_motor->strCOL_FTO("ERROR", *lista({"OTRO"})).left(5), QStringLiteral("OTRO "));
        QCOMPARE(recorder->texts(), QStringList());

        // Rows beyond the group's rows are left out; missing rows take the defaults.
        auto mac = macR02();
        auto filas = mac->item("LINEAS").toCollection();
        for (const char *c : {"C", "D", "E"})
            filas->add(conClaves({{"CLAVE", c}, {"IMPORTE", "1"}}));
        QCOMPARE(m_motor->strMAC_FTO("R02", *mac),
                 QStringLiteral("R02B12345674A +001050B -000300C +00010000075"));
        QCOMPARE(recorder->texts(), QStringList());

        // Without the group's rows no record is built.
        QCOMPARE(m_motor->strMAC_FTO("R02", *conClaves({{"K_1", "B12345674"}, {"K_2", "1"}})),
                 QString());
        QCOMPARE(recorder->titles(), (QStringList{"Fichero Datos", "Valor Fichero"}));
        QCOMPARE(recorder->texts().last(),
                 QStringLiteral("No se encuentra la Tabla 'LINEAS' en el objeto 'LINEAS'."));
    }

    void generarMaoSinPropiedad()
    {
        auto mao = maoR01();
        mao->item("DEC110").toCollection()->remove("SALDO");
        platform::ScopedMessageRecorder recorder;
        // The field takes its default, as the original did, and the record is built.
        QCOMPARE(m_motor->strMAO_FTO("R01", *mao),
                 m_registros[0].left(36) + QStringLiteral("+00000") + m_registros[0].mid(42));
        QCOMPARE(recorder->titles(), (QStringList{"Valor Fichero", "Valor Fichero"}));
        QCOMPARE(recorder->texts().last(),
                 QStringLiteral("No se encuentra la propiedad 'SALDO' en el objeto 'DEC110'."));
    }

    void conversores()
    {
        auto cur = [](const char *t) {
            Currency c;
            Currency::parse(QString::fromLatin1(t), c);
            return c;
        };
        // The arguments are the amount, the number of decimals and the separator. Absent decimals
        // are filled with zeros.
        QCOMPARE(m_motor->strCUR_FIC(cur("1234.5"), 2, ",", false), QStringLiteral("1234,50"));
        QCOMPARE(m_motor->strCUR_FIC(cur("-3"), 2, ".", true), QStringLiteral("-3.00"));
        // An empty separator gives a point, and 2.345 rounds up to 2.35.
        QCOMPARE(m_motor->strCUR_FIC(cur("2.345"), 2, "", false), QStringLiteral("2.35"));
        // With 0 decimals the separator is still written after the digits.
        QCOMPARE(m_motor->strCUR_FIC(cur("7"), 0, ",", false), QStringLiteral("7,"));
        // Currency holds four decimals; the places asked for beyond them are zeros.
        QCOMPARE(m_motor->strCUR_FIC(cur("0.5"), 6, ",", false), QStringLiteral("0,500000"));
        QCOMPARE(m_motor->strLNG_FIC(-105), QStringLiteral("-105"));
        QCOMPARE(m_motor->strBOO_FIC_SN(true), QStringLiteral("S"));
        QCOMPARE(m_motor->strBOO_FIC_SN(false), QStringLiteral("N"));
        QCOMPARE(m_motor->strBOO_FIC_X(true), QStringLiteral("X"));
        QCOMPARE(m_motor->strBOO_FIC_X(false), QStringLiteral(" "));
        Collection tipos;
        tipos.add("viejo");
        // The list is emptied before the types are added, so "viejo" is gone. The order is part of
        // the check.
        m_motor->ListaTiposDeCampo(tipos);
        QCOMPARE(textos(tipos), (QStringList{"TXT", "NUM", "NUM+-", "DEC3+-", "INE+", "NE+", "NNE+",
                                             "NE+-", "NNE+-", "CENT+-", "CENT"}));
    }

    // ---- Reading ----

    void idaYVuelta()
    {
        platform::ScopedMessageRecorder recorder;
        const QString r01 = m_motor->strMAC_FTO("R01", *macR01());
        Collection col;
        QVERIFY(m_motor->booFTO_COL(r01, col));
        // Fourteen items, one per field, as they stand in the record. NOMBRE keeps its eight
        // trailing blanks, and 123.4 appears in hundredths as 00012340.
        QCOMPARE(textos(col),
                 (QStringList{"R01", "12345678Z", QStringLiteral("Muñoz Ibáñez        "), "2004",
                              "-00042", "-0001.500", "*\\+007#", "*@+00042#", "*&+00042#",
                              "*@-0042#", "*&+0042#", "00012340", "-0001250", "     "}));

        Collection mac;
        QString formato;
        // formato is empty on entry, so the record is identified and the name comes back in it.
        QVERIFY(m_motor->booFTO_MAC(r01, mac, formato));
        QCOMPARE(formato, QStringLiteral("R01"));
        // Two of the fourteen fields have no counter and give no item, which leaves K_1 to K_12.
        QCOMPARE(mac.count(), 12);
        QCOMPARE(mac["K_3"].toString(), QStringLiteral("2004"));
        QCOMPARE(mac["K_11"].toString(), QStringLiteral("00012340"));

        QCOMPARE(m_motor->lngFTO_ExtraerCampo(r01, "EJERCICIO", "", 0), 2004);
        QCOMPARE(m_motor->lngFTO_ExtraerCampo(r01, "SALDO", "", 0), -42);
        // With 1 as the last argument the digits are hundredths: 00012340 is 123.40, held by
        // Currency as 1234000 ten-thousandths.
        QCOMPARE(m_motor->curFTO_ExtraerCampo(r01, "IMPORTE", "", 0, Currency::fromLong(1)),
                 Currency::fromRaw(1234000));
        // With 0 the same kind of field is read in whole units: -0001250 gives -1250 and not
        // -12.50.
        QCOMPARE(m_motor->curFTO_ExtraerCampo(r01, "IMPSIGNO", "", 0, Currency()),
                 Currency::fromLong(-1250));
        // The text -0001.500 has its own point, so no scaling is needed: -1.5 is -15000
        // ten-thousandths.
        QCOMPARE(m_motor->curFTO_ExtraerCampoDecimal(r01, "TIPO", "", 0),
                 Currency::fromRaw(-15000));
        QCOMPARE(m_motor->strFTO_ExtraerCampo(r01, "NOMBRE", "", 0),
                 QStringLiteral("Muñoz Ibáñez        "));
        QCOMPARE(recorder->texts(), QStringList());

        const QString r02 = m_registros[1];
        QVERIFY(m_motor->booFTO_COL(r02, col));
        // TIPO_REG, NIF, three rows and TOTAL. Row 2 is therefore item 4.
        QCOMPARE(col.count(), 6);
        QCOMPARE(textos(*col[4].toCollection()), (QStringList{"B ", "-000300"}));
        QCOMPARE(col[6].toString(), QStringLiteral("00075"));
        QCOMPARE(m_motor->strFTO_ExtraerCampo(r02, "IMPORTE", "LINEAS", 2),
                 QStringLiteral("-000300"));
        QCOMPARE(m_motor->curFTO_ExtraerCampo(r02, "IMPORTE", "LINEAS", 1, Currency::fromLong(1)),
                 Currency::fromRaw(105000));

        // Texts without marks come back unchanged by position.
        QVERIFY(m_motor->booFTO_COL(m_registros[2], col));
        // This works because the values are plain texts that fill their fields. Values with marks,
        // such as *@+00042#, are not what a numeric field expects as input.
        QCOMPARE(m_motor->strCOL_FTO("ERROR", col), m_registros[2]);
        QCOMPARE(recorder->texts(), QStringList());
    }

    void identificar_data()
    {
        QTest::addColumn<QString>("registro");
        QTest::addColumn<QString>("formato");
        const QStringList r = registrosDeReferencia();
        QTest::newRow("R01") << r[0] << "R01";
        QTest::newRow("R02") << r[1] << "R02";
        QTest::newRow("ERROR") << r[2] << "ERROR";
        // The identifying text is compared without regard to case.
        QTest::newRow("minusculas") << QStringLiteral("r02") + r[1].mid(3) << "R02";
        // "R2 " has the right length but another text, so R02 does not take it.
        QTest::newRow("blancos en el tipo") << QStringLiteral("R2 ") + r[1].mid(3) << "";
        // Characters after the last field do not prevent identification.
        QTest::newRow("mas largo") << r[1] + "XX"
                                   << "R02";
        // The length is not compared: a cut record still belongs to its format.
        QTest::newRow("corto") << r[0].left(112) << "R01";
        QTest::newRow("desconocido") << QStringLiteral("R09") + r[0].mid(3) << "";
        QTest::newRow("vacio") << ""
                               << "";
    }

    void identificar()
    {
        QFETCH(QString, registro);
        QFETCH(QString, formato);
        platform::ScopedMessageRecorder recorder;
        auto f = m_motor->IdentificarFormato(registro);
        QCOMPARE(f ? f->strNombre() : QString(), formato);
        // booFTO_MAO does not take the name given: it identifies the record and overwrites it,
        // with an empty text when no format fits.
        QString elegido = "ignorado";
        Collection mao;
        QCOMPARE(m_motor->booFTO_MAO(registro, mao, elegido), !formato.isEmpty());
        QCOMPARE(elegido, formato);
        Collection col;
        col.add("viejo");
        // The collection is emptied even when the record is unknown, so a caller does not see
        // values of an earlier record.
        QCOMPARE(m_motor->booFTO_COL(registro, col), !formato.isEmpty());
        if (formato.isEmpty()) {
            QCOMPARE(col.count(), 0);
            QCOMPARE(m_motor->strFTO_ExtraerCampo(registro, "TIPO_REG", "", 0), QString());
        }
        // An unknown record is an ordinary result here: these calls return false or an empty text
        // and report nothing.
        QCOMPARE(recorder->texts(), QStringList());
    }

    void identificarSinLongitud()
    {
        platform::ScopedMessageRecorder recorder;
        auto f = m_motor->IdentificarFormato("R01");
        QCOMPARE(f ? f->strNombre() : QString(), QStringLiteral("R01"));
        // The record ends right after the identifying field, yet that field can be read because
        // its last character is there.
        QCOMPARE(m_motor->strFTO_ExtraerCampo("R01", "TIPO_REG", "", 0), QStringLiteral("R01"));
        // A record that ends inside its identifying field is compared on what is there.
        QTemporaryDir dir;
        // Format A is identified by AB in a field of four characters. L has no identifying field
        // and stands last on purpose, since formats are tried in the order of loading.
        const QString ruta = escribirDefinicion(dir.path(), "F.TXT",
                                                {"A|-|T|TXT|4|AB|S", "A|1|X|TXT|3", "L|1|Y|NUM|2"});
        clsProcesadorFicheros motor;
        QVERIFY(motor.booFormatos_Cargar(ruta));
        // The fixed value AB is shorter than its field, and both "AB" alone and "AB" with its
        // padding must match.
        QCOMPARE(motor.IdentificarFormato("AB")->strNombre(), QStringLiteral("A"));
        QCOMPARE(motor.IdentificarFormato("AB  x")->strNombre(), QStringLiteral("A"));
        // A format without identifying fields takes every record, the empty text included.
        QCOMPARE(motor.IdentificarFormato("")->strNombre(), QStringLiteral("L"));
        // The second letter differs from A's fixed value, so the search goes on and reaches L.
        QCOMPARE(motor.IdentificarFormato("AC")->strNombre(), QStringLiteral("L"));
        Collection col;
        QVERIFY(motor.booFTO_COL("", col));
        // The one field of L gives an item even with nothing to read: an empty text, so that
        // positions hold.
        QCOMPARE(textos(col), QStringList{""});
        QCOMPARE(recorder->texts(), QStringList());
    }

    void primeroCargadoGana()
    {
        QTemporaryDir dir;
        // LIBRE has no identifying field and comes first, so it takes R01 records before R01
        // itself is tried. The order of the definition decides.
        const QString ruta = escribirDefinicion(
            dir.path(), "F.TXT", {"LIBRE|1|X|TXT|3", "R01|-|T|TXT|3|R01|S", "R01|1|Y|TXT|2"});
        clsProcesadorFicheros motor;
        QVERIFY(motor.booFormatos_Cargar(ruta));
        QCOMPARE(motor.IdentificarFormato("R01AB")->strNombre(), QStringLiteral("LIBRE"));
        QVERIFY(motor.booFTO_COL("R01AB", *runtime::newCollection()));
        // X takes the first three characters, which shows that the record was read with LIBRE's
        // layout.
        QCOMPARE(motor.strFTO_ExtraerCampo("R01AB", "X", "", 0), QStringLiteral("R01"));
        QString formato = "R01";
        // A format given by name skips the search, which is the way to reach R01 here. Its field Y
        // starts at position 4.
        QCOMPARE(motor.strFTO_ExtraerCampo("R01AB", "Y", "", 0, formato), QStringLiteral("AB"));
        QCOMPARE(formato, QStringLiteral("R01"));
    }

    void extraerCampo()
    {
        platform::ScopedMessageRecorder recorder;
        auto f = m_motor->formato("ERROR");
        const QString registro = m_registros[2];
        // The record must hold the field's last character.
        QCOMPARE(f->strExtraerCampo(registro.left(36), "DESCRIPCION_ERROR", "", 0), QString());
        QCOMPARE(f->strExtraerCampo(registro, "DESCRIPCION_ERROR", "", 0), registro.mid(7));
        QCOMPARE(recorder->texts(), QStringList());

        QString formato = "NOHAY";
        // A name that does not exist is reported and left in formato; the engine does not fall
        // back on identification.
        QCOMPARE(m_motor->strFTO_ExtraerCampo(registro, "TIPO_ERROR", "", 0, formato), QString());
        QCOMPARE(formato, QStringLiteral("NOHAY"));
        QCOMPARE(recorder->titles(), QStringList{"FTO_ExtraerCampo"});
        recorder->clear();

        // An empty field name and an unknown one have different messages, and the second also
        // names the format.
        QCOMPARE(m_motor->strFTO_ExtraerCampo(registro, "", "", 0), QString());
        QCOMPARE(recorder->texts(), QStringList{"Nombre de Campo vacío"});
        recorder->clear();
        QCOMPARE(m_motor->strFTO_ExtraerCampo(registro, "OTRO", "", 0), QString());
        QCOMPARE(recorder->texts(),
                 QStringList{"El Nombre del Campo OTRO no existe en el Formato ERROR"});
        recorder->clear();
        // A group's field is reached only through its group, by a row from 1.
        QCOMPARE(m_motor->strFTO_ExtraerCampo(m_registros[1], "CLAVE", "", 0), QString());
        QCOMPARE(m_motor->strFTO_ExtraerCampo(m_registros[1], "CLAVE", "LINEAS", 0), QString());
        QCOMPARE(recorder->titles(), (QStringList{"Identificar Campo", "Posición Inicial"}));
    }

    void lecturasTipadas()
    {
        QTemporaryDir dir;
        const QString ruta =
            escribirDefinicion(dir.path(), "F.TXT", {"T|-|TIPO|TXT|1|T|S", "T|1|V|TXT|7"});
        clsProcesadorFicheros motor;
        QVERIFY(motor.booFormatos_Cargar(ruta));
        platform::ScopedMessageRecorder recorder;
        // With 0 the digits 0012345 are units and give 12345; with 1 they are hundredths and give
        // 123.45.
        QCOMPARE(motor.curFTO_ExtraerCampo("T0012345", "V", "", 0, Currency()),
                 Currency::fromLong(12345));
        QCOMPARE(motor.curFTO_ExtraerCampo("T0012345", "V", "", 0, Currency::fromLong(1)),
                 Currency::fromRaw(1234500));
        // A blank field reads as zero without a message, both as an amount and as a whole number.
        QCOMPARE(motor.curFTO_ExtraerCampo("T       ", "V", "", 0, Currency::fromLong(1)),
                 Currency());
        QCOMPARE(motor.lngFTO_ExtraerCampo("T       ", "V", "", 0), 0);
        // A small "s" and an X in the middle of the field both count as true; N and blanks count
        // as false.
        for (const char *si : {"Ts      ", "T   X   "})
            QVERIFY(motor.booFTO_ExtraerCampo(QString::fromLatin1(si), "V", "", 0));
        for (const char *no : {"TN      ", "T       "})
            QVERIFY(!motor.booFTO_ExtraerCampo(QString::fromLatin1(no), "V", "", 0));
        QCOMPARE(recorder->texts(), QStringList());
        // Text that is neither blank nor a number also gives 0, but with a message, which is how a
        // caller can tell the two cases apart.
        QCOMPARE(motor.lngFTO_ExtraerCampo("T12a    ", "V", "", 0), 0);
        QCOMPARE(recorder->titles(), QStringList{"FTO_ExtraerCampo"});
    }

    void asignarValor()
    {
        platform::ScopedMessageRecorder recorder;
        QString registro = m_registros[0];
        QVERIFY(m_motor->booFTO_AsignarValor(registro, "99", "NUMERO", "", 0));
        // NUMERO takes positions 59 to 67. The value is formatted with its marks before it
        // replaces those 9 characters, so the length stays the same.
        QCOMPARE(registro,
                 m_registros[0].left(58) + QStringLiteral("*@+00099#") + m_registros[0].mid(67));
        QString r02 = m_registros[1];
        QVERIFY(m_motor->booFTO_AsignarValor(r02, "Z", "CLAVE", "LINEAS", 3));
        // Row 3 starts at position 13 + 2 * 9 = 31, which is index 30 in a QString.
        QCOMPARE(r02.mid(30, 2), QStringLiteral("Z "));
        QCOMPARE(recorder->texts(), QStringList());

        // A refused value leaves the record as it was and fails.
        const QString antes = registro;
        // Assigning differs from building: a build writes the preset for a refused value, whereas
        // here the old text must stay.
        QVERIFY(!m_motor->booFTO_AsignarValor(registro, "-5", "NUMERO", "", 0));
        QCOMPARE(registro, antes);
        QCOMPARE(recorder->titles(), QStringList{"Formatear Valor Fichero"});
    }

    // ---- Hostile definitions and rows ----

    void gruposSinFinNiCampos()
    {
        QTemporaryDir dir;
        // A group of no fields takes none of the lines after it (each is reported).
        const QString ruta = escribirDefinicion(
            dir.path(), "F.TXT",
            {"F|TAB|G|2000000000|0", "F|-|A|TXT|1", "F|1|B|TXT|1", "Z|TAB|H|5|0", "Z|-|X|TXT|1"});
        // The group declares two thousand million rows with no width, so loading, reading and
        // building must not depend on walking through them.
        platform::ScopedMessageRecorder recorder;
        clsProcesadorFicheros motor;
        QVERIFY(motor.booFormatos_Cargar(ruta));
        QCOMPARE(recorder->titles(), (QStringList{"Gestor Ficheros", "Gestor Ficheros"}));
        recorder->clear();
        // B starts at position 1 and alone gives F its length. Field A, on the line after the
        // group, is the one reported and left out; X in format Z goes the same way and leaves
        // length 0.
        QCOMPARE(motor.formato("F")->lnglongitud(), 1);
        QCOMPARE(motor.formato("Z")->lnglongitud(), 0);
        Collection col;
        QVERIFY(motor.booFTO_COL("x", col));
        // The group adds no items, whatever its number of rows.
        QCOMPARE(textos(col), QStringList{"x"});
        QString formato;
        QVERIFY(motor.booFTO_MAO("x", col, formato));
        Collection errores;
        QVERIFY(motor.booVerificarRegistro("x", errores));
        auto datosF = runtime::newCollection();
        // By position the group still takes one item, here an empty list of rows, and the value of
        // B comes after it.
        datosF->add(lista({}), QStringLiteral("G"));
        datosF->add(QStringLiteral("y"));
        QCOMPARE(motor.strCOL_FTO("F", *datosF), QStringLiteral("y"));
        QCOMPARE(motor.strFTO_ExtraerCampo("x", "B", "", 0), QStringLiteral("x"));
        // A format of length 0 reads any record and builds the empty one.
        formato = "Z";
        QVERIFY(motor.booFTO_CamposValoresCOL("abc", col, formato));
        // Rows handed to a group without fields are not written.
        QCOMPARE(motor.strCOL_FTO("Z", *conClaves({{"H", lista({lista({"y"})})}})), QString());
        QCOMPARE(recorder->texts(), QStringList());
    }

    void posicionesDemasiadoGrandes_data()
    {
        QTest::addColumn<QStringList>("lineas");
        QTest::addColumn<bool>("correcto");
        // 65537 rows of 32767 characters end at 2147450880; 32767 more reach the last
        // position a 32-bit number holds.
        const QStringList casi = {"F|TAB|G|65537|1", "F|-|A|TXT|32767", "F|1|B|TXT|32767"};
        QTest::newRow("cabe justo") << casi << true;
        // C would start at 2147483647 and end one beyond the range.
        QTest::newRow("un caracter mas") << casi + QStringList{"F|2|C|TXT|1"} << false;
        // 70000 rows of 65534 characters are about 4.6 thousand million, so already the product of
        // rows and width overflows.
        QTest::newRow("filas por longitud")
            << QStringList{"F|TAB|G|70000|2", "F|-|A|TXT|32767", "F|-|B|TXT|32767"} << false;
        // The group starts at 1, and its 2147483647 characters would end at 2147483648.
        QTest::newRow("campo tras un grupo enorme")
            << QStringList{"F|TAB|G|2147483647|1", "F|-|A|TXT|1", "F|1|B|TXT|1"} << false;
    }

    void posicionesDemasiadoGrandes()
    {
        QFETCH(QStringList, lineas);
        QFETCH(bool, correcto);
        QTemporaryDir dir;
        const QString ruta = escribirDefinicion(dir.path(), "F.TXT", lineas);
        platform::ScopedMessageRecorder recorder;
        clsProcesadorFicheros motor;
        QCOMPARE(motor.booFormatos_Cargar(ruta), correcto);
        if (correcto) {
            QCOMPARE(recorder->texts(), QStringList());
            // B ends at the largest value, which is one past its last character; that is why the
            // length is that value minus one.
            QCOMPARE(motor.formato("F")->lnglongitud(), std::numeric_limits<int32_t>::max() - 1);
            QCOMPARE(motor.formato("F")->campo("B")->lngPosicionFinal(0),
                     std::numeric_limits<int32_t>::max());
        } else {
            // The overflow has to be reported once and end the load. Going on with a wrapped
            // position would place fields at negative offsets.
            QCOMPARE(recorder->texts().size(), 1);
            QVERIFY2(recorder->texts().first().contains(QStringLiteral("Desbordamiento")),
                     qPrintable(recorder->texts().first()));
            QCOMPARE(motor.strFicheroFormatos(), QString());
        }
    }

    void filasMasAllaDe32767()
    {
        QTemporaryDir dir;
        // The rows' field is mandatory, so the verification at the end has something to check in
        // each of the 40000 rows.
        const QString ruta = escribirDefinicion(
            dir.path(), "F.TXT", {"F|-|T|TXT|1|F|S", "F|TAB|G|40000|1", "F|-|C|TXT|1| | |d|S"});
        platform::ScopedMessageRecorder recorder;
        clsProcesadorFicheros motor;
        QVERIFY(motor.booFormatos_Cargar(ruta));
        QString registro = QStringLiteral("F") + QString(40000, QLatin1Char('a'));
        // Index 40000 is the last character and so the last row. Its different letter shows that
        // the reading really gets there.
        registro[40000] = QLatin1Char('z');
        Collection col;
        QVERIFY(motor.booFTO_COL(registro, col));
        QCOMPARE(col.count(), 40001);
        // Item 1 is T, so row n is item n + 1. Item 32769 is row 32768, the first that an int16_t
        // cannot number.
        QCOMPARE(textos(*col[32769].toCollection()), QStringList{"a"});
        QCOMPARE(textos(*col[40001].toCollection()), QStringList{"z"});
        auto f = motor.formato("F");
        // The format is asked directly because its row number can go up to 40000, while the tests
        // hand the engine rows as int16_t.
        QCOMPARE(f->strExtraerCampo(registro, "C", "G", 40000), QStringLiteral("z"));
        QVERIFY(f->BooAsignarValor(registro, "y", "C", "G", 39999));
        // Row 39999 is at position 40000, index 39999. The z after it must stay.
        QCOMPARE(registro.mid(39999, 2), QStringLiteral("yz"));
        Collection errores;
        QVERIFY(motor.booFTO_VerificarRegistro(registro, errores, "F"));
        QCOMPARE(recorder->texts(), QStringList());
    }

    void filaFueraDelGrupo_data()
    {
        QTest::addColumn<int>("fila");
        // LINEAS has three rows. Row 4 would fall on position 40, where TOTAL begins, so without
        // the check on the row a write would spoil another field.
        QTest::newRow("despues de la ultima") << 4;
        QTest::newRow("muy lejos") << 30000;
        // Row 0 means "not in a group" for plain fields, so a field of a group has to refuse it.
        QTest::newRow("cero") << 0;
        QTest::newRow("negativa") << -1;
    }

    void filaFueraDelGrupo()
    {
        QFETCH(int, fila);
        const QString mensaje =
            QStringLiteral("Debe especificar el número de la fila del campo que desea recuperar.");
        platform::ScopedMessageRecorder recorder;
        QString registro = m_registros[1];
        QVERIFY(!m_motor->booFTO_AsignarValor(registro, "Z", "CLAVE", "LINEAS", int16_t(fila)));
        QCOMPARE(registro, m_registros[1]);
        // Assigning may add messages of its own, so the text is searched for; reading, below,
        // reports exactly this one.
        QVERIFY(recorder->texts().contains(mensaje));
        recorder->clear();
        QCOMPARE(m_motor->strFTO_ExtraerCampo(registro, "IMPORTE", "LINEAS", int16_t(fila)),
                 QString());
        QCOMPARE(recorder->texts(), QStringList{mensaje});
        // The last row still reads and writes in place.
        QVERIFY(m_motor->booFTO_AsignarValor(registro, "Z", "CLAVE", "LINEAS", 3));
        QCOMPARE(registro.size(), m_registros[1].size());
        // TOTAL follows the last row directly and would change if the write went past its field.
        QCOMPARE(m_motor->strFTO_ExtraerCampo(registro, "TOTAL", "", 0),
                 m_motor->strFTO_ExtraerCampo(m_registros[1], "TOTAL", "", 0));
    }

    void camposConObligatorioAusente()
    {
        // The format itself, on a record cut before its mandatory NIF: the later plain
        // values keep their positions; the group's rows end where the record ends.
        platform::ScopedMessageRecorder recorder;
        Collection col;
        QVERIFY(!m_motor->formato("R02")->booObtenerValorCampoTabla("R02", col));
        QCOMPARE(recorder->texts(), QStringList{"El campo NIFes obligatorio. No tiene valor"});
        // TIPO_REG, then empty texts for NIF and TOTAL. The group's rows give no items because the
        // record ends before them.
        QCOMPARE(textos(col), (QStringList{"R02", "", ""}));
        recorder->clear();
        // Cut inside the second row: rows 1 and 2 are read, row 3 is not.
        col.clear();
        // Row 2 starts at position 22, so 25 characters hold its CLAVE and two of the seven of
        // IMPORTE. Here a partial value is given as it is, whereas strExtraerCampo would return an
        // empty text.
        QVERIFY(m_motor->formato("R02")->booObtenerValorCampoTabla(m_registros[1].left(25), col));
        // TIPO_REG, NIF, two rows and TOTAL. TOTAL is still present as an empty item, now at
        // position 5.
        QCOMPARE(col.count(), 5);
        QCOMPARE(textos(*col[4].toCollection()), (QStringList{"B ", "-0"}));
        QCOMPARE(col[5].toString(), QString());
        QCOMPARE(recorder->texts(), QStringList());
    }

    void camposValores()
    {
        Collection lista;
        QVERIFY(m_motor->booFTO_CamposValoresCOL(m_registros[1], lista));
        // The list is not emptied between calls: the second record's fields follow those of the
        // first.
        QVERIFY(m_motor->booFTO_CamposValoresCOL(m_registros[2], lista));
        // R02 gives 3 plain fields and 3 rows of 2 fields, which makes 9; ERROR adds 3.
        QCOMPARE(lista.count(), 9 + 3);
        auto item = lista[4].toCollection();
        QCOMPARE(item->keyAt(1), QStringLiteral("CAMPO"));
        // The row number is joined to the name, as in the list of refused fields, so the items of
        // a group stay distinct.
        QCOMPARE((*item)["CAMPO"].toString(), QStringLiteral("IMPORTE1"));
        QCOMPARE((*item)["VALOR"].toString(), QStringLiteral("+001050"));
        QCOMPARE((*lista[12].toCollection())["CAMPO"].toString(),
                 QStringLiteral("DESCRIPCION_ERROR"));
    }

    void mapas()
    {
        Collection map;
        QVERIFY(m_motor->booFTO_MAP(m_registros[1], map));
        // TIPO_REG gives no item either: NIF and TOTAL are the two that remain, each with object,
        // property and value.
        QCOMPARE(map.count(), 2); // group fields give no item
        auto primero = map[1].toCollection();
        QCOMPARE(primero->keyAt(1), QStringLiteral("OBJETO"));
        QCOMPARE(textos(*primero), (QStringList{"DECLARANTE", "NIF", "B12345674"}));
        QCOMPARE(textos(*map[2].toCollection()), (QStringList{"DEC110", "TOTAL", "00075"}));

        Collection mao;
        QString formato = "R01";
        QVERIFY(m_motor->booFTO_MAO(m_registros[1], mao, formato));
        // The given R01 is replaced by the identified R02; compare the call with ERROR below,
        // which keeps the name it is given.
        QCOMPARE(formato, QStringLiteral("R02"));
        QCOMPARE(mao["DECLARANTE"].toCollection()->item("NIF").toString(),
                 QStringLiteral("B12345674"));
        QCOMPARE(mao.count(), 2 + 3); // two objects, one unkeyed map per row
        // The rows stand where the group stands in the format, between the two objects, so item 2
        // is row 1. They have no key and are reached by position.
        QCOMPARE(mao[2].toCollection()->item("LINEA").toCollection()->item("IMPORTE").toString(),
                 QStringLiteral("+001050"));

        // A given format name is used as it is, without identification.
        Collection mac;
        formato = "ERROR";
        QVERIFY(m_motor->booFTO_MAC(m_registros[1], mac, formato));
        QCOMPARE(formato, QStringLiteral("ERROR"));
        // ERROR's layout is laid over an R02 record: its two fields with counters take positions 6
        // to 7 and 8 to 37, whatever those characters mean in R02.
        QCOMPARE(textos(mac), (QStringList{m_registros[1].mid(5, 2), m_registros[1].mid(7, 30)}));
    }

    void tratarFicheroDatos()
    {
        QTemporaryDir dir;
        // The formats are in the order INI, DEC and FIR, which the data file has to follow.
        const QString def =
            escribirDefinicion(dir.path(), "F.TXT",
                               {"INI|-|T|TXT|3|INI|S", "INI|1|V|TXT|2", "DEC|-|T|TXT|3|DEC|S",
                                "DEC|1|V|TXT|2", "FIR|-|T|TXT|3|FIR|S", "FIR|1|V|TXT|2"});
        clsProcesadorFicheros motor;
        QVERIFY(motor.booFormatos_Cargar(def));
        // The blank line is passed over. DEC after FIR goes back in the order, whereas INI after
        // FIR is accepted as a new start.
        const QString fichero = escribirDefinicion(
            dir.path(), "D.TXT",
            {"INI01", "   ", "DEC02", "FIR03", "DEC04", "INI05", "XXX06", "DEC07"});
        Collection listado;
        motor.TratarFicheroDatos(fichero, listado);
        // DEC04 breaks the sequence and is left out; XXX06 matches no format: it and
        // every later line are left out.
        QCOMPARE(listado.count(), 16);
        QCOMPARE(listado[1].toString(), QString(100, QLatin1Char('-')));
        QCOMPARE(listado[2].toString(), QStringLiteral("    Formato: INI"));
        // Item 8 closes the second record's block and holds its values by position.
        QCOMPARE(textos(*listado[8].toCollection()), (QStringList{"DEC", "02"}));
        // The fourth block starts at item 13, so its format line is item 14. INI there shows that
        // DEC04 was skipped.
        QCOMPARE(listado[14].toString(), QStringLiteral("    Formato: INI"));
    }

    // ---- Verification and validation ----

    void verificar_data()
    {
        QTest::addColumn<QString>("registro");
        QTest::addColumn<QStringList>("hallazgos");
        QTest::addColumn<QString>("formato");
        const QStringList r = registrosDeReferencia();
        // Positions count from 1, so desde - 1 characters stay in front. The text overwrites as
        // many characters as it has, which keeps the later fields in place.
        auto con = [](const QString &registro, int desde, const QString &texto) {
            return registro.left(desde - 1) + texto + registro.mid(desde - 1 + texto.size());
        };
        QTest::newRow("correcto") << r[0] << QStringList() << "R01";
        QTest::newRow("con grupo") << r[1] << QStringList() << "R02";
        QTest::newRow("de ningun formato")
            << "XYZ" << QStringList{"El registro no pertenece a ninguno de los formatos posibles."}
            << "";
        // Blanks are no number for the verification, although the typed readings take them as 0.
        // The finding ends with the field's name and its position.
        QTest::newRow("numero de blancos")
            << con(r[0], 33, "    ")
            << QStringList{QStringLiteral(
                   "Contenido Alfanumerico en un Campo numérico EJERCICIO 33")}
            << "R01";
        // One field can give several findings: "-" breaks the prefix, "!" the closing mark and X
        // the digits. They come in that order, not in the order of the characters.
        QTest::newRow("marcas y contenido, en orden")
            << con(r[0], 59, "-@+0004X!")
            << QStringList{"El prefijo de campo no es correcto NUMERO 59",
                           "El sufijo de campo no es correcto NUMERO 59",
                           QStringLiteral("Contenido Alfanumerico en un Campo numérico NUMERO 59")}
            << "R01";
        // SALDO has no sign in 000042, and TIPO has a digit where its point should be. The
        // findings follow the order of the fields.
        QTest::newRow("signo y decimales")
            << con(con(r[0], 37, "000042"), 43, "+00001500")
            << QStringList{QStringLiteral(
                               "Contenido Erroneo en un Campo numérico con signoSALDO 37"),
                           QStringLiteral(
                               "Contenido Erroneo en un Campo numérico con 3 decimalesTIPO 43")}
            << "R01";
        // Amounts are not checked for their content.
        QTest::newRow("importes con letras")
            << con(con(r[0], 93, "0001234A"), 101, "00012,50") << QStringList() << "R01";
        // IMPORTE of row 2 starts at position 24: 13 for the group, 9 for the first row and 2 for
        // CLAVE.
        QTest::newRow("importe de un grupo") << con(r[1], 24, "-0003X0") << QStringList() << "R02";
    }

    void verificar()
    {
        QFETCH(QString, registro);
        QFETCH(QStringList, hallazgos);
        QFETCH(QString, formato);
        platform::ScopedMessageRecorder recorder;
        Collection errores;
        errores.add("anterior");
        QString elegido = "x";
        // Findings are returned in the collection and not shown as messages. What the caller had
        // there stays in front, and the identified name replaces the "x".
        QCOMPARE(m_motor->booVerificarRegistro_Extendida(registro, errores, elegido),
                 hallazgos.isEmpty());
        QCOMPARE(textos(errores), QStringList{"anterior"} + hallazgos);
        QCOMPARE(elegido, formato);
        QCOMPARE(recorder->texts(), QStringList());
    }

    void verificarConFormato()
    {
        platform::ScopedMessageRecorder recorder;
        Collection errores;
        // Mandatory fields on a record that ends before them.
        QVERIFY(!m_motor->booFTO_VerificarRegistro("R02", errores, "R02"));
        QCOMPARE(errores[1].toString(),
                 QStringLiteral("El campo NIFes obligatorio. No tiene valor."));
        QCOMPARE(recorder->texts(), QStringList());
        errores.clear();
        // A format name that does not exist is reported as a message and also leaves a finding, so
        // the caller sees it both ways.
        QVERIFY(!m_motor->booFTO_VerificarRegistro(m_registros[0], errores, "R77"));
        QCOMPARE(recorder->titles(), QStringList{"FTO_VerificarRegistro"});
        QCOMPARE(textos(errores),
                 QStringList{"El registro no pertenece a ninguno de los formatos posibles."});
    }

    void validarCampo_data()
    {
        QTest::addColumn<QStringList>("valores"); // CON NOM TIP LON CIE OBJ PRO
        QTest::addColumn<QStringList>("claves");
        QTest::addColumn<QStringList>("mensajes");
        QTest::newRow("correcto") << QStringList{"12", "A", "TXT", "4", "ABCD", "O", "P"}
                                  << QStringList() << QStringList();
        // A counter may be a number, "-" or TAB. TAB is trimmed and accepted in small letters, as
        // the next row shows.
        QTest::newRow("guion y TAB")
            << QStringList{"-", "A", "NUM", "2", "", "", ""} << QStringList() << QStringList();
        // The word FILLER, in any mixture of capitals, is accepted as the fixed value of a NUM
        // field of length 2, although it is neither a number nor that short.
        QTest::newRow("tab") << QStringList{" tab ", "A", "NUM", "2", "FiLLer", "", ""}
                             << QStringList() << QStringList();
        // The counter is not trimmed when it is taken as a number, so a leading blank makes it
        // invalid.
        QTest::newRow("contador con blanco")
            << QStringList{" 12", "A", "TXT", "4", "", "", ""} << QStringList{"CPO_CON"}
            << QStringList{QStringLiteral("Dato No Numérico, Ni Guión")};
        // Object and property go together: a property alone makes the object mandatory, and the
        // row after this one shows the opposite case. Errors come in the order of the fields.
        QTest::newRow("faltan datos")
            << QStringList{"", "", "TXT", "4", "", "", "P"}
            << QStringList{"CPO_CON", "CPO_NOM", "CPO_OBJ"}
            << QStringList{"Falta Dato Obligatorio", "Falta Dato Obligatorio",
                           "Falta Dato Obligatorio"};
        QTest::newRow("objeto sin propiedad")
            << QStringList{"1", "A", "TXT", "4", "", "O", ""} << QStringList{"CPO_PRO"}
            << QStringList{"Falta Dato Obligatorio"};
        // Types are compared with their capitals. Once the type is unknown the fixed value is not
        // checked against the length: ABCDEFG has 7 characters for 4 and gives no second error.
        QTest::newRow("tipo en minusculas")
            << QStringList{"1", "A", "txt", "4", "ABCDEFG", "", ""} << QStringList{"CPO_TIP"}
            << QStringList{"No se encuentra el tipo del campo 'txt'"};
        // Six is the shortest text with a sign, a digit, the point and three decimals, as in
        // +0.000.
        QTest::newRow("DEC3 corto")
            << QStringList{"1", "A", "DEC3+-", "5", "", "", ""} << QStringList{"CPO_LON"}
            << QStringList{"La longitud del campo no puede ser inferior a 6"};
        // A sign and one digit need two characters.
        QTest::newRow("con signo corto")
            << QStringList{"1", "A", "NE+-", "1", "", "", ""} << QStringList{"CPO_LON"}
            << QStringList{"La longitud del campo no puede ser inferior a 2"};
        // An empty length counts as 0 and not as text that is no number, which has another message
        // in the next row.
        QTest::newRow("longitud cero")
            << QStringList{"1", "A", "CENT", "", "", "", ""} << QStringList{"CPO_LON"}
            << QStringList{"La longitud de un campo no puede ser 0"};
        QTest::newRow("longitud no numerica")
            << QStringList{"1", "A", "TXT", "4a", "", "", ""} << QStringList{"CPO_LON"}
            << QStringList{QStringLiteral("Dato no Numérico")};
        // A type with a sign needs the sign in the fixed value as well: a plain 5 is refused.
        QTest::newRow("ciego sin signo")
            << QStringList{"1", "A", "NUM+-", "5", "5", "", ""} << QStringList{"CPO_CIE"}
            << QStringList{QStringLiteral("Dato no Numérico con signo")};
        QTest::newRow("ciego no numerico")
            << QStringList{"1", "A", "NE+", "5", "X", "", ""} << QStringList{"CPO_CIE"}
            << QStringList{QStringLiteral("Dato no Numérico")};
        // 1.5 is a number, but it lacks the sign and the three decimals that the type asks for.
        QTest::newRow("ciego decimal")
            << QStringList{"1", "A", "DEC3+-", "9", "1.5", "", ""} << QStringList{"CPO_CIE"}
            << QStringList{QStringLiteral("Dato no Numérico con 3 decimales")};
        // The value has six characters even without its blanks, against a length of 4.
        QTest::newRow("ciego largo")
            << QStringList{"1", "A", "TXT", "4", " abcdef ", "", ""} << QStringList{"CPO_CIE"}
            << QStringList{"La longitud del valor ciego no puede superar la longitud del campo"};
    }

    void validarCampo()
    {
        QFETCH(QStringList, valores);
        QFETCH(QStringList, claves);
        QFETCH(QStringList, mensajes);
        auto datos = conClaves({{"FOR_NOM", "R01"},
                                {"CPO_CON", valores[0]},
                                {"CPO_NOM", valores[1]},
                                {"CPO_TIP", valores[2]},
                                {"CPO_LON", valores[3]},
                                {"CPO_CIE", valores[4]},
                                {"CPO_DEF", ""},
                                {"CPO_OBJ", valores[5]},
                                {"CPO_PRO", valores[6]}});
        platform::ScopedMessageRecorder recorder;
        // A new field and an existing one of another type answer the same.
        for (const char *campo : {"NUEVO", "IMPORTE"}) {
            // The collection is emptied by the call, so "viejo" must not appear among the errors.
            Collection errores;
            errores.add("viejo");
            QCOMPARE(m_motor->booValidarCampo(*datos, errores, QString::fromLatin1(campo)),
                     claves.isEmpty());
            QStringList c, m;
            for (const runtime::Variant &v : errores) {
                // An error is a small collection that holds the key of the faulty value and the
                // text for the user.
                c.append(v.toCollection()->item("CAMPO").toString());
                m.append(v.toCollection()->item("MENSAJE").toString());
            }
            QCOMPARE(c, claves);
            QCOMPARE(m, mensajes);
        }
        QCOMPARE(recorder->texts(), QStringList());
    }

    void validarCampoSinFormato()
    {
        Collection errores;
        errores.add("queda");
        auto datos = conClaves({{"FOR_NOM", "R99"}, {"CPO_NOM", "A"}});
        QVERIFY(!m_motor->booValidarCampo(*datos, errores, "A"));
        // Without a known format the call returns before it empties the collection, so false can
        // come with no new error in it.
        QCOMPARE(textos(errores), QStringList{"queda"});
    }

    // ---- Output ----

    void ficheroDeLineas()
    {
        QTemporaryDir dir;
        const QString ruta = dir.filePath("SALIDA.TXT");
        // The old content is longer than the new one, so a file that was not cut to size would
        // show its rest at the end.
        testsupport::writeFile(ruta, "contenido anterior que es bastante largo\r\n");
        bool sinSalto = true;
        // With the third argument true no CR LF follows the text; without it each line has its
        // own, as in the next call.
        QVERIFY(m_motor->booCOL_FTX(ruta, *lista({QStringLiteral("Año")}), sinSalto));
        // The ñ is one byte, F1, so the file is not written in UTF-8. The hexadecimal escape ends
        // at "o", which is no hexadecimal digit.
        QCOMPARE(testsupport::readFile(ruta), QByteArray("A\xF1o"));
        QVERIFY(m_motor->booCOL_FTX(ruta, *lista({"uno", "dos"})));
        QCOMPARE(testsupport::readFile(ruta), QByteArray("uno\r\ndos\r\n"));
        Collection vacia;
        QVERIFY(m_motor->booGenerarFichero(ruta, vacia));
        // An empty collection is no error: it leaves an existing file with no bytes.
        QCOMPARE(testsupport::readFile(ruta), QByteArray());

        platform::ScopedMessageRecorder recorder;
        QVERIFY(!m_motor->booCOL_FTX(dir.filePath("NO/EXISTE.TXT"), *lista({"x"})));
        QCOMPARE(recorder->titles(), QStringList{"COL_FXT"});
        recorder->clear();
        // A line that is not a text is reported; the others are written.
        QVERIFY(!m_motor->booCOL_FTX(ruta, *lista({"a", lista({"b"}), "c"})));
        QCOMPARE(recorder->titles(), QStringList{"COL_FXT"});
        QCOMPARE(testsupport::readFile(ruta), QByteArray("a\r\nc\r\n"));
    }

    void impresoSinImpresora()
    {
        // No output bound: nothing prints and each line is reported.
        platform::ScopedMessageRecorder recorder;
        QVERIFY(!m_motor->booCOL_IMP(*lista({"uno", "dos"}), true));
        QCOMPARE(recorder->titles(), QStringList{"COL_IMP"});
        // The two lines end in one message, which holds the reason.
        QCOMPARE(recorder->texts().size(), 1);
        QVERIFY(recorder->texts().at(0).contains("No hay impresora disponible."));
    }

    void impresoEnPdf()
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath("listado.pdf");
        platform::setLineOutput(&platform::linePrinter());
        // A failed QVERIFY leaves the function at once. The guard unbinds the output in that case
        // too, so that impresoSinImpresora() and other tests do not find a printer bound.
        const auto desligar = qScopeGuard([] { platform::setLineOutput(nullptr); });
        platform::linePrinter().setPdfFile(pdf);
        Collection lineas;
        for (const QString &l :
             QStringList{"LISTADO DE REGISTROS", QString(), m_registros[1], m_registros[2]})
            lineas.add(l);
        platform::ScopedMessageRecorder recorder;
        // With false the job stays open and the next call goes on in the same document; true
        // closes it, and the PDF is complete from then on.
        QVERIFY(m_motor->booCOL_IMP(lineas, false));
        QVERIFY(platform::linePrinter().isJobOpen());
        QVERIFY(m_motor->booGenerarImpreso(*lista({QStringLiteral("Fin: ñ")}), true));
        QVERIFY(!platform::linePrinter().isJobOpen());
        platform::linePrinter().setPdfFile(QString());
        QCOMPARE(recorder->texts(), QStringList());

        QStringList esperado =
            QString::fromUtf8(testsupport::readFile(datos("LISTADO.txt"))).split('\n');
        // The text ends with a line feed, so split() adds an empty last item that matches no
        // printed line.
        esperado.removeLast();
        // Courier New of 8 points: 4.8 points a character.
        QCOMPARE(textoPdf(pdf, 4.8), esperado);
    }

    // ---- Lookups and editing ----

    void consultas()
    {
        platform::ScopedMessageRecorder recorder;
        // The declared length is returned, without prefix, sign and closing mark: NUMERO takes 9
        // characters in the record and answers 5.
        QCOMPARE(m_motor->lngLongitudCampo("R01", "", "NUMERO"), 5);
        QCOMPARE(m_motor->lngLongitudCampo("ERROR", "", "DESCRIPCION_ERROR"), 30);
        QCOMPARE(m_motor->lngLongitudCampo("R02", "LINEAS", "IMPORTE"), 7);
        QCOMPARE(m_motor->lngContadorCampo("R01", "IMPSIGNO"), 12);
        // A field without a counter answers 0, which is a valid result and gives no message.
        QCOMPARE(m_motor->lngContadorCampo("R01", "TIPO_REG"), 0);
        QCOMPARE(m_motor->lngNumFilasTabla("R02", "LINEAS"), 3);
        // Formats count from 1 to 3. Indexes outside that range give an empty value and no
        // message.
        QCOMPARE(m_motor->strNombreFormato(2).toString(), QStringLiteral("R02"));
        QVERIFY(m_motor->strNombreFormato(0).isEmpty());
        QVERIFY(m_motor->strNombreFormato(4).isEmpty());
        QVERIFY(m_motor->formato("R02")->booTieneTabla());
        QVERIFY(!m_motor->formato("R01")->booTieneTabla());
        Collection marcas;
        QVERIFY(m_motor->formato("R02")->booExiste_Si_No_Tabla(marcas));
        // The answer is filed under the format's name and holds that name with the mark TAB.
        QCOMPARE(textos(*marcas["R02"].toCollection()), (QStringList{"R02", "TAB"}));
        QCOMPARE(recorder->texts(), QStringList());

        // The six failed lookups return 0 and give one message each, in this order. The first
        // fails because a field of a group needs the group's name.
        QCOMPARE(m_motor->lngLongitudCampo("R02", "", "IMPORTE"), 0);
        QCOMPARE(m_motor->lngLongitudCampo("R09", "", "A"), 0);
        QCOMPARE(m_motor->lngNumFilasTabla("", "LINEAS"), 0);
        QCOMPARE(m_motor->lngNumFilasTabla("R02", ""), 0);
        QCOMPARE(m_motor->lngNumFilasTabla("R09", "LINEAS"), 0);
        QCOMPARE(m_motor->lngNumFilasTabla("R02", "OTRA"), 0);
        // The titles differ in small details, a "de" or a final blank, and are compared exactly.
        QCOMPARE(recorder->titles(), (QStringList{"Longitud Campo", "Longitud Campo",
                                                  "Número Filas Tabla", "Número de Filas Tabla",
                                                  "Número Filas Tabla ", "Número filas Tabla"}));
        QCOMPARE(recorder->texts()[2], QStringLiteral("Nombre de Formato vácio"));
        QCOMPARE(recorder->texts()[3], QStringLiteral("Nombre de Tabla vácio"));
    }

    void editarFormatos()
    {
        platform::ScopedMessageRecorder recorder;
        // The new name is compared without regard to case, so a format cannot be renamed to its
        // own name either.
        QVERIFY(!m_motor->booModificarFormato("R01", "r01"));
        QCOMPARE(recorder->texts().last(), QStringLiteral("El Formato r01 definido existe"));
        QCOMPARE(recorder->titles(), (QStringList{"Modificar Formato", "Error del Formato"}));
        // The old name is found in small letters too, and the new one is trimmed and put in
        // capitals. The format keeps its place, the first.
        QVERIFY(m_motor->booModificarFormato("r01", " r05 "));
        Collection nombres;
        m_motor->ColeccionFormato(nombres);
        QCOMPARE(textos(nombres), (QStringList{"R05", "R02", "ERROR"}));
        QVERIFY(m_motor->formato("R05"));
        QVERIFY(!m_motor->formato("R01"));
        recorder->clear();
        // R01 no longer exists after the renaming, so deleting it fails and leaves the others in
        // place.
        QVERIFY(!m_motor->booBorrarFormato("R01"));
        QCOMPARE(recorder->texts(),
                 QStringList{QStringLiteral("No existe R01' en la Colección de Formatos")});
        QVERIFY(m_motor->booBorrarFormato("r02"));
        QCOMPARE(m_motor->colFormatos().count(), 2);
    }

    void editarCampos()
    {
        platform::ScopedMessageRecorder recorder;
        auto f = m_motor->formato("ERROR");
        // The empty name stands for the field without data that AgregarCampoVacio inserts. None
        // exists yet, so there is nothing to delete.
        QVERIFY(!f->booBorrarCampo(""));
        QCOMPARE(recorder->texts(),
                 QStringList{QStringLiteral("No existe ' ' en la Colección de Formato")});
        recorder->clear();
        // The new field is placed before the one named, which makes it the second, under the
        // temporary key CPO_KKK.
        f->AgregarCampoVacio("TIPO_ERROR");
        f->AgregarCampoVacio("TIPO_REG");
        QCOMPARE(recorder->texts(),
                 QStringList{QStringLiteral("No puede insertar dos Campos vacíos a la vez")});
        // The refused second insertion is counted too, although there is one such field in the
        // format.
        QCOMPARE(f->intCamposVacios(), int16_t(2));
        QCOMPARE(f->colCampos().keyAt(2), QStringLiteral("CPO_KKK"));
        QVERIFY(f->booBorrarCampo(""));
        // The empty name now finds the temporary field and removes it, and the three fields of the
        // format remain.
        QCOMPARE(f->colCampos().count(), 3);
        recorder->clear();

        auto datos = conClaves({{"CPO_CON", "5"},
                                {"CPO_NOM", "tipo_error"},
                                {"CPO_TIP", "NUM"},
                                {"CPO_LON", "3"},
                                {"CPO_CIE", ""},
                                {"CPO_DEF", ""},
                                {"CPO_DES", "Tipo"},
                                {"CPO_OBL", "S"},
                                {"CPO_OBJ", ""},
                                {"CPO_PRO", ""},
                                {"CPO_VIS", ""}});
        // The name differs from the present one in capitals alone, so this changes the field's
        // data and is not taken for a repeated name.
        QVERIFY(f->booModificarCampo("TIPO_ERROR", *datos));
        QCOMPARE(f->campo("TIPO_ERROR")->lngContador(), 5);
        QCOMPARE(f->campo("TIPO_ERROR")->strTipoCampo(), QStringLiteral("NUM"));
        datos->item("CPO_NOM") = "CODIGO";
        QVERIFY(f->booModificarCampo("TIPO_ERROR", *datos));
        // A renamed field keeps its place among the fields, and the old key disappears.
        QCOMPARE(f->colCampos().keyAt(2), QStringLiteral("CODIGO"));
        QVERIFY(!f->colCampos().contains("TIPO_ERROR"));
        datos->item("CPO_NOM") = "TIPO_REG";
        // TIPO_REG belongs to another field. The change is refused, and the count shows that the
        // field being edited was not lost on the way.
        QVERIFY(!f->booModificarCampo("CODIGO", *datos));
        QCOMPARE(recorder->titles(), QStringList{"Agregar Campo"});
        QCOMPARE(f->colCampos().count(), 3);
    }
};

// As the Q_OBJECT class is defined in this .cpp, its .moc has to be included after it for the
// meta-object code to be built.
QZ_REGISTER_TEST(tst_clsProcesadorFicheros)
#include "tst_clsProcesadorFicheros.moc"
