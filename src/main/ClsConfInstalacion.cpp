/*
 * Settles on a first start where the shared files live, puts them there and records the answer in
 * the [Instalacion] section. booCompletarInstalacion asks in nested loops until a placement
 * succeeds, with booInstalarArchivosRed copying the registered files one by one. strCarpetaTrabajo
 * later turns the stored answer back into a folder. StrFicheroINI and the shared files have to be
 * set before the questions run, because both the check of a network folder and the copy go by that
 * list.
 */
#include "main/ClsConfInstalacion.h"

#include "common/KOV_FIC.h"
#include "common/KOV_FINI.h"
#include "main/F_RED.h"
#include "main/F_RUTA_BD.h"
#include "platform/FailureBox.h"
#include "platform/Folders.h"
#include "platform/MessageService.h"
#include "runtime/Strings.h"

#include <QApplication>
#include <QCursor>
#include <QDir>

namespace mainprogram {

namespace {
const QString kSeccion = QStringLiteral("Instalacion");
}

QString ClsConfInstalacion::strLeer(const QString &p_strClave, const QString &p_strDefecto) const
{
    return common::KOV_FINI::strLeerValorINI(StrFicheroINI, kSeccion, p_strClave, p_strDefecto);
}

// A missing key counts as a first start, since the default is S. Case and surrounding blanks do
// not matter, so " s " reads as S.
bool ClsConfInstalacion::booPrimeraVez() const
{
    return runtime::uCase(runtime::trim(
               strLeer(QStringLiteral("PrimeraVez"), QStringLiteral("S")))) == QLatin1String("S");
}

QString ClsConfInstalacion::strTipoInstalacion() const
{
    return runtime::uCase(
        runtime::trim(strLeer(QStringLiteral("TipoInstalacion"), QStringLiteral("LOCAL"))));
}

// Whatever is not LOCAL is treated as a network installation, not just RED. The program folder
// stands in when the key CarpetaRed is absent.
QString ClsConfInstalacion::strCarpetaTrabajo() const
{
    if (strTipoInstalacion() != QLatin1String("LOCAL"))
        return platform::path::native(
            runtime::trim(strLeer(QStringLiteral("CarpetaRed"), platform::programFolder())));
    return platform::writableProgramFolder();
}

void ClsConfInstalacion::AgregarArchivosRed(const QString &p_strArchivo)
{
    platform::failure::step(QStringLiteral("Agregar Archivo Red"), [&] {
        if (!p_strArchivo.isEmpty())
            m_colArchivosRed.append(p_strArchivo);
    });
}

bool ClsConfInstalacion::booCompletarInstalacion()
{
    // An error inside gives False. When it is not a first start the answer is True at once, with
    // no dialog and no setting written.
    return platform::failure::guarded(
        QStringLiteral("Completar Instalacion"), false, [&]() -> bool {
            if (!booPrimeraVez())
                return true;
            bool booRed = false;
            QString strCarpeta;
            // Left by break only once the files are in place. A failed copy or a cancelled folder
            // dialog comes back here, so the user can also change from network to local.
            for (;;) {
                {
                    F_RED oRed;
                    oRed.exec();
                    booRed = oRed.booRed;
                }
                if (!booRed) {
                    // A read-only program folder: the shared files go to the per-user folder,
                    // as they would to a network folder.
                    const QString strLocal = platform::writableProgramFolder();
                    // Nothing is copied when the writable folder is the program folder itself.
                    if (QDir(strLocal) == QDir(platform::programFolder()) ||
                        booInstalarArchivosRed(strLocal))
                        break;
                    continue;
                }
                strCarpeta.clear();
                for (;;) {
                    F_RUTA_BD oRuta;
                    oRuta.exec();
                    if (!oRuta.booAceptado) {
                        strCarpeta.clear();
                        break;
                    }
                    strCarpeta = oRuta.strRuta;
                    int intExisten = 0;
                    for (const QString &strArchivo : m_colArchivosRed) {
                        if (common::KOV_FIC::booExisteFichero(common::KOV_FIC::strComponerRuta(
                                strCarpeta, common::KOV_FIC::strExtraerNombreFichero(strArchivo))))
                            ++intExisten;
                    }
                    // A network folder must hold none of the shared files or all of them. With
                    // three registered, 0 or 3 found is accepted, while 1 or 2 brings the message
                    // and the folder dialog again.
                    if (intExisten == 0 || intExisten == m_colArchivosRed.size())
                        break;
                    platform::showInformation(QStringLiteral("ZEL"),
                                              QStringLiteral("La ruta indicada: ") + strCarpeta +
                                                  QStringLiteral(" no es válida."));
                }
                // An empty folder means the dialog was cancelled, which leads back to the first
                // question.
                if (!strCarpeta.isEmpty() && booInstalarArchivosRed(strCarpeta))
                    break;
            }
            // Written after the loop, so the settings change only when the files are in place.
            common::KOV_FINI::EscribirValorINI(
                StrFicheroINI, kSeccion, QStringLiteral("TipoInstalacion"),
                booRed ? QStringLiteral("RED") : QStringLiteral("LOCAL"));
            common::KOV_FINI::EscribirValorINI(StrFicheroINI, kSeccion,
                                               QStringLiteral("CarpetaRed"),
                                               booRed ? strCarpeta : QString());
            return true;
        });
}

// Files already there are kept as they are, and finding one clears m_booPrimerPuesto for the life
// of the object. The first failed copy ends the loop; files copied before it stay in the folder.
bool ClsConfInstalacion::booInstalarArchivosRed(const QString &p_strCarpeta)
{
    bool booOK = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The exception is dealt with here and not passed on, so that the wait cursor set above is
    // taken off again below.
    try {
        for (const QString &strArchivo : m_colArchivosRed) {
            const QString strDestino = common::KOV_FIC::strComponerRuta(
                p_strCarpeta, common::KOV_FIC::strExtraerNombreFichero(strArchivo));
            if (common::KOV_FIC::booExisteFichero(strDestino)) {
                m_booPrimerPuesto = false;
                continue;
            }
            if (!booCopiarArchivoRed(strArchivo, strDestino)) {
                booOK = false;
                break;
            }
        }
    } catch (const std::exception &e) {
        platform::failure::show(QStringLiteral("Instalar Archivos de Red"), e);
        booOK = false;
    }
    QApplication::restoreOverrideCursor();
    return booOK;
}

bool ClsConfInstalacion::booCopiarArchivoRed(const QString &p_strOrigen,
                                             const QString &p_strDestino)
{
    QString strError;
    if (platform::copyFileReplacing(p_strOrigen, p_strDestino, &strError))
        return true;
    platform::showInformation(QStringLiteral("Copiar Archivo de Red"),
                              strError + QStringLiteral("\r\nOrigen: ") + p_strOrigen +
                                  QStringLiteral("\r\nDestino: ") + p_strDestino);
    return false;
}

} // namespace mainprogram
