#pragma once

#include "common/clsManejadorControles.h"
#include "runtime/Collection.h"

#include <QDialog>
#include <QString>
#include <cstdint>

class QLabel;
class QPushButton;
class QRadioButton;

namespace screens {

class FlexGrid;

// The pick list: the codes and descriptions of a code list, sortable by either, from
// which the user accepts one entry.
class F_LISTA : public QDialog
{
    Q_OBJECT

public:
    explicit F_LISTA(QWidget *parent = nullptr);

    int32_t lngAlto = 0;  // twips; 0 keeps the designed size
    int32_t lngAncho = 0; // twips
    QString strTitulo = QStringLiteral("Tarmendia");
    QString strDescripcionOption1;
    QString strDescripcionOption2;
    QString strIdioma = QStringLiteral("C");
    runtime::CollectionPtr Lista;
    bool booAceptar = false;
    QString strCodigo;
    QString strDescripcion;
    bool booOrdenable = true;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void done(int result) override;

private:
    void Form_Load();
    void cmd_Click(int index);
    void opt_Click(int index);
    int anchoTexto(const QString &texto) const;

    FlexGrid *grdLista;
    QRadioButton *opt[2];
    QPushButton *cmd[2];
    QLabel *picImagen;
    QString strCampoDescripcion = QStringLiteral("DES_CAS");
    common::clsManejadorControles objManejadorControles;
    bool m_booCargado = false;
    bool m_booDescargado = false;
};

} // namespace screens
