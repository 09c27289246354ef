#pragma once

#include "runtime/Collection.h"

#include <QString>

class QWidget;

namespace platform::db {
class Database;
}

namespace submission {

// The submission manager's bilingual texts, loaded from a table of the definitions
// database; captions of windows set from the message codes in their controls' "Tag".
class clsGesMSG
{
public:
    clsGesMSG();

    QString strIdioma = QStringLiteral("C");
    runtime::CollectionPtr colMensajes;
    QString strCampoCodigo = QStringLiteral("CODIGO");
    QString strCampoCas = QStringLiteral("DES_CAS");
    QString strCampoEus = QStringLiteral("DES_EUS");
    QString strTabla = QStringLiteral("MENSAJES");

    bool booCargar(platform::db::Database *p_Dtb);
    // The text in strIdioma; "" after a box when the code or the language is missing.
    QString strMensaje(const QString &p_strCodigo);
    // The window's caption from p_strCodigoCaption (unless empty), and the caption (text,
    // title or window title) of every control whose "Tag" is not empty from that code.
    void CargarMensajes(QWidget *p_Form, const QString &p_strCodigoCaption);
};

} // namespace submission
