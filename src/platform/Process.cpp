#include "Process.h"

#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QProcess>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <map>
#include <memory>
#include <signal.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace platform {

namespace {

// Processes started by startProcess, kept so that their end can be waited for. Never
// destroyed: a QProcess kills its child when deleted, and started programs outlive us.
struct Registry
{
    QMutex mutex;
    std::map<qint64, std::unique_ptr<QProcess>> processes;
};

Registry &registry()
{
    static auto *instance = new Registry;
    return *instance;
}

void prepare(QProcess &process, const QString &program, const QStringList &arguments)
{
    process.setProgram(program);
    process.setArguments(arguments);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
}

// Why exec would refuse a file, as an errno value; 0 when it would take it.
int execErrorOf(const QByteArray &path, int depth = 0)
{
    if (::access(path.constData(), X_OK) != 0)
        return errno;
    struct stat st;
    if (::stat(path.constData(), &st) != 0)
        return errno;
    if (!S_ISREG(st.st_mode))
        return EACCES;
    // A script's interpreter must be there too (a program we may run but not read is no
    // script: a script's interpreter must read it).
    QFile file(QFile::decodeName(path));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray head = file.readLine(256);
    if (!head.startsWith("#!"))
        return 0;
    const QByteArray interpreter = head.mid(2).trimmed().split(' ').value(0).split('\t').value(0);
    if (interpreter.isEmpty())
        return ENOEXEC;
    // The kernel takes a few interpreters that are scripts themselves.
    return depth >= 4 ? ELOOP : execErrorOf(interpreter, depth + 1);
}

// The errno behind a start that failed. QProcess tells it only as a text in the user's
// language, so the reason is found again the way exec looks for the program: the path as
// given, or each folder of PATH for a bare name.
int startErrorOf(const QProcess &process)
{
    if (process.error() != QProcess::FailedToStart)
        return EIO;
    const QString program = process.program();
    if (program.isEmpty())
        return ENOENT;
    if (program.contains(QLatin1Char('/'))) {
        const int e = execErrorOf(QFile::encodeName(program));
        return e ? e : EIO;
    }
    QByteArray path = qgetenv("PATH");
    if (path.isNull())
        path = "/bin:/usr/bin";
    // As execvp: a refusal is kept while the search goes on, another reason ends it. A
    // folder of PATH this user may not look into holds nothing for the user.
    bool refused = false;
    for (QByteArray folder : path.split(':')) {
        if (folder.isEmpty())
            folder = ".";
        const QByteArray candidate = folder + '/' + QFile::encodeName(program);
        struct stat st;
        if (::stat(candidate.constData(), &st) != 0)
            continue;
        const int e = execErrorOf(candidate);
        if (e == 0)
            return EIO;
        if (e == EACCES)
            refused = true;
        else if (e != ENOENT && e != ENOTDIR && e != ESTALE && e != ENODEV && e != ETIMEDOUT)
            return e;
    }
    return refused ? EACCES : ENOENT;
}

int exitCodeOf(const QProcess &process)
{
    return process.exitStatus() == QProcess::CrashExit ? -1 : process.exitCode();
}

// A zombie has ended; only its entry in the process table is left.
bool isZombie(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    // "pid (name) S ...": the name may hold anything, so look after its last ')'.
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0 || close + 2 >= line.size())
        return false;
    const char state = line.at(close + 2);
    return state == 'Z' || state == 'X';
}

} // namespace

void sleepMs(int milliseconds)
{
    if (milliseconds <= 0) {
        std::this_thread::yield();
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

QString computerName()
{
    char name[HOST_NAME_MAX + 1] = {};
    if (::gethostname(name, sizeof name - 1) != 0)
        return QString();
    return QString::fromLocal8Bit(name);
}

qint64 startProcess(const QString &program, const QStringList &arguments, int *startError)
{
    auto process = std::make_unique<QProcess>();
    prepare(*process, program, arguments);
    process->start();
    if (!process->waitForStarted(-1)) {
        if (startError)
            *startError = startErrorOf(*process);
        return 0;
    }
    const qint64 pid = process->processId();
    if (pid <= 0)
        return 0;
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    // An earlier, ended process may have had the same id.
    r.processes[pid] = std::move(process);
    return pid;
}

bool runAndWait(const QString &program, const QStringList &arguments, int *exitCode,
                int *startError)
{
    QProcess process;
    prepare(process, program, arguments);
    process.start();
    if (!process.waitForStarted(-1)) {
        if (startError)
            *startError = startErrorOf(process);
        return false;
    }
    process.waitForFinished(-1);
    if (exitCode)
        *exitCode = exitCodeOf(process);
    return true;
}

bool waitForProcess(qint64 pid, int *exitCode)
{
    std::unique_ptr<QProcess> owned;
    {
        Registry &r = registry();
        QMutexLocker lock(&r.mutex);
        auto found = r.processes.find(pid);
        if (found == r.processes.end())
            return false;
        owned = std::move(found->second);
        r.processes.erase(found);
    }
    if (owned->state() != QProcess::NotRunning)
        owned->waitForFinished(-1);
    if (exitCode)
        *exitCode = exitCodeOf(*owned);
    return true;
}

bool isProcessAlive(qint64 pid)
{
    // kill(0) and negative ids address process groups, not a process.
    if (pid <= 0 || pid > INT_MAX)
        return false;
    {
        Registry &r = registry();
        QMutexLocker lock(&r.mutex);
        auto found = r.processes.find(pid);
        if (found != r.processes.end()) {
            // Reaps our own child when it has ended, so the answer is current.
            found->second->waitForFinished(0);
            if (found->second->state() == QProcess::NotRunning)
                return false;
        }
    }
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno != EPERM)
        return false;
    return !isZombie(pid);
}

qint64 currentProcessId()
{
    return static_cast<qint64>(::getpid());
}

} // namespace platform
