/*
 * Gives Qt widgets and actions a by-name property interface with Variant values, and finds
 * controls by name and array index. Reading and writing resolve a name in the same order: a
 * property the class declares, a dynamic property on the object, then a fixed set of names matched
 * without regard to case. A name that no step accepts raises NoSuchMember. valor and asignarValor
 * sit on top and choose the property that stands for a control's content.
 */
#include "common/Controles.h"

#include "runtime/Error.h"
#include "runtime/Strings.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

namespace common::controles {

using runtime::Variant;

namespace {

// Dynamic property that marks an element of a control array. Element 3 of the array "txt" has the
// object name "txt_3" and the value 3 here; both must agree for a search by index to find it.
const char *const kIndice = "index";

// Walks depth first, listing a parent before its children. Child windows are listed but not
// entered, so their controls stay out of this window's list.
void recorrer(QObject *padre, QList<QObject *> &lista)
{
    for (QObject *hijo : padre->children()) {
        const bool control = qobject_cast<QWidget *>(hijo) || qobject_cast<QAction *>(hijo);
        if (!control)
            continue;
        // Unnamed controls and those with Qt's internal "qt_" names are not listed, yet the walk
        // still enters them below, so named controls inside an unnamed container are found.
        const QString n = hijo->objectName();
        if (!n.isEmpty() && !n.startsWith(QLatin1String("qt_")))
            lista.append(hijo);
        if (auto *w = qobject_cast<QWidget *>(hijo); w && !w->isWindow())
            recorrer(hijo, lista);
    }
}

// Being noreturn, it can end a function that returns a value without a dummy return after it.
[[noreturn]] void sinPropiedad()
{
    runtime::raise(runtime::err::NoSuchMember);
}

// A form: a top-level window, or the window an MDI child frame holds.
bool esFormulario(const QWidget *w)
{
    return w && (w->isWindow() || qobject_cast<const QMdiSubWindow *>(w->parentWidget()));
}

// A property the control itself publishes under exactly that name (ctlTextBox).
int propiedadPropia(const QObject *c, const QString &p)
{
    // The lookup is case-sensitive. "Width" misses QWidget's own "width" and goes on to the fixed
    // names, which can resize the control; "width" hits the Qt property, which has no setter, so
    // writing it raises an error.
    return c->metaObject()->indexOfProperty(p.toLatin1().constData());
}

// Codes are 1 for right, 2 for centred and anything else for left. The result replaces the whole
// alignment, so a label aligned to the top becomes vertically centred.
Qt::Alignment alineacion(int codigo)
{
    switch (codigo) {
    case 1:
        return Qt::AlignRight | Qt::AlignVCenter;
    case 2:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// Looks at the horizontal part only; whatever is neither right nor centred, justified text
// included, reads as 0.
int codigoAlineacion(Qt::Alignment a)
{
    if (a & Qt::AlignRight)
        return 1;
    if (a & Qt::AlignHCenter)
        return 2;
    return 0;
}

QString caption(const QObject *c)
{
    if (auto *l = qobject_cast<const QLabel *>(c))
        return l->text();
    if (auto *b = qobject_cast<const QAbstractButton *>(c))
        return b->text();
    if (auto *g = qobject_cast<const QGroupBox *>(c))
        return g->title();
    if (auto *a = qobject_cast<const QAction *>(c))
        return a->isSeparator() ? QStringLiteral("-") : a->text();
    // Only a form has a window title to offer as its caption; any other widget falls through to
    // the error.
    if (auto *w = qobject_cast<const QWidget *>(c); esFormulario(w))
        return w->windowTitle();
    sinPropiedad();
}

void setCaption(QObject *c, const QString &t)
{
    if (auto *l = qobject_cast<QLabel *>(c))
        l->setText(t);
    else if (auto *b = qobject_cast<QAbstractButton *>(c))
        b->setText(t);
    else if (auto *g = qobject_cast<QGroupBox *>(c))
        g->setTitle(t);
    else if (auto *a = qobject_cast<QAction *>(c)) {
        // The caption "-" makes a menu item a separator, which shows no text.
        a->setSeparator(t == QLatin1String("-"));
        // setSeparator has to run first, since this line asks the action for its new state.
        a->setText(a->isSeparator() ? QString() : t);
    } else if (auto *w = qobject_cast<QWidget *>(c); esFormulario(w))
        w->setWindowTitle(t);
    else
        sinPropiedad();
}

// A combo box answers with its current text, typed or selected. A label answers too, so for it
// TEXT and CAPTION are the same value.
QString texto(const QObject *c)
{
    if (auto *e = qobject_cast<const QLineEdit *>(c))
        return e->text();
    if (auto *cb = qobject_cast<const QComboBox *>(c))
        return cb->currentText();
    if (auto *p = qobject_cast<const QPlainTextEdit *>(c))
        return p->toPlainText();
    if (auto *l = qobject_cast<const QLabel *>(c))
        return l->text();
    sinPropiedad();
}

void setTexto(QObject *c, const QString &t)
{
    if (auto *e = qobject_cast<QLineEdit *>(c)) {
        e->setText(t);
    } else if (auto *cb = qobject_cast<QComboBox *>(c)) {
        // MatchFixedString ignores case, so the item found is compared again exactly. With the
        // single item "Madrid", the text "madrid" does not select it: an editable box takes it as
        // typed text and a fixed list raises 383. An empty text that matches no item clears the
        // selection of a fixed list.
        const int i = cb->findText(t, Qt::MatchFixedString);
        if (i >= 0 && cb->itemText(i) == t)
            cb->setCurrentIndex(i);
        else if (cb->isEditable())
            cb->setEditText(t);
        else if (t.isEmpty())
            cb->setCurrentIndex(-1);
        else
            runtime::raise(383, QStringLiteral("No se puede asignar el texto '%1'").arg(t));
    } else if (auto *p = qobject_cast<QPlainTextEdit *>(c)) {
        p->setPlainText(t);
    } else if (auto *l = qobject_cast<QLabel *>(c)) {
        l->setText(t);
    } else {
        sinPropiedad();
    }
}

// A check box's Value: 0 clear, 1 ticked, 2 grey.
int valorCheck(const QCheckBox *c)
{
    switch (c->checkState()) {
    case Qt::Checked:
        return 1;
    case Qt::PartiallyChecked:
        return 2;
    default:
        return 0;
    }
}

void setValorCheck(QCheckBox *c, int v)
{
    // Tristate stays on after a later 0 or 1, so once a box has been set to grey the user's clicks
    // can reach grey again. Values outside 0 to 2 raise 380.
    if (v == 2) {
        c->setTristate(true);
        c->setCheckState(Qt::PartiallyChecked);
    } else if (v == 1 || v == 0) {
        c->setCheckState(v == 1 ? Qt::Checked : Qt::Unchecked);
    } else {
        runtime::raise(380, QStringLiteral("Valor de propiedad no válido"));
    }
}

void setValorOpcion(QRadioButton *r, bool v)
{
    // An exclusive option refuses to clear itself; the original cleared it.
    const bool exclusiva = r->autoExclusive();
    if (!v)
        r->setAutoExclusive(false);
    r->setChecked(v);
    // Restored last, so the option excludes its siblings again on the next click. When ticking,
    // the flag was never lifted, and Qt clears the siblings itself.
    r->setAutoExclusive(exclusiva);
}

// Serves readers and writers alike, hence the const_cast. It never returns null: an action is no
// widget and raises the error, which is why callers that support actions test for QAction first.
QWidget *widget(const QObject *c)
{
    auto *w = qobject_cast<QWidget *>(const_cast<QObject *>(c));
    if (!w)
        sinPropiedad();
    return w;
}

// Types not listed here reach the caller as text, a 64-bit integer for example.
Variant aVariant(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Bool:
        return Variant(v.toBool());
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UInt:
        return Variant(v.toInt());
    case QMetaType::Double:
        return Variant(v.toDouble());
    default:
        return Variant(v.toString());
    }
}

// Used for dynamic properties, which declare no type: the type of the incoming value decides what
// is stored. escribirPropia goes by the declared type instead.
QVariant aQVariant(const Variant &v)
{
    switch (v.type()) {
    case runtime::VarType::Boolean:
        return v.toBool();
    case runtime::VarType::Integer:
    case runtime::VarType::Long:
        return int(v.toLong());
    case runtime::VarType::Double:
        return v.toDouble();
    default:
        return v.toString();
    }
}

} // namespace

// Builds a new list on every call, empty for a null window.
QList<QObject *> todos(QWidget *p_Ventana)
{
    QList<QObject *> lista;
    if (p_Ventana)
        recorrer(p_Ventana, lista);
    return lista;
}

// Name and index must both match, the name in any case. ("txt", 3) finds "txt_3" only if its index
// property is 3, and ("txt_3", -1) finds it only if it has no index. Any negative index means "not
// an array element".
QObject *buscarSiExiste(QWidget *p_Ventana, const QString &p_strNombre, int p_lngIndice)
{
    const QString buscado = p_lngIndice < 0
                                ? p_strNombre
                                : p_strNombre + QLatin1Char('_') + QString::number(p_lngIndice);
    for (QObject *c : todos(p_Ventana))
        if (c->objectName().compare(buscado, Qt::CaseInsensitive) == 0 &&
            indice(c) == (p_lngIndice < 0 ? -1 : p_lngIndice))
            return c;
    return nullptr;
}

QObject *buscar(QWidget *p_Ventana, const QString &p_strNombre, int p_lngIndice)
{
    if (QObject *c = buscarSiExiste(p_Ventana, p_strNombre, p_lngIndice))
        return c;
    if (p_lngIndice < 0)
        runtime::raise(730, QStringLiteral("No se encuentra el control '%1'").arg(p_strNombre));
    // arg fills the lowest-numbered marker first, so the name goes to %1 and the index to %2
    // although %2 comes earlier in the text.
    runtime::raise(340, QStringLiteral("No existe el elemento %2 de la matriz de controles '%1'")
                            .arg(p_strNombre)
                            .arg(p_lngIndice));
}

// Gives -1 for a null control, a missing property or one that is not a number, so callers can test
// for an array element with "less than 0".
int indice(const QObject *p_Control)
{
    const QVariant v = p_Control ? p_Control->property(kIndice) : QVariant();
    bool ok = false;
    const int i = v.toInt(&ok);
    return v.isValid() && ok ? i : -1;
}

// Needs a non-null control. The suffix is removed only when it agrees with the index: "txt_3" with
// index 3 gives "txt", while "txt_3" without an index keeps its full name.
QString nombre(const QObject *p_Control)
{
    QString n = p_Control->objectName();
    const int i = indice(p_Control);
    const QString sufijo = QLatin1Char('_') + QString::number(i);
    if (i >= 0 && n.endsWith(sufijo))
        n.chop(sufijo.size());
    return n;
}

QString tipo(const QObject *p_Control)
{
    if (!p_Control)
        return QString();
    // The namespace is dropped, and a class whose name does not begin with Q is reported as it is,
    // even when it derives from a Qt control tested below.
    QString clase = QString::fromLatin1(p_Control->metaObject()->className());
    if (const qsizetype at = clase.lastIndexOf(QLatin1String("::")); at >= 0)
        clase = clase.mid(at + 2);
    if (!clase.startsWith(QLatin1Char('Q')))
        return clase;
    if (qobject_cast<const QLineEdit *>(p_Control) ||
        qobject_cast<const QPlainTextEdit *>(p_Control))
        return QStringLiteral("TextBox");
    if (qobject_cast<const QLabel *>(p_Control))
        return QStringLiteral("Label");
    if (qobject_cast<const QComboBox *>(p_Control))
        return QStringLiteral("ComboBox");
    // Check boxes and radio buttons derive from QAbstractButton, so both must be tested before it
    // or they would be reported as command buttons.
    if (qobject_cast<const QCheckBox *>(p_Control))
        return QStringLiteral("CheckBox");
    if (qobject_cast<const QRadioButton *>(p_Control))
        return QStringLiteral("OptionButton");
    if (qobject_cast<const QAbstractButton *>(p_Control))
        return QStringLiteral("CommandButton");
    if (qobject_cast<const QGroupBox *>(p_Control))
        return QStringLiteral("Frame");
    if (qobject_cast<const QAction *>(p_Control))
        return QStringLiteral("Menu");
    if (auto *w = qobject_cast<const QWidget *>(p_Control); esFormulario(w))
        return QStringLiteral("Form");
    // Any other Qt class loses its Q, so QTabWidget gives "TabWidget".
    return clase.mid(1);
}

// Accepts either the MDI frame itself or the window held inside it.
bool esMDIChild(const QWidget *p_Ventana)
{
    return p_Ventana && (qobject_cast<const QMdiSubWindow *>(p_Ventana) ||
                         qobject_cast<const QMdiSubWindow *>(p_Ventana->parentWidget()));
}

// Presence is tested by really reading the value, so a property that can be read but not written,
// such as a combo box's LISTCOUNT, also counts as present.
bool tienePropiedad(const QObject *p_Control, const QString &p_strPropiedad)
{
    try {
        leer(p_Control, p_strPropiedad);
        return true;
    } catch (const runtime::Error &) {
        return false;
    }
}

Variant leer(const QObject *c, const QString &p)
{
    if (!c)
        runtime::raise(runtime::err::ObjectNotSet);
    if (const int i = propiedadPropia(c, p); i >= 0) {
        return aVariant(c->metaObject()->property(i).read(c));
    }
    // A dynamic property the control carries.
    if (const QByteArray n = p.toLatin1(); c->dynamicPropertyNames().contains(n))
        return aVariant(c->property(n.constData()));
    // The two lookups above need the exact case; from here on "Caption" and "CAPTION" are the same
    // name.
    const QString k = p.toUpper();
    if (k == QLatin1String("NAME"))
        return Variant(nombre(c));
    if (k == QLatin1String("INDEX")) {
        if (indice(c) < 0)
            runtime::raise(343, QStringLiteral("El objeto no es una matriz"));
        return Variant(indice(c));
    }
    if (k == QLatin1String("CAPTION"))
        return Variant(caption(c));
    if (k == QLatin1String("TEXT"))
        return Variant(texto(c));
    if (k == QLatin1String("ENABLED")) {
        if (auto *a = qobject_cast<const QAction *>(c))
            return Variant(a->isEnabled());
        return Variant(widget(c)->isEnabled());
    }
    if (k == QLatin1String("VISIBLE")) {
        if (auto *a = qobject_cast<const QAction *>(c))
            return Variant(a->isVisible());
        // Reads the control's own hidden flag. A control inside a window or page that is not
        // showing still reads as visible unless it was hidden itself.
        return Variant(!widget(c)->isHidden());
    }
    if (k == QLatin1String("TOOLTIPTEXT")) {
        if (auto *a = qobject_cast<const QAction *>(c))
            return Variant(a->toolTip());
        return Variant(widget(c)->toolTip());
    }
    if (k == QLatin1String("LEFT"))
        return Variant(widget(c)->x());
    if (k == QLatin1String("TOP"))
        return Variant(widget(c)->y());
    if (k == QLatin1String("WIDTH"))
        return Variant(widget(c)->width());
    if (k == QLatin1String("HEIGHT"))
        return Variant(widget(c)->height());
    if (k == QLatin1String("TABSTOP")) {
        // A control with its own booTabStop answers from that and its focus policy is not
        // consulted; setTabStop makes the same choice, so both work on the same state.
        if (propiedadPropia(c, QStringLiteral("booTabStop")) >= 0 ||
            c->dynamicPropertyNames().contains("booTabStop"))
            return Variant(c->property("booTabStop").toBool());
        return Variant(bool(widget(c)->focusPolicy() & Qt::TabFocus));
    }
    if (k == QLatin1String("MDICHILD"))
        return Variant(esMDIChild(widget(c)));
    if (k == QLatin1String("VALUE")) {
        if (auto *cb = qobject_cast<const QCheckBox *>(c))
            return Variant(valorCheck(cb));
        // A plain push button always reads as False here, whereas setValor refuses to write to a
        // button that is not checkable.
        if (auto *b = qobject_cast<const QAbstractButton *>(c))
            return Variant(b->isChecked());
        sinPropiedad();
    }
    if (k == QLatin1String("LISTINDEX")) {
        if (auto *cb = qobject_cast<const QComboBox *>(c))
            return Variant(cb->currentIndex());
        sinPropiedad();
    }
    if (k == QLatin1String("LISTCOUNT")) {
        if (auto *cb = qobject_cast<const QComboBox *>(c))
            return Variant(cb->count());
        sinPropiedad();
    }
    if (k == QLatin1String("MAXLENGTH")) {
        // 32767 is QLineEdit's default limit and is reported as 0, meaning no limit; setMaxLength
        // turns 0 back into 32767.
        if (auto *e = qobject_cast<const QLineEdit *>(c))
            return Variant(e->maxLength() == 32767 ? 0 : e->maxLength());
        sinPropiedad();
    }
    if (k == QLatin1String("ALIGNMENT")) {
        if (auto *e = qobject_cast<const QLineEdit *>(c))
            return Variant(codigoAlineacion(e->alignment()));
        if (auto *l = qobject_cast<const QLabel *>(c))
            return Variant(codigoAlineacion(l->alignment()));
        sinPropiedad();
    }
    sinPropiedad();
}

namespace {

// A property the control publishes itself, written as the type it declares.
void escribirPropia(QObject *c, int p_intIndice, const QString &p, const Variant &v)
{
    const QMetaProperty mp = c->metaObject()->property(p_intIndice);
    QVariant qv;
    // The value is converted to the type the property declares, whatever type the Variant holds,
    // so the text "5" can be written to an integer property.
    switch (mp.typeId()) {
    case QMetaType::Bool:
        qv = v.toBool();
        break;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UInt:
        qv = int(v.toLong());
        break;
    case QMetaType::Double:
        qv = v.toDouble();
        break;
    default:
        qv = v.toString();
    }
    // A property without a setter and a write that Qt rejects end in the same error.
    if (!mp.isWritable() || !mp.write(c, qv))
        runtime::raise(383, QStringLiteral("La propiedad '%1' es de sólo lectura").arg(p));
}

void setActivado(QObject *c, const Variant &v)
{
    if (auto *a = qobject_cast<QAction *>(c))
        return a->setEnabled(v.toBool());
    widget(c)->setEnabled(v.toBool());
}

void setVisibilidad(QObject *c, const Variant &v)
{
    if (auto *a = qobject_cast<QAction *>(c))
        return a->setVisible(v.toBool());
    widget(c)->setVisible(v.toBool());
}

void setAyuda(QObject *c, const Variant &v)
{
    if (auto *a = qobject_cast<QAction *>(c))
        return a->setToolTip(v.toString());
    widget(c)->setToolTip(v.toString());
}

// One side of the control's rectangle; a window is moved and sized as a whole.
void setGeometria(QObject *c, const Variant &v, void (*p_Cambio)(QRect &, int))
{
    QWidget *w = widget(c);
    // Starts from the present rectangle so the callback changes a single measure. For a child at
    // (10, 20) sized 100 by 30, LEFT 50 gives (50, 20) with the size kept, and WIDTH 50 keeps the
    // position.
    QRect g = w->geometry();
    p_Cambio(g, v.toLong());
    if (w->isWindow()) {
        w->move(g.topLeft());
        w->resize(g.size());
    } else {
        w->setGeometry(g);
    }
}

void setTabStop(QObject *c, const Variant &v)
{
    // The formatted box keeps its own tab stop.
    if (propiedadPropia(c, QStringLiteral("booTabStop")) >= 0 ||
        c->dynamicPropertyNames().contains("booTabStop")) {
        c->setProperty("booTabStop", v.toBool());
        return;
    }
    QWidget *w = widget(c);
    const Qt::FocusPolicy actual = w->focusPolicy();
    // Click focus alone becomes StrongFocus, and another policy that includes clicks just gains
    // the tab bit. Turning the stop off removes only that bit, so StrongFocus still accepts clicks
    // and can be turned on again. A control that takes no focus by click is left unchanged by
    // True.
    if (v.toBool() && actual == Qt::ClickFocus)
        w->setFocusPolicy(Qt::StrongFocus);
    else if (v.toBool() && (actual & Qt::ClickFocus))
        w->setFocusPolicy(Qt::FocusPolicy(actual | Qt::TabFocus));
    else if (!v.toBool() && (actual & Qt::TabFocus))
        w->setFocusPolicy(Qt::FocusPolicy(actual & ~Qt::TabFocus));
}

void setValor(QObject *c, const Variant &v)
{
    // Check boxes take a number because of their third state. Radio buttons need setValorOpcion,
    // since an exclusive one ignores setChecked(false).
    if (auto *cb = qobject_cast<QCheckBox *>(c))
        return setValorCheck(cb, v.toLong());
    if (auto *r = qobject_cast<QRadioButton *>(c))
        return setValorOpcion(r, v.toBool());
    if (auto *b = qobject_cast<QAbstractButton *>(c); b && b->isCheckable())
        return b->setChecked(v.toBool());
    sinPropiedad();
}

void setListIndex(QObject *c, const Variant &v)
{
    auto *cb = qobject_cast<QComboBox *>(c);
    if (!cb)
        sinPropiedad();
    const int i = v.toLong();
    // -1 is allowed and clears the selection; an empty list accepts nothing else.
    if (i < -1 || i >= cb->count())
        runtime::raise(380, QStringLiteral("Valor de propiedad no válido"));
    cb->setCurrentIndex(i);
}

void setMaxLength(QObject *c, const Variant &v)
{
    auto *e = qobject_cast<QLineEdit *>(c);
    if (!e)
        sinPropiedad();
    const int n = v.toLong();
    // Zero and negative lengths remove the limit by restoring Qt's default of 32767.
    e->setMaxLength(n <= 0 ? 32767 : n);
}

void setAlineacion(QObject *c, const Variant &v)
{
    if (auto *e = qobject_cast<QLineEdit *>(c))
        return e->setAlignment(alineacion(v.toLong()));
    if (auto *l = qobject_cast<QLabel *>(c))
        return l->setAlignment(alineacion(v.toLong()));
    sinPropiedad();
}

// The properties every control answers to by name, whatever its class.
struct PropiedadComun
{
    // Must be in capitals, because escribir compares it with the name turned to upper case.
    const char *strNombre;
    // A plain function pointer, so a lambda in the table cannot capture anything.
    void (*escribir)(QObject *c, const Variant &v);
};
// Writing counterpart of the names tested in leer; a new property that can be read and written
// needs an entry in both. NAME, INDEX, MDICHILD and LISTCOUNT are missing here, so writing them by
// these names raises NoSuchMember.
const PropiedadComun kPropiedadesComunes[] = {
    {"CAPTION", [](QObject *c, const Variant &v) { setCaption(c, v.toString()); }},
    {"TEXT", [](QObject *c, const Variant &v) { setTexto(c, v.toString()); }},
    {"ENABLED", setActivado},
    {"VISIBLE", setVisibilidad},
    {"TOOLTIPTEXT", setAyuda},
    {"LEFT", [](QObject *c,
                const Variant &v) { setGeometria(c, v, [](QRect &g, int n) { g.moveLeft(n); }); }},
    {"TOP", [](QObject *c,
               const Variant &v) { setGeometria(c, v, [](QRect &g, int n) { g.moveTop(n); }); }},
    {"WIDTH", [](QObject *c,
                 const Variant &v) { setGeometria(c, v, [](QRect &g, int n) { g.setWidth(n); }); }},
    {"HEIGHT",
     [](QObject *c, const Variant &v) {
         setGeometria(c, v, [](QRect &g, int n) { g.setHeight(n); });
     }},
    {"TABSTOP", setTabStop},
    {"VALUE", setValor},
    {"LISTINDEX", setListIndex},
    {"MAXLENGTH", setMaxLength},
    {"ALIGNMENT", setAlineacion},
};

} // namespace

void escribir(QObject *c, const QString &p, const Variant &v)
{
    if (!c)
        runtime::raise(runtime::err::ObjectNotSet);
    if (const int i = propiedadPropia(c, p); i >= 0)
        return escribirPropia(c, i, p, v);
    // Only a dynamic property that already exists is written. Calling setProperty without this
    // test would create one for any misspelt name instead of raising an error.
    if (const QByteArray n = p.toLatin1(); c->dynamicPropertyNames().contains(n)) {
        c->setProperty(n.constData(), aQVariant(v));
        return;
    }
    const QString k = p.toUpper();
    for (const PropiedadComun &propiedad : kPropiedadesComunes) {
        if (k == QLatin1String(propiedad.strNombre))
            return propiedad.escribir(c, v);
    }
    sinPropiedad();
}

// The index must lie between 0 and count - 1. The stored number has to fit in 16 bits, from -32768
// to 32767, and an item without data gives 0.
int16_t itemData(const QObject *p_Control, int p_lngIndice)
{
    auto *cb = qobject_cast<const QComboBox *>(p_Control);
    if (!cb)
        sinPropiedad();
    if (p_lngIndice < 0 || p_lngIndice >= cb->count())
        runtime::raise(381, QStringLiteral("Índice de matriz de propiedades no válido"));
    return int16_t(cb->itemData(p_lngIndice).toInt());
}

// A check box gives "0", "1" or "2" and is tested before the other checkable buttons, which give
// the text of a Boolean.
QString valor(const QObject *c)
{
    if (auto *cb = qobject_cast<const QCheckBox *>(c))
        return QString::number(valorCheck(cb));
    if (auto *b = qobject_cast<const QAbstractButton *>(c); b && b->isCheckable())
        return Variant(b->isChecked()).toString();
    // Matches a property declared as "Text" with a capital; Qt's own "text" does not count, so
    // standard edits, combos and labels go on to texto.
    if (propiedadPropia(c, QStringLiteral("Text")) >= 0)
        return leer(c, QStringLiteral("Text")).toString();
    return texto(c);
}

void asignarValor(QObject *c, const QString &v)
{
    // The text goes through Variant to get its number or Boolean, so the "2" that valor returns
    // for a grey box sets it grey again.
    if (auto *cb = qobject_cast<QCheckBox *>(c))
        return setValorCheck(cb, Variant(v).toLong());
    if (auto *r = qobject_cast<QRadioButton *>(c))
        return setValorOpcion(r, Variant(v).toBool());
    // Goes through escribir so that the text is converted to the type the control declares for its
    // property.
    if (propiedadPropia(c, QStringLiteral("Text")) >= 0)
        return escribir(c, QStringLiteral("Text"), Variant(v));
    setTexto(c, v);
}

} // namespace common::controles
