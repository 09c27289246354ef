/*
 * Fills a window with lines of text and sends the same lines to a printer. The first showing runs
 * Form_Load, which records the starting sizes, fills the printer combo, appends the file's lines
 * to colMensajes and puts them all into the text block or the list. The style, title, file and
 * added lines must therefore be set before that showing, as later ones load nothing again.
 * Imprimir reads colMensajes and not the widgets, and resizeEvent works from the sizes Form_Load
 * recorded.
 */
#include "submission/F_MOSTRAR.h"

#include "platform/CodePages.h"
#include "platform/FailureBox.h"
#include "platform/Twips.h"
#include "platform/dialogs/ModalWindow.h"
#include "platform/print/LinePrinter.h"
#include "platform/print/Printers.h"
#include "runtime/Strings.h"
#include "submission/Fuentes.h"
#include "submission/Iconos.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>

namespace submission {

F_MOSTRAR::F_MOSTRAR(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_MOSTRAR"));
    setModal(true);
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    fuenteVentana(this);
    resize(platform::twipsSize(6045, 4710));

    fra = new QFrame(this);
    fra->setObjectName(QStringLiteral("fra"));
    fra->setFrameShape(QFrame::StyledPanel);
    fra->setGeometry(platform::twipsRect(60, 30, 5925, 4620));
    cboImpresoras = new QComboBox(fra);
    cboImpresoras->setObjectName(QStringLiteral("cboImpresoras"));
    cboImpresoras->setGeometry(platform::twipsRect(90, 90, 5085, 315));
    cmd = new QPushButton(fra);
    cmd->setObjectName(QStringLiteral("cmd"));
    cmd->setIcon(iconos::impresora());
    cmd->setAutoDefault(false);
    cmd->setGeometry(platform::twipsRect(5265, 45, 555, 405));
    connect(cmd, &QPushButton::clicked, this, &F_MOSTRAR::Imprimir);

    QFont courier(QStringLiteral("Courier New"));
    courier.setStyleHint(QFont::Monospace);
    courier.setPointSizeF(8.25);
    txtMensajes = new QPlainTextEdit(fra);
    txtMensajes->setObjectName(QStringLiteral("txtMensajes"));
    txtMensajes->setReadOnly(true);
    txtMensajes->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtMensajes->setFont(courier);
    txtMensajes->setGeometry(platform::twipsRect(90, 510, 5745, 4020));
    txtMensajes->hide();
    lstMensajes = new QListWidget(fra);
    lstMensajes->setObjectName(QStringLiteral("lstMensajes"));
    lstMensajes->setFont(courier);
    lstMensajes->setGeometry(platform::twipsRect(90, 510, 5745, 4020));
    lstMensajes->hide();
}

void F_MOSTRAR::setVisible(bool visible)
{
    // Loading comes before the window appears and maximising after it, so the sizes recorded in
    // Form_Load are the unmaximised ones that resizeEvent measures from.
    if (visible && !m_booCargado) {
        m_booCargado = true;
        Form_Load();
        QDialog::setVisible(true);
        setWindowState(windowState() | Qt::WindowMaximized);
        return;
    }
    QDialog::setVisible(visible);
}

void F_MOSTRAR::Form_Load()
{
    const QString titulo = QStringLiteral("Form Load");
    // Each step runs under its own failure guard, so that one that fails does not keep the later
    // ones from running.
    auto paso = [&titulo](auto &&f) { platform::failure::step(titulo, [&] { f(); }); };
    paso([this] {
        m_ventana = size();
        m_lista = lstMensajes->size();
        m_intAnchoCombo = cboImpresoras->width();
        m_intDistanciaBoton = fra->width() - cmd->x();
        m_frame = fra->size();
    });
    paso([this] {
        if (m_booLista) {
            lstMensajes->setVisible(true);
            lstMensajes->clear();
        } else {
            txtMensajes->clear();
            txtMensajes->setVisible(true);
        }
    });
    paso([this] {
        setWindowTitle(strTitulo.isEmpty() ? platform::programWindowTitle(this) : strTitulo);
    });
    paso([this] {
        // The printer now in force is preselected. The item's data keeps the real printer name,
        // because the text shown is a display name and Imprimir needs the real one.
        const QString actual = platform::linePrinter().printerName();
        for (const QString &nombre : platform::printers::printerNames()) {
            cboImpresoras->addItem(platform::printers::displayName(nombre), nombre);
            if (nombre == actual)
                cboImpresoras->setCurrentIndex(cboImpresoras->count() - 1);
        }
    });
    paso([this] {
        if (cboImpresoras->count() == 0) {
            cboImpresoras->setEnabled(false);
            cmd->setEnabled(false);
        }
    });
    // The file's lines go behind those the caller has already added, and they must be in
    // colMensajes before the next step shows them.
    LeerFichero();
    paso([this] {
        if (m_booLista) {
            lstMensajes->addItems(colMensajes);
        } else {
            QString texto;
            for (const QString &l : colMensajes)
                texto += l + QStringLiteral("\r\n");
            txtMensajes->setPlainText(texto);
        }
    });
}

void F_MOSTRAR::LeerFichero()
{
    if (strFichero.isEmpty())
        return;
    QString texto;
    if (!platform::readAnsiFile(strFichero, texto))
        return;
    if (texto.isEmpty())
        return;
    // The pair \r\n stands first in the pattern so that it counts as one break. "a\r\nb\r\n"
    // splits into "a", "b" and an empty piece, which is dropped below.
    QStringList lineas = texto.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    // A last line end closes the last line; it does not begin another.
    if (texto.endsWith(QLatin1Char('\n')) || texto.endsWith(QLatin1Char('\r')))
        lineas.removeLast();
    for (const QString &l : lineas)
        AddMensaje(l);
}

void F_MOSTRAR::Imprimir()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    platform::LinePrinter &impresora = platform::linePrinter();
    try {
        if (!colMensajes.isEmpty()) {
            // The chosen name is looked up again among the present printers, ignoring case and
            // outer blanks. When it is no longer there, the printer already set stays in force.
            if (cboImpresoras->currentIndex() >= 0) {
                const QString elegida =
                    runtime::uCase(runtime::trim(cboImpresoras->currentData().toString()));
                for (const QString &nombre : platform::printers::printerNames())
                    if (runtime::uCase(runtime::trim(nombre)) == elegida) {
                        impresora.setPrinterName(nombre);
                        break;
                    }
            }
            impresora.setFont(QStringLiteral("Courier New"), 8.25, false);
            impresora.setDocumentName(windowTitle());
            // The first line the printer refuses ends the loop, and the job is then abandoned
            // instead of being sent incomplete.
            bool correcto = true;
            for (const QString &l : colMensajes)
                if (!(correcto = impresora.printLine(l)))
                    break;
            if (correcto)
                impresora.endDoc();
            else
                impresora.abandonDoc();
        }
    } catch (...) {
        // An exception drops the open job too, and goes no further, so the wait cursor is taken
        // off below in every case.
        impresora.abandonDoc();
    }
    QApplication::restoreOverrideCursor();
}

void F_MOSTRAR::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // Until Form_Load has recorded the sizes there is nothing to measure from.
    if (!m_booCargado || m_ventana.isEmpty())
        return;
    // The differences are taken from the recorded size, not from the last one, so repeated
    // resizing adds up no error. A window recorded 400 wide and now 1000 gives dw 600, and a combo
    // recorded 340 wide becomes 940.
    const int dw = width() - m_ventana.width();
    const int dh = height() - m_ventana.height();
    const QSize f(m_frame.width() + dw, m_frame.height() + dh);
    const QSize l(m_lista.width() + dw, m_lista.height() + dh);
    // A window shrunk so far that the frame or the list would get a negative size leaves the
    // layout as it was.
    if (f.width() < 0 || f.height() < 0 || l.width() < 0 || l.height() < 0)
        return;
    fra->resize(f);
    lstMensajes->resize(l);
    txtMensajes->resize(l);
    cboImpresoras->resize(qMax(0, m_intAnchoCombo + dw), cboImpresoras->height());
    // The button keeps its distance from the frame's right edge, so the frame must have its new
    // width by now.
    cmd->move(fra->width() - m_intDistanciaBoton, cmd->y());
}

} // namespace submission
