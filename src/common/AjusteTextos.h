#pragma once

class QWidget;

// Captions that would show cut or run into their neighbour once set in the user's
// language: each label of a window reaches no further than the next caption of its row
// (a blank's width before it), a radio button or check box alone on its row takes the room
// up to its frame's edge, and a caption that still needs more is set in a smaller letter
// (down to 6 points) instead of being cut. Places and sizes the layout gives are kept
// wherever the text fits them. Called once the captions are set.
namespace common::AjusteTextos {

void AjustarTextos(QWidget *p_Ventana);

} // namespace common::AjusteTextos
