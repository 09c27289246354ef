#pragma once

#include <QDialog>
#include <QString>

class QFrame;
class QLabel;

namespace mainprogram {

// Where taxpayers get help: one section on the tax, one on the program, each with
// opening hours, telephone and e-mail. Its texts come from the screen definitions under
// "F_ATTCON" in the language strIdioma.
class F_ATTCON : public QDialog
{
    Q_OBJECT

public:
    explicit F_ATTCON(QWidget *parent = nullptr);

    QString strIdioma = QStringLiteral("C");
    // One row of opening hours per section instead of two.
    bool booModoLV = true;

    static constexpr int kLbl = 12;
    static constexpr int kLblDat = 8;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Form_Load();

    QLabel *Lbl[kLbl];
    QLabel *LblDat[kLblDat];
    QFrame *Line1[3];
    bool m_booCargado = false;
};

} // namespace mainprogram
