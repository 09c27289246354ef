/*
 * Edits the data of one declarant in a modal window and saves them. The constructor builds the
 * controls from a table of positions; Form_Load registers the screen interface, takes the
 * declarant from Datos or makes a blank one, and shows it through MEM_PAN. Leaving a box checks
 * and corrects its text, and after an edit Refrescar sends the screen through PAN_MEM and MEM_PAN
 * so that derived values are brought up to date. Accepting reads the boxes into a new collection,
 * validates and stores it, and only then puts it in DatosGrabados; null there tells the opener
 * that nothing was saved.
 */
#include "main/F_DECLARANTE.h"

#include "general/clsValNIF.h"
#include "main/PantallasPrograma.h"
#include "main/QZ110_MAIN.h"
#include "main/VarGlobal.h"
#include "main/ctlTextBox.h"
#include "objects/clsgestorObjetos.h"
#include "platform/FailureBox.h"
#include "platform/Twips.h"
#include "rules/clsGesVal110.h"
#include "runtime/Strings.h"
#include "screens/clsGestorPantallas.h"
#include "screens/clsInterfazPantalla.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace mainprogram::VarGlobal;

namespace mainprogram {

namespace {

// Serves as the key of the declarant in the data collections and as its object name in the screen
// and object managers.
const QString kObjeto = QStringLiteral("DECLARANTE");
const QString kPantalla = QStringLiteral("F_DECLARANTE");

// One row of the layout table, in twips. A row's position in the table is the index of its label
// and box, and the handlers' case numbers refer to the same index.
struct Caja
{
    // left and top are the label's; the box sits 240 twips lower. Row 0 has its label at top 120
    // and its box at 360.
    int left, top, width;
    const char *texto;
};

// Label above each box: left, top of the label, width, designer caption. The captions of the
// address's small boxes take their room in either language, in the window's own letter.
const Caja kCajas[F_DECLARANTE::kTxt] = {
    {120, 120, 1500, "Nif"},         {1740, 120, 6960, "Apellidos y Nombre o Razón Social"},
    {120, 780, 600, "Siglas"},       {1080, 780, 3600, "Vía Pública"},
    {4800, 780, 840, "Número"},      {5760, 780, 480, "Letra"},
    {6330, 780, 810, "Escalera"},    {7260, 780, 735, "Piso"},
    {8115, 780, 585, "Mano"},        {120, 1440, 2400, "Provincia"},
    {2880, 1440, 3000, "Municipio"}, {6000, 1440, 900, "Código Postal"},
    {7320, 1440, 1380, "Teléfono"},  {240, 2340, 500, "Sección"},
    {1140, 2340, 900, "Epígrafe"},   {2520, 2340, 6120, "Descripción"},
    {2760, 4005, 700, "Código"},     {3580, 4005, 700, "Suc"},
    {4400, 4005, 500, "DC"},         {5020, 4005, 1500, "Cuenta"},
};

// The leading number of a text, as Val reads it: 0 when it begins with no digit.
long long numero(const QString &p_strTexto)
{
    // Leading blanks are dropped first, so " 12 bis" gives 12; a text such as "-5" gives 0 because
    // the sign is no digit.
    const QString t = runtime::trim(p_strTexto);
    long long n = 0;
    for (const QChar c : t) {
        // isDigit accepts digits of other scripts too, for which the subtraction below would give
        // a wrong value; only ASCII ones pass.
        if (!c.isDigit() || c.unicode() > 127)
            break;
        n = n * 10 + (c.unicode() - '0');
        // Stops long before the number could overflow: of "12345678901" the first ten digits are
        // read, giving 1234567890.
        if (n > 999999999LL)
            break;
    }
    return n;
}

// An empty text does not count as digits.
bool soloDigitos(const QString &t)
{
    return !t.isEmpty() && runtime::allDigits(t);
}

} // namespace

F_DECLARANTE::F_DECLARANTE(QWidget *parent)
    : ModalWindow(kPantalla, parent,
                  Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                      Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("Datos del Declarante"));
    setFixedSize(platform::twipsSize(8880, 5670));

    // Frames first, so the boxes drawn over them take the clicks.
    const char *marcos[] = {"Actividad Principal", "Situación Tributaria",
                            "Domicialización Bancaria"};
    const QRect geo[] = {platform::twipsRect(120, 2100, 8640, 1080),
                         platform::twipsRect(120, 3300, 2400, 1560),
                         platform::twipsRect(2640, 3300, 6120, 1560)};
    for (int i = 0; i < 3; ++i) {
        fra[i] = new QGroupBox(QString::fromUtf8(marcos[i]), this);
        fra[i]->setObjectName(QStringLiteral("fra_%1").arg(i));
        fra[i]->setProperty("index", i);
        fra[i]->setGeometry(geo[i]);
    }
    lblNota = new QLabel(
        QStringLiteral("Sólo se podran domicializar las declaraciones presentadas en plazo."),
        this);
    lblNota->setObjectName(QStringLiteral("lblNota_0"));
    lblNota->setProperty("index", 0);
    lblNota->setWordWrap(true);
    lblNota->setGeometry(platform::twipsRect(2760, 3540, 5880, 420));

    // One index ties label, box, table row and handlers together; inserting a row means
    // renumbering the case labels and the txt numbers used below.
    for (int i = 0; i < kTxt; ++i) {
        const Caja &c = kCajas[i];
        lbl[i] = new QLabel(QString::fromUtf8(c.texto), this);
        lbl[i]->setObjectName(QStringLiteral("lbl_%1").arg(i));
        lbl[i]->setProperty("index", i);
        // Starts 300 twips wider than its box to give the caption room; the steps below narrow it
        // where a neighbour is close.
        lbl[i]->setGeometry(platform::twipsRect(c.left, c.top, c.width + 300, 225));
        txt[i] = new ctlTextBox(this);
        txt[i]->setObjectName(QStringLiteral("txt_%1").arg(i));
        txt[i]->setProperty("index", i);
        txt[i]->setGeometry(platform::twipsRect(c.left, c.top + 240, c.width, 315));
        // Each box reports its own index, so a single handler serves them all.
        connect(txt[i], &ctlTextBox::Change, this, [this, i] { txt_Change(i); });
        connect(txt[i], &ctlTextBox::LostFocus, this, [this, i] { txt_LostFocus(i); });
    }
    // The widest labels may not run over their neighbours.
    for (int i : {0, 2, 4, 5, 6, 7, 14, 16, 17, 18})
        lbl[i]->setFixedWidth(platform::twipsSize(kCajas[i].width + 100, 0).width());
    // These two get widths of their own, as their captions need more than their box's width plus
    // 100.
    lbl[11]->setFixedWidth(platform::twipsSize(1300, 0).width());
    lbl[13]->setFixedWidth(platform::twipsSize(880, 0).width());
    // Nor reach the next one of their row: a blank's width stays between two captions, and a
    // caption that needs more is set smaller on load.
    for (int i = 0; i < kTxt; ++i) {
        // Looks for the nearest label to the right in the same row, -1 if there is none. For label
        // 0 at 120 it is the one at 1740, so the gap is 1620 twips, less 5 pixels.
        int siguiente = -1;
        for (int j = 0; j < kTxt; ++j)
            if (kCajas[j].top == kCajas[i].top && kCajas[j].left > kCajas[i].left &&
                (siguiente < 0 || kCajas[j].left < siguiente))
                siguiente = kCajas[j].left;
        // The last label of a row has no neighbour to run into.
        if (siguiente < 0)
            continue;
        const int hueco = platform::twipsSize(siguiente - kCajas[i].left, 0).width() - 5;
        if (lbl[i]->width() > hueco)
            lbl[i]->setFixedWidth(hueco);
    }

    chk = new QCheckBox(QStringLiteral("Gran Empresa"), this);
    chk->setObjectName(QStringLiteral("chk_0"));
    chk->setProperty("index", 0);
    chk->setGeometry(platform::twipsRect(240, 3720, 2160, 315));

    const char *botones[] = {"&Aceptar", "&Cancelar"};
    for (int i = 0; i < 2; ++i) {
        // The button takes the focus first: the box's leaving step runs before the click.
        cmd[i] = commandButton(i, true);
        cmd[i]->setText(QString::fromUtf8(botones[i]));
        cmd[i]->setGeometry(platform::twipsRect(5640 + i * 1560, 5040, 1455, 435));
    }
    // Lookup buttons beside sections, epigraphs, street types and provinces.
    const std::pair<int, int> junto[] = {{0, 2}, {1, 9}, {3, 14}, {4, 13}};
    QFont pequena = font();
    pequena.setPointSizeF(6.75);
    // The first number is the index cmdL_Click receives, the second the box served. No button has
    // index 2.
    for (const auto &[i, caja] : junto) {
        cmdL[i] =
            arrayButton(QStringLiteral("cmdL"), i, this, [this](int index) { cmdL_Click(index); });
        cmdL[i]->setText(QStringLiteral("..."));
        cmdL[i]->setFont(pequena);
        const Caja &c = kCajas[caja];
        // The button begins where the box ends: box 2 starts at 120 and is 600 wide, so its button
        // starts at 720 and ends at 975, before the next box at 1080.
        cmdL[i]->setGeometry(platform::twipsRect(c.left + c.width, c.top + 240, 255, 315));
    }
    // Tab order follows the boxes' order.
    QWidget *previo = nullptr;
    // Each lookup button follows its box, and the check box comes between the activity and the
    // bank account.
    for (QWidget *w : std::initializer_list<QWidget *>{
             txt[0],  txt[1],  txt[2],  cmdL[0], txt[3],  txt[4],  txt[5],  txt[6],  txt[7],
             txt[8],  txt[9],  cmdL[1], txt[10], txt[11], txt[12], txt[13], cmdL[4], txt[14],
             cmdL[3], txt[15], chk,     txt[16], txt[17], txt[18], txt[19], cmd[0],  cmd[1]}) {
        // setTabOrder links two widgets, so the first one has nothing to link yet.
        if (previo)
            setTabOrder(previo, w);
        previo = w;
    }
    // Runs last, when all the controls exist. The search is recursive and so also reaches the
    // widgets inside the text boxes, where the keys arrive.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
}

bool F_DECLARANTE::eventFilter(QObject *watched, QEvent *event)
{
    // Enter moves on as Tab does.
    if (event->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(event);
        // Push buttons are left out so that Enter on one keeps its usual effect. Returning true
        // consumes the key, or the dialog would handle it a second time.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
            !qobject_cast<QPushButton *>(watched)) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void F_DECLARANTE::keyPressEvent(QKeyEvent *event)
{
    // Catches an Enter that reaches the dialog itself; QDialog would otherwise press its default
    // button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Fetches a lookup list by name. The validation calls dereference the result at once, so the name
// must exist in colListas and hold a collection.
runtime::CollectionPtr F_DECLARANTE::lista(const QString &p_strNombre) const
{
    return colListas->item(p_strNombre).objectAs<runtime::Collection>();
}

void F_DECLARANTE::Form_Load()
{
    platform::failure::step(QStringLiteral("Carga de Pantalla"), [&] {
        // Precedes the loop below, which measures the captions as they stand after this call.
        booInicializarPantalla(kPantalla, *this, strIdioma, false);
        // A caption longer than its label (the Basque ones above the narrow boxes) is set
        // in a smaller letter instead of being cut.
        for (QLabel *l : lbl) {
            QFont f = l->font();
            // Goes down in half points while the caption is too wide and the size is above 6. From
            // 8.25 the smallest result is 5.75, as 6.25 may still be lowered once.
            while (f.pointSizeF() > 6 && QFontMetrics(f).horizontalAdvance(l->text()) > l->width())
                f.setPointSizeF(f.pointSizeF() - 0.5);
            l->setFont(f);
        }
        // MEM_PAN and PAN_MEM look this interface up by the screen's name and fail without it, so
        // it is set up first.
        goGestorPantallas->InicializarInterfaz(this, *goGestorObjetos, kPantalla, strIdioma);
        // An opener that passes data is editing an existing declarant, whose NIF is locked both in
        // the box and through the screen manager.
        if (Datos->count() > 0) {
            txt[0]->setEnabledBox(false);
            goGestorPantallas->DesHabilitar(kObjeto, QStringLiteral("NIF"), this, kPantalla);
        } else {
            // With empty Datos a blank declarant is added and booAlta set, which cmd_Click later
            // hands to booMEM_BAS.
            runtime::CollectionPtr oNuevo = runtime::newCollection();
            m_oDeclarante.booNUEVO(oNuevo);
            Datos->add(runtime::Variant(oNuevo), kObjeto);
            booAlta = true;
        }
        // Off by default; MEM_PAN, called next, turns it on when the epigraph is zero or blank.
        // The reverse order would undo that.
        habilitarDescripcion(false);
        MEM_PAN(*Datos);
        // No event processing while the window is being shown.
        (txt[0]->Enabled() ? txt[0] : txt[1])->cajaInterna()->setFocus();
    });
}

// The activity description can be typed only when no listed epigraph supplies it. The control is
// found by property name, not by box number.
void F_DECLARANTE::habilitarDescripcion(bool p_booHabilitar)
{
    if (p_booHabilitar)
        goGestorPantallas->Habilitar(kObjeto, QStringLiteral("ACT_PRAL"), this, kPantalla);
    else
        goGestorPantallas->DesHabilitar(kObjeto, QStringLiteral("ACT_PRAL"), this, kPantalla);
}

// Reads the boxes into a new declarant and derives the values that have no box or need
// normalising. Callers pass a fresh collection, because the declarant is added here under a fixed
// key.
bool F_DECLARANTE::PAN_MEM(runtime::Collection &p_Datos)
{
    return platform::failure::guarded(QStringLiteral("PAN->MEM"), false, [&]() -> bool {
        runtime::CollectionPtr oDec = runtime::newCollection();
        m_oDeclarante.booNUEVO(oDec);
        // The collection and oDec share one object: what booPAN_MEM writes through p_Datos is read
        // and corrected through oDec below.
        p_Datos.add(runtime::Variant(oDec), kObjeto);
        const auto interfaz = goGestorPantallas->interfaz(kPantalla);
        if (!interfaz || !interfaz->booPAN_MEM(this, p_Datos, *goGestorObjetos, strIdioma))
            return false;
        bool booCorrecta = false;
        int32_t lngCod = 0;
        const QString strProv = oDec->item(QStringLiteral("PROVINCIA")).toString();
        // An unknown province does not stop the reading; its code simply becomes 0.
        if (!goGestorValidaciones->booValidarProvincia(*lista(QStringLiteral("PROVINCIAS")),
                                                       strProv, booCorrecta, strIdioma, lngCod) ||
            !booCorrecta)
            lngCod = 0;
        goGestorObjetos->AsignarValor(kObjeto, QStringLiteral("PRO_COD"), int(lngCod), *oDec);
        // Keeps the leading number only: "12 bis" becomes "12", while "0" or a text without a
        // leading number becomes empty.
        const long long portal = numero(oDec->item(QStringLiteral("PORTAL")).toString());
        goGestorObjetos->AsignarValor(kObjeto, QStringLiteral("PORTAL"),
                                      portal == 0 ? QString() : QString::number(portal), *oDec);
        // Section 0 has no epigraph of its own, so the code is brought to five zeros whatever the
        // box held, the six zeros set by cmdL_Click included.
        if (oDec->item(QStringLiteral("ACT_CLA")).toString() == QLatin1String("0"))
            goGestorObjetos->AsignarValor(kObjeto, QStringLiteral("ACT_EPI"),
                                          QStringLiteral("00000"), *oDec);
        return true;
    });
}

// Writes the declarant to the boxes, repairing the postcode first. Returns false when the
// interface is missing, its transfer fails or a step throws.
bool F_DECLARANTE::MEM_PAN(runtime::Collection &p_Datos)
{
    bool booResultado = true;
    if (!platform::failure::step(QStringLiteral("MEM->PAN"), [&] {
            const auto oDec = p_Datos.item(kObjeto).objectAs<runtime::Collection>();
            QString strCp = oDec->item(QStringLiteral("CP")).toString();
            // An empty postcode stays empty instead of being filled with zeros.
            if (!strCp.isEmpty()) {
                // Four digits get a zero in front: "1005" becomes "01005".
                if (strCp.size() == 4 && soloDigitos(strCp)) {
                    // A postcode that lost its leading zero.
                    strCp.prepend(QLatin1Char('0'));
                } else {
                    // Other short codes are taken as leading digits and filled on the right: "12"
                    // becomes "12000", and "7" first becomes "07" and then "07000". Five digits
                    // from 10 upwards pass unchanged.
                    const long long n = numero(strCp);
                    if (n < 10)
                        strCp = QStringLiteral("0") + QString::number(n);
                    while (strCp.size() < 5)
                        strCp += QLatin1Char('0');
                }
                // The repaired code goes back into the data as well, so box and memory agree.
                goGestorObjetos->AsignarValor(kObjeto, QStringLiteral("CP"), strCp, *oDec);
            }
            const auto interfaz = goGestorPantallas->interfaz(kPantalla);
            if (!interfaz || !interfaz->boomem_pan(this, p_Datos, *goGestorObjetos, strIdioma))
                booResultado = false;
            // Reads the box just filled. A blank epigraph counts as zero too and opens the
            // description for typing.
            if (numero(txt[14]->Text()) == 0)
                habilitarDescripcion(true);
        }))
        booResultado = false;
    // Cleared after the boxes are written, so that a Change raised by the filling does not pass
    // for an edit by the user.
    booCambios = false;
    booCambioNif = false;
    return booResultado;
}

// Sends the screen through memory and back, which shows the normalised street number, postcode and
// zero epigraph. It works on a temporary collection, leaves Datos alone, and clears the change
// flags through MEM_PAN.
void F_DECLARANTE::Refrescar()
{
    runtime::Collection colDatos;
    PAN_MEM(colDatos);
    MEM_PAN(colDatos);
}

void F_DECLARANTE::txt_Change(int index)
{
    try {
        booCambios = true;
        // Kept apart from booCambios so that the NIF is formatted again only after its own box was
        // edited.
        if (index == 0)
            booCambioNif = true;
        // Section 0 or a blank one has no epigraphs to look up, so the button hides. The box is
        // connected before the button is made, hence the pointer test.
        if (index == 13 && cmdL[3])
            cmdL[3]->setVisible(numero(txt[13]->Text()) != 0);
    } catch (...) {
    }
}

// Checks the box just left; most rejected texts are blanked without a message. An exception is
// swallowed and leaves the boxes as they were at that point.
void F_DECLARANTE::txt_LostFocus(int index)
{
    try {
        const QString strTexto = txt[index]->Text();
        switch (index) {
        case 0:
            if (booCambioNif) {
                general::clsValNIF oNif;
                oNif.booAutoFormato(true);
                oNif.strValor(strTexto);
                // The formatted value replaces what was typed, and clearing the flag keeps it from
                // being formatted again on the next visit.
                txt[0]->setText(oNif.strValor());
                booCambioNif = false;
            }
            break;
        case 2:
            if (!goGestorValidaciones->booValidarSiglas(*lista(QStringLiteral("SIGLAS")), strTexto))
                txt[2]->setText(QString());
            break;
        case 9: {
            // The lookup may change the box, so the steps below read its text again instead of
            // using strTexto.
            QZ110_MAIN::booBuscarCampo(*txt[9], QStringLiteral("PROVINCIAS"), strIdioma);
            // This name is exchanged whatever its case, and before the check, so that the new name
            // is the one validated.
            if (runtime::uCase(runtime::trim(txt[9]->Text())) == QLatin1String("MORVENCA"))
                txt[9]->setText(QStringLiteral("KARVENIA"));
            bool booCorrecta = false;
            int32_t lngCod = 0;
            if (!goGestorValidaciones->booValidarProvincia(*lista(QStringLiteral("PROVINCIAS")),
                                                           txt[9]->Text(), booCorrecta, strIdioma,
                                                           lngCod) ||
                !booCorrecta)
                txt[9]->setText(QString());
            break;
        }
        case 11:
            // Blanks a postcode without a leading number, such as "AB" or "00000"; MEM_PAN would
            // otherwise turn "AB" into five zeros.
            if (numero(strTexto) == 0)
                txt[11]->setText(QString());
            break;
        case 13: {
            bool booCorrecta = false;
            QString strCod;
            if (!goGestorValidaciones->booValidarSeccion(*lista(QStringLiteral("SECCIONES")),
                                                         strTexto, booCorrecta, strIdioma,
                                                         strCod) ||
                !booCorrecta) {
                // An unknown section is blanked, a non-zero one closes the typed description, and
                // section 0 opens it.
                txt[13]->setText(QString());
            } else if (numero(strTexto) != 0) {
                habilitarDescripcion(false);
            } else {
                txt[14]->setText(QStringLiteral("00000"));
                txt[15]->setText(QString());
                habilitarDescripcion(true);
            }
            // After an edit the epigraph and its description belong to the former section and are
            // dropped. For section 0, PAN_MEM sets the five zeros again in the Refrescar at the
            // end.
            if (booCambios) {
                txt[14]->setText(QString());
                txt[15]->setText(QString());
            }
            break;
        }
        case 14: {
            const QString strSeccion = txt[13]->Text();
            // Each of these sections has its own epigraph list, whose name ends in the section
            // number.
            if (strSeccion == QLatin1String("1") || strSeccion == QLatin1String("2") ||
                strSeccion == QLatin1String("3")) {
                const auto colEpi = lista(QStringLiteral("LISTA_EPIGRAFES_") + strSeccion);
                bool booCorrecta = false;
                int32_t lngCod = 0;
                if (!goGestorValidaciones->booValidarEpigrafe(*colEpi, strTexto, booCorrecta,
                                                              strIdioma, lngCod) &&
                    !booCorrecta) {
                    txt[14]->setText(QString());
                    txt[15]->setText(QString());
                }
                QString strDes;
                const QString strEpi = txt[14]->Text();
                // Collections count from 1. The code must match the box's text exactly, and the
                // first match supplies the description in the window's language.
                for (int i = 1; i <= colEpi->count(); ++i) {
                    const auto item = colEpi->item(i).objectAs<runtime::Collection>();
                    if (item->item(QStringLiteral("CODIGO")).toString() == strEpi) {
                        strDes =
                            item->item(strIdioma == QLatin1String("C") ? QStringLiteral("DES_CAS")
                                                                       : QStringLiteral("DES_EUS"))
                                .toString();
                        break;
                    }
                }
                // With no match strDes is still empty, so an old description does not stay beside
                // another epigraph.
                txt[15]->setText(strDes);
            } else if (strSeccion == QLatin1String("0")) {
                // Under section 0 only the two spellings of zero are accepted: five digits from
                // txt_LostFocus and PAN_MEM, six from cmdL_Click.
                if (strTexto != QLatin1String("00000") && strTexto != QLatin1String("000000"))
                    txt[14]->setText(QString());
                txt[15]->setText(QString());
            }
            break;
        }
        default:
            break;
        }
        // Comes after the corrections above so that they take part in the refresh; a box merely
        // passed through costs nothing.
        if (booCambios)
            Refrescar();
    } catch (...) {
    }
}

// Offers a lookup list and puts the choice in the box bound to the matching property. Each index
// gives a list and a property; other indexes do nothing.
void F_DECLARANTE::cmdL_Click(int index)
{
    try {
        QString strLista;
        QString strPropiedad;
        switch (index) {
        case 0:
            strLista = QStringLiteral("SIGLAS");
            strPropiedad = QStringLiteral("SIGLAS");
            break;
        case 1:
            strLista = QStringLiteral("PROVINCIAS");
            strPropiedad = QStringLiteral("PROVINCIA");
            break;
        case 3: {
            const QString s = runtime::trim(txt[13]->Text());
            // With section 1, 2 or 3 only its own epigraphs are offered, otherwise the general
            // list.
            strLista =
                (s == QLatin1String("1") || s == QLatin1String("2") || s == QLatin1String("3"))
                    ? QStringLiteral("LISTA_EPIGRAFES_") + s
                    : QStringLiteral("EPIGRAFES");
            strPropiedad = QStringLiteral("ACT_EPI");
            break;
        }
        case 4:
            strLista = QStringLiteral("SECCIONES");
            strPropiedad = QStringLiteral("ACT_CLA");
            break;
        default:
            return;
        }
        QString strCodigo;
        QString strDescripcion;
        // Without a choice the boxes keep their contents.
        if (!goGestorPantallas->booDesplegarListaDescripciones(lista(strLista), strIdioma,
                                                               strCodigo, strDescripcion))
            return;
        QObject *control = nullptr;
        // The box is found through the screen interface by property, so the lookup does not depend
        // on its index.
        if (!goGestorPantallas->booObtenerReferenciaControl(this, kPantalla, kObjeto, strPropiedad,
                                                            control) ||
            !control)
            return;
        auto *caja = qobject_cast<ctlTextBox *>(control);
        if (!caja)
            return;
        switch (index) {
        // The province box shows the name; its code is kept beside it by setStrCodigo below.
        case 1:
            caja->setText(strDescripcion);
            break;
        case 3:
            caja->setText(strCodigo);
            txt[15]->setText(strDescripcion);
            break;
        // A new section makes the former epigraph and description void. Section 0 then opens the
        // description and shows a zero epigraph, which PAN_MEM shortens to five digits.
        case 4:
            caja->setText(strCodigo);
            txt[14]->setText(QString());
            txt[15]->setText(QString());
            if (numero(strCodigo) == 0) {
                habilitarDescripcion(true);
                txt[14]->setText(QStringLiteral("000000"));
            }
            break;
        default:
            caja->setText(strCodigo);
            break;
        }
        caja->setStrCodigo(strCodigo);
        // The focus goes to the box filled, so that leaving it runs the check in txt_LostFocus.
        caja->Enfocar();
    } catch (const std::exception &e) {
        platform::failure::show(QString(), e);
    }
}

// Accepts or cancels. A failed validation or save leaves the window open with DatosGrabados null,
// so the user can correct the data and try again.
void F_DECLARANTE::cmd_Click(int index)
{
    try {
        if (index == 1) {
            // Null tells the opener that nothing was saved.
            DatosGrabados.reset();
            reject();
            return;
        }
        QApplication::processEvents();
        // A fresh collection keeps Datos as it was opened, whatever the validation or the save
        // does.
        runtime::CollectionPtr colDatos = runtime::newCollection();
        PAN_MEM(*colDatos);
        QString strProp;
        if (!m_oDeclarante.booVALIDAR(*colDatos, strProp, strIdioma, true)) {
            // Validation names the property at fault, when there is one, and the focus moves to
            // its box.
            if (!runtime::trim(strProp).isEmpty())
                goGestorPantallas->Enfocar(kObjeto, strProp, this, kPantalla);
            DatosGrabados.reset();
            return;
        }
        // booAlta tells the store whether the declarant is new.
        if (!m_oDeclarante.booMEM_BAS(*colDatos, booAlta, strIdioma, false)) {
            DatosGrabados.reset();
            return;
        }
        // Set only after the save succeeded, and before accept, which closes the window and lets
        // the opener read it.
        DatosGrabados = colDatos;
        accept();
    } catch (const std::exception &e) {
        platform::failure::show(QStringLiteral("Acción"), e);
    }
}

} // namespace mainprogram
