#pragma once

#include "runtime/Variant.h"

#include <QChar>
#include <QString>
#include <string_view>

namespace runtime {

// The original language's text functions. Positions count from 1; a bad argument
// raises error 5 where the original did.
QString trim(const QString &s); // blanks (spaces) only
QString lTrim(const QString &s);
QString rTrim(const QString &s);
QString left(const QString &s, int length);
QString right(const QString &s, int length);
QString mid(const QString &s, int start); // the rest of the text
QString mid(const QString &s, int start, int length);
int inStr(const QString &s, const QString &find, int start = 1);
int inStrRev(const QString &s, const QString &find, int start = -1);
QString uCase(const QString &s);
QString lCase(const QString &s);
// Every occurrence, left to right; an empty find leaves the text as it is.
QString replace(const QString &s, const QString &find, const QString &with);
QString space(int count);
QString string(int count, QChar c);
inline int len(const QString &s)
{
    return int(s.size());
}
// True when every character is a digit 0 to 9 (an empty text has no other character).
bool allDigits(const QString &s);

// The leading number of a text, "." as the decimal point, blanks skipped, reading stops at
// the first character that cannot continue the number; "&H"/"&O" prefixes; 0 when none.
double val(const QString &s);

// The value of a number written in the C form: an optional sign, digits, a "." and an
// exponent ("-12.5e3"), read the same whatever the process locale; reading stops at the
// first character that cannot continue it, and no digits are 0. False when beyond the range
// of a double; a value too small to tell from zero is 0.
bool decimalValue(std::string_view text, double &out);

// Reads a number the way the original converted text (regional settings: "," decimal,
// "." thousands, sign, exponent, blanks around). False when it is not a number.
bool parseNumber(const QString &s, double &out);
bool isNumeric(const Variant &v);

// Reads a date or time the way the original converted text (day first). False when it
// is not one.
bool parseDate(const QString &s, Date &out);
bool isDate(const Variant &v);

// Conversions with the original's names.
inline bool cBool(const Variant &v)
{
    return v.toBool();
}
inline int16_t cInt(const Variant &v)
{
    return v.toInteger();
}
inline int32_t cLng(const Variant &v)
{
    return v.toLong();
}
inline double cDbl(const Variant &v)
{
    return v.toDouble();
}
inline Currency cCur(const Variant &v)
{
    return v.toCurrency();
}
inline Date cDate(const Variant &v)
{
    return v.toDate();
}
inline QString cStr(const Variant &v)
{
    return v.toString();
}

// Text of a double as the original's default conversion wrote it: up to 15 significant
// digits, the regional decimal separator, exponent as "1E+16".
QString doubleToString(double value);

// The original's Format for the patterns the programs use: numbers with "0", "#", ".",
// ",", "%" and literal text, sections split by ";"; dates and times with d, dd, m, mm,
// yy, yyyy, h, hh, n, nn, s, ss, "/" and ":". An empty pattern is the default text.
QString format(const Variant &value, const QString &pattern);

} // namespace runtime
