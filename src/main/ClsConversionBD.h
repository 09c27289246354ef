#pragma once

#include <QString>
#include <QStringList>

namespace mainprogram {

// Tells whether a data database is of the newest version and builds one of the newest
// design, from the template StrBDVacia, holding the rows of the listed tables of an old one.
class ClsConversionBD
{
public:
    QString StrBDVacia;

    // Tables a database of the newest version must have; an empty name is ignored.
    void AgregarTablasNuevas(const QString &p_strConsulta);
    // Tables whose rows are carried over; an empty name is ignored.
    void AgregarTablas(const QString &p_strTabla);
    // The first database has every version table and the second's highest T_VERSION
    // number (a later version counts too).
    bool booEsNuevaVersion(const QString &p_strBDVersionAnterior,
                           const QString &p_strBDNuevaVersion);
    // The destination holds the origin's rows in the newest design. When it fails before
    // its last copy the destination is untouched.
    bool booTranspasarDatos(const QString &p_strBD_Origen, const QString &p_strBD_Destino,
                            bool p_booComprobarVersion);

private:
    bool booCopiarRegistrosTablas(const QString &p_strOrigen, const QString &p_strDestino);

    QStringList m_colTablasNuevas;
    QStringList m_colTablas;
};

} // namespace mainprogram
