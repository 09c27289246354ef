#pragma once

#include "runtime/Collection.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QVector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace printservices {

// Asks for the run's parameters, one row per definition that names a control kind, and
// keeps them in its own parameter file "~FicPar.ini".
class frmCargarParametros : public QDialog
{
    Q_OBJECT

public:
    explicit frmCargarParametros(QWidget *parent = nullptr);

    // Rows of the window in twips, from the definitions' control kinds in order.
    struct Fila
    {
        int intIndice;
        QString strControl; // "TXT", "SFC" or "PRI"
        int intTop;
    };
    struct Disposicion
    {
        QVector<Fila> filas;
        int intAlto;
        int intTopAceptar;
        int intTopCancelar;
    };
    static Disposicion disposicion(const QStringList &p_colControles);
    static constexpr int kAncho = 10035;

    runtime::Collection colPlantillaForm;
    runtime::Collection colValores;
    bool booAceptar = false;
    QString strFicheroINI;

    bool booCrearControles();

private:
    void cmdAceptar_Click();
    void cmdCancelar_Click();
    void cmdEscogerFichero_Click(int p_intIndice);

    QLabel *lblEntradaTexto0;
    QLineEdit *txtEntradaParametro0;
    QPushButton *cmdEscogerFichero0;
    QComboBox *cboLista0;
    QPushButton *cmdAceptar;
    QPushButton *cmdCancelar;
    // Row controls by index, the value control first; null where a row has none.
    struct ControlesFila
    {
        QLineEdit *txt = nullptr;
        QComboBox *cbo = nullptr;
    };
    QVector<ControlesFila> m_filas;
};

} // namespace printservices
