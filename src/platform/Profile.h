#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace platform {

// Settings (INI) files with the semantics of the Windows profile functions: file, section
// and key names compare without regard to case (an existing "L.INI" is the file "l.ini");
// values are trimmed and lose one pair of surrounding quotes on read; the default applies
// only when the key is missing; a result is cut to the caller's buffer size minus one.
// Files are Windows-1252; writes replace the file atomically and keep every other line as
// it was.
// Other processes are kept out of a read-modify-write by a flock on "<file>.lck", which
// goes when nobody holds it any more.
namespace profile {

constexpr int kNoLimit = 0;

// Value of a key, or the default (trimmed) when the file, section or key is missing.
QString getString(const QString &file, const QString &section, const QString &key,
                  const QString &defaultValue, int bufferSize = kNoLimit);
// Names of the keys of a section, in file order (empty when missing).
QStringList getKeys(const QString &file, const QString &section);
// Names of the sections of a file, in file order.
QStringList getSections(const QString &file);
// Writes KEY=value, creating file, section and key as needed. False, with the file as it
// was, for what would not read back: a "]" in the section, a key beginning with "[" or ";"
// or holding "=", a line break, or a character outside Windows-1252.
bool writeString(const QString &file, const QString &section, const QString &key,
                 const QString &value);
bool deleteKey(const QString &file, const QString &section, const QString &key);
bool deleteSection(const QString &file, const QString &section);

} // namespace profile
} // namespace platform
