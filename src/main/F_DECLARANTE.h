#pragma once

#include "main/clsDeclarante.h"
#include "platform/dialogs/ModalWindow.h"
#include "runtime/Collection.h"

#include <QString>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace mainprogram {

class ctlTextBox;

// The entry window of one declarant: new (Datos empty) or a modification (the loaded
// instance in Datos under "DECLARANTE"). Each box has its leaving step; acceptance
// validates and saves, and DatosGrabados then holds what was saved.
class F_DECLARANTE : public platform::ModalWindow
{
    Q_OBJECT

public:
    explicit F_DECLARANTE(QWidget *parent = nullptr);

    QString strNombre = QStringLiteral("F_DECLARANTE");
    runtime::CollectionPtr Datos = runtime::newCollection();
    // Null until an acceptance saved the declarant.
    runtime::CollectionPtr DatosGrabados;

    static constexpr int kTxt = 20;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Form_Load() override;
    bool PAN_MEM(runtime::Collection &p_Datos);
    bool MEM_PAN(runtime::Collection &p_Datos);
    void Refrescar();
    void txt_Change(int index);
    void txt_LostFocus(int index);
    void cmdL_Click(int index);
    void cmd_Click(int index) override;
    void habilitarDescripcion(bool p_booHabilitar);
    runtime::CollectionPtr lista(const QString &p_strNombre) const;

    QLabel *lbl[kTxt];
    ctlTextBox *txt[kTxt];
    QGroupBox *fra[3];
    QLabel *lblNota;
    QCheckBox *chk;
    QPushButton *cmd[2];
    QPushButton *cmdL[5] = {};

    clsDeclarante m_oDeclarante;
    bool booAlta = false;
    bool booCambios = false;
    bool booCambioNif = false;
};

} // namespace mainprogram
