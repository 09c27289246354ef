#pragma once

#include <QDialog>
#include <QSize>
#include <QStringList>

class QComboBox;
class QFrame;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace submission {

// Shows lines of text, from a Windows-1252 file and lines added, as one read-only block or
// as a list, and prints them on a printer chosen in the window.
class F_MOSTRAR : public QDialog
{
    Q_OBJECT

public:
    explicit F_MOSTRAR(QWidget *parent = nullptr);

    QStringList colMensajes;
    QString strFichero;
    QString strTitulo;

    void EstiloLista() { m_booLista = true; }
    void EstiloTexto() { m_booLista = false; }
    void Clear() { colMensajes.clear(); }
    void AddMensaje(const QString &p_strMensaje) { colMensajes.append(p_strMensaje); }
    void Imprimir();

    void setVisible(bool visible) override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void Form_Load();
    void LeerFichero();

    bool m_booLista = false;
    bool m_booCargado = false;
    QSize m_ventana, m_lista, m_frame;
    int m_intAnchoCombo = 0, m_intDistanciaBoton = 0;

    QFrame *fra;
    QComboBox *cboImpresoras;
    QPushButton *cmd;
    QPlainTextEdit *txtMensajes;
    QListWidget *lstMensajes;
};

} // namespace submission
