/*
 * Drives the three payment-form windows as a user would: the one that changes the form, the notice
 * that opens it and the payment-letter warning. exec() blocks, so each test first registers a
 * callback with whenModal, which acts on the window once it is open and has to close it. The
 * results are then read from the window's public fields and from the test writer, which records
 * how often it was called and with what. Message boxes are captured by a recorder that also
 * supplies the scripted answers.
 */
#include "Captions.h"
#include "DialogDriver.h"
#include "TestRegistry.h"
#include "platform/MessageService.h"
#include "submission/F_AVISOFORMAPAGO.h"
#include "submission/F_CAMBIARFP.h"
#include "submission/F_CARTAPAGO.h"

#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "Ayudas.h"

using namespace submission;

namespace {

// Fields in order: entity, branch, check digits, account. A wrong index gives a null pointer.
QLineEdit *txt(QWidget &w, int i)
{
    return w.findChild<QLineEdit *>(QStringLiteral("Txt_%1").arg(i));
}
// The name is a parameter because findChild is case-sensitive and the windows differ: "cmd" in
// F_CAMBIARFP, "Cmd" in the other two.
QPushButton *boton(QWidget &w, const char *nombre, int i)
{
    return w.findChild<QPushButton *>(QStringLiteral("%1_%2").arg(QLatin1String(nombre)).arg(i));
}
// 0 is direct debit, 1 the payment letter.
QRadioButton *opt(QWidget &w, int i)
{
    return w.findChild<QRadioButton *>(QStringLiteral("Opt_%1").arg(i));
}
// In the notice, 1 names the payment form and 2 shows the account, which is hidden for a payment
// letter; 3 is visible only then.
QLabel *lbl(QWidget &w, int i)
{
    return w.findChild<QLabel *>(QStringLiteral("Lbl_%1").arg(i));
}

// Types key by key instead of calling setText, which would bypass the field's filter for digits.
// The old content is selected and deleted first, so the new text replaces it.
void teclear(QLineEdit *t, const QString &texto)
{
    t->setFocus();
    t->selectAll();
    QTest::keyClick(t, Qt::Key_Delete);
    QTest::keyClicks(t, texto);
}

} // namespace

class tst_F_CAMBIARFP : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this after each test function and each data row, so a modal callback left over
    // from one does not reach the next.
    void cleanup() { testsupport::clearModals(); }

    void directDebitStoresAsTyped()
    {
        platform::ScopedMessageRecorder rec;
        ayudas::GesPresentacionPrueba ges;
        F_CAMBIARFP w;
        w.objGesPresentacion = &ges;
        w.strNif = QStringLiteral("12345678Z");
        w.booDomiciliacion = true;
        // Must be registered before exec(), which does not return until the window closes.
        whenModal<F_CAMBIARFP>([](F_CAMBIARFP &f) {
            teclear(txt(f, 0), "2100");
            teclear(txt(f, 1), "0418");
            teclear(txt(f, 2), "45");
            teclear(txt(f, 3), "0200051332");
            QTest::mouseClick(boton(f, "cmd", 0), Qt::LeftButton);
        });
        w.exec();
        QVERIFY(w.booAceptar);
        QVERIFY(w.booDomiciliacion);
        // The writer's order is not the one on screen: NIF, account, check digits, entity, branch,
        // language.
        QCOMPARE(ges.escritor->ultimos,
                 (QStringList{"12345678Z", "0200051332", "45", "2100", "0418", "C"}));
        QVERIFY(rec->messages().empty());
    }

    void checkDigits_data()
    {
        QTest::addColumn<QStringList>("cuenta"); // entity, branch, DC, account
        QTest::addColumn<bool>("valida");
        // The first check digit covers entity and branch: the weighted sum is 95, 95 mod 11 is 7,
        // and 11 - 7 = 4. The second covers the account: the sum is 105, the remainder 6, and 11 -
        // 6 = 5.
        QTest::newRow("valid") << QStringList{"2100", "0418", "45", "0200051332"} << true;
        QTest::newRow("wrong check digits")
            << QStringList{"2100", "0418", "46", "0200051332"} << false;
        // Zero or empty parts have to be refused as well, not only wrong check digits.
        QTest::newRow("zero entity") << QStringList{"0", "0418", "45", "0200051332"} << false;
        QTest::newRow("empty entity") << QStringList{"", "0418", "45", "0200051332"} << false;
        QTest::newRow("zero account") << QStringList{"2100", "0418", "45", "0000000000"} << false;
    }
    void checkDigits()
    {
        QFETCH(QStringList, cuenta);
        QFETCH(bool, valida);
        platform::ScopedMessageRecorder rec;
        ayudas::GesPresentacionPrueba ges;
        F_CAMBIARFP w;
        w.objGesPresentacion = &ges;
        w.booDomiciliacion = true;
        w.strEntidad = cuenta[0];
        w.strSucursal = cuenta[1];
        w.strDC = cuenta[2];
        w.strCuenta = cuenta[3];
        whenModal<F_CAMBIARFP>([valida](F_CAMBIARFP &f) {
            QTest::mouseClick(boton(f, "cmd", 0), Qt::LeftButton);
            // After a refusal the window stays open, so the callback has to cancel it or exec()
            // would never return. A QVERIFY in here leaves only the callback, though it still
            // marks the test as failed.
            if (!valida) {
                QVERIFY(f.isVisible());
                QTest::mouseClick(boton(f, "cmd", 1), Qt::LeftButton);
            }
        });
        w.exec();
        QCOMPARE(w.booAceptar, valida);
        // Nothing is written unless the check passes.
        QCOMPARE(ges.escritor->llamadas, valida ? 1 : 0);
        if (!valida) {
            QCOMPARE(rec->texts(), QStringList{"Datos Bancarios Incorrectos"});
            QCOMPARE(rec->titles(), QStringList{"Tarmendia"});
            QCOMPARE(rec->messages().front().icon, platform::Icon::Information);
        }
    }

    void shortEntityCheckedPaddedStoredAsTyped()
    {
        ayudas::GesPresentacionPrueba ges;
        F_CAMBIARFP w;
        w.objGesPresentacion = &ges;
        w.booDomiciliacion = true;
        // The check pads each part with zeros, but the writer gets the short texts as they were
        // entered. The weighted sum for 0021 0001 is 26, remainder 4, digit 7; for the account it
        // is 6, digit 5.
        w.strEntidad = QStringLiteral("21");
        w.strSucursal = QStringLiteral("1");
        w.strDC = QStringLiteral("75");
        w.strCuenta = QStringLiteral("1");
        whenModal<F_CAMBIARFP>(
            [](F_CAMBIARFP &f) { QTest::mouseClick(boton(f, "cmd", 0), Qt::LeftButton); });
        w.exec();
        // 0021 0001 75 0000000001 is a valid account.
        QVERIFY(w.booAceptar);
        QCOMPARE(ges.escritor->ultimos.mid(1, 4), (QStringList{"1", "75", "21", "1"}));
    }

    void paymentLetter()
    {
        platform::ScopedMessageRecorder rec;
        // The answer to the question about clearing the account, which must be scripted before the
        // window asks.
        rec->script(platform::Answer::Yes);
        ayudas::GesPresentacionPrueba ges;
        F_CAMBIARFP w;
        w.objGesPresentacion = &ges;
        w.booDomiciliacion = false;
        w.strEntidad = QStringLiteral("2100");
        w.strCuenta = QStringLiteral("0200051332");
        whenModal<F_CAMBIARFP>([](F_CAMBIARFP &f) {
            // A kept account is shown even for a payment letter, but its fields are disabled.
            QVERIFY(opt(f, 1)->isChecked());
            QVERIFY(!txt(f, 0)->isEnabled());
            QCOMPARE(txt(f, 0)->text(), QStringLiteral("2100"));
            QTest::mouseClick(opt(f, 0), Qt::LeftButton);
            QVERIFY(txt(f, 0)->isEnabled());
            // Choosing the letter empties the fields at once, and going back to direct debit does
            // not bring the old account back.
            QTest::mouseClick(opt(f, 1), Qt::LeftButton);
            QCOMPARE(txt(f, 0)->text(), QString());
            QTest::mouseClick(opt(f, 0), Qt::LeftButton);
            QCOMPARE(txt(f, 3)->text(), QString());
            QTest::mouseClick(opt(f, 1), Qt::LeftButton);
            QTest::mouseClick(boton(f, "cmd", 0), Qt::LeftButton);
        });
        w.exec();
        QVERIFY(w.booAceptar);
        QVERIFY(!w.booDomiciliacion);
        QCOMPARE(ges.escritor->ultimos.mid(1, 4), (QStringList{"", "", "", ""}));
        QCOMPARE(w.strEntidad, QString());
        // The question still comes although the fields are empty by now: it depends on the account
        // the window was loaded with.
        QCOMPARE(rec->texts(), QStringList{"M_CUENTA_CARTA_PAGO/C"});
    }

    // The payment letter clears the stored account: asked first, in the window's language,
    // when there is one. No keeps the payment form and the account as loaded, and stores
    // nothing; the window stays open.
    void paymentLetterAsksBeforeClearingTheAccount_data()
    {
        QTest::addColumn<bool>("domiciliacion");
        QTest::addColumn<QString>("cuenta");
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<bool>("pregunta");
        QTest::newRow("direct debit with an account") << true << "0200051332"
                                                      << "C" << true;
        // Already a payment letter, but with an account still stored, so accepting would clear it
        // and the question is due.
        QTest::newRow("letter over a kept account") << false << "0200051332"
                                                    << "E" << true;
        QTest::newRow("no account") << true << ""
                                    << "C" << false;
    }
    void paymentLetterAsksBeforeClearingTheAccount()
    {
        QFETCH(bool, domiciliacion);
        QFETCH(QString, cuenta);
        QFETCH(QString, idioma);
        QFETCH(bool, pregunta);
        platform::ScopedMessageRecorder rec;
        rec->script(platform::Answer::No);
        ayudas::GesPresentacionPrueba ges;
        ges.idioma = idioma;
        F_CAMBIARFP w;
        w.objGesPresentacion = &ges;
        w.strNif = QStringLiteral("12345678Z");
        w.booDomiciliacion = domiciliacion;
        // The row without an account leaves all four parts empty, not just the last.
        w.strEntidad = cuenta.isEmpty() ? QString() : QStringLiteral("2100");
        w.strSucursal = cuenta.isEmpty() ? QString() : QStringLiteral("0418");
        w.strDC = cuenta.isEmpty() ? QString() : QStringLiteral("45");
        w.strCuenta = cuenta;
        QString tras;
        whenModal<F_CAMBIARFP>([&tras](F_CAMBIARFP &f) {
            QTest::mouseClick(opt(f, 1), Qt::LeftButton);
            QTest::mouseClick(boton(f, "cmd", 0), Qt::LeftButton);
            // Without a question the window has closed on accepting, and there is nothing left to
            // record or cancel.
            if (!f.isVisible())
                return;
            // Taken while the window is still open: direct debit chosen, the four fields joined,
            // and whether they are enabled.
            tras = QString("%1|%2|%3")
                       .arg(opt(f, 0)->isChecked())
                       .arg(txt(f, 0)->text() + txt(f, 1)->text() + txt(f, 2)->text() +
                            txt(f, 3)->text())
                       .arg(txt(f, 0)->isEnabled());
            QTest::mouseClick(boton(f, "cmd", 1), Qt::LeftButton);
        });
        w.exec();
        // With no account to lose, the letter is stored directly and the scripted answer is not
        // used.
        if (!pregunta) {
            QVERIFY(rec->messages().empty());
            QVERIFY(w.booAceptar);
            QCOMPARE(ges.escritor->llamadas, 1);
            return;
        }
        QCOMPARE(rec->texts(), QStringList{"M_CUENTA_CARTA_PAGO/" + idioma});
        QCOMPARE(rec->titles(), QStringList{idioma == "C" ? "Forma de Pago" : "Ordainketa Mota"});
        QCOMPARE(rec->messages()[0].buttons, platform::Buttons::YesNo);
        QCOMPARE(ges.escritor->llamadas, 0);
        QVERIFY(!w.booAceptar);
        // The first and last marks share one placeholder because the fields are enabled exactly
        // when direct debit is chosen. The first row expects 1|21000418450200051332|1, the second
        // has 0 at both ends.
        QCOMPARE(tras, QString("%1|%2|%1").arg(domiciliacion).arg("2100041845" + cuenta));
        QCOMPARE(w.booDomiciliacion, domiciliacion);
        // The public fields must hold the loaded account again too, since the caller reads them
        // after exec().
        QCOMPARE(w.strEntidad + w.strSucursal + w.strDC + w.strCuenta, "2100041845" + cuenta);
    }

    void failedWriterThenEscape()
    {
        ayudas::GesPresentacionPrueba ges;
        // Makes the writer report failure, which must keep the window open and booAceptar false.
        // Escape then ends it as rejected, without a second attempt to write.
        ges.escritor->resultado = false;
        F_CAMBIARFP w;
        w.objGesPresentacion = &ges;
        whenModal<F_CAMBIARFP>([](F_CAMBIARFP &f) {
            QTest::mouseClick(boton(f, "cmd", 0), Qt::LeftButton);
            QVERIFY(f.isVisible());
            QVERIFY(!f.booAceptar);
            QTest::keyClick(&f, Qt::Key_Escape);
        });
        QCOMPARE(w.exec(), int(QDialog::Rejected));
        QCOMPARE(ges.escritor->llamadas, 1);
        QVERIFY(!w.booAceptar);
    }

    void failedCheckThenCloseBox()
    {
        platform::ScopedMessageRecorder rec;
        ayudas::GesPresentacionPrueba ges;
        F_CAMBIARFP w;
        w.objGesPresentacion = &ges;
        w.booDomiciliacion = true;
        whenModal<F_CAMBIARFP>([](F_CAMBIARFP &f) {
            // Only the entity is filled in, so the bank check refuses the account.
            teclear(txt(f, 0), "12");
            QTest::mouseClick(boton(f, "cmd", 0), Qt::LeftButton);
            f.close();
        });
        w.exec();
        QVERIFY(!w.booAceptar);
        // The typed text is in the public field although nothing was accepted, so callers have to
        // look at booAceptar before using it.
        QCOMPARE(w.strEntidad, QStringLiteral("12"));
        QCOMPARE(ges.escritor->llamadas, 0);
    }

    void digitsOnly()
    {
        F_CAMBIARFP w;
        w.booDomiciliacion = true;
        // Shown without exec(), so the test can work on it directly and needs no callback.
        w.setModal(false);
        w.show();
        QLineEdit *t = txt(w, 0);
        t->setFocus();
        QTest::keyClicks(t, "1a-2+b3 45");
        // The keys that are not digits are dropped one by one, and the 5 is lost because the
        // entity takes four digits.
        QCOMPARE(t->text(), QStringLiteral("1234"));
        // Return must neither accept the window nor alter the field.
        QTest::keyClick(t, Qt::Key_Return);
        QVERIFY(w.isVisible());
        QCOMPARE(t->text(), QStringLiteral("1234"));
        t->clear();
        // A paste is taken whole or not at all: one letter in it rejects the digits too.
        QApplication::clipboard()->setText(QStringLiteral("12ab"));
        t->paste();
        QCOMPARE(t->text(), QString());
        QApplication::clipboard()->setText(QStringLiteral("0418"));
        t->paste();
        QCOMPARE(t->text(), QStringLiteral("0418"));
        QCOMPARE(txt(w, 2)->maxLength(), 2);
        QCOMPARE(txt(w, 3)->maxLength(), 10);
    }

    void languageAndDisabled_data()
    {
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("opcion");
        QTest::newRow("C") << "C"
                           << "Forma de Pago"
                           << "Domiciliación";
        // The code is compared with its case: "c" is not "C" and gives Basque.
        QTest::newRow("small c is Basque") << "c"
                                           << "Ordainketa Mota"
                                           << "Helbideratxea";
    }
    void languageAndDisabled()
    {
        QFETCH(QString, idioma);
        QFETCH(QString, titulo);
        QFETCH(QString, opcion);
        ayudas::GesPresentacionPrueba ges;
        ges.idioma = idioma;
        F_CAMBIARFP w;
        w.objGesPresentacion = &ges;
        // Disabling covers the data frame and the accept button; cancelling must still work, or
        // the window could not be left.
        w.BooDeshabilitado = true;
        whenModal<F_CAMBIARFP>([titulo, opcion](F_CAMBIARFP &f) {
            QCOMPARE(f.windowTitle(), titulo);
            QCOMPARE(opt(f, 0)->text(), opcion);
            QVERIFY(!f.findChild<QFrame *>("Fra")->isEnabled());
            QVERIFY(!boton(f, "cmd", 0)->isEnabled());
            QTest::mouseClick(boton(f, "cmd", 1), Qt::LeftButton);
        });
        w.exec();
        QVERIFY(!w.booAceptar);
        // Without a presentation manager the language falls back to C.
        F_CAMBIARFP sinGestor;
        QCOMPARE(sinGestor.strIdioma(), QStringLiteral("C"));
    }

    // Every caption of the payment-form windows whole, in both languages.
    void captionsWhole_data() { testsupport::addLanguageRows(); }
    void captionsWhole()
    {
        QFETCH(QString, idioma);
        ayudas::GesPresentacionPrueba ges;
        ges.idioma = idioma;
        // Collected across all the windows and checked once at the end, so a single failure lists
        // every cut caption.
        QStringList cortados;
        F_CAMBIARFP w;
        w.objGesPresentacion = &ges;
        whenModal<F_CAMBIARFP>([&](F_CAMBIARFP &f) {
            cortados << testsupport::cutCaptions(&f);
            testsupport::saveShot(&f, "F_CAMBIARFP_" + idioma);
            QTest::mouseClick(boton(f, "cmd", 1), Qt::LeftButton);
        });
        w.exec();
        // Both payment forms are opened because the notice shows different labels for each.
        for (const bool domiciliacion : {true, false}) {
            F_AVISOFORMAPAGO aviso;
            aviso.objGesPresentacion = &ges;
            aviso.booDomiciliacion = domiciliacion;
            aviso.strEntidad = QStringLiteral("2100");
            aviso.strSucursal = QStringLiteral("0418");
            aviso.strDC = QStringLiteral("45");
            aviso.strCuenta = QStringLiteral("0200051332");
            whenModal<F_AVISOFORMAPAGO>([&](F_AVISOFORMAPAGO &a) {
                cortados << testsupport::cutCaptions(&a);
                testsupport::saveShot(
                    &a, QStringLiteral("F_AVISOFORMAPAGO_%1_%2").arg(idioma).arg(domiciliacion));
                QTest::mouseClick(boton(a, "Cmd", 2), Qt::LeftButton);
            });
            aviso.exec();
        }
        F_CARTAPAGO carta;
        carta.strIdioma = idioma;
        // Each item holds the name first and the NIF second, the order in which the warning reads
        // them.
        for (int i = 1; i <= 3; ++i) {
            auto item = runtime::newCollection();
            item->add(QStringLiteral("Declarante %1").arg(i));
            item->add(QStringLiteral("NIF%1").arg(i));
            carta.colMensajes->add(item);
        }
        whenModal<F_CARTAPAGO>([&](F_CARTAPAGO &c) {
            cortados << testsupport::cutCaptions(&c);
            testsupport::saveShot(&c, "F_CARTAPAGO_" + idioma);
            c.close();
        });
        carta.exec();
        QVERIFY2(cortados.isEmpty(), qPrintable(cortados.join('\n')));
    }

    // ---- The payment-form notice ----

    void noticeChangeThenCancel()
    {
        ayudas::GesPresentacionPrueba ges;
        F_AVISOFORMAPAGO aviso;
        aviso.objGesPresentacion = &ges;
        aviso.strNif = QStringLiteral("12345678Z");
        aviso.booDomiciliacion = false;
        whenModal<F_AVISOFORMAPAGO>([](F_AVISOFORMAPAGO &a) {
            QCOMPARE(lbl(a, 1)->text(), QStringLiteral("Carta de Pago"));
            QVERIFY(!lbl(a, 3)->isHidden());
            QVERIFY(lbl(a, 2)->isHidden());
            // Registered inside the notice's callback and before the click, because the click
            // opens the second window and blocks until that one closes.
            whenModal<F_CAMBIARFP>([](F_CAMBIARFP &f) {
                QTest::mouseClick(opt(f, 0), Qt::LeftButton);
                teclear(txt(f, 0), "2100");
                teclear(txt(f, 1), "0418");
                teclear(txt(f, 2), "45");
                teclear(txt(f, 3), "0200051332");
                QTest::mouseClick(boton(f, "cmd", 0), Qt::LeftButton);
            });
            QTest::mouseClick(boton(a, "Cmd", 1), Qt::LeftButton);
            // The notice refreshes as soon as the change is accepted, joining the four parts with
            // hyphens.
            QCOMPARE(lbl(a, 2)->text(), QStringLiteral("2100-0418-45-0200051332"));
            QVERIFY(lbl(a, 3)->isHidden());
            QTest::mouseClick(boton(a, "Cmd", 2), Qt::LeftButton);
        });
        aviso.exec();
        // Cancelling the notice does not undo the change, which the writer has already stored:
        // booModificado tells the caller about it, booAceptar only how the notice was closed.
        QVERIFY(aviso.booModificado);
        QVERIFY(!aviso.booAceptar);
        QVERIFY(aviso.booDomiciliacion);
        QCOMPARE(aviso.strNif, QStringLiteral("12345678Z"));
        // The NIF is handed on from the notice to the window that writes it.
        QCOMPARE(ges.escritor->ultimos.first(), QStringLiteral("12345678Z"));
    }

    void noticeToPaymentLetterAndAccept()
    {
        platform::ScopedMessageRecorder rec;
        rec->script(platform::Answer::Yes);
        ayudas::GesPresentacionPrueba ges;
        F_AVISOFORMAPAGO aviso;
        aviso.objGesPresentacion = &ges;
        aviso.booDomiciliacion = true;
        // Blanks around a part are trimmed for display, and empty parts keep their hyphens: 2100,
        // two empty parts and the account give "2100---0200051332".
        aviso.strEntidad = QStringLiteral(" 2100 ");
        aviso.strCuenta = QStringLiteral("0200051332");
        aviso.booModificado = true;
        whenModal<F_AVISOFORMAPAGO>([](F_AVISOFORMAPAGO &a) {
            QCOMPARE(lbl(a, 2)->text(), QStringLiteral("2100---0200051332"));
            whenModal<F_CAMBIARFP>([](F_CAMBIARFP &f) {
                QTest::mouseClick(opt(f, 1), Qt::LeftButton);
                QTest::mouseClick(boton(f, "cmd", 0), Qt::LeftButton);
            });
            QTest::mouseClick(boton(a, "Cmd", 1), Qt::LeftButton);
            QCOMPARE(lbl(a, 1)->text(), QStringLiteral("Carta de Pago"));
            QVERIFY(lbl(a, 2)->isHidden());
            QTest::mouseClick(boton(a, "Cmd", 0), Qt::LeftButton);
        });
        aviso.exec();
        QVERIFY(aviso.booAceptar);
        QVERIFY(!aviso.booDomiciliacion);
        // Accepting the letter clears the account in the notice as well, so its caller does not
        // see the old one.
        QCOMPARE(aviso.strEntidad + aviso.strSucursal + aviso.strDC + aviso.strCuenta, QString());
    }

    void noticeEscapeCancelsAndKeepsModified()
    {
        ayudas::GesPresentacionPrueba ges;
        ges.idioma = QStringLiteral("c");
        F_AVISOFORMAPAGO aviso;
        aviso.objGesPresentacion = &ges;
        // Both flags are set beforehand to show how they differ: cancelling resets booAceptar but
        // leaves booModificado as the caller gave it.
        aviso.booModificado = true;
        aviso.booAceptar = true;
        whenModal<F_AVISOFORMAPAGO>([](F_AVISOFORMAPAGO &a) {
            QCOMPARE(a.windowTitle(), QStringLiteral("Ordainketa Mota"));
            // A cancelled change leaves the notice as it was.
            whenModal<F_CAMBIARFP>([](F_CAMBIARFP &f) { QTest::keyClick(&f, Qt::Key_Escape); });
            QTest::mouseClick(boton(a, "Cmd", 1), Qt::LeftButton);
            QTest::keyClick(&a, Qt::Key_Escape);
        });
        QCOMPARE(aviso.exec(), int(QDialog::Rejected));
        QVERIFY(!aviso.booAceptar);
        QVERIFY(aviso.booModificado);
        QCOMPARE(ges.escritor->llamadas, 0);
    }

    // ---- The payment-letter warning ----

    void paymentLetterWarning()
    {
        F_CARTAPAGO w;
        w.strIdioma = QStringLiteral("C");
        w.booSiUnica = true;
        for (int i = 1; i <= 3; ++i) {
            auto item = runtime::newCollection();
            item->add(QStringLiteral("Declarante %1").arg(i));
            item->add(QStringLiteral("NIF%1").arg(i));
            w.colMensajes->add(item);
        }
        // Measured before exec(), since the window grows when it loads.
        const int alto = w.height();
        whenModal<F_CARTAPAGO>([](F_CARTAPAGO &c) {
            QCOMPARE(c.windowTitle(), QStringLiteral("Tarmendia"));
            // Labels are numbered from 0, so the third item's NIF is in number 2.
            QCOMPARE(c.findChild<QLabel *>("LblIdentificativo_2")->text(), QStringLiteral("NIF3"));
            QVERIFY(c.findChild<QLabel *>("Lbl_1")->text().startsWith(
                "No ha consignado datos bancarios de domiciliación"));
            // With booSiUnica set, the third button is hidden.
            QVERIFY(boton(c, "Cmd", 2)->isHidden());
            QTest::mouseClick(boton(c, "Cmd", 1), Qt::LeftButton);
        });
        w.exec();
        // The index of the button that closed the window.
        QCOMPARE(w.intBoton(), 1);
        // The first item fits in the original height and each further one adds a row. 305 / 15 is
        // an integer division giving 20, so three items add 40.
        QCOMPARE(w.height(), alto + 2 * (305 / 15));
    }
};

QZ_REGISTER_TEST(tst_F_CAMBIARFP)
#include "tst_F_CAMBIARFP.moc"
