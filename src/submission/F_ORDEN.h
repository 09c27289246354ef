#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QListWidget;
class QPushButton;

namespace submission {

class clsGesPresentacion;

// Chooses the columns that order the declaration list: the columns that may still be
// added and the current order, first key first. Every move changes the manager's order at
// once; there is no cancel.
class F_ORDEN : public QDialog
{
    Q_OBJECT

public:
    explicit F_ORDEN(QWidget *parent = nullptr);

    clsGesPresentacion *objGesPresentacion = nullptr; // borrowed
    bool booDatosModificados = false;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Form_Load();
    void CargarListaDisponibles();
    void CargarListaOrden();
    bool booCampoOrdenado(const QString &p_strNombre) const;
    void cmd_Click(int p_intIndice);

    QFrame *Fra;
    QLabel *lbl[2];
    QListWidget *lst[2];
    QPushButton *cmd[4];
    QPushButton *cmdSalir;
};

} // namespace submission
