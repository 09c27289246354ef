#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace platform::db {

// The one quoting routine for values pasted into statement texts: the text between single
// quotes, every quote inside doubled (D'Alba gives 'D''Alba').
QString quoteText(const QString &value);

// A plain name of a table, query or column: letters (accented letters and Ñ included),
// digits and underscores, not empty.
bool isPlainName(const QString &name);
// The name between square brackets; raises engine error 3125 when it is not plain.
QString bracketName(const QString &name);
// Raises engine error 3125 when the name is not plain.
void checkPlainName(const QString &name);

// A number as the database writes it: optional sign, digits, "." point ("-12.50", "7").
bool isPlainNumber(const QString &text);

// A value as a statement text spells it: NULL, a plain number ("-12.50", "7") or a text
// (held without its quotes).
struct Literal
{
    enum class Kind { Null, Number, Text };
    // A plain number held as its digits rather than spelled: all of them, how many of
    // them (the last ones) are decimals, and its sign.
    struct Digits
    {
        quint64 all = 0;
        int decimals = 0;
        bool negative = false;
    };

    Kind kind = Kind::Null;
    QString value; // empty for a number held as its digits
    std::optional<Digits> digits = std::nullopt;

    static Literal null() { return {}; }
    static Literal number(const QString &digits) { return {Kind::Number, digits}; }
    // Spelled with a "." before the decimals and at least one whole digit: (true, 5, 2)
    // is "-0.05", (false, 1200, 2) "12.00".
    static Literal number(bool negative, quint64 digits, int decimals)
    {
        return {Kind::Number, QString(), Digits{digits, decimals, negative}};
    }
    static Literal text(const QString &text) { return {Kind::Text, text}; }
    // The number or the text as written, the text without its quotes.
    QString spelled() const;
    // NULL, the digits, or the text between quotes (quoteText).
    QString sql() const;
};

// A statement whose values stand at "?" marks, one literal for each mark in order: run with
// the values bound, it does what the statement with the literals written in does (the
// same storage class and value), and one prepared statement serves every value. Outside
// quotes and brackets the text holds no other "?".
struct BoundStatement
{
    QString sql;
    std::vector<Literal> literals;

    // The statement with every literal written in at its mark (for messages).
    QString text() const;
};

} // namespace platform::db
