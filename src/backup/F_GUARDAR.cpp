/*
 * Asks for a folder and a file name and turns them into the full path of a ".ZEL" file. Form_Load
 * applies the caller's defaults, and from then on each edit of the name decides whether the accept
 * button is enabled. cmd_Click stores the folder and the trimmed name on acceptance and clears
 * them on cancelling. strArchivoEscogido builds the path from those stored values, so it is read
 * after the window closes with booAceptar true.
 */
#include "backup/F_GUARDAR.h"

#include "backup/FolderTree.h"
#include "common/AjusteTextos.h"
#include "platform/FailureBox.h"
#include "platform/Folders.h"
#include "platform/Twips.h"
#include "runtime/Strings.h"

#include <QLineEdit>
#include <QPushButton>

namespace backup {

F_GUARDAR::F_GUARDAR(QWidget *parent) : ModalWindow(QStringLiteral("F_GUARDAR"), parent)
{
    setFixedSize(platform::twipsSize(5565, 3720));

    // No drive list here: the folder tree reaches every folder and takes its place.
    Carpeta = new FolderTree(this);
    Carpeta->setObjectName(QStringLiteral("Carpeta"));
    Carpeta->setGeometry(platform::twipsRect(210, 150, 3645, 3015));

    txtArchivo = new QLineEdit(this);
    txtArchivo->setObjectName(QStringLiteral("txtArchivo"));
    txtArchivo->setGeometry(platform::twipsRect(210, 3300, 3675, 285));
    connect(txtArchivo, &QLineEdit::textChanged, this, [this] { txtArchivo_Change(); });

    for (int i = 0; i < 2; ++i)
        cmd[i] = commandButton(i);
    cmd[0]->setGeometry(platform::twipsRect(4080, 150, 1335, 435));
    cmd[1]->setGeometry(platform::twipsRect(4080, 630, 1335, 435));
    // The Enter key triggers this button. It starts disabled because the name box is still empty.
    cmd[0]->setDefault(true);
    cmd[0]->setEnabled(false);
}

void F_GUARDAR::Form_Load()
{
    platform::failure::step(QStringLiteral("Form Load"), [&] {
        if (!strPathDefecto.isEmpty())
            Carpeta->setPath(strPathDefecto);
        if (!strArchivoDefecto.isEmpty())
            txtArchivo->setText(strArchivoDefecto);
        setWindowTitle(
            booEuskera()
                ? QStringLiteral("Adierazi segurtasun kopia gordeko den fitxategiaren izena")
                : QStringLiteral(
                      "Indicar el nombre del fichero donde crear la copia de seguridad"));
        cmd[0]->setText(booEuskera() ? QStringLiteral("&Onartu") : QStringLiteral("&Aceptar"));
        cmd[1]->setText(booEuskera() ? QStringLiteral("&Ezeztatu") : QStringLiteral("&Cancelar"));
        // As wide as its title: the folder tree and the name box widen, the buttons keep
        // to the right.
        common::AjusteTextos::EnsancharParaTitulo(this, {{Carpeta, txtArchivo}, {cmd[0], cmd[1]}});
        // setText signals only when the text changes, so the button's state is worked out once
        // more here, which also covers an empty default name.
        txtArchivo_Change();
    });
}

void F_GUARDAR::txtArchivo_Change()
{
    // A name made only of blanks counts as empty.
    cmd[0]->setEnabled(!runtime::trim(txtArchivo->text()).isEmpty());
}

void F_GUARDAR::cmd_Click(int index)
{
    platform::failure::step(QStringLiteral("cmd_click"), [&] {
        if (index == 0) {
            // Checks the name again, independently of the button's state, and leaves the window
            // open when it is blank.
            if (runtime::trim(txtArchivo->text()).isEmpty())
                return;
            m_strNombre = runtime::trim(txtArchivo->text());
            m_strCarpeta = Carpeta->path();
            booAceptar = true;
            accept();
        } else {
            m_strNombre.clear();
            m_strCarpeta.clear();
            booAceptar = false;
            reject();
        }
    });
}

// Nothing is checked on disk here: whether the file already exists is for the caller to find out.
QString F_GUARDAR::strArchivoEscogido() const
{
    return platform::failure::guarded(QStringLiteral("Nombre fichero"), QString(), [&] {
        const QString strRuta = platform::path::withTrailingSeparator(runtime::trim(m_strCarpeta));
        QString strNombre = runtime::trim(m_strNombre);
        if (!strNombre.isEmpty()) {
            // The name is cut at its first dot, not its last: "Copia" gives "Copia.ZEL", and
            // "Copia.v1.bak" also gives "Copia.ZEL". An empty name skips this step and gets no
            // extension.
            const qsizetype at = strNombre.indexOf(QLatin1Char('.'));
            strNombre = (at < 0 ? strNombre : strNombre.left(at)) + QStringLiteral(".ZEL");
        }
        return runtime::trim(strRuta + strNombre);
    });
}

} // namespace backup
