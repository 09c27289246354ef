/*
 * Edits one declaration of payments and withholdings in a form built from tables, usually inside
 * an MDI area, and saves it before closing with acceptance or filing. MEM_PAN carries a data set
 * to the widgets, PAN_MEM builds a new set from them, and Calcular works on that set in between.
 * Datos remains the declaration as opened, with its period text and dates added at load, and
 * supplies the declarant and the key to each new set. Loading happens at the first show and
 * unloading takes effect once, which flags guard because closing, deleting and the caller can all
 * lead there.
 */
#include "main/F_DECLARACION110.h"

#include "main/ClsPresentacion.h"
#include "main/F_ESCUDO.h"
#include "main/FabricaPresentacion.h"
#include "main/PantallasPrograma.h"
#include "main/VarGlobal.h"
#include "main/ctlTextBox.h"
#include "objects/clsgestorObjetos.h"
#include "platform/FailureBox.h"
#include "platform/MessageService.h"
#include "platform/Twips.h"
#include "runtime/Strings.h"
#include "screens/clsGestorPantallas.h"
#include "screens/clsInterfazPantalla.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyle>

using namespace mainprogram::VarGlobal;

namespace mainprogram {

namespace {

const QString kDeclaracion = QStringLiteral("DEC110");
const QString kDeclarante = QStringLiteral("DECLARANTE");

// Frame and grid geometry, twips.
constexpr int kArribaFilas = 2280;
// Rows are 360 apart and boxes 315 high, which leaves 45 twips between boxes.
constexpr int kAltoFila = 360;
constexpr int kAltoCaja = 315;
// Per column: left of the box number, left and width of the box. An amount box shows the
// 21 characters it takes whole, a count's the eleven digits its total may reach.
constexpr int kNum[3] = {5400, 7380, 10500};
// The columns must not overlap: the first box ends at 5760 + 1440 = 7200, before the number at
// 7380; the second at 7740 + 2640 = 10380, before the one at 10500.
constexpr int kCaja[3] = {5760, 7740, 10860};
constexpr int kAnchoCaja[3] = {1440, 2640, 2640};
// Right edge of the boxes and of what lines up with them.
constexpr int kDerecha = kCaja[2] + kAnchoCaja[2];
// The last box ends at 10860 + 2640 = 13500, and the frame must leave 120 twips after it. Changing
// a column without the frame's width stops the build.
static_assert(kDerecha + 120 == F_DECLARACION110::kAnchoFra);

// The header, Lbl_0 to Lbl_8: captions, and the values shown where there is no caption.
struct CeldaCabecera
{
    const char *texto;
    int left, top, width;
};
// The position in this table is the Lbl index. Captions sit 30 twips lower than values because
// they are 255 high against 315, which puts both on the same centre line.
const CeldaCabecera kCabecera[9] = {
    {"Declarante", 120, 810, 1200}, {nullptr, 1380, 780, 1560},  {nullptr, 3060, 780, 10440},
    {"Periodo", 120, 1230, 1200},   {nullptr, 1380, 1200, 2700}, {"Desde", 4260, 1230, 900},
    {nullptr, 5220, 1200, 1380},    {"Hasta", 6780, 1230, 900},  {nullptr, 7740, 1200, 1380}};

// A box of a row: its number, and the entry box txt_<indice> or, computed, Lbl_<indice>.
struct Casilla
{
    // The printed number and the widget index agree for boxes 1 to 33 but not after them: 34 is
    // Lbl_24, 37 is txt_34 and 39 is Lbl_27.
    int numero = 0; // 0: no box in this column
    int indice = 0;
    // Decides which array indice refers to, Lbl when set and txt otherwise.
    bool calculada = false;
};
// A row of boxes: its caption Lbl_<etiqueta> (-1: none), its boxes, a bold caption, and
// the space above the row.
struct FilaCasillas
{
    int etiqueta;
    const char *texto;
    Casilla columnas[3];
    bool negrita = false;
    int hueco = 0;
};
// In the first eleven rows the index is 1 + row + 11 * column, counting from 0.
// FijarOrdenTabulacion computes indices by that rule, so the rows cannot be reordered or added to
// here alone.
const FilaCasillas kFilas[] = {
    // The eleven rows: recipients, paid, withheld.
    {12, "Rendimiento de trabajo", {{1, 1}, {12, 12}, {23, 23}}},
    {13, "Retribuciones de consejeros", {{2, 2}, {13, 13}, {24, 24}}},
    {14, "Retribuciones de consejeros V.O.", {{3, 3}, {14, 14}, {25, 25}}},
    {15, "Trabajos de temporada", {{4, 4}, {15, 15}, {26, 26}}},
    {16, "Prestaciones por desempleo", {{5, 5}, {16, 16}, {27, 27}}},
    {17, "Pensiones y haberes pasivos", {{6, 6}, {17, 17}, {28, 28}}},
    {18, "Actividades artísticas, profesionales,...", {{7, 7}, {18, 18}, {29, 29}}},
    {19, "Actividades agricolas, ganaderas y forestales...", {{8, 8}, {19, 19}, {30, 30}}},
    {20, "Retribuciones en especie", {{9, 9}, {20, 20}, {31, 31}}},
    {21, "Premios", {{10, 10}, {21, 21}, {32, 32}}},
    {22, "Otros rendimientos", {{11, 11}, {22, 22}, {33, 33}}},
    // Totals, surcharge, the further amount and the result.
    {23, "Totales", {{34, 24, true}, {35, 25, true}, {36, 26, true}}, true, 120},
    {28, "Recargo", {{}, {}, {37, 34}}, false, 60},
    {-1, nullptr, {{}, {}, {38, 35}}},
    {29, "Deuda a ingresar", {{}, {}, {39, 27, true}}, true, 60},
};

QLabel *etiqueta(QWidget *padre, const QString &nombre, int indice, const QString &texto,
                 const QRect &geo)
{
    auto *l = new QLabel(texto, padre);
    // Gives names such as "Lbl_12"; the index is also kept as a property. The parent owns the
    // label.
    l->setObjectName(nombre + QLatin1Char('_') + QString::number(indice));
    l->setProperty("index", indice);
    l->setGeometry(geo);
    return l;
}

void negrita(QLabel *l)
{
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
}

// A value shown, not entered, framed as the boxes beside it; the header's values are
// disabled at load and keep the disabled boxes' colours, still readable.
void comoValor(QLabel *l, bool p_booDerecha)
{
    // Computed totals on grey, so they do not read as boxes to type into.
    l->setStyleSheet(QStringLiteral("QLabel { border: 1px solid #a0a0a0; background: %1; "
                                    "padding: 0 3px; } "
                                    "QLabel:disabled { background: #ffffc0; color: black; }")
                         .arg(p_booDerecha ? QStringLiteral("#f2f2f2") : QStringLiteral("white")));
    l->setAlignment((p_booDerecha ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
}

} // namespace

F_DECLARACION110::F_DECLARACION110(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("F_DECLARACION110"));
    setWindowTitle(QStringLiteral("Declaración"));
    CrearMarco();
    CrearCabecera();
    CrearTitulosColumnas();
    // The gap of a row is added before it is placed. The eleven rows start at 2280, the totals
    // come at 2280 + 11 * 360 + 120 = 6360, the surcharge at 6360 + 360 + 60 = 6780, and the last
    // row at 7560.
    for (int fila = 0, top = kArribaFilas; fila < int(std::size(kFilas)); ++fila) {
        top += kFilas[fila].hueco;
        CrearFila(fila, top);
        top += kAltoFila;
    }
    CrearBotones();

    mnuVacio = new QAction(this);
    mnuVacio->setObjectName(QStringLiteral("mnuVacio"));
    addAction(mnuVacio);

    FijarOrdenTabulacion();
    // The filter goes on the window itself, for its activation, and on the children that exist at
    // this point, for Enter. A widget created after this loop would not get it.
    installEventFilter(this);
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
}

void F_DECLARACION110::CrearMarco()
{
    fra = new QFrame(this);
    fra->setObjectName(QStringLiteral("fra_0"));
    fra->setProperty("index", 0);
    // Size only; resizeEvent decides the position.
    fra->resize(platform::twipsSize(kAnchoFra, kAltoFra));

    imgEscudo = new QLabel(fra);
    imgEscudo->setObjectName(QStringLiteral("imgEscudo"));
    imgEscudo->setGeometry(platform::twipsRect(120, 60, 600, 600));
    // The emblem is requested in the label's size, so the geometry has to be set first.
    imgEscudo->setPixmap(F_ESCUDO::emblema(imgEscudo->size()));

    lblTitulo = etiqueta(fra, QStringLiteral("lblTitulo"), 0, QStringLiteral("Declaración"),
                         platform::twipsRect(840, 120, kDerecha - 840, 480));
    QFont grande = lblTitulo->font();
    grande.setBold(true);
    grande.setPointSizeF(grande.pointSizeF() * 1.4);
    lblTitulo->setFont(grande);
}

// Header: declarant, period and its dates, and the supplementary check box.
void F_DECLARACION110::CrearCabecera()
{
    for (int i = 0; i < int(std::size(kCabecera)); ++i) {
        const CeldaCabecera &c = kCabecera[i];
        if (c.texto) {
            Lbl[i] = etiqueta(fra, QStringLiteral("Lbl"), i, QString::fromUtf8(c.texto),
                              platform::twipsRect(c.left, c.top, c.width, 255));
        } else {
            Lbl[i] = etiqueta(fra, QStringLiteral("Lbl"), i, QString(),
                              platform::twipsRect(c.left, c.top, c.width, kAltoCaja));
            comoValor(Lbl[i], false);
        }
    }
    chk = new QCheckBox(QStringLiteral("Complementaria"), fra);
    chk->setObjectName(QStringLiteral("chk_0"));
    chk->setProperty("index", 0);
    // Starts at the left edge of the third column of boxes.
    chk->setGeometry(platform::twipsRect(kCaja[2], 1200, 2100, kAltoCaja));
}

void F_DECLARACION110::CrearTitulosColumnas()
{
    const char *columnas[3] = {"Nº Contribuyentes", "Cantidades Abonadas", "Retenciones"};
    // Each title spans from the column's number to the right edge of its box, for the first 7200 -
    // 5400 = 1800 twips. Bottom alignment makes titles of one and two lines end at the same
    // height, 60 twips above the first row.
    for (int c = 0; c < 3; ++c) {
        const int left = kNum[c];
        Lbl[9 + c] =
            etiqueta(fra, QStringLiteral("Lbl"), 9 + c, QString::fromUtf8(columnas[c]),
                     platform::twipsRect(left, 1680, kCaja[c] + kAnchoCaja[c] - left, 540));
        Lbl[9 + c]->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        Lbl[9 + c]->setWordWrap(true);
        negrita(Lbl[9 + c]);
    }
    Lbl[30] = etiqueta(fra, QStringLiteral("Lbl"), 30, QStringLiteral("Importes en euros"),
                       platform::twipsRect(120, 1920, 4560, 255));
    QFont f = Lbl[30]->font();
    f.setItalic(true);
    Lbl[30]->setFont(f);
}

// A row of boxes at p_intTop: its caption, then per column the box's number and the box.
void F_DECLARACION110::CrearFila(int p_intFila, int p_intTop)
{
    const FilaCasillas &fila = kFilas[p_intFila];
    if (fila.etiqueta >= 0) {
        Lbl[fila.etiqueta] =
            etiqueta(fra, QStringLiteral("Lbl"), fila.etiqueta, QString::fromUtf8(fila.texto),
                     platform::twipsRect(120, p_intTop + 30, 5220, 255));
        if (fila.negrita)
            negrita(Lbl[fila.etiqueta]);
    }
    for (int c = 0; c < 3; ++c) {
        const Casilla &casilla = fila.columnas[c];
        // An empty cell of the table, such as the first two columns of the surcharge row.
        if (casilla.numero == 0)
            continue;
        const int n = casilla.numero;
        // Held under the printed number, not the widget index, and shown with two digits: 1
        // becomes "01".
        LblNum[n] = etiqueta(fra, QStringLiteral("LblNum"), n,
                             QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')),
                             platform::twipsRect(kNum[c], p_intTop + 30, 330, 255));
        LblNum[n]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        const QRect geo = platform::twipsRect(kCaja[c], p_intTop, kAnchoCaja[c], kAltoCaja);
        const int i = casilla.indice;
        if (casilla.calculada) {
            Lbl[i] = etiqueta(fra, QStringLiteral("Lbl"), i, QString(), geo);
            comoValor(Lbl[i], true);
            // A computed box is a label without signals, so filling it never counts as an edit.
            continue;
        }
        txt[i] = new ctlTextBox(fra);
        txt[i]->setObjectName(QStringLiteral("txt_%1").arg(i));
        txt[i]->setProperty("index", i);
        txt[i]->setGeometry(geo);
        // The two signals work as a pair: Change only marks that something was typed, and
        // LostFocus recalculates if the mark is set. This avoids a recalculation at each
        // keystroke.
        connect(txt[i], &ctlTextBox::Change, this, [this, i] { Txt_Change(i); });
        connect(txt[i], &ctlTextBox::LostFocus, this, [this, i] { Txt_LostFocus(i); });
    }
}

// Paper and Internet on the left with their captions, accept and cancel right.
void F_DECLARACION110::CrearBotones()
{
    // The 555-high picture buttons end 120 twips above the bottom of the frame.
    const int topBotones = kAltoFra - 120 - 555;
    const char *textos[2] = {"&Aceptar", "&Cancelar"};
    for (int i = 0; i < kCmd; ++i) {
        cmd[i] = new QPushButton(fra);
        cmd[i]->setObjectName(QStringLiteral("cmd_%1").arg(i));
        cmd[i]->setProperty("index", i);
        // Enter is handled in eventFilter, so no button may claim it as the window's automatic
        // default.
        cmd[i]->setAutoDefault(false);
        if (i < 2) {
            cmd[i]->setText(QString::fromUtf8(textos[i]));
            // Counted back from the right edge: accept starts at 13500 - 1455 - 1560 = 10485,
            // cancel at 12045.
            cmd[i]->setGeometry(
                platform::twipsRect(kDerecha - 1455 - (1 - i) * 1560, topBotones + 60, 1455, 435));
        } else {
            // Stands in when the desktop's icon theme has no such icon.
            const QStyle::StandardPixmap estandar =
                i == 2 ? QStyle::SP_FileDialogDetailedView : QStyle::SP_DriveNetIcon;
            const QIcon icono = QIcon::fromTheme(i == 2 ? QStringLiteral("document-print")
                                                        : QStringLiteral("network-workgroup"),
                                                 style()->standardIcon(estandar));
            cmd[i]->setIcon(icono);
            cmd[i]->setIconSize(QSize(24, 24));
            const int left = 120 + (i - 2) * 2280;
            cmd[i]->setGeometry(platform::twipsRect(left, topBotones, 555, 555));
            // These become Lbl_31 and Lbl_32, whose texts Form_Load reuses as the buttons'
            // tooltips.
            Lbl[29 + i] = etiqueta(fra, QStringLiteral("Lbl"), 29 + i,
                                   i == 2 ? QStringLiteral("Imprimir") : QStringLiteral("Internet"),
                                   platform::twipsRect(left + 615, topBotones + 150, 1560, 255));
        }
        connect(cmd[i], &QPushButton::clicked, this, [this, i] {
            // An access key leaves the focus in a box: its leaving step runs first.
            cmd[i]->setFocus(Qt::OtherFocusReason);
            Cmd_Click(i);
        });
    }
}

// By rows, then the surcharge boxes, the check box and the buttons.
void F_DECLARACION110::FijarOrdenTabulacion()
{
    QList<QWidget *> orden;
    // Row 0 gives txt_1, txt_12, txt_23 and row 10 gives txt_11, txt_22, txt_33, so Tab goes
    // across a row before going down.
    for (int fila = 0; fila < 11; ++fila)
        for (int c = 0; c < 3; ++c)
            orden << txt[1 + fila + 11 * c];
    orden << txt[34] << txt[35] << chk << cmd[0] << cmd[1] << cmd[2] << cmd[3];
    // setTabOrder links two widgets at a time, so the whole chain has to be passed in sequence,
    // after all of them exist.
    for (int i = 1; i < orden.size(); ++i)
        setTabOrder(orden[i - 1], orden[i]);
}

F_DECLARACION110::~F_DECLARACION110()
{
    OcultarMenus(false);
    // A window deleted without being closed still gives back the menus and tells its listener;
    // after a normal unload the signal is not repeated.
    if (!m_booDescargado) {
        m_booDescargado = true;
        booActivo = false;
        Q_EMIT descargada();
    }
    // Termination.
    Datos.reset();
    lngContador = 0;
    // With WA_DeleteOnClose off, closing leaves the subwindow alive, so it is disposed of here.
    // The deletion is deferred because this widget is still being destroyed.
    if (m_sub)
        m_sub->deleteLater();
}

void F_DECLARACION110::Mostrar(QMdiArea *p_Area)
{
    try {
        // Inside an area the window becomes a subwindow and follows the area's activation signal.
        // Without one m_sub stays unset, the window stands alone, and eventFilter notices its
        // activation instead.
        if (p_Area) {
            m_sub = p_Area->addSubWindow(this, Qt::SubWindow | Qt::CustomizeWindowHint |
                                                   Qt::WindowTitleHint);
            // The opener reads the outputs after the unload and deletes the window.
            m_sub->setAttribute(Qt::WA_DeleteOnClose, false);
            connect(p_Area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *w) {
                if (m_booDescargado)
                    return;
                // The signal carries null when no subwindow is active, and then too the main menus
                // come back.
                const bool propia = w && w == m_sub;
                OcultarMenus(propia);
                if (propia)
                    Form_Activate();
            });
            m_sub->showMaximized();
            // The subwindow may already be active by now, so the activation work is also done
            // directly. Doing it twice does no more than set the focus again, because OcultarMenus
            // ignores a repeated request.
            if (p_Area->activeSubWindow() == m_sub) {
                OcultarMenus(true);
                Form_Activate();
            }
        } else {
            showMaximized();
        }
    } catch (const std::exception &e) {
        platform::failure::show(QStringLiteral("Carga de Pantalla"), e);
    }
}

void F_DECLARACION110::showEvent(QShowEvent *event)
{
    // A window can be shown several times, and loading again would overwrite what the user has
    // typed. The flag is raised before Form_Load so that a show event caused by the loading does
    // not start another.
    if (!m_booCargado) {
        m_booCargado = true;
        Form_Load();
    }
    QWidget::showEvent(event);
}

void F_DECLARACION110::closeEvent(QCloseEvent *event)
{
    // Form_Unload ignores a second call, so it does not matter that Descargar calls it again after
    // the close.
    Form_Unload();
    QWidget::closeEvent(event);
}

bool F_DECLARACION110::eventFilter(QObject *watched, QEvent *event)
{
    try {
        if (event->type() == QEvent::KeyPress) {
            const auto *k = static_cast<QKeyEvent *>(event);
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                // On a button Enter presses it; anywhere else it turns into Tab. Returning true
                // consumes the original key, so it has no second effect.
                if (auto *b = qobject_cast<QPushButton *>(watched)) {
                    b->click();
                    return true;
                }
                // Enter moves on as Tab does, within this window.
                QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
                // sendEvent delivers at once, so the event can live on the stack. It passes
                // through this filter again, but as Tab it falls through to the widget.
                QCoreApplication::sendEvent(watched, &tab);
                return true;
            }
        } else if (event->type() == QEvent::WindowActivate && watched == this && !m_sub) {
            Form_Activate();
        }
    } catch (...) {
    }
    return QWidget::eventFilter(watched, event);
}

void F_DECLARACION110::resizeEvent(QResizeEvent *event)
{
    platform::failure::step(QStringLiteral("Form_Resize"), [&] {
        const int alto = cmd[0]->height();
        // Centred across, and one button height above the centre down. A window smaller than the
        // frame gives negative values, which are raised to 0 so the top left corner stays in view.
        // Example: height 1000, frame 600 and button 30 give 400 / 2 - 30 = 170.
        fra->move(std::max(0, (width() - fra->width()) / 2),
                  std::max(0, (height() - fra->height()) / 2 - alto));
    });
    QWidget::resizeEvent(event);
}

runtime::CollectionPtr F_DECLARACION110::declaracion() const
{
    // The declaration in Datos, as opened, not the one PAN_MEM builds from the screen.
    return Datos->item(kDeclaracion).objectAs<runtime::Collection>();
}

runtime::CollectionPtr F_DECLARACION110::lista(const QString &p_strNombre) const
{
    return colListas->item(p_strNombre).objectAs<runtime::Collection>();
}

void F_DECLARACION110::Form_Load()
{
    const QString titulo = QStringLiteral("Carga de Pantalla");
    // Runs each step under its own guard, so a failure in one does not keep the later ones from
    // running.
    auto paso = [&](auto &&cuerpo) {
        platform::failure::guarded(titulo, false, [&] {
            cuerpo();
            return true;
        });
    };
    booActivo = true;
    // The order of the steps matters: texts first, since the tooltips are copied from labels; then
    // the screen's interface; then the period text and the dates, which are written into Datos;
    // and MEM_PAN last, so that those values reach the screen.
    paso([&] { booInicializarPantalla(strNombre, *this, strIdioma, false); });
    paso([&] {
        goGestorPantallas->InicializarInterfaz(this, *goGestorObjetos, strNombre, strIdioma);
    });
    paso([&] {
        goGestorPantallas->DesHabilitar(kDeclarante, QStringLiteral("NIF"), this, strNombre);
        goGestorPantallas->DesHabilitar(kDeclaracion, QStringLiteral("DES_PERIODO"), this,
                                        strNombre);
        goGestorPantallas->DesHabilitar(kDeclaracion, QStringLiteral("FEC_INI"), this, strNombre);
        goGestorPantallas->DesHabilitar(kDeclaracion, QStringLiteral("FEC_FIN"), this, strNombre);
        goGestorPantallas->DesHabilitar(kDeclarante, QStringLiteral("NOMBRE"), this, strNombre);
    });
    paso([&] {
        // The period's description: the code's position in the codes, the same position in
        // the descriptions.
        const auto oDec = declaracion();
        QString strPeriodo;
        goGestorObjetos->RecuperarValor(kDeclaracion, QStringLiteral("PERIODO"), strPeriodo, *oDec);
        const auto colCodigos = lista(QStringLiteral("CODIGOS"));
        const auto colPeriodos = lista(QStringLiteral("PERIODOS"));
        QString strDes;
        // Runtime collections count from 1. If the period is the third entry of CODIGOS, its text
        // is the third of PERIODOS, so the two lists must keep the same order.
        for (int i = 1; i <= colCodigos->count(); ++i) {
            const auto item = colCodigos->item(i).objectAs<runtime::Collection>();
            if (runtime::trim(item->item(QStringLiteral("DES_CAS")).toString()) ==
                runtime::trim(strPeriodo)) {
                // With fewer descriptions than codes the text stays empty instead of reading past
                // the end.
                if (i <= colPeriodos->count()) {
                    const auto per = colPeriodos->item(i).objectAs<runtime::Collection>();
                    // "C" selects the Spanish text, and any other language value the Basque one.
                    strDes = per->item(strIdioma == QLatin1String("C") ? QStringLiteral("DES_CAS")
                                                                       : QStringLiteral("DES_EUS"))
                                 .toString();
                }
                break;
            }
        }
        goGestorObjetos->AsignarValor(kDeclaracion, QStringLiteral("DES_PERIODO"), strDes, *oDec);
    });
    paso([&] {
        // The picture buttons say what they do in the user's language too.
        cmd[2]->setToolTip(Lbl[31]->text());
        cmd[3]->setToolTip(Lbl[32]->text());
    });
    paso([&] { ActualizarFechas(); });
    paso([&] { MEM_PAN(*Datos); });
}

void F_DECLARACION110::ActualizarFechas()
{
    try {
        const auto oDec = declaracion();
        int32_t lngEjercicio = 0;
        QString strPeriodo;
        goGestorObjetos->RecuperarValor(kDeclaracion, QStringLiteral("EJERCICIO"), lngEjercicio,
                                        *oDec);
        goGestorObjetos->RecuperarValor(kDeclaracion, QStringLiteral("PERIODO"), strPeriodo, *oDec);
        const QString strAnyo = QString::number(lngEjercicio);
        // Finds the entry of a list whose CODIGO equals the period. Null means there is none, and
        // the date in question stays empty.
        auto buscar = [&](const QString &p_strLista) -> runtime::CollectionPtr {
            const auto col = lista(p_strLista);
            for (int i = 1; i <= col->count(); ++i) {
                const auto item = col->item(i).objectAs<runtime::Collection>();
                if (item->item(QStringLiteral("CODIGO")).toString() == strPeriodo)
                    return item;
            }
            return nullptr;
        };
        QString strInicio;
        QString strFin;
        // The start is always day 1 with the month from DES_EUS; the end takes its day from
        // DES_CAS and its month from DES_EUS. For the year 2020, a start month "4" gives
        // "1/4/2020", and an end of "30" and "6" gives "30/6/2020". No zeros are added.
        if (const auto ini = buscar(QStringLiteral("INI_PER")))
            strInicio = QStringLiteral("1/") + ini->item(QStringLiteral("DES_EUS")).toString() +
                        QLatin1Char('/') + strAnyo;
        if (const auto fin = buscar(QStringLiteral("FIN_PER")))
            strFin = fin->item(QStringLiteral("DES_CAS")).toString() + QLatin1Char('/') +
                     fin->item(QStringLiteral("DES_EUS")).toString() + QLatin1Char('/') + strAnyo;
        goGestorObjetos->AsignarValor(kDeclaracion, QStringLiteral("FEC_INI"), strInicio, *oDec);
        goGestorObjetos->AsignarValor(kDeclaracion, QStringLiteral("FEC_FIN"), strFin, *oDec);
    } catch (const std::exception &e) {
        platform::failure::show(QStringLiteral("Actualizar Fechas"), e);
    }
}

bool F_DECLARACION110::PAN_MEM(runtime::Collection &p_Datos)
{
    const QString titulo = QStringLiteral("PAN->MEM");
    bool booResultado = true;
    // Each step reports its own failure and the next one still runs.
    auto paso = [&](auto &&cuerpo) {
        if (!platform::failure::guarded(titulo, false, [&] { return cuerpo(); }))
            booResultado = false;
    };
    // The steps below fill this object both through p_Datos and through oDec, so the set has to
    // refer to this same object and not to a separate one.
    runtime::CollectionPtr oDec = runtime::newCollection();
    paso([&] {
        p_Datos.add(Datos->item(kDeclarante), kDeclarante);
        return true;
    });
    paso([&] {
        // The new declaration is added even if booNUEVA returns false, because the following steps
        // need an entry to write to; the false still reaches the overall result.
        const bool r = m_oDeclaracion.booNUEVA(oDec);
        p_Datos.add(runtime::Variant(oDec), kDeclaracion);
        return r;
    });
    paso([&] {
        // Without an interface for this screen nothing can be read, which counts as a failure.
        const auto interfaz = goGestorPantallas->interfaz(strNombre);
        return interfaz && interfaz->booPAN_MEM(this, p_Datos, *goGestorObjetos, strIdioma);
    });
    paso([&] {
        // The key comes from the declaration as opened, never back from its description.
        const auto oOrigen = declaracion();
        QString strPeriodo;
        int32_t lngEjercicio = 0;
        goGestorObjetos->RecuperarValor(kDeclaracion, QStringLiteral("PERIODO"), strPeriodo,
                                        *oOrigen);
        goGestorObjetos->RecuperarValor(kDeclaracion, QStringLiteral("EJERCICIO"), lngEjercicio,
                                        *oOrigen);
        // Written after the screen has been read, so the opened period and year prevail over
        // whatever the reading left in those fields.
        return goGestorObjetos->AsignarValor(kDeclaracion, QStringLiteral("PERIODO"), strPeriodo,
                                             *oDec) &&
               goGestorObjetos->AsignarValor(kDeclaracion, QStringLiteral("EJERCICIO"),
                                             int(lngEjercicio), *oDec);
    });
    paso([&] {
        // Ties the set to its stored row; after the first save of a new declaration lngContador
        // holds the number Cmd_Click took from the saved set.
        return goGestorObjetos->AsignarValor(kDeclaracion, QStringLiteral("CONTADOR"),
                                             int(lngContador), *oDec);
    });
    return booResultado;
}

bool F_DECLARACION110::MEM_PAN(runtime::Collection &p_Datos)
{
    bool booResultado = true;
    if (!platform::failure::step(QStringLiteral("MEM->PAN"), [&] {
            const auto interfaz = goGestorPantallas->interfaz(strNombre);
            if (!interfaz || !interfaz->boomem_pan(this, p_Datos, *goGestorObjetos, strIdioma))
                booResultado = false;
        }))
        booResultado = false;
    // Cleared after the boxes are filled, so that a Change raised by the filling does not pass for
    // an edit by the user. It is cleared after a failure too.
    m_booCambios = false;
    return booResultado;
}

void F_DECLARACION110::Calcular(runtime::Collection &p_Datos)
{
    platform::failure::step(QStringLiteral("Calcular"), [&] {
        clsDeclaracion oCalculo;
        // The calculation works on the declaration held in p_Datos, and its results are read from
        // there by MEM_PAN or by the save.
        runtime::CollectionPtr oDec = p_Datos.item(kDeclaracion).objectAs<runtime::Collection>();
        oCalculo.CALCULAR(oDec);
    });
}

void F_DECLARACION110::Txt_Change(int)
{
    m_booCambios = true;
}

void F_DECLARACION110::Txt_LostFocus(int)
{
    try {
        // Moving through the boxes without typing costs nothing. The second test covers the focus
        // leaving a box while the window is being unloaded.
        if (!m_booCambios || m_booDescargado)
            return;
        // A temporary set goes from the screen through the calculation and back, so Datos is not
        // altered. MEM_PAN also clears the edit mark, and the next box left unchanged does no
        // work.
        runtime::Collection colDatos;
        PAN_MEM(colDatos);
        Calcular(colDatos);
        MEM_PAN(colDatos);
    } catch (...) {
    }
}

void F_DECLARACION110::Form_Activate()
{
    try {
        // Before loading there is no screen interface to find the field with, and after unloading
        // the focus must not be pulled back.
        if (m_booCargado && !m_booDescargado)
            goGestorPantallas->Enfocar(kDeclaracion, QStringLiteral("PARTIDA01"), this, strNombre);
    } catch (...) {
    }
}

void F_DECLARACION110::OcultarMenus(bool p_booOcultar)
{
    try {
        if (p_booOcultar) {
            // A list with entries means the menus are already hidden. A window outside an area has
            // no main window whose menus it could hide.
            if (!m_menusOcultos.isEmpty() || !m_sub)
                return;
            auto *principal = qobject_cast<QMainWindow *>(m_sub->mdiArea()->window());
            if (!principal || !principal->menuBar())
                return;
            for (QAction *a : principal->menuBar()->actions())
                if (a->isVisible()) {
                    a->setVisible(false);
                    // Only menus that were visible are noted, so one that was already hidden for
                    // another reason is not shown on restoring.
                    m_menusOcultos << a;
                }
        } else {
            // The pointers turn null when an action is deleted in the meantime, and those are
            // skipped. Emptying the list afterwards lets the next activation hide the menus again.
            for (const QPointer<QAction> &a : std::as_const(m_menusOcultos))
                if (a)
                    a->setVisible(true);
            m_menusOcultos.clear();
        }
    } catch (...) {
    }
}

void F_DECLARACION110::Form_Unload()
{
    if (m_booDescargado)
        return;
    // Raised before the signal, so a listener that closes or unloads the window from its slot
    // finds the work already done.
    m_booDescargado = true;
    booActivo = false;
    OcultarMenus(false);
    Q_EMIT descargada();
}

void F_DECLARACION110::Descargar()
{
    if (m_sub)
        m_sub->close();
    else
        close();
    // A refused close still ends the window for its caller.
    Form_Unload();
}

bool F_DECLARACION110::booPresentar(runtime::CollectionPtr &p_Datos, const QString &p_strTipo)
{
    std::unique_ptr<submission::IFilingDriver> oPresentacion =
        FabricaPresentacion::crear(strIdioma);
    runtime::Collection colErrores;
    // A rejected selection shows the first error, item 1 as collections count from 1, and returns
    // false, so Cmd_Click leaves booAceptado unset.
    if (!oPresentacion->booValidarSeleccion(*p_Datos, p_strTipo, colErrores, true)) {
        platform::showInformation(
            windowTitle(), colErrores.count() > 0 ? colErrores.item(1).toString() : QString());
        return false;
    }
    bool booRefresh = false;
    oPresentacion->booRealizarPresentacion(*p_Datos, p_strTipo, booRefresh, nullptr);
    // Only a ClsPresentacion has the flag read here. If it is set, the window does not take the
    // activation back; with any other driver, or with the flag unset, it comes to the front.
    const auto *propia = dynamic_cast<const ClsPresentacion *>(oPresentacion.get());
    if (!propia || !propia->booVelHoriaMostrado) {
        if (m_sub && m_sub->mdiArea())
            m_sub->mdiArea()->setActiveSubWindow(m_sub);
        activateWindow();
    }
    return true;
}

void F_DECLARACION110::Cmd_Click(int index)
{
    // The yield below and the filing's own windows run events: no second action inside one.
    if (m_booOcupado)
        return;
    m_booOcupado = true;
    // Releases the lock on each of the many returns below and on an exception.
    auto libre = qScopeGuard([this] { m_booOcupado = false; });
    booAceptado = false;
    bool booFallo = false;
    try {
        // Lets pending events finish before the screen is read. They may also unload the window,
        // which is why m_booDescargado is tested after this call and not before it.
        QApplication::processEvents();
        if (index > 3 || m_booDescargado)
            return;
        // Cancel leaves here, before anything is read, checked or saved.
        if (index == 1) {
            Descargar();
            return;
        }
        // The totals go into the set only; the screen keeps what it shows.
        runtime::CollectionPtr colDatos = runtime::newCollection();
        PAN_MEM(*colDatos);
        Calcular(*colDatos);
        QString strProp;
        // On a refusal strProp may name the field at fault, which then gets the focus. Nothing has
        // been saved and the window stays open.
        if (!m_oDeclaracion.booVALIDAR(*colDatos, strProp, strIdioma)) {
            if (!runtime::trim(strProp).isEmpty())
                goGestorPantallas->Enfocar(kDeclaracion, strProp, this, strNombre);
            return;
        }
        // Paper and Internet file a stored row: every action saves first.
        if (!m_oDeclaracion.booMEM_BAS(*colDatos, booAlta, strIdioma))
            return;
        DatosGrabados = colDatos;
        // Paper and Internet leave the window open, so the user may press a button again. Keeping
        // the new number and clearing booAlta makes the next save refer to this same row and not
        // to another new one.
        if (booAlta) {
            int32_t lngNuevo = 0;
            goGestorObjetos->RecuperarValor(
                kDeclaracion, QStringLiteral("CONTADOR"), lngNuevo,
                *colDatos->item(kDeclaracion).objectAs<runtime::Collection>());
            lngContador = lngNuevo;
            booAlta = false;
        }
        if (index == 0) {
            // Set before unloading, because the listener of descargada reads it during the unload.
            booAceptado = true;
            Descargar();
            return;
        }
        if (!booPresentar(colDatos, index == 2 ? QStringLiteral("P") : QStringLiteral("I")))
            return;
    } catch (const std::exception &e) {
        platform::failure::show(QStringLiteral("Acción"), e);
        booFallo = true;
    }
    // For paper and Internet acceptance comes at the end: a rejected selection has already
    // returned, and an exception has set booFallo.
    if (!booFallo && index >= 2)
        booAceptado = true;
}

} // namespace mainprogram
