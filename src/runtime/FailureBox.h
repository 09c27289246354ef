#pragma once

#include <QString>
#include <exception>

// The boxes that report a failed step: the failure's description in an information box
// under the title of the operation.
namespace runtime::failure {

void show(const QString &title, const std::exception &error);
void show(const QString &title, const QString &text);
// A plain box without icon under the application's title.
void showUntitled(const QString &text);
// The description a box shows for a failure: a run-time error's own text, else what().
QString describe(const std::exception &error);

} // namespace runtime::failure
