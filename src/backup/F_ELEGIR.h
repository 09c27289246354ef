#pragma once

#include "platform/dialogs/ModalWindow.h"

#include <QList>
#include <QString>

class QComboBox;
class QListWidget;
class QPushButton;

namespace backup {

class FolderTree;

// Asks for the backup copy to restore and warns that the current data will be replaced.
class F_ELEGIR : public platform::ModalWindow
{
    Q_OBJECT

public:
    explicit F_ELEGIR(QWidget *parent = nullptr);

    QString strPathDefecto;

    QString strArchivoEscogido() const;
    // A file type: its pattern ("*.ZEL") and its Spanish and Basque descriptions.
    void AddExtension(const QString &p_strWildCard, const QString &p_strDes_Cas,
                      const QString &p_strDes_Eus);

private:
    struct Extension
    {
        QString EXT;
        QString CAS;
        QString EUS;
    };

    void Form_Load() override;
    void cmd_Click(int index) override;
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
    QString m_strCarpeta;
    QString m_strArchivo;
};

} // namespace backup
