/*
 * Loads one record-format file and checks it three ways: as raw bytes, as a parsed set of formats,
 * and against the counters and properties of the definitions database. The format and counter
 * checks share the engine that initTestCase fills, while the byte check reads the file itself. The
 * counter check joins three sources on the counter number: the fields of the formats, the table
 * from datos::contadores() and the numbers the object manager reports.
 */
#include "DatosPrograma.h"
#include "TestRegistry.h"

#include "database/clsInterfazAlmacDAO36.h"
#include "objects/clsgestorObjetos.h"
#include "platform/MessageService.h"
#include "records/ClsCampo.h"
#include "records/clsProcesadorFicheros.h"

#include <QProcess>
#include <QTest>

using runtime::Collection;
using runtime::Variant;

namespace {

// Gives the tests a typed list they can index from 0. An element that is not a ClsCampo is dropped
// without notice, so list positions follow the collection only while it holds nothing else.
QList<std::shared_ptr<records::ClsCampo>> campos(const records::ClsFormato &f)
{
    QList<std::shared_ptr<records::ClsCampo>> r;
    for (const Variant &v : f.colCampos())
        if (auto c = v.objectAs<records::ClsCampo>())
            r << c;
    return r;
}

} // namespace

// The record formats the main program writes the data file with, and the print module
// reads it with.
class tst_FormatosEntrada : public QObject
{
    Q_OBJECT

    QString m_fichero = datos::prn(mainprogram::ficheros::FORMATOS_ENTRADA);
    records::clsProcesadorFicheros m_motor;

private Q_SLOTS:
    // Qt Test runs this first and skips the other slots if it fails. The recorder must exist
    // before the load, so that a load returning true but raising a message still fails.
    void initTestCase()
    {
        platform::ScopedMessageRecorder rec;
        QVERIFY(m_motor.booFormatos_Cargar(m_fichero));
        QCOMPARE(rec->texts(), QStringList());
    }

    // Windows-1252, CR LF after every line, the last one included, and no blank line.
    void codificacion()
    {
        const QByteArray b = datos::bytes(m_fichero);
        QVERIFY(b.endsWith("\r\n"));
        // Equal counts mean that no LF stands without its CR, and the next check does the same for
        // CR. For example "a\r\nb\n" has two LF but one pair, and fails.
        QCOMPARE(b.count('\n'), b.count("\r\n"));
        QCOMPARE(b.count('\r'), b.count("\r\n"));
        QVERIFY(!b.contains("\r\n\r\n"));
        QVERIFY(b.contains("\xf3")); // ó
        QProcess iconv;
        // Needs the iconv program on the path. The exit code shows that the bytes convert, and the
        // word looked for below shows that they convert to the right letters.
        iconv.start("iconv", {"-f", "WINDOWS-1252", "-t", "UTF-8", m_fichero});
        QVERIFY(iconv.waitForFinished());
        QCOMPARE(iconv.exitCode(), 0);
        QVERIFY(QString::fromUtf8(iconv.readAllStandardOutput())
                    .contains(QStringLiteral("identificación")));
    }

    void formatos()
    {
        QStringList nombres;
        // The collection counts from 1. Names are compared by position, so a new, missing or
        // reordered format fails here.
        for (int i = 1; i <= m_motor.colFormatos().count(); ++i)
            nombres << m_motor.colFormatos().keyAt(i);
        QCOMPARE(nombres, (QStringList{"R01", "R02", "R03", "R04", "R05", "R06", "P00IM", "P00N0",
                                       "P00P2"}));
        for (const QString &n : nombres) {
            const auto f = m_motor.formato(n);
            const auto c = campos(*f);
            // The first field names the format and identifies it.
            QCOMPARE(c.first()->strNombreCampo(), QStringLiteral("TIPO_REG"));
            QCOMPARE(c.first()->strCampoCiego(), n);
            QVERIFY(c.first()->booDefineTipo());
            for (int i = 1; i < c.size(); ++i)
                QVERIFY2(!c[i]->booDefineTipo(), qPrintable(n + "." + c[i]->strNombreCampo()));
        }
        QVERIFY(m_motor.formato("R04")->campo("REFERENCIA"));
        // Box lines: number, sign and value, nothing after the value.
        QCOMPARE(m_motor.lngLongitudCampo("P00IM", "", "IMPORTE"), 13);
        // Nine digits stay below 1000000000, so a count of this width fits a 32-bit integer.
        QCOMPARE(m_motor.lngLongitudCampo("P00N0", "", "VALOR"), 9);
        QCOMPARE(campos(*m_motor.formato("P00IM")).last()->strNombreCampo(),
                 QStringLiteral("IMPORTE"));
        QCOMPARE(campos(*m_motor.formato("P00N0")).last()->strNombreCampo(),
                 QStringLiteral("VALOR"));
    }

    // Column 2 is the main program's counter of the datum, columns 10-11 the print module's
    // object and property, both as the master counter table pairs them; the field holds the
    // longest text the property keeps.
    void contadores()
    {
        database::clsInterfazAlmacDAO36 bd;
        objects::clsgestorObjetos objetos;
        platform::ScopedMessageRecorder rec;
        QTemporaryDir tmp;
        QVERIFY(bd.booConectar(datos::copia(tmp, datos::bdl()), false, true));
        QVERIFY(objetos.booCargarGestorObjetos(bd));
        QHash<int, datos::Contador> tabla;
        for (const datos::Contador &c : datos::contadores())
            tabla.insert(c.numero, c);
        // Inverse of lngContador: number to "OBJECT.PROPERTY". Properties whose counter is 0 are
        // left out.
        QHash<int, QString> porContador;
        for (const QString o : {"DECLARANTE", "DEC110", "OTROS"}) {
            Collection props;
            objetos.ObtenerListaPropiedades(o, props);
            for (const Variant &p : props)
                if (const int n = objetos.lngContador(o, p.toString()))
                    porContador.insert(n, o + "." + p.toString());
        }
        int conContador = 0;
        for (int i = 1; i <= m_motor.colFormatos().count(); ++i) {
            const auto f = m_motor.colFormatos().item(i).objectAs<records::ClsFormato>();
            for (const auto &c : campos(*f)) {
                const QString campo = f->strNombre() + "." + c->strNombreCampo();
                // Counter 0 marks a field tied to no datum, so it may not name a print object
                // either.
                if (c->lngContador() == 0) {
                    QVERIFY2(c->strObjeto().isEmpty(), qPrintable(campo));
                    continue;
                }
                ++conContador;
                // Must come before value(), which returns a default entry for an unknown number
                // and would hide the real cause behind a comparison with empty names.
                QVERIFY2(tabla.contains(c->lngContador()), qPrintable(campo));
                const datos::Contador &t = tabla.value(c->lngContador());
                QCOMPARE(porContador.value(c->lngContador()), t.principal);
                QCOMPARE(c->strObjeto() + "." + c->strPropiedad(), t.impresion);
                const QString obj = t.principal.section('.', 0, 0);
                const QString prop = t.principal.section('.', 1);
                if (objetos.strTipoMemoria(obj, prop) == "STR") {
                    QCOMPARE(c->strTipoCampo(), QStringLiteral("TXT"));
                    // For STR properties lngNumero is taken as the text length: a property of 30
                    // needs a field of 30 or more.
                    QVERIFY2(c->intLongCampo() >= objetos.lngNumero(obj, prop), qPrintable(campo));
                }
            }
        }
        // Without this floor the loop would also pass if every field had counter 0.
        QVERIFY(conContador >= 30);
        QCOMPARE(rec->texts(), QStringList());
    }
};

QZ_REGISTER_TEST(tst_FormatosEntrada)
#include "tst_FormatosEntrada.moc"
