/*
 * Lets the user move columns between the available fields and the current sort order, both kept in
 * the manager that objGesPresentacion points to. Showing the window loads both lists, and each
 * entry carries the position of its field in the collection it came from. cmd_Click turns those
 * positions into additions to or removals from colOrden and loads both lists again, as the
 * positions have changed. The caller must set objGesPresentacion before showing the window, and
 * can read booDatosModificados afterwards to learn whether to reload.
 */
#include "submission/F_ORDEN.h"

#include "common/AjusteTextos.h"
#include "platform/FailureBox.h"
#include "platform/Twips.h"
#include "submission/Fuentes.h"
#include "submission/clsCampoConsulta.h"
#include "submission/clsGesPresentacion.h"

#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVector>

namespace submission {

namespace {
// Makes one control of a numbered set, named for instance "cmd_2", with its number in the "index"
// property as well. The parent owns it.
template <typename W> W *elemento(QWidget *padre, const char *nombre, int i)
{
    auto *w = new W(padre);
    w->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(nombre)).arg(i));
    w->setProperty("index", i);
    return w;
}
} // namespace

F_ORDEN::F_ORDEN(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_ORDEN"));
    setModal(true);
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(platform::twipsSize(5490, 4485));
    fuenteVentana(this);
    setWindowTitle(QStringLiteral("Definición de la ordenación de la lista"));

    Fra = new QFrame(this);
    Fra->setObjectName(QStringLiteral("Fra"));
    Fra->setFrameShape(QFrame::StyledPanel);
    Fra->setGeometry(platform::twipsRect(30, 30, 5385, 3885));

    const char *tags[2] = {"M_LISTA_DISP", "M_LISTA_ORDEN"};
    const char *textos[2] = {"Campos Disponibles", "Campos por los que se ordenará la lista"};
    for (int i = 0; i < 2; ++i) {
        lbl[i] = elemento<QLabel>(Fra, "lbl", i);
        lbl[i]->setGeometry(platform::twipsRect(i == 0 ? 150 : 3090, 210, 2145, 435));
        lbl[i]->setAlignment(Qt::AlignCenter);
        lbl[i]->setWordWrap(true);
        lbl[i]->setAutoFillBackground(true);
        QPalette p = lbl[i]->palette();
        p.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0xC0));
        lbl[i]->setPalette(p);
        QFont f = lbl[i]->font();
        f.setBold(true);
        lbl[i]->setFont(f);
        lbl[i]->setText(QString::fromUtf8(textos[i]));
        lbl[i]->setProperty("Tag", QString::fromLatin1(tags[i]));
        lst[i] = elemento<QListWidget>(Fra, "lst", i);
        lst[i]->setGeometry(platform::twipsRect(i == 0 ? 180 : 3120, 720, 2085, 2985));
    }
    const char *flechas[4] = {">", ">>", "<", "<<"};
    for (int i = 0; i < 4; ++i) {
        cmd[i] = elemento<QPushButton>(Fra, "cmd", i);
        cmd[i]->setText(QString::fromLatin1(flechas[i]));
        // Without autoDefault, Enter in one of the lists does not press an arrow button.
        cmd[i]->setAutoDefault(false);
        cmd[i]->setGeometry(platform::twipsRect(2490, 1200 + 450 * i, 435, 405));
        connect(cmd[i], &QPushButton::clicked, this, [this, i] { cmd_Click(i); });
    }
    cmdSalir = new QPushButton(QStringLiteral("&Salir"), this);
    cmdSalir->setObjectName(QStringLiteral("cmdSalir"));
    cmdSalir->setProperty("Tag", QStringLiteral("M_SALIR"));
    cmdSalir->setAutoDefault(false);
    cmdSalir->setGeometry(platform::twipsRect(4170, 3990, 1245, 435));
    // The result is Rejected even after changes, so the caller has to go by booDatosModificados.
    connect(cmdSalir, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

void F_ORDEN::showEvent(QShowEvent *event)
{
    Form_Load();
    QDialog::showEvent(event);
}

void F_ORDEN::Form_Load()
{
    platform::failure::step(QStringLiteral("Form Load"), [&] {
        if (objGesPresentacion && objGesPresentacion->objGestorMensajes)
            objGesPresentacion->objGestorMensajes->CargarMensajes(this,
                                                                  QStringLiteral("M_FORM_ORDEN"));
    });
    platform::failure::step(QStringLiteral("Form Load"), [&] {
        // As wide as its title: both lists share the room gained.
        common::AjusteTextos::Ensanche e;
        e.estirar = {Fra};
        e.estirarMitad = {lst[0], lst[1], lbl[0], lbl[1]};
        // The right-hand list and its label are in both half groups, since they give way to the
        // growth of the left-hand ones and grow as well.
        e.moverMitad = {lst[1], lbl[1], cmd[0], cmd[1], cmd[2], cmd[3]};
        e.mover = {cmdSalir};
        common::AjusteTextos::EnsancharParaTitulo(this, e);
    });
    platform::failure::step(QStringLiteral("Form Load"), [&] { CargarListaDisponibles(); });
    platform::failure::step(QStringLiteral("Form Load"), [&] { CargarListaOrden(); });
    // Cleared last, so that the flag tells only of moves made after this load.
    booDatosModificados = false;
}

// Fields are matched by strNombre. A failure while searching counts as not found, which leaves the
// field on offer in the available list.
bool F_ORDEN::booCampoOrdenado(const QString &p_strNombre) const
{
    try {
        for (const runtime::Variant &v : *objGesPresentacion->colOrden)
            if (v.objectAs<clsCampoConsulta>()->strNombre == p_strNombre)
                return true;
    } catch (...) {
    }
    return false;
}

void F_ORDEN::CargarListaDisponibles()
{
    lst[0]->clear();
    try {
        // n counts the fields left out too, so the number stored is the position in colCampos and
        // not the row in the list. With A, B and C where B is already in the order, the list shows
        // A and C with 1 and 3.
        int n = 0;
        for (const runtime::Variant &v : *objGesPresentacion->colCampos) {
            ++n;
            try {
                const auto c = v.objectAs<clsCampoConsulta>();
                if (c->booOrdenable && !booCampoOrdenado(c->strNombre)) {
                    // Constructing the item with the list adds it there and gives the list
                    // ownership.
                    auto *e = new QListWidgetItem(c->strDescripcion, lst[0]);
                    e->setData(Qt::UserRole, n);
                }
            } catch (...) {
            }
        }
    } catch (...) {
    }
}

void F_ORDEN::CargarListaOrden()
{
    lst[1]->clear();
    try {
        int n = 0;
        for (const runtime::Variant &v : *objGesPresentacion->colOrden) {
            // Counted before the entry is read, so one that fails is left out without shifting the
            // numbers of those after it.
            ++n;
            try {
                auto *e =
                    new QListWidgetItem(v.objectAs<clsCampoConsulta>()->strDescripcion, lst[1]);
                e->setData(Qt::UserRole, n);
            } catch (...) {
            }
        }
    } catch (...) {
    }
}

void F_ORDEN::cmd_Click(int p_intIndice)
{
    // Buttons 0 and 1 take from the available fields, 2 and 3 from the order. The odd ones take
    // every row, the even ones just the chosen row.
    QListWidget *origen = lst[p_intIndice < 2 ? 0 : 1];
    const bool agregar = p_intIndice < 2;
    QVector<int> numeros;
    if (p_intIndice == 1 || p_intIndice == 3) {
        for (int i = 0; i < origen->count(); ++i)
            numeros.append(origen->item(i)->data(Qt::UserRole).toInt());
    } else if (QListWidgetItem *e = origen->currentItem(); e && e->isSelected()) {
        // The current row counts only while it is selected. With nothing chosen no number is
        // gathered, and the click changes nothing.
        numeros.append(e->data(Qt::UserRole).toInt());
    }
    if (!objGesPresentacion || !objGesPresentacion->colOrden || !objGesPresentacion->colCampos)
        return;
    runtime::Collection &orden = *objGesPresentacion->colOrden;
    if (agregar) {
        for (int n : numeros) {
            try {
                const runtime::Variant &v = objGesPresentacion->colCampos->item(n);
                // The field is keyed by its strNombre. One that cannot be added is passed over and
                // the others still go in.
                orden.add(v, v.objectAs<clsCampoConsulta>()->strNombre);
            } catch (...) {
            }
        }
    } else {
        // Removal runs from the highest position down, because each removal moves the later
        // entries up. Going upwards through 1, 2, 3, the second step would take the old third
        // entry and the third step would find none, leaving the old second one behind.
        for (int i = int(numeros.size()) - 1; i >= 0; --i) {
            try {
                orden.remove(numeros.at(i));
            } catch (...) {
            }
        }
    }
    // Both lists are filled again after any move, since the stored positions no longer match the
    // collections.
    if (!numeros.isEmpty()) {
        booDatosModificados = true;
        CargarListaDisponibles();
        CargarListaOrden();
    }
}

} // namespace submission
