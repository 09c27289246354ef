/*
 * Opens real message boxes through MessageBoxService and answers them as a user would, with clicks
 * and keys. show() blocks until its box closes, so each case first hands whenModal a callback that
 * will act on the box, then calls show() and compares the answer. What the callback sees is copied
 * to locals of the test and checked after show() returns. The message language and the bound
 * service outlive a single case, so the cases that change them also put them back.
 */
#include "DialogDriver.h"
#include "TestRegistry.h"
#include "platform/dialogs/MessageBoxService.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>

using namespace platform;

// These let the data tables carry the enums through addColumn and QFETCH. The macro has to stand
// at global scope, hence the qualified names.
Q_DECLARE_METATYPE(platform::Buttons)
Q_DECLARE_METATYPE(platform::Answer)
Q_DECLARE_METATYPE(platform::Icon)

class tst_MessageBoxService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row uses a different button set and clicks one button of it. The Qt button travels as
    // an int and is cast back in the callback.
    void clickedButtonAnswers_data()
    {
        QTest::addColumn<Buttons>("buttons");
        QTest::addColumn<int>("standardButton");
        QTest::addColumn<Answer>("expected");
        using B = QMessageBox;
        QTest::newRow("ok") << Buttons::Ok << int(B::Ok) << Answer::Ok;
        QTest::newRow("cancel") << Buttons::OkCancel << int(B::Cancel) << Answer::Cancel;
        QTest::newRow("yes") << Buttons::YesNo << int(B::Yes) << Answer::Yes;
        QTest::newRow("no") << Buttons::YesNoCancel << int(B::No) << Answer::No;
        QTest::newRow("retry") << Buttons::RetryCancel << int(B::Retry) << Answer::Retry;
        QTest::newRow("ignore") << Buttons::AbortRetryIgnore << int(B::Ignore) << Answer::Ignore;
    }

    void clickedButtonAnswers()
    {
        QFETCH(Buttons, buttons);
        QFETCH(int, standardButton);
        QFETCH(Answer, expected);
        whenModal<QMessageBox>([standardButton](QMessageBox &box) {
            QAbstractButton *b = box.button(QMessageBox::StandardButton(standardButton));
            // button() gives null when the box lacks that standard button, so this also checks
            // that the set was built with it.
            QVERIFY(b);
            QTest::mouseClick(b, Qt::LeftButton);
        });
        MessageBoxService service;
        QCOMPARE(service.show(Icon::Question, buttons, QStringLiteral("T"), QStringLiteral("x")),
                 expected);
        // Zero here means that the callback was used up by the box, not left waiting for a later
        // one.
        QCOMPARE(testsupport::pendingModals(), 0);
    }

    void showsTitleTextIconAndDefault_data()
    {
        QTest::addColumn<Icon>("icon");
        QTest::addColumn<int>("qtIcon");
        QTest::newRow("none") << Icon::None << int(QMessageBox::NoIcon);
        QTest::newRow("information") << Icon::Information << int(QMessageBox::Information);
        QTest::newRow("exclamation") << Icon::Exclamation << int(QMessageBox::Warning);
        QTest::newRow("critical") << Icon::Critical << int(QMessageBox::Critical);
    }

    void showsTitleTextIconAndDefault()
    {
        QFETCH(Icon, icon);
        QFETCH(int, qtIcon);
        QString title, text;
        // No QMessageBox icon has the value -1, so even the row for NoIcon, which is 0, fails if
        // the callback never ran.
        int shownIcon = -1;
        whenModal<QMessageBox>([&](QMessageBox &box) {
            title = box.windowTitle();
            text = box.text();
            shownIcon = int(box.icon());
            // Enter takes the default, the first button.
            QTest::keyClick(&box, Qt::Key_Return);
        });
        MessageBoxService service;
        // The answer Yes comes from Enter alone, which proves that the first button of the pair is
        // the default.
        QCOMPARE(service.show(icon, Buttons::YesNo, QStringLiteral("Cargar Formatos"),
                              QStringLiteral("Formato Genérico desconocido: 'X'")),
                 Answer::Yes);
        QCOMPARE(title, QStringLiteral("Cargar Formatos"));
        QCOMPARE(text, QStringLiteral("Formato Genérico desconocido: 'X'"));
        QCOMPARE(shownIcon, qtIcon);
    }

    // A box is wide enough for its whole title in the window manager's title bar, and no
    // wider than its title or its text needs.
    void wideEnoughForItsTitle_data()
    {
        QTest::addColumn<QString>("title");
        QTest::newRow("main window") << "Declaraciones de retenciones: modelos 110 y 111 (v1.1)";
        QTest::newRow("restore chooser")
            << "Hautatu berreskuratu beharreko segurtasun kopia dagoen fitxategia";
        QTest::newRow("previous year")
            << "Modelo 110, 111 - Recuperación de datos de la versión anterior.";
        // With so short a title the text decides the width, which tries the upper limit from the
        // other side.
        QTest::newRow("short") << "T";
    }
    void wideEnoughForItsTitle()
    {
        QFETCH(QString, title);
        QWidget owner;
        owner.setWindowTitle(QStringLiteral("Programa"));
        owner.setGeometry(100, 100, 900, 600);
        owner.show();
        owner.activateWindow();
        // The box opens only once the owner is the active window; the wait gives up with false
        // after a timeout.
        QVERIFY(QTest::qWaitForWindowActive(&owner));
        int width = 0, needed = 0, plain = 0;
        whenModal<QMessageBox>([&](QMessageBox &box) {
            width = box.width();
            // The title in the title bar's bold letter, and room for the frame's icon and its
            // three buttons beside it.
            QFont bold = box.font();
            bold.setBold(true);
            // The 100 pixels stand for the icon and buttons: a title 300 pixels wide in bold needs
            // a box of at least 400.
            needed = QFontMetrics(bold).horizontalAdvance(title) + 100;
            // As wide as the box would be without its title.
            QMessageBox other(QMessageBox::Information, QStringLiteral("T"), box.text());
            // QMessageBox is modal unless told otherwise, and a second modal box would come on top
            // of the one being measured. It has the same text and a one-letter title, so the title
            // makes the difference in width.
            other.setWindowModality(Qt::NonModal);
            // The box settles its size when it is shown, so its width is read only after this.
            other.show();
            plain = other.width();
            other.hide();
            QTest::keyClick(&box, Qt::Key_Return);
        });
        MessageBoxService service;
        service.show(Icon::Information, Buttons::Ok, title, QStringLiteral("Hecho."));
        QVERIFY2(width >= needed, qPrintable(QString("%1 < %2").arg(width).arg(needed)));
        // No wider than the title or the text needs.
        QVERIFY(width >= plain);
        // With a needed width of 400 the limit is 600, or the width of the plain box if that is
        // larger. The slack leaves the service free to round up without letting it stretch the box
        // at will.
        QVERIFY2(width <= qMax(plain, needed * 3 / 2),
                 qPrintable(QString("%1 > %2, %3").arg(width).arg(plain).arg(needed)));
    }

    void escapeCancels()
    {
        whenModal<QMessageBox>([](QMessageBox &box) { QTest::keyClick(&box, Qt::Key_Escape); });
        MessageBoxService service;
        // The set also holds No, so the answer shows that Escape takes Cancel and not just some
        // negative button. The title is empty here.
        QCOMPARE(service.show(Icon::None, Buttons::YesNoCancel, QString(), QStringLiteral("?")),
                 Answer::Cancel);
    }

    // The buttons speak the user's language, with an access key each that answers alone.
    void buttonsInTheUsersLanguage_data()
    {
        // The key in each row is the letter after the ampersand in one of its texts, and the
        // answer belongs to that button: Key_C picks "&Cancelar" and so expects Cancel.
        QTest::addColumn<QString>("language");
        QTest::addColumn<Buttons>("buttons");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<int>("key");
        QTest::addColumn<Answer>("answer");
        QTest::newRow("C ok") << "C" << Buttons::Ok << QStringList{"&Aceptar"} << int(Qt::Key_A)
                              << Answer::Ok;
        QTest::newRow("C ok cancel")
            << "C" << Buttons::OkCancel << QStringList{"&Aceptar", "&Cancelar"} << int(Qt::Key_C)
            << Answer::Cancel;
        QTest::newRow("C yes no") << "C" << Buttons::YesNo << QStringList{"&Sí", "&No"}
                                  << int(Qt::Key_N) << Answer::No;
        QTest::newRow("C yes no cancel")
            << "C" << Buttons::YesNoCancel << QStringList{"&Sí", "&No", "&Cancelar"}
            << int(Qt::Key_S) << Answer::Yes;
        QTest::newRow("E ok") << "E" << Buttons::Ok << QStringList{"&Onartu"} << int(Qt::Key_O)
                              << Answer::Ok;
        QTest::newRow("E ok cancel") << "E" << Buttons::OkCancel << QStringList{"&Onartu", "&Utzi"}
                                     << int(Qt::Key_U) << Answer::Cancel;
        QTest::newRow("E yes no") << "E" << Buttons::YesNo << QStringList{"&Bai", "&Ez"}
                                  << int(Qt::Key_B) << Answer::Yes;
        QTest::newRow("E yes no cancel")
            << "E" << Buttons::YesNoCancel << QStringList{"&Bai", "&Ez", "&Utzi"} << int(Qt::Key_E)
            << Answer::No;
        // The leading space and the lower case are both ignored, so " e" gives the same texts as
        // "E".
        QTest::newRow("e, lower case")
            << " e" << Buttons::YesNo << QStringList{"&Bai", "&Ez"} << int(Qt::Key_E) << Answer::No;
        QTest::newRow("unknown reads as C")
            << "X" << Buttons::RetryCancel << QStringList{"&Reintentar", "&Cancelar"}
            << int(Qt::Key_R) << Answer::Retry;
        QTest::newRow("E retry cancel")
            << "E" << Buttons::RetryCancel << QStringList{"&Saiatu berriro", "&Utzi"}
            << int(Qt::Key_S) << Answer::Retry;
        QTest::newRow("C abort retry ignore")
            << "C" << Buttons::AbortRetryIgnore << QStringList{"&Anular", "&Reintentar", "&Omitir"}
            << int(Qt::Key_O) << Answer::Ignore;
        // The third text has its access key inside, on the i, because the E already belongs to
        // "&Eten" and a shared letter would not answer alone.
        QTest::newRow("E abort retry ignore")
            << "E" << Buttons::AbortRetryIgnore
            << QStringList{"&Eten", "&Saiatu berriro", "Ez &ikusi"} << int(Qt::Key_I)
            << Answer::Ignore;
    }

    void buttonsInTheUsersLanguage()
    {
        QFETCH(QString, language);
        QFETCH(Buttons, buttons);
        QFETCH(QStringList, texts);
        QFETCH(int, key);
        QFETCH(Answer, answer);
        // The language is set before show(), since the box takes its button texts while it is
        // being built.
        setMessageLanguage(language);
        QStringList shown;
        whenModal<QMessageBox>([&](QMessageBox &box) {
            for (QAbstractButton *b : box.buttons())
                shown << b->text();
            // The key is sent without Alt: in a message box the bare letter is enough.
            QTest::keyClick(&box, Qt::Key(key));
        });
        MessageBoxService service;
        const Answer got = service.show(Icon::Question, buttons, QStringLiteral("T"), "?");
        // Put back before the comparisons, because a failing QCOMPARE leaves the function at once
        // and the next case would start in this row's language.
        setMessageLanguage(QStringLiteral("C"));
        // The order of the buttons depends on the platform's layout, so both lists are sorted and
        // only the set of texts counts.
        shown.sort();
        texts.sort();
        QCOMPARE(shown, texts);
        QCOMPARE(got, answer);
    }

    void boundAsTheService()
    {
        // Declared before the service is replaced, so that its scope encloses the change and its
        // destructor runs after the last check.
        ScopedMessageRecorder restoresTheServiceAfterwards;
        setMessageService(std::make_shared<MessageBoxService>());
        whenModal<QMessageBox>([](QMessageBox &box) { QTest::keyClick(&box, Qt::Key_Return); });
        showInformation(QStringLiteral("Cargar"), QStringLiteral("fallo"));
        // showInformation gives no answer to compare, so the used-up callback is the proof that
        // the call reached a real box through the bound service.
        QCOMPARE(testsupport::pendingModals(), 0);
    }
};

QZ_REGISTER_TEST(tst_MessageBoxService)
#include "tst_MessageBoxService.moc"
