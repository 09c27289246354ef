#pragma once

#include "runtime/Collection.h"
#include "runtime/Variant.h"

#include <QString>
#include <cstdint>

namespace records {

// Writes one key of a custom-format settings file. A value the settings layer does not
// write (a line break or a character outside Windows-1252 in it, or a file that cannot be
// written) is reported in a "Campo" box that begins with p_strQue ("El campo 'X'") and
// gives false.
bool booEscribirClaveFP(const QString &p_strFichero, const QString &p_strSeccion,
                        const QString &p_strClave, const QString &p_strValor,
                        const QString &p_strQue);

// One field of a custom record format: a place in the record, a type ("TXT" or "NUM"), a
// default (for a key field, the value that identifies the record) and flags. Read and
// written as one section of a settings file.
class clsFPCampo : public runtime::Object
{
public:
    QString strNombre;
    QString strDescripcionCAS;
    QString strDescripcionEUS = QStringLiteral("@");
    QString strTipo = QStringLiteral("TXT");
    int32_t lngPosicionInicial = 0;
    int32_t lnglongitud = 0;
    int32_t lngLongitudMaxima = -1;
    QString strValorDefecto;
    QString strTag;
    bool booImportable = false;
    bool booModificable = true;
    bool booObligatorio = false;
    bool booClave = false;
    int32_t lngContador = 0;
    int32_t lngNumero = 0;

    int32_t lngPosicionFinal() const { return lngPosicionInicial + lnglongitud - 1; }

    // The section p_strClaveFormato + "_Campo" + the number with at least two digits.
    bool booGuardar(const QString &p_strFichero, const QString &p_strClaveFormato,
                    int32_t p_lngNumero) const;
    bool booCargar(const QString &p_strFichero, const QString &p_strClaveFormatoINI,
                   int32_t p_lngNumero);
    // The value as keys compare it: "NUM" as a plain number (007 gives 7, "" gives 0),
    // "TXT" upper-cased and trimmed, any other type "".
    QString strValorClave(const QString &p_strValor) const;

    // ---- Records ----
    // The field's text in the record, as it stands; "" without a place or length.
    QString strExtraerValor(const QString &p_strRegistro) const;
    // A "NUM" value must be digits only; a mandatory value must not be empty ("NUM": all
    // zeros count as empty; "TXT": only "").
    bool booValidar(const QString &p_strValor, bool &p_booErrorObligatorio,
                    bool &p_booErrorTipo) const;
    // The value from the name-keyed map fitted to the field: "NUM" zero-filled on the left
    // (its digits up to the first other character, with a box), "TXT" blank-filled or cut.
    // A "NUM" value longer than the field is refused with a box and gives "" and false
    // in p_booCorrecto: it would write another number.
    QString strObtenerValorSalida(const runtime::Collection &p_colValores,
                                  bool *p_booCorrecto = nullptr) const;
    void ObtenerDatosCampo(runtime::Collection &p_colValores) const;

private:
    bool booComprobarValorNumerico(const QString &p_strValor, QString &p_strDigitos,
                                   bool &p_booCeros) const;
    QString strLeerValorColeccion(const runtime::Collection &p_colValores) const;
    static QString strClaveCampoINI(const QString &p_strClaveFormato, int32_t p_lngNumero);
};

} // namespace records
