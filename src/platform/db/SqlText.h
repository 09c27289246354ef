#pragma once

#include <QString>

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

} // namespace platform::db
