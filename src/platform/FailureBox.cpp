/*
 * Turns a caught exception or a ready text into a message box; the exception overload of show()
 * gets its words from describe().
 */
#include "platform/FailureBox.h"

#include "platform/MessageService.h"
#include "runtime/Error.h"

namespace platform::failure {

QString describe(const std::exception &error)
{
    // The dynamic type decides, so a run-time error caught as std::exception still gives its own
    // description.
    if (const auto *runtimeError = dynamic_cast<const runtime::Error *>(&error))
        return runtimeError->description();
    return QString::fromLocal8Bit(error.what());
}

void show(const QString &title, const std::exception &error)
{
    platform::showInformation(title, describe(error));
}

void show(const QString &title, const QString &text)
{
    platform::showInformation(title, text);
}

void showUntitled(const QString &text)
{
    platform::msgBox(text, platform::Buttons::Ok, platform::Icon::None, QString());
}

} // namespace platform::failure
