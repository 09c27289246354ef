/*
 * Checks the shipped print layout files against the code that reads them. One test loads the page
 * definitions and follows each page to its background picture. The other gives the object manager
 * its definitions from the shipped text files, sets number and amount properties to their widest
 * values, and compares the printed texts with the width of the layout field that shares their key.
 * Both record message boxes, since a load that complains counts as a failure here.
 */
#include "ProgramaConstruido.h"
#include "TestRegistry.h"
#include "common/InterfazAlmacenamiento.h"
#include "objects/clsgestorObjetos.h"
#include "platform/CodePages.h"
#include "platform/Folders.h"
#include "platform/MessageService.h"
#include "printing/ClsProcesadorImpresion.h"
#include "printing/clsPagina.h"
#include "runtime/Currency.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>

using printing::ClsProcesadorImpresion;
using runtime::Collection;

namespace {

QString carpeta(const char *nombre)
{
    return testsupport::shippedFile(QStringLiteral("Vasquel/") + QLatin1String(nombre));
}

// Blank lines are dropped. A file that cannot be read gives an empty list, so callers cannot tell
// it from an empty file.
QStringList lineas(const QString &ruta)
{
    QString texto;
    if (!platform::readAnsiFile(ruta, texto))
        return {};
    QStringList r;
    for (const QString &l : texto.split(QRegularExpression("\r\n|\n|\r")))
        if (!l.trimmed().isEmpty())
            r << l;
    return r;
}

// The print module's object definitions from its two text files.
class DefinicionesEnTexto : public common::InterfazAlmacenamiento
{
public:
    // The two requests are told apart only by the number of fields asked for: one field means the
    // list of object names, any other count the property rows. Reading goes through lineas(), so
    // an unreadable file still returns true, with no rows.
    bool booRecuperarDatos(Collection &p_Campos, Collection &, Collection &, Collection &,
                           Collection &p_Datos) override
    {
        if (p_Campos.count() == 1) {
            for (const QString &l : lineas(carpeta("_PRN/OBJ_OBJ.TXT"))) {
                auto fila = runtime::newCollection();
                fila->add(l.trimmed());
                p_Datos.add(fila);
            }
            return true;
        }
        for (const QString &l : lineas(carpeta("_PRN/OBJ_PRO.TXT"))) {
            auto fila = runtime::newCollection();
            const QStringList c = l.split('|');
            // The row is built to the width of p_Campos: value(i) gives an empty string past the
            // last column, so a short line still yields a full row.
            for (int i = 0; i < p_Campos.count(); ++i)
                fila->add(c.value(i).trimmed());
            p_Datos.add(fila);
        }
        return true;
    }
};

} // namespace

class tst_FicherosImpresion : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The build puts them there: without them the build is broken.
        QVERIFY2(QFile::exists(carpeta("_PRN/DEF_IMP.TXT")),
                 "the program folder has no page layouts");
    }

    void cargaYFondos()
    {
        platform::ScopedMessageRecorder cajas;
        ClsProcesadorImpresion p;
        QVERIFY(p.booCargar(carpeta("_PRN/DEF_IMP.TXT")));
        QCOMPARE(cajas->texts(), QStringList{});
        QVERIFY(p.lngNumPaginas() > 0);
        for (const auto &pagina : p.colPaginas()) {
            const QString ruta =
                platform::findFileIgnoringCase(carpeta("_WMF"), pagina->strFichero);
            QVERIFY2(!ruta.isEmpty(), qPrintable(pagina->strCodigo + ": " + pagina->strFichero));
            const QImage img(ruta);
            QVERIFY2(!img.isNull(), qPrintable(ruta));
            // The resolution is what turns the picture's pixels into a size on paper, so a picture
            // without one is of no use as a background.
            QVERIFY(img.dotsPerMeterX() > 0);
            QVERIFY(!pagina->Campos.empty());
        }
    }

    // A number or an amount field holds the widest text its property can give.
    void anchoDeNumeros()
    {
        platform::ScopedMessageRecorder cajas;
        objects::clsgestorObjetos gestor;
        DefinicionesEnTexto definiciones;
        QVERIFY(gestor.booCargarGestorObjetos(definiciones));
        // Two value maps: every number at its widest positive, then negative value.
        Collection mapas[2];
        for (const QString &nombre : lineas(carpeta("_PRN/OBJ_OBJ.TXT"))) {
            for (int signo = 0; signo < 2; ++signo) {
                Collection valores;
                QVERIFY(gestor.booCrearObjeto(nombre.trimmed(), valores));
                Collection lista;
                gestor.ObtenerListaPropiedades(nombre.trimmed(), lista);
                for (const runtime::Variant &v : lista) {
                    const QString prop = v.toString();
                    const int digitos = gestor.lngNumero(nombre.trimmed(), prop);
                    const bool negativo =
                        signo == 1 && gestor.booAdmiteNegativo(nombre.trimmed(), prop);
                    const QString tipo = gestor.strTipoMemoria(nombre.trimmed(), prop);
                    if (tipo == "LNG" && digitos > 0) {
                        // Nine digits are the limit because 999999999 fits the 32-bit int handed
                        // to Variant and ten nines would not. With 5 digits n becomes 100000, then
                        // 99999; the negative is -(99999 / 10) = -9999, which leaves one place for
                        // the sign and is again 5 characters long.
                        qint64 n = 1;
                        for (int i = 0; i < qMin(digitos, 9); ++i)
                            n *= 10;
                        n -= 1;
                        if (negativo)
                            n = -(n / 10);
                        gestor.AsignarValor(nombre.trimmed(), prop, runtime::Variant(int(n)),
                                            valores);
                    } else if (tipo == "CUR" && digitos > 2) {
                        // Two of the digits are decimals: 10 digits give eight nines and ",99".
                        // For the negative, the minus sign replaces the first nine, so 99999999,99
                        // becomes -9999999,99 and the length stays the same.
                        QString texto(digitos - 2, QLatin1Char('9'));
                        texto += ",99";
                        if (negativo)
                            texto = "-" + texto.mid(1);
                        gestor.AsignarValor(nombre.trimmed(), prop,
                                            runtime::Variant(runtime::Variant(texto).toCurrency()),
                                            valores);
                    }
                }
                Collection mac;
                QVERIFY(gestor.booObtenerMAC_IMP(valores, nombre.trimmed(), mac));
                // Keys are read by position from 1. When several objects give the same key, the
                // first one stays.
                for (int i = 1; i <= mac.count(); ++i)
                    if (!mapas[signo].contains(mac.keyAt(i)))
                        mapas[signo].add(mac.item(i), mac.keyAt(i));
            }
        }
        QCOMPARE(cajas->texts(), QStringList{});
        ClsProcesadorImpresion p;
        QVERIFY(p.booCargar(carpeta("_PRN/DEF_IMP.TXT")));
        QStringList estrechos;
        for (const auto &pagina : p.colPaginas()) {
            for (const auto &campo : pagina->Campos) {
                if (campo->strTipo != "NUM" && campo->strTipo != "IMP")
                    continue;
                // The counter links a layout field to its value: counter 12 reads K_12. A key that
                // no object supplied is skipped.
                const QString clave = QStringLiteral("K_%1").arg(campo->lngContador);
                for (const Collection &m : mapas) {
                    if (!m.contains(clave))
                        continue;
                    const QString texto = m.item(clave).toString().trimmed();
                    if (texto.size() > campo->lngLongitud)
                        estrechos << QStringLiteral("%1 %2.%3: '%4' en %5")
                                         .arg(pagina->strCodigo, campo->strObjeto,
                                              campo->strPropiedad, texto)
                                         .arg(campo->lngLongitud);
                }
            }
        }
        // A property that admits no negative has the same text in both maps and would be listed
        // twice.
        estrechos.removeDuplicates();
        QVERIFY2(estrechos.isEmpty(), qPrintable(estrechos.join('\n')));
    }
};

QZ_REGISTER_TEST(tst_FicherosImpresion)
#include "tst_FicherosImpresion.moc"
