/*
 * Asks a yes/no question in a small window and, on a yes, tries to open the configured page for
 * the chosen language. booConectarVelhoria reads the settings, shows the window and runs events
 * until booActivo turns false. A button or Esc answers through cmd_Click, which notes a yes in
 * booSiPulsado and saves the check box; the close box goes through closeEvent, which saves
 * nothing. m_booRespondido lets just one answer count, and neither it nor booActivo is set back
 * here, so each question needs a new object.
 */
#include "submission/F_VELHORIA.h"

#include "general/FuncionesBasicas.h"
#include "platform/FailureBox.h"
#include "platform/Folders.h"
#include "platform/MessageService.h"
#include "platform/Twips.h"
#include "runtime/Strings.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QThread>
#include <QUrl>

namespace submission {

using runtime::trim;
using runtime::uCase;

namespace {

// Held in a function-local static and returned by reference, so setAbridor replaces the opener in
// place for the whole process.
F_VELHORIA::Abridor &abridor()
{
    static F_VELHORIA::Abridor a = [](const QString &direccion) {
        return QDesktopServices::openUrl(QUrl(direccion));
    };
    return a;
}

// The check label toggles the check box when clicked.
class EtiquetaPulsable : public QLabel
{
public:
    using QLabel::QLabel;
    QCheckBox *casilla = nullptr;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (casilla && event->button() == Qt::LeftButton)
            casilla->toggle();
        QLabel::mouseReleaseEvent(event);
    }
};

} // namespace

void F_VELHORIA::setAbridor(Abridor p_abridor)
{
    // An empty function brings back the desktop's opener; calling an empty std::function would
    // throw instead.
    abridor() = p_abridor ? std::move(p_abridor) : [](const QString &direccion) {
        return QDesktopServices::openUrl(QUrl(direccion));
    };
}

F_VELHORIA::F_VELHORIA(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_VELHORIA"));
    setWindowTitle(QStringLiteral("Velhoria"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint);
    setModal(false);
    setFixedSize(platform::twipsSize(6900, 2685));
    m_strFichero =
        platform::path::join(platform::writableProgramFolder(), QStringLiteral("VELHORIA.INI"));
    m_strPregunta = QStringLiteral(
        "¿Desea Acceder a la página de Velhoria para realizar la transmisión de la declaración?");
    m_strCheck = QStringLiteral("No volver a preguntar.");
    m_strAviso = QStringLiteral(
        "Para transmitir por Internet, debe estar dado de alta en el sistema Velhoria");

    Img = new QLabel(this);
    Img->setObjectName(QStringLiteral("Img"));
    Img->setGeometry(platform::twipsRect(120, 120, 480, 480));
    Img->setScaledContents(true);
    Img->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));

    lblPregunta = new QLabel(this);
    lblPregunta->setObjectName(QStringLiteral("lblPregunta"));
    lblPregunta->setAlignment(Qt::AlignCenter);
    lblPregunta->setWordWrap(true);
    QFont negrita(QStringLiteral("MS Sans Serif"));
    negrita.setPointSizeF(8.25);
    negrita.setBold(true);
    lblPregunta->setFont(negrita);
    lblPregunta->setGeometry(platform::twipsRect(720, 120, 6060, 600));

    lblAviso = new QLabel(this);
    lblAviso->setObjectName(QStringLiteral("lblAviso"));
    lblAviso->setAlignment(Qt::AlignCenter);
    lblAviso->setWordWrap(true);
    lblAviso->setGeometry(platform::twipsRect(720, 780, 6060, 600));

    for (int i = 0; i < 2; ++i) {
        cmd[i] = new QPushButton(this);
        cmd[i]->setObjectName(QStringLiteral("cmd_%1").arg(i));
        cmd[i]->setProperty("index", i);
        // i is captured by value, since the loop variable is gone when the click arrives;
        // cmd_Click takes 0 as yes and 1 as no.
        connect(cmd[i], &QPushButton::clicked, this, [this, i] { cmd_Click(i); });
    }
    cmd[0]->setGeometry(platform::twipsRect(2100, 1560, 1215, 435));
    cmd[1]->setGeometry(platform::twipsRect(3585, 1560, 1215, 435));
    cmd[0]->setDefault(true);
    // With auto-default on, this button would take Enter over from cmd[0] on getting the focus.
    cmd[1]->setAutoDefault(false);

    chk = new QCheckBox(this);
    chk->setObjectName(QStringLiteral("chk"));
    chk->setGeometry(platform::twipsRect(120, 2160, 300, 300));
    auto *etiqueta = new EtiquetaPulsable(this);
    etiqueta->casilla = chk;
    lblCheck = etiqueta;
    lblCheck->setObjectName(QStringLiteral("lblCheck"));
    lblCheck->setGeometry(platform::twipsRect(450, 2190, 5000, 255));
}

// Returns true on a yes, even if no page opened, and false on a no, a closed window or a question
// switched off by the settings.
bool F_VELHORIA::booConectarVelhoria(const QString &p_strIdioma,
                                     const QString &p_strMensajePregunta,
                                     const QString &p_strMensajeCheck,
                                     const QString &p_strMensajeAviso,
                                     const QString &p_strFicheroConfiguracion)
{
    using general::FuncionesBasicas::INI_strLeerString;
    // An empty argument keeps the value already held, at first the constructor's; the same goes
    // for the three texts below.
    if (!p_strFicheroConfiguracion.isEmpty())
        m_strFichero = p_strFicheroConfiguracion;
    // Trimmed and upper-cased, " e " gives E; an empty or unknown language gives C.
    m_strIdioma =
        uCase(trim(p_strIdioma)) == QLatin1String("E") ? QStringLiteral("E") : QStringLiteral("C");
    if (!p_strMensajePregunta.isEmpty())
        m_strPregunta = p_strMensajePregunta;
    if (!p_strMensajeCheck.isEmpty())
        m_strCheck = p_strMensajeCheck;
    if (!p_strMensajeAviso.isEmpty())
        m_strAviso = p_strMensajeAviso;
    const QString seccion = QStringLiteral("VelHoria");
    // S is handed over as the default. Any other text, such as N or 1, hides the check box, and
    // the same test on Mostrar drops the whole question.
    m_booMostrarCheck =
        uCase(trim(INI_strLeerString(m_strFichero, seccion, QStringLiteral("MostrarCheck"),
                                     QStringLiteral("S")))) == QLatin1String("S");
    const bool mostrar =
        uCase(trim(INI_strLeerString(m_strFichero, seccion, QStringLiteral("Mostrar"),
                                     QStringLiteral("S")))) == QLatin1String("S");
    m_strWWWCas = INI_strLeerString(m_strFichero, seccion, QStringLiteral("WWWCas"), m_strWWWCas);
    m_strWWWEus = INI_strLeerString(m_strFichero, seccion, QStringLiteral("WWWEus"), m_strWWWEus);
    booSiPulsado = false;
    if (!mostrar)
        return false;
    // A QPointer, because that window may be destroyed while the loop below runs events; it then
    // reads as null.
    const QPointer<QWidget> anterior = QApplication::activeWindow();
    // Texts and language must be set by now: show() leads through showEvent to Form_Load, which
    // copies them into the controls.
    show();
    // As every question: Enter and Esc answer it, not the window behind.
    raise();
    activateWindow();
    cmd[0]->setFocus(Qt::ActiveWindowFocusReason);
    // The window is modeless, so this loop does the waiting: processEvents delivers the clicks,
    // and the pause keeps the loop from using a whole processor core. Each way of ending the
    // question must clear booActivo, or the call never returns.
    while (booActivo) {
        QThread::msleep(50);
        QCoreApplication::processEvents();
    }
    // Answered no or closed: the keyboard goes back to the window the question came over (a
    // yes leaves it to the browser).
    if (!booSiPulsado && anterior && anterior != this && anterior->isVisible())
        anterior->activateWindow();
    return booSiPulsado;
}

void F_VELHORIA::showEvent(QShowEvent *event)
{
    Form_Load();
    QDialog::showEvent(event);
}

void F_VELHORIA::Form_Load()
{
    try {
        raise();
        lblPregunta->setText(m_strPregunta);
        lblCheck->setText(m_strCheck);
        const bool es = m_strIdioma == QLatin1String("C");
        cmd[0]->setText(es ? QStringLiteral("&Sí") : QStringLiteral("&Bai"));
        cmd[1]->setText(es ? QStringLiteral("&No") : QStringLiteral("&Ez"));
        chk->setVisible(m_booMostrarCheck);
        lblCheck->setVisible(m_booMostrarCheck);
        lblAviso->setText(m_strAviso);
    } catch (const std::exception &e) {
        platform::msgBox(platform::failure::describe(e));
    }
}

void F_VELHORIA::cmd_Click(int p_intIndice)
{
    // The flag goes up before any work, so an answer that arrives while this one is being handled,
    // or after it, is dropped.
    if (m_booRespondido)
        return;
    m_booRespondido = true;
    if (p_intIndice == 0) {
        hide();
        const bool eus = m_strIdioma == QLatin1String("E");
        // Trimmed first, so an address made of blanks counts as not set.
        QString direccion = trim(eus ? m_strWWWEus : m_strWWWCas);
        bool abierta = false;
        if (direccion.isEmpty()) {
            platform::showInformation(windowTitle(),
                                      strMensajeSinDireccion.isEmpty()
                                          ? (eus ? QStringLiteral("[Velhoria] WWWEus")
                                                 : QStringLiteral("[Velhoria] WWWCas"))
                                          : strMensajeSinDireccion);
        } else if (!booDireccionWeb(direccion)) {
            // Only a web page opens: a file or another program's address from the settings
            // is refused.
            platform::showInformation(
                windowTitle(),
                (strMensajeDireccionNoWeb.isEmpty()
                     ? (eus ? QStringLiteral("Velhoriaren orrirako konfiguratutako helbidea ez "
                                             "da web-helbide bat (https://), eta ez da irekiko:")
                            : QStringLiteral("La dirección configurada para la página de "
                                             "Velhoria no es una dirección web (https://) y no "
                                             "se abre:"))
                     : strMensajeDireccionNoWeb) +
                    QLatin1Char(' ') + direccion);
            // Emptied so that the failure message further down, meant for a web address that would
            // not open, does not follow this one.
            direccion.clear();
        } else {
            // An exception from the opener counts as a failure: abierta stays false and the
            // message below appears.
            try {
                abierta = abridor()(direccion);
            } catch (...) {
            }
        }
        if (!abierta && !direccion.isEmpty())
            platform::showInformation(QStringLiteral("Abrir con programa asociado"),
                                      QStringLiteral("No se puede abrir la dirección ") +
                                          direccion);
        QThread::msleep(100);
        booSiPulsado = true;
    }
    // Runs for a no as well as a yes. The box starts unticked, so leaving it alone, or having it
    // hidden, writes S.
    general::FuncionesBasicas::INI_intEscribirString(
        m_strFichero, QStringLiteral("Velhoria"), QStringLiteral("Mostrar"),
        chk->isChecked() ? QStringLiteral("N") : QStringLiteral("S"));
    Terminar();
}

bool F_VELHORIA::booDireccionWeb(const QString &p_strDireccion)
{
    // StrictMode makes malformed text invalid instead of repairing it. The scheme test turns down
    // file: and text with no scheme, such as host/page; the host test turns down https:page, whose
    // scheme passes.
    const QUrl url(trim(p_strDireccion), QUrl::StrictMode);
    const QString esquema = url.scheme().toLower();
    return url.isValid() &&
           (esquema == QLatin1String("https") || esquema == QLatin1String("http")) &&
           !url.host().isEmpty();
}

// Clearing booActivo ends the loop in booConectarVelhoria; hide() sends no close event, so
// closeEvent does not run.
void F_VELHORIA::Terminar()
{
    booActivo = false;
    hide();
}

void F_VELHORIA::reject()
{
    // Esc answers no.
    cmd_Click(1);
}

void F_VELHORIA::closeEvent(QCloseEvent *event)
{
    // The close box answers nothing and writes nothing.
    if (!m_booRespondido) {
        m_booRespondido = true;
        booActivo = false;
    }
    // QDialog::closeEvent is not called: it would run reject(), which here answers no and writes
    // the setting.
    event->accept();
}

} // namespace submission
