/*
 * Tests ctlTextBox, a text box with its own formats, key filter, focus colours and number
 * clean-up, built around an inner line edit. Keys are sent to the inner edit, while settings
 * mostly go in through property names, so the filter and the property interface are exercised
 * together. Tests that depend on focus use a window of two boxes and wait until it is active; the
 * others use a single box that is never shown. Leaving a number box normalises its text before the
 * LostFocus handler of the window runs.
 */
#include "TestRegistry.h"
#include "WindowActivation.h"
#include "common/Controles.h"
#include "common/VistaPreviaTeclado.h"
#include "main/ctlTextBox.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using mainprogram::ctlTextBox;

namespace {

// A window of two boxes, shown and active so that focus moves as for a user.
struct Ventana : QWidget
{
    // The boxes are children of the window and are deleted with it. Since a is created first, Tab
    // goes from a to b.
    Ventana()
    {
        auto *l = new QVBoxLayout(this);
        a = new ctlTextBox(this);
        a->setObjectName(QStringLiteral("txtA"));
        b = new ctlTextBox(this);
        b->setObjectName(QStringLiteral("txtB"));
        l->addWidget(a);
        l->addWidget(b);
        show();
        activateWindow();
    }
    ctlTextBox *a;
    ctlTextBox *b;
};

// Types the text key by key; letters beyond ASCII go as the key a Spanish keyboard sends.
void teclear(QWidget *w, const QString &texto)
{
    // QTest::keyClick takes a plain char, which suits ASCII. The other letters need an event built
    // by hand.
    for (const QChar c : texto) {
        if (c.unicode() < 128) {
            QTest::keyClick(w, c.toLatin1());
        } else {
            // Qt names letter keys by their upper-case code: ñ (U+00F1) is sent as key U+00D1,
            // which is Qt::Key_Ntilde. The text of the event keeps the case as typed, so any
            // change to upper case is the work of the box.
            const auto key = Qt::Key(c.toUpper().unicode());
            QTest::sendKeyEvent(QTest::Press, w, key, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, w, key, QString(c), Qt::NoModifier);
        }
    }
}

// Reads the palette of the inner edit, where the colour is applied. A disabled box needs the
// Disabled group, since that is the one Qt paints with then.
QColor fondo(const ctlTextBox &c, QPalette::ColorGroup g = QPalette::Active)
{
    return c.cajaInterna()->palette().color(g, QPalette::Base);
}
QColor letra(const ctlTextBox &c)
{
    return c.cajaInterna()->palette().color(QPalette::Active, QPalette::Text);
}

} // namespace

class tst_ctlTextBox : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initialValuesAndFormat()
    {
        ctlTextBox c;
        QCOMPARE(c.strFormato(), QStringLiteral("TEXTO"));
        QVERIFY(!c.booSigno && c.booCualquierCaracter && !c.booAlfabeticos);
        // The name is trimmed and upper-cased before it is matched.
        c.setProperty("strFormato", QStringLiteral("importe "));
        QCOMPARE(c.strFormato(), QStringLiteral("IMPORTE"));
        // An unknown format falls back to TEXTO; the previous IMPORTE is not kept.
        c.setProperty("strFormato", QStringLiteral("MONEDA"));
        QCOMPARE(c.strFormato(), QStringLiteral("TEXTO"));
        QCOMPARE(common::controles::tipo(&c), QStringLiteral("ctlTextBox"));
    }

    // Each row sets up a box, types tecleado key by key and expects resultado to remain. A refused
    // key is dropped and typing goes on with the next.
    void keystrokeFilter_data()
    {
        QTest::addColumn<QString>("formato");
        QTest::addColumn<QString>(
            "flags"); // s signo, m mayúsculas, c cualquier, a alfa, d dígitos, e espacios
        QTest::addColumn<QString>("otros");
        QTest::addColumn<QString>("prohibidos");
        QTest::addColumn<int>("maximo");
        QTest::addColumn<QString>("tecleado");
        QTest::addColumn<QString>("resultado");
        // Digits, comma and point pass; signs and letters do not. The flag for any character does
        // not widen a number format.
        QTest::newRow("number without sign") << "NUMERO"
                                             << "c"
                                             << ""
                                             << "" << 20 << "-12+3,5.1a"
                                             << "123,5.1";
        QTest::newRow("number with sign") << "NUMERO"
                                          << "cs"
                                          << ""
                                          << "" << 20 << "-12"
                                          << "-12";
        // Allowing a sign lets the minus through, but not the plus.
        QTest::newRow("amount refuses plus") << "IMPORTE"
                                             << "cs"
                                             << ""
                                             << "" << 20 << "+1"
                                             << "1";
        // A code takes digits alone: the point and the minus are dropped along with the letter.
        QTest::newRow("code digits only") << "CODIGO"
                                          << "c"
                                          << ""
                                          << "" << 20 << "12a.-3"
                                          << "123";
        // The ñ becomes Ñ and stays, while ú and é are refused. The blank between the words
        // passes, hence the blank at the end of the result.
        QTest::newRow("upper case, n tilde, accents refused")
            << "TEXTO"
            << "cm"
            << ""
            << "" << 20 << QString::fromUtf8("ñandú é") << QString::fromUtf8("ÑAND ");
        // With no flag set there is no accepted set, so the box takes what it is given except < >
        // [ ] ' \" and |, which are dropped here.
        QTest::newRow("all flags off: any character but the refused ones")
            << "TEXTO"
            << ""
            << ""
            << "" << 30 << "a<b>[c]'d\"e|f-1 "
            << "abcdef-1 ";
        // Ñ counts as a letter; the blank does not, as it has a flag of its own.
        QTest::newRow("letters only")
            << "TEXTO"
            << "a"
            << ""
            << "" << 20 << QString::fromUtf8("ab1 Ñc") << QString::fromUtf8("abÑc");
        QTest::newRow("digits, blanks, others") << "TEXTO"
                                                << "de"
                                                << "-/"
                                                << "" << 20 << "1 2-a/"
                                                << "1 2-/";
        // The refused characters win over strOtrosCaracteres: listing them there does not let them
        // in.
        QTest::newRow("others never let the refused through") << "TEXTO"
                                                              << "d"
                                                              << "<\"|"
                                                              << "" << 20 << "1<\"|"
                                                              << "1";
        // strProhibidos takes characters away even when any character is allowed.
        QTest::newRow("forbidden in any format") << "TEXTO"
                                                 << "c"
                                                 << ""
                                                 << "%" << 20 << "5%x"
                                                 << "5x";
        QTest::newRow("forbidden in a number") << "NUMERO"
                                               << "c"
                                               << ""
                                               << "." << 20 << "1.2,3"
                                               << "12,3";
        // The date format does not filter letters, even with all flags off.
        QTest::newRow("date takes letters") << "FECHA"
                                            << ""
                                            << ""
                                            << "" << 20 << "ab/1"
                                            << "ab/1";
        // The limit counts what is already in the box, so the fourth key is dropped.
        QTest::newRow("full box") << "TEXTO"
                                  << "c"
                                  << ""
                                  << "" << 3 << "abcd"
                                  << "abc";
        QTest::newRow("upper case first, then the accepted set") << "TEXTO"
                                                                 << "ma"
                                                                 << ""
                                                                 << "" << 20 << "aB"
                                                                 << "AB";
    }

    void keystrokeFilter()
    {
        QFETCH(QString, formato);
        QFETCH(QString, flags);
        QFETCH(QString, otros);
        QFETCH(QString, prohibidos);
        QFETCH(int, maximo);
        QFETCH(QString, tecleado);
        QFETCH(QString, resultado);
        ctlTextBox c;
        // Set by name through the Qt property system, so a property that is not declared would
        // leave the box unchanged and the row would fail.
        c.setProperty("strFormato", formato);
        c.setProperty("booSigno", flags.contains('s'));
        c.setProperty("booMayusculas", flags.contains('m'));
        c.setProperty("booCualquierCaracter", flags.contains('c'));
        c.setProperty("booAlfabeticos", flags.contains('a'));
        c.setProperty("booDigitos", flags.contains('d'));
        c.setProperty("booEspacios", flags.contains('e'));
        c.setProperty("strOtrosCaracteres", otros);
        c.setProperty("strProhibidos", prohibidos);
        c.setProperty("lngMaxLength", maximo);
        teclear(c.cajaInterna(), tecleado);
        QCOMPARE(c.cajaInterna()->text(), resultado);
    }

    // An empty set means that no list of accepted characters applies. NUMERO has a list although
    // booCualquierCaracter is still on from the start.
    void acceptedCharacters()
    {
        ctlTextBox c;
        QCOMPARE(c.strCaracteresAceptados(), QString());
        c.setProperty("strFormato", QStringLiteral("NUMERO"));
        QCOMPARE(c.property("strCaracteresAceptados").toString(), QStringLiteral("0123456789,."));
        c.booSigno = true;
        QCOMPARE(c.strCaracteresAceptados(), QStringLiteral("0123456789,.-"));
        c.setProperty("strFormato", QStringLiteral("TEXTO"));
        c.booCualquierCaracter = false;
        c.booDigitos = c.booAlfabeticos = c.booEspacios = true;
        c.strOtrosCaracteres = QStringLiteral("-");
        // The order is fixed: digits, upper-case letters, lower-case letters, the blank, then
        // strOtrosCaracteres. Ñ follows N, as in the Spanish alphabet.
        QCOMPARE(c.strCaracteresAceptados(),
                 QString::fromUtf8(
                     "0123456789ABCDEFGHIJKLMNÑOPQRSTUVWXYZabcdefghijklmnñopqrstuvwxyz -"));
    }

    // The limit must not block a key that replaces selected text, nor one that deletes.
    void fullBoxWithAndWithoutSelection()
    {
        Ventana w;
        QVERIFY(testsupport::waitForActivation(&w));
        w.a->setProperty("lngMaxLength", 3);
        w.a->setProperty("Text", QStringLiteral("abc"));
        w.a->Enfocar(); // selects the whole text
        QVERIFY(w.a->cajaInterna()->hasSelectedText());
        // The box is full with three characters, but all are selected, so the key replaces them
        // and the text is x.
        QTest::keyClick(w.a->cajaInterna(), Qt::Key_X);
        QCOMPARE(w.a->property("Text").toString(), QStringLiteral("x"));
        // The box holds x, so y and z fit and w is the fourth character, which is refused.
        teclear(w.a->cajaInterna(), QStringLiteral("yzw"));
        QCOMPARE(w.a->property("Text").toString(), QStringLiteral("xyz"));
        // Backspace must pass in a full box, otherwise the text could not be shortened.
        QTest::keyClick(w.a->cajaInterna(), Qt::Key_Backspace);
        QCOMPARE(w.a->property("Text").toString(), QStringLiteral("xy"));
    }

    void copyAndPasteKeys()
    {
        Ventana w;
        QVERIFY(testsupport::waitForActivation(&w));
        QClipboard *clip = QGuiApplication::clipboard();
        // Pasted text goes through the same filter as keys: <, the line break, é and | are
        // dropped, and the rest becomes ABÑ12.
        clip->setText(QString::fromUtf8("a<b\r\nñé|12"));
        w.a->setProperty("booMayusculas", true);
        w.a->Enfocar();
        QTest::keyClick(w.a->cajaInterna(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(w.a->property("Text").toString(), QString::fromUtf8("ABÑ12"));

        // A number box has an accepted set: the control keys do not pass.
        w.b->setProperty("strFormato", QStringLiteral("NUMERO"));
        w.b->Enfocar();
        QTest::keyClick(w.b->cajaInterna(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(w.b->property("Text").toString(), QString());

        // Pasting into a nearly full box keeps what fits.
        clip->setText(QStringLiteral("123456"));
        w.a->setProperty("Text", QString());
        w.a->setProperty("lngMaxLength", 4);
        w.a->Enfocar();
        // One character is typed first, so three of the four places are left for the six digits of
        // the clipboard.
        teclear(w.a->cajaInterna(), QStringLiteral("x"));
        QTest::keyClick(w.a->cajaInterna(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(w.a->property("Text").toString(), QStringLiteral("X123"));
        // Full, nothing selected: the paste key is refused.
        QTest::keyClick(w.a->cajaInterna(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(w.a->property("Text").toString(), QStringLiteral("X123"));

        // Text written by the program is not filtered nor cut.
        w.a->setProperty("Text", QStringLiteral("  <libre> y largo "));
        QCOMPARE(w.a->property("Text").toString(), QStringLiteral("<libre> y largo"));
    }

    void focusColours()
    {
        Ventana w;
        QVERIFY(testsupport::waitForActivation(&w));
        w.a->setProperty("Text", QStringLiteral("  hola"));
        // Written straight to the inner edit because the Text property trims: this keeps the
        // blanks that the next checks look for.
        w.a->cajaInterna()->setText(QStringLiteral(" hola "));
        w.a->Enfocar();
        // strValorGotFocus holds the text as it was when the focus arrived, blanks included.
        QCOMPARE(w.a->strValorGotFocus, QStringLiteral(" hola "));
        QCOMPARE(w.a->cajaInterna()->selectedText(), QStringLiteral(" hola "));
        QCOMPARE(fondo(*w.a), QColor(0, 0, 255));
        QCOMPARE(letra(*w.a), QColor(Qt::white));
        // Colour numbers have blue in the high byte and red in the low one, so 0xFF0000 is the
        // blue that Qt calls (0, 0, 255).
        QCOMPARE(w.a->property("lngBackColor").toInt(), 0xFF0000);
        // Leaving must undo all that entering did: background, letter colour and selection.
        QTest::keyClick(w.a->cajaInterna(), Qt::Key_Tab);
        QVERIFY(w.b->cajaInterna()->hasFocus());
        QCOMPARE(fondo(*w.a), QColor(Qt::white));
        QCOMPARE(letra(*w.a), QColor(Qt::black));
        QVERIFY(!w.a->cajaInterna()->hasSelectedText());
        QCOMPARE(fondo(*w.b), QColor(0, 0, 255));
    }

    void disabledColour()
    {
        ctlTextBox c;
        // As the screen manager disables a field: Enabled, then the pale yellow.
        common::controles::escribir(&c, QStringLiteral("Enabled"), false);
        // In the same byte order, C0 is blue and the two FF are green and red, which gives the
        // (255, 255, 192) checked below.
        common::controles::escribir(&c, QStringLiteral("lngBackColor"), 0xC0FFFF);
        common::controles::escribir(&c, QStringLiteral("TabStop"), false);
        QVERIFY(!c.cajaInterna()->isEnabled());
        QVERIFY(!c.booTabStop());
        QCOMPARE(c.lngBackColor(), 0xC0FFFF);
        QCOMPARE(fondo(c, QPalette::Disabled), QColor(255, 255, 192));
        // Enabling restores the white background by itself; no colour is written here, yet
        // lngBackColor reads 0xFFFFFF afterwards.
        common::controles::escribir(&c, QStringLiteral("Enabled"), true);
        common::controles::escribir(&c, QStringLiteral("TabStop"), true);
        QVERIFY(c.cajaInterna()->isEnabled() && c.booTabStop());
        QCOMPARE(fondo(c), QColor(Qt::white));
        QCOMPARE(c.lngBackColor(), 0xFFFFFF);
    }

    // The text is normalised when the focus leaves. The columns maximo and decimales set the
    // digits allowed in all and those kept after the comma.
    void normalisesNumbers_data()
    {
        QTest::addColumn<QString>("formato");
        QTest::addColumn<int>("maximo");
        QTest::addColumn<int>("decimales");
        QTest::addColumn<QString>("tecleado");
        QTest::addColumn<QString>("resultado");
        // With a comma present, the point separates thousands, and one decimal is within the limit
        // of two.
        QTest::newRow("thousands and comma stay") << "NUMERO" << 12 << 2 << "1.234,5"
                                                  << "1.234,5";
        QTest::newRow("one point, two decimals stay") << "NUMERO" << 12 << 2 << "1.23"
                                                      << "1.23";
        // A lone point followed by more digits than the decimals allowed is read as the decimal
        // mark, not as thousands: 1.234 is cut to two decimals and written with a comma, 1,23. In
        // the row above, 1.23 already fits and keeps its point.
        QTest::newRow("single point is decimal") << "NUMERO" << 12 << 2 << "1.234"
                                                 << "1,23";
        // A missing integer part is filled with a zero, which goes after the sign in the next row.
        QTest::newRow("no integer digit") << "NUMERO" << 12 << 2 << ",123"
                                          << "0,12";
        QTest::newRow("signed") << "NUMERO" << 12 << 2 << "-,123"
                                << "-0,12";
        // Four digits with two decimals leave room for the integer part 12, so the rest is cut to
        // 34. Rounding would have given 12,35.
        QTest::newRow("decimals cut, not rounded") << "IMPORTE" << 4 << 2 << "12,349"
                                                   << "12,34";
        // The three integer digits are too many beside two decimals, so the text stays whole: its
        // decimals are not cut either.
        QTest::newRow("too many integer digits stay as typed") << "NUMERO" << 4 << 2 << "123,456"
                                                               << "123,456";
        // A maximum of 0 switches the clean-up off.
        QTest::newRow("no maximum never changes") << "IMPORTE" << 0 << 2 << "1,2345"
                                                  << "1,2345";
        // With no decimals the comma goes as well, and 5,7 is cut to 5, not rounded to 6.
        QTest::newRow("no decimals kept") << "NUMERO" << 4 << 0 << "5,7"
                                          << "5";
        QTest::newRow("text box is not normalised") << "TEXTO" << 4 << 2 << "1,2345"
                                                    << "1,2345";
        QTest::newRow("date is not normalised") << "FECHA" << 4 << 2 << "1,2345"
                                                << "1,2345";
    }

    void normalisesNumbers()
    {
        QFETCH(QString, formato);
        QFETCH(int, maximo);
        QFETCH(int, decimales);
        QFETCH(QString, tecleado);
        QFETCH(QString, resultado);
        Ventana w;
        QVERIFY(testsupport::waitForActivation(&w));
        w.a->setProperty("strFormato", formato);
        // Needed by the row with a minus; otherwise the filter would drop the sign while typing.
        w.a->setProperty("booSigno", true);
        w.a->setProperty("lngNumeroMaximoDigitos", maximo);
        w.a->setProperty("lngDecimales", decimales);
        QString visto;
        // Takes a copy of the text at the moment the signal arrives. Reading it after the Tab
        // would not show whether normalising came before the signal.
        connect(w.a, &ctlTextBox::LostFocus, this,
                [&] { visto = w.a->property("Text").toString(); });
        w.a->Enfocar();
        teclear(w.a->cajaInterna(), tecleado);
        QTest::keyClick(w.a->cajaInterna(), Qt::Key_Tab);
        QCOMPARE(w.a->property("Text").toString(), resultado);
        // The window's lost-focus handler sees the normalised text.
        QCOMPARE(visto, resultado);
    }

    void textAndChange()
    {
        ctlTextBox c;
        QSignalSpy cambios(&c, &ctlTextBox::Change);
        c.setProperty("Text", QStringLiteral("  uno "));
        QCOMPARE(c.cajaInterna()->text(), QStringLiteral("uno"));
        // One write by the program gives one signal, though the text was also trimmed on the way
        // in.
        QCOMPARE(cambios.count(), 1);
        teclear(c.cajaInterna(), QStringLiteral("ab"));
        // Each key adds one signal: 1 + 2 = 3.
        QCOMPARE(cambios.count(), 3);
        // Going past the Text property leaves the blanks in the inner edit; reading Text trims
        // them as well.
        c.cajaInterna()->setText(QStringLiteral(" dos "));
        QCOMPARE(c.property("Text").toString(), QStringLiteral("dos"));
    }

    // The number is taken from the start of the code, and a code that does not begin with one
    // gives 0.
    void codes_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("guardado");
        QTest::addColumn<int>("numero");
        QTest::newRow("trimmed upper case") << " ab1 "
                                            << "AB1" << 0;
        QTest::newRow("number") << " 48 "
                                << "48" << 48;
        // A half goes to the even neighbour: 2.5 gives 2, while 3.5 in the next row gives 4.
        QTest::newRow("half to even down") << "2.5"
                                           << "2.5" << 2;
        // The letter after the number does not spoil it: 3.5 is read and the rest is ignored.
        QTest::newRow("half to even up") << "3.5x"
                                         << "3.5X" << 4;
        // Above the 32-bit limit of 2147483647 the number is 0, but the text of the code is kept
        // whole.
        QTest::newRow("too large") << "99999999999"
                                   << "99999999999" << 0;
    }

    void codes()
    {
        QFETCH(QString, codigo);
        QFETCH(QString, guardado);
        QFETCH(int, numero);
        ctlTextBox c;
        c.setProperty("strCodigo", codigo);
        QCOMPARE(c.strCodigo(), guardado);
        QCOMPARE(c.property("lngCodigo").toInt(), numero);
    }

    void propertiesByName()
    {
        ctlTextBox c;
        const std::pair<const char *, QVariant> valores[] = {
            {"lngMaxLength", 15},
            {"booMayusculas", true},
            {"lngDecimales", 2},
            {"lngNumeroMaximoDigitos", 13},
            {"strToolTipText", QStringLiteral("Importe")},
            {"intAlineacion", 1},
            {"booAlfabeticos", true},
            {"booDigitos", true},
            {"booEspacios", true},
            {"strOtrosCaracteres", QStringLiteral("-")},
            {"strProhibidos", QStringLiteral("%")},
            {"booCualquierCaracter", false}};
        for (const auto &[nombre, valor] : valores) {
            // setProperty returns false for a name that the class does not declare, so a misspelt
            // or removed property fails here with its name.
            QVERIFY2(c.setProperty(nombre, valor), nombre);
            QCOMPARE(c.property(nombre), valor);
        }
        QCOMPARE(c.cajaInterna()->toolTip(), QStringLiteral("Importe"));
        // The value 1 set above means aligned to the right.
        QVERIFY(c.cajaInterna()->alignment() & Qt::AlignRight);
    }

    // Without a key preview on the window, Enter neither changes the text nor moves the focus; the
    // next test adds the preview.
    void enterIsNotTheBoxsKey()
    {
        Ventana w;
        QVERIFY(testsupport::waitForActivation(&w));
        w.a->Enfocar();
        teclear(w.a->cajaInterna(), QStringLiteral("ab"));
        QTest::keyClick(w.a->cajaInterna(), Qt::Key_Return);
        QCOMPARE(w.a->property("Text").toString(), QStringLiteral("ab"));
        QVERIFY(w.a->cajaInterna()->hasFocus());
    }

    void enterMovesTheFocusThroughTheKeyPreview()
    {
        Ventana w;
        QVERIFY(testsupport::waitForActivation(&w));
        int vistas = 0;
        // The handler sees a key before the box does. Returning true uses the key up, and false
        // lets it go on to the control.
        common::VistaPreviaTeclado::instalar(&w, [&](QKeyEvent &e) {
            ++vistas;
            if (e.key() != Qt::Key_Return && e.key() != Qt::Key_Enter)
                return false;
            // What the shell's Tab sender does: a Tab to the focused control.
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            // sendEvent delivers at once, so an event on the stack is fine. The Tab passes through
            // this same handler, which lets it go because it is not Enter, so the nesting ends
            // there.
            QApplication::sendEvent(QApplication::focusWidget(), &tab);
            return true;
        });
        w.a->Enfocar();
        QTest::keyClick(w.a->cajaInterna(), Qt::Key_A);
        QTest::keyClick(w.a->cajaInterna(), Qt::Key_Return);
        QVERIFY(w.b->cajaInterna()->hasFocus());
        QCOMPARE(w.a->property("Text").toString(), QStringLiteral("a"));
        QCOMPARE(vistas, 3); // A, Enter and the Tab sent for it
        // Key_Enter is the key of the numeric pad, Key_Return the main one; both must work. From
        // the last box the focus goes round to the first.
        QTest::keyClick(w.b->cajaInterna(), Qt::Key_Enter);
        QVERIFY(w.a->cajaInterna()->hasFocus());
    }
};

QZ_REGISTER_TEST(tst_ctlTextBox)
#include "tst_ctlTextBox.moc"
