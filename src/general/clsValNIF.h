#pragma once

#include "general/clsValidacion.h"

#include <QString>
#include <cstdint>

namespace general {

// Spanish tax identification numbers. A person number (PF) is eight digits and a letter,
// or one of "KLXTMW" with seven digits and a letter; an entity number (PJ) is one of
// "ABCDEFGHNPQSW", seven digits and a control digit or letter. strValor analyses with
// the kind chosen from the text, strValorNIF as a person number only, strValorCIF as an
// entity number only; the text is trimmed and upper-cased first (and zero-filled with
// booAutoFormato). Codes: 1 more than nine characters, 2 fewer, 3 an entity number that
// begins with a digit, 4 a first character of no kind, 5 a non-digit in the number, or
// the number of a trapped failure (shown in a box). A wrong control character has no
// code: booVal_Correcto reads false.
class clsValNIF
{
public:
    clsValNIF() = default;

    bool booPFNormal() const;
    bool booPFMenorDeEdad() const;
    bool booPFResidenteEnExtranjero() const;
    bool booPFExtranjeroConNie() const;
    bool booPFExtranjeroConNieNoResidente() const;
    bool booPFExtranjeroSinNie() const;
    bool booPFProvisionalZel() const;
    bool booPJSociedadAnonima() const;
    bool booPJSociedadLimitada() const;
    bool booPJSociedadColectiva() const;
    bool booPJSociedadComanditaria() const;
    bool booPJComunidadDeBienes() const;
    bool booPJSociedadCooperativa() const;
    bool booPJAsociacion() const;
    bool booPJComunidadDePropietarios() const;
    bool booPJEntidadNoResidente() const;
    bool booPJCorporacionLocal() const;
    bool booPJOrganismoAutonomo() const;
    bool booPJOrganoDeLaAdministracion() const;
    // P, Q or S.
    bool booPJOrganismoEstatalLocal() const;
    bool booPJProvisionalZel() const;

    // Accept-anything mode; a change analyses the held text again at once.
    bool booDesconocido() const { return m_booDesconocido; }
    void booDesconocido(bool p_booDesconocido);
    int16_t intError() const { return m_estado.intError(); }
    // The text as analysed: trimmed, upper-cased, zero-filled.
    QString strValor() const { return m_estado.strValor(); }
    bool booVal_Correcto() const { return m_estado.booValor_Correcto(); }
    // Zero-fills texts of 1 to 8 characters given afterwards.
    bool booAutoFormato() const { return m_booAutoFormato; }
    void booAutoFormato(bool p_booAutoFormato) { m_booAutoFormato = p_booAutoFormato; }
    bool booFmt_Correcto() const { return m_estado.booFormato_Correcto(); }
    bool booPJ() const { return booFmt_Correcto() && m_booEsPJ; }
    QString strLetra_Control() const { return booFmt_Correcto() ? m_strLetra_Control : QString(); }
    QString strDigito_Control() const
    {
        return booFmt_Correcto() ? m_strDigito_Control : QString();
    }
    bool booPF() const { return booFmt_Correcto() && m_booEsPF; }
    // A text equal to the one held is not analysed again, whichever of the three.
    void strValor(const QString &p_strValor) { Asignar_Valor(p_strValor, 0); }
    void strValorNIF(const QString &p_strValor) { Asignar_Valor(p_strValor, 1); }
    void strValorCIF(const QString &p_strValor) { Asignar_Valor(p_strValor, 2); }

private:
    void Asignar_Valor(const QString &p_strValor, int p_intModo);
    bool Analizar(int p_intModo);
    bool Validar(int p_intModo);
    bool AnalizarComoNif();
    bool AnalizarComoCif();
    void Iniciar_Propiedades();
    void MostrarError(const QString &title);
    bool nueveCaracteres(const QString &v);
    bool marcado(const QString &list, QChar letter) const;
    bool tipoPF(QChar letter) const;
    bool tipoPJ(QChar letter) const;
    void marcar(const QString &list, QChar c);

    clsValidacion m_estado;
    bool m_booAutoFormato = false;
    bool m_booDesconocido = false;
    bool m_booEsPF = false;
    bool m_booEsPJ = false;
    QString m_strLetra_Control;
    QString m_strDigito_Control;
    QString m_strMarca; // 15 characters, "X" where the first character stands in its list
};

} // namespace general
