// A test-only program: one network manager on the work folder given by QZ_PROGRAM_DIR,
// driven by tab-separated commands on standard input, one answer line each.
//   init <users folder>  -> OK <slot> | FAIL
//   bd <path>            -> OK
//   shared | exclusive   -> OK | FAIL
//   lock <obj> <val>     -> OK | FAIL <holder>
//   unlock <obj> <val>   -> OK
//   check                -> OK when the held slot file is still ours | FAIL
//   stress <rounds> <log> <obj> <val>...  grants and releases in a loop, logging
//                           "G|R <val> <monotonic ns>" lines -> OK <grants>
//   exit                 -> ends (the manager's end releases everything)
#include "main/clsGestorRed.h"
#include "platform/Folders.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <iostream>
#include <memory>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

qint64 monotonicNs()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

void answer(const QString &line)
{
    std::cout << line.toStdString() << std::endl;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    platform::setProgramName(QStringLiteral("quelvix"));
    auto gestor = std::make_unique<mainprogram::clsGestorRed>();
    QString carpeta;
    std::string raw;
    while (std::getline(std::cin, raw)) {
        const QStringList f = QString::fromStdString(raw).split(QLatin1Char('\t'));
        const QString cmd = f.value(0);
        if (cmd == QLatin1String("init")) {
            carpeta = f.value(1);
            answer(gestor->booInicializar(carpeta) ? QStringLiteral("OK ") + gestor->strUsuario()
                                                   : QStringLiteral("FAIL"));
        } else if (cmd == QLatin1String("bd")) {
            gestor->strBD_RED = f.value(1);
            answer(QStringLiteral("OK"));
        } else if (cmd == QLatin1String("shared")) {
            answer(gestor->booConectarAccesoCompartido() ? QStringLiteral("OK")
                                                         : QStringLiteral("FAIL"));
        } else if (cmd == QLatin1String("exclusive")) {
            answer(gestor->booConectarAccesoExclusivo() ? QStringLiteral("OK")
                                                        : QStringLiteral("FAIL"));
        } else if (cmd == QLatin1String("lock")) {
            answer(gestor->booBloquear(f.value(1), f.value(2))
                       ? QStringLiteral("OK")
                       : QStringLiteral("FAIL ") + gestor->strUsuarioenLinea);
        } else if (cmd == QLatin1String("unlock")) {
            gestor->Desbloquear(f.value(1), f.value(2));
            answer(QStringLiteral("OK"));
        } else if (cmd == QLatin1String("check")) {
            // Our slot file is there and nobody else can lock it.
            const QString ruta = carpeta + QLatin1Char('/') + gestor->strUsuario();
            const int fd = ::open(QFile::encodeName(ruta).constData(), O_RDONLY | O_CLOEXEC);
            const bool held = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0;
            if (fd >= 0)
                ::close(fd);
            answer(held ? QStringLiteral("OK") : QStringLiteral("FAIL"));
        } else if (cmd == QLatin1String("stress")) {
            const int rounds = f.value(1).toInt();
            QFile log(f.value(2));
            if (!log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
                answer(QStringLiteral("FAIL"));
                continue;
            }
            const QString objeto = f.value(3);
            const QStringList valores = f.mid(4);
            int grants = 0;
            for (int i = 0; i < rounds; ++i) {
                const QString valor = valores.at((i * 7 + ::getpid()) % valores.size());
                if (!gestor->booBloquear(objeto, valor))
                    continue;
                ++grants;
                log.write(QStringLiteral("G %1 %2\n").arg(valor).arg(monotonicNs()).toUtf8());
                ::usleep(200);
                log.write(QStringLiteral("R %1 %2\n").arg(valor).arg(monotonicNs()).toUtf8());
                gestor->Desbloquear(objeto, valor);
            }
            answer(QStringLiteral("OK %1").arg(grants));
        } else if (cmd == QLatin1String("exit")) {
            break;
        } else {
            answer(QStringLiteral("?"));
        }
    }
    gestor.reset();
    return 0;
}
