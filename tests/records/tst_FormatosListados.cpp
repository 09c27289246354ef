#include "Ayudas.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "platform/MessageService.h"
#include "records/clsProcesadorFicheros.h"

#include <QTemporaryDir>
#include <QTest>

using namespace ayudas;
using records::clsProcesadorFicheros;

// Listings and reports of the loaded formats.
class tst_FormatosListados : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    clsProcesadorFicheros m_motor;

private Q_SLOTS:
    void initTestCase()
    {
        const QString ruta = escribirDefinicion(
            m_dir.path(), "F.TXT",
            {"G|1|A|TXT|3|AB|S|Uno|S|OBJ|PA|OCULTO,", "G|-|BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBXYZ|DEC3+-|9",
             "G|TAB|T|2|3", "G|-|C|NUM|2", "G|-|D|NE+|1", "G|-|E|TXT|1", "H|-|X|TXT|1"});
        platform::ScopedMessageRecorder recorder;
        QVERIFY(m_motor.booFormatos_Cargar(ruta));
    }

    void informe()
    {
        QTemporaryDir dir;
        platform::ScopedMessageRecorder recorder;
        QVERIFY(m_motor.booFormato_A_Fichero(" g ", dir.filePath("I.TXT")));
        const QString raya(100, QLatin1Char('-'));
        auto linea = [](int n, int desde, int hasta, int largo, const QString &contador,
                        const QString &tipo, const QString &defecto, const QString &nombre) {
            auto num = [](int v) { return v == 0 ? QString(5, ' ') : QString::number(v).rightJustified(5); };
            return num(n) + ' ' + num(desde) + ' ' + num(hasta) + ' ' + num(largo) + ' ' +
                   contador.rightJustified(5) + ' ' + tipo.leftJustified(5).left(5) +
                   defecto.leftJustified(10).left(10) + nombre.leftJustified(40).left(40);
        };
        // Row 1 of the group, then row 2: each field of a row is 2 + 5 + 1 = 8 long.
        const QStringList esperado = {
            raya, "    Formato: G", raya,
            linea(1, 1, 3, 3, "1", "TXT", "AB", "A"),
            linea(2, 4, 12, 9, "", "DEC3+-", "+0.000", QString(40, 'B')),
            linea(3, 13, 14, 2, "", "NUM", "0", "C"),
            linea(4, 15, 19, 1, "", "NE+", "0", "D"),
            linea(5, 20, 20, 1, "", "TXT", "", "E"),
            linea(6, 21, 22, 2, "", "NUM", "0", "C"),
            linea(7, 23, 27, 1, "", "NE+", "0", "D"),
            linea(8, 28, 28, 1, "", "TXT", "", "E"),
            "", "    Formato: G  tiene longitud de Registro 28"};
        QCOMPARE(platform::fromAnsi(testsupport::readFile(dir.filePath("I.TXT"))),
                 esperado.join("\r\n") + "\r\n");
        // A name no format has: an empty file.
        QVERIFY(m_motor.booFormato_A_Fichero("Q", dir.filePath("V.TXT")));
        QCOMPARE(testsupport::readFile(dir.filePath("V.TXT")), QByteArray());
        QCOMPARE(recorder->texts(), QStringList());

        Collection datos;
        m_motor.ObtenerDatosFormato("G", datos);
        QCOMPARE(datos.count(), 8);
        const auto septimo = datos[7].toCollection();
        QCOMPARE(septimo->count(), 13);
        QCOMPARE(septimo->item(1).toString(), QStringLiteral("G"));
        QCOMPARE(septimo->item(2).toString(), QStringLiteral("7"));
        QCOMPARE(septimo->item(3).toString(), QStringLiteral("23"));
        QCOMPARE(septimo->item(4).toString(), QStringLiteral("27"));
        QCOMPARE(septimo->item(8).toString(), QStringLiteral("D"));
    }

    void rejilla()
    {
        platform::ScopedMessageRecorder recorder;
        Collection lista;
        QVERIFY(!m_motor.booGridCampos_Formato("G", lista));
        QCOMPARE(recorder->texts(),
                 QStringList{"Esta intentando cargar una Tabla en un Grid Campos"});
        QCOMPARE(lista.count(), 2);
        QCOMPARE(lista[1].toString(),
                 QStringLiteral("1\tA\tTXT\t3\tAB\tS\tUno\tS\tOBJ\tPA\tOCULTO,"));
        QVERIFY(lista[2].toString().startsWith("-\tBBBB"));
        Collection marcas;
        QVERIFY(m_motor.booFormat_Con_Sin_Tabla(marcas));
        QCOMPARE(marcas.item("G").toCollection()->item("TAB").toString(), QStringLiteral("TAB"));
        QCOMPARE(marcas.item("H").toCollection()->item("TAB").toString(), QString());
    }

    void atributos_data()
    {
        QTest::addColumn<QString>("visor");
        QTest::addColumn<QStringList>("atributos");
        QTest::addColumn<bool>("importable");
        QTest::newRow("sin coma") << "OCULTO" << QStringList() << true;
        QTest::newRow("con coma") << "oculto," << QStringList{"OCULTO"} << false;
        QTest::newRow("relleno") << " FILLER , x" << QStringList{"FILLER"} << false;
        QTest::newRow("importacion") << "A,,IMPORTACION_OCULTO," << QStringList{"A", "IMPORTACION_OCULTO"}
                                     << false;
        QTest::newRow("otros") << ",NUMERO,FECHA," << QStringList{"NUMERO", "FECHA"} << true;
    }

    void atributos()
    {
        QFETCH(QString, visor);
        QFETCH(QStringList, atributos);
        QFETCH(bool, importable);
        auto datos = lista({"", "1", "A", "TXT", "1", "", "", "", "", "", "", visor});
        records::ClsCampo c;
        c.AsignarPropiedades(*datos, false);
        Collection a;
        c.ObtenerAtributosTipoVisor(a);
        QCOMPARE(textos(a), atributos);
        QCOMPARE(c.booImportable(), importable);
    }

    void atributoRepetido()
    {
        records::ClsCampo c;
        c.AsignarPropiedades(*lista({"", "1", "A", "TXT", "1", "", "", "", "", "", "", "X,X,"}), false);
        platform::ScopedMessageRecorder recorder;
        Collection a;
        c.ObtenerAtributosTipoVisor(a);
        QCOMPARE(textos(a), QStringList{"X"});
        QCOMPARE(recorder->titles(), QStringList{"Obtener Atributos Tipo Visor"});
        QVERIFY(recorder->texts().first().endsWith("\r\nA(X,X,|X)"));
    }

    // The listing takes the map's values in order, so a second listing misses them.
    void listadoMaestro()
    {
        platform::ScopedMessageRecorder recorder;
        auto mao = runtime::newCollection();
        mao->add(conClaves({{"PA", "valor"}}), QStringLiteral("OBJ"));
        Collection lista;
        QVERIFY(m_motor.booLstbox_Maestro_For("G", *mao, lista));
        QCOMPARE(textos(lista), (QStringList{QString(100, '-'), "    Formato: G", QString(100, '-'),
                                             " ", "    Objeto: OBJ", " ",
                                             "    Propiedad  PA valor"}));
        QCOMPARE(recorder->texts(), QStringList());
        QVERIFY(!m_motor.booLstbox_Maestro_For("G", *mao, lista));
        QCOMPARE(recorder->titles(), QStringList{"Carga de Listbox"});
        Collection vacio;
        recorder->clear();
        QVERIFY(m_motor.booLstbox_Maestro_For("G", vacio, lista));
        QCOMPARE(recorder->texts(), QStringList{"La colección esta incompleta ,faltan datos"});
    }
};

QZ_REGISTER_TEST(tst_FormatosListados)
#include "tst_FormatosListados.moc"
