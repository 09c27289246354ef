#pragma once

#include "platform/dialogs/ModalWindow.h"

#include <QString>

class QLineEdit;
class QPushButton;

namespace backup {

class FolderTree;

// Asks for the folder and name of the backup copy to write.
class F_GUARDAR : public platform::ModalWindow
{
    Q_OBJECT

public:
    explicit F_GUARDAR(QWidget *parent = nullptr);

    QString strPathDefecto;
    QString strArchivoDefecto;

    // Accepted folder and name, the name's extension forced to ".ZEL".
    QString strArchivoEscogido() const;

private:
    void Form_Load() override;
    void cmd_Click(int index) override;
    void txtArchivo_Change();

    FolderTree *Carpeta;
    QLineEdit *txtArchivo;
    QPushButton *cmd[2];
    QString m_strCarpeta;
    QString m_strNombre;
};

} // namespace backup
