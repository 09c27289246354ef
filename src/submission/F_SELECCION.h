#pragma once

#include "common/clsManejadorControles.h"
#include "runtime/Collection.h"
#include "submission/clsListView.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace submission {

class clsCampoConsulta;
class clsGesPresentacion;

// The declaration list with its filter combos, in the manager's order: the user picks rows
// to print, to put into an Internet file or to change the payment form of, and the screen
// hands them to the main program's filing driver. Shown modeless by the manager, which
// waits until the screen unloads (booActivo false, descargado()).
class F_SELECCION : public QWidget
{
    Q_OBJECT

public:
    explicit F_SELECCION(QWidget *parent = nullptr);
    ~F_SELECCION() override;

    clsGesPresentacion *objGesPresentacion = nullptr; // the manager that owns the screen
    bool booActivo = true;

    // Prints the whole list, titles first, on the process's printer.
    void ImprimirLista();
    QString strLineaTitulos();
    QString strLineaDeclaracion(const runtime::Collection &p_colDeclaracion);

    void setVisible(bool visible) override;

Q_SIGNALS:
    void descargado();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void Form_Load();
    void InicializarPantalla();
    void CargarLista();
    void RecargarCombos();
    void cboSeleccion_Click(int p_intIndice);
    void cmd_Click(int p_intIndice);
    // ---- The buttons' work ----
    struct Presentacion;
    bool booHayFilas() const;
    void Ordenar(const QString &p_strTipo, bool p_booFallo);
    void Presentar(const QString &p_strTipo, bool p_booFallo);
    void TomarFilas(Presentacion &e);
    void ValidarSeleccion(Presentacion &e);
    void RealizarPresentacion(Presentacion &e);
    void CambiarFormaPago(const QString &p_strTipo, bool p_booFallo);
    void Salir(const QString &p_strTipo, bool p_booFallo);
    QString strCaption() const;
    QString strTexto(const char *p_strCodigo) const;
    QString strLineaCampos(const std::function<QString(const clsCampoConsulta &)> &p_Valor);

    runtime::CollectionPtr colSeleccionados;
    clsListView m_lista;
    common::clsManejadorControles m_manejador{QStringLiteral("Brondel")};
    bool booCargando = false;
    bool booEnProceso = false;
    bool m_booCargado = false;
    bool m_booAnchosGuardados = false; // the list's widths come from its settings file

    QFrame *fra;
    QList<QLabel *> lblCombo;
    QList<QComboBox *> cboSeleccion;
    QList<int> m_cboLeftTwips;
    QList<int> m_cboWidthTwips;
    QPushButton *cmdSelAll;
    QPushButton *cmdImprimirLista;
    QTreeWidget *lstPresentacion;
    QLabel *lbl[5];
    QPushButton *cmd[5];
};

} // namespace submission
