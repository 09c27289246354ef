/*
 * Ties one column to a property of an object and converts its values. booCargarPropiedades reads
 * the definition; literalBAS then turns a value into an SQL literal, and booAsignar stores one in
 * an instance. Two memories speed this up: booGuardados keeps the memory type and number for one
 * set of definitions, and posicionEn the place where the property last stood. Const methods update
 * both, and when a memory does not fit the code goes back to a lookup by name.
 */
#include "sql/clsConexionCampo.h"

#include "sql/FuncSQL.h"

#include "common/FuncConversionBaseDatos.h"
#include "common/FuncConversionMoneda.h"
#include "objects/clsgestorObjetos.h"
#include "platform/FailureBox.h"
#include "platform/MessageService.h"
#include "runtime/Error.h"
#include "runtime/Strings.h"

namespace sql {

namespace {

// Every value of the row passes through here, so names are kept in upper case and a key flag "s"
// counts as "S".
QString textoFila(const runtime::Collection &fila, int i)
{
    return runtime::uCase(runtime::trim(fila.item(i).toString()));
}

// The codes must match exactly; any other text, the empty one included, is cmOtra.
clsConexionCampo::ClaseMemoria claseDe(const QString &p_strTipo)
{
    if (p_strTipo == QLatin1String("CUR"))
        return clsConexionCampo::cmCUR;
    if (p_strTipo == QLatin1String("LNG"))
        return clsConexionCampo::cmLNG;
    if (p_strTipo == QLatin1String("BOO"))
        return clsConexionCampo::cmBOO;
    if (p_strTipo == QLatin1String("STR"))
        return clsConexionCampo::cmSTR;
    return clsConexionCampo::cmOtra;
}

// The kind of value a property of the memory type holds.
runtime::VarType tipoValor(clsConexionCampo::ClaseMemoria p_Clase)
{
    // cmOtra maps to Empty, but booAsignar excludes that class before it compares, so an empty
    // value does not take its short way.
    switch (p_Clase) {
    case clsConexionCampo::cmCUR:
        return runtime::VarType::Currency;
    case clsConexionCampo::cmLNG:
        return runtime::VarType::Long;
    case clsConexionCampo::cmBOO:
        return runtime::VarType::Boolean;
    case clsConexionCampo::cmSTR:
        return runtime::VarType::String;
    default:
        return runtime::VarType::Empty;
    }
}

} // namespace

QString clsConexionCampo::strNombreSQL() const
{
    return FuncSQL::strNombreSQL(m_strNombre);
}

// Expects the row without its table name: 1 column, 2 key flag, 3 object, 4 property, 5 literal
// form. The members are written before the checks, so after a false result they hold the rejected
// values.
bool clsConexionCampo::booCargarPropiedades(const QString &p_strConexion, const QString &p_strTabla,
                                            runtime::Collection &p_Fila)
{
    return platform::failure::guarded(QStringLiteral("Cargar Propiedades"), false, [&] {
        m_strNombre = textoFila(p_Fila, 1);
        m_booClave = textoFila(p_Fila, 2) == QLatin1String("S");
        m_strObjeto = textoFila(p_Fila, 3);
        m_strPropiedad = textoFila(p_Fila, 4);
        m_strTipo = textoFila(p_Fila, 5);
        // literalBAS knows only these three forms, and an unknown one would otherwise be written
        // there as plain text.
        if (m_strTipo != QLatin1String("TXT") && m_strTipo != QLatin1String("NUM") &&
            m_strTipo != QLatin1String("FEC")) {
            platform::showInformation(
                QStringLiteral("Carga de Campo"),
                QStringLiteral("Tipo de campo de conexión incorrecto: ") + p_strConexion +
                    QLatin1Char(',') + p_strTabla + QLatin1Char(',') + m_strNombre +
                    QStringLiteral(" de tipo '") + m_strTipo + QLatin1Char('\''));
            return false;
        }
        // Kept as a flag so that literalBAS can test for a number column without comparing text
        // for each value.
        m_booNumero = m_strTipo == QLatin1String("NUM");
        // The name is written between brackets in every statement.
        if (!FuncSQL::booNombreSimple(m_strNombre)) {
            platform::showInformation(QStringLiteral("Carga de Campo"),
                                      QStringLiteral("Nombre de campo de conexión incorrecto: ") +
                                          p_strConexion + QLatin1Char(',') + p_strTabla +
                                          QLatin1Char(',') + QLatin1Char('\'') + m_strNombre +
                                          QLatin1Char('\''));
            return false;
        }
        return true;
    });
}

// Returns whether both columns belong to the same object.
bool clsConexionCampo::booCompartirObjeto(const clsConexionCampo &p_Otro)
{
    if (m_strObjeto != p_Otro.m_strObjeto)
        return false;
    // The texts are equal already; the assignment makes both QStrings share one storage, so
    // mismoTexto can later settle them by address.
    m_strObjeto = p_Otro.m_strObjeto;
    return true;
}

// p_booCorrecto is only ever set to false, so a caller can pass one flag through many columns and
// must start it as true.
QString clsConexionCampo::strValorBAS(runtime::Collection &p_Datos,
                                      objects::clsgestorObjetos &p_GestorObjetos,
                                      bool &p_booCorrecto) const
{
    // A local flag, since p_booCorrecto may already be false because of another column and that
    // must not blank this value.
    bool correcto = true;
    const platform::db::Literal literal = literalBAS(p_Datos, p_GestorObjetos, correcto);
    if (!correcto) {
        p_booCorrecto = false;
        return QString();
    }
    return literal.sql();
}

platform::db::Literal clsConexionCampo::literalBAS(runtime::Collection &p_Datos,
                                                   objects::clsgestorObjetos &p_GestorObjetos,
                                                   bool &p_booCorrecto) const
{
    using platform::db::Literal;
    runtime::Variant valor;
    try {
        valor = p_Datos.item(m_strObjeto).toCollection()->item(m_strPropiedad);
    } catch (const std::exception &e) {
        // A value that is not there is never written as NULL.
        platform::failure::show(QStringLiteral("strValorBAS"), e);
        p_booCorrecto = false;
        // Only a filler to return something; the flag tells it apart from a real NULL.
        return Literal::null();
    }
    return literalBAS(valor, p_GestorObjetos, p_booCorrecto);
}

// Tells whether the kept type and number belong to these definitions, fetching them when the
// identity differs.
bool clsConexionCampo::booGuardados(const objects::clsgestorObjetos &p_GestorObjetos) const
{
    if (m_lngDefiniciones == p_GestorObjetos.lngIdentidad())
        return true;
    // Zero means nothing kept. It is set before the query, which may write the members and still
    // fail, and the new identity is stored only after everything else is in place.
    m_lngDefiniciones = 0;
    if (!p_GestorObjetos.booTipoYNumero(m_strObjeto, m_strPropiedad, m_strTipoMemoria, m_lngNumero))
        return false;
    m_Clase = claseDe(m_strTipoMemoria);
    m_lngDefiniciones = p_GestorObjetos.lngIdentidad();
    return true;
}

// p_strTipo is written only for cmOtra; for the other classes the result already says the type and
// the caller's text stays untouched.
clsConexionCampo::ClaseMemoria
clsConexionCampo::ClaseYNumero(const objects::clsgestorObjetos &p_GestorObjetos, QString &p_strTipo,
                               int32_t &p_lngNumero) const
{
    if (booGuardados(p_GestorObjetos)) {
        p_lngNumero = m_lngNumero;
        if (m_Clase == cmOtra)
            p_strTipo = m_strTipoMemoria;
        return m_Clase;
    }
    QString tipo;
    // Reached when booTipoYNumero had no answer; the type and the number are then asked for
    // separately.
    TipoYNumero(p_GestorObjetos, tipo, p_lngNumero);
    const ClaseMemoria clase = claseDe(tipo);
    if (clase == cmOtra)
        p_strTipo = tipo;
    return clase;
}

// Takes a short way when the value already has the type of the property: a Long for an LNG
// property overwrites the entry at the remembered position, while a String for it goes through
// AsignarValor and its check.
bool clsConexionCampo::booAsignar(runtime::Collection &p_Instancia, const runtime::Variant &p_Valor,
                                  const objects::clsgestorObjetos &p_GestorObjetos) const
{
    // A value of the memory type the kept definitions give the property is one that
    // AsignarValor's check lets through.
    if (booGuardados(p_GestorObjetos) && m_Clase != cmOtra && p_Valor.type() == tipoValor(m_Clase))
        if (const int posicion = posicionEn(p_Instancia)) {
            p_Instancia.item(posicion) = p_Valor;
            return true;
        }
    if (!p_GestorObjetos.AsignarValor(m_strObjeto, m_strPropiedad, p_Valor, p_Instancia))
        return false;
    // Remembered for the next instance, where the property is expected at the same place.
    m_intPosicion = p_Instancia.indexOf(m_strPropiedad);
    return true;
}

void clsConexionCampo::TipoYNumero(const objects::clsgestorObjetos &p_GestorObjetos,
                                   QString &p_strTipo, int32_t &p_lngNumero) const
{
    if (booGuardados(p_GestorObjetos)) {
        p_strTipo = m_strTipoMemoria;
        p_lngNumero = m_lngNumero;
        return;
    }
    p_strTipo = p_GestorObjetos.strTipoMemoria(m_strObjeto, m_strPropiedad);
    p_lngNumero = p_GestorObjetos.lngNumero(m_strObjeto, m_strPropiedad);
}

int32_t clsConexionCampo::lngNumero(const objects::clsgestorObjetos &p_GestorObjetos) const
{
    return booGuardados(p_GestorObjetos) ? m_lngNumero
                                         : p_GestorObjetos.lngNumero(m_strObjeto, m_strPropiedad);
}

namespace {

// One text kept by both (shared storage of one size), else compared.
bool mismoTexto(const QString &a, const QString &b)
{
    // The size counts too, because an equal start address alone does not prove equal length.
    return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
}

} // namespace

// Returns 0 when the remembered position cannot be used, and the caller then searches by name.
int clsConexionCampo::posicionEn(const runtime::Collection &p_Instancia) const
{
    // Instances of one object hold their properties in one order, copies of one key text
    // each: the last position is taken when its key is the property's name as it is.
    if (m_intPosicion < 1 || m_intPosicion > p_Instancia.count())
        return 0;
    const QString &clave = p_Instancia.keyAt(m_intPosicion);
    if (clave.constData() == m_strClave.constData() && clave.size() == m_strClave.size())
        return m_intPosicion;
    if (clave != m_strPropiedad)
        return 0;
    // Holding this copy lets the next instance match by address if its key shares the storage. It
    // also keeps that storage alive, so the address cannot pass to a different text.
    m_strClave = clave;
    return m_intPosicion;
}

// The caller carries p_Instancia and p_strObjetoInstancia from column to column, so neighbours of
// one object share a lookup. Only the object name is compared, so both must be reset when p_Datos
// changes. The reference returned points into the instance.
const runtime::Variant &clsConexionCampo::valorEn(runtime::Collection &p_Datos,
                                                  runtime::CollectionPtr &p_Instancia,
                                                  const QString *&p_strObjetoInstancia) const
{
    if (!p_Instancia || !p_strObjetoInstancia || !mismoTexto(*p_strObjetoInstancia, m_strObjeto)) {
        // Cleared first, so that a lookup that throws does not leave the old name paired with the
        // wrong instance.
        p_strObjetoInstancia = nullptr;
        p_Instancia = p_Datos.item(m_strObjeto).toCollection();
        // Points to a member of this column, which must therefore outlive the caller's use of the
        // pointer.
        p_strObjetoInstancia = &m_strObjeto;
    }
    runtime::Collection &instancia = *p_Instancia;
    if (const int posicion = posicionEn(instancia))
        return instancia.item(posicion);
    const runtime::Variant &valor = instancia.item(m_strPropiedad);
    m_intPosicion = instancia.indexOf(m_strPropiedad);
    return valor;
}

// Tries the direct number forms first, then the length check, then the conversion to text that the
// column form decides how to write. Each failure sets p_booCorrecto to false and returns a NULL
// that must not be used.
platform::db::Literal clsConexionCampo::literalBAS(const runtime::Variant &valor,
                                                   objects::clsgestorObjetos &p_GestorObjetos,
                                                   bool &p_booCorrecto) const
{
    using platform::db::Literal;
    const QString titulo = QStringLiteral("strValorBAS");
    try {
        namespace fc = common::FuncConversionBaseDatos;
        const int32_t numero = lngNumero(p_GestorObjetos);
        // A whole number or an amount for a number column: the plain number strMEM_BAS
        // writes, held as its digits (zero, the empty text, is NULL).
        if (m_booNumero && valor.type() == runtime::VarType::Long) {
            // Widened to 64 bits so that the lowest Long, -2147483648, can be negated without
            // overflow.
            const int64_t v = valor.toLong();
            if (v == 0)
                return Literal::null();
            return Literal::number(v < 0, uint64_t(v < 0 ? -v : v), 0);
        }
        if (m_booNumero && valor.type() == runtime::VarType::Currency) {
            const runtime::Currency importe = valor.toCurrency();
            if (importe.isZero())
                return Literal::null();
            uint64_t digitos = 0;
            int32_t decimales = 0;
            bool negativo = false;
            // When the amount cannot be given as digits, control falls through to the text
            // conversion below.
            if (common::FuncConversionMoneda::booDigitosMEM_BAS(importe, numero, digitos, decimales,
                                                                negativo))
                return Literal::number(negativo, digitos, decimales);
        }
        // Only strings are measured, without their outer blanks. With a numero of 5, " ABCDE "
        // passes and "ABCDEF" is refused; a numero of 0 sets no limit.
        const qsizetype largo = valor.isString() ? runtime::trim(valor.toString()).size() : 0;
        if (numero > 0 && largo > numero) {
            // Cutting the text would lose what the user typed. The box names the value as
            // the screens do, by its description.
            QString nombre =
                runtime::trim(p_GestorObjetos.strDescripcion(m_strObjeto, m_strPropiedad, "C"));
            if (nombre.isEmpty())
                nombre = m_strPropiedad;
            platform::showInformation(titulo, QStringLiteral("El valor de «") + nombre +
                                                  QStringLiteral("» tiene ") +
                                                  QString::number(largo) +
                                                  QStringLiteral(" caracteres; admite como "
                                                                 "máximo ") +
                                                  QString::number(numero) + QLatin1Char('.'));
            p_booCorrecto = false;
            return Literal::null();
        }
        bool convertido = true;
        const QString memoria = fc::strMEM_BAS(valor, numero, &convertido);
        if (!convertido) {
            // A value of no memory type (its message shown) is never written as NULL.
            p_booCorrecto = false;
            return Literal::null();
        }
        // An empty result is written as NULL and not as an empty text, whatever the column form.
        if (memoria.isEmpty())
            return Literal::null();
        if (m_strTipo == QLatin1String("NUM")) {
            // Only plain digits go in unquoted. Something like "1e5" in a number column is written
            // as a quoted text.
            if (FuncSQL::booNumeroSimple(memoria))
                return Literal::number(runtime::trim(memoria));
            return Literal::text(memoria);
        }
        if (m_strTipo == QLatin1String("FEC")) {
            // A date that converts to nothing becomes NULL without touching p_booCorrecto, so it
            // does not count as a failure.
            const QString fecha = fc::strFechaMEM_BAS(memoria);
            if (fecha.isEmpty())
                return Literal::null();
            return Literal::text(fecha);
        }
        return Literal::text(memoria);
    } catch (const std::exception &e) {
        // Exceptions stop here, so callers need to watch only the flag.
        platform::failure::show(titulo, e);
        p_booCorrecto = false;
        return Literal::null();
    }
}

} // namespace sql
