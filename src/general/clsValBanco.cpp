/*
 * Checks an account code by working out its two check digits again and comparing them with the
 * stored pair. The setters normalise each part through zeroFilled, so that digits sit at the
 * positions the weights expect. Nothing is computed until booValidar, so the parts can be set in
 * any order.
 */
#include "general/clsValBanco.h"

#include "general/ValidacionUtil.h"
#include "runtime/Strings.h"

namespace general {

using namespace validacion;

namespace {

// Each weight is twice the one before, modulo 11: after 8 comes 16 - 11 = 5.
constexpr int kPesos[10] = {1, 2, 4, 8, 5, 10, 9, 7, 3, 6};

// A whole number (digits, blanks around) zero-filled to the width; other texts as given.
QString zeroFilled(const QString &text, int width)
{
    QString digits = runtime::trim(text);
    if (digits.isEmpty() || !allDigits(digits))
        return text;
    // Leading zeros go before the filling, so "00049" becomes "49" and then "0049" for width 4.
    // The last digit is always kept, so "000" ends as "0000" and not as an empty number.
    qsizetype significant = 0;
    while (significant < digits.size() - 1 && digits.at(significant) == QLatin1Char('0'))
        ++significant;
    digits = digits.mid(significant);
    if (digits.size() < width)
        digits.prepend(QString(width - digits.size(), QLatin1Char('0')));
    return digits;
}

// Whether the leading digits of a text make a number other than 0.
bool leadingNumberNonZero(const QString &text)
{
    // "0049" is accepted at the 4, while "00A1" is refused at the A.
    for (QChar c : text) {
        if (!isDigit(c))
            return false;
        if (c != QLatin1Char('0'))
            return true;
    }
    return false;
}

// 11 - sum % 11 runs from 1 to 11, and the two values that are not one digit are mapped: sum 23
// gives 10 and so 1, sum 22 gives 11 and so 0.
int controlDigit(int sum)
{
    const int d = 11 - sum % 11;
    return d == 10 ? 1 : d == 11 ? 0 : d;
}

} // namespace

void clsValBanco::strEntidad(const QString &p_strEntidad)
{
    m_strEntidad = zeroFilled(p_strEntidad, 4);
}
void clsValBanco::strSucursal(const QString &p_strSucursal)
{
    m_strSucursal = zeroFilled(p_strSucursal, 4);
}
void clsValBanco::strDC(const QString &p_strDC)
{
    m_strDC = zeroFilled(p_strDC, 2);
}
void clsValBanco::strCuenta(const QString &p_strCuenta)
{
    m_strCuenta = zeroFilled(p_strCuenta, 10);
}

bool clsValBanco::booCalcularDC(QString &p_strDC) const
{
    p_strDC.clear();
    const QString eb = m_strEntidad + m_strSucursal;
    // The indexed reads below need at least 8 and 10 characters.
    if (eb.size() < 8 || m_strCuenta.size() < 10)
        return false;
    int first = 0;
    int second = 0;
    for (int i = 0; i < 8; ++i) {
        if (!isDigit(eb.at(i)))
            return false;
        // Bank and branch use the last eight weights, hence i + 2. For 1234 and 5678 the sum is
        // 231, a multiple of 11, so the digit is 0; account 1234567890 sums to 280, remainder 5,
        // digit 6. The pair is "06".
        first += eb.at(i).digitValue() * kPesos[i + 2];
    }
    for (int i = 0; i < 10; ++i) {
        if (!isDigit(m_strCuenta.at(i)))
            return false;
        second += m_strCuenta.at(i).digitValue() * kPesos[i];
    }
    p_strDC = QString::number(controlDigit(first)) + QString::number(controlDigit(second));
    return true;
}

bool clsValBanco::booValidar() const
{
    if (!leadingNumberNonZero(m_strEntidad) || !leadingNumberNonZero(m_strCuenta))
        return false;
    QString dc;
    if (!booCalcularDC(dc))
        return false;
    // The setter has filled a typed "6" to "06", so the texts compare equal.
    return dc == m_strDC;
}

} // namespace general
