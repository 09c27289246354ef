#pragma once

#include "platform/db/Database.h"
#include "runtime/Collection.h"
#include "submission/F_AVANCE.h"
#include "submission/F_AVISOFORMAPAGO.h"
#include "submission/F_CAMBIARFP.h"
#include "submission/F_IMPRESORA.h"
#include "submission/IFilingDriver.h"
#include "submission/InterfazGesPresentacion.h"
#include "submission/InterfazGrabarDatosBanco.h"
#include "submission/clsArbolErrores.h"
#include "submission/clsCampoConsulta.h"
#include "submission/clsComboConsulta.h"
#include "submission/clsGesMSG.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <memory>

class QWidget;

namespace submission {

class F_SELECCION;

// The submission manager: the declaration list's definition, query and personal order and
// filters, and the services of a printing or filing run. One instance per run: set the
// members, booCargarConfiguracion, use it, Cerrar.
class clsGesPresentacion
{
public:
    clsGesPresentacion();
    ~clsGesPresentacion();
    clsGesPresentacion(const clsGesPresentacion &) = delete;
    clsGesPresentacion &operator=(const clsGesPresentacion &) = delete;

    QString strNombre = QStringLiteral("PRESENTACION");
    QString strIdioma = QStringLiteral("C");
    QString strCaption;
    QString strBD;
    std::shared_ptr<platform::db::Database> dtbW;
    QString strConsulta;
    bool booExclusivo = false;
    QString strFicConfiguracion;
    std::shared_ptr<IFilingDriver> objPresentacion; // borrowed from the main program
    bool booHabilitarFormaPago = false;
    bool booHabilitarInternet = true;
    std::shared_ptr<InterfazGrabarDatosBanco> objGrabDatosBanco; // borrowed
    runtime::CollectionPtr colCampos;
    runtime::CollectionPtr colCombos;
    runtime::CollectionPtr colDeclaraciones;
    runtime::CollectionPtr colOrden;
    // The windows of a run, made with the manager (when the program has a screen).
    std::unique_ptr<F_IMPRESORA> frmImpresora;
    std::unique_ptr<F_AVANCE> frmAvance;
    QWidget *frmSeleccion = nullptr; // the selection screen while it is shown
    std::unique_ptr<F_AVISOFORMAPAGO> frmAvisoCartaPago;
    std::unique_ptr<F_CAMBIARFP> frmCambiarFP;
    std::unique_ptr<clsGesMSG> objGestorMensajes;
    std::unique_ptr<clsArbolErrores> objArbolErrores;

    // What the payment-form windows read of the manager.
    InterfazGesPresentacion *interfaz() { return &m_interfaz; }

    // Saves the personal configuration when it was loaded, releases everything and
    // closes the data database; safe to call more than once.
    void Cerrar();
    // Loads the message table, the columns, the combos, the order and the personal
    // configuration from the definitions database, then opens the data database.
    bool booCargarConfiguracion(const QString &p_strBDL);
    // The list statement with its filter values as literals; "" on failure.
    QString strSQL_SELECT();
    // The same with "?" marks, the filter values in p_parametros typed by column; "" on
    // failure, and a box when a number column's value is no number.
    QString strSQL_SELECT(QList<runtime::Variant> &p_parametros);
    void CargarConfiguracionPersonal();
    void GuardarConfiguracionPersonal();
    bool booCargarDeclaraciones();
    // The descriptions of the ordering columns, separated by ", ".
    QString strListaOrdenacion() const;

    // Shows the selection screen and returns when the user has closed it; every command
    // of the screen runs inside this wait. True when no step failed.
    bool booMostrarPantallaSeleccion();
    // The printing-options window, modally.
    void MostrarFormularioImpresion();
    // The text file in the viewer, modally.
    void booMostrarFichero(const QString &p_strFichero);

    bool booComprobarCampoComun(const QString &p_strCampo, runtime::Collection &p_colDeclaraciones);
    // Sets the progress window's title and cancel caption and shows it without waiting.
    void MostrarFormularioAvance();
    // Hides p_Formulario while the payment-form notice is shown modally.
    void MostrarFormularioAvisoCartaPago(QWidget *p_Formulario);
    void MostrarFormularioCambiarFP();
    void MostrarMensajeDomiciliacionCartaPago(qint16 p_intDomi, qint16 p_intCP,
                                              bool &p_booCancelado, QWidget *p_Formulario);
    void MostrarMensajeSinOpcionCambioFP(const QString &p_strMensaje);
    // Runs the program with its arguments and waits for its end; true when it started
    // (or the program is blank). *p_intCodigoSalida gets its exit code, -1 for a crash.
    bool booLlamarBrekovar(const QString &p_strPrograma, const QStringList &p_Argumentos,
                           int *p_intCodigoSalida = nullptr);
    // Brings the selection screen back to the front; always an empty variant.
    runtime::Variant booActivarFormularioSeleccion();
    // The full path of the next Internet filing file in p_strRuta; "" (after a box) when
    // the NIF or the model holds anything but A-Z and 0-9, or no sequence number is free.
    QString strNombreFicheroInternet(qint16 p_intEjercicio, const QString &p_strPeriodicidad,
                                     qint16 p_intNumeroPeriodo, qint32 p_lngNumDeclaraciones,
                                     const QString &p_strNif, const QString &p_strModelo,
                                     const QString &p_strRuta);
    void ActivarFormularioSeleccion();
    // The online filing prompt; true when the user chose to open the login page.
    bool booMostrarConexionVelHoria();

    // The message of the code in the manager's language ("" when the table lacks it).
    QString strTexto(const QString &p_strCodigo) const;
    // Whether the last booCargarConfiguracion succeeded.
    bool booConfiguracionCargada() const { return m_booConfiguracionCargada; }

private:
    bool booCargarCampos(platform::db::Database &p_Dtb);
    bool booCargarCombos(platform::db::Database &p_Dtb);
    void CargarOrdenacionInicial();
    QString strListaCampos(const runtime::Collection &p_Campos) const;
    QString strClausulaWhere(QList<runtime::Variant> *p_parametros);
    QString strSeccionGeneral() const;

    class Interfaz : public InterfazGesPresentacion
    {
    public:
        explicit Interfaz(clsGesPresentacion &g) : m_g(g) {}
        QString strIdioma() const override { return m_g.strIdioma; }
        std::shared_ptr<InterfazGrabarDatosBanco> objGrabDatosBanco() const override
        {
            return m_g.objGrabDatosBanco;
        }
        QString strTexto(const QString &p_strCodigo) const override
        {
            return m_g.strTexto(p_strCodigo);
        }

    private:
        clsGesPresentacion &m_g;
    };
    Interfaz m_interfaz{*this};
    std::unique_ptr<F_SELECCION> m_frmSeleccionActual;
    bool m_booEsperandoSeleccion = false;
    bool m_booConfiguracionCargada = false;
    bool m_booCerrado = false;
    QString m_strPregunta, m_strCheck, m_strAviso;
};

// Starts the program with its arguments (no shell) and, when asked, waits for its end.
// True when it started or the program is blank; the exit code in *p_intCodigoSalida.
bool booLanzarProceso(const QString &p_strPrograma, const QStringList &p_Argumentos,
                      bool p_booEsperar, int *p_intCodigoSalida = nullptr);

} // namespace submission
