#pragma once

// Names of the files and folders that the programs and the data build share. The
// definitions-data build lays each of them into the program folder under this name.

namespace mainprogram::ficheros {

// Databases in the program folder.
inline constexpr char BD_DEFINICIONES[] = "QZ110_BDL.MDB";
inline constexpr char BD_DATOS[] = "QZ110_BDE.MDB";
inline constexpr char BD_DATOS_VACIA[] = "BDV.mdb";
inline constexpr char BD_BLOQUEOS[] = "WQ11003RED.MDB";

// The print module's folder below the program folder and its subfolders.
inline constexpr char CARPETA_IMPRESION[] = "Vasquel";
inline constexpr char CARPETA_DEFINICIONES[] = "_PRN";
inline constexpr char CARPETA_IMAGENES[] = "_WMF";

// The print module's program, below the program folder.
inline constexpr char MODULO_IMPRESION[] = "Vasquel/pelanor";

// Definition files in Vasquel/_PRN.
inline constexpr char FORMATOS_ENTRADA[] = "F_ENT.TXT";
inline constexpr char FORMATOS_ERRORES[] = "F_LOG.TXT";
inline constexpr char FORMATOS_PDF[] = "F_PDF.TXT";
inline constexpr char OBJETOS_IMPRESION[] = "OBJ_OBJ.TXT";
inline constexpr char PROPIEDADES_IMPRESION[] = "OBJ_PRO.TXT";
inline constexpr char DEFINICION_IMPRESOS[] = "DEF_IMP.TXT";
inline constexpr char MENSAJES_IMPRESION[] = "MENSAJES.TXT";
inline constexpr char PARAMETROS_ENTRADA[] = "PAR_ENTRADA.TXT";
inline constexpr char FORMATO_INTERNET_110[] = "F_XML_110.TXT";
// The size and digest of each of them, as the build made them.
inline constexpr char HUELLAS_DEFINICIONES[] = "HUELLAS.TXT";

// Pictures: the test marking in Vasquel/_WMF, the progress icon in Vasquel.
inline constexpr char MARCA_PRUEBAS[] = "WQ03110Borr.bmp";
inline constexpr char ICONO_PROGRESO[] = "zel.ico";

// Files exchanged with the print module, in Vasquel.
inline constexpr char FICHERO_PARAMETROS[] = "ZELPAR.TXT";
inline constexpr char FICHERO_DATOS[] = "ZELDAT.TXT";
inline constexpr char FICHERO_ERRORES[] = "ZELERR.TXT";
inline constexpr char FICHERO_PDF[] = "ZELPDF.TXT";
inline constexpr char FICHERO_INTERNET[] = "ZELNET.TXT";

} // namespace mainprogram::ficheros
