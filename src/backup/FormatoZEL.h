#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

class QIODevice;

// Layout of a backup copy file: one header line, one line per member (single-byte text,
// fixed-width fields, CR LF), then the members' compressed streams back to back.
namespace backup::FormatoZEL {

constexpr int kAnchoLongitud = 10;
constexpr int kAnchoClave = 40;
constexpr int kAnchoFecha = 12;
constexpr int kAnchoHora = 10;
constexpr int kAnchoComentario = 40;
constexpr int kAnchoMiembros = 6;
constexpr int kAnchoSubRuta = 30;
constexpr int kAnchoNombre = 15;
constexpr int kAnchoTamano = 9;
constexpr int kLongCabecera = 118; // characters, without the line end
constexpr int kLongMiembro = 63;
constexpr qint64 kMaxTamano = 999999999;
constexpr int kMaxMiembros = 32767;

// Field form: the value stripped of outer blanks, followed by blanks up to the width.
// False, and nothing written, when the value is longer than the width or holds a
// character the single-byte code page lacks: a value is never cut.
bool booAjustar(const QString &p_strValor, int p_intAncho, QString &p_strCampo);

// The header line without its line end, the header-length field left blank.
bool booLineaCabecera(const QString &p_strClave, const QDateTime &p_dtmMomento, int p_intMiembros,
                      QString &p_strLinea);
// A member line without its line end.
bool booLineaMiembro(const QString &p_strSubRuta, const QString &p_strNombre, qint64 p_lngTamComp,
                     qint64 p_lngTamOrig, QString &p_strLinea);
// The header-length field as it overwrites the first bytes of the file.
QByteArray bytCampoLongitud(qint64 p_lngLongitud);

// A member line as read back; the fields keep their blanks.
struct Miembro
{
    QString SUBRUTINA;
    QString NOMBRE;
    QString TAMCOMP;
    QString TAMORIG;
};

struct Cabecera
{
    QList<Miembro> colMiembros;
    qint64 lngBytes = 0; // bytes taken by the header and member lines
};

constexpr int kClaveDistinta = -1;
// Reads the header and member lines from the start of the device and checks the kind
// identifier, case ignored. Answers 0, kClaveDistinta, or the number of the run-time error
// that a malformed or short header raises.
int intLeerCabecera(QIODevice &p_oFichero, const QString &p_strClave, Cabecera &p_oCabecera);

// A decimal field, blanks ignored; false when it holds anything but digits.
bool booLeerNumero(const QString &p_strCampo, qint64 &p_lngValor);

} // namespace backup::FormatoZEL
