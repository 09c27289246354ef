/*
 * Holds parameter definitions and the values read for them from an INI file. The definitions have
 * to be loaded first, since loading the values walks through them to learn section, key, name and
 * default; validation then checks the values against the same rows. Both collections are keyed by
 * the internal name. ZEL stands apart: it has no definition and is read straight from the
 * parameter file when asked for.
 */
#include "printservices/clsGestorParametros.h"

#include "general/FuncionesBasicas.h"
#include "platform/FailureBox.h"
#include "platform/MessageService.h"
#include "platform/print/Printers.h"
#include "printservices/FuncBrekovar.h"
#include "printservices/frmCargarParametros.h"
#include "runtime/Error.h"
#include "runtime/Strings.h"

#include <memory>

namespace printservices {

using runtime::Collection;
using runtime::CollectionPtr;
using runtime::trim;
using runtime::uCase;

namespace {

QString itemDe(const Collection &fila, int item)
{
    return fila.item(item).toString();
}

const QString kSeccionZel = QStringLiteral("Parametros");

} // namespace

// Converts what strParametro returns, so the special case of ZEL applies here too; 0 is the
// fallback for a text that is not a number.
int32_t clsGestorParametros::lngParametro(const QString &p_strNombre)
{
    return platform::failure::guarded<int32_t>(QStringLiteral("lngParametro"), 0, [&]() -> int32_t {
        return runtime::cLng(runtime::Variant(strParametro(p_strNombre)));
    });
}

// Replaces a value by removing the old entry and adding the new one under the same name, each as a
// step of its own. A value stored as ZEL has no effect on strParametro, which takes that name from
// the file, and a later load of the parameters clears the values set here.
void clsGestorParametros::setStrParametro(const QString &p_strNombre, const QString &p_strValor)
{
    platform::failure::step(QStringLiteral("Establecer valor Parámetro"),
                            [&] { m_colParametros.remove(p_strNombre); });
    platform::failure::step(QStringLiteral("Establecer valor Parámetro"),
                            [&] { m_colParametros.add(p_strValor, p_strNombre); });
}

QString clsGestorParametros::strParametro(const QString &p_strNombre)
{
    return platform::failure::guarded(QStringLiteral("strParametro"), QString(), [&] {
        if (uCase(trim(p_strNombre)) == QLatin1String("ZEL"))
            return BooZel() ? QStringLiteral("S") : QStringLiteral("N");
        return m_colParametros.item(p_strNombre).toString();
    });
}

// Needs strFicheroParametros, which booCargar_FicParametros fills in. Blanks and case are ignored,
// so " s " counts as yes; any other value, or a failure while reading, is no.
bool clsGestorParametros::BooZel()
{
    try {
        if (uCase(trim(strFicheroParametros)).isEmpty()) {
            platform::msgBox(QStringLiteral(
                "No se puede recupera Zel antes de cargar el fichero de parámetros"));
            return false;
        }
        return uCase(trim(strValorZel())) == QLatin1String("S");
    } catch (...) {
    }
    return false;
}

QString clsGestorParametros::strValorZel()
{
    // Asked for by every declaration: the file is read again only when it is another one.
    if (!m_booZelLeido || m_strZelDe != strFicheroParametros) {
        m_strZel = general::FuncionesBasicas::INI_strLeerString(
            strFicheroParametros, kSeccionZel, QStringLiteral("ZEL"), QStringLiteral("N"));
        m_strZelDe = strFicheroParametros;
        m_booZelLeido = true;
    }
    return m_strZel;
}

// Finds a parameter by its order number instead of its name. The order is compared as a number, so
// "03" matches 3; the first matching row wins, and no match gives an empty text.
QString clsGestorParametros::strParametroCont(int16_t p_intContador)
{
    return platform::failure::guarded(QStringLiteral("strParametro"), QString(), [&] {
        for (const runtime::Variant &v : m_colDefiniciones) {
            const CollectionPtr fila = v.toCollection();
            if (runtime::val(itemDe(*fila, itmOrden)) == double(p_intContador))
                return m_colParametros.item(itemDe(*fila, itmNombre)).toString();
        }
        return QString();
    });
}

bool clsGestorParametros::booCargar_FicConfiguracion(const QString &p_strFichero)
{
    bool fallo = false;
    try {
        m_colDefiniciones.clear();
        const QStringList lineas = FuncBrekovar::colLeerLineas(p_strFichero);
        for (const QString &linea : lineas) {
            if (FuncBrekovar::booLineaEnBlanco(linea))
                continue;
            // Rows are padded to 9 items, so each position of the Item enum can be read even when
            // the line is short.
            auto fila = runtime::newCollection();
            if (!FuncBrekovar::booDescomponerLinea(linea, *fila, QStringLiteral("|"), 9)) {
                fallo = true;
                break;
            }
            const QString nombre = itemDe(*fila, itmNombre);
            // The name is reserved: strParametro answers it from the parameter file, so a
            // definition called ZEL would never be consulted.
            if (uCase(trim(nombre)) == QLatin1String("ZEL")) {
                platform::msgBox(QStringLiteral("No se puede utilizar ZEL como parametro"));
                fallo = true;
                break;
            }
            m_colDefiniciones.add(fila, nombre);
        }
    } catch (const std::exception &e) {
        platform::failure::show(QStringLiteral("Cargar Configuración"), e);
        fallo = true;
    }
    return !fallo;
}

// An empty p_strFichero asks the user through the dialog, which gets its own list of the
// definitions. The return value tells whether the values were loaded, p_booAceptado whether the
// dialog was accepted; with a file name given it stays true.
bool clsGestorParametros::booCargar_FicParametros(const QString &p_strFichero, bool &p_booAceptado)
{
    bool fallo = false;
    try {
        p_booAceptado = true;
        m_colParametros.clear();
        // Loading the same file again must read ZEL afresh; the comparison of names in strValorZel
        // alone would keep the old value.
        m_booZelLeido = false;
        QString fichero = p_strFichero;
        if (fichero.isEmpty()) {
            auto dialogo = std::make_unique<frmCargarParametros>();
            for (int i = 1; i <= m_colDefiniciones.count(); ++i)
                dialogo->colPlantillaForm.add(m_colDefiniciones.item(i),
                                              m_colDefiniciones.keyAt(i));
            if (!dialogo->booCrearControles())
                return false;
            dialogo->exec();
            p_booAceptado = dialogo->booAceptar;
            fichero = dialogo->strFicheroINI;
        }
        if (fichero.isEmpty())
            return false;
        strFicheroParametros = fichero;
        for (const runtime::Variant &v : m_colDefiniciones) {
            const CollectionPtr fila = v.toCollection();
            QString defecto = itemDe(*fila, itmDefecto);
            QString valor;
            if (uCase(trim(defecto)) == QLatin1String("$(PRINTER)")) {
                // The system's printers are asked for only when the file names none.
                valor = general::FuncionesBasicas::INI_strLeerString(
                    fichero, itemDe(*fila, itmSeccion), itemDe(*fila, itmClave), QString());
                if (!valor.isEmpty()) {
                    m_colParametros.add(valor, itemDe(*fila, itmNombre));
                    continue;
                }
                // From here the default printer's name stands in for the "$(PRINTER)" mark and
                // follows the path of an ordinary default.
                defecto = platform::printers::defaultPrinterName();
            }
            valor = general::FuncionesBasicas::INI_strLeerString(fichero, itemDe(*fila, itmSeccion),
                                                                 itemDe(*fila, itmClave), defecto);
            // An entry that comes back empty takes the default as well.
            if (valor.isEmpty())
                valor = defecto;
            m_colParametros.add(valor, itemDe(*fila, itmNombre));
        }
    } catch (const std::exception &e) {
        platform::failure::show(QStringLiteral("Cargar Parámetros"), e);
        fallo = true;
    }
    return !fallo;
}

// Returns at the first wrong value with its text in p_strError. When a row could not be checked
// the result is false too, but p_strError may then be empty, so callers must go by the result.
bool clsGestorParametros::booValidarParametros(QString &p_strError)
{
    p_strError.clear();
    bool correcto = true;
    const QString inicio = QStringLiteral("Error en Fichero de Parámetros. ");
    for (const runtime::Variant &v : m_colDefiniciones) {
        try {
            const CollectionPtr fila = v.toCollection();
            const bool obligatorio = itemDe(*fila, itmObligatorio) == QLatin1String("S");
            const QString tipo = uCase(trim(itemDe(*fila, itmTipo)));
            const QString valor = m_colParametros.item(itemDe(*fila, itmNombre)).toString();
            const QString donde = QStringLiteral("la entrada '") + itemDe(*fila, itmClave) +
                                  QStringLiteral("' de la sección '") + itemDe(*fila, itmSeccion) +
                                  QStringLiteral("'");
            QString error;
            // A number that is present must be numeric even when optional. A mandatory one must
            // also be above 0, so "0", "-5" and an empty value fail, while an optional empty value
            // passes. Types other than NUM and TXT are not checked.
            if (tipo == QLatin1String("NUM")) {
                if (!valor.isEmpty() && !runtime::isNumeric(runtime::Variant(valor)))
                    error = inicio + QStringLiteral("No hay un dato numérico en ") + donde;
                else if (obligatorio && !(runtime::val(valor) > 0))
                    error = inicio + QStringLiteral("Se espera un valor numérico mayor que 0 en ") +
                            donde;
            } else if (tipo == QLatin1String("TXT")) {
                if (obligatorio && valor.isEmpty())
                    error = inicio + QStringLiteral("Se espera un valor en ") + donde;
            }
            if (!error.isEmpty()) {
                p_strError = error;
                return false;
            }
        } catch (...) {
            // A step that cannot be checked fails the check; the others are still looked at.
            correcto = false;
        }
    }
    return correcto;
}

} // namespace printservices
