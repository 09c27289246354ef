#pragma once

#include <QDialog>
#include <QString>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace submission {

class InterfazGesPresentacion;

// Choice of payment form: direct debit to the account typed in four parts, or payment
// letter. Aceptar stores the declarant's bank data through the manager's writer and
// closes only when the writer reports success.
class F_CAMBIARFP : public QDialog
{
    Q_OBJECT

public:
    explicit F_CAMBIARFP(QWidget *parent = nullptr);

    QString strEntidad;
    QString strSucursal;
    QString strDC;
    QString strCuenta;
    QString strNif;
    bool booDomiciliacion = false;
    bool BooDeshabilitado = false;
    bool booAceptar = false;
    InterfazGesPresentacion *objGesPresentacion = nullptr;
    QString strIdioma() const;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void Form_Load();
    void PAN_MEM();
    void MEM_PAN();
    bool booValidarDatosBancarios();
    void cmd_Click(int p_intIndice);
    void Opt_Click(int p_intIndice);
    // A payment letter clears the declarant's stored account: asked first when there is one.
    bool booConfirmarBorrarCuenta();

    QFrame *Fra;
    QRadioButton *Opt[2];
    QLabel *Lbl[4];
    QLineEdit *Txt[4];
    QPushButton *cmd[2];
    // The payment data as the window was loaded with them: what a "No" to the question keeps.
    QString m_strCargadas[4];
    bool m_booDomiciliacionCargada = false;
};

} // namespace submission
