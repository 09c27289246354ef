/*
 * Builds and parses the text lines at the head of a backup copy. When writing, booAjustar pads
 * each value to its field and refuses what does not fit, so the line builders always produce lines
 * of the fixed length. When reading, intLeerCabecera relies on those lengths to slice the fields
 * by position. The length field starts blank and is filled through bytCampoLongitud once the size
 * of all the lines is known.
 */
#include "backup/FormatoZEL.h"

#include "platform/CodePages.h"
#include "runtime/Error.h"
#include "runtime/Regional.h"
#include "runtime/Strings.h"

#include <QIODevice>

namespace backup::FormatoZEL {

namespace {

// A line without CR LF, such as one cut off at the end of the file, counts as missing. The byte
// count includes the line end, so a header line of 118 characters adds 120.
bool booLeerLinea(QIODevice &p_oFichero, QString &p_strLinea, qint64 &p_lngBytes)
{
    const QByteArray bytLinea = p_oFichero.readLine();
    if (!bytLinea.endsWith("\r\n"))
        return false;
    p_lngBytes += bytLinea.size();
    p_strLinea = platform::fromAnsi(bytLinea.left(bytLinea.size() - 2));
    return true;
}

} // namespace

bool booAjustar(const QString &p_strValor, int p_intAncho, QString &p_strCampo)
{
    // The width applies to the trimmed value: " ABC " in a field of 6 gives "ABC" and three
    // blanks. An empty value is accepted and gives a field of blanks.
    const QString strValor = runtime::trim(p_strValor);
    if (strValor.size() > p_intAncho)
        return false;
    // A control character would break the line structure.
    for (QChar c : strValor) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    }
    bool booRepresentable = true;
    platform::toAnsi(strValor, &booRepresentable);
    if (!booRepresentable)
        return false;
    p_strCampo = strValor.leftJustified(p_intAncho, QLatin1Char(' '));
    return true;
}

// The date follows the regional short pattern, and one longer than its 12 characters makes the
// call fail. intLeerCabecera does not interpret the date or the time.
bool booLineaCabecera(const QString &p_strClave, const QDateTime &p_dtmMomento, int p_intMiembros,
                      QString &p_strLinea)
{
    if (p_intMiembros < 0 || p_intMiembros > kMaxMiembros)
        return false;
    const QString strFecha = p_dtmMomento.date().toString(runtime::regional().shortDatePattern);
    const QString strHora = p_dtmMomento.time().toString(QStringLiteral("HH:mm:ss"));
    QString strClave, strFechaCampo, strHoraCampo, strComentario, strMiembros;
    if (!booAjustar(p_strClave, kAnchoClave, strClave) ||
        !booAjustar(strFecha, kAnchoFecha, strFechaCampo) ||
        !booAjustar(strHora, kAnchoHora, strHoraCampo) ||
        !booAjustar(QStringLiteral("Comentario"), kAnchoComentario, strComentario) ||
        !booAjustar(QString::number(p_intMiembros), kAnchoMiembros, strMiembros))
        return false;
    // The widths 10 + 40 + 12 + 10 + 40 + 6 add up to kLongCabecera, 118; a change to one of them
    // must keep the two in step.
    p_strLinea = runtime::space(kAnchoLongitud) + strClave + strFechaCampo + strHoraCampo +
                 strComentario + strMiembros;
    return true;
}

bool booLineaMiembro(const QString &p_strSubRuta, const QString &p_strNombre, qint64 p_lngTamComp,
                     qint64 p_lngTamOrig, QString &p_strLinea)
{
    // The upper limit is the largest number that nine digits can hold, the width of each size
    // field.
    if (p_lngTamComp < 0 || p_lngTamComp > kMaxTamano || p_lngTamOrig < 0 ||
        p_lngTamOrig > kMaxTamano)
        return false;
    QString strSubRuta, strNombre, strTamComp, strTamOrig;
    if (!booAjustar(p_strSubRuta, kAnchoSubRuta, strSubRuta) ||
        !booAjustar(p_strNombre, kAnchoNombre, strNombre) ||
        !booAjustar(QString::number(p_lngTamComp), kAnchoTamano, strTamComp) ||
        !booAjustar(QString::number(p_lngTamOrig), kAnchoTamano, strTamOrig))
        return false;
    p_strLinea = strSubRuta + strNombre + strTamComp + strTamOrig;
    return true;
}

QByteArray bytCampoLongitud(qint64 p_lngLongitud)
{
    // Exactly ten bytes, so overwriting the start of the file leaves the identifier after it
    // intact. Two members give 120 + 2 * 65 = 250, written as "250" and seven blanks.
    return QByteArray::number(p_lngLongitud).leftJustified(kAnchoLongitud, ' ', true);
}

bool booLeerNumero(const QString &p_strCampo, qint64 &p_lngValor)
{
    const QString strCampo = runtime::trim(p_strCampo);
    // Any number of 18 digits fits in a qint64, so the conversion cannot overflow. Signs and inner
    // blanks are refused, and p_lngValor is left as it was.
    if (strCampo.isEmpty() || strCampo.size() > 18 || !runtime::allDigits(strCampo))
        return false;
    p_lngValor = strCampo.toLongLong();
    return true;
}

int intLeerCabecera(QIODevice &p_oFichero, const QString &p_strClave, Cabecera &p_oCabecera)
{
    // Drops the results of an earlier call. After a failure p_oCabecera may hold the members read
    // so far, with lngBytes still 0.
    p_oCabecera = Cabecera();
    QString strLinea;
    qint64 lngBytes = 0;
    if (!booLeerLinea(p_oFichero, strLinea, lngBytes))
        return runtime::err::InputPastEnd;
    if (strLinea.size() != kLongCabecera)
        return runtime::err::TypeMismatch;

    // Checked before the member count, so a copy of another kind is reported as such even if its
    // count is unreadable.
    const QString strClave = runtime::trim(strLinea.mid(kAnchoLongitud, kAnchoClave));
    if (strClave.toUpper() != runtime::trim(p_strClave).toUpper())
        return kClaveDistinta;

    qint64 lngMiembros = 0;
    if (!booLeerNumero(strLinea.right(kAnchoMiembros), lngMiembros) || lngMiembros > kMaxMiembros)
        return runtime::err::TypeMismatch;

    for (qint64 i = 0; i < lngMiembros; ++i) {
        if (!booLeerLinea(p_oFichero, strLinea, lngBytes))
            return runtime::err::InputPastEnd;
        if (strLinea.size() != kLongMiembro)
            return runtime::err::TypeMismatch;
        // The fields start at 0, 30, 45 and 54. The sizes stay as text here, and the caller
        // converts them with booLeerNumero.
        Miembro oMiembro;
        oMiembro.SUBRUTINA = strLinea.mid(0, kAnchoSubRuta);
        oMiembro.NOMBRE = strLinea.mid(kAnchoSubRuta, kAnchoNombre);
        oMiembro.TAMCOMP = strLinea.mid(kAnchoSubRuta + kAnchoNombre, kAnchoTamano);
        oMiembro.TAMORIG = strLinea.right(kAnchoTamano);
        p_oCabecera.colMiembros.append(oMiembro);
    }
    // Equals the position of the first compressed stream, which the caller compares with the
    // length field of the file.
    p_oCabecera.lngBytes = lngBytes;
    return 0;
}

} // namespace backup::FormatoZEL
