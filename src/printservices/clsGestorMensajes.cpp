/*
 * Loads the message table from a "|"-separated file and looks texts up by code, type and language.
 * The file name has to be set before booCargarTabla, and the table loaded before strMensaje is of
 * use.
 */
#include "printservices/clsGestorMensajes.h"

#include "platform/FailureBox.h"
#include "printservices/FuncBrekovar.h"
#include "runtime/Error.h"
#include "runtime/Strings.h"

namespace printservices {

using runtime::trim;
using runtime::uCase;

bool clsGestorMensajes::booCargarTabla()
{
    const QString titulo = QStringLiteral("Cargar Tabla");
    QStringList lineas;
    try {
        lineas = FuncBrekovar::colLeerLineas(m_strFicheroMensajes);
    } catch (const std::exception &e) {
        platform::failure::show(titulo, e);
        return false;
    }
    static const char *const campos[] = {"CODIGO", "TIPO", "DES_CAS", "DES_EUS"};
    for (const QString &linea : lineas) {
        if (FuncBrekovar::booLineaEnBlanco(linea))
            continue;
        // Exactly four fields are required. A fifth ends the load without a box, while "A|GRV"
        // shows two boxes, one for each missing field. Entries added from earlier lines are not
        // taken out again.
        const QStringList partes = linea.split(QLatin1Char('|'));
        if (partes.size() > 4)
            return false;
        if (partes.size() < 4) {
            // Each missing field is its own failure.
            for (qsizetype i = partes.size(); i < 4; ++i)
                platform::failure::show(titulo, runtime::Error(runtime::err::SubscriptOutOfRange));
            return false;
        }
        auto entrada = runtime::newCollection();
        for (int i = 0; i < 4; ++i)
            entrada->add(partes[i], QString::fromLatin1(campos[i]));
        if (!m_objTabla.booAgregarMensaje(partes[0], partes[1], entrada))
            return false;
    }
    return true;
}

QString clsGestorMensajes::strMensaje(const QString &p_strCodigo, const QString &p_strTipo,
                                      const QString &p_strIdioma)
{
    // The language is reduced to the two values the lookup uses: " e " becomes "E", while an empty
    // text or "X" becomes "C".
    QString idioma = uCase(trim(p_strIdioma));
    if (idioma != QLatin1String("E"))
        idioma = QStringLiteral("C");
    return trim(m_objTabla.strMensaje(uCase(trim(p_strCodigo)), uCase(trim(p_strTipo)), idioma));
}

} // namespace printservices
