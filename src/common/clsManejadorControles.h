#pragma once

#include "common/clsMiniGesObj.h"
#include "runtime/Collection.h"

#include <QString>
#include <cstdint>

class QObject;
class QWidget;

namespace common {

// Keeps a window's registered controls in proportion when it is resized, remembers the
// values of controls in a settings file, and records and restores the enabled state of
// every control. It holds names and numbers only; each call is given the window again.
// Geometry is in Qt's pixels.
class clsManejadorControles
{
public:
    // p_strLibreria names the settings file: "<p_strLibreria>.INI" in the writable program
    // folder ("Scarvo" for the screen manager, "Brondel" for the submission manager).
    explicit clsManejadorControles(const QString &p_strLibreria = QStringLiteral("Scarvo"));

    QString strFicheroConfiguracion;

    void InicializarFormularioNormal(QWidget *p_Form);
    void InicializarFormularioMdiChild(QWidget *p_Form, int32_t p_lngWidth, int32_t p_lngHeight);
    void AsignarControlAdaptable(QObject *p_Control, bool p_booControlarAncho,
                                 bool p_booControlarAlto, bool p_booDesplazarHorizontal,
                                 bool p_booDesplazarVertical, int32_t p_lngProporcionAncho,
                                 int32_t p_lngProporcionAlto);
    void AsignarControlConMemoria(QObject *p_Control, const QString &p_strSeccion,
                                  const QString &p_strVariable, const QString &p_strVDefecto);
    void CargarControlesConMemoria(QWidget *p_Form);
    void GuardarControlesConMemoria(QWidget *p_Form);
    void Resize(QWidget *p_Form);
    void GuardarEstadoControles(QWidget *p_frmForm);
    void RecuperarEstadoControles(QWidget *p_frmForm);
    void DeshabilitarControles(QWidget *p_frmForm);

    int32_t lngAnchoFormulario() const { return m_lngAnchoFormulario; }
    int32_t lngAltoFormulario() const { return m_lngAltoFormulario; }

private:
    bool booFormularioInicializado();
    void ObtenerNombreIndice(QObject *p_Control, QString &p_strNombre, int32_t &p_lngIndice);
    void AdaptarControl(QWidget *p_Form, runtime::Collection &p_Valores, int32_t dx, int32_t dy);
    void GuardarEstadoControl(QObject *p_Control);
    void RestaurarControl(runtime::Collection &p_Estado, QWidget *p_Form);
    QString strLeerValorMemoria(const QString &p_strFichero, const QString &p_strSeccion,
                                const QString &p_strClave, const QString &p_strDefecto);
    void EscribirValorMemoria(const QString &p_strFichero, const QString &p_strSeccion,
                              const QString &p_strClave, const QString &p_strValor);

    int32_t m_lngAnchoFormulario = -1;
    int32_t m_lngAltoFormulario = -1;
    clsMiniGesObj objGesObj;
    runtime::CollectionPtr colControlesAdaptables;
    runtime::CollectionPtr colControlesConMemoria;
    runtime::CollectionPtr colEstadoControles;
};

} // namespace common
