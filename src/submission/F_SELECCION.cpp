/*
 * Shows the manager's declarations in a list narrowed by a row of combos, and hands the selected
 * rows on to be printed, put into an Internet file or given another form of payment. The first
 * showing builds the columns and combos from the manager's collections, and CargarLista then fills
 * the rows and is run again after whatever changes them. A button click goes through cmd_Click,
 * which first takes the selected positions into colSeleccionados and then runs the button's
 * action. booCargando keeps the combos from reloading the list while they are being filled, and
 * booEnProceso keeps the window open during a run. objGesPresentacion is borrowed and must be set
 * before the first showing.
 */
#include "submission/F_SELECCION.h"

#include "common/AjusteTextos.h"
#include "common/KOV_BAS_Controles.h"
#include "platform/FailureBox.h"
#include "platform/MessageService.h"
#include "platform/Twips.h"
#include "platform/print/LinePrinter.h"
#include "platform/print/Printers.h"
#include "runtime/Error.h"
#include "submission/F_ORDEN.h"
#include "submission/Fuentes.h"
#include "submission/Iconos.h"
#include "submission/clsCampoConsulta.h"
#include "submission/clsComboConsulta.h"
#include "submission/clsGesPresentacion.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>

namespace submission {

namespace {

// Makes one control of a numbered set, named for instance "lblCombo_1", with its number in the
// "index" property too. The parent owns it.
template <typename W> W *elemento(QWidget *padre, const char *nombre, int i)
{
    auto *w = new W(padre);
    w->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(nombre)).arg(i));
    w->setProperty("index", i);
    return w;
}

QFont fuentePequena(QFont f, bool negrita = false, bool subrayado = false)
{
    // The size is set in pixels, so the text keeps its height whatever the point size of the font
    // passed in.
    f.setFamily(QStringLiteral("Small Fonts"));
    f.setPixelSize(10);
    f.setBold(negrita);
    f.setUnderline(subrayado);
    return f;
}

void etiqueta(QWidget *w, const char *texto, const char *tag)
{
    // The Tag is set on any widget, the text on push buttons and labels alone. The text is read as
    // UTF-8, the tag as Latin-1.
    w->setProperty("Tag", QString::fromLatin1(tag));
    if (auto *b = qobject_cast<QPushButton *>(w))
        b->setText(QString::fromUtf8(texto));
    else if (auto *l = qobject_cast<QLabel *>(w))
        l->setText(QString::fromUtf8(texto));
}

// The caption on two lines when it does not fit the button on one.
void partirTexto(QPushButton *p_Boton)
{
    // simplified() turns a line break from an earlier split back into a blank, so a caption can be
    // measured and split anew.
    const QString texto = p_Boton->text().simplified();
    const int ancho = p_Boton->width() - 6;
    if (texto.isEmpty() || p_Boton->fontMetrics().horizontalAdvance(texto) <= ancho)
        return;
    // Looks for the blank nearest the middle, the left one when two are equally near. "uno dos
    // tres" has 12 characters and blanks at 3 and 7; 7 is nearer to 6, so it becomes "uno dos"
    // over "tres".
    int mejor = -1;
    for (int i = 0; i < texto.size(); ++i)
        if (texto.at(i) == QLatin1Char(' ') &&
            (mejor < 0 || qAbs(i - texto.size() / 2) < qAbs(mejor - texto.size() / 2)))
            mejor = i;
    // A caption of one word has no blank to break at and stays on one line, even if too wide.
    if (mejor >= 0)
        p_Boton->setText(texto.left(mejor) + QLatin1Char('\n') + texto.mid(mejor + 1));
}

// Twips inside the frame, shared by the constructor, which places combo 0, and
// InicializarPantalla, which places the others to its right.
const int kCboLeft0 = 180, kCboTop = 480, kCboWidth0 = 1515, kCboHeight = 315;
const int kLblComboTop = 240, kLblComboHeight = 225;

} // namespace

F_SELECCION::F_SELECCION(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("F_SELECCION"));
    // Closing just hides the window, and the object stays with its owner. A later showing finds
    // m_booCargado set and loads nothing again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    fuenteVentana(this);
    setWindowIcon(iconos::seleccion());
    resize(platform::twipsSize(11265, 7275));
    // There is an empty collection from the start, so code that reads the selection before the
    // first click finds no null pointer.
    colSeleccionados = runtime::newCollection();

    fra = new QFrame(this);
    fra->setObjectName(QStringLiteral("fra"));
    fra->setFrameShape(QFrame::StyledPanel);
    fra->setGeometry(platform::twipsRect(30, 90, 11205, 7155));

    // Combo 0 and its label are made here, while the rest are made in InicializarPantalla once the
    // manager is known and copy their fonts from these two.
    lblCombo.append(elemento<QLabel>(fra, "lblCombo", 0));
    lblCombo[0]->setText(QStringLiteral("..."));
    lblCombo[0]->setGeometry(platform::twipsRect(210, kLblComboTop, 1605, kLblComboHeight));
    cboSeleccion.append(elemento<QComboBox>(fra, "cboSeleccion", 0));
    cboSeleccion[0]->setGeometry(platform::twipsRect(kCboLeft0, kCboTop, kCboWidth0, kCboHeight));
    // Left edge and width of each combo in twips, index for index with cboSeleccion. The next
    // combo's place is worked out from these and not from pixels, so they must follow every change
    // of width.
    m_cboLeftTwips.append(kCboLeft0);
    m_cboWidthTwips.append(kCboWidth0);
    connect(cboSeleccion[0], &QComboBox::currentIndexChanged, this,
            [this] { cboSeleccion_Click(0); });

    cmdSelAll = new QPushButton(fra);
    cmdSelAll->setObjectName(QStringLiteral("cmdSelAll"));
    cmdSelAll->setFont(fuentePequena(font()));
    etiqueta(cmdSelAll, "Seleccionar Todas", "M_SEL_TODAS");
    cmdSelAll->setGeometry(platform::twipsRect(8880, 270, 1035, 555));
    connect(cmdSelAll, &QPushButton::clicked, this, [this] {
        // An exception must not leave a slot and run into Qt's event loop, so it ends here.
        try {
            m_lista.SeleccionarTodos();
        } catch (...) {
        }
    });
    cmdImprimirLista = new QPushButton(fra);
    cmdImprimirLista->setObjectName(QStringLiteral("cmdImprimirLista"));
    cmdImprimirLista->setFont(fuentePequena(font()));
    etiqueta(cmdImprimirLista, "Imprimir Lista", "M_LISTA");
    cmdImprimirLista->setGeometry(platform::twipsRect(9930, 270, 1005, 555));
    connect(cmdImprimirLista, &QPushButton::clicked, this, [this] {
        try {
            ImprimirLista();
        } catch (...) {
        }
    });

    lstPresentacion = new QTreeWidget(fra);
    lstPresentacion->setObjectName(QStringLiteral("lstPresentacion"));
    lstPresentacion->setGeometry(platform::twipsRect(150, 900, 10815, 5235));

    struct Control
    {
        int left, top, width, height;
    };
    // Buttons and captions share the index, so caption i belongs with button i. The figures are
    // twips within the frame.
    const Control botones[5] = {{150, 6480, 1695, 465},
                                {5400, 6480, 495, 465},
                                {7260, 6480, 495, 465},
                                {3735, 6480, 495, 465},
                                {9810, 6480, 1125, 465}};
    const Control leyendas[5] = {{1920, 6435, 1800, 660},
                                 {5970, 6540, 1215, 525},
                                 {7800, 6540, 1905, 525},
                                 {4275, 6495, 1095, 495},
                                 {150, 6150, 10800, 270}};
    for (int i = 0; i < 5; ++i) {
        cmd[i] = elemento<QPushButton>(fra, "cmd", i);
        cmd[i]->setAutoDefault(false);
        cmd[i]->setGeometry(platform::twipsRect(botones[i].left, botones[i].top, botones[i].width,
                                                botones[i].height));
        connect(cmd[i], &QPushButton::clicked, this, [this, i] { cmd_Click(i); });
        lbl[i] = elemento<QLabel>(fra, "lbl", i);
        lbl[i]->setWordWrap(true);
        lbl[i]->setGeometry(platform::twipsRect(leyendas[i].left, leyendas[i].top,
                                                leyendas[i].width, leyendas[i].height));
        // The captions of the three icon buttons are bold. Label 4 gets its own underlined font
        // further down.
        lbl[i]->setFont(fuentePequena(font(), i >= 1 && i <= 3));
    }
    etiqueta(cmd[0], "Ordenar por ...", "M_ORDENAR");
    etiqueta(cmd[4], "&Salir", "M_SALIR");
    cmd[1]->setIcon(iconos::impresora());
    cmd[2]->setIcon(iconos::internet());
    cmd[3]->setIcon(iconos::formaPago());
    for (int i = 1; i <= 3; ++i)
        cmd[i]->setIconSize(QSize(24, 24));
    lbl[0]->setText(QStringLiteral("..."));
    QPalette azul = lbl[0]->palette();
    azul.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0xC0));
    lbl[0]->setPalette(azul);
    etiqueta(lbl[1], "IMPRIMIR declaraciones", "M_IMPRIMIR");
    etiqueta(lbl[2], "Obtener fichero para presentar por INTERNET", "M_INTERNET");
    etiqueta(lbl[3], "Modificar Forma de Pago", "M_FORMA_PAGO");
    etiqueta(lbl[4], "...", "M_TECLAS");
    lbl[4]->setWordWrap(false);
    lbl[4]->setFont(fuentePequena(font(), false, true));
    // The form of payment stays out of sight until InicializarPantalla finds it enabled in the
    // manager.
    cmd[3]->hide();
    lbl[3]->hide();
}

F_SELECCION::~F_SELECCION()
{
    // The manager is borrowed, so it is only let go of here and not deleted.
    objGesPresentacion = nullptr;
}

QString F_SELECCION::strCaption() const
{
    return windowTitle();
}

QString F_SELECCION::strTexto(const char *p_strCodigo) const
{
    // Without a manager the text is empty, which lets callers ask for texts without testing the
    // pointer first.
    return objGesPresentacion ? objGesPresentacion->strTexto(QString::fromLatin1(p_strCodigo))
                              : QString();
}

void F_SELECCION::setVisible(bool visible)
{
    // The load runs before the base class shows the window, so it appears already filled. The flag
    // is set first, so it happens once even if a step of the load fails.
    if (visible && !m_booCargado) {
        m_booCargado = true;
        Form_Load();
        // Centred on the screen.
        if (const QScreen *pantalla = screen())
            move(pantalla->availableGeometry().center() - rect().center());
    }
    QWidget::setVisible(visible);
}

void F_SELECCION::Form_Load()
{
    const QString titulo = QStringLiteral("Form Load");
    platform::failure::step(titulo, [&] {
        m_manejador.InicializarFormularioNormal(this);
        m_manejador.AsignarControlAdaptable(fra, true, true, false, false, 1, 1);
        m_manejador.AsignarControlAdaptable(lstPresentacion, true, true, false, false, 1, 1);
        for (int i = 0; i < 5; ++i) {
            m_manejador.AsignarControlAdaptable(cmd[i], false, false, false, true, 1, 1);
            m_manejador.AsignarControlAdaptable(lbl[i], false, false, false, true, 1, 1);
        }
        m_manejador.AsignarControlAdaptable(cmdImprimirLista, false, false, true, false, 1, 1);
        m_manejador.AsignarControlAdaptable(cmdSelAll, false, false, true, false, 1, 1);
        m_manejador.AsignarControlAdaptable(cmd[4], false, false, true, false, 1, 1);
    });
    // Filling a combo changes its current index and so calls cboSeleccion_Click. While the flag is
    // set those calls return at once, and the list is not loaded once per combo.
    booCargando = true;
    // The order matters: columns and combos have to exist before CargarLista adds rows, and the
    // widths can be fitted to the texts only when the rows are in.
    InicializarPantalla();
    common::AjusteTextos::AjustarTextos(this);
    CargarLista();
    // Widths the user has not chosen yet fit the columns to their texts.
    if (!m_booAnchosGuardados)
        m_lista.AjustarAnchos();
    booCargando = false;
}

void F_SELECCION::InicializarPantalla()
{
    const QString titulo = QStringLiteral("Inicializar Pantalla");
    // Every step has its own failure guard, so one that fails leaves the others to do their part.
    // For that reason each step tests the manager itself.
    auto paso = [&titulo](auto &&f) { platform::failure::step(titulo, [&] { f(); }); };
    clsGesPresentacion *g = objGesPresentacion;
    paso([&] {
        // Raised inside the step, so that a missing manager is reported there like any other
        // failure instead of being dereferenced.
        if (!g)
            runtime::raise(runtime::err::ObjectNotSet);
        setWindowTitle(g->strCaption);
    });
    paso([&] {
        if (g && g->objGestorMensajes)
            g->objGestorMensajes->CargarMensajes(this, QString());
        // Splitting depends on the text and its width, so it has to follow CargarMensajes.
        partirTexto(cmdSelAll);
        partirTexto(cmdImprimirLista);
    });
    paso([&] {
        // The button and its caption go together: with the option off in the manager, both are
        // disabled and hidden.
        cmd[3]->setEnabled(g && g->booHabilitarFormaPago);
        cmd[3]->setVisible(cmd[3]->isEnabled());
        lbl[3]->setEnabled(g && g->booHabilitarFormaPago);
        lbl[3]->setVisible(lbl[3]->isEnabled());
    });
    paso([&] {
        cmd[2]->setEnabled(g && g->booHabilitarInternet);
        cmd[2]->setVisible(cmd[2]->isEnabled());
        lbl[2]->setEnabled(g && g->booHabilitarInternet);
        lbl[2]->setVisible(lbl[2]->isEnabled());
    });
    paso([&] {
        cmdImprimirLista->setToolTip(strTexto("M_IMPRIMIR_LISTA"));
        cmdSelAll->setToolTip(strTexto("M_SELECCIONAR_TODAS"));
    });
    // The list must be connected to its widget before columns are added.
    paso([&] { m_lista.Conectar(lstPresentacion, true, false); });
    paso([&] {
        if (!g || !g->colCampos)
            runtime::raise(runtime::err::ObjectNotSet);
        // Fields that are not visible are added as well, with booVisible passed along, so the
        // columns keep the order and number of colCampos.
        for (const runtime::Variant &v : *g->colCampos) {
            const auto c = v.objectAs<clsCampoConsulta>();
            m_lista.booAgregarColumna(c->strTitulo, -1, c->lngColAlignment(), c->booVisible);
        }
    });
    paso([&] {
        QString fichero;
        m_lista.CargarConfiguracion(fichero);
        // The file name left by CargarConfiguracion tells whether widths were kept from before. A
        // file that exists and is not empty counts as such, and Form_Load then leaves the column
        // widths alone.
        const QFileInfo guardado(fichero);
        m_booAnchosGuardados = guardado.exists() && guardado.size() > 0;
    });
    paso([&] {
        if (!g || !g->colCombos)
            runtime::raise(runtime::err::ObjectNotSet);
        int i = 0;
        for (const runtime::Variant &v : *g->colCombos) {
            const auto d = v.objectAs<clsComboConsulta>();
            // Combo 0 comes from the constructor, so just the label and combo from the second on
            // are made here.
            if (i > 0) {
                auto *cbo = elemento<QComboBox>(fra, "cboSeleccion", i);
                // Each combo begins 100 twips after the end of the one before, whose width is
                // final by now. When combo 0 keeps its first width, combo 1 starts at 180 + 1515 +
                // 100 = 1795.
                const int left = m_cboLeftTwips[i - 1] + m_cboWidthTwips[i - 1] + 100;
                m_cboLeftTwips.append(left);
                m_cboWidthTwips.append(kCboWidth0);
                cbo->setGeometry(platform::twipsRect(left, kCboTop, kCboWidth0, kCboHeight));
                cbo->setFont(cboSeleccion[0]->font());
                setTabOrder(cboSeleccion[i - 1], cbo);
                cbo->setVisible(true);
                // i is captured by value, so each combo keeps its own number after the loop has
                // moved on.
                connect(cbo, &QComboBox::currentIndexChanged, this,
                        [this, i] { cboSeleccion_Click(i); });
                cboSeleccion.append(cbo);
                auto *l = elemento<QLabel>(fra, "lblCombo", i);
                l->setFont(lblCombo[0]->font());
                l->setGeometry(platform::twipsRect(left, kLblComboTop, 1605, kLblComboHeight));
                l->setVisible(true);
                lblCombo.append(l);
            }
            // A width given by the manager replaces the standard one, for the label as well. Label
            // 0 keeps its own left edge of 210, while the others line up with their combos.
            if (d->lngAnchura > 0) {
                m_cboWidthTwips[i] = d->lngAnchura;
                cboSeleccion[i]->setGeometry(
                    platform::twipsRect(m_cboLeftTwips[i], kCboTop, d->lngAnchura, kCboHeight));
                lblCombo[i]->setGeometry(platform::twipsRect(i == 0 ? 210 : m_cboLeftTwips[i],
                                                             kLblComboTop, d->lngAnchura,
                                                             kLblComboHeight));
            }
            lblCombo[i]->setText(d->strDescripcion);
            d->CargarComboBox(cboSeleccion[i]);
            // As wide as its longest entry ("(Guztiak)"), the next combos further on, while
            // the row has room before the buttons at its right.
            QComboBox *cbo = cboSeleccion[i];
            // The room in pixels up to 6 short of cmdSelAll. With the button at 592 and the combo
            // at 12, cabe is 574, and a combo that needs 600 gets 574.
            const int cabe = cmdSelAll->x() - 6 - cbo->x();
            const int necesita = qMin(cbo->sizeHint().width(), cabe);
            // A combo is only ever widened here. When the room left is smaller than its present
            // width, it keeps that width.
            if (necesita > cbo->width()) {
                // Written back in twips, because the next turn of the loop places its combo from
                // this value.
                m_cboWidthTwips[i] = necesita * int(platform::kTwipsPerPixel);
                cbo->resize(necesita, cbo->height());
                lblCombo[i]->resize(qMax(lblCombo[i]->width(), necesita), lblCombo[i]->height());
            }
            ++i;
        }
    });
}

void F_SELECCION::CargarLista()
{
    const QString titulo = QStringLiteral("Cargar Lista");
    auto paso = [&titulo](auto &&f) { platform::failure::step(titulo, [&] { f(); }); };
    clsGesPresentacion *g = objGesPresentacion;
    // Set here as well because the list is also reloaded outside Form_Load. The flag is cleared at
    // the end whatever it was on entry, so a caller that needs it longer must set it again.
    booCargando = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The old rows go first, so a load that fails does not leave them standing as if they were
    // current.
    paso([&] { m_lista.Clear(); });
    paso([&] {
        if (!g)
            runtime::raise(runtime::err::ObjectNotSet);
        g->booCargarDeclaraciones();
    });
    paso([&] {
        if (!g || !g->colDeclaraciones)
            runtime::raise(runtime::err::ObjectNotSet);
        // Painting is held off while rows are added, which spares a repaint for each one.
        lstPresentacion->setUpdatesEnabled(false);
        // Rows go in by the order of colDeclaraciones. TomarFilas and CambiarFormaPago later use a
        // row's position to find its declaration there, so the two must keep step.
        for (const runtime::Variant &v : *g->colDeclaraciones)
            m_lista.booAgregarFila(*v.toCollection(), QString());
        lstPresentacion->setUpdatesEnabled(true);
    });
    // Repeated outside the step: a row that fails jumps over the line above, and the list would
    // otherwise stay frozen.
    lstPresentacion->setUpdatesEnabled(true);
    paso([&] { lbl[0]->setText(g ? g->strListaOrdenacion() : QString()); });
    paso([&] {
        // With no declarations there is nothing to print, file or change, so those buttons and
        // their captions go grey.
        const bool hay = g && g->colDeclaraciones && g->colDeclaraciones->count() > 0;
        cmd[1]->setEnabled(hay);
        lbl[1]->setEnabled(hay);
        cmd[2]->setEnabled(hay);
        lbl[2]->setEnabled(hay);
        // The form of payment follows the rows only where the manager allows it; elsewhere it
        // keeps the disabled state set in InicializarPantalla.
        if (g && g->booHabilitarFormaPago) {
            cmd[3]->setEnabled(hay);
            lbl[3]->setEnabled(hay);
        }
    });
    // Whatever the widths (remembered, perhaps for the other language's titles, or fitted to
    // the rows before a run stamped them), every text shows that the room allows.
    paso([&] { m_lista.AmpliarCortadas(); });
    QApplication::restoreOverrideCursor();
    booCargando = false;
}

void F_SELECCION::cboSeleccion_Click(int p_intIndice)
{
    // Index changes made by the program while filling combos are not choices of the user.
    if (booCargando)
        return;
    try {
        if (!objGesPresentacion || !objGesPresentacion->colCombos)
            return;
        // Combos count from 0 and the collection from 1, so combo 0 belongs to item 1. The choice
        // is stored before the reload, which is to bring the rows that fit it.
        objGesPresentacion->colCombos->item(p_intIndice + 1)
            .objectAs<clsComboConsulta>()
            ->setLngValorSeleccionado(cboSeleccion[p_intIndice]->currentIndex());
        CargarLista();
    } catch (...) {
    }
}

void F_SELECCION::RecargarCombos()
{
    // Keeps the refilled combos from each starting a load. The caller loads the list once
    // afterwards.
    booCargando = true;
    platform::failure::step(QString(), [&] {
        int i = 0;
        for (const runtime::Variant &v : *objGesPresentacion->colCombos) {
            // The inner guard shows the failure of one combo and goes on. The counter moves on
            // outside it, so later entries still meet their own combos.
            try {
                const auto d = v.objectAs<clsComboConsulta>();
                d->CargarValores();
                // There can be fewer combos than entries if InicializarPantalla stopped part-way
                // through making them.
                if (i < cboSeleccion.size())
                    d->CargarComboBox(cboSeleccion[i]);
            } catch (const std::exception &e) {
                platform::failure::show(QString(), e);
            }
            ++i;
        }
    });
    booCargando = false;
}

namespace {
const QString kTituloCmd = QStringLiteral("cmd Click");

// A step of a button's work: a failure is shown under the button's title and marks the run.
template <typename F> void pasoCmd(bool &p_booFallo, F &&p_Cuerpo)
{
    // The mark is only ever set, never cleared, so one variable can run through several steps and
    // tell at the end whether any failed. Exceptions not derived from std::exception pass through.
    try {
        p_Cuerpo();
    } catch (const std::exception &e) {
        platform::failure::show(kTituloCmd, e);
        p_booFallo = true;
    }
}

void AvisarSinPresentacion(const QString &p_strCaption)
{
    platform::msgBox(QStringLiteral("No se ha establecido el objeto presentacion"),
                     platform::Buttons::Ok, platform::Icon::Information, p_strCaption);
}
} // namespace

// What the steps of printing or filing the selected rows share.
struct F_SELECCION::Presentacion
{
    // The manager is borrowed for the length of one run. fallo begins with the outcome of reading
    // the selection, and each step looks at it before going on.
    clsGesPresentacion *g;
    QString tipo;
    bool fallo;
    runtime::CollectionPtr filas = runtime::newCollection();
};

void F_SELECCION::cmd_Click(int p_intIndice)
{
    // Per button: what it does, and the kind of run for the two that hand rows on.
    struct Orden
    {
        // All actions have the same signature so that they fit one table. Ordenar,
        // CambiarFormaPago and Salir leave both arguments unused.
        void (F_SELECCION::*accion)(const QString &p_strTipo, bool p_booFallo);
        const char *strTipo;
    };
    // The place in the table is the button's index, so the entries must stay in the order of cmd:
    // 0 sorts, 1 prints, 2 makes the Internet file, 3 changes the payment and 4 closes.
    static const Orden kOrdenes[] = {{&F_SELECCION::Ordenar, ""},
                                     {&F_SELECCION::Presentar, "P"},
                                     {&F_SELECCION::Presentar, "I"},
                                     {&F_SELECCION::CambiarFormaPago, ""},
                                     {&F_SELECCION::Salir, ""}};
    // The selection is read afresh at every click, whichever button it was. A failure is shown
    // here and handed to the action, where Presentar uses it to hold back the run.
    bool fallo = false;
    pasoCmd(fallo, [&] {
        colSeleccionados = runtime::newCollection();
        m_lista.booElementosSeleccionados(*colSeleccionados);
    });
    // An index with no entry in the table does nothing beyond refreshing the selection.
    if (p_intIndice < 0 || p_intIndice >= int(std::size(kOrdenes)))
        return;
    const Orden &orden = kOrdenes[p_intIndice];
    (this->*orden.accion)(QString::fromLatin1(orden.strTipo), fallo);
}

bool F_SELECCION::booHayFilas() const
{
    const clsGesPresentacion *g = objGesPresentacion;
    // Besides counting rows it vouches for the manager and its collection, so callers may use both
    // without a further test once it is true.
    return g && g->colDeclaraciones && g->colDeclaraciones->count() > 0;
}

void F_SELECCION::Ordenar(const QString &, bool)
{
    platform::failure::step(kTituloCmd, [&] {
        // The dialog works on the manager's own order, so there is nothing to copy back. The list
        // is loaded again only when something was moved.
        F_ORDEN orden(this);
        orden.objGesPresentacion = objGesPresentacion;
        orden.exec();
        if (orden.booDatosModificados)
            CargarLista();
    });
}

// The selected rows printed ("P") or put into an Internet file ("I"), the window's controls
// held off meanwhile.
void F_SELECCION::Presentar(const QString &p_strTipo, bool p_booFallo)
{
    if (!booHayFilas())
        return;
    // filas is not named here and takes its default, a new empty collection for each run.
    Presentacion e{objGesPresentacion, p_strTipo, p_booFallo};
    runtime::Collection estados;
    pasoCmd(e.fallo, [&] { TomarFilas(e); });
    // Set before the first step that may open a message or dialog, since closeEvent could
    // otherwise close the window in the middle of a run.
    booEnProceso = true;
    // estados receives the state of the controls before they are switched off and must live until
    // RestaurarControlesFormulario reads it below.
    common::KOV_BAS::DeshabilitarControlesFormulario(this, estados, true);
    pasoCmd(e.fallo, [&] { ValidarSeleccion(e); });
    pasoCmd(e.fallo, [&] { RealizarPresentacion(e); });
    platform::failure::step(kTituloCmd, [&] {
        // Follows only an Internet run in which no step failed, the reading of the selection
        // included.
        if (!e.fallo && e.tipo == QLatin1String("I"))
            e.g->booMostrarConexionVelHoria();
    });
    common::KOV_BAS::RestaurarControlesFormulario(this, estados);
    booEnProceso = false;
}

void F_SELECCION::TomarFilas(Presentacion &e)
{
    // The selection holds positions, not rows: with 2 and 5 selected, the second and fifth
    // declarations are taken.
    for (const runtime::Variant &p : *colSeleccionados)
        e.filas->add(e.g->colDeclaraciones->item(p.toLong()));
    // The next two steps use objPresentacion without testing it. Marking the run as failed here is
    // what keeps them from doing so when it is null.
    if (!e.g->objPresentacion) {
        AvisarSinPresentacion(strCaption());
        e.fallo = true;
    }
}

void F_SELECCION::ValidarSeleccion(Presentacion &e)
{
    if (e.fallo)
        return;
    runtime::Collection errores;
    // Just the first of the errors is shown, or an empty text when the check refuses the rows
    // without giving any.
    if (!e.g->objPresentacion->booValidarSeleccion(*e.filas, e.tipo, errores)) {
        platform::msgBox(errores.count() > 0 ? errores.item(1).toString() : QString(),
                         platform::Buttons::Ok, platform::Icon::Information, strCaption());
        e.fallo = true;
    }
}

void F_SELECCION::RealizarPresentacion(Presentacion &e)
{
    if (e.fallo)
        return;
    // Asked for separately from success, and looked at after a failure as well, because a run that
    // did not finish may still have changed the declarations.
    bool recargar = false;
    pasoCmd(e.fallo, [&] {
        if (!e.g->objPresentacion->booRealizarPresentacion(*e.filas, e.tipo, recargar, e.g))
            e.fallo = true;
    });
    if (recargar) {
        // Combos come before the list, whose rows depend on the values chosen in them.
        RecargarCombos();
        CargarLista();
    }
}

// The payment form of the one selected row.
void F_SELECCION::CambiarFormaPago(const QString &, bool)
{
    clsGesPresentacion *g = objGesPresentacion;
    try {
        // With no rows or none selected the click is passed over without a message. From here on
        // the manager is known not to be null.
        if (!booHayFilas() || colSeleccionados->count() == 0)
            return;
        // The form of payment is changed for one declaration at a time, so several selected rows
        // bring a notice, titled in Spanish for language "C" and otherwise in Basque.
        if (colSeleccionados->count() > 1) {
            platform::msgBox(
                strTexto("M_FP_SELUNA"), platform::Buttons::Ok, platform::Icon::Information,
                g->strIdioma == QLatin1String("C") ? QStringLiteral("Cambiar Forma de Pago")
                                                   : QStringLiteral("Aldatu Ordainera"));
            return;
        }
        if (!g->objPresentacion) {
            AvisarSinPresentacion(strCaption());
            return;
        }
        // Kept before the reload, which replaces the rows. Afterwards the selection goes back to
        // the same position, not to a particular declaration.
        const qint32 posicion = colSeleccionados->item(1).toLong();
        const auto fila = g->colDeclaraciones->item(posicion).toCollection();
        if (g->objPresentacion->booModificarFormaPago(g, *fila)) {
            CargarLista();
            m_lista.SeleccionarFila(posicion);
        }
    } catch (const std::exception &e) {
        platform::failure::show(kTituloCmd, e);
    }
}

void F_SELECCION::Salir(const QString &, bool)
{
    // Goes through closeEvent like the title bar's button, so a run in progress holds it off and
    // the list's settings are saved.
    close();
}

void F_SELECCION::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    try {
        // Before the first showing no controls have been registered with m_manejador, so resizes
        // made by the constructor are left alone.
        if (m_booCargado)
            m_manejador.Resize(this);
    } catch (...) {
    }
}

void F_SELECCION::closeEvent(QCloseEvent *event)
{
    // A run still has its steps on the stack and its controls to restore, so closing is refused
    // until it ends.
    if (booEnProceso) {
        event->ignore();
        return;
    }
    // Failing to save the list's settings must not keep the window from closing.
    try {
        QString fichero;
        m_lista.GuardarConfiguracion(fichero);
    } catch (...) {
    }
    booActivo = false;
    event->accept();
    // Sent while closeEvent is still running, so a directly connected receiver must not delete the
    // window on the spot.
    Q_EMIT descargado();
}

QString F_SELECCION::strLineaTitulos()
{
    // The titles pass through the same formatting as the values, by way of strLineaCampos, so
    // header and rows are built alike.
    return strLineaCampos([](const clsCampoConsulta &c) { return c.strTitulo; });
}

QString F_SELECCION::strLineaDeclaracion(const runtime::Collection &p_colDeclaracion)
{
    return strLineaCampos([&](const clsCampoConsulta &c) {
        // The declaration's value is looked up by the field's strCampoTabla, not by its position.
        return p_colDeclaracion.item(c.strCampoTabla()).toString();
    });
}

// The visible fields' formatted values, each after a blank; empty when one fails (each
// failure shown).
QString F_SELECCION::strLineaCampos(const std::function<QString(const clsCampoConsulta &)> &p_Valor)
{
    QString linea;
    // The inner step guards one field, so every failing field is reported; the outer one guards
    // the walk through colCampos itself. Either failure empties the whole line, since a missing
    // value would shift the ones after it under the wrong titles.
    bool fallo = false;
    if (!platform::failure::step(QString(), [&] {
            for (const runtime::Variant &v : *objGesPresentacion->colCampos) {
                if (!platform::failure::step(QString(), [&] {
                        const auto c = v.objectAs<clsCampoConsulta>();
                        // The blank goes in front of every value, the first included: "A" and "B"
                        // give " A B".
                        if (c->booVisible)
                            linea += QStringLiteral(" ") + c->strValorFormateado(p_Valor(*c));
                    }))
                    fallo = true;
            }
        }))
        fallo = true;
    return fallo ? QString() : linea;
}

void F_SELECCION::ImprimirLista()
{
    const QString margen(5, QLatin1Char(' '));
    // The rule is as long as the header with its margins: titles of 70 characters give 5 + 70 + 5
    // = 80 dashes.
    const QString h = margen + strLineaTitulos() + margen;
    const QString r(h.size(), QLatin1Char('-'));
    if (platform::printers::printerNames().isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    platform::LinePrinter &impresora = platform::linePrinter();
    try {
        // Font, orientation and document name are set before the first line, with which the job
        // begins.
        impresora.setFont(QStringLiteral("Courier New"), 8, false);
        impresora.setOrientation(QPageLayout::Landscape);
        impresora.setDocumentName(strTexto("M_IMPRESO_TITULO"));
        // A refused line becomes an exception, so one catch below serves for every line. The
        // printer's own message is used when there is one.
        auto linea = [&impresora](const QString &t) {
            if (!impresora.printLine(t))
                runtime::raise(482, impresora.lastError().isEmpty()
                                        ? QStringLiteral("Error de impresora")
                                        : impresora.lastError());
        };
        clsGesPresentacion *g = objGesPresentacion;
        if (!g || !g->colDeclaraciones)
            runtime::raise(runtime::err::ObjectNotSet);
        linea(r);
        linea(margen + strTexto("M_IMPRESO_TITULO"));
        linea(r);
        linea(h);
        linea(r);
        linea(QString());
        // The rows come from the manager's collection and not from the widget, so all are printed,
        // selected or not. A row with a failing field leaves only the margin on its line.
        for (const runtime::Variant &v : *g->colDeclaraciones)
            linea(margen + strLineaDeclaracion(*v.toCollection()));
        linea(QString());
        linea(r);
        linea(margen + strTexto("M_IMPRESO_NUMERO") + QStringLiteral(": ") +
              QString::number(g->colDeclaraciones->count()));
        linea(r);
        // Ending the job can fail like any line, and is then dropped and reported in the same way.
        if (!impresora.endDoc())
            runtime::raise(482, impresora.lastError());
    } catch (const std::exception &e) {
        // A listing that failed part-way is dropped, not left open.
        impresora.abandonDoc();
        platform::failure::show(QStringLiteral("Imprimir Lista"), e);
    }
    // Reached after success and after a reported failure alike, which takes off the wait cursor
    // set above.
    QApplication::restoreOverrideCursor();
}

} // namespace submission
