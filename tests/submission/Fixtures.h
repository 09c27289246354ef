/*
 * Supplies SQL scripts for two small databases: definiciones() describes fields, combos and
 * messages, and datos() creates the records to be listed. Nothing is executed here. The scripts
 * depend on each other by name, since the fields defined in one are columns of DECL in the other.
 */
#pragma once

// Small definitions and data databases for the manager's tests.

#include "../platform/db/DbFixture.h"

#include <QString>

namespace subtest {

// Columns: NIF (text, first order key), NOMBRE (text, Basque field IZENA), EJERCICIO
// (number, second order key), PERIODO (text), PARTIDA39 (amount, hidden); one combo over
// EJERCICIO with an entry for all, one over PERIODO without.
inline QString definiciones(const QString &camposExtra = QString())
{
    // camposExtra is inserted straight after the fifth row and before the semicolon, so an extra
    // field must start with a comma and give all 15 values, as in ",(6,...)". Some entries are
    // deliberately uneven, such as 'nif', ' s ' and 'CBOPERIODO', so readers of these tables have
    // to cope with case and blanks.
    return QStringLiteral(
               "CREATE TABLE PRESENTACION_CAMPOS (ORDEN INTEGER, CAMPO TEXT, TIPO TEXT, "
               "LONGITUD TEXT, ALINEACION TEXT, DES_CAS TEXT, DES_EUS TEXT, VISIBLE TEXT, "
               "ORDENABLE TEXT, ORDEN_INICIAL TEXT, CAMPO_TABLA_CAS TEXT, CAMPO_TABLA_EUS TEXT, "
               "TIT_CAS TEXT, TIT_EUS TEXT, FORMATEO TEXT);"
               "INSERT INTO PRESENTACION_CAMPOS VALUES "
               "(1,'nif','STR','9','I','NIF','IFZ','S','S','1','','','NIF','IFZ',''),"
               "(2,'NOMBRE','STR','30','I','Nombre','Izena','S','S','0','NOMBRE','IZENA',"
               "'Nombre','Izena',''),"
               "(3,'EJERCICIO','NUM','4','D','Ejercicio','Ekitaldia','S','S','2','','',"
               "'Ejer.','Ekit.',''),"
               "(4,'PERIODO','STR','2','C','Periodo','Aldia','S','N','0','','','Per.','Ald.',''),"
               "(5,'PARTIDA39','CUR','12','D','Importe','Zenbatekoa','N','N','0','','',"
               "'Importe','Zenb.','importe')") +
           camposExtra +
           QStringLiteral(
               ";"
               "CREATE TABLE PRESENTACION_COMBOS (ORDEN INTEGER, NOMBRE TEXT, DES_CAS TEXT, "
               "DES_EUS TEXT, CAMPO_CODIGO TEXT, CAMPO_DESCRIPCION TEXT, OPCION_TODOS TEXT, "
               "ANCHURA TEXT);"
               "INSERT INTO PRESENTACION_COMBOS VALUES "
               "(1,'cboEjercicio','Ejercicio','Ekitaldia','EJERCICIO','EJERCICIO',' s ','1200'),"
               "(2,'CBOPERIODO','Periodo','Aldia','PERIODO','NOMBRE','N','0');"
               "CREATE TABLE PRESENTACION_MENSAJES (CODIGO TEXT, DES_CAS TEXT, DES_EUS TEXT);"
               "INSERT INTO PRESENTACION_MENSAJES VALUES "
               "('(TODOS)','(TODOS)','(GUZTIAK)'),"
               "('M_VELHORIA_PREGUNTA','Pregunta','Galdera'),"
               "('M_VELHORIA_CHECK','No preguntar','Ez galdetu'),"
               "('M_VELHORIA_AVISO','Aviso','Oharra'),"
               "('M_MENTITULO','Formas de pago','Ordainketa'),"
               "('M_MENSAJE1','Domiciliadas: ','Helbideratuak: '),"
               "('M_MENSAJE2','Carta de pago: ','Ordainketa gutuna: '),"
               "('M_MENTITULO2','Forma de pago','Ordainketa modua'),"
               "('M_MENSAJE3','Nada que pagar','Ez dago ordaintzekorik'),"
               "('M_TRANSMISION','Transmitiendo','Igortzen'),"
               "('M_CANCELAR','Cancelar','Utzi');");
}

// Four records, two per year. The amounts cover positive, zero, NULL and negative, and O'Brien
// appears twice, its doubled quote being the SQL escape for one. IZENA differs from NOMBRE in
// every row, so a result shows which of the two columns was read. The view LST03 returns the same
// rows as DECL.
inline QString datos()
{
    return QStringLiteral(
        "CREATE TABLE DECL (NIF TEXT, NOMBRE TEXT, IZENA TEXT, EJERCICIO INTEGER, "
        "PERIODO TEXT, PARTIDA39 REAL);"
        "INSERT INTO DECL VALUES "
        "('11111111H','O''Brien','O''Brien E',2004,'1T',1234.5),"
        "('22222222J','Garc\u00EDa','Garzia',2004,'2T',0),"
        "('33333333P','Zubia','Zubia E',2005,'1T',NULL),"
        "('44444444A','O''Brien','OB',2005,'1T',-7.25);"
        "CREATE VIEW LST03 AS SELECT * FROM DECL;");
}

} // namespace subtest
