/*
 * Builds a filing file in three stages that must run in order: a format file is loaded into
 * sections of elements, each declaration is rendered into a temporary body file, and the body is
 * then wrapped, digested, put in an envelope and compressed to the target path. GenerarSeccion
 * renders the sections for the last two stages from the loaded format and the caller's data.
 * m_colPDFs gains one entry per accepted declaration, so its size gives the declaration count and
 * numbering. One failed declaration sets m_booDeclaracionFallida, which stops the final file from
 * being generated.
 */
#include "filing/clsGestor_XML.h"

#include "common/FuncConversionYColecciones.h"
#include "externals/FileErrors.h"
#include "externals/clsCompresorZip.h"
#include "externals/clsFicTemporal.h"
#include "externals/clsZelMD5.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/CodePages.h"
#include "platform/FailureBox.h"
#include "platform/Folders.h"
#include "platform/MessageService.h"
#include "platform/TempFiles.h"
#include "runtime/Error.h"
#include "runtime/Strings.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <exception>

namespace filing {

namespace fc = common::FuncConversionYColecciones;

namespace {

const QByteArray kFinLinea = "\r\n";

const QString kTituloCargar = QStringLiteral("Cargar formatos");
const QString kTituloDescomponer = QStringLiteral("DescomponerRegistro");
const QString kTituloElemento = QStringLiteral("Agregar Elemento Formato");
const QString kTituloAnadir = QStringLiteral("A\u00F1adir declaraci\u00F3n");
const QString kTituloGenerar = QStringLiteral("Generar fichero");
const QString kTituloSeccion = QStringLiteral("Generar secci\u00F3n");
// Differs from kTituloSeccion by one capital; it heads only the message about an element for which
// the caller supplied no value.
const QString kTituloSinValor = QStringLiteral("Generar Secci\u00F3n");
const QString kTituloConcatenar = QStringLiteral("Concatenar Ficheros");
const QString kTituloCrear = QStringLiteral("Crear fichero");
const QString kTituloComprimir = QStringLiteral("Crear Fichero");
const QString kTituloEscribir = QStringLiteral("Escribir linea");
const QString kTituloAbrir = QStringLiteral("Abrir fichero");

const QString kSeccionCabecera = QStringLiteral("R0");
const QString kSeccionIdentificacion = QStringLiteral("RI");
const QString kSeccionControl = QStringLiteral("RC");

// Sections are stored and looked up under the folded name, so "RC" and "rc" are one section. Both
// sides must go through here or lookups would miss.
QString pliegue(const QString &nombre)
{
    return nombre.toCaseFolded();
}

// Removes a file when the scope ends.
struct Borrar
{
    QString path;
    ~Borrar()
    {
        // Clearing the path disarms the removal; booSellarYEmpaquetar does so once the archive has
        // taken its final name.
        if (!path.isEmpty())
            QFile::remove(path);
    }
};

QByteArray ansi(const QString &texto)
{
    return platform::toAnsi(texto);
}

QByteArray abrir(const QString &etiqueta)
{
    return "<" + ansi(etiqueta) + ">";
}
QByteArray cerrar(const QString &nombre)
{
    return "</" + ansi(nombre) + ">";
}
QByteArray vacio(const QString &etiqueta)
{
    return "<" + ansi(etiqueta) + " />";
}
QByteArray atributo(const char *nombre, const QString &valor)
{
    // The caller supplies the equals sign as part of the name: "ORDEN=" with 3 gives a blank
    // followed by ORDEN='3'.
    return QByteArray(" ") + nombre + "'" + ansi(valor) + "'";
}

// The tag a section is written under: any name beginning with "RP" is "RP".
QString etiquetaSeccion(const QString &nombre)
{
    return nombre.startsWith(QLatin1String("RP")) ? QStringLiteral("RP") : nombre;
}

// Why a value cannot go into the file as it stands; "" when it can. The receiver takes
// values unescaped, so markup characters would change the file's structure.
QString motivoRechazo(const QString &valor)
{
    for (const QChar c : valor)
        if (c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('&'))
            return QStringLiteral("contiene un car\u00E1cter no admitido (<, > o &)");
    // The conversion is run here just for its flag. The bytes written later come from ansi, which
    // does not ask for the flag, so a value has to pass this check before it is rendered.
    bool representable = true;
    platform::toAnsi(valor, &representable);
    if (!representable)
        return QStringLiteral("contiene un car\u00E1cter que no se puede escribir en el fichero");
    return QString();
}

void avisarRechazo(const QString &titulo, const QString &elemento, const QString &motivo)
{
    // The reason is set in the middle of the sentence, so the texts of motivoRechazo must read as
    // a verb phrase following the element's name.
    platform::showInformation(titulo, QStringLiteral("El valor del elemento ") + elemento +
                                          QLatin1Char(' ') + motivo +
                                          QStringLiteral(" y no se ha escrito."));
}

// Appends bytes to a file, creating it when missing.
bool anexar(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        platform::failure::show(kTituloAbrir, runtime::Error(externals::openErrorNumber(path)));
        return false;
    }
    // The flush brings a failed write to light here, while it can still be reported. The file
    // closes on return, so the next step can open it by name.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        platform::failure::show(kTituloEscribir, runtime::Error(runtime::err::DeviceIO));
        return false;
    }
    return true;
}

// Appends the whole source file to the target, in blocks of 512 bytes.
bool concatenar(const QString &destino, const QString &origen)
{
    QFile in(origen);
    QFile out(destino);
    return platform::failure::guarded(kTituloConcatenar, false, [&] {
        if (!in.open(QIODevice::ReadOnly))
            runtime::raise(externals::openErrorNumber(origen));
        if (!out.open(QIODevice::WriteOnly | QIODevice::Append))
            runtime::raise(externals::openErrorNumber(destino));
        char bloque[512];
        qint64 leidos;
        // A source of 1300 bytes is copied as 512, 512 and 276. The loop stops at 0 for the end of
        // the file and at -1 for a read error, and the test after it tells the two apart.
        while ((leidos = in.read(bloque, sizeof bloque)) > 0)
            if (out.write(bloque, leidos) != leidos)
                runtime::raise(runtime::err::DeviceIO);
        if (leidos < 0 || !out.flush())
            runtime::raise(runtime::err::DeviceIO);
        return true;
    });
}

// The items of one format line: TAB, LF and CR dropped, each "|" ends a trimmed item,
// a last item only when not empty, always ten items.
QStringList descomponer(const QString &linea)
{
    // Item 0 is the section name and items 1 to 9 are the element's fields. For example,
    // "RI|NIF||X" gives "RI", "NIF", an empty item and "X", then six empty ones: an empty item
    // between bars keeps its place, so later fields do not shift.
    QStringList items;
    QString item;
    for (const QChar c : linea) {
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            continue;
        if (c == QLatin1Char('|')) {
            items << runtime::trim(item);
            item.clear();
        } else {
            item += c;
        }
    }
    item = runtime::trim(item);
    if (!item.isEmpty())
        items << item;
    // The padding lets elemento read items 1 to 9 without checking the size, even for an empty
    // line; items past the tenth are dropped.
    while (items.size() < 10)
        items << QString();
    return items.mid(0, 10);
}

// Each field is set on its own, so that a failing one leaves the others.
clsCampo_XML elemento(const QStringList &items)
{
    clsCampo_XML campo;
    // A step that fails leaves the field at its default from clsCampo_XML, such as 0 or false, and
    // the element still joins its section.
    const auto paso = [](auto &&f) { platform::failure::step(kTituloElemento, f); };
    paso([&] { campo.strNombre = runtime::trim(items.at(1)); });
    paso([&] { campo.lngContador = fc::lngLongPAN_MEM(items.at(2)); });
    paso([&] { campo.strVDefecto = runtime::trim(items.at(3)); });
    paso([&] { campo.strObjeto = runtime::trim(items.at(4)); });
    paso([&] { campo.strPropiedad = runtime::trim(items.at(5)); });
    paso([&] { campo.booTratable = fc::booBooleanPAN_MEM(items.at(6)); });
    paso([&] { campo.booImprimible = fc::booBooleanPAN_MEM(items.at(7)); });
    paso([&] { campo.strFTO_XML = runtime::trim(items.at(8)); });
    paso([&] { campo.lngLongitud = fc::lngLongPAN_MEM(items.at(9)); });
    return campo;
}

// Renames over the target, replacing it in one step.
// The filing file is what the user submits: it is synced before it takes its name.
bool renombrarSobre(const QString &origen, const QString &destino)
{
    return platform::renameDurably(origen, destino);
}

} // namespace

// The body path is empty when no temporary file could be made. Construction still succeeds, and
// AddDeclaracion reports the failure at the first declaration that would be written.
clsGestor_XML::clsGestor_XML()
    : m_strNomRegistroP(QStringLiteral("RP")),
      m_strZELNET(
          platform::path::join(platform::writableProgramFolder(), QStringLiteral("ZELNET.TXT"))),
      m_strCuerpo(externals::clsFicTemporal().strCrear())
{}

clsGestor_XML::~clsGestor_XML()
{
    if (!m_strCuerpo.isEmpty())
        QFile::remove(m_strCuerpo);
}

QStringList clsGestor_XML::seccionesCargadas() const
{
    QStringList nombres;
    for (const Seccion &s : m_secciones)
        nombres << s.nombre;
    return nombres;
}

const QList<clsCampo_XML> *clsGestor_XML::seccion(const QString &p_strNombre) const
{
    // The index holds positions in m_secciones, so the two must grow together, as they do in
    // booCargarFormato. A name that is not in the format gives null, which GenerarSeccion has to
    // handle.
    const auto it = m_indiceSecciones.constFind(pliegue(p_strNombre));
    return it == m_indiceSecciones.constEnd() ? nullptr : &m_secciones[size_t(*it)].campos;
}

// Consecutive lines with the same first item form one section, which is stored when the name
// changes. Nothing is cleared at the start: sections stored before a failure stay, and loading a
// second format adds to the first.
bool clsGestor_XML::booCargarFormato(const QString &p_strNF)
{
    Seccion actual;
    const auto guardar = [this](Seccion &s) {
        const QString clave = pliegue(s.nombre);
        // A section must be contiguous in the format file. With lines for R0, RI and R0 again, the
        // second R0 group meets the stored one and the load fails.
        if (m_indiceSecciones.contains(clave))
            runtime::raise(runtime::err::DuplicateKey);
        m_indiceSecciones.insert(clave, int(m_secciones.size()));
        m_secciones.push_back(std::move(s));
    };
    return platform::failure::guarded(kTituloCargar, false, [&] {
        const QString path = platform::path::native(p_strNF);
        QFile file(path);
        if (p_strNF.trimmed().isEmpty() || !QFileInfo(path).isFile() ||
            !file.open(QIODevice::ReadOnly))
            runtime::raise(externals::openErrorNumber(path));
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError)
            runtime::raise(runtime::err::DeviceIO);
        // "A", CR LF, "B", CR LF splits into "A" and "B", each with its CR, plus an empty piece
        // that is dropped; descomponer removes the CRs. An empty file would also split into one
        // empty piece, hence the separate case.
        QList<QByteArray> lineas = bytes.split('\n');
        if (!bytes.isEmpty() && bytes.endsWith('\n'))
            lineas.removeLast(); // a final line end starts no further line
        else if (bytes.isEmpty())
            lineas.clear();
        for (const QByteArray &bruta : std::as_const(lineas)) {
            QStringList items;
            try {
                items = descomponer(platform::fromAnsi(bruta));
            } catch (const std::exception &e) {
                // A line that cannot be decoded or split is reported and skipped, and loading goes
                // on with the next one.
                platform::failure::show(kTituloDescomponer, e);
                continue;
            }
            if (items.at(0) != actual.nombre) {
                // Lines with an empty first item form a nameless group, dropped when a named one
                // follows. A blank line inside a section still ends it, so the rest of that
                // section then fails as a duplicate.
                if (!actual.nombre.isEmpty())
                    guardar(actual);
                actual = Seccion{items.at(0), {}};
            }
            actual.campos << elemento(items);
        }
        // No change of name follows the last section, so it is stored here.
        guardar(actual);
        return true;
    });
}

// Gathers the lines locally and adds them to p_salida only when the whole section succeeded, so a
// failure leaves the output as it was. Elements after a bad one are still processed, so that one
// run reports the other bad values too.
clsGestor_XML::Resultado clsGestor_XML::GenerarSeccion(const QString &p_strSeccion, Forma p_forma,
                                                       const runtime::Collection &p_Datos,
                                                       const QString *p_strHash,
                                                       QByteArray &p_salida) const
{
    const QList<clsCampo_XML> *campos = seccion(p_strSeccion);
    const auto seccionFallida = [this](const QString &texto) {
        platform::showInformation(kTituloSeccion, texto);
        // Callers stop only on Fallida. In development mode a section that is not in the format is
        // therefore reported and left out while generation goes on.
        return m_booDesarrollo ? Resultado::Omitida : Resultado::Fallida;
    };
    if (!campos)
        return seccionFallida(QStringLiteral("La secci\u00F3n ") + p_strSeccion +
                              QStringLiteral(" no est\u00E1 en el formato del fichero."));

    QByteArray lineas;
    bool completa = true;
    bool rechazada = false;
    for (const clsCampo_XML &campo : *campos) {
        QString valor;
        // The order of the cases is the precedence: a default in the format wins over the special
        // names and over the caller's data, so an FCREAC element with a default does not get the
        // current date.
        if (campo.strVDefecto == QLatin1String("V")) {
            // always empty
        } else if (!campo.strVDefecto.isEmpty()) {
            valor = campo.strVDefecto;
        } else if (campo.strNombre == QLatin1String("FCREAC")) {
            valor = platform::now().toString(QStringLiteral("yyyyMMdd"));
        } else if (campo.strNombre == QLatin1String("HCREAC")) {
            // Five past nine and seven seconds gives 090507; the hour runs from 00 to 23.
            valor = platform::now().toString(QStringLiteral("HHmmss"));
        } else if (campo.strNombre == QLatin1String("HASH")) {
            // The digest exists only once the content is finished, so booSellarYEmpaquetar alone
            // passes it, for section RC.
            if (!p_strHash)
                return seccionFallida(QStringLiteral("El elemento HASH s\u00F3lo puede estar en "
                                                     "la secci\u00F3n RC."));
            valor = *p_strHash;
        } else {
            // An element with counter 12 takes its value from the key "K_12". Outside development
            // mode a missing key fails the section; in development mode the element is written
            // empty.
            const QString clave = QStringLiteral("K_") + QString::number(campo.lngContador);
            if (p_Datos.contains(clave)) {
                try {
                    valor = p_Datos.item(clave).toString();
                } catch (const std::exception &e) {
                    platform::failure::show(kTituloSeccion, e);
                    completa = false;
                }
            } else if (!m_booDesarrollo) {
                platform::showInformation(kTituloSinValor,
                                          QStringLiteral("Elemento no tratado:") + campo.strNombre);
                completa = false;
            }
        }
        // Checked after the value is chosen, so defaults from the format and the digest pass the
        // same test as the caller's data.
        const QString motivo = motivoRechazo(valor);
        if (!motivo.isEmpty()) {
            avisarRechazo(kTituloSeccion, campo.strNombre, motivo);
            rechazada = true;
            continue;
        }

        // A value of blanks alone becomes an empty element, but any other value is written with
        // its outer blanks intact.
        const bool enBlanco = runtime::trim(valor).isEmpty();
        if (p_forma == Forma::Corta) {
            lineas += enBlanco ? vacio(campo.strNombre)
                               : abrir(campo.strNombre) + ansi(valor) + cerrar(campo.strNombre);
        } else {
            const QByteArray texto =
                "CMP" + atributo("ID=", campo.strNombre) +
                atributo("IMP=", campo.booImprimible ? QStringLiteral("S") : QStringLiteral("N")) +
                atributo("PRC=", campo.booTratable ? QStringLiteral("S") : QStringLiteral("N"));
            lineas += enBlanco ? "<" + texto + " />" : "<" + texto + ">" + ansi(valor) + "</CMP>";
        }
        lineas += kFinLinea;
    }
    // Reached after the whole section has been looked at, so the messages for its bad elements
    // have already been shown.
    if (rechazada || !completa)
        return Resultado::Fallida;

    const QString etiqueta = etiquetaSeccion(p_strSeccion);
    p_salida += abrir(etiqueta) + kFinLinea + lineas + cerrar(etiqueta) + kFinLinea;
    return Resultado::Escrita;
}

bool clsGestor_XML::AddDeclaracion(const runtime::Collection &p_Datos,
                                   const runtime::CollectionPtr &p_colPDF, bool p_booPresentador)
{
    try {
        // With a presenter the first declaration is numbered 0 and the next 1; without one
        // numbering starts at 1. booGenerarFichero numbers the REG blocks by the same rule, so
        // both methods need the same p_booPresentador for the numbers to match.
        const qint64 anteriores = qint64(m_colPDFs.size());
        QByteArray bloque =
            abrir(QStringLiteral("DECLAR") +
                  QString::fromLatin1(atributo(
                      "NAME=", QString::number(p_booPresentador ? anteriores : anteriores + 1)))) +
            kFinLinea;
        bool bien = GenerarSeccion(kSeccionIdentificacion, Forma::Corta, p_Datos, nullptr,
                                   bloque) != Resultado::Fallida;
        // The call stands to the left of "&& bien" so that this section is rendered, and its
        // problems reported, even when the identification section has failed.
        bien = GenerarSeccion(m_strNomRegistroP, Forma::Larga, p_Datos, nullptr, bloque) !=
                   Resultado::Fallida &&
               bien;
        bloque += cerrar(QStringLiteral("DECLAR")) + kFinLinea;

        if (p_colPDF) {
            for (int k = 1; k <= p_colPDF->count(); ++k) {
                // These items are written only by booGenerarFichero, but checking them now refuses
                // a bad one together with its declaration, before the body file changes.
                const QString motivo = motivoRechazo(p_colPDF->item(k).toString());
                if (!motivo.isEmpty()) {
                    avisarRechazo(kTituloAnadir, QStringLiteral("SUBREG ") + QString::number(k),
                                  motivo);
                    bien = false;
                }
            }
        }
        if (bien && m_strCuerpo.isEmpty()) {
            platform::failure::show(kTituloAnadir, runtime::Error(runtime::err::PathFileAccess));
            bien = false;
        }
        if (bien && !anexar(m_strCuerpo, bloque))
            bien = false;
        if (!bien) {
            // The flag outlasts this call: later declarations may succeed, yet booGenerarFichero
            // will still refuse, so the output cannot silently lack one.
            m_booDeclaracionFallida = true;
            return false;
        }
        // Added only after the body file took the block, which keeps the count in step with the
        // body. An absent collection is replaced by an empty one because booGenerarFichero
        // dereferences each entry.
        m_colPDFs.push_back(p_colPDF ? p_colPDF : runtime::newCollection());
        return true;
    } catch (const std::exception &e) {
        platform::failure::show(kTituloAnadir, e);
    }
    m_booDeclaracionFallida = true;
    return false;
}

bool clsGestor_XML::booGenerarFichero(const QString &p_strFichero,
                                      const runtime::Collection &p_colDatos, bool p_booPresentador)
{
    return platform::failure::guarded(kTituloGenerar, false, [&] {
        const qint64 n = qint64(m_colPDFs.size());
        // The count includes the presenter's entry, and a count equal to the limit passes. This
        // refusal shows no message: the code E1 tells the caller, and the body file is removed.
        if (n > m_lngMaxDeclaraciones) {
            m_strCodigoError = QStringLiteral("E1");
            if (!m_strCuerpo.isEmpty())
                QFile::remove(m_strCuerpo);
            return false;
        }
        if (m_booDeclaracionFallida) {
            platform::showInformation(kTituloGenerar,
                                      QStringLiteral("No se ha generado el fichero: una "
                                                     "declaraci\u00F3n no se pudo a\u00F1adir."));
            return false;
        }

        QByteArray inicio;
        if (GenerarSeccion(kSeccionCabecera, Forma::Corta, p_colDatos, nullptr, inicio) ==
            Resultado::Fallida)
            return false;
        // Three accepted declarations give NUMERO='2' with a presenter and '3' without one.
        inicio += "<RD" + atributo("NUMERO=", QString::number(p_booPresentador ? n - 1 : n)) + ">" +
                  kFinLinea;

        QByteArray fin =
            cerrar(QStringLiteral("RD")) + kFinLinea + abrir(QStringLiteral("DATOS")) + kFinLinea;
        for (qint64 i = 1; i <= n; ++i) {
            fin += "<REG" + atributo("NAME=", QString::number(p_booPresentador ? i - 1 : i)) + ">" +
                   kFinLinea;
            const runtime::CollectionPtr &pdf = m_colPDFs[size_t(i - 1)];
            for (int k = 1; k <= pdf->count(); ++k) {
                const QString item = pdf->item(k).toString();
                // Checked again because the stored entry refers to the caller's collection, which
                // may have changed since AddDeclaracion.
                const QString motivo = motivoRechazo(item);
                if (!motivo.isEmpty()) {
                    avisarRechazo(kTituloGenerar, QStringLiteral("SUBREG ") + QString::number(k),
                                  motivo);
                    return false;
                }
                fin += "<SUBREG" + atributo("ORDEN=", QString::number(k)) + ">" + ansi(item) +
                       "</SUBREG>" + kFinLinea;
            }
            fin += cerrar(QStringLiteral("REG")) + kFinLinea;
        }
        // No line end follows, so the digest covers the content exactly up to this tag;
        // booSellarYEmpaquetar adds the line end outside the digested bytes.
        fin += cerrar(QStringLiteral("DATOS"));

        Borrar cabecera{externals::clsFicTemporal().strCrear()};
        if (cabecera.path.isEmpty()) {
            platform::failure::show(kTituloGenerar, runtime::Error(runtime::err::PathFileAccess));
            return false;
        }
        if (!anexar(cabecera.path, inicio))
            return false;
        // Without a body file the opening and closing parts are simply joined. The order matters:
        // the body belongs inside the RD element that the first part opens and the last one
        // closes.
        if (!m_strCuerpo.isEmpty() && QFileInfo::exists(m_strCuerpo) &&
            !concatenar(cabecera.path, m_strCuerpo))
            return false;
        if (!anexar(cabecera.path, fin))
            return false;
        return booSellarYEmpaquetar(cabecera.path, p_strFichero, p_colDatos);
    });
}

bool clsGestor_XML::booSellarYEmpaquetar(const QString &p_strCabecera, const QString &p_strFichero,
                                         const runtime::Collection &p_colDatos)
{
    return platform::failure::guarded(kTituloCrear, false, [&] {
        // The seal's marked copy goes with this object.
        externals::clsZelMD5 sello;
        // Only the digest is wanted here. Temporary mode puts the mark on a copy, so the header
        // file stays unmarked and goes into the envelope exactly as digested.
        sello.setBooUtilizarTemporal(true);
        if (!sello.booCodificarFichero(p_strCabecera) || sello.strMD5().isEmpty()) {
            platform::showCritical(kTituloGenerar, QStringLiteral("Error al generar el MD5"));
            return false;
        }
        const QString hash = sello.strMD5();

        QByteArray inicio = abrir(QStringLiteral("ENVIO")) + kFinLinea;
        // The digest goes in front of the content it covers; the ENVIO and RC lines themselves are
        // not part of it.
        if (GenerarSeccion(kSeccionControl, Forma::Corta, p_colDatos, &hash, inicio) ==
            Resultado::Fallida)
            return false;

        Borrar sobre{externals::clsFicTemporal().strCrear()};
        if (sobre.path.isEmpty()) {
            platform::failure::show(kTituloCrear, runtime::Error(runtime::err::PathFileAccess));
            return false;
        }
        if (!anexar(sobre.path, inicio) || !concatenar(sobre.path, p_strCabecera) ||
            !anexar(sobre.path, kFinLinea + cerrar(QStringLiteral("ENVIO")) + kFinLinea))
            return false;

        // The plain copy serves diagnosis only, as the run's other copies: written over in
        // place, not synced; a failed copy is ignored.
        if (!m_strZELNET.trimmed().isEmpty())
            platform::copyFileInPlace(sobre.path, platform::path::native(m_strZELNET));

        // Packed beside the target under a temporary name, so that the target is either
        // the complete new archive or what it was before.
        const QString destino = platform::path::native(p_strFichero);
        Borrar archivo{
            platform::tempFileName(platform::path::folderOf(destino), QStringLiteral("ZEL"))};
        externals::clsCompresorZip zip;
        zip.AddFile(sobre.path);
        if (archivo.path.isEmpty() || destino.trimmed().isEmpty() ||
            !zip.booComprimir(archivo.path)) {
            platform::showInformation(kTituloComprimir,
                                      QStringLiteral("Error al comprimir fichero"));
            return false;
        }
        // The limit applies to the compressed size, and an archive of exactly that size passes.
        // Testing before the rename leaves an existing target untouched, and the code E2 is the
        // only sign given.
        if (QFileInfo(archivo.path).size() > qint64(m_lngMaxTamaño)) {
            m_strCodigoError = QStringLiteral("E2");
            return false;
        }
        if (!renombrarSobre(archivo.path, destino)) {
            platform::showInformation(kTituloComprimir,
                                      QStringLiteral("Error al comprimir fichero"));
            return false;
        }
        // The temporary name no longer denotes a file of this call, so the scope guard must not
        // act on it.
        archivo.path.clear();
        return true;
    });
}

} // namespace filing
