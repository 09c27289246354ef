#include "main/Mdi.h"
#include "main/QZ110_MAIN.h"
#include "platform/Folders.h"
#include "platform/dialogs/MessageBoxService.h"

#include <QApplication>
#include <memory>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    platform::setProgramName(QStringLiteral("quelvix"));
    platform::setMessageService(std::make_shared<platform::MessageBoxService>());
    mainprogram::Mdi *mdi = mainprogram::QZ110_MAIN::Main();
    if (!mdi)
        return 1;
    mdi->setAttribute(Qt::WA_DeleteOnClose);
    return app.exec();
}
