/*
 * Asks for the path of a database file and accepts it when the file exists and bears the same name
 * as the one in strBDE. The caller fills the public fields first, and Form_Load turns them into
 * the texts of one of two modes. Examinar changes nothing but the path box; Aceptar checks
 * whatever the box holds, typed or picked, and then writes it to strBDE. Until that succeeds
 * strBDE keeps the expected name, and booAceptado tells the caller whether it did.
 */
#include "main/F_BUSCAR_BD.h"

#include "common/AjusteTextos.h"
#include "common/KOV_FIC.h"
#include "platform/FailureBox.h"
#include "platform/Folders.h"
#include "platform/MessageService.h"
#include "platform/Twips.h"
#include "platform/dialogs/StandardTexts.h"
#include "runtime/Strings.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace mainprogram {

namespace {
// Heads the failure box of Cmd_Click; the window gets its own title in Form_Load.
const QString kTitulo = QStringLiteral("Buscar Base de Datos");
}

F_BUSCAR_BD::F_BUSCAR_BD(QWidget *parent)
    : ModalWindow(QStringLiteral("F_BUSCAR_BD"), parent,
                  Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                      Qt::MSWindowsFixedSizeDialogHint)
{
    setCentring(Centring::Parent);
    setFixedSize(platform::twipsSize(6660, 2640));

    Fra = new QFrame(this);
    Fra->setObjectName(QStringLiteral("Fra"));
    Fra->setFrameShape(QFrame::StyledPanel);
    Fra->setGeometry(platform::twipsRect(120, 90, 6420, 1785));
    for (int i = 0; i < 2; ++i) {
        Lbl[i] = new QLabel(Fra);
        Lbl[i]->setObjectName(QStringLiteral("Lbl_%1").arg(i));
        Lbl[i]->setProperty("index", i);
        Lbl[i]->setWordWrap(true);
    }
    Lbl[0]->setGeometry(platform::twipsRect(120, 90, 6180, 660));
    Lbl[1]->setGeometry(platform::twipsRect(120, 780, 6180, 285));
    Lbl[1]->setText(QStringLiteral("Nota: sólo podrá ejecutar este proceso en este momento. "));
    Txt[0] = new QLineEdit(Fra);
    Txt[0]->setObjectName(QStringLiteral("Txt_0"));
    Txt[0]->setProperty("index", 0);
    Txt[0]->setGeometry(platform::twipsRect(120, 1230, 4860, 345));

    // The browse button belongs to the frame, so its coordinates count from the frame's corner;
    // the other two count from the window's.
    for (int i = 0; i < 3; ++i)
        Cmd[i] = arrayButton(QStringLiteral("Cmd"), i, i == 0 ? static_cast<QWidget *>(Fra) : this,
                             [this](int index) { Cmd_Click(index); });
    Cmd[0]->setGeometry(platform::twipsRect(5100, 1200, 1200, 405));
    Cmd[1]->setGeometry(platform::twipsRect(3990, 2010, 1200, 435));
    Cmd[2]->setGeometry(platform::twipsRect(5340, 2010, 1200, 435));
    Cmd[0]->setText(QStringLiteral("Examinar"));
    Cmd[1]->setText(QStringLiteral("&Aceptar"));
    Cmd[2]->setText(QStringLiteral("&Cancelar"));
    // Enter in the path box presses this button.
    Cmd[1]->setDefault(true);
}

void F_BUSCAR_BD::Form_Load()
{
    platform::failure::step(QStringLiteral("Form Load"), [&] {
        booAceptado = false;
        if (booRecuperarAñoAnterior) {
            // The prompt names the same file that Aceptar will ask for, as both take it from
            // strBDE.
            const QString fichero = common::KOV_FIC::strExtraerNombreFichero(strBDE);
            if (booEuskera()) {
                Lbl[0]->setText(QStringLiteral("Adierazi ") + fichero +
                                QStringLiteral(" fitxategiaren kokapena, aurreko bertsioan "
                                               "gordetako datuak inportatu nahi badituzu."));
                Lbl[1]->setText(
                    QStringLiteral("Oharra: prozesu hau une honetan bakarrik egin ahal izango "
                                   "duzu. "));
                setWindowTitle(strAplicacion +
                               QStringLiteral(" - Aurreko bertsioko datuak berreskuratzea."));
            } else {
                Lbl[0]->setText(QStringLiteral("Indique la ubicación del archivo ") + fichero +
                                QStringLiteral(" si desea importar los datos que tenía grabados "
                                               "en la versión anterior."));
                setWindowTitle(strAplicacion +
                               QStringLiteral(" - Recuperación de datos de la versión anterior."));
            }
        } else {
            // In this mode the prompt and title are the caller's own and are not translated here;
            // the note about the earlier version's data does not apply.
            Lbl[0]->setText(strMensaje);
            setWindowTitle(strTitulo);
            Lbl[1]->setVisible(false);
        }
        // Outside the branch above, so both modes get Basque buttons.
        if (booEuskera()) {
            Cmd[1]->setText(QStringLiteral("&Onartu"));
            Cmd[2]->setText(QStringLiteral("&Utzi"));
            Cmd[0]->setText(QStringLiteral("&Bilatu"));
        }
        Txt[0]->setText(strBDE);
        // As wide as its title: the frame, its texts and the path box widen, the buttons
        // keep to the right.
        common::AjusteTextos::EnsancharParaTitulo(
            this, {{Fra, Lbl[0], Lbl[1], Txt[0]}, {Cmd[0], Cmd[1], Cmd[2]}});
    });
}

QStringList F_BUSCAR_BD::filtros(const QString &p_strFiltro)
{
    QStringList r;
    const QStringList partes = p_strFiltro.split(QLatin1Char('|'));
    // Stops at the last complete pair: a description left without a pattern is dropped, and an
    // empty string, which splits into one empty part, gives an empty list.
    for (qsizetype i = 0; i + 1 < partes.size(); i += 2) {
        QString patron = runtime::trim(partes.at(i + 1));
        // Qt separates the patterns of one filter with spaces, so "*.mdb;*.dat" becomes "*.mdb
        // *.dat".
        patron.replace(QLatin1Char(';'), QLatin1Char(' '));
        if (patron.isEmpty())
            continue;
        // A description that already shows its pattern ("Todos los archivos (*.*)") keeps
        // it once.
        const QString descripcion = runtime::trim(partes.at(i));
        const QString sufijo = QStringLiteral("(") + patron + QLatin1Char(')');
        r << (descripcion.endsWith(sufijo) ? descripcion : descripcion + QLatin1Char(' ') + sufijo);
    }
    return r;
}

void F_BUSCAR_BD::Cmd_Click(int index)
{
    try {
        // Any button withdraws an earlier acceptance; Aceptar sets it again once its checks pass.
        booAceptado = false;
        switch (index) {
        case 0:
            Examinar();
            break;
        case 1:
            Aceptar();
            break;
        default:
            reject();
            break;
        }
    } catch (const std::exception &e) {
        platform::failure::show(kTitulo, e);
    }
}

void F_BUSCAR_BD::Examinar()
{
    const QString actual = platform::path::native(runtime::trim(Txt[0]->text()));
    QFileDialog dialogo(this, windowTitle());
    dialogo.setObjectName(QStringLiteral("CDialog"));
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    dialogo.setFileMode(QFileDialog::ExistingFile);
    dialogo.setAcceptMode(QFileDialog::AcceptOpen);
    platform::localizeFileDialog(dialogo, strIdioma);
    // "*.mdb" in any letter case, as on the system the files come from.
    dialogo.setFilter(dialogo.filter() & ~QDir::CaseSensitive);
    const QStringList lista = filtros(strFiltro);
    if (!lista.isEmpty()) {
        dialogo.setNameFilters(lista);
        // Preselects the second filter, the database one in the default strFiltro, or the first
        // when there is no second.
        dialogo.selectNameFilter(lista.value(1, lista.first()));
    }
    // Starts in the folder of the path now in the box; if that is not an existing folder, the
    // dialog keeps its own starting point.
    const QString carpeta = common::KOV_FIC::strExtraerRuta(actual);
    if (!carpeta.isEmpty() && QFileInfo(carpeta).isDir())
        dialogo.setDirectory(carpeta);
    dialogo.selectFile(common::KOV_FIC::strExtraerNombreFichero(actual));
    // Cancelling leaves the path box as it was.
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return;
    Txt[0]->setText(QDir::toNativeSeparators(dialogo.selectedFiles().first()));
}

void F_BUSCAR_BD::Aceptar()
{
    const QString ruta = Txt[0]->text();
    // A failed check leaves the window open with the focus back in the path box, so the user can
    // correct the path.
    if (!common::KOV_FIC::booExisteFichero(ruta)) {
        platform::msgBox(strErrorFicheroInexistente, platform::Buttons::Ok,
                         platform::Icon::Information, windowTitle());
        Txt[0]->setFocus();
        return;
    }
    // Both names are trimmed and put in capitals, so "Datos.mdb" matches "DATOS.MDB". The folder
    // takes no part in the comparison, and the message below shows the expected name in capitals.
    const QString esperado =
        runtime::uCase(runtime::trim(common::KOV_FIC::strExtraerNombreFichero(strBDE)));
    const QString elegido =
        runtime::uCase(runtime::trim(common::KOV_FIC::strExtraerNombreFichero(ruta)));
    if (elegido != esperado) {
        platform::msgBox(strErrorNombreFichero + QStringLiteral(" '") + esperado +
                             QLatin1Char('\''),
                         platform::Buttons::Ok, platform::Icon::Information, windowTitle());
        Txt[0]->setFocus();
        return;
    }
    // Both outputs are set before accept() ends the dialog, because the caller reads them
    // afterwards.
    strBDE = ruta;
    booAceptado = true;
    accept();
}

} // namespace mainprogram
