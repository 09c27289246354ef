#pragma once

#include <QString>
#include <cstdint>

class QObject;
class QWidget;

// The one place that turns a control kind of the screen definitions ("TEXTBOX",
// "CUSTOM_TEXTBOX", "CUSTOM_SINO", "COMBO", "LABEL", "CHECK", "OPTION", "FORM", "BOTON",
// "FRAME", "MENU") into the right property of the right control.
namespace screens::B_Controles {

// The window itself for the kind exactly "FORM"; otherwise its control of that name
// (index below 0) or that member of the control array. False after a box when missing.
bool booAsignarControl(QWidget *p_Form, const QString &p_strControl, int32_t p_lngIndice,
                       const QString &p_strTipoControl, QObject *&p_Control);
void AsignarDescripcion(QObject *p_Control, const QString &p_strTipoControl,
                        const QString &p_strDescripcion);
QString strRecuperarValorControl(QObject *p_Control, const QString &p_strTipoControl);
void AsignarValorControl(QObject *p_Control, const QString &p_strTipoControl,
                         const QString &p_strValor);
void InicializarControl(QObject *p_Control, const QString &p_strTipoControl,
                        const QString &p_strAlineacion, const QString &p_strFormatoGenerico,
                        bool p_booSigno, bool p_booMayusculas, int32_t p_lngLongitud,
                        const QString &p_strToolTip, int32_t p_lngDecimales,
                        int32_t p_lngNumeroMaximoDigitos, bool p_booCualquierCaracter,
                        bool p_booAlfabeticos, bool p_booDigitos, bool p_booEspacios,
                        const QString &p_strOtrosCaracteres, const QString &p_strProhibidos);

} // namespace screens::B_Controles
