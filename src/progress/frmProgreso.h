#pragma once

#include <QColor>
#include <QHash>
#include <QIcon>
#include <QString>
#include <QWidget>

class QFrame;
class QLabel;
class QPushButton;

namespace progress {

// The print module's progress window: current step, bar with percentage, general
// process and a cancel button that asks first. Modeless, out of the task bar.
class frmProgreso : public QWidget
{
    Q_OBJECT

public:
    explicit frmProgreso(QWidget *parent = nullptr);

    QString strIdioma;
    QString strMensajeCancelacion =
        QStringLiteral("¿Está Vd. seguro que desea cancelar el proceso?");
    bool booCancelado = false;

    // Full width of the bar's frame, in twips.
    static constexpr int kAnchoBarra = 4995;
    static constexpr int kLeftBarra = 60;

    // The window's contents on first use: button caption by language, centred, empty.
    void Preparar();
    bool booPreparado() const { return m_booPreparado; }
    void DibujarProgreso(double p_dblProgreso);
    // Present bar width and label position, in twips.
    double dblAnchoBarra() const { return m_dblAnchoBarra; }
    int intLeftPorcentaje() const { return m_intLeftPorcentaje; }
    QColor colorFondoPorcentaje() const { return m_colorFondo; }
    // Closes without asking (the program's own close).
    void Cerrar();
    // The window's icon; until one is set, the window shows a built-in one.
    void setIcono(const QIcon &p_icono);

    QLabel *lblProceso;
    QFrame *fraEtiqueta;
    QLabel *lblProgreso;
    QLabel *lblPorcentajeProgreso;
    QLabel *lblProcesoGeneral;
    QPushButton *cmdCancelar;

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    bool booConfirmarCancelacion();
    void setFondoPorcentaje(const QColor &p_color);

    bool m_booPreparado = false;
    bool m_booCerrando = false;
    bool m_booIconoPuesto = false;
    double m_dblAnchoBarra = 0;
    int m_intLeftPorcentaje = kLeftBarra;
    QColor m_colorFondo;
    // The percentage label's width for each of its texts.
    QHash<QString, int> m_colAnchos;
};

} // namespace progress
