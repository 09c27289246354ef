#pragma once

#include "platform/dialogs/ModalWindow.h"

#include <QString>

class QFrame;
class QLabel;

namespace mainprogram {

// Where taxpayers get help: one section on the tax, one on the program, each with
// opening hours, telephone and e-mail. Its texts come from the screen definitions under
// "F_ATTCON" in the language strIdioma.
class F_ATTCON : public platform::ModalWindow
{
    Q_OBJECT

public:
    explicit F_ATTCON(QWidget *parent = nullptr);

    // One row of opening hours per section instead of two.
    bool booModoLV = true;

    static constexpr int kLbl = 12;
    static constexpr int kLblDat = 8;

private:
    void Form_Load() override;

    QLabel *Lbl[kLbl];
    QLabel *LblDat[kLblDat];
    QFrame *Line1[3];
};

} // namespace mainprogram
