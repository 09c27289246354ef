#include "externals/clsCompresorZip.h"

#include "platform/FailureBox.h"
#include "platform/Folders.h"
#include "platform/MessageService.h"
#include "platform/zip/Zip.h"

#include <QFile>
#include <QStringList>

#include <exception>

namespace externals {

namespace {

// Packing host: the paths to pack, trimmed, blank ones left out.
struct Compresor
{
    QString strPassword;
    QString strArchivoZip;
    QStringList m_colFiles;

    void AddFile(const QString &p_strFile)
    {
        platform::failure::step(QStringLiteral("AddFile"), [&] {
            const QString path = p_strFile.trimmed();
            if (!path.isEmpty())
                m_colFiles << platform::path::native(path);
        });
    }

    bool booComprimir()
    {
        return platform::failure::guarded(QStringLiteral("Comprimir"), false, [&] {
            const QString archivo = platform::path::native(strArchivoZip);
            QFile::remove(archivo); // never updated in place
            return platform::zip::pack(archivo, m_colFiles, strPassword) == platform::zip::Ok;
        });
    }
};

// Unpacking host.
struct Descompresor
{
    QString strPassword;
    QString strArchivoZip;
    QString strCarpetaDestino;
    qint32 lngFiles = 0;
    QStringList nombres;

    // The number of entries, -1 on failure.
    qint32 lngObtenerNumeroArchivos()
    {
        return platform::failure::guarded<qint32>(
            QStringLiteral("Obtener número de Archivos"), -1, [&]() -> qint32 {
                if (platform::zip::list(platform::path::native(strArchivoZip), nombres,
                                        strPassword) != platform::zip::Ok)
                    return -1;
                return qint32(nombres.size());
            });
    }

    bool booDescomprimir()
    {
        return platform::failure::guarded(QStringLiteral("Descomprimir"), false, [&] {
            QString nombre;
            const int status = platform::zip::extract(platform::path::native(strArchivoZip),
                                                      platform::path::native(strCarpetaDestino),
                                                      strPassword, &nombre);
            if (status == platform::zip::UnsafeName)
                platform::showInformation(
                    QStringLiteral("Descomprimir"),
                    QStringLiteral(
                        "El archivo comprimido contiene un nombre que saldr\u00EDa de la "
                        "carpeta de destino y no se ha descomprimido: ") +
                        nombre);
            else if (status == platform::zip::NameConflict)
                platform::showInformation(
                    QStringLiteral("Descomprimir"),
                    QStringLiteral("El archivo comprimido usa el mismo nombre para un fichero y "
                                   "una carpeta y no se ha descomprimido: ") +
                        nombre);
            return status == platform::zip::Ok;
        });
    }
};

} // namespace

clsCompresorZip::clsCompresorZip() : m_colFiles(runtime::newCollection()) {}

void clsCompresorZip::AddFile(const QString &p_strFile)
{
    m_colFiles->add(runtime::Variant(p_strFile));
}

bool clsCompresorZip::booComprimir(const QString &p_strFile)
{
    Compresor host;
    try {
        while (m_colFiles->count() > 0) {
            host.AddFile(m_colFiles->item(1).toString());
            m_colFiles->remove(1);
        }
    } catch (const std::exception &) {
        // The packing runs with the paths moved so far.
    }
    m_colFiles->clear();
    host.strPassword = m_strPassword;
    host.strArchivoZip = p_strFile;
    return host.booComprimir();
}

bool clsCompresorZip::booDescomprimir(const QString &p_strFileZip,
                                      const QString &p_strCarpetaDestino)
{
    m_colFiles = runtime::newCollection();
    m_strCarpetaExtraccion.clear();
    Descompresor host;
    host.strCarpetaDestino = p_strCarpetaDestino;
    host.strPassword = m_strPassword;
    host.strArchivoZip = p_strFileZip;
    host.lngFiles = 0;
    const qint32 lngCuenta = host.lngObtenerNumeroArchivos();
    if (lngCuenta < 0)
        return false;
    host.lngFiles = lngCuenta;
    if (lngCuenta > 0 && !host.booDescomprimir())
        return false;
    for (const QString &nombre : std::as_const(host.nombres))
        m_colFiles->add(runtime::Variant(nombre));
    m_strCarpetaExtraccion = p_strCarpetaDestino;
    return true;
}

QString clsCompresorZip::strArchivo(qint32 p_lngNumArchivo)
{
    return platform::failure::guarded(QStringLiteral("Descomprimir Archivo"), QString(), [&] {
        if (p_lngNumArchivo < 1 || p_lngNumArchivo > m_colFiles->count())
            return QString();
        const QString carpeta = m_strCarpetaExtraccion.trimmed();
        const QString nombre = m_colFiles->item(int(p_lngNumArchivo)).toString().trimmed();
        return carpeta.isEmpty() ? platform::path::native(nombre)
                                 : platform::path::join(carpeta, nombre);
    });
}

} // namespace externals
