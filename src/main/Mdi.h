#pragma once

#include "runtime/Collection.h"
#include "runtime/Variant.h"

#include <QMainWindow>
#include <QString>

class QAction;
class QMdiArea;
class QStatusBar;

namespace mainprogram {

// The main program's frame window: the menus, the language switch, the backup and restore
// commands and the child windows. It closes only when no child window is open and none of
// the program's other windows (the selection screen, a question, a run) is up, and its
// unload releases the global services.
class Mdi : public QMainWindow
{
    Q_OBJECT

public:
    explicit Mdi(QWidget *parent = nullptr);
    ~Mdi() override;

    QString strIdioma() const { return m_strIdioma; }
    // "E" in any case with blanks gives "E", anything else "C".
    void setStrIdioma(const QString &p_strIdioma);

    QMdiArea *mdiArea() const { return m_mdiArea; }
    // The main window, for the list windows that switch through it.
    static Mdi *instancia();

    runtime::Variant ListaDeclarantes(runtime::CollectionPtr &p_Declarante);
    runtime::Variant ListaDeclaraciones(runtime::CollectionPtr &p_Declarante,
                                        runtime::CollectionPtr &p_Declaracion);

    void mnuHacerCS_Click();
    void mnuRecuperarCS_Click();
    void mnuImportar190_Click();
    void mnuImportarIVA_Click();

    // The open list windows show the data database again after it changed under them.
    void RefrescarListas();

    // Set when a command could not give the program its databases back: the window
    // closes and the program ends.
    bool booTerminado() const { return m_booTerminado; }
    // Closes the window whatever is open and ends the program.
    void Terminar();
    // The program's own caption, without the maximised child's "[...]" the title bar adds.
    QString strTitulo() const { return m_strTitulo; }

Q_SIGNALS:
    void terminado();

protected:
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QAction *crearAccion(const QString &p_strNombre, int p_intIndice, const QString &p_strTexto);
    void MDIForm_Load();
    void MDIForm_Activate();
    void MostrarInformacion();
    void CambiarIdioma(const QString &p_strIdioma);
    void MnuDec_Click(int index);
    void mnuAyCons_Click();
    void MnuImpresion_Click();
    void Mensaje(int32_t p_lngNumero, const QString &p_strDetras = QString());
    // Reopens the data database and shared access; ends the program when either fails.
    void Reconectar();
    // The title bar: the caption, and " - [child]" while the current child is maximised.
    void PonerTitulo();
    // A window of the program other than this one that is still up (a modal one first);
    // this window itself while a command waits for one that is hidden; null when none.
    QWidget *VentanaPropiaAbierta();

    QMdiArea *m_mdiArea;
    QStatusBar *stbMDI;
    QAction *mnuIdCas;
    QAction *mnuIdEus;
    QString m_strIdioma = QStringLiteral("C");
    bool m_booCargado = false;
    bool m_booInformacion = false;
    bool m_booTerminado = false;
    QString m_strTitulo;
    bool m_booPoniendoTitulo = false;
    // Commands waiting for a window of their own (the selection screen).
    int m_intEsperas = 0;
};

} // namespace mainprogram
