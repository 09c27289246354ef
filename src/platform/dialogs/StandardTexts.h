#pragma once

#include <QDialogButtonBox>
#include <QString>

class QFileDialog;
class QMessageBox;

namespace platform {

// The texts of the standard buttons and of the file chooser in the user's language ("C"
// Spanish, "E" Basque; messageLanguage() when none is given), with their access keys.
// Empty for a button that has none here. The file chooser's other texts (tool tips, column
// titles, context menu, the questions it asks) and its dates follow its language too.
QString standardButtonText(QDialogButtonBox::StandardButton button,
                           const QString &language = QString());
void localizeButtons(QDialogButtonBox &box, const QString &language = QString());
void localizeButtons(QMessageBox &box, const QString &language = QString());
void localizeFileDialog(QFileDialog &dialog, const QString &language = QString());

} // namespace platform
