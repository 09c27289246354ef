/*
 * Keeps the columns of one mapped table and uses them both ways: to make SQL statements from the
 * objects in memory, and to store a row's texts in those objects. booCargarTabla comes first,
 * since it fills the two column lists, one by name and one by position, that the other methods
 * walk. The INSERT, UPDATE, SELECT and DELETE generators gather one literal per column needed and
 * pair them with a template full of "?" marks, so the order of the literals has to follow the
 * order of the marks. booGenerarCONSULTA differs in writing its literals straight into the text.
 * Problems are reported in a message and answered with false.
 */
#include "sql/clsConexionTabla.h"

#include "sql/FuncSQL.h"
#include "sql/clsConexionCampo.h"

#include "common/FuncConversionBaseDatos.h"
#include "objects/clsgestorObjetos.h"
#include "platform/FailureBox.h"
#include "platform/MessageService.h"
#include "runtime/Error.h"
#include "runtime/Strings.h"

#include <memory>

namespace sql {

namespace {

const QString kComa = QStringLiteral(", ");

// The instance of the last column's object, for the next columns of the same object.
struct Instancia
{
    // The two fields go together: objeto names the object whose instance valores holds. A new
    // pair, with objeto null, is made for each statement, so an instance found in one set is not
    // used with another.
    runtime::CollectionPtr valores;
    const QString *objeto = nullptr;
};

// A column's literal as literalBAS makes it from the set, the instance found once for the
// columns of one object.
platform::db::Literal literalDe(const clsConexionCampo &p_Campo, runtime::Collection &p_Datos,
                                Instancia &p_Instancia, objects::clsgestorObjetos &p_GestorObjetos,
                                bool &p_booCorrecto)
{
    // A pointer, so that the value can be found inside the try and used after it without a copy.
    const runtime::Variant *valor = nullptr;
    try {
        valor = &p_Campo.valorEn(p_Datos, p_Instancia.valores, p_Instancia.objeto);
    } catch (const std::exception &e) {
        // A value that is not there is never written as NULL.
        platform::failure::show(QStringLiteral("strValorBAS"), e);
        // The null returned with the flag down is a filler. A caller has to look at the flag
        // before it makes a statement, or the column would be written as NULL. The flag is not
        // raised here, so callers start it at true.
        p_booCorrecto = false;
        return platform::db::Literal::null();
    }
    // Outside the try on purpose of scope: an error raised while the literal is made goes on to
    // the guarded block of the generator that asked for it.
    return p_Campo.literalBAS(*valor, p_GestorObjetos, p_booCorrecto);
}
const QString kAnd = QStringLiteral(" AND ");

// The comparisons a list condition may use, as they are written.
QString operadorAdmitido(const QString &p_strOperador)
{
    // The operator is written into the statement's text and cannot be bound like a value, so it
    // has to be one of this list.
    static const QStringList operadores = {
        QStringLiteral("="),  QStringLiteral("<>"), QStringLiteral("<"),   QStringLiteral(">"),
        QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("LIKE")};
    // The cleaned form is what is compared and returned: " like " gives "LIKE", while "BETWEEN" or
    // an empty text gives an empty answer, which the caller takes as a refusal.
    const QString op = runtime::uCase(runtime::trim(p_strOperador));
    return operadores.contains(op) ? op : QString();
}

} // namespace

QString clsConexionTabla::strNombreSQL() const
{
    return FuncSQL::strNombreSQL(m_strNombre);
}

// Positions count from 1, as in m_colCampos: with three columns, campo(1) is m_Campos[0], and
// campo(0) or campo(4) raises. The loops take their limit from m_colCampos and read from m_Campos,
// so both lists must keep the same columns in the same order.
clsConexionCampo &clsConexionTabla::campo(int p_lngIndice) const
{
    if (p_lngIndice < 1 || p_lngIndice > int(m_Campos.size()))
        runtime::raise(runtime::err::SubscriptOutOfRange);
    return *m_Campos[size_t(p_lngIndice - 1)];
}

// Looks the column up by the object and property that feed it. Both names must match exactly, case
// included. The first column that matches wins, and an empty text means that none does.
QString clsConexionTabla::strNombreCampoBas(const QString &p_StrObjeto,
                                            const QString &p_strPropiedad) const
{
    for (int i = 1; i <= m_colCampos.count(); ++i) {
        const clsConexionCampo &c = campo(i);
        if (c.strObjeto() == p_StrObjeto && c.strPropiedad() == p_strPropiedad)
            return c.strNombre();
    }
    return QString();
}

// Replaces whatever was loaded before and uses up p_Filas: each row is removed once its column is
// in place. After a false answer for a row, that row is still first in p_Filas and the columns
// before it stay loaded, so the table should not be used until a load succeeds.
bool clsConexionTabla::booCargarTabla(const QString &p_strConexion, const QString &p_strTabla,
                                      runtime::Collection &p_Filas)
{
    return platform::failure::guarded(QStringLiteral("Cargar Tabla"), false, [&] {
        m_colCampos.clear();
        m_Campos.clear();
        // The templates were built from the old name and columns. Left in place, strPlantilla
        // would go on returning them for the new table.
        for (QString &plantilla : m_strPlantillas)
            plantilla.clear();
        m_strConexion = p_strConexion;
        m_strNombre = p_strTabla;
        // The name becomes part of every statement's text, so it is checked before a row is taken.
        // On a refusal the table is left without columns and p_Filas is untouched.
        if (!FuncSQL::booNombreSimple(m_strNombre)) {
            platform::showInformation(QStringLiteral("Cargar Tabla"),
                                      QStringLiteral("Nombre de tabla de conexión incorrecto: ") +
                                          m_strConexion + QLatin1Char(',') + QLatin1Char('\'') +
                                          m_strNombre + QLatin1Char('\''));
            return false;
        }
        // The first row is taken each time because the remove at the end moves the next one up.
        // The columns therefore keep the order of the rows, and that order is the one used for
        // marks, literals and row positions.
        while (p_Filas.count() > 0) {
            const runtime::CollectionPtr fila = p_Filas.item(1).toCollection();
            auto nuevo = std::make_shared<clsConexionCampo>();
            if (!nuevo->booCargarPropiedades(m_strConexion, m_strNombre, *fila))
                return false;
            // Sharing the text lets cargarFila recognise the same object by comparing data
            // pointers instead of characters. One match is enough, as earlier columns of that
            // object already went through this step.
            for (const clsConexionCampo *anterior : m_Campos)
                if (nuevo->booCompartirObjeto(*anterior))
                    break;
            // The collection is what keeps the column alive, and its key is the name
            // booGenerarCONSULTA searches by. m_Campos holds a plain pointer, so it is filled
            // second: if this add raises, no pointer to a destroyed column is left behind.
            m_colCampos.add(nuevo, nuevo->strNombre());
            m_Campos.push_back(nuevo.get());
            p_Filas.remove(1);
        }
        return true;
    });
}

// Joins with the separator only when both sides have text, so a list can start empty and needs no
// special first step: "" and "A" give "A", then "A" and "B" with ", " give "A, B". Both sides are
// trimmed first, which the ORDER BY part relies on.
QString clsConexionTabla::strConcatenar(const QString &p_strLista, const QString &p_strItem,
                                        const QString &p_strSeparador)
{
    const QString lista = runtime::trim(p_strLista);
    const QString item = runtime::trim(p_strItem);
    if (item.isEmpty())
        return lista;
    if (lista.isEmpty())
        return item;
    return lista + p_strSeparador + item;
}

// Splits the literals into key and other columns, both in column order. A null p_Resto asks for
// the key alone. On false the vectors may be partly filled, so the callers drop them.
bool clsConexionTabla::booLiterales(runtime::Collection &p_Datos,
                                    objects::clsgestorObjetos &p_GestorObjetos,
                                    std::vector<platform::db::Literal> &p_Clave,
                                    std::vector<platform::db::Literal> *p_Resto,
                                    bool p_booClaveConValor, const QString &p_strTitulo) const
{
    bool correcto = true;
    Instancia instancia;
    for (int i = 1; i <= m_colCampos.count(); ++i) {
        const clsConexionCampo &c = campo(i);
        // Skipped before its value is read, so a set that lacks a non-key property still serves
        // for SELECT and DELETE. This also means that p_Resto is not null whenever a non-key
        // literal is reached below.
        if (!p_Resto && !c.booClave())
            continue;
        platform::db::Literal literal = literalDe(c, p_Datos, instancia, p_GestorObjetos, correcto);
        if (!correcto)
            return false;
        if (!c.booClave()) {
            p_Resto->push_back(std::move(literal));
            continue;
        }
        // "=NULL" matches no row: a change or removal without its key is refused.
        if (p_booClaveConValor && literal.kind == platform::db::Literal::Kind::Null) {
            platform::showInformation(p_strTitulo,
                                      QStringLiteral("El campo clave ") + c.strNombreSQL() +
                                          QStringLiteral(" de la tabla ") + strNombreSQL() +
                                          QStringLiteral(" (conexión '") + m_strConexion +
                                          QStringLiteral("') no tiene valor."));
            return false;
        }
        p_Clave.push_back(std::move(literal));
    }
    return true;
}

// Types 1, 2 and 3 are INSERT, UPDATE and DELETE; 4, the other one in use, is SELECT through the
// default case. The type less 1 is also the slot in m_strPlantillas. The text depends on the
// columns alone, not on values, so it is built once and kept until the next load, which also ends
// the use of the returned reference.
const QString &clsConexionTabla::strPlantilla(int p_intTipo) const
{
    QString &plantilla = m_strPlantillas[p_intTipo - 1];
    if (!plantilla.isEmpty())
        return plantilla;
    // For the columns ID (key), NAME and AGE, and leaving aside how strNombreSQL writes them, this
    // gives nombres "ID, NAME, AGE", marcas "?, ?, ?", asignaciones "NAME=?, AGE=?" and condicion
    // "ID=?". A key of two columns has its terms joined with " AND ".
    QString nombres, marcas, asignaciones, condicion;
    for (int i = 1; i <= m_colCampos.count(); ++i) {
        const clsConexionCampo &c = campo(i);
        const QString termino = c.strNombreSQL() + QStringLiteral("=?");
        nombres = strConcatenar(nombres, c.strNombreSQL(), kComa);
        marcas = strConcatenar(marcas, QStringLiteral("?"), kComa);
        if (c.booClave())
            condicion = strConcatenar(condicion, termino, kAnd);
        else
            asignaciones = strConcatenar(asignaciones, termino, kComa);
    }
    switch (p_intTipo) {
    case 1:
        plantilla = QStringLiteral("INSERT INTO ") + strNombreSQL() + QStringLiteral(" (") +
                    nombres + QStringLiteral(") VALUES (") + marcas + QLatin1Char(')');
        break;
    case 2:
        plantilla = QStringLiteral("UPDATE ") + strNombreSQL() + QStringLiteral(" SET ") +
                    asignaciones + QStringLiteral(" WHERE ") + condicion;
        break;
    case 3:
        plantilla =
            QStringLiteral("DELETE FROM ") + strNombreSQL() + QStringLiteral(" WHERE ") + condicion;
        break;
    default:
        plantilla = QStringLiteral("SELECT ") + nombres + QStringLiteral(" FROM ") +
                    strNombreSQL() + QStringLiteral(" WHERE ") + condicion;
    }
    return plantilla;
}

namespace {

// The text of a statement made with its values bound, for the text generators.
template <typename Generar> bool comoTexto(QString &p_strSQL, Generar &&p_Generar)
{
    // A local statement, so that p_strSQL keeps its former text when the generator answers false.
    platform::db::BoundStatement sentencia;
    if (!p_Generar(sentencia))
        return false;
    p_strSQL = sentencia.text();
    return true;
}

} // namespace

// A key without a value is accepted here and goes in as a null literal, unlike in UPDATE and
// DELETE.
bool clsConexionTabla::booGenerarINSERT(runtime::Collection &p_Datos,
                                        objects::clsgestorObjetos &p_GestorObjetos,
                                        platform::db::BoundStatement &p_Sentencia) const
{
    return platform::failure::guarded(QStringLiteral("Generar Insert"), false, [&] {
        // Every column in column order: the key is not kept apart.
        std::vector<platform::db::Literal> literales;
        literales.reserve(size_t(m_colCampos.count()));
        bool correcto = true;
        Instancia instancia;
        for (int i = 1; i <= m_colCampos.count(); ++i) {
            literales.push_back(literalDe(campo(i), p_Datos, instancia, p_GestorObjetos, correcto));
            if (!correcto)
                return false;
        }
        // The template names the columns in the same order as the loop above, so the first literal
        // meets the first mark. p_Sentencia is set only once every literal has been made.
        p_Sentencia = {strPlantilla(1), std::move(literales)};
        return true;
    });
}

bool clsConexionTabla::booGenerarUPDATE(runtime::Collection &p_Datos,
                                        objects::clsgestorObjetos &p_GestorObjetos,
                                        platform::db::BoundStatement &p_Sentencia) const
{
    const QString titulo = QStringLiteral("Generar Update");
    return platform::failure::guarded(titulo, false, [&] {
        std::vector<platform::db::Literal> clave, resto;
        if (!booLiterales(p_Datos, p_GestorObjetos, clave, &resto, true, titulo))
            return false;
        // The SET marks come before the WHERE marks, so the key goes last. With ID as key, "SET
        // NAME=?, AGE=? WHERE ID=?" needs the values of NAME, AGE and ID in that order; key first
        // would put the identifier in NAME.
        for (platform::db::Literal &l : clave)
            resto.push_back(std::move(l));
        p_Sentencia = {strPlantilla(2), std::move(resto)};
        return true;
    });
}

// Finds the row by its key and asks for all the columns in column order, which is the order in
// which cargarFila reads a row.
bool clsConexionTabla::booGenerarSELECT(runtime::Collection &p_Datos,
                                        objects::clsgestorObjetos &p_GestorObjetos,
                                        platform::db::BoundStatement &p_Sentencia) const
{
    const QString titulo = QStringLiteral("Generar Select");
    return platform::failure::guarded(titulo, false, [&] {
        // A key without value stays "=NULL", which finds no row.
        std::vector<platform::db::Literal> clave;
        if (!booLiterales(p_Datos, p_GestorObjetos, clave, nullptr, false, titulo))
            return false;
        p_Sentencia = {strPlantilla(4), std::move(clave)};
        return true;
    });
}

bool clsConexionTabla::booGenerarDELETE(runtime::Collection &p_Datos,
                                        objects::clsgestorObjetos &p_GestorObjetos,
                                        platform::db::BoundStatement &p_Sentencia) const
{
    const QString titulo = QStringLiteral("Generar Delete");
    return platform::failure::guarded(titulo, false, [&] {
        // Only the key is needed: the other columns are neither read nor required.
        std::vector<platform::db::Literal> clave;
        if (!booLiterales(p_Datos, p_GestorObjetos, clave, nullptr, true, titulo))
            return false;
        p_Sentencia = {strPlantilla(3), std::move(clave)};
        return true;
    });
}

bool clsConexionTabla::booGenerarINSERT(runtime::Collection &p_Datos,
                                        objects::clsgestorObjetos &p_GestorObjetos,
                                        QString &p_strSQL) const
{
    // s is a BoundStatement, so this call goes to the overload that binds the values and not back
    // to this one. The three methods that follow work in the same way.
    return comoTexto(p_strSQL, [&](platform::db::BoundStatement &s) {
        return booGenerarINSERT(p_Datos, p_GestorObjetos, s);
    });
}

bool clsConexionTabla::booGenerarUPDATE(runtime::Collection &p_Datos,
                                        objects::clsgestorObjetos &p_GestorObjetos,
                                        QString &p_strSQL) const
{
    return comoTexto(p_strSQL, [&](platform::db::BoundStatement &s) {
        return booGenerarUPDATE(p_Datos, p_GestorObjetos, s);
    });
}

bool clsConexionTabla::booGenerarSELECT(runtime::Collection &p_Datos,
                                        objects::clsgestorObjetos &p_GestorObjetos,
                                        QString &p_strSQL) const
{
    return comoTexto(p_strSQL, [&](platform::db::BoundStatement &s) {
        return booGenerarSELECT(p_Datos, p_GestorObjetos, s);
    });
}

bool clsConexionTabla::booGenerarDELETE(runtime::Collection &p_Datos,
                                        objects::clsgestorObjetos &p_GestorObjetos,
                                        QString &p_strSQL) const
{
    return comoTexto(p_strSQL, [&](platform::db::BoundStatement &s) {
        return booGenerarDELETE(p_Datos, p_GestorObjetos, s);
    });
}

// Lists the distinct rows that meet a set of conditions. p_CamposWhere gives a column and an
// operator for each condition, while the value to compare comes from p_Valores, through the
// column's own object and property. Two conditions on one column are therefore compared with the
// same value. p_strSQL is changed only on success.
bool clsConexionTabla::booGenerarCONSULTA(runtime::Collection &p_Valores,
                                          runtime::Collection &p_CamposOrden,
                                          runtime::Collection &p_CamposWhere,
                                          objects::clsgestorObjetos &p_GestorObjetos,
                                          QString &p_strSQL) const
{
    const QString titulo = QStringLiteral("Generar CONSULTA");
    return platform::failure::guarded(titulo, false, [&] {
        QString nombres;
        for (int i = 1; i <= m_colCampos.count(); ++i)
            nombres = strConcatenar(nombres, campo(i).strNombreSQL(), kComa);

        QString condicion;
        for (int i = 1; i <= p_CamposWhere.count(); ++i) {
            const runtime::CollectionPtr cond = p_CamposWhere.item(i).toCollection();
            const QString nombre = runtime::trim(cond->item(QStringLiteral("CAMPO")).toString());
            const QString textoOperador = cond->item(QStringLiteral("OPERADOR")).toString();
            // Found by the name under which booCargarTabla added the column, so CAMPO has to hold
            // a column name and not a property name.
            const clsConexionCampo &c = *m_colCampos.item(nombre).objectAs<clsConexionCampo>();
            const QString op = operadorAdmitido(textoOperador);
            if (op.isEmpty()) {
                platform::showInformation(titulo,
                                          QStringLiteral("Operador de comparación no admitido: '") +
                                              textoOperador + QLatin1Char('\''));
                return false;
            }
            bool correcto = true;
            const QString literal = c.strValorBAS(p_Valores, p_GestorObjetos, correcto);
            if (!correcto)
                return false;
            // An empty value means that the filter was not filled in: its condition is left out
            // instead of comparing with NULL, which would match no row. If all are left out there
            // is no WHERE, and the whole table is listed.
            if (literal == QLatin1String("NULL"))
                continue;
            condicion = strConcatenar(
                condicion, c.strNombreSQL() + QLatin1Char(' ') + op + QLatin1Char(' ') + literal,
                kAnd);
        }

        QString orden;
        if (p_CamposOrden.count() > 0) {
            // The first entry decides how the whole list is read: collections with CAMPO and
            // TIPO_ORDEN, or plain names sorted ascending. The two forms cannot be mixed in one
            // list.
            const bool comoItems = p_CamposOrden.item(1).isCollection();
            for (int i = 1; i <= p_CamposOrden.count(); ++i) {
                QString nombre;
                QString tipo;
                if (comoItems) {
                    const runtime::CollectionPtr item = p_CamposOrden.item(i).toCollection();
                    nombre = item->item(QStringLiteral("CAMPO")).toString();
                    tipo = item->item(QStringLiteral("TIPO_ORDEN")).toString();
                } else {
                    nombre = p_CamposOrden.item(i).toString();
                    tipo = QStringLiteral("ASC");
                }
                // The name goes into the text as an identifier, so its form is checked. It is not
                // looked up among the table's columns, as the names of the conditions are.
                if (!FuncSQL::booNombreSimple(nombre)) {
                    platform::showInformation(titulo,
                                              QStringLiteral("Campo de ordenación no admitido: '") +
                                                  nombre + QLatin1Char('\''));
                    return false;
                }
                tipo = runtime::uCase(runtime::trim(tipo));
                // An empty direction is accepted and leaves the choice to the database, for which
                // standard SQL sorts ascending.
                if (!tipo.isEmpty() && tipo != QLatin1String("ASC") &&
                    tipo != QLatin1String("DESC")) {
                    platform::showInformation(titulo,
                                              QStringLiteral("Tipo de ordenación no admitido: '") +
                                                  tipo + QLatin1Char('\''));
                    return false;
                }
                orden = strConcatenar(orden, FuncSQL::strNombreSQL(nombre), kComa);
                // The direction is added after the join so that the separator falls between whole
                // terms: "A ASC" and then B with DESC give "A ASC, B DESC". With an empty
                // direction a space is left at the end, which the next join or the trim after the
                // loop removes.
                orden += QLatin1Char(' ') + tipo;
            }
        }

        QString sentencia = QStringLiteral("SELECT DISTINCT ") + nombres +
                            QStringLiteral(" FROM ") + strNombreSQL();
        if (!condicion.isEmpty())
            sentencia += QStringLiteral(" WHERE ") + condicion;
        orden = runtime::trim(orden);
        if (!orden.isEmpty())
            sentencia += QStringLiteral(" ORDER BY ") + orden;
        p_strSQL = runtime::trim(sentencia);
        return true;
    });
}

namespace {

// A row's text at a position from 1; raises 9 beyond the row.
QString textoDe(const runtime::Collection &p_Fila, int p_intPosicion)
{
    return p_Fila.item(p_intPosicion).toString();
}

const QString &textoDe(const QStringList &p_Fila, int p_intPosicion)
{
    // QStringList::at requires a valid index and does not raise, so a row with fewer texts than
    // the table has columns is caught here and reported like any other error of the column.
    if (p_intPosicion < 1 || p_intPosicion > p_Fila.size())
        runtime::raise(runtime::err::SubscriptOutOfRange);
    return p_Fila.at(p_intPosicion - 1);
}

} // namespace

bool clsConexionTabla::booBAS_MEM(runtime::Collection &p_BAS, runtime::Collection &p_MEM,
                                  objects::clsgestorObjetos &p_GestorObjetos) const
{
    return cargarFila(p_BAS, p_MEM, p_GestorObjetos);
}

bool clsConexionTabla::booBAS_MEM(const QStringList &p_BAS, runtime::Collection &p_MEM,
                                  objects::clsgestorObjetos &p_GestorObjetos) const
{
    return cargarFila(p_BAS, p_MEM, p_GestorObjetos);
}

// Serves both kinds of row, as textoDe has an overload for each. Texts are matched to columns by
// position, not by name. A column that fails does not stop the rest: the loop goes on, and false
// at the end means that p_MEM may hold some new values beside old ones.
template <typename Fila>
bool clsConexionTabla::cargarFila(const Fila &p_BAS, runtime::Collection &p_MEM,
                                  objects::clsgestorObjetos &p_GestorObjetos) const
{
    namespace fc = common::FuncConversionBaseDatos;
    bool correcto = true;
    // The instance of the last column's object, for the next column of the same one.
    const QString *objetoAnterior = nullptr;
    runtime::CollectionPtr instanciaAnterior;
    for (int i = 1; i <= m_colCampos.count(); ++i) {
        // The try is inside the loop so that an error costs one column and each failing column
        // shows its own message.
        try {
            const clsConexionCampo &c = campo(i);
            const QString &objeto = c.strObjeto();
            const QString &propiedad = c.strPropiedad();
            // For a collection textoDe returns a new text, which this reference keeps alive to the
            // end of the block; for a QStringList it refers to the row's own text, without a copy.
            const QString &texto = textoDe(p_BAS, i);
            QString tipo;
            int32_t numero = 0;
            const clsConexionCampo::ClaseMemoria clase =
                c.ClaseYNumero(p_GestorObjetos, tipo, numero);
            runtime::Variant valor;
            bool tratable = true;
            // Only the currency conversion reports through this flag. For the other kinds it stays
            // true, and their failures show as a raised error or a refused store.
            bool convertido = true;
            switch (clase) {
            case clsConexionCampo::cmCUR:
                valor = fc::curCurrencyBAS_MEM(texto, numero, &convertido);
                break;
            case clsConexionCampo::cmLNG:
                valor = runtime::Variant::longValue(fc::lngLongBAS_MEM(texto, numero));
                break;
            case clsConexionCampo::cmBOO:
                valor = fc::booBooleanBAS_MEM(texto);
                break;
            case clsConexionCampo::cmSTR:
                valor = fc::strStringBAS_MEM(texto, numero, c.strTipo());
                break;
            default:
                platform::showInformation(QStringLiteral("Gestor de Conexiones SQL"),
                                          QStringLiteral("Error en el tipo de la propiedad '") +
                                              propiedad + QStringLiteral("' del objeto '") +
                                              objeto + QStringLiteral("', el tipo '") + tipo +
                                              QStringLiteral("' no es tratable."));
                // The empty text is still handed to booAsignar below, but with tratable false its
                // answer does not count against the load.
                valor = QString();
                tratable = false;
            }
            // The columns of one object share its name's text.
            if (!objetoAnterior || !((objetoAnterior->constData() == objeto.constData() &&
                                      objetoAnterior->size() == objeto.size()) ||
                                     *objetoAnterior == objeto)) {
                // Cleared first and set last, so that a name here means instanciaAnterior is that
                // object's instance; if the lookup raises, the next column searches again. For
                // columns of objects A, A, B, A the set is searched at the first, third and
                // fourth. The pointer outlives this turn of the loop because it refers to the text
                // kept in the column.
                objetoAnterior = nullptr;
                instanciaAnterior = p_MEM.item(objeto).toCollection();
                objetoAnterior = &objeto;
            }
            const bool asignado = c.booAsignar(*instanciaAnterior, valor, p_GestorObjetos);
            // A value that was not converted or not stored (its message shown) fails the
            // load; a property of no known type only shows its message.
            if (tratable && (!convertido || !asignado))
                correcto = false;
        } catch (const std::exception &e) {
            platform::failure::show(QStringLiteral("BAS->MEM"), e);
            correcto = false;
        }
    }
    return correcto;
}

// Adds one entry for this table to p_Lista: a collection with the table's name under TABLA and its
// column names, in column order, under CAMPOS.
void clsConexionTabla::DiseñoBaseDatos(runtime::Collection &p_Lista) const
{
    platform::failure::step(QStringLiteral("Diseño Base Datos"), [&] {
        auto campos = runtime::newCollection();
        for (int i = 1; i <= m_colCampos.count(); ++i)
            campos->add(campo(i).strNombreSQL());
        auto elemento = runtime::newCollection();
        elemento->add(strNombreSQL(), QStringLiteral("TABLA"));
        elemento->add(campos, QStringLiteral("CAMPOS"));
        // Added once it is complete, so an error while it is being built leaves p_Lista as it was.
        p_Lista.add(elemento);
    });
}

} // namespace sql
