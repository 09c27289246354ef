#pragma once

#include "platform/dialogs/ModalWindow.h"

#include <QString>

class QComboBox;
class QLabel;
class QPushButton;

namespace backup {
class FolderTree;
}

namespace mainprogram {

// Chooses a folder: a list of starting places (the root, the home folder, mounted file
// systems) stands for the drive list, the backup choosers' folder tree for the folder list.
class F_SELECDIRECT : public platform::ModalWindow
{
    Q_OBJECT

public:
    explicit F_SELECDIRECT(QWidget *parent = nullptr);

    bool booAceptado = false;
    QString strPath;
    // The folder to open at; the home folder when empty.
    QString strArchivoDefecto;

private:
    void Form_Load() override;
    void Drive_Change(int index);
    void Cmd_Click(int index);

    QLabel *Lbl[3];
    backup::FolderTree *Dir;
    QComboBox *DriveListBox;
    QPushButton *Cmd[2];
};

} // namespace mainprogram
