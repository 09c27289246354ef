#pragma once

#include <QChar>
#include <QString>

namespace runtime {

// The user's regional settings, fixed to Spanish: every conversion that follows
// "the regional settings" reads them from here.
struct Regional
{
    QChar decimalSeparator = QLatin1Char(',');
    QChar thousandsSeparator = QLatin1Char('.');
    QChar dateSeparator = QLatin1Char('/');
    QChar timeSeparator = QLatin1Char(':');
    // Short date pattern, day first: dd/mm/yyyy.
    QString shortDatePattern = QStringLiteral("dd/MM/yyyy");
};

const Regional &regional();

} // namespace runtime
