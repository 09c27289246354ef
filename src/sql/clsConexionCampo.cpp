#include "sql/clsConexionCampo.h"

#include "sql/FuncSQL.h"

#include "common/FuncConversionBaseDatos.h"
#include "objects/clsgestorObjetos.h"
#include "platform/FailureBox.h"
#include "platform/MessageService.h"
#include "runtime/Error.h"
#include "runtime/Strings.h"

namespace sql {

namespace {

QString textoFila(const runtime::Collection &fila, int i)
{
    return runtime::uCase(runtime::trim(fila.item(i).toString()));
}

} // namespace

QString clsConexionCampo::strNombreSQL() const
{
    return FuncSQL::strNombreSQL(m_strNombre);
}

bool clsConexionCampo::booCargarPropiedades(const QString &p_strConexion, const QString &p_strTabla,
                                            runtime::Collection &p_Fila)
{
    return platform::failure::guarded(QStringLiteral("Cargar Propiedades"), false, [&] {
        m_strNombre = textoFila(p_Fila, 1);
        m_booClave = textoFila(p_Fila, 2) == QLatin1String("S");
        m_strObjeto = textoFila(p_Fila, 3);
        m_strPropiedad = textoFila(p_Fila, 4);
        m_strTipo = textoFila(p_Fila, 5);
        if (m_strTipo != QLatin1String("TXT") && m_strTipo != QLatin1String("NUM") &&
            m_strTipo != QLatin1String("FEC")) {
            platform::showInformation(
                QStringLiteral("Carga de Campo"),
                QStringLiteral("Tipo de campo de conexión incorrecto: ") + p_strConexion +
                    QLatin1Char(',') + p_strTabla + QLatin1Char(',') + m_strNombre +
                    QStringLiteral(" de tipo '") + m_strTipo + QLatin1Char('\''));
            return false;
        }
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

QString clsConexionCampo::strValorBAS(runtime::Collection &p_Datos,
                                      objects::clsgestorObjetos &p_GestorObjetos,
                                      bool &p_booCorrecto) const
{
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
    const QString titulo = QStringLiteral("strValorBAS");
    runtime::Variant valor;
    try {
        valor = p_Datos.item(m_strObjeto).toCollection()->item(m_strPropiedad);
    } catch (const std::exception &e) {
        // A value that is not there is never written as NULL.
        platform::failure::show(titulo, e);
        p_booCorrecto = false;
        return Literal::null();
    }
    try {
        namespace fc = common::FuncConversionBaseDatos;
        const int32_t numero = p_GestorObjetos.lngNumero(m_strObjeto, m_strPropiedad);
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
        if (memoria.isEmpty())
            return Literal::null();
        if (m_strTipo == QLatin1String("NUM")) {
            if (FuncSQL::booNumeroSimple(memoria))
                return Literal::number(runtime::trim(memoria));
            return Literal::text(memoria);
        }
        if (m_strTipo == QLatin1String("FEC")) {
            const QString fecha = fc::strFechaMEM_BAS(memoria);
            if (fecha.isEmpty())
                return Literal::null();
            return Literal::text(fecha);
        }
        return Literal::text(memoria);
    } catch (const std::exception &e) {
        platform::failure::show(titulo, e);
        p_booCorrecto = false;
        return Literal::null();
    }
}

} // namespace sql
