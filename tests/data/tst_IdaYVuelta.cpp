/*
 * Sends one sample declaration through the whole chain and compares it at each stage. One object
 * manager, loaded from the database, supplies the values that become six R lines and 39 box lines;
 * these pass through a Windows-1252 file and the host conversion and are parsed by a second
 * engine. The values then fill the instances of another manager, loaded from the print text files,
 * whose value map yields a single barcode record. That record is encoded as PDF417, read back,
 * decompressed and compared byte for byte with its source file. Both managers must be loaded in
 * initTestCase before the round trip runs.
 */
#include "../platform/pdf417/BarcodeReader.h"
#include "DatosPrograma.h"
#include "StormOracle.h"
#include "TestRegistry.h"

#include "database/clsInterfazAlmacDAO36.h"
#include "externals/clsPDF.h"
#include "general/FuncionesBasicas.h"
#include "objects/clsgestorObjetos.h"
#include "platform/CodePages.h"
#include "platform/MessageService.h"
#include "printservices/clsInterfazAlmac.h"
#include "records/clsProcesadorFicheros.h"
#include "runtime/Currency.h"

#include <QTemporaryDir>
#include <QTest>

using runtime::Collection;
using runtime::CollectionPtr;
using runtime::Currency;
using runtime::Variant;
namespace f = mainprogram::ficheros;

namespace {

QString prn(const char *nombre)
{
    return datos::prn(QString::fromLatin1(nombre));
}

// Expects plain decimal text with a point, as valorCasilla supplies; the result of the parse is
// not looked at.
Currency importe(const QString &texto)
{
    Currency c;
    runtime::Currency::parse(texto, c);
    return c;
}

// Boxes 1 to 11 and 34 hold whole numbers and travel as P00N0 lines, the other 27 hold amounts and
// travel as P00IM. Writer and reader both ask this function, so a box that arrives under the wrong
// format is noticed.
bool esCuenta(int n)
{
    return n <= 11 || n == 34;
}

// Pads to two digits, so box 7 is PARTIDA07 and box 12 is PARTIDA12.
QString casilla(int n)
{
    return QString("PARTIDA%1").arg(n, 2, 10, QLatin1Char('0'));
}

// Box values of a full declaration: counts, amounts, one negative.
Variant valorCasilla(int n)
{
    // Differs for each box, so two swapped counts would show: box 3 gives 21, box 34 gives 238.
    if (esCuenta(n))
        return Variant::longValue(n * 7);
    if (n == 38)
        return importe("-12.34");
    // 9999999999999 in hundredths, thirteen digits, which fills the IMPORTE field completely.
    if (n == 39)
        return importe("99999999999.99");
    // Box 12 gives 12 * 1234567 = 14814804 and decimals 12, so 14814804.12. Values differ from box
    // to box, and the decimals show whether hundredths survive.
    return importe(QString("%1.%2").arg(n * 1234567).arg(n % 100, 2, 10, QLatin1Char('0')));
}

// Keeps the order of the list, which matters because strCOL_FTO is given values by position and
// not by name.
CollectionPtr fila(const QStringList &valores)
{
    auto c = runtime::newCollection();
    for (const QString &v : valores)
        c->add(v);
    return c;
}

} // namespace

// A full declaration written to the data file with the shipped record formats by the
// main side's record engine, read back by the print side's, and its barcode record built
// with the print module's objects and formats, encoded, decoded and expanded again.
class tst_IdaYVuelta : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Same class with two sets of definitions: this one comes from the database, the next from the
    // print text files. They stay apart because the two sides name some data differently.
    objects::clsgestorObjetos m_principal;
    objects::clsgestorObjetos m_impresion;
    database::clsInterfazAlmacDAO36 m_bdl;

    // Used twice, as input in escribir() and as the expected result after reading back, so a value
    // changed here may also need a change in the host table of idaYVuelta.
    const QList<QPair<QString, QString>> m_declarante{
        {"NIF", "B12345674"},
        {"NOMBRE", QStringLiteral("Peña Ibáñez, José Ángel")},
        {"SIGLAS", "CL"},
        {"VIA", QStringLiteral("Camino de la Cañada")},
        {"PORTAL", "12"},
        {"LETRA", "B"},
        {"ESCALERA", "2"},
        {"PISO", "3"},
        {"MANO", "IZ"},
        {"MUNICIPIO", "VILLAMAR"},
        {"PROVINCIA", "KARVENIA"},
        {"CP", "19001"},
        {"TELEFONO", "944000000"},
        {"ACT_CLA", "1"},
        {"ACT_EPI", "1011"},
        {"ACT_PRAL", QStringLiteral("Fabricación")},
        {"ENTIDAD", "21"},
        {"SUCURSAL", "1"},
        {"DC", "5"},
        {"CUENTA", "123"}};

    // The data file lines of the declaration, as the main program writes them.
    QStringList escribir()
    {
        // Each instance has to be created by the manager before AsignarValor can fill it.
        auto declarante = runtime::newCollection();
        auto declaracion = runtime::newCollection();
        auto otros = runtime::newCollection();
        m_principal.booCrearObjeto("DECLARANTE", *declarante);
        m_principal.booCrearObjeto("DEC110", *declaracion);
        m_principal.booCrearObjeto("OTROS", *otros);
        for (const auto &v : m_declarante)
            m_principal.AsignarValor("DECLARANTE", v.first, v.second, *declarante);
        m_principal.AsignarValor("DEC110", "EJERCICIO", Variant::longValue(2004), *declaracion);
        m_principal.AsignarValor("DEC110", "PERIODO", QStringLiteral("1T"), *declaracion);
        m_principal.AsignarValor("DEC110", "CONTADOR", Variant::longValue(7), *declaracion);
        m_principal.AsignarValor("DEC110", "MODELO", QStringLiteral("110"), *declaracion);
        m_principal.AsignarValor("DEC110", "IDIOMA", QStringLiteral("C"), *declaracion);
        m_principal.AsignarValor("DEC110", "APLAZAMIENTO", QStringLiteral("N"), *declaracion);
        m_principal.AsignarValor("DEC110", "DEUDA", QStringLiteral("S"), *declaracion);
        m_principal.AsignarValor("DEC110", "COMPLEMENTARIA", QStringLiteral("S"), *declaracion);
        for (int n = 1; n <= 39; ++n)
            m_principal.AsignarValor("DEC110", casilla(n), valorCasilla(n), *declaracion);
        m_principal.AsignarValor("OTROS", "LOCALIDAD", QStringLiteral("VILLAMAR"), *otros);
        m_principal.AsignarValor("OTROS", "DIA", QStringLiteral("5"), *otros);
        m_principal.AsignarValor("OTROS", "MES", QStringLiteral("Marzo"), *otros);
        m_principal.AsignarValor("OTROS", "ANYO", QStringLiteral("2004"), *otros);
        m_principal.AsignarValor(
            "OTROS", "PIE_PAG",
            QStringLiteral("Domiciliación en la cuenta: 0021-0001-05-0000000123"), *otros);

        Collection mac;
        // The three objects add to one map, so every R record below is built from the same source
        // whichever object owns its fields. The chain stops at the first failure.
        const bool ok = m_principal.booObtenerMAC_FIC(*declaracion, "DEC110", mac) &&
                        m_principal.booObtenerMAC_FIC(*declarante, "DECLARANTE", mac) &&
                        m_principal.booObtenerMAC_FIC(*otros, "OTROS", mac);
        // An empty list is the failure signal of this function; the size check in idaYVuelta turns
        // it into a failed test.
        if (!ok)
            return {};
        records::clsProcesadorFicheros motor;
        motor.booFormatos_Cargar(prn(f::FORMATOS_ENTRADA));
        QStringList lineas;
        for (const char *r : {"R01", "R02", "R03", "R04", "R05", "R06"}) {
            lineas << motor.strMAC_FTO(r, mac);
            // Looked at after every line, so a rejected field stops the run at its own record and
            // no partial declaration is returned.
            if (!motor.colCamposRechazados().isEmpty())
                return {};
        }
        for (int n = 1; n <= 39; ++n) {
            const Variant v = valorCasilla(n);
            if (esCuenta(n)) {
                // Sign and size go in separate fields: box 3 becomes P00N0, 3, +, 21. A zero would
                // get "-", which still reads back as 0.
                const int valor = v.toLong();
                lineas << motor.strCOL_FTO(
                    "P00N0", *fila({"P00N0", QString::number(n), valor > 0 ? "+" : "-",
                                    QString::number(qAbs(valor))}));
            } else {
                // Currency keeps four decimals in its raw integer, so dividing by 100 leaves
                // hundredths: -12.34 is raw -123400, giving -1234, written as "-" and 1234. The
                // division is exact because the sample amounts have two decimals at most.
                const qint64 centimos = v.toCurrency().raw() / 100;
                lineas << motor.strCOL_FTO(
                    "P00IM", *fila({"P00IM", QString::number(n), centimos < 0 ? "-" : "+",
                                    QString::number(qAbs(centimos))}));
            }
            if (!motor.colCamposRechazados().isEmpty())
                return {};
        }
        return lineas;
    }

private Q_SLOTS:
    void initTestCase()
    {
        platform::ScopedMessageRecorder rec;
        // Works on a copy in the temporary directory, so the shipped database is not the one
        // opened.
        QVERIFY(m_bdl.booConectar(datos::copia(m_dir, datos::bdl()), false, true));
        QVERIFY(m_principal.booCargarGestorObjetos(m_bdl));
        printservices::clsInterfazAlmac almacen;
        // Both file names have to be set before the load. The store is local to this slot, so the
        // print manager must have what it needs from it when the slot ends.
        almacen.setStrFicheroObjetos(prn(f::OBJETOS_IMPRESION));
        almacen.setStrFicheroPropiedades(prn(f::PROPIEDADES_IMPRESION));
        QVERIFY(m_impresion.booCargarGestorObjetos(almacen));
        QCOMPARE(rec->texts(), QStringList());
    }

    void idaYVuelta()
    {
        platform::ScopedMessageRecorder rec;
        const QStringList escritas = escribir();
        // Six R lines and 39 box lines, 45 in all; the empty list of a failed escribir() is caught
        // here too.
        QCOMPARE(escritas.size(), 6 + 39);
        QCOMPARE(rec->texts(), QStringList());
        // Through the data file, in Windows-1252 with CR LF.
        const QString fichero = m_dir.filePath(f::FICHERO_DATOS);
        QVERIFY(platform::writeAnsiFile(fichero, escritas.join("\r\n") + "\r\n"));
        QString texto;
        QVERIFY(platform::readAnsiFile(fichero, texto));
        // The file ends in CR LF. Without removing it the split would yield a 46th, empty line,
        // which would go to the box branch and fail there.
        texto.chop(2);
        QStringList lineas = texto.split("\r\n");
        // The print module takes every line in the host character set before parsing it.
        for (QString &l : lineas)
            QVERIFY(general::FuncionesBasicas::booConvertir_Cadena_HOST(l));

        // The print side reads every R line into its objects' properties, every box line
        // by position.
        records::clsProcesadorFicheros lector;
        // A separate engine loads the formats again, so the reader can't lean on anything left
        // over from writing.
        QVERIFY(lector.booFormatos_Cargar(prn(f::FORMATOS_ENTRADA)));
        QHash<QString, QString> leidos;
        QHash<int, Variant> casillas;
        for (const QString &l : lineas) {
            Collection datos;
            // R lines come back as items that name object, property and value; the others come
            // back as bare values in field order.
            if (l.startsWith('R')) {
                QVERIFY(lector.booFTO_MAP(l, datos));
                for (const Variant &v : datos) {
                    const CollectionPtr item = v.toCollection();
                    // The key uses the print side's names, taken from the format. Trimming removes
                    // the blanks around a value so that it compares with the plain text.
                    leidos.insert(item->item("OBJETO").toString() + "." +
                                      item->item("PROPIEDAD").toString(),
                                  item->item("VALOR").toString().trimmed());
                }
                continue;
            }
            QVERIFY(lector.booFTO_COL(l, datos));
            // Format name, box number, sign and value, the same four that escribir() passed.
            QCOMPARE(datos.count(), 4);
            const int n = datos.item(2).toString().toInt();
            const QString signo = datos.item(3).toString();
            const qint64 valor = datos.item(4).toString().toLongLong();
            if (datos.item(1).toString() == "P00N0") {
                QVERIFY(esCuenta(n));
                casillas.insert(n, Variant::longValue(int(signo == "-" ? -valor : valor)));
            } else {
                QCOMPARE(datos.item(1).toString(), QStringLiteral("P00IM"));
                QVERIFY(!esCuenta(n));
                // Undoes the writer's division: "-" and 1234 give raw -123400, that is -12.34.
                casillas.insert(n, Currency::fromRaw((signo == "-" ? -valor : valor) * 100));
            }
        }
        QCOMPARE(rec->texts(), QStringList());
        // Expected texts where upper case alone may not be enough: the host conversion drops acute
        // accents but keeps the Ñ, so "Ibáñez" becomes "IBAÑEZ". Fields not listed fall back to
        // toUpper().
        const QHash<QString, QString> host{{"NOMBRE", QStringLiteral("PEÑA IBAÑEZ, JOSE ANGEL")},
                                           {"VIA", QStringLiteral("CAMINO DE LA CAÑADA")},
                                           {"ACT_PRAL", QStringLiteral("FABRICACION")}};
        for (const auto &v : m_declarante)
            QCOMPARE(leidos.value("DECLARANTE." + v.first),
                     host.value(v.first, v.second.toUpper()));
        QCOMPARE(leidos.value("DEC110.EJERCICIO"), QStringLiteral("2004"));
        QCOMPARE(leidos.value("DEC110.PERIODO"), QStringLiteral("1T"));
        QCOMPARE(leidos.value("OTROS.MODELO"), QStringLiteral("110"));
        // The print side has its own names: the 7 written as DEC110.CONTADOR arrives as
        // OTROS.REFERENCIA, just as DEC110.MODELO arrives as OTROS.MODELO.
        QCOMPARE(leidos.value("OTROS.REFERENCIA"), QStringLiteral("7"));
        QCOMPARE(leidos.value("OTROS.APLAZAM"), QStringLiteral("N"));
        QCOMPARE(leidos.value("OTROS.DEUDA"), QStringLiteral("S"));
        QCOMPARE(leidos.value("OTROS.COMPLEM"), QStringLiteral("S"));
        QCOMPARE(leidos.value("OTROS.LOCALIDAD"), QStringLiteral("VILLAMAR"));
        for (int n = 1; n <= 39; ++n)
            QCOMPARE(casillas.value(n), valorCasilla(n));

        // The print module's instances, filled as it fills them.
        Collection set;
        // Stored under the object's name, which is how asignar and the later steps find each
        // instance.
        for (const QString o : {"DECLARANTE", "DEC110", "OTROS", "XMLIMP"}) {
            auto instancia = runtime::newCollection();
            QVERIFY(m_impresion.booCrearObjeto(o, *instancia));
            set.add(instancia, o);
        }
        // Splits "OBJECT.PROPERTY" at the first point and passes on the manager's result, so each
        // caller can check it.
        auto asignar = [&](const QString &clave, const Variant &valor) {
            const QString o = clave.section('.', 0, 0), p = clave.section('.', 1);
            return m_impresion.AsignarValor(o, p, valor, *set.item(o).toCollection());
        };
        for (auto it = leidos.constBegin(); it != leidos.constEnd(); ++it) {
            // The file gives only text, so the value is turned into the type the print manager
            // declares: LNG through toInt(), BOO true for "S" or "X" and false otherwise, the rest
            // left as text. The hash has no fixed order, so no assignment may depend on another.
            const QString tipo =
                m_impresion.strTipoMemoria(it.key().section('.', 0, 0), it.key().section('.', 1));
            Variant v = it.value();
            if (tipo == "LNG")
                v = Variant::longValue(it.value().toInt());
            else if (tipo == "BOO")
                v = it.value() == "S" || it.value() == "X";
            QVERIFY2(asignar(it.key(), v), qPrintable(it.key()));
        }
        for (int n = 1; n <= 39; ++n)
            QVERIFY(asignar("DEC110." + casilla(n), casillas.value(n)));
        // These values are set by hand and not taken from the parsed lines; the result repeats box
        // 39, the largest amount.
        for (const auto &v :
             QList<QPair<QString, Variant>>{{"OTROS.PDF_RESULTADO", casillas.value(39)},
                                            {"OTROS.VERSION", "V1.0 2-2003"},
                                            {"OTROS.PERIODO_PDF", "1"},
                                            {"OTROS.PDF_TIPO_ENTRADA", "F"},
                                            {"OTROS.PDF_FEC_INGRESO_8", "20040305"},
                                            {"OTROS.PDF_TIPO_OPERACION", "3"},
                                            {"OTROS.PDF_ORIGEN_PDF", "2"},
                                            {"OTROS.PDF_ORIGEN_GRAB", "1"},
                                            {"OTROS.DAT_PDF", "P"},
                                            {"OTROS.LEID_PDF", "S"},
                                            {"OTROS.PDF_EJERCICIO_GF", "04"},
                                            {"OTROS.TELEFONO_PDF", Variant::longValue(944000000)}})
            QVERIFY2(asignar(v.first, v.second), qPrintable(v.first));

        // The barcode record from the file-form value map, as the print module builds it.
        Collection mac;
        for (const QString o : {"DECLARANTE", "DEC110", "OTROS"})
            QVERIFY(m_impresion.booObtenerMAC_FIC(*set.item(o).toCollection(), o, mac));
        QString clave;
        // Asks the manager for the key under which PDF_RESULTADO stands in the map, so that its
        // text can be replaced below.
        QVERIFY(m_impresion.booContador("OTROS", "PDF_RESULTADO", *set.item("OTROS").toCollection(),
                                        clave));
        // The point is taken out, so 99999999999.99 becomes 9999999999999. The old entry is
        // removed before the new text is added, as both use the same key.
        const QString resultado = mac.item(clave).toString().remove('.');
        mac.remove(clave);
        mac.add(resultado, clave);
        QVERIFY(m_impresion.booObtenerMAC_FIC(*set.item("XMLIMP").toCollection(), "XMLIMP", mac));
        auto tabla = runtime::newCollection();
        for (const QString o : {"DECLARANTE", "DEC110", "OTROS", "XMLIMP"})
            QVERIFY(m_impresion.booObtenerTablaPartidas(*set.item(o).toCollection(), o, *tabla));
        // One table collects the boxes of all four objects, and 39 rows means that none is missing
        // or repeated. It must be in the map before strMAC_FTO builds the record.
        QCOMPARE(tabla->count(), 39);
        mac.add(tabla, "TABLA_PARTIDAS");
        records::clsProcesadorFicheros pdf;
        QVERIFY(pdf.booFormatos_Cargar(prn(f::FORMATOS_PDF)));
        const QString registro = pdf.strMAC_FTO("PDF110", mac);
        QCOMPARE(pdf.colCamposRechazados(), QStringList());
        QCOMPARE(rec->texts(), QStringList());
        // The format name PDF110, then model 110, the NIF B12345674 and the year 2004, with no
        // separators.
        QVERIFY(registro.startsWith("PDF110110B123456742004"));
        QVERIFY(registro.contains("+9999999999999"));
        // Box number, sign and thirteen digits padded with zeros: -12.34 is 1234 hundredths.
        QVERIFY(registro.contains("38-0000000001234"));

        // One PDF417 block at the print module's settings, read back whole.
        const QString origen = m_dir.filePath(f::FICHERO_PDF);
        // The closing CR LF belongs to the encoded content, since the last comparison covers every
        // byte of this file.
        QVERIFY(platform::writeAnsiFile(origen, registro + "\r\n"));
        externals::clsPDF codigo;
        // All settings must precede booGenerar(). With one block as the maximum, the whole record
        // has to fit in a single symbol.
        codigo.setIntNum_Maximo_Bloques(1);
        codigo.setIntFormato(38);
        codigo.setStrNF_Origen(origen);
        QVERIFY2(codigo.booGenerar(), qPrintable(QString::number(codigo.intError())));
        QCOMPARE(codigo.intNum_Bloques(), qint16(1));
        // Blocks count from 1, so this is the only one.
        const barcode::Decoded leido = barcode::readPdf417(codigo.strNF_Bloque(1));
        QVERIFY(leido.ok);
        QByteArray expandido;
        // The symbol carries compressed bytes, so they are expanded before the comparison; 0 is
        // the success code.
        QCOMPARE(storm::decompress(leido.bytes, expandido), 0);
        QCOMPARE(expandido, datos::bytes(origen));
        QCOMPARE(rec->texts(), QStringList());
    }
};

QZ_REGISTER_TEST(tst_IdaYVuelta)
#include "tst_IdaYVuelta.moc"
