#pragma once

#include "runtime/Currency.h"
#include "runtime/Date.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <variant>

namespace runtime {

class Collection;
using CollectionPtr = std::shared_ptr<Collection>;

// Base of every object a Variant or a Collection can hold by reference.
class Object
{
public:
    virtual ~Object();
};
using ObjectPtr = std::shared_ptr<Object>;

// Type codes as the original numbered them; the programs print them.
enum class VarType : int {
    Empty = 0,
    Null = 1,
    Integer = 2,
    Long = 3,
    Single = 4,
    Double = 5,
    Currency = 6,
    Date = 7,
    String = 8,
    Object = 9,
    Error = 10,
    Boolean = 11,
    Variant = 12,
};

struct NullValue
{
    bool operator==(const NullValue &) const = default;
};

// A value of any of the original's kinds, with its coercion rules. Conversions raise
// runtime::Error 13 (type mismatch), 6 (overflow) or 94 (invalid use of Null) where the
// original did. Text conversions follow the regional settings (Spanish).
class Variant
{
public:
    Variant() = default; // Empty
    Variant(bool v) : m_value(v) {}
    Variant(int16_t v) : m_value(v) {}
    Variant(int v) : m_value(int32_t(v)) {}
    Variant(double v) : m_value(v) {}
    Variant(Currency v) : m_value(v) {}
    Variant(Date v) : m_value(v) {}
    Variant(const QString &v) : m_value(v) {}
    Variant(QString &&v) : m_value(std::move(v)) {}
    Variant(const char *v) : m_value(QString::fromUtf8(v)) {}
    Variant(QLatin1String v) : m_value(QString(v)) {}
    Variant(CollectionPtr v);
    Variant(ObjectPtr v) : m_value(std::move(v)) {}
    template <typename T>
    requires std::is_base_of_v<Object, T> &&
        (!std::is_same_v<T, Object>)&&(!std::is_same_v<T, Collection>)Variant(std::shared_ptr<T> v)
        : m_value(ObjectPtr(std::move(v)))
    {}

    static Variant null();
    static Variant integer(int16_t v) { return Variant(v); }
    static Variant longValue(int32_t v) { return Variant(int(v)); }

    VarType type() const;
    int varType() const { return int(type()); }
    bool isEmpty() const { return m_value.index() == 0; }
    bool isNull() const { return std::holds_alternative<NullValue>(m_value); }
    bool isNumeric() const; // a number kind (Integer, Long, Double, Currency, Boolean)
    bool isString() const { return std::holds_alternative<QString>(m_value); }
    bool isObject() const; // collection or object, even when unset
    bool isCollection() const { return std::holds_alternative<CollectionPtr>(m_value); }

    // CBool, CInt, CLng, CDbl, CCur, CDate, CStr.
    bool toBool() const;
    int16_t toInteger() const;
    int32_t toLong() const;
    double toDouble() const;
    Currency toCurrency() const;
    Date toDate() const;
    QString toString() const;
    // Raises 13 when the value is not a collection, 91 when it is an unset one.
    CollectionPtr toCollection() const;
    ObjectPtr toObject() const;
    template <typename T> std::shared_ptr<T> objectAs() const
    {
        return std::dynamic_pointer_cast<T>(toObject());
    }

    // Same kind and same value (for tests and lookups; not the language's "=").
    bool operator==(const Variant &other) const;

private:
    std::variant<std::monostate, NullValue, bool, int16_t, int32_t, double, Currency, Date, QString,
                 CollectionPtr, ObjectPtr>
        m_value;
};

// The name of a type code as the original printed it ("Long", "String" ...).
QString typeName(VarType type);

} // namespace runtime
