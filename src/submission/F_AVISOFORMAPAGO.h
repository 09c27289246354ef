#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

namespace submission {

class InterfazGesPresentacion;

// Tells with which payment form a declaration will be filed; the user accepts, cancels
// or changes it on the spot through F_CAMBIARFP.
class F_AVISOFORMAPAGO : public QDialog
{
    Q_OBJECT

public:
    explicit F_AVISOFORMAPAGO(QWidget *parent = nullptr);

    bool booAceptar = false;
    bool booDomiciliacion = false;
    bool booModificado = false;
    QString strEntidad;
    QString strSucursal;
    QString strDC;
    QString strCuenta;
    QString strNif;
    InterfazGesPresentacion *objGesPresentacion = nullptr;
    QString strIdioma() const;

    // The account as shown: its four parts trimmed, joined by "-".
    QString strLineaCuenta() const;

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    void Form_Load();
    void MEM_PAN();
    void Cmd_Click(int p_intIndice);

    QLabel *Lbl[4];
    QLabel *Image1;
    QPushButton *Cmd[3];
};

} // namespace submission
