/*
 * Centres a window and writes the captions of one screen onto its controls. booInicializarPantalla
 * first calls centrarVentana when asked, then walks the rows in Controles, finds the control each
 * row names through B_Controles and gives it the text of the chosen language. Every row is handled
 * on its own, so a failure is shown and remembered in the result while the remaining rows still
 * get their captions.
 */
#include "screens/clsDefinicionPantalla.h"

#include "platform/FailureBox.h"
#include "runtime/Strings.h"
#include "screens/B_Controles.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace screens {

namespace {

// Rows are read by 1-based position, so i must match the column order with which the definitions
// were loaded.
QString texto(runtime::Collection &fila, int i)
{
    return fila.item(i).toString();
}

} // namespace

// Centres a window on its screen.
void centrarVentana(QWidget *ventana)
{
    QScreen *pantalla = ventana->screen() ? ventana->screen() : QGuiApplication::primaryScreen();
    if (!pantalla)
        return;
    // Uses the full screen rectangle, and adds its left and top because a second monitor need not
    // start at 0. With left 1920, width 1280 and a window 800 wide, x is 1920 + 240 = 2160.
    const QRect area = pantalla->geometry();
    ventana->move(area.left() + (area.width() - ventana->frameGeometry().width()) / 2,
                  area.top() + (area.height() - ventana->frameGeometry().height()) / 2);
}

bool clsDefinicionPantalla::booInicializarPantalla(QWidget *p_Form, const QString &p_strIdioma,
                                                   bool p_booCentrar)
{
    const QString titulo = QStringLiteral("Inicializar Pantalla");
    // Turns false on any caught exception and never back to true, so one failed row is enough for
    // a false result.
    bool correcto = true;
    try {
        if (p_booCentrar)
            centrarVentana(p_Form);
    } catch (const std::exception &e) {
        platform::failure::show(titulo, e);
        correcto = false;
    }
    for (const runtime::Variant &v : *Controles) {
        try {
            runtime::Collection &fila = *v.toCollection();
            const QString control = texto(fila, 2);
            const int32_t indice = runtime::Variant(runtime::val(texto(fila, 3))).toLong();
            const QString tipo = texto(fila, 6);
            // Position 5 holds the Basque text and 4 the Spanish one. The comparison is
            // case-sensitive, so "e" gets Spanish.
            const QString caption =
                p_strIdioma == QLatin1String("E") ? texto(fila, 5) : texto(fila, 4);
            QObject *c = nullptr;
            // A row whose control is not assigned is skipped without making the result false.
            if (!B_Controles::booAsignarControl(p_Form, control, indice, tipo, c))
                continue;
            B_Controles::AsignarDescripcion(c, tipo, caption);
        } catch (const std::exception &e) {
            platform::failure::show(titulo, e);
            correcto = false;
        }
    }
    return correcto;
}

} // namespace screens
