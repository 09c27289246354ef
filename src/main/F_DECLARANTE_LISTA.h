#pragma once

#include "main/VentanaLista.h"
#include "main/clsDeclarante.h"

class QPushButton;

namespace screens {
class FlexGrid;
}

namespace mainprogram {

// The list of every declarant, a child of the main window: new, modify, delete, the
// declarant's declarations, exit and the change of NIF, each on an existing declarant
// under its record lock.
class F_DECLARANTE_LISTA : public VentanaLista
{
    Q_OBJECT

public:
    // Datos: the declarant to select, under "DECLARANTE".
    explicit F_DECLARANTE_LISTA(QWidget *parent = nullptr);
    ~F_DECLARANTE_LISTA() override;

    static constexpr int kCmd = 6;

    // Reloads the grid, the selected declarant still selected when it is there.
    void DatosCambiados() override;
    bool booOcupado() const override { return m_booOcupado; }

private:
    void Form_Load() override;
    void RefrescarLista(const QString &p_strNif);
    void Cmd_Click(int index) override;
    bool booNifSeleccionado(QString &p_strNif) const;
    void Mensaje(int p_lngNumero);

    // The buttons, in order; each but new and exit on the selected declarant.
    void Nuevo(const QString &p_strNif);
    void Modificar(const QString &p_strNif);
    void Borrar(const QString &p_strNif);
    void Declaraciones(const QString &p_strNif);
    void Salir(const QString &p_strNif);
    void ModificarNif(const QString &p_strNif);
    // The declarant's record lock; a message when another workstation holds it.
    bool booBloquear(const QString &p_strNif);
    // The locked declarant loaded; null, unlocked again and the list reloaded when it is
    // no longer there.
    runtime::CollectionPtr oCargarBloqueado(const QString &p_strNif);
    // The declarant window on p_Declarante (null: a new one); then the list reloaded on
    // the declarant saved, else on p_strNif.
    void Editar(const runtime::CollectionPtr &p_Declarante, const QString &p_strNif);

    screens::FlexGrid *grdDeclarantes;
    QPushButton *Cmd[kCmd];
    clsDeclarante m_oDeclarante;
    bool m_booOcupado = false;
};

} // namespace mainprogram
