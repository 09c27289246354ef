#pragma once

#include "runtime/Collection.h"

#include <QDateTime>
#include <QDialog>
#include <QString>
#include <QStringList>
#include <QVector>
#include <cstdint>

class QComboBox;
class QFrame;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace submission {

class clsGesMSG;

// The error tree in a window: one node per group and per error, printable as a paged
// listing on a printer of the list.
class F_ARBOL_ERRORES : public QDialog
{
    Q_OBJECT

public:
    explicit F_ARBOL_ERRORES(QWidget *parent = nullptr);

    clsGesMSG *objGestorMensajes = nullptr;
    runtime::CollectionPtr colErrores;
    int32_t lngTamaLetraListado = 8;
    // Errors were refused at the tree's maximum: the tree ends saying so.
    bool booDemasiadosErrores = false;

    static constexpr int kLineasPagina = 78;
    static constexpr int kAnchoListado = 110;
    static constexpr int kMaximoNodos = 5000;
    static constexpr int kMaximoGrupos = 1000;
    static const QString kLineaTruncado;
    // Message code of the line that says further errors are not shown.
    static const QString kCodigoMasErrores;

    struct Nodo
    {
        int intNivel;
        QString strTexto;
    };
    // The listing lines of the nodes, in the order they were added.
    static QStringList colLineasListado(const QVector<Nodo> &p_colNodos);
    static int CalcularPosicionCorte(const QString &p_strTexto, int p_intInicio);
    static void SepararEnTrozos(const QString &p_strTexto, int p_intAncho,
                                QStringList &p_colTrozos);
    static QString strNivelNodo(const QTreeWidgetItem *p_Nodo, int p_intNivel = 0);
    // The seven header lines of a page.
    QStringList ImprimirCabeceras(const QString &p_strFecha, const QString &p_strHora,
                                  const QString &p_strTitulo, int p_intPagina,
                                  int p_intTotal) const;
    // The error line of a record (message, field, value).
    static QString strLineaError(const runtime::Collection &p_Registro);

    QVector<Nodo> colNodos() const;
    void Imprimir();

    // Loads the tree before the window first appears.
    void setVisible(bool visible) override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void Form_Load();
    void CargarComboImpresoras();
    void SeleccionarImpresora();
    bool booEspanol() const;

    QFrame *Fra;
    QTreeWidget *Arbol;
    QComboBox *cboImpresoras;
    QPushButton *cmdImprimir;
    QPushButton *cmd4;
    QVector<QTreeWidgetItem *> m_colNodos;
    bool m_booCargado = false;
    struct Geometria
    {
        QSize ventana, arbol, marco;
        QPoint salir, imprimir;
        int topCombo = 0, anchoCombo = 0;
    };
    Geometria m_geo;
    bool m_booGeometria = false;
};

} // namespace submission
