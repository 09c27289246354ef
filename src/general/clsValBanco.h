#pragma once

#include <QString>

namespace general {

// A Spanish bank account code in its four parts: bank, branch, check digits, account.
// Each write stores a text of digits zero-filled to its width (4, 4, 2, 10; a longer
// number is kept whole) and any other text unchanged. Nothing is shown.
class clsValBanco
{
public:
    void strEntidad(const QString &p_strEntidad);
    void strSucursal(const QString &p_strSucursal);
    void strDC(const QString &p_strDC);
    void strCuenta(const QString &p_strCuenta);
    QString strEntidad() const { return m_strEntidad; }
    QString strSucursal() const { return m_strSucursal; }
    QString strDC() const { return m_strDC; }
    QString strCuenta() const { return m_strCuenta; }
    // True when bank and account are not 0 and the check digits are those of the rest
    // (weights 1, 2, 4, 8, 5, 10, 9, 7, 3, 6 modulo 11).
    bool booValidar() const;

private:
    bool booCalcularDC(QString &p_strDC) const;

    QString m_strEntidad = QStringLiteral("0000");
    QString m_strSucursal = QStringLiteral("0000");
    QString m_strDC = QStringLiteral("00");
    QString m_strCuenta = QStringLiteral("0000000000");
};

} // namespace general
