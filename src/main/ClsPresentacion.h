#pragma once

#include "runtime/Collection.h"
#include "submission/IFilingDriver.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <memory>

class QWidget;

namespace records {
class clsProcesadorFicheros;
}

namespace mainprogram {

// What the run asks of the printing-options window and the file viewer of the submission
// manager.
class IVentanasPresentacion
{
public:
    virtual ~IVentanasPresentacion() = default;
    // Shows the printing options modally; true when accepted. p_Valores holds "FIN" on
    // entry and the window's values by key ("DEU", "APL", "LOC", "FEC", "IMP", "INT",
    // "ADM", "FIN") on return.
    virtual bool booOpcionesImpresion(submission::clsGesPresentacion &p_Gestor,
                                      const QString &p_strIdioma, bool p_booImpresion,
                                      bool p_booHabilDeudaAplaza,
                                      QHash<QString, QString> &p_Valores) = 0;
    virtual void MostrarFichero(submission::clsGesPresentacion &p_Gestor,
                                const QString &p_strFichero) = 0;
};

// Loads the instances of a stored declarant and declaration.
class ICargadorDeclaraciones
{
public:
    virtual ~ICargadorDeclaraciones() = default;
    virtual bool booCargarDeclarante(runtime::CollectionPtr &p_Datos, const QString &p_strNif) = 0;
    virtual bool booCargarDeclaracion(runtime::CollectionPtr &p_Datos, const QString &p_strNif,
                                      qint32 p_lngEjercicio, const QString &p_strPeriodo,
                                      qint32 p_lngContador) = 0;
};

// The main program's filing driver: checks a selection, runs a printing or filing run
// through the print module and records it on the declarations, and changes payment forms.
class ClsPresentacion : public submission::IFilingDriver
{
public:
    ClsPresentacion();
    ~ClsPresentacion() override;

    QString strIdioma = QStringLiteral("C");
    bool booVelHoriaMostrado = false;

    // The windows and loaders used: the submission manager's windows and the stored data
    // unless replaced.
    std::shared_ptr<IVentanasPresentacion> objVentanas;
    std::shared_ptr<ICargadorDeclaraciones> objCargador;
    // The record engine of the data file; null means the program's.
    records::clsProcesadorFicheros *objFicheros = nullptr;
    // The exit code of the print module in the last run (-1 crashed, -2 not started).
    int intCodigoSalida = -2;

    bool booValidarSeleccion(runtime::Collection &p_Datos, const QString &p_strTipo,
                             runtime::Collection &p_colErrores,
                             bool p_booPantalla = false) override;
    bool booRealizarPresentacion(runtime::Collection &p_Datos, const QString &p_strTipo,
                                 bool &p_booRefresh,
                                 submission::clsGesPresentacion *p_Presentacion) override;
    bool booModificarFormaPago(submission::clsGesPresentacion *p_Presentacion,
                               runtime::Collection &p_Datos) override;

    // ---- The run's parts ----
    void MostrarMensajesError(submission::clsGesPresentacion &p_Presentacion,
                              const runtime::Collection &p_colErrores, const QString &p_strNif,
                              const QString &p_strNombre, int p_intGrupo);
    void AsignarValorAplazamientoDeuda(runtime::Collection &p_Objetos, const QString &p_strDeuda,
                                       const QString &p_strAplazamiento);
    // The proposed Internet file name; trims p_strNif.
    QString strNombreFicheroInternet(submission::clsGesPresentacion &p_Presentacion,
                                     qint32 p_intEjercicio, const QString &p_strPeriodo,
                                     qint32 p_lngNumero, const QString &p_strModelo,
                                     QString &p_strNif);
    // Copies the origin over the destination (replacing it whole), then deletes the origin.
    static void MoverFichero(const QString &p_strOrigen, const QString &p_strDestino);

    // The parameter file of a run: eight keys of section "Parametros".
    bool booEscribirParametros(const QString &p_strFichero, const QString &p_strDatos,
                               const QString &p_strErrores, const QString &p_strTipo,
                               const QString &p_strInternet, qint32 p_intCopiasInteresado,
                               qint32 p_intCopiasAdministracion, const QString &p_strImpresora);

    // ---- Data file ----
    bool booCrearFichero(runtime::Collection &p_Objetos, const QString &p_strFichero);
    bool booDatosBancarios(const runtime::Collection &p_Objetos);
    bool booCargarMAC(const runtime::Collection &p_Objetos, runtime::Collection &p_MAC);
    bool booRecuperarPartidas(const QString &p_strObjeto, const runtime::Collection &p_Objetos,
                              QStringList &p_Lineas);
    bool booGuardarRegistros(QStringList &p_Lineas, const QString &p_strFichero);

    // ---- Read-back and stamp ----
    // True when the errors file holds a grave error; *p_booLeido tells whether both the
    // formats and the errors file could be read.
    bool booHayErrorGrave(const QString &p_strFichero, const QString &p_strFormatos,
                          bool *p_booLeido = nullptr);
    // Stamps the declaration (NIF, EJERCICIO, PERIODO and, when given, CONTADOR); false
    // when the statement failed or changed no row.
    bool booActualizarTabla(const runtime::Collection &p_Datos, const QString &p_strDestino);

    // ---- Payment form ----
    void CalcularFormaPago(qint32 &p_lngDomiciliacion, qint32 &p_lngCartaPago,
                           const runtime::Collection &p_Datos);
    void AvisoInternetDatosBancarios(submission::clsGesPresentacion &p_Presentacion,
                                     runtime::Collection &p_Objetos, bool &p_booCancelado,
                                     bool &p_booModificado, QWidget *p_Formulario);

private:
    QString strMensaje(const QString &p_strGrupo, int p_lngNumero) const;
    records::clsProcesadorFicheros *ficheros() const;

    // ---- The steps of a filing run ----
    struct EstadoPresentacion;
    struct DeclaracionPresentada;
    void CrearGestorPropio(EstadoPresentacion &e);
    void CrearFicherosIntercambio(EstadoPresentacion &e);
    void LeerDatosClave(EstadoPresentacion &e);
    void PedirOpcionesImpresion(EstadoPresentacion &e);
    void TomarFechaFirma(EstadoPresentacion &e, const QString &p_strFecha);
    void CrearObjetoOtros(EstadoPresentacion &e);
    void InicializarArbolErrores(EstadoPresentacion &e);
    void ProcesarDeclaraciones(EstadoPresentacion &e);
    void MostrarAvance(EstadoPresentacion &e);
    void AvanzarAvance(EstadoPresentacion &e, const DeclaracionPresentada &d);
    void PrepararDeclaracionPropia(EstadoPresentacion &e, DeclaracionPresentada &d);
    void CargarDeclaracionSeleccion(EstadoPresentacion &e, int p_intFila, DeclaracionPresentada &d);
    void ComprobarYEscribirDeclaracion(EstadoPresentacion &e, DeclaracionPresentada &d);
    void ValidarDeclarante(EstadoPresentacion &e, DeclaracionPresentada &d);
    void AvisarFormaPago(EstadoPresentacion &e, DeclaracionPresentada &d);
    void MostrarErroresDeclarantes(EstadoPresentacion &e);
    void EscribirFicheroParametros(EstadoPresentacion &e);
    void LlamarModuloImpresion(EstadoPresentacion &e);
    void RegistrarPresentacion(EstadoPresentacion &e);
    bool booModuloTerminoBien(EstadoPresentacion &e);
    QStringList lstMarcarPresentadas(EstadoPresentacion &e);
    void GuardarCopiasEjecucion(EstadoPresentacion &e);
    void CerrarGestor(EstadoPresentacion &e);
};

} // namespace mainprogram
