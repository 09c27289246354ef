#pragma once

#include "platform/dialogs/ModalWindow.h"

#include <QString>

class QGroupBox;
class QLabel;
class QPushButton;

namespace mainprogram {

class ctlTextBox;

// The change of a declarant's NIF: the new number is checked (valid, of the old one's
// kind, not in use) and the declarant's person, declarant and declaration rows all move to
// it in one transaction.
class F_NIF : public platform::ModalWindow
{
    Q_OBJECT

public:
    explicit F_NIF(QWidget *parent = nullptr);

    // On entry the current NIF; on exit the new one after a change, "" otherwise.
    QString strNif;
    bool booModificado = false;
    QString strNombre;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Form_Load() override;
    void Cmd_Click(int index);
    void Txt_LostFocus();
    bool booValidarNif(const QString &p_strNuevo, const QString &p_strViejo);
    bool booActualizarNif(const QString &p_strNuevo, const QString &p_strViejo);
    bool booExisteNif(const QString &p_strNif);
    void mensaje(const QString &p_strGrupo, int p_lngNumero);

    QGroupBox *fra;
    QLabel *Lbl[2];
    ctlTextBox *Txt;
    QPushButton *Cmd[2];
    QString m_strNifViejo;
};

} // namespace mainprogram
