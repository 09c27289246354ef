/*
 * Modal dialog that shows groups of errors as a tree and prints them as a paged listing. The first
 * time it is shown, Form_Load builds the tree from colErrores and records the nodes in m_colNodos
 * as it creates them. Printing works from that record: colNodos() reduces it to levels and texts,
 * colLineasListado() wraps these into lines, and Imprimir() cuts the lines into pages with
 * headers. The caller sets colErrores and objGestorMensajes before showing the dialog; either may
 * be null. The sizes saved at the end of the load are the base for every later resize.
 */
#include "submission/F_ARBOL_ERRORES.h"

#include "common/FuncionesCadenas.h"
#include "common/KOV_IMP.h"
#include "platform/Clock.h"
#include "platform/FailureBox.h"
#include "platform/Twips.h"
#include "platform/print/LinePrinter.h"
#include "platform/print/Printers.h"
#include "runtime/Error.h"
#include "runtime/Strings.h"
#include "submission/F_AVANCE.h"
#include "submission/Iconos.h"
#include "submission/clsGesMSG.h"
#include "submission/clsGrupoErrores.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHash>
#include <QPushButton>
#include <QResizeEvent>
#include <QTreeWidget>

namespace submission {

using runtime::trim;
using runtime::uCase;

const QString F_ARBOL_ERRORES::kLineaTruncado =
    QStringLiteral("---------- Listado truncado por excesivo número de líneas -------------");
const QString F_ARBOL_ERRORES::kCodigoMasErrores = QStringLiteral("M_ERRORES_NO_MOSTRADOS");

namespace {
// Length of the header's rules and blank lines, in characters. The text rows stay within it: the
// date row takes 90 + 6 + 1 + 10 = 107.
constexpr int kAnchoCabecera = 125;
} // namespace

// Only builds and places the widgets. Messages, printers and errors wait for Form_Load, because
// the caller sets the data after construction.
F_ARBOL_ERRORES::F_ARBOL_ERRORES(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_ARBOL_ERRORES"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinMaxButtonsHint);
    resize(platform::twipsSize(8640, 6585));

    Fra = new QFrame(this);
    Fra->setObjectName(QStringLiteral("Fra"));
    Fra->setFrameShape(QFrame::StyledPanel);
    Fra->setGeometry(platform::twipsRect(60, 30, 8535, 5955));

    Arbol = new QTreeWidget(Fra);
    Arbol->setObjectName(QStringLiteral("Arbol"));
    Arbol->setHeaderHidden(true);
    Arbol->setColumnCount(1);
    Arbol->setIconSize(QSize(16, 16));
    Arbol->setGeometry(platform::twipsRect(150, 240, 8205, 5235));

    cboImpresoras = new QComboBox(Fra);
    cboImpresoras->setObjectName(QStringLiteral("cboImpresoras"));
    cboImpresoras->setEditable(false);
    cboImpresoras->setGeometry(platform::twipsRect(150, 5550, 7695, 315));

    cmdImprimir = new QPushButton(Fra);
    cmdImprimir->setObjectName(QStringLiteral("cmdImprimir"));
    cmdImprimir->setIcon(iconos::impresora());
    // Buttons in a QDialog are auto-default, so without this Enter could start a print.
    cmdImprimir->setAutoDefault(false);
    cmdImprimir->setGeometry(platform::twipsRect(7920, 5520, 435, 345));
    connect(cmdImprimir, &QPushButton::clicked, this, [this] { Imprimir(); });

    cmd4 = new QPushButton(this);
    cmd4->setObjectName(QStringLiteral("cmd_4"));
    cmd4->setProperty("index", 4);
    cmd4->setProperty("Tag", QStringLiteral("M_SALIR"));
    cmd4->setGeometry(platform::twipsRect(7470, 6060, 1125, 465));
    connect(cmd4, &QPushButton::clicked, this, [this] { accept(); });
}

// Without a message manager the answer is false, so the printed headers then use the other set of
// labels.
bool F_ARBOL_ERRORES::booEspanol() const
{
    return objGestorMensajes && uCase(trim(objGestorMensajes->strIdioma)) == QLatin1String("C");
}

// Both show() and exec() pass through here, so the tree is filled before the window appears. It is
// filled once: hiding and showing again doesn't reread colErrores. The flag is set before the load
// because the load processes events and could be entered again.
void F_ARBOL_ERRORES::setVisible(bool visible)
{
    if (visible && !m_booCargado) {
        m_booCargado = true;
        Form_Load();
    }
    QDialog::setVisible(visible);
}

// Items 1, 2 and 3 are message, field and value, and empty ones are skipped. "Obligatorio", "NIF"
// and "12" give "NIF: Obligatorio '12'". With no field, trimming removes the leading space. Three
// empty items give an empty text, for which Form_Load adds no node.
QString F_ARBOL_ERRORES::strLineaError(const runtime::Collection &p_Registro)
{
    const QString mensaje = p_Registro.item(1).toString();
    const QString campo = p_Registro.item(2).toString();
    const QString valor = p_Registro.item(3).toString();
    QString linea;
    if (!campo.isEmpty())
        linea = campo + QStringLiteral(":");
    if (!mensaje.isEmpty())
        linea = trim(linea + QStringLiteral(" ") + mensaje);
    if (!valor.isEmpty())
        linea = trim(linea + QStringLiteral(" '") + valor + QStringLiteral("'"));
    return linea;
}

void F_ARBOL_ERRORES::Form_Load()
{
    const QString titulo = QStringLiteral("Form Load");
    auto mensaje = [this](const char *codigo) {
        return objGestorMensajes ? objGestorMensajes->strMensaje(QString::fromLatin1(codigo))
                                 : QString();
    };
    // Kept apart from the tree's own try block, since the texts and the errors don't depend on
    // each other.
    platform::failure::step(titulo, [&] {
        if (objGestorMensajes)
            objGestorMensajes->CargarMensajes(this, QStringLiteral("M_LISTA_ERRORES"));
    });
    CargarComboImpresoras();

    F_AVANCE avance;
    // Group nodes by upper-cased key, so parents are found whatever the case. A parent must come
    // before its children in colErrores. With a repeated key the later node replaces the earlier
    // one and receives the children that follow.
    QHash<QString, QTreeWidgetItem *> porClave;
    bool masGrupos = false;
    try {
        avance.lngMaximo = colErrores ? colErrores->count() : 0;
        avance.lngMinimo = 1;
        avance.lngIncremento = 1;
        avance.setStrTitulo(mensaje("M_CARGA_ERRORES"));
        avance.setStrCancelar(mensaje("M_CANCELAR"));
        avance.show();
        int n = 0;
        for (const runtime::Variant &v : colErrores ? *colErrores : runtime::Collection()) {
            ++n;
            avance.Avanzar(mensaje("M_ESPERE"));
            // The group after the limit only proves that there are more: exactly kMaximoGrupos
            // groups set no flag, one more sets it and ends the loop.
            if (n > kMaximoGrupos) {
                masGrupos = true;
                break;
            }
            QCoreApplication::processEvents();
            platform::failure::step(titulo, [&] {
                const auto g = v.objectAs<clsGrupoErrores>();
                QTreeWidgetItem *nodo;
                if (g->strClavePadre.isEmpty()) {
                    nodo = new QTreeWidgetItem(Arbol);
                } else {
                    // A parent not yet loaded raises before any node is created, so neither the
                    // tree nor m_colNodos receives a half-made group.
                    QTreeWidgetItem *padre = porClave.value(uCase(g->strClavePadre));
                    if (!padre)
                        runtime::raise(35602, QStringLiteral("No se encuentra el elemento '") +
                                                  g->strClavePadre + QStringLiteral("'"));
                    nodo = new QTreeWidgetItem(padre);
                    // Default icon of a subgroup, replaced below when the group has an image of
                    // its own. A top-level group has no default.
                    nodo->setIcon(0, iconos::icono(2));
                }
                nodo->setText(0, g->strDescripcion);
                nodo->setData(0, Qt::UserRole, g->strClave);
                porClave.insert(uCase(g->strClave), nodo);
                // The listing follows this order of creation, not the order on screen. For both to
                // agree, a subgroup must follow its parent in colErrores before the next top-level
                // group.
                m_colNodos.append(nodo);
                nodo->setExpanded(g->booDesplegado);
                if (g->intImagen() > 0)
                    nodo->setIcon(0, iconos::icono(g->intImagen()));
                for (const runtime::Variant &r : *g->colErrores) {
                    const QString linea = strLineaError(*r.toCollection());
                    if (!trim(linea).isEmpty()) {
                        auto *hijo = new QTreeWidgetItem(nodo);
                        hijo->setText(0, linea);
                        hijo->setIcon(0, iconos::icono(1));
                        m_colNodos.append(hijo);
                    }
                    // Keeps the progress window painted and responsive during a long group.
                    QCoreApplication::processEvents();
                }
            });
        }
        // Nothing is left out silently: the tree ends saying so.
        if (masGrupos || booDemasiadosErrores) {
            // Recorded like the others, so the notice also closes the printed listing unless that
            // is itself truncated.
            auto *nodo = new QTreeWidgetItem(Arbol);
            nodo->setText(0, mensaje("M_ERRORES_NO_MOSTRADOS"));
            nodo->setIcon(0, iconos::icono(3));
            m_colNodos.append(nodo);
        }
    } catch (const std::exception &e) {
        platform::failure::show(titulo, e);
    }
    // Outside the try block, so the progress window is also closed after a failure.
    avance.Descargar(true);

    // Taken before the dialog is first displayed, while the widgets still have their starting
    // layout. The flag goes last: until it is set, resizeEvent leaves the widgets alone.
    m_geo.ventana = size();
    m_geo.arbol = Arbol->size();
    m_geo.marco = Fra->size();
    m_geo.salir = cmd4->pos();
    m_geo.imprimir = cmdImprimir->pos();
    m_geo.topCombo = cboImpresoras->y();
    m_geo.anchoCombo = cboImpresoras->width();
    m_booGeometria = true;
}

// Positions are worked out from the saved layout and not from the previous size, so errors can't
// build up over many resizes. dw and dh are positive when the window has shrunk: from 600 to 500
// wide, dw is 100, the tree and frame become 100 narrower and the buttons move 100 to the left.
void F_ARBOL_ERRORES::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    if (!m_booGeometria)
        return;
    const int dw = m_geo.ventana.width() - width();
    const int dh = m_geo.ventana.height() - height();
    const QSize arbol(m_geo.arbol.width() - dw, m_geo.arbol.height() - dh);
    const QSize marco(m_geo.marco.width() - dw, m_geo.marco.height() - dh);
    // Too small a window leaves the widgets as they last were. Enlarging it again restores them
    // fully, as the base is unchanged.
    if (arbol.width() <= 0 || arbol.height() <= 0 || m_geo.anchoCombo - dw <= 0)
        return;
    Arbol->resize(arbol);
    Fra->resize(marco);
    cmd4->move(m_geo.salir - QPoint(dw, dh));
    cmdImprimir->move(m_geo.imprimir - QPoint(dw, dh));
    cboImpresoras->setGeometry(cboImpresoras->x(), m_geo.topCombo - dh, m_geo.anchoCombo - dw,
                               cboImpresoras->height());
}

// Each entry shows a display name and carries the real printer name as its data, which
// SeleccionarImpresora reads back. If none matches the default printer, the first entry stays
// selected, as Qt selects the first item added to an empty combo. A failure keeps the entries
// added so far, and the print button is enabled only if there is one.
void F_ARBOL_ERRORES::CargarComboImpresoras()
{
    try {
        const QString predeterminada = uCase(trim(platform::printers::defaultPrinterName()));
        const QString idioma = !objGestorMensajes ? QString()
                               : booEspanol()     ? QStringLiteral("C")
                                                  : QStringLiteral("E");
        for (const QString &nombre : platform::printers::printerNames()) {
            cboImpresoras->addItem(platform::printers::displayName(nombre, idioma), nombre);
            if (uCase(trim(nombre)) == predeterminada)
                cboImpresoras->setCurrentIndex(cboImpresoras->count() - 1);
        }
    } catch (...) {
    }
    cmdImprimir->setEnabled(cboImpresoras->count() > 0);
}

// The names are listed again at print time. If the chosen printer is no longer among them, the
// line printer keeps the one it had.
void F_ARBOL_ERRORES::SeleccionarImpresora()
{
    try {
        if (cboImpresoras->currentIndex() < 0)
            return;
        const QString elegida = uCase(trim(cboImpresoras->currentData().toString()));
        for (const QString &nombre : platform::printers::printerNames())
            if (uCase(trim(nombre)) == elegida)
                platform::linePrinter().setPrinterName(nombre);
    } catch (...) {
    }
}

// Returns how many characters go before the cut, counting the space itself. For "uno dos tres" and
// 6 it looks back from the sixth character, finds the space in fourth place and returns 4, so the
// left part is "uno ". With no space it returns p_intInicio unchanged, which cuts the word there.
int F_ARBOL_ERRORES::CalcularPosicionCorte(const QString &p_strTexto, int p_intInicio)
{
    try {
        for (int i = qMin<int>(p_intInicio, int(p_strTexto.size())); i >= 1; --i)
            if (p_strTexto.at(i - 1) == QLatin1Char(' '))
                return i;
    } catch (const std::exception &e) {
        platform::failure::show(QStringLiteral("Calcular Posición corte"), e);
    }
    return p_intInicio;
}

// The pieces keep their spaces, so joined together they give the text again; the caller trims
// them. They are appended to what the list already holds.
void F_ARBOL_ERRORES::SepararEnTrozos(const QString &p_strTexto, int p_intAncho,
                                      QStringList &p_colTrozos)
{
    platform::failure::step(QStringLiteral("Separar en Trozos"), [&] {
        QString resto = p_strTexto;
        while (!resto.isEmpty()) {
            // A rest exactly as long as the width is still cut at its last space: "ab cd" with
            // width 5 gives "ab " and "cd".
            if (resto.size() < p_intAncho) {
                p_colTrozos.append(resto);
                break;
            }
            // Each piece takes at least one character, whatever the width.
            const int corte = qMax(1, CalcularPosicionCorte(resto, p_intAncho));
            p_colTrozos.append(resto.left(corte));
            resto = resto.mid(corte);
        }
    });
}

// Climbs to the root adding one per ancestor: starting from 0, a top-level node gives "0" and a
// node two levels below it "2".
QString F_ARBOL_ERRORES::strNivelNodo(const QTreeWidgetItem *p_Nodo, int p_intNivel)
{
    if (!p_Nodo->parent())
        return QString::number(p_intNivel);
    return strNivelNodo(p_Nodo->parent(), p_intNivel + 1);
}

QStringList F_ARBOL_ERRORES::colLineasListado(const QVector<Nodo> &p_colNodos)
{
    QStringList lineas;
    int anterior = 0;
    int n = 0;
    for (const Nodo &nodo : p_colNodos) {
        // The limit counts nodes, not lines, so wrapped texts can make the listing longer than
        // kMaximoNodos. The notice takes the place of the first node over the limit.
        if (++n > kMaximoNodos) {
            lineas.append(kLineaTruncado);
            break;
        }
        // A spacer line goes in whenever the level drops: with levels 0, 1, 1, 0 it comes before
        // the last node.
        if (nodo.intNivel < anterior)
            lineas.append(QStringLiteral(" "));
        anterior = nodo.intNivel;
        const int sangria = 2 * nodo.intNivel;
        const QString texto = QString(sangria, QLatin1Char(' ')) + nodo.strTexto;
        if (texto.size() <= kAnchoListado) {
            lineas.append(texto);
            continue;
        }
        // Continuation lines align with the text after "field: ". With an indent of 4 and "NIF:
        // ...", the colon is at index 7 and they start at column 9. Without a colon, indexOf gives
        // -1 and the sum is 1, so the node's own indent is used; the same goes for a colon so far
        // right that little width would remain.
        int continuacion = int(texto.indexOf(QLatin1Char(':'))) + 2;
        if (continuacion == 1 || continuacion > 104)
            continuacion = sangria;
        const int corte = CalcularPosicionCorte(texto, kAnchoListado);
        lineas.append(texto.left(corte));
        QStringList trozos;
        SepararEnTrozos(texto.mid(corte), kAnchoListado - continuacion, trozos);
        for (const QString &trozo : trozos)
            lineas.append(QString(continuacion, QLatin1Char(' ')) + trim(trozo));
    }
    return lineas;
}

// Builds seven lines: rule, blank, date, title with time, page number, rule, blank. The title row
// spends 5 + 70 + 15 = 90 characters before its label, matching the 90 spaces of the other two
// rows, so the labels line up; changing one of these widths means changing the rest.
QStringList F_ARBOL_ERRORES::ImprimirCabeceras(const QString &p_strFecha, const QString &p_strHora,
                                               const QString &p_strTitulo, int p_intPagina,
                                               int p_intTotal) const
{
    using common::FuncionesCadenas::strJustificar;
    const bool es = booEspanol();
    auto etiqueta = [](const QString &t) {
        return strJustificar(t, common::FuncionesCadenas::kTipoTexto,
                             common::FuncionesCadenas::kDerecha, 6);
    };
    QStringList l;
    platform::failure::step(QStringLiteral("Imprimir Cabeceras"), [&] {
        const QString titulo =
            strJustificar(trim(p_strTitulo).left(70), common::FuncionesCadenas::kTipoTexto,
                          common::FuncionesCadenas::kIzquierda, 70);
        l << QString(kAnchoCabecera, QLatin1Char('_')) << QString(kAnchoCabecera, QLatin1Char(' '))
          << QString(90, QLatin1Char(' ')) +
                 etiqueta(es ? QStringLiteral("Fecha") : QStringLiteral("Data")) +
                 QStringLiteral(" ") + p_strFecha
          << QString(5, QLatin1Char(' ')) + titulo + QString(15, QLatin1Char(' ')) +
                 etiqueta(es ? QStringLiteral("Hora") : QStringLiteral("Ordua")) +
                 QStringLiteral(" ") + p_strHora
          << QString(90, QLatin1Char(' ')) +
                 etiqueta(es ? QStringLiteral("Página") : QStringLiteral("Orria")) +
                 QStringLiteral(" ") + QString::number(p_intPagina) + QStringLiteral("/") +
                 QString::number(p_intTotal)
          << QString(kAnchoCabecera, QLatin1Char('_')) << QString(kAnchoCabecera, QLatin1Char(' '));
    });
    return l;
}

QVector<F_ARBOL_ERRORES::Nodo> F_ARBOL_ERRORES::colNodos() const
{
    QVector<Nodo> nodos;
    for (const QTreeWidgetItem *n : m_colNodos)
        nodos.append({strNivelNodo(n).toInt(), n->text(0)});
    return nodos;
}

void F_ARBOL_ERRORES::Imprimir()
{
    // Paired with the restore at the end, which is reached after a failure too because the catch
    // lets nothing out.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        if (cboImpresoras->count() > 0) {
            SeleccionarImpresora();
            platform::linePrinter().setOrientation(QPageLayout::Portrait);
            const QStringList lineas = colLineasListado(colNodos());
            // Rounds up: at 60 lines a page, 61 lines give (61 + 59) / 60 = 2 pages. The whole
            // listing is made beforehand because every header shows this total.
            const int total = int((lineas.size() + kLineasPagina - 1) / kLineasPagina);
            // Read once, so all the pages carry the same date and time.
            const QDateTime ahora = platform::now();
            const QString fecha = ahora.toString(QStringLiteral("dd/MM/yyyy"));
            const QString hora = ahora.toString(QStringLiteral("HH:mm:ss"));
            const QString titulo = windowTitle();
            platform::linePrinter().setDocumentName(titulo);
            int pagina = 0;
            int enPagina = 0;
            for (const QString &linea : lineas) {
                // The first test forces a header before the first line. Header lines aren't
                // counted in enPagina, so a page must have room for kLineasPagina lines plus the
                // header.
                if (pagina == 0 || enPagina == kLineasPagina) {
                    ++pagina;
                    enPagina = 0;
                    // The line printer has no form feed: it starts a new page when a line
                    // no longer fits, so blank lines run the page out first.
                    platform::LinePrinter &impresora = platform::linePrinter();
                    // Stops as soon as the printer reaches the wanted page, so nothing is added if
                    // it had already moved on. The limit of 200 ends the loop if the page count
                    // never changes.
                    for (int i = 0; pagina > 1 && i < 200 && impresora.isJobOpen() &&
                                    impresora.pageCount() < pagina;
                         ++i)
                        common::KOV_IMP::ImprimirCadena(false, QString(), lngTamaLetraListado);
                    for (const QString &c : ImprimirCabeceras(fecha, hora, titulo, pagina, total))
                        common::KOV_IMP::ImprimirCadena(false, c, lngTamaLetraListado);
                }
                common::KOV_IMP::ImprimirCadena(false, linea, lngTamaLetraListado);
                ++enPagina;
            }
            platform::linePrinter().endDoc();
        }
    } catch (...) {
    }
    QApplication::restoreOverrideCursor();
}

} // namespace submission
