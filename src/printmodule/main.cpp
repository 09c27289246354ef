#include "platform/Folders.h"
#include "platform/LineOutput.h"
#include "platform/dialogs/MessageBoxService.h"
#include "platform/print/LinePrinter.h"
#include "printmodule/clsMain.h"

#include <QApplication>
#include <memory>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    platform::setProgramName(QStringLiteral("pelanor"));
    // Listings of the record engine go to the process's printer.
    platform::setLineOutput(&platform::linePrinter());
    // QZ_UNATTENDED=1: the platform default stays, every box to standard error with the
    // cautious answer.
    if (qEnvironmentVariable("QZ_UNATTENDED").trimmed() != QLatin1String("1"))
        platform::setMessageService(std::make_shared<platform::MessageBoxService>());
    return printmodule::Principal::Main(app.arguments().mid(1));
}
