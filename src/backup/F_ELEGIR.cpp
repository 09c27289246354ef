/*
 * Lets the user pick one existing file and confirm, in Spanish or Basque, that restoring it
 * replaces the current data. The constructor places the controls and Form_Load fills them in. A
 * change of folder or of file type ends in RefrescarArchivos, which lists the files again from the
 * tree's path and m_strPatron, while the selection decides whether the accept button is enabled.
 * Only a confirmed choice leaves booAceptar true and a name for strArchivoEscogido to join.
 * Callers add their file types before Form_Load runs, since the combo box is filled just once,
 * there.
 */
#include "backup/F_ELEGIR.h"

#include "backup/FolderTree.h"
#include "common/AjusteTextos.h"
#include "platform/FailureBox.h"
#include "platform/Folders.h"
#include "platform/MessageService.h"
#include "platform/Twips.h"
#include "runtime/Strings.h"

#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QPushButton>

namespace backup {

// Creates and places the controls but lists no files. Texts, file types and the default folder
// wait for Form_Load, because the caller sets the language and strPathDefecto on the finished
// object.
F_ELEGIR::F_ELEGIR(QWidget *parent) : ModalWindow(QStringLiteral("F_ELEGIR"), parent)
{
    setFixedSize(platform::twipsSize(6705, 3795));

    // No drive list here: the folder tree reaches every folder and takes its place.
    Carpeta = new FolderTree(this);
    Carpeta->setObjectName(QStringLiteral("Carpeta"));
    Carpeta->setGeometry(platform::twipsRect(210, 150, 3000, 3015));

    Archivo = new QListWidget(this);
    Archivo->setObjectName(QStringLiteral("Archivo"));
    Archivo->setGeometry(platform::twipsRect(3480, 150, 3000, 3015));
    Archivo->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(Archivo, &QListWidget::itemSelectionChanged, this, [this] { Archivo_Click(); });

    cboExtension = new QComboBox(this);
    cboExtension->setObjectName(QStringLiteral("cboExtension"));
    cboExtension->setEditable(false);
    cboExtension->setGeometry(platform::twipsRect(210, 3270, 3015, 315));

    // cmd_Click uses the same numbering: index 0 accepts and any other index cancels.
    for (int i = 0; i < 2; ++i)
        cmd[i] = commandButton(i);
    cmd[0]->setGeometry(platform::twipsRect(3540, 3270, 1335, 435));
    cmd[1]->setGeometry(platform::twipsRect(5130, 3270, 1335, 435));
}

// The order of the calls is the order of the combo box, and the first type added is the one
// selected at the start. The pattern may hold several wildcards separated by semicolons.
void F_ELEGIR::AddExtension(const QString &p_strWildCard, const QString &p_strDes_Cas,
                            const QString &p_strDes_Eus)
{
    platform::failure::step(QStringLiteral("AddExtension"), [&] {
        m_colExtensiones.append({p_strWildCard, p_strDes_Cas, p_strDes_Eus});
    });
}

void F_ELEGIR::Form_Load()
{
    platform::failure::step(QStringLiteral("Form Load"), [&] {
        // Appended after the caller's types: with "*.ZEL" added beforehand, the window starts on
        // "*.ZEL" and "*.*" comes second.
        AddExtension(QStringLiteral("*.*"), QStringLiteral("Todos los archivos"),
                     QStringLiteral("Artxivo Guztiak"));
        for (const Extension &oExtension : m_colExtensiones)
            cboExtension->addItem((booEuskera() ? oExtension.EUS : oExtension.CAS) +
                                  QStringLiteral(" (") + oExtension.EXT + QLatin1Char(')'));
        cboExtension->setCurrentIndex(0);
        // Called directly because the signal is connected only afterwards, which keeps the filling
        // of the combo box from starting a listing. This call gives m_strPatron its first value.
        cboExtension_Click();
        connect(cboExtension, &QComboBox::currentIndexChanged, this,
                [this] { cboExtension_Click(); });
        connect(Carpeta, &FolderTree::pathChanged, this, [this] { Carpeta_Change(); });
        // With an empty default, or one that setPath turns down, the tree stays on the folder it
        // already had.
        if (!strPathDefecto.isEmpty())
            Carpeta->setPath(strPathDefecto);
        RefrescarArchivos();
        cmd[0]->setEnabled(false);

        setWindowTitle(
            booEuskera()
                ? QStringLiteral(
                      "Hautatu berreskuratu beharreko segurtasun kopia dagoen fitxategia")
                : QStringLiteral("Seleccionar el fichero de copia de seguridad para restaurar"));
        cmd[0]->setText(booEuskera() ? QStringLiteral("&Onartu") : QStringLiteral("&Aceptar"));
        cmd[1]->setText(booEuskera() ? QStringLiteral("&Ezeztatu") : QStringLiteral("&Cancelar"));
        // As wide as its title: the folder tree and the file list share the room gained.
        common::AjusteTextos::Ensanche e;
        e.estirarMitad = {Carpeta, Archivo, cboExtension};
        e.moverMitad = {Archivo};
        e.mover = {cmd[0], cmd[1]};
        common::AjusteTextos::EnsancharParaTitulo(this, e);
    });
}

void F_ELEGIR::Carpeta_Change()
{
    RefrescarArchivos();
}

void F_ELEGIR::cboExtension_Click()
{
    // The combo box index serves as the index into m_colExtensiones, since Form_Load adds the
    // items in list order. It is -1 when no item is current, and then the old pattern stays in
    // force.
    const int i = cboExtension->currentIndex();
    if (i < 0 || i >= m_colExtensiones.size())
        return;
    m_strPatron = m_colExtensiones.at(i).EXT;
    RefrescarArchivos();
}

// The files of the folder that match the pattern, letter case ignored in the match.
void F_ELEGIR::RefrescarArchivos()
{
    // Clearing drops any selection, which disables the accept button through Archivo_Click. It
    // comes before the path check so that an empty path leaves an empty list, not the files of the
    // previous folder.
    Archivo->clear();
    const QString strCarpeta = Carpeta->path();
    if (strCarpeta.isEmpty())
        return;
    // A pattern such as "*.ZEL; *.MDB" becomes "*.ZEL" and "*.MDB": empty pieces are skipped and
    // the blanks around each one are removed.
    QStringList colPatrones;
    for (const QString &strPatron : m_strPatron.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        colPatrones << runtime::trim(strPatron);
    const QDir oCarpeta(strCarpeta);
    Archivo->addItems(oCarpeta.entryList(colPatrones, QDir::Files, QDir::Name | QDir::IgnoreCase));
}

void F_ELEGIR::Archivo_Click()
{
    // The accept button needs a chosen file; a refreshed, empty selection disables it again.
    cmd[0]->setEnabled(!Archivo->selectedItems().isEmpty());
}

// Accepting with no file selected does nothing and keeps the window open. Answering No to the
// warning does not go back to the list: it runs on into the cancelling steps and closes the
// window.
void F_ELEGIR::cmd_Click(int index)
{
    platform::failure::step(QStringLiteral("Cmd_Click"), [&] {
        if (index == 0) {
            const QList<QListWidgetItem *> colElegidos = Archivo->selectedItems();
            if (colElegidos.isEmpty())
                return;
            // Stored before the question is asked; the steps at the end clear both values again
            // unless the answer is Yes.
            m_strArchivo = colElegidos.first()->text();
            m_strCarpeta = Carpeta->path();
            const QString strAviso =
                strIdioma == QLatin1String("C")
                    ? QStringLiteral("Al restaurar la copia de seguridad perderá todos los datos "
                                     "que tiene en el programa en este momento , siendo "
                                     "sustituidos por los de la copia de seguridad. "
                                     "¿Desea continuar?")
                    : QStringLiteral("Segurtasun kopia berreskuratzen baduzu programan dituzun "
                                     "datu guztiak galduko dituzu eta haien ordez kopiakoak "
                                     "sartuko dituzu. Jarraitu nahi duzu?");
            if (platform::messages().show(platform::Icon::Information, platform::Buttons::YesNo,
                                          windowTitle(), strAviso) == platform::Answer::Yes) {
                booAceptar = true;
                accept();
                return;
            }
        }
        // Cancelled, or the warning was refused: nothing is chosen.
        m_strArchivo.clear();
        m_strCarpeta.clear();
        booAceptar = false;
        reject();
    });
}

// Works from the values cmd_Click stored, not from the controls, so it is meaningful only after an
// accepted choice. Folder "/datos" and file "A.ZEL" give "/datos/A.ZEL".
QString F_ELEGIR::strArchivoEscogido() const
{
    return platform::failure::guarded(QStringLiteral("Nombre fichero"), QString(), [&] {
        const QString strRuta = platform::path::withTrailingSeparator(runtime::trim(m_strCarpeta));
        return runtime::trim(strRuta + runtime::trim(m_strArchivo));
    });
}

} // namespace backup
