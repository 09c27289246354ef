#pragma once

// Captions a person would see cut or run together: every visible label, button, check box,
// radio button and frame title of a window shows its whole text in its own rectangle, no
// caption's text runs into another's, and the title fits the window's title bar.

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QString>
#include <QStringList>
#include <QStyle>
#include <QTest>
#include <QWidget>

namespace testsupport {

// The "idioma" column of a data table: Spanish and Basque.
inline void addLanguageRows()
{
    QTest::addColumn<QString>("idioma");
    QTest::newRow("C") << "C";
    QTest::newRow("E") << "E";
}

namespace detail {

inline QString shown(QString text)
{
    // An access key's "&" draws no letter; "&&" draws one.
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

inline QString nameOf(const QWidget *w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                     : w->objectName();
}

// Where a caption's text is drawn, in the window's coordinates (empty when it has none).
inline QRect textRect(const QWidget *window, const QWidget *w)
{
    QString text;
    int left = 0;
    Qt::Alignment align = Qt::AlignLeft;
    if (auto *l = qobject_cast<const QLabel *>(w)) {
        if (l->wordWrap() || l->textFormat() == Qt::RichText || l->text().contains('<'))
            return {};
        text = shown(l->text());
        align = l->alignment();
        left = l->contentsRect().left() + l->margin() + qMax(0, l->indent());
    } else if (qobject_cast<const QCheckBox *>(w) || qobject_cast<const QRadioButton *>(w)) {
        // The text follows the indicator.
        text = shown(static_cast<const QAbstractButton *>(w)->text());
        left = qMax(0, w->sizeHint().width() - QFontMetrics(w->font()).horizontalAdvance(text));
    } else {
        return {};
    }
    const QFontMetrics fm(w->font());
    const int advance = fm.horizontalAdvance(text);
    if (text.trimmed().isEmpty())
        return {};
    int x = left;
    if (align & Qt::AlignRight)
        x = w->contentsRect().right() - advance;
    else if (align & Qt::AlignHCenter)
        x = (w->width() - advance) / 2;
    // The line of text itself, where the alignment puts it.
    int y = (w->height() - fm.height()) / 2;
    if (align & Qt::AlignTop)
        y = w->contentsRect().top();
    else if (align & Qt::AlignBottom)
        y = w->contentsRect().bottom() - fm.height();
    const QPoint origin = w->mapTo(window, QPoint(x, y));
    return QRect(origin.x(), origin.y(), qMin(advance, w->width() - x), fm.height());
}

} // namespace detail

// What is cut or runs together, one line each; empty when every caption shows whole.
inline QStringList cutCaptions(QWidget *window)
{
    QStringList found;
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    QList<QPair<QWidget *, QRect>> texts;
    for (QWidget *w : widgets) {
        if (!w->isVisibleTo(window))
            continue;
        const QFontMetrics fm(w->font());
        if (auto *l = qobject_cast<QLabel *>(w)) {
            const QString t = detail::shown(l->text());
            if (t.trimmed().isEmpty() || l->textFormat() == Qt::RichText || t.contains('<'))
                continue;
            if (l->wordWrap()) {
                if (l->heightForWidth(l->width()) > l->height())
                    found << detail::nameOf(l) + ": \"" + t + "\" needs more lines";
            } else {
                const int room = l->contentsRect().width() - 2 * l->margin() - qMax(0, l->indent());
                if (fm.horizontalAdvance(t) > room)
                    found << detail::nameOf(l) + ": \"" + t + "\" cut";
            }
        } else if (qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w)) {
            auto *b = static_cast<QAbstractButton *>(w);
            if (!detail::shown(b->text()).trimmed().isEmpty() && b->sizeHint().width() > b->width())
                found << detail::nameOf(b) + ": \"" + detail::shown(b->text()) + "\" cut";
        } else if (auto *p = qobject_cast<QPushButton *>(w)) {
            const QString t = detail::shown(p->text());
            // The button's frame and a little air around each line.
            const QStringList lines = t.split(QLatin1Char('\n'));
            int widest = 0;
            for (const QString &line : lines)
                widest = qMax(widest, fm.horizontalAdvance(line));
            if (!t.trimmed().isEmpty() &&
                (widest + 8 > p->width() || int(lines.size()) * fm.height() + 4 > p->height()))
                found << detail::nameOf(p) + ": \"" + t + "\" cramped";
        } else if (auto *g = qobject_cast<QGroupBox *>(w)) {
            const QString t = detail::shown(g->title());
            if (!t.trimmed().isEmpty() && fm.horizontalAdvance(t) + 8 > g->width())
                found << detail::nameOf(g) + ": \"" + t + "\" cut";
        }
        const QRect r = detail::textRect(window, w);
        if (!r.isEmpty())
            texts.append({w, r});
    }
    for (int i = 0; i < texts.size(); ++i)
        for (int j = i + 1; j < texts.size(); ++j) {
            // About a blank between two texts at least.
            const QRect a = texts[i].second.adjusted(-3, 0, 3, 0);
            if (a.intersects(texts[j].second))
                found << detail::nameOf(texts[i].first) + " runs into " +
                             detail::nameOf(texts[j].first);
        }
    // The window manager's title bar draws its bold letter about a tenth wider than the
    // window's own; its icon, buttons and borders take about 110 pixels.
    QFont bold = window->font();
    bold.setBold(true);
    const QString title = window->windowTitle();
    if (window->isWindow() && !title.isEmpty() &&
        QFontMetrics(bold).horizontalAdvance(title) * 11 / 10 + 110 > window->width())
        found << QStringLiteral("title \"") + title + QStringLiteral("\" longer than the window");
    return found;
}

#define QZ_VERIFY_CAPTIONS(window)                                                                 \
    do {                                                                                           \
        const QStringList cut_ = testsupport::cutCaptions(window);                                 \
        QVERIFY2(cut_.isEmpty(), qPrintable(cut_.join(QLatin1Char('\n'))));                        \
    } while (false)

// QZ_CAPTURA=<folder>: the window as the screen shows it, title bar included, to look at.
inline void saveShot(QWidget *window, const QString &name)
{
    const QString folder = qEnvironmentVariable("QZ_CAPTURA");
    if (folder.isEmpty())
        return;
    QTest::qWait(200);
    const QRect frame = window->frameGeometry();
    QScreen *screen = window->screen();
    const QPixmap shot =
        screen ? screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
               : window->grab();
    shot.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace testsupport
