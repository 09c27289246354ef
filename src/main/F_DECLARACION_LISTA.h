#pragma once

#include "main/clsDeclaracion.h"
#include "runtime/Collection.h"

#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>

class QEventLoop;
class QFrame;
class QLabel;
class QPushButton;

namespace screens {
class FlexGrid;
class clsControladorGrid;
}

namespace mainprogram {

// The declarations of one declarant, a child of the main window: new, modify, delete, the
// change of period under exclusive access to the data database, and back to the declarant
// list. The declarant list holds the declarant's lock while this window is open.
class F_DECLARACION_LISTA : public QWidget
{
    Q_OBJECT

public:
    explicit F_DECLARACION_LISTA(QWidget *parent = nullptr);
    ~F_DECLARACION_LISTA() override;

    QString strIdioma = QStringLiteral("C");
    // The declarant under "DECLARANTE", an empty declaration under "DEC110".
    runtime::CollectionPtr Datos = runtime::newCollection();

    static constexpr int kCmd = 5;

    // True while a command runs (an entry window open, a modal window shown).
    bool booOcupado() const { return m_booOcupado; }
    // Loads the window once: its texts in strIdioma, the declarant, the grid. Showing it
    // loads it too; the opener loads it first when it places it in a frame, whose caption
    // the screen texts would not reach.
    void Cargar();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void Form_Load();
    void RefrescarLista(int32_t p_lngEjercicio, const QString &p_strPeriodo);
    void Cmd_Click(int index);
    runtime::CollectionPtr declarante() const;
    bool booFilaSeleccionada(runtime::CollectionPtr &p_Fila) const;
    // Shows the entry window as a maximised child and waits until it unloads.
    void EsperarEntrada(const runtime::CollectionPtr &p_Declaracion, bool p_booAlta,
                        int32_t p_lngContador);
    // The period window in change mode on the data database opened exclusively; the
    // shared connection is restored after it, or the program ends.
    void CambiarPeriodo(int32_t &p_lngEjercicio, QString &p_strPeriodo, int32_t p_lngContador,
                        const QString &p_strNif, bool p_booGranEmpresa);
    void Descargar();

    QFrame *Fra;
    QLabel *lblTitulo;
    QLabel *lblDat;
    QLabel *imgEscudo;
    screens::FlexGrid *grdDeclaraciones;
    QPushButton *Cmd[kCmd];
    std::unique_ptr<screens::clsControladorGrid> m_Grid;
    clsDeclaracion m_oDeclaracion;
    bool m_booCargado = false;
    bool m_booOcupado = false;
};

} // namespace mainprogram
