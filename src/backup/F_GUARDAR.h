#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

namespace backup {

class FolderTree;

// Asks for the folder and name of the backup copy to write.
class F_GUARDAR : public QDialog
{
    Q_OBJECT

public:
    explicit F_GUARDAR(QWidget *parent = nullptr);

    bool booAceptar = false;
    QString strPathDefecto;
    QString strArchivoDefecto;
    QString strIdioma = QStringLiteral("C");

    // Accepted folder and name, the name's extension forced to ".ZEL".
    QString strArchivoEscogido() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Form_Load();
    void cmd_Click(int index);
    void txtArchivo_Change();

    FolderTree *Carpeta;
    QLineEdit *txtArchivo;
    QPushButton *cmd[2];
    bool m_booCargado = false;
    QString m_strCarpeta;
    QString m_strNombre;
};

} // namespace backup
