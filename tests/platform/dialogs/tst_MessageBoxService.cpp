#include "DialogDriver.h"
#include "TestRegistry.h"
#include "platform/dialogs/MessageBoxService.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>

using namespace platform;

Q_DECLARE_METATYPE(platform::Buttons)
Q_DECLARE_METATYPE(platform::Answer)
Q_DECLARE_METATYPE(platform::Icon)

class tst_MessageBoxService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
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
            QVERIFY(b);
            QTest::mouseClick(b, Qt::LeftButton);
        });
        MessageBoxService service;
        QCOMPARE(service.show(Icon::Question, buttons, QStringLiteral("T"), QStringLiteral("x")),
                 expected);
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
        int shownIcon = -1;
        whenModal<QMessageBox>([&](QMessageBox &box) {
            title = box.windowTitle();
            text = box.text();
            shownIcon = int(box.icon());
            // Enter takes the default, the first button.
            QTest::keyClick(&box, Qt::Key_Return);
        });
        MessageBoxService service;
        QCOMPARE(service.show(icon, Buttons::YesNo, QStringLiteral("Cargar Formatos"),
                              QStringLiteral("Formato Genérico desconocido: 'X'")),
                 Answer::Yes);
        QCOMPARE(title, QStringLiteral("Cargar Formatos"));
        QCOMPARE(text, QStringLiteral("Formato Genérico desconocido: 'X'"));
        QCOMPARE(shownIcon, qtIcon);
    }

    void escapeCancels()
    {
        whenModal<QMessageBox>([](QMessageBox &box) { QTest::keyClick(&box, Qt::Key_Escape); });
        MessageBoxService service;
        QCOMPARE(service.show(Icon::None, Buttons::YesNoCancel, QString(), QStringLiteral("?")),
                 Answer::Cancel);
    }

    void boundAsTheService()
    {
        ScopedMessageRecorder restoresTheServiceAfterwards;
        setMessageService(std::make_shared<MessageBoxService>());
        whenModal<QMessageBox>([](QMessageBox &box) { QTest::keyClick(&box, Qt::Key_Return); });
        showInformation(QStringLiteral("Cargar"), QStringLiteral("fallo"));
        QCOMPARE(testsupport::pendingModals(), 0);
    }
};

QZ_REGISTER_TEST(tst_MessageBoxService)
#include "tst_MessageBoxService.moc"
