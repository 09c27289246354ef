/*
 * Shows a message in a modal Qt box and turns the button clicked into the service's own answer.
 * One ordered list of button and answer pairs drives it all: which buttons are added, which is the
 * default, and which answer a click gives. Captions and width are settled once the buttons are in
 * and before the box runs, and a box that ends without a matching click still yields an answer.
 */
#include "platform/dialogs/MessageBoxService.h"

#include "platform/dialogs/StandardTexts.h"
#include "platform/dialogs/TitleBar.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <utility>
#include <vector>

namespace platform {

namespace {

QMessageBox::Icon qtIcon(Icon icon)
{
    switch (icon) {
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::Exclamation:
        return QMessageBox::Warning;
    case Icon::Critical:
        return QMessageBox::Critical;
    case Icon::Question:
        return QMessageBox::Question;
    case Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// The buttons of each kind in the order the original showed them, the first the default.
std::vector<std::pair<QMessageBox::StandardButton, Answer>> buttonsOf(Buttons buttons)
{
    using B = QMessageBox;
    switch (buttons) {
    case Buttons::Ok:
        return {{B::Ok, Answer::Ok}};
    case Buttons::OkCancel:
        return {{B::Ok, Answer::Ok}, {B::Cancel, Answer::Cancel}};
    case Buttons::YesNo:
        return {{B::Yes, Answer::Yes}, {B::No, Answer::No}};
    case Buttons::YesNoCancel:
        return {{B::Yes, Answer::Yes}, {B::No, Answer::No}, {B::Cancel, Answer::Cancel}};
    case Buttons::RetryCancel:
        return {{B::Retry, Answer::Retry}, {B::Cancel, Answer::Cancel}};
    case Buttons::AbortRetryIgnore:
        return {{B::Abort, Answer::Abort}, {B::Retry, Answer::Retry}, {B::Ignore, Answer::Ignore}};
    }
    // Reached with a value outside the enumeration. It keeps the list from ever being empty, which
    // front() and back() in show() rely on.
    return {{B::Ok, Answer::Ok}};
}

} // namespace

Answer MessageBoxService::show(Icon icon, Buttons buttons, const QString &title,
                               const QString &text)
{
    QMessageBox box(qtIcon(icon), title.isEmpty() ? QApplication::applicationName() : title, text,
                    QMessageBox::NoButton, QApplication::activeWindow());
    box.setObjectName(QStringLiteral("MessageBox"));
    const auto list = buttonsOf(buttons);
    for (const auto &[button, answer] : list)
        box.addButton(button);
    // Comes after the loop because it captions the buttons the box already has.
    localizeButtons(box);
    // As wide as its whole title: the box takes its layout's width when it shows.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout())) {
        const QMargins m = grid->contentsMargins();
        // An item of no height in a new last row, across all columns. With a title bar 400 wide
        // and side margins of 10 it asks for 380, and the margins make up the rest.
        grid->addItem(new QSpacerItem(titleBarWidth(box) - m.left() - m.right(), 0,
                                      QSizePolicy::Minimum, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    box.setDefaultButton(list.front().first);
    // Closing the box answers as its cancel button does, or as its only button.
    if (box.button(QMessageBox::Cancel))
        box.setEscapeButton(QMessageBox::Cancel);
    else if (list.size() == 1)
        box.setEscapeButton(list.front().first);
    box.exec();
    const auto clicked = box.standardButton(box.clickedButton());
    for (const auto &[button, answer] : list)
        if (button == clicked)
            return answer;
    if (box.button(QMessageBox::Cancel))
        return Answer::Cancel;
    // No button matched and there is no Cancel: the last of the list answers, so Yes/No gives No
    // and Abort/Retry/Ignore gives Ignore.
    return list.size() == 1 ? list.front().second : list.back().second;
}

} // namespace platform
