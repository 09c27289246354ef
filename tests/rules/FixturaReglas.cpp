/*
 * Builds the test data in memory, so the rules run without a database. gestorPrueba creates an
 * AlmacenReglas, whose constructor stores definition rows through fila, and loads an object
 * manager that reads them back. instancia then asks that manager for an object and sets its
 * properties from texts, while listasPrueba supplies the code lists used for lookups. resumen
 * turns the resulting error records into short texts for comparison.
 */
#include "FixturaReglas.h"

#include "runtime/Strings.h"

namespace pruebas {

using runtime::Collection;
using runtime::CollectionPtr;
using runtime::Variant;

namespace {
// The position of a name here is the position of its cell in each stored row: fila writes cells in
// this order and booRecuperarDatos finds them with indexOf. A new name without a branch in fila
// gets the text "0".
const QStringList kColumnas = {
    "OBJETO",    "ORDEN",    "CAMPO",   "DES_CAS",  "DES_EUS", "TIPO",       "OBLIGATORIO",
    "VAL_DEF",   "NUM",      "TAG",     "CONTADOR", "PARTIDA", "SUBPARTIDA", "TIPO_DATO",
    "DECIMALES", "TIPO_EXT", "LON_EXT", "TIPO_SAL", "LON_SAL", "ADMITE_NEG", "CONTADOR_ALTERNATIVO",
    "MODALIDAD"};
}

void AlmacenReglas::fila(const QString &objeto, const QString &campo, const QString &tipo,
                         const QString &obligatorio, const QString &num, const QString &tipoDato)
{
    QStringList celdas;
    for (const QString &columna : kColumnas) {
        // ORDEN runs on across objects instead of restarting: DECLARANTE takes 1 to 14, so
        // EJERCICIO, the first row of DEC110, gets 15.
        if (columna == "OBJETO")
            celdas << objeto;
        else if (columna == "ORDEN")
            celdas << QString::number(m_filas.size() + 1);
        else if (columna == "CAMPO")
            celdas << campo;
        else if (columna == "DES_CAS" || columna == "DES_EUS")
            celdas << campo.toLower();
        else if (columna == "TIPO")
            celdas << tipo;
        else if (columna == "OBLIGATORIO")
            celdas << obligatorio;
        else if (columna == "NUM")
            celdas << num;
        else if (columna == "TIPO_DATO")
            celdas << tipoDato;
        else if (columna == "VAL_DEF" || columna == "TAG" || columna == "SUBPARTIDA" ||
                 columna == "TIPO_EXT" || columna == "TIPO_SAL" || columna == "ADMITE_NEG" ||
                 columna == "MODALIDAD")
            celdas << QString();
        else
            celdas << QStringLiteral("0");
    }
    m_filas.push_back(celdas);
}

// Serves only a request for the single table OBJETOS and ignores the third and fourth arguments.
// Rows are appended to p_Datos with their cells in the order of p_Campos. Each requested name must
// be in kColumnas, because indexOf gives -1 for others.
bool AlmacenReglas::booRecuperarDatos(Collection &p_Campos, Collection &p_Tablas, Collection &,
                                      Collection &, Collection &p_Datos)
{
    if (p_Tablas.count() != 1 || p_Tablas.item(1).toString() != "OBJETOS")
        return false;
    QStringList campos;
    for (const Variant &c : p_Campos)
        campos << c.toString();
    QStringList vistos;
    for (const QStringList &celdas : m_filas) {
        const CollectionPtr fila = runtime::newCollection();
        for (const QString &campo : campos)
            fila->add(celdas[kColumnas.indexOf(campo)]);
        // A single column is asked for the object names: one row per name.
        if (campos.size() == 1) {
            // Names keep the order of their first appearance: asking for OBJETO alone gives three
            // rows, DECLARANTE, DEC110 and DEC_MAL.
            if (vistos.contains(fila->item(1).toString()))
                continue;
            vistos << fila->item(1).toString();
        }
        p_Datos.add(fila);
    }
    return true;
}

std::shared_ptr<objects::clsgestorObjetos> gestorPrueba()
{
    // The store is destroyed on return, so the manager can read it only during the load.
    AlmacenReglas almacen;
    auto gestor = std::make_shared<objects::clsgestorObjetos>();
    gestor->booCargarGestorObjetos(almacen);
    return gestor;
}

CollectionPtr entrada(const QString &codigo, const QString &cas, const QString &eus)
{
    const CollectionPtr e = runtime::newCollection();
    e->add(codigo, "CODIGO");
    e->add(cas, "DES_CAS");
    e->add(eus, "DES_EUS");
    return e;
}

CollectionPtr listasPrueba()
{
    const CollectionPtr provincias = runtime::newCollection();
    // Key and code carry the same number, K_48 with code 48, and the keys have no gaps, which a
    // search from K_1 up to K_ plus the count depends on.
    for (int n = 1; n <= 48; ++n) {
        QString cas = QStringLiteral("Provincia %1").arg(n);
        QString eus = QStringLiteral("Probintzia %1").arg(n);
        if (n == 1) {
            cas = QStringLiteral("Álava");
            eus = QStringLiteral("Araba");
        } else if (n == 20) {
            cas = eus = QStringLiteral("Gipuzkoa");
        } else if (n == 48) {
            cas = eus = QStringLiteral("Bizkaia");
        }
        provincias->add(entrada(QString::number(n), cas, eus), QStringLiteral("K_%1").arg(n));
    }

    const CollectionPtr siglas = runtime::newCollection();
    siglas->add(entrada("CL", "CALLE", "KALEA"), "K_CL");
    siglas->add(entrada("AV", "AVENIDA", "ETORBIDEA"), "K_AV");
    // Present in the list yet without a Spanish text, for the case where finding the key is not
    // enough.
    siglas->add(entrada("XX", "", "XX"), "K_XX");

    const CollectionPtr secciones = runtime::newCollection();
    secciones->add(entrada("0", "Sin actividad", "Jarduerarik gabe"), "K_0");
    secciones->add(entrada("1", "Empresariales", "Enpresa"), "K_1");
    secciones->add(entrada("2", "Profesionales", "Lanbide"), "K_2");
    secciones->add(entrada("3", "Artísticas", "Arte"), "K_3");
    secciones->add(entrada("4", "Otras", "Besteak"), "K_4");

    // Only list 1 holds 00000, and no list is built for section 4; the epigraph tests count on
    // both.
    const CollectionPtr epigrafes1 = runtime::newCollection();
    epigrafes1->add(entrada("00000", "Sin epígrafe", "Epigraferik gabe"), "K_00000");
    epigrafes1->add(entrada("6151", "Comercio", "Merkataritza"), "K_6151");
    epigrafes1->add(entrada("6591", "Comercio menor", "Txikizkako"), "K_6591");
    const CollectionPtr epigrafes2 = runtime::newCollection();
    epigrafes2->add(entrada("7231", "Abogados", "Abokatuak"), "K_7231");
    const CollectionPtr epigrafes3 = runtime::newCollection();
    epigrafes3->add(entrada("0011", "Pintores", "Margolariak"), "K_0011");

    const CollectionPtr errores = runtime::newCollection();
    for (int codigo : {1, 3, 7, 9, 13, 14, 15, 16, 17, 18, 19, 100, 101, 102, 103, 104, 105, 106})
        errores->add(entrada(QString::number(codigo), QStringLiteral("Error número %1").arg(codigo),
                             QStringLiteral("%1. akatsa").arg(codigo)),
                     QStringLiteral("K_%1").arg(codigo));

    const CollectionPtr listas = runtime::newCollection();
    listas->add(provincias, "PROVINCIAS");
    listas->add(siglas, "SIGLAS");
    listas->add(secciones, "SECCIONES");
    listas->add(epigrafes1, "LISTA_EPIGRAFES_1");
    listas->add(epigrafes2, "LISTA_EPIGRAFES_2");
    listas->add(epigrafes3, "LISTA_EPIGRAFES_3");
    listas->add(errores, "ERRORES");
    return listas;
}

runtime::Currency moneda(const QString &texto)
{
    runtime::Currency c;
    runtime::Currency::parse(texto, c);
    return c;
}

CollectionPtr instancia(const objects::clsgestorObjetos &gestor, const QString &objeto,
                        const QStringList &valores)
{
    const CollectionPtr inst = runtime::newCollection();
    gestor.booCrearObjeto(objeto, *inst);
    for (const QString &asignacion : valores) {
        // The text is split at its first equals sign: "PARTIDA37=49.99" gives PARTIDA37 and 49.99,
        // and "DC=" gives an empty value to assign over the default.
        const int igual = asignacion.indexOf('=');
        const QString propiedad = asignacion.left(igual);
        const QString valor = asignacion.mid(igual + 1);
        // The value is converted to the property's memory type before it is assigned. For LNG, a
        // text that is no whole number becomes 0, as toInt returns 0 on failure.
        const QString tipo = gestor.strTipoMemoria(objeto, propiedad);
        if (tipo == "LNG")
            gestor.AsignarValor(objeto, propiedad, Variant(valor.toInt()), *inst);
        else if (tipo == "CUR")
            gestor.AsignarValor(objeto, propiedad, Variant(moneda(valor)), *inst);
        else
            gestor.AsignarValor(objeto, propiedad, Variant(valor), *inst);
    }
    return inst;
}

// Every item must be a record with the keys COD and CMP1; one with COD 3 and CMP1 NOMBRE becomes
// "3:NOMBRE".
QStringList resumen(const Collection &errores)
{
    QStringList out;
    for (const Variant &v : errores) {
        const CollectionPtr r = v.toCollection();
        out << r->item("COD").toString() + ":" + r->item("CMP1").toString();
    }
    return out;
}

} // namespace pruebas
