/*
 * Shows the progress of a long job that runs on the user-interface thread. Texts, range and
 * options are held in members until the window first appears; Cargar then copies them into the
 * widgets. From then on the text setters write through to the labels, and Avanzar and Incrementar
 * move the bar, handling pending events so that the window repaints and the cancel button reacts.
 * Descargar hides the window and makes the next show load afresh, while m_booMostrado marks which
 * of the two phases applies.
 */
#include "submission/F_AVANCE.h"

#include "platform/Twips.h"
#include "submission/Fuentes.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <cmath>

namespace submission {

// Incrementar compares by value, so a message with exactly this text leaves the label as it is.
const QString F_AVANCE::kSinCambio = QStringLiteral("@@##~%");

namespace {
constexpr int kAncho = 4740, kAlto = 1545;
// Runs queued events in the middle of the caller's job: repaints, a press on the cancel button and
// timer ticks. Slots of this window can therefore run before a setter or Incrementar returns.
void procesarEventos()
{
    QCoreApplication::processEvents();
}
} // namespace

F_AVANCE::F_AVANCE(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_AVANCE"));
    setWindowTitle(QStringLiteral("Tarmendia"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowStaysOnTopHint);
    setModal(false);
    setFixedSize(platform::twipsSize(kAncho, kAlto));
    fuenteVentana(this);
    setCursor(Qt::BusyCursor);

    lblTitulo = new QLabel(this);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    QFont negrita = font();
    negrita.setBold(true);
    lblTitulo->setFont(negrita);
    lblTitulo->setGeometry(platform::twipsRect(90, 150, 4485, 255));

    lblMensaje = new QLabel(this);
    lblMensaje->setObjectName(QStringLiteral("lblMensaje"));
    lblMensaje->setGeometry(platform::twipsRect(180, 600, 3015, 375));

    cmdCancelar = new QPushButton(this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    cmdCancelar->setGeometry(platform::twipsRect(3360, 570, 1125, 435));
    cmdCancelar->setCursor(Qt::ArrowCursor);
    cmdCancelar->setAutoDefault(false);
    cmdCancelar->setEnabled(false);
    // Nothing is interrupted here: the job has to look at the flag between steps. Cargar leaves it
    // as it is; Clear resets it.
    connect(cmdCancelar, &QPushButton::clicked, this, [this] { booCancelarPulsado = true; });

    Pgb = new QProgressBar(this);
    Pgb->setObjectName(QStringLiteral("Pgb"));
    Pgb->setTextVisible(false);
    Pgb->setRange(0, 100);
    Pgb->setValue(0);
    Pgb->setGeometry(0, height() - platform::twipsToPixels(375), width(),
                     platform::twipsToPixels(375));

    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    // The option is tested at each tick because the caller may switch it off while the timer is
    // running.
    connect(Timer, &QTimer::timeout, this, [this] {
        if (booAutoIncremento)
            Avanzar(kSinCambio);
    });
}

void F_AVANCE::showEvent(QShowEvent *event)
{
    // A later show event without a Descargar or Clear in between must not send the bar back to its
    // minimum.
    if (!m_booMostrado)
        Cargar();
    QDialog::showEvent(event);
}

void F_AVANCE::Cargar()
{
    m_booMostrado = true;
    lblMensaje->setText(m_strMensaje);
    lblTitulo->setText(m_strTitulo);
    cmdCancelar->setText(m_strCancelar);
    cmdCancelar->setEnabled(booHabilitarCancelar);
    // A maximum not above the minimum is refused and the earlier bound stays.
    if (lngMinimo < Pgb->maximum())
        Pgb->setMinimum(lngMinimo);
    if (lngMaximo > Pgb->minimum())
        Pgb->setMaximum(lngMaximo);
    Pgb->setValue(Pgb->minimum());
    if (booAutoIncremento) {
        // Seconds become whole milliseconds: 0.3 gives 300.
        Timer->setInterval(int(std::floor(dblSegundos * 1000)));
        Timer->start();
    }
    if (const QScreen *pantalla = QApplication::primaryScreen()) {
        const QRect r = pantalla->geometry();
        // Centred across the screen and one window height above the middle: on a screen 1080 high,
        // a window 100 high goes to 490 - 100 = 390.
        move(r.x() + (r.width() - width()) / 2, r.y() + (r.height() - height()) / 2 - height());
    }
}

void F_AVANCE::setStrTitulo(const QString &p_strTitulo)
{
    m_strTitulo = p_strTitulo;
    if (m_booMostrado) {
        lblTitulo->setText(p_strTitulo);
        procesarEventos();
    }
}

void F_AVANCE::setStrCancelar(const QString &p_strCancelar)
{
    m_strCancelar = p_strCancelar;
    if (m_booMostrado) {
        cmdCancelar->setText(p_strCancelar);
        procesarEventos();
    }
}

void F_AVANCE::setStrMensaje(const QString &p_strMensaje)
{
    m_strMensaje = p_strMensaje;
    if (m_booMostrado) {
        lblMensaje->setText(p_strMensaje);
        procesarEventos();
    }
}

int F_AVANCE::valor() const
{
    return Pgb->value();
}

void F_AVANCE::Avanzar(const QString &p_strMensaje)
{
    Incrementar(lngIncremento, p_strMensaje);
}

void F_AVANCE::Incrementar(int32_t p_lngValor, const QString &p_strMensaje)
{
    if (!m_booMostrado)
        return;
    if (p_strMensaje != kSinCambio)
        setStrMensaje(p_strMensaje);
    // With range 1 to 100 and step 1, a full bar goes back to 1 and the step below takes it to 2.
    // Without booAutoReverse it stays full.
    if (Pgb->value() >= Pgb->maximum() && booAutoReverse)
        Pgb->setValue(Pgb->minimum());
    if (Pgb->value() < Pgb->maximum()) {
        // The sum is made in double so that a large step cannot overflow an int. It is then cut to
        // the maximum because QProgressBar ignores values out of range: 95 plus 10 would otherwise
        // leave a bar of 100 at 95.
        const double nuevo = std::nearbyint(double(Pgb->value()) + double(p_lngValor));
        Pgb->setValue(int(qMin(nuevo, double(Pgb->maximum()))));
    }
    procesarEventos();
}

void F_AVANCE::Descargar(bool p_booAvanceRapido)
{
    if (p_booAvanceRapido && m_booMostrado) {
        cmdCancelar->setEnabled(false);
        booAutoReverse = false;
        // Timer ticks handled inside Avanzar would otherwise add steps of their own to the fast
        // fill. From 40 with step 25 and maximum 100, the loop goes 65, 90, 100.
        booAutoIncremento = false;
        while (Pgb->value() < Pgb->maximum()) {
            const int antes = Pgb->value();
            Avanzar(kSinCambio);
            // A step that does not move the bar would never fill it.
            if (Pgb->value() <= antes)
                break;
        }
    }
    Timer->stop();
    m_booDescargando = true;
    hide();
    m_booDescargando = false;
    m_booMostrado = false;
}

// Returns the options to their initial values and empties the texts, which must be set again
// before the next show. Widgets keep their contents until Cargar runs, and Avanzar does nothing
// until then.
void F_AVANCE::Clear()
{
    lngMinimo = 1;
    lngMaximo = 100;
    lngIncremento = 1;
    booHabilitarCancelar = false;
    booAutoReverse = false;
    booAutoIncremento = false;
    dblSegundos = 0.3;
    booCancelarPulsado = false;
    m_strTitulo.clear();
    m_strCancelar.clear();
    m_strMensaje.clear();
    m_booMostrado = false;
}

void F_AVANCE::keyPressEvent(QKeyEvent *event)
{
    // Esc presses the cancel button when it is enabled; the window never closes by itself.
    if (event->key() == Qt::Key_Escape) {
        if (cmdCancelar->isEnabled())
            cmdCancelar->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// A close asked for by the window system is spontaneous and is refused; one made by the program
// through close() is accepted.
void F_AVANCE::closeEvent(QCloseEvent *event)
{
    if (m_booDescargando || !event->spontaneous())
        event->accept();
    else
        event->ignore();
}

// Empty because QDialog::reject would hide the window while the job is still running.
void F_AVANCE::reject() {}

} // namespace submission
