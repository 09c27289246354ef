#pragma once

#include "main/VentanaLista.h"
#include "main/clsDeclaracion.h"

#include <cstdint>

class QPushButton;

namespace screens {
class FlexGrid;
}

namespace mainprogram {

// The declarations of one declarant, a child of the main window: new, modify, delete, the
// change of period under exclusive access to the data database, and back to the declarant
// list. The declarant list holds the declarant's lock while this window is open.
class F_DECLARACION_LISTA : public VentanaLista
{
    Q_OBJECT

public:
    // Datos: the declarant under "DECLARANTE", an empty declaration under "DEC110".
    explicit F_DECLARACION_LISTA(QWidget *parent = nullptr);
    ~F_DECLARACION_LISTA() override;

    static constexpr int kCmd = 5;

    // True while a command runs (an entry window open, a modal window shown).
    bool booOcupado() const override { return m_booOcupado; }
    // Back to the declarant list, as its exit does: the declarant may be gone, and its
    // lock with it.
    void DatosCambiados() override;

private:
    void Form_Load() override;
    void RefrescarLista(int32_t p_lngEjercicio, const QString &p_strPeriodo);
    void Cmd_Click(int index) override;
    // The stages of the commands on a declaration: new, modify, delete, change of period.
    struct Trabajo;
    bool booLeerSeleccion(Trabajo &t);
    bool booPeriodoNuevo(Trabajo &t);
    // The period window in change mode on the data database opened exclusively; the
    // shared connection is restored after it, or the program ends.
    bool booCambiarPeriodo(Trabajo &t);
    void PedirPeriodo(Trabajo &t);
    bool booEditar(Trabajo &t);
    bool booBorrar(Trabajo &t);
    runtime::CollectionPtr declarante() const;
    bool booFilaSeleccionada(runtime::CollectionPtr &p_Fila) const;
    // Shows the entry window as a maximised child and waits until it unloads.
    void EsperarEntrada(const runtime::CollectionPtr &p_Declaracion, bool p_booAlta,
                        int32_t p_lngContador);

    screens::FlexGrid *grdDeclaraciones;
    QPushButton *Cmd[kCmd];
    clsDeclaracion m_oDeclaracion;
    bool m_booOcupado = false;
};

} // namespace mainprogram
