#pragma once

#include <QDialog>
#include <QString>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;

namespace submission {

// Asks whether to open the online filing service's login page in the browser; a setting
// (VELHORIA.INI) and a check box can stop the question for good. The two login pages are the
// settings WWWCas and WWWEus of the installation: with none for the language, or one that is
// not a web page's, a yes says so and opens nothing.
class F_VELHORIA : public QDialog
{
    Q_OBJECT

public:
    explicit F_VELHORIA(QWidget *parent = nullptr);

    // Opens an address in the default browser; tests replace it. False when it could not.
    using Abridor = std::function<bool(const QString &)>;
    static void setAbridor(Abridor p_abridor);

    bool booActivo = true;
    bool booSiPulsado = false;
    // Said on a yes when the language's address is not set.
    QString strMensajeSinDireccion;
    // Said, followed by the address, on a yes when the address is not a web page's.
    QString strMensajeDireccionNoWeb;
    // An "https:" or "http:" address with a host: the only ones the prompt opens.
    static bool booDireccionWeb(const QString &p_strDireccion);

    bool booConectarVelhoria(const QString &p_strIdioma, const QString &p_strMensajePregunta,
                             const QString &p_strMensajeCheck, const QString &p_strMensajeAviso,
                             const QString &p_strFicheroConfiguracion);

    QString strFicheroConfiguracion() const { return m_strFichero; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void Form_Load();
    void cmd_Click(int p_intIndice);
    void Terminar();

    QLabel *Img;
    QLabel *lblPregunta;
    QLabel *lblAviso;
    QPushButton *cmd[2];
    QCheckBox *chk;
    QLabel *lblCheck;

    QString m_strFichero;
    QString m_strPregunta;
    QString m_strCheck;
    QString m_strAviso;
    QString m_strIdioma = QStringLiteral("C");
    QString m_strWWWCas;
    QString m_strWWWEus;
    bool m_booMostrarCheck = true;
    bool m_booRespondido = false;
};

} // namespace submission
