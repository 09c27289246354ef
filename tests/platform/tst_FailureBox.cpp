/*
 * Turns errors, exceptions and plain texts into message boxes and checks what each box says. Every
 * test first makes a scoped recorder, which catches the boxes in place of dialogs, then calls the
 * failure functions and compares the log. Two outcomes of a guarded call are covered: the body's
 * own result, and the failure value that is returned once the box has been shown.
 */
#include "TestRegistry.h"
#include "platform/FailureBox.h"
#include "platform/MessageService.h"
#include "runtime/Error.h"

#include <QTest>
#include <stdexcept>

using platform::Icon;

class tst_FailureBox : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A run-time error shows its Spanish description alone; any other failure its text.
    void failureBox()
    {
        platform::ScopedMessageRecorder boxes;
        platform::failure::show(QStringLiteral("Generar SQL"), runtime::Error(13));
        platform::failure::show(QStringLiteral("Cargar"), std::runtime_error("sin memoria"));
        platform::failure::show(QStringLiteral("Aviso"), QStringLiteral("texto"));
        QCOMPARE(boxes->titles(), (QStringList{"Generar SQL", "Cargar", "Aviso"}));
        QCOMPARE(boxes->texts(), (QStringList{"No coinciden los tipos", "sin memoria", "texto"}));
        for (const auto &box : boxes->messages()) {
            QCOMPARE(box.icon, Icon::Information);
            QCOMPARE(box.buttons, platform::Buttons::Ok);
        }
    }

    void plainBox()
    {
        platform::ScopedMessageRecorder boxes;
        platform::failure::showUntitled(QStringLiteral("hecho"));
        // A failed comparison leaves the test, so the indexing below cannot reach past an empty
        // log.
        QCOMPARE(boxes->messages().size(), size_t(1));
        QCOMPARE(boxes->messages()[0].icon, Icon::None);
        QCOMPARE(boxes->messages()[0].title, QString());
        QCOMPARE(boxes->messages()[0].text, QStringLiteral("hecho"));
    }

    // The guarded body's own result passes through; a failure becomes the box and the
    // failure value, whatever was thrown.
    void guardedBody()
    {
        platform::ScopedMessageRecorder boxes;
        QCOMPARE(platform::failure::guarded(QStringLiteral("T"), -1, [] { return 7; }), 7);
        // Checked before the failing calls, so it proves that a body which succeeds shows no box.
        QVERIFY(boxes->messages().empty());
        QCOMPARE(platform::failure::guarded(QStringLiteral("Leer"), false,
                                            []() -> bool { throw runtime::Error(13); }),
                 false);
        // An int carries no description, so the box gets the fixed text compared below. The
        // QString failure value shows that the result type follows the call and is not limited to
        // numbers or flags.
        QCOMPARE(platform::failure::guarded(QStringLiteral("Otro"), QStringLiteral("x"),
                                            []() -> QString { throw 5; }),
                 QStringLiteral("x"));
        QCOMPARE(boxes->titles(), (QStringList{"Leer", "Otro"}));
        QCOMPARE(boxes->texts(), (QStringList{"No coinciden los tipos", "Error inesperado"}));
    }
};

QZ_REGISTER_TEST(tst_FailureBox)
#include "tst_FailureBox.moc"
