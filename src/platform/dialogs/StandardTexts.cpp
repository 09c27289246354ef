/*
 * Puts the texts of Qt's standard buttons, message boxes and file chooser into Spanish or Basque.
 * Button captions come from a table by button code and are set directly on each button. The
 * chooser also needs a translator, installed once for the whole application, that answers Qt's own
 * text requests from a second table, and a proxy model that writes the dates. Each call for a
 * chooser first switches the shared translator's language, then makes the dialog read its texts
 * again, and last sets the labels and columns.
 */
#include "platform/dialogs/StandardTexts.h"

#include "platform/MessageService.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>
#include <QTreeView>

#include <cstring>

namespace platform {

namespace {

// An empty code stands for the message language. Spaces and case do not matter, so " e " is Basque
// too, and whatever is not "E" counts as Spanish.
bool basque(const QString &language)
{
    const QString code = language.isEmpty() ? messageLanguage() : language;
    return code.trimmed().compare(QLatin1String("E"), Qt::CaseInsensitive) == 0;
}

// One button's captions, held as UTF-8 bytes and decoded when asked for. The ampersand marks the
// access key, which may differ between the languages.
struct Texts
{
    QDialogButtonBox::StandardButton button;
    const char *spanish;
    const char *basque;
};

// As the system's own windows caption them.
constexpr Texts kButtons[] = {
    {QDialogButtonBox::Ok, "&Aceptar", "&Onartu"},
    {QDialogButtonBox::Cancel, "&Cancelar", "&Utzi"},
    {QDialogButtonBox::Yes, "&Sí", "&Bai"},
    {QDialogButtonBox::No, "&No", "&Ez"},
    {QDialogButtonBox::Retry, "&Reintentar", "&Saiatu berriro"},
    {QDialogButtonBox::Abort, "&Anular", "&Eten"},
    {QDialogButtonBox::Ignore, "&Omitir", "Ez &ikusi"},
    {QDialogButtonBox::Close, "&Cerrar", "&Itxi"},
    {QDialogButtonBox::Open, "&Abrir", "&Ireki"},
    {QDialogButtonBox::Save, "&Guardar", "&Gorde"},
};

// The texts the file chooser takes from the toolkit (its tool tips, column titles, context
// menu, the boxes it asks with), by the toolkit's context and English text.
struct ToolkitText
{
    // Context and source together are the key. Both are compared byte for byte with what Qt asks
    // for.
    const char *context;
    const char *source;
    const char *spanish;
    const char *basque;
};

// The English text has to be exactly Qt's, with its ampersands, line breaks and %1, or the row is
// never found and the text stays untranslated. Both translations must keep the %1, since Qt puts
// the file's name or type there after translating. Should a key appear twice, the first row wins.
constexpr ToolkitText kToolkit[] = {
    {"QFileDialog", "Look in:", "Buscar en:", "Bilatu hemen:"},
    {"QFileDialog", "Back", "Atrás", "Atzera"},
    {"QFileDialog", "Go back", "Volver atrás", "Itzuli atzera"},
    {"QFileDialog", "Forward", "Adelante", "Aurrera"},
    {"QFileDialog", "Go forward", "Ir adelante", "Joan aurrera"},
    {"QFileDialog", "Parent Directory", "Carpeta superior", "Goiko karpeta"},
    {"QFileDialog", "Go to the parent directory", "Ir a la carpeta superior",
     "Joan goiko karpetara"},
    {"QFileDialog", "Create New Folder", "Crear carpeta nueva", "Sortu karpeta berria"},
    {"QFileDialog", "Create a New Folder", "Crear una carpeta nueva", "Sortu karpeta berri bat"},
    {"QFileDialog", "List View", "Lista", "Zerrenda"},
    {"QFileDialog", "Change to list view mode", "Ver como lista", "Ikusi zerrenda gisa"},
    {"QFileDialog", "Detail View", "Detalles", "Xehetasunak"},
    {"QFileDialog", "Change to detail view mode", "Ver con detalles", "Ikusi xehetasunekin"},
    {"QFileDialog", "Sidebar", "Barra lateral", "Alboko barra"},
    {"QFileDialog", "List of places and bookmarks", "Lugares y marcadores",
     "Lekuak eta laster-markak"},
    {"QFileDialog", "Files", "Archivos", "Fitxategiak"},
    {"QFileDialog", "Files of type:", "Tipo de archivo:", "Fitxategi mota:"},
    {"QFileDialog", "File &name:", "Nombre de archivo:", "Fitxategiaren izena:"},
    {"QFileDialog", "Directory:", "Carpeta:", "Karpeta:"},
    {"QFileDialog", "&Open", "&Abrir", "&Ireki"},
    {"QFileDialog", "&Save", "&Guardar", "&Gorde"},
    {"QFileDialog", "&Choose", "&Elegir", "&Aukeratu"},
    {"QFileDialog", "All Files (*)", "Todos los archivos (*)", "Fitxategi guztiak (*)"},
    {"QFileDialog", "Recent Places", "Lugares recientes", "Azken lekuak"},
    {"QFileDialog", "&Rename", "Cambiar &nombre", "Aldatu &izena"},
    {"QFileDialog", "&Delete", "&Eliminar", "E&zabatu"},
    {"QFileDialog", "Show &hidden files", "Mostrar archivos &ocultos",
     "Erakutsi fitxategi &ezkutuak"},
    {"QFileDialog", "&New Folder", "&Nueva carpeta", "Karpeta &berria"},
    {"QFileDialog", "New Folder", "Nueva carpeta", "Karpeta berria"},
    {"QFileDialog", "%1\nFile not found.\nPlease verify the correct file name was given.",
     "%1\nNo se encuentra el archivo.\nCompruebe que el nombre del archivo es correcto.",
     "%1\nEz da fitxategia aurkitu.\nEgiaztatu fitxategiaren izena zuzena dela."},
    {"QFileDialog", "%1\nDirectory not found.\nPlease verify the correct directory name was given.",
     "%1\nNo se encuentra la carpeta.\nCompruebe que el nombre de la carpeta es correcto.",
     "%1\nEz da karpeta aurkitu.\nEgiaztatu karpetaren izena zuzena dela."},
    {"QFileDialog", "%1 already exists.\nDo you want to replace it?",
     "%1 ya existe.\n¿Desea reemplazarlo?", "%1 badago lehendik.\nOrdeztu nahi duzu?"},
    {"QFileDialog", "Are you sure you want to delete '%1'?", "¿Seguro que desea eliminar '%1'?",
     "Ziur zaude '%1' ezabatu nahi duzula?"},
    {"QFileDialog", "'%1' is write protected.\nDo you want to delete it anyway?",
     "'%1' está protegido contra escritura.\n¿Desea eliminarlo de todos modos?",
     "'%1' idazketaren aurka babestuta dago.\nHala ere ezabatu nahi duzu?"},
    {"QFileDialog", "Could not delete directory.", "No se ha podido eliminar la carpeta.",
     "Ezin izan da karpeta ezabatu."},
    {"QFileSystemModel", "Computer", "Equipo", "Ordenagailua"},
    {"QFileSystemModel", "Name", "Nombre", "Izena"},
    {"QFileSystemModel", "Size", "Tamaño", "Tamaina"},
    {"QFileSystemModel", "Type", "Tipo", "Mota"},
    {"QFileSystemModel", "Date Modified", "Modificado", "Aldatze-data"},
    {"QAbstractFileIconProvider", "Folder", "Carpeta", "Karpeta"},
    {"QAbstractFileIconProvider", "Drive", "Unidad", "Unitatea"},
    {"QAbstractFileIconProvider", "File", "Archivo", "Fitxategia"},
    {"QAbstractFileIconProvider", "%1 File", "Archivo %1", "%1 fitxategia"},
    {"QPlatformTheme", "OK", "Aceptar", "Onartu"},
    {"QPlatformTheme", "Cancel", "Cancelar", "Utzi"},
    {"QPlatformTheme", "Open", "Abrir", "Ireki"},
    {"QPlatformTheme", "Save", "Guardar", "Gorde"},
    {"QPlatformTheme", "&Yes", "&Sí", "&Bai"},
    {"QPlatformTheme", "&No", "&No", "&Ez"},
};

// Answers the toolkit's requests for the texts above in the language of the last file
// chooser made; any other text stays the toolkit's own.
class ToolkitTexts : public QTranslator
{
public:
    using QTranslator::QTranslator;
    // Changed in place by localizeFileDialog(), so another language needs no second translator.
    // Texts Qt has already fetched stay as they were until it asks again.
    bool basque = false;

    // The base class goes by the translation data it has loaded, and here there is none: the texts
    // are in the table. Without this the translator would pass for an empty one.
    bool isEmpty() const override { return false; }
    // The disambiguation and the plural count are ignored, so a row serves whatever Qt passes in
    // them. A null string means "not mine": Qt then tries the next translator and at last uses the
    // source text. The null check comes first because strcmp must not be given a null pointer.
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        if (!context || !source)
            return QString();
        for (const ToolkitText &t : kToolkit)
            if (std::strcmp(t.source, source) == 0 && std::strcmp(t.context, context) == 0)
                return QString::fromUtf8(basque ? t.basque : t.spanish);
        return QString();
    }
};

// Made and installed on the first call, which therefore needs the application object to exist
// already. The application owns it, and since translators serve the whole process, other windows
// that ask for these same texts get them from it too.
ToolkitTexts *toolkitTexts()
{
    static ToolkitTexts *texts = [] {
        auto *t = new ToolkitTexts(qApp);
        QCoreApplication::installTranslator(t);
        // The windows are told of it by posted events: taken now, before a chooser's own
        // texts are set, so that they do not undo them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        return t;
    }();
    return texts;
}

// The chooser's modification dates in the user's language, whatever the process's locale.
class LanguageDates : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    // Held by each chooser's own proxy, unlike the translator's flag, which all choosers share.
    bool basque = false;

    QVariant data(const QModelIndex &index, int role) const override
    {
        // Column 3 of Qt's file system model is the modification date. Just its displayed text is
        // replaced; other roles and columns go to the base class, as does a date that is not
        // valid.
        if (role == Qt::DisplayRole && index.column() == 3)
            if (auto *files = qobject_cast<const QFileSystemModel *>(sourceModel())) {
                // lastModified() belongs to the source model and needs one of its indexes, not the
                // proxy's.
                const QDateTime when = files->lastModified(mapToSource(index));
                // Fixed patterns keep the locale out of it: 5 March 2024 at 14:07 reads
                // "2024/03/05 14:07" in Basque and "05/03/2024 14:07" in Spanish.
                if (when.isValid())
                    return when.toString(basque ? QStringLiteral("yyyy/MM/dd HH:mm")
                                                : QStringLiteral("dd/MM/yyyy HH:mm"));
            }
        return QIdentityProxyModel::data(index, role);
    }
};

} // namespace

QString standardButtonText(QDialogButtonBox::StandardButton button, const QString &language)
{
    const bool eu = basque(language);
    for (const Texts &t : kButtons)
        if (t.button == button)
            return QString::fromUtf8(eu ? t.basque : t.spanish);
    // A button outside the table gives a null string, which localizeButtons() takes as a sign to
    // leave the caption alone.
    return QString();
}

// A button the caller added with its own text has no standard code, finds no caption in the table
// and keeps the one it has.
void localizeButtons(QDialogButtonBox &box, const QString &language)
{
    for (QAbstractButton *b : box.buttons()) {
        const QString text = standardButtonText(box.standardButton(b), language);
        if (!text.isEmpty())
            b->setText(text);
    }
}

void localizeButtons(QMessageBox &box, const QString &language)
{
    for (QAbstractButton *b : box.buttons()) {
        // The two Qt classes give their standard buttons the same numeric values, so the code can
        // be cast across and one table serves both.
        const QString text = standardButtonText(
            QDialogButtonBox::StandardButton(int(box.standardButton(b))), language);
        if (!text.isEmpty())
            b->setText(text);
    }
}

// Works on a chooser already made, and may be called again to change its language. Set the accept
// mode before calling, since the accept button's caption depends on it. The steps are ordered: the
// translator's language before the event that makes the dialog read its texts, and that event
// before the labels, which it would otherwise overwrite. The list, tree and sidebar are looked up
// by object name, and a piece that is not found is passed over.
void localizeFileDialog(QFileDialog &dialog, const QString &language)
{
    const bool eu = basque(language);
    // The toolkit's own texts of the chooser, made when it was, again in this language.
    toolkitTexts()->basque = eu;
    QEvent cambio(QEvent::LanguageChange);
    // Sent rather than posted, so the dialog has handled it before the next line runs.
    QCoreApplication::sendEvent(&dialog, &cambio);
    dialog.setSidebarUrls(dialog.sidebarUrls()); // their names are read when they are set
    if (auto *lado = dialog.findChild<QListView *>(QStringLiteral("sidebar"))) {
        // Wide enough for its longest place name ("Ordenagailua").
        const int ancho = lado->sizeHintForColumn(0) + 2 * lado->frameWidth() + 8;
        lado->setMinimumWidth(qMin(ancho, 240));
    }
    dialog.setLabelText(QFileDialog::LookIn,
                        eu ? QStringLiteral("Bilatu hemen:") : QStringLiteral("Buscar en:"));
    dialog.setLabelText(QFileDialog::FileName, eu ? QStringLiteral("Fitxategiaren izena:")
                                                  : QStringLiteral("Nombre de archivo:"));
    dialog.setLabelText(QFileDialog::FileType, eu ? QStringLiteral("Fitxategi mota:")
                                                  : QStringLiteral("Tipo de archivo:"));
    // Opening and saving share one Accept label, so its caption has to be chosen by the mode.
    const bool saving = dialog.acceptMode() == QFileDialog::AcceptSave;
    dialog.setLabelText(
        QFileDialog::Accept,
        standardButtonText(saving ? QDialogButtonBox::Save : QDialogButtonBox::Open, language));
    dialog.setLabelText(QFileDialog::Reject,
                        standardButtonText(QDialogButtonBox::Cancel, language));
    // LanguageDates has no Q_OBJECT macro, so qobject_cast could not tell it from its base. A
    // proxy from an earlier call is found here and reused; the dialog is the parent of a new one
    // and frees it.
    auto *dates = dynamic_cast<LanguageDates *>(dialog.proxyModel());
    if (!dates) {
        dates = new LanguageDates(&dialog);
        dialog.setProxyModel(dates);
    }
    dates->basque = eu;
    // The size, type and date show whole; the name takes the room left.
    if (auto *tree = dialog.findChild<QTreeView *>(QStringLiteral("treeView"))) {
        QHeaderView *header = tree->header();
        // A section has to exist before its resize mode can be set, and the loop goes up to
        // section 3.
        if (header->count() >= 4) {
            header->setSectionResizeMode(0, QHeaderView::Stretch);
            for (int c = 1; c < 4; ++c)
                header->setSectionResizeMode(c, QHeaderView::ResizeToContents);
        }
    }
}

} // namespace platform
