#pragma once

#include <QDialog>
#include <QString>

class QPushButton;

namespace platform {

// The skeleton the modal windows share: a modal dialog under its window name, whose
// Form_Load runs once, when it first shows; the answer (booAceptar), the language of its
// texts ("C" Spanish, "E" Basque) and the command-button array "cmd_<index>".
class ModalWindow : public QDialog
{
    Q_OBJECT

public:
    bool booAceptar = false;
    QString strIdioma = QStringLiteral("C");

protected:
    ModalWindow(const QString &name, QWidget *parent);

    // Runs once, before the window first shows.
    virtual void Form_Load() {}
    // A click on the command button of that index.
    virtual void cmd_Click(int index) {}
    // The command button of that index: object name "cmd_<index>", dynamic property
    // "index", no default on focus; its click calls cmd_Click(index).
    QPushButton *commandButton(int index);
    bool booEuskera() const { return strIdioma == QLatin1String("E"); }

    void showEvent(QShowEvent *event) override;

private:
    bool m_booCargado = false;
};

} // namespace platform
