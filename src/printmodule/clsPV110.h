#pragma once

#include "runtime/Collection.h"

#include <QString>
#include <cstdint>

namespace objects {
class clsgestorObjetos;
}
namespace records {
class clsProcesadorFicheros;
}
namespace printing {
class ClsProcesadorImpresion;
}
namespace printservices {
class ClsGestorErrores;
class clsGestorMensajes;
class clsGestorParametros;
} // namespace printservices
namespace progress {
class clsGestorProgreso;
}
namespace filing {
class clsGestor_XML;
}
namespace externals {
class clsPDF;
}

namespace printmodule {

class clsFicherosPDF;

// The work of one declaration of a run: record checks and loading, rules, computed values,
// barcode and copies. The services are the driver's. No exception leaves a member.
class clsPV110
{
public:
    objects::clsgestorObjetos *clsGestorObjetos = nullptr;
    records::clsProcesadorFicheros *clsProcesadorFicheros = nullptr;
    printing::ClsProcesadorImpresion *ClsProcesadorImpresion = nullptr;
    records::clsProcesadorFicheros *clsProcesadorPDF = nullptr;
    printservices::clsGestorParametros *clsGestorParametros = nullptr;
    filing::clsGestor_XML *clsGestorXML = nullptr;
    printservices::ClsGestorErrores *clsGestorErrores = nullptr;
    printservices::clsGestorMensajes *clsGestorMensajes = nullptr;
    progress::clsGestorProgreso *clsGestorProgreso = nullptr;
    // The barcode record's files of the run; without them each declaration has its own.
    clsFicherosPDF *objFicherosPDF = nullptr;
    // The filing-file format's definition file when the run cannot use it; empty when it
    // loaded whole.
    QString strFormatoInternetFallido;

    void setIntNumeroDeclaracionProceso(int16_t p_intNumero) { m_intNumero = p_intNumero; }
    int16_t intNumeroDeclaracionProceso() const { return m_intNumero; }

    // ---- One declaration ----
    bool booProcesarDeclaracion(runtime::Collection &p_Registros,
                                runtime::Collection &p_DatosInternet,
                                runtime::Collection &p_colErrores, const QString &p_strReferencia,
                                progress::clsGestorProgreso &p_GestorProgreso);

    // ---- Internet batch ----
    bool booValidarModeloEjercicioPeriodoXML(runtime::Collection &p_colDatosInternet,
                                             runtime::Collection &p_colErrores,
                                             runtime::Collection &p_colXML);
    bool booGenerarFicheroInternet(const QString &p_strFicheroInternet,
                                   runtime::Collection &p_colDatosInternet,
                                   runtime::Collection &p_colErrores,
                                   runtime::Collection &p_colXML);
    bool booImprimirHojaInternet(runtime::Collection &p_colValores,
                                 progress::clsGestorProgreso &p_GestorProgreso);
    // A whole printable map into the filing file; a refused value is a "212" finding.
    bool booAcumularDeclaracionInternet(runtime::Collection &p_Valores,
                                        const runtime::CollectionPtr &p_colPDF,
                                        runtime::Collection &p_colErrores,
                                        const QString &p_strReferencia);
    bool booCargarColeccionListado(runtime::Collection &p_colValores,
                                   runtime::Collection &p_colListado);
    static bool booAgregarClave(const QString &p_strClave, runtime::Collection &p_col);

    // ---- Record checks and loading ----
    bool booComprobarFormatoRegistros(runtime::Collection &p_Registros,
                                      runtime::Collection &p_colErrores,
                                      const QString &p_strReferencia);
    QString strReferenciaDeclaracion(runtime::Collection &p_Registros, const QString &p_strTipo,
                                     const QString &p_strCampo);
    bool booComprobarCondicionesRegistros(runtime::Collection &p_Registros,
                                          runtime::Collection &p_colErrores,
                                          const QString &p_strReferencia);
    bool booCargarDeclaracion(runtime::Collection &p_Registros, runtime::Collection &p_Valores,
                              runtime::Collection &p_colErrores, const QString &p_strReferencia);
    QString strConvertirValorFIC(const QString &p_strTipo, const QString &p_strValor);

    // ---- Copies and barcode ----
    // A copy whose form background could not be drawn fails the operation (strFondoFallido).
    bool booImprimirDeclaracion(runtime::Collection &p_Valores, const QString &p_strReferencia,
                                progress::clsGestorProgreso &p_GestorProgreso);
    // In a printed run a barcode that cannot be made is a "213" finding into p_colErrores.
    bool booObtenerFicheroPDF(runtime::Collection &p_Valores, bool p_booInternet, bool p_booZEL,
                              externals::clsPDF &p_clsPDF, runtime::Collection &p_colPDF,
                              runtime::Collection &p_colErrores, const QString &p_strReferencia);
    // The background picture that a copy of this declaration printed without; empty when none.
    QString strFondoFallido() const { return m_strFondoFallido; }
    // The codes of the pages a run prints: the copies of either model, or the Internet
    // sheets (one declaration, several, the listing).
    static QStringList colPaginasCorrida(bool p_booInternet);
    static void BorrarFichero(const QString &p_strFichero);
    static void CopiarFichero(const QString &p_strOrigen, const QString &p_strDestino);

    // ---- Computed values ----
    bool booObtenerValoresCalculados(runtime::Collection &p_ValoresDeclaracion,
                                     runtime::Collection &p_DatosInternet, bool p_booInternet,
                                     bool p_booZEL);

private:
    bool booAnadirCondicion(const QString &p_strTipo, int16_t p_intPosicion, int16_t p_intNumero,
                            const QString &p_strTexto, runtime::Collection &p_colCondiciones);
    bool booComprobarCondiciones(runtime::Collection &p_Registros,
                                 runtime::Collection &p_colCondiciones,
                                 const QString &p_strReferencia, runtime::Collection &p_colErrores);
    bool booAsignarFIC_MEM(const QString &p_strObjeto, const QString &p_strPropiedad,
                           const QString &p_strValor, runtime::Collection &p_Valores);
    bool booValidarTopesImportes(const QString &p_strObjeto, const QString &p_strPropiedad,
                                 const QString &p_strPartida, const QString &p_strValor,
                                 const QString &p_strTipo, QStringList &p_colHallazgos);
    bool booValidarTipoPartidas(const QString &p_strTipo, const QString &p_strPartida,
                                const QString &p_strTipoExterno, QStringList &p_colHallazgos);

    QString strTipoRegistro(const QString &p_strLinea);
    QString strIdioma() const;
    QString strMensaje(const QString &p_strCodigo, const QString &p_strTipo) const;
    void Anotar(const QString &p_strCodigo, const QString &p_strTipo, const QString &p_strTexto,
                const QString &p_strReferencia, runtime::Collection &p_colErrores);
    // When the temporary folder is missing, cannot be written or is full (p_intError, the
    // system's error number of the failed write, or 0 to look), says so naming it, in a
    // box titled p_strTitulo and in a record; false when the folder is fine.
    bool booAnotarCarpetaTemporal(int p_intError, const QString &p_strTitulo,
                                  const QString &p_strReferencia,
                                  runtime::Collection &p_colErrores);

    // ---- The steps of the computed values ----
    struct Calculo;
    void LeerResultado(Calculo &c);
    void CalcularVersion(Calculo &c);
    void CalcularTipoEntrada(Calculo &c);
    void CalcularFechasIngreso(Calculo &c);
    void CalcularResultadoPDF(Calculo &c);
    void CalcularTipoOperacion(Calculo &c);
    void CalcularOrigen(Calculo &c);
    void CalcularMarcasPDF(Calculo &c);
    void CalcularEjercicioGF(Calculo &c);
    void CalcularCaja(Calculo &c);
    void CalcularTelefono(Calculo &c);
    void CalcularFechaImpresion(Calculo &c);
    void CalcularPeriodo(Calculo &c);
    void CalcularAplazamientoDeuda(Calculo &c);
    void CalcularComplementaria(Calculo &c);
    void CorregirIdioma(Calculo &c);
    void VaciarCuentaImpresa(Calculo &c);
    void CalcularDireccionXML(Calculo &c);
    void CalcularCuentaXML(Calculo &c);
    void CalcularFormaPagoXML(Calculo &c);
    void CalcularDatosXML(Calculo &c);

    // ---- The steps of one declaration ----
    struct Proceso;
    void MostrarTextoProceso(Proceso &e, const char *p_strCodigo);
    bool booIniciarProgreso(Proceso &e);
    bool booComprobarFormatoDeclaracion(Proceso &e);
    bool booTomarReferencia(Proceso &e);
    bool booComprobarCondicionesDeclaracion(Proceso &e);
    bool booCrearDeclaracion(Proceso &e);
    bool booCargarValores(Proceso &e);
    bool booVolcarValores(Proceso &e);
    bool booValidarDeclaracion(Proceso &e);
    bool booLeerModoSalida(Proceso &e);
    bool booCalcularValores(Proceso &e);
    bool booObtenerPDF(Proceso &e);
    bool booEntregarDeclaracion(Proceso &e);
    void TerminarDeclaracion(Proceso &e);

    int16_t m_intNumero = 0;
    QString m_strFondoFallido;
};

} // namespace printmodule
