/*
 * Sets the font on the shared line printer, reads back the face obtained and prints one line.
 */
#include "common/KOV_IMP.h"

#include "platform/print/LinePrinter.h"

namespace common::KOV_IMP {

void ImprimirCadena(bool p_booNegrita, const QString &p_strTexto, int32_t p_lngTamano)
{
    platform::LinePrinter &impresora = platform::linePrinter();
    impresora.setFont(QStringLiteral("Courier new"), double(p_lngTamano), p_booNegrita);
    // Only the start is compared, so a longer face name also passes.
    if (!impresora.fontName().trimmed().toUpper().startsWith(QLatin1String("COURIER NEW")))
        impresora.setFont(QStringLiteral("Courier"), double(p_lngTamano), p_booNegrita);
    impresora.printLine(p_strTexto);
}

} // namespace common::KOV_IMP
