#include "platform/db/Field.h"

#include "platform/db/EngineErrors.h"
#include "runtime/Regional.h"

#include <cmath>

namespace platform::db {

namespace {

// The text runtime::doubleToString gives (15 significant digits, the regional decimal
// separator), made without a printf when the real is the nearest one to a decimal of at
// most four places and fifteen digits: that decimal is then what 15 digits show. False
// for any other real.
bool decimalCorto(double d, QString &out)
{
    static constexpr double kPotencias[] = {1, 10, 100, 1000, 10000};
    if (d == 0) {
        out = QStringLiteral("0");
        return true;
    }
    for (int k = 0; k <= 4; ++k) {
        const double escalado = d * kPotencias[k];
        if (!(std::fabs(escalado) < 1e15))
            return false;
        const long long m = std::llround(escalado);
        if (double(m) / kPotencias[k] != d)
            continue;
        unsigned long long digitos =
            m < 0 ? 0ULL - (unsigned long long)(m) : (unsigned long long)(m);
        int decimales = k;
        while (decimales > 0 && digitos % 10 == 0) {
            digitos /= 10;
            --decimales;
        }
        char buf[32];
        int p = int(sizeof buf);
        for (int i = 0; i < decimales; ++i) {
            buf[--p] = char('0' + digitos % 10);
            digitos /= 10;
        }
        const int finDecimales = p;
        do {
            buf[--p] = char('0' + digitos % 10);
            digitos /= 10;
        } while (digitos > 0);
        out.clear();
        out.reserve(int(sizeof buf) - p + 2);
        if (m < 0)
            out += QLatin1Char('-');
        out += QLatin1String(buf + p, finDecimales - p);
        if (decimales > 0) {
            out += runtime::regional().decimalSeparator;
            out += QLatin1String(buf + finDecimales, decimales);
        }
        return true;
    }
    return false;
}

} // namespace

const runtime::Variant &Field::value() const
{
    if (!m_current)
        raiseEngine(engine::NoCurrentRecord);
    return m_value;
}

QString Field::text() const
{
    return textOf(value());
}

QString Field::textOf(const runtime::Variant &v)
{
    if (v.isNull())
        return QString();
    QString corto;
    if (v.type() == runtime::VarType::Double && decimalCorto(v.toDouble(), corto))
        return corto;
    return v.toString();
}

} // namespace platform::db
