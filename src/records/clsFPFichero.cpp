/*
 * Loads a settings file of record formats into colFormatos, changes and saves it, and uses the
 * formats to read, check and build fixed-position records. A record being read goes through
 * recuperar, which picks the format, lets it cut the record into values and then has it check
 * them. Building runs the other way: strGenerarRegistro lays the text of each field over a blank
 * record. Section names and record lengths rest on derived data, so GenerarDatosCalculados has to
 * run after formats or fields change and before a single field is written.
 */
#include "records/clsFPFichero.h"

#include "common/KOV_FINI.h"
#include "platform/FailureBox.h"
#include "platform/MessageService.h"
#include "records/clsProcesadorFicheros.h"
#include "runtime/Error.h"
#include "runtime/Strings.h"

#include <algorithm>
#include <memory>

namespace records {

namespace fini = common::KOV_FINI;

// Replaces the contents in memory before it is known whether the load succeeds. On a false result
// colFormatos holds just the formats that could be read, and m_strFichero keeps the path of the
// previous good load, or stays empty.
bool clsFPFichero::booCargar(const QString &p_strFichero)
{
    const QString titulo = QStringLiteral("Cargar Formato");
    const QString general = QStringLiteral("General");
    colFormatos.clear();
    strDescripcionCAS =
        fini::strLeerValorINI(p_strFichero, general, QStringLiteral("DES_CAS"), QString());
    strDescripcionEUS =
        fini::strLeerValorINI(p_strFichero, general, QStringLiteral("DES_EUS"), QString());
    // A count that cannot be turned into a number ends the load here, because it decides how many
    // sections the loop looks for.
    int32_t formatos = 0;
    try {
        formatos =
            runtime::Variant(fini::strLeerValorINI(p_strFichero, general,
                                                   QStringLiteral("NUM_FORMATOS"), QString()))
                .toLong();
    } catch (const std::exception &e) {
        platform::failure::show(titulo, e);
        return false;
    }
    bool correcto = true;
    // Sections are read by number from 1 up to the count, so NUM_FORMATOS=3 reads Formato01,
    // Formato02 and Formato03. A format that fails is left out and the loop goes on, so problems
    // in later sections are reported in the same run.
    for (int32_t i = 1; i <= formatos; ++i) {
        auto f = std::make_shared<clsFPFormato>();
        if (!f->booCargar(p_strFichero, i)) {
            correcto = false;
            continue;
        }
        // The name is the key, and an add that raises costs this one format, not the ones after
        // it.
        try {
            colFormatos.add(f, f->strNombre);
        } catch (const std::exception &e) {
            platform::failure::show(titulo, e);
            correcto = false;
        }
    }
    if (!correcto)
        return false;
    GenerarDatosCalculados();
    // Set only after a full load, because booGuardarCampo and booModificarCampo take this path as
    // the file to write to.
    m_strFichero = p_strFichero;
    return true;
}

// Rewrites the section of one field: the second field of the first format goes to
// Formato01_Campo02. The heading keys of the format are not touched, so a field newly added in
// memory is not counted in NUM_CAMPOS on disk until booGuardar runs.
bool clsFPFichero::booGuardarCampo(const QString &p_strFormato, const QString &p_strCampo)
{
    const QString titulo = QStringLiteral("Guadar Campo: '") + p_strCampo +
                           QStringLiteral("' del Formato '") + p_strFormato + QStringLiteral("'.");
    if (m_strFichero.isEmpty()) {
        platform::showInformation(titulo, QStringLiteral("No se puede guardar un campo sin haber "
                                                         "cargado antes el fichero."));
        return false;
    }
    return platform::failure::guarded(titulo, false, [&] {
        // The section name is built from the numbers of the format and the field, so both are
        // refreshed first; a stale number would overwrite the section of another field.
        GenerarDatosCalculados();
        auto f = colFormatos.item(p_strFormato).objectAs<clsFPFormato>();
        auto c = f ? f->colCampos.item(p_strCampo).objectAs<clsFPCampo>() : nullptr;
        if (!c)
            runtime::raise(runtime::err::InvalidCall);
        return c->booGuardar(m_strFichero, f->strClaveFormatoINI(), c->lngNumero);
    });
}

// Swaps the object held by the format for the caller's own, which is then shared with the caller.
// The field keeps its place and key, since its place gives the number of its section.
bool clsFPFichero::booModificarCampo(const QString &p_strFormato,
                                     const std::shared_ptr<clsFPCampo> &p_objCampo)
{
    const QString titulo = QStringLiteral("Modificar Campo");
    std::shared_ptr<clsFPFormato> f;
    platform::failure::step(titulo,
                            [&] { f = colFormatos.item(p_strFormato).objectAs<clsFPFormato>(); });
    if (!f) {
        platform::msgBox(QStringLiteral("No se pudo hallar el formato '") + p_strFormato +
                         QStringLiteral("'."));
        return false;
    }
    const QString nombre = p_objCampo ? p_objCampo->strNombre : QString();
    int posicion = 0;
    // A position below 1 means that the name is not there. item is then called just for the error
    // it raises, so the collection's own reason is shown before the message below; a null field
    // takes the same path with an empty name.
    platform::failure::step(titulo, [&] {
        posicion = f->colCampos.indexOf(nombre);
        if (posicion < 1)
            f->colCampos.item(nombre); // raises the collection's error
    });
    if (posicion < 1 || !p_objCampo) {
        platform::msgBox(QStringLiteral("No se pudo encontrar el campo '") + nombre +
                         QStringLiteral("' del formato '") + p_strFormato + QStringLiteral("'."));
        return false;
    }
    bool correcto = true;
    try {
        // The key is read before the removal, so the new object goes in under exactly the key that
        // the old one had.
        const QString clave = f->colCampos.keyAt(posicion);
        f->colCampos.remove(posicion);
        // After the removal the old position may lie past the end. Replacing field 3 of 5 leaves 4
        // items, so the new one goes before item 3; replacing field 5 of 5 also leaves 4, and
        // there is no item 5 to go before, so it is appended.
        if (posicion <= f->colCampos.count())
            f->colCampos.addBefore(p_objCampo, clave, posicion);
        else
            f->colCampos.add(p_objCampo, clave);
        // Gives the new object its number, which the write below needs for the section name, and
        // brings length and key fields up to date.
        f->GenerarDatosCalculados();
        // With no file loaded the change stays in memory and counts as a success. A failed write
        // gives false but does not bring the old field back.
        if (!m_strFichero.isEmpty() && !f->booGuardarCampo(m_strFichero, *p_objCampo))
            correcto = false;
    } catch (const std::exception &e) {
        platform::failure::show(titulo, e);
        correcto = false;
    }
    return correcto;
}

// Writes the general section and then the formats in collection order. A failure does not stop it,
// so a false result can leave a partly written file. The path is not remembered: single-field
// writes still go to the file last loaded.
bool clsFPFichero::booGuardar(const QString &p_strFichero)
{
    const QString titulo = QStringLiteral("Guardar Formato");
    bool correcto = true;
    const QString general = QStringLiteral("General");
    try {
        const QString que = QStringLiteral("El fichero de formatos");
        const QList<QPair<QString, QString>> claves = {
            {QStringLiteral("DES_CAS"), strDescripcionCAS},
            {QStringLiteral("DES_EUS"), strDescripcionEUS},
            {QStringLiteral("NUM_FORMATOS"), QString::number(colFormatos.count())}};
        for (const auto &[clave, valor] : claves)
            if (!booEscribirClaveFP(p_strFichero, general, clave, valor, que))
                correcto = false;
    } catch (const std::exception &e) {
        platform::failure::show(titulo, e);
        correcto = false;
    }
    // The position is handed over as the format's number, which keeps the section numbers in step
    // with the NUM_FORMATOS written above.
    for (int i = 1; i <= colFormatos.count(); ++i) {
        auto f = colFormatos.item(i).objectAs<clsFPFormato>();
        if (!f || !f->booGuardar(p_strFichero, i))
            correcto = false;
    }
    return correcto;
}

// Adds to the formats already present and does not save. Each new format joins colFormatos only
// once all its fields are built, so an error halfway leaves no incomplete format behind, and the
// loop goes on with the next one.
bool clsFPFichero::booImportarFormato(clsProcesadorFicheros &p_ProcesadorFicheros,
                                      const runtime::Collection *p_colFormatos)
{
    const QString titulo = QStringLiteral("Importar Formato");
    runtime::Collection lista;
    if (p_colFormatos) {
        for (const runtime::Variant &v : *p_colFormatos)
            lista.add(v);
    } else {
        // Without a list, positions are queued from the last to the first, so the imported formats
        // end up in the reverse of the engine's order.
        for (int i = p_ProcesadorFicheros.colFormatos().count(); i >= 1; --i)
            lista.add(runtime::Variant(int32_t(i)));
    }
    bool correcto = true;
    for (const runtime::Variant &clave : lista) {
        try {
            // A string in the list is looked up as a name, any other value as a position; the
            // string "2" therefore means a format named 2, not the second one.
            const runtime::Variant &item =
                clave.isString() ? p_ProcesadorFicheros.colFormatos().item(clave.toString())
                                 : p_ProcesadorFicheros.colFormatos().item(int(clave.toLong()));
            auto fijo = item.objectAs<ClsFormato>();
            if (!fijo)
                runtime::raise(runtime::err::InvalidCall);
            // A format with tables is skipped with a message but does not make the result false.
            if (fijo->booTieneTabla()) {
                platform::msgBox(QStringLiteral("No se puede importar el formato '") +
                                 fijo->strNombre() + QStringLiteral("' ya que contiene tablas."));
                continue;
            }
            auto nuevo = std::make_shared<clsFPFormato>();
            nuevo->strNombre = fijo->strNombre();
            for (const runtime::Variant &v : fijo->colCampos()) {
                auto c = v.objectAs<ClsCampo>();
                if (!c)
                    continue;
                auto campo = std::make_shared<clsFPCampo>();
                campo->strNombre = c->strNombreCampo();
                campo->booClave = c->booDefineTipo();
                campo->booObligatorio = c->booObligatorio();
                campo->lnglongitud = c->lngLongRealCampo();
                campo->lngPosicionInicial = c->lngPosicionInicial(0);
                campo->strDescripcionCAS = c->strCampoDescripcion();
                campo->strDescripcionEUS = QStringLiteral("@");
                // A field that defines the record type becomes a key field, and its value must
                // stay fixed for the record to be recognised again, so it is not modifiable.
                campo->booModificable = !c->booDefineTipo();
                campo->booImportable = c->booImportable();
                campo->strValorDefecto = c->strCampoCiego();
                campo->lngContador = c->lngContador();
                const QString tipo = c->strTipoCampo();
                // A digits-only amount ("CENT") is a number as well.
                if (tipo == QLatin1String("NUM") || tipo == QLatin1String("FTO_CENT") ||
                    tipo == QLatin1String("CENT")) {
                    campo->strTipo = QStringLiteral("NUM");
                } else if (tipo == QLatin1String("TXT")) {
                    campo->strTipo = QStringLiteral("TXT");
                } else {
                    // An unknown type is imported as text after a message, and the result stays
                    // true.
                    platform::msgBox(QStringLiteral("Campo de tipo no convertible '") + tipo +
                                     QStringLiteral("' , se asume TEXTO.\r\n Formato: ") +
                                     fijo->strNombre() + QStringLiteral("\r\n Campo: ") +
                                     c->strNombreCampo());
                    campo->strTipo = QStringLiteral("TXT");
                }
                nuevo->colCampos.add(campo, campo->strNombre);
            }
            nuevo->GenerarDatosCalculados();
            colFormatos.add(nuevo, nuevo->strNombre);
        } catch (const std::exception &e) {
            platform::failure::show(titulo, e);
            correcto = false;
        }
    }
    return correcto;
}

// Shared by the normal and the print reading. The values are filled in before the check, so the
// caller has them even when the check gives false.
bool clsFPFichero::recuperar(const QString &p_strRegistro, runtime::Collection &p_colValores,
                             QString &p_strFormato, bool p_booValidar, bool p_booNoImportables,
                             runtime::Collection *p_colErrores, bool p_booPorContador,
                             bool p_booImpresion)
{
    // Gives the check somewhere to put its messages when the caller wants none.
    runtime::Collection propios;
    runtime::Collection &errores = p_colErrores ? *p_colErrores : propios;
    return platform::failure::guarded(QStringLiteral("Validar Registro"), false, [&] {
        if (p_booImpresion)
            p_strFormato.clear();
        std::shared_ptr<clsFPFormato> f;
        if (p_strFormato.isEmpty()) {
            // The first match wins, so the order of the formats decides when a record fits more
            // than one.
            for (const runtime::Variant &v : colFormatos) {
                auto g = v.objectAs<clsFPFormato>();
                if (g && g->booIdentificarRegistro(p_strRegistro)) {
                    f = g;
                    break;
                }
            }
            if (!f) {
                errores.add(
                    QStringLiteral("El registro no pertenece a ninguno de los formatos posibles"));
                return false;
            }
            p_strFormato = f->strNombre;
        } else {
            f = colFormatos.item(p_strFormato).objectAs<clsFPFormato>();
            if (!f)
                runtime::raise(runtime::err::InvalidCall);
        }
        f->ObtenerValores(p_strRegistro, p_colValores, p_booNoImportables, !p_booPorContador);
        if (!p_booValidar)
            return true;
        // The check reads values by name, whatever the keys handed back.
        runtime::Collection porNombre;
        // Keys by counter leave out fields without one, and the check would not find those by
        // name, hence a second reading.
        f->ObtenerValores(p_strRegistro, porNombre, p_booNoImportables, true);
        return p_booImpresion ? f->booValidarModuloImpresion(porNombre, errores, false)
                              : f->booValidar(porNombre, errores, false, true);
    });
}

bool clsFPFichero::booRecuperarValoresRegistro(const QString &p_strRegistro,
                                               runtime::Collection &p_colValores,
                                               QString &p_strFormato, bool p_booValidar,
                                               bool p_booRecuperarValoresNoImportables,
                                               runtime::Collection *p_colErrores,
                                               bool p_booPorContador)
{
    return recuperar(p_strRegistro, p_colValores, p_strFormato, p_booValidar,
                     p_booRecuperarValoresNoImportables, p_colErrores, p_booPorContador, false);
}

bool clsFPFichero::booRecuperarValoresRegistroModuloImpresion(
    const QString &p_strRegistro, runtime::Collection &p_colValores, QString &p_strFormato,
    bool p_booValidar, bool p_booRecuperarValoresNoImportables, runtime::Collection *p_colErrores,
    bool p_booPorContador)
{
    return recuperar(p_strRegistro, p_colValores, p_strFormato, p_booValidar,
                     p_booRecuperarValoresNoImportables, p_colErrores, p_booPorContador, true);
}

bool clsFPFichero::booFTO_MAC(const QString &p_strRegistro, runtime::Collection &p_colValores,
                              QString &p_strFormato, bool p_booValidar,
                              bool p_booRecuperarValoresNoImportables,
                              runtime::Collection *p_colErrores)
{
    return booRecuperarValoresRegistro(p_strRegistro, p_colValores, p_strFormato, p_booValidar,
                                       p_booRecuperarValoresNoImportables, p_colErrores, true);
}

// Positions that no field covers stay blank, and where fields overlap the later one in the
// collection wins. One failed field gives up the whole record.
QString clsFPFichero::strGenerarRegistro(const QString &p_strFormato,
                                         const runtime::Collection &p_colValores)
{
    const QString titulo = QStringLiteral("Generar Registro");
    return platform::failure::guarded(titulo, QString(), [&] {
        auto f =
            colFormatos.item(runtime::uCase(runtime::trim(p_strFormato))).objectAs<clsFPFormato>();
        if (!f)
            runtime::raise(runtime::err::InvalidCall);
        QString registro(f->lnglongitud(), QLatin1Char(' '));
        for (const runtime::Variant &v : f->colCampos) {
            auto c = v.objectAs<clsFPCampo>();
            if (c->lngPosicionInicial < 1)
                runtime::raise(runtime::err::InvalidCall);
            bool correcto = true;
            const QString texto = c->strObtenerValorSalida(p_colValores, &correcto);
            if (!correcto)
                return QString();
            // Positions count from 1 and string offsets from 0: a field at position 5 with length
            // 3 replaces offsets 4 to 6.
            const qsizetype desde = c->lngPosicionInicial - 1;
            // Cut to the text, the field and the room left, so the replacement is as long as what
            // it replaces and later fields do not shift. A field starting past the end gives zero
            // or less and is not written.
            const qsizetype n = std::min<qsizetype>(
                {texto.size(), qsizetype(c->lnglongitud), registro.size() - desde});
            if (n > 0)
                registro.replace(desde, n, texto.left(n));
        }
        return registro;
    });
}

// Appends one row per field to the caller's collection, without clearing it first.
void clsFPFichero::ObtenerDatosFormato(const QString &p_strFormato, runtime::Collection &p_colDatos)
{
    platform::failure::step(QStringLiteral("Obtener datos Formato"), [&] {
        auto f = colFormatos.item(p_strFormato).objectAs<clsFPFormato>();
        if (!f)
            runtime::raise(runtime::err::InvalidCall);
        f->ObtenerDatosFormato(p_colDatos);
    });
}

// Numbers follow the order in the collection, starting at 1, and are what strClaveFormatoINI turns
// into a section name.
void clsFPFichero::GenerarDatosCalculados()
{
    platform::failure::step(QStringLiteral("Crear Indice Formatos"), [&] {
        int32_t n = 0;
        for (const runtime::Variant &v : colFormatos) {
            auto f = v.objectAs<clsFPFormato>();
            if (!f)
                continue;
            f->lngNumero = ++n;
            f->GenerarDatosCalculados();
        }
    });
}

} // namespace records
