/*
 * Finds the text of a numbered message by group, number and language. Initialising opens the
 * database and fills two in-memory tables through one loader. A lookup compares the normalised
 * group name with those two and, for another group, tries a cache and then a query on the
 * connection, which therefore stays open. Both ways of reading build their statement in
 * AbrirGrupo. Errors while loading or looking up are shown and become a false or empty answer.
 */
#include "messages/clsGestorMensajes.h"

#include "platform/FailureBox.h"
#include "platform/MessageService.h"
#include "platform/db/SqlText.h"
#include "runtime/Error.h"
#include "runtime/Strings.h"

namespace messages {

namespace {

constexpr int kMaximoInmediatos = 500;

// Group names, languages and cache keys all pass through this, so " glo " and "GLO" name the same
// group.
QString normalizar(const QString &s)
{
    return runtime::trim(runtime::uCase(s));
}

} // namespace

clsGestorMensajes::clsGestorMensajes() = default;

clsGestorMensajes::~clsGestorMensajes()
{
    objTablaGlobal.Inicializar();
    objTablaLocal.Inicializar();
    colInmediatos.clear();
    CerrarServidorMensajes();
}

void clsGestorMensajes::CerrarServidorMensajes()
{
    // The destructor comes through here too, where an escaping exception would end the process, so
    // a failed close is dropped and the pointer is released either way.
    try {
        if (dtbMensajes)
            dtbMensajes->close();
    } catch (...) {
    }
    dtbMensajes.reset();
}

bool clsGestorMensajes::booConectarServidorMensajes(const QString &p_strBaseDatos)
{
    // Closing first means that a failed open leaves no connection, and AbrirGrupo then raises
    // ObjectNotSet instead of reading the previous database.
    CerrarServidorMensajes();
    return platform::failure::guarded(QStringLiteral("Conectar Servidor de Mensajes"), false, [&] {
        dtbMensajes = platform::db::Database::open(p_strBaseDatos, false, true);
        return true;
    });
}

bool clsGestorMensajes::booInicializar(const QString &p_strBaseDatos,
                                       const QString &p_strTablaGlobal,
                                       const QString &p_strTablaLocal)
{
    return platform::failure::guarded(QStringLiteral("Inicializar gestor Mensajes"), false, [&] {
        const QString global = normalizar(p_strTablaGlobal);
        const QString local = normalizar(p_strTablaLocal);
        if (!booConectarServidorMensajes(p_strBaseDatos))
            return false;
        if (!booLlenarTablaMensajes(global, objTablaGlobal))
            return false;
        if (!booLlenarTablaMensajes(local, objTablaLocal))
            return false;
        // Cached answers may come from an earlier database; they are dropped only once both groups
        // have loaded.
        colInmediatos.clear();
        return true;
    });
}

bool clsGestorMensajes::booCargarTablaMensajes(const QString &p_strNombre)
{
    const QString nombre = normalizar(p_strNombre);
    if (nombre.isEmpty())
        return false;
    if (nombre == objTablaLocal.strNombre)
        return true;
    return booLlenarTablaMensajes(nombre, objTablaLocal);
}

std::unique_ptr<platform::db::Recordset>
clsGestorMensajes::AbrirGrupo(const QString &p_strGrupo, const QString &p_strCondicion) const
{
    // These names are joined to the statement without quotes, so each is checked on every call;
    // the group is a value and goes through quoteText.
    for (const QString *n :
         {&strTabla, &strCampoObjeto, &strCampoCodigo, &strCampoCas, &strCampoEus})
        platform::db::checkPlainName(*n);
    if (!dtbMensajes)
        runtime::raise(runtime::err::ObjectNotSet);
    // The condition is appended as it comes and has to bring its own leading " AND ".
    return dtbMensajes->openRecordset(
        QStringLiteral("SELECT * FROM ") + strTabla + QStringLiteral(" WHERE ") + strCampoObjeto +
        QLatin1Char('=') + platform::db::quoteText(p_strGrupo) + p_strCondicion);
}

bool clsGestorMensajes::booLlenarTablaMensajes(const QString &p_strNombre,
                                               clsTablaMensajes &p_Tabla)
{
    const QString titulo = QStringLiteral("Cargar Tabla");
    std::unique_ptr<platform::db::Recordset> rst;
    try {
        const QString nombre = normalizar(p_strNombre);
        p_Tabla.Inicializar();
        p_Tabla.strNombre = nombre;
        rst = AbrirGrupo(nombre);
    } catch (const std::exception &e) {
        platform::failure::show(titulo, e);
        return false;
    }
    // From here a bad row costs only itself: it is shown, the answer becomes false and the rows
    // after it are still stored.
    bool correcto = true;
    try {
        while (!rst->eof()) {
            try {
                const int32_t codigo = rst->field(strCampoCodigo).value().toLong();
                const QString cas = rst->field(strCampoCas).value().toString();
                const QString eus = rst->field(strCampoEus).value().toString();
                if (!p_Tabla.booAgregarMensaje(codigo, cas, eus))
                    correcto = false;
            } catch (const std::exception &e) {
                platform::failure::show(titulo, e);
                correcto = false;
            }
            // Outside the inner try, so the cursor also moves past a row that failed; otherwise
            // that row would be read again without end.
            rst->moveNext();
        }
        rst->close();
    } catch (const std::exception &e) {
        platform::failure::show(titulo, e);
        correcto = false;
    }
    return correcto;
}

QString clsGestorMensajes::strMensaje(const QString &p_strObjeto, int32_t p_lngCodigo,
                                      const QString &p_strIdioma)
{
    return platform::failure::guarded(QStringLiteral("Obtener Mensaje"), QString(), [&] {
        const QString grupo = normalizar(p_strObjeto);
        QString idioma = normalizar(p_strIdioma);
        if (idioma != QLatin1String("E"))
            idioma = QStringLiteral("C");
        QString texto;
        // The first match decides: with equal names the global group answers, and a number missing
        // from a kept group is not looked up in the database.
        if (grupo == objTablaGlobal.strNombre)
            texto = objTablaGlobal.strMensaje(p_lngCodigo, idioma);
        else if (grupo == objTablaLocal.strNombre)
            texto = objTablaLocal.strMensaje(p_lngCodigo, idioma);
        else
            texto = strMensajeInmediato(grupo, p_lngCodigo, idioma);
        return runtime::trim(texto);
    });
}

QString clsGestorMensajes::strMensajeInmediato(const QString &p_strObjeto, int32_t p_lngCodigo,
                                               const QString &p_strIdioma)
{
    return platform::failure::guarded(QStringLiteral("Mensaje Inmediato"), QString(), [&] {
        const QString grupo = normalizar(p_strObjeto);
        const QString idioma = normalizar(p_strIdioma);
        const QString clave = strClaveInmediata(grupo, p_lngCodigo, idioma);
        const QString guardado = strBuscarInmediato(clave);
        // An empty text stands for "not cached", which works because empty answers are not stored
        // below; a missing message is queried again on each call.
        if (!guardado.isEmpty())
            return runtime::trim(guardado);

        std::unique_ptr<platform::db::Recordset> rst =
            AbrirGrupo(grupo, QStringLiteral(" AND ") + strCampoCodigo + QLatin1Char('=') +
                                  QString::number(p_lngCodigo));
        QString texto;
        if (rst->recordCount() > 0)
            texto = rst->field(idioma == QLatin1String("E") ? strCampoEus : strCampoCas)
                        .value()
                        .toString();
        rst->close();
        if (!texto.isEmpty())
            GuardarInmediato(clave, runtime::trim(texto));
        return runtime::trim(texto);
    });
}

QString clsGestorMensajes::strClaveInmediata(const QString &p_strObjeto, int32_t p_lngCodigo,
                                             const QString &p_strIdioma)
{
    // Group "GLO", number 20 and language "E" give "GLO_000020_E".
    return normalizar(normalizar(p_strObjeto) + QLatin1Char('_') +
                      strNumeroSeisCifras(p_lngCodigo) + QLatin1Char('_') +
                      normalizar(p_strIdioma));
}

QString clsGestorMensajes::strBuscarInmediato(const QString &p_strClave) const
{
    if (!colInmediatos.contains(p_strClave))
        return QString();
    return colInmediatos.item(p_strClave).toString();
}

void clsGestorMensajes::GuardarInmediato(const QString &p_strClave, const QString &p_strTexto)
{
    // The caller already has its text, so a failure to keep it is ignored.
    try {
        // Making room before adding keeps the cache within the limit; the entry in position 1
        // goes, however often it is used.
        if (colInmediatos.count() >= kMaximoInmediatos)
            colInmediatos.remove(1);
        colInmediatos.add(p_strTexto, p_strClave);
    } catch (...) {
    }
}

} // namespace messages
