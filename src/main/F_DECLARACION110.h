#pragma once

#include "main/clsDeclaracion.h"
#include "runtime/Collection.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>

class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QPushButton;

namespace mainprogram {

class ctlTextBox;

// The entry window of one model 110/111 declaration, a maximised child of the main window
// without a close box. The opener fills the public fields, calls Mostrar and waits for
// descargada(): by then booActivo is false, DatosGrabados holds the set last saved (null
// when nothing was saved) and booAceptado tells whether the last action ran to its end.
// Then the opener deletes the window (hold it in a QPointer: the main window's end takes
// its children with it).
//
//     auto *frm = new F_DECLARACION110;
//     frm->strIdioma = ...; frm->booAlta = ...; frm->lngContador = ...;
//     frm->Datos->add(Variant(declarante), "DECLARANTE");
//     frm->Datos->add(Variant(declaracion), "DEC110");
//     QEventLoop espera;
//     connect(frm, &F_DECLARACION110::descargada, &espera, &QEventLoop::quit);
//     frm->Mostrar(mdi->mdiArea());
//     if (frm->booActivo) espera.exec();
//     ... frm->DatosGrabados ...
//     delete frm;
//
// Boxes 01 to 33 are txt_1 to txt_33, boxes 37 and 38 txt_34 and txt_35; the computed
// boxes 34, 35, 36 and 39 are the labels Lbl_24 to Lbl_27. The buttons cmd_0 to cmd_3 are
// accept, cancel, paper and Internet. Paper and Internet save the declaration first
// (checked as accept checks it) and file the saved set; the window then stays open as an
// existing declaration.
class F_DECLARACION110 : public QWidget
{
    Q_OBJECT

public:
    explicit F_DECLARACION110(QWidget *parent = nullptr);
    ~F_DECLARACION110() override;

    // The frame of the boxes, in twips: the largest of the main window's children.
    static constexpr int kAnchoFra = 13620;
    static constexpr int kAltoFra = 8760;

    QString strIdioma = QStringLiteral("C");
    QString strNombre = QStringLiteral("F_DECLARACION110");
    // Counter of the declaration being edited; 0 for a new one.
    int32_t lngContador = 0;
    // "DECLARANTE" (the caller's instance) and "DEC110" (the declaration as opened).
    runtime::CollectionPtr Datos = runtime::newCollection();
    // Null until a save; then the declaration set that was saved.
    runtime::CollectionPtr DatosGrabados;
    bool booAlta = false;
    bool booAceptado = false;
    // True from load until unload.
    bool booActivo = false;

    // Shows the window as a maximised child of p_Area without a close box; a top-level
    // maximised window when p_Area is null. Loading runs here.
    void Mostrar(QMdiArea *p_Area);

    static constexpr int kTxt = 35;
    static constexpr int kCmd = 4;

Q_SIGNALS:
    // Emitted once when the window unloads (accept after a save, cancel, or the window
    // closed or destroyed otherwise).
    void descargada();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The controls, part by part, in the order they are made.
    void CrearMarco();
    void CrearCabecera();
    void CrearTitulosColumnas();
    void CrearFila(int p_intFila, int p_intTop);
    void CrearBotones();
    void FijarOrdenTabulacion();
    void Form_Load();
    void Form_Activate();
    void Form_Unload();
    void Descargar();
    bool PAN_MEM(runtime::Collection &p_Datos);
    bool MEM_PAN(runtime::Collection &p_Datos);
    void ActualizarFechas();
    void Calcular(runtime::Collection &p_Datos);
    void Txt_Change(int index);
    void Txt_LostFocus(int index);
    void Cmd_Click(int index);
    bool booPresentar(runtime::CollectionPtr &p_Datos, const QString &p_strTipo);
    runtime::CollectionPtr declaracion() const;
    runtime::CollectionPtr lista(const QString &p_strNombre) const;
    // The main window's menus give way to this window's empty one while it is active.
    void OcultarMenus(bool p_booOcultar);

    QFrame *fra;
    QLabel *lblTitulo;
    QLabel *imgEscudo;
    QLabel *Lbl[33] = {};
    QLabel *LblNum[40] = {};
    ctlTextBox *txt[kTxt + 1] = {};
    QCheckBox *chk;
    QPushButton *cmd[kCmd];
    QAction *mnuVacio;

    clsDeclaracion m_oDeclaracion;
    QPointer<QMdiSubWindow> m_sub;
    QList<QPointer<QAction>> m_menusOcultos;
    bool m_booCambios = false;
    bool m_booCargado = false;
    bool m_booDescargado = false;
    bool m_booOcupado = false;
};

} // namespace mainprogram
