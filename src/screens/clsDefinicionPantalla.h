#pragma once

#include "runtime/Collection.h"

#include <QString>

class QWidget;

namespace screens {

// The captions of one screen (rows of DEFINICIONES_PAN, in read order), in Spanish and
// in Basque.
class clsDefinicionPantalla : public runtime::Object
{
public:
    QString strPantalla;
    runtime::CollectionPtr Controles = runtime::newCollection();

    QString strKey() const { return strPantalla; }

    // Centres the window when asked, then captions its controls: Basque for exactly "E".
    bool booInicializarPantalla(QWidget *p_Form, const QString &p_strIdioma, bool p_booCentrar);
};

} // namespace screens
