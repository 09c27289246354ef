/*
 * Moves values between the controls of a screen and the collections that hold the object
 * instances, driven by the rows of Controles. booTransferencia walks those rows for every mode: it
 * settles the format of a row, finds its control when the mode works on one, and then prepares it,
 * fills it, reads it back or renders a text. The short methods fix the mode and drop the outputs
 * they do not need. MEM_GRID adds a quicker way: the first row of a grid leaves its formats in the
 * caller's FormatosGrid, and later rows convert straight from them while bindings, manager and
 * definitions stay the same. A binding that throws is reported and the walk goes on with the next
 * one.
 */
#include "screens/clsInterfazPantalla.h"

#include "common/FuncConversionYColecciones.h"
#include "objects/clsgestorObjetos.h"
#include "platform/FailureBox.h"
#include "platform/MessageService.h"
#include "runtime/Strings.h"
#include "screens/B_Controles.h"
#include "screens/clsFormato.h"
#include "screens/clsGestorPantallas.h"

#include <QWidget>

namespace screens {

using runtime::Collection;
using Modo = clsInterfazPantalla::ModoTransferencia;
using runtime::Variant;
namespace conv = common::FuncConversionYColecciones;

namespace {

// The control's index in its array as Val reads the cell; an empty cell or a few digits
// with or without a minus sign (every one the definitions hold, -1 for a single control)
// without the conversion.
int32_t indiceControl(const QString &p_strCelda)
{
    if (p_strCelda.isEmpty())
        return 0;
    // For "-1" desde is 1 and one digit is checked, but toInt then reads the whole cell, sign
    // included, and gives -1. A lone "-" has no digits and goes to Val.
    const qsizetype desde = p_strCelda.startsWith(QLatin1Char('-')) ? 1 : 0;
    const qsizetype digitos = p_strCelda.size() - desde;
    // Four digits at most keep toInt far from overflow; "12345" takes the conversion below.
    bool soloDigitos = digitos >= 1 && digitos <= 4;
    for (qsizetype i = desde; soloDigitos && i < p_strCelda.size(); ++i)
        soloDigitos = p_strCelda[i] >= QLatin1Char('0') && p_strCelda[i] <= QLatin1Char('9');
    if (soloDigitos)
        return p_strCelda.toInt();
    return Variant(runtime::val(p_strCelda)).toLong();
}

} // namespace

// Returns false when at least one binding failed, though the others are still transferred.
// p_Valores maps an object to its instance, and the instance maps a property to its value. p_Form
// may be null for MEM_GRID and MEM_LIST, which touch no control. The last three pointers are
// optional outputs.
bool clsInterfazPantalla::booTransferencia(QWidget *p_Form, Collection &p_Valores,
                                           objects::clsgestorObjetos &p_GestorObjetos,
                                           ModoTransferencia p_Modo, QString &p_strLinea,
                                           const QString &p_strIdioma,
                                           Collection *p_colValoresListado, QStringList *p_Textos,
                                           FormatosGrid *p_Formatos)
{
    const QString titulo = QStringLiteral("Transferencia");
    bool correcto = true;
    p_strLinea.clear();
    // A flag of its own, since an empty p_strLinea does not mean that no cell was written: the
    // texts "" and "A" must give a tab followed by "A".
    bool primera = true;
    for (const Variant &v : *Controles) {
        QString textoPantalla;
        // The try sits inside the loop so that an exception costs one binding and not the rest of
        // the screen.
        try {
            Collection &fila = *v.toCollection();
            // Positions count from 1: 2 object, 3 property, 4 control, 5 index, 6 control type, 7
            // format name, 8 alignment.
            const QString control = fila.item(4).toString();
            const int32_t indice = indiceControl(fila.item(5).toString());
            const QString objeto = fila.item(2).toString();
            const QString propiedad = fila.item(3).toString();
            const QString tipo = fila.item(6).toString();
            const QString formato = fila.item(7).toString();
            const QString alineacion = fila.item(8).toString();

            clsFormato fto;
            // A named format decides first and the object definitions fill in its zero sizes.
            // Without a name both sizes come from the definitions and the other fields stay as
            // clsFormato sets them.
            if (!formato.isEmpty()) {
                if (GestorPantallas)
                    GestorPantallas->CopiarFormato(formato, fto);
                // Zero counts as not given, so a format with 0 decimals over a property with 2
                // ends up with 2. This has to be settled before the length, which depends on it.
                if (fto.lngDecimales == 0)
                    fto.lngDecimales = p_GestorObjetos.intDecimales(objeto, propiedad);
                if (fto.lngLongitud == 0) {
                    fto.lngLongitud = p_GestorObjetos.lngNumero(objeto, propiedad);
                    // One extra place for a NUMERO with decimals: a lngNumero of 8 with 2 decimals
                    // gives a length of 9, while the digit limit below stays at 8. A length given
                    // by the format itself is left as it is.
                    if (fto.strFormatoGenerico == QLatin1String("NUMERO") && fto.lngDecimales >= 1)
                        fto.lngLongitud += 1;
                }
                fto.lngNumeroMaximoDigitos =
                    fto.strFormatoGenerico == QLatin1String("NUMERO") ||
                            fto.strFormatoGenerico == QLatin1String("IMPORTE")
                        ? p_GestorObjetos.lngNumero(objeto, propiedad)
                        : 0;
            } else {
                fto.lngLongitud = p_GestorObjetos.lngNumero(objeto, propiedad);
                fto.lngDecimales = p_GestorObjetos.intDecimales(objeto, propiedad);
            }

            // Recorded with position 0 and an empty key, so the first use in MEM_GRID looks the
            // property up by name. If the conversion below throws, the entry stays, but the false
            // result keeps MEM_GRID from using the list.
            if (p_Formatos)
                p_Formatos->m_Controles.push_back({objeto, propiedad, fto.lngLongitud,
                                                   fto.lngDecimales, fto.booMostrarCero,
                                                   fto.booSeparadoresMiles, fto.booCerosIZQ,
                                                   fto.booCerosDER, fto.strFormatoGenerico});
            QObject *c = nullptr;
            if (p_Modo != Modo::MEM_GRID && p_Modo != Modo::MEM_LIST &&
                !B_Controles::booAsignarControl(p_Form, control, indice, tipo, c)) {
                correcto = false;
                // Also skips the code after the catch, which does nothing in the three modes that
                // can get here.
                continue;
            }
            switch (p_Modo) {
            case Modo::PAN_INI:
                // Reads nothing from p_Valores, which is why booPAN_INI can pass an empty
                // collection.
                B_Controles::InicializarControl(
                    c, tipo, alineacion, fto.strFormatoGenerico, fto.booSigno, fto.booMayusculas,
                    fto.lngLongitud, p_GestorObjetos.strDescripcion(objeto, propiedad, p_strIdioma),
                    fto.lngDecimales, fto.lngNumeroMaximoDigitos, fto.booCualquierCaracter,
                    fto.booAlfabeticos, fto.booDigitos, fto.booEspacios, fto.strOtrosCaracteres,
                    fto.strProhibidos);
                break;
            case Modo::MEM_PAN:
            case Modo::MEM_GRID:
            case Modo::MEM_LIST: {
                // Screen, grid and list share this conversion, so a value reads the same in all
                // three. Only MEM_PAN delivers it here; the other two wait until after the catch,
                // where a failed binding is handled too.
                const Variant valor = p_Valores.item(objeto).toCollection()->item(propiedad);
                textoPantalla = conv::strMEM_PAN(
                    valor, fto.lngLongitud, fto.lngDecimales, fto.booMostrarCero,
                    fto.strFormatoGenerico == QLatin1String("CODIGO"), fto.booSeparadoresMiles,
                    fto.strFormatoGenerico, fto.booCerosIZQ, fto.booCerosDER);
                if (p_Modo == Modo::MEM_PAN)
                    B_Controles::AsignarValorControl(c, tipo, textoPantalla);
                break;
            }
            case Modo::PAN_MEM: {
                QString texto = B_Controles::strRecuperarValorControl(c, tipo);
                // The memory type of the property decides what the text of the control is
                // converted into before it goes to the instance.
                const Variant valor = conv::varPAN_MEM(
                    texto, p_GestorObjetos.strTipoMemoria(objeto, propiedad), fto.lngLongitud,
                    fto.lngDecimales, fto.strFormatoGenerico, fto.booPuntoComa, fto.booSigno);
                p_GestorObjetos.AsignarValor(objeto, propiedad, valor,
                                             *p_Valores.item(objeto).toCollection());
                break;
            }
            }
        } catch (const std::exception &e) {
            platform::failure::show(titulo, e);
            correcto = false;
            textoPantalla.clear();
        }
        // A failed binding still takes its place in a grid row or a list, empty.
        if (p_Modo == Modo::MEM_GRID && p_Textos) {
            // Cells handed over one by one leave p_strLinea empty.
            p_Textos->append(textoPantalla);
        } else if (p_Modo == Modo::MEM_GRID) {
            // The tab goes before each cell but the first, so "A", "" and "C" give two tabs
            // between A and C and the columns stay aligned.
            if (!primera)
                p_strLinea += QLatin1Char('\t');
            p_strLinea += textoPantalla;
        } else if (p_Modo == Modo::MEM_LIST && p_colValoresListado) {
            p_colValoresListado->add(textoPantalla);
        }
        primera = false;
    }
    return correcto;
}

// The manager parameter is ignored; booTransferencia uses the member GestorPantallas. The line
// comes back even when bindings failed, with their cells empty.
QString clsInterfazPantalla::strMEM_GRID(Collection &p_Valores,
                                         objects::clsgestorObjetos &p_GestorObjetos,
                                         clsGestorPantallas *, const QString &p_strIdioma)
{
    QString linea;
    booTransferencia(nullptr, p_Valores, p_GestorObjetos, Modo::MEM_GRID, linea, p_strIdioma,
                     nullptr);
    return linea;
}

// The caller keeps one p_Formatos for all the rows of a grid. The first call measures, later calls
// reuse the formats, and once these are ruled out the remaining rows go through booTransferencia.
QStringList clsInterfazPantalla::MEM_GRID(Collection &p_Valores,
                                          objects::clsgestorObjetos &p_GestorObjetos,
                                          FormatosGrid &p_Formatos, const QString &p_strIdioma)
{
    FormatosGrid &f = p_Formatos;
    QStringList textos;
    // Bindings or definitions changed meanwhile: the long way from there on.
    if (f.m_booListos &&
        (f.m_Bindings != Controles.get() || f.m_intBindings != Controles->count() ||
         f.m_Pantallas != GestorPantallas || f.m_lngDefiniciones != p_GestorObjetos.lngIdentidad()))
        f.m_booListos = false;
    if (!f.m_booListos) {
        QString linea;
        // m_booProbado is not reset here, so formats that failed or went stale are not worked out
        // a second time.
        if (f.m_booProbado) {
            booTransferencia(nullptr, p_Valores, p_GestorObjetos, Modo::MEM_GRID, linea,
                             p_strIdioma, nullptr, &textos);
            return textos;
        }
        // Set before the transfer, so a first row that fails is not measured again with the next
        // one.
        f.m_booProbado = true;
        f.m_Controles.clear();
        // Counted before and after, because a box can appear without a false result. In that case
        // the next rows must keep running the full path.
        const quint64 cajas = platform::boxesShown();
        const bool correcto = booTransferencia(nullptr, p_Valores, p_GestorObjetos, Modo::MEM_GRID,
                                               linea, p_strIdioma, nullptr, &textos, &f);
        // The size check demands one entry per binding; a row that threw before its entry was
        // added leaves the list short, and the entries would no longer match the columns.
        f.m_booListos = correcto && platform::boxesShown() == cajas &&
                        f.m_Controles.size() == size_t(Controles->count());
        // These four values are what the next call compares to decide whether the formats still
        // hold.
        f.m_Bindings = Controles.get();
        f.m_intBindings = Controles->count();
        f.m_Pantallas = GestorPantallas;
        f.m_lngDefiniciones = p_GestorObjetos.lngIdentidad();
        return textos;
    }
    // The formats kept: each value found (the instance of the last object, its property
    // where it stood in the last instance) and shown as booTransferencia shows it.
    textos.reserve(qsizetype(f.m_Controles.size()));
    // Points into m_Controles, which does not grow during this loop. Neighbouring bindings of one
    // object thus share a single lookup of the instance.
    const QString *objetoAnterior = nullptr;
    runtime::CollectionPtr instancia;
    for (FormatosGrid::Control &c : f.m_Controles) {
        QString textoPantalla;
        try {
            if (!objetoAnterior || *objetoAnterior != c.objeto) {
                // Cleared before the lookup: if that throws, the next binding must search again
                // instead of reading its property from the instance of another object.
                objetoAnterior = nullptr;
                instancia = p_Valores.item(c.objeto).toCollection();
                objetoAnterior = &c.objeto;
            }
            Collection &valores = *instancia;
            const Variant *valor = nullptr;
            // Position 0 means nothing remembered yet, and the upper bound covers an instance with
            // fewer properties than the last one.
            if (c.posicion >= 1 && c.posicion <= valores.count()) {
                const QString &clave = valores.keyAt(c.posicion);
                // Shared storage of equal size proves the same text without reading it; the full
                // comparison runs only when that fails.
                if ((clave.constData() == c.clave.constData() && clave.size() == c.clave.size()) ||
                    clave == c.clave)
                    valor = &valores.item(c.posicion);
            }
            if (!valor) {
                // Found by name and remembered: a property standing third in this row is tried at
                // position 3 in the next. If indexOf gives no position, the next row comes here
                // again.
                valor = &valores.item(c.propiedad);
                c.posicion = valores.indexOf(c.propiedad);
                c.clave = c.posicion > 0 ? valores.keyAt(c.posicion) : QString();
            }
            // These arguments must match those in booTransferencia, or the first row of a grid
            // would look different from the rest.
            textoPantalla = conv::strMEM_PAN(
                *valor, c.lngLongitud, c.lngDecimales, c.booMostrarCero,
                c.strFormatoGenerico == QLatin1String("CODIGO"), c.booSeparadoresMiles,
                c.strFormatoGenerico, c.booCerosIZQ, c.booCerosDER);
        } catch (const std::exception &e) {
            platform::failure::show(QStringLiteral("Transferencia"), e);
            // The empty text keeps its column, and the kept formats stay in use for the next row.
            textoPantalla.clear();
        }
        textos.append(textoPantalla);
    }
    return textos;
}

// With a null p_colValoresListado the values are converted and then dropped. The line and the
// result of the transfer are not passed on.
void clsInterfazPantalla::MEM_LIST(Collection &p_Valores,
                                   objects::clsgestorObjetos &p_GestorObjetos, clsGestorPantallas *,
                                   const QString &p_strIdioma, Collection *p_colValoresListado)
{
    QString linea;
    booTransferencia(nullptr, p_Valores, p_GestorObjetos, Modo::MEM_LIST, linea, p_strIdioma,
                     p_colValoresListado);
}

bool clsInterfazPantalla::booPAN_INI(QWidget *p_Form, objects::clsgestorObjetos &p_GestorObjetos,
                                     const QString &p_strIdioma)
{
    Collection vacio;
    QString linea;
    return booTransferencia(p_Form, vacio, p_GestorObjetos, Modo::PAN_INI, linea, p_strIdioma,
                            nullptr);
}

bool clsInterfazPantalla::booMEM_PAN(QWidget *p_Form, Collection &p_Valores,
                                     objects::clsgestorObjetos &p_GestorObjetos,
                                     const QString &p_strIdioma)
{
    QString linea;
    return booTransferencia(p_Form, p_Valores, p_GestorObjetos, Modo::MEM_PAN, linea, p_strIdioma,
                            nullptr);
}

// p_Valores must already hold an instance for each bound object, as they are looked up and not
// created here. A false result does not undo the bindings already stored.
bool clsInterfazPantalla::booPAN_MEM(QWidget *p_Form, Collection &p_Valores,
                                     objects::clsgestorObjetos &p_GestorObjetos,
                                     const QString &p_strIdioma)
{
    QString linea;
    return booTransferencia(p_Form, p_Valores, p_GestorObjetos, Modo::PAN_MEM, linea, p_strIdioma,
                            nullptr);
}

bool clsInterfazPantalla::booObtenerControl(QWidget *p_Form, const QString &p_strObjeto,
                                            const QString &p_strPropiedad, QObject *&p_Control)
{
    // Nulled before the guarded part, so a key that cannot be looked up does not leave an old
    // pointer with the caller.
    p_Control = nullptr;
    return platform::failure::guarded(QStringLiteral("Obtener Control"), false, [&] {
        // Rebuilds the key of the row: " cliente " and "nombre" give "CLIENTE_NOMBRE".
        const QString clave = runtime::uCase(runtime::trim(p_strObjeto)) + QLatin1Char('_') +
                              runtime::uCase(runtime::trim(p_strPropiedad));
        Collection &fila = *Controles->item(clave).toCollection();
        return B_Controles::booAsignarControl(
            p_Form, fila.item(4).toString(),
            Variant(runtime::val(fila.item(5).toString())).toLong(), fila.item(6).toString(),
            p_Control);
    });
}

} // namespace screens
