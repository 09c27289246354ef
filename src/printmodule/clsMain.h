#pragma once

#include "runtime/Collection.h"

#include <QString>
#include <cstdint>
#include <memory>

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
class clsInterfazAlmac;
} // namespace printservices
namespace progress {
class clsGestorProgreso;
}
namespace filing {
class clsGestor_XML;
}

namespace printmodule {

class clsFicherosPDF;
class clsPV110;

// The print module's run: start-up, the data file's declarations, the Internet batch and
// the errors file. No exception leaves a member.
class clsMain
{
public:
    clsMain();
    ~clsMain();
    clsMain(const clsMain &) = delete;
    clsMain &operator=(const clsMain &) = delete;

    std::unique_ptr<printservices::clsGestorParametros> clsGestorParametros;
    std::unique_ptr<records::clsProcesadorFicheros> clsProcesadorFicheros;
    std::unique_ptr<printing::ClsProcesadorImpresion> ClsProcesadorImpresion;
    std::unique_ptr<printservices::clsInterfazAlmac> objAlmacenamiento;
    std::unique_ptr<objects::clsgestorObjetos> clsGestorObjetos;
    std::unique_ptr<printservices::ClsGestorErrores> clsGestorErrores;
    std::unique_ptr<records::clsProcesadorFicheros> clsProcesadorPDF;
    std::unique_ptr<filing::clsGestor_XML> clsGestorXML;
    std::unique_ptr<printservices::clsGestorMensajes> clsGestorMensajes;
    // The barcode record's working file and its copy, for the whole run.
    std::unique_ptr<clsFicherosPDF> objFicherosPDF;

    // The parameter file's path, passed whole; empty opens the parameter dialog.
    QString strLineaComandos;
    bool booAceptado() const { return m_booAceptado; }
    // True after a run that the user cancelled (progress window or parameter dialog).
    bool booCancelado() const { return m_booCancelado; }

    // True when start-up and batch both succeeded; a cancel is told by booCancelado.
    bool booRealizarDeclaraciones(progress::clsGestorProgreso &p_GestorProgreso);

private:
    bool booInicializarAplicacion();
    // ---- The stages of the start-up ----
    struct Arranque;
    bool booCargarConfiguracion(Arranque &e);
    bool booCargarParametros(Arranque &e);
    bool booValidarParametros(Arranque &e);
    bool booObtenerNombreDatos(Arranque &e);
    bool booConfigurarAlmacenamiento(Arranque &e);
    bool booCargarGestorObjetos(Arranque &e);
    bool booCargarGestorFicheros(Arranque &e);
    bool booCargarProcesadorPDF(Arranque &e);
    bool booCargarGestorXML(Arranque &e);
    bool booCargarGestorErrores(Arranque &e);
    bool booCargarImpresos(Arranque &e);
    bool booCargarGestorMensajes(Arranque &e);

    bool booLeerFicheroDatos(progress::clsGestorProgreso &p_GestorProgreso);
    // ---- The stages of reading the data file ----
    struct LecturaDatos;
    void AnotarError(LecturaDatos &e, const QString &p_strCodigo, const QString &p_strTipo,
                     const QString &p_strTexto, const QString &p_strReferencia);
    void PrepararLectura(LecturaDatos &e);
    void AbrirFicheroDatos(LecturaDatos &e);
    QString strLeerLinea(LecturaDatos &e);
    void LeerDeclaraciones(LecturaDatos &e);
    void TratarUltimaDeclaracion(LecturaDatos &e);
    void GenerarLoteInternet(LecturaDatos &e);
    bool booCerrarLote(LecturaDatos &e);

    bool booTratarDeclaracion(runtime::Collection &p_colRegistros,
                              runtime::Collection &p_colDatosDeclaracion,
                              runtime::Collection &p_colErrores,
                              progress::clsGestorProgreso &p_GestorProgreso);
    QString strMensaje(const QString &p_strCodigo, const QString &p_strTipo);
    // Gives a declaration's processor the run's services.
    void AsignarServicios(clsPV110 &p_PV);

    // The filing-file format when it did not load or is not the one shipped.
    QString m_strFormatoInternetFallido;
    bool m_booAceptado = true;
    bool m_booCancelado = false;
    int16_t m_intContadorDeclaraciones = 0;
};

namespace Principal {
// The process: 0 when the run succeeded, 1 for any failure or cancel, 2 for more than one
// argument (nothing runs).
int Main(const QStringList &p_argumentos);
bool booCopiarSinAviso(const QString &p_strOrigen, const QString &p_strDestino);
} // namespace Principal

} // namespace printmodule
