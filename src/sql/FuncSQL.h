#pragma once

#include <QString>

namespace sql::FuncSQL {

// A table or column name fit to be written between brackets: letters, digits and "_"
// only, at least one character.
bool booNombreSimple(const QString &p_strNombre);

// "[" + trimmed, upper-cased name + "]".
QString strNombreSQL(const QString &p_strNombre);

// The one quoting routine of the builder: a text between single quotes with every
// single quote doubled.
QString strLiteralTexto(const QString &p_strTexto);

// True for an optional "-", digits, and optionally "." and digits.
bool booNumeroSimple(const QString &p_strTexto);

} // namespace sql::FuncSQL
