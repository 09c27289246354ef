#pragma once

#include "main/clsDeclarante.h"
#include "runtime/Collection.h"

#include <QString>
#include <QWidget>
#include <memory>

class QFrame;
class QLabel;
class QPushButton;

namespace screens {
class FlexGrid;
class clsControladorGrid;
}

namespace mainprogram {

// The list of every declarant, a child of the main window: new, modify, delete, the
// declarant's declarations, exit and the change of NIF, each on an existing declarant
// under its record lock.
class F_DECLARANTE_LISTA : public QWidget
{
    Q_OBJECT

public:
    explicit F_DECLARANTE_LISTA(QWidget *parent = nullptr);
    ~F_DECLARANTE_LISTA() override;

    QString strIdioma = QStringLiteral("C");
    // The declarant to select, under "DECLARANTE".
    runtime::CollectionPtr Datos = runtime::newCollection();

    static constexpr int kCmd = 6;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void Form_Load();
    void RefrescarLista(const QString &p_strNif);
    void Cmd_Click(int index);
    bool booNifSeleccionado(QString &p_strNif) const;
    void Mensaje(int p_lngNumero);
    void Descargar();

    QFrame *Fra;
    QLabel *lblTitulo;
    QLabel *lblDat;
    QLabel *imgEscudo;
    screens::FlexGrid *grdDeclarantes;
    QPushButton *Cmd[kCmd];
    std::unique_ptr<screens::clsControladorGrid> m_Grid;
    clsDeclarante m_oDeclarante;
    bool m_booCargado = false;
    bool m_booOcupado = false;
};

} // namespace mainprogram
