/*
 * Describes a block of fields repeated a fixed number of times in a record: it places the fields,
 * writes rows of data as text, and reads or checks the rows of a record. AsignarPropiedades comes
 * first, since AgregarCampo uses up the field count it sets; booAgregar_LngIni_Campos follows once
 * the fields are in, and the reading methods depend on the start positions it hands out. Reading
 * takes its row count from lngFilasEn and then passes each row number to the fields, which do the
 * work on the characters. Writing and listing go by m_lngFilas instead, as they have no record to
 * measure. Most failures are shown in a box and turned into a false, zero or empty result.
 */
#include "records/clsTabla.h"

#include "platform/FailureBox.h"
#include "platform/MessageService.h"
#include "records/Elementos.h"
#include "records/ModFunction.h"
#include "runtime/Currency.h"
#include "runtime/Error.h"
#include "runtime/Strings.h"

#include <algorithm>
#include <limits>

namespace records {

using runtime::Collection;

// Trims and then upper-cases, so " filas " is kept as "FILAS". strValorFichero looks up the
// group's rows under this form, so the data must use it too.
void clsTabla::setStrNombre(const QString &p_strNombre)
{
    m_strNombre = runtime::uCase(runtime::trim(p_strNombre));
}

std::shared_ptr<ClsCampo> clsTabla::campo(const QString &p_strCampo) const
{
    return elemento<ClsCampo>(m_colCampos, p_strCampo);
}

std::shared_ptr<ClsCampo> clsTabla::campoRequerido(const QString &p_strCampo) const
{
    return elementoRequerido<ClsCampo>(m_colCampos, p_strCampo);
}

std::shared_ptr<ClsCampo> clsTabla::campoRequerido(int p_intPosicion) const
{
    return elementoRequerido<ClsCampo>(m_colCampos, p_intPosicion);
}

// Adds in 64 bits and caps the result instead of raising: two fields of 2,000,000,000 give
// 2147483647, where a 32-bit sum would overflow. booAgregar_LngIni_Campos does its own sum because
// it has to notice that case.
int32_t clsTabla::lngLongitudFila() const
{
    int64_t total = 0;
    for (int i = 1; i <= m_colCampos.count(); ++i)
        total += campoRequerido(i)->lngLongRealCampo();
    return total > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                       : int32_t(total);
}

// The row length is at most the 32-bit maximum and is widened before the product, so the
// multiplication cannot overflow. A row of 30 with 4 rows gives 120.
int32_t clsTabla::lngLongRealTabla() const
{
    const int64_t total = int64_t(lngLongitudFila()) * m_lngFilas;
    return total > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                       : int32_t(total);
}

// A row cut off by the end of the record still counts. With the first field at 11, rows of 20 and
// a record of 55 characters, resto is 45 and (45 + 19) / 20 gives 3: the rows start at 11, 31 and
// 51, and the third is partial. The fields must have their start positions before this is called.
int32_t clsTabla::lngFilasEn(const QString &p_strRegistro) const
{
    if (m_colCampos.count() == 0 || m_lngFilas <= 0)
        return 0;
    const auto primero = campoRequerido(1);
    const int64_t fila = lngLongitudFila();
    // Fields that add up to no length would make the division below divide by zero.
    if (fila <= 0)
        return 0;
    // Rows from 1 whose first character lies inside the record.
    const int64_t resto = int64_t(p_strRegistro.size()) - (primero->lngPosicionInicial(1) - 1);
    // The record ends before the group begins.
    if (resto <= 0)
        return 0;
    return int32_t(std::min<int64_t>(m_lngFilas, (resto + fila - 1) / fila));
}

// Three independent steps: one that fails is shown and the others still run. The row count is
// cleared first, so an unreadable one leaves 0 rows, while the name and the expected field count
// keep their former values if their step fails.
void clsTabla::AsignarPropiedades(const Collection &p_Datos)
{
    const QString titulo = QStringLiteral("Asignar Propiedades");
    m_lngFilas = 0;
    platform::failure::step(titulo, [&] {
        double filas = 0;
        if (runtime::parseNumber(p_Datos.item(4).toString(), filas)) {
            // Halves go to the even neighbour: 2.5 rows become 2 and 3.5 become 4. The range test
            // has to come before the cast, because converting a double that does not fit an
            // int32_t is undefined.
            filas = runtime::roundHalfEven(filas);
            if (filas > std::numeric_limits<int32_t>::max() ||
                filas < std::numeric_limits<int32_t>::min())
                runtime::raise(runtime::err::Overflow);
            // A negative count would give the group a negative room.
            m_lngFilas = filas < 0 ? 0 : int32_t(filas);
        }
    });
    platform::failure::step(titulo, [&] { setStrNombre(p_Datos.item(3).toString()); });
    platform::failure::step(titulo, [&] {
        const double campos = runtime::roundHalfEven(runtime::val(p_Datos.item(5).toString()));
        // 32767 is the largest value the 16-bit result of intCampos can hold. A negative count
        // becomes 0, after which AgregarCampo accepts no field.
        if (campos > 32767)
            runtime::raise(runtime::err::Overflow);
        m_intCamposEsperados = campos < 0 ? 0 : int32_t(campos);
    });
}

// m_intCamposEsperados counts down the fields still to come. With 2 announced, two calls are
// accepted and a third only shows the message. A failure in the add step is shown and the count
// still goes down, so that field's place is used up.
void clsTabla::AgregarCampo(const Collection &p_Datos, bool p_booConClave)
{
    if (m_intCamposEsperados <= 0) {
        platform::failure::show(QStringLiteral("Gestor Ficheros"),
                                QStringLiteral("La tabla '") + m_strNombre +
                                    QStringLiteral("' ya tiene los campos que necesita."));
        return;
    }
    auto nuevo = std::make_shared<ClsCampo>();
    nuevo->AsignarPropiedades(p_Datos, p_booConClave);
    // The field must have read its properties by now, because its name becomes the key that campo
    // and campoRequerido search by.
    platform::failure::step(QStringLiteral("Agregar Campo"),
                            [&] { m_colCampos.add(nuevo, nuevo->strNombreCampo()); });
    --m_intCamposEsperados;
}

// Gives the fields their start positions and moves p_lngInicial past the whole group. The lengths
// are summed and checked before any field is touched, so an overflow leaves the layout as it was.
bool clsTabla::booAgregar_LngIni_Campos(int32_t &p_lngInicial)
{
    return platform::failure::guarded(QStringLiteral("Longitud Inicial Campo"), false, [&] {
        // A group without fields takes no room.
        if (m_colCampos.count() == 0)
            return true;
        int64_t fila = 0;
        for (int i = 1; i <= m_colCampos.count(); ++i)
            fila += campoRequerido(i)->lngLongRealCampo();
        // With a start of 11, fields of 5 and 15 and 3 rows, fila is 20 and the next free position
        // is 11 + 60 = 71.
        const int64_t final = int64_t(p_lngInicial) + fila * m_lngFilas;
        if (fila > std::numeric_limits<int32_t>::max() ||
            final > std::numeric_limits<int32_t>::max())
            runtime::raise(runtime::err::Overflow);
        // The fields work on a copy, so p_lngInicial keeps its value when one of them returns
        // false.
        int32_t actual = p_lngInicial;
        for (int i = 1; i <= m_colCampos.count(); ++i)
            if (!campoRequerido(i)->booAgregar_LngIni_Campos(true, actual, int32_t(fila),
                                                             m_lngFilas))
                return false;
        // Laid out once as row 1; the group then takes all its rows.
        p_lngInicial = int32_t(final);
        return true;
    });
}

// Writes all m_lngFilas rows one after another, whether or not the data has that many; data rows
// beyond that number are not written. Rejected items are reported by name in p_colRechazados,
// which may be null.
QString clsTabla::strValorFichero(const Collection &p_Datos,
                                  [[maybe_unused]] const QString &p_strTipo,
                                  QStringList *p_colRechazados) const
{
    runtime::CollectionPtr filas;
    try {
        // Without the group's item there is nothing to write: the failure is shown, the group's
        // name is listed as rejected and the text is empty.
        filas = p_Datos.item(runtime::trim(m_strNombre)).toCollection();
    } catch (const std::exception &e) {
        platform::failure::show(QStringLiteral("Fichero Datos"), e);
        platform::failure::show(QStringLiteral("Valor Fichero"),
                                QStringLiteral("No se encuentra la Tabla '") + m_strNombre +
                                    QStringLiteral("' en el objeto '") + m_strNombre +
                                    QStringLiteral("'."));
        if (p_colRechazados)
            p_colRechazados->append(m_strNombre);
        return QString();
    }
    QString texto;
    const Collection vacia;
    // A group without fields would otherwise go through its rows for nothing.
    const int32_t totalFilas = m_colCampos.count() > 0 ? m_lngFilas : 0;
    for (int32_t r = 1; r <= totalFilas; ++r) {
        try {
            runtime::CollectionPtr fila;
            if (r <= filas->count())
                fila = filas->item(r).toCollection();
            // A row the data lacks is still written, with each field asked for its text from an
            // empty collection.
            const Collection &datosFila = fila ? *fila : vacia;
            for (int i = 1; i <= m_colCampos.count(); ++i) {
                const auto c = campoRequerido(i);
                bool valido = true;
                texto += c->strValorFichero_PorNombre(datosFila, &valido);
                // A rejected value has already added its text, so the row goes on. The entry joins
                // field name and row number: field IMPORTE in row 3 is listed as IMPORTE3.
                if (!valido && p_colRechazados)
                    p_colRechazados->append(c->strNombreCampo() + QString::number(r));
            }
        } catch (const std::exception &e) {
            platform::failure::show(QStringLiteral("Fichero Datos"), e);
            // The text that earlier fields of this row added stays in place; the row is listed by
            // group name and number, and the next row follows.
            if (p_colRechazados)
                p_colRechazados->append(m_strNombre + QString::number(r));
        }
    }
    return texto;
}

// An unknown field name is shown as a failure and gives 0.
int32_t clsTabla::lngLongitudCampo(const QString &p_strCampo) const
{
    return platform::failure::guarded<int32_t>(
        QStringLiteral("Longitud Campo"), 0,
        [&]() -> int32_t { return campoRequerido(p_strCampo)->intLongCampo(); });
}

// Builds one collection per row and adds it to p_Datos. A field that fails makes the result false,
// yet the other fields and rows are still read; an exception ends the reading but keeps the rows
// already added.
bool clsTabla::booObtenerValorCampo(const QString &p_strRegistro, Collection &p_Datos) const
{
    bool correcto = true;
    try {
        const int32_t filas = lngFilasEn(p_strRegistro);
        for (int32_t r = 1; r <= filas; ++r) {
            auto fila = runtime::newCollection();
            for (int i = 1; i <= m_colCampos.count(); ++i)
                if (!campoRequerido(i)->booLlenarColeccion(p_strRegistro, r, *fila))
                    correcto = false;
            // Rows that yielded nothing are left out, so a position in p_Datos need not equal the
            // row number.
            if (fila->count() > 0)
                p_Datos.add(fila);
        }
    } catch (const std::exception &e) {
        platform::failure::show(QStringLiteral("Valor Campo"), e);
        correcto = false;
    }
    return correcto;
}

// Unlike booObtenerValorCampo, the fields of all rows write straight into the caller's one
// collection, and only the row number passed along tells the rows apart.
bool clsTabla::booFTO_CamposValoresCOL(const QString &p_strRegistro, Collection &p_Datos) const
{
    bool correcto = true;
    try {
        const int32_t filas = lngFilasEn(p_strRegistro);
        for (int32_t r = 1; r <= filas; ++r)
            for (int i = 1; i <= m_colCampos.count(); ++i)
                if (!campoRequerido(i)->booFTO_CamposValoresCOL(p_strRegistro, r, p_Datos))
                    correcto = false;
    } catch (const std::exception &e) {
        platform::failure::show(QStringLiteral("FTO CampoValoresCOL"), e);
        correcto = false;
    }
    return correcto;
}

// An unknown field shows a failure and gives an empty text; a group without rows gives an empty
// text with no message.
QString clsTabla::strExtraerCampo(const QString &p_strRegistro, const QString &p_strCampo) const
{
    QString texto;
    platform::failure::step(QStringLiteral("Extraer Campo"), [&] {
        const auto c = campoRequerido(p_strCampo);
        if (m_lngFilas > 0)
            texto = c->strExtraerValor(p_strRegistro, m_lngFilas);
    });
    return texto;
}

bool clsTabla::booCargar_Maestro(const QString &p_strRegistro, Collection &p_Datos,
                                 const QString &p_strTipo) const
{
    bool correcto = true;
    try {
        const int32_t filas = lngFilasEn(p_strRegistro);
        for (int32_t r = 1; r <= filas; ++r) {
            auto fila = runtime::newCollection();
            for (int i = 1; i <= m_colCampos.count(); ++i) {
                if (!campoRequerido(i)->booCargar_Maestro(p_strRegistro, r, *fila, p_strTipo)) {
                    correcto = false;
                    // The first failing field ends its row, but the next row is still loaded. What
                    // the row collected up to then is kept, since the row is added whenever it is
                    // not empty.
                    break;
                }
            }
            if (fila->count() > 0)
                p_Datos.add(fila);
        }
    } catch (const std::exception &e) {
        platform::failure::show(QStringLiteral("Carga Maestro"), e);
        correcto = false;
    }
    return correcto;
}

// Goes on after a failing field, so p_Errores can gather the errors of all rows in one pass. Rows
// that a short record does not reach are not checked. The row argument is ignored.
bool clsTabla::booVerificarRegistro(const QString &p_strRegistro, int32_t,
                                    Collection &p_Errores) const
{
    bool correcto = true;
    try {
        const int32_t filas = lngFilasEn(p_strRegistro);
        for (int32_t r = 1; r <= filas; ++r)
            for (int i = 1; i <= m_colCampos.count(); ++i)
                if (!campoRequerido(i)->booVerificarRegistro(p_strRegistro, r, p_Errores))
                    correcto = false;
    } catch (const std::exception &e) {
        platform::failure::show(QStringLiteral("Verificar Registro"), e);
        correcto = false;
    }
    return correcto;
}

// p_intNumero is raised before each use and ends as the last number given. Starting at 4 with 2
// fields and 3 rows, the entries are numbered 5 to 10, both fields of row 1 first. A following
// listing can carry on from there.
void clsTabla::ObtenerInforme(Collection &p_Lista, int16_t &p_intNumero) const
{
    platform::failure::step(QStringLiteral("Obtener Informe"), [&] {
        for (int32_t r = 1; r <= m_lngFilas && m_colCampos.count() > 0; ++r)
            for (int i = 1; i <= m_colCampos.count(); ++i)
                campoRequerido(i)->ObtenerInforme(r, p_Lista, ++p_intNumero);
    });
}

void clsTabla::ObtenerDatosTabla(Collection &p_Datos, int16_t &p_intNumero,
                                 const QString &p_strFormato) const
{
    platform::failure::step(QStringLiteral("Obtener Informe"), [&] {
        for (int32_t r = 1; r <= m_lngFilas && m_colCampos.count() > 0; ++r)
            for (int i = 1; i <= m_colCampos.count(); ++i) {
                // Each field of each row gets its own collection, which starts with the format
                // name and is then completed by the field.
                auto datos = runtime::newCollection();
                datos->add(p_strFormato);
                campoRequerido(i)->ObtenerDatosCampo(++p_intNumero, r, *datos);
                p_Datos.add(datos);
            }
    });
}

bool clsTabla::booLstbox_Maestro(Collection &p_Maestro, Collection &p_Lista,
                                 QString &p_strObjetoAnterior) const
{
    bool correcto = true;
    try {
        for (int32_t r = 1; r <= m_lngFilas && m_colCampos.count() > 0; ++r)
            for (int i = 1; i <= m_colCampos.count(); ++i)
                if (!campoRequerido(i)->booLstbox_Maestro(p_Maestro, p_Lista,
                                                          p_strObjetoAnterior)) {
                    correcto = false;
                    // Leaves only the loop over the fields; the following rows still run, with
                    // p_strObjetoAnterior as the last field left it.
                    break;
                }
    } catch (const std::exception &e) {
        platform::failure::show(QStringLiteral("Listbox_Maestro"), e);
        correcto = false;
    }
    return correcto;
}

// Checks everything before building the line, so a group that cannot be saved gives a message and
// an empty text, never a damaged line. The first problem found is the one reported.
QString clsTabla::strCadenaFormato(const QString &p_strFormato, const QString &p_strSeparador) const
{
    using ModFunction::strAjustarLongitud;
    using ModFunction::strAlinearNumero;
    QString problema;
    if (m_lngFilas > 999)
        problema = QStringLiteral("tiene más de 999 filas");
    else if (m_colCampos.count() > 99)
        problema = QStringLiteral("tiene más de 99 campos");
    // An empty separator has to be left out of the test, because every string contains the empty
    // string and each name would be refused.
    for (const QString &t : {p_strFormato, m_strNombre})
        if (problema.isEmpty() && ((!p_strSeparador.isEmpty() && t.contains(p_strSeparador)) ||
                                   t.contains(QLatin1Char('\t')) || t.contains(QLatin1Char('\r')) ||
                                   t.contains(QLatin1Char('\n'))))
            problema = QStringLiteral("su nombre contiene el separador, un tabulador o un salto "
                                      "de línea");
    if (!problema.isEmpty()) {
        platform::showInformation(QStringLiteral("Campo"),
                                  QStringLiteral("La tabla '") + m_strNombre +
                                      QStringLiteral("' no se puede guardar: ") + problema +
                                      QLatin1Char('.'));
        return QString();
    }
    const QString b = QStringLiteral(" ");
    // The widths of 3 and 2 asked for the rows and the fields are the reason for the limits of 999
    // and 99 above.
    return QStringList{b + strAjustarLongitud(5, p_strFormato, false),
                       b + strAjustarLongitud(4, QStringLiteral("TAB"), false),
                       b + strAjustarLongitud(32, m_strNombre, false),
                       b + strAlinearNumero(m_lngFilas, 3) + b,
                       b + strAlinearNumero(m_colCampos.count(), 2)}
        .join(p_strSeparador);
}

// Adds the group line before the field lines. When a field fails, the lines added so far stay in
// p_Lineas, so a caller that gets false must not use them as a complete format.
bool clsTabla::booFicheroFormato(const QString &p_strFormato, const QString &p_strSeparador,
                                 Collection &p_Lineas) const
{
    return platform::failure::guarded(QStringLiteral("Fichero Formato"), false, [&] {
        const QString linea = strCadenaFormato(p_strFormato, p_strSeparador);
        // A real line holds at least its blanks, so an empty one can only mean that the group was
        // refused.
        if (linea.isEmpty())
            return false;
        p_Lineas.add(linea);
        for (int i = 1; i <= m_colCampos.count(); ++i)
            if (!campoRequerido(i)->booFicheroFormato(p_strFormato, p_strSeparador, p_Lineas))
                return false;
        return true;
    });
}

} // namespace records
