#include "platform/dialogs/StandardTexts.h"

#include "platform/MessageService.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace platform {

namespace {

bool basque(const QString &language)
{
    const QString code = language.isEmpty() ? messageLanguage() : language;
    return code.trimmed().compare(QLatin1String("E"), Qt::CaseInsensitive) == 0;
}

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

} // namespace

QString standardButtonText(QDialogButtonBox::StandardButton button, const QString &language)
{
    const bool eu = basque(language);
    for (const Texts &t : kButtons)
        if (t.button == button)
            return QString::fromUtf8(eu ? t.basque : t.spanish);
    return QString();
}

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
        const QString text = standardButtonText(
            QDialogButtonBox::StandardButton(int(box.standardButton(b))), language);
        if (!text.isEmpty())
            b->setText(text);
    }
}

void localizeFileDialog(QFileDialog &dialog, const QString &language)
{
    const bool eu = basque(language);
    dialog.setLabelText(QFileDialog::LookIn,
                        eu ? QStringLiteral("Bilatu hemen:") : QStringLiteral("Buscar en:"));
    dialog.setLabelText(QFileDialog::FileName, eu ? QStringLiteral("Fitxategiaren izena:")
                                                  : QStringLiteral("Nombre de archivo:"));
    dialog.setLabelText(QFileDialog::FileType, eu ? QStringLiteral("Fitxategi mota:")
                                                  : QStringLiteral("Tipo de archivo:"));
    const bool saving = dialog.acceptMode() == QFileDialog::AcceptSave;
    dialog.setLabelText(
        QFileDialog::Accept,
        standardButtonText(saving ? QDialogButtonBox::Save : QDialogButtonBox::Open, language));
    dialog.setLabelText(QFileDialog::Reject,
                        standardButtonText(QDialogButtonBox::Cancel, language));
}

} // namespace platform
