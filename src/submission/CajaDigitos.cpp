/*
 * Limits a QLineEdit to digits with two helpers owned by the box: an event filter that drops
 * unwanted keys and recolours the box on focus changes, and a validator for text that arrives
 * without typing.
 */
#include "submission/CajaDigitos.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTimer>

namespace submission {

void CajaDigitos::aplicar(QLineEdit *p_Txt)
{
    p_Txt->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), p_Txt));
    p_Txt->installEventFilter(new CajaDigitos(p_Txt));
}

bool CajaDigitos::eventFilter(QObject *watched, QEvent *event)
{
    auto *txt = qobject_cast<QLineEdit *>(watched);
    if (!txt)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto *k = static_cast<QKeyEvent *>(event);
        if (k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Tab ||
            k->key() == Qt::Key_Backtab || k->key() == Qt::Key_Escape)
            return false; // Esc goes on to the window, which cancels
        if (k->matches(QKeySequence::Paste))
            return false; // the validator refuses what is not digits
        const QString t = k->text();
        // True swallows the key. Keys without text, such as the arrows, are swallowed too.
        return !(t.size() == 1 && t.at(0) >= QLatin1Char('0') && t.at(0) <= QLatin1Char('9'));
    }
    case QEvent::FocusIn: {
        QPalette p = txt->palette();
        p.setColor(QPalette::Base, QColor(0, 0, 255));
        p.setColor(QPalette::Text, Qt::white);
        txt->setPalette(p);
        // Delayed until the current event is finished, since the mouse click that gives the focus
        // would otherwise clear the selection. With txt as context, nothing runs if the box is
        // destroyed first.
        QTimer::singleShot(0, txt, [txt] { txt->selectAll(); });
        return false;
    }
    case QEvent::FocusOut: {
        txt->deselect();
        txt->setCursorPosition(0);
        QPalette p = txt->palette();
        p.setColor(QPalette::Base, Qt::white);
        p.setColor(QPalette::Text, Qt::black);
        txt->setPalette(p);
        return false;
    }
    default:
        return false;
    }
}

} // namespace submission
