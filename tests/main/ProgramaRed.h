#pragma once

// Drives one running copy of the test-only command program ordenes_red.

#include <QDir>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace maintest {

class ProgramaRed
{
public:
    // The work folder holds the settings file; the program folder is pointed there.
    explicit ProgramaRed(const QString &carpetaTrabajo)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QZ_PROGRAM_DIR"), carpetaTrabajo);
        m_p.setProcessEnvironment(env);
        m_p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_p.start(QStringLiteral(QZ_BINARY_DIR "/tests/ordenes_red"), {});
        m_p.waitForStarted(10000);
    }
    ~ProgramaRed()
    {
        if (m_p.state() != QProcess::NotRunning) {
            m_p.kill();
            m_p.waitForFinished(10000);
        }
    }

    // Sends one command and answers its reply line.
    QString orden(const QStringList &campos, int esperaMs = 20000)
    {
        enviar(campos);
        return respuesta(esperaMs);
    }
    void enviar(const QStringList &campos)
    {
        m_p.write((campos.join(QLatin1Char('\t')) + QLatin1Char('\n')).toUtf8());
        m_p.waitForBytesWritten(5000);
    }
    QString respuesta(int esperaMs = 20000)
    {
        while (!m_p.canReadLine()) {
            if (!m_p.waitForReadyRead(esperaMs))
                return QStringLiteral("<no answer>");
        }
        return QString::fromUtf8(m_p.readLine()).trimmed();
    }
    // Starts with its slot and a shared connection; answers its slot name.
    QString arrancar(const QString &usuarios, const QString &bd)
    {
        const QString init = orden({QStringLiteral("init"), usuarios});
        if (!init.startsWith(QLatin1String("OK ")))
            return QString();
        orden({QStringLiteral("bd"), bd});
        if (orden({QStringLiteral("shared")}) != QLatin1String("OK"))
            return QString();
        return init.mid(3);
    }
    bool salir()
    {
        enviar({QStringLiteral("exit")});
        return m_p.waitForFinished(10000) && m_p.exitCode() == 0;
    }
    void matar()
    {
        m_p.kill();
        m_p.waitForFinished(10000);
    }

private:
    QProcess m_p;
};

// util-linux flock: whether a non-blocking lock on the file is refused.
inline bool bloqueadoPorOtro(const QString &fichero)
{
    QProcess p;
    p.start(QStringLiteral("flock"), {QStringLiteral("-n"), fichero, QStringLiteral("true")});
    p.waitForFinished(10000);
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 1;
}

} // namespace maintest
