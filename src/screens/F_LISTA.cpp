/*
 * Runs a modal list from which one code with its description is picked. The caller fills Lista,
 * the texts and the sizes and then shows it; Form_Load, run once by the first showEvent, loads the
 * grid, sorts it and fits the dialog. The buttons and a double click lead to cmd_Click, which
 * writes booAceptar, strCodigo and strDescripcion before closing, for the caller to read
 * afterwards. The radio buttons sort again through opt_Click, and accepting and rejecting both
 * pass through done, where the control settings are saved.
 */
#include "screens/F_LISTA.h"

#include "platform/FailureBox.h"
#include "platform/Twips.h"
#include "runtime/Strings.h"
#include "screens/FlexGrid.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>

namespace screens {

void centrarVentana(QWidget *ventana);

F_LISTA::F_LISTA(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_LISTA"));
    setModal(true);
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    resize(platform::twipsSize(5460, 3540));

    grdLista = new FlexGrid(this);
    grdLista->setObjectName(QStringLiteral("grdLista"));
    grdLista->setGeometry(platform::twipsRect(105, 90, 5265, 2805));
    grdLista->setCols(2);
    grdLista->setRows(1);
    // With no fixed row, grid rows and table rows have the same numbers. The single row made here
    // is a blank one, which Form_Load removes once there are entries.
    grdLista->setFixedRows(0);
    connect(grdLista, &QTableWidget::cellDoubleClicked, this, [this] { cmd_Click(0); });

    QFont pequena(QStringLiteral("Small Fonts"));
    pequena.setPointSizeF(6.75);
    for (int i = 0; i < 2; ++i) {
        opt[i] = new QRadioButton(this);
        opt[i]->setObjectName(QStringLiteral("opt_%1").arg(i));
        opt[i]->setProperty("index", i);
        opt[i]->setFont(pequena);
        connect(opt[i], &QRadioButton::clicked, this, [this, i] { opt_Click(i); });
    }
    // A little wider than designed: the substitute of "Small Fonts" is wider and the Basque
    // captions would be cut; it still ends before the buttons.
    opt[0]->setGeometry(platform::twipsRect(120, 2910, 2790, 300));
    opt[1]->setGeometry(platform::twipsRect(120, 3180, 2790, 300));

    for (int i = 0; i < 2; ++i) {
        cmd[i] = new QPushButton(this);
        cmd[i]->setObjectName(QStringLiteral("cmd_%1").arg(i));
        cmd[i]->setProperty("index", i);
        // Focus on a button then does not make it the default one, so Enter goes on accepting even
        // from cmd[1].
        cmd[i]->setAutoDefault(false);
        connect(cmd[i], &QPushButton::clicked, this, [this, i] { cmd_Click(i); });
    }
    cmd[0]->setGeometry(platform::twipsRect(2970, 3000, 1155, 435));
    cmd[1]->setGeometry(platform::twipsRect(4185, 3000, 1155, 435));
    cmd[0]->setDefault(true);

    picImagen = new QLabel(this);
    picImagen->setObjectName(QStringLiteral("picImagen"));
    picImagen->setGeometry(platform::twipsRect(1320, 3735, 825, 285));
    picImagen->hide();
}

void F_LISTA::showEvent(QShowEvent *event)
{
    if (!m_booCargado) {
        m_booCargado = true;
        Form_Load();
    }
    QDialog::showEvent(event);
}

int F_LISTA::anchoTexto(const QString &texto) const
{
    // In twips, measured with the grid's font.
    return QFontMetrics(picImagen->font()).horizontalAdvance(texto) * platform::kTwipsPerPixel;
}

void F_LISTA::Form_Load()
{
    const QString titulo = QStringLiteral("Load");
    // Each part runs in a step of its own, so the parts after a failed one still run. The order
    // matters: the font and strCampoDescripcion must be set before texts are measured, and the
    // grid filled before it is sorted.
    auto paso = [&](auto &&f) { platform::failure::step(titulo, f); };
    paso([&] {
        QFont f = picImagen->font();
        f.setFamily(grdLista->font().family());
        picImagen->setFont(f);
    });
    paso([&] { setWindowTitle(QLatin1Char(' ') + strTitulo); });
    const bool euskera = strIdioma == QLatin1String("E");
    QString opcion1, opcion2;
    paso([&] {
        strCampoDescripcion = euskera ? QStringLiteral("DES_EUS") : QStringLiteral("DES_CAS");
        cmd[0]->setText(euskera ? QStringLiteral("&Onartu") : QStringLiteral("&Aceptar"));
        cmd[1]->setText(euskera ? QStringLiteral("&Utzi") : QStringLiteral("&Cancelar"));
        opcion1 = euskera ? QStringLiteral("Ordenatu kodearen arabera")
                          : QStringLiteral("Ordenar por código");
        opcion2 = euskera ? QStringLiteral("Ordenatu deskripzioaren arabera")
                          : QStringLiteral("Ordenar por descripción");
    });
    paso([&] {
        opt[0]->setText(runtime::trim(strDescripcionOption1).isEmpty() ? opcion1
                                                                       : strDescripcionOption1);
        opt[1]->setText(runtime::trim(strDescripcionOption2).isEmpty() ? opcion2
                                                                       : strDescripcionOption2);
    });
    // The least width, in twips: descriptions of 3200 and 4100 give 4100, shorter ones alone 3500.
    int ancho = 3500;
    const int n = Lista ? Lista->count() : 0;
    paso([&] {
        for (int i = 1; i <= n; ++i) {
            const QString d = runtime::uCase(
                runtime::trim(Lista->item(i).toCollection()->item(strCampoDescripcion).toString()));
            ancho = qMax(ancho, anchoTexto(d));
        }
    });
    paso([&] {
        grdLista->setColWidth(0, 1000);
        grdLista->setColAlignment(0, 3);
        grdLista->setColWidth(1, ancho);
        grdLista->setColAlignment(1, 0);
        grdLista->setWordWrap(true);
    });
    // Entries go in above the blank row: three of them take rows 0 to 2 and leave the blank at row
    // 3, which is n, the row removed below. AddItem splits at tabs, so a tab inside a description
    // would cut it short.
    for (int i = 1; i <= n; ++i)
        paso([&] {
            const runtime::CollectionPtr item = Lista->item(i).toCollection();
            const QString d = item->item(strCampoDescripcion).toString();
            grdLista->AddItem(
                item->item(QStringLiteral("CODIGO")).toString() + QLatin1Char('\t') + d, i - 1);
            const int w = anchoTexto(runtime::uCase(runtime::trim(d)));
            if (w > grdLista->ColWidth(1))
                grdLista->setColWidth(1, w);
        });
    paso([&] {
        if (n > 0) {
            grdLista->RemoveItem(n);
        } else {
            // With an empty or null Lista the blank row stays, since the grid has to keep one, and
            // accepting is disabled.
            cmd[0]->setEnabled(false);
            grdLista->setEnabled(false);
        }
    });
    paso([&] { grdLista->Refresh(); });
    paso([&] {
        opt[0]->setVisible(booOrdenable);
        opt[1]->setVisible(booOrdenable);
    });
    paso([&] {
        opt[0]->setChecked(true);
        // setChecked does not emit clicked, so the sort is called directly. It runs even when the
        // radio buttons are hidden.
        opt_Click(0);
    });
    paso([&] {
        objManejadorControles.InicializarFormularioNormal(this);
        objManejadorControles.AsignarControlAdaptable(grdLista, true, true, false, false, 1, 1);
        objManejadorControles.AsignarControlAdaptable(opt[0], false, false, false, true, 1, 1);
        objManejadorControles.AsignarControlAdaptable(opt[1], false, false, false, true, 1, 1);
        objManejadorControles.AsignarControlAdaptable(cmd[0], false, false, true, true, 1, 1);
        objManejadorControles.AsignarControlAdaptable(cmd[1], false, false, true, true, 1, 1);
    });
    paso([&] {
        // The two sizes act separately: lngAncho 6000 with lngAlto 0 changes the width alone.
        // Resize is also called by hand, because an unchanged size brings no resize event.
        QSize tamano = size();
        if (lngAncho != 0)
            tamano.setWidth(platform::twipsToPixels(lngAncho));
        if (lngAlto != 0)
            tamano.setHeight(platform::twipsToPixels(lngAlto));
        resize(tamano);
        objManejadorControles.Resize(this);
    });
    paso([&] { centrarVentana(this); });
    grdLista->setFocus();
}

// Qt may send a resize before the first showEvent, so Resize can run before Form_Load has
// registered the controls. Exceptions stop here because they must not pass through Qt's event
// delivery.
void F_LISTA::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    try {
        objManejadorControles.Resize(this);
    } catch (const std::exception &) {
    }
}

void F_LISTA::done(int result)
{
    // Saved once in the life of the object, before the base class hides the dialog; the flag is
    // not reset.
    if (!m_booDescargado) {
        m_booDescargado = true;
        try {
            objManejadorControles.GuardarControlesConMemoria(this);
        } catch (const std::exception &) {
        }
    }
    QDialog::done(result);
}

void F_LISTA::cmd_Click(int index)
{
    // Cleared first, so that cancelling leaves no earlier choice behind.
    booAceptar = false;
    strCodigo.clear();
    strDescripcion.clear();
    if (index == 0) {
        if (!cmd[0]->isEnabled())
            return;
        try {
            const int fila = grdLista->RowSel();
            // A negative row still accepts, with both texts empty. Each text is read on its own,
            // so losing one keeps the other.
            if (fila >= 0) {
                try {
                    strCodigo = grdLista->TextMatrix(fila, 0);
                } catch (const std::exception &) {
                }
                try {
                    strDescripcion = grdLista->TextMatrix(fila, 1);
                } catch (const std::exception &) {
                }
            }
        } catch (const std::exception &) {
        }
        booAceptar = true;
        accept();
    } else {
        reject();
    }
}

void F_LISTA::opt_Click(int index)
{
    try {
        // index is also the column: 0 the code, 1 the description. The sort works on the current
        // column, so setCol comes before it. Afterwards setRow(0) marks where the selection starts
        // and setRowSel(0) where it ends, which selects the first sorted row whatever was chosen
        // before.
        grdLista->setCol(index);
        grdLista->setSort(1);
        grdLista->setCol(0);
        grdLista->setRow(0);
        grdLista->setColSel(grdLista->Cols() - 1);
        grdLista->setRowSel(0);
        grdLista->Refresh();
    } catch (const std::exception &) {
    }
}

} // namespace screens
