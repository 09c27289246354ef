/*
 * Drives the declarant form and the NIF change form as a user would, with keys and clicks, then
 * checks the boxes, the recorded messages and the database rows. init() starts a program for the
 * test and cleanup() drops it; q() reads the database of that same program. Some tests show the
 * form non-modally and type into it directly. The others register a whenModal handler and then
 * call exec(), which blocks until the form closes, so the handler has to be set first and has to
 * close the form even when the data is refused.
 */
#include "../platform/db/DbFixture.h"
#include "Captions.h"
#include "DialogDriver.h"
#include "GestorVentanas.h"
#include "ProgramaArrancado.h"
#include "Teclado.h"
#include "TestRegistry.h"
#include "WindowActivation.h"
#include "main/F_DECLARANTE.h"
#include "main/F_NIF.h"
#include "main/VarGlobal.h"
#include "main/ctlTextBox.h"
#include "platform/MessageService.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace mainprogram;
using maintest::caja;
using maintest::escribir;

namespace {

// Compared letter for letter with the recorded messages, so a change of wording in the form has to
// be made here too.
const QString kVal7 = "El nuevo NIF no es correcto.";
const QString kVal9 = "El nuevo NIF debe ser del mismo tipo que el anterior.";
const QString kCls3 = "Ya existe un declarante con ese NIF.";

} // namespace

class tst_F_DECLARANTE : public QObject
{
    Q_OBJECT

    std::unique_ptr<maintest::ProgramaArrancado> m_prog;
    // Runs one SQL statement and returns its rows as lists of text. The setup statements return no
    // rows, which is why they are checked with isEmpty(). It dereferences m_prog, so it works only
    // between init() and cleanup().
    QList<QStringList> q(const QString &sql) { return dbtest::rawQuery(m_prog->datos(), sql); }

private Q_SLOTS:
    // Qt Test calls this before each data row too, so what one row writes to the database is not
    // seen by the next. A failed check here keeps the test function from running.
    void init()
    {
        m_prog = std::make_unique<maintest::ProgramaArrancado>();
        QVERIFY(m_prog->ok());
    }
    void cleanup() { m_prog.reset(); }

    // A row gives the boxes to fill, in typing order, and the boxes to look at afterwards. A box
    // that is not listed in the second list is not checked.
    void leavingSteps_data()
    {
        QTest::addColumn<QStringList>("entradas"); // "box=text" typed in order
        QTest::addColumn<QStringList>("esperado"); // "box=text" afterwards
        // The order of the two values has to match the order of the addColumn calls above.
        auto fila = [](const char *n, QStringList e, QStringList r) { QTest::newRow(n) << e << r; };
        fila("province prefix", {"9=karv"}, {"9=KARVENIA"});
        // A different name, not a prefix, also ends as KARVENIA, while the unknown name in the
        // next row empties the box.
        fila("province renamed", {"9=Morvenca"}, {"9=KARVENIA"});
        fila("province unknown", {"9=NINGUNA"}, {"9="});
        fila("street type", {"2=CL"}, {"2=CL"});
        fila("street type unknown", {"2=XX"}, {"2="});
        fila("postcode empty", {"11="}, {"11="});
        fila("postcode zeros", {"11=00000"}, {"11="});
        // One digit is taken as a province without its leading zero: 5 becomes 05 and is filled up
        // to 05000. Two or three digits are filled with zeros on the right (48 gives 48000, 123
        // gives 12300), but four digits get the zero in front, so 1001 gives 01001.
        fila("postcode 5", {"11=5"}, {"11=05000"});
        fila("postcode 48", {"11=48"}, {"11=48000"});
        fila("postcode 123", {"11=123"}, {"11=12300"});
        fila("postcode 1001", {"11=1001"}, {"11=01001"});
        fila("postcode 48001", {"11=48001"}, {"11=48001"});
        // The epigraph goes in first here, so that leaving section 0 has something to overwrite:
        // 0111 becomes 00000 and the description stays empty.
        fila("section 0", {"14=0111", "13=0"}, {"13=0", "14=00000", "15="});
        fila("section 2 good epigraph", {"13=2", "14=0111"}, {"13=2", "14=0111", "15=ABOGADOS"});
        fila("section 2 bad epigraph", {"13=2", "14=1011"}, {"13=2", "14=", "15="});
        // The opposite order: with section 0 already set, leaving the epigraph box turns whatever
        // was typed, here 123, into 00000.
        fila("section 0 bad epigraph", {"13=0", "14=123"}, {"14=00000", "15="});
        fila("house number", {"4=12B"}, {"4=12"});
        fila("house number without digits", {"4=BIS"}, {"4="});
        // Seven digits and a letter get a zero in front, to make eight digits.
        fila("nif padded", {"0=1234567l"}, {"0=01234567L"});
    }
    // Types the entries through escribir(), whose leaving key makes the form run its step for the
    // box, and then reads the results back from the same open form.
    void leavingSteps()
    {
        QFETCH(QStringList, entradas);
        QFETCH(QStringList, esperado);
        platform::ScopedMessageRecorder rec;
        F_DECLARANTE w;
        w.setWindowModality(Qt::NonModal);
        w.show();
        // Typing and focus changes need an active window; without it the leaving steps might not
        // run.
        QVERIFY(testsupport::activate(&w));
        for (const QString &e : entradas) {
            const int i = e.section('=', 0, 0).toInt();
            // Takes everything after the first '=', so "11=" types an empty text and clears the
            // box.
            escribir(w, i, e.section('=', 1));
        }
        for (const QString &e : esperado) {
            const int i = e.section('=', 0, 0).toInt();
            // The text in the box is put in capitals before comparing, so expected values must be
            // written in capitals and the rows prove nothing about case.
            QCOMPARE(caja(w, i)->Text().toUpper(), e.section('=', 1));
        }
        // The steps correct or empty a box silently; a message for a bad value would fail the row.
        QVERIFY(rec->texts().isEmpty());
        w.close();
    }

    // Every caption whole and apart from its neighbours, in both languages, and in the
    // window's own letter: none set smaller to fit.
    void captionsWhole_data() { testsupport::addLanguageRows(); }
    void captionsWhole()
    {
        QFETCH(QString, idioma);
        F_DECLARANTE w;
        w.strIdioma = idioma;
        w.setWindowModality(Qt::NonModal);
        w.show();
        // The screenshot and the caption check need the window really on screen.
        QVERIFY(testsupport::waitForExposure(&w));
        testsupport::saveShot(&w, "F_DECLARANTE_" + idioma);
        QZ_VERIFY_CAPTIONS(&w);
        QStringList menores;
        const QFontInfo letra(w.font());
        // QFontInfo gives the size of the font actually in use, not the one asked for. Hidden
        // labels are skipped, and the offenders are collected so that one failure names them
        // together.
        for (QLabel *l : w.findChildren<QLabel *>())
            if (l->isVisibleTo(&w) && QFontInfo(l->font()).pointSizeF() < letra.pointSizeF())
                menores << l->objectName() + " \"" + l->text() + "\"";
        QVERIFY2(menores.isEmpty(), qPrintable(menores.join(", ")));
        // The close request goes through a window manager, so this part runs only on X11. The
        // request comes back as an event, hence the wait below.
        if (QGuiApplication::platformName() == QLatin1String("xcb")) {
            // Its close box closes it as Cancelar does.
            QVERIFY(testsupport::pedirCierreAlGestor(&w));
            QTRY_VERIFY(!w.isVisible());
            QVERIFY(!w.DatosGrabados);
        }
        w.close();
    }

    // Section 2 is entered first so that the button is seen to disappear on the change to 0,
    // rather than being hidden from the start. With section 0 the description box 15 is enabled.
    void sectionZeroEnablesDescription()
    {
        F_DECLARANTE w;
        w.setWindowModality(Qt::NonModal);
        w.show();
        QVERIFY(testsupport::activate(&w));
        escribir(w, 13, "2");
        QVERIFY(w.findChild<QPushButton *>("cmdL_3")->isVisible());
        escribir(w, 13, "0");
        QVERIFY(!w.findChild<QPushButton *>("cmdL_3")->isVisible());
        QVERIFY(caja(w, 15)->Enabled());
        w.close();
    }

    // Return has to do two things: run the leaving step, which completes KARV to KARVENIA, and
    // pass the focus to the button cmdL_1.
    void enterMovesOn()
    {
        F_DECLARANTE w;
        w.setWindowModality(Qt::NonModal);
        w.show();
        QVERIFY(testsupport::activate(&w));
        escribir(w, 9, "KARV", Qt::Key_Return);
        QCOMPARE(caja(w, 9)->Text(), "KARVENIA");
        QVERIFY(w.findChild<QPushButton *>("cmdL_1")->hasFocus());
        w.close();
    }

    // Saves a new declarant through the form, then loads that same record into a second form and
    // modifies it, so the second half depends on the row written by the first.
    void acceptSavesAndModifies()
    {
        platform::ScopedMessageRecorder rec;
        F_DECLARANTE w;
        w.strIdioma = "C";
        whenModal<F_DECLARANTE>([](F_DECLARANTE &d) {
            // Section 13 comes before epigraph 14 because the epigraph is judged against the
            // section when its box is left. Box 11 is missing here since it has to be the last one
            // typed.
            const QList<std::pair<int, QString>> campos = {
                {0, "12345678Z"}, {1, "GOÑI ARANA ANE"}, {2, "CL"},       {3, "MAYOR"},
                {4, "7"},         {9, "KARVENIA"},       {10, "ERLANDA"}, {12, "944000000"},
                {13, "2"},        {14, "0111"}};
            for (const auto &[i, t] : campos)
                escribir(d, i, t);
            // Still in the postcode box when accepting by the access key: its leaving
            // step completes the code before the save.
            escribir(d, 11, "19", Qt::Key_unknown);
            // The key below goes to whichever widget has the focus, so the form must be active and
            // the focus still in the postcode box.
            QVERIFY(testsupport::activate(&d));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
            // The access key clicks the button after its short press animation.
            QTRY_VERIFY_WITH_TIMEOUT(!d.isVisible(), 2000);
            if (d.isVisible())
                QTest::mouseClick(d.findChild<QPushButton *>("cmd_1"), Qt::LeftButton);
        });
        w.exec();
        // Joining the messages makes a failure print their text instead of just a count.
        QCOMPARE(rec->texts().join("|"), QString());
        QVERIFY(w.DatosGrabados);
        // Several columns are derived, not typed: 19 comes from KARVENIA, 19000 from the postcode
        // "19", and Abogados from section 2 with epigraph 0111. GRAN_EMPRESA is N because the
        // check box was left alone.
        QCOMPARE(q("SELECT P.NIF, NOMBRE, PORTAL, PRO_COD, CP, ACT_PRAL, TELEFONO, GRAN_EMPRESA "
                   "FROM PERSONAS P JOIN DECLARANTES D ON D.NIF = P.NIF"),
                 (QList<QStringList>{{"12345678Z", "GOÑI ARANA ANE", "7", "19", "19000", "Abogados",
                                      "944000000", "N"}}));

        // A modification: the NIF box disabled, the large-company box saved.
        runtime::CollectionPtr o;
        QVERIFY(clsDeclarante().booBAS_MEM(o, "12345678Z"));
        F_DECLARANTE m;
        // The record handed over in Datos under this key makes the form open as a modification;
        // the first form was given none and opened empty.
        m.Datos->add(runtime::Variant(o), "DECLARANTE");
        whenModal<F_DECLARANTE>([](F_DECLARANTE &d) {
            d.findChild<QCheckBox *>("chk_0")->setChecked(true);
            QTest::mouseClick(d.findChild<QPushButton *>("cmd_0"), Qt::LeftButton);
            // Still visible means the save was refused. Cancelling lets exec() return, so the
            // checks below fail instead of the test hanging.
            if (d.isVisible())
                QTest::mouseClick(d.findChild<QPushButton *>("cmd_1"), Qt::LeftButton);
        });
        m.exec();
        QVERIFY(m.DatosGrabados);
        QVERIFY(!m.findChild<ctlTextBox *>("txt_0")->Enabled());
        QCOMPARE(m.findChild<ctlTextBox *>("txt_1")->Text(), "GOÑI ARANA ANE");
        // A single row with S also shows that the modification updated the declarant and did not
        // add a second one.
        QCOMPARE(q("SELECT GRAN_EMPRESA FROM DECLARANTES"), (QList<QStringList>{{"S"}}));
    }

    void acceptRefusedStaysOpen()
    {
        platform::ScopedMessageRecorder rec;
        F_DECLARANTE w;
        whenModal<F_DECLARANTE>([](F_DECLARANTE &d) {
            escribir(d, 0, "12345678A");
            QTest::mouseClick(d.findChild<QPushButton *>("cmd_0"), Qt::LeftButton);
            // Noted before cancelling and checked after it: a failing QVERIFY leaves the handler
            // at once, and the form would stay open with exec() blocked.
            const bool abierta = d.isVisible();
            QTest::mouseClick(d.findChild<QPushButton *>("cmd_1"), Qt::LeftButton);
            QVERIFY(abierta);
        });
        w.exec();
        QVERIFY(!w.DatosGrabados);
        // Only the first message is compared. The letter of the NIF is wrong as well, yet the
        // missing name is what gets reported. value(0) gives an empty text if there was no
        // message.
        QCOMPARE(rec->texts().value(0),
                 "Falta un dato obligatorio:\nApellidos y nombre o razón social");
        QCOMPARE(q("SELECT COUNT(*) FROM PERSONAS")[0][0], "0");
    }

    // An empty message means that the change must succeed. A '*' after the new NIF is a mark for
    // the test, not part of the NIF: it asks for that NIF to exist beforehand.
    void nifChange_data()
    {
        QTest::addColumn<QString>("viejo");
        QTest::addColumn<QString>("nuevo");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("person to NIE") << "12345678Z"
                                       << "X1234567L"
                                       << "";
        QTest::newRow("wrong letter") << "12345678Z"
                                      << "12345678A" << kVal7;
        QTest::newRow("wrong NIE letter") << "12345678Z"
                                          << "X1234567A" << kVal7;
        QTest::newRow("wrong CIF digit") << "A58818501"
                                         << "A58818502" << kVal7;
        QTest::newRow("person to entity") << "12345678Z"
                                          << "A58818501" << kVal9;
        QTest::newRow("entity to person") << "A58818501"
                                          << "12345678Z" << kVal9;
        // The old NIF is itself in the table, so typing it again counts as already in use.
        QTest::newRow("unchanged") << "12345678Z"
                                   << "12345678Z" << kCls3;
        QTest::newRow("in use") << "12345678Z"
                                << "X1234567L*" << kCls3;
    }
    void nifChange()
    {
        QFETCH(QString, viejo);
        QFETCH(QString, nuevo);
        QFETCH(QString, mensaje);
        const bool enUso = nuevo.endsWith('*');
        nuevo.remove('*');
        // Normally just the old NIF is created; with the mark, the new one gets its own person and
        // declarant too.
        for (const QString &n : enUso ? QStringList{viejo, nuevo} : QStringList{viejo}) {
            QVERIFY(q(QString("INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('%1', 'N')").arg(n))
                        .isEmpty());
            QVERIFY(q(QString("INSERT INTO DECLARANTES (NIF) VALUES ('%1')").arg(n)).isEmpty());
        }
        // Two declarations under the old NIF, to see below whether they follow the change.
        QVERIFY(q(QString("INSERT INTO DECLARACION110 (NIF, EJERCICIO, PERIODO, CONTADOR) VALUES "
                          "('%1', 2004, '01T', 1), ('%1', 2004, '02T', 2)")
                      .arg(viejo))
                    .isEmpty());
        platform::ScopedMessageRecorder rec;
        F_NIF w;
        w.strNif = viejo;
        whenModal<F_NIF>([nuevo](F_NIF &d) {
            // findChild matches names by case: this form has Txt_0 and Cmd_0, the declarant form
            // txt_0 and cmd_0.
            auto *txt = d.findChild<ctlTextBox *>("Txt_0");
            QLineEdit *e = txt->cajaInterna();
            e->setFocus();
            e->selectAll();
            QTest::keyClick(e, Qt::Key_Delete);
            QTest::keyClicks(e, nuevo);
            QTest::mouseClick(d.findChild<QPushButton *>("Cmd_0"), Qt::LeftButton);
            if (d.isVisible())
                QTest::mouseClick(d.findChild<QPushButton *>("Cmd_1"), Qt::LeftButton);
        });
        w.exec();
        const bool cambiado = mensaje.isEmpty();
        QCOMPARE(rec->texts(), cambiado ? QStringList() : QStringList{mensaje});
        if (!cambiado)
            QCOMPARE(rec->titles(), QStringList{"Nif del Declarante"});
        QCOMPARE(w.booModificado, cambiado);
        // strNif goes in as the old NIF and comes out as the new one, or empty when nothing was
        // changed.
        QCOMPARE(w.strNif, cambiado ? nuevo : QString());
        // The NIF that must own the data afterwards: one person, one declarant and both
        // declarations, whether they moved or stayed.
        const QString quien = cambiado ? nuevo : viejo;
        for (const char *t : {"PERSONAS", "DECLARANTES"})
            QCOMPARE(q(QString("SELECT COUNT(*) FROM %1 WHERE NIF = '%2'").arg(t, quien))[0][0],
                     "1");
        QCOMPARE(
            q(QString("SELECT COUNT(*) FROM DECLARACION110 WHERE NIF = '%1'").arg(quien))[0][0],
            "2");
    }

    // Esc in the NIF change does what Cancelar does, and so does the window manager's close:
    // the window closes, nothing changes.
    void nifChangeCancelledByEscape_data()
    {
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<bool>("gestor");
        QTest::newRow("C, Esc") << "C" << false;
        QTest::newRow("E, Esc") << "E" << false;
        if (QGuiApplication::platformName() == QLatin1String("xcb")) {
            QTest::newRow("C, close") << "C" << true;
            QTest::newRow("E, close") << "E" << true;
        }
    }
    void nifChangeCancelledByEscape()
    {
        QFETCH(QString, idioma);
        QFETCH(bool, gestor);
        QVERIFY(q("INSERT INTO PERSONAS (NIF, NOMBRE) VALUES ('12345678Z', 'N')").isEmpty());
        QVERIFY(q("INSERT INTO DECLARANTES (NIF) VALUES ('12345678Z')").isEmpty());
        platform::ScopedMessageRecorder rec;
        F_NIF w;
        w.strIdioma = idioma;
        w.strNif = "12345678Z";
        // Starts as true, so the test also fails if the handler never runs or leaves early.
        bool abierta = true;
        QString titulo;
        whenModal<F_NIF>([&](F_NIF &d) {
            titulo = d.windowTitle();
            QLineEdit *e = d.findChild<ctlTextBox *>("Txt_0")->cajaInterna();
            e->setFocus();
            e->selectAll();
            QTest::keyClick(e, Qt::Key_Delete);
            QTest::keyClicks(e, "X1234567L");
            if (gestor) {
                // The window manager can close only a window it already shows, so exposure comes
                // before the request.
                QVERIFY(QTest::qWaitForWindowExposed(&d));
                QVERIFY(testsupport::pedirCierreAlGestor(&d));
                QTRY_VERIFY(!d.isVisible());
            } else {
                QTest::keyClick(e, Qt::Key_Escape);
            }
            abierta = d.isVisible();
            if (abierta)
                QTest::mouseClick(d.findChild<QPushButton *>("Cmd_1"), Qt::LeftButton);
        });
        w.exec();
        QVERIFY(!abierta);
        QCOMPARE(titulo, idioma == "E" ? "Aitortzailearen IFZ" : "Nif del Declarante");
        QVERIFY(!w.booModificado);
        // Cancelling empties strNif although it was set before exec(), so a caller cannot take the
        // old value for a new NIF.
        QCOMPARE(w.strNif, QString());
        QCOMPARE(rec->texts(), QStringList());
        QCOMPARE(q("SELECT NIF FROM PERSONAS"), (QList<QStringList>{{"12345678Z"}}));
    }
};

// The class is declared in a .cpp file, so its moc output has to be included below for Q_OBJECT to
// link.
QZ_REGISTER_TEST(tst_F_DECLARANTE)
#include "tst_F_DECLARANTE.moc"
