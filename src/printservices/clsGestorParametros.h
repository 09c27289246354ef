#pragma once

#include "runtime/Collection.h"

#include <QString>
#include <cstdint>

namespace printservices {

// The print module's parameters: their definitions (PAR_ENTRADA.TXT) and their values
// read from the parameter file, asked for by internal name.
class clsGestorParametros
{
public:
    // Positions of a definition row's items.
    enum Item : int {
        itmObligatorio = 1,
        itmTipo = 2,
        itmSeccion = 3,
        itmClave = 4,
        itmNombre = 5,
        itmOrden = 6,
        itmDefecto = 8,
        itmControl = 9,
    };

    QString strFicheroParametros;

    int32_t lngParametro(const QString &p_strNombre);
    void setStrParametro(const QString &p_strNombre, const QString &p_strValor);
    QString strParametro(const QString &p_strNombre);
    bool BooZel();
    // The key ZEL of the parameter file as it stands there (default "N"), read once for each
    // file the parameters are loaded from.
    QString strValorZel();
    QString strParametroCont(int16_t p_intContador);

    bool booCargar_FicConfiguracion(const QString &p_strFichero);
    bool booCargar_FicParametros(const QString &p_strFichero, bool &p_booAceptado);
    bool booValidarParametros(QString &p_strError);

    const runtime::Collection &colDefiniciones() const { return m_colDefiniciones; }
    const runtime::Collection &colParametros() const { return m_colParametros; }

private:
    runtime::Collection m_colDefiniciones;
    runtime::Collection m_colParametros;
    // The ZEL value read, and the file it was read from.
    QString m_strZel;
    QString m_strZelDe;
    bool m_booZelLeido = false;
};

} // namespace printservices
