#pragma once

#include "runtime/Variant.h"

#include <QList>
#include <QString>

class QObject;
class QWidget;

// The controls of a window by name, and their properties under the names the screen
// definitions use ("Caption", "Text", "Value", "Enabled" ...). A single control's
// objectName is its name; a member of a control array is named name + "_" + index and
// carries the dynamic property "index". Names compare without regard to case.
// Failures raise runtime::Error: 730 for a missing control, 438 for a missing property,
// 343 for the index of a control outside any array.
namespace common::controles {

// The window's controls: its named descendant widgets and actions, in creation order
// (depth first); Qt's own inner parts are left out.
QList<QObject *> todos(QWidget *p_Ventana);
// A control by name (index below 0) or a member of a control array (index 0 or more).
QObject *buscar(QWidget *p_Ventana, const QString &p_strNombre, int p_lngIndice);
QObject *buscarSiExiste(QWidget *p_Ventana, const QString &p_strNombre, int p_lngIndice);

QString nombre(const QObject *p_Control);
// The index in the control array, -1 for a single control.
int indice(const QObject *p_Control);
// The control's type name as the screen manager compares it: the class without its
// namespace ("ctlTextBox"); the standard controls give "TextBox", "Label", "ComboBox",
// "CheckBox", "OptionButton", "CommandButton", "Frame", "Menu", "Form".
QString tipo(const QObject *p_Control);
// Whether the window is a child window of a multiple-document main window.
bool esMDIChild(const QWidget *p_Ventana);

bool tienePropiedad(const QObject *p_Control, const QString &p_strPropiedad);
runtime::Variant leer(const QObject *p_Control, const QString &p_strPropiedad);
void escribir(QObject *p_Control, const QString &p_strPropiedad,
              const runtime::Variant &p_varValor);

// Item data of a combo box entry (0-based).
int16_t itemData(const QObject *p_Control, int p_lngIndice);

// The control's main value as text (a box's text, a check box's state, an option's
// Boolean, a combo box's text) and back.
QString valor(const QObject *p_Control);
void asignarValor(QObject *p_Control, const QString &p_strValor);

} // namespace common::controles
