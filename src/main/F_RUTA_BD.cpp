/*
 * Asks for the folder that will hold the shared data, typed in or picked through a second dialog,
 * and makes sure it can be created before accepting it. One handler serves the three buttons:
 * browsing only fills the text box, accepting tidies and creates the folder, and cancelling
 * rejects. The caller should read the path only when booAceptado is true.
 */
#include "main/F_RUTA_BD.h"

#include "common/KOV_FIC.h"
#include "main/BandaInstalacion.h"
#include "main/F_SELECDIRECT.h"
#include "platform/FailureBox.h"
#include "platform/MessageService.h"
#include "platform/Twips.h"
#include "runtime/Strings.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace mainprogram {

F_RUTA_BD::F_RUTA_BD(QWidget *parent)
    : ModalWindow(QStringLiteral("F_RUTA_BD"), parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setWindowTitle(QString());
    setFixedSize(platform::twipsSize(6180, 2025));

    auto *banda = new BandaInstalacion(this);
    banda->setGeometry(platform::twipsRect(0, 0, 6180, 420));

    auto *Lbl = new QLabel(
        QStringLiteral("Indique la Carpeta de Red donde el programa ubicará los datos compartidos"),
        this);
    Lbl->setObjectName(QStringLiteral("Lbl_1"));
    Lbl->setProperty("index", 1);
    QFont f = Lbl->font();
    f.setPointSizeF(7.5);
    f.setBold(true);
    Lbl->setFont(f);
    Lbl->setWordWrap(true);
    Lbl->setGeometry(platform::twipsRect(150, 480, 5880, 420));

    Txt = new QLineEdit(this);
    Txt->setObjectName(QStringLiteral("Txt_0"));
    Txt->setProperty("index", 0);
    Txt->setGeometry(platform::twipsRect(150, 960, 4560, 330));

    const QString captions[3] = {QStringLiteral("Examinar"), QStringLiteral("&Aceptar"),
                                 QStringLiteral("&Cancelar")};
    for (int i = 0; i < 3; ++i) {
        Cmd[i] =
            arrayButton(QStringLiteral("Cmd"), i, this, [this](int index) { Cmd_Click(index); });
        Cmd[i]->setText(captions[i]);
    }
    // Button 0 sits beside the text box, the other two in a row beneath.
    Cmd[0]->setGeometry(platform::twipsRect(4800, 945, 1230, 360));
    Cmd[1]->setGeometry(platform::twipsRect(3420, 1500, 1230, 390));
    Cmd[2]->setGeometry(platform::twipsRect(4800, 1500, 1230, 390));
    // Enter pressed in the text box therefore accepts the path instead of opening the browser.
    Cmd[1]->setDefault(true);
}

void F_RUTA_BD::Cmd_Click(int index)
{
    // Each click withdraws any earlier acceptance; only the full accepting path sets it again.
    booAceptado = false;
    try {
        if (index == 0) {
            F_SELECDIRECT oSelec(this);
            oSelec.exec();
            // Leaving the folder dialog without accepting keeps whatever was already typed.
            if (oSelec.booAceptado)
                Txt->setText(runtime::trim(oSelec.strPath));
        } else if (index == 1) {
            QString strCarpeta = runtime::trim(Txt->text());
            if (strCarpeta.isEmpty()) {
                platform::msgBox(QStringLiteral("Debe especificar la ruta."), platform::Buttons::Ok,
                                 platform::Icon::Information, QString());
                Txt->setFocus();
                return;
            }
            // Removes a single trailing separator, so "/datos/" becomes "/datos". The length test
            // keeps a path that is just "/" from becoming empty.
            if (strCarpeta.size() > 1 &&
                (strCarpeta.endsWith(QLatin1Char('\\')) || strCarpeta.endsWith(QLatin1Char('/'))))
                strCarpeta.chop(1);
            // When the folder can't be created the window stays open with the text untouched,
            // ready to be corrected.
            if (!common::KOV_FIC::booCrearRuta(strCarpeta)) {
                platform::showInformation(QStringLiteral("Buscar Base de Datos"),
                                          QStringLiteral("No se ha podido crear la carpeta ") +
                                              strCarpeta);
                return;
            }
            booAceptado = true;
            // This is the tidied path, which may differ from the text still in the box. It is set
            // before accept() returns control to the caller.
            strRuta = strCarpeta;
            accept();
        } else {
            reject();
        }
    } catch (const std::exception &e) {
        platform::failure::show(QStringLiteral("Buscar Base de Datos"), e);
    }
}

} // namespace mainprogram
