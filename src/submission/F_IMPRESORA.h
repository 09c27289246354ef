#pragma once

#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace submission {

// The options of one paper or Internet run: place and date of signature, copies and
// printer, or the Internet file's path and the printer of its information sheet.
// Made once with the manager; each showing loads the window afresh from the members and
// "ZEL.INI" of the Windows folder.
class F_IMPRESORA : public QDialog
{
    Q_OBJECT

public:
    explicit F_IMPRESORA(QWidget *parent = nullptr);

    bool booAceptarPulsado = false;
    QString strIdioma = QStringLiteral("C");
    bool booImpresion = true;
    bool booHabilDeudaAplaza = false;
    bool booHabilCompleSustit = false;
    bool booAdministracion = true;
    QStringList colMensajes;

    // The option of the key (LOC, FEC, IMP, INT, ADM, FIN, APL, DEU, SUS, COM; any case).
    QString strValorParametro(const QString &p_strParametro) const;
    void strValorParametro(const QString &p_strParametro, const QString &p_strValor);

    void setVisible(bool visible) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Puts the window's frame on the centre of the program's main window (m_duena), or of
    // the screen.
    void Centrar();
    QPointer<QWidget> m_duena;

    bool booEspanol() const { return strIdioma == QLatin1String("C"); }
    QString tr2(const char *es, const char *eu) const;
    // The controls, part by part, in the order they are made.
    void CrearMarcos();
    void CrearCajasImpresion();
    void CrearCajasInternet();
    void CrearCasillas();
    void CrearBotones();
    void Form_Load();
    void CargarValoresDefecto();
    void GuardarValoresDefecto();
    void MostrarValores();
    void RecogerValores();
    bool booDatoObligatorio(const QString &p_strClave, QWidget *p_Control);
    bool booValidarOpciones();
    QString strTextoMensaje(int p_intPosicion) const;
    void Cmd_Click(int p_intIndice);
    void Chk_Click(int p_intIndice);
    void fijar(const QString &p_strClave, const QString &p_strValor);
    void AcomodarTiras();
    int AnchoVentana() const;

    QStringList m_claves;
    QHash<QString, QString> m_valores; // upper-case key -> value
    int m_intAltoBase = 0;

    QFrame *Fra[4];
    QLabel *Lbl[6] = {};
    QLineEdit *txt[4];
    QLineEdit *txtFichero;
    QLabel *LblInternet;
    QCheckBox *Chk[4];
    QComboBox *cboImpresoras;
    QPushButton *Cmd[2];
};

} // namespace submission
