/*
 * Shows a frameless window with two exclusive options and one button, and turns the selected
 * option into a flag. The flag starts false and is written only by the button's handler, so a
 * caller that reads it after any other way of closing gets false.
 */
#include "main/F_RED.h"

#include "main/BandaInstalacion.h"
#include "platform/Twips.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace mainprogram {

F_RED::F_RED(QWidget *parent)
    : ModalWindow(QStringLiteral("F_RED"), parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setWindowTitle(QString());
    setFixedSize(platform::twipsSize(5685, 2010));

    // The window has no title bar of its own, so this band spans its full width at the top.
    auto *banda = new BandaInstalacion(this);
    banda->setGeometry(platform::twipsRect(0, 0, 5685, 420));

    auto *Lbl = new QLabel(QStringLiteral("Seleccione el tipo de Instalación"), this);
    Lbl->setObjectName(QStringLiteral("Lbl"));
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(9.75);
    f.setBold(true);
    Lbl->setFont(f);
    Lbl->setGeometry(platform::twipsRect(180, 510, 5300, 300));

    auto *Fra = new QGroupBox(this);
    Fra->setObjectName(QStringLiteral("Fra"));
    Fra->setGeometry(platform::twipsRect(180, 810, 3600, 1050));
    const QString captions[2] = {QStringLiteral("Instalación NO de Red"),
                                 QStringLiteral("Instalación en Red")};
    for (int i = 0; i < 2; ++i) {
        // Sharing Fra as parent makes the two buttons exclude each other.
        optRed[i] = new QRadioButton(captions[i], Fra);
        optRed[i]->setObjectName(QStringLiteral("optRed_%1").arg(i));
        optRed[i]->setProperty("index", i);
        optRed[i]->setGeometry(platform::twipsRect(180, 180 + i * 390, 3300, 330));
    }
    // Starting with one option set means an answer is always selected when the button is pressed.
    optRed[0]->setChecked(true);

    Cmd = new QPushButton(QStringLiteral("Continuar"), this);
    Cmd->setObjectName(QStringLiteral("Cmd"));
    Cmd->setGeometry(platform::twipsRect(4020, 1380, 1455, 435));
    Cmd->setDefault(true);
    connect(Cmd, &QPushButton::clicked, this, [this] { Cmd_Click(); });
}

void F_RED::Cmd_Click()
{
    // Stored before accept() ends the dialog, so the value is ready when the caller resumes.
    booRed = optRed[1]->isChecked();
    accept();
}

} // namespace mainprogram
