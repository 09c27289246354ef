#pragma once

#include "platform/MessageService.h"

namespace platform {

// The message service over real dialogs (QMessageBox), modal to the active window, their
// buttons in messageLanguage().
// A program binds it at start: platform::setMessageService(std::make_shared<MessageBoxService>()).
class MessageBoxService : public MessageService
{
public:
    Answer show(Icon icon, Buttons buttons, const QString &title, const QString &text) override;
};

} // namespace platform
