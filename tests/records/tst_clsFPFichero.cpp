/*
 * Checks the round trip of a settings file of formats: booCargar turns its sections into
 * clsFPFichero, clsFPFormato and clsFPCampo objects, a test may change some of them, booGuardar
 * writes them, and a second clsFPFichero loads the result to show what reached the disk. Formats
 * can also come from a clsProcesadorFicheros through booImportarFormato, which converts the field
 * types. The collections are keyed by name and keep an order. Each test works in its own temporary
 * folder with a message recorder, because a failure shows both as a false result and as a message.
 */
#include "Ayudas.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "platform/MessageService.h"
#include "records/clsFPFichero.h"
#include "records/clsProcesadorFicheros.h"

#include <QTemporaryDir>
#include <QTest>

using namespace ayudas;
using records::clsFPCampo;
using records::clsFPFichero;
using records::clsFPFormato;

namespace {

// Writes the lines in the ANSI code page with CR LF after each, and returns the path so that a
// test can write and name the file in one step.
QString ini(const QString &ruta, const QStringList &lineas)
{
    testsupport::writeFile(ruta, platform::toAnsi(lineas.join("\r\n") + "\r\n"));
    return ruta;
}

// Returns the object held by the collection, not a copy, so a change made through the pointer is
// what the next booGuardar writes. The saving tests depend on this.
std::shared_ptr<clsFPFormato> formato(clsFPFichero &f, const QString &nombre)
{
    return f.colFormatos.item(nombre).objectAs<clsFPFormato>();
}

// Shares the held field in the same way as formato does the format.
std::shared_ptr<clsFPCampo> campo(const std::shared_ptr<clsFPFormato> &f, const QString &nombre)
{
    return f->colCampos.item(nombre).objectAs<clsFPCampo>();
}

// Two formats are counted and a third, Formato03, lies beyond NUM_FORMATOS, so it must stay
// unread. Some keys are absent on purpose, to show their defaults. The failure tests replace
// entries through indexOf, which finds the first match, so P_INICIAL=10 and NOMBRE=B must stay
// present and unique.
const QStringList kFichero = {
    "[General]",     "DES_CAS=Uno",   "NUM_FORMATOS=2",      "[Formato01]",
    "NOMBRE=A",      "NUM_CAMPOS=2",  "[Formato01_Campo01]", "NOMBRE=TIPO",
    "CLAVE=S",       "TIPO=TXT",      "P_INICIAL=1",         "LONGITUD=3",
    "VDEF=ab c",     "OBLIGATORIO=s", "[Formato01_Campo02]", "NOMBRE=N",
    "TIPO=NUM",      "P_INICIAL=4",   "LONGITUD=22",         "VDEF=007",
    "CONTADOR=12.6", "IMPORTABLE=N",  "[Formato02]",         "NOMBRE=B",
    "DES_EUS=bat",   "NUM_CAMPOS=1",  "[Formato02_Campo01]", "NOMBRE=X",
    "TIPO=NUM",      "P_INICIAL=10",  "LONGITUD=1",          "[Formato03]",
    "NOMBRE=FUERA"};

} // namespace

class tst_clsFPFichero : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cargar()
    {
        QTemporaryDir dir;
        const QString ruta = ini(dir.filePath("P.INI"), kFichero);
        platform::ScopedMessageRecorder recorder;
        clsFPFichero f;
        QVERIFY(f.booCargar(ruta));
        QCOMPARE(recorder->texts(), QStringList());
        QCOMPARE(f.strFichero(), ruta);
        QCOMPARE(f.strDescripcionCAS, QStringLiteral("Uno"));
        QCOMPARE(f.colFormatos.count(), 2);
        auto a = formato(f, "A");
        QCOMPARE(a->lngNumero, 1);
        // A description that the file does not give reads as @.
        QCOMPARE(a->strDescripcionEUS, QStringLiteral("@"));
        // The length is the last position that a field reaches: N starts at 4 with length 22, so 4
        // + 22 - 1 = 25.
        QCOMPARE(a->lnglongitud(), 25);
        QCOMPARE(a->colCamposClave().count(), 1);
        auto tipo = campo(a, "TIPO");
        // The default of a TXT field is put in upper case, with its inner blank kept.
        QCOMPARE(tipo->strValorDefecto, QStringLiteral("AB C"));
        QVERIFY(!tipo->booObligatorio); // only "S" is true
        // Neither key is in the file for this field, and both then read as true.
        QVERIFY(tipo->booImportable && tipo->booModificable);
        QCOMPARE(tipo->strDescripcionEUS, QStringLiteral("@"));
        auto n = campo(a, "N");
        // The default of a NUM field loses its leading zeros: 007 becomes 7.
        QCOMPARE(n->strValorDefecto, QStringLiteral("7"));
        // A counter with decimals is rounded: 12.6 becomes 13.
        QCOMPARE(n->lngContador, 13);
        QVERIFY(!n->booImportable);
        QCOMPARE(n->lngNumero, 2);
        QCOMPARE(n->lngPosicionFinal(), 25);
        // X has no VDEF, and a NUM field without one gets 0.
        QCOMPARE(campo(formato(f, "B"), "X")->strValorDefecto, QStringLiteral("0"));
        // The section name carries the format's number in two digits.
        QCOMPARE(formato(f, "B")->strClaveFormatoINI(), QStringLiteral("Formato02"));
    }

    void cargaFallida_data()
    {
        QTest::addColumn<QStringList>("lineas");
        QTest::addColumn<QStringList>("formatos");
        // Without a readable count no format is loaded.
        QTest::newRow("sin NUM_FORMATOS") << QStringList{"[General]", "DES_CAS=x"} << QStringList();
        QTest::newRow("NUM_FORMATOS no numerico")
            << QStringList{"[General]", "NUM_FORMATOS=dos"} << QStringList();
        // The broken position is in the only field of B. A was complete by then and stays; B is
        // not added.
        QStringList malo = kFichero;
        malo[malo.indexOf("P_INICIAL=10")] = "P_INICIAL=abc";
        QTest::newRow("campo ilegible") << malo << QStringList{"A"};
        // The second format takes the name of the first, and as names are the keys, it is refused
        // and the first A remains.
        QStringList doble = kFichero;
        doble[doble.indexOf("NOMBRE=B")] = "NOMBRE=A";
        QTest::newRow("nombre repetido") << doble << QStringList{"A"};
    }

    void cargaFallida()
    {
        QFETCH(QStringList, lineas);
        QFETCH(QStringList, formatos);
        QTemporaryDir dir;
        const QString ruta = ini(dir.filePath("P.INI"), lineas);
        platform::ScopedMessageRecorder recorder;
        clsFPFichero f;
        QVERIFY(!f.booCargar(ruta));
        // One fault gives one message, though the load is given up as a whole.
        QCOMPARE(recorder->texts().size(), 1);
        // The path is set by a successful load only, even when some formats were read.
        QCOMPARE(f.strFichero(), QString());
        QStringList nombres;
        for (const runtime::Variant &v : f.colFormatos)
            nombres << v.objectAs<clsFPFormato>()->strNombre;
        QCOMPARE(nombres, formatos);
    }

    // Saved and loaded again: the same formats; a longer old list stays unread.
    void guardar()
    {
        QTemporaryDir dir;
        const QString ruta = ini(dir.filePath("P.INI"), kFichero);
        platform::ScopedMessageRecorder recorder;
        clsFPFichero f;
        QVERIFY(f.booCargar(ruta));
        const QString copia = dir.filePath("C.INI");
        QVERIFY(f.booGuardar(copia));
        // Saving under another name does not move the object to that file: the path stays the one
        // it was loaded from.
        QCOMPARE(f.strFichero(), ruta);
        clsFPFichero g;
        QVERIFY(g.booCargar(copia));
        auto n = campo(formato(g, "A"), "N");
        QCOMPARE(n->lngContador, 13);
        // The field has no maximum length in kFichero, and the round trip gives it back as 0.
        QCOMPARE(n->lngLongitudMaxima, 0);
        QVERIFY(!n->booImportable);
        // Positions count from 1, so this removes B. The next save lowers NUM_FORMATOS to 1 but
        // leaves the sections of B in the file, and the count is what keeps a later load from
        // reading them.
        f.colFormatos.remove(2);
        QVERIFY(f.booGuardar(copia));
        clsFPFichero h;
        QVERIFY(h.booCargar(copia));
        QCOMPARE(h.colFormatos.count(), 1);
        const QString texto = platform::fromAnsi(testsupport::readFile(copia));
        QVERIFY(texto.contains("[Formato02_Campo01]")); // left in the file
        QVERIFY(texto.contains("NUM_FORMATOS=1"));
        QCOMPARE(recorder->texts(), QStringList());

        // A field written alone, into the file last loaded.
        clsFPFichero nuevo;
        // A single field goes into the file last loaded, and this object has loaded none, so the
        // call fails with a message.
        QVERIFY(!nuevo.booGuardarCampo("A", "N"));
        QCOMPARE(
            recorder->texts().last(),
            QStringLiteral("No se puede guardar un campo sin haber cargado antes el fichero."));
    }

    // A text holding a line break cannot be written into the settings file: the save
    // says so and fails, and writes the other keys.
    void guardarConSaltoDeLinea_data()
    {
        QTest::addColumn<QString>("donde");
        QTest::addColumn<QString>("clave");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("mensaje");
        const QString salto = QString::fromUtf8(" contiene un salto de línea.");
        // The rows cover a lone LF, CR LF and a lone CR, at the level of field, format and file.
        // The message names the object and the key that was refused.
        QTest::newRow("field description")
            << "campo"
            << "DES_CAS"
            << "dos\nlíneas"
            << "El campo 'N' no se puede guardar: su DES_CAS" + salto;
        QTest::newRow("field default") << "campo"
                                       << "VDEF"
                                       << "1\r\n2"
                                       << "El campo 'N' no se puede guardar: su VDEF" + salto;
        QTest::newRow("field tag") << "campo"
                                   << "TAG"
                                   << "a\rb"
                                   << "El campo 'N' no se puede guardar: su TAG" + salto;
        // A character that the ANSI code page lacks is refused as well, with a message of its own,
        // instead of being written as something else.
        QTest::newRow("character outside the code page")
            << "campo"
            << "DES_CAS"
            << "Łukasz"
            << "El campo 'N' no se puede guardar: su DES_CAS contiene un carácter que el "
               "fichero no admite.";
        QTest::newRow("format description")
            << "formato"
            << "DES_EUS"
            << "bi\nlerro"
            << "El formato 'A' no se puede guardar: su DES_EUS" + salto;
        QTest::newRow("file description")
            << "fichero"
            << "DES_CAS"
            << "dos\nlíneas"
            << "El fichero de formatos no se puede guardar: su DES_CAS" + salto;
    }

    void guardarConSaltoDeLinea()
    {
        QFETCH(QString, donde);
        QFETCH(QString, clave);
        QFETCH(QString, valor);
        QFETCH(QString, mensaje);
        QTemporaryDir dir;
        const QString ruta = ini(dir.filePath("P.INI"), kFichero);
        platform::ScopedMessageRecorder recorder;
        clsFPFichero f;
        QVERIFY(f.booCargar(ruta));
        auto a = formato(f, "A");
        auto n = campo(a, "N");
        // The conditional yields the chosen member itself, so the assignment changes the field. A
        // row with another clave needs a branch here, or its value would land in strTag.
        if (donde == "campo")
            (clave == "DES_CAS" ? n->strDescripcionCAS
             : clave == "VDEF"  ? n->strValorDefecto
                                : n->strTag) = valor;
        else if (donde == "formato")
            a->strDescripcionEUS = valor;
        else
            f.strDescripcionCAS = valor;
        // A valid change in the same field as the bad text, in the campo rows. Finding it after
        // the save proves that one refused key does not stop the others.
        n->lnglongitud = 30;

        QVERIFY(!f.booGuardar(ruta));
        // The title is Campo also when a format or the file itself is at fault.
        QCOMPARE(recorder->titles(), QStringList{"Campo"});
        QCOMPARE(recorder->texts(), QStringList{mensaje});
        QVERIFY(!platform::fromAnsi(testsupport::readFile(ruta)).contains(valor));
        // The other keys are saved.
        clsFPFichero g;
        // The file must still load: a line break written raw would have split the value over two
        // lines.
        QVERIFY(g.booCargar(ruta));
        QCOMPARE(campo(formato(g, "A"), "N")->lnglongitud, 30);
    }

    // A file that cannot be written is no success either.
    void guardarSinCarpeta()
    {
        QTemporaryDir dir;
        const QString ruta = ini(dir.filePath("P.INI"), kFichero);
        platform::ScopedMessageRecorder recorder;
        clsFPFichero f;
        QVERIFY(f.booCargar(ruta));
        // The folder does not exist, so writing fails.
        QVERIFY(!f.booGuardar(dir.filePath("falta/P.INI")));
        QVERIFY(!recorder->texts().isEmpty());
        // The number of messages is left open, but each must have the same title. The first names
        // the file's own DES_CAS, so that key is tried before those of the formats.
        QCOMPARE(recorder->titles(), QStringList(recorder->texts().size(), "Campo"));
        QCOMPARE(recorder->texts().first(),
                 "El fichero de formatos no se puede guardar: no se ha podido escribir su "
                 "DES_CAS en el fichero '" +
                     dir.filePath("falta/P.INI") + "'.");
    }

    // A new file written from the loaded formats, against the golden text.
    void guardadoDeReferencia()
    {
        QTemporaryDir dir;
        const QString ruta = ini(dir.filePath("P.INI"), kFichero);
        platform::ScopedMessageRecorder recorder;
        clsFPFichero f;
        QVERIFY(f.booCargar(ruta));
        QVERIFY(f.booGuardar(dir.filePath("N.INI")));
        QCOMPARE(recorder->texts(), QStringList());
        // The raw bytes are compared, so the order of keys, the line ends and the encoding all
        // count. Adding or moving a key means renewing the golden file.
        QCOMPARE(testsupport::readFile(dir.filePath("N.INI")),
                 testsupport::readFile(datos("PERSONALIZADO.INI")));
    }

    void modificarCampo()
    {
        QTemporaryDir dir;
        const QString ruta = ini(dir.filePath("P.INI"), kFichero);
        platform::ScopedMessageRecorder recorder;
        clsFPFichero f;
        QVERIFY(f.booCargar(ruta));
        // A full replacement for TIPO, found by its name. Members not set here keep the defaults
        // of clsFPCampo and do not inherit from the old field.
        auto nuevo = std::make_shared<clsFPCampo>();
        nuevo->strNombre = "TIPO";
        nuevo->strTipo = "TXT";
        nuevo->lngPosicionInicial = 1;
        nuevo->lnglongitud = 40;
        QVERIFY(f.booModificarCampo("A", nuevo));
        auto a = formato(f, "A");
        // The new field takes the place of the old one instead of going to the end, so N stays
        // second.
        QCOMPARE(a->colCampos.keyAt(1), QStringLiteral("TIPO"));
        QCOMPARE(a->colCampos.keyAt(2), QStringLiteral("N"));
        // The collection keeps the object it was given, so caller and format share it from here
        // on.
        QCOMPARE(campo(a, "TIPO").get(), nuevo.get());
        // The format's length is worked out anew: TIPO now ends at 1 + 40 - 1 = 40, past the end
        // of N at 25.
        QCOMPARE(a->lnglongitud(), 40);
        clsFPFichero g;
        // booModificarCampo also writes the loaded file, without a call to booGuardar.
        QVERIFY(g.booCargar(ruta));
        QCOMPARE(campo(formato(g, "A"), "TIPO")->lnglongitud, 40);
        QCOMPARE(recorder->texts(), QStringList());
        auto otro = std::make_shared<clsFPCampo>();
        otro->strNombre = "NADA";
        // Only an existing field can be replaced: an unknown field or format is an error and adds
        // nothing.
        QVERIFY(!f.booModificarCampo("A", otro));
        QCOMPARE(recorder->texts().last(),
                 QStringLiteral("No se pudo encontrar el campo 'NADA' del formato 'A'."));
        QVERIFY(!f.booModificarCampo("Q", otro));
        QCOMPARE(recorder->texts().last(), QStringLiteral("No se pudo hallar el formato 'Q'."));
    }

    void importar()
    {
        QTemporaryDir dir;
        // X holds a key and fields of types NUM, CENT and NUM+-, Y holds a table, and Z is a plain
        // format. The fields of X follow one another: T at 1 to 2, N at 3 to 6, C at 7 to 12 and S
        // at 13 to 15, a length of 15.
        const QString ruta = escribirDefinicion(dir.path(), "F.TXT",
                                                {"X|-|T|TXT|2|X1|S", "X|3|N|NUM|4", "X|4|C|CENT|6",
                                                 "X|5|S|NUM+-|3|||||||OCULTO,", "Y|-|T|TXT|2|Y1|S",
                                                 "Y|TAB|G|2|1", "Y|-|A|TXT|1", "Z|-|T|TXT|1"});
        platform::ScopedMessageRecorder recorder;
        records::clsProcesadorFicheros motor;
        QVERIFY(motor.booFormatos_Cargar(ruta));
        clsFPFichero f;
        // Without a list all formats are tried. Y is left out with a message because of its table,
        // yet the result is true.
        QVERIFY(f.booImportarFormato(motor));
        QCOMPARE(recorder->texts(),
                 (QStringList{"No se puede importar el formato 'Y' ya que contiene tablas.",
                              "Campo de tipo no convertible 'NUM+-' , se asume TEXTO.\r\n Formato: "
                              "X\r\n Campo: S"}));
        // Z comes before X, and the message about Y before the one about X: the reverse of the
        // order in the definition.
        QCOMPARE(f.colFormatos.keyAt(1), QStringLiteral("Z"));
        QCOMPARE(f.colFormatos.keyAt(2), QStringLiteral("X"));
        auto x = formato(f, "X");
        // An imported format has no section number from a file, and its number stays 0.
        QCOMPARE(x->lngNumero, 0);
        QCOMPARE(campo(x, "T")->strValorDefecto, QStringLiteral("X1"));
        // A key field comes in as not modifiable.
        QVERIFY(campo(x, "T")->booClave && !campo(x, "T")->booModificable);
        QCOMPARE(campo(x, "N")->strTipo, QStringLiteral("NUM"));
        QCOMPARE(campo(x, "C")->strTipo, QStringLiteral("NUM"));
        QCOMPARE(campo(x, "C")->lngPosicionInicial, 7);
        QCOMPARE(campo(x, "S")->strTipo, QStringLiteral("TXT"));
        // The attribute OCULTO of the definition makes the imported field not importable.
        QVERIFY(!campo(x, "S")->booImportable);
        QCOMPARE(x->lnglongitud(), 15);
        // Twice: the names are taken.
        recorder->clear();
        runtime::Collection lista;
        lista.add(QStringLiteral("Z"));
        // The list limits the import to Z. That name is already in colFormatos, so the call fails
        // with a message.
        QVERIFY(!f.booImportarFormato(motor, &lista));
        QCOMPARE(recorder->titles(), QStringList{"Importar Formato"});
    }

    // Each fixed type as the import reads it.
    void importarTipos_data()
    {
        QTest::addColumn<QString>("fijo");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<bool>("aviso"); // the not-convertible message
        // Unsigned number types become NUM without a word. The signed ones, the decimal one and
        // NE+ become TXT, each with a message.
        QTest::newRow("TXT") << "TXT"
                             << "TXT" << false;
        QTest::newRow("NUM") << "NUM"
                             << "NUM" << false;
        QTest::newRow("CENT") << "CENT"
                              << "NUM" << false;
        QTest::newRow("FTO_CENT") << "FTO_CENT"
                                  << "NUM" << false;
        QTest::newRow("NUM+-") << "NUM+-"
                               << "TXT" << true;
        QTest::newRow("CENT+-") << "CENT+-"
                                << "TXT" << true;
        QTest::newRow("DEC3+-") << "DEC3+-"
                                << "TXT" << true;
        QTest::newRow("NE+") << "NE+"
                             << "TXT" << true;
    }

    void importarTipos()
    {
        QFETCH(QString, fijo);
        QFETCH(QString, tipo);
        QFETCH(bool, aviso);
        QTemporaryDir dir;
        // T is the key and C the field under test; its length of 4 is the same for all types.
        const QString ruta =
            escribirDefinicion(dir.path(), "F.TXT", {"X|-|T|TXT|2|X1|S", "X|-|C|" + fijo + "|4"});
        platform::ScopedMessageRecorder recorder;
        records::clsProcesadorFicheros motor;
        QVERIFY(motor.booFormatos_Cargar(ruta));
        clsFPFichero f;
        QVERIFY(f.booImportarFormato(motor));
        QCOMPARE(campo(formato(f, "X"), "C")->strTipo, tipo);
        QCOMPARE(recorder->texts(),
                 aviso ? QStringList{"Campo de tipo no convertible '" + fijo +
                                     "' , se asume TEXTO.\r\n Formato: X\r\n Campo: C"}
                       : QStringList());
    }
};

QZ_REGISTER_TEST(tst_clsFPFichero)
#include "tst_clsFPFichero.moc"
