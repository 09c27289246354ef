-- Object definitions. CONTADOR is written by the build from the master counter table
-- (data/contadores.txt); every row here leaves it 0.

INSERT INTO OBJETOS (OBJETO, ORDEN, CAMPO, DES_CAS, DES_EUS, TIPO, OBLIGATORIO, VAL_DEF, NUM, TIPO_DATO) VALUES
    ('DECLARANTE', 1, 'NIF', 'NIF', 'IFZ', 'STR', 'S', '', 9, 'TEXTO'),
    ('DECLARANTE', 2, 'NOMBRE', 'Apellidos y nombre o razón social', 'Abizenak eta izena edo sozietatearen izena', 'STR', 'S', '', 40, 'TEXTO'),
    ('DECLARANTE', 3, 'SIGLAS', 'Siglas de la vía pública', 'Bide publikoaren siglak', 'STR', 'N', '', 2, 'TEXTO'),
    ('DECLARANTE', 4, 'VIA', 'Vía pública', 'Bide publikoa', 'STR', 'S', '', 30, 'TEXTO'),
    ('DECLARANTE', 5, 'PORTAL', 'Número', 'Zenbakia', 'STR', 'N', '', 5, 'TEXTO'),
    ('DECLARANTE', 6, 'LETRA', 'Letra', 'Letra', 'STR', 'N', '', 2, 'TEXTO'),
    ('DECLARANTE', 7, 'ESCALERA', 'Escalera', 'Eskailera', 'STR', 'N', '', 2, 'TEXTO'),
    ('DECLARANTE', 8, 'PISO', 'Piso', 'Solairua', 'STR', 'N', '', 2, 'TEXTO'),
    ('DECLARANTE', 9, 'MANO', 'Mano', 'Eskua', 'STR', 'N', '', 2, 'TEXTO'),
    ('DECLARANTE', 10, 'MUNICIPIO', 'Municipio', 'Udalerria', 'STR', 'S', '', 30, 'TEXTO'),
    ('DECLARANTE', 11, 'PROVINCIA', 'Provincia', 'Probintzia', 'STR', 'S', '', 20, 'TEXTO'),
    ('DECLARANTE', 12, 'PRO_COD', 'Código de provincia', 'Probintziaren kodea', 'LNG', 'N', '0', 2, 'CODIGO'),
    ('DECLARANTE', 13, 'CP', 'Código postal', 'Posta kodea', 'STR', 'S', '', 5, 'TEXTO'),
    ('DECLARANTE', 14, 'TELEFONO', 'Teléfono', 'Telefonoa', 'STR', 'N', '', 9, 'TEXTO'),
    ('DECLARANTE', 15, 'ACT_CLA', 'Sección de la actividad', 'Jardueraren atala', 'STR', 'S', '', 1, 'TEXTO'),
    ('DECLARANTE', 16, 'ACT_EPI', 'Epígrafe de la actividad', 'Jardueraren epigrafea', 'STR', 'N', '', 6, 'TEXTO'),
    ('DECLARANTE', 17, 'ACT_PRAL', 'Descripción de la actividad principal', 'Jarduera nagusiaren azalpena', 'STR', 'N', '', 40, 'TEXTO'),
    ('DECLARANTE', 18, 'GRAN_EMPRESA', 'Gran empresa', 'Enpresa handia', 'STR', 'N', 'N', 1, 'TEXTO'),
    ('DECLARANTE', 19, 'ENTIDAD', 'Código de la entidad bancaria', 'Banku-erakundearen kodea', 'STR', 'N', '', 4, 'TEXTO'),
    ('DECLARANTE', 20, 'SUCURSAL', 'Sucursal', 'Sukurtsala', 'STR', 'N', '', 4, 'TEXTO'),
    ('DECLARANTE', 21, 'DC', 'Dígito de control', 'Kontrol-digitua', 'STR', 'N', '', 2, 'TEXTO'),
    ('DECLARANTE', 22, 'CUENTA', 'Número de cuenta', 'Kontu-zenbakia', 'STR', 'N', '', 10, 'TEXTO');

INSERT INTO OBJETOS (OBJETO, ORDEN, CAMPO, DES_CAS, DES_EUS, TIPO, OBLIGATORIO, VAL_DEF, NUM, TIPO_DATO) VALUES
    ('DEC110', 1, 'EJERCICIO', 'Ejercicio', 'Ekitaldia', 'LNG', 'S', '0', 4, 'ENTERO'),
    ('DEC110', 2, 'PERIODO', 'Periodo', 'Aldia', 'STR', 'S', '', 3, 'TEXTO'),
    ('DEC110', 3, 'CONTADOR', 'Número de declaración', 'Aitorpen-zenbakia', 'LNG', 'N', '0', 9, 'ENTERO'),
    ('DEC110', 4, 'MODELO', 'Modelo', 'Eredua', 'STR', 'N', '', 3, 'TEXTO');

-- Boxes 01-11 and 34 count recipients; the others are amounts of at most 13 digits
-- (two of them decimals). Box 38 may be negative.
INSERT INTO OBJETOS (OBJETO, ORDEN, CAMPO, DES_CAS, DES_EUS, TIPO, OBLIGATORIO, VAL_DEF, NUM,
                     TIPO_DATO, PARTIDA, TIPO_EXT, ADMITE_NEG)
WITH RECURSIVE casilla(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM casilla WHERE n < 39)
SELECT 'DEC110', 4 + n, printf('PARTIDA%02d', n), printf('Casilla %02d', n), printf('%02d laukia', n),
       CASE WHEN n <= 11 OR n = 34 THEN 'LNG' ELSE 'CUR' END, 'N', '0',
       CASE WHEN n <= 11 OR n = 34 THEN 9 ELSE 13 END,
       CASE WHEN n <= 11 OR n = 34 THEN 'ENTERO' ELSE 'IMPORTE' END, n,
       CASE WHEN n <= 11 OR n = 34 THEN 'P00N0' ELSE 'P00IM' END,
       CASE WHEN n = 38 THEN 'S' ELSE 'N' END
FROM casilla;

INSERT INTO OBJETOS (OBJETO, ORDEN, CAMPO, DES_CAS, DES_EUS, TIPO, OBLIGATORIO, VAL_DEF, NUM, TIPO_DATO) VALUES
    ('DEC110', 44, 'DES_PERIODO', 'Descripción del periodo', 'Aldiaren azalpena', 'STR', 'N', '', 30, 'TEXTO'),
    ('DEC110', 45, 'FEC_INI', 'Fecha de inicio del periodo', 'Aldiaren hasiera-data', 'STR', 'N', '', 10, 'TEXTO'),
    ('DEC110', 46, 'FEC_FIN', 'Fecha de fin del periodo', 'Aldiaren amaiera-data', 'STR', 'N', '', 10, 'TEXTO'),
    ('DEC110', 47, 'DEUDA', 'Reconocimiento de deuda', 'Zorraren aitorpena', 'STR', 'N', 'N', 1, 'TEXTO'),
    ('DEC110', 48, 'APLAZAMIENTO', 'Solicitud de aplazamiento', 'Geroratze-eskaera', 'STR', 'N', 'N', 1, 'TEXTO'),
    ('DEC110', 49, 'IDIOMA', 'Idioma', 'Hizkuntza', 'STR', 'N', 'C', 1, 'TEXTO'),
    ('DEC110', 50, 'COMPLEMENTARIA', 'Declaración complementaria', 'Aitorpen osagarria', 'STR', 'N', 'N', 1, 'TEXTO');

-- Data of the printing run, filled by the filing driver.
INSERT INTO OBJETOS (OBJETO, ORDEN, CAMPO, DES_CAS, DES_EUS, TIPO, OBLIGATORIO, VAL_DEF, NUM, TIPO_DATO) VALUES
    ('OTROS', 1, 'LOCALIDAD', 'Localidad', 'Herria', 'STR', 'N', '', 20, 'TEXTO'),
    ('OTROS', 2, 'DIA', 'Día', 'Eguna', 'STR', 'N', '', 2, 'TEXTO'),
    ('OTROS', 3, 'MES', 'Mes', 'Hilabetea', 'STR', 'N', '', 20, 'TEXTO'),
    ('OTROS', 4, 'ANYO', 'Año', 'Urtea', 'STR', 'N', '', 4, 'TEXTO'),
    ('OTROS', 5, 'PIE_PAG', 'Pie de página', 'Orri-oina', 'STR', 'N', '', 60, 'TEXTO');

-- Title block of the validation report; no window reads it as an object.
INSERT INTO OBJETOS (OBJETO, ORDEN, CAMPO, DES_CAS, DES_EUS, TIPO, OBLIGATORIO, VAL_DEF, NUM, TIPO_DATO) VALUES
    ('Titulo', 1, 'TITULO', 'Título', 'Izenburua', 'STR', 'N', '', 60, 'TEXTO');

-- Grid items: property k is column k of the list.
INSERT INTO OBJETOS (OBJETO, ORDEN, CAMPO, DES_CAS, DES_EUS, TIPO, OBLIGATORIO, VAL_DEF, NUM, TIPO_DATO) VALUES
    ('LST01_ITEM', 1, 'NIF', 'NIF', 'IFZ', 'STR', 'N', '', 9, 'TEXTO'),
    ('LST01_ITEM', 2, 'NOMBRE', 'Apellidos y nombre o razón social', 'Abizenak eta izena edo sozietatearen izena', 'STR', 'N', '', 40, 'TEXTO'),
    ('LST02_ITEM', 1, 'NIF', 'NIF', 'IFZ', 'STR', 'N', '', 9, 'TEXTO'),
    ('LST02_ITEM', 2, 'EJERCICIO', 'Ejercicio', 'Ekitaldia', 'LNG', 'N', '0', 4, 'ENTERO'),
    ('LST02_ITEM', 3, 'CONTADOR', 'Número', 'Zenbakia', 'LNG', 'N', '0', 9, 'ENTERO'),
    ('LST02_ITEM', 4, 'MODELO', 'Modelo', 'Eredua', 'STR', 'N', '', 3, 'TEXTO'),
    ('LST02_ITEM', 5, 'TXTCAS', 'Periodo', 'Aldia (gaztelaniaz)', 'STR', 'N', '', 30, 'TEXTO'),
    ('LST02_ITEM', 6, 'PERIODO', 'Periodo (en euskera)', 'Aldia', 'STR', 'N', '', 3, 'TEXTO'),
    ('LST02_ITEM', 7, 'TXTEUS', 'Código', 'Kodea', 'STR', 'N', '', 30, 'TEXTO'),
    ('LST02_ITEM', 8, 'ORDEN', 'Orden', 'Ordena', 'LNG', 'N', '0', 4, 'ENTERO');
