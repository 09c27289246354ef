#pragma once

#include <QString>

namespace platform {

// Compares two texts as the user's language orders them ("C" Spanish, "E" Basque; the
// messageLanguage() when none is given): accented letters with their plain ones ("Álava"
// before "Burgos"), "ñ" after "n", letter case ignored. Negative, 0 or positive.
int compareText(const QString &a, const QString &b, const QString &language = QString());

// The name of the database collation that orders texts so ("... ORDER BY [NOMBRE] COLLATE
// ALFABETICO"); every database connection has it.
inline constexpr char kTextCollation[] = "ALFABETICO";

} // namespace platform
