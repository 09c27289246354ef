/*
 * Checks the print definition files from two sides: raw text split into fields by small helpers,
 * and the same files loaded through the program's own classes. The first step fills m_objetos with
 * the object and property definitions and derives m_contadores, a map from counter number to
 * property name. Later tests only read these two, so they depend on that step but not on each
 * other. Each test that loads another file creates its own loader and usually requires that no
 * message was recorded meanwhile. Encoding and digest checks run the external commands iconv and
 * sha256sum, which must be on the path.
 */
#include "DatosPrograma.h"
#include "TestRegistry.h"

#include "filing/clsGestor_XML.h"
#include "objects/clsgestorObjetos.h"
#include "platform/CodePages.h"
#include "platform/MessageService.h"
#include "printing/ClsProcesadorImpresion.h"
#include "printing/clsCampoImpresion.h"
#include "printing/clsPagina.h"
#include "printservices/ClsGestorErrores.h"
#include "printservices/clsGestorMensajes.h"
#include "printservices/clsGestorParametros.h"
#include "printservices/clsInterfazAlmac.h"
#include "records/ClsCampo.h"
#include "records/clsProcesadorFicheros.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QTest>

using runtime::Collection;
using runtime::Variant;
namespace f = mainprogram::ficheros;

namespace {

QString prn(const char *nombre)
{
    return datos::prn(QString::fromLatin1(nombre));
}

// Pictures sit in a subfolder of the print folder. The name is appended exactly as given, so on a
// case-sensitive file system a layout that stores another case finds no picture.
QString wmf(const QString &nombre)
{
    return datos::programa(QString::fromLatin1(f::CARPETA_IMPRESION) + "/" +
                           QString::fromLatin1(f::CARPETA_IMAGENES) + "/" + nombre);
}

// Splits a whole definition file into its lines, decoded from the ANSI code page. It relies on the
// file ending with CR LF, which codificacion checks separately.
QStringList lineas(const char *nombre)
{
    QString texto;
    platform::readAnsiFile(prn(nombre), texto);
    // Drops the final CR LF; otherwise the split would add an empty last line, and callers that
    // index its fields directly would run past the end.
    texto.chop(2);
    return texto.split("\r\n");
}

// Unpacks the format's Variant collection into typed pointers, keeping its order, because formatos
// checks fields by position. Entries that do not hold a ClsCampo are skipped.
QList<std::shared_ptr<records::ClsCampo>> campos(const records::ClsFormato &formato)
{
    QList<std::shared_ptr<records::ClsCampo>> r;
    for (const Variant &v : formato.colCampos())
        if (auto c = v.objectAs<records::ClsCampo>())
            r << c;
    return r;
}

QStringList propiedades(const objects::clsgestorObjetos &g, const QString &objeto)
{
    Collection lista;
    g.ObtenerListaPropiedades(objeto, lista);
    QStringList r;
    for (const Variant &v : lista)
        r << v.toString();
    return r;
}

// Every message the print module asks for: code and type.
const QStringList kMensajes = [] {
    // Entries have the form code|type, such as 005|GRV. mensajes_data splits them again at the bar
    // and also uses the whole string as the row name, so a pair should appear once.
    QStringList r;
    for (const char *c :
         {"005", "006", "010", "012", "013", "023", "027", "051", "095", "106", "107",
          "108", "109", "110", "124", "125", "153", "154", "155", "156", "157", "158",
          "159", "163", "200", "203", "207", "208", "211", "212", "213"})
        r << QString("%1|GRV").arg(c);
    for (const char *c : {"094", "098", "099", "111", "112", "113", "114", "115", "116",
                          "117", "118", "119", "120", "121", "122", "123", "128", "129",
                          "130", "131", "201", "202", "204", "205", "206", "209", "210"})
        r << QString("%1|MEN").arg(c);
    // Adds twelve consecutive codes, 180|MEN to 191|MEN. No zero padding is needed because these
    // numbers already have three digits.
    for (int c = 180; c <= 191; ++c)
        r << QString("%1|MEN").arg(c);
    return r;
}();

} // namespace

// The print module's definition files and pictures as the build laid them out, read by
// the print module's own loaders, and their numbers against each other and the master
// counter table.
class tst_FicherosImpresion : public QObject
{
    Q_OBJECT

    objects::clsgestorObjetos m_objetos; // print module's definitions
    // Filled once in initTestCase. Properties with counter 0 are left out, so looking up 0 or an
    // unknown number gives an empty string, which then fails the name comparisons.
    QHash<int, QString> m_contadores;    // counter -> OBJECT.PROPERTY of OBJ_PRO

    // Collects the distinct counters found in one column of a file. Columns count from 1, and tipo
    // is the column that must equal valorTipo, with 0 meaning no filter. For example ("@", 6, 1,
    // "C") keeps lines whose first field is C and reads their sixth field, index 5.
    QSet<int> contadoresDe(const char *fichero, const QString &separador, int columna, int tipo,
                           const QString &valorTipo = QString())
    {
        QSet<int> r;
        for (const QString &l : lineas(fichero)) {
            const QStringList it = l.split(separador);
            if (tipo > 0 && it.value(tipo - 1).trimmed() != valorTipo)
                continue;
            // Empty, missing or non-numeric fields convert to 0 and are dropped, so 0 means that
            // the line names no counter.
            if (const int n = it.value(columna - 1).trimmed().toInt())
                r.insert(n);
        }
        return r;
    }

private Q_SLOTS:
    // Qt Test runs this before the other tests and skips them if it fails, so they can count on
    // both members being filled.
    void initTestCase()
    {
        // Must exist before the load starts, so that the check at the end sees messages raised
        // during it. A load that returns true but reports something still fails.
        platform::ScopedMessageRecorder rec;
        printservices::clsInterfazAlmac almacen;
        almacen.setStrFicheroObjetos(prn(f::OBJETOS_IMPRESION));
        almacen.setStrFicheroPropiedades(prn(f::PROPIEDADES_IMPRESION));
        QVERIFY(m_objetos.booCargarGestorObjetos(almacen));
        for (const QString o : {"DECLARANTE", "DEC110", "OTROS", "XMLIMP"})
            for (const QString &p : propiedades(m_objetos, o))
                if (const int n = m_objetos.lngContador(o, p)) {
                    // A counter has to identify one property across all four objects. Without this
                    // check a repeated number would silently replace the earlier entry in the map.
                    QVERIFY2(!m_contadores.contains(n), qPrintable(QString::number(n)));
                    m_contadores.insert(n, o + "." + p);
                }
        QCOMPARE(rec->texts(), QStringList());
    }

    // Windows-1252 with CR LF after every line, the last included, and no blank line.
    void codificacion_data()
    {
        QTest::addColumn<QString>("fichero");
        for (const char *n :
             {f::FORMATOS_ENTRADA, f::FORMATOS_ERRORES, f::FORMATOS_PDF, f::OBJETOS_IMPRESION,
              f::PROPIEDADES_IMPRESION, f::DEFINICION_IMPRESOS, f::MENSAJES_IMPRESION,
              f::PARAMETROS_ENTRADA, f::FORMATO_INTERNET_110})
            QTest::newRow(n) << prn(n);
    }
    void codificacion()
    {
        QFETCH(QString, fichero);
        const QByteArray b = datos::bytes(fichero);
        QVERIFY(b.size() > 10);
        QVERIFY(b.endsWith("\r\n"));
        // Comparing counts catches stray line ends: a lone LF raises the first count but not the
        // count of pairs. The next check does the same for a lone CR.
        QCOMPARE(b.count('\n'), b.count("\r\n"));
        QCOMPARE(b.count('\r'), b.count("\r\n"));
        QVERIFY(!b.contains("\r\n\r\n"));
        QVERIFY(!b.contains('\t'));
        // Bytes that Windows-1252 leaves undefined make the conversion stop with a non-zero exit
        // code. The converted text itself is not used.
        QProcess iconv;
        iconv.start("iconv", {"-f", "WINDOWS-1252", "-t", "UTF-8", fichero});
        QVERIFY(iconv.waitForFinished());
        QCOMPARE(iconv.exitCode(), 0);
    }

    void objetos_data()
    {
        QTest::addColumn<QString>("objeto");
        QTest::addColumn<QStringList>("requeridas"); // property:type
        QTest::newRow("DECLARANTE")
            << "DECLARANTE" << QStringList{"NIF:STR",  "NOMBRE:STR", "TELEFONO:STR", "LETRA:STR",
                                           "PISO:STR", "MANO:STR",   "ENTIDAD:STR",  "SUCURSAL:STR",
                                           "DC:STR",   "CUENTA:STR", "ACT_CLA:STR",  "ACT_EPI:STR"};
        QStringList dec{"EJERCICIO:LNG", "PERIODO:STR", "IDIOMA:STR"};
        // Boxes 1 to 11 and 34 are whole numbers, the rest amounts. The number is padded to two
        // digits, so 1 gives PARTIDA01:LNG, 12 gives PARTIDA12:CUR and 34 gives PARTIDA34:LNG.
        for (int n = 1; n <= 39; ++n)
            dec << QString("PARTIDA%1:%2")
                       .arg(n, 2, 10, QLatin1Char('0'))
                       .arg(n <= 11 || n == 34 ? "LNG" : "CUR");
        QTest::newRow("DEC110") << "DEC110" << dec;
        QTest::newRow("OTROS") << "OTROS"
                               << QStringList{"MODELO:STR",
                                              "REFERENCIA:STR",
                                              "APLAZAM:BOO",
                                              "DEUDA:BOO",
                                              "COMPLEM:BOO",
                                              "DIA:STR",
                                              "MES:STR",
                                              "ANYO:STR",
                                              "LOCALIDAD:STR",
                                              "PIE_PAG:STR",
                                              "EJEMPLAR:STR",
                                              "PDF_BMP_01:STR",
                                              "VERSION:STR",
                                              "PDF_TIPO_ENTRADA:STR",
                                              "PDF_FEC_INGRESO_8:STR",
                                              "PDF_FEC_INGRESO_6:STR",
                                              "PDF_RESULTADO:CUR",
                                              "PDF_TIPO_OPERACION:STR",
                                              "PDF_ORIGEN_PDF:STR",
                                              "PDF_ORIGEN_GRAB:STR",
                                              "DAT_PDF:STR",
                                              "LEID_PDF:STR",
                                              "PDF_EJERCICIO_GF:STR",
                                              "PDF_CAJA:STR",
                                              "TELEFONO_PDF:LNG",
                                              "IMP_FECHA:STR",
                                              "IMP_LIT_PERIODO:STR",
                                              "PERIODO_PDF:STR",
                                              "IMP_LIT_APLA_DEUDA:STR",
                                              "DEC_COMPLEMENTARIA:STR",
                                              "DOMIC:STR",
                                              "XML_IMP_TOT:STR",
                                              "XML_RDO_XML:LNG"};
        QTest::newRow("XMLIMP") << "XMLIMP"
                                << QStringList{"XML_ELEM:STR",
                                               "XML_FP:LNG",
                                               "XML_EPIGRAFE:STR",
                                               "XML_FORMA_PAGO:STR",
                                               "XML_MODELO:STR",
                                               "XML_PERIODO:STR",
                                               "XML_NIF:STR",
                                               "XML_NOMBRE:STR",
                                               "XML_COD_PERIODO:STR",
                                               "XML_ORIGEN:STR",
                                               "XML_TIPO_RESULTADO:STR",
                                               "XML_RESULTADO:STR",
                                               "XML_VERSION:STR",
                                               "XML_EJERCICIO:LNG",
                                               "XML_NUMERACION:LNG",
                                               "XML_FIC_NOM:STR",
                                               "XML_NOM_FIC_AJUSTADO:STR",
                                               "XML_FIC_FECHA:STR",
                                               "XML_FIC_TAM:STR",
                                               "XML_NUM_DEC:LNG"};
    }
    // The required list is a minimum: extra properties are allowed, but they must still pass the
    // description, box and number checks in the second loop.
    void objetos()
    {
        QFETCH(QString, objeto);
        QFETCH(QStringList, requeridas);
        platform::ScopedMessageRecorder rec;
        const QStringList props = propiedades(m_objetos, objeto);
        for (const QString &r : requeridas) {
            // Splits an entry at the colon: NIF:STR gives the property NIF and the expected memory
            // type STR.
            const QString p = r.section(':', 0, 0);
            QVERIFY2(props.contains(p), qPrintable(p));
            QCOMPARE(m_objetos.strTipoMemoria(objeto, p), r.section(':', 1));
        }
        for (const QString &p : props) {
            QVERIFY(!m_objetos.strDescripcion(objeto, p, "C").isEmpty());
            QVERIFY(!m_objetos.strDescripcion(objeto, p, "E").isEmpty());
            // Boxes on DEC110 only, each of the kind its lines have.
            const int partida = m_objetos.lngPartida(objeto, p);
            // Checks both directions at once: a PARTIDA property of DEC110 without a box number
            // fails, and so does any other property that has one.
            QCOMPARE(partida != 0, objeto == "DEC110" && p.startsWith("PARTIDA"));
            if (partida)
                QCOMPARE(m_objetos.strTipoExterno(objeto, p),
                         m_objetos.strTipoMemoria(objeto, p) == "LNG" ? QString("P00N0")
                                                                      : QString("P00IM"));
            if (m_objetos.strTipoDato(objeto, p) == "IMPORTE")
                QCOMPARE(m_objetos.lngNumero(objeto, p), 13);
        }
        QCOMPARE(rec->texts(), QStringList());
    }

    // OBJ_PRO counters are the master table's print data.
    void contadoresMaestros()
    {
        // Whole maps are compared, so the test fails for a counter present on one side only and
        // also for one that points to a different property. Master entries with an empty print
        // name are left out of the expected map.
        QHash<int, QString> esperado;
        for (const datos::Contador &c : datos::contadores())
            if (!c.impresion.isEmpty())
                esperado.insert(c.numero, c.impresion);
        QCOMPARE(m_contadores, esperado);
    }

    // Every counter the layouts, the filing format and the barcode format name is an
    // OBJ_PRO counter; pages 02-04 use only XMLIMP data.
    void referencias()
    {
        // Each file keeps its counter in a different column, and the print layout is the only one
        // filtered by line type.
        const QSet<int> pdf = contadoresDe(f::FORMATOS_PDF, "|", 2, 0);
        const QSet<int> xml = contadoresDe(f::FORMATO_INTERNET_110, "|", 3, 0);
        const QSet<int> imp = contadoresDe(f::DEFINICION_IMPRESOS, "@", 6, 1, "C");
        // Minimum sizes keep the loops below from passing on nothing, as they would if a wrong
        // separator or column produced empty sets.
        QVERIFY(pdf.size() > 10 && xml.size() > 60 && imp.size() > 60);
        for (const QSet<int> &s : {pdf, xml, imp})
            for (int n : s)
                QVERIFY2(m_contadores.contains(n), qPrintable(QString::number(n)));
        for (const QString &l : lineas(f::DEFINICION_IMPRESOS)) {
            const QStringList it = l.split('@');
            // Index 5 is the same sixth column read above. A C line whose second field does not
            // end in 01 must resolve to an XMLIMP property; an unknown counter gives an empty name
            // and fails too.
            if (it[0] == "C" && !it[1].endsWith("01"))
                QVERIFY2(m_contadores.value(it[5].toInt()).startsWith("XMLIMP."), qPrintable(l));
        }
        // The filing header holds only the batch header's data.
        for (const QString &l : lineas(f::FORMATO_INTERNET_110)) {
            const QStringList it = l.split('|');
            // Header lines whose third field is empty, zero or not a number name no counter and
            // are passed over.
            if (it[0] == "R0" && it[2].toInt())
                QVERIFY(QSet<QString>({"XMLIMP.XML_MODELO", "XMLIMP.XML_EJERCICIO",
                                       "XMLIMP.XML_COD_PERIODO", "XMLIMP.XML_ORIGEN"})
                            .contains(m_contadores.value(it[2].toInt())));
        }
    }

    // Record formats: F_ENT's print side names OBJ_PRO properties; the errors and barcode
    // formats hold the fields their writers fill.
    void formatos()
    {
        platform::ScopedMessageRecorder rec;
        records::clsProcesadorFicheros ent, log, pdf;
        QVERIFY(ent.booFormatos_Cargar(prn(f::FORMATOS_ENTRADA)));
        QVERIFY(log.booFormatos_Cargar(prn(f::FORMATOS_ERRORES)));
        QVERIFY(pdf.booFormatos_Cargar(prn(f::FORMATOS_PDF)));
        printservices::ClsGestorErrores errores;
        QVERIFY(errores.booInicializar(prn(f::FORMATOS_ERRORES)));
        QCOMPARE(rec->texts(), QStringList());

        // This collection is indexed from 1, so the loop runs up to and including the count.
        // Fields with no object name are not tied to a property and are skipped.
        for (int i = 1; i <= ent.colFormatos().count(); ++i)
            for (const auto &c : campos(*ent.colFormatos().item(i).objectAs<records::ClsFormato>()))
                if (!c->strObjeto().isEmpty()) {
                    QVERIFY2(propiedades(m_objetos, c->strObjeto()).contains(c->strPropiedad()),
                             qPrintable(c->strObjeto() + "." + c->strPropiedad()));
                    QVERIFY(!m_objetos.strTipoMemoria(c->strObjeto(), c->strPropiedad()).isEmpty());
                }

        QCOMPARE(log.colFormatos().count(), 1);
        // The nine fields are checked by position from 0, so inserting or moving one in the ERROR
        // format breaks this test even if the names stay the same.
        const auto error = campos(*log.formato("ERROR"));
        QCOMPARE(error.size(), 9);
        QCOMPARE(error[6]->strNombreCampo(), QStringLiteral("TIPO_ERROR"));
        QVERIFY(error[6]->intLongCampo() >= 5);
        QCOMPARE(error[8]->strNombreCampo(), QStringLiteral("DESCRIPCION_ERROR"));
        QVERIFY(error[2]->intLongCampo() >= 11); // REFERENCIA holds "-----------"

        QCOMPARE(pdf.colFormatos().count(), 1);
        QVERIFY(pdf.formato("PDF110")->tabla("TABLA_PARTIDAS"));
        QVERIFY(pdf.formato("PDF110")->booExisteCampo("PARTIDA", "TABLA_PARTIDAS"));
        QVERIFY(pdf.formato("PDF110")->booExisteCampo("VALOR", "TABLA_PARTIDAS"));
        // One row per box, matching the 39 PARTIDA properties that objetos requires of DEC110.
        QCOMPARE(pdf.lngNumFilasTabla("PDF110", "TABLA_PARTIDAS"), 39);
    }

    void mensajes_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("tipo");
        for (const QString &m : kMensajes)
            QTest::newRow(qPrintable(m)) << m.section('|', 0, 0) << m.section('|', 1);
    }
    void mensajes()
    {
        QFETCH(QString, codigo);
        QFETCH(QString, tipo);
        platform::ScopedMessageRecorder rec;
        printservices::clsGestorMensajes mensajes;
        mensajes.setStrFicheroMensajes(prn(f::MENSAJES_IMPRESION));
        QVERIFY(mensajes.booCargarTabla());
        const QString cas = mensajes.strMensaje(codigo, tipo, "C");
        const QString eus = mensajes.strMensaje(codigo, tipo, "E");
        QVERIFY(!cas.isEmpty());
        QVERIFY(!eus.isEmpty());
        // Both languages must differ, which catches a text copied across without translation. A
        // message that is legitimately identical in both would fail here.
        QVERIFY(cas != eus);
        // Text comparison works as a numeric range because the codes all have three digits. It
        // selects 128, 129, 130 and 131, whose texts may have at most 16 characters in either
        // language.
        if (codigo >= "128" && codigo <= "131")
            QVERIFY(cas.size() <= 16 && eus.size() <= 16);
        QCOMPARE(rec->texts(), QStringList());
    }

    void parametros()
    {
        platform::ScopedMessageRecorder rec;
        printservices::clsGestorParametros parametros;
        QVERIFY(parametros.booCargar_FicConfiguracion(prn(f::PARAMETROS_ENTRADA)));
        QCOMPARE(rec->texts(), QStringList());
        QStringList nombres;
        // Lines are read raw as well as loaded, because the checks depend on field positions: 0,
        // 2, 4 and, for TIPO_CARACTERES, 7. Each line therefore needs at least five fields.
        for (const QString &l : lineas(f::PARAMETROS_ENTRADA)) {
            const QStringList it = l.split('|');
            QCOMPARE(it[2], QStringLiteral("Parametros"));
            nombres << it[4];
            if (it[4] == "COP_INT" || it[4] == "COP_ADM" || it[4] == "F_INTERNET")
                QCOMPARE(it[0], QStringLiteral("N"));
            if (it[4] == "TIPO_CARACTERES")
                QVERIFY(it[7] != "ASCII" && !it[7].isEmpty());
        }
        // The comparison covers order as well as content, so adding, removing or moving a
        // parameter line means changing this list.
        QCOMPARE(nombres, (QStringList{"F_DATOS", "F_ERRORES", "F_INTERNET", "COP_INT", "COP_ADM",
                                       "IMPRESORA", "IDIOMA", "TIPO_CARACTERES"}));
    }

    void formatoInternet()
    {
        platform::ScopedMessageRecorder rec;
        filing::clsGestor_XML xml;
        QVERIFY(xml.booCargarFormato(prn(f::FORMATO_INTERNET_110)));
        QCOMPARE(rec->texts(), QStringList());
        const QStringList secciones = xml.seccionesCargadas();
        // Sections are compared as sets, so their order in the file does not matter here, unlike
        // the order of the elements inside RC and RP below.
        QCOMPARE(QSet<QString>(secciones.begin(), secciones.end()),
                 (QSet<QString>{"R0", "RI", "RP", "RC"}));
        QStringList rc;
        for (const auto &e : *xml.seccion("RC"))
            rc << e.strNombre;
        QCOMPARE(rc, (QStringList{"FCREAC", "HCREAC", "HASH"}));
        // One element per box, named by its number.
        const auto *rp = xml.seccion("RP");
        // Comes before the loop because at() needs a valid index; on a mismatch the test returns
        // here.
        QCOMPARE(rp->size(), 39);
        for (int n = 1; n <= 39; ++n) {
            // Element n sits at index n - 1. For n = 7, index 6 must be named 07 and its counter
            // must lead through m_contadores to DEC110.PARTIDA07.
            QCOMPARE(rp->at(n - 1).strNombre, QString("%1").arg(n, 2, 10, QLatin1Char('0')));
            QCOMPARE(m_contadores.value(rp->at(n - 1).lngContador),
                     QString("DEC110.PARTIDA%1").arg(n, 2, 10, QLatin1Char('0')));
        }
    }

    // Pages model + 01 to 04 for both models, each with its picture under the exact name
    // the layout stores, at the true size of an A4 sheet.
    void impresos()
    {
        platform::ScopedMessageRecorder rec;
        printing::ClsProcesadorImpresion impresion;
        QVERIFY(impresion.booCargar(prn(f::DEFINICION_IMPRESOS)));
        QCOMPARE(rec->texts(), QStringList());
        QStringList codigos;
        for (const auto &p : impresion.colPaginas()) {
            codigos << p->strCodigo;
            const QImage imagen(wmf(p->strFichero));
            // Also protects the size calculation below, since a null image has no usable width or
            // resolution.
            QVERIFY2(!imagen.isNull(), qPrintable(p->strFichero));
            QCOMPARE(p->strFichero, p->strFichero.toUpper());
            // Pixels divided by dots per millimetre give millimetres. A picture 2480 pixels wide
            // at 11811 dots per metre measures 2480 / 11.811, about 210, so a wrong resolution
            // fails as surely as a wrong pixel size.
            const double ancho = imagen.width() / (imagen.dotsPerMeterX() / 1000.0);
            const double alto = imagen.height() / (imagen.dotsPerMeterY() / 1000.0);
            QVERIFY2(qAbs(ancho - 210) < 1 && qAbs(alto - 297) < 1, qPrintable(p->strFichero));
            for (const auto &c : p->Campos) {
                QVERIFY(c->lngPx >= 0 && c->lngPy >= 0);
                // Reserves 96 units per character and requires the field to end before 11906, the
                // A4 width at 1440 units per inch. A field at 10000 with length 19 ends at 11824
                // and passes; with length 20 it reaches 11920 and fails.
                QVERIFY2(c->lngPx + c->lngLongitud * 96 < 11906 && c->lngPy < 16000,
                         qPrintable(p->strCodigo + " " + c->strDescripcion));
            }
        }
        QCOMPARE(codigos, (QStringList{"11001", "11002", "11003", "11004", "11101", "11102",
                                       "11103", "11104"}));
    }

    // The manifest lists every definition file of the folder with its size and digest, as
    // stat and sha256sum find them (the shipped files end every line with CR LF).
    void huellas()
    {
        QString texto;
        QVERIFY(platform::readAnsiFile(prn(f::HUELLAS_DEFINICIONES), texto));
        QStringList nombres;
        // Skipping empty parts removes the piece after the final CR LF, so each remaining line
        // must have exactly three fields: name, size and digest.
        for (const QString &l : texto.split("\r\n", Qt::SkipEmptyParts)) {
            const QStringList it = l.split('|');
            QCOMPARE(it.size(), 3);
            nombres << it[0];
            const QString fichero = prn(qPrintable(it[0]));
            QCOMPARE(it[1].toLongLong(), QFileInfo(fichero).size());
            QProcess sha;
            sha.start("sha256sum", {fichero});
            QVERIFY(sha.waitForFinished());
            // sha256sum prints 64 hexadecimal digits followed by the file name, so only the digits
            // are kept. They are lower case, and the manifest has to match that.
            QCOMPARE(it[2], QString::fromLatin1(sha.readAllStandardOutput().left(64)));
        }
        // Both lists must be in the same order to compare equal; the folder is listed by name, so
        // the manifest may list its files in any order.
        nombres.sort();
        QStringList enCarpeta = QDir(QFileInfo(prn(f::FORMATOS_ENTRADA)).path())
                                    .entryList(QDir::Files | QDir::Hidden, QDir::Name);
        // The manifest cannot hold its own digest, so it is taken out of the folder list. Any
        // other file there, hidden ones included, must be listed or the comparison fails.
        enCarpeta.removeAll(QString::fromLatin1(f::HUELLAS_DEFINICIONES));
        QCOMPARE(nombres, enCarpeta);
    }

    // The test marking: mostly white, within the area it is drawn four times in; the icon.
    void marcaEIcono()
    {
        const QImage marca(wmf(QString::fromLatin1(f::MARCA_PRUEBAS)));
        QVERIFY(!marca.isNull());
        QVERIFY(marca.width() / (marca.dotsPerMeterX() / 0.0254) * 1440 <= 7900);
        QVERIFY(marca.height() / (marca.dotsPerMeterY() / 0.0254) * 1440 <= 5000);
        qint64 blancos = 0;
        // Each comparison adds 1 or 0, and only fully opaque pure white counts; a nearly white
        // pixel does not.
        for (int y = 0; y < marca.height(); ++y)
            for (int x = 0; x < marca.width(); ++x)
                blancos += marca.pixel(x, y) == qRgb(255, 255, 255);
        // More than 80 percent must be white, yet not all of it, so a blank picture fails. At 100
        // by 100 pixels, 8001 to 9999 white ones pass. The cast makes the product 64-bit before it
        // is multiplied by 8.
        QVERIFY(blancos > qint64(marca.width()) * marca.height() * 8 / 10);
        QVERIFY(blancos < qint64(marca.width()) * marca.height());
        // The icon lies directly in the print folder, not in the pictures subfolder, so wmf cannot
        // build its path.
        const QImage icono(datos::programa(QString::fromLatin1(f::CARPETA_IMPRESION) + "/" +
                                           QString::fromLatin1(f::ICONO_PROGRESO)));
        QVERIFY(!icono.isNull());
        QCOMPARE(icono.size(), QSize(32, 32));
    }
};

QZ_REGISTER_TEST(tst_FicherosImpresion)
#include "tst_FicherosImpresion.moc"
