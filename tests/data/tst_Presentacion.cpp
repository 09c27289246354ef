#include "../platform/db/DbFixture.h"
#include "DatosPrograma.h"
#include "MensajesPresentacion.h"
#include "TestRegistry.h"

#include "platform/MessageService.h"
#include "platform/db/Database.h"
#include "submission/clsGesMSG.h"

#include <QSet>
#include <QTest>

namespace {

QStringList columna(const QList<QStringList> &filas, int i = 0)
{
    QStringList r;
    for (const QStringList &f : filas)
        r << f.value(i);
    return r;
}

} // namespace

// The submission manager's rows of the definitions database: its messages through its
// message table, its columns against the list query of the data database.
class tst_Presentacion : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void mensajes_data()
    {
        QTest::addColumn<QString>("idioma");
        QTest::newRow("C") << "C";
        QTest::newRow("E") << "E";
    }
    void mensajes()
    {
        QFETCH(QString, idioma);
        platform::ScopedMessageRecorder rec;
        QTemporaryDir tmp;
        auto bd = platform::db::Database::open(datos::copia(tmp, datos::bdl()), false, true);
        submission::clsGesMSG mensajes;
        mensajes.strIdioma = idioma;
        mensajes.strTabla = "PRESENTACION_MENSAJES";
        QVERIFY(mensajes.booCargar(bd.get()));
        for (const char *c : testsupport::kMensajesPresentacion)
            QVERIFY2(!mensajes.strMensaje(c).trimmed().isEmpty(), c);
        QCOMPARE(rec->texts(), QStringList());
    }

    // The driver's fields come back under their own names in both languages; every
    // column is a field of the list query; combos name columns.
    void columnas()
    {
        const auto campos =
            dbtest::rawQuery(datos::bdl(), "SELECT CAMPO, CAMPO_TABLA_CAS, CAMPO_TABLA_EUS, "
                                           "FORMATEO FROM PRESENTACION_CAMPOS ORDER BY ORDEN");
        const QStringList lst03 =
            columna(dbtest::rawQuery(datos::bde(), "SELECT name FROM pragma_table_info('LST03')"));
        QHash<QString, QStringList> porCampo;
        for (const QStringList &f : campos) {
            porCampo.insert(f[0], f);
            QVERIFY2(lst03.contains(f[1]) && lst03.contains(f[2]), qPrintable(f[0]));
        }
        for (const char *c : {"NIF", "NOMBRE", "EJERCICIO", "PERIODO", "MODELO", "CONTADOR",
                              "PARTIDA37", "PARTIDA39", "ENTIDAD", "SUCURSAL", "DC", "CUENTA"}) {
            QVERIFY2(porCampo.contains(c), c);
            QCOMPARE(porCampo[c][1], QString(c));
            QCOMPARE(porCampo[c][2], QString(c));
        }
        QCOMPARE(porCampo["PARTIDA37"][3], QStringLiteral("IMPORTE"));
        QCOMPARE(porCampo["PARTIDA39"][3], QStringLiteral("IMPORTE"));
        // No two columns read the same field in one language.
        for (int i : {1, 2}) {
            const QStringList f = columna(campos, i);
            QCOMPARE(QSet<QString>(f.begin(), f.end()).size(), f.size());
        }
        for (const QStringList &c :
             dbtest::rawQuery(datos::bdl(), "SELECT CAMPO_CODIGO, CAMPO_DESCRIPCION "
                                            "FROM PRESENTACION_COMBOS")) {
            QVERIFY(porCampo.contains(c[0]));
            QVERIFY(porCampo.contains(c[1]));
        }
    }
};

QZ_REGISTER_TEST(tst_Presentacion)
#include "tst_Presentacion.moc"
