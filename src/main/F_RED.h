#pragma once

#include "platform/dialogs/ModalWindow.h"

class QRadioButton;
class QPushButton;

namespace mainprogram {

// Asks whether the installation is for this workstation alone or shared on a network
// folder. Closed without "Continuar", the answer counts as local.
class F_RED : public platform::ModalWindow
{
    Q_OBJECT

public:
    explicit F_RED(QWidget *parent = nullptr);

    bool booRed = false;

private:
    void Cmd_Click();

    QRadioButton *optRed[2];
    QPushButton *Cmd;
};

} // namespace mainprogram
