#pragma once

#include "printing/clsCampoImpresion.h"
#include "runtime/Collection.h"

#include <QString>
#include <memory>
#include <vector>

namespace printing {

class ClsProcesadorImpresion;

// One page of a form: its background picture and its fields in file order.
class clsPagina
{
public:
    QString strCodigo;
    QString strDescripcion;
    QString strFichero;
    bool booVital = false;
    QString strTag;
    std::vector<std::unique_ptr<clsCampoImpresion>> Campos;
    ClsProcesadorImpresion *Procesador = nullptr; // owner, not owned

    // Fills the page from the items of a "P" line.
    void AsignarPropiedades(const runtime::Collection &p_Datos);
    void AgregarCampo(std::unique_ptr<clsCampoImpresion> p_Campo);

    // The vital rule, then the page. True when every drawing worked (a skipped page too).
    bool ImprimirPag(const runtime::Collection &p_Datos, bool p_booImprimirSiempre);
    bool ImprimirPaginaCompleta(const runtime::Collection &p_Datos);
    // Background and marking. A missing background is shown, told to the processor
    // (strFondoFallido) and the page goes on.
    void ImprimirPreImpreso();
    void ImprimirBorrador();
    QString strRutaFichero() const;
    // The background picture's file: its name in the picture folder, the letter case not
    // counting.
    QString strRutaFondo() const;

    bool ImprimirListado(const runtime::Collection &p_Datos, runtime::Collection &p_DatosList,
                         int32_t p_lngMax);
    bool ImprimirPaginaListado(const runtime::Collection &p_Datos, runtime::Collection &p_DatosList,
                               int32_t p_lngMax);
    bool ImprimirAnexo(runtime::Collection &p_Datos);
    bool ImprimirPaginaPrueba();

    QString strPropiedadesGrid() const;
    QString strPropiedadesCampos(int32_t p_lngNum) const;
};

} // namespace printing
