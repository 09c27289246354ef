#pragma once

// The shipped data as the build made it for the program folder, and the master counter
// table it was numbered from.

#include "ProgramaConstruido.h"
#include "main/FicherosPrograma.h"

#include <QFile>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace datos {

inline QString programa(const QString &nombre = QString())
{
    return testsupport::shippedFile(nombre);
}

inline QString prn(const QString &nombre)
{
    return programa(QString::fromLatin1(mainprogram::ficheros::CARPETA_IMPRESION) +
                    QLatin1Char('/') +
                    QString::fromLatin1(mainprogram::ficheros::CARPETA_DEFINICIONES) +
                    QLatin1Char('/') + nombre);
}

inline QString bdl()
{
    return programa(QString::fromLatin1(mainprogram::ficheros::BD_DEFINICIONES));
}
inline QString bde()
{
    return programa(QString::fromLatin1(mainprogram::ficheros::BD_DATOS));
}

// A byte-identical copy of a built database in a temporary folder. The engine layer
// leaves its lock file beside the database it opens, so tests open copies.
inline QString copia(const QTemporaryDir &dir, const QString &path)
{
    const QString destino = dir.filePath(path.section(QLatin1Char('/'), -1));
    if (!QFile::exists(destino))
        QFile::copy(path, destino);
    return destino;
}

// One line of data/contadores.txt.
struct Contador
{
    int numero = 0;
    QString principal; // OBJECT.PROPERTY or empty
    QString impresion;
};

inline QList<Contador> contadores()
{
    QList<Contador> lista;
    QFile f(QStringLiteral(QZ_SOURCE_DIR "/data/contadores.txt"));
    if (!f.open(QIODevice::ReadOnly))
        return lista;
    for (const QString &linea : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        const QString l = linea.trimmed();
        if (l.isEmpty() || l.startsWith(QLatin1Char('#')))
            continue;
        const QStringList p = l.split(QLatin1Char('|'));
        lista.push_back({p.value(0).toInt(), p.value(1).trimmed(), p.value(2).trimmed()});
    }
    return lista;
}

// Whole file bytes.
inline QByteArray bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace datos
