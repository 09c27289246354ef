#include "runtime/Variant.h"

#include "runtime/Collection.h"
#include "runtime/Error.h"
#include "runtime/Strings.h"

#include <cmath>
#include <limits>

namespace runtime {

Object::~Object() = default;

Variant::Variant(CollectionPtr v) : m_value(std::move(v)) {}

// Null differs from the Empty of a default Variant: Empty converts to False, 0 or an empty text,
// while Null raises InvalidUseOfNull in those conversions.
Variant Variant::null()
{
    Variant v;
    v.m_value = NullValue{};
    return v;
}

VarType Variant::type() const
{
    // These numbers are positions in the alternative list of m_value, not VarType codes: a bool
    // sits at index 2, yet its code is 11. Reordering or inserting an alternative in the header
    // means renumbering the cases here. The default takes both pointer kinds, 9 and 10.
    switch (m_value.index()) {
    case 0:
        return VarType::Empty;
    case 1:
        return VarType::Null;
    case 2:
        return VarType::Boolean;
    case 3:
        return VarType::Integer;
    case 4:
        return VarType::Long;
    case 5:
        return VarType::Double;
    case 6:
        return VarType::Currency;
    case 7:
        return VarType::Date;
    case 8:
        return VarType::String;
    default:
        return VarType::Object;
    }
}

bool Variant::isNumeric() const
{
    switch (type()) {
    case VarType::Boolean:
    case VarType::Integer:
    case VarType::Long:
    case VarType::Double:
    case VarType::Currency:
        return true;
    default:
        return false;
    }
}

bool Variant::isObject() const
{
    return std::holds_alternative<CollectionPtr>(m_value) ||
           std::holds_alternative<ObjectPtr>(m_value);
}

namespace {

// Being noreturn lets the value-returning lambdas and functions below end in this call without a
// return statement.
[[noreturn]] void mismatch()
{
    raise(err::TypeMismatch);
}

// Accepts the English and Spanish words in any letter case, then any number, where nonzero is
// true: "falso" gives false, "2" gives true. The output is written only when the result is true.
bool textToBool(const QString &text, bool &out)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 ||
        t.compare(QLatin1String("Verdadero"), Qt::CaseInsensitive) == 0) {
        out = true;
        return true;
    }
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 ||
        t.compare(QLatin1String("Falso"), Qt::CaseInsensitive) == 0) {
        out = false;
        return true;
    }
    double d;
    if (parseNumber(t, d)) {
        out = d != 0.0;
        return true;
    }
    return false;
}

template <typename T> T toWhole(double d)
{
    // NaN must be stopped here, because it compares false against both limits below and would
    // reach the cast.
    if (!std::isfinite(d))
        raise(err::Overflow);
    // Rounding comes before the range check, so for int16_t 32767.4 becomes 32767 and fits, while
    // 40000 raises Overflow. The check in turn keeps the cast within the range of T.
    double r = roundHalfEven(d);
    if (r > double(std::numeric_limits<T>::max()) || r < double(std::numeric_limits<T>::min()))
        raise(err::Overflow);
    return T(r);
}

} // namespace

bool Variant::toBool() const
{
    return std::visit(
        [](const auto &v) -> bool {
            using T = std::decay_t<decltype(v)>;
            // Numbers are compared with zero without rounding, so 0.4 is True here even though
            // toLong() makes it 0.
            if constexpr (std::is_same_v<T, std::monostate>)
                return false;
            else if constexpr (std::is_same_v<T, NullValue>)
                raise(err::InvalidUseOfNull);
            else if constexpr (std::is_same_v<T, bool>)
                return v;
            else if constexpr (std::is_same_v<T, int16_t> || std::is_same_v<T, int32_t> ||
                               std::is_same_v<T, double>)
                return v != 0;
            else if constexpr (std::is_same_v<T, Currency>)
                return !v.isZero();
            else if constexpr (std::is_same_v<T, Date>)
                return v.serial() != 0;
            else if constexpr (std::is_same_v<T, QString>) {
                bool b;
                if (!textToBool(v, b))
                    mismatch();
                return b;
            } else
                mismatch();
        },
        m_value);
}

double Variant::toDouble() const
{
    return std::visit(
        [](const auto &v) -> double {
            using T = std::decay_t<decltype(v)>;
            // True counts as -1, and toLong(), toInteger() and toCurrency() inherit that by coming
            // through here. A Date gives its serial number.
            if constexpr (std::is_same_v<T, std::monostate>)
                return 0.0;
            else if constexpr (std::is_same_v<T, NullValue>)
                raise(err::InvalidUseOfNull);
            else if constexpr (std::is_same_v<T, bool>)
                return v ? -1.0 : 0.0;
            else if constexpr (std::is_same_v<T, int16_t> || std::is_same_v<T, int32_t> ||
                               std::is_same_v<T, double>)
                return double(v);
            else if constexpr (std::is_same_v<T, Currency>)
                return v.toDouble();
            else if constexpr (std::is_same_v<T, Date>)
                return v.serial();
            else if constexpr (std::is_same_v<T, QString>) {
                double d;
                if (!parseNumber(v, d))
                    mismatch();
                return d;
            } else
                mismatch();
        },
        m_value);
}

int32_t Variant::toLong() const
{
    // Currency does its own narrowing and never passes through a double.
    if (auto c = std::get_if<Currency>(&m_value))
        return c->toLong();
    if (auto l = std::get_if<int32_t>(&m_value))
        return *l;
    if (auto i = std::get_if<int16_t>(&m_value))
        return *i;
    return toWhole<int32_t>(toDouble());
}

int16_t Variant::toInteger() const
{
    if (auto i = std::get_if<int16_t>(&m_value))
        return *i;
    if (auto c = std::get_if<Currency>(&m_value)) {
        int32_t l = c->toLong();
        // The value already fits 32 bits but may not fit 16: without this check 40000 would wrap
        // to -25536.
        if (l > INT16_MAX || l < INT16_MIN)
            raise(err::Overflow);
        return int16_t(l);
    }
    return toWhole<int16_t>(toDouble());
}

Currency Variant::toCurrency() const
{
    if (auto c = std::get_if<Currency>(&m_value))
        return *c;
    if (auto l = std::get_if<int32_t>(&m_value))
        return Currency::fromLong(*l);
    if (auto i = std::get_if<int16_t>(&m_value))
        return Currency::fromLong(*i);
    return Currency::fromDouble(toDouble());
}

Date Variant::toDate() const
{
    if (auto d = std::get_if<Date>(&m_value))
        return *d;
    if (auto s = std::get_if<QString>(&m_value)) {
        Date out;
        // The date reading is tried first, so a text that both parsers accept is taken as a date
        // and not as a serial number.
        if (parseDate(*s, out))
            return out;
        double serial;
        // Text holding a number outside the date range ends as a type mismatch, whereas a numeric
        // value outside it raises Overflow further down.
        if (parseNumber(*s, serial) && Date::inRange(serial))
            return Date::fromSerial(serial);
        mismatch();
    }
    if (isNull())
        raise(err::InvalidUseOfNull);
    if (isObject())
        mismatch();
    const double serial = toDouble();
    if (!Date::inRange(serial))
        raise(err::Overflow);
    return Date::fromSerial(serial);
}

QString Variant::toString() const
{
    return std::visit(
        [](const auto &v) -> QString {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return QString();
            else if constexpr (std::is_same_v<T, NullValue>)
                raise(err::InvalidUseOfNull);
            else if constexpr (std::is_same_v<T, bool>)
                return v ? QStringLiteral("True") : QStringLiteral("False");
            else if constexpr (std::is_same_v<T, int16_t> || std::is_same_v<T, int32_t>)
                return QString::number(v);
            else if constexpr (std::is_same_v<T, double>)
                return doubleToString(v);
            else if constexpr (std::is_same_v<T, Currency>) {
                QString s = v.toPlainString();
                s.replace(QLatin1Char('.'), QStringLiteral(","));
                return s;
            } else if constexpr (std::is_same_v<T, Date>) {
                QString s;
                // A value with neither part still prints its date, so only a pure time leaves it
                // out. With both parts the result looks like "05/03/2024 9:07:02", the hour having
                // no leading zero.
                if (v.hasDate() || !v.hasTime())
                    s = v.date().toString(QStringLiteral("dd/MM/yyyy"));
                if (v.hasTime()) {
                    if (!s.isEmpty())
                        s += QLatin1Char(' ');
                    s += v.time().toString(QStringLiteral("H:mm:ss"));
                }
                return s;
            } else if constexpr (std::is_same_v<T, QString>)
                return v;
            else
                mismatch();
        },
        m_value);
}

CollectionPtr Variant::toCollection() const
{
    if (auto c = std::get_if<CollectionPtr>(&m_value)) {
        if (!*c)
            raise(err::ObjectNotSet);
        return *c;
    }
    // A collection passed in as an ObjectPtr is stored under the object alternative, so it has to
    // be recognised by its dynamic type. An object of another class falls through to the mismatch.
    if (auto o = std::get_if<ObjectPtr>(&m_value)) {
        if (!*o)
            raise(err::ObjectNotSet);
        if (auto c = std::dynamic_pointer_cast<Collection>(*o))
            return c;
    }
    mismatch();
}

// The result is never a null pointer: an unset reference raises ObjectNotSet, and a value that is
// no object raises ObjectRequired. A null from objectAs() therefore means an object of another
// class.
ObjectPtr Variant::toObject() const
{
    if (auto c = std::get_if<CollectionPtr>(&m_value)) {
        if (!*c)
            raise(err::ObjectNotSet);
        return *c;
    }
    if (auto o = std::get_if<ObjectPtr>(&m_value)) {
        if (!*o)
            raise(err::ObjectNotSet);
        return *o;
    }
    raise(err::ObjectRequired);
}

bool Variant::operator==(const Variant &other) const
{
    // The variant compares alternatives before values, so Integer 1 and Long 1 are unequal. Two
    // Nulls are equal, and objects match only when they are the same instance.
    return m_value == other.m_value;
}

QString typeName(VarType type)
{
    switch (type) {
    case VarType::Empty:
        return QStringLiteral("Empty");
    case VarType::Null:
        return QStringLiteral("Null");
    case VarType::Integer:
        return QStringLiteral("Integer");
    case VarType::Long:
        return QStringLiteral("Long");
    case VarType::Single:
        return QStringLiteral("Single");
    case VarType::Double:
        return QStringLiteral("Double");
    case VarType::Currency:
        return QStringLiteral("Currency");
    case VarType::Date:
        return QStringLiteral("Date");
    case VarType::String:
        return QStringLiteral("String");
    case VarType::Object:
        return QStringLiteral("Object");
    case VarType::Error:
        return QStringLiteral("Error");
    case VarType::Boolean:
        return QStringLiteral("Boolean");
    case VarType::Variant:
        return QStringLiteral("Variant");
    }
    // Reached only by a number cast to VarType that matches none of the enumerators.
    return QString();
}

} // namespace runtime
