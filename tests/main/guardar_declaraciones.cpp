// A test-only program: saves new declarations of one declarant into a data database.
//   guardar_declaraciones <program folder> <data database> <NIF> <count>
// It loads the object definitions and SQL mappings of the program folder, opens the data
// database shared, answers "READY", waits for one line on standard input and then saves
// <count> new declarations, answering "OK <count>" or "FAIL <i>". Exit code 0 when all
// were saved.
#include "database/clsInterfazAlmacDAO36.h"
#include "main/FicherosPrograma.h"
#include "main/VarGlobal.h"
#include "main/clsDeclaracion.h"
#include "objects/clsgestorObjetos.h"
#include "platform/Folders.h"
#include "platform/MessageService.h"
#include "sql/clsGestorConexSQL.h"

#include <QCoreApplication>
#include <QDir>
#include <QThread>

#include <iostream>
#include <string>

using namespace mainprogram::VarGlobal;

namespace {

void answer(const std::string &line)
{
    std::cout << line << std::endl;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5) {
        answer("FAIL arguments");
        return 2;
    }
    platform::setProgramName(QStringLiteral("quelvix"));
    auto recorder = std::make_shared<platform::MessageRecorder>();
    recorder->echo = true;
    platform::setMessageService(recorder);

    const QString programa = args[1];
    goBDLectura = std::make_unique<database::clsInterfazAlmacDAO36>();
    goBDEscritura = std::make_unique<database::clsInterfazAlmacDAO36>();
    goGestorObjetos = std::make_shared<objects::clsgestorObjetos>();
    goGestorConexSQL = std::make_unique<sql::clsGestorConexSQL>();
    if (!goBDLectura->booConectar(
            QDir(programa).filePath(QString::fromLatin1(mainprogram::ficheros::BD_DEFINICIONES)),
            false, true) ||
        !goBDEscritura->booConectar(args[2], false, false) ||
        !goGestorObjetos->booCargarGestorObjetos(*goBDLectura) ||
        !goGestorConexSQL->booCargarConexiones(*goBDLectura)) {
        answer("FAIL start");
        return 2;
    }
    const int cuantas = args[4].toInt();
    answer("READY");
    std::string linea;
    std::getline(std::cin, linea);

    mainprogram::clsDeclaracion oDeclaracion;
    runtime::CollectionPtr oDeclarante = runtime::newCollection();
    goGestorObjetos->booCrearObjeto(QStringLiteral("DECLARANTE"), *oDeclarante);
    goGestorObjetos->AsignarValor(QStringLiteral("DECLARANTE"), QStringLiteral("NIF"), args[3],
                                  *oDeclarante);
    for (int i = 0; i < cuantas; ++i) {
        runtime::CollectionPtr oDatos;
        oDeclaracion.booNUEVA(oDatos);
        goGestorObjetos->AsignarValor(QStringLiteral("DEC110"), QStringLiteral("EJERCICIO"), 2004,
                                      *oDatos);
        goGestorObjetos->AsignarValor(QStringLiteral("DEC110"), QStringLiteral("PERIODO"),
                                      QStringLiteral("1T"), *oDatos);
        runtime::Collection colDatos;
        colDatos.add(runtime::Variant(oDatos), QStringLiteral("DEC110"));
        colDatos.add(runtime::Variant(oDeclarante), QStringLiteral("DECLARANTE"));
        if (!oDeclaracion.booMEM_BAS(colDatos, true, QStringLiteral("C"))) {
            answer("FAIL " + std::to_string(i));
            return 1;
        }
        // Saves by people are apart: a loop without a gap would keep the other side's
        // wait for the lock from ever finding it free on a slow disk.
        QThread::msleep(3);
    }
    answer("OK " + std::to_string(cuantas));
    goGestorConexSQL.reset();
    goGestorObjetos.reset();
    goBDEscritura.reset();
    goBDLectura.reset();
    return 0;
}
