#pragma once

#include <QDialog>
#include <QList>
#include <QString>

class QComboBox;
class QListWidget;
class QPushButton;

namespace backup {

class FolderTree;

// Asks for the backup copy to restore and warns that the current data will be replaced.
class F_ELEGIR : public QDialog
{
    Q_OBJECT

public:
    explicit F_ELEGIR(QWidget *parent = nullptr);

    bool booAceptar = false;
    QString strPathDefecto;
    QString strIdioma = QStringLiteral("C");

    QString strArchivoEscogido() const;
    // A file type: its pattern ("*.ZEL") and its Spanish and Basque descriptions.
    void AddExtension(const QString &p_strWildCard, const QString &p_strDes_Cas,
                      const QString &p_strDes_Eus);

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct Extension
    {
        QString EXT;
        QString CAS;
        QString EUS;
    };

    void Form_Load();
    void cmd_Click(int index);
    void Carpeta_Change();
    void cboExtension_Click();
    void Archivo_Click();
    void RefrescarArchivos();

    FolderTree *Carpeta;
    QListWidget *Archivo;
    QComboBox *cboExtension;
    QPushButton *cmd[2];
    QList<Extension> m_colExtensiones;
    QString m_strPatron;
    bool m_booCargado = false;
    QString m_strCarpeta;
    QString m_strArchivo;
};

} // namespace backup
