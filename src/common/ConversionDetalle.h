#pragma once

// Pieces shared by the value-form modules; not for use elsewhere.

#include "platform/FailureBox.h"
#include "runtime/Currency.h"
#include "runtime/Error.h"
#include "runtime/Strings.h"
#include "runtime/Variant.h"

#include <QString>
#include <exception>
#include <utility>

namespace common::conversion {

// Runs one step; a failure is shown under the title and the caller goes on.
template <typename F> bool paso(const QString &titulo, F &&f)
{
    return platform::failure::step(titulo, std::forward<F>(f));
}

// A plain amount as the engine writes one ("-1234,5", "7", "0.25": a sign, digits, at most
// one "." or ",", digits; no blanks) whose integer part stays below the currency's largest,
// read in one pass to what the long way reads: the decimals rounded half away from zero to
// `lugares` places (0 to 4). False for any other text, which takes the long way.
bool importePlano(const QString &texto, int32_t lugares, runtime::Currency &valor);

inline bool esDesbordamiento(const std::exception &e)
{
    auto *r = dynamic_cast<const runtime::Error *>(&e);
    return r && r->number() == runtime::err::Overflow;
}

// A text read as a currency. Whole numbers are read exactly, whatever their length;
// anything else as the regional conversion reads it. Raises 6 beyond the range, 13 for
// no number.
inline runtime::Currency leerCurrency(const QString &texto)
{
    const QString t = texto.trimmed();
    QString digitos = t;
    bool negativo = false;
    if (!digitos.isEmpty() && (digitos[0] == QLatin1Char('-') || digitos[0] == QLatin1Char('+'))) {
        negativo = digitos[0] == QLatin1Char('-');
        digitos.remove(0, 1);
    }
    if (digitos.isEmpty() || !runtime::allDigits(digitos))
        return runtime::Variant(t).toCurrency();
    int inicio = 0;
    while (inicio < digitos.size() - 1 && digitos[inicio] == QLatin1Char('0'))
        ++inicio;
    digitos = digitos.mid(inicio);
    constexpr int64_t maximo = runtime::Currency::kMaxRaw / runtime::Currency::kScale;
    if (digitos.size() > 15)
        runtime::raise(runtime::err::Overflow);
    const int64_t entero = digitos.toLongLong();
    if (entero > maximo)
        runtime::raise(runtime::err::Overflow);
    const int64_t raw = entero * runtime::Currency::kScale;
    return runtime::Currency::fromRaw(negativo ? -raw : raw);
}

} // namespace common::conversion
