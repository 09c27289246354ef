#pragma once

#include "runtime/Collection.h"

#include <QString>
#include <cstdint>

namespace printing {

class clsPagina;

// One printable field of a page: where and how a value of a value map prints.
class clsCampoImpresion
{
public:
    QString strDescripcion;
    QString strPagina;
    int32_t lngPx = 0;
    int32_t lngPy = 0;
    int32_t lngLongitud = 0;
    QString strTipo = QStringLiteral("TXT");
    QString strAlineacion;
    int32_t lngContador = 0;
    QString strObjeto;
    QString strPropiedad;
    bool booVital = false;
    QString strTag;
    bool booTabla = false;
    clsPagina *Pagina = nullptr; // owner, not owned

    // Fills the field from the items of a "C" line.
    void AsignarPropiedades(const runtime::Collection &p_Datos);

    // The value of item "K_<counter>" justified to the length; "" with the box
    // "Valor Campo" when it is missing or refused (*p_booCorrecto then false).
    QString strValor(const runtime::Collection &p_Datos, bool *p_booCorrecto = nullptr) const;
    bool ImprimirCampo(const runtime::Collection &p_Datos);
    bool ImprimirTextoCampo(const QString &p_strTexto);
    // Draws a text, or for a "BMP" field the picture the text names, with its top at
    // (X, Y) in twips. Raises a runtime::Error when it cannot.
    void ImprimirTexto(const QString &p_strTexto, int32_t p_lngX, int32_t p_lngY);

    // Listings: the value of a row at the row's place (rows 200 twips apart).
    bool ImprimirCampoListado(const runtime::Collection &p_Datos, int32_t p_lngFila);
    bool ImprimirTextoFila(const QString &p_strTexto, int32_t p_lngFila);
    // Annexes: position, alignment, text and length from the item (K_PX, K_PY, K_ALIN,
    // K_VALOR, K_LON).
    bool ImprimirAnexo(const runtime::Collection &p_Datos);
    // Test pages.
    bool ImprimirCampoPrueba();
    QString StrDatoPrueba() const;
    QString strPropiedadesGrid() const;

private:
    bool imprimirEn(const QString &p_strTexto, int32_t p_lngY, const QString &p_strTitulo);
};

} // namespace printing
