/*
 * Checks how clsProcesadorFicheros writes loaded formats back to a definition file: the exact
 * layout, the cases it refuses and the edits made in between. Each test works in its own temporary
 * directory, loads a definition, perhaps changes fields through booABM_Campo, then saves and
 * compares bytes and recorded messages. booFicheroFor_GuardarCambios writes to the file that was
 * loaded, so it needs a successful load first; booFormatos_Guardar takes the path as an argument.
 */
#include "Ayudas.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "platform/MessageService.h"
#include "records/clsProcesadorFicheros.h"

#include <QTemporaryDir>
#include <QTest>

using namespace ayudas;
using records::clsProcesadorFicheros;

namespace {

QString col(const QString &texto, int ancho)
{
    // Pads only; a text longer than the width would come back whole and shift the columns after
    // it.
    return texto.leftJustified(ancho, QLatin1Char(' '));
}

} // namespace

// Definition files written back from the loaded formats.
class tst_FormatosGuardar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Load, save, load, save: the same bytes, and the same fields, viewer types included.
    void idaYVuelta()
    {
        QTemporaryDir dir;
        platform::ScopedMessageRecorder recorder;
        clsProcesadorFicheros uno;
        QVERIFY(uno.booFormatos_Cargar(datos("F_PRUEBA.TXT")));
        QVERIFY(uno.booFormatos_Guardar(dir.filePath("A.TXT")));
        clsProcesadorFicheros dos;
        QVERIFY(dos.booFormatos_Cargar(dir.filePath("A.TXT")));
        QVERIFY(dos.booFormatos_Guardar(dir.filePath("B.TXT")));
        // The second save is compared with the first, not with the source file, because saving
        // lays the columns out anew. What must hold is that written files no longer change.
        QCOMPARE(testsupport::readFile(dir.filePath("B.TXT")),
                 testsupport::readFile(dir.filePath("A.TXT")));
        QCOMPARE(recorder->texts(), QStringList());
        Collection a, b;
        uno.ColeccionFormato(a);
        dos.ColeccionFormato(b);
        QCOMPARE(textos(b), textos(a));
        for (const QString &nombre : textos(a)) {
            auto f = uno.formato(nombre), g = dos.formato(nombre);
            QCOMPARE(g->lnglongitud(), f->lnglongitud());
            for (const runtime::Variant &v : f->colCampos()) {
                // The collection can also hold entries that are not plain fields; the cast gives
                // null for those and they are skipped.
                if (auto c = v.objectAs<records::ClsCampo>()) {
                    auto d = g->campo(c->strNombreCampo());
                    QVERIFY(d);
                    QCOMPARE(d->strTipoVisor(), c->strTipoVisor());
                    QCOMPARE(d->lngContador(), c->lngContador());
                    QCOMPARE(d->strCampoDescripcion(), c->strCampoDescripcion());
                    QCOMPARE(d->booObligatorio(), c->booObligatorio());
                }
            }
        }
        // The closing comma belongs to the viewer type and must survive both trips.
        QCOMPARE(dos.formato("R01")->campo("RELLENO")->strTipoVisor(), QStringLiteral("FILLER,"));
        // The records of the reference file still read the same.
        for (const QString &registro : registrosDeReferencia()) {
            // Only the number of values read from each record is compared, not the values
            // themselves.
            Collection x, y;
            QVERIFY(uno.booFTO_COL(registro, x));
            QVERIFY(dos.booFTO_COL(registro, y));
            QCOMPARE(x.count(), y.count());
        }
    }

    void ficheroEscrito()
    {
        QTemporaryDir dir;
        // The lines go in without padding, so the columns expected below come from the writer
        // alone. The table T announces 2 rows of 1 field, and the field C after it is that one.
        const QString ruta = escribirDefinicion(dir.path(), "F.TXT",
                                                {"G|1|A|TXT|3|AB|S|desc|S|OBJ|PRO|OCULTO,",
                                                 "G|TAB|T|2|1", "G|-|C|NUM|4", "V|-|X|TXT|1"});
        platform::ScopedMessageRecorder recorder;
        clsProcesadorFicheros motor;
        QVERIFY(motor.booFormatos_Cargar(ruta));
        QVERIFY(motor.booFicheroFor_GuardarCambios());
        // A line with a single blank comes before each format, the first included. The counter is
        // right-aligned in five characters, and a field without one shows a dash. Absent
        // properties are written as blank columns, so every field line has the same number of
        // separators.
        const QStringList esperado = {
            " ",
            " G    |     1 | " + col("A", 32) +
                "| TXT |     3 | AB     | S | desc | S | OBJ | PRO| OCULTO,",
            " G    | TAB | " + col("T", 32) + "|   2 |  1",
            " G    |  -    | " + col("C", 32) + "| NUM |     4 |        |   |    |   |    |   | ",
            " ",
            " V    |  -    | " + col("X", 32) + "| TXT |     1 |        |   |    |   |    |   | "};
        QCOMPARE(testsupport::readFile(ruta), platform::toAnsi(esperado.join("\r\n") + "\r\n"));
        QCOMPARE(recorder->texts(), QStringList());
    }

    // What the file could not carry back is refused, and the old file stays.
    void noSeGuarda_data()
    {
        QTest::addColumn<QStringList>("lineas");
        QTest::addColumn<QString>("clave"); // a property changed before the save
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("mensaje");
        // Six digits in a column of five.
        QTest::newRow("contador ancho") << QStringList{"G|123456|A|TXT|3"} << ""
                                        << ""
                                        << "El campo 'A' no se puede guardar: el contador no "
                                           "cabe en su columna.";
        // These two rows put the forbidden character in after loading, through the property
        // change, since a separator inside a definition line would split the column on reading.
        QTest::newRow("separador") << QStringList{"G|1|A|TXT|3"} << "CPO_DES"
                                   << "a|b"
                                   << "El campo 'A' no se puede guardar: contiene el "
                                      "separador '|'.";
        QTest::newRow("tabulador") << QStringList{"G|1|A|TXT|3"} << "CPO_DES"
                                   << "a\tb"
                                   << QStringLiteral("El campo 'A' no se puede guardar: contiene "
                                                     "un tabulador o un salto de línea.");
        QTest::newRow("mil filas") << QStringList{"G|TAB|T|1000|1", "G|-|C|TXT|1"} << ""
                                   << ""
                                   << QStringLiteral("La tabla 'T' no se puede guardar: tiene "
                                                     "más de 999 filas.");
        // The table declares 100 fields and the loop supplies exactly that many, so the file loads
        // and the refusal comes from the save: the count column has two digits.
        QStringList cien{"G|TAB|T|2|100"};
        for (int i = 1; i <= 100; ++i)
            cien << QStringLiteral("G|-|C%1|TXT|1").arg(i);
        QTest::newRow("cien campos") << cien << ""
                                     << ""
                                     << QStringLiteral("La tabla 'T' no se puede guardar: tiene "
                                                       "más de 99 campos.");
        // Loading accepts a length of 0; the save checks the field again and stops there.
        QTest::newRow("no valida") << QStringList{"G|1|A|CENT|0"} << ""
                                   << ""
                                   << "CPO_LON - La longitud de un campo no puede ser 0";
    }

    void noSeGuarda()
    {
        QFETCH(QStringList, lineas);
        QFETCH(QString, clave);
        QFETCH(QString, valor);
        QFETCH(QString, mensaje);
        QTemporaryDir dir;
        const QString ruta = escribirDefinicion(dir.path(), "F.TXT", lineas);
        platform::ScopedMessageRecorder recorder;
        clsProcesadorFicheros motor;
        QVERIFY(motor.booFormatos_Cargar(ruta));
        if (!clave.isEmpty()) {
            Collection p;
            // The field's current properties are copied out, one is replaced, and the whole set is
            // handed back, so the rest of the field stays as loaded. CPO_VIS is added by hand
            // because the change takes it from the same collection.
            motor.formato("G")->campo("A")->ObtenerColPropiedades(p);
            p.add(QString(), QStringLiteral("CPO_VIS"));
            p.item(clave) = valor;
            QVERIFY(motor.booABM_Campo("G", "A", p, false));
        }
        // Drops whatever loading and editing reported, so the lists below hold the messages of the
        // save alone.
        recorder->clear();
        const QByteArray antes = testsupport::readFile(ruta);
        QVERIFY(!motor.booFicheroFor_GuardarCambios());
        QCOMPARE(recorder->titles(), QStringList{"Campo"});
        QCOMPARE(recorder->texts(), QStringList{mensaje});
        // Equal bytes show that the refusal came before the target file was touched.
        QCOMPARE(testsupport::readFile(ruta), antes);
    }

    void edicion()
    {
        QTemporaryDir dir;
        const QString ruta =
            escribirDefinicion(dir.path(), "F.TXT", {"G|1|A|TXT|3", "G|2|B|NUM|2"});
        platform::ScopedMessageRecorder recorder;
        clsProcesadorFicheros motor;
        QVERIFY(motor.booFormatos_Cargar(ruta));
        // The placeholder has no name: the save stops on it.
        motor.InsertarCampoVacio("G", "B");
        // The refusal must leave no file behind either, not even a partial one.
        QVERIFY(!motor.booFormatos_Guardar(dir.filePath("X.TXT")));
        QCOMPARE(recorder->texts(), QStringList{"CPO_NOM - Falta Dato Obligatorio"});
        QVERIFY(!QFile::exists(dir.filePath("X.TXT")));
        Collection vacio;
        // The last argument true deletes. The placeholder is addressed by its empty name, and the
        // properties are not needed, so an empty collection will do.
        QVERIFY(motor.booABM_Campo("G", "", vacio, true));
        // Added at the end, then renamed in place.
        Collection p;
        motor.formato("G")->campo("A")->ObtenerColPropiedades(p);
        p.add(QString(), QStringLiteral("CPO_VIS"));
        p.item("CPO_NOM") = "Z";
        // With false, an empty name adds a field and an existing name changes that one. The fields
        // go from A, B to A, B, Z, then to Y, B, Z, and deleting B leaves Y, Z.
        QVERIFY(motor.booABM_Campo("G", "", p, false));
        p.item("CPO_NOM") = "Y";
        QVERIFY(motor.booABM_Campo("G", "A", p, false));
        QVERIFY(motor.booABM_Campo("G", "B", vacio, true));
        // keyAt counts from 1. Y in first place shows that the rename updated the key without
        // moving the field.
        QCOMPARE(motor.formato("G")->colCampos().keyAt(1), QStringLiteral("Y"));
        QCOMPARE(motor.formato("G")->colCampos().keyAt(2), QStringLiteral("Z"));
        recorder->clear();
        QVERIFY(!motor.booABM_Campo("Q", "A", p, false));
        // An unknown format yields two messages, and the one naming the format comes last.
        QCOMPARE(recorder->texts().last(), QStringLiteral("No se encuentra el formato 'Q'"));
        QCOMPARE(recorder->texts().size(), 2);
        recorder->clear();
        // An empty file name is refused with the same text when saving and when loading.
        QVERIFY(!motor.booFicheroFor_Guardar(""));
        QVERIFY(!motor.booTratarFicheroFor(""));
        QCOMPARE(recorder->texts(),
                 QStringList(2, QStringLiteral("No se pueden abrir el fichero ' ' nombre Vacío")));
        // After a failed load there is nothing to save the changes to.
        recorder->clear();
        QVERIFY(!motor.booTratarFicheroFor(dir.filePath("no.txt")));
        recorder->clear();
        // F.TXT was loaded at the start, but the failed loads have dropped it as the target, so
        // these changes cannot end up in the earlier file.
        QVERIFY(!motor.booFicheroFor_GuardarCambios());
        QCOMPARE(recorder->texts(), QStringList{"No se pueden guardar los cambios si no se ha "
                                                "cargado previamente el formato"});
    }
};

QZ_REGISTER_TEST(tst_FormatosGuardar)
#include "tst_FormatosGuardar.moc"
