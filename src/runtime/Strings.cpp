/*
 * Supplies string functions with positions from 1, readers for numbers and dates, and pattern
 * formatting of variants. val() reads the longest numeric start of a text with "." as the point,
 * while parseNumber() wants the whole text to be a number with the regional separators; both
 * finish in decimalValue() or literalConBase(). isNumeric() and isDate() rest on the whole-text
 * parsers, and format() uses them to choose between number, date and plain text. Bad positions and
 * lengths raise error 5, whereas the parse functions answer false.
 */
#include "runtime/Strings.h"

#include "runtime/Error.h"
#include "runtime/Regional.h"

#include <QDate>
#include <QStringList>
#include <QTime>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

namespace runtime {

// Only the space character is removed; tabs and other white space stay.
QString lTrim(const QString &s)
{
    int i = 0;
    while (i < s.size() && s[i] == QLatin1Char(' '))
        ++i;
    return s.mid(i);
}

QString rTrim(const QString &s)
{
    int n = int(s.size());
    while (n > 0 && s[n - 1] == QLatin1Char(' '))
        --n;
    return s.left(n);
}

// The empty test must come first, since front() and back() need at least one character.
QString trim(const QString &s)
{
    // Most texts have no blank at either end: they are given back as they are.
    if (s.isEmpty() || (s.front() != QLatin1Char(' ') && s.back() != QLatin1Char(' ')))
        return s;
    return lTrim(rTrim(s));
}

// A length beyond the end gives the whole text; a negative one is an error.
QString left(const QString &s, int length)
{
    if (length < 0)
        raise(err::InvalidCall);
    return s.left(length);
}

QString right(const QString &s, int length)
{
    if (length < 0)
        raise(err::InvalidCall);
    return s.right(length);
}

QString mid(const QString &s, int start)
{
    if (start < 1)
        raise(err::InvalidCall);
    // A start past the end is not an error: position 4 of "abc" gives an empty text.
    return start > s.size() ? QString() : s.mid(start - 1);
}

// The length may run past the end, in which case what remains is returned.
QString mid(const QString &s, int start, int length)
{
    if (start < 1 || length < 0)
        raise(err::InvalidCall);
    if (start > s.size())
        return QString();
    return s.mid(start - 1, length);
}

// Returns a position from 1, or 0 when nothing is found. The start is checked against the length
// before the empty search text, so searching an empty text gives 0 even for an empty find.
int inStr(const QString &s, const QString &find, int start)
{
    if (start < 1)
        raise(err::InvalidCall);
    if (start > s.size())
        return 0;
    if (find.isEmpty())
        return start;
    qsizetype p = s.indexOf(find, start - 1);
    return p < 0 ? 0 : int(p + 1);
}

// A start of -1 means the end of the text. In "abcabc", looking for "bc" with start 5 allows
// matches from index 3 down, so the one ending at 6 is passed over and the result is 2.
int inStrRev(const QString &s, const QString &find, int start)
{
    if (start == 0 || start < -1)
        raise(err::InvalidCall);
    if (start == -1)
        start = int(s.size());
    if (start > s.size())
        return 0;
    if (find.isEmpty())
        return start;
    // The match must end at or before `start`.
    qsizetype from = start - int(find.size());
    // lastIndexOf() takes a negative index as counted from the end, so a search text longer than
    // the allowed stretch has to stop here.
    if (from < 0)
        return 0;
    qsizetype p = s.lastIndexOf(find, from);
    return p < 0 ? 0 : int(p + 1);
}

QString uCase(const QString &s)
{
    return s.toUpper();
}
QString lCase(const QString &s)
{
    return s.toLower();
}

QString replace(const QString &s, const QString &find, const QString &with)
{
    // An empty search text would match between the characters, so the text is returned as it is.
    if (find.isEmpty())
        return s;
    QString r = s;
    r.replace(find, with, Qt::CaseSensitive);
    return r;
}

QString space(int count)
{
    if (count < 0)
        raise(err::InvalidCall);
    return QString(count, QLatin1Char(' '));
}

QString string(int count, QChar c)
{
    if (count < 0)
        raise(err::InvalidCall);
    return QString(count, c);
}

namespace {

int digitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'z')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'Z')
        return u - 'A' + 10;
    // 99 is above both bases in use, so a single comparison with the base refuses non-digits and
    // digits too high for it, such as 8 in octal.
    return 99;
}

// The digits of a "&H" or "&O" literal as the original reads them: up to 4 hexadecimal
// digits (octal: up to 6 and at most &O177777) are a 16-bit Integer, up to 8 (octal: 11
// and at most &O37777777777) a signed 32-bit Long. False when wider: an overflow.
bool literalConBase(QStringView digits, int base, double &out)
{
    // Leading zeros count toward the length, and the length helps to choose the width of the
    // result below.
    if (digits.size() > (base == 16 ? 8 : 11))
        return false;
    quint64 v = 0;
    for (QChar c : digits) {
        v = v * quint64(base) + quint64(digitValue(c));
        // Eleven octal digits can hold 33 bits, so the length test alone is not enough.
        if (v > 0xFFFFFFFFull)
            return false;
    }
    // &HFFFF has four digits and is taken as 16 bits, giving -1. &H0FFFF has five, is taken as 32
    // bits and stays 65535.
    const bool entero = base == 16 ? digits.size() <= 4 : (digits.size() <= 6 && v <= 0xFFFF);
    qint64 r = qint64(v);
    // Values with the top bit set wrap to negative, as in two's complement.
    if (entero && r > 0x7FFF)
        r -= 0x10000;
    else if (!entero && r > 0x7FFFFFFF)
        r -= 0x100000000ll;
    out = double(r);
    return true;
}

} // namespace

// False reports a value too large or not finite. A text with no number in it gives 0 and true, and
// so does one too small for a double. Characters after the number are ignored.
bool decimalValue(std::string_view text, double &out)
{
    const char *first = text.data();
    const char *last = first + text.size();
    bool negative = false;
    // from_chars takes a minus but no plus.
    if (first != last && (*first == '+' || *first == '-')) {
        negative = *first == '-';
        ++first;
    }
    // A second sign is stopped here, because from_chars would accept the minus of "+-5".
    if (first == last || *first == '+' || *first == '-') {
        out = 0.0;
        return true;
    }
    double r = 0.0;
    const auto [end, ec] = std::from_chars(first, last, r, std::chars_format::general);
    if (ec == std::errc::invalid_argument) {
        out = 0.0;
        return true;
    }
    // from_chars gives the same error for both ends of the range and leaves r unset, so the text
    // is examined again.
    if (ec == std::errc::result_out_of_range) {
        // Too large or too small: the place of the first significant digit tells which.
        long long wholeDigits = 0, leadingZeros = 0;
        bool seen = false, point = false;
        const char *p = first;
        // Counts the whole digits from the first significant one, or the zeros between the point
        // and that digit when there is no whole part.
        for (; p != end && *p != 'e' && *p != 'E'; ++p) {
            if (*p == '.') {
                point = true;
            } else if (seen || *p != '0') {
                seen = true;
                if (!point)
                    ++wholeDigits;
            } else if (point) {
                ++leadingZeros;
            }
        }
        long long exponent = 0;
        if (p != end) {
            ++p;
            const bool minus = p != end && *p == '-';
            if (p != end && (*p == '+' || *p == '-'))
                ++p;
            // The cap keeps a very long exponent from overflowing the counter, and is far beyond
            // what a double can hold.
            for (; p != end && *p >= '0' && *p <= '9'; ++p)
                exponent = std::min(exponent * 10 + (*p - '0'), 100000LL);
            if (minus)
                exponent = -exponent;
        }
        // The power of ten of the first significant digit, before the exponent. "12e400" has place
        // 1, and 1 + 400 is positive, so it is too large. "0.001e-400" has place -3, so the sum is
        // negative and the value becomes 0.
        const long long place = wholeDigits > 0 ? wholeDigits - 1 : -(leadingZeros + 1);
        if (seen && place + exponent > 0)
            return false;
        r = 0.0;
    }
    if (!std::isfinite(r))
        return false;
    out = negative ? -r : r;
    return true;
}

// Reads as far as the text makes sense and ignores the rest; a text without digits gives 0.
// Overflow raises error 6.
double val(const QString &s)
{
    // Blanks, tabs and line feeds are skipped wherever they stand.
    QString t;
    t.reserve(s.size());
    for (QChar c : s)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n') &&
            c != QLatin1Char('\r'))
            t += c;
    if (t.startsWith(QLatin1Char('&')) && t.size() > 1) {
        QChar kind = t[1].toUpper();
        int base = kind == QLatin1Char('H') ? 16 : kind == QLatin1Char('O') ? 8 : 0;
        if (base) {
            // Reading stops at the first character that is no digit of the base, so "&H1G" gives
            // 1. With no digits at all the result is 0.
            int i = 2;
            while (i < t.size() && digitValue(t[i]) < base)
                ++i;
            double v = 0;
            if (!literalConBase(QStringView(t).mid(2, i - 2), base, v))
                raise(err::Overflow);
            return v;
        }
    }
    // The accepted part is copied as plain ASCII, which makes the casts to char lossless and gives
    // from_chars its "." point.
    std::string num;
    int i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
        num += char(t[i++].unicode());
    bool digits = false;
    while (i < t.size() && t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9')) {
        num += char(t[i++].unicode());
        digits = true;
    }
    if (i < t.size() && t[i] == QLatin1Char('.')) {
        num += '.';
        ++i;
        while (i < t.size() && t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9')) {
            num += char(t[i++].unicode());
            digits = true;
        }
    }
    if (!digits)
        return 0.0;
    if (i < t.size()) {
        QChar e = t[i].toUpper();
        // D marks an exponent just as E does, and is rewritten as "e" for from_chars.
        if (e == QLatin1Char('E') || e == QLatin1Char('D')) {
            // The exponent is gathered apart and added only if it has digits. "5e+" therefore
            // reads as 5, while "12D2x" gives 1200.
            std::string exp = "e";
            int j = i + 1;
            if (j < t.size() && (t[j] == QLatin1Char('+') || t[j] == QLatin1Char('-')))
                exp += char(t[j++].unicode());
            bool expDigits = false;
            while (j < t.size() && t[j] >= QLatin1Char('0') && t[j] <= QLatin1Char('9')) {
                exp += char(t[j++].unicode());
                expDigits = true;
            }
            if (expDigits)
                num += exp;
        }
    }
    double r = 0.0;
    if (!decimalValue(num, r))
        raise(err::Overflow);
    return r;
}

// Nothing may be left over apart from blanks at the ends, and out is left alone on failure. With
// the Spanish separators "1.234,5" gives 1234.5.
bool parseNumber(const QString &s, double &out)
{
    const auto &reg = runtime::regional();
    const QString t = s.trimmed();
    if (t.isEmpty())
        return false;
    // Asking for more than two characters guarantees a digit position after the prefix. A bare
    // "&H" goes on to the decimal reading and fails there for lack of digits.
    if (t.startsWith(QLatin1Char('&')) && t.size() > 2) {
        QChar kind = t[1].toUpper();
        int base = kind == QLatin1Char('H') ? 16 : kind == QLatin1Char('O') ? 8 : 0;
        if (!base)
            return false;
        const QStringView digits = QStringView(t).mid(2);
        // Unlike val(), a single character outside the base refuses the whole text.
        for (QChar c : digits)
            if (digitValue(c) >= base)
                return false;
        return literalConBase(digits, base, out);
    }
    std::string num;
    int i = 0;
    bool negative = false;
    // The sign is kept out of num because blanks may stand between it and the digits: "- 5" is a
    // number.
    if (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')) {
        negative = t[i] == QLatin1Char('-');
        ++i;
        while (i < t.size() && t[i] == QLatin1Char(' '))
            ++i;
    }
    bool digits = false;
    // A thousands separator is skipped once a digit has been seen; before that it ends the loop,
    // so ".5" is refused while ",5" gives 0.5.
    for (; i < t.size(); ++i) {
        QChar c = t[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            num += char(c.unicode());
            digits = true;
        } else if (c == reg.thousandsSeparator && digits) {
            continue; // grouping is accepted anywhere in the whole part
        } else {
            break;
        }
    }
    if (i < t.size() && t[i] == reg.decimalSeparator) {
        num += '.';
        ++i;
        for (; i < t.size() && t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9'); ++i) {
            num += char(t[i].unicode());
            digits = true;
        }
    }
    if (!digits)
        return false;
    if (i < t.size() && (t[i] == QLatin1Char('E') || t[i] == QLatin1Char('e') ||
                         t[i] == QLatin1Char('D') || t[i] == QLatin1Char('d'))) {
        num += 'e';
        ++i;
        if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
            num += char(t[i++].unicode());
        bool expDigits = false;
        for (; i < t.size() && t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9'); ++i) {
            num += char(t[i].unicode());
            expDigits = true;
        }
        // An exponent mark without digits makes the text invalid here, where val() would drop the
        // mark.
        if (!expDigits)
            return false;
    }
    if (i != t.size())
        return false;
    double r = 0.0;
    if (!decimalValue(num, r))
        return false;
    out = negative ? -r : r;
    return true;
}

// Empty and Boolean count as numbers, Date does not. A string is judged by parseNumber(), hence by
// the regional separators.
bool isNumeric(const Variant &v)
{
    switch (v.type()) {
    case VarType::Empty:
    case VarType::Boolean:
    case VarType::Integer:
    case VarType::Long:
    case VarType::Double:
    case VarType::Currency:
        return true;
    case VarType::String: {
        double d;
        return parseNumber(v.toString(), d);
    }
    default:
        return false;
    }
}

// True for an empty text as well; digitos() adds the test for at least one digit.
bool allDigits(const QString &s)
{
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

namespace {

// Digits, at least one.
bool digitos(const QString &s)
{
    return !s.isEmpty() && allDigits(s);
}

// Accepts h:m or h:m:s with an optional AM or PM; missing seconds are 0. out is set only when the
// time is valid.
bool parseTime(const QString &s, QTime &out)
{
    QString t = s.trimmed();
    bool pm = false, am = false;
    if (t.endsWith(QLatin1String("PM"), Qt::CaseInsensitive)) {
        pm = true;
        t.chop(2);
    } else if (t.endsWith(QLatin1String("AM"), Qt::CaseInsensitive)) {
        am = true;
        t.chop(2);
    }
    // Trimmed again, since removing the AM or PM mark may leave a blank behind.
    const QStringList parts = t.trimmed().split(QLatin1Char(':'));
    if (parts.size() < 2 || parts.size() > 3)
        return false;
    int v[3] = {0, 0, 0};
    for (int i = 0; i < parts.size(); ++i) {
        // Two digits at most, so the conversion to int can't overflow.
        if (!digitos(parts[i]) || parts[i].size() > 2)
            return false;
        v[i] = parts[i].toInt();
    }
    // 1 PM becomes 13 and 12 PM stays 12, while 12 AM becomes 0. An hour already above 12 is left
    // as it is.
    if (pm && v[0] < 12)
        v[0] += 12;
    if (am && v[0] == 12)
        v[0] = 0;
    QTime time(v[0], v[1], v[2]);
    if (!time.isValid())
        return false;
    out = time;
    return true;
}

bool parseDatePart(const QString &s, QDate &out)
{
    QString t = s.trimmed();
    QChar sep;
    // The first separator found, in this order, splits the text. A mixture such as "1/2-2020" then
    // gives two parts and is refused.
    for (QChar c : {QLatin1Char('/'), QLatin1Char('-'), QLatin1Char('.')})
        if (t.contains(c)) {
            sep = c;
            break;
        }
    if (sep.isNull())
        return false;
    const QStringList parts = t.split(sep);
    if (parts.size() != 3)
        return false;
    for (const QString &p : parts)
        if (!digitos(p))
            return false;
    int d, m, y;
    QString yearText;
    // A first part of four digits means year, month, day; otherwise the day comes first.
    if (parts[0].size() == 4) {
        y = parts[0].toInt();
        m = parts[1].toInt();
        d = parts[2].toInt();
        yearText = parts[0];
    } else {
        d = parts[0].toInt();
        m = parts[1].toInt();
        y = parts[2].toInt();
        yearText = parts[2];
    }
    // The length of the text decides, not its value: "29" becomes 2029 and "30" becomes 1930, but
    // "0029" stays 29 and is refused below.
    if (yearText.size() <= 2)
        y += y < 30 ? 2000 : 1900;
    QDate date(y, m, d);
    // QDate finds impossible days such as 31/4; the year limits keep the result within four
    // digits.
    if (!date.isValid() || y < 100 || y > 9999)
        return false;
    out = date;
    return true;
}

} // namespace

// Tries a time alone, a date alone, then both. out is untouched when none fits.
bool parseDate(const QString &s, Date &out)
{
    QString t = s.trimmed();
    if (t.isEmpty())
        return false;
    QDate date;
    QTime time;
    if (parseTime(t, time)) {
        // A time alone is put on day 0, so its serial is just the fraction of a day.
        out = Date::fromDateTime(QDate(1899, 12, 30), time);
        return true;
    }
    if (parseDatePart(t, date)) {
        out = Date::fromDate(date);
        return true;
    }
    // Only the first blank splits date from time, so "5/3/2024 1:30 PM" keeps its mark with the
    // time.
    int blank = int(t.indexOf(QLatin1Char(' ')));
    if (blank > 0 && parseDatePart(t.left(blank), date) && parseTime(t.mid(blank + 1), time)) {
        out = Date::fromDateTime(date, time);
        return true;
    }
    return false;
}

bool isDate(const Variant &v)
{
    if (v.type() == VarType::Date)
        return true;
    if (v.type() != VarType::String)
        return false;
    Date d;
    return parseDate(v.toString(), d);
}

// Fifteen significant digits hide binary noise: 0.1 + 0.2 gives "0,3".
QString doubleToString(double value)
{
    // Negative zero also compares equal to 0, and so loses its sign.
    if (value == 0)
        return QStringLiteral("0");
    char buf[64];
    const auto written =
        std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    QString s = QString::fromLatin1(buf, written.ptr - buf);
    int e = int(s.indexOf(QLatin1Char('e')));
    if (e >= 0) {
        QString mantissa = s.left(e);
        QString exponent = s.mid(e + 1);
        // to_chars puts a sign after the "e" even for positive exponents, so the first character
        // can be taken as one: "1e+20" becomes "1E+20".
        QChar sign = exponent[0];
        exponent = exponent.mid(1);
        while (exponent.size() > 2 && exponent.startsWith(QLatin1Char('0')))
            exponent.remove(0, 1);
        s = mantissa + QLatin1Char('E') + sign + exponent;
    }
    s.replace(QLatin1Char('.'), runtime::regional().decimalSeparator);
    return s;
}

namespace {

// One date letter in either case is enough, which is why format() also looks for 0 and # before it
// treats a number's pattern as a date.
bool isDatePattern(const QString &p)
{
    for (QChar c : p) {
        QChar u = c.toLower();
        if (u == QLatin1Char('d') || u == QLatin1Char('y') || u == QLatin1Char('n') ||
            u == QLatin1Char('h') || u == QLatin1Char('s') || u == QLatin1Char('m'))
            return true;
    }
    return false;
}

QString formatDate(const Date &date, const QString &p)
{
    const auto &reg = runtime::regional();
    const QDate d = date.date();
    const QTime t = date.time();
    auto two = [](int v) { return QString::number(v).rightJustified(2, QLatin1Char('0')); };
    QString out;
    bool afterHour = false; // an "m" right after the hour is the minute
    // Takes the pattern in runs of one letter, in either case; the length of the run selects the
    // padding, and i moves on by the whole run.
    for (int i = 0; i < p.size();) {
        QChar c = p[i].toLower();
        int n = 1;
        while (i + n < p.size() && p[i + n].toLower() == c)
            ++n;
        // Colons and blanks keep the hour in mind. In "hh:mm dd/mm" the first "mm" follows the
        // hour and is the minute; it ends that state, so the second is the month.
        bool separator = false;
        if (c == QLatin1Char('d')) {
            out += n >= 2 ? two(d.day()) : QString::number(d.day());
        } else if (c == QLatin1Char('m') && afterHour && n <= 2) {
            out += n == 2 ? two(t.minute()) : QString::number(t.minute());
        } else if (c == QLatin1Char('m')) {
            out += n >= 2 ? two(d.month()) : QString::number(d.month());
        } else if (c == QLatin1Char('y')) {
            // Three or more letters give the year in four digits, fewer give its last two.
            out += n >= 3 ? QString::number(d.year()).rightJustified(4, QLatin1Char('0'))
                          : two(d.year() % 100);
        } else if (c == QLatin1Char('h')) {
            out += n >= 2 ? two(t.hour()) : QString::number(t.hour());
        } else if (c == QLatin1Char('n')) {
            out += n >= 2 ? two(t.minute()) : QString::number(t.minute());
        } else if (c == QLatin1Char('s')) {
            out += n >= 2 ? two(t.second()) : QString::number(t.second());
        } else if (c == QLatin1Char('/')) {
            out += QString(n, reg.dateSeparator);
        } else if (c == QLatin1Char(':')) {
            out += QString(n, reg.timeSeparator);
            separator = true;
        } else {
            out += p.mid(i, n);
            separator = c == QLatin1Char(' ');
        }
        if (c == QLatin1Char('h'))
            afterHour = true;
        else if (!separator)
            afterHour = false;
        i += n;
    }
    return out;
}

// One numeric section: placeholders, a point, grouping and literal text.
QString formatNumberSection(double value, const QString &p, bool showSign)
{
    const auto &reg = runtime::regional();
    // A first pass counts the placeholders and finds where they start and end; quoted and escaped
    // characters are not counted. "#,##0.00" has one whole zero, two decimal zeros and grouping,
    // so 1234.5 comes out as "1.234,50".
    int point = -1;
    int intZeros = 0, intHashes = 0, decZeros = 0, decHashes = 0;
    bool grouping = false, percent = false;
    bool inQuote = false;
    int firstPlaceholder = -1, lastPlaceholder = -1;
    for (int i = 0; i < p.size(); ++i) {
        QChar c = p[i];
        if (c == QLatin1Char('"')) {
            inQuote = !inQuote;
            continue;
        }
        if (inQuote)
            continue;
        if (c == QLatin1Char('\\')) {
            ++i;
            continue;
        }
        if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (firstPlaceholder < 0)
                firstPlaceholder = i;
            lastPlaceholder = i;
            if (point < 0)
                (c == QLatin1Char('0') ? intZeros : intHashes)++;
            else
                (c == QLatin1Char('0') ? decZeros : decHashes)++;
        } else if (c == QLatin1Char('.') && point < 0) {
            point = i;
            // The point counts as a placeholder, so that literal text is placed correctly around a
            // pattern that begins with it.
            if (firstPlaceholder < 0)
                firstPlaceholder = i;
            lastPlaceholder = i;
        } else if (c == QLatin1Char(',') && point < 0 && firstPlaceholder >= 0) {
            grouping = true;
        } else if (c == QLatin1Char('%')) {
            percent = true;
        }
    }
    // Scaled before rounding, so 0.256 under "0%" becomes 25.6 and then "26%". The sign itself is
    // copied later as literal text.
    if (percent)
        value *= 100;
    const int decimals = decZeros + decHashes;
    // Only the magnitude is rounded; the minus is decided separately below.
    double rounded = roundHalfAway(std::fabs(value), decimals);
    // As long as the number needs: a large value has hundreds of digits.
    std::string buf(size_t(std::numeric_limits<double>::max_exponent10) + size_t(decimals) + 8,
                    '\0');
    const auto written = std::to_chars(buf.data(), buf.data() + buf.size(), rounded,
                                       std::chars_format::fixed, decimals);
    QString digits = QString::fromLatin1(buf.data(), written.ptr - buf.data());
    QString whole = digits, frac;
    int dot = int(digits.indexOf(QLatin1Char('.')));
    if (dot >= 0) {
        whole = digits.left(dot);
        frac = digits.mid(dot + 1);
    }
    // Optional decimals drop their trailing zeros.
    while (frac.size() > decZeros && frac.endsWith(QLatin1Char('0')))
        frac.chop(1);
    // Without a 0 in the whole part a lone zero disappears: 0.5 under "#.##" gives ",5".
    if (whole == QLatin1String("0") && intZeros == 0)
        whole.clear();
    while (whole.size() < intZeros)
        whole.prepend(QLatin1Char('0'));
    if (grouping && whole.size() > 3) {
        // Inserting from the right leaves the positions still to come unchanged: 1234567 gets a
        // separator at 4, then at 1.
        for (int i = int(whole.size()) - 3; i > 0; i -= 3)
            whole.insert(i, reg.thousandsSeparator);
    }
    QString number = whole;
    if (point >= 0 && (!frac.isEmpty() || decZeros > 0))
        number += reg.decimalSeparator + frac;
    else if (point >= 0 && decimals == 0 && p.indexOf(QLatin1Char('.')) == lastPlaceholder)
        number += reg.decimalSeparator;
    // A value that rounds to zero has no minus: -0.001 under "0.00" gives "0,00".
    bool negative = showSign && value < 0 && (rounded != 0);
    // Literal text before and after the placeholders is kept.
    QString before, after;
    // The second pass starts outside quotes again, whatever state the first one ended in.
    inQuote = false;
    for (int i = 0; i < p.size(); ++i) {
        QChar c = p[i];
        if (c == QLatin1Char('"')) {
            inQuote = !inQuote;
            continue;
        }
        bool literal = inQuote || !(c == QLatin1Char('0') || c == QLatin1Char('#') ||
                                    c == QLatin1Char('.') || c == QLatin1Char(','));
        if (!inQuote && c == QLatin1Char('\\') && i + 1 < p.size()) {
            // The escaped character is taken as text even if it is a placeholder.
            c = p[++i];
            literal = true;
        }
        if (!literal)
            continue;
        if (firstPlaceholder < 0 || i < firstPlaceholder)
            before += c;
        else if (i > lastPlaceholder)
            after += c;
    }
    // A section without placeholders shows its text alone, without the number.
    if (firstPlaceholder < 0)
        return (negative ? QStringLiteral("-") : QString()) + before;
    return (negative ? QStringLiteral("-") : QString()) + before + number + after;
}

} // namespace

// The order of the tests decides the outcome: Null and an empty pattern first, then dates, then
// plain text, and numbers last. A string that reads both as a number and as a date is treated as a
// number.
QString format(const Variant &value, const QString &pattern)
{
    if (value.isNull())
        return QString();
    if (pattern.isEmpty())
        return value.isEmpty() ? QString() : value.toString();
    if (value.type() == VarType::Date ||
        (value.type() == VarType::String && !isNumeric(value) && isDate(value))) {
        if (isDatePattern(pattern))
            return formatDate(value.toDate(), pattern);
    }
    // Text that is neither a number nor handled as a date above is returned unchanged, whatever
    // the pattern.
    if (value.type() == VarType::String && !isNumeric(value))
        return value.toString();
    // A value not yet handled whose pattern has date letters but no number placeholders is
    // converted and shown as a date.
    if (isDatePattern(pattern) && !pattern.contains(QLatin1Char('0')) &&
        !pattern.contains(QLatin1Char('#')))
        return formatDate(value.toDate(), pattern);
    double d = value.toDouble();
    const QStringList sections = pattern.split(QLatin1Char(';'));
    // The section for negatives supplies its own sign, so no minus is added: -5 under "0;(0)"
    // gives "(5)". If that section is missing or empty, the first one is used with a minus.
    if (d < 0 && sections.size() >= 2 && !sections[1].isEmpty())
        return formatNumberSection(d, sections[1], false);
    if (d == 0 && sections.size() >= 3 && !sections[2].isEmpty())
        return formatNumberSection(d, sections[2], false);
    return formatNumberSection(d, sections[0], true);
}

} // namespace runtime
