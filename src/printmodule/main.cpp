#include "platform/Folders.h"
#include "platform/dialogs/MessageBoxService.h"
#include "printmodule/clsMain.h"

#include <QApplication>
#include <memory>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    platform::setProgramName(QStringLiteral("pelanor"));
    // QZ_UNATTENDED=1: the platform default stays, every box to standard error with the
    // cautious answer.
    if (qEnvironmentVariable("QZ_UNATTENDED").trimmed() != QLatin1String("1"))
        platform::setMessageService(std::make_shared<platform::MessageBoxService>());
    return printmodule::Principal::Main(app.arguments().mid(1));
}
