#pragma once

#include "platform/dialogs/ModalWindow.h"
#include "runtime/Collection.h"

#include <QPoint>
#include <QSize>
#include <QString>

class QFrame;
class QListWidget;
class QPushButton;

namespace mainprogram {

// A ticked check-list of the declarants found in another program's database.
class F_ELEGIR_DECLARANTES : public platform::ModalWindow
{
    Q_OBJECT

public:
    explicit F_ELEGIR_DECLARANTES(QWidget *parent = nullptr);

    // Rows: item 1 the NIF, item 2 the name.
    runtime::CollectionPtr colNifs = runtime::newCollection();
    // One collection per ticked line, holding its NIF.
    runtime::CollectionPtr colNifsSeleccionados = runtime::newCollection();
    bool booAceptado = false;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void Form_Load() override;
    void Cmd_Click(int index);

    QFrame *Fra;
    QListWidget *LstElegir;
    QPushButton *Cmd[3];
    // Sizes and positions as they were at load; empty before it.
    QSize m_Ventana;
    QSize m_Lista;
    QSize m_Marco;
    int m_Izquierda[3] = {0, 0, 0};
    int m_Arriba = 0;
};

} // namespace mainprogram
