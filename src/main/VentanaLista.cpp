/*
 * Builds the common body of the list windows and runs their life cycle, leaving the loading and
 * the commands to the derived class through Form_Load and Cmd_Click. The constructor lays out the
 * frame, and the derived class adds its grid and buttons with crearGrid and crearBoton. The first
 * show, or an earlier Cargar, triggers Form_Load once. Clicks and double clicks all end in
 * Cmd_Click with a button index.
 */
#include "main/VentanaLista.h"

#include "main/F_ESCUDO.h"
#include "platform/Twips.h"
#include "screens/FlexGrid.h"
#include "screens/clsControladorGrid.h"

#include <QFrame>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <algorithm>

namespace mainprogram {

namespace {
// The frame's size in twips, 1440 to the inch. The grid and the declarant's line start at 120 and
// are 9000 wide, which leaves the same margin of 120 on the right.
constexpr int kAnchoFra = 9240;
constexpr int kAltoFra = 6480;
} // namespace

VentanaLista::VentanaLista(const QString &p_strNombre, const QString &p_strTitulo, QWidget *parent)
    : QWidget(parent), m_Grid(std::make_unique<screens::clsControladorGrid>())
{
    setObjectName(p_strNombre);
    setWindowTitle(p_strTitulo);

    Fra = new QFrame(this);
    Fra->setObjectName(QStringLiteral("Fra_0"));
    Fra->setProperty("index", 0);
    Fra->resize(platform::twipsSize(kAnchoFra, kAltoFra));

    imgEscudo = new QLabel(Fra);
    imgEscudo->setObjectName(QStringLiteral("imgEscudo"));
    imgEscudo->setGeometry(platform::twipsRect(120, 60, 600, 600));
    // The geometry must be set first, because the emblem is made for the label's size.
    imgEscudo->setPixmap(F_ESCUDO::emblema(imgEscudo->size()));

    lblTitulo = new QLabel(p_strTitulo, Fra);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo_0"));
    lblTitulo->setProperty("index", 0);
    QFont f = lblTitulo->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.4);
    lblTitulo->setFont(f);
    lblTitulo->setGeometry(platform::twipsRect(840, 120, 8280, 480));

    lblDat = new QLabel(Fra);
    lblDat->setObjectName(QStringLiteral("lblDat_0"));
    lblDat->setProperty("index", 0);
    lblDat->setFrameShape(QFrame::Box);
    lblDat->setGeometry(platform::twipsRect(120, 720, 9000, 300));
}

VentanaLista::~VentanaLista() = default;

screens::FlexGrid *VentanaLista::crearGrid(const QString &p_strNombre, int p_intColumnas)
{
    auto *grid = new screens::FlexGrid(Fra);
    grid->setObjectName(p_strNombre);
    grid->setFixedRows(1);
    grid->setRows(2);
    grid->setCols(p_intColumnas);
    grid->setGeometry(platform::twipsRect(120, 1080, 9000, 4560));
    connect(grid, &QTableWidget::cellDoubleClicked, this, [this] { Cmd_Click(1); });
    return grid;
}

runtime::CollectionPtr VentanaLista::filaSeleccionada() const
{
    // Grid row 0 is the caption, so row n shows item n of the 1-based data. The blank row of an
    // unfilled grid is refused because it lies beyond the data's count.
    const int32_t lngFilas = m_Grid->lngFilas();
    if (lngFilas < 1)
        return nullptr;
    const int32_t lngFila = m_Grid->lngFilaSeleccionada();
    if (lngFila < 1 || lngFila > lngFilas || !m_Grid->Datos || lngFila > m_Grid->Datos->count())
        return nullptr;
    return m_Grid->Datos->item(lngFila).objectAs<runtime::Collection>();
}

QPushButton *VentanaLista::crearBoton(int p_intIndice, const QString &p_strTexto,
                                      int p_intIzquierda, int p_intAncho)
{
    auto *boton = new QPushButton(p_strTexto, Fra);
    boton->setObjectName(QStringLiteral("Cmd_%1").arg(p_intIndice));
    boton->setProperty("index", p_intIndice);
    boton->setGeometry(platform::twipsRect(p_intIzquierda, 5880, p_intAncho, 435));
    connect(boton, &QPushButton::clicked, this, [this, boton, p_intIndice] {
        // Only the focus change is skipped while a command runs; Cmd_Click is still called.
        if (!booOcupado())
            boton->setFocus(Qt::OtherFocusReason);
        Cmd_Click(p_intIndice);
    });
    // The first button made supplies the height that resizeEvent uses.
    if (!m_Boton)
        m_Boton = boton;
    return boton;
}

void VentanaLista::Descargar()
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget())) {
        // Closing the wrapper with this attribute deletes it together with this widget, its child.
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->close();
    } else {
        close();
        // Deferred, since the call may come from a slot of one of this window's own buttons.
        deleteLater();
    }
}

void VentanaLista::MostrarDelante()
{
    auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget());
    if (!sub) {
        showMaximized();
        activateWindow();
        return;
    }
    sub->showMaximized();
    if (QMdiArea *area = sub->mdiArea()) {
        area->setActiveSubWindow(sub);
        area->window()->activateWindow();
    }
}

void VentanaLista::Cargar()
{
    if (!m_booCargado) {
        // Set before Form_Load, so that a show during the loading does not load a second time.
        m_booCargado = true;
        Form_Load();
    }
}

void VentanaLista::showEvent(QShowEvent *event)
{
    Cargar();
    QWidget::showEvent(event);
}

void VentanaLista::resizeEvent(QResizeEvent *event)
{
    // Centred, raised by one button's height.
    const int alto = m_Boton ? m_Boton->height() : 0;
    // A frame 600 by 400 in a window of 1000 by 700 with a button 30 high goes to x 200, y 120.
    // Zero is the floor, so the top left corner stays visible in a small window.
    Fra->move(std::max(0, (width() - Fra->width()) / 2),
              std::max(0, (height() - Fra->height()) / 2 - alto));
    QWidget::resizeEvent(event);
}

} // namespace mainprogram
