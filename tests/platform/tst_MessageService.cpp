/*
 * Shows message boxes through the bound service and checks which service gets the call and what it
 * answers. The free functions look up the current service at each call, so binding another one
 * redirects them at once. A scoped recorder takes its scripted answers first and then falls back
 * on a button that depends on the set shown, while the echoing default recorder picks the cautious
 * one. Scopes restore the previous service when they end, which lets the tests follow each other
 * in one process.
 */
#include "TestRegistry.h"
#include "platform/MessageService.h"

#include <QTest>

using namespace platform;

// Qt Test keeps column values in variants, so both types must be known to the meta-type system
// before addColumn and QFETCH can use them.
Q_DECLARE_METATYPE(platform::Buttons)
Q_DECLARE_METATYPE(QList<platform::Answer>)

class tst_MessageService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs first, before any test binds a service.
    void defaultService()
    {
        // The cast gives null for any other kind of service, and the check below then ends the
        // test before the pointer is used.
        auto *recorder = dynamic_cast<MessageRecorder *>(&messages());
        QVERIFY(recorder);
        QVERIFY(recorder->echo);
        // The default recorder may already hold boxes from earlier in the process, so only the
        // growth by four is compared.
        const auto before = recorder->messages().size();
        // Without a program's dialogs nobody says Yes: the cautious button, on stderr.
        QCOMPARE(msgBox(QStringLiteral("sin programa"), Buttons::YesNo), Answer::No);
        QCOMPARE(msgBox(QStringLiteral("sin programa"), Buttons::YesNoCancel), Answer::Cancel);
        QCOMPARE(msgBox(QStringLiteral("sin programa"), Buttons::OkCancel), Answer::Cancel);
        QCOMPARE(msgBox(QStringLiteral("sin programa"), Buttons::Ok), Answer::Ok);
        QCOMPARE(recorder->messages().size(), before + 4);
    }

    void answers_data()
    {
        QTest::addColumn<Buttons>("buttons");
        QTest::addColumn<QList<Answer>>("script");
        QTest::addColumn<QList<Answer>>("expected"); // one box per answer

        using A = Answer;
        QTest::newRow("Ok") << Buttons::Ok << QList<A>{} << QList<A>{A::Ok};
        // A scoped recorder says Ok here, whereas the echoing one in the first test answers Cancel
        // to the same buttons.
        QTest::newRow("OkCancel") << Buttons::OkCancel << QList<A>{} << QList<A>{A::Ok};
        QTest::newRow("YesNo") << Buttons::YesNo << QList<A>{} << QList<A>{A::Yes};
        QTest::newRow("YesNoCancel") << Buttons::YesNoCancel << QList<A>{} << QList<A>{A::Yes};
        // Not the first button this time: Cancel lets a caller that repeats on Retry come to an
        // end.
        QTest::newRow("RetryCancel") << Buttons::RetryCancel << QList<A>{} << QList<A>{A::Cancel};
        QTest::newRow("AbortRetryIgnore")
            << Buttons::AbortRetryIgnore << QList<A>{} << QList<A>{A::Abort};
        QTest::newRow("script in order, then first button")
            << Buttons::YesNoCancel << QList<A>{A::No, A::Cancel}
            << QList<A>{A::No, A::Cancel, A::Yes};
        // One scripted Retry serves the first box only; the second finds the script used up and
        // gets Cancel.
        QTest::newRow("script used across boxes")
            << Buttons::RetryCancel << QList<A>{A::Retry} << QList<A>{A::Retry, A::Cancel};
    }

    void answers()
    {
        QFETCH(Buttons, buttons);
        QFETCH(QList<Answer>, script);
        QFETCH(QList<Answer>, expected);
        ScopedMessageRecorder recorder;
        for (Answer a : script)
            recorder->script(a);
        QList<Answer> got;
        // One box per expected answer, so there may be more boxes than scripted answers.
        for (qsizetype i = 0; i < expected.size(); ++i)
            got << msgBox(QStringLiteral("box %1").arg(i), buttons, Icon::Question, "T");
        QCOMPARE(got, expected);
        // Compared before the loop, so that indexing cannot go past the log.
        QCOMPARE(recorder->messages().size(), size_t(expected.size()));
        for (qsizetype i = 0; i < expected.size(); ++i)
            QCOMPARE(recorder->messages()[i].answer, expected[i]);
    }

    void logs()
    {
        ScopedMessageRecorder recorder;
        showInformation(QStringLiteral("Info"), QStringLiteral("uno"));
        showExclamation(QStringLiteral("Aviso"), QStringLiteral("dos"));
        showCritical(QStringLiteral("Error"), QStringLiteral("tres"));
        QCOMPARE(recorder->texts(), QStringList({"uno", "dos", "tres"}));
        QCOMPARE(recorder->titles(), QStringList({"Info", "Aviso", "Error"}));
        const auto &m = recorder->messages();
        QCOMPARE(m[0].icon, Icon::Information);
        QCOMPARE(m[1].icon, Icon::Exclamation);
        QCOMPARE(m[2].icon, Icon::Critical);
        QCOMPARE(m[2].buttons, Buttons::Ok);
        QCOMPARE(m[2].answer, Answer::Ok);
        // Queued and left unused: if clear() kept it, the box below would answer No instead of
        // Yes.
        recorder->script(Answer::No);
        recorder->clear();
        QVERIFY(recorder->messages().empty());
        QCOMPARE(msgBox("x", Buttons::YesNo), Answer::Yes); // the script went too
    }

    void scopesNest()
    {
        MessageService *before = &messages();
        {
            ScopedMessageRecorder outer;
            {
                ScopedMessageRecorder inner;
                msgBox(QStringLiteral("inner"));
                QCOMPARE(inner->texts(), QStringList{"inner"});
            }
            // The outer log holds this text alone, which shows that the inner recorder did not
            // pass its box on.
            msgBox(QStringLiteral("outer"));
            QCOMPARE(outer->texts(), QStringList{"outer"});
        }
        // Compares addresses: the very same service must be back, not just another of its kind.
        QCOMPARE(&messages(), before);
    }

    void boundService()
    {
        // Answers Ignore whatever the buttons are. No recorder gives that answer unscripted in
        // these tests, so seeing it proves the call arrived here.
        struct Fixed : MessageService
        {
            int calls = 0;
            Answer show(Icon, Buttons, const QString &, const QString &) override
            {
                ++calls;
                return Answer::Ignore;
            }
        };
        ScopedMessageRecorder restore;
        // The test keeps its own share, so the counter can still be read once the service has been
        // unbound.
        auto fixed = std::make_shared<Fixed>();
        setMessageService(fixed);
        QCOMPARE(msgBox("x", Buttons::AbortRetryIgnore), Answer::Ignore);
        QCOMPARE(fixed->calls, 1);
        // The recorder was bound first, yet its log stays empty: the newer binding takes over
        // completely.
        QVERIFY(restore->messages().empty());

        // Unbinding gives the echoing recorder back, never no service at all.
        setMessageService(nullptr);
        auto *fallback = dynamic_cast<MessageRecorder *>(&messages());
        QVERIFY(fallback);
        QVERIFY(fallback->echo);
        // Cancel instead of Ok tells the echoing recorder from a scoped one, and the unchanged
        // count below shows that the old service is no longer called.
        QCOMPARE(msgBox("y", Buttons::OkCancel), Answer::Cancel);
        QCOMPARE(fixed->calls, 1);
        // A reference taken before a rebinding still answers.
        MessageService &held = messages();
        {
            // Ends at once, so the service is swapped and swapped back while the reference is
            // held.
            ScopedMessageRecorder other;
        }
        // Replaces the service that held refers to. The call below works only if the replaced
        // object is still alive.
        setMessageService(std::make_shared<MessageRecorder>());
        QCOMPARE(held.show(Icon::None, Buttons::Ok, "t", "z"), Answer::Ok);
    }
};

QZ_REGISTER_TEST(tst_MessageService)
#include "tst_MessageService.moc"
