#pragma once

#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QString>

namespace letras {

// The family is drawn as itself, every glyph with one advance: measured, not taken from
// the face's fixed-pitch flag (Noto Sans Mono has one width but no such flag).
inline bool mismoAvance(const QString &family)
{
    QFont font(family);
    font.setPointSize(10);
    if (QFontInfo(font).family().compare(family, Qt::CaseInsensitive) != 0)
        return false;
    const QFontMetricsF m(font);
    const QString glyphs = QStringLiteral("iIl1WM .,0_ñÑ");
    const qreal first = m.horizontalAdvance(glyphs.at(0));
    if (first <= 0)
        return false;
    for (const QChar c : glyphs)
        if (!qFuzzyCompare(m.horizontalAdvance(c), first))
            return false;
    return true;
}

} // namespace letras
