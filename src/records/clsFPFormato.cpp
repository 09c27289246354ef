/*
 * Holds one record format as an ordered list of fields, reads and writes it as numbered sections,
 * and applies it to records. GenerarDatosCalculados derives the field numbers, the record length
 * and the list of key fields from colCampos; booIdentificarRegistro and the saving of single
 * fields rely on them, so it must run again after the fields change. For a record, identification
 * compares the key fields, ObtenerValores cuts out the values, and the shared validar checks them
 * by field name.
 */
#include "records/clsFPFormato.h"

#include "common/KOV_FINI.h"
#include "platform/FailureBox.h"
#include "runtime/Strings.h"

#include <memory>

namespace records {

namespace fini = common::KOV_FINI;

// Pads to two digits but does not cut longer numbers: 7 gives Formato07 and 100 gives Formato100.
QString clsFPFormato::strClaveFormatoINI() const
{
    return QStringLiteral("Formato") +
           QString::number(lngNumero).rightJustified(2, QLatin1Char('0'));
}

// Takes over the given number for good, and does so before the section name is built from it.
// Fields are numbered by position, matching the NUM_CAMPOS written here. Later keys and fields are
// still tried after one fails.
bool clsFPFormato::booGuardar(const QString &p_strFichero, int32_t p_lngNumero)
{
    const QString titulo = QStringLiteral("Guardar Formato Personalizado");
    bool correcto = true;
    lngNumero = p_lngNumero;
    const QString seccion = strClaveFormatoINI();
    try {
        const QString que = QStringLiteral("El formato '") + strNombre + QLatin1Char('\'');
        const QList<QPair<QString, QString>> claves = {
            {QStringLiteral("NOMBRE"), strNombre},
            {QStringLiteral("DES_CAS"), strDescripcionCAS},
            {QStringLiteral("DES_EUS"), strDescripcionEUS},
            {QStringLiteral("NUM_CAMPOS"), QString::number(colCampos.count())}};
        for (const auto &[clave, valor] : claves)
            if (!booEscribirClaveFP(p_strFichero, seccion, clave, valor, que))
                correcto = false;
    } catch (const std::exception &e) {
        platform::failure::show(titulo, e);
        correcto = false;
    }
    for (int j = 1; j <= colCampos.count(); ++j) {
        auto c = colCampos.item(j).objectAs<clsFPCampo>();
        if (!c || !c->booGuardar(p_strFichero, seccion, j))
            correcto = false;
    }
    return correcto;
}

// Relies on the numbers already stored in the format and the field, so GenerarDatosCalculados must
// have run since the last change of order.
bool clsFPFormato::booGuardarCampo(const QString &p_strFichero, const clsFPCampo &p_objCampo) const
{
    return platform::failure::guarded(QStringLiteral("Guardar Campo"), false, [&] {
        return p_objCampo.booGuardar(p_strFichero, strClaveFormatoINI(), p_objCampo.lngNumero);
    });
}

// Reads what it can: a field that fails is left out, the others stay, and the result is false.
// clsFPFichero::booCargar then leaves the whole format out.
bool clsFPFormato::booCargar(const QString &p_strFichero, int32_t p_lngNumero)
{
    const QString titulo = QStringLiteral("Cargar Formato Personalizado");
    bool correcto = true;
    lngNumero = p_lngNumero;
    const QString seccion = strClaveFormatoINI();
    colCampos.clear();
    strNombre = fini::strLeerValorINI(p_strFichero, seccion, QStringLiteral("NOMBRE"), QString());
    strDescripcionCAS =
        fini::strLeerValorINI(p_strFichero, seccion, QStringLiteral("DES_CAS"), QString());
    strDescripcionEUS = fini::strLeerValorINI(p_strFichero, seccion, QStringLiteral("DES_EUS"),
                                              QStringLiteral("@"));
    // A missing count reads as 0 and gives a valid format without fields. One that cannot be
    // converted also leaves 0, so no field is read, but the result is false.
    int32_t campos = 0;
    try {
        campos = runtime::Variant(fini::strLeerValorINI(p_strFichero, seccion,
                                                        QStringLiteral("NUM_CAMPOS"),
                                                        QStringLiteral("0")))
                     .toLong();
    } catch (const std::exception &e) {
        platform::failure::show(titulo, e);
        correcto = false;
    }
    for (int32_t j = 1; j <= campos; ++j) {
        auto c = std::make_shared<clsFPCampo>();
        if (!c->booCargar(p_strFichero, seccion, j)) {
            correcto = false;
            continue;
        }
        try {
            colCampos.add(c, c->strNombre);
        } catch (const std::exception &e) {
            platform::failure::show(titulo, e);
            correcto = false;
        }
    }
    // Runs after a partial load too, so length and key list match the fields that did get in.
    GenerarDatosCalculados();
    return correcto;
}

// Rebuilds everything from nothing, so it can be called at any time and as often as needed.
void clsFPFormato::GenerarDatosCalculados()
{
    platform::failure::step(QStringLiteral("Crear Indice Campos Clave"), [&] {
        m_lnglongitud = 0;
        m_colCamposClave.clear();
        int32_t m = 0;
        for (const runtime::Variant &v : colCampos) {
            auto c = v.objectAs<clsFPCampo>();
            if (!c)
                continue;
            c->lngNumero = ++m;
            // The length is the furthest end of a field, not the sum of lengths, so gaps and
            // unordered fields are allowed: fields at 1 with length 8 and at 20 with length 5 end
            // at 8 and 24, giving 24.
            if (c->lngPosicionFinal() > m_lnglongitud)
                m_lnglongitud = c->lngPosicionFinal();
            // Changing booClave on a field has no effect on identification until this list is
            // rebuilt.
            if (c->booClave)
                m_colCamposClave.add(c, c->strNombre);
        }
    });
}

bool clsFPFormato::booIdentificarRegistro(const QString &p_strRegistro) const
{
    return platform::failure::guarded(QStringLiteral("Identificar Registro"), false, [&] {
        // Without this test a format with no key fields would pass the loop and claim every
        // record.
        if (m_colCamposClave.count() == 0)
            return false;
        // All key fields must match. Both sides go through strValorClave, so a numeric key with
        // default 7 accepts 007 in the record, and a text key ignores case and outer blanks.
        for (const runtime::Variant &v : m_colCamposClave) {
            auto c = v.objectAs<clsFPCampo>();
            if (c->strValorClave(c->strExtraerValor(p_strRegistro)) !=
                c->strValorClave(c->strValorDefecto))
                return false;
        }
        return true;
    });
}

// Empties the caller's collection first; if that fails, nothing is read, so old and new values do
// not mix.
void clsFPFormato::ObtenerValores(const QString &p_strRegistro, runtime::Collection &p_colValores,
                                  bool p_booRecuperarNoImportables,
                                  bool p_booRecuperarConNombre) const
{
    const QString titulo = QStringLiteral("Obtener Valores");
    try {
        p_colValores.clear();
    } catch (const std::exception &e) {
        platform::failure::show(titulo, e);
        return;
    }
    for (const runtime::Variant &v : colCampos) {
        platform::failure::step(titulo, [&] {
            auto c = v.objectAs<clsFPCampo>();
            QString valor;
            // A field that is not importable still gets its entry, with an empty value, unless the
            // caller asks for its content.
            if (c->booImportable || p_booRecuperarNoImportables)
                valor = c->strExtraerValor(p_strRegistro);
            // By counter, a field with counter 4 is stored as K_4, and one with counter 0 or less
            // is left out.
            if (p_booRecuperarConNombre)
                p_colValores.add(valor, c->strNombre);
            else if (c->lngContador > 0)
                p_colValores.add(valor, QStringLiteral("K_") + QString::number(c->lngContador));
        });
    }
}

namespace {

// Goes through all the fields instead of stopping at the first bad one, and adds its messages to
// those already in the collection. p_booObligatorios governs only the message for an empty
// mandatory value; the result is false either way.
bool validar(const clsFPFormato &f, const runtime::Collection &p_colDatos,
             runtime::Collection &p_colErrores, bool p_booNoImportables, bool p_booObligatorios)
{
    bool correcto = true;
    for (const runtime::Variant &v : f.colCampos) {
        auto c = v.objectAs<clsFPCampo>();
        if (!c || (!c->booImportable && !p_booNoImportables))
            continue;
        // A value missing from the collection raises here; it is shown, counts as a failure, and
        // the next field is checked.
        try {
            const QString valor = p_colDatos.item(c->strNombre).toString();
            bool obligatorio = false, tipo = false;
            if (c->booValidar(valor, obligatorio, tipo))
                continue;
            correcto = false;
            if (obligatorio && p_booObligatorios)
                p_colErrores.add(QStringLiteral("Campo obligatorio vacío: '") + c->strNombre +
                                 QStringLiteral("'."));
            if (tipo)
                p_colErrores.add(QStringLiteral("El campo '") + c->strNombre +
                                 QStringLiteral("' es númerico, pero tiene contenido "
                                                "alfanumérico: '") +
                                 valor + QStringLiteral("'."));
        } catch (const std::exception &e) {
            platform::failure::show(
                QStringLiteral("Validar Registro Tipo '") + f.strNombre + QStringLiteral("'."), e);
            correcto = false;
        }
    }
    return correcto;
}

} // namespace

bool clsFPFormato::booValidar(const runtime::Collection &p_colDatos,
                              runtime::Collection &p_colErrores,
                              bool p_booValidarCamposNoImportables,
                              bool p_booValidarCamposObligatorios) const
{
    return validar(*this, p_colDatos, p_colErrores, p_booValidarCamposNoImportables,
                   p_booValidarCamposObligatorios);
}

bool clsFPFormato::booValidarModuloImpresion(const runtime::Collection &p_colDatos,
                                             runtime::Collection &p_colErrores,
                                             bool p_booValidarCamposNoImportables) const
{
    return validar(*this, p_colDatos, p_colErrores, p_booValidarCamposNoImportables, true);
}

// Each row starts with the format name and the field's place from 1, followed by what
// ObtenerDatosCampo puts in.
void clsFPFormato::ObtenerDatosFormato(runtime::Collection &p_colDatos) const
{
    platform::failure::step(QStringLiteral("Obtener datos Formato"), [&] {
        int32_t n = 0;
        for (const runtime::Variant &v : colCampos) {
            auto fila = runtime::newCollection();
            fila->add(strNombre);
            fila->add(runtime::Variant(++n));
            v.objectAs<clsFPCampo>()->ObtenerDatosCampo(*fila);
            p_colDatos.add(fila);
        }
    });
}

} // namespace records
