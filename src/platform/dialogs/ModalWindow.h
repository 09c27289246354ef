#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QPushButton;

namespace platform {

// The title of the window `w` belongs to (its parent's window, else the active one), without
// the "[...]" a main window's title bar adds for its maximised child; else the application's.
// A window without a caption of its own takes it, so that a title bar never shows the
// executable's name.
QString programWindowTitle(const QWidget *w);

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
    // Where the window goes when it first shows, after its load.
    enum class Centring { None, Parent, Screen };

    ModalWindow(const QString &name, QWidget *parent, Qt::WindowFlags flags = {});

    // Runs once, before the window first shows.
    virtual void Form_Load() {}
    // A click on the command button of that index.
    virtual void cmd_Click([[maybe_unused]] int index) {}
    // The command button of that index: object name "cmd_<index>", dynamic property
    // "index", no default on focus; its click calls cmd_Click(index). With takeFocus the
    // button first takes the focus, so that the leaving step of the box that had it runs
    // first also when an access key or Enter clicks it.
    QPushButton *commandButton(int index, bool takeFocus = false);
    // The same for a button of the array `array` under parent: object name
    // "<array>_<index>"; its click calls onClick(index).
    QPushButton *arrayButton(const QString &array, int index, QWidget *parent,
                             std::function<void(int)> onClick, bool takeFocus = false);
    bool booEuskera() const { return strIdioma == QLatin1String("E"); }
    // Centred on the parent's window (when there is a parent) or on the screen at first show.
    void setCentring(Centring centring) { m_centrado = centring; }

    void showEvent(QShowEvent *event) override;

private:
    bool m_booCargado = false;
    Centring m_centrado = Centring::None;
};

} // namespace platform
