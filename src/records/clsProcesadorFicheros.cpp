/*
 * Holds a set of record formats loaded from a delimited text file and uses them to take text
 * records apart, build them, change them, check them and list their layout. A reading call first
 * settles on a format, either named by the caller or found by asking each one in load order, then
 * hands the work to that ClsFormato and returns values through the caller's collections. Formats
 * must therefore be loaded or added before records are handled. Most operations run inside
 * platform::failure::guarded with a title and a fallback result. The path of the last complete
 * load is remembered, because saving changes writes back to it.
 */
#include "records/clsProcesadorFicheros.h"

#include "platform/AtomicFile.h"
#include "platform/CodePages.h"
#include "platform/FailureBox.h"
#include "platform/Folders.h"
#include "platform/LineOutput.h"
#include "platform/MessageService.h"
#include "records/Elementos.h"
#include "records/ModFunction.h"
#include "runtime/Error.h"
#include "runtime/Strings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <limits>

namespace records {

using runtime::Collection;
using runtime::Currency;
using runtime::trim;
using runtime::uCase;

namespace {

// Finding added to the caller's errors both when no format recognises a record and when the format
// asked for by name is not there.
const QString kNoPertenece =
    QStringLiteral("El registro no pertenece a ninguno de los formatos posibles.");

// Lines of a text file: each ends at CR LF or at a lone CR; a lone LF stays in its line.
QStringList lineasDeTexto(const QString &texto)
{
    QStringList lineas;
    QString actual;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (c == QLatin1Char('\r')) {
            lineas.append(actual);
            actual.clear();
            // Takes the LF of a CR LF pair along with its CR, so the pair ends one line and does
            // not open another. "A", CR LF, "B", LF, "C", CR gives two lines: "A", and "B" and "C"
            // with the LF still between them.
            if (i + 1 < texto.size() && texto.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else {
            actual += c;
        }
    }
    // Keeps a last line that has no line end; a text that does end in CR LF gets no extra empty
    // line.
    if (!actual.isEmpty())
        lineas.append(actual);
    return lineas;
}

// Reads a whole single-byte text file; raises the error the original gave.
QString leerFichero(const QString &p_strFichero)
{
    // Raises instead of showing a message, so callers need their own guard. The order of the
    // checks decides the error: no name, then no such file, then a file that cannot be opened.
    const QString ruta = platform::path::native(p_strFichero);
    if (ruta.isEmpty())
        runtime::raise(runtime::err::BadFileName);
    QFile f(ruta);
    if (!f.exists())
        runtime::raise(runtime::err::FileNotFound);
    if (!f.open(QIODevice::ReadOnly))
        runtime::raise(runtime::err::PathFileAccess);
    return platform::fromAnsi(f.readAll());
}

// A sign and decimal digits as a whole number; raises 13 or 6 otherwise.
int32_t leerEntero(const QString &p_strTexto)
{
    qsizetype i = 0;
    if (!p_strTexto.isEmpty() &&
        (p_strTexto.at(0) == QLatin1Char('+') || p_strTexto.at(0) == QLatin1Char('-')))
        i = 1;
    // Only the digits after the sign are tested. An empty text or a lone sign leaves nothing to
    // test and is a type mismatch.
    if (i >= p_strTexto.size() || !ClsCampo::booEsNumerico(p_strTexto.mid(i)))
        runtime::raise(runtime::err::TypeMismatch);
    bool ok = false;
    // Read as 64 bits so that a number too large for 32 can be told apart: "3000000000" converts
    // here and then raises Overflow instead of wrapping round.
    const qlonglong n = p_strTexto.toLongLong(&ok);
    if (!ok || n > std::numeric_limits<int32_t>::max() || n < std::numeric_limits<int32_t>::min())
        runtime::raise(runtime::err::Overflow);
    return int32_t(n);
}

// A sign, digits and an optional "." with decimals as an amount; raises 13 otherwise.
Currency leerImporte(const QString &p_strTexto)
{
    Currency c;
    // Callers trim the ends, so a blank found here lies inside the number, and the text is refused
    // before it is parsed.
    if (p_strTexto.contains(QLatin1Char(' ')) || !Currency::parse(p_strTexto, c))
        runtime::raise(runtime::err::TypeMismatch);
    return c;
}

} // namespace

clsProcesadorFicheros::clsProcesadorFicheros() = default;

std::shared_ptr<ClsFormato> clsProcesadorFicheros::formato(const QString &p_strFormato) const
{
    // Its caller tests the result for null; callers of formatoRequerido count on an exception for
    // an unknown name instead. Use this one where a missing format is an ordinary case.
    return elemento<ClsFormato>(m_colFormatos, p_strFormato);
}

std::shared_ptr<ClsFormato>
clsProcesadorFicheros::formatoRequerido(const QString &p_strFormato) const
{
    return elementoRequerido<ClsFormato>(m_colFormatos, p_strFormato);
}

std::shared_ptr<ClsFormato>
clsProcesadorFicheros::IdentificarFormato(const QString &p_strRegistro) const
{
    // The first format that accepts the record wins, so the order of the collection matters: a
    // record that fits two formats goes to the one standing earlier. Null when none accepts it.
    for (const runtime::Variant &v : m_colFormatos) {
        auto f = v.objectAs<ClsFormato>();
        if (f && f->booIdentificarRegistro(p_strRegistro))
            return f;
    }
    return nullptr;
}

// ---- Formats ----

bool clsProcesadorFicheros::booFSP_COL(const QString &p_strRegistro, Collection &p_Datos,
                                       const QString &p_strSeparador, int16_t p_intCampos)
{
    // Splits a line into trimmed columns. With ";" as separator and 6 columns asked for, "A; B;;C"
    // becomes "A", "B", "", "C", "", "". Whatever p_Datos held before is dropped first.
    return platform::failure::guarded(QStringLiteral("FSP_COL"), false, [&] {
        p_Datos.clear();
        if (p_strRegistro.size() > 32767)
            runtime::raise(runtime::err::Overflow);
        // A separator that is empty or longer than one character splits nothing, and the whole
        // line becomes one column.
        const bool separa = p_strSeparador.size() == 1;
        QString actual;
        for (QChar c : p_strRegistro) {
            // Dropped before the separator is looked at, so a tab can never act as a separator.
            if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
                continue;
            if (separa && c == p_strSeparador.at(0)) {
                p_Datos.add(trim(actual));
                actual.clear();
            } else {
                actual += c;
            }
        }
        // Text after the last separator is a column only if there is some: "A;B;" gives two
        // columns, not three, unless the padding below adds one.
        if (!actual.isEmpty())
            p_Datos.add(trim(actual));
        // Pads but never cuts: columns beyond p_intCampos are kept, and 0 or less asks for no
        // padding.
        while (p_intCampos > 0 && p_Datos.count() < p_intCampos)
            p_Datos.add(QString());
        return true;
    });
}

bool clsProcesadorFicheros::booDescomponerRegistro(const QString &p_strRegistro,
                                                   Collection &p_Datos,
                                                   const QString &p_strSeparador,
                                                   int16_t p_intCampos)
{
    return booFSP_COL(p_strRegistro, p_Datos, p_strSeparador, p_intCampos);
}

bool clsProcesadorFicheros::booAgregarFormato(const QString &p_strFormato)
{
    return platform::failure::guarded(QStringLiteral("Error del Formato"), false, [&] {
        // The same trimmed, upper-case text is used as the key and as the format's own name. The
        // two must stay equal, because listings take the stored name and look the format up by it
        // again.
        const QString nombre = uCase(trim(p_strFormato));
        if (nombre.isEmpty())
            return false;
        // A taken name is refused with a message, and the format already there is left as it is.
        // An empty name is refused above without one.
        if (m_colFormatos.contains(nombre)) {
            platform::failure::show(QStringLiteral("Error del Formato"),
                                    QStringLiteral("Ya hay un formato con el mismo código"));
            return false;
        }
        auto f = std::make_shared<ClsFormato>();
        f->setStrNombre(nombre);
        m_colFormatos.add(f, nombre);
        return true;
    });
}

bool clsProcesadorFicheros::booFormatos_Cargar(const QString &p_strFichero)
{
    // Everything loaded before is dropped at the start, even if the new file then turns out to be
    // unreadable. After a failed load the remembered path stays empty, so
    // booFicheroFor_GuardarCambios refuses to save.
    m_strFicheroFormatos.clear();
    m_colFormatos.clear();
    // Set from a group's TAB line until the last field the group expects has been read; while it
    // is set, field lines go to the group.
    std::shared_ptr<clsTabla> grupo; // the open group
    bool grupoAgregado = false;
    bool correcto = true;
    try {
        const QStringList lineas = lineasDeTexto(leerFichero(p_strFichero));
        for (const QString &linea : lineas) {
            if (trim(linea).isEmpty())
                continue;
            Collection columnas;
            // Padded to 14 columns, so short lines still offer an empty text for each position up
            // to there.
            if (!booFSP_COL(linea, columnas, m_strSeparador, 14)) {
                correcto = false;
                break;
            }
            // Column 1 names the format a line belongs to; lines that leave it empty are skipped.
            const QString nombreFormato = columnas.item(1).toString();
            if (nombreFormato.isEmpty())
                continue;
            // Lines are compared only with the format added last, so the lines of one format must
            // stand together. If a name returns after another format has begun, it is taken as
            // new, booAgregarFormato finds it taken and the load stops.
            std::shared_ptr<ClsFormato> ultimo =
                m_colFormatos.count() > 0
                    ? m_colFormatos.item(m_colFormatos.count()).objectAs<ClsFormato>()
                    : nullptr;
            if (!ultimo || uCase(nombreFormato) != ultimo->strNombre()) {
                // A new format may not start while a group still awaits fields; the load stops
                // here before the new format is added.
                if (grupo) {
                    platform::failure::show(QStringLiteral("Preocesador Ficheros"),
                                            QStringLiteral("La tabla") + grupo->strNombre() +
                                                QStringLiteral("no ha sido cargado correctamente"));
                    grupo.reset();
                    correcto = false;
                    break;
                }
                if (!booAgregarFormato(nombreFormato)) {
                    correcto = false;
                    break;
                }
                // Fetched again because booAgregarFormato has just put the new format at the end.
                ultimo = m_colFormatos.item(m_colFormatos.count()).objectAs<ClsFormato>();
            }
            // "TAB" in column 2 opens a group instead of describing a field. If the group has no
            // name, no group is open afterwards and the next lines count as plain fields.
            if (uCase(trim(columnas.item(2).toString())) == QLatin1String("TAB")) {
                auto nueva = std::make_shared<clsTabla>();
                nueva->AsignarPropiedades(columnas);
                if (nueva->strNombre().isEmpty()) {
                    grupo.reset();
                } else {
                    // A group whose name is taken still takes its field lines, which are
                    // then left out of the format.
                    grupoAgregado = ultimo->AgregarTabla(nueva);
                    grupo = nueva;
                }
            } else if (!grupo) {
                ultimo->booAgregarCampo(columnas, false);
            } else {
                // How many fields the group still awaits after this line. At 0 or less the group
                // closes, and the following line is a plain field of the format again.
                int16_t restantes = 0;
                if (grupoAgregado) {
                    ultimo->AgregarCampoTabla(grupo->strNombre(), columnas, restantes);
                } else {
                    // The group is not part of the format, so it is fed directly and asked for its
                    // own count. Its lines must still be used up here, or they would be taken for
                    // plain fields.
                    grupo->AgregarCampo(columnas, false);
                    restantes = int16_t(grupo->intCamposEsperados());
                }
                if (restantes <= 0)
                    grupo.reset();
            }
        }
        // The file ended while a group still awaited fields, which fails the load just as a new
        // format in the middle of a group does.
        if (correcto && grupo) {
            platform::failure::show(QStringLiteral("Procesador Ficheros"),
                                    QStringLiteral("La tabla") + grupo->strNombre() +
                                        QStringLiteral("no ha sido cargado correctamente"));
            correcto = false;
        }
        // Runs only when all lines are in, since it works on the complete list of fields of each
        // format. The first format that fails makes the whole load fail.
        if (correcto) {
            for (const runtime::Variant &v : m_colFormatos) {
                if (!v.objectAs<ClsFormato>()->booAgregar_LngIni_Campos()) {
                    correcto = false;
                    break;
                }
            }
        }
    } catch (const std::exception &e) {
        platform::failure::show(QStringLiteral("Carga Formatos"), e);
        correcto = false;
    }
    // Remembered only after a complete load, so that saving changes cannot overwrite a file that
    // was read just in part.
    if (correcto)
        m_strFicheroFormatos = p_strFichero;
    return correcto;
}

// ---- Lookups and editing ----

runtime::Variant clsProcesadorFicheros::strNombreFormato(int16_t p_intFormato) const
{
    // Positions count from 1 in load order. One outside the range gives an empty Variant, not an
    // error.
    if (p_intFormato < 1 || p_intFormato > m_colFormatos.count())
        return runtime::Variant();
    return m_colFormatos.item(p_intFormato).objectAs<ClsFormato>()->strNombre();
}

int32_t clsProcesadorFicheros::lngLongitudCampo(const QString &p_strFormato,
                                                const QString &p_strTabla,
                                                const QString &p_strCampo)
{
    // The fallback is 0, so a caller cannot tell an unknown format from a length of 0 by the
    // result alone. lngContadorCampo and lngNumFilasTabla work the same way.
    return platform::failure::guarded<int32_t>(
        QStringLiteral("Longitud Campo"), 0, [&]() -> int32_t {
            return formatoRequerido(p_strFormato)->lngLongitudCampo(p_strTabla, p_strCampo);
        });
}

int32_t clsProcesadorFicheros::lngContadorCampo(const QString &p_strFormato,
                                                const QString &p_strCampo)
{
    return platform::failure::guarded<int32_t>(
        QStringLiteral("Contador Campo"), 0,
        [&]() -> int32_t { return formatoRequerido(p_strFormato)->lngContadorCampo(p_strCampo); });
}

int32_t clsProcesadorFicheros::lngNumFilasTabla(const QString &p_strFormato,
                                                const QString &p_strTabla)
{
    // An empty name gets a message of its own and does not reach the lookup.
    if (p_strFormato.isEmpty()) {
        platform::failure::show(QStringLiteral("Número Filas Tabla"),
                                QStringLiteral("Nombre de Formato vácio"));
        return 0;
    }
    return platform::failure::guarded<int32_t>(
        QStringLiteral("Número Filas Tabla "), 0,
        [&]() -> int32_t { return formatoRequerido(p_strFormato)->lngNumFilasTabla(p_strTabla); });
}

bool clsProcesadorFicheros::booBorrarFormato(const QString &p_strFormato)
{
    // The name is looked up as given; trimming and upper-casing happen only where formats are
    // added or renamed.
    if (!m_colFormatos.contains(p_strFormato)) {
        platform::failure::show(QStringLiteral("Error del Formato"),
                                QStringLiteral("No existe ") + p_strFormato +
                                    QStringLiteral("' en la Colección de Formatos"));
        return false;
    }
    // Later formats move up by one, so positions used with strNombreFormato before the removal no
    // longer hold.
    m_colFormatos.remove(p_strFormato);
    return true;
}

bool clsProcesadorFicheros::booModificarFormato(const QString &p_strViejo,
                                                const QString &p_strNuevo)
{
    return platform::failure::guarded(QStringLiteral("Modificar Formato"), false, [&] {
        auto f = formatoRequerido(p_strViejo);
        const QString nombre = uCase(trim(p_strNuevo));
        if (nombre.isEmpty())
            runtime::raise(runtime::err::InvalidCall);
        // Renaming a format to the name it already has is also refused, because its own key is
        // found here.
        if (m_colFormatos.contains(nombre)) {
            platform::failure::show(QStringLiteral("Modificar Formato"),
                                    runtime::standardDescription(runtime::err::DuplicateKey));
            platform::failure::show(QStringLiteral("Error del Formato"),
                                    QStringLiteral("El Formato ") + p_strNuevo +
                                        QStringLiteral(" definido existe"));
            return false;
        }
        // The format is put in again under the new key just before its old entry, and the old
        // entry is then removed. With the old one at 2, the new one takes 2 and pushes the old to
        // 3, which is the one removed. The place is kept because IdentificarFormato goes by order.
        const int posicion = m_colFormatos.indexOf(p_strViejo);
        m_colFormatos.addBefore(f, nombre, posicion);
        m_colFormatos.remove(posicion + 1);
        // Brings the stored name back in step with the new key.
        f->setStrNombre(nombre);
        return true;
    });
}

void clsProcesadorFicheros::ColeccionFormato(Collection &p_Datos)
{
    platform::failure::step(QStringLiteral("Formatos"), [&] {
        // The caller's list is replaced, and the names come in the order in which records are
        // tried.
        p_Datos.clear();
        for (const runtime::Variant &v : m_colFormatos)
            p_Datos.add(v.objectAs<ClsFormato>()->strNombre());
    });
}

// ---- Listings and reports ----

bool clsProcesadorFicheros::booFormat_Con_Sin_Tabla(Collection &p_Datos)
{
    bool correcto = true;
    try {
        // Emptied once, and then each format receives the same list. A format that reports failure
        // turns the result to false but the rest still run; an exception ends the loop.
        p_Datos.clear();
        for (const runtime::Variant &v : m_colFormatos)
            if (!v.objectAs<ClsFormato>()->booExiste_Si_No_Tabla(p_Datos))
                correcto = false;
    } catch (const std::exception &e) {
        platform::failure::show(QStringLiteral("Formatos"), e);
        correcto = false;
    }
    return correcto;
}

bool clsProcesadorFicheros::booGridCampos_Formato(const QString &p_strFormato, Collection &p_Lista)
{
    // The list is not emptied at this level: ResumenFormatos empties it once and passes it for
    // each format in turn.
    return platform::failure::guarded(QStringLiteral("Grid Campos"), false, [&] {
        return formatoRequerido(p_strFormato)->booGridCampos(p_Lista);
    });
}

void clsProcesadorFicheros::ResumenFormatos(Collection &p_Lista)
{
    p_Lista.clear();
    for (const runtime::Variant &v : m_colFormatos)
        booGridCampos_Formato(v.objectAs<ClsFormato>()->strNombre(), p_Lista);
}

bool clsProcesadorFicheros::booLstbox_Maestro_For(const QString &p_strFor, Collection &p_Maestro,
                                                  Collection &p_colList)
{
    return platform::failure::guarded(QStringLiteral("Listbox_MAO"), false, [&] {
        return formatoRequerido(p_strFor)->booLstbox_Maestro_For(p_Maestro, p_colList);
    });
}

bool clsProcesadorFicheros::booObtenerInformeFormatos(const QString &p_strFormato,
                                                      Collection &p_Lineas)
{
    return platform::failure::guarded(QStringLiteral("Obtener informe"), false, [&] {
        // An empty or blank name selects all formats; otherwise names are compared trimmed and in
        // upper case.
        const QString nombre = uCase(trim(p_strFormato));
        p_Lineas.clear();
        for (const runtime::Variant &v : m_colFormatos) {
            auto f = v.objectAs<ClsFormato>();
            if (nombre.isEmpty() || uCase(trim(f->strNombre())) == nombre)
                f->ObtenerInforme(p_Lineas);
        }
        // True also when no format has that name; p_Lineas is then empty, so a caller who needs to
        // know must look at its count.
        return true;
    });
}

bool clsProcesadorFicheros::booFormato_A_Fichero(const QString &p_strFormato,
                                                 const QString &p_strFichero)
{
    return platform::failure::guarded(QStringLiteral("Fichero de Formatos"), false, [&] {
        Collection lineas;
        // The report is complete before the file is touched, so a failed report leaves an existing
        // file alone.
        return booObtenerInformeFormatos(p_strFormato, lineas) &&
               booGenerarFichero(p_strFichero, lineas);
    });
}

bool clsProcesadorFicheros::booFormato_A_Impresora(const QString &p_strFormato)
{
    return platform::failure::guarded(QStringLiteral("Impresión de Formatos"), false, [&] {
        // Without a name, each format is printed by a call of its own, and each call ends its
        // document. Adding and renaming refuse empty names, so the recursion goes one level deep.
        // A failed format does not stop the next.
        if (p_strFormato.isEmpty()) {
            bool correcto = true;
            QStringList nombres;
            for (const runtime::Variant &v : m_colFormatos)
                nombres << v.objectAs<ClsFormato>()->strNombre();
            for (const QString &n : nombres)
                if (!booFormato_A_Impresora(n))
                    correcto = false;
            return correcto;
        }
        Collection lineas;
        return booObtenerInformeFormatos(p_strFormato, lineas) && booGenerarImpreso(lineas, true);
    });
}

runtime::Variant clsProcesadorFicheros::ObtenerDatosFormato(const QString &p_strFormato,
                                                            Collection &p_Datos)
{
    return platform::failure::guarded(
        QStringLiteral("Obtener Datos Formato"), runtime::Variant(), [&] {
            // The data goes out through p_Datos. The return value is an empty Variant on success
            // and on failure alike, so it tells the caller nothing.
            formatoRequerido(p_strFormato)->ObtenerDatosFormato(p_Datos);
            return runtime::Variant();
        });
}

// ---- Maintenance and saving ----

void clsProcesadorFicheros::InsertarCampoVacio(const QString &p_strFormato,
                                               const QString &p_strCampo)
{
    // The lookup has a try block of its own so that a missing format adds a message that names it.
    std::shared_ptr<ClsFormato> f;
    try {
        f = formatoRequerido(p_strFormato);
    } catch (const std::exception &e) {
        platform::failure::show(QStringLiteral("Insertar Campo Vacio"), e);
        platform::msgBox(QStringLiteral("No se encuentra el formato '") + p_strFormato +
                         QLatin1Char('\''));
        return;
    }
    f->AgregarCampoVacio(p_strCampo);
}

bool clsProcesadorFicheros::booABM_Campo(const QString &p_strFormato, const QString &p_strCampo,
                                         Collection &p_Datos, bool p_booBorrar)
{
    std::shared_ptr<ClsFormato> f;
    // Kept apart from the guarded work below, so the message about a missing format appears only
    // for a failed lookup and not for a failure inside the field operation.
    try {
        f = formatoRequerido(p_strFormato);
    } catch (const std::exception &e) {
        platform::failure::show(QStringLiteral("ABM Campo"), e);
        platform::msgBox(QStringLiteral("No se encuentra el formato '") + p_strFormato +
                         QLatin1Char('\''));
        return false;
    }
    return platform::failure::guarded(QStringLiteral("ABM Campo"), false, [&] {
        // One entry point for three operations. The delete flag is tested first and then p_Datos
        // plays no part; otherwise a field name means modify and an empty one means add.
        if (p_booBorrar)
            return f->booBorrarCampo(p_strCampo);
        if (!p_strCampo.isEmpty())
            return f->booModificarCampo(p_strCampo, p_Datos);
        return f->booAgregarCampo(p_Datos, true);
    });
}

namespace {
void avisarNombreVacio(const QString &p_strFichero)
{
    platform::showInformation(QStringLiteral("Guardar Cambios"),
                              QStringLiteral("No se pueden abrir el fichero '") + p_strFichero +
                                  QStringLiteral(" ' nombre Vacío"));
}
} // namespace

bool clsProcesadorFicheros::booTratarFicheroFor(const QString &p_strFichero)
{
    // Stops an empty name before booFormatos_Cargar, which would drop the formats now in memory
    // before it noticed.
    if (p_strFichero.isEmpty()) {
        avisarNombreVacio(p_strFichero);
        return false;
    }
    return booFormatos_Cargar(p_strFichero);
}

bool clsProcesadorFicheros::booFicheroFor_Guardar(const QString &p_strFichero)
{
    if (p_strFichero.isEmpty()) {
        avisarNombreVacio(p_strFichero);
        return false;
    }
    return booFormatos_Guardar(p_strFichero);
}

bool clsProcesadorFicheros::booFicheroFor_GuardarCambios()
{
    // Needs an earlier complete load, as that is what sets the path. Saving elsewhere with
    // booFicheroFor_Guardar does not change it, so changes still go to the file that was loaded.
    if (m_strFicheroFormatos.isEmpty()) {
        platform::showInformation(QStringLiteral("Guardar Cambios"),
                                  QStringLiteral("No se pueden guardar los cambios si no se ha "
                                                 "cargado previamente el formato"));
        return false;
    }
    return booFicheroFor_Guardar(m_strFicheroFormatos);
}

bool clsProcesadorFicheros::booFormatos_Guardar(const QString &p_strFichero)
{
    return platform::failure::guarded(QStringLiteral("Guardar Formatos"), false, [&] {
        // All formats are turned into lines before the file is written, so one that fails leaves
        // the old file as it was. The separator is the one loading uses, so the lines can be split
        // again.
        Collection lineas;
        for (const runtime::Variant &v : m_colFormatos)
            if (!v.objectAs<ClsFormato>()->booFicheroFormato(m_strSeparador, lineas))
                return false;
        return booGenerarFichero(p_strFichero, lineas);
    });
}

// ---- Value converters ----

QString clsProcesadorFicheros::strCUR_FIC(Currency p_curValor, int16_t p_intDecimal,
                                          const QString &p_strSeparadorDecimales, bool)
{
    // For 12.5 with 2 decimals and "," the text is first "12.50"; the point stands at 5 - 2 - 1 =
    // 2 and is replaced, giving "12,50".
    return platform::failure::guarded(QStringLiteral("strCUR_FIC"), QString(), [&] {
        if (p_intDecimal < 0)
            runtime::raise(runtime::err::InvalidCall);
        const bool negativo = p_curValor < Currency();
        const Currency valor = negativo ? -p_curValor : p_curValor;
        // Asks Currency for four decimals at most and fills the rest with zeros: 12.5 with 6
        // decimals is "12.5000" and then "00".
        QString texto = p_intDecimal <= 4 ? valor.toFixed(p_intDecimal)
                                          : valor.toFixed(4) + QString(p_intDecimal - 4, u'0');
        // Without decimals there is no point yet, so one is added for the replacement below to
        // find; 12 comes out as "12." or, with a comma, "12,". The separator at the end is part of
        // the result.
        if (p_intDecimal == 0)
            texto += QLatin1Char('.');
        // Counted from the end, so the number of whole digits does not matter. Only the first
        // character of the separator is used; an empty one keeps the point.
        if (!p_strSeparadorDecimales.isEmpty())
            texto[texto.size() - p_intDecimal - 1] = p_strSeparadorDecimales.at(0);
        if (negativo)
            texto.prepend(QLatin1Char('-'));
        return texto;
    });
}

QString clsProcesadorFicheros::strLNG_FIC(int32_t p_lngValor)
{
    return QString::number(p_lngValor);
}

// This and strBOO_FIC_X give one character for either value, so the width of the field stays the
// same. booFTO_ExtraerCampo reads both "S" and "X" as true.
QString clsProcesadorFicheros::strBOO_FIC_SN(bool p_booValor)
{
    return p_booValor ? QStringLiteral("S") : QStringLiteral("N");
}

QString clsProcesadorFicheros::strBOO_FIC_X(bool p_booValor)
{
    return p_booValor ? QStringLiteral("X") : QStringLiteral(" ");
}

void clsProcesadorFicheros::ListaTiposDeCampo(Collection &p_Col)
{
    ClsCampo::ObtenerListaTipos(p_Col);
}

// ---- Generation ----

QString clsProcesadorFicheros::strGenerar(const QString &p_strTipo, Collection &p_Datos,
                                          const QString &p_strMapa, const QString &p_strTitulo)
{
    // Emptied before any check, so the list speaks only of this call, even when it ends early.
    m_colCamposRechazados.clear();
    const QString nombre = uCase(trim(p_strTipo));
    return platform::failure::guarded(p_strTitulo, QString(), [&] {
        // An empty result is how failure shows to the caller: no data, an unknown format and a
        // record of the wrong length all end that way.
        if (p_Datos.count() == 0) {
            platform::failure::show(QStringLiteral("Generar Registro"),
                                    QStringLiteral("Intenta generar un registro del tipo '") +
                                        nombre + QStringLiteral("' sin datos."));
            return QString();
        }
        std::shared_ptr<ClsFormato> f;
        // Caught here and not by the outer guard, so that a second message can name the format
        // that was not found.
        try {
            f = formatoRequerido(nombre);
        } catch (const std::exception &e) {
            platform::failure::show(p_strTitulo, e);
            platform::failure::show(QStringLiteral("Generar registro"),
                                    QStringLiteral("No se encuentra el formato '") + nombre +
                                        QStringLiteral("'."));
            return QString();
        }
        const QString registro =
            f->strConstruirRegistro(p_Datos, p_strMapa, &m_colCamposRechazados);
        // A record is handed out only if it is exactly as long as the format says; fields are
        // found by position, so a shorter or longer one would be misread.
        if (registro.size() != f->lnglongitud())
            return QString();
        return registro;
    });
}

QString clsProcesadorFicheros::strGenerarRegistro(const QString &p_strRegistro, Collection &p_Datos)
{
    // The first argument is passed on as the name of the format, in spite of the parameter's name;
    // no record text is expected here.
    return strMAC_FTO(p_strRegistro, p_Datos);
}

QString clsProcesadorFicheros::strMAO_FTO(const QString &p_strTipo, Collection &p_Datos)
{
    // The three builders differ only in the map text given to strConstruirRegistro and in the
    // title for messages. Checks and length control are common to them in strGenerar.
    return strGenerar(p_strTipo, p_Datos, QStringLiteral("MAO"), QStringLiteral("MAO_FTO"));
}

QString clsProcesadorFicheros::strMAC_FTO(const QString &p_strTipo, Collection &p_Datos)
{
    return strGenerar(p_strTipo, p_Datos, QStringLiteral("MAC"), QStringLiteral("MAC_FTO"));
}

QString clsProcesadorFicheros::strCOL_FTO(const QString &p_strTipo, Collection &p_Datos)
{
    return strGenerar(p_strTipo, p_Datos, QStringLiteral("COL"), QStringLiteral("strCOL_FTO"));
}

// ---- Output of lines ----

bool clsProcesadorFicheros::booGenerarImpreso(Collection &p_Datos, bool p_booFinalizarImpreso)
{
    return booCOL_IMP(p_Datos, p_booFinalizarImpreso);
}

bool clsProcesadorFicheros::booCOL_IMP(Collection &p_Datos, bool p_booFinalizarImpreso)
{
    const QString titulo = QStringLiteral("COL_IMP");
    platform::LineOutput &impresora = platform::lineOutput();
    bool correcto = true;
    for (int i = 1; i <= p_Datos.count(); ++i) {
        // The try block is inside the loop, so a line that fails is reported and the next ones are
        // still printed, as long as a job is open.
        try {
            const QString linea = p_Datos.item(i).toString();
            impresora.setFont(QStringLiteral("Courier New"), 8, false);
            if (!impresora.printLine(linea)) {
                platform::failure::show(titulo, impresora.lastError());
                correcto = false;
                // Without a job every further line would fail the same way.
                if (!impresora.isJobOpen())
                    break;
            }
        } catch (const std::exception &e) {
            platform::failure::show(titulo, e);
            correcto = false;
        }
    }
    // Done even after failed lines, so the document does not stay open. When the flag is false,
    // ending it is left to a later call.
    if (p_booFinalizarImpreso && !impresora.endDoc()) {
        platform::failure::show(titulo, impresora.lastError());
        correcto = false;
    }
    return correcto;
}

bool clsProcesadorFicheros::booGenerarFichero(const QString &p_strFichero, Collection &p_Datos)
{
    // False gives the last line a CR LF too. It has to be a variable, because booCOL_FTX takes
    // this argument by non-const reference and a literal would not compile.
    bool sinSalto = false;
    return booCOL_FTX(p_strFichero, p_Datos, sinSalto);
}

bool clsProcesadorFicheros::booCOL_FTX(const QString &p_strFichero, Collection &p_Datos)
{
    bool sinSalto = false;
    return booCOL_FTX(p_strFichero, p_Datos, sinSalto);
}

// Builds the whole content in memory and writes nothing. A line with characters the code page
// lacks is kept with '?' in their place and turns the result to false, while the loop goes on with
// the next line.
bool clsProcesadorFicheros::booBytesFTX(Collection &p_Datos, bool p_booSinSaltoL,
                                        QByteArray &p_bytes)
{
    const QString titulo = QStringLiteral("COL_FXT");
    bool correcto = true;
    p_bytes.clear();
    const int total = p_Datos.count();
    for (int i = 1; i <= total; ++i) {
        try {
            const QString linea = p_Datos.item(i).toString();
            bool representable = true;
            p_bytes += platform::toAnsi(linea, &representable);
            if (!representable) {
                platform::failure::show(titulo,
                                        QStringLiteral("La línea ") + QString::number(i) +
                                            QStringLiteral(" tiene caracteres que no se pueden "
                                                           "escribir en el fichero; se han "
                                                           "escrito como '?'."));
                correcto = false;
            }
            // Lines "A" and "B" give "A", CR LF, "B", CR LF; with p_booSinSaltoL only the last CR
            // LF is left off, the one between them stays.
            if (i < total || !p_booSinSaltoL)
                p_bytes += "\r\n";
        } catch (const std::exception &e) {
            platform::failure::show(titulo, e);
            correcto = false;
        }
    }
    return correcto;
}

bool clsProcesadorFicheros::booCOL_FTX(const QString &p_strFichero, Collection &p_Datos,
                                       bool &p_booSinSaltoL,
                                       platform::AtomicFile::Durability p_durabilidad)
{
    const QString titulo = QStringLiteral("COL_FXT");
    const QString ruta = platform::path::native(p_strFichero);
    // Written beside the target and renamed at the end: the old file stays whole on failure.
    platform::AtomicFile fichero(ruta, p_durabilidad);
    if (ruta.isEmpty() || !fichero.open(QIODevice::WriteOnly)) {
        // An existing folder points to a refused file, and a missing one or an empty name to a
        // wrong path; only the message depends on it.
        const bool carpeta = !ruta.isEmpty() && QFileInfo(ruta).absoluteDir().exists();
        platform::failure::show(titulo,
                                runtime::standardDescription(carpeta ? runtime::err::PathFileAccess
                                                                     : runtime::err::PathNotFound));
        return false;
    }
    QByteArray bytes;
    // The outcome of the conversion is kept aside while the file is still written, so replaced
    // characters do not hold back the other lines.
    const bool correcto = booBytesFTX(p_Datos, p_booSinSaltoL, bytes);
    if (fichero.write(bytes) != bytes.size() || !fichero.commit()) {
        platform::failure::show(titulo, runtime::standardDescription(runtime::err::DeviceIO));
        return false;
    }
    // False here does not mean there is no file: it was written, but some line was altered or
    // could not be read.
    return correcto;
}

// ---- Identification and reading ----

void clsProcesadorFicheros::TratarFicheroDatos(const QString &p_strFichero,
                                               Collection &p_Contenedor)
{
    platform::failure::step(QStringLiteral("Tratamiento Datos"), [&] {
        p_Contenedor.clear();
        // Declared outside the loop, so the same variable goes to the sequence check of each line;
        // it starts as one blank.
        QString estado = QStringLiteral(" ");
        const QStringList lineas = lineasDeTexto(leerFichero(p_strFichero));
        const QString guiones(100, QLatin1Char('-'));
        bool cortado = false;
        for (const QString &linea : lineas) {
            if (cortado || trim(linea).isEmpty())
                continue;
            auto col = runtime::newCollection();
            // The first line that cannot be taken apart ends the treatment: cortado makes the loop
            // pass over the rest, and what was gathered before stays in p_Contenedor.
            if (!booDescomponerRegistroDatos(linea, *col)) {
                cortado = true;
                continue;
            }
            if (col->count() == 0)
                continue;
            // The first value of the record serves as its type, both for the sequence check and
            // for the heading.
            const QString tipo = col->item(1).toString();
            if (!ModFunction::booComprobarSecuencia(tipo, estado))
                continue;
            // Each accepted line adds four items: three heading texts and then the collection of
            // values itself. Readers of p_Contenedor must expect texts and collections mixed.
            p_Contenedor.add(guiones);
            p_Contenedor.add(QStringLiteral("    Formato: ") + tipo);
            p_Contenedor.add(guiones);
            p_Contenedor.add(col);
        }
    });
}

bool clsProcesadorFicheros::booDescomponerRegistroDatos(const QString &p_strRegistro,
                                                        Collection &p_Datos)
{
    // Turns an exception that still gets out of booFTO_COL into false, so one line cannot break
    // the loop in TratarFicheroDatos.
    try {
        return booFTO_COL(p_strRegistro, p_Datos);
    } catch (const std::exception &) {
    }
    return false;
}

bool clsProcesadorFicheros::booFTO_COL(const QString &p_strRegistro, Collection &p_Datos)
{
    return platform::failure::guarded(QStringLiteral("FTO_COL"), false, [&] {
        p_Datos.clear();
        auto f = IdentificarFormato(p_strRegistro);
        // A record that no format accepts gives false with p_Datos empty and no message from here;
        // reporting it is left to the caller.
        if (!f)
            return false;
        return f->booObtenerValorCampoTabla(p_strRegistro, p_Datos);
    });
}

bool clsProcesadorFicheros::booFTO_CamposValoresCOL(const QString &p_strRegistro,
                                                    Collection &p_Datos)
{
    // An empty name makes the longer version identify the format from the record; the name is not
    // passed back.
    QString formato;
    return booFTO_CamposValoresCOL(p_strRegistro, p_Datos, formato);
}

bool clsProcesadorFicheros::booFTO_CamposValoresCOL(const QString &p_strRegistro,
                                                    Collection &p_Datos, QString &p_strFormato)
{
    return platform::failure::guarded(QStringLiteral("FTO_Campos ValoresCOL"), false, [&] {
        // A name given by the caller is used without asking whether the record fits that format;
        // an empty one starts the identification. p_strFormato is only read here, whereas
        // booFTO_MAC fills it in.
        auto f = p_strFormato.isEmpty() ? IdentificarFormato(p_strRegistro)
                                        : formatoRequerido(p_strFormato);
        if (!f)
            return false;
        return f->booFTO_CamposValoresCOL(p_strRegistro, p_Datos);
    });
}

bool clsProcesadorFicheros::booFTO_MAO(const QString &p_strRegistro, Collection &p_Datos,
                                       QString &p_strFormato)
{
    return platform::failure::guarded(QStringLiteral("FTO_MAO"), false, [&] {
        // Here the name is output only: what the caller passes is wiped, and it stays empty if no
        // format accepts the record.
        p_strFormato.clear();
        p_Datos.clear();
        auto f = IdentificarFormato(p_strRegistro);
        if (!f)
            return false;
        const bool correcto = f->booCargar_Maestro(p_strRegistro, p_Datos, QStringLiteral("MAO"));
        // Set even when the load returned false, so the caller can still tell which format was
        // recognised.
        p_strFormato = f->strNombre();
        return correcto;
    });
}

bool clsProcesadorFicheros::booFTO_MAC(const QString &p_strRegistro, Collection &p_Datos,
                                       QString &p_strFormato)
{
    return platform::failure::guarded(QStringLiteral("FTO_MAC"), false, [&] {
        p_Datos.clear();
        // Noted before the work because the name goes both ways: a given one selects the format
        // and is left alone, an empty one is filled with what was identified.
        const bool identificar = p_strFormato.isEmpty();
        auto f = identificar ? IdentificarFormato(p_strRegistro) : formatoRequerido(p_strFormato);
        if (!f)
            return false;
        const bool correcto = f->booCargar_Maestro(p_strRegistro, p_Datos, QStringLiteral("MAC"));
        if (identificar)
            p_strFormato = f->strNombre();
        return correcto;
    });
}

bool clsProcesadorFicheros::booFTO_MAP(const QString &p_strRegistro, Collection &p_Datos)
{
    return platform::failure::guarded(QStringLiteral("FTO_MAP"), false, [&] {
        p_Datos.clear();
        // There is no way to name a format here: the record must identify itself, and false with
        // empty p_Datos means that it did not.
        auto f = IdentificarFormato(p_strRegistro);
        if (!f)
            return false;
        return f->booCargar_Maestro(p_strRegistro, p_Datos, QStringLiteral("MAP"));
    });
}

QString clsProcesadorFicheros::strFTO_ExtraerCampo(const QString &p_strRegistro,
                                                   const QString &p_strNombre,
                                                   const QString &p_strTabla, int16_t p_intNumFila)
{
    // Identifies the format anew at each call. To read many fields of one record, the version that
    // takes the format's name avoids repeating that search.
    QString formato;
    return strFTO_ExtraerCampo(p_strRegistro, p_strNombre, p_strTabla, p_intNumFila, formato);
}

QString clsProcesadorFicheros::strFTO_ExtraerCampo(const QString &p_strRegistro,
                                                   const QString &p_strNombre,
                                                   const QString &p_strTabla, int16_t p_intNumFila,
                                                   QString &p_strFormato)
{
    return platform::failure::guarded(QStringLiteral("FTO_ExtraerCampo"), QString(), [&] {
        auto f = p_strFormato.isEmpty() ? IdentificarFormato(p_strRegistro)
                                        : formatoRequerido(p_strFormato);
        // An unrecognised record yields an empty text, the same as an empty field; the numeric
        // readers below turn it into 0.
        if (!f)
            return QString();
        return f->strExtraerCampo(p_strRegistro, p_strNombre, p_strTabla, p_intNumFila);
    });
}

bool clsProcesadorFicheros::booFTO_AsignarValor(QString &p_strRegistro, const QString &p_strValor,
                                                const QString &p_strNombreCampo,
                                                const QString &p_strTabla, int16_t p_intNumFila)
{
    QString formato;
    return booFTO_AsignarValor(p_strRegistro, p_strValor, p_strNombreCampo, p_strTabla,
                               p_intNumFila, formato);
}

bool clsProcesadorFicheros::booFTO_AsignarValor(QString &p_strRegistro, const QString &p_strValor,
                                                const QString &p_strNombreCampo,
                                                const QString &p_strTabla, int16_t p_intNumFila,
                                                QString &p_strFormato)
{
    return platform::failure::guarded(QStringLiteral("FTO_AsignarValor"), false, [&] {
        auto f = p_strFormato.isEmpty() ? IdentificarFormato(p_strRegistro)
                                        : formatoRequerido(p_strFormato);
        if (!f)
            return false;
        // The change is made on a copy, and the caller's record is replaced only after it
        // succeeded, so a refused value leaves the record as it was.
        QString registro = p_strRegistro;
        if (!f->BooAsignarValor(registro, p_strValor, p_strNombreCampo, p_strTabla, p_intNumFila))
            return false;
        p_strRegistro = registro;
        return true;
    });
}

int32_t clsProcesadorFicheros::lngFTO_ExtraerCampo(const QString &p_strRegistro,
                                                   const QString &p_strNombre,
                                                   const QString &p_strTabla, int16_t p_intNumFila)
{
    return platform::failure::guarded<int32_t>(
        QStringLiteral("FTO_ExtraerCampo"), 0, [&]() -> int32_t {
            QString texto =
                trim(strFTO_ExtraerCampo(p_strRegistro, p_strNombre, p_strTabla, p_intNumFila));
            // A blank field counts as 0, since leerEntero refuses an empty text. " 0042 " is read
            // as 42, while "4A" raises a type mismatch and falls back to 0.
            if (texto.isEmpty())
                texto = QStringLiteral("0");
            return leerEntero(texto);
        });
}

bool clsProcesadorFicheros::booFTO_ExtraerCampo(const QString &p_strRegistro,
                                                const QString &p_strNombre,
                                                const QString &p_strTabla, int16_t p_intNumFila)
{
    return platform::failure::guarded(QStringLiteral("FTO_ExtraerCampo"), false, [&] {
        const QString texto =
            uCase(trim(strFTO_ExtraerCampo(p_strRegistro, p_strNombre, p_strTabla, p_intNumFila)));
        // Trimmed and in upper case, so "s" and "x " count as true. Everything else is false,
        // including an empty field and a record no format accepts.
        return texto == QLatin1String("S") || texto == QLatin1String("X");
    });
}

Currency clsProcesadorFicheros::curFTO_ExtraerCampo(const QString &p_strRegistro,
                                                    const QString &p_strNombre,
                                                    const QString &p_strTabla, int16_t p_intNumFila,
                                                    Currency p_booImporte)
{
    return platform::failure::guarded(QStringLiteral("FTO_ExtraerCampo"), Currency(), [&] {
        QString texto =
            trim(strFTO_ExtraerCampo(p_strRegistro, p_strNombre, p_strTabla, p_intNumFila));
        if (texto.isEmpty())
            texto = QStringLiteral("0");
        Currency valor = leerImporte(texto);
        // p_booImporte works as a switch: being other than zero is all that counts, not its
        // amount. With it set, a field holding "1250" without a decimal point is returned as
        // 12.50.
        if (!p_booImporte.isZero() && !valor.isZero())
            valor = Currency::fromDouble(valor.toDouble() / 100.0);
        return valor;
    });
}

Currency clsProcesadorFicheros::curFTO_ExtraerCampoDecimal(const QString &p_strRegistro,
                                                           const QString &p_strNombre,
                                                           const QString &p_strTabla,
                                                           int16_t p_intNumFila)
{
    return platform::failure::guarded(QStringLiteral("FTO_ExtraerCampo"), Currency(), [&] {
        const QString texto =
            trim(strFTO_ExtraerCampo(p_strRegistro, p_strNombre, p_strTabla, p_intNumFila));
        if (texto.isEmpty())
            return Currency();
        // Takes the amount as written, with its decimal point if there is one, and never divides:
        // "12.50" stays 12.50 and "1250" is 1250.
        return leerImporte(texto);
    });
}

// ---- Verification and validation ----

bool clsProcesadorFicheros::booVerificarRegistro(const QString &p_strRegistro,
                                                 Collection &p_Errores)
{
    // Nothing in this class empties p_Errores on the way; findings are added, so a caller who
    // wants those of one record alone passes an empty collection.
    try {
        return booFTO_Validar(p_strRegistro, p_Errores);
    } catch (const std::exception &) {
    }
    return false;
}

bool clsProcesadorFicheros::booVerificarRegistro_Extendida(const QString &p_strRegistro,
                                                           Collection &p_Errores,
                                                           QString &p_strFormato)
{
    try {
        // Cleared first, so a name left from an earlier record cannot be taken for this one's.
        p_strFormato.clear();
        return booFTO_Validar_Extendida(p_strRegistro, p_Errores, p_strFormato);
    } catch (const std::exception &) {
    }
    return false;
}

bool clsProcesadorFicheros::booFTO_Validar(const QString &p_strRegistro, Collection &p_Errores)
{
    // Receives the name of the identified format, which callers of this version do not get.
    QString formato;
    return booFTO_Validar_Extendida(p_strRegistro, p_Errores, formato);
}

bool clsProcesadorFicheros::booFTO_Validar_Extendida(const QString &p_strRegistro,
                                                     Collection &p_Errores, QString &p_strFormato)
{
    return platform::failure::guarded(QStringLiteral("FTO_Validar"), false, [&] {
        p_strFormato.clear();
        auto f = IdentificarFormato(p_strRegistro);
        if (!f) {
            p_Errores.add(kNoPertenece);
            return false;
        }
        // Set before the check, so the caller knows the format even when the record turns out to
        // have errors.
        p_strFormato = f->strNombre();
        return f->booVerificarRegistro(p_strRegistro, p_Errores);
    });
}

bool clsProcesadorFicheros::booFTO_VerificarRegistro(const QString &p_strRegistro,
                                                     Collection &p_Errores,
                                                     const QString &p_strFormato)
{
    std::shared_ptr<ClsFormato> f;
    // Checks against the named format and does not try the others. The separate try block makes a
    // failed lookup count as a finding in p_Errores, not just as a message.
    try {
        f = formatoRequerido(p_strFormato);
    } catch (const std::exception &e) {
        platform::failure::show(QStringLiteral("FTO_VerificarRegistro"), e);
        p_Errores.add(kNoPertenece);
        return false;
    }
    return platform::failure::guarded(QStringLiteral("FTO_VerificarRegistro"), false, [&] {
        return f->booVerificarRegistro(p_strRegistro, p_Errores);
    });
}

bool clsProcesadorFicheros::booValidarCampo(Collection &p_Datos, Collection &p_Errores,
                                            const QString &p_strCampo)
{
    try {
        // The data carries the name of its own format under this key. Without the key, or with a
        // name that is not loaded, the result is false and nothing is added to p_Errores, so false
        // alone does not prove the value wrong.
        const QString clave = QStringLiteral("FOR_NOM");
        if (!p_Datos.contains(clave))
            return false;
        auto f = formato(p_Datos.item(clave).toString());
        if (!f)
            return false;
        return f->booValidarCampo(p_Datos, p_Errores, p_strCampo);
    } catch (const std::exception &) {
    }
    return false;
}

} // namespace records
