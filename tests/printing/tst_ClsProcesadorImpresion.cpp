/*
 * Checks how ClsProcesadorImpresion loads a definition file in which P lines describe pages and C
 * lines the fields of the page before them. Tests write a small file, load it with booCargar and
 * read the result back through the tab-separated grid texts or the page and field objects. Message
 * boxes are recorded instead of shown, so their titles, texts and order are part of what is
 * checked. Other tests cover the settings, their defaults and the sample text of a field.
 */
#include "TestRegistry.h"
#include "platform/CodePages.h"
#include "platform/MessageService.h"
#include "printing/ClsProcesadorImpresion.h"
#include "printing/clsPagina.h"

#include <QTemporaryDir>
#include <QTest>

using printing::ClsProcesadorImpresion;

namespace {

// Writes the definition in the ANSI encoding and returns its path, or an empty string if writing
// fails. The name is fixed, so a second call in the same folder replaces the first file.
QString escribir(const QTemporaryDir &dir, const QString &texto)
{
    const QString ruta = dir.filePath("DEF_IMP.TXT");
    if (!platform::writeAnsiFile(ruta, texto))
        return QString();
    return ruta;
}

} // namespace

class tst_ClsProcesadorImpresion : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void valoresIniciales()
    {
        ClsProcesadorImpresion p;
        QCOMPARE(p.strSeparadorFicheroCarga, QStringLiteral("@"));
        QCOMPARE(p.strBorradorWMF, QString());
        QCOMPARE(p.strImpresora(), QString());
        QCOMPARE(p.lngOrientacion(), 1);
        QCOMPARE(p.lngCopias(), 1);
        QCOMPARE(p.strTipoLetra(), QStringLiteral("COURIER NEW"));
        QCOMPARE(p.dblTamañoLetra(), 8.0);
        QCOMPARE(p.strRutaArchivo(), QString());
        QCOMPARE(p.lngNumPaginas(), 0);
    }

    void ajustes()
    {
        ClsProcesadorImpresion p;
        // A blank name doesn't restore the initial COURIER NEW but sets COURIER.
        p.TipoLetra(QStringLiteral("   "));
        QCOMPARE(p.strTipoLetra(), QStringLiteral("COURIER"));
        p.TipoLetra(QStringLiteral(" Arial "));
        QCOMPARE(p.strTipoLetra(), QStringLiteral("Arial"));
        p.TamañoLetra(QStringLiteral("10,5"));
        QCOMPARE(p.dblTamañoLetra(), 10.5);
        // Text that isn't a number leaves the last value in place, while an empty string sets 0.
        // Copias follows the same rule.
        p.TamañoLetra(QStringLiteral("grande"));
        QCOMPARE(p.dblTamañoLetra(), 10.5);
        p.TamañoLetra(QString());
        QCOMPARE(p.dblTamañoLetra(), 0.0);
        p.Copias(QStringLiteral("3"));
        QCOMPARE(p.lngCopias(), 3);
        p.Copias(QStringLiteral("x"));
        QCOMPARE(p.lngCopias(), 3);
        p.Copias(QString());
        QCOMPARE(p.lngCopias(), 0);
        p.setStrImpresora(QStringLiteral("  Oficina 2 "));
        QCOMPARE(p.strImpresora(), QStringLiteral("Oficina 2"));
        p.setStrRutaArchivo(QStringLiteral(" /datos/_WMF "));
        QCOMPARE(p.strRutaArchivo(), QStringLiteral("/datos/_WMF"));
        // The value is kept as given, without a range check.
        p.setLngOrientacion(7);
        QCOMPARE(p.lngOrientacion(), 7);
    }

    void cargar_data()
    {
        QTest::addColumn<QString>("fichero");
        QTest::addColumn<bool>("resultado");
        QTest::addColumn<QStringList>("paginas"); // strPaginaGrid of each page
        QTest::addColumn<QStringList>("campos");  // "page:n" then strCamposGrid of each field
        QTest::addColumn<QStringList>("cajas");   // title|text of each box

        QTest::newRow("vacío") << "" << true << QStringList{} << QStringList{} << QStringList{};
        QTest::newRow("sin P ni C") << "X@1@2\n\n# comentario\n"
                                    << true << QStringList{} << QStringList{} << QStringList{};
        // Codes, the picture name and the flags are trimmed and upper-cased, while titles and
        // descriptions keep their case. Parts after the tag of a page are ignored. In a field's
        // grid text the third and fourth parts of its line change places: 1200 and 300 in the file
        // read back as 300 and 1200.
        QTest::newRow("página y campos")
            << " p @ f01 @ Hoja Uno @ fondo.png @ s @ tag1 @ x@y\r\n"
               "c@F01@1200@300@libre@7@ t1 @libre@ n @ d @ s @obj@prop@ 5 @ Importe total @ s \r\n"
               "\tC@ f01 @10@20@@8@@@t@i@N@@@3@Segundo@N@a@b@c@d@e@f@g@h@i@j@k@l\n"
            << true << QStringList{"F01\tHoja Uno\tFONDO.PNG\tS\tTAG1"}
            << QStringList{"F01:2", "Importe total\t300\t1200\t7\tS", "Segundo\t20\t10\t8\tN"}
            << QStringList{};
        // This page line has no tag, yet its grid text keeps the last tab with nothing after it.
        QTest::newRow("código de página en otra caja")
            << "P@AB@d@f@N\nC@ ab @1@2@@3@@@T@I@N@@@1@campo@N\n"
            << true << QStringList{"AB\td\tF\tN\t"} << QStringList{"AB:1", "campo\t2\t1\t3\tN"}
            << QStringList{};
        // A field with another page's code ends the load: page C is never read, but page A and its
        // good field stay.
        QTest::newRow("campo de otra página")
            << "P@A@a@f@N\nC@A@1@1@@1@@@T@I@N@@@1@bueno@N\nC@B@1@1@@2@@@T@I@N@@@1@malo@N\n"
               "P@C@c@f@N\n"
            << false << QStringList{"A\ta\tF\tN\t"} << QStringList{"A:1", "bueno\t1\t1\t1\tN"}
            << QStringList{"|El Campo tiene codigo del tipo no coincidente 'malo a la Pagina'"};
        QTest::newRow("campo antes de página")
            << "C@A@1@1@@1@@@T@I@N@@@1@x@N\nP@A@a@f@N\n"
            << false << QStringList{} << QStringList{}
            << QStringList{"Carga del procesador de impresión|Subíndice fuera del intervalo"};
        // The second code equals A once trimmed and upper-cased. The load stops there, so Z is
        // missing, and the first page A remains.
        QTest::newRow("página repetida")
            << "P@A@a@f@N\nP@ a @b@g@N\nP@Z@z@z@N\n"
            << false << QStringList{"A\ta\tF\tN\t"} << QStringList{}
            << QStringList{"Carga del procesador de impresión|Esta clave ya está asociada con un "
                           "elemento de esta colección"};
        // Neither line stops the load. The unknown type Q is reported and its field kept. The
        // short line ends after its fourth part, so two numbers are missing, each with a box of
        // its own before the one for the empty type; the number shown in the grid becomes 0.
        QTest::newRow("tipo no tratable y línea corta")
            << "P@A@a@f@N\nC@A@1@2@@3@@@Q@I@S@@@4@raro@N\nC@A@5@6\n"
            << true << QStringList{"A\ta\tF\tN\t"}
            << QStringList{"A:2", "raro\t2\t1\t3\tS", "\t6\t5\t0\tN"}
            << QStringList{"|El fichero tiene un campo de tipo no tratable 'Q'",
                           "Asignar Propiedades|No coinciden los tipos",
                           "Asignar Propiedades|No coinciden los tipos",
                           "|El fichero tiene un campo de tipo no tratable ''"};
        // The bad number is reported and read as 0, and the rest of the line is still used.
        QTest::newRow("número que no lo es")
            << "P@A@a@f@N\nC@A@uno@2@@3@@@T@I@N@@@4@x@N\n"
            << true << QStringList{"A\ta\tF\tN\t"} << QStringList{"A:1", "x\t2\t0\t3\tN"}
            << QStringList{"Asignar Propiedades|No coinciden los tipos"};
    }

    void cargar()
    {
        QFETCH(QString, fichero);
        QFETCH(bool, resultado);
        QFETCH(QStringList, paginas);
        QFETCH(QStringList, campos);
        QFETCH(QStringList, cajas);
        QTemporaryDir dir;
        const QString ruta = escribir(dir, fichero);
        QVERIFY(!ruta.isEmpty());
        // Created just before the load, so that it holds only the boxes of booCargar.
        platform::ScopedMessageRecorder cajasVistas;
        ClsProcesadorImpresion p;
        QCOMPARE(p.booCargar(ruta), resultado);
        QStringList vistas;
        for (const auto &m : cajasVistas->messages())
            vistas << m.title + "|" + m.text;
        // The complete list is compared, so a box too many or in another order fails as well.
        QCOMPARE(vistas, cajas);
        QCOMPARE(p.lngNumPaginas(), int(paginas.size()));
        QStringList leidas;
        // Pages and fields are numbered from 1 in these calls.
        for (int i = 1; i <= p.lngNumPaginas(); ++i)
            leidas << p.strPaginaGrid(int16_t(i));
        QCOMPARE(leidas, paginas);
        if (!campos.isEmpty()) {
            // The first item, such as "F01:2", gives the page to query and its number of fields;
            // the expected grid texts follow it. With an empty list no fields are checked.
            const QStringList cab = campos.first().split(':');
            QCOMPARE(p.lngNumCampos(cab[0]), cab[1].toInt());
            QStringList leidos;
            for (int i = 1; i <= cab[1].toInt(); ++i)
                leidos << p.strCamposGrid(cab[0], i);
            QCOMPARE(leidos, campos.mid(1));
        }
    }

    void miembrosDeCampo()
    {
        QTemporaryDir dir;
        ClsProcesadorImpresion p;
        // Covers the members the grid texts don't show. The type letter b is stored as BMP, and
        // the alignment, object, property and tag are trimmed and upper-cased.
        QVERIFY(p.booCargar(escribir(dir, "P@F1@d@f@N\n"
                                          "c@F1@1200@300@x@7@ t1 @y@ b @ c @ s @obj@prop@ 5 @ Desc "
                                          "@ s @x@x@x@x@x@x@x@x@x@x@x@x@27\n")));
        const auto &campo = *p.colPaginas().front()->Campos.front();
        QCOMPARE(campo.strTipo, QStringLiteral("BMP"));
        QCOMPARE(campo.strAlineacion, QStringLiteral("C"));
        QCOMPARE(campo.strObjeto, QStringLiteral("OBJ"));
        QCOMPARE(campo.strPropiedad, QStringLiteral("PROP"));
        QCOMPARE(campo.strTag, QStringLiteral("T1"));
        QCOMPARE(campo.lngLongitud, 5);
        QCOMPARE(campo.strDescripcion, QStringLiteral("Desc"));
        QVERIFY(campo.booVital);
        QVERIFY(campo.booTabla);
        // Fields and pages hold plain pointers back to their page and processor, so they are valid
        // only while p and its pages exist.
        QCOMPARE(campo.Pagina, p.colPaginas().front().get());
        QCOMPARE(p.colPaginas().front()->Procesador, &p);
    }

    void segundaCargaYFicheroAusente()
    {
        QTemporaryDir dir;
        ClsProcesadorImpresion p;
        QVERIFY(p.booCargar(escribir(dir, "P@A@a@f@N\nP@B@b@f@N\n")));
        QCOMPARE(p.lngNumPaginas(), 2);
        // Each load starts from nothing: page C replaces A and B, and the missing file below
        // leaves no pages, although the load before it had succeeded.
        QVERIFY(p.booCargar(escribir(dir, "P@C@c@f@N\n")));
        QCOMPARE(p.strCodigoPagina(1), QStringLiteral("C"));
        QCOMPARE(p.lngNumPaginas(), 1);
        platform::ScopedMessageRecorder cajas;
        QVERIFY(!p.booCargar(dir.filePath("NO_EXISTE.TXT")));
        QCOMPARE(p.lngNumPaginas(), 0);
        QCOMPARE(cajas->titles(), QStringList{"Carga del procesador de impresión"});
    }

    void otroSeparador()
    {
        QTemporaryDir dir;
        ClsProcesadorImpresion p;
        // Has to be set before booCargar, which splits the lines with it. The row also takes
        // letters such as Ñ through the ANSI file and back.
        p.strSeparadorFicheroCarga = QStringLiteral(";");
        QVERIFY(p.booCargar(escribir(dir, "P;Ñ1;Página ñ;f;N\n")));
        QCOMPARE(p.strPaginaGrid(1), QStringLiteral("Ñ1\tPágina ñ\tF\tN\t"));
    }

    void textosDescriptivos()
    {
        QTemporaryDir dir;
        ClsProcesadorImpresion p;
        QVERIFY(p.booCargar(escribir(dir, "P@A@a@f@N\nC@A@1@2@@3@@@T@I@N@@@4@x@N\nP@B@b@g@S@t\n")));
        platform::ScopedMessageRecorder cajas;
        // Numbering starts at 1, so 0 and 3 lie outside the two pages. The calls up to the
        // empty-box check answer such requests silently with an empty text or 0.
        QCOMPARE(p.strCodigoPagina(0), QString());
        QCOMPARE(p.strCodigoPagina(2), QStringLiteral("B"));
        QCOMPARE(p.strCodigoPagina(3), QString());
        QCOMPARE(p.lngNumCampos("a"), 1);
        QCOMPARE(p.lngNumCampos("Z"), 0);
        QCOMPARE(p.strCamposGrid("A", 2), QString());
        QCOMPARE(p.strCamposGrid("A", 0), QString());
        QVERIFY(cajas->messages().empty());
        // These two do show a box: strPaginaGrid for a page number out of range, and strCamposGrid
        // for an unknown page code. A field number out of range on a known page, as above,
        // doesn't.
        QCOMPARE(p.strPaginaGrid(3), QString());
        QCOMPARE(p.strCamposGrid("Z", 1), QString());
        QCOMPARE(cajas->titles(), (QStringList{"Grid Página", "Grid Campos"}));
    }

    void datoDePrueba_data()
    {
        QTest::addColumn<int>("contador");
        QTest::addColumn<int>("longitud");
        QTest::addColumn<QString>("dato");
        QTest::newRow("7 a 3") << 7 << 3 << "7XX";
        // A counter longer than the field isn't cut but replaced by X throughout, so 1234 in 2
        // places gives XX and not 12. A shorter one is filled up with X on the right.
        QTest::newRow("1234 a 2") << 1234 << 2 << "XX";
        QTest::newRow("12 a 2") << 12 << 2 << "12";
        QTest::newRow("12 a 5") << 12 << 5 << "12XXX";
        QTest::newRow("a 0") << 5 << 0 << "";
    }

    void datoDePrueba()
    {
        QFETCH(int, contador);
        QFETCH(int, longitud);
        printing::clsCampoImpresion c;
        c.lngContador = contador;
        c.lngLongitud = longitud;
        // QTEST takes the expected value straight from the "dato" column, which is why it isn't
        // fetched above.
        QTEST(c.StrDatoPrueba(), "dato");
    }
};

QZ_REGISTER_TEST(tst_ClsProcesadorImpresion)
#include "tst_ClsProcesadorImpresion.moc"
