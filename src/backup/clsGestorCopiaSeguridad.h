#pragma once

#include "backup/FormatoZEL.h"
#include "platform/FolderHandle.h"

#include <QList>
#include <QString>
#include <cstdint>

class QFile;

namespace backup {

// Saves a list of the program's files into one backup copy file, proves it sound by
// expanding every member again, and puts the members of a chosen copy back over the live
// files, keeping a numbered copy of every file it replaces. One instance, one operation.
class clsGestorCopiaSeguridad
{
public:
    QString strClave;         // kind identifier, at most 40 characters
    QString strRuta;          // base folder of every member
    QString strModelo;        // shown in the proposed file name
    int16_t intEjercicio = 0; // shown in the proposed file name
    QString strIdioma = QStringLiteral("C");
    // Where the restore chooser opens: the last copy's folder, say; strRuta when empty or
    // gone.
    QString strCarpetaElegir;

    // Adds a file to save (and, before a restore, a file a copy may put back). False when
    // the subfolder or name does not fit its field or is not a plain name.
    bool booAgregarFichero(const QString &p_strSubRuta, const QString &p_strArchivo);
    // Asks for the copy's name, writes it under a temporary name, verifies it and only then
    // gives it the chosen name. p_strFichero: the chosen path, empty when the copy could
    // not be written, untouched on cancel.
    bool booSalvar(QString &p_strFichero, bool &p_booCancelado);
    // Asks for a copy and puts back the listed files it holds. A copy holding any other
    // member (or one twice, or none) is refused before a file is touched; a failure leaves
    // every live file as it was. Restored files never get execute bits.
    bool booRestaurar(bool &p_booCancelado);
    // Completes a restore into strRuta that was cut short between its renames when every
    // expanded member is still there whole, else undoes it from the numbered copies; the
    // user is told once. The record of the restore is carried out only when every line names
    // a listed file, its own temporary and numbered copy beside it, each a regular file (or
    // absent) reached through real folders; any other record is void: nothing is touched,
    // it is set aside as ZEL_RESTAURACION_ANULADA.TXT and the user is told. True when there
    // was none or it was mended. booSalvar and booRestaurar call it first.
    bool booRecuperarRestauracion();
    // Deletes what killed restores left that no process holds: the expanded members beside
    // the listed files and in their "_bak" folders, the copies cut out in the temporary
    // folder. Left alone while a record of a restore is still in strRuta.
    void BarrerTemporales();

private:
    struct Fichero
    {
        QString SUBRUTINA;
        QString NOMBRE;
    };
    struct Miembro
    {
        QString SUBRUTINA;
        QString NOMBRE;
        qint64 TAMCOMP = 0;
        qint64 TAMORIG = 0;
    };
    // A member expanded beside its live file, waiting to replace it.
    struct Expandido
    {
        QString strCarpeta;  // the member's folder below strRuta, "" for strRuta itself
        QString strNombre;   // the live file's name
        QString strTemporal; // full path of the expanded member
        platform::FolderHandle oCarpeta;
        platform::FolderHandle oCarpetaBak;
        QString strNombreBak; // the numbered copy of the live file, when it existed
        bool booExistia = false;
        bool booSustituido = false;
    };
    enum class Modo { Comprobar, Restaurar };

    // ---- The steps of saving a copy ----
    struct Salvado;
    bool booClaveCabe();
    bool booElegirFicheroSalvado(Salvado &e);
    bool booComprimirMiembros(Salvado &e);
    bool booEscribirCopia(Salvado &e);

    bool booComprobarNombres(const QString &p_strSubRuta, const QString &p_strArchivo,
                             const QString &p_strTitulo);
    QString strRutaMiembro(const QString &p_strSubRuta, const QString &p_strNombre) const;
    bool booRutaEsperada(const QString &p_strSubRuta, const QString &p_strNombre,
                         QString &p_strVivo, QString *p_strRelativo = nullptr) const;
    QString strRelativoMiembro(const QString &p_strSubRuta, const QString &p_strNombre) const;
    QStringList colRelativosListados() const;
    QString strBase() const;
    void AvisarLugarRechazado(const QString &p_strTitulo, const QString &p_strLugar);
    QString strNombreDefecto() const;
    void RellenarCabeceras(const Fichero &p_oFichero, const QString &p_strComprimido,
                           const QString &p_strOrigen);
    bool AgregarFicheroBinario(const QString &p_strDestino, const QString &p_strOrigen);
    bool booCrearFichero(const QString &p_strFichero, const QString &p_strDatos);
    bool booConcatenarFicheros(QFile &p_oDestino, const QString &p_strOrigen);
    bool booRecuperarCabeceras(const QString &p_strFichero);
    bool booRecomponerFicheros(const QString &p_strFichero, Modo p_modo);
    bool booCompararBD(const QString &p_strComprimido, const QString &p_strVivo,
                       qint64 p_lngTamOrig);
    bool booComprobarCopiaSeguridad(const QString &p_strFichero);
    bool booDescomprimirFichero(const QString &p_strRelativo, const QString &p_strComprimido,
                                qint64 p_lngTamOrig, Expandido &p_oExpandido);
    bool booSustituirFicheros(QList<Expandido> &p_colExpandidos);
    void CrearCarpetas(const QString &p_strCarpeta);
    void QuitarCarpetasNuevas();
    QString strTexto(const QString &p_strCas, const QString &p_strEus) const;

    QList<Fichero> m_colFicheros;
    QList<Miembro> m_colMiembros;
    qint64 m_lngBytesCabecera = 0;
    QStringList m_colCarpetasNuevas; // made by the restore under way
};

namespace testing {
// When positive, the process ends (as if killed) right after that many renames of a restore.
extern int intCorteTrasRenombrar;
// When not empty, a restore takes this copy instead of asking for one (the fuzz target).
extern QString strCopiaElegida;
} // namespace testing

// Joins two parts of a member's path with one separator: both stripped of outer blanks,
// one leading separator of the second removed. Letter case is kept.
QString strComponerRutaCopia(const QString &p_strParte1, const QString &p_strParte2);

} // namespace backup
