#pragma once

#include <QWidget>

class QFrame;
class QLabel;

namespace screens {

// The start-up window: borderless, outside the task bar, with the application's name and
// fiscal year and one status line per start-up step.
class F_INICIO : public QWidget
{
    Q_OBJECT

public:
    explicit F_INICIO(QWidget *parent = nullptr);

    QString strCaption = QStringLiteral("Tarmendia");
    QString strAplicacion;
    QString strEjercicio;

    // Shows the text followed by " ..." and paints it before returning.
    void strMensaje(const QString &p_strMensaje);
    void Descargar();

protected:
    void showEvent(QShowEvent *event) override;
    // Steps aside while a modal window (a question, a failure's box) is up: kept above the
    // other windows, it would hide it.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load();
    void Reaparecer();

    QFrame *fraInicio;
    QLabel *Image1;
    QLabel *lblCaption;
    QLabel *lblAplicacion;
    QLabel *lblMensaje;
    bool m_booCargado = false;
    bool m_booApartado = false;
    bool m_booDescargado = false;
};

} // namespace screens
