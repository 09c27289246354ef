/*
 * Routes message boxes to one shared service, which can be replaced at run time, and implements a
 * recorder that answers boxes without a user. msgBox counts the box, takes its own reference to
 * the bound service and passes the call on; the convenience calls go through it with a lone OK
 * button. One mutex guards the bound service, the replaced ones and the language code, but it is
 * released before a box is shown, so a service may itself call back in here.
 */
#include "MessageService.h"

#include <QMutex>
#include <QMutexLocker>
#include <atomic>
#include <cstdio>
#include <vector>

namespace platform {

namespace {

Answer firstButton(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok:
    case Buttons::OkCancel:
        return Answer::Ok;
    case Buttons::YesNo:
    case Buttons::YesNoCancel:
        return Answer::Yes;
    case Buttons::RetryCancel:
        return Answer::Cancel; // unattended, a retry would repeat for ever
    case Buttons::AbortRetryIgnore:
        return Answer::Abort;
    }
    return Answer::Ok;
}

// Picks the button that agrees to the least: YesNo gives No here, where firstButton gives Yes.
Answer cautiousButton(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok:
        return Answer::Ok;
    case Buttons::YesNo:
        return Answer::No;
    case Buttons::OkCancel:
    case Buttons::YesNoCancel:
    case Buttons::RetryCancel:
        return Answer::Cancel;
    case Buttons::AbortRetryIgnore:
        return Answer::Abort;
    }
    return Answer::Ok;
}

const char *iconName(Icon icon)
{
    switch (icon) {
    case Icon::None:
        return "message";
    case Icon::Information:
        return "information";
    case Icon::Exclamation:
        return "exclamation";
    case Icon::Critical:
        return "critical";
    case Icon::Question:
        return "question";
    }
    return "message";
}

QMutex &serviceMutex()
{
    static QMutex mutex;
    return mutex;
}

// What answers while no program has bound its dialogs.
std::shared_ptr<MessageService> echoingRecorder()
{
    auto recorder = std::make_shared<MessageRecorder>();
    recorder->echo = true;
    recorder->cautious = true;
    return recorder;
}

// Callers hold serviceMutex while they use the reference, since setMessageService moves the
// pointer out and assigns it anew.
std::shared_ptr<MessageService> &currentService()
{
    static std::shared_ptr<MessageService> service = echoingRecorder();
    return service;
}

std::shared_ptr<MessageService> boundService()
{
    QMutexLocker lock(&serviceMutex());
    return currentService();
}

} // namespace

Answer MessageRecorder::show(Icon icon, Buttons buttons, const QString &title, const QString &text)
{
    Answer answer = cautious ? cautiousButton(buttons) : firstButton(buttons);
    // A scripted answer wins over both defaults and is not checked against the buttons: a scripted
    // Yes also answers an OkCancel box.
    if (!m_script.empty()) {
        answer = m_script.front();
        m_script.pop_front();
    }
    m_messages.push_back({icon, buttons, title, text, answer});
    if (onShow)
        onShow(m_messages.back());
    if (echo) {
        std::fprintf(stderr, "[%s] %s: %s -> %d\n", iconName(icon), title.toLocal8Bit().constData(),
                     text.toLocal8Bit().constData(), int(answer));
        std::fflush(stderr);
    }
    return answer;
}

QStringList MessageRecorder::texts() const
{
    QStringList list;
    for (const auto &message : m_messages)
        list << message.text;
    return list;
}

QStringList MessageRecorder::titles() const
{
    QStringList list;
    for (const auto &message : m_messages)
        list << message.title;
    return list;
}

MessageService &messages()
{
    // The temporary pointer ends with this statement; the reference stays valid because the
    // service is either still bound or in the retired list.
    return *boundService();
}

void setMessageService(std::shared_ptr<MessageService> service)
{
    if (!service)
        service = echoingRecorder();
    QMutexLocker lock(&serviceMutex());
    // Kept alive: a reference from messages() may still be in use.
    static std::vector<std::shared_ptr<MessageService>> retired;
    // The list is never trimmed, so each rebinding keeps one more service in memory.
    retired.push_back(std::move(currentService()));
    currentService() = std::move(service);
}

namespace {
std::atomic<quint64> shownBoxes{0};

QString &languageCode()
{
    static QString code = QStringLiteral("C");
    return code;
}
} // namespace

void setMessageLanguage(const QString &code)
{
    // Outer blanks and case do not count: " e " gives "E", while an empty code gives "C".
    const bool basque = code.trimmed().compare(QLatin1String("E"), Qt::CaseInsensitive) == 0;
    QMutexLocker lock(&serviceMutex());
    languageCode() = basque ? QStringLiteral("E") : QStringLiteral("C");
}

QString messageLanguage()
{
    QMutexLocker lock(&serviceMutex());
    return languageCode();
}

quint64 boxesShown()
{
    return shownBoxes.load(std::memory_order_relaxed);
}

Answer msgBox(const QString &text, Buttons buttons, Icon icon, const QString &title)
{
    // Counted before the box is answered, so one still open is included; a show() called directly
    // on messages() is not.
    shownBoxes.fetch_add(1, std::memory_order_relaxed);
    // Hold a reference for the length of the call, in case the service is rebound meanwhile.
    const auto service = boundService();
    return service->show(icon, buttons, title, text);
}

void showInformation(const QString &title, const QString &text)
{
    msgBox(text, Buttons::Ok, Icon::Information, title);
}

void showExclamation(const QString &title, const QString &text)
{
    msgBox(text, Buttons::Ok, Icon::Exclamation, title);
}

void showCritical(const QString &title, const QString &text)
{
    msgBox(text, Buttons::Ok, Icon::Critical, title);
}

ScopedMessageRecorder::ScopedMessageRecorder() : m_recorder(std::make_shared<MessageRecorder>())
{
    {
        // Locked in its own block because setMessageService takes the same non-recursive mutex and
        // would deadlock if it were still held.
        QMutexLocker lock(&serviceMutex());
        m_previous = currentService();
    }
    setMessageService(m_recorder);
}

ScopedMessageRecorder::~ScopedMessageRecorder()
{
    // Nested scopes must end in reverse order: if the outer one ended first, the inner would bind
    // the outer's recorder again.
    setMessageService(m_previous);
}

} // namespace platform
