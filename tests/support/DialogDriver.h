#pragma once

#include <QWidget>

#include <functional>

// Drives the modal windows that code under test opens with exec(). Each expectation is
// answered when its window is shown (an application event filter, no polling). A window
// that is not expected, or an expected one that does not appear within its bound, fails the
// running test at once and is closed, so a test never hangs on a dialog.
namespace testsupport {

using ModalMatcher = std::function<bool(QWidget *)>;
using ModalAction = std::function<void(QWidget *)>;

void expectModal(const char *typeName, ModalMatcher matches, ModalAction act, int waitMs);
// Expectations not yet met; a test can verify it is 0 at its end.
int pendingModals();
// Forgets every pending expectation without failing (for cleanup between tests).
void clearModals();

} // namespace testsupport

// Runs `act` on the next modal window of type W as soon as it is shown.
template <typename W> void whenModal(std::function<void(W &)> act, int waitMs = 3000)
{
    testsupport::expectModal(
        W::staticMetaObject.className(), [](QWidget *w) { return qobject_cast<W *>(w) != nullptr; },
        [act](QWidget *w) { act(*qobject_cast<W *>(w)); }, waitMs);
}
