#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace submission {

// Modeless progress window for long jobs on the user-interface thread: title, message
// line, bar and a cancel button that only records its press. The caller drives it.
class F_AVANCE : public QDialog
{
    Q_OBJECT

public:
    explicit F_AVANCE(QWidget *parent = nullptr);

    // The message that keeps the current one.
    static const QString kSinCambio;

    int32_t lngMinimo = 1;
    int32_t lngMaximo = 100;
    int32_t lngIncremento = 1;
    bool booHabilitarCancelar = false;
    bool booAutoReverse = false;
    bool booAutoIncremento = false;
    double dblSegundos = 0.3;
    bool booCancelarPulsado = false;

    void setStrTitulo(const QString &p_strTitulo);
    void setStrCancelar(const QString &p_strCancelar);
    void setStrMensaje(const QString &p_strMensaje);

    void Avanzar(const QString &p_strMensaje);
    void Incrementar(int32_t p_lngValor, const QString &p_strMensaje);
    void Descargar(bool p_booAvanceRapido);
    void Clear();

    int valor() const;
    bool booMostrado() const { return m_booMostrado; }

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void Cargar();

    QLabel *lblTitulo;
    QLabel *lblMensaje;
    QPushButton *cmdCancelar;
    QProgressBar *Pgb;
    QTimer *Timer;
    bool m_booMostrado = false;
    bool m_booDescargando = false;
    QString m_strTitulo;
    QString m_strCancelar;
    QString m_strMensaje;
};

} // namespace submission
