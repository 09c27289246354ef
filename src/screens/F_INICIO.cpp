/*
 * Puts up a start-up window that reports progress and gives way to modal windows. The constructor
 * lays labels over a painted backdrop; the first show fills them from strCaption, strAplicacion
 * and strEjercicio, which therefore have to be set before it. An event filter on the whole
 * application hides the window when a modal one shows and brings it back later, with m_booApartado
 * and m_booDescargado deciding whether it may return. Descargar ends its life.
 */
#include "screens/F_INICIO.h"

#include "platform/Twips.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

namespace screens {

void centrarVentana(QWidget *ventana);

namespace {

// The background picture: a pale band with a stylised form and a seal.
QPixmap dibujo(const QSize &tamano)
{
    QPixmap p(tamano);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fondo(0, 0, 0, tamano.height());
    fondo.setColorAt(0, QColor(236, 242, 250));
    fondo.setColorAt(1, QColor(196, 212, 232));
    g.fillRect(p.rect(), fondo);
    // A sheet of the declaration with its rows.
    // Below the application block, which takes the upper half.
    const QRectF hoja(tamano.width() * 0.22, tamano.height() * 0.52, tamano.width() * 0.56,
                      tamano.height() * 0.38);
    g.setPen(QPen(QColor(120, 140, 170), 1.2));
    g.setBrush(QColor(255, 255, 255, 170));
    g.drawRoundedRect(hoja, 4, 4);
    g.setPen(QPen(QColor(170, 185, 210), 1));
    // Six lines split the sheet into seven equal rows: on a sheet 140 high they lie 20 apart.
    for (int i = 1; i < 7; ++i) {
        const qreal y = hoja.top() + hoja.height() * i / 7.0;
        g.drawLine(QPointF(hoja.left() + 10, y), QPointF(hoja.right() - 10, y));
    }
    // The seal in the corner.
    const QPointF centro(hoja.right() - 14, hoja.bottom() - 14);
    g.setPen(QPen(QColor(150, 40, 40), 2));
    g.setBrush(QColor(200, 60, 60, 120));
    g.drawEllipse(centro, 16, 16);
    return p;
}

// padre owns the label. The translucent background lets the backdrop show around the text.
QLabel *etiqueta(QWidget *padre, const char *nombre, const QRect &geometria)
{
    auto *l = new QLabel(padre);
    l->setObjectName(QLatin1String(nombre));
    l->setGeometry(geometria);
    l->setAttribute(Qt::WA_TranslucentBackground);
    return l;
}

} // namespace

F_INICIO::F_INICIO(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("F_INICIO"));
    setFixedSize(platform::twipsSize(4395, 4905));
    setAttribute(Qt::WA_ShowWithoutActivating);

    fraInicio = new QFrame(this);
    fraInicio->setObjectName(QStringLiteral("fraInicio"));
    // Starts 60 twips above the window and is 60 taller, so the bottom edges meet (-60 + 4965 =
    // 4905) and the frame's top line is cut off.
    fraInicio->setGeometry(platform::twipsRect(0, -60, 4395, 4965));
    fraInicio->setFrameStyle(QFrame::Box | QFrame::Plain);

    Image1 = new QLabel(fraInicio);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(platform::twipsRect(60, 150, 4245, 4740));
    Image1->setPixmap(dibujo(Image1->size()));

    lblCaption = etiqueta(fraInicio, "lblCaption", platform::twipsRect(90, 180, 4155, 555));
    lblCaption->setAlignment(Qt::AlignCenter);
    QFont caption(QStringLiteral("MS Sans Serif"));
    caption.setPointSizeF(18);
    caption.setBold(true);
    lblCaption->setFont(caption);

    lblAplicacion =
        etiqueta(fraInicio, "lblAplicacion", platform::twipsRect(150, 1260, 4035, 2535));
    lblAplicacion->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblAplicacion->setWordWrap(true);
    QFont aplicacion(QStringLiteral("Arial"));
    aplicacion.setPointSizeF(14.25);
    lblAplicacion->setFont(aplicacion);

    lblMensaje = etiqueta(fraInicio, "lblMensaje", platform::twipsRect(60, 4710, 4245, 195));
    // Image1 is the backdrop; the labels paint over it.
    Image1->lower();
    qApp->installEventFilter(this);
}

bool F_INICIO::eventFilter(QObject *watched, QEvent *event)
{
    // Its own show and hide must not count as those of a modal window, and isWidgetType has to
    // hold before the cast below.
    if (watched == this || !watched->isWidgetType() || m_booDescargado)
        return false;
    const auto *w = static_cast<QWidget *>(watched);
    if (!w->isWindow() || w->windowModality() == Qt::NonModal)
        return false;
    if (event->type() == QEvent::Show && isVisible()) {
        m_booApartado = true;
        hide();
    } else if (event->type() == QEvent::Hide && m_booApartado) {
        // Once the modal window has gone, and no other has come meanwhile.
        QTimer::singleShot(0, this, &F_INICIO::Reaparecer);
    }
    return false;
}

// With two modal windows nested, closing the inner one ends here without effect, as the outer is
// still active; m_booApartado stays set, and closing the outer brings the window back.
void F_INICIO::Reaparecer()
{
    if (!m_booApartado || m_booDescargado || QApplication::activeModalWidget())
        return;
    m_booApartado = false;
    show();
}

void F_INICIO::showEvent(QShowEvent *event)
{
    // Later shows, such as the one from Reaparecer, keep the texts and the position.
    if (!m_booCargado) {
        m_booCargado = true;
        Form_Load();
    }
    QWidget::showEvent(event);
}

void F_INICIO::Form_Load()
{
    // A failure skips the remaining lines silently, and start-up goes on with whatever labels were
    // filled.
    try {
        centrarVentana(this);
        lblCaption->setText(strCaption);
        lblAplicacion->setText(strAplicacion + QLatin1Char('\n') + strEjercicio);
        strMensaje(QStringLiteral("Iniciando Aplicación"));
    } catch (const std::exception &) {
    }
}

void F_INICIO::strMensaje(const QString &p_strMensaje)
{
    try {
        lblMensaje->setText(p_strMensaje + QStringLiteral(" ..."));
        if (isVisible())
            lblMensaje->repaint();
        // Runs whatever events are waiting, so slots and timers, Reaparecer among them, can
        // execute before this returns.
        QCoreApplication::processEvents();
    } catch (const std::exception &) {
    }
}

void F_INICIO::Descargar()
{
    // Set first, so that a Reaparecer already queued does nothing. deleteLater frees the object
    // once control is back in the event loop; the pointer must not be used after that.
    m_booDescargado = true;
    qApp->removeEventFilter(this);
    close();
    deleteLater();
}

} // namespace screens
