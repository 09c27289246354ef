#pragma once

#include "platform/dialogs/ModalWindow.h"

#include <QString>

class QLabel;
class QPushButton;

namespace mainprogram {

// The bilingual notice shown once when the main window first comes up: Basque on the
// left, Spanish on the right, over the program's artwork.
class F_ESCUDO : public platform::ModalWindow
{
    Q_OBJECT

public:
    explicit F_ESCUDO(QWidget *parent = nullptr);

    QString strTituloEus = QStringLiteral("Ereduaren Descripzioa - XXX");
    QString strMsgEus1 =
        QStringLiteral("Programa hau, ... -ren aitorpena errazteko asmoz egina izan da.");
    QString strMsgEus2 =
        QStringLiteral("Oharra: Indarreko arautegiak besterik balio, lehentasuna emango zaio.");
    QString strTituloCas = QStringLiteral("Descripción Modelo - XXX");
    QString strMsgCas1 = QStringLiteral("Este programa ha sido elaborado con la finalidad de "
                                        "facilitarle la confección de su declaración de .... - "
                                        "Modelo ....");
    QString strMsgCas2 = QStringLiteral("Conviene señalar que en el supuesto de diferencias con "
                                        "la normativa vigente, en todo caso, prevalecerá esta.");

    // The artwork: 649 by 483 pixels on the window's grey, drawn here.
    static QPixmap imagen();
    // The emblem of the artwork alone, centred in a transparent picture of that size: the
    // one the list and declaration windows show beside their titles.
    static QPixmap emblema(const QSize &p_Tamano);

private:
    void Form_Load() override;

    QLabel *lblTitulo[2];
    QLabel *lblMsg[4];
    QPushButton *cmd;
};

} // namespace mainprogram
