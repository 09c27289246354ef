/*
 * Turns values and names into SQL text. A name goes between brackets only after the plain-name
 * check, so it cannot contain a bracket or quote of its own, while a text value may hold any
 * character because its quotes are doubled. BoundStatement::text walks the statement once,
 * tracking quoted stretches, and has the literals spell themselves at the marks in order.
 */
#include "platform/db/SqlText.h"

#include "platform/db/EngineErrors.h"

#include <algorithm>

namespace platform::db {

QString quoteText(const QString &value)
{
    QString out = value;
    out.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + out + QLatin1Char('\'');
}

bool isPlainName(const QString &name)
{
    if (name.isEmpty())
        return false;
    for (QChar c : name) {
        // Letters of any script pass, but digits must be ASCII, so a digit of another script
        // fails.
        if (!(c.isLetter() || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
              c == QLatin1Char('_')))
            return false;
    }
    return true;
}

void checkPlainName(const QString &name)
{
    if (!isPlainName(name))
        raiseEngine(engine::InvalidName,
                    QLatin1Char('\'') + name + QStringLiteral("' no es un nombre válido. ") +
                        QStringLiteral("Asegúrese de que no incluye caracteres o signos de "
                                       "puntuación no válidos."));
}

QString bracketName(const QString &name)
{
    checkPlainName(name);
    return QLatin1Char('[') + name + QLatin1Char(']');
}

bool isPlainNumber(const QString &text)
{
    int i = 0;
    const int n = int(text.size());
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        ++i;
    int digits = 0;
    while (i < n && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9')) {
        ++i;
        ++digits;
    }
    if (i < n && text[i] == QLatin1Char('.')) {
        ++i;
        while (i < n && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9')) {
            ++i;
            ++digits;
        }
    }
    // Digits count on both sides of the point, so "5." and ".5" pass while "." and "-" fail.
    return digits > 0 && i == n;
}

QString Literal::spelled() const
{
    if (!digits)
        return value;
    QString out = QString::number(digits->all);
    const int decimals = std::max(digits->decimals, 0);
    if (decimals > 0) {
        // Zeros make room for a whole digit: 5 with 2 decimals becomes "005", then "0.05".
        if (out.size() <= decimals)
            out.prepend(QString(decimals + 1 - out.size(), QLatin1Char('0')));
        out.insert(out.size() - decimals, QLatin1Char('.'));
    }
    if (digits->negative)
        out.prepend(QLatin1Char('-'));
    return out;
}

QString Literal::sql() const
{
    switch (kind) {
    case Kind::Null:
        return QStringLiteral("NULL");
    case Kind::Number:
        return spelled();
    case Kind::Text:
        break;
    }
    return quoteText(value);
}

QString BoundStatement::text() const
{
    QString out;
    out.reserve(sql.size() + 16 * qsizetype(literals.size()));
    size_t next = 0;
    QChar quote;
    for (const QChar c : sql) {
        if (!quote.isNull()) {
            out += c;
            // A doubled quote closes and reopens the stretch at once, so 'D''Alba' stays quoted
            // throughout.
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            out += c;
        } else if (c == QLatin1Char('[')) {
            quote = QLatin1Char(']');
            out += c;
        } else if (c == QLatin1Char('?') && next < literals.size()) {
            // Marks beyond the last literal stay as "?".
            out += literals[next++].sql();
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace platform::db
