-- Numbered messages of the main program, Spanish and Basque. Group CON is kept in memory
-- at start-up; the others are read when asked for.

INSERT INTO MENSAJES (OBJETO, CODIGO, TXT_CAS, TXT_EUS) VALUES
    ('CON', 1, 'Programa de ayuda de los modelos 110 y 111', '110 eta 111 ereduetarako laguntza-programa'),

    ('PAN', 1, '¿Desea borrar la declaración seleccionada?', 'Hautatutako aitorpena ezabatu nahi duzu?'),
    ('PAN', 2, '¿Desea borrar el declarante seleccionado y todos sus datos?', 'Hautatutako aitortzailea eta bere datu guztiak ezabatu nahi dituzu?'),
    ('PAN', 6, 'Otro usuario está utilizando los datos. Inténtelo de nuevo cuando termine.', 'Beste erabiltzaile bat datuak erabiltzen ari da. Saiatu berriro amaitzen duenean.'),
    ('PAN', 15, 'La copia de seguridad se ha realizado correctamente en', 'Segurtasun-kopia ondo egin da hemen:'),
    ('PAN', 16, 'La copia de seguridad se ha recuperado correctamente.', 'Segurtasun-kopia ondo berreskuratu da.'),
    ('PAN', 17, 'No se ha podido realizar la copia de seguridad en', 'Ezin izan da segurtasun-kopia egin hemen:'),
    ('PAN', 18, 'No se ha podido recuperar la copia de seguridad.', 'Ezin izan da segurtasun-kopia berreskuratu.'),
    ('PAN', 19, 'Otro usuario está modificando este declarante. Inténtelo más tarde.', 'Beste erabiltzaile bat aitortzaile hau aldatzen ari da. Saiatu geroago.'),
    ('PAN', 20, 'Selección de declaraciones', 'Aitorpenen hautaketa'),
    ('PAN', 21, 'No se han podido reponer los datos anteriores a la recuperación. Se conservan en', 'Ezin izan dira berreskurapenaren aurreko datuak berrezarri. Hemen gordetzen dira:'),

    ('CLS', 2, 'Ya existe una declaración con esos datos. No se ha guardado.', 'Datu horiekin aitorpen bat badago jada. Ez da gorde.'),
    ('CLS', 3, 'Ya existe un declarante con ese NIF.', 'IFZ hori duen aitortzaile bat badago jada.'),
    ('CLS', 5, 'El declarante es una gran empresa y el periodo elegido es trimestral. ¿Desea continuar?', 'Aitortzailea enpresa handia da eta aukeratutako aldia hiruhilekoa da. Jarraitu nahi duzu?'),
    ('CLS', 6, 'El declarante no es una gran empresa y el periodo elegido es mensual. ¿Desea continuar?', 'Aitortzailea ez da enpresa handia eta aukeratutako aldia hilekoa da. Jarraitu nahi duzu?'),

    ('VAL', 7, 'El nuevo NIF no es correcto.', 'IFZ berria ez da zuzena.'),
    ('VAL', 9, 'El nuevo NIF debe ser del mismo tipo que el anterior.', 'IFZ berriak aurrekoaren mota berekoa izan behar du.'),
    ('VAL', 10, 'No ha seleccionado ninguna declaración.', 'Ez duzu aitorpenik hautatu.'),
    ('VAL', 11, 'Un fichero para Internet no puede tener más de 100 declaraciones.', 'Interneterako fitxategi batek ezin ditu 100 aitorpen baino gehiago izan.'),
    ('VAL', 13, 'Las declaraciones seleccionadas deben ser del mismo ejercicio, periodo y modelo.', 'Hautatutako aitorpenek ekitaldi, aldi eta eredu berekoak izan behar dute.'),
    ('VAL', 14, 'Una declaración con recargo (casilla 37) no puede presentarse por Internet.', 'Errekargua duen aitorpena (37. laukia) ezin da Internet bidez aurkeztu.'),
    ('VAL', 16, 'Hay dos declaraciones seguidas del mismo NIF en la selección.', 'Hautaketan IFZ bereko bi aitorpen daude jarraian.'),
    ('VAL', 18, 'Una declaración con solicitud de aplazamiento o reconocimiento de deuda no puede presentarse por Internet.', 'Geroratze-eskaera edo zorraren aitorpena duen aitorpena ezin da Internet bidez aurkeztu.'),

    ('IMPORTAR', 1, 'Todos los archivos', 'Fitxategi guztiak'),
    ('IMPORTAR', 2, 'Nombre de Fichero incorrecto.', 'Fitxategiaren izena okerra da.'),
    ('IMPORTAR', 3, 'No existe el fichero.', 'Fitxategia ez dago.'),
    ('IMPORTAR', 4, 'Importar declarantes del modelo 190', '190 ereduko aitortzaileak inportatu'),
    ('IMPORTAR', 5, 'Importar declarantes de IVA', 'BEZeko aitortzaileak inportatu'),
    ('IMPORTAR', 6, 'Seleccione la base de datos del programa del modelo 190.', 'Hautatu 190 ereduaren programako datu-basea.'),
    ('IMPORTAR', 7, 'Seleccione la base de datos del programa de IVA.', 'Hautatu BEZaren programako datu-basea.'),
    ('IMPORTAR', 8, 'Se han importado los declarantes del programa de IVA.', 'BEZaren programako aitortzaileak inportatu dira.'),
    ('IMPORTAR', 9, 'Se han importado los declarantes del programa del modelo 190.', '190 ereduaren programako aitortzaileak inportatu dira.'),
    ('IMPORTAR', 10, 'Archivos de Base de Datos', 'Datu-baseen fitxategiak'),
    ('IMPORTAR', 11, 'No se han podido leer los datos de la base de datos', 'Ezin izan dira datu-base honetako datuak irakurri:'),
    ('IMPORTAR', 12, 'No es un fichero normal (es una carpeta, un dispositivo o una FIFO).', 'Ez da fitxategi arrunta (karpeta, gailu edo FIFO bat da).'),
    ('IMPORTAR', 13, 'La lectura de la base de datos no ha terminado en el tiempo máximo.', 'Datu-basearen irakurketa ez da gehieneko denboran amaitu.'),
    ('IMPORTAR', 14, 'No se puede ejecutar el lector de bases de datos Jet (paquete mdbtools).', 'Ezin da Jet datu-baseen irakurlea exekutatu (mdbtools paketea).'),
    ('IMPORTAR', 15, 'No se pueden leer los datos de la tabla', 'Ezin dira taula honetako datuak irakurri:'),
    ('IMPORTAR', 16, 'Nombre de campo no admitido en la tabla', 'Eremu-izen onartezina taula honetan:'),
    ('IMPORTAR', 17, 'No se puede crear un fichero temporal.', 'Ezin da aldi baterako fitxategirik sortu.'),

    ('IMP', 1, 'Domiciliación en la cuenta:', 'Helbideratzea kontu honetan:');
