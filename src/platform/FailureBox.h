#pragma once

#include <QString>
#include <exception>

// The boxes that report a failed step: the failure's description in an information box
// under the title of the operation.
namespace platform::failure {

void show(const QString &title, const std::exception &error);
void show(const QString &title, const QString &text);
// A plain box without icon under the application's title.
void showUntitled(const QString &text);
// The description a box shows for a failure: a run-time error's own text, else what().
QString describe(const std::exception &error);

// Runs p_Cuerpo and returns its result; any exception is shown under the title and
// p_Fallo is returned instead.
template <typename R, typename F> R guarded(const QString &title, R p_Fallo, F &&p_Cuerpo)
{
    try {
        return p_Cuerpo();
    } catch (const std::exception &e) {
        show(title, e);
    } catch (...) {
        show(title, QStringLiteral("Error inesperado"));
    }
    return p_Fallo;
}

// Runs one step of several: a failure is shown under the title and false is returned, so
// that the caller goes on with its next step.
template <typename F> bool step(const QString &title, F &&p_Paso)
{
    return guarded(title, false, [&] {
        p_Paso();
        return true;
    });
}

} // namespace platform::failure
