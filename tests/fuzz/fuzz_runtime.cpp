// Run-time conversions on hostile text: Val, IsNumeric, dates, Format and Mid. Input: a
// text, a NUL, a Format pattern. Properties: no crash or sanitizer report; an accepted
// date lies in the years 100 to 9999; Mid with a negative length raises error 5.
#include "FuzzSupport.h"
#include "runtime/Date.h"
#include "runtime/Error.h"
#include "runtime/Strings.h"
#include "runtime/Variant.h"

#include <cmath>

using runtime::Variant;

namespace {

// Runs one conversion and accepts runtime::Error as a legitimate refusal. Any other exception
// passes through and ends the run as a failure.
template <typename F> void guarded(F &&f)
{
    try {
        f();
    } catch (const runtime::Error &) {
    }
}

void checkDate(const runtime::Date &d)
{
    QZ_FUZZ_CHECK(runtime::Date::inRange(d.serial()));
    const int year = d.date().year();
    QZ_FUZZ_CHECK(year >= 100 && year <= 9999);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::silence();
    if (size > 4096)
        return 0;
    const QByteArray in = fuzz::bytes(data, size);
    const qsizetype nul = in.indexOf('\0');
    // Latin-1 maps each byte to one character, so no input is rejected or altered by decoding.
    const QString text = QString::fromLatin1(nul < 0 ? in : in.left(nul));
    const QString pattern = nul < 0 ? QString() : QString::fromLatin1(in.mid(nul + 1));

    // Both numbers stay 0 if their conversion raises, so the later calls that use them always have
    // a defined value.
    double number = 0;
    guarded([&] { number = runtime::val(text); });
    double parsed = 0;
    guarded([&] { runtime::parseNumber(text, parsed); });
    guarded([&] { runtime::isNumeric(Variant(text)); });
    runtime::Date date;
    guarded([&] {
        if (runtime::parseDate(text, date))
            checkDate(date);
    });
    guarded([&] { checkDate(Variant(text).toDate()); });
    guarded([&] { checkDate(Variant(number).toDate()); });
    guarded([&] { Variant(text).toLong(); });
    guarded([&] { Variant(text).toInteger(); });
    guarded([&] { Variant(text).toCurrency(); });
    guarded([&] { Variant(text).toDouble(); });
    guarded([&] { runtime::format(Variant(number), pattern); });
    guarded([&] { runtime::format(Variant(text), pattern); });
    guarded([&] { runtime::format(Variant(parsed), pattern); });
    // Infinities, NaN and huge values are kept away from fromSerial, which is called here directly
    // rather than through toDate.
    if (std::isfinite(number) && std::fabs(number) < 3e6)
        guarded([&] { runtime::format(Variant(runtime::Date::fromSerial(number)), pattern); });

    // The first two bytes also serve as signed arguments, from -128 to 127: byte 0xFF gives -1. An
    // input shorter than two bytes gets length -1 and so must raise.
    const int start = in.isEmpty() ? 1 : int(qint8(in.at(0)));
    const int length = in.size() < 2 ? -1 : int(qint8(in.at(1)));
    guarded([&] { runtime::mid(text, start); });
    bool raised = false;
    try {
        runtime::mid(text, start, length);
    } catch (const runtime::Error &e) {
        raised = true;
        QZ_FUZZ_CHECK(e.number() == 5);
    }
    // Checked in one direction only: a length of zero or more may raise too, for instance because
    // of the start, provided the error is number 5.
    if (length < 0)
        QZ_FUZZ_CHECK(raised);
    return 0;
}
