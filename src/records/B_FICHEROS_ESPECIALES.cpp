/*
 * Joins a collection into one line such as {a},{b} and splits such a line back into a collection.
 * The reader walks the text once with three states: before an item, inside it, and after it until
 * the next comma. Items come back as text.
 */
#include "records/B_FICHEROS_ESPECIALES.h"

#include "platform/FailureBox.h"
#include "runtime/Strings.h"

namespace records::B_FICHEROS_ESPECIALES {

QString strComponerRegistroLlaves(const runtime::Collection &p_Datos)
{
    return platform::failure::guarded(QStringLiteral("Componer Registro"), QString(), [&] {
        QString registro;
        // Items count from 1, so the comma goes in before each item but the first.
        for (int i = 1; i <= p_Datos.count(); ++i) {
            if (i > 1)
                registro += QLatin1Char(',');
            registro +=
                QLatin1Char('{') + runtime::trim(p_Datos.item(i).toString()) + QLatin1Char('}');
        }
        return registro;
    });
}

bool booDescomponerRegistroLlaves(const QString &p_strRegistro, runtime::Collection &p_Datos)
{
    return platform::failure::guarded(QStringLiteral("Descomponer Registro"), false, [&] {
        p_Datos.clear();
        enum { Fuera, Dentro, Despues } estado = Fuera;
        QString item;
        for (QChar c : p_strRegistro) {
            switch (estado) {
            case Fuera:
                if (c == QLatin1Char('{')) {
                    item.clear();
                    estado = Dentro;
                }
                break;
            case Dentro:
                if (c == QLatin1Char('}')) {
                    p_Datos.add(runtime::trim(item));
                    estado = Despues;
                } else {
                    item += c;
                }
                break;
            // Until a comma arrives even a new brace is ignored: "{a}{b},{c}" gives a and c.
            case Despues:
                if (c == QLatin1Char(','))
                    estado = Fuera;
                break;
            }
        }
        return true;
    });
}

} // namespace records::B_FICHEROS_ESPECIALES
