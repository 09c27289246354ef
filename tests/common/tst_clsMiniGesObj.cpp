/*
 * Checks an object-definition store by defining objects and typed properties, building value sets
 * from those definitions, and reading and writing values through typed accessors. definir() fills
 * a store with one object of four properties, and the tests that need a full definition start from
 * it. A value set is a separate Collection that the test owns and passes to booCrearObjeto and the
 * accessors, so definitions and values are checked apart. Failures are observed through return
 * values and through the messages caught by a ScopedMessageRecorder, which must exist before the
 * calls it has to catch.
 */
#include "Colecciones.h"
#include "TestRegistry.h"
#include "common/clsMiniGesObj.h"
#include "platform/MessageService.h"

#include <QTest>

using common::clsMiniGesObj;
using runtime::Collection;
using runtime::Currency;

class tst_clsMiniGesObj : public QObject
{
    Q_OBJECT

    static QStringList claves(const Collection &c) { return testsupport::claves(c); }

    // An object "CTL" with one property of each type.
    static void definir(clsMiniGesObj &g)
    {
        // The key is given in lower case with blanks and stored as CTL, which is why the calls
        // below can say ctl or CTL. A failed QVERIFY returns only from this helper, so the calling
        // test still runs on.
        QVERIFY(g.booAgregarObjeto(QStringLiteral(" ctl "), QStringLiteral("Control"),
                                   QStringLiteral("TABLA")));
        // Name, description and type are trimmed, and name and type are upper-cased too, but the
        // default keeps its blanks. The empty column falls back to the name STRNOMBRE, and the
        // empty separator of a text property becomes a quote.
        QVERIFY(g.booAgregarPropiedad(QStringLiteral("ctl"), QStringLiteral(" strNombre "),
                                      QStringLiteral(" Nombre "), QStringLiteral(" str "), true,
                                      QStringLiteral(" x "), QString(), QString()));
        // The text "-1" becomes the long -1 in a new value set. The two blanks given as separator
        // come back unchanged, so blanks do not count as an empty separator.
        QVERIFY(g.booAgregarPropiedad(QStringLiteral("CTL"), QStringLiteral("lngIndex"), QString(),
                                      QStringLiteral("LNG"), false, QStringLiteral("-1"),
                                      QStringLiteral("INDICE"), QStringLiteral("  ")));
        // With no default, a currency starts at zero and the boolean below at false.
        QVERIFY(g.booAgregarPropiedad(QStringLiteral("CTL"), QStringLiteral("curImporte"),
                                      QString(), QStringLiteral("CUR"), false, QString(), QString(),
                                      QString()));
        QVERIFY(g.booAgregarPropiedad(QStringLiteral("CTL"), QStringLiteral("booActivo"), QString(),
                                      QStringLiteral("boo"), false, QString(), QString(),
                                      QString()));
    }

private Q_SLOTS:
    void typeCodes()
    {
        clsMiniGesObj g;
        QCOMPARE(QStringList(
                     {g.strTipoString(), g.strTipoCurrency(), g.strTipoLong(), g.strTipoBoolean()}),
                 QStringList({"STR", "CUR", "LNG", "BOO"}));
    }

    void definesObjectsOnce()
    {
        platform::ScopedMessageRecorder rec;
        clsMiniGesObj g;
        QVERIFY(g.booAgregarObjeto(QStringLiteral(" obj1 "), QStringLiteral("primero"), QString()));
        QVERIFY(g.colObjetos->contains(QStringLiteral("OBJ1")));
        QCOMPARE(g.colObjetos->keyAt(1), QStringLiteral("OBJ1"));
        // "Obj1" normalises to the existing key OBJ1, so the call is refused with a message and
        // the first description, "primero", stays.
        QVERIFY(!g.booAgregarObjeto(QStringLiteral("Obj1"), QStringLiteral("segundo"), QString()));
        QCOMPARE(rec->titles(), QStringList{QStringLiteral("Agregar Objeto")});
        QCOMPARE(g.colObjetos->count(), 1);
        QCOMPARE(g.colObjetos->item(1)
                     .toCollection()
                     ->item(QStringLiteral("OBJ_DESCRIPCION"))
                     .toString(),
                 QStringLiteral("primero"));
    }

    void propertyOfAnUndefinedObject()
    {
        platform::ScopedMessageRecorder rec;
        clsMiniGesObj g;
        QVERIFY(!g.booAgregarPropiedad(QStringLiteral("nada"), QStringLiteral(" prop "), QString(),
                                       QStringLiteral("STR"), false, QString(), QString(),
                                       QString()));
        // One failure produces two messages: the first carries the operation's title, the second
        // the detail with both names already trimmed and upper-cased.
        QCOMPARE(rec->messages().size(), size_t(2));
        QCOMPARE(rec->messages()[0].title, QStringLiteral("Agregar Propiedad"));
        QCOMPARE(
            rec->messages()[1].text,
            QStringLiteral("Antes de agregar la propiedad 'PROP', debe crear el objeto 'NADA'."));
        QCOMPARE(rec->messages()[1].icon, platform::Icon::Information);
    }

    void unknownTypeAndBadDefault()
    {
        platform::ScopedMessageRecorder rec;
        clsMiniGesObj g;
        QVERIFY(g.booAgregarObjeto(QStringLiteral("O"), QString(), QString()));
        QVERIFY(!g.booAgregarPropiedad(QStringLiteral("O"), QStringLiteral("p"), QString(),
                                       QStringLiteral(" xyz "), false, QString(), QString(),
                                       QString()));
        QCOMPARE(rec->texts(),
                 QStringList{QStringLiteral("La propiedad 'P' tiene un tipo desconocido: 'XYZ'.")});
        // Clearing here keeps the message of the unknown type out of the check on the bad default.
        rec->clear();
        // "doce" cannot be converted to a long, so the property is refused while it is being
        // defined, not later when a value set is created. The count of 0 below covers both refused
        // properties.
        QVERIFY(!g.booAgregarPropiedad(QStringLiteral("O"), QStringLiteral("n"), QString(),
                                       QStringLiteral("LNG"), false, QStringLiteral("doce"),
                                       QString(), QString()));
        QCOMPARE(rec->titles(), QStringList{QStringLiteral("Agregar Propiedad")});
        QCOMPARE(g.colPropiedades(QStringLiteral("O"))->count(), 0);
    }

    void recordsAndDefaults()
    {
        platform::ScopedMessageRecorder rec;
        clsMiniGesObj g;
        definir(g);
        QCOMPARE(g.strPropiedadDescripcion(QStringLiteral("CTL"), QStringLiteral("STRNOMBRE")),
                 QStringLiteral("Nombre"));
        QCOMPARE(g.strPropiedadTipo(QStringLiteral("CTL"), QStringLiteral("BOOACTIVO")),
                 QStringLiteral("BOO"));
        QCOMPARE(g.strPropiedadCampoBD(QStringLiteral("CTL"), QStringLiteral("STRNOMBRE")),
                 QStringLiteral("STRNOMBRE"));
        QCOMPARE(g.strPropiedadCampoBD(QStringLiteral("CTL"), QStringLiteral("LNGINDEX")),
                 QStringLiteral("INDICE"));
        QCOMPARE(g.strPropiedadSeparadorBD(QStringLiteral("CTL"), QStringLiteral("STRNOMBRE")),
                 QStringLiteral("'"));
        QCOMPARE(g.strPropiedadSeparadorBD(QStringLiteral("CTL"), QStringLiteral("LNGINDEX")),
                 QStringLiteral("  "));
        // The flag comes back as text, so it is compared with the text form of a true Variant
        // instead of a fixed word.
        QCOMPARE(g.booPropiedadObligatorio(QStringLiteral("CTL"), QStringLiteral("STRNOMBRE")),
                 runtime::Variant(true).toString());
        QCOMPARE(g.strObjetoTabla(QStringLiteral("CTL")), QStringLiteral("TABLA"));
        const auto nombres = g.colPropiedades(QStringLiteral("CTL"));
        QCOMPARE(nombres->count(), 4);
        QCOMPARE(nombres->item(1).toString(), QStringLiteral("STRNOMBRE"));
        // The list holds the names as plain items without keys: item(1) is STRNOMBRE, yet a lookup
        // by that key finds nothing.
        QVERIFY(!nombres->contains(QStringLiteral("STRNOMBRE")));
        QVERIFY(rec->messages().empty());

        Collection valores;
        // This leftover entry has to disappear, because booCrearObjeto replaces the whole content
        // of the set it is given.
        valores.add(QStringLiteral("resto"), QStringLiteral("VIEJO"));
        QVERIFY(g.booCrearObjeto(QStringLiteral(" ctl"), valores));
        QCOMPARE(claves(valores),
                 QStringList({"STRNOMBRE", "LNGINDEX", "CURIMPORTE", "BOOACTIVO"}));
        QCOMPARE(valores.item(1), runtime::Variant(QStringLiteral(" x ")));
        QCOMPARE(valores.item(2), runtime::Variant(-1));
        QCOMPARE(valores.item(3), runtime::Variant(Currency()));
        QCOMPARE(valores.item(4), runtime::Variant(false));
    }

    void typedAccess()
    {
        platform::ScopedMessageRecorder rec;
        clsMiniGesObj g;
        definir(g);
        Collection v;
        QVERIFY(g.booCrearObjeto(QStringLiteral("CTL"), v));
        // Writing a value moves its entry to the end of the set, so the order is now LNGINDEX,
        // CURIMPORTE, BOOACTIVO, STRNOMBRE. Writing the other three in definition order brings the
        // original order back, as the full key check below shows.
        g.strValor(v, QStringLiteral("ctl"), QStringLiteral("strnombre"),
                   QStringLiteral("grdLista"));
        QCOMPARE(claves(v).last(), QStringLiteral("STRNOMBRE"));
        g.lngValor(v, QStringLiteral("CTL"), QStringLiteral("LNGINDEX"), 3);
        g.curValor(v, QStringLiteral("CTL"), QStringLiteral("CURIMPORTE"),
                   Currency::fromDouble(12.5));
        g.booValor(v, QStringLiteral("CTL"), QStringLiteral("BOOACTIVO"), true);
        QCOMPARE(claves(v), QStringList({"STRNOMBRE", "LNGINDEX", "CURIMPORTE", "BOOACTIVO"}));
        QCOMPARE(g.strValor(v, QStringLiteral(" ctl "), QStringLiteral("strNombre")),
                 QStringLiteral("grdLista"));
        QCOMPARE(g.lngValor(v, QStringLiteral("CTL"), QStringLiteral("lngIndex")), 3);
        QCOMPARE(g.curValor(v, QStringLiteral("CTL"), QStringLiteral("curImporte")),
                 Currency::fromDouble(12.5));
        QVERIFY(g.booValor(v, QStringLiteral("CTL"), QStringLiteral("booActivo")));
        QVERIFY(rec->messages().empty());

        // The wrong type changes nothing.
        g.strValor(v, QStringLiteral("CTL"), QStringLiteral("lngIndex"), QStringLiteral("7"));
        QCOMPARE(rec->texts(), QStringList{QStringLiteral(
                                   "El tipo de la propiedad 'LNGINDEX' del objeto 'CTL' es 'LNG' "
                                   "pretende utilizarla como 'STR'")});
        QCOMPARE(rec->messages()[0].icon, platform::Icon::None);
        QCOMPARE(g.lngValor(v, QStringLiteral("CTL"), QStringLiteral("lngIndex")), 3);
        rec->clear();
        // A getter that fails still returns the empty value of its type, here an empty string and
        // further down 0 for a long. Two messages are recorded, and the second has no title.
        QCOMPARE(g.strValor(v, QStringLiteral("CTL"), QStringLiteral("nada")), QString());
        QCOMPARE(rec->texts().last(),
                 QStringLiteral("La propiedad 'NADA' del objeto 'CTL' no se encuentra definida."));
        QCOMPARE(rec->titles(), (QStringList{QStringLiteral("Tipo Correcto"), QString()}));
        rec->clear();
        QCOMPARE(g.lngValor(v, QStringLiteral("OTRO"), QStringLiteral("x")), 0);
        QCOMPARE(rec->texts().last(), QStringLiteral("El objeto 'OTRO' no se encuentra definido."));
    }

    void propertyAbsentFromTheValueSet()
    {
        platform::ScopedMessageRecorder rec;
        clsMiniGesObj g;
        definir(g);
        Collection v;
        // The property is defined, but v was never filled by booCrearObjeto, so the getter reports
        // the missing entry and returns an empty string.
        QCOMPARE(g.strValor(v, QStringLiteral("CTL"), QStringLiteral("strNombre")), QString());
        QCOMPARE(rec->titles().first(), QStringLiteral("Property get strValor"));
        QCOMPARE(rec->texts().last(),
                 QStringLiteral("No se encuentra la propiedad 'STRNOMBRE' del objeto 'CTL'."));
        rec->clear();
        // The setter only replaces an entry that is present: it reports the missing one and leaves
        // the set empty instead of adding it.
        g.lngValor(v, QStringLiteral("CTL"), QStringLiteral("lngIndex"), 4);
        QCOMPARE(rec->titles().first(), QStringLiteral("Property Let lngValor"));
        QCOMPARE(v.count(), 0);
    }

    void createOfAnUndefinedObjectEmptiesTheSet()
    {
        platform::ScopedMessageRecorder rec;
        clsMiniGesObj g;
        Collection v;
        // One keyed and one unkeyed entry are added, so the check proves that both kinds are
        // removed even though the creation itself fails.
        v.add(1, QStringLiteral("A"));
        v.add(2);
        QVERIFY(!g.booCrearObjeto(QStringLiteral("nada"), v));
        QCOMPARE(v.count(), 0);
        QCOMPARE(rec->messages().size(), size_t(2));
        QCOMPARE(rec->messages()[0].title, QStringLiteral("Crear Objeto"));
        QCOMPARE(rec->messages()[1].text,
                 QStringLiteral("No se encuentra la definición del objeto 'NADA'"));
    }
};

QZ_REGISTER_TEST(tst_clsMiniGesObj)
#include "tst_clsMiniGesObj.moc"
