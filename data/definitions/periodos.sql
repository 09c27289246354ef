-- Periods of the declaration: the twelve months, then the four quarters. Both the
-- definitions database (code lists) and the data database (list views) hold this table.
CREATE TABLE LISTA_PERIODOS (
    ORDEN INTEGER NOT NULL PRIMARY KEY,
    CODIGO TEXT NOT NULL UNIQUE COLLATE NOCASE,
    TXTCAS TEXT NOT NULL,
    TXTEUS TEXT NOT NULL,
    DIAS INTEGER NOT NULL,
    MESINI INTEGER NOT NULL,
    MESFIN INTEGER NOT NULL
);
INSERT INTO LISTA_PERIODOS (ORDEN, CODIGO, TXTCAS, TXTEUS, DIAS, MESINI, MESFIN) VALUES
    (1, '01M', 'Enero', 'Urtarrila', 31, 1, 1),
    (2, '02M', 'Febrero', 'Otsaila', 29, 2, 2),
    (3, '03M', 'Marzo', 'Martxoa', 31, 3, 3),
    (4, '04M', 'Abril', 'Apirila', 30, 4, 4),
    (5, '05M', 'Mayo', 'Maiatza', 31, 5, 5),
    (6, '06M', 'Junio', 'Ekaina', 30, 6, 6),
    (7, '07M', 'Julio', 'Uztaila', 31, 7, 7),
    (8, '08M', 'Agosto', 'Abuztua', 31, 8, 8),
    (9, '09M', 'Septiembre', 'Iraila', 30, 9, 9),
    (10, '10M', 'Octubre', 'Urria', 31, 10, 10),
    (11, '11M', 'Noviembre', 'Azaroa', 30, 11, 11),
    (12, '12M', 'Diciembre', 'Abendua', 31, 12, 12),
    (13, '1T', 'Primer trimestre', 'Lehen hiruhilekoa', 31, 1, 3),
    (14, '2T', 'Segundo trimestre', 'Bigarren hiruhilekoa', 30, 4, 6),
    (15, '3T', 'Tercer trimestre', 'Hirugarren hiruhilekoa', 30, 7, 9),
    (16, '4T', 'Cuarto trimestre', 'Laugarren hiruhilekoa', 31, 10, 12);
