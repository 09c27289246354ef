// A stand-in print module for the filing driver's tests. It is started with the parameter
// file's path, keeps what it received in its program folder (QZ_PROGRAM_DIR) and follows
// the script "guion.txt" there: lines "SALIDA n" (exit code), "MATAR" (dies by a signal),
// "SINERRORES" (deletes the errors file) and "ERROR text" (a line for the errors file).

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <csignal>
#include <cstdio>

namespace {

QByteArray leer(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void escribir(const QString &ruta, const QByteArray &bytes)
{
    QFile f(ruta);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

// The value of a key of section [Parametros], read by hand so the file's bytes count.
QString valor(const QByteArray &ini, const QByteArray &clave)
{
    for (QByteArray linea : ini.split('\n')) {
        linea = linea.trimmed();
        if (linea.startsWith(clave + '='))
            return QString::fromLatin1(linea.mid(clave.size() + 1));
    }
    return QString();
}

} // namespace

int main(int argc, char **argv)
{
    const QString carpeta = QString::fromLocal8Bit(qgetenv("QZ_PROGRAM_DIR"));
    QStringList argumentos;
    for (int i = 1; i < argc; ++i)
        argumentos << QString::fromLocal8Bit(argv[i]);
    escribir(carpeta + "/recibido_argumentos.txt", argumentos.join('\n').toLocal8Bit());
    if (argc != 2)
        return 2;
    const QByteArray ini = leer(argumentos.at(0));
    escribir(carpeta + "/recibido_parametros.txt", ini);
    const QString datos = valor(ini, "FICHERODATOS");
    const QString errores = valor(ini, "FICHEROERRORES");
    escribir(carpeta + "/recibido_datos.txt", leer(datos));

    int salida = 0;
    QByteArray lineas;
    bool matar = false;
    bool sinErrores = false;
    for (QByteArray linea : leer(carpeta + "/guion.txt").split('\n')) {
        if (linea.endsWith('\r'))
            linea.chop(1);
        if (linea.startsWith("SALIDA "))
            salida = linea.mid(7).toInt();
        else if (linea == "MATAR")
            matar = true;
        else if (linea == "SINERRORES")
            sinErrores = true;
        else if (linea.startsWith("ERROR "))
            lineas += linea.mid(6) + "\r\n";
        else if (linea == "ERROR")
            lineas += "\r\n";
    }
    if (sinErrores)
        QFile::remove(errores);
    else
        escribir(errores, lineas);
    if (matar) {
        std::fflush(nullptr);
        std::raise(SIGKILL);
    }
    return salida;
}
