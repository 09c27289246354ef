-- Submission manager: the columns of its declaration list (read from LST03 of the data
-- database), its filter combos and its messages. The filing driver reads NIF, NOMBRE,
-- EJERCICIO, PERIODO, MODELO, CONTADOR, PARTIDA37, PARTIDA39, ENTIDAD, SUCURSAL, DC and
-- CUENTA by name, so those columns are the same field in both languages.

CREATE TABLE PRESENTACION_CAMPOS (
    CAMPO TEXT NOT NULL PRIMARY KEY COLLATE NOCASE,
    TIPO TEXT NOT NULL,
    LONGITUD INTEGER NOT NULL,
    ALINEACION TEXT NOT NULL,
    DES_CAS TEXT NOT NULL,
    DES_EUS TEXT NOT NULL,
    VISIBLE TEXT NOT NULL,
    ORDENABLE TEXT NOT NULL,
    ORDEN_INICIAL INTEGER NOT NULL,
    CAMPO_TABLA_CAS TEXT NOT NULL,
    CAMPO_TABLA_EUS TEXT NOT NULL,
    TIT_CAS TEXT NOT NULL,
    TIT_EUS TEXT NOT NULL,
    FORMATEO TEXT NOT NULL DEFAULT '',
    ORDEN INTEGER NOT NULL UNIQUE
);

CREATE TABLE PRESENTACION_COMBOS (
    NOMBRE TEXT NOT NULL PRIMARY KEY COLLATE NOCASE,
    DES_CAS TEXT NOT NULL,
    DES_EUS TEXT NOT NULL,
    CAMPO_CODIGO TEXT NOT NULL,
    CAMPO_DESCRIPCION TEXT NOT NULL,
    OPCION_TODOS TEXT NOT NULL,
    ANCHURA INTEGER NOT NULL,
    ORDEN INTEGER NOT NULL UNIQUE
);

CREATE TABLE PRESENTACION_MENSAJES (
    CODIGO TEXT NOT NULL PRIMARY KEY,
    DES_CAS TEXT NOT NULL CHECK (DES_CAS <> ''),
    DES_EUS TEXT NOT NULL CHECK (DES_EUS <> '')
);

INSERT INTO PRESENTACION_CAMPOS (CAMPO, TIPO, LONGITUD, ALINEACION, DES_CAS, DES_EUS, VISIBLE, ORDENABLE,
    ORDEN_INICIAL, CAMPO_TABLA_CAS, CAMPO_TABLA_EUS, TIT_CAS, TIT_EUS, FORMATEO, ORDEN) VALUES
    ('NIF', 'STR', 9, 'I', 'NIF', 'IFZ', 'S', 'S', 0, 'NIF', 'NIF', 'NIF', 'IFZ', '', 1),
    ('NOMBRE', 'STR', 40, 'I', 'Apellidos y nombre o razón social', 'Abizenak eta izena edo sozietatearen izena', 'S', 'S', 3, 'NOMBRE', 'NOMBRE', 'Nombre', 'Izena', '', 2),
    ('EJERCICIO', 'NUM', 4, 'D', 'Ejercicio', 'Ekitaldia', 'S', 'S', 1, 'EJERCICIO', 'EJERCICIO', 'Ejer.', 'Ekit.', '', 3),
    ('PERIODO', 'STR', 3, 'I', 'Código del periodo', 'Aldiaren kodea', 'N', 'N', 0, 'PERIODO', 'PERIODO', 'Cód.', 'Kod.', '', 4),
    ('DES_PERIODO', 'STR', 20, 'I', 'Periodo', 'Aldia', 'S', 'N', 0, 'TXTCAS', 'TXTEUS', 'Periodo', 'Aldia', '', 5),
    ('ORDEN_PERIODO', 'NUM', 4, 'D', 'Periodo', 'Aldia', 'N', 'S', 2, 'ORDEN', 'ORDEN', 'Orden', 'Ordena', '', 6),
    ('MODELO', 'STR', 3, 'C', 'Modelo', 'Eredua', 'S', 'S', 0, 'MODELO', 'MODELO', 'Mod.', 'Ered.', '', 7),
    ('CONTADOR', 'NUM', 9, 'D', 'Número de declaración', 'Aitorpen-zenbakia', 'N', 'N', 0, 'CONTADOR', 'CONTADOR', 'Nº', 'Zk.', '', 8),
    ('PARTIDA37', 'NUM', 17, 'D', 'Recargo', 'Errekargua', 'N', 'N', 0, 'PARTIDA37', 'PARTIDA37', 'Recargo', 'Errekargua', 'IMPORTE', 9),
    ('PARTIDA39', 'NUM', 17, 'D', 'Resultado a ingresar', 'Ordaindu beharreko emaitza', 'S', 'S', 0, 'PARTIDA39', 'PARTIDA39', 'Importe', 'Zenbatekoa', 'IMPORTE', 10),
    ('ENTIDAD', 'STR', 4, 'I', 'Entidad', 'Erakundea', 'N', 'N', 0, 'ENTIDAD', 'ENTIDAD', 'Ent.', 'Erak.', '', 11),
    ('SUCURSAL', 'STR', 4, 'I', 'Sucursal', 'Sukurtsala', 'N', 'N', 0, 'SUCURSAL', 'SUCURSAL', 'Suc.', 'Suk.', '', 12),
    ('DC', 'STR', 2, 'I', 'Dígito de control', 'Kontrol-digitua', 'N', 'N', 0, 'DC', 'DC', 'DC', 'KD', '', 13),
    ('CUENTA', 'STR', 10, 'I', 'Número de cuenta', 'Kontu-zenbakia', 'N', 'N', 0, 'CUENTA', 'CUENTA', 'Cuenta', 'Kontua', '', 14),
    ('FECHA', 'STR', 10, 'C', 'Fecha de presentación', 'Aurkezpen-data', 'S', 'S', 0, 'FECHA', 'FECHA', 'Fecha', 'Data', '', 15),
    ('DESTINO', 'STR', 1, 'C', 'Presentada en papel (P) o por Internet (I)', 'Paperean (P) edo Internet bidez (I) aurkeztua', 'S', 'S', 0, 'DESTINO', 'DESTINO', 'P/I', 'P/I', '', 16);

INSERT INTO PRESENTACION_COMBOS (NOMBRE, DES_CAS, DES_EUS, CAMPO_CODIGO, CAMPO_DESCRIPCION, OPCION_TODOS,
    ANCHURA, ORDEN) VALUES
    ('EJERCICIO', 'Ejercicio', 'Ekitaldia', 'EJERCICIO', 'EJERCICIO', 'S', 1000, 1),
    ('PERIODO', 'Periodo', 'Aldia', 'PERIODO', 'DES_PERIODO', 'S', 2200, 2),
    ('MODELO', 'Modelo', 'Eredua', 'MODELO', 'MODELO', 'S', 1000, 3);

INSERT INTO PRESENTACION_MENSAJES (CODIGO, DES_CAS, DES_EUS) VALUES
    ('M_VELHORIA_PREGUNTA', '¿Desea Acceder a la página de Velhoria para realizar la transmisión de la declaración?', 'Velhoriaren orrira sartu nahi duzu aitorpena bidaltzeko?'),
    ('M_VELHORIA_CHECK', 'No volver a preguntar.', 'Ez galdetu berriro.'),
    ('M_VELHORIA_AVISO', 'Para transmitir por Internet, debe estar dado de alta en el sistema Velhoria', 'Internet bidez bidaltzeko, Velhoria sisteman alta emanda egon behar duzu'),
    ('M_VELHORIA_SIN_DIRECCION', 'No hay ninguna dirección configurada para la página de Velhoria. Indíquela en el fichero de configuración del programa, sección [Velhoria], clave WWWCas (castellano) o WWWEus (euskera).', 'Ez dago Velhoriaren orrirako helbiderik konfiguratuta. Adierazi programaren konfigurazio-fitxategian, [Velhoria] atalean, WWWCas (gaztelania) edo WWWEus (euskara) gakoan.'),
    ('M_VELHORIA_NO_WEB', 'La dirección configurada para la página de Velhoria no es una dirección web (https://) y no se abre:', 'Velhoriaren orrirako konfiguratutako helbidea ez da web-helbide bat (https://), eta ez da irekiko:'),
    ('M_CUENTA_CARTA_PAGO', 'Con la carta de pago se borrará la cuenta bancaria guardada de este declarante. ¿Desea continuar?', 'Ordain gutunarekin aitortzaile honen banku-kontu gordea ezabatu egingo da. Jarraitu nahi duzu?'),
    ('M_TRANSMISION', 'Preparando las declaraciones', 'Aitorpenak prestatzen'),
    ('M_CANCELAR', '&Cancelar', '&Utzi'),
    ('M_MENTITULO', 'Forma de pago', 'Ordainketa modua'),
    ('M_MENSAJE1', 'Declaraciones con domiciliación bancaria: ', 'Banku-helbideratzea duten aitorpenak: '),
    ('M_MENSAJE2', 'Declaraciones con carta de pago: ', 'Ordainketa-gutuna duten aitorpenak: '),
    ('M_MENTITULO2', 'Forma de pago', 'Ordainketa modua'),
    ('M_MENSAJE3', 'La forma de pago de esta declaración no se puede modificar.', 'Aitorpen honen ordainketa modua ezin da aldatu.'),
    ('M_FP_SELUNA', 'Seleccione una sola declaración para cambiar su forma de pago.', 'Hautatu aitorpen bakar bat bere ordainketa modua aldatzeko.'),
    ('M_IMPRIMIR_LISTA', 'Imprimir la lista de declaraciones', 'Aitorpenen zerrenda inprimatu'),
    ('M_SELECCIONAR_TODAS', 'Seleccionar todas las declaraciones de la lista', 'Zerrendako aitorpen guztiak hautatu'),
    ('M_IMPRESO_TITULO', 'Lista de declaraciones', 'Aitorpenen zerrenda'),
    ('M_IMPRESO_NUMERO', 'Número de declaraciones', 'Aitorpen kopurua'),
    ('(TODOS)', '(Todos)', '(Guztiak)'),
    ('M_CARGA_ERRORES', 'Cargando la lista de errores', 'Akatsen zerrenda kargatzen'),
    ('M_ESPERE', 'Espere, por favor...', 'Itxaron, mesedez...'),
    ('M_GENERANDO_INFORME', 'Generando el informe', 'Txostena sortzen'),
    ('M_FORM_ORDEN', 'Definición de la ordenación de la lista', 'Zerrendaren ordenaren definizioa'),
    ('M_LISTA_ERRORES', 'Lista de errores', 'Akatsen zerrenda'),
    ('M_SALIR', '&Salir', '&Irten'),
    ('M_ORDENAR', 'Ordenar por ...', 'Ordenatu honen arabera...'),
    ('M_SEL_TODAS', 'Seleccionar Todas', 'Guztiak hautatu'),
    ('M_LISTA', 'Imprimir Lista', 'Zerrenda inprimatu'),
    ('M_TECLAS', 'Pulse Ctrl o Mayús para seleccionar varias declaraciones', 'Sakatu Ktrl edo Maius hainbat aitorpen hautatzeko'),
    ('M_FORMA_PAGO', 'Modificar Forma de Pago', 'Ordainketa modua aldatu'),
    ('M_INTERNET', 'Obtener fichero para presentar por INTERNET', 'INTERNET bidez aurkezteko fitxategia lortu'),
    ('M_IMPRIMIR', 'IMPRIMIR declaraciones', 'Aitorpenak INPRIMATU'),
    ('M_LISTA_ORDEN', 'Campos por los que se ordenará la lista', 'Zerrenda ordenatzeko eremuak'),
    ('M_LISTA_DISP', 'Campos Disponibles', 'Eremu erabilgarriak'),
    ('M_ERRORES_NO_MOSTRADOS', 'Hay más errores, que no se muestran.', 'Akats gehiago daude, ez dira erakusten.');
