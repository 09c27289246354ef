#pragma once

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
} // namespace screens

namespace mainprogram {

// What the list windows share, children of the main window: a frame centred in the window
// with the emblem, the title, the declarant's line, the grid and a row of buttons
// "Cmd_<index>"; the window loads once, when it is first shown or when its opener asks.
class VentanaLista : public QWidget
{
    Q_OBJECT

public:
    ~VentanaLista() override;

    QString strIdioma = QStringLiteral("C");
    runtime::CollectionPtr Datos = runtime::newCollection();

    // Loads the window once, in strIdioma.
    void Cargar();
    // True while a command runs; the buttons then leave the focus alone.
    virtual bool booOcupado() const { return false; }
    // Back in front after a child window of its own has gone: maximised and active. A
    // maximised child shown over it puts it back to its normal size, and a child closed
    // without being deleted activates nothing.
    void MostrarDelante();
    // The data under the list changed (a restore, an import): it shows them again.
    virtual void DatosCambiados() {}

protected:
    // p_strNombre the window's name, p_strTitulo its design caption.
    VentanaLista(const QString &p_strNombre, const QString &p_strTitulo, QWidget *parent);

    virtual void Form_Load() = 0;
    virtual void Cmd_Click(int index) = 0;

    // The grid under the declarant's line: a caption row, the one row below it that a
    // load fills from, p_intColumnas columns; a double click modifies (button 1).
    screens::FlexGrid *crearGrid(const QString &p_strNombre, int p_intColumnas);
    // Button p_intIndice of the row, at p_intIzquierda twips, p_intAncho wide. An access key
    // leaves the focus where it was: the button takes it first, so a box's leaving step
    // runs before the command.
    QPushButton *crearBoton(int p_intIndice, const QString &p_strTexto, int p_intIzquierda,
                            int p_intAncho);

    // The row of the grid's data that is selected; null when none is.
    runtime::CollectionPtr filaSeleccionada() const;

    // Closes the window, and its child frame with it.
    void Descargar();

    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

    QFrame *Fra;
    QLabel *imgEscudo;
    QLabel *lblTitulo;
    QLabel *lblDat;
    std::unique_ptr<screens::clsControladorGrid> m_Grid;

private:
    QPushButton *m_Boton = nullptr;
    bool m_booCargado = false;
};

} // namespace mainprogram
