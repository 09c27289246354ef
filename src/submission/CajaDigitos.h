#pragma once

#include <QObject>

class QLineEdit;

namespace submission {

// Makes a text box take digits only: typed characters other than digits, Backspace and
// Tab are discarded, a pasted text with anything but digits is refused; the box shows
// its text selected on blue while it has the focus.
class CajaDigitos : public QObject
{
    Q_OBJECT

public:
    static void aplicar(QLineEdit *p_Txt);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
};

} // namespace submission
