#pragma once

#include "runtime/Collection.h"

#include <QDialog>
#include <QString>
#include <QVector>

class QFrame;
class QLabel;
class QPushButton;

namespace submission {

// Warning that a payment letter will be generated for the listed declarations, with
// yes, no and yes-to-all. Nothing in the system opens it.
class F_CARTAPAGO : public QDialog
{
    Q_OBJECT

public:
    explicit F_CARTAPAGO(QWidget *parent = nullptr);

    QString strIdioma;
    bool booSiUnica = false;
    // Items: collections whose elements 1 and 2 are a description and an identifier.
    runtime::CollectionPtr colMensajes;
    int intBoton() const { return m_intBoton; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Form_Load();

    QFrame *Fra[2];
    QLabel *Lbl[3];
    QLabel *Image1;
    QPushButton *Cmd[3];
    QVector<QLabel *> LblDescripcion;
    QVector<QLabel *> LblIdentificativo;
    int m_intBoton = -1;
    bool m_booCargado = false;
};

} // namespace submission
