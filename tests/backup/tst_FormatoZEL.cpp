/*
 * Checks the text header at the front of a backup file, both as it is written and as it is read
 * back. One 118-character line describes the copy and one 63-character line describes each member;
 * every line ends in CR LF and every field is padded with blanks to a fixed width. The cabecera
 * helper composes such headers with the writing functions, and the reading tests parse its bytes,
 * whole or damaged on purpose. Values that do not fit are refused, never shortened.
 */
#include "TestRegistry.h"
#include "backup/FormatoZEL.h"
#include "runtime/Error.h"

#include <QBuffer>
#include <QTest>

using namespace backup;

class tst_FormatoZEL : public QObject
{
    Q_OBJECT

private:
    // Composes a whole header from the identifier and one list per member, holding subfolder,
    // name, compressed size and original size in that order. The date is fixed so that the bytes
    // can be compared. If a line is refused the result is empty.
    static QByteArray cabecera(const QString &clave, const QList<QStringList> &miembros)
    {
        QString linea;
        if (!FormatoZEL::booLineaCabecera(clave, QDateTime(QDate(2004, 12, 20), QTime(13, 45, 7)),
                                          int(miembros.size()), linea))
            return QByteArray();
        QByteArray bytes = linea.toLatin1() + "\r\n";
        for (const QStringList &m : miembros) {
            QString lineaMiembro;
            if (!FormatoZEL::booLineaMiembro(m.at(0), m.at(1), m.at(2).toLongLong(),
                                             m.at(3).toLongLong(), lineaMiembro))
                return QByteArray();
            bytes += lineaMiembro.toLatin1() + "\r\n";
        }
        // The first field holds the length of the whole header, known only once all lines are
        // joined. It is overwritten in place with ten bytes, so the length it states stays true.
        bytes.replace(0, 10, FormatoZEL::bytCampoLongitud(bytes.size()));
        return bytes;
    }

private Q_SLOTS:
    // The single member of the main program: a 185-byte header.
    void layoutOfTheMainProgramsCopy()
    {
        const QByteArray bytes = cabecera(QStringLiteral("COP_110/111_2004"),
                                          {{QString(), QStringLiteral("QZ110_BDE.mdb"),
                                            QStringLiteral("1234"), QStringLiteral("65536")}});
        // The sum is 118 + 2 for the first line and 63 + 2 for the one member line.
        QCOMPARE(bytes.size(), 185);
        const QByteArray expected =
            "185       "                               // 1-10 header length
            "COP_110/111_2004                        " // 11-50 kind identifier
            "20/12/2004  "                             // 51-62 date
            "13:45:07  "                               // 63-72 time
            "Comentario                              " // 73-112 comment
            "1     "                                   // 113-118 member count
            "\r\n"
            "                              " // 1-30 SUBRUTINA
            "QZ110_BDE.mdb  "                // 31-45 NOMBRE
            "1234     "                      // 46-54 TAMCOMP
            "65536    "                      // 55-63 TAMORIG
            "\r\n";
        QCOMPARE(bytes, expected);
    }

    void fieldsAreRefusedNotCut_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<int>("ancho");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("campo");
        QTest::newRow("fits, padded") << "ABC" << 5 << true << "ABC  ";
        // Stripping comes before measuring: the six characters of "  ABC " would not fit a width
        // of 5, but the three that remain do.
        QTest::newRow("outer blanks stripped") << "  ABC " << 5 << true << "ABC  ";
        QTest::newRow("exactly the width") << "ABCDE" << 5 << true << "ABCDE";
        QTest::newRow("one too many") << "ABCDEF" << 5 << false << QString();
        // A value of blanks is accepted as an empty one and padded to the full width.
        QTest::newRow("blanks only") << "   " << 3 << true << "   ";
        QTest::newRow("line break") << "A\r\nB" << 10 << false << QString();
        QTest::newRow("not in the code page") << QString::fromUtf8("Ā") << 5 << false << QString();
        // The euro sign exists in Windows-1252 but not in Latin-1, so this row would fail if only
        // Latin-1 characters were accepted.
        QTest::newRow("western accents")
            << QString::fromUtf8("Año€") << 5 << true << QString::fromUtf8("Año€ ");
    }

    void fieldsAreRefusedNotCut()
    {
        QFETCH(QString, valor);
        QFETCH(int, ancho);
        QFETCH(bool, ok);
        QFETCH(QString, campo);
        // Preset with a marker to show that a refused value leaves the output argument as it was.
        QString out = QStringLiteral("untouched");
        QCOMPARE(FormatoZEL::booAjustar(valor, ancho, out), ok);
        QCOMPARE(out, ok ? campo : QStringLiteral("untouched"));
    }

    // The first row fills every field to its last character. Each later row exceeds one limit by
    // one step and keeps the other values short, so the refusal can only come from that field.
    void linesRefuseWhatDoesNotFit_data()
    {
        QTest::addColumn<QString>("clave");
        QTest::addColumn<QString>("subRuta");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<qint64>("tamano");
        QTest::addColumn<bool>("ok");
        const QString k40(40, QLatin1Char('K'));
        QTest::newRow("all at their limits")
            << k40 << QString(30, QLatin1Char('S')) << QString(15, QLatin1Char('N'))
            << qint64(999999999) << true;
        QTest::newRow("identifier of 41") << k40 + "K"
                                          << ""
                                          << "A" << qint64(1) << false;
        QTest::newRow("subfolder of 31")
            << "K" << QString(31, QLatin1Char('S')) << "A" << qint64(1) << false;
        QTest::newRow("name of 16") << "K"
                                    << "" << QString(16, QLatin1Char('N')) << qint64(1) << false;
        // 1000000000 is the first value with ten digits, one more than the nine-character size
        // fields hold.
        QTest::newRow("size of ten digits") << "K"
                                            << ""
                                            << "A" << qint64(1000000000) << false;
    }

    void linesRefuseWhatDoesNotFit()
    {
        QFETCH(QString, clave);
        QFETCH(QString, subRuta);
        QFETCH(QString, nombre);
        QFETCH(qint64, tamano);
        QFETCH(bool, ok);
        QString cab, miembro;
        const bool booCab =
            FormatoZEL::booLineaCabecera(clave, QDateTime::currentDateTime(), 1, cab);
        const bool booMiembro =
            FormatoZEL::booLineaMiembro(subRuta, nombre, tamano, tamano, miembro);
        // An identifier that is too long spoils the header line and the other cases spoil the
        // member line, so the row passes only if both lines are accepted.
        QCOMPARE(booCab && booMiembro, ok);
        if (ok) {
            QCOMPARE(cab.size(), FormatoZEL::kLongCabecera);
            QCOMPARE(miembro.size(), FormatoZEL::kLongMiembro);
        }
    }

    void memberCountLimit()
    {
        QString linea;
        QVERIFY(FormatoZEL::booLineaCabecera("K", QDateTime::currentDateTime(), 32767, linea));
        QVERIFY(linea.endsWith(QStringLiteral("32767 ")));
        // 32768 would still fit the six-character field, so this refusal comes from a limit on the
        // count itself and not from the width.
        QVERIFY(!FormatoZEL::booLineaCabecera("K", QDateTime::currentDateTime(), 32768, linea));
    }

    // Rows with result 0 must parse; the others name the expected error code, and their member
    // count is not looked at.
    void readingTheHeader_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("clave");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("miembros");

        // Sizes are given as text because the helper converts them. The complete header takes 120
        // + 65 + 65 = 250 bytes.
        const QByteArray two = cabecera(QStringLiteral("COP_110/111_2004"),
                                        {{QString(), QStringLiteral("QZ110_BDE.mdb"),
                                          QStringLiteral("10"), QStringLiteral("20")},
                                         {QStringLiteral("SUB"), QStringLiteral("OTRO.DAT"),
                                          QStringLiteral("3"), QStringLiteral("0")}});
        QTest::newRow("two members") << two << "COP_110/111_2004" << 0 << 2;
        QTest::newRow("identifier, case ignored") << two << "cop_110/111_2004" << 0 << 2;
        QTest::newRow("another kind") << two << "COP_190_2004" << FormatoZEL::kClaveDistinta << 0;
        // A count of zero is valid: the header is then the first line alone, 120 bytes.
        QTest::newRow("no members") << cabecera(QStringLiteral("K"), {}) << "K" << 0 << 0;
        QTest::newRow("empty file") << QByteArray() << "K" << runtime::err::InputPastEnd << 0;
        // Keeps 215 of the 250 bytes, so the data stops 30 characters into the second member line.
        QTest::newRow("cut inside the member lines")
            << two.left(120 + 65 + 30) << "COP_110/111_2004" << runtime::err::InputPastEnd << 0;
        // All 118 characters of the first line are there, but the CR LF after them is gone.
        QTest::newRow("line end missing")
            << two.left(118) << "COP_110/111_2004" << runtime::err::InputPastEnd << 0;
        QByteArray badCount = two;
        // Offset 112 is column 113, where the member count starts. The replacement has the same
        // width, so only the content is bad and the line length still holds.
        badCount.replace(112, 6, "X     ");
        QTest::newRow("count not a number")
            << badCount << "COP_110/111_2004" << runtime::err::TypeMismatch << 0;
        QByteArray shortLine = two;
        // Removes one padding blank after the date. The first line drops to 117 characters
        // although no visible value changes.
        shortLine.remove(60, 1);
        QTest::newRow("line 1 not 118 characters")
            << shortLine << "COP_110/111_2004" << runtime::err::TypeMismatch << 0;
    }

    void readingTheHeader()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, clave);
        QFETCH(int, result);
        QFETCH(int, miembros);
        // A sound header is followed by the data area, which the header count leaves out.
        const qint64 lineas = bytes.size();
        // The explicit length is needed because the data begins with a zero byte, which would
        // otherwise end the string at once. The size was taken before this, so it counts the
        // header alone.
        if (result == 0)
            bytes += QByteArray("\x00\x06\r\n+stream", 10);
        QBuffer buffer(&bytes);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        FormatoZEL::Cabecera oCabecera;
        QCOMPARE(FormatoZEL::intLeerCabecera(buffer, clave, oCabecera), result);
        // After an error only the code matters; the contents of oCabecera are not examined.
        if (result != 0)
            return;
        QCOMPARE(oCabecera.colMiembros.size(), miembros);
        // Every byte of the header and member lines, and no more.
        QCOMPARE(oCabecera.lngBytes, lineas);
        if (miembros == 2) {
            // Fields keep their blanks.
            QCOMPARE(oCabecera.colMiembros.at(0).SUBRUTINA, QString(30, QLatin1Char(' ')));
            QCOMPARE(oCabecera.colMiembros.at(0).NOMBRE, QStringLiteral("QZ110_BDE.mdb  "));
            QCOMPARE(oCabecera.colMiembros.at(1).SUBRUTINA.trimmed(), QStringLiteral("SUB"));
            // The numbers also stay text with their padding. Turning them into values is left to
            // booLeerNumero, tested below.
            QCOMPARE(oCabecera.colMiembros.at(1).TAMCOMP, QStringLiteral("3        "));
            QCOMPARE(oCabecera.colMiembros.at(1).TAMORIG, QStringLiteral("0        "));
        }
    }

    // Padding after the digits is accepted, but a field without digits, with a sign or with a
    // letter among the digits is refused.
    void numbers_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<qint64>("valor");
        QTest::newRow("left in its field") << "185       " << true << qint64(185);
        QTest::newRow("zero") << "0        " << true << qint64(0);
        QTest::newRow("blank") << "         " << false << qint64(0);
        QTest::newRow("sign") << "-5       " << false << qint64(0);
        QTest::newRow("letters") << "12A      " << false << qint64(0);
    }

    void numbers()
    {
        QFETCH(QString, campo);
        QFETCH(bool, ok);
        QFETCH(qint64, valor);
        qint64 out = 0;
        QCOMPARE(FormatoZEL::booLeerNumero(campo, out), ok);
        // The output is compared only on success, so the zeros in the refused rows are mere
        // fillers.
        if (ok)
            QCOMPARE(out, valor);
    }
};

QZ_REGISTER_TEST(tst_FormatoZEL)
#include "tst_FormatoZEL.moc"
