#pragma once

#include <QString>
#include <cstdint>

namespace general {

// The form of an intra-community VAT number of another member state: its length and,
// where the country requires it, digits only. No check digit is computed.
class ClsValNifIntra
{
public:
    bool booValidarNifIntracomunitario() const;
    void strCodPais(const QString &p_strCodPais) { m_strCodPais = p_strCodPais; }
    QString strCodPais() const { return m_strCodPais; }
    void strNifIntraComunitario(const QString &p_strNif) { m_strNifIntraComunitario = p_strNif; }
    QString strNifIntraComunitario() const { return m_strNifIntraComunitario; }

private:
    static bool ComprobarNumeroNif(const QString &p_strNumero, int32_t p_lngLongitud);

    QString m_strCodPais = QStringLiteral("DK");
    QString m_strNifIntraComunitario;
};

} // namespace general
