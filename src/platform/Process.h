#pragma once

#include <QString>
#include <QStringList>

namespace platform {

void sleepMs(int milliseconds);
QString computerName();

// Starts a program with an argument list (no shell). Answers its process id, 0 on failure,
// with the system's reason (an errno value: ENOENT, EACCES ...) in *startError.
qint64 startProcess(const QString &program, const QStringList &arguments,
                    int *startError = nullptr);
// Starts a program and waits for its end, without time-out; answers false when it could
// not start, with the reason in *startError. *exitCode gets its exit code.
bool runAndWait(const QString &program, const QStringList &arguments, int *exitCode = nullptr,
                int *startError = nullptr);
// Waits for a process started by startProcess; false when the id is unknown.
bool waitForProcess(qint64 pid, int *exitCode = nullptr);
bool isProcessAlive(qint64 pid);
qint64 currentProcessId();

} // namespace platform
