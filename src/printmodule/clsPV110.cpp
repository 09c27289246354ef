/*
 * Turns one declaration's record lines into a printed form or an entry of the Internet filing
 * file, then checks, writes and prints the batch of such entries. booProcesarDeclaracion takes a
 * declaration through a table of steps that share a Proceso: check the lines, load them, validate,
 * compute, make the barcode, deliver. The computed values have their own table over a Calculo,
 * where later steps read what earlier ones wrote. For a batch, booValidarModeloEjercicioPeriodoXML
 * builds the header that booGenerarFicheroInternet needs, and booImprimirHojaInternet reads the
 * finished file, so it comes last.
 */
#include "printmodule/clsPV110.h"

#include "common/FuncConversionYColecciones.h"
#include "externals/clsPDF.h"
#include "filing/clsGestor_XML.h"
#include "general/FuncionesBasicas.h"
#include "objects/clsgestorObjetos.h"
#include "platform/Clock.h"
#include "platform/FailureBox.h"
#include "platform/Folders.h"
#include "platform/MessageService.h"
#include "printing/B_Impresion.h"
#include "printing/ClsProcesadorImpresion.h"
#include "printmodule/clsDeclaracion110.h"
#include "printmodule/clsFicherosPDF.h"
#include "printservices/ClsGestorErrores.h"
#include "printservices/clsGestorMensajes.h"
#include "printservices/clsGestorParametros.h"
#include "progress/clsGestorProgreso.h"
#include "records/clsProcesadorFicheros.h"
#include "runtime/Currency.h"
#include "runtime/Error.h"
#include "runtime/Strings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRandomGenerator>
#include <initializer_list>
#include <limits>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

using runtime::Collection;
using runtime::Currency;
using runtime::Variant;
namespace FCC = common::FuncConversionYColecciones;

namespace printmodule {

namespace {
// The type that goes with a message code to strMensaje and Anotar: kGRV for what a check or an
// output step found wrong, kMEN for progress texts, form labels and the closing entries of a
// declaration.
const QString kGRV = QStringLiteral("GRV");
const QString kMEN = QStringLiteral("MEN");
const QString kTipoReg = QStringLiteral("TIPO_REG");
// Names of objects in the object manager. A values collection holds one instance per object,
// reached through instancia, so the same name can stand in the declaration's values and in its
// filing values with different contents.
const QString kDECLARANTE = QStringLiteral("DECLARANTE");
const QString kDEC110 = QStringLiteral("DEC110");
const QString kOTROS = QStringLiteral("OTROS");
const QString kXMLIMP = QStringLiteral("XMLIMP");

// "5" -> "05": the box number with at least two digits.
QString dosDigitos(const QString &p_strPartida)
{
    // The cast drops any fraction, and the width of 2 is a minimum: "7" gives "07", while "123"
    // stays "123".
    return QStringLiteral("%1").arg(qint64(runtime::val(p_strPartida)), 2, 10, QLatin1Char('0'));
}

// The parameters' ZEL answer for the version text.
class BooZelDeParametros : public general::FuncionesBasicas::InterfazBooZel
{
public:
    explicit BooZelDeParametros(printservices::clsGestorParametros &p) : m_p(p) {}
    bool BooZel() const override { return m_p.BooZel(); }

private:
    // Borrowed, so the parameters must outlive the adapter. CalcularVersion builds it on the stack
    // for a single call.
    printservices::clsGestorParametros &m_p;
};

// What is wrong with the temporary folder, found by making a file of some size there: the
// system's error number, 0 when nothing is.
int intProblemaCarpetaTemporal(const QString &p_strCarpeta)
{
    // Tested before the write, so that a path that is not a folder also answers ENOENT and is told
    // to the user as a folder that is not there.
    if (!QFileInfo(p_strCarpeta).isDir())
        return ENOENT;
    // The process number and 32 random bits, written as eight hex digits, keep two runs that share
    // the folder from choosing the same test name.
    const QByteArray prueba = QFile::encodeName(
        QDir(p_strCarpeta)
            .filePath(QStringLiteral(".qzt%1-%2")
                          .arg(::getpid())
                          .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'))));
    // O_EXCL makes the call fail when the name exists, so the probe cannot overwrite or later
    // delete a file that is not its own.
    const int fd = ::open(prueba.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    // A real 64 KiB block is written because an empty file can often still be created on a full
    // disk or over a quota.
    const QByteArray bloque(64 * 1024, '\0');
    const ssize_t n = ::write(fd, bloque.constData(), size_t(bloque.size()));
    // A short write sets no errno, so it counts as a full disk: 4096 of the 65536 bytes written
    // gives ENOSPC. The value is taken before close and unlink, which may change errno.
    const int error = n == bloque.size() ? 0 : n < 0 ? errno : ENOSPC;
    ::close(fd);
    ::unlink(prueba.constData());
    return error;
}

// A 16-bit copy count; raises 13 for a text that is no whole number.
int16_t intCopias(const QString &p_strTexto)
{
    // The result tells a text that is no number apart from a real 0. An empty parameter therefore
    // raises as well and does not count as no copies.
    bool ok = false;
    const int n = p_strTexto.trimmed().toInt(&ok);
    // Checked while still an int, so "40000" raises and does not wrap round to a negative count. A
    // negative such as "-1" passes; booImprimirDeclaracion tests for more than zero and prints
    // nothing for it.
    if (!ok || n < std::numeric_limits<int16_t>::min() || n > std::numeric_limits<int16_t>::max())
        runtime::raise(13, QStringLiteral("Número de copias no válido: '%1'").arg(p_strTexto));
    return int16_t(n);
}
} // namespace

// The kind of a record line, without the blanks that fill its field.
QString clsPV110::strTipoRegistro(const QString &p_strLinea)
{
    // Callers compare the result whole, as with "R04", or by its first letter, so blanks left at
    // either end would make a valid line look like another kind.
    return clsProcesadorFicheros->strFTO_ExtraerCampo(p_strLinea, kTipoReg, QString(), 0).trimmed();
}

QString clsPV110::strIdioma() const
{
    // Without the parameters the language is an empty text and nothing is raised, so strMensaje
    // depends on the message manager alone.
    return clsGestorParametros ? clsGestorParametros->strParametro(QStringLiteral("IDIOMA"))
                               : QString();
}

QString clsPV110::strMensaje(const QString &p_strCodigo, const QString &p_strTipo) const
{
    // Raises and returns no empty text, so that the guarded or step call around the caller fails
    // the task and no entry is written without its words.
    if (!clsGestorMensajes)
        runtime::raise(91);
    return clsGestorMensajes->strMensaje(p_strCodigo, p_strTipo, strIdioma());
}

void clsPV110::Anotar(const QString &p_strCodigo, const QString &p_strTipo,
                      const QString &p_strTexto, const QString &p_strReferencia,
                      Collection &p_colErrores)
{
    // An error that cannot be noted must not pass in silence. Both ways of failing here raise,
    // which makes the step in progress fail too.
    if (!clsGestorErrores)
        runtime::raise(91);
    if (!clsGestorErrores->booActualizarColeccionErrores(m_intNumero, p_strCodigo, p_strTipo,
                                                         p_strTexto, p_strReferencia, p_colErrores))
        runtime::raise(5, QStringLiteral("No se ha podido anotar el error %1").arg(p_strCodigo));
}

bool clsPV110::booAnotarCarpetaTemporal(int p_intError, const QString &p_strTitulo,
                                        const QString &p_strReferencia, Collection &p_colErrores)
{
    // Returns true when the temporary folder is to blame and the entry has been written; false
    // tells the caller to note its own error. A caller that knows the system's error passes it,
    // and one that does not passes 0.
    QString carpeta = platform::tempPath();
    // "/tmp//" becomes "/tmp" for the message. The size test keeps the root "/" from becoming an
    // empty path.
    while (carpeta.size() > 1 && carpeta.endsWith(QLatin1Char('/')))
        carpeta.chop(1);
    // A known error is taken as it is; with 0 the folder is probed now, by making a file in it.
    const int error = p_intError != 0 ? p_intError : intProblemaCarpetaTemporal(carpeta);
    if (error == 0)
        return false;
    // ENOENT and ENOTDIR give 219, ENOSPC and EDQUOT give 221, and the rest, a refused permission
    // (EACCES) for example, falls to 220.
    const QString codigo = error == ENOENT || error == ENOTDIR  ? QStringLiteral("219")
                           : error == ENOSPC || error == EDQUOT ? QStringLiteral("221")
                                                                : QStringLiteral("220");
    const QString texto =
        strMensaje(codigo, kGRV) + QLatin1Char(' ') + QDir::toNativeSeparators(carpeta);
    // The user is told at once, and the same text goes into the errors, so the window and the
    // errors file agree.
    platform::showInformation(p_strTitulo, texto);
    Anotar(codigo, kGRV, texto, p_strReferencia, p_colErrores);
    return true;
}

// ---- Record checks ----

bool clsPV110::booComprobarFormatoRegistros(Collection &p_Registros, Collection &p_colErrores,
                                            const QString &p_strReferencia)
{
    return platform::failure::guarded(
        QStringLiteral("Comprobar formato registros"), false, [&]() -> bool {
            // The loop does not stop at the first bad line: the user gets the findings of the
            // whole declaration in one go, and this flag remembers that there was one.
            bool correcto = true;
            for (const Variant &linea : p_Registros) {
                // New for each line, so that the findings of one line are not noted again with the
                // next.
                Collection hallazgos;
                if (clsProcesadorFicheros->booVerificarRegistro(linea.toString(), hallazgos))
                    continue;
                correcto = false;
                // A line can be refused without a finding. It then gets the general text of 050,
                // so a failed check leaves at least one entry.
                if (hallazgos.isEmpty())
                    Anotar(QStringLiteral("050"), kGRV, strMensaje(QStringLiteral("050"), kGRV),
                           p_strReferencia, p_colErrores);
                for (const Variant &h : hallazgos)
                    Anotar(QStringLiteral("050"), kGRV, h.toString(), p_strReferencia,
                           p_colErrores);
            }
            return correcto;
        });
}

QString clsPV110::strReferenciaDeclaracion(Collection &p_Registros, const QString &p_strTipo,
                                           const QString &p_strCampo)
{
    return platform::failure::guarded(QStringLiteral("strReferenciaDeclaracion"), QString(),
                                      [&]() -> QString {
                                          // The first line of the wanted type decides, and later
                                          // ones are not looked at. When there is none the result
                                          // is an empty text, which booTomarReferencia takes as a
                                          // sign to keep the reference it has.
                                          for (const Variant &v : p_Registros) {
                                              const QString linea = v.toString();
                                              if (strTipoRegistro(linea) == p_strTipo)
                                                  return clsProcesadorFicheros->strFTO_ExtraerCampo(
                                                      linea, p_strCampo, QString(), 0);
                                          }
                                          return QString();
                                      });
}

bool clsPV110::booAnadirCondicion(const QString &p_strTipo, int16_t p_intPosicion,
                                  int16_t p_intNumero, const QString &p_strTexto,
                                  Collection &p_colCondiciones)
{
    return platform::failure::guarded(QStringLiteral("Añadir Condición"), false, [&]() -> bool {
        // A rule is a list read by position in booComprobarCondiciones: 1 the record type, 2 the
        // line's position, 3 the number of lines, 4 the text for the error. The order of these
        // four calls is therefore part of the format.
        auto c = runtime::newCollection();
        c->add(p_strTipo);
        c->add(p_intPosicion);
        c->add(p_intNumero);
        c->add(p_strTexto);
        p_colCondiciones.add(c);
        return true;
    });
}

bool clsPV110::booComprobarCondicionesRegistros(Collection &p_Registros, Collection &p_colErrores,
                                                const QString &p_strReferencia)
{
    return platform::failure::guarded(
        QStringLiteral("Comprobar condiciones registros"), false, [&]() -> bool {
            // Two rules apply. R01 has position 1, so it must be the first line; R05 has position
            // 0 and number 1, so it must appear exactly once, anywhere.
            Collection reglas;
            bool correcto = booAnadirCondicion(QStringLiteral("R01"), 1, 1,
                                               strMensaje(QStringLiteral("051"), kGRV), reglas);
            if (correcto)
                correcto = booAnadirCondicion(QStringLiteral("R05"), 0, 1,
                                              strMensaje(QStringLiteral("124"), kGRV), reglas);
            // The check stands on the left of the && so that it runs even when a rule could not be
            // built; the rules that were built still report their findings.
            return booComprobarCondiciones(p_Registros, reglas, p_strReferencia, p_colErrores) &&
                   correcto;
        });
}

bool clsPV110::booComprobarCondiciones(Collection &p_Registros, Collection &p_colCondiciones,
                                       const QString &p_strReferencia, Collection &p_colErrores)
{
    bool correcto = true;
    return platform::failure::guarded(QStringLiteral("Añadir Condición"), false, [&]() -> bool {
        for (const Variant &v : p_colCondiciones) {
            const Collection &regla = *v.toCollection();
            const QString tipo = regla.item(1).toString();
            const int posicion = regla.item(2).toInteger();
            const int numero = regla.item(3).toInteger();
            // Starts as true, so a rule whose evaluation raises adds no 125 entry: the error has
            // been dealt with by the step, and correcto alone records the failure.
            bool cumple = true;
            // Each rule has a step of its own, so an error in one does not keep the following
            // rules from being checked.
            if (!platform::failure::step(QStringLiteral("Añadir Condición"), [&] {
                    if (posicion > 0) {
                        // The count is tested first, so a position past the end is not read. A
                        // declaration without lines thus breaks the R01 rule in the ordinary way.
                        // The rule's number plays no part in this branch.
                        cumple = posicion <= p_Registros.count() &&
                                 strTipoRegistro(p_Registros.item(posicion).toString()) == tipo;
                    } else {
                        int n = 0;
                        for (const Variant &l : p_Registros)
                            if (strTipoRegistro(l.toString()) == tipo)
                                ++n;
                        // The number is exact, not a minimum: with R05 and number 1, two such
                        // lines break the rule just as none does.
                        cumple = n == numero;
                    }
                }))
                correcto = false;
            if (!cumple) {
                correcto = false;
                // The general text of 125 goes in front of the rule's own, which for R01 is
                // message 051 and for R05 message 124.
                Anotar(QStringLiteral("125"), kGRV,
                       strMensaje(QStringLiteral("125"), kGRV) + regla.item(4).toString(),
                       p_strReferencia, p_colErrores);
            }
        }
        return correcto;
    });
}

// ---- Loading ----

QString clsPV110::strConvertirValorFIC(const QString &p_strTipo, const QString &p_strValor)
{
    return platform::failure::guarded(
        QStringLiteral("Convertir valor FIC"), QString(), [&]() -> QString {
            // Amounts come as digits with the last two as decimals and no point: "0000012345"
            // becomes "00000123.45", and "45" becomes ".45". A text shorter than two characters,
            // or a box of another type, comes back unchanged.
            if (p_strTipo.trimmed().toUpper() == QLatin1String("P00IM") && p_strValor.size() >= 2)
                return p_strValor.left(p_strValor.size() - 2) + QLatin1Char('.') +
                       p_strValor.right(2);
            return p_strValor;
        });
}

bool clsPV110::booAsignarFIC_MEM(const QString &p_strObjeto, const QString &p_strPropiedad,
                                 const QString &p_strValor, Collection &p_Valores)
{
    return platform::failure::guarded(QStringLiteral("Asignar FIC_MEM"), false, [&]() -> bool {
        // The property's type in memory chooses the conversion, not the form of the text, because
        // AsignarValor is then given a value of that type.
        const QString tipo = clsGestorObjetos->strTipoMemoria(p_strObjeto, p_strPropiedad);
        Variant valor;
        if (tipo == QLatin1String("CUR")) {
            bool ok = true;
            const Currency c = FCC::curCurrencyFIC_MEM(p_strValor, &ok);
            // An amount that does not read ends here with nothing assigned. In
            // booCargarDeclaracion the false result also stops the loading.
            if (!ok)
                return false;
            valor = c;
        } else if (tipo == QLatin1String("STR")) {
            valor = FCC::strStringFIC_MEM(p_strValor);
        } else if (tipo == QLatin1String("LNG")) {
            valor = Variant::longValue(FCC::lngLongFIC_MEM(p_strValor));
        } else if (tipo == QLatin1String("BOO")) {
            valor = FCC::booBooleanFIC_MEM(p_strValor);
        } else {
            platform::showInformation(QStringLiteral("Asignar FIC_DEC"),
                                      QStringLiteral("La propiedad '") + p_strPropiedad +
                                          QStringLiteral("' del objeto '") + p_strObjeto +
                                          QStringLiteral("' tiene un tipo desconocido '") + tipo +
                                          QStringLiteral("'."));
            return false;
        }
        // The value goes into the object's instance inside p_Valores, so the caller's collection
        // decides which declaration is being filled.
        return clsGestorObjetos->AsignarValor(p_strObjeto, p_strPropiedad, valor,
                                              instancia(p_Valores, p_strObjeto));
    });
}

bool clsPV110::booValidarTopesImportes(const QString &p_strObjeto, const QString &p_strPropiedad,
                                       const QString &p_strPartida, const QString &p_strValor,
                                       const QString &p_strTipo, QStringList &p_colHallazgos)
{
    return platform::failure::guarded(
        QStringLiteral("Validar Topes Importes"), false, [&]() -> bool {
            // The limit concerns amounts alone; a box of another type passes without its width
            // being asked for.
            if (p_strTipo.trimmed().toUpper() != QLatin1String("P00IM"))
                return true;
            const int n = clsGestorObjetos->lngNumero(p_strObjeto, p_strPropiedad);
            // n - 2 nines and the decimals 99.
            Currency limite;
            // The width counts the two decimals: 10 gives eight nines and so a limit of
            // 99999999.99, and 5 gives 999.99. With a width of 2 or less there is no room for
            // whole digits, and the limit is 0.99.
            const QString enteros = n > 2 ? QString(n - 2, QLatin1Char('9')) : QStringLiteral("0");
            if (!Currency::parse(enteros + QStringLiteral(".99"), limite))
                runtime::raise(6);
            bool ok = true;
            Currency importe = FCC::curCurrencyFIC_MEM(p_strValor, &ok);
            // The limit holds for the size of the amount, so a negative one is compared without
            // its sign.
            if (importe < Currency())
                importe = -importe;
            // An amount that does not even read is over the limit too.
            if (!ok || importe > limite) {
                // Put in the list and not noted here: booCargarDeclaracion writes the findings
                // together after its loop, behind the text of 125. The box number closes the text,
                // as "07" for box 7.
                p_colHallazgos << strMensaje(QStringLiteral("159"), kGRV) +
                                      dosDigitos(p_strPartida);
                return false;
            }
            return true;
        });
}

bool clsPV110::booValidarTipoPartidas(const QString &p_strTipo, const QString &p_strPartida,
                                      const QString &p_strTipoExterno, QStringList &p_colHallazgos)
{
    return platform::failure::guarded(
        QStringLiteral("Validar Tipo Partidas"), false, [&]() -> bool {
            // The type written in the line must be the one the object manager gives for that box.
            // Otherwise the value would be converted and assigned under the rules of another type.
            if (p_strTipo == p_strTipoExterno)
                return true;
            p_colHallazgos << strMensaje(QStringLiteral("207"), kGRV) + dosDigitos(p_strPartida) +
                                  QLatin1Char(' ') + p_strTipo;
            return false;
        });
}

bool clsPV110::booCargarDeclaracion(Collection &p_Registros, Collection &p_Valores,
                                    Collection &p_colErrores, const QString &p_strReferencia)
{
    // R lines name their object and property through the record format, while P lines carry a box
    // number that the object manager resolves. Lines of another kind are passed over, but they
    // leave the list as well.
    bool correcto = true;
    if (!platform::failure::step(QStringLiteral("Cargar Declaración"), [&] {
            QStringList hallazgos;
            bool hayHallazgo = false;
            // The lines done leave the list at the end in one step, also when an error ends
            // the loop: taking them one at a time from its front costs the square of their
            // number.
            const int intLineas = p_Registros.count();
            // Declared outside the loop because Quitar keeps a reference to it and reads it when
            // the lambda is left.
            int i = 1;
            struct Quitar
            {
                Collection &registros;
                const int &siguiente; // the first line not done
                ~Quitar()
                {
                    Collection resto;
                    for (int j = siguiente; j <= registros.count(); ++j)
                        resto.add(registros.item(j));
                    // The caller's collection is replaced, so the lines are gone once loading
                    // ends. Steps that read them, such as taking the reference, must come before.
                    registros = std::move(resto);
                }
            } quitar{p_Registros, i};
            for (; i <= intLineas && correcto; ++i) {
                const QString linea = p_Registros.item(i).toString();
                const QString tipo = strTipoRegistro(linea);
                if (tipo.startsWith(QLatin1Char('R'))) {
                    Collection campos;
                    if (!clsProcesadorFicheros->booFTO_MAP(linea, campos))
                        correcto = false;
                    // This i is a new variable that hides the line index. The outer one must not
                    // move here, since Quitar uses it to tell which lines are done.
                    for (int i = 1; i <= campos.count() && correcto; ++i) {
                        const Collection &c = *campos.item(i).toCollection();
                        correcto = booAsignarFIC_MEM(c.item(QStringLiteral("OBJETO")).toString(),
                                                     c.item(QStringLiteral("PROPIEDAD")).toString(),
                                                     c.item(QStringLiteral("VALOR")).toString(),
                                                     p_Valores);
                    }
                } else if (tipo.startsWith(QLatin1Char('P'))) {
                    Collection campos;
                    // A box needs its type, its number and at least one piece of value, hence
                    // three fields.
                    if (!clsProcesadorFicheros->booFTO_COL(linea, campos) || campos.count() < 3) {
                        correcto = false;
                    } else {
                        const QString clase = campos.item(1).toString();
                        const QString numero = campos.item(2).toString();
                        QString valor;
                        // The value may be spread over several fields from the third on; they are
                        // joined in order with nothing between them.
                        for (int i = 3; i <= campos.count(); ++i)
                            valor += campos.item(i).toString();
                        // The decimal point goes in before the limit is checked and the value
                        // assigned, because both read the amount as a decimal text.
                        valor = strConvertirValorFIC(clase, valor);
                        QString objeto, propiedad;
                        // Turns the box number into the object and property that the checks and
                        // the assignment work with. A number it does not know fails the
                        // declaration.
                        if (!clsGestorObjetos->booObtenerObjetoyPropiedadPorPartida(
                                int32_t(runtime::val(numero)), objeto, propiedad)) {
                            // Noted straight away, unlike the type and limit findings, which wait
                            // in the list until the loop has ended.
                            Anotar(QStringLiteral("158"), kGRV,
                                   strMensaje(QStringLiteral("125"), kGRV) +
                                       strMensaje(QStringLiteral("158"), kGRV) + dosDigitos(numero),
                                   p_strReferencia, p_colErrores);
                            correcto = false;
                        } else {
                            const QString externo =
                                clsGestorObjetos->strTipoExterno(objeto, propiedad).trimmed();
                            // The type is checked first: the limit and the conversion both depend
                            // on it. A wrong type ends the loop.
                            if (!booValidarTipoPartidas(clase, numero, externo, hallazgos)) {
                                hayHallazgo = true;
                                correcto = false;
                            } else {
                                // A box over its limit leaves correcto true on purpose in the flow
                                // of the loop, so the boxes after it are still checked and
                                // reported together. Its value is not assigned, and the block
                                // after the loop makes the declaration fail.
                                if (!booValidarTopesImportes(objeto, propiedad, numero, valor,
                                                             clase, hallazgos))
                                    hayHallazgo = true;
                                else if (!booAsignarFIC_MEM(objeto, propiedad, valor, p_Valores))
                                    correcto = false;
                            }
                        }
                    }
                }
            }
            // Here the list becomes entries, one for each finding, and correcto turns false. This
            // is what fails a declaration whose sole trouble was an amount over the limit.
            if (hayHallazgo || !hallazgos.isEmpty()) {
                const QString texto = strMensaje(QStringLiteral("125"), kGRV);
                for (const QString &h : hallazgos)
                    Anotar(QStringLiteral("125"), kGRV, texto + QLatin1Char(' ') + h,
                           p_strReferencia, p_colErrores);
                correcto = false;
            }
        }))
        correcto = false;
    return correcto;
}

// ---- Copies ----

QStringList clsPV110::colPaginasCorrida(bool p_booInternet)
{
    // Sheet numbers by kind of run: 01 is the form that booImprimirDeclaracion prints, and 02, 03
    // and 04 are those of booImprimirHojaInternet. A sheet added there has to be listed here too.
    static const QStringList kImpresas{QStringLiteral("01")};
    static const QStringList kInternet{QStringLiteral("02"), QStringLiteral("03"),
                                       QStringLiteral("04")};
    QStringList r;
    // Both models are listed, as the model is not known at this point. A printed run gives 11001
    // and 11101, an Internet run 11002 to 11004 and 11102 to 11104.
    for (const char *modelo : {"110", "111"})
        for (const QString &hoja : p_booInternet ? kInternet : kImpresas)
            r << QLatin1String(modelo) + hoja;
    return r;
}

void clsPV110::BorrarFichero(const QString &p_strFichero)
{
    // The result is not looked at, so a file that is already gone counts as deleted.
    if (!p_strFichero.isEmpty())
        QFile::remove(p_strFichero);
}

// The copy is a scratch file (every declaration overwrites it): replaced whole, not synced.
void clsPV110::CopiarFichero(const QString &p_strOrigen, const QString &p_strDestino)
{
    QString error;
    platform::copyFileReplacing(p_strOrigen, p_strDestino, &error, platform::AtomicFile::Unsynced);
}

bool clsPV110::booImprimirDeclaracion(Collection &p_Valores, const QString &,
                                      progress::clsGestorProgreso &p_GestorProgreso)
{
    // The administration copy comes first and carries the barcode. The barcode is then wiped, so
    // the other copies are printed from values that no longer hold it.
    bool correcto = true;
    const QString titulo = QStringLiteral("Imprimir Declaración");
    try {
        objects::clsgestorObjetos &g = *clsGestorObjetos;
        Collection &otros = instancia(p_Valores, kOTROS);
        // The two counts work differently: COP_INT is a number of copies, while COP_ADM acts as a
        // switch, and a value above zero prints one administration copy. Text that is no whole
        // number raises before a page is printed.
        const int16_t intereses =
            intCopias(clsGestorParametros->strParametro(QStringLiteral("COP_INT")));
        const int16_t administracion =
            intCopias(clsGestorParametros->strParametro(QStringLiteral("COP_ADM")));
        // A value that could not be written would give a wrong form, so both helpers raise and
        // leave the whole try block.
        auto escribir = [&](const QString &prop, const QString &texto) {
            if (!g.AsignarValor(kOTROS, prop, texto, otros))
                runtime::raise(5, QStringLiteral("No se ha podido asignar OTROS.") + prop);
        };
        auto leerModelo = [&] {
            QString modelo;
            if (!g.RecuperarValor(kOTROS, QStringLiteral("MODELO"), modelo, otros))
                runtime::raise(5, QStringLiteral("No se ha podido leer OTROS.MODELO"));
            return modelo;
        };
        // A form printed without its background is no form: the declaration fails.
        auto imprimir = [&](Collection &mapa, const QString &modelo, const QString &copia) {
            const bool ok = ClsProcesadorImpresion->ImprimirPagina(
                mapa, modelo + QStringLiteral("01"),
                QStringLiteral("Mod.") + modelo + QStringLiteral(" - Administración ") + copia,
                false);
            // Asked for after each page. The name is kept in the member because
            // booEntregarDeclaracion needs it afterwards for the 216 entry.
            const QString fondo = ClsProcesadorImpresion->strFondoFallido();
            if (!fondo.isEmpty())
                m_strFondoFallido = fondo;
            return ok && fondo.isEmpty();
        };
        // The copies' file, on "Fichero PDF", after what it holds.
        auto nombrarDocumento = [&](const QString &modelo) {
            printing::B_Impresion::setNombreDocumento(
                strMensaje(QStringLiteral("217"), kMEN).replace(QStringLiteral("%1"), modelo));
        };
        // Deletes the bitmap file and empties the property. The maps are built from these values,
        // so one built after this call has no barcode, while one built before keeps the name of a
        // file that is gone.
        auto limpiarBarras = [&] {
            QString bmp;
            if (!g.RecuperarValor(kOTROS, QStringLiteral("PDF_BMP_01"), bmp, otros))
                runtime::raise(5, QStringLiteral("No se ha podido leer OTROS.PDF_BMP_01"));
            if (!bmp.isEmpty())
                BorrarFichero(bmp);
            escribir(QStringLiteral("PDF_BMP_01"), QString());
        };
        if (administracion > 0) {
            Collection mapa;
            // Written before the map is built, since the map takes the copy's label from the
            // values.
            escribir(QStringLiteral("EJEMPLAR"), strMensaje(QStringLiteral("122"), kMEN));
            const QString modelo = leerModelo();
            nombrarDocumento(modelo);
            clsDeclaracion110 dec;
            if (!dec.booObtenerMAC_IMP(g, p_Valores, mapa))
                correcto = false;
            if (correcto && !p_GestorProgreso.booCancelado()) {
                if (!imprimir(mapa, modelo, QStringLiteral("1")))
                    correcto = false;
                // Only after the page has been printed, because the page needs the bitmap file.
                limpiarBarras();
            }
        }
        // A failed or cancelled administration copy leaves the others unprinted, so a declaration
        // does not come out in part after an error.
        if (correcto && !p_GestorProgreso.booCancelado() && intereses > 0) {
            Collection mapa;
            escribir(QStringLiteral("EJEMPLAR"), strMensaje(QStringLiteral("123"), kMEN));
            const QString modelo = leerModelo();
            nombrarDocumento(modelo);
            // Needed here as well for a COP_ADM of zero, when the first block did not run and the
            // barcode is still in the values. If it did run, the name is already empty and no file
            // is deleted.
            limpiarBarras();
            clsDeclaracion110 dec;
            // Copies only from a map built whole.
            if (!dec.booObtenerMAC_IMP(g, p_Valores, mapa))
                correcto = false;
            // The same map serves for the copies, which differ in their number alone. The first
            // failure ends the loop.
            for (int n = 1; n <= intereses && correcto; ++n)
                if (!imprimir(mapa, modelo, QString::number(n)))
                    correcto = false;
        }
    } catch (const std::exception &e) {
        // The error is shown and not passed on, so the code below still closes the document.
        platform::failure::show(titulo, e);
        correcto = false;
    }
    // Outside the try so that the document is ended after an error or a cancel too. It has its own
    // step, and a failure to close it fails the declaration even when the pages came out.
    if (!platform::failure::step(titulo, [&] {
            if (!ClsProcesadorImpresion || !ClsProcesadorImpresion->FinalizarDocumento())
                correcto = false;
        }))
        correcto = false;
    return correcto;
}

// ---- Barcode ----

bool clsPV110::booObtenerFicheroPDF(Collection &p_Valores, bool p_booInternet, bool,
                                    externals::clsPDF &p_clsPDF, Collection &p_colPDF,
                                    Collection &p_colErrores, const QString &p_strReferencia)
{
    // The stages form a chain: values to map, map to record, record to bytes, bytes to file, file
    // to bitmap. Each runs while this is still true, so the first failure leaves the later ones
    // out.
    bool correcto = true;
    const QString titulo = QStringLiteral("Obtener Fichero PDF");
    // The run's files, or this declaration's own.
    std::unique_ptr<clsFicherosPDF> propios;
    // Without files shared by the run, a pair is made for this call and destroyed at its end.
    if (!objFicherosPDF)
        propios = std::make_unique<clsFicherosPDF>();
    clsFicherosPDF &ficheros = objFicherosPDF ? *objFicherosPDF : *propios;
    if (!platform::failure::step(titulo, [&] {
            Collection mapa;
            {
                clsDeclaracion110 dec;
                correcto = dec.booObtenerMAC_FIC(*clsGestorObjetos, p_Valores, mapa);
            }
            QString registro;
            if (correcto) {
                registro = clsProcesadorPDF->strMAC_FTO(QStringLiteral("PDF110"), mapa);
                // The printed run converts the record before it is stored, so p_colPDF and the
                // working file hold the same form of it. An Internet run keeps it as built.
                if (!p_booInternet && !registro.isEmpty())
                    registro = general::FuncionesBasicas::strConvertirHOST_OEM(registro);
                // Tested after the conversion, so an empty result of either the format or the
                // conversion is caught here, before a barcode is made from nothing.
                if (registro.isEmpty()) {
                    platform::showInformation(
                        QStringLiteral("Obtener Fichero PDF"),
                        QStringLiteral("No se ha podido formar el registro del "
                                       "código de barras."));
                    correcto = false;
                } else {
                    // Kept under the key "1" for booAcumularDeclaracionInternet, which passes this
                    // collection to the filing file.
                    p_colPDF.add(registro, QStringLiteral("1"));
                }
            }
            QByteArray bytes;
            if (correcto) {
                Collection lineas;
                lineas.add(registro);
                // The bytes are made once in memory, so the working file and its copy get the same
                // content.
                correcto = records::clsProcesadorFicheros::booBytesFTX(lineas, false, bytes);
            }
            if (correcto) {
                int error = 0;
                if (!ficheros.booEscribirTrabajo(bytes, error)) {
                    // The error of the write is passed on, so the folder is blamed for what really
                    // happened. When it is 0 the folder is probed, and if nothing is wrong there
                    // the user sees the general file access text.
                    if (!booAnotarCarpetaTemporal(error, titulo, p_strReferencia, p_colErrores))
                        platform::failure::show(
                            titulo, runtime::standardDescription(runtime::err::PathFileAccess));
                    correcto = false;
                }
            }
            // The copy is made only once the working file has been written. No result is looked at
            // here, so the barcode does not depend on it.
            if (correcto)
                ficheros.EscribirCopia(bytes);
            if (correcto) {
                // With at most one block, the loop below can fill no more than PDF_BMP_01, the
                // property that booImprimirDeclaracion prints and wipes.
                p_clsPDF.setIntNum_Maximo_Bloques(1);
                p_clsPDF.setIntFormato(38);
                p_clsPDF.setStrNF_Origen(ficheros.strTrabajo());
                if (p_clsPDF.booGenerar()) {
                    Collection &otros = instancia(p_Valores, kOTROS);
                    for (int i = 1; i <= p_clsPDF.intNum_Bloques(); ++i) {
                        // The block number gets two digits: block 1 goes to PDF_BMP_01.
                        const QString prop =
                            QStringLiteral("PDF_BMP_%1").arg(i, 2, 10, QLatin1Char('0'));
                        if (!clsGestorObjetos->AsignarValor(kOTROS, prop, p_clsPDF.strNF_Bloque(i),
                                                            otros))
                            correcto = false;
                    }
                } else if (!p_booInternet) {
                    // The administration copy never prints without its barcode.
                    if (!booAnotarCarpetaTemporal(0, titulo, p_strReferencia, p_colErrores))
                        Anotar(QStringLiteral("213"), kGRV, strMensaje(QStringLiteral("213"), kGRV),
                               p_strReferencia, p_colErrores);
                    correcto = false;
                }
            }
        }))
        correcto = false;
    return correcto;
}

// ---- Computed values ----

// What the steps of the computed values share: the declaration's values (D), its filing
// values (B) and what one step works out for a later one.
struct clsPV110::Calculo
{
    Calculo(objects::clsgestorObjetos &p_g, Collection &p_D, Collection &p_B, bool p_booInternet,
            bool p_booZEL)
        : g(p_g), D(p_D), B(p_B), booInternet(p_booInternet), booZEL(p_booZEL)
    {}

    // The type of the last argument chooses the form in which the value is read: QString() reads a
    // text, Currency() an amount. A value that cannot be read raises, so the default does not pass
    // for real data.
    template <typename T>
    T leer(Collection &valores, const QString &obj, const QString &prop, T valor)
    {
        if (!g.RecuperarValor(obj, prop, valor, instancia(valores, obj)))
            runtime::raise(5, QStringLiteral("No se ha podido leer %1.%2").arg(obj, prop));
        return valor;
    }
    QString S(Collection &valores, const QString &obj, const QString &prop)
    {
        return leer(valores, obj, prop, QString());
    }
    // The declaration's values of an object's properties, a blank between each two.
    QString strUnidos(const QString &obj, std::initializer_list<QString> props)
    {
        QStringList textos;
        for (const QString &prop : props)
            textos << S(D, obj, prop);
        return textos.join(QLatin1Char(' '));
    }
    void escribir(Collection &valores, const QString &obj, const QString &prop,
                  const Variant &valor)
    {
        if (!g.AsignarValor(obj, prop, valor, instancia(valores, obj)))
            runtime::raise(5, QStringLiteral("No se ha podido asignar %1.%2").arg(obj, prop));
    }
    // Shared by the printed run and by Internet declarations without an account, so that DOMIC "0"
    // and four empty fields go together. CalcularCuentaXML writes the opposite, DOMIC "1", when
    // there is an account.
    void VaciarCuenta()
    {
        for (const QString &p : kNombresCuenta)
            escribir(D, kDECLARANTE, p, QString());
        escribir(D, kOTROS, QStringLiteral("DOMIC"), QStringLiteral("0"));
    }

    // The order is that of the places in partes, and it is also the order in which the account is
    // joined with hyphens.
    static inline const QString kNombresCuenta[4] = {
        QStringLiteral("ENTIDAD"), QStringLiteral("SUCURSAL"), QStringLiteral("DC"),
        QStringLiteral("CUENTA")};

    // The manager and both collections are borrowed from the caller of
    // booObtenerValoresCalculados, whose single call this object lives for.
    objects::clsgestorObjetos &g;
    Collection &D;
    Collection &B;
    const bool booInternet;
    const bool booZEL;
    // Set by LeerResultado, the first step, and read by several later ones. Were that step to
    // fail, they would go on with zero and not positive.
    Currency r;
    bool positivo = false;
    // Passed between steps: version comes from CalcularVersion, codigoPeriodo from
    // CalcularPeriodo, and the other two from CalcularCuentaXML. That last one belongs to the
    // Internet run, so in a printed run CalcularDatosXML finds them empty.
    QString version, codigoPeriodo, tipoResultado, importe;
    // The account's four pieces as they were read, without added zeros. CalcularFormaPagoXML uses
    // these and not the filled ones.
    QString partes[4];
    bool cuenta = false;
};

bool clsPV110::booObtenerValoresCalculados(Collection &p_ValoresDeclaracion,
                                           Collection &p_DatosInternet, bool p_booInternet,
                                           bool p_booZEL)
{
    // Each step in order, for the printed run, the Internet batch or both.
    enum Cuando { Siempre, Impreso, Internet };
    struct Paso
    {
        Cuando cuando;
        void (clsPV110::*cuerpo)(Calculo &);
    };
    // The order carries meaning: LeerResultado must come first, CalcularCuentaXML before
    // CalcularFormaPagoXML, and CalcularDatosXML last, because it copies the period name, the
    // version and the amount that others worked out.
    static const Paso kPasos[] = {
        {Siempre, &clsPV110::LeerResultado},
        {Siempre, &clsPV110::CalcularVersion},
        {Siempre, &clsPV110::CalcularTipoEntrada},
        {Siempre, &clsPV110::CalcularFechasIngreso},
        {Siempre, &clsPV110::CalcularResultadoPDF},
        {Siempre, &clsPV110::CalcularTipoOperacion},
        {Siempre, &clsPV110::CalcularOrigen},
        {Siempre, &clsPV110::CalcularMarcasPDF},
        {Siempre, &clsPV110::CalcularEjercicioGF},
        {Siempre, &clsPV110::CalcularCaja},
        {Siempre, &clsPV110::CalcularTelefono},
        {Siempre, &clsPV110::CalcularFechaImpresion},
        {Siempre, &clsPV110::CalcularPeriodo},
        {Siempre, &clsPV110::CalcularAplazamientoDeuda},
        {Siempre, &clsPV110::CalcularComplementaria},
        {Siempre, &clsPV110::CorregirIdioma},
        {Impreso, &clsPV110::VaciarCuentaImpresa},
        {Internet, &clsPV110::CalcularDireccionXML},
        {Internet, &clsPV110::CalcularCuentaXML},
        {Internet, &clsPV110::CalcularFormaPagoXML},
        {Siempre, &clsPV110::CalcularDatosXML},
    };
    bool correcto = true;
    Calculo c(*clsGestorObjetos, p_ValoresDeclaracion, p_DatosInternet, p_booInternet, p_booZEL);
    for (const Paso &paso : kPasos) {
        // Leaves out the steps of the other kind of run: an Internet batch skips Impreso and a
        // printed run skips Internet. Siempre equals neither, so those steps go through.
        if (paso.cuando == (p_booInternet ? Impreso : Internet))
            continue;
        // A step that raises makes the result false but does not stop the table, so errors in
        // several values come to light in one pass.
        if (!platform::failure::step(QStringLiteral("Obtener Valores Calculados"),
                                     [&] { (this->*paso.cuerpo)(c); }))
            correcto = false;
    }
    return correcto;
}

void clsPV110::LeerResultado(Calculo &c)
{
    c.r = c.leer(c.D, kDEC110, QStringLiteral("PARTIDA39"), Currency());
    // Strictly above zero: a result of exactly 0.00 is treated like a negative one in the steps
    // that follow.
    c.positivo = c.r > Currency();
}

void clsPV110::CalcularVersion(Calculo &c)
{
    BooZelDeParametros zel(*clsGestorParametros);
    c.version = general::FuncionesBasicas::strVersionAplicacion(zel, QStringLiteral("2003"));
    c.escribir(c.D, kOTROS, QStringLiteral("VERSION"), c.version);
}

void clsPV110::CalcularTipoEntrada(Calculo &c)
{
    // A result that is not positive gives "D" in both kinds of run. A positive one gives "R" in an
    // Internet batch and "F" when printed.
    c.escribir(c.D, kOTROS, QStringLiteral("PDF_TIPO_ENTRADA"),
               !c.positivo ? QStringLiteral("D")
                           : (c.booInternet ? QStringLiteral("R") : QStringLiteral("F")));
}

void clsPV110::CalcularFechasIngreso(Calculo &c)
{
    // Read once, so both forms show the same day even when midnight passes between them. 5 March
    // 2003 gives "20030305" and "030305".
    const QDate hoy = platform::today();
    c.escribir(c.D, kOTROS, QStringLiteral("PDF_FEC_INGRESO_8"),
               hoy.toString(QStringLiteral("yyyyMMdd")));
    c.escribir(c.D, kOTROS, QStringLiteral("PDF_FEC_INGRESO_6"),
               hoy.toString(QStringLiteral("yyMMdd")));
}

void clsPV110::CalcularResultadoPDF(Calculo &c)
{
    // Keeps its sign, unlike the amount for the filing file, which CalcularCuentaXML holds at zero
    // when the result is not positive.
    c.escribir(c.D, kOTROS, QStringLiteral("PDF_RESULTADO"), c.r);
}

void clsPV110::CalcularTipoOperacion(Calculo &c)
{
    const bool aplazam = c.leer(c.D, kOTROS, QStringLiteral("APLAZAM"), false);
    // "3" needs both a positive result and APLAZAM off. The other three combinations give "1".
    c.escribir(c.D, kOTROS, QStringLiteral("PDF_TIPO_OPERACION"),
               c.positivo && !aplazam ? QStringLiteral("3") : QStringLiteral("1"));
}

void clsPV110::CalcularOrigen(Calculo &c)
{
    // The two marks are independent: this one follows the ZEL answer and the next the kind of run.
    // The digits run opposite ways, since true is "1" here and "2" below.
    c.escribir(c.D, kOTROS, QStringLiteral("PDF_ORIGEN_PDF"),
               c.booZEL ? QStringLiteral("1") : QStringLiteral("2"));
    c.escribir(c.D, kOTROS, QStringLiteral("PDF_ORIGEN_GRAB"),
               c.booInternet ? QStringLiteral("2") : QStringLiteral("1"));
}

void clsPV110::CalcularMarcasPDF(Calculo &c)
{
    c.escribir(c.D, kOTROS, QStringLiteral("DAT_PDF"),
               c.booInternet ? QString() : QStringLiteral("P"));
    c.escribir(c.D, kOTROS, QStringLiteral("LEID_PDF"),
               c.booInternet ? QString() : QStringLiteral("S"));
}

void clsPV110::CalcularEjercicioGF(Calculo &c)
{
    const int32_t ej = c.leer(c.D, kDEC110, QStringLiteral("EJERCICIO"), int32_t(0));
    // Filled to four digits before the cut, so that two are left even for a small number: 2003
    // gives "03" and 5 gives "0005" and then "05".
    c.escribir(c.D, kOTROS, QStringLiteral("PDF_EJERCICIO_GF"),
               QStringLiteral("%1").arg(ej, 4, 10, QLatin1Char('0')).mid(2, 2));
}

void clsPV110::CalcularCaja(Calculo &c)
{
    c.escribir(c.D, kOTROS, QStringLiteral("PDF_CAJA"),
               c.booInternet ? QStringLiteral("INTERNET") : QString());
}

void clsPV110::CalcularTelefono(Calculo &c)
{
    const QString tel = c.S(c.D, kDECLARANTE, QStringLiteral("TELEFONO"));
    // An empty telephone counts as 0. The number is held as a double so that its range can be
    // tested before the cast, which is undefined for a value that does not fit.
    double n = tel.isEmpty() ? 0 : runtime::val(tel);
    // A nine-digit number fits in 32 bits, while 3000000000 goes over 2147483647 and raises.
    if (n > std::numeric_limits<int32_t>::max() || n < std::numeric_limits<int32_t>::min())
        runtime::raise(6);
    c.escribir(c.D, kOTROS, QStringLiteral("TELEFONO_PDF"), Variant::longValue(int32_t(n)));
}

void clsPV110::CalcularFechaImpresion(Calculo &c)
{
    c.escribir(c.D, kOTROS, QStringLiteral("IMP_FECHA"),
               c.strUnidos(kOTROS,
                           {QStringLiteral("DIA"), QStringLiteral("MES"), QStringLiteral("ANYO")}));
}

void clsPV110::CalcularPeriodo(Calculo &c)
{
    const QString modelo = c.S(c.D, kOTROS, QStringLiteral("MODELO"));
    const double p = runtime::val(c.S(c.D, kDEC110, QStringLiteral("PERIODO")));
    // The cast drops decimals, so the comparisons of p with n below refuse a period such as "1.5",
    // which would otherwise count as 1.
    const int n = int(p);
    QString nombre;
    if (modelo == QLatin1String("110")) {
        // Model 110 goes by quarters: periods 1 to 4 take messages 128 to 131. Another number gets
        // the line of dashes as its name.
        nombre = n >= 1 && n <= 4 && p == n ? strMensaje(QString::number(127 + n), kMEN)
                                            : QStringLiteral("----------------");
        // The code is the number itself, also when the name has fallen back to dashes.
        c.codigoPeriodo = QString::number(n);
    } else if (n >= 1 && n <= 12 && p == n) {
        // The other branch goes by months: periods 1 to 12 take messages 180 to 191, so March is
        // 182.
        nombre = strMensaje(QString::number(179 + n), kMEN);
        // One letter stands for each month, and all twelve differ, which is why some are not
        // initials: 1 gives E, 3 gives M, 4 gives B and 12 gives D.
        c.codigoPeriodo = QStringLiteral("EFMBYJUGSOND").mid(n - 1, 1);
    } else {
        nombre = strMensaje(QString(), kMEN);
        c.codigoPeriodo.clear();
    }
    // CalcularDatosXML later copies this name to XML_PERIODO, the value by which the batch check
    // compares declarations.
    c.escribir(c.D, kOTROS, QStringLiteral("IMP_LIT_PERIODO"), nombre);
    c.escribir(c.D, kOTROS, QStringLiteral("PERIODO_PDF"), c.codigoPeriodo);
}

void clsPV110::CalcularAplazamientoDeuda(Calculo &c)
{
    // DEUDA is looked at second and wins when both flags are set. With neither, the empty text is
    // still written, so nothing old remains in the property.
    QString texto;
    if (c.leer(c.D, kOTROS, QStringLiteral("APLAZAM"), false))
        texto = strMensaje(QStringLiteral("204"), kMEN);
    if (c.leer(c.D, kOTROS, QStringLiteral("DEUDA"), false))
        texto = strMensaje(QStringLiteral("205"), kMEN);
    c.escribir(c.D, kOTROS, QStringLiteral("IMP_LIT_APLA_DEUDA"), texto);
}

void clsPV110::CalcularComplementaria(Calculo &c)
{
    c.escribir(c.D, kOTROS, QStringLiteral("DEC_COMPLEMENTARIA"),
               c.leer(c.D, kOTROS, QStringLiteral("COMPLEM"), false)
                   ? strMensaje(QStringLiteral("206"), kMEN)
                   : QString());
}

void clsPV110::CorregirIdioma(Calculo &c)
{
    const QString idioma = c.S(c.D, kDEC110, QStringLiteral("IDIOMA"));
    // A value other than exactly "C" or "E", an empty one included, becomes "C". This changes the
    // declaration's own property, not the language of the messages, which comes from the
    // parameters.
    if (idioma != QLatin1String("C") && idioma != QLatin1String("E"))
        c.escribir(c.D, kDEC110, QStringLiteral("IDIOMA"), QStringLiteral("C"));
}

// A printed run shows no account.
void clsPV110::VaciarCuentaImpresa(Calculo &c)
{
    c.VaciarCuenta();
}

void clsPV110::CalcularDireccionXML(Calculo &c)
{
    // Goes into the declaration's values, not the filing values: the map that enters the filing
    // file is built from the former, and both have an XMLIMP instance.
    c.escribir(c.D, kXMLIMP, QStringLiteral("XML_ELEM"),
               c.strUnidos(kDECLARANTE, {QStringLiteral("LETRA"), QStringLiteral("PISO"),
                                         QStringLiteral("MANO")}));
}

// The result's kind and amount, and the account filled with zeros to its width, or none.
void clsPV110::CalcularCuentaXML(Calculo &c)
{
    // The account counts as given when the numbers in its pieces add up to more than zero, so four
    // fields of blanks or zeros are no account.
    double suma = 0;
    for (int i = 0; i < 4; ++i) {
        c.partes[i] = c.S(c.D, kDECLARANTE, Calculo::kNombresCuenta[i]);
        suma += runtime::val(c.partes[i]);
    }
    c.cuenta = suma > 0;
    // The values for a result that is not positive. A positive one takes 3 for the result, with
    // payment 2 if there is an account and 1 if not.
    int rdo = 2, fp = 3;
    if (c.positivo) {
        c.tipoResultado = QStringLiteral("I");
        rdo = 3;
        fp = c.cuenta ? 2 : 1;
    } else {
        c.tipoResultado.clear();
        // Without a positive result an account in the file is dropped, so the steps below and
        // CalcularFormaPagoXML treat it as not given.
        c.cuenta = false;
    }
    c.importe = FCC::strCurrencyMEM_PAN(c.positivo ? c.r : Currency(), true, 2, true);
    c.escribir(c.D, kOTROS, QStringLiteral("XML_RDO_XML"), Variant::longValue(rdo));
    c.escribir(c.D, kXMLIMP, QStringLiteral("XML_FP"), Variant::longValue(fp));
    c.escribir(c.D, kOTROS, QStringLiteral("XML_IMP_TOT"), c.importe);
    if (!c.cuenta) {
        // Empties the fields in the values as well, so that the map does not carry pieces of an
        // account that is not used.
        c.VaciarCuenta();
        return;
    }
    QStringList rellenas;
    for (int i = 0; i < 4; ++i) {
        // The width comes from the object manager, not from a constant, so a change in the
        // definition of the field is followed here.
        const int ancho = c.g.lngNumero(kDECLARANTE, Calculo::kNombresCuenta[i]);
        QString t = c.partes[i];
        // With a width of 4, "49" becomes "0049". A piece that is empty, holds something other
        // than digits or already fills the width is left as it is.
        if (FCC::booSoloDigitos(t) && !t.isEmpty() && t.size() < ancho)
            t = QString(ancho - t.size(), QLatin1Char('0')) + t;
        // The filled piece goes to the values and to PIE_PAG, while c.partes keeps the text as
        // read for the next step.
        c.escribir(c.D, kDECLARANTE, Calculo::kNombresCuenta[i], t);
        rellenas << t;
    }
    c.escribir(c.D, kOTROS, QStringLiteral("PIE_PAG"), rellenas.join(QLatin1Char('-')));
    c.escribir(c.D, kOTROS, QStringLiteral("DOMIC"), QStringLiteral("1"));
}

void clsPV110::CalcularFormaPagoXML(Calculo &c)
{
    // With an account, its pieces joined by hyphens; with a positive result and no account,
    // message 202. Otherwise nothing is written, and the property keeps what it had when the
    // declaration was created.
    if (c.cuenta)
        c.escribir(
            c.B, kXMLIMP, QStringLiteral("XML_FORMA_PAGO"),
            QStringList{c.partes[0], c.partes[1], c.partes[2], c.partes[3]}.join(QLatin1Char('-')));
    else if (c.positivo)
        c.escribir(c.B, kXMLIMP, QStringLiteral("XML_FORMA_PAGO"),
                   strMensaje(QStringLiteral("202"), kMEN));
}

void clsPV110::CalcularDatosXML(Calculo &c)
{
    // Most of these go to the filing values, which the batch check and the listing read later.
    // They are copied because the declaration's own values are cleared when it ends.
    c.escribir(c.B, kXMLIMP, QStringLiteral("XML_MODELO"),
               c.S(c.D, kOTROS, QStringLiteral("MODELO")));
    c.escribir(c.B, kXMLIMP, QStringLiteral("XML_EJERCICIO"),
               Variant::longValue(c.leer(c.D, kDEC110, QStringLiteral("EJERCICIO"), int32_t(0))));
    c.escribir(c.B, kXMLIMP, QStringLiteral("XML_PERIODO"),
               c.S(c.D, kOTROS, QStringLiteral("IMP_LIT_PERIODO")));
    c.escribir(c.B, kXMLIMP, QStringLiteral("XML_NIF"),
               c.S(c.D, kDECLARANTE, QStringLiteral("NIF")));
    c.escribir(c.B, kXMLIMP, QStringLiteral("XML_NOMBRE"),
               c.S(c.D, kDECLARANTE, QStringLiteral("NOMBRE")));
    c.escribir(c.B, kXMLIMP, QStringLiteral("XML_COD_PERIODO"), c.codigoPeriodo);
    // Read back from the filing values, like the model just below, so the lines that write both
    // must stay above.
    const QString ej =
        QString::number(c.leer(c.B, kXMLIMP, QStringLiteral("XML_EJERCICIO"), int32_t(0)));
    // The fixed letters, the model and the last two digits of the year: 110 and 2003 give
    // "KNM11003".
    c.escribir(c.B, kXMLIMP, QStringLiteral("XML_ORIGEN"),
               QStringLiteral("KNM") + c.S(c.B, kXMLIMP, QStringLiteral("XML_MODELO")) +
                   ej.right(2));
    c.escribir(c.B, kXMLIMP, QStringLiteral("XML_TIPO_RESULTADO"), c.tipoResultado);
    c.escribir(c.B, kXMLIMP, QStringLiteral("XML_RESULTADO"), c.importe);
    // This one goes to the declaration's values, unlike its neighbours, because the map is where
    // it is needed.
    c.escribir(c.D, kXMLIMP, QStringLiteral("XML_EPIGRAFE"),
               c.S(c.D, kDECLARANTE, QStringLiteral("ACT_CLA")) +
                   c.S(c.D, kDECLARANTE, QStringLiteral("ACT_EPI")));
    c.escribir(c.B, kXMLIMP, QStringLiteral("XML_VERSION"), c.version);
}

// ---- One declaration ----

// What the steps of one declaration share.
struct clsPV110::Proceso
{
    Proceso(Collection &p_Registros, Collection &p_DatosInternet, Collection &p_colErrores,
            const QString &p_strReferencia, progress::clsGestorProgreso &p_Progreso)
        : Registros(p_Registros), DatosInternet(p_DatosInternet), colErrores(p_colErrores),
          referencia(p_strReferencia), progreso(p_Progreso)
    {}

    // Asked before a step starts, so a cancel takes effect between steps and does not break one
    // off.
    bool booPuede() const { return !fallo && !progreso.booCancelado(); }
    void avanzar(int p_intIncremento)
    {
        progreso.setCurProgreso(progreso.curProgreso() + Currency::fromLong(p_intIncremento));
    }

    // The three collections and the progress belong to the caller, and what the steps add to the
    // filing data and the errors stays after this object is gone.
    Collection &Registros;
    Collection &DatosInternet;
    Collection &colErrores;
    // A copy and not a reference, because booTomarReferencia may replace it. Entries noted from
    // then on carry the declaration's own reference.
    QString referencia;
    progress::clsGestorProgreso &progreso;
    bool fallo = false;
    Collection valores;
    // Lives until TerminarDeclaracion, and so beyond the delivery step that prints the bitmap
    // whose name it gave.
    std::unique_ptr<externals::clsPDF> barras = std::make_unique<externals::clsPDF>();
    runtime::CollectionPtr colPDF = runtime::newCollection();
    // Set by booLeerModoSalida, so the steps that compute values and make the barcode must come
    // after it.
    bool zel = false, internet = false;
};

namespace {
const QString kTituloProceso = QStringLiteral("Procesar Declaración");
}

bool clsPV110::booProcesarDeclaracion(Collection &p_Registros, Collection &p_DatosInternet,
                                      Collection &p_colErrores, const QString &p_strReferencia,
                                      progress::clsGestorProgreso &p_GestorProgreso)
{
    // Each step in order: the first runs always, the others while nothing failed and the
    // run goes on. A step with a progress text shows it first; one that succeeds moves the
    // bar on by its share.
    struct Paso
    {
        bool booSiempre;
        // Code of the message shown while the step runs, or null for none. The delivery step has
        // null because it chooses between 120 and 121 itself.
        const char *strTexto;
        int intAvance;
        bool (clsPV110::*cuerpo)(Proceso &);
    };
    static const Paso kPasos[] = {
        {true, nullptr, 0, &clsPV110::booIniciarProgreso},
        {false, "115", 15, &clsPV110::booComprobarFormatoDeclaracion},
        {false, nullptr, 0, &clsPV110::booTomarReferencia},
        {false, "116", 15, &clsPV110::booComprobarCondicionesDeclaracion},
        {false, nullptr, 0, &clsPV110::booCrearDeclaracion},
        {false, "117", 15, &clsPV110::booCargarValores},
        {false, nullptr, 0, &clsPV110::booVolcarValores},
        {false, "118", 15, &clsPV110::booValidarDeclaracion},
        {false, nullptr, 0, &clsPV110::booLeerModoSalida},
        {false, nullptr, 0, &clsPV110::booCalcularValores},
        {false, "119", 15, &clsPV110::booObtenerPDF},
        {false, nullptr, 30, &clsPV110::booEntregarDeclaracion},
    };
    Proceso e(p_Registros, p_DatosInternet, p_colErrores, p_strReferencia, p_GestorProgreso);
    for (const Paso &paso : kPasos) {
        // Skips and does not leave the loop, so that booSiempre would work for a step placed
        // further down as well.
        if (!paso.booSiempre && !e.booPuede())
            continue;
        // A step can fail by returning false or by raising. Both set fallo, and both leave the bar
        // where it was.
        if (!platform::failure::step(kTituloProceso, [&] {
                if (paso.strTexto)
                    MostrarTextoProceso(e, paso.strTexto);
                if (!(this->*paso.cuerpo)(e))
                    e.fallo = true;
                else if (paso.intAvance)
                    e.avanzar(paso.intAvance);
            }))
            e.fallo = true;
    }
    // Outside the table, so the closing entry is written after a failure or a cancel too. A
    // failure to write it fails the declaration.
    if (!platform::failure::step(kTituloProceso, [&] { TerminarDeclaracion(e); }))
        e.fallo = true;
    // A cancel alone does not set fallo, so the result can be true for a declaration that was cut
    // short. The caller has to ask the progress object about that.
    return !e.fallo;
}

void clsPV110::MostrarTextoProceso(Proceso &e, const char *p_strCodigo)
{
    e.progreso.setStrProcesoEnCurso(strMensaje(QString::fromLatin1(p_strCodigo), kMEN));
}

bool clsPV110::booIniciarProgreso(Proceso &e)
{
    // The bar starts again from zero for each declaration. The events are then handled so that the
    // window is redrawn and a waiting click on cancel is seen before the first check.
    e.progreso.setCurProgreso(Currency());
    QCoreApplication::processEvents();
    return true;
}

bool clsPV110::booComprobarFormatoDeclaracion(Proceso &e)
{
    return booComprobarFormatoRegistros(e.Registros, e.colErrores, e.referencia);
}

bool clsPV110::booTomarReferencia(Proceso &e)
{
    // Comes after the format check, whose entries still carry the caller's reference, and before
    // the loading, which takes the lines out of the collection. If R04 is absent or its field is
    // blank, the reference stays.
    const QString r =
        strReferenciaDeclaracion(e.Registros, QStringLiteral("R04"), QStringLiteral("REFERENCIA"))
            .trimmed();
    if (!r.isEmpty())
        e.referencia = r;
    return true;
}

bool clsPV110::booComprobarCondicionesDeclaracion(Proceso &e)
{
    return booComprobarCondicionesRegistros(e.Registros, e.colErrores, e.referencia);
}

bool clsPV110::booCrearDeclaracion(Proceso &e)
{
    clsDeclaracion110 dec;
    // Both collections get new objects here: the values that the loading fills and the filing data
    // that CalcularDatosXML writes. If the first fails, the second is not made.
    return dec.booNuevo(*clsGestorObjetos, e.valores) &&
           dec.booNuevo(*clsGestorObjetos, e.DatosInternet);
}

bool clsPV110::booCargarValores(Proceso &e)
{
    return booCargarDeclaracion(e.Registros, e.valores, e.colErrores, e.referencia);
}

bool clsPV110::booVolcarValores(Proceso &e)
{
    clsDeclaracion110 dec;
    // Written before validation, so the loaded values can be looked at even for a declaration that
    // is then refused. No result is taken; a raised error is the one way this step fails.
    dec.DebugValores(platform::programFolder(), *clsGestorObjetos, e.valores);
    return true;
}

bool clsPV110::booValidarDeclaracion(Proceso &e)
{
    clsDeclaracion110 dec;
    // The number and the services must be in place before booValidar, so that it works with the
    // same managers and the same declaration number as this object.
    dec.setIntNumeroDeclaracionProceso(m_intNumero);
    dec.clsGestorErrores = clsGestorErrores;
    dec.clsGestorObjetos = clsGestorObjetos;
    dec.clsGestorMensajes = clsGestorMensajes;
    dec.clsGestorParametros = clsGestorParametros;
    return dec.booValidar(*clsGestorObjetos, e.valores, e.colErrores);
}

bool clsPV110::booLeerModoSalida(Proceso &e)
{
    // As it stands in the file: only an exact "S" counts here.
    e.zel = clsGestorParametros->strValorZel() == QLatin1String("S");
    // A file name, whatever it is, makes this an Internet run; booEntregarDeclaracion tests the
    // same parameter when it chooses the output.
    e.internet = !clsGestorParametros->strParametro(QStringLiteral("F_INTERNET")).isEmpty();
    return true;
}

bool clsPV110::booCalcularValores(Proceso &e)
{
    return booObtenerValoresCalculados(e.valores, e.DatosInternet, e.internet, e.zel);
}

bool clsPV110::booObtenerPDF(Proceso &e)
{
    return booObtenerFicheroPDF(e.valores, e.internet, e.zel, *e.barras, *e.colPDF, e.colErrores,
                                e.referencia);
}

// Into the filing file in an Internet batch, else printed.
bool clsPV110::booEntregarDeclaracion(Proceso &e)
{
    if (!clsGestorParametros->strParametro(QStringLiteral("F_INTERNET")).isEmpty()) {
        MostrarTextoProceso(e, "120");
        return booAcumularDeclaracionInternet(e.valores, e.colPDF, e.colErrores, e.referencia);
    }
    MostrarTextoProceso(e, "121");
    const bool correcto = booImprimirDeclaracion(e.valores, e.referencia, e.progreso);
    // Noted whether or not the printing went on, since a page without its background makes
    // booImprimirDeclaracion return false without an entry that says why.
    if (!m_strFondoFallido.isEmpty())
        Anotar(QStringLiteral("216"), kGRV,
               strMensaje(QStringLiteral("216"), kGRV) + QLatin1Char(' ') + m_strFondoFallido,
               e.referencia, e.colErrores);
    return correcto;
}

// The end of every declaration, whatever happened.
void clsPV110::TerminarDeclaracion(Proceso &e)
{
    // The barcode and the values are released before the closing entry is written, so an error
    // while noting it does not keep them.
    e.colPDF.reset();
    e.barras.reset();
    e.valores.clear();
    // A click on cancel that was still waiting is handled here, before the tests, and so decides
    // which entry closes the declaration.
    QCoreApplication::processEvents();
    // A cancelled declaration gets two entries, 111 and then 099. A failed one gets 099 alone and
    // a good one 098.
    if (e.progreso.booCancelado())
        Anotar(QStringLiteral("111"), kMEN, strMensaje(QStringLiteral("111"), kMEN), e.referencia,
               e.colErrores);
    if (!e.progreso.booCancelado() && !e.fallo)
        Anotar(QStringLiteral("098"), kMEN, strMensaje(QStringLiteral("098"), kMEN), e.referencia,
               e.colErrores);
    else
        Anotar(QStringLiteral("099"), kMEN, strMensaje(QStringLiteral("099"), kMEN), e.referencia,
               e.colErrores);
}

// ---- Internet batch ----

bool clsPV110::booAgregarClave(const QString &p_strClave, Collection &p_col)
{
    // Blanks at the ends and letter case do not count: " ab1" and "AB1" are the same key, and the
    // second returns false without being added.
    const QString clave = p_strClave.trimmed().toUpper();
    if (p_col.contains(clave))
        return false;
    p_col.add(clave, clave);
    return true;
}

bool clsPV110::booAcumularDeclaracionInternet(Collection &p_Valores,
                                              const runtime::CollectionPtr &p_colPDF,
                                              Collection &p_colErrores,
                                              const QString &p_strReferencia)
{
    return platform::failure::guarded(
        QStringLiteral("Acumular Declaración Internet"), false, [&]() -> bool {
            // Without a usable filing format there is nothing to add to, so the declaration fails
            // with an entry that names the format file, before a map is built.
            if (!strFormatoInternetFallido.isEmpty()) {
                Anotar(QStringLiteral("222"), kGRV,
                       strMensaje(QStringLiteral("222"), kGRV) + QLatin1Char(' ') +
                           QDir::toNativeSeparators(strFormatoInternetFallido),
                       p_strReferencia, p_colErrores);
                return false;
            }
            Collection mapa;
            clsDeclaracion110 dec;
            // Only a whole map enters the filing file.
            if (!dec.booObtenerMAC_IMP(*clsGestorObjetos, p_Valores, mapa))
                return false;
            // The record with the key "1" goes along with the map. When it is refused, the cause
            // is looked for in the temporary folder first, and 212 is noted if the folder is in
            // order.
            if (!clsGestorXML->AddDeclaracion(mapa, p_colPDF, false)) {
                // Its body goes to the temporary folder; else a value it refused.
                if (!booAnotarCarpetaTemporal(0, QStringLiteral("Acumular Declaración Internet"),
                                              p_strReferencia, p_colErrores))
                    Anotar(QStringLiteral("212"), kGRV, strMensaje(QStringLiteral("212"), kGRV),
                           p_strReferencia, p_colErrores);
                return false;
            }
            return true;
        });
}

bool clsPV110::booValidarModeloEjercicioPeriodoXML(Collection &p_colDatosInternet,
                                                   Collection &p_colErrores, Collection &p_colXML)
{
    // A row of dashes in place of a reference: these errors concern the batch as a whole.
    const QString ref11 = QString(11, QLatin1Char('-'));
    bool error = false;
    return platform::failure::guarded(
        QStringLiteral("Validar Modelo, Ejercicio y Período"), false, [&]() -> bool {
            objects::clsgestorObjetos &g = *clsGestorObjetos;
            // The type of the last argument decides how the value is read, and a value that cannot
            // be read raises and ends the check.
            auto leer = [&](Collection &inst, const QString &prop, auto valor) {
                if (!g.RecuperarValor(kXMLIMP, prop, valor, inst))
                    runtime::raise(5, QStringLiteral("No se ha podido leer XMLIMP.") + prop);
                return valor;
            };
            Collection nifs;
            QString modeloRef, periodoRef;
            int32_t ejercicioRef = 0;
            bool primero = true;
            for (const Variant &v : p_colDatosInternet) {
                Collection &inst = instancia(*v.toCollection(), kXMLIMP);
                const QString modelo = leer(inst, QStringLiteral("XML_MODELO"), QString());
                const int32_t ejercicio = leer(inst, QStringLiteral("XML_EJERCICIO"), int32_t(0));
                const QString periodo = leer(inst, QStringLiteral("XML_PERIODO"), QString());
                const QString nif = leer(inst, QStringLiteral("XML_NIF"), QString());
                // The second declaration with the same NIF gives an entry, and so does each
                // further one; the first gives none. The loop goes on, so the other checks still
                // run.
                if (!booAgregarClave(nif, nifs)) {
                    Anotar(QStringLiteral("110"), kGRV,
                           strMensaje(QStringLiteral("110"), kGRV) + QStringLiteral(" -> ") + nif,
                           ref11, p_colErrores);
                    error = true;
                }
                if (modelo != QLatin1String("110") && modelo != QLatin1String("111")) {
                    Anotar(QStringLiteral("005"), kGRV,
                           strMensaje(QStringLiteral("005"), kGRV) + modelo, ref11, p_colErrores);
                    error = true;
                }
                // The first declaration sets what the others must match, even if its own model was
                // refused just above.
                if (primero) {
                    modeloRef = modelo;
                    ejercicioRef = ejercicio;
                    periodoRef = periodo;
                    primero = false;
                }
                if (modelo != modeloRef) {
                    Anotar(QStringLiteral("200"), kGRV, strMensaje(QStringLiteral("200"), kGRV),
                           ref11, p_colErrores);
                    error = true;
                }
                // Checked only while no error has been found, and it sets the flag itself, so 109
                // is noted at most once. It also keeps a batch that mixes quarters of 110 with
                // months of 111 from getting a period error on top of the 200.
                if (!error && periodo != periodoRef) {
                    Anotar(QStringLiteral("109"), kGRV, strMensaje(QStringLiteral("109"), kGRV),
                           ref11, p_colErrores);
                    error = true;
                }
                if (ejercicio != ejercicioRef) {
                    Anotar(QStringLiteral("108"), kGRV, strMensaje(QStringLiteral("108"), kGRV),
                           ref11, p_colErrores);
                    error = true;
                }
            }
            // The declarations now agree on model, year and period, so the header is taken from
            // the first. There must be at least one.
            if (!error) {
                Collection &inst = instancia(*p_colDatosInternet.item(1).toCollection(), kXMLIMP);
                auto clave = [&](const char *prop) {
                    // The key is the property's counter in the object manager behind "K_", the
                    // same form that the rows of the listing use.
                    return QStringLiteral("K_") +
                           QString::number(g.lngContador(kXMLIMP, QString::fromLatin1(prop)));
                };
                // Built apart and copied at the end, so p_colXML is not cleared until the four
                // values have been read.
                Collection cabecera;
                cabecera.add(leer(inst, QStringLiteral("XML_MODELO"), QString()),
                             clave("XML_MODELO"));
                cabecera.add(
                    Variant::longValue(leer(inst, QStringLiteral("XML_EJERCICIO"), int32_t(0))),
                    clave("XML_EJERCICIO"));
                // The period's short code, a number or a letter, not the name that was compared
                // above.
                cabecera.add(leer(inst, QStringLiteral("XML_COD_PERIODO"), QString()),
                             clave("XML_COD_PERIODO"));
                cabecera.add(leer(inst, QStringLiteral("XML_ORIGEN"), QString()),
                             clave("XML_ORIGEN"));
                p_colXML.clear();
                for (int i = 1; i <= cabecera.count(); ++i)
                    p_colXML.add(cabecera.item(i), cabecera.keyAt(i));
            }
            return !error;
        });
}

bool clsPV110::booGenerarFicheroInternet(const QString &p_strFicheroInternet, Collection &,
                                         Collection &p_colErrores, Collection &p_colXML)
{
    return platform::failure::guarded(
        QStringLiteral("Generar Fichero Internet"), false, [&]() -> bool {
            if (clsGestorXML->booGenerarFichero(p_strFicheroInternet, p_colXML, false))
                return true;
            const QString codigo = clsGestorXML->strCodigoError();
            // The manager's code chooses the message: E1 gives 163, E2 gives 106 and the rest 107.
            const QString mensaje = codigo == QLatin1String("E1")   ? QStringLiteral("163")
                                    : codigo == QLatin1String("E2") ? QStringLiteral("106")
                                                                    : QStringLiteral("107");
            // Dashes again, since the file belongs to no single declaration.
            const QString referencia(10, QLatin1Char('-'));
            // The file is put together in the temporary folder.
            if (mensaje == QLatin1String("107") &&
                booAnotarCarpetaTemporal(0, QStringLiteral("Generar Fichero Internet"), referencia,
                                         p_colErrores))
                return false;
            Anotar(mensaje, kGRV, strMensaje(mensaje, kGRV), referencia, p_colErrores);
            return false;
        });
}

bool clsPV110::booCargarColeccionListado(Collection &p_colValores, Collection &p_colListado)
{
    return platform::failure::guarded(
        QStringLiteral("Cargar Colección Listado"), false, [&]() -> bool {
            objects::clsgestorObjetos &g = *clsGestorObjetos;
            auto clave = [&](const QString &prop) {
                return QStringLiteral("K_") + QString::number(g.lngContador(kXMLIMP, prop));
            };
            // Numbers the rows from 1, in the order of the declarations.
            int16_t n = 0;
            for (const Variant &v : p_colValores) {
                Collection &inst = instancia(*v.toCollection(), kXMLIMP);
                auto fila = runtime::newCollection();
                fila->add(Variant(++n), clave(QStringLiteral("XML_NUMERACION")));
                // The columns that follow the number, in this order. They are read as text, and a
                // value that cannot be read raises, so no row is left with a gap.
                for (const char *prop : {"XML_NIF", "XML_NOMBRE", "XML_FORMA_PAGO", "XML_RESULTADO",
                                         "XML_TIPO_RESULTADO"}) {
                    QString t;
                    if (!g.RecuperarValor(kXMLIMP, QString::fromLatin1(prop), t, inst))
                        runtime::raise(5, QStringLiteral("No se ha podido leer XMLIMP.") + prop);
                    fila->add(t, clave(QString::fromLatin1(prop)));
                }
                p_colListado.add(fila);
            }
            return true;
        });
}

bool clsPV110::booImprimirHojaInternet(Collection &p_colValores,
                                       progress::clsGestorProgreso &p_GestorProgreso)
{
    bool correcto = true;
    return platform::failure::guarded(
        QStringLiteral("Imprimir Hoja Internet"), false, [&]() -> bool {
            objects::clsgestorObjetos &g = *clsGestorObjetos;
            // The file must have been written already: its date and size are read from disk for
            // the sheet.
            const QString fichero = clsGestorParametros->strParametro(QStringLiteral("F_INTERNET"));
            const int ancho = g.lngNumero(kXMLIMP, QStringLiteral("XML_NOM_FIC_AJUSTADO"));
            // Shortened to the width of its field on the sheet. XML_FIC_NOM gets the path in full.
            const QString corta = general::FuncionesBasicas::strAcortarRuta(fichero, ancho);
            const QFileInfo info(fichero);
            // Raised before the maps are built, because the code below takes the first map without
            // asking whether there is one.
            if (p_colValores.isEmpty())
                runtime::raise(9);
            QString modelo;
            std::vector<runtime::CollectionPtr> mapas;
            int n = 0;
            for (const Variant &v : p_colValores) {
                ++n;
                Collection &set = *v.toCollection();
                Collection &inst = instancia(set, kXMLIMP);
                if (!g.RecuperarValor(kXMLIMP, QStringLiteral("XML_MODELO"), modelo, inst))
                    runtime::raise(5, QStringLiteral("No se ha podido leer XMLIMP.XML_MODELO"));
                // The file's data go to the first declaration alone, whose map heads both the
                // sheet and the listing. They are written before that map is built, or it would
                // not contain them.
                if (n == 1) {
                    const bool ok =
                        g.AsignarValor(kXMLIMP, QStringLiteral("XML_FIC_NOM"), fichero, inst) &&
                        g.AsignarValor(kXMLIMP, QStringLiteral("XML_NOM_FIC_AJUSTADO"), corta,
                                       inst) &&
                        g.AsignarValor(kXMLIMP, QStringLiteral("XML_FIC_FECHA"),
                                       info.lastModified().toString(QStringLiteral("dd/MM/yyyy")),
                                       inst) &&
                        g.AsignarValor(kXMLIMP, QStringLiteral("XML_FIC_TAM"),
                                       FCC::strPonerSeparadoresMiles(QString::number(info.size())),
                                       inst) &&
                        g.AsignarValor(kXMLIMP, QStringLiteral("XML_NUM_DEC"),
                                       Variant::longValue(p_colValores.count()), inst);
                    if (!ok)
                        runtime::raise(
                            5, QStringLiteral("No se han podido asignar los datos del fichero"));
                }
                auto mapa = runtime::newCollection();
                clsDeclaracion110 dec;
                // A map that cannot be built ends the loop, and nothing is printed, so the sheet
                // does not describe a part of the batch.
                if (!dec.booObtenerMAC_IMP(g, set, *mapa)) {
                    correcto = false;
                    break;
                }
                mapas.push_back(mapa);
            }
            // After a cancel nothing is printed and the result stays true, as with the
            // declarations themselves. The model used from here on is the last one read, equal to
            // the others in a batch that passed its check.
            if (correcto && !p_GestorProgreso.booCancelado()) {
                printing::B_Impresion::setNombreDocumento(
                    strMensaje(QStringLiteral("218"), kMEN).replace(QStringLiteral("%1"), modelo));
                // A sheet printed without its background is no sheet.
                auto conFondo = [&](bool ok) {
                    const QString fondo = ClsProcesadorImpresion->strFondoFallido();
                    if (!fondo.isEmpty())
                        m_strFondoFallido = fondo;
                    return ok && fondo.isEmpty();
                };
                // One declaration has a sheet of its own, 02. Several share sheet 03 and a listing
                // on 04, so two 110 declarations use pages 11003 and 11004.
                if (mapas.size() == 1) {
                    correcto = conFondo(ClsProcesadorImpresion->ImprimirPagina(
                        *mapas.front(), modelo + QStringLiteral("02"),
                        QStringLiteral("Modelo ") + modelo + QStringLiteral(" - Hoja Intenet"),
                        false));
                } else {
                    correcto = conFondo(ClsProcesadorImpresion->ImprimirPagina(
                        *mapas.front(), modelo + QStringLiteral("03"),
                        QStringLiteral("Modelo ") + modelo + QStringLiteral(" - Hoja Intenet"),
                        false));
                    Collection filas;
                    // The rows are gathered after sheet 03 has come out, and the listing is
                    // printed only if both went well.
                    if (correcto && booCargarColeccionListado(p_colValores, filas))
                        correcto = conFondo(ClsProcesadorImpresion->MAC_ImprimirListado(
                            *mapas.front(), filas, modelo + QStringLiteral("04"), 50,
                            QStringLiteral("Modelo ") + modelo +
                                QStringLiteral(" - Listado Intenet")));
                    else
                        correcto = false;
                }
                // Ends the document after a failed page too, so that no open one is left behind.
                if (!ClsProcesadorImpresion->FinalizarDocumento())
                    correcto = false;
            }
            return correcto;
        });
}

} // namespace printmodule
