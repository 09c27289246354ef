// A test-only program: writes validation reports into one report file.
//   informes_errores <report file> <label> <count>
// It answers "READY", waits for one line on standard input and then writes <count>
// reports, the i-th titled "<label> <i>", answering "OK <count>" or "FAIL <i>". Exit code 0
// when every report was written.
#include "platform/MessageService.h"
#include "rules/clsGestorErrores.h"

#include <QCoreApplication>
#include <QStringList>

#include <iostream>
#include <string>

namespace {

void answer(const std::string &line)
{
    std::cout << line << std::endl;
}

runtime::CollectionPtr bloque(const QString &cabecera, const QString &nombre,
                              const runtime::CollectionPtr &errores)
{
    const runtime::CollectionPtr b = runtime::newCollection();
    b->add(cabecera);
    b->add(nombre);
    b->add(errores);
    return b;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        answer("FAIL arguments");
        return 2;
    }
    auto recorder = std::make_shared<platform::MessageRecorder>();
    recorder->echo = true;
    platform::setMessageService(recorder);

    runtime::Collection mensajes;
    const runtime::CollectionPtr mensaje = runtime::newCollection();
    mensaje->add(QStringLiteral("Texto 3"), QStringLiteral("DES_CAS"));
    mensajes.add(mensaje, QStringLiteral("K_3"));
    const runtime::CollectionPtr errores = runtime::newCollection();
    const runtime::CollectionPtr registro = runtime::newCollection();
    registro->add(3, QStringLiteral("COD"));
    registro->add(QStringLiteral("DECLARANTE"), QStringLiteral("OBJ"));
    registro->add(QStringLiteral("NOMBRE"), QStringLiteral("CMP1"));
    registro->add(QString(), QStringLiteral("CMP2"));
    registro->add(QStringLiteral("GRAVE"), QStringLiteral("TIP"));
    errores->add(registro);

    const int cuantos = args[3].toInt();
    answer("READY");
    std::string linea;
    std::getline(std::cin, linea);
    for (int i = 1; i <= cuantos; ++i) {
        runtime::Collection resultado;
        resultado.add(bloque(QStringLiteral(" Modelo 110"),
                             args[2] + QLatin1Char(' ') + QString::number(i),
                             runtime::newCollection()));
        resultado.add(bloque(QStringLiteral("Declarante"), args[2], errores));
        rules::clsGestorErrores g;
        if (!g.booInicializar(resultado, mensajes, args[1]) || !g.booDetallarErrores()) {
            answer("FAIL " + std::to_string(i));
            return 1;
        }
    }
    answer("OK " + std::to_string(cuantos));
    return 0;
}
