#pragma once

#include "platform/dialogs/ModalWindow.h"

#include <QString>

class QLineEdit;
class QPushButton;

namespace mainprogram {

// Asks for the network folder of the shared data and makes every missing level of it.
class F_RUTA_BD : public platform::ModalWindow
{
    Q_OBJECT

public:
    explicit F_RUTA_BD(QWidget *parent = nullptr);

    bool booAceptado = false;
    QString strRuta;

private:
    void Cmd_Click(int index);

    QLineEdit *Txt;
    QPushButton *Cmd[3];
};

} // namespace mainprogram
