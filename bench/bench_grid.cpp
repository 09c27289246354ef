// Filling the declarants list ("LISTA_DECLARANTES" with "LST01_ITEM") with 10,000 rows
// through the grid controller (real SQL builder, object manager, bindings and database
// interface) against a bare loop filling a QTableWidget with the same texts. Run by hand:
//   QT_QPA_PLATFORM=offscreen build/bench/bench_grid
#include "../tests/platform/db/DbFixture.h"
#include "database/clsInterfazAlmacDAO36.h"
#include "objects/clsgestorObjetos.h"
#include "platform/MessageService.h"
#include "screens/FlexGrid.h"
#include "screens/clsControladorGrid.h"
#include "screens/clsGestorPantallas.h"
#include "sql/clsGestorConexSQL.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTableWidget>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr int kFilas = 10000;
constexpr int kVueltas = 3;

QString q(const QString &s) { return QLatin1Char('\'') + s + QLatin1Char('\''); }

QString objeto(int orden, const char *prop, const char *des, const char *tipo, int num, int dec)
{
    return QStringLiteral("('LST01_ITEM','%1','%2','%3','%3','%4','N','','%5','','0','0','','TEXTO','%6','','0','','0','S','0','')")
        .arg(orden)
        .arg(QLatin1String(prop), QLatin1String(des), QLatin1String(tipo))
        .arg(num)
        .arg(dec);
}

QString definiciones()
{
    QString s = QStringLiteral(
        "CREATE TABLE OBJETOS (OBJETO,ORDEN,CAMPO,DES_CAS,DES_EUS,TIPO,OBLIGATORIO,VAL_DEF,NUM,TAG,CONTADOR,"
        "PARTIDA,SUBPARTIDA,TIPO_DATO,DECIMALES,TIPO_EXT,LON_EXT,TIPO_SAL,LON_SAL,ADMITE_NEG,"
        "CONTADOR_ALTERNATIVO,MODALIDAD);\nINSERT INTO OBJETOS VALUES ");
    s += QStringList{objeto(1, "NIF", "NIF", "STR", 9, 0), objeto(2, "NOMBRE", "Nombre", "STR", 40, 0),
                     objeto(3, "MUNICIPIO", "Municipio", "STR", 30, 0), objeto(4, "IMPORTE", "Importe", "CUR", 12, 2),
                     objeto(5, "ORDEN", "Orden", "LNG", 5, 0)}
             .join(QLatin1Char(','));
    s += QStringLiteral(
        ";\nCREATE TABLE INTERFACES_BAS (CONEXION,TABLA,CAMPO,CLAVE,OBJETO,PROPIEDAD,TIPO_BAS);\n"
        "INSERT INTO INTERFACES_BAS VALUES "
        "('LISTA_DECLARANTES','DECLARANTES','C010_NIF','S','LST01_ITEM','NIF','TXT'),"
        "('LISTA_DECLARANTES','DECLARANTES','C020_NOMBRE','','LST01_ITEM','NOMBRE','TXT'),"
        "('LISTA_DECLARANTES','DECLARANTES','C030_MUNICIPIO','','LST01_ITEM','MUNICIPIO','TXT'),"
        "('LISTA_DECLARANTES','DECLARANTES','C040_IMPORTE','','LST01_ITEM','IMPORTE','NUM'),"
        "('LISTA_DECLARANTES','DECLARANTES','C050_ORDEN','','LST01_ITEM','ORDEN','NUM');\n"
        "CREATE TABLE INTERFACES_PAN_FORMATOS (FORMATO,FORMATO_GENERICO,SEPARADORES_MILES,SIGNO,LONGITUD,"
        "DECIMALES,CEROS_IZQUIERDA,CEROS_DERECHA,MAYUSCULAS,MOSTRAR_CERO,PUNTO_COMA,CUALQUIER_CARACTER,"
        "ALFABETICOS,DIGITOS,ESPACIOS,OTROS_CARACTERES,PROHIBIDOS);\n"
        "INSERT INTO INTERFACES_PAN_FORMATOS VALUES ('IMPORTE','IMPORTE','S','N','15','','','','','N','S','','','','','','');\n"
        "CREATE TABLE INTERFACES_PAN (PANTALLA,OBJETO,PROPIEDAD,CONTROL,INDICE,TIPOCONTROL,FORMATO,ALINEACION);\n"
        "INSERT INTO INTERFACES_PAN VALUES "
        "('LST01_ITEM','LST01_ITEM','NIF','c1','','TEXTBOX','',''),"
        "('LST01_ITEM','LST01_ITEM','NOMBRE','c2','','TEXTBOX','',''),"
        "('LST01_ITEM','LST01_ITEM','MUNICIPIO','c3','','TEXTBOX','',''),"
        "('LST01_ITEM','LST01_ITEM','IMPORTE','c4','','TEXTBOX','IMPORTE',''),"
        "('LST01_ITEM','LST01_ITEM','ORDEN','c5','','TEXTBOX','','');\n"
        "CREATE TABLE DEFINICIONES_PAN (PANTALLA,CONTROL,INDICE,DES_CAS,DES_EUS,TIPOCONTROL);\n");
    return s;
}

QString datos()
{
    QString s = QStringLiteral("CREATE TABLE DECLARANTES (C010_NIF TEXT PRIMARY KEY, C020_NOMBRE TEXT, "
                               "C030_MUNICIPIO TEXT, C040_IMPORTE NUMERIC, C050_ORDEN INTEGER);\nBEGIN;\n");
    for (int i = 1; i <= kFilas; ++i)
        s += QStringLiteral("INSERT INTO DECLARANTES VALUES (%1,%2,%3,%4,%5);\n")
                 .arg(q(QStringLiteral("%1A").arg(i, 8, 10, QLatin1Char('0'))),
                      q(QStringLiteral("Declarante número %1 de la lista").arg(kFilas - i)),
                      q(QStringLiteral("Municipio %1").arg(i % 250)), QString::number(i * 12.34, 'f', 2),
                      QString::number(i % 100));
    return s + QStringLiteral("COMMIT;\n");
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    platform::ScopedMessageRecorder mensajes;
    QTemporaryDir dir;
    const QString def = dir.filePath(QStringLiteral("QZ110_BDL.MDB"));
    const QString dat = dir.filePath(QStringLiteral("datos.mdb"));
    QString error;
    if (!dbtest::buildDatabase(def, definiciones(), &error) || !dbtest::buildDatabase(dat, datos(), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    database::clsInterfazAlmacDAO36 definicion, datosBD;
    objects::clsgestorObjetos objetos;
    sql::clsGestorConexSQL conexiones;
    screens::clsGestorPantallas pantallas;
    if (!definicion.booConectar(def, false, true) || !datosBD.booConectar(dat, false, true) ||
        !objetos.booCargarGestorObjetos(definicion) || !conexiones.booCargarConexiones(definicion) ||
        !pantallas.booCargarGestorPantallas(definicion)) {
        std::fprintf(stderr, "load failed\n");
        return 1;
    }

    QWidget ventana;
    auto *grid = new screens::FlexGrid(&ventana);
    grid->setObjectName(QStringLiteral("grdLista"));
    grid->setCols(5);
    grid->setFixedRows(1);
    grid->setRows(2);
    grid->resize(800, 600);
    ventana.show();
    screens::clsControladorGrid controlador;
    controlador.Inicializar(&pantallas, &conexiones, &datosBD, &objetos, &ventana,
                            QStringLiteral("LISTA_DECLARANTES"), QStringLiteral("LST01_ITEM"),
                            QStringLiteral("C"), grid);
    runtime::Collection orden;
    orden.add(QStringLiteral("C020_NOMBRE"));

    qint64 mejorControlador = -1;
    for (int v = 0; v < kVueltas; ++v) {
        QElapsedTimer t;
        t.start();
        controlador.CargarGrid(orden);
        const qint64 ns = t.nsecsElapsed();
        mejorControlador = mejorControlador < 0 ? ns : qMin(mejorControlador, ns);
    }
    if (controlador.lngFilas() != kFilas || grid->Rows() != kFilas + 1 || !mensajes->messages().empty()) {
        std::fprintf(stderr, "unexpected result: %d rows, %d messages\n", controlador.lngFilas(),
                     int(mensajes->messages().size()));
        return 1;
    }
    // The same texts, taken from the filled grid.
    QList<QStringList> textos;
    for (int f = 0; f < grid->Rows(); ++f) {
        QStringList fila;
        for (int c = 0; c < grid->Cols(); ++c)
            fila << grid->TextMatrix(f, c);
        textos << fila;
    }

    QTableWidget tabla(&ventana);
    tabla.resize(800, 600);
    tabla.show();
    qint64 mejorBase = -1;
    for (int v = 0; v < kVueltas; ++v) {
        tabla.clear();
        tabla.setRowCount(0);
        QElapsedTimer t;
        t.start();
        tabla.setColumnCount(5);
        tabla.setRowCount(int(textos.size()) - 1);
        for (int c = 0; c < 5; ++c)
            tabla.setHorizontalHeaderItem(c, new QTableWidgetItem(textos[0][c]));
        for (int f = 1; f < textos.size(); ++f)
            for (int c = 0; c < 5; ++c)
                tabla.setItem(f - 1, c, new QTableWidgetItem(textos[f][c]));
        QCoreApplication::processEvents();
        const qint64 ns = t.nsecsElapsed();
        mejorBase = mejorBase < 0 ? ns : qMin(mejorBase, ns);
    }
    if (qEnvironmentVariableIsSet("QZ_BENCH_FASES")) {
        QElapsedTimer t;
        t.start();
        runtime::Collection filas;
        datosBD.booRecuperarDatosSQL(QStringLiteral("SELECT C010_NIF, C020_NOMBRE, C030_MUNICIPIO, C040_IMPORTE, "
                                                    "C050_ORDEN FROM DECLARANTES ORDER BY C020_NOMBRE"),
                                     filas);
        std::printf("read: %.1f ms\n", t.nsecsElapsed() / 1e6);
        t.restart();
        for (int i = 0; i < 2 * kFilas; ++i)
            QCoreApplication::processEvents();
        std::printf("yields: %.1f ms\n", t.nsecsElapsed() / 1e6);
    }
    std::printf("grid controller, %d rows: %.1f ms\n", kFilas, mejorControlador / 1e6);
    std::printf("bare QTableWidget loop:    %.1f ms\n", mejorBase / 1e6);
    std::printf("ratio: %.2f (goal: at most 2)\n", double(mejorControlador) / double(mejorBase));
    return 0;
}
