/*
 * Provides what the screen tests share: SQL scripts for a definitions database and a data
 * database, a window to bind, and the services opened over both files. The row helpers quote
 * values and feed definiciones() and datos(), whose text Entorno::construir() turns into files,
 * connects and loads. Table, property and control names tie the parts together as plain strings,
 * so renaming one means changing the definition rows, the data table and VentanaDeclarante alike.
 */
#pragma once

// Small definitions and data databases built from SQL text, read through the real database
// interface, object manager, SQL builder and screen manager.

#include "../platform/db/DbFixture.h"
#include "database/clsInterfazAlmacDAO36.h"
#include "objects/clsgestorObjetos.h"
#include "screens/clsGestorPantallas.h"
#include "sql/clsGestorConexSQL.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDynamicPropertyChangeEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>
#include <memory>

namespace pantallas {

// Builds one SQL row such as ('A', 'O''Neil'). Apostrophes are doubled so that they do not end the
// literal, and numbers are quoted like the rest.
inline QString fila(const QStringList &valores)
{
    QStringList q;
    // The values are const and replace() changes its string in place, hence the copy made by
    // QString(v).
    for (const QString &v : valores)
        q << QLatin1Char('\'') + QString(v).replace(QLatin1Char('\''), QStringLiteral("''")) +
                 QLatin1Char('\'');
    return QStringLiteral("(") + q.join(QStringLiteral(", ")) + QStringLiteral(")");
}

// Gives one row of OBJETOS. Its INSERT names no columns, so these 22 values must keep the order
// and count of the CREATE TABLE in definiciones(); a new column needs a value here at the same
// place.
inline QString objeto(const QString &obj, int orden, const QString &prop, const QString &des,
                      const QString &tipo, int num, int decimales = 0)
{
    // The second description is the first plus " EU", so a test can tell which language was read.
    // TIPO_DATO is TEXTO whatever tipo says.
    return fila({obj,
                 QString::number(orden),
                 prop,
                 des,
                 des + QStringLiteral(" EU"),
                 tipo,
                 "N",
                 "",
                 QString::number(num),
                 "",
                 "0",
                 "0",
                 "",
                 "TEXTO",
                 QString::number(decimales),
                 "",
                 "0",
                 "",
                 "0",
                 "S",
                 "0",
                 ""});
}

// Turns {"A", "B"} into "A TEXT, B TEXT". The join writes the type between names, so the last one
// gets its own.
inline QString columnas(const QStringList &c)
{
    return c.join(QStringLiteral(" TEXT, ")) + QStringLiteral(" TEXT");
}

// The definitions: the list item LST01_ITEM (NIF, NOMBRE, IMPORTE, ORDEN) over the table
// DECLARANTES through the mapping LISTA_DECLARANTES, and the declarant screen F_DECLARANTE
// with a control array; extra SQL is appended (more rows, or faults).
inline QString definiciones(const QString &extra = QString())
{
    QString s;
    s += QStringLiteral("CREATE TABLE OBJETOS (") +
         columnas({"OBJETO",      "ORDEN",      "CAMPO",
                   "DES_CAS",     "DES_EUS",    "TIPO",
                   "OBLIGATORIO", "VAL_DEF",    "NUM",
                   "TAG",         "CONTADOR",   "PARTIDA",
                   "SUBPARTIDA",  "TIPO_DATO",  "DECIMALES",
                   "TIPO_EXT",    "LON_EXT",    "TIPO_SAL",
                   "LON_SAL",     "ADMITE_NEG", "CONTADOR_ALTERNATIVO",
                   "MODALIDAD"}) +
         QStringLiteral(");\n");
    // ORDEN restarts at 1 for each object. The pairs of object and property given here are the
    // ones the mapping and screen rows below refer to.
    s += QStringLiteral("INSERT INTO OBJETOS VALUES ") +
         QStringList{objeto("LST01_ITEM", 1, "NIF", "NIF", "STR", 9),
                     objeto("LST01_ITEM", 2, "NOMBRE", "Nombre", "STR", 12),
                     objeto("LST01_ITEM", 3, "IMPORTE", "Importe", "CUR", 10, 2),
                     objeto("LST01_ITEM", 4, "ORDEN", "Orden", "LNG", 3),
                     objeto("DECLARANTE", 1, "NIF", "NIF del declarante", "STR", 9),
                     objeto("DECLARANTE", 2, "NOMBRE", "Nombre", "STR", 40),
                     objeto("DECLARANTE", 3, "SOCIO", "Socio", "BOO", 1),
                     objeto("DECLARANTE", 4, "PROVINCIA", "Provincia", "LNG", 2),
                     objeto("DECLARANTE", 5, "CANTIDAD", "Cantidad", "CUR", 5, 2),
                     objeto("DECLARANTE", 6, "IMPORTE", "Importe", "CUR", 12, 2),
                     objeto("DECLARANTE", 7, "TEL1", "Teléfono 1", "STR", 9),
                     objeto("DECLARANTE", 8, "TEL2", "Teléfono 2", "STR", 9)}
             .join(QStringLiteral(",\n")) +
         QStringLiteral(";\n");
    // Ties each property of LST01_ITEM to a column of DECLARANTES. The column names must match
    // those in datos(), and C010_NIF, the one marked as key, is the primary key there.
    s += QStringLiteral("CREATE TABLE INTERFACES_BAS (") +
         columnas({"CONEXION", "TABLA", "CAMPO", "CLAVE", "OBJETO", "PROPIEDAD", "TIPO_BAS"}) +
         QStringLiteral(");\nINSERT INTO INTERFACES_BAS VALUES ") +
         QStringList{fila({"LISTA_DECLARANTES", "DECLARANTES", "C010_NIF", "S", "LST01_ITEM", "NIF",
                           "TXT"}),
                     fila({"LISTA_DECLARANTES", "DECLARANTES", "C020_NOMBRE", "", "LST01_ITEM",
                           "NOMBRE", "TXT"}),
                     fila({"LISTA_DECLARANTES", "DECLARANTES", "C030_IMPORTE", "", "LST01_ITEM",
                           "IMPORTE", "NUM"}),
                     fila({"LISTA_DECLARANTES", "DECLARANTES", "C040_ORDEN", "", "LST01_ITEM",
                           "ORDEN", "NUM"})}
             .join(QStringLiteral(",\n")) +
         QStringLiteral(";\n");
    // The FORMATO names are what INTERFACES_PAN refers to. The rows vary on purpose: IMPORTE has
    // thousands separators, TEXTO_MAY forbids < and >, and CODIGO2 has length 2 with zeros on the
    // left.
    s += QStringLiteral("CREATE TABLE INTERFACES_PAN_FORMATOS (") +
         columnas({"FORMATO", "FORMATO_GENERICO", "SEPARADORES_MILES", "SIGNO", "LONGITUD",
                   "DECIMALES", "CEROS_IZQUIERDA", "CEROS_DERECHA", "MAYUSCULAS", "MOSTRAR_CERO",
                   "PUNTO_COMA", "CUALQUIER_CARACTER", "ALFABETICOS", "DIGITOS", "ESPACIOS",
                   "OTROS_CARACTERES", "PROHIBIDOS"}) +
         QStringLiteral(");\nINSERT INTO INTERFACES_PAN_FORMATOS VALUES ") +
         QStringList{fila({"IMPORTE", "IMPORTE", "S", "N", "15", "", "", "", "", "N", "S", "", "",
                           "", "", "", ""}),
                     fila({"NUMERO0", "NUMERO", "N", "N", "0", "0", "", "", "", "N", "S", "", "",
                           "", "", "", ""}),
                     fila({"TEXTO_MAY", "TEXTO", "", "", "", "", "", "", "S", "", "", "S", "", "",
                           "", "", "<>"}),
                     fila({"CODIGO2", "CODIGO", "", "", "2", "0", "S", "", "", "N", "", "", "", "",
                           "", "", ""})}
             .join(QStringLiteral(",\n")) +
         QStringLiteral(";\n");
    // INDICE is -1 for a single control and 0 or 1 for the two elements of txtTel, so TEL1 and
    // TEL2 share a control name. The list rows leave it empty. ALINEACION appears as both DER and
    // der, which brings both spellings before the reader.
    s += QStringLiteral("CREATE TABLE INTERFACES_PAN (") +
         columnas({"PANTALLA", "OBJETO", "PROPIEDAD", "CONTROL", "INDICE", "TIPOCONTROL", "FORMATO",
                   "ALINEACION"}) +
         QStringLiteral(");\nINSERT INTO INTERFACES_PAN VALUES ") +
         QStringList{
             fila({"F_DECLARANTE", "DECLARANTE", "NIF", "txtNIF", "-1", "TEXTBOX", "", ""}),
             fila({"F_DECLARANTE", "DECLARANTE", "NOMBRE", "txtNombre", "-1", "CUSTOM_TEXTBOX",
                   "TEXTO_MAY", ""}),
             fila({"F_DECLARANTE", "DECLARANTE", "SOCIO", "chkSocio", "-1", "CHECK", "", ""}),
             fila({"F_DECLARANTE", "DECLARANTE", "PROVINCIA", "cboProvincia", "-1", "COMBO",
                   "CODIGO2", ""}),
             fila({"F_DECLARANTE", "DECLARANTE", "CANTIDAD", "txtCantidad", "-1", "CUSTOM_TEXTBOX",
                   "NUMERO0", "DER"}),
             fila({"F_DECLARANTE", "DECLARANTE", "IMPORTE", "txtImporte", "-1", "CUSTOM_TEXTBOX",
                   "IMPORTE", "der"}),
             fila({"F_DECLARANTE", "DECLARANTE", "TEL1", "txtTel", "0", "TEXTBOX", "", ""}),
             fila({"F_DECLARANTE", "DECLARANTE", "TEL2", "txtTel", "1", "TEXTBOX", "", ""}),
             fila({"LST01_ITEM", "LST01_ITEM", "NIF", "c1", "", "TEXTBOX", "", ""}),
             fila({"LST01_ITEM", "LST01_ITEM", "NOMBRE", "c2", "", "TEXTBOX", "", ""}),
             fila({"LST01_ITEM", "LST01_ITEM", "IMPORTE", "c3", "", "TEXTBOX", "IMPORTE", ""}),
             fila({"LST01_ITEM", "LST01_ITEM", "ORDEN", "c4", "", "TEXTBOX", "", ""})}
             .join(QStringLiteral(",\n")) +
         QStringLiteral(";\n");
    // Captions in two languages. Some rows are unusual cases: lblFalta has no widget in
    // VentanaDeclarante, lblRaro has a control type found in no other row, and txtNIF is a text
    // box that carries captions. A form's own title has the screen name as its control.
    s += QStringLiteral("CREATE TABLE DEFINICIONES_PAN (") +
         columnas({"PANTALLA", "CONTROL", "INDICE", "DES_CAS", "DES_EUS", "TIPOCONTROL"}) +
         QStringLiteral(");\nINSERT INTO DEFINICIONES_PAN VALUES ") +
         QStringList{
             fila({"F_DECLARANTE", "F_DECLARANTE", "-1", "Declarante", "Aitorpena egilea", "FORM"}),
             fila({"F_DECLARANTE", "chkSocio", "-1", "Socio", "Bazkidea", "CHECK"}),
             fila({"F_DECLARANTE", "cmd", "0", "&Aceptar", "&Onartu", "BOTON"}),
             fila({"F_DECLARANTE", "cmd", "1", "&Cancelar", "&Utzi", "BOTON"}),
             fila({"F_DECLARANTE", "lblFalta", "-1", "Falta", "Falta EU", "LABEL"}),
             fila({"F_DECLARANTE", "lblNombre", "-1", "Nombre", "Izena", "LABEL"}),
             fila({"F_DECLARANTE", "lblRaro", "-1", "Raro", "Raro EU", "RARO"}),
             fila({"F_DECLARANTE", "txtNIF", "-1", "no", "ez", "TEXTBOX"}),
             fila({"MDI", "MDI", "-1", "Principal", "Nagusia", "FORM"})}
             .join(QStringLiteral(",\n")) +
         QStringLiteral(";\n");
    // The extra SQL runs last, when the tables exist and are filled, so it can add to them or
    // alter them.
    return s + extra;
}

// The list's data table with the given rows (NIF, NOMBRE, IMPORTE, ORDEN).
inline QString datos(const QList<QStringList> &filas)
{
    // Each row needs four values in this order. The primary key makes a repeated NIF an SQL error.
    QString s =
        QStringLiteral("CREATE TABLE DECLARANTES (C010_NIF TEXT PRIMARY KEY, C020_NOMBRE TEXT, "
                       "C030_IMPORTE NUMERIC, C040_ORDEN INTEGER);\n");
    // An INSERT with no rows after VALUES is not valid SQL, so an empty list leaves just the empty
    // table.
    if (!filas.isEmpty()) {
        QStringList v;
        for (const QStringList &f : filas)
            v << fila(f);
        s += QStringLiteral("INSERT INTO DECLARANTES VALUES ") + v.join(QStringLiteral(",\n")) +
             QStringLiteral(";\n");
    }
    return s;
}

// Stands in for the program's formatted text box: its type name and property names, and
// a log of the properties written.
class ctlTextBox : public QWidget
{
    Q_OBJECT

public:
    explicit ctlTextBox(QWidget *parent, const char *nombre) : QWidget(parent)
    {
        setObjectName(QLatin1String(nombre));
        // Gives each property a starting value that differs from what a test would write. Qt sends
        // no change event when a dynamic property is set to the value it already has, so such a
        // write would be missing from the log. Names are case-sensitive: "Enabled" is a dynamic
        // property and does not touch QWidget's own enabled state.
        for (const char *p :
             {"lngMaxLength", "strFormato", "booSigno", "booMayusculas", "lngDecimales",
              "lngNumeroMaximoDigitos", "strToolTipText", "intAlineacion", "booCualquierCaracter",
              "booAlfabeticos", "booDigitos", "booEspacios", "strOtrosCaracteres", "strProhibidos",
              "Text", "lngBackColor", "booTabStop", "Enabled"})
            setProperty(p, QStringLiteral("?"));
        // The loop above has already gone through event() and filled the log, so it is emptied to
        // start with the first write from outside.
        log.clear();
    }
    // One "name=value" entry per change, oldest first, so tests can check the order of writes as
    // well as the values.
    QStringList log;

protected:
    // Qt sends this event synchronously from setProperty(), after storing the value. The entry is
    // therefore in the log when the write returns.
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::DynamicPropertyChange) {
            const QByteArray n = static_cast<QDynamicPropertyChangeEvent *>(e)->propertyName();
            // The event carries just the name, so the value is read back from the property. A
            // removed property is logged with nothing after the equals sign.
            log << QString::fromLatin1(n) + QLatin1Char('=') + property(n.constData()).toString();
        }
        // The base class still has to see each event, or painting, focus and input would stop
        // working.
        return QWidget::event(e);
    }
};

// The declarant window of the definitions: its bound and captioned controls.
struct VentanaDeclarante : QWidget
{
    // Widget names must equal the PANTALLA and CONTROL texts in definiciones(), since nothing else
    // links the two. The window is the parent of its controls and deletes them.
    VentanaDeclarante()
    {
        setObjectName(QStringLiteral("F_DECLARANTE"));
        txtNIF = hijo<QLineEdit>("txtNIF");
        txtNombre = new ctlTextBox(this, "txtNombre");
        chkSocio = hijo<QCheckBox>("chkSocio");
        cboProvincia = hijo<QComboBox>("cboProvincia");
        // Each item carries its number as data beside the visible text, so "Provincia 2" holds the
        // value 2.
        for (int d : {1, 2, 3})
            cboProvincia->addItem(QStringLiteral("Provincia %1").arg(d), d);
        // Adding the first item to an empty combo box selects it; this brings back the state with
        // nothing chosen.
        cboProvincia->setCurrentIndex(-1);
        txtCantidad = new ctlTextBox(this, "txtCantidad");
        txtImporte = new ctlTextBox(this, "txtImporte");
        // A control array becomes separate widgets named base_index, such as txtTel_0 and
        // txtTel_1. The "index" property repeats the number, matching INDICE in the definition
        // rows.
        for (int i = 0; i < 2; ++i) {
            txtTel[i] = hijo<QLineEdit>(qPrintable(QStringLiteral("txtTel_%1").arg(i)));
            txtTel[i]->setProperty("index", i);
            cmd[i] = hijo<QPushButton>(qPrintable(QStringLiteral("cmd_%1").arg(i)));
            cmd[i]->setProperty("index", i);
        }
        lblNombre = hijo<QLabel>("lblNombre");
        lblRaro = hijo<QLabel>("lblRaro");
    }
    // Creates a child of this window and names it. W needs a constructor that takes just the
    // parent, which is why ctlTextBox, whose constructor wants the name too, is created directly.
    template <typename W> W *hijo(const char *nombre)
    {
        auto *w = new W(this);
        w->setObjectName(QLatin1String(nombre));
        return w;
    }
    QLineEdit *txtNIF;
    ctlTextBox *txtNombre;
    QCheckBox *chkSocio;
    QComboBox *cboProvincia;
    ctlTextBox *txtCantidad;
    ctlTextBox *txtImporte;
    QLineEdit *txtTel[2];
    QPushButton *cmd[2];
    QLabel *lblNombre;
    QLabel *lblRaro;
};

// The whole set of services over the two files.
struct Entorno
{
    // Declared first and so destroyed last: members go in reverse order, and the database objects
    // are gone before the directory and its files are removed.
    QTemporaryDir dir;
    database::clsInterfazAlmacDAO36 definicion;
    // Inside this struct the name means the data connection and hides the function datos() that
    // writes the SQL.
    database::clsInterfazAlmacDAO36 datos;
    objects::clsgestorObjetos objetos;
    sql::clsGestorConexSQL conexiones;
    screens::clsGestorPantallas pantallas;
    // Just the two build steps receive this string. If a later step makes construir() return
    // false, no reason is stored here.
    QString error;

    // The order matters and the first failure stops the chain: files are built before they are
    // opened, and the definitions are connected before the object manager and the SQL builder load
    // from them. The screen manager is not loaded here, so that is left to the test.
    bool construir(const QString &sqlDefiniciones, const QString &sqlDatos)
    {
        // Both files lie in this object's own temporary directory, so two environments do not
        // disturb each other.
        const QString def = dir.filePath(QStringLiteral("QZ110_BDL.MDB"));
        const QString dat = dir.filePath(QStringLiteral("datos.mdb"));
        return dbtest::buildDatabase(def, sqlDefiniciones, &error) &&
               dbtest::buildDatabase(dat, sqlDatos, &error) &&
               definicion.booConectar(def, false, true) && datos.booConectar(dat, false, false) &&
               objetos.booCargarGestorObjetos(definicion) &&
               conexiones.booCargarConexiones(definicion);
    }
};

} // namespace pantallas
