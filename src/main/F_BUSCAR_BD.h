#pragma once

#include "platform/dialogs/ModalWindow.h"

#include <QString>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace mainprogram {

// Lets the user point to another program's data database: any folder, but the file must
// bear the expected name (letter case not counting).
class F_BUSCAR_BD : public platform::ModalWindow
{
    Q_OBJECT

public:
    explicit F_BUSCAR_BD(QWidget *parent = nullptr);

    QString strBDE;
    bool booRecuperarAñoAnterior = true;
    QString strAplicacion;
    QString strTitulo;
    QString strMensaje;
    QString strFiltro =
        QStringLiteral("Todos los archivos (*.*)|*.*|Archivos de Base de Datos |*.mdb");
    QString strErrorNombreFichero = QStringLiteral("Nombre de Fichero incorrecto.");
    QString strErrorFicheroInexistente = QStringLiteral("No existe el fichero.");
    bool booAceptado = false;

    // "description|pattern|…" as the file chooser's filters, "description (pattern)".
    static QStringList filtros(const QString &p_strFiltro);

private:
    void Form_Load() override;
    void Cmd_Click(int index);
    void Examinar();
    void Aceptar();

    QFrame *Fra;
    QLabel *Lbl[2];
    QLineEdit *Txt[1];
    QPushButton *Cmd[3];
};

} // namespace mainprogram
