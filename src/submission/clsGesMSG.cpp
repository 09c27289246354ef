/*
 * Reads a table of codes with two texts each into memory and answers with the text in the chosen
 * language. The messages form a collection keyed by code, whose entries are small collections
 * keyed "C" and "E"; strIdioma picks between them at each call, so the language can change without
 * a new load. The table and field names have to be set before booCargar. CargarMensajes then
 * applies the texts to a window and the objects below it.
 */
#include "submission/clsGesMSG.h"

#include "common/KOV_BAS.h"
#include "platform/FailureBox.h"
#include "platform/MessageService.h"
#include "runtime/Error.h"
#include "runtime/Strings.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>

namespace submission {

using runtime::Collection;
using runtime::CollectionPtr;

namespace {

// A column or table name as a bracketed identifier; a name that would close the bracket
// is refused.
QString identificador(const QString &nombre)
{
    // A blank name is refused too, as empty brackets would name nothing.
    if (nombre.contains(QLatin1Char(']')) || nombre.contains(QLatin1Char('[')) ||
        runtime::trim(nombre).isEmpty())
        runtime::raise(runtime::err::InvalidCall,
                       QStringLiteral("Nombre no válido: '") + nombre + QStringLiteral("'"));
    return QStringLiteral("[") + nombre + QStringLiteral("]");
}

// Tries the kinds of object that carry a caption, one after another. Other objects stay as they
// are, including a plain child widget, since a window title shows only on a widget that is a
// window.
void ponerTexto(QObject *o, const QString &texto)
{
    if (auto *b = qobject_cast<QAbstractButton *>(o))
        b->setText(texto);
    else if (auto *l = qobject_cast<QLabel *>(o))
        l->setText(texto);
    else if (auto *g = qobject_cast<QGroupBox *>(o))
        g->setTitle(texto);
    else if (auto *a = qobject_cast<QAction *>(o))
        a->setText(texto);
    else if (auto *w = qobject_cast<QWidget *>(o); w && w->isWindow())
        w->setWindowTitle(texto);
}

} // namespace

clsGesMSG::clsGesMSG() : colMensajes(runtime::newCollection()) {}

// The old messages go first, so a failed load leaves the collection empty or holding the rows read
// before the failure. A failed query returns false with no box from here; an exception is shown in
// one.
bool clsGesMSG::booCargar(platform::db::Database *p_Dtb)
{
    bool correcto = true;
    try {
        colMensajes->clear();
        QString sql = QStringLiteral("SELECT ") + identificador(strCampoCas) +
                      QStringLiteral(", ") + identificador(strCampoEus) + QStringLiteral(", ") +
                      identificador(strCampoCodigo) + QStringLiteral(" FROM ") +
                      identificador(strTabla);
        Collection filas;
        if (!common::KOV_BAS::booBAS_CargarColeccion(p_Dtb, filas, sql, 0))
            return false;
        // The statement uses the field names as they were set, while the rows are read by the
        // trimmed upper-case form.
        const QString cas = runtime::uCase(runtime::trim(strCampoCas));
        const QString eus = runtime::uCase(runtime::trim(strCampoEus));
        const QString codigo = runtime::uCase(runtime::trim(strCampoCodigo));
        for (const runtime::Variant &v : filas) {
            const CollectionPtr fila = v.toCollection();
            auto entrada = runtime::newCollection();
            // These keys are the values strIdioma is compared with; in another language, no
            // message would be found.
            entrada->add(fila->item(cas).toString(), QStringLiteral("C"));
            entrada->add(fila->item(eus).toString(), QStringLiteral("E"));
            colMensajes->add(entrada, fila->item(codigo).toString());
        }
    } catch (const std::exception &e) {
        platform::showInformation(QString(), platform::failure::describe(e));
        correcto = false;
    }
    return correcto;
}

// A missing code, a missing language and a failure during the lookup all end in the same box.
// Callers get an empty text and can use it as it is.
QString clsGesMSG::strMensaje(const QString &p_strCodigo)
{
    try {
        if (colMensajes->contains(p_strCodigo)) {
            const CollectionPtr entrada = colMensajes->item(p_strCodigo).toCollection();
            if (entrada->contains(strIdioma))
                return entrada->item(strIdioma).toString();
        }
    } catch (...) {
    }
    platform::showInformation(QString(), QStringLiteral("No se pudo encontrar el mensaje '") +
                                             p_strCodigo + QStringLiteral("' en el idioma '") +
                                             strIdioma + QStringLiteral("'."));
    return QString();
}

void clsGesMSG::CargarMensajes(QWidget *p_Form, const QString &p_strCodigoCaption)
{
    if (!p_Form)
        return;
    try {
        if (!p_strCodigoCaption.isEmpty())
            p_Form->setWindowTitle(strMensaje(p_strCodigoCaption));
    } catch (...) {
    }
    // The search goes through all levels and takes plain objects as well as widgets, so actions
    // are reached too. The window is not among its own children, which is why its caption has a
    // separate code.
    const QList<QObject *> controles = p_Form->findChildren<QObject *>();
    for (QObject *o : controles) {
        // One try per object, so that a failure on one leaves the others to get their texts. A
        // code without message leaves its control with an empty caption, after the box from
        // strMensaje.
        try {
            const QString tag = o->property("Tag").toString();
            if (!tag.isEmpty())
                ponerTexto(o, strMensaje(tag));
        } catch (...) {
        }
    }
}

} // namespace submission
