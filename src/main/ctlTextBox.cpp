#include "main/ctlTextBox.h"

#include "common/KOV_FOR.h"
#include "runtime/Strings.h"
#include "runtime/Variant.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <cmath>

namespace mainprogram {

namespace {

constexpr int kAzul = 0xFF0000; // blue-green-red
constexpr int kBlanco = 0xFFFFFF;
constexpr int kNegro = 0x000000;

QColor color(int bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

const QString kFormatos[] = {QStringLiteral("FECHA"),   QStringLiteral("HORA"),
                             QStringLiteral("TEXTO"),   QStringLiteral("NUMERO"),
                             QStringLiteral("IMPORTE"), QStringLiteral("CODIGO")};

// The character code of a key as the original's filter saw it; -1 for keys that carry no
// character (arrows, Delete, function keys) and pass untouched.
int codigoTecla(const QKeyEvent &e)
{
    switch (e.key()) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Escape:
        return -1;
    default:
        break;
    }
    if (e.matches(QKeySequence::Copy))
        return 3;
    if (e.matches(QKeySequence::Paste))
        return 22;
    if (e.matches(QKeySequence::Cut))
        return 24;
    if ((e.modifiers() & Qt::ControlModifier) && e.key() >= Qt::Key_A && e.key() <= Qt::Key_Z)
        return e.key() - Qt::Key_A + 1;
    const QString t = e.text();
    if (t.isEmpty())
        return -1;
    return t.at(0).unicode();
}

} // namespace

// The inner box: sees every key, paste, drop and composed character before the line edit.
class CajaInterna : public QLineEdit
{
public:
    explicit CajaInterna(ctlTextBox *owner) : QLineEdit(owner), m_owner(owner) {}

protected:
    void keyPressEvent(QKeyEvent *e) override
    {
        const int codigo = codigoTecla(*e);
        if (codigo < 0) {
            QLineEdit::keyPressEvent(e);
            return;
        }
        QChar c = codigo < 32 ? QChar(codigo) : e->text().at(0);
        if (!m_owner->booFiltrarTecla(codigo, c)) {
            e->accept();
            return;
        }
        if (codigo == 22) {
            m_owner->pegar(QGuiApplication::clipboard()->text());
            e->accept();
            return;
        }
        if (codigo >= 32 && c != e->text().at(0)) {
            QKeyEvent cambiada(e->type(), e->key(), e->modifiers(), QString(c), e->isAutoRepeat(),
                               ushort(e->count()));
            QLineEdit::keyPressEvent(&cambiada);
            e->accept();
            return;
        }
        QLineEdit::keyPressEvent(e);
    }

    void inputMethodEvent(QInputMethodEvent *e) override
    {
        if (e->commitString().isEmpty()) {
            QLineEdit::inputMethodEvent(e);
            return;
        }
        QInputMethodEvent filtrado(e->preeditString(), e->attributes());
        filtrado.setCommitString(m_owner->strFiltrarPegado(e->commitString()),
                                 e->replacementStart(), e->replacementLength());
        QLineEdit::inputMethodEvent(&filtrado);
    }

    void contextMenuEvent(QContextMenuEvent *e) override
    {
        QMenu *menu = createStandardContextMenu();
        if (QAction *pegar = menu->findChild<QAction *>(QStringLiteral("edit-paste"))) {
            pegar->disconnect();
            connect(pegar, &QAction::triggered, this,
                    [this] { m_owner->pegar(QGuiApplication::clipboard()->text()); });
        }
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(e->globalPos());
    }

    void dropEvent(QDropEvent *e) override
    {
        if (!e->mimeData()->hasText()) {
            e->ignore();
            return;
        }
        QMimeData datos;
        datos.setText(m_owner->strFiltrarPegado(e->mimeData()->text()));
        QDropEvent filtrado(e->position(), e->possibleActions(), &datos, e->buttons(),
                            e->modifiers(), e->type());
        filtrado.setDropAction(e->dropAction());
        QLineEdit::dropEvent(&filtrado);
        e->setDropAction(filtrado.dropAction());
        e->setAccepted(filtrado.isAccepted());
    }

    void mouseReleaseEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
            if (!isReadOnly())
                m_owner->pegar(QGuiApplication::clipboard()->text(QClipboard::Selection));
            e->accept();
            return;
        }
        QLineEdit::mouseReleaseEvent(e);
    }

    void focusInEvent(QFocusEvent *e) override
    {
        QLineEdit::focusInEvent(e);
        m_owner->alRecibirFoco();
    }

    void focusOutEvent(QFocusEvent *e) override
    {
        QLineEdit::focusOutEvent(e);
        if (e->reason() != Qt::PopupFocusReason)
            m_owner->alPerderFoco();
    }

private:
    ctlTextBox *m_owner;
};

ctlTextBox::ctlTextBox(QWidget *parent) : QFrame(parent), m_caja(new CajaInterna(this))
{
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(m_caja);
    m_caja->setFrame(false);
    m_caja->setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(m_caja);
    setFocusPolicy(Qt::StrongFocus);
    aplicarColores(kBlanco, kNegro);
    connect(m_caja, &QLineEdit::textChanged, this, [this] { Q_EMIT Change(); });
}

QLineEdit *ctlTextBox::cajaInterna() const
{
    return m_caja;
}

void ctlTextBox::setStrFormato(const QString &p_strFormato)
{
    const QString f = runtime::uCase(runtime::trim(p_strFormato));
    m_strFormato = QStringLiteral("TEXTO");
    for (const QString &k : kFormatos)
        if (f == k)
            m_strFormato = k;
}

void ctlTextBox::setStrCodigo(const QString &p_strCodigo)
{
    m_strCodigo = runtime::uCase(runtime::trim(p_strCodigo));
}

int ctlTextBox::lngCodigo() const
{
    try {
        return runtime::Variant(runtime::val(m_strCodigo)).toLong();
    } catch (const std::exception &) {
        return 0;
    }
}

QString ctlTextBox::Text() const
{
    return runtime::trim(m_caja->text());
}

void ctlTextBox::setText(const QString &p_strTexto)
{
    m_caja->setText(runtime::trim(p_strTexto));
}

void ctlTextBox::setLngMaxLength(int p_lngMaxLength)
{
    m_lngMaxLength = p_lngMaxLength;
}

QString ctlTextBox::strToolTipText() const
{
    return m_caja->toolTip();
}

void ctlTextBox::setStrToolTipText(const QString &p_strTexto)
{
    m_caja->setToolTip(p_strTexto);
}

void ctlTextBox::setIntAlineacion(int p_intAlineacion)
{
    m_intAlineacion = p_intAlineacion;
    m_caja->setAlignment((p_intAlineacion == 1   ? Qt::AlignRight
                          : p_intAlineacion == 2 ? Qt::AlignHCenter
                                                 : Qt::AlignLeft) |
                         Qt::AlignVCenter);
}

bool ctlTextBox::Enabled() const
{
    return m_caja->isEnabled();
}

void ctlTextBox::setEnabledBox(bool p_booEnabled)
{
    m_caja->setEnabled(p_booEnabled);
    setLngBackColor(kBlanco);
}

void ctlTextBox::setLngBackColor(int p_lngColor)
{
    aplicarColores(p_lngColor, m_lngForeColor);
}

void ctlTextBox::aplicarColores(int p_lngFondo, int p_lngTexto)
{
    m_lngBackColor = p_lngFondo;
    m_lngForeColor = p_lngTexto;
    QPalette p = m_caja->palette();
    // Every group, so that the pale yellow of a disabled box shows.
    p.setColor(QPalette::All, QPalette::Base, color(p_lngFondo));
    p.setColor(QPalette::Active, QPalette::Text, color(p_lngTexto));
    p.setColor(QPalette::Inactive, QPalette::Text, color(p_lngTexto));
    m_caja->setPalette(p);
}

bool ctlTextBox::booTabStop() const
{
    return m_caja->focusPolicy() & Qt::TabFocus;
}

void ctlTextBox::setBooTabStop(bool p_booTabStop)
{
    m_caja->setFocusPolicy(p_booTabStop ? Qt::StrongFocus : Qt::ClickFocus);
}

QString ctlTextBox::strCaracteresAceptados() const
{
    const QString digitos = QStringLiteral("0123456789");
    if (m_strFormato == QLatin1String("NUMERO") || m_strFormato == QLatin1String("IMPORTE"))
        return digitos + QStringLiteral(",.") + (booSigno ? QStringLiteral("-") : QString());
    if (m_strFormato == QLatin1String("CODIGO"))
        return digitos;
    if (m_strFormato != QLatin1String("TEXTO") || booCualquierCaracter)
        return QString();
    QString r;
    if (booDigitos)
        r += digitos;
    if (booAlfabeticos) {
        const QString letras = QStringLiteral("ABCDEFGHIJKLMNÑOPQRSTUVWXYZ");
        r += letras + letras.toLower();
    }
    if (booEspacios)
        r += QLatin1Char(' ');
    return r + strOtrosCaracteres;
}

bool ctlTextBox::booCajaLlena() const
{
    // A length of 0 sets no limit.
    return m_lngMaxLength > 0 && m_caja->text().size() >= m_lngMaxLength &&
           !m_caja->hasSelectedText();
}

bool ctlTextBox::booFiltrarTecla(int p_lngCodigo, QChar &p_Caracter) const
{
    if (p_lngCodigo == 8 || p_lngCodigo == 9)
        return true;
    if (p_lngCodigo < 127) {
        if (QStringLiteral("<>[]'\"|").contains(p_Caracter) || p_lngCodigo == 10 ||
            p_lngCodigo == 13)
            return false;
    } else if (p_Caracter != QChar(0xF1) && p_Caracter != QChar(0xD1)) {
        return false;
    }
    if (booCajaLlena())
        return false;
    if (m_strFormato == QLatin1String("TEXTO") && booMayusculas)
        p_Caracter = p_Caracter.toUpper();
    const QString aceptados = strCaracteresAceptados();
    if (!aceptados.isEmpty() && !aceptados.contains(p_Caracter))
        return false;
    if (strProhibidos.contains(p_Caracter))
        return false;
    return true;
}

QString ctlTextBox::strFiltrarPegado(const QString &p_strTexto) const
{
    const QString actual = m_caja->text();
    int libres = m_lngMaxLength > 0
                     ? m_lngMaxLength - int(actual.size()) + int(m_caja->selectedText().size())
                     : int(p_strTexto.size());
    QString r;
    for (QChar c : p_strTexto) {
        if (libres <= 0)
            break;
        const int codigo = c.unicode();
        // Control characters (line ends, tabs) of pasted text are left out.
        if (codigo < 32)
            continue;
        if (codigo < 127) {
            if (QStringLiteral("<>[]'\"|").contains(c))
                continue;
        } else if (c != QChar(0xF1) && c != QChar(0xD1)) {
            continue;
        }
        if (m_strFormato == QLatin1String("TEXTO") && booMayusculas)
            c = c.toUpper();
        const QString aceptados = strCaracteresAceptados();
        if ((!aceptados.isEmpty() && !aceptados.contains(c)) || strProhibidos.contains(c))
            continue;
        r += c;
        --libres;
    }
    return r;
}

void ctlTextBox::pegar(const QString &p_strTexto)
{
    const QString t = strFiltrarPegado(p_strTexto);
    if (!t.isEmpty() || m_caja->hasSelectedText())
        m_caja->insert(t);
}

void ctlTextBox::alRecibirFoco()
{
    strValorGotFocus = m_caja->text();
    m_caja->selectAll();
    aplicarColores(kAzul, kBlanco);
    Q_EMIT GotFocus();
}

void ctlTextBox::alPerderFoco()
{
    m_caja->deselect();
    m_caja->setCursorPosition(0);
    aplicarColores(kBlanco, kNegro);
    const QString texto = runtime::trim(m_caja->text());
    if ((m_strFormato == QLatin1String("IMPORTE") || m_strFormato == QLatin1String("NUMERO")) &&
        !texto.isEmpty()) {
        QString signo, enteros, decimales;
        common::KOV_FOR::voidTrocearNumero(texto, signo, enteros, decimales);
        const int n = lngNumeroMaximoDigitos - lngDecimales;
        // Too many integer digits stay as typed: the declaration checks report the amount
        // as too large instead of its leading digits going silently.
        if (n > 0 && enteros.size() <= n && decimales.size() > qMax(0, lngDecimales)) {
            decimales = decimales.left(qMax(0, lngDecimales));
            if (enteros.isEmpty())
                enteros = QStringLiteral("0");
            m_caja->setText(signo + enteros +
                            (decimales.isEmpty() ? QString() : QLatin1Char(',') + decimales));
        }
    }
    Q_EMIT LostFocus();
}

void ctlTextBox::Enfocar()
{
    m_caja->setFocus(Qt::OtherFocusReason);
    alRecibirFoco();
    QCoreApplication::processEvents();
}

} // namespace mainprogram
