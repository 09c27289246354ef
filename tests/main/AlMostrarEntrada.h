#pragma once

// A test's action on the next declaration entry window once it is shown.

#include "main/F_DECLARACION110.h"

#include <QApplication>
#include <QEvent>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>

#include <functional>

// Runs act on the next entry window once it is shown: it is a child window, not a modal
// one, so it is met in the list's wait. A window the action leaves open is closed, so that
// a failing check never leaves the list waiting.
class AlMostrarEntrada : public QObject
{
public:
    explicit AlMostrarEntrada(std::function<void(mainprogram::F_DECLARACION110 &)> act)
        : m_act(std::move(act))
    {
        qApp->installEventFilter(this);
    }
    bool hecho() const { return m_hecho; }
    bool abiertaTrasAccion() const { return m_abierta; }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (!m_visto && e->type() == QEvent::Show) {
            if (auto *w = qobject_cast<mainprogram::F_DECLARACION110 *>(o)) {
                m_visto = true;
                qApp->removeEventFilter(this);
                QPointer<mainprogram::F_DECLARACION110> p(w);
                QTimer::singleShot(0, this, [this, p] {
                    if (!p)
                        return;
                    m_act(*p);
                    m_hecho = true;
                    if (p && p->booActivo) {
                        m_abierta = true;
                        if (auto *sub = qobject_cast<QMdiSubWindow *>(p->parentWidget()))
                            sub->close();
                        if (p && p->booActivo)
                            p->close();
                    }
                });
            }
        }
        return false;
    }

private:
    std::function<void(mainprogram::F_DECLARACION110 &)> m_act;
    bool m_visto = false;
    bool m_hecho = false;
    bool m_abierta = false;
};
