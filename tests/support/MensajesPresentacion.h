/*
 * Holds a constant table of code strings, without logic, for tests to walk through.
 */
#pragma once

// The message codes the submission manager's windows and runs ask of its message table.
namespace testsupport {

inline const char *const kMensajesPresentacion[] = {
    "M_VELHORIA_PREGUNTA",
    "M_VELHORIA_CHECK",
    "M_VELHORIA_AVISO",
    "M_VELHORIA_SIN_DIRECCION",
    "M_VELHORIA_NO_WEB",
    "M_CUENTA_CARTA_PAGO",
    "M_TRANSMISION",
    "M_CANCELAR",
    "M_MENTITULO",
    "M_MENSAJE1",
    "M_MENSAJE2",
    "M_MENTITULO2",
    "M_MENSAJE3",
    "M_FP_SELUNA",
    "M_IMPRIMIR_LISTA",
    "M_SELECCIONAR_TODAS",
    "M_IMPRESO_TITULO",
    "M_IMPRESO_NUMERO",
    "(TODOS)",
    "M_CARGA_ERRORES",
    "M_ESPERE",
    "M_GENERANDO_INFORME",
    "M_FORM_ORDEN",
    "M_LISTA_ERRORES",
    "M_SALIR",
    "M_ORDENAR",
    "M_SEL_TODAS",
    "M_LISTA",
    "M_TECLAS",
    "M_FORMA_PAGO",
    "M_INTERNET",
    "M_IMPRIMIR",
    "M_LISTA_ORDEN",
    "M_LISTA_DISP",
    "M_ERRORES_NO_MOSTRADOS",
};

} // namespace testsupport
