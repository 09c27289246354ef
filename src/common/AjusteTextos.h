#pragma once

#include <QList>

class QWidget;

// Captions that would show cut or run into their neighbour once set in the user's
// language: each label of a window reaches no further than the next caption of its row
// (a blank's width before it), a radio button or check box alone on its row takes the room
// up to its frame's edge, and a caption that still needs more is set in a smaller letter
// (down to 6 points) instead of being cut. Places and sizes the layout gives are kept
// wherever the text fits them. Called once the captions are set.
namespace common::AjusteTextos {

void AjustarTextos(QWidget *p_Ventana);

// The width a window needs for its whole title in the window manager's title bar (its
// bold letter drawn a little wider than the window's own, its icon, buttons and borders).
int AnchoParaTitulo(const QWidget *p_Ventana);

// What widens with a window of fixed layout: controls that grow by the whole difference or
// by half of it, controls that move right by the whole difference or by half of it.
struct Ensanche
{
    QList<QWidget *> estirar, mover;
    QList<QWidget *> estirarMitad = {}, moverMitad = {};
};
// Widens the window to AnchoParaTitulo (a fixed size stays fixed) and its controls with it;
// nothing changes when the window is wide enough.
void EnsancharParaTitulo(QWidget *p_Ventana, const Ensanche &p_Cambios);

} // namespace common::AjusteTextos
