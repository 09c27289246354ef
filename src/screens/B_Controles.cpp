/*
 * Reads and writes a form's controls by property name, picking the property from a control kind
 * given as text. booAsignarControl finds the object that the other functions take as p_Control;
 * they go through ctl::leer and ctl::escribir inside step, so a failure is caught there and the
 * function still runs to its end. Values travel as text: a list entry as its item data, a tick or
 * choice as "S" or "N". A kind that a function cannot treat ends in a message box, except in
 * InicializarControl, which then sets just the tool tip.
 */
#include "screens/B_Controles.h"

#include "common/Controles.h"
#include "platform/FailureBox.h"
#include "platform/MessageService.h"
#include "runtime/Error.h"
#include "runtime/Strings.h"

#include <QStringList>
#include <QWidget>

namespace screens::B_Controles {

namespace ctl = common::controles;
using runtime::Variant;

namespace {

using platform::failure::step;

// Makes comparisons blind to case and outer blanks: " textbox " becomes "TEXTBOX". Besides the
// kinds it serves the "S"/"N" values and the alignment codes.
QString clase(const QString &tipo)
{
    return runtime::uCase(runtime::trim(tipo));
}

bool esUno(const QString &k, std::initializer_list<const char *> tipos)
{
    for (const char *t : tipos)
        if (k == QLatin1String(t))
            return true;
    return false;
}

} // namespace

bool booAsignarControl(QWidget *p_Form, const QString &p_strControl, int32_t p_lngIndice,
                       const QString &p_strTipoControl, QObject *&p_Control)
{
    // Cleared before anything can fail, so a false result leaves the caller with null and not with
    // the control of an earlier call.
    p_Control = nullptr;
    return step(QStringLiteral("Asignar control"), [&] {
        // The kind is compared as given, without clase: "form" would go to the search by name. For
        // the window itself the name and the index are ignored.
        if (p_strTipoControl == QLatin1String("FORM")) {
            if (!p_Form)
                runtime::raise(runtime::err::ObjectNotSet);
            p_Control = p_Form;
        } else {
            p_Control = ctl::buscar(p_Form, p_strControl, p_lngIndice);
        }
    });
}

void AsignarDescripcion(QObject *p_Control, const QString &p_strTipoControl,
                        const QString &p_strDescripcion)
{
    const QString titulo = QStringLiteral("Control: Asignar Descripción");
    QString k;
    // If this step fails, k stays empty and the last branch reports the kind.
    step(titulo, [&] { k = clase(p_strTipoControl); });
    if (esUno(k, {"LABEL", "CHECK", "OPTION", "FORM", "BOTON", "FRAME", "MENU"})) {
        step(titulo,
             [&] { ctl::escribir(p_Control, QStringLiteral("Caption"), p_strDescripcion); });
    } else if (esUno(k, {"TEXTBOX", "CUSTOM_TEXTBOX", "CUSTOM_SINO", "COMBO"})) {
    } else {
        // The name is read for the message alone. If reading it fails, the message still appears,
        // with an empty name.
        QString nombre;
        step(titulo, [&] { nombre = ctl::leer(p_Control, QStringLiteral("Name")).toString(); });
        platform::failure::show(QStringLiteral("Asignar Descripcion"),
                                QStringLiteral("No se encuentra el tipo de control '") +
                                    p_strTipoControl + QStringLiteral("' del control '") + nombre +
                                    QLatin1Char('\''));
    }
}

QString strRecuperarValorControl(QObject *p_Control, const QString &p_strTipoControl)
{
    const QString titulo = QStringLiteral("Control: Recuperar valor");
    // Stays empty when a read fails, so the result alone does not tell a failure from a blank
    // control.
    QString r;
    QString k;
    step(titulo, [&] { k = clase(p_strTipoControl); });
    if (k == QLatin1String("COMBO")) {
        step(titulo, [&] {
            // An index of -1 means no selection and gives an empty string. With item data 12 and
            // 45 and ListIndex 1 the result is "45", not the text on show.
            const int i = ctl::leer(p_Control, QStringLiteral("ListIndex")).toLong();
            r = i > -1 ? QString::number(ctl::itemData(p_Control, i)) : QString();
        });
    } else if (esUno(k, {"TEXTBOX", "CUSTOM_TEXTBOX", "CUSTOM_SINO"})) {
        step(titulo,
             [&] { r = runtime::trim(ctl::leer(p_Control, QStringLiteral("Text")).toString()); });
    } else if (k == QLatin1String("CHECK")) {
        step(titulo, [&] {
            // Only 1 counts as ticked; 0 and any other number give "N".
            r = ctl::leer(p_Control, QStringLiteral("Value")).toLong() == 1 ? QStringLiteral("S")
                                                                            : QStringLiteral("N");
        });
    } else if (k == QLatin1String("OPTION")) {
        step(titulo, [&] {
            r = ctl::leer(p_Control, QStringLiteral("Value")).toBool() ? QStringLiteral("S")
                                                                       : QStringLiteral("N");
        });
    } else if (k == QLatin1String("LABEL")) {
        step(titulo, [&] {
            r = runtime::trim(ctl::leer(p_Control, QStringLiteral("Caption")).toString());
        });
    } else {
        platform::failure::show(QStringLiteral("Recuperar Valor"),
                                QStringLiteral("Tipo de control no tratable: '") +
                                    p_strTipoControl + QLatin1Char('\''));
        r.clear();
    }
    return r;
}

void AsignarValorControl(QObject *p_Control, const QString &p_strTipoControl,
                         const QString &p_strValor)
{
    const QString titulo = QStringLiteral("Control: Asignar Valor");
    QString k;
    step(titulo, [&] { k = clase(p_strTipoControl); });
    if (k == QLatin1String("COMBO")) {
        step(titulo, [&] {
            // Blank or non-numeric text leaves the present selection alone and does not clear it.
            if (runtime::trim(p_strValor).isEmpty() || !runtime::isNumeric(Variant(p_strValor)))
                return;
            // The code sought is a 16-bit integer, so item data outside -32768 to 32767 cannot
            // match.
            const int16_t buscado = Variant(p_strValor).toInteger();
            const int n = ctl::leer(p_Control, QStringLiteral("ListCount")).toLong();
            // The first match wins: for "7" over item data 3, 7, 7 ListIndex becomes 1. Without a
            // match the selection stays.
            for (int i = 0; i < n; ++i)
                if (ctl::itemData(p_Control, i) == buscado) {
                    ctl::escribir(p_Control, QStringLiteral("ListIndex"), Variant(i));
                    break;
                }
        });
    } else if (esUno(k, {"TEXTBOX", "CUSTOM_TEXTBOX", "CUSTOM_SINO"})) {
        step(titulo,
             [&] { ctl::escribir(p_Control, QStringLiteral("Text"), Variant(p_strValor)); });
    } else if (k == QLatin1String("CHECK")) {
        step(titulo, [&] {
            // Ticking needs an "S", in either case and with or without blanks around it; empty
            // text unticks.
            ctl::escribir(p_Control, QStringLiteral("Value"),
                          Variant(clase(p_strValor) == QLatin1String("S") ? 1 : 0));
        });
    } else if (k == QLatin1String("OPTION")) {
        step(titulo, [&] {
            // The opposite default to CHECK: anything but "N" selects, empty text included.
            ctl::escribir(p_Control, QStringLiteral("Value"),
                          Variant(clase(p_strValor) != QLatin1String("N")));
        });
    } else if (k == QLatin1String("LABEL")) {
        step(titulo,
             [&] { ctl::escribir(p_Control, QStringLiteral("Caption"), Variant(p_strValor)); });
    } else {
        platform::failure::show(QStringLiteral("Asignar Valor"),
                                QStringLiteral("Tipo de control no tratable: '") +
                                    p_strTipoControl + QLatin1Char('\''));
    }
}

void InicializarControl(QObject *p_Control, const QString &p_strTipoControl,
                        const QString &p_strAlineacion, const QString &p_strFormatoGenerico,
                        bool p_booSigno, bool p_booMayusculas, int32_t p_lngLongitud,
                        const QString &p_strToolTip, int32_t p_lngDecimales,
                        int32_t p_lngNumeroMaximoDigitos, bool p_booCualquierCaracter,
                        bool p_booAlfabeticos, bool p_booDigitos, bool p_booEspacios,
                        const QString &p_strOtrosCaracteres, const QString &p_strProhibidos)
{
    const QString titulo = QStringLiteral("Inicializar Control");
    // Compared as given, with no pass through clase: "textbox" matches none of the tests below and
    // gets ToolTipText alone.
    const QString &k = p_strTipoControl;
    const bool texto = k == QLatin1String("TEXTBOX");
    const bool propio = k == QLatin1String("CUSTOM_TEXTBOX");
    // One step for each property, so one that the control refuses does not keep the later ones
    // from being set.
    auto poner = [&](const char *propiedad, const Variant &v) {
        step(titulo, [&] { ctl::escribir(p_Control, QLatin1String(propiedad), v); });
    };
    if (texto)
        poner("MaxLength", Variant(int(p_lngLongitud)));
    else if (propio)
        poner("lngMaxLength", Variant(int(p_lngLongitud)));
    int alineacion = 0;
    step(titulo, [&] {
        const QString a = clase(p_strAlineacion);
        alineacion = a == QLatin1String("DER") ? 1 : a == QLatin1String("CEN") ? 2 : 0;
    });
    if (propio) {
        poner("strFormato", Variant(p_strFormatoGenerico));
        poner("booSigno", Variant(p_booSigno));
        poner("booMayusculas", Variant(p_booMayusculas));
        poner("lngDecimales", Variant(int(p_lngDecimales)));
        poner("lngNumeroMaximoDigitos", Variant(int(p_lngNumeroMaximoDigitos)));
    }
    if (propio || k == QLatin1String("CUSTOM_SINO"))
        poner("strToolTipText", Variant(p_strToolTip));
    else
        poner("ToolTipText", Variant(p_strToolTip));
    // Only the two text box kinds receive the alignment: 1 for "DER", 2 for "CEN", 0 for
    // everything else.
    if (propio)
        poner("intAlineacion", Variant(alineacion));
    else if (texto)
        poner("Alignment", Variant(alineacion));
    if (propio) {
        poner("booCualquierCaracter", Variant(p_booCualquierCaracter));
        poner("booAlfabeticos", Variant(p_booAlfabeticos));
        poner("booDigitos", Variant(p_booDigitos));
        poner("booEspacios", Variant(p_booEspacios));
        poner("strOtrosCaracteres", Variant(p_strOtrosCaracteres));
        poner("strProhibidos", Variant(p_strProhibidos));
    }
}

} // namespace screens::B_Controles
