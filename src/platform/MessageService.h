#pragma once

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

enum class Icon { None, Information, Exclamation, Critical, Question };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
// Numbered as the original message box answered.
enum class Answer { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

// Shows message boxes. The programs bind it to real dialogs; tests and the batch
// print module bind a recorder.
class MessageService
{
public:
    virtual ~MessageService() = default;
    virtual Answer show(Icon icon, Buttons buttons, const QString &title, const QString &text) = 0;
};

struct RecordedMessage
{
    Icon icon;
    Buttons buttons;
    QString title;
    QString text;
    Answer answer;
};

// Logs every box and answers from a script; without a scripted answer it gives the
// first button of the box (OK, Yes, Abort), but Cancel to Retry/Cancel so that an
// unattended run never retries for ever.
class MessageRecorder : public MessageService
{
public:
    Answer show(Icon icon, Buttons buttons, const QString &title, const QString &text) override;
    void script(Answer answer) { m_script.push_back(answer); }
    const std::vector<RecordedMessage> &messages() const { return m_messages; }
    void clear()
    {
        m_messages.clear();
        m_script.clear();
    }
    // Every text shown, in order, for compact checks in tests.
    QStringList texts() const;
    QStringList titles() const;
    bool echo = false;     // also print each box to stderr
    bool cautious = false; // unscripted: the cautious button (OK, No, Cancel, Abort)
    // Called with each box once it is recorded, while the code that showed it waits.
    std::function<void(const RecordedMessage &)> onShow;

private:
    std::vector<RecordedMessage> m_messages;
    std::deque<Answer> m_script;
};

// The service in use. Until a program binds one, a cautious recorder that echoes to
// stderr: a program that forgot to bind never says Yes for its user. A service once bound
// is kept to the end of the process, so the reference never dangles.
MessageService &messages();
void setMessageService(std::shared_ptr<MessageService> service);

// The user's language ("C" Spanish, "E" Basque; anything else reads as "C") for the texts
// the boxes themselves carry, such as their buttons. Each program sets it from its own.
void setMessageLanguage(const QString &code);
QString messageLanguage();

// Convenience calls on the service in use.
Answer msgBox(const QString &text, Buttons buttons = Buttons::Ok, Icon icon = Icon::None,
              const QString &title = QString());
void showInformation(const QString &title, const QString &text);
void showExclamation(const QString &title, const QString &text);
void showCritical(const QString &title, const QString &text);
// How many boxes msgBox (and the calls above) has shown in this process: a caller can tell
// whether a piece of work showed one.
quint64 boxesShown();

// Binds a fresh recorder for the life of the object and restores the previous service.
class ScopedMessageRecorder
{
public:
    ScopedMessageRecorder();
    ~ScopedMessageRecorder();
    MessageRecorder &operator*() { return *m_recorder; }
    MessageRecorder *operator->() { return m_recorder.get(); }

private:
    std::shared_ptr<MessageRecorder> m_recorder;
    std::shared_ptr<MessageService> m_previous;
};

} // namespace platform
