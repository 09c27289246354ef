/*
 * Turns one row of column texts into the typed settings of a display format. booCargar reads the
 * format's name and generic kind first, because the kind decides which other columns are read and
 * which values are fixed. Flags pass through booValorOpcion and numbers through a shared
 * conversion helper, each in its own guarded step, so one bad column costs only its own field.
 * Settings outside the chosen kind keep the value they already had.
 */
#include "screens/clsFormato.h"

#include "common/FuncConversionYColecciones.h"
#include "platform/FailureBox.h"
#include "platform/MessageService.h"
#include "runtime/Strings.h"

namespace screens {

using runtime::Variant;

// Reads a yes/no text regardless of case and surrounding blanks: " s " becomes "S" and gives true.
// Text other than S, X, N or blank goes through the Variant's own boolean conversion, and counts
// as false if that throws.
bool clsFormato::booValorOpcion(const QString &p_strValor) const
{
    const QString v = runtime::uCase(runtime::trim(p_strValor));
    if (v == QLatin1String("S") || v == QLatin1String("X"))
        return true;
    if (v == QLatin1String("N") || v.isEmpty())
        return false;
    try {
        return Variant(p_strValor).toBool();
    } catch (const std::exception &) {
        return false;
    }
}

bool clsFormato::booCargar(runtime::Collection &p_Valores)
{
    bool correcto = true;
    // Runs one step under the failure guard. A failed step marks the load as failed but does not
    // stop the later ones.
    auto paso = [&](auto &&f) {
        if (!platform::failure::step(QStringLiteral("Cargar"), f))
            correcto = false;
    };
    auto texto = [&](const char *columna) {
        return runtime::trim(p_Valores.item(QLatin1String(columna)).toString());
    };
    // The column is read before the assignment, so when reading throws the field keeps its
    // previous value.
    auto opcion = [&](bool &campo, const char *columna) {
        paso([&] { campo = booValorOpcion(texto(columna)); });
    };
    auto numero = [&](int32_t &campo, const char *columna) {
        paso([&] {
            campo = common::FuncConversionYColecciones::lngLongBAS_MEM(texto(columna), 20);
        });
    };

    paso([&] { strFormato = runtime::uCase(texto("FORMATO")); });
    paso([&] { strFormatoGenerico = runtime::uCase(texto("FORMATO_GENERICO")); });

    // A reference to the member, so it sees the text stored just above; the generic kind must be
    // loaded before this chain. Names are already in upper case here.
    const QString &g = strFormatoGenerico;
    if (g == QLatin1String("FECHA")) {
        lngLongitud = 10;
    } else if (g == QLatin1String("HORA")) {
        lngLongitud = 8;
    } else if (g == QLatin1String("IMPORTE")) {
        opcion(booSeparadoresMiles, "SEPARADORES_MILES");
        opcion(booSigno, "SIGNO");
        opcion(booPuntoComa, "PUNTO_COMA");
        numero(lngLongitud, "LONGITUD");
        // Only an exact 0, from the column or from a failed read, becomes 21. A length of -5 skips
        // this test and ends as 0 through the clamp at the end.
        if (lngLongitud == 0)
            lngLongitud = 21;
        // Amounts have two decimals whatever the row says; DECIMALES is not read for this kind.
        lngDecimales = 2;
        opcion(booMostrarCero, "MOSTRAR_CERO");
    } else if (g == QLatin1String("NUMERO")) {
        opcion(booSigno, "SIGNO");
        opcion(booSeparadoresMiles, "SEPARADORES_MILES");
        numero(lngLongitud, "LONGITUD");
        opcion(booPuntoComa, "PUNTO_COMA");
        opcion(booMostrarCero, "MOSTRAR_CERO");
        numero(lngDecimales, "DECIMALES");
    } else if (g == QLatin1String("CODIGO")) {
        opcion(booCerosDER, "CEROS_DERECHA");
        opcion(booCerosIZQ, "CEROS_IZQUIERDA");
        numero(lngLongitud, "LONGITUD");
        opcion(booMostrarCero, "MOSTRAR_CERO");
        numero(lngDecimales, "DECIMALES");
    } else if (g == QLatin1String("TEXTO")) {
        opcion(booMayusculas, "MAYUSCULAS");
        // Text takes no length from the row; LONGITUD is not read here.
        lngLongitud = 0;
        opcion(booCualquierCaracter, "CUALQUIER_CARACTER");
        // The individual character classes matter only when not every character is accepted.
        // Otherwise they are read just to detect a contradictory row.
        if (!booCualquierCaracter) {
            opcion(booAlfabeticos, "ALFABETICOS");
            opcion(booDigitos, "DIGITOS");
            opcion(booEspacios, "ESPACIOS");
            paso([&] { strOtrosCaracteres = texto("OTROS_CARACTERES"); });
        } else {
            bool conflicto = false;
            // The column is evaluated before the accumulated flag, so all three are read even
            // after a conflict is found, and a missing one still fails the load.
            for (const char *columna : {"ALFABETICOS", "DIGITOS", "ESPACIOS"})
                paso([&] { conflicto = booValorOpcion(texto(columna)) || conflicto; });
            paso([&] { conflicto = !texto("OTROS_CARACTERES").isEmpty() || conflicto; });
            if (conflicto)
                platform::failure::show(
                    QStringLiteral("Cargar Formato"),
                    QStringLiteral("Error al cargar el formato de pantalla '") + strFormato +
                        QStringLiteral("'\r\nEn un campo del tipo '") + strFormatoGenerico +
                        QStringLiteral("' si ha marcado la opción 'Cualquier Caracter', no puede "
                                       "utilizar ninguna de las siguientes opciones: 'Alfabetico', "
                                       "'Digitos', 'Espacios', 'Otros Caracteres'."));
        }
        // Read without the trim the other columns get, so leading and trailing blanks in the list
        // are kept.
        paso([&] { strProhibidos = p_Valores.item(QStringLiteral("PROHIBIDOS")).toString(); });
    } else {
        platform::failure::show(QStringLiteral("Cargar Formatos"),
                                QStringLiteral("Formato Genérico desconocido: '") +
                                    strFormatoGenerico + QLatin1Char('\''));
    }
    if (lngLongitud < 0)
        lngLongitud = 0;
    return correcto;
}

} // namespace screens
