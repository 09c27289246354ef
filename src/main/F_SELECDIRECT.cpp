/*
 * Lets the user pick a destination folder from a list of starting places and a folder tree, with
 * Spanish or Basque texts. The constructor builds the controls; Form_Load fills in the texts and
 * the opening folder, so strIdioma and strArchivoDefecto must be set before the form loads. Both
 * controls change the path shown in Lbl[1], and that label's text is what Cmd_Click hands back in
 * strPath, together with booAceptado.
 */
#include "main/F_SELECDIRECT.h"

#include "backup/FolderTree.h"
#include "platform/FailureBox.h"
#include "platform/Folders.h"
#include "platform/Twips.h"
#include "runtime/Strings.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QStorageInfo>

namespace mainprogram {

namespace {

// The root, the home folder and the mounted file systems that hold user data.
QStringList lugaresDeInicio()
{
    QStringList lugares{QDir::rootPath(), QDir::homePath()};
    static const QStringList sistema{QStringLiteral("/proc"), QStringLiteral("/sys"),
                                     QStringLiteral("/dev"),  QStringLiteral("/run"),
                                     QStringLiteral("/snap"), QStringLiteral("/boot")};
    for (const QStorageInfo &volumen : QStorageInfo::mountedVolumes()) {
        const QString raiz = volumen.rootPath();
        // The root and the home folder are in the list already, so a volume mounted at either of
        // them is not added twice.
        if (!volumen.isValid() || !volumen.isReady() || lugares.contains(raiz))
            continue;
        bool booSistema = false;
        // The added slash keeps the match to whole folder names: /boot and /boot/efi are left out,
        // /bootdisk stays.
        for (const QString &s : sistema)
            booSistema = booSistema || raiz == s || raiz.startsWith(s + QLatin1Char('/'));
        if (!booSistema)
            lugares << raiz;
    }
    return lugares;
}

} // namespace

F_SELECDIRECT::F_SELECDIRECT(QWidget *parent)
    : ModalWindow(QStringLiteral("F_SELECDIRECT"), parent,
                  Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                      Qt::CustomizeWindowHint)
{
    setFixedSize(platform::twipsSize(4380, 4305));

    for (int i = 0; i < 3; ++i) {
        Lbl[i] = new QLabel(this);
        Lbl[i]->setObjectName(QStringLiteral("Lbl_%1").arg(i));
        Lbl[i]->setProperty("index", i);
    }
    Lbl[0]->setGeometry(platform::twipsRect(120, 90, 4140, 255));
    Lbl[1]->setGeometry(platform::twipsRect(120, 360, 4140, 255));
    QFont f = Lbl[1]->font();
    f.setPointSizeF(7.5);
    Lbl[1]->setFont(f);

    Dir = new backup::FolderTree(this);
    Dir->setObjectName(QStringLiteral("Dir"));
    Dir->setGeometry(platform::twipsRect(120, 660, 4140, 2400));
    connect(Dir, &backup::FolderTree::pathChanged, this,
            [this](const QString &folder) { Lbl[1]->setText(folder); });

    Lbl[2]->setGeometry(platform::twipsRect(120, 3120, 2400, 255));
    DriveListBox = new QComboBox(this);
    DriveListBox->setObjectName(QStringLiteral("DriveListBox"));
    DriveListBox->setGeometry(platform::twipsRect(120, 3390, 2400, 330));
    DriveListBox->addItems(lugaresDeInicio());
    // activated comes only from the user's own choice, so the setCurrentIndex in Form_Load does
    // not move the tree away from strArchivoDefecto.
    connect(DriveListBox, &QComboBox::activated, this, [this](int i) { Drive_Change(i); });

    for (int i = 0; i < 2; ++i)
        Cmd[i] =
            arrayButton(QStringLiteral("Cmd"), i, this, [this](int index) { Cmd_Click(index); });
    Cmd[0]->setGeometry(platform::twipsRect(2640, 3120, 1620, 390));
    Cmd[1]->setGeometry(platform::twipsRect(2640, 3600, 1620, 390));
    Cmd[0]->setDefault(true);
}

void F_SELECDIRECT::Form_Load()
{
    platform::failure::step(QStringLiteral("Form Load"), [&] {
        // Any code other than C, in upper or lower case, gives the Basque texts.
        const bool booCastellano = runtime::uCase(strIdioma) == QLatin1String("C");
        setWindowTitle(booCastellano ? QStringLiteral("Seleccionar directorio")
                                     : QStringLiteral("Aukeratu Direktorioa"));
        Lbl[0]->setText(booCastellano ? QStringLiteral("Unidad o carpeta destino:")
                                      : QStringLiteral("Destinoko unitatea edo karpeta:"));
        Lbl[2]->setText(booCastellano ? QStringLiteral("Unidades") : QStringLiteral("Unitateak"));
        Cmd[0]->setText(booCastellano ? QStringLiteral("Seleccionar") : QStringLiteral("Aukeratu"));
        Cmd[1]->setText(booCastellano ? QStringLiteral("Cancelar") : QStringLiteral("Utzi"));
        // An empty starting folder, or one the tree refuses, falls back to the home folder.
        if (strArchivoDefecto.isEmpty() || !Dir->setPath(strArchivoDefecto))
            Dir->setPath(QDir::homePath());
        DriveListBox->setCurrentIndex(DriveListBox->findText(QDir::homePath()));
        // Set here as well, so that the label is right without relying on a pathChanged signal.
        Lbl[1]->setText(Dir->path());
    });
}

void F_SELECDIRECT::Drive_Change(int index)
{
    platform::failure::step(QStringLiteral("Drive Change "), [&] {
        // The label takes the tree's own path, not the chosen text, so it still names the folder
        // shown when setPath refuses.
        Dir->setPath(DriveListBox->itemText(index));
        Lbl[1]->setText(Dir->path());
    });
}

// Button 0 accepts; any other index cancels and leaves booAceptado and strPath as they were.
void F_SELECDIRECT::Cmd_Click(int index)
{
    platform::failure::step(QStringLiteral("Click Boton"), [&] {
        if (index == 0) {
            booAceptado = true;
            strPath = Lbl[1]->text();
            accept();
        } else {
            reject();
        }
    });
}

} // namespace mainprogram
