#pragma once

#include <QPointF>

namespace platform {

// Printed positions and sizes of the original are in twips (1/1440 inch); on a paint
// device they become device units at its resolution (dots per inch), so that fonts set in
// points keep their size.
constexpr double kTwipsPerInch = 1440.0;

constexpr double twipsToDevice(double twips, int dotsPerInch)
{
    return twips * dotsPerInch / kTwipsPerInch;
}
constexpr double deviceToTwips(double units, int dotsPerInch)
{
    return dotsPerInch > 0 ? units * kTwipsPerInch / dotsPerInch : 0.0;
}
inline QPointF twipsToDevice(double x, double y, int dotsPerInch)
{
    return QPointF(twipsToDevice(x, dotsPerInch), twipsToDevice(y, dotsPerInch));
}

} // namespace platform
