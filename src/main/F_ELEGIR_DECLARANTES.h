#pragma once

#include "runtime/Collection.h"

#include <QDialog>
#include <QPoint>
#include <QSize>
#include <QString>

class QFrame;
class QListWidget;
class QPushButton;

namespace mainprogram {

// A ticked check-list of the declarants found in another program's database.
class F_ELEGIR_DECLARANTES : public QDialog
{
    Q_OBJECT

public:
    explicit F_ELEGIR_DECLARANTES(QWidget *parent = nullptr);

    // Rows: item 1 the NIF, item 2 the name.
    runtime::CollectionPtr colNifs = runtime::newCollection();
    // One collection per ticked line, holding its NIF.
    runtime::CollectionPtr colNifsSeleccionados = runtime::newCollection();
    QString strIdioma = QStringLiteral("C");
    bool booAceptado = false;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void Form_Load();
    void Cmd_Click(int index);

    QFrame *Fra;
    QListWidget *LstElegir;
    QPushButton *Cmd[3];
    bool m_booCargado = false;
    // Sizes and positions as they were at load.
    QSize m_Ventana;
    QSize m_Lista;
    QSize m_Marco;
    int m_Izquierda[3] = {0, 0, 0};
    int m_Arriba = 0;
};

} // namespace mainprogram
