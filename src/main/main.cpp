#include "main/Mdi.h"
#include "main/QZ110_MAIN.h"
#include "main/VarGlobal.h"
#include "main/clsGestorRed.h"
#include "platform/Folders.h"
#include "platform/LineOutput.h"
#include "platform/dialogs/MessageBoxService.h"
#include "platform/print/LinePrinter.h"

#include <QApplication>
#include <memory>

int main(int argc, char **argv)
{
    int codigo = 1;
    {
        QApplication app(argc, argv);
        platform::setProgramName(QStringLiteral("quelvix"));
        platform::setMessageService(std::make_shared<platform::MessageBoxService>());
        // Listings of the record engine go to the process's printer.
        platform::setLineOutput(&platform::linePrinter());
        if (mainprogram::Mdi *mdi = mainprogram::QZ110_MAIN::Main()) {
            mdi->setAttribute(Qt::WA_DeleteOnClose);
            codigo = app.exec();
        }
    }
    // The network manager ends with the process, releasing its locks and its slot, while
    // the services it uses still exist.
    mainprogram::VarGlobal::goGestorRed.reset();
    return codigo;
}
