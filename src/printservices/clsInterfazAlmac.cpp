/*
 * Turns a "|"-separated text file into rows for the caller. The number of wanted columns alone
 * picks the file and is also the field count passed to the line splitter. Each non-blank line read
 * ends up as one collection in x_colValores.
 */
#include "printservices/clsInterfazAlmac.h"

#include "platform/FailureBox.h"
#include "printservices/FuncBrekovar.h"

namespace printservices {

bool clsInterfazAlmac::booRecuperarDatos(runtime::Collection &p_colCamposRecuperar,
                                         runtime::Collection &, runtime::Collection &,
                                         runtime::Collection &, runtime::Collection &x_colValores)
{
    return platform::failure::guarded(QStringLiteral("Recuperar Datos"), false, [&] {
        const int n = p_colCamposRecuperar.count();
        const QString fichero = n == 1   ? m_strFicheroObjetos
                                : n >= 2 ? m_strFicheroPropiedades
                                         : QString();
        const QStringList lineas = FuncBrekovar::colLeerLineas(fichero);
        for (const QString &linea : lineas) {
            if (FuncBrekovar::booLineaEnBlanco(linea))
                continue;
            auto fila = runtime::newCollection();
            const bool correcto =
                FuncBrekovar::booDescomponerLinea(linea, *fila, QStringLiteral("|"), int16_t(n));
            // Added before the result is checked, so a line that fails stops the read but its row,
            // like the earlier ones, is already in x_colValores.
            x_colValores.add(fila);
            if (!correcto)
                return false;
        }
        return true;
    });
}

} // namespace printservices
