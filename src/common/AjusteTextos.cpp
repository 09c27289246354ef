#include "common/AjusteTextos.h"

#include "platform/dialogs/TitleBar.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

namespace common::AjusteTextos {

namespace {

constexpr double kMenorLetra = 6;
constexpr int kBlanco = 5; // pixels between two captions of a row

QString visible(QString texto)
{
    texto.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    texto.remove(QLatin1Char('&'));
    texto.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return texto;
}

bool esTexto(const QWidget *w)
{
    if (auto *l = qobject_cast<const QLabel *>(w))
        return !l->wordWrap() && l->textFormat() != Qt::RichText && !l->text().contains('<') &&
               !visible(l->text()).trimmed().isEmpty();
    if (qobject_cast<const QCheckBox *>(w) || qobject_cast<const QRadioButton *>(w))
        return !visible(static_cast<const QAbstractButton *>(w)->text()).trimmed().isEmpty();
    return false;
}

// The left edge of the nearest control to the right on the same row, in the parent's
// coordinates; the parent's width when there is none.
int siguiente(const QWidget *w)
{
    const QWidget *padre = w->parentWidget();
    int borde = padre->width();
    const QRect g = w->geometry();
    for (const QObject *o : padre->children()) {
        auto *otro = qobject_cast<const QWidget *>(o);
        if (!otro || otro == w || otro->isWindow() || !otro->isVisibleTo(padre))
            continue;
        // On the row: sharing at least half the height of the lower of the two.
        const QRect h = otro->geometry();
        const int comun = qMin(g.bottom(), h.bottom()) - qMax(g.top(), h.top()) + 1;
        if (h.left() > g.left() && 2 * comun >= qMin(g.height(), h.height()))
            borde = qMin(borde, h.left());
    }
    return borde;
}

// The width the text needs in the widget's current letter.
int necesita(const QWidget *w, const QFont &f)
{
    const int texto = QFontMetrics(f).horizontalAdvance(
        visible(qobject_cast<const QLabel *>(w) ? static_cast<const QLabel *>(w)->text()
                                                : static_cast<const QAbstractButton *>(w)->text()));
    if (auto *l = qobject_cast<const QLabel *>(w))
        return texto + 2 * l->margin() + qMax(0, l->indent()) +
               (l->width() - l->contentsRect().width());
    // Indicator and spacing: what the size hint adds to the text.
    const int resto = w->sizeHint().width() - QFontMetrics(w->font()).horizontalAdvance(visible(
                                                  static_cast<const QAbstractButton *>(w)->text()));
    return texto + resto;
}

void encoger(QWidget *w, int ancho)
{
    QFont f = w->font();
    while (f.pointSizeF() > kMenorLetra && necesita(w, f) > ancho)
        f.setPointSizeF(f.pointSizeF() - 0.5);
    if (f != w->font())
        w->setFont(f);
}

// The lines of a button's text with its frame and a little air around them.
bool cabeEnBoton(const QPushButton *b, const QString &texto, const QFont &f)
{
    const QFontMetrics fm(f);
    const QStringList lineas = visible(texto).split(QLatin1Char('\n'));
    int ancho = 0;
    for (const QString &l : lineas)
        ancho = qMax(ancho, fm.horizontalAdvance(l));
    return ancho + 10 <= b->width() && int(lineas.size()) * fm.height() + 4 <= b->height();
}

} // namespace

void AjustarTextos(QWidget *p_Ventana)
{
    if (!p_Ventana)
        return;
    const auto porPuntos = [](QWidget *w) {
        // A pixel size cannot shrink by points: the same letter by points first.
        if (w->font().pointSizeF() <= 0) {
            QFont f = w->font();
            f.setPointSizeF(QFontInfo(f).pointSizeF());
            w->setFont(f);
        }
    };
    for (QPushButton *b : p_Ventana->findChildren<QPushButton *>()) {
        // A button keeps its size: its text on two lines where it has the height, or in a
        // smaller letter, the largest letter that fits first.
        const QString texto = b->text();
        if (visible(texto).trimmed().isEmpty() || cabeEnBoton(b, texto, b->font()))
            continue;
        QStringList opciones{texto};
        if (!texto.contains(QLatin1Char('\n')))
            for (qsizetype i = texto.indexOf(QLatin1Char(' ')); i > 0;
                 i = texto.indexOf(QLatin1Char(' '), i + 1))
                opciones << texto.left(i) + QLatin1Char('\n') + texto.mid(i + 1);
        porPuntos(b);
        QFont f = b->font();
        bool hecho = false;
        for (; !hecho && f.pointSizeF() >= kMenorLetra; f.setPointSizeF(f.pointSizeF() - 0.5))
            for (const QString &o : opciones)
                if (cabeEnBoton(b, o, f)) {
                    b->setFont(f);
                    b->setText(o);
                    hecho = true;
                    break;
                }
    }
    for (QLabel *l : p_Ventana->findChildren<QLabel *>()) {
        // A text of several lines keeps its box: a smaller letter when its lines do not fit.
        if (!l->wordWrap() || l->text().trimmed().isEmpty() || !l->isVisibleTo(p_Ventana) ||
            l->heightForWidth(l->width()) <= l->height())
            continue;
        porPuntos(l);
        QFont f = l->font();
        while (f.pointSizeF() > kMenorLetra && l->heightForWidth(l->width()) > l->height()) {
            f.setPointSizeF(f.pointSizeF() - 0.5);
            l->setFont(f);
        }
    }
    for (QWidget *w : p_Ventana->findChildren<QWidget *>()) {
        if (!esTexto(w) || !w->isVisibleTo(p_Ventana) || !w->parentWidget())
            continue;
        const int hasta = siguiente(w) - (siguiente(w) == w->parentWidget()->width() ? 2 : kBlanco);
        const int libre = hasta - w->x();
        if (necesita(w, w->font()) <= w->width() && w->width() <= libre)
            continue;
        porPuntos(w);
        // Never past the next caption; a caption that needs it may take the room up to it.
        const int ancho = qMax(1, qMin(libre, qMax(w->width(), necesita(w, w->font()))));
        w->resize(ancho, w->height());
        encoger(w, ancho);
    }
}

int AnchoParaTitulo(const QWidget *p_Ventana)
{
    return p_Ventana ? platform::titleBarWidth(*p_Ventana) : 0;
}

void EnsancharParaTitulo(QWidget *p_Ventana, const Ensanche &p_Cambios)
{
    if (!p_Ventana)
        return;
    const int mas = AnchoParaTitulo(p_Ventana) - p_Ventana->width();
    if (mas <= 0)
        return;
    const int mitad = mas / 2;
    for (QWidget *w : p_Cambios.estirar)
        w->resize(w->width() + mas, w->height());
    for (QWidget *w : p_Cambios.estirarMitad)
        w->resize(w->width() + mitad, w->height());
    for (QWidget *w : p_Cambios.mover)
        w->move(w->x() + mas, w->y());
    for (QWidget *w : p_Cambios.moverMitad)
        w->move(w->x() + mitad, w->y());
    if (p_Ventana->minimumWidth() == p_Ventana->maximumWidth())
        p_Ventana->setFixedWidth(p_Ventana->width() + mas);
    else
        p_Ventana->resize(p_Ventana->width() + mas, p_Ventana->height());
}

} // namespace common::AjusteTextos
