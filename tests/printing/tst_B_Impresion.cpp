#include "TestRegistry.h"
#include "printing/B_Impresion.h"

#include <QTest>

using namespace printing::B_Impresion;

class tst_B_Impresion : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void justificar_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("longitud");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("der corta") << "D"
                                   << "12345" << 3 << "345";
        QTest::newRow("izq corta") << "I"
                                   << "12345" << 3 << "123";
        QTest::newRow("cen corta") << "C"
                                   << "12345" << 3 << "123";
        QTest::newRow("der rellena") << "D"
                                     << "42" << 5 << "   42";
        QTest::newRow("izq rellena") << "I"
                                     << "42" << 5 << "42   ";
        QTest::newRow("cen A a 6") << "C"
                                   << "A" << 6 << "   A  ";
        QTest::newRow("cen AB a 5") << "C"
                                    << "AB" << 5 << " AB  ";
        QTest::newRow("cen hueco 1") << "C"
                                     << "AB" << 3 << " AB";
        QTest::newRow("cen hueco 7") << "C"
                                     << "A" << 8 << "   A    ";
        QTest::newRow("exacta") << "D"
                                << "ABC" << 3 << "ABC";
        QTest::newRow("cero der") << "D"
                                  << "ABC" << 0 << "";
        QTest::newRow("cero cen") << "C"
                                  << "ABC" << 0 << "";
        QTest::newRow("negativa") << "D"
                                  << "ABC" << -1 << "ABC";
        QTest::newRow("negativa cen") << "C"
                                      << "ABC" << -2 << "ABC";
        QTest::newRow("minúsculas y blancos") << " d "
                                              << "7" << 3 << "  7";
        QTest::newRow("código vacío") << ""
                                      << "ABC" << 5 << "";
        QTest::newRow("código otro") << "X"
                                     << "ABC" << 5 << "";
    }

    void justificar()
    {
        QFETCH(QString, codigo);
        QFETCH(QString, texto);
        QFETCH(int, longitud);
        QFETCH(QString, esperado);
        QCOMPARE(strAlinear(codigo, texto, int16_t(longitud)), esperado);
        const QString c = codigo.trimmed().toUpper();
        if (c == "D")
            QCOMPARE(strAlinearDer(texto, int16_t(longitud)), esperado);
        else if (c == "I")
            QCOMPARE(strAlinearIzq(texto, int16_t(longitud)), esperado);
        else if (c == "C")
            QCOMPARE(strAlinearCen(texto, int16_t(longitud)), esperado);
    }
};

QZ_REGISTER_TEST(tst_B_Impresion)
#include "tst_B_Impresion.moc"
