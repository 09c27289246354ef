/*
 * Checks the text alignment functions and the test for whole picture files. Each alignment row
 * goes through strAlinear, which picks the side from a code, and then through the function for
 * that side, so the two ways can't drift apart. The picture test saves one generated image,
 * damages or replaces it as the row asks, and expects either acceptance without an error text or a
 * refusal that names the path.
 */
#include "TestRegistry.h"
#include "TestSupport.h"
#include "printing/B_Impresion.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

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
        // An odd gap can't be split evenly, and the expected texts give the even share to the
        // right. A gap of 5 becomes 3 and 2, a gap of 3 becomes 1 and 2, a gap of 1 becomes 1 and
        // 0, and a gap of 7 becomes 3 and 4. Always favouring one side would break some of these
        // rows.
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
        // A negative length returns the text unchanged, whereas zero gives an empty one.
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
        // Trimmed and upper-cased so that a row such as " d " also reaches its direct function.
        // Rows with an unknown code match no branch and are checked through strAlinear only.
        const QString c = codigo.trimmed().toUpper();
        if (c == "D")
            QCOMPARE(strAlinearDer(texto, int16_t(longitud)), esperado);
        else if (c == "I")
            QCOMPARE(strAlinearIzq(texto, int16_t(longitud)), esperado);
        else if (c == "C")
            QCOMPARE(strAlinearCen(texto, int16_t(longitud)), esperado);
    }

    // A picture is whole when an image reader knows it and, for a PNG, every chunk is there
    // with its checksum up to the end chunk; nothing is decoded.
    void imagenEntera_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<bool>("entera");
        QTest::newRow("PNG") << "png" << true;
        QTest::newRow("BMP") << "bmp" << true;
        QTest::newRow("missing") << "ninguna" << false;
        QTest::newRow("empty") << "vacía" << false;
        QTest::newRow("PNG cut in half") << "mitad" << false;
        QTest::newRow("PNG without its end chunk") << "sin fin" << false;
        QTest::newRow("PNG with a byte changed") << "byte" << false;
        QTest::newRow("not a picture") << "texto" << false;
        QTest::newRow("a folder") << "carpeta" << false;
        QTest::newRow("a FIFO") << "fifo" << false;
    }
    void imagenEntera()
    {
        QFETCH(QString, caso);
        QFETCH(bool, entera);
        QTemporaryDir dir;
        // The varied pixels give the PNG a sizeable body, so its middle lies in image data, well
        // past the header.
        QImage imagen(300, 200, QImage::Format_RGB32);
        for (int y = 0; y < imagen.height(); ++y)
            for (int x = 0; x < imagen.width(); ++x)
                imagen.setPixel(x, y, qRgb(x & 0xFF, y & 0xFF, (x * y) & 0xFF));
        QByteArray png;
        {
            QBuffer b(&png);
            b.open(QIODevice::WriteOnly);
            QVERIFY(imagen.save(&b, "PNG"));
        }
        // The name ends in .png in every case, so the BMP row shows that the content decides and
        // not the extension.
        const QString ruta = dir.filePath("fondo.png");
        QByteArray bytes = png;
        if (caso == "bmp") {
            QBuffer b(&bytes);
            bytes.clear();
            b.open(QIODevice::WriteOnly);
            QVERIFY(imagen.save(&b, "BMP"));
        } else if (caso == "vacía") {
            bytes.clear();
        } else if (caso == "mitad") {
            bytes = png.left(png.size() / 2);
        } else if (caso == "sin fin") {
            // The end chunk of a PNG carries no data: 4 bytes of length, 4 of type and 4 of
            // checksum make the 12 removed here.
            bytes = png.left(png.size() - 12);
        } else if (caso == "byte") {
            // XOR with a value other than zero changes the byte whatever it was. The size stays
            // the same, so only a checksum can reveal it.
            bytes[bytes.size() / 2] = char(bytes.at(bytes.size() / 2) ^ 0x5A);
        } else if (caso == "texto") {
            bytes = "no soy una imagen\r\n";
        }
        // The FIFO has no writer, so an ordinary open for reading would wait for ever; the check
        // has to look at the kind of file first. For "ninguna" nothing is created.
        if (caso == "carpeta")
            QVERIFY(QDir().mkpath(ruta));
        else if (caso == "fifo")
            QVERIFY(::mkfifo(QFile::encodeName(ruta).constData(), 0600) == 0);
        else if (caso != "ninguna")
            QVERIFY(testsupport::writeFile(ruta, bytes));
        QString error;
        QCOMPARE(booComprobarImagen(ruta, &error), entera);
        QCOMPARE(error.isEmpty(), entera);
        if (!entera)
            QVERIFY2(error.contains(ruta), qPrintable(error));
    }
};

QZ_REGISTER_TEST(tst_B_Impresion)
#include "tst_B_Impresion.moc"
