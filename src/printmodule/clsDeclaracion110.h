#pragma once

#include "runtime/Collection.h"

#include <QString>
#include <cstdint>

namespace objects {
class clsgestorObjetos;
}
namespace printservices {
class ClsGestorErrores;
class clsGestorMensajes;
class clsGestorParametros;
} // namespace printservices

namespace printmodule {

// One declaration of the print module as its four object instances (DECLARANTE, DEC110,
// OTROS, XMLIMP), its value maps and the print module's own rules. The services are the
// caller's; the instance keeps only references. No exception leaves a member.
class clsDeclaracion110
{
public:
    printservices::ClsGestorErrores *clsGestorErrores = nullptr;
    objects::clsgestorObjetos *clsGestorObjetos = nullptr;
    printservices::clsGestorMensajes *clsGestorMensajes = nullptr;
    printservices::clsGestorParametros *clsGestorParametros = nullptr;

    void setIntNumeroDeclaracionProceso(int16_t p_intNumeroDeclaracion)
    {
        m_intNumeroDeclaracionProceso = p_intNumeroDeclaracion;
    }

    // The four empty instances into the value set; false at the first that cannot be added.
    bool booNuevo(objects::clsgestorObjetos &p_GestorObjetos, runtime::Collection &p_Declaracion);
    // File-form texts by print counter plus "TABLA_PARTIDAS"; PDF_RESULTADO without dots.
    bool booObtenerMAC_FIC(objects::clsgestorObjetos &p_GestorObjetos,
                           runtime::Collection &p_ValoresDeclaracion,
                           runtime::Collection &p_MAC_FIC);
    // Does nothing.
    void DebugValores(const QString &p_strRuta, objects::clsgestorObjetos &p_GestorObjetos,
                      runtime::Collection &p_valores);
    bool booValidar(objects::clsgestorObjetos &p_GestorObjetos, runtime::Collection &p_Declaracion,
                    runtime::Collection &p_Errores);
    // Printable texts by print counter.
    bool booObtenerMAC_IMP(objects::clsgestorObjetos &p_GestorObjetos,
                           runtime::Collection &p_ValoresDeclaracion,
                           runtime::Collection &p_MAC_IMP);
    bool booValidarDatosObligatorios(objects::clsgestorObjetos &p_GestorObjetos,
                                     runtime::Collection &p_Objeto, runtime::Collection &p_Errores,
                                     const QString &p_strObjeto,
                                     const QString &p_strReferenciaDeclaracion);
    bool booValidarDeclarante(objects::clsgestorObjetos &p_GestorObjetos,
                              runtime::Collection &p_Declaracion, runtime::Collection &p_Errores);
    bool booValidarDeclaracion(objects::clsgestorObjetos &p_GestorObjetos,
                               runtime::Collection &p_Declaracion, runtime::Collection &p_Errores);

    // Runs of characters that are neither a blank nor ",".
    static int16_t intObtenerNumeroPalabras(const QString &p_strTexto);
    static QString strEliminarCaracter(const QString &p_strTexto, QChar p_chrCaracter);

private:
    bool booAgregarObjeto(objects::clsgestorObjetos &p_GestorObjetos, const QString &p_strObjeto,
                          runtime::Collection &p_Declaracion);
    static void SustituirValor(runtime::Collection &p_col, const QString &p_strClave,
                               const QString &p_strValor);

    bool booValidarNifNombre(objects::clsgestorObjetos &, runtime::Collection &,
                             runtime::Collection &);
    bool booValidarActividadPrincipal(objects::clsgestorObjetos &, runtime::Collection &,
                                      runtime::Collection &);
    bool booValidarEjercicioModeloPeriodo(objects::clsgestorObjetos &, runtime::Collection &,
                                          runtime::Collection &);
    bool booValidarDatosDomiciliacionBancaria(objects::clsgestorObjetos &, runtime::Collection &,
                                              runtime::Collection &);
    bool booValidarPartidas(objects::clsgestorObjetos &, runtime::Collection &,
                            runtime::Collection &);
    bool booValidarAplazamientoDeuda(objects::clsgestorObjetos &, runtime::Collection &,
                                     runtime::Collection &);
    bool booValidarTotalDeudaTributaria(objects::clsgestorObjetos &, runtime::Collection &,
                                        runtime::Collection &);
    static bool booValidarCuentaBancaria(const QString &p_strEntidad, const QString &p_strSucursal,
                                         const QString &p_strDC, const QString &p_strCuenta);

    // Reads a value; a refused read raises, so the rule fails instead of running on a default.
    template <typename T>
    T leer(objects::clsgestorObjetos &g, runtime::Collection &decl, const QString &obj,
           const QString &prop) const;
    QString strReferencia(objects::clsgestorObjetos &g, runtime::Collection &decl) const;
    QString strIdioma() const;
    bool booEsInternet() const;
    // Appends a "GRV" finding with the message text of the code followed by p_strAnexo.
    void Hallazgo(const QString &p_strCodigo, const QString &p_strAnexo,
                  const QString &p_strReferencia, runtime::Collection &p_Errores,
                  bool p_booRecortar = false);

    int16_t m_intNumeroDeclaracionProceso = 0;
};

// The instance of an object in a value set; raises when the set does not hold it.
runtime::Collection &instancia(runtime::Collection &p_Declaracion, const QString &p_strObjeto);

} // namespace printmodule
