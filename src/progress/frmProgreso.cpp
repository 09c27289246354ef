/*
 * Draws a progress window whose bar is a coloured label resized inside a frame, with a percentage
 * label laid over it. Preparar sets the window up once and reads strIdioma at that moment, so the
 * language has to be set before it. DibujarProgreso then redraws the bar for each value and keeps
 * its width in twips. The cancel button and the user's close ask the same question and, on a yes,
 * raise booCancelado, which clsGestorProgreso reports to its caller.
 */
#include "progress/frmProgreso.h"

#include "platform/MessageService.h"
#include "platform/Twips.h"
#include "runtime/Strings.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <cmath>

namespace progress {

namespace {
constexpr int kAnchoVentana = 5235, kAltoVentana = 2220;
const QColor kAzul(0, 0, 255);
const QColor kBlanco(255, 255, 255);
} // namespace

frmProgreso::frmProgreso(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmProgreso"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(platform::twipsSize(kAnchoVentana, kAltoVentana));
    setWindowTitle(QString());

    lblProceso = new QLabel(this);
    lblProceso->setObjectName(QStringLiteral("lblProceso"));
    lblProceso->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblProceso->setWordWrap(true);
    lblProceso->setGeometry(platform::twipsRect(180, 360, 4875, 555));

    fraEtiqueta = new QFrame(this);
    fraEtiqueta->setObjectName(QStringLiteral("fraEtiqueta"));
    fraEtiqueta->setFrameShape(QFrame::Box);
    fraEtiqueta->setGeometry(platform::twipsRect(120, 1020, kAnchoBarra, 540));

    // A child of the frame, so its position is relative to fraEtiqueta and not to the window.
    lblProgreso = new QLabel(fraEtiqueta);
    lblProgreso->setObjectName(QStringLiteral("lblProgreso"));
    lblProgreso->setAutoFillBackground(true);
    QPalette barra = lblProgreso->palette();
    barra.setColor(QPalette::Window, kAzul);
    lblProgreso->setPalette(barra);
    // Starts with no width. Later resizes change the width alone and keep this height.
    lblProgreso->setGeometry(platform::twipsRect(kLeftBarra, 160, 0, 315));
    lblProgreso->hide();

    lblPorcentajeProgreso = new QLabel(fraEtiqueta);
    lblPorcentajeProgreso->setObjectName(QStringLiteral("lblPorcentajeProgreso"));
    lblPorcentajeProgreso->setAutoFillBackground(true);
    lblPorcentajeProgreso->setAlignment(Qt::AlignCenter);
    QFont fuente(QStringLiteral("MS Sans Serif"));
    fuente.setPointSizeF(8.25);
    fuente.setBold(true);
    lblPorcentajeProgreso->setFont(fuente);
    setFondoPorcentaje(kAzul);
    lblPorcentajeProgreso->move(platform::twipsToPixels(kLeftBarra), platform::twipsToPixels(240));
    lblPorcentajeProgreso->hide();

    lblProcesoGeneral = new QLabel(this);
    lblProcesoGeneral->setObjectName(QStringLiteral("lblProcesoGeneral"));
    lblProcesoGeneral->setGeometry(platform::twipsRect(180, 1800, 3315, 255));

    cmdCancelar = new QPushButton(this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    cmdCancelar->setGeometry(platform::twipsRect(3660, 1680, 1485, 435));
    cmdCancelar->setCursor(Qt::ArrowCursor);
    // A yes only raises the flag: the window stays open and the running work has to look at
    // booCancelado to stop.
    connect(cmdCancelar, &QPushButton::clicked, this, [this] {
        if (booConfirmarCancelacion())
            booCancelado = true;
    });
}

void frmProgreso::setIcono(const QIcon &p_icono)
{
    setWindowIcon(p_icono);
    m_booIconoPuesto = true;
}

void frmProgreso::showEvent(QShowEvent *event)
{
    // The built-in icon only when none was loaded: building it costs a twentieth of the
    // print module's start.
    if (!m_booIconoPuesto)
        setIcono(style()->standardIcon(QStyle::SP_FileDialogInfoView));
    QWidget::showEvent(event);
}

void frmProgreso::setFondoPorcentaje(const QColor &p_color)
{
    // Kept beside the palette so that clsGestorProgreso can compare the colour before and after a
    // redraw.
    m_colorFondo = p_color;
    QPalette p = lblPorcentajeProgreso->palette();
    p.setColor(QPalette::Window, p_color);
    p.setColor(QPalette::WindowText, kBlanco);
    lblPorcentajeProgreso->setPalette(p);
}

// Safe to call before each use, since the flag lets only the first call through. A later change of
// strIdioma therefore does not alter the button.
void frmProgreso::Preparar()
{
    if (m_booPreparado)
        return;
    m_booPreparado = true;
    cmdCancelar->setText(runtime::uCase(runtime::trim(strIdioma)) == QLatin1String("C")
                             ? QStringLiteral("&Cancelar")
                             : QStringLiteral("&Ezeztatu"));
    if (const QScreen *pantalla = QApplication::primaryScreen()) {
        // The screen's own origin is added because its geometry need not start at 0,0.
        const QRect r = pantalla->geometry();
        move(r.x() + (r.width() - width()) / 2, r.y() + (r.height() - height()) / 2);
    }
    setWindowTitle(QString());
    lblProceso->clear();
    m_dblAnchoBarra = 0;
    lblProgreso->resize(0, lblProgreso->height());
    repaint();
}

// Places the bar and its label for a percentage. For 50 the bar is 50 * 4995 / 100 = 2497.5 twips
// wide; a label 600 twips wide then starts at 60 + 1248 - 300 = 1008, centred on the bar. Values
// of 100 or more draw a full bar reading "100%".
void frmProgreso::DibujarProgreso(double p)
{
    const int top = platform::twipsToPixels(240);
    auto textoPorcentaje = [](double v) {
        return runtime::doubleToString(v) + QStringLiteral("%");
    };
    // Sized to its text; the few texts a run shows are measured once each.
    auto anchoEtiqueta = [this] {
        // The text must be set before this is called, as it is both measured and used as the cache
        // key. The cache holds pixels while the result is in twips, and it is valid only as long
        // as the label's font does not change.
        const QString texto = lblPorcentajeProgreso->text();
        auto it = m_colAnchos.constFind(texto);
        if (it == m_colAnchos.constEnd()) {
            lblPorcentajeProgreso->adjustSize();
            it = m_colAnchos.insert(texto, lblPorcentajeProgreso->width());
        }
        lblPorcentajeProgreso->resize(*it, platform::twipsToPixels(195));
        return lblPorcentajeProgreso->width() * platform::kTwipsPerPixel;
    };
    if (p == 0) {
        m_dblAnchoBarra = 0;
        lblProgreso->resize(0, lblProgreso->height());
        lblProgreso->hide();
        lblPorcentajeProgreso->hide();
        m_intLeftPorcentaje = kLeftBarra;
        lblPorcentajeProgreso->move(platform::twipsToPixels(m_intLeftPorcentaje), top);
        return;
    }
    double ancho;
    if (p >= 100) {
        ancho = kAnchoBarra;
        lblPorcentajeProgreso->setText(QStringLiteral("100%"));
        setFondoPorcentaje(kAzul);
        m_intLeftPorcentaje = kLeftBarra + kAnchoBarra / 2 - anchoEtiqueta() / 2;
    } else {
        // Below 0 draws as an empty bar.
        ancho = qMax(0.0, p * kAnchoBarra / 100);
        lblPorcentajeProgreso->setText(textoPorcentaje(p));
        if (p < 6) {
            setFondoPorcentaje(QApplication::palette().color(QPalette::Window));
            // Called only to resize the label; its width is not needed because the label sits at
            // the left edge while the bar is below 6 percent.
            anchoEtiqueta();
            m_intLeftPorcentaje = kLeftBarra;
        } else {
            setFondoPorcentaje(kAzul);
            m_intLeftPorcentaje = kLeftBarra + int(ancho / 2) - anchoEtiqueta() / 2;
        }
    }
    // Stored unrounded, so clsGestorProgreso can work the percentage back: 2497.5 * 100 / 4995 =
    // 50.
    m_dblAnchoBarra = ancho;
    lblProgreso->resize(platform::twipsToPixels(int(std::lround(ancho))), lblProgreso->height());
    lblProgreso->show();
    lblPorcentajeProgreso->move(platform::twipsToPixels(m_intLeftPorcentaje), top);
    lblPorcentajeProgreso->show();
    lblPorcentajeProgreso->raise();
}

bool frmProgreso::booConfirmarCancelacion()
{
    return platform::msgBox(strMensajeCancelacion, platform::Buttons::YesNo,
                            platform::Icon::Question, windowTitle()) == platform::Answer::Yes;
}

void frmProgreso::Cerrar()
{
    // Must be set before close(), which runs closeEvent at once and reads it there.
    m_booCerrando = true;
    close();
}

void frmProgreso::closeEvent(QCloseEvent *event)
{
    // Only the user's close asks; the program's own close goes through.
    if (!m_booCerrando && event->spontaneous()) {
        // A spontaneous event comes from the window system, as when the user closes the window.
        // Ignoring it keeps the window open and booCancelado untouched.
        if (!booConfirmarCancelacion()) {
            event->ignore();
            return;
        }
        booCancelado = true;
    }
    event->accept();
}

} // namespace progress
