#include "platform/dialogs/ModalWindow.h"

#include <QPushButton>

namespace platform {

ModalWindow::ModalWindow(const QString &name, QWidget *parent) : QDialog(parent)
{
    setObjectName(name);
    setModal(true);
}

QPushButton *ModalWindow::commandButton(int index)
{
    auto *boton = new QPushButton(this);
    boton->setObjectName(QStringLiteral("cmd_%1").arg(index));
    boton->setProperty("index", index);
    boton->setAutoDefault(false);
    connect(boton, &QPushButton::clicked, this, [this, index] { cmd_Click(index); });
    return boton;
}

void ModalWindow::showEvent(QShowEvent *event)
{
    if (!m_booCargado) {
        m_booCargado = true;
        Form_Load();
    }
    QDialog::showEvent(event);
}

} // namespace platform
