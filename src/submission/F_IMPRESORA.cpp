/*
 * Asks for the options of a printout or of a file for the Internet, the mode being chosen by
 * booImpresion. The values live in m_valores under three-letter keys, and the controls are only a
 * view of it: MostrarValores copies map to controls and RecogerValores copies them back. Each time
 * the window goes from hidden to visible, Form_Load resets texts, layout and defaults, so the
 * caller must set the mode flags first. Accept collects, validates, stores the defaults and raises
 * booAceptarPulsado before closing; the caller then reads the results through strValorParametro.
 */
#include "submission/F_IMPRESORA.h"

#include "common/AjusteTextos.h"
#include "common/B_Utilidades_Comun.h"
#include "common/KOV_FIC.h"
#include "general/clsValFecha.h"
#include "platform/Clock.h"
#include "platform/FailureBox.h"
#include "platform/MessageService.h"
#include "platform/Twips.h"
#include "platform/print/Printers.h"
#include "runtime/Strings.h"
#include "submission/Fuentes.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <utility>

namespace submission {

using runtime::trim;
using runtime::uCase;

namespace {

// Loading and saving share these names, so that what one accept writes is what the next opening
// reads.
const QString kFichero = QStringLiteral("ZEL.INI");
const QString kSeccion = QStringLiteral("OPCIONES IMPRESION");
const QString kWindows = QStringLiteral("($WINDIR)");

// Gives each control of a numbered group a name and an index property: "txt" with 3 becomes
// "txt_3".
template <typename W> W *elemento(QWidget *padre, const char *nombre, int i)
{
    auto *w = new W(padre);
    w->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(nombre)).arg(i));
    w->setProperty("index", i);
    return w;
}

// The number the text begins with, as plain digits ("0" when none).
QString numeroInicial(const QString &p_strTexto)
{
    // The cast drops any fraction, so 2.7 becomes "2", and an empty box becomes "0" rather than
    // staying empty.
    return QString::number(qint64(runtime::val(trim(p_strTexto))));
}

// Works character by character so that the length never changes, which keeps the cursor position
// restored after typing valid. QString::toUpper can lengthen a text, as with "ß" to "SS".
QString mayusculas(const QString &s)
{
    QString r = s;
    for (QChar &c : r)
        c = c.toUpper();
    return r;
}

} // namespace

// The frames come first because the boxes are created as their children. Captions are left to
// Form_Load, since language and mode may change between openings.
F_IMPRESORA::F_IMPRESORA(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_IMPRESORA"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    fuenteVentana(this);
    QFont pequena = font();
    pequena.setFamily(QStringLiteral("Small Fonts"));
    pequena.setPixelSize(10);
    // In twips: the buttons end at 1635 + 375 = 2010, and the strips of check boxes start below
    // this height, at 2040. Form_Load adds the room for those in use.
    m_intAltoBase = 2025;

    // The options by key, with their initial values.
    const std::pair<const char *, const char *> iniciales[] = {
        {"LOC", ""}, {"FEC", ""},  {"IMP", ""},  {"INT", "1"}, {"ADM", "1"},
        {"FIN", ""}, {"APL", "N"}, {"DEU", "N"}, {"SUS", " "}, {"COM", " "}};
    // These keys are the only ones strValorParametro accepts. The values of the last four are the
    // same ones RecogerValores writes for an unchecked box.
    for (const auto &[clave, valor] : iniciales) {
        m_claves << QString::fromLatin1(clave);
        m_valores.insert(QString::fromLatin1(clave), QString::fromLatin1(valor));
    }

    CrearMarcos();
    CrearCajasImpresion();
    CrearCajasInternet();
    CrearCasillas();
    CrearBotones();
    // Runs after all the controls exist. Only what lies inside the frames gets the small font; the
    // printer list and the buttons are children of the dialog and keep the window's font.
    for (QWidget *w : {static_cast<QWidget *>(Fra[0]), static_cast<QWidget *>(Fra[1]),
                       static_cast<QWidget *>(Fra[2]), static_cast<QWidget *>(Fra[3])})
        for (QWidget *h : w->findChildren<QWidget *>())
            h->setFont(pequena);
    setFixedSize(platform::twipsSize(4650, m_intAltoBase));
}

void F_IMPRESORA::CrearMarcos()
{
    for (int i = 0; i < 4; ++i) {
        Fra[i] = elemento<QFrame>(this, "Fra", i);
        Fra[i]->setFrameShape(QFrame::StyledPanel);
    }
    Fra[0]->setGeometry(platform::twipsRect(60, 60, 4545, 1485));
    // These are provisional places: Form_Load puts Fra[1] over Fra[0] and stacks Fra[2] and Fra[3]
    // when both are used.
    Fra[1]->setGeometry(platform::twipsRect(60, 2200, 4545, 1485));
    Fra[2]->setGeometry(platform::twipsRect(60, 2040, 4545, 390));
    Fra[3]->setGeometry(platform::twipsRect(60, 2040, 4545, 390));
}

// Print mode: date, locality, copies.
void F_IMPRESORA::CrearCajasImpresion()
{
    struct Caja
    {
        int lbl, left, top, ancho, largo;
        bool centrado;
    };
    // The date box a little wider than designed, so that a whole date shows.
    const Caja cajas[4] = {{0, 1230, 165, 2745, 20, false},
                           {1, 150, 825, 630, 2, true},
                           {2, 2340, 825, 645, 2, true},
                           {3, 150, 165, 1020, 10, false}};
    for (const Caja &c : cajas) {
        Lbl[c.lbl] = elemento<QLabel>(Fra[0], "Lbl", c.lbl);
        Lbl[c.lbl]->setGeometry(platform::twipsRect(c.left, c.top, 2100, 225));
        txt[c.lbl] = elemento<QLineEdit>(Fra[0], "txt", c.lbl);
        txt[c.lbl]->setGeometry(platform::twipsRect(c.left, c.top + 240, c.ancho, 315));
        // The limit of 2 characters keeps each copy count to 99 at most; 10 is the length of a
        // date such as 31/12/2024.
        txt[c.lbl]->setMaxLength(c.largo);
        if (c.centrado)
            txt[c.lbl]->setAlignment(Qt::AlignCenter);
        txt[c.lbl]->installEventFilter(this);
        QLineEdit *t = txt[c.lbl];
        // textEdited comes only from the user's typing, so the setText below does not call this
        // again. setText sends the cursor to the end, hence the saved position; without it, typing
        // in the middle of a word would jump.
        connect(t, &QLineEdit::textEdited, this, [t](const QString &s) {
            const QString m = mayusculas(s);
            if (m != s) {
                const int pos = t->cursorPosition();
                t->setText(m);
                t->setCursorPosition(pos);
            }
        });
    }
}

// Internet mode: the file and the information sheet.
void F_IMPRESORA::CrearCajasInternet()
{
    Lbl[5] = elemento<QLabel>(Fra[1], "Lbl", 5);
    Lbl[5]->setGeometry(platform::twipsRect(150, 165, 3960, 225));
    txtFichero = new QLineEdit(Fra[1]);
    txtFichero->setObjectName(QStringLiteral("txtFichero"));
    // The user can't type a file name: the box shows what the caller stored under "FIN".
    txtFichero->setReadOnly(true);
    txtFichero->setGeometry(platform::twipsRect(150, 405, 4245, 315));
    QPalette amarillo = txtFichero->palette();
    amarillo.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0xC0));
    txtFichero->setPalette(amarillo);
    txtFichero->installEventFilter(this);
    LblInternet = new QLabel(Fra[1]);
    LblInternet->setObjectName(QStringLiteral("LblInternet"));
    LblInternet->setWordWrap(true);
    LblInternet->setGeometry(platform::twipsRect(150, 855, 4245, 495));
}

// The strips of check boxes.
void F_IMPRESORA::CrearCasillas()
{
    // Boxes 0 and 1 share Fra[2], 2 and 3 share Fra[3]. In the second strip the order is reversed:
    // box 3 is on the left and box 2 on the right.
    const int fraChk[4] = {2, 2, 3, 3};
    const int leftChk[4] = {120, 2340, 2340, 120};
    for (int i = 0; i < 4; ++i) {
        Chk[i] = elemento<QCheckBox>(Fra[fraChk[i]], "Chk", i);
        Chk[i]->setGeometry(platform::twipsRect(leftChk[i], 75, 2100, 255));
        // clicked, unlike toggled, is not emitted by setChecked, so Chk_Click can clear the other
        // boxes without calling itself.
        connect(Chk[i], &QCheckBox::clicked, this, [this, i] { Chk_Click(i); });
    }
}

// The printer list, accept and cancel.
void F_IMPRESORA::CrearBotones()
{
    cboImpresoras = new QComboBox(this);
    cboImpresoras->setObjectName(QStringLiteral("cboImpresoras"));
    cboImpresoras->setProperty("Tag", QStringLiteral("IMPRESORA"));
    cboImpresoras->setEditable(false);
    cboImpresoras->setGeometry(platform::twipsRect(120, 1680, 2175, 315));

    for (int i = 0; i < 2; ++i) {
        Cmd[i] = elemento<QPushButton>(this, "Cmd", i);
        Cmd[i]->setGeometry(platform::twipsRect(i == 0 ? 2385 : 3510, 1635, 1095, 375));
        connect(Cmd[i], &QPushButton::clicked, this, [this, i] { Cmd_Click(i); });
    }
    Cmd[0]->setDefault(true);
    Cmd[1]->setAutoDefault(false);
}

// A strip whose two captions do not fit side by side shows them one under the other; the
// designed places are kept where the captions fit them.
void F_IMPRESORA::AcomodarTiras()
{
    const int margen = platform::twipsToPixels(120);
    const int arriba = platform::twipsToPixels(75);
    const int alto = platform::twipsToPixels(255);
    const int ancho = platform::twipsToPixels(2100);
    const int derecha = platform::twipsToPixels(2340);
    const std::pair<QCheckBox *, QCheckBox *> tiras[2] = {{Chk[0], Chk[1]}, {Chk[3], Chk[2]}};
    QFrame *marcos[2] = {Fra[2], Fra[3]};
    for (int t = 0; t < 2; ++t) {
        auto [izq, der] = tiras[t];
        QFrame *f = marcos[t];
        const int hi = izq->sizeHint().width();
        const int hd = der->sizeHint().width();
        const int libre = f->width() - margen;
        // Back to one row first: this runs at every opening, and an earlier one, perhaps in the
        // other language, may have left the strip two rows high.
        f->resize(f->width(), platform::twipsToPixels(390));
        if (hi <= ancho && hd <= ancho) {
            izq->setGeometry(margen, arriba, ancho, alto);
            der->setGeometry(derecha, arriba, ancho, alto);
            continue;
        }
        // Side by side still, the right one moved or narrowed; else one under the other.
        const int xDer = qMax(margen + hi + 6, qMin(derecha, libre - hd));
        // At 15 twips to the pixel, margen is 8, derecha 156 and libre 295. Captions of 170 and
        // 110 give xDer = max(184, 156) = 184, and 184 + 110 = 294 still fits. With 180 for the
        // left one, 194 + 110 = 304 does not, and the strip takes two rows.
        if (xDer + hd <= libre) {
            izq->setGeometry(margen, arriba, xDer - 6 - margen, alto);
            der->setGeometry(xDer, arriba, libre - xDer, alto);
        } else {
            izq->setGeometry(margen, arriba, libre - margen, alto);
            der->setGeometry(margen, arriba + alto + 2, libre - margen, alto);
            f->resize(f->width(), f->height() + alto + 2);
        }
    }
}

// The designed width, or what the title needs in the window manager's title bar.
int F_IMPRESORA::AnchoVentana() const
{
    return qMax(platform::twipsToPixels(4650), common::AjusteTextos::AnchoParaTitulo(this));
}

QString F_IMPRESORA::tr2(const char *es, const char *eu) const
{
    return QString::fromUtf8(booEspanol() ? es : eu);
}

// The key is matched in upper case. An unknown one shows a message and returns a null string, so
// the caller can't tell it from an empty value by isEmpty alone.
QString F_IMPRESORA::strValorParametro(const QString &p_strParametro) const
{
    const QString clave = uCase(p_strParametro);
    if (!m_valores.contains(clave)) {
        platform::msgBox(QStringLiteral("No existe la clave: ") + p_strParametro,
                         platform::Buttons::Ok, platform::Icon::Information,
                         QStringLiteral("Get Parametros"));
        return QString();
    }
    return m_valores.value(clave);
}

// Never adds a key: an unknown one is reported and dropped. Of the values set before opening,
// "FIN" is kept and shown, while "LOC", "INT", "ADM", "IMP" and "FEC" are replaced by Form_Load.
void F_IMPRESORA::strValorParametro(const QString &p_strParametro, const QString &p_strValor)
{
    const QString clave = uCase(p_strParametro);
    if (!m_valores.contains(clave)) {
        platform::msgBox(QStringLiteral("Intentaba insertar una Clave ") + p_strParametro +
                             QStringLiteral(" incorrecta"),
                         platform::Buttons::Ok, platform::Icon::Information,
                         QStringLiteral("Let Parametro"));
        return;
    }
    m_valores.insert(clave, p_strValor);
}

// Writes without checking the key, so it must be given one of the fixed upper-case keys; a
// misspelt one would silently create a new entry.
void F_IMPRESORA::fijar(const QString &p_strClave, const QString &p_strValor)
{
    m_valores.insert(p_strClave, p_strValor);
}

// show() and exec() both pass through here. The isVisible test keeps a repeated show from wiping
// what the user has typed, and loading comes before the base call so that the window appears with
// its final size and contents.
void F_IMPRESORA::setVisible(bool visible)
{
    if (visible && !isVisible()) {
        Form_Load();
        // Centred on the program's main window every time, as the other windows are.
        m_duena = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<QMainWindow *>(w) && w->isVisible() && w != this) {
                m_duena = w;
                break;
            }
        Centrar();
    }
    QDialog::setVisible(visible);
    // Once the window manager has framed it, the frame itself goes to the centre.
    if (visible)
        QTimer::singleShot(0, this, &F_IMPRESORA::Centrar);
}

// Uses the main window's centre, or the screen's when there is no visible main window. It runs
// before showing and again from the timer, when the real frame size can be known.
void F_IMPRESORA::Centrar()
{
    QPoint centro;
    if (m_duena && m_duena->isVisible()) {
        centro = m_duena->frameGeometry().center();
    } else if (const QScreen *pantalla = screen()) {
        centro = pantalla->availableGeometry().center();
    } else {
        return;
    }
    // Before the window manager has framed it, its title bar is taken as high as the main
    // window's.
    QSize marco = frameGeometry().size();
    // Equal sizes mean there is no frame yet. With a title bar of 30 pixels, a window 300 high is
    // counted as 330 and so placed 15 higher.
    if (marco == size() && m_duena)
        marco.rheight() += m_duena->geometry().top() - m_duena->frameGeometry().top();
    const QPoint esquina = centro - QPoint(marco.width() / 2, marco.height() / 2);
    if (frameGeometry().topLeft() != esquina)
        move(esquina);
}

// The order of the steps matters: captions are set before AcomodarTiras measures them, the strips
// have their height before the window is sized, and the printer list and defaults are filled
// before MostrarValores selects from them.
void F_IMPRESORA::Form_Load()
{
    const QString titulo = QStringLiteral("Form_Load");
    auto paso = [&titulo](auto &&f) { platform::failure::step(titulo, f); };
    // Clears the mark of an earlier accept, which would also stop eventFilter from collecting what
    // is typed.
    booAceptarPulsado = false;
    paso([this] {
        Cmd[0]->setText(tr2("&Aceptar", "&Onartu"));
        Cmd[1]->setText(tr2("&Cancelar", "&Utzi"));
        Lbl[0]->setText(tr2("Localidad", "Herria"));
        Lbl[3]->setText(tr2("Fecha", "Data"));
        Lbl[1]->setText(booAdministracion ? tr2("Copias Interesado", "Interesatuaren Kopiak")
                                          : tr2("Número de copias", "Aldakien Kopurua"));
        Lbl[2]->setText(tr2("Copias Administración", "Administrazioaren Kopiak"));
        Lbl[2]->setVisible(booAdministracion);
        txt[2]->setVisible(booAdministracion);
        Lbl[5]->setText(tr2("Fichero Internet", "Interneteko Fitxategia"));
        LblInternet->setText(
            tr2("Impresión de la Hoja Informativa de las presentaciones telemáticas",
                "Aurkezpen telematikoen informazio orriaren inprimaketa"));
        Chk[0]->setText(tr2("Solicitud de Aplazamiento", "Gerorapen eskabidea"));
        Chk[1]->setText(tr2("Reconocimiento de Deuda", "Zorraren aintzatespena"));
        Chk[2]->setText(tr2("Sustitutiva", "Ordezkoa"));
        Chk[3]->setText(tr2("Complementaria", "Osagarria"));
    });
    paso([this] {
        // Rebuilt at every opening to follow the language. The order is fixed: strTextoMensaje
        // asks for 1 for the date, 2 for the existing file and 3 for the copies.
        colMensajes = {
            tr2("Fecha incorrecta", "Data oker dago"),
            tr2("El Fichero ya existe ¿Desea sobreescribirlo?",
                "Izen bereko fitxategia dago. Haren gainean idatzi nahi duzu?"),
            tr2("El número de copias no puede ser 0", "0 aldaki inprimatzeko eskatu duzu")};
    });
    paso([this] {
        Fra[1]->move(Fra[0]->pos());
        for (QCheckBox *c : Chk)
            c->setChecked(false);
    });
    paso([this] { AcomodarTiras(); });
    paso([this] {
        int alto = m_intAltoBase;
        // Converts the strip's height from pixels back to twips, the unit of alto and arriba: 26
        // pixels are 390.
        const auto tira = [](const QFrame *f) { return f->height() * 15; };
        if (booImpresion) {
            Fra[0]->setVisible(true);
            Fra[1]->setVisible(false);
            Fra[2]->setVisible(booHabilDeudaAplaza);
            Fra[3]->setVisible(booHabilCompleSustit);
            // With both strips they stack: substitutive first, then deferral.
            int arriba = 2040;
            // With both strips one row high, each takes 390 + 50 = 440: Fra[3] goes to 2040,
            // Fra[2] to 2480, and the height becomes 2025 + 880 = 2905.
            if (booHabilCompleSustit) {
                Fra[3]->move(platform::twipsRect(60, arriba, 0, 0).topLeft());
                alto += tira(Fra[3]) + 50;
                arriba += tira(Fra[3]) + 50;
            }
            if (booHabilDeudaAplaza) {
                Fra[2]->move(platform::twipsRect(60, arriba, 0, 0).topLeft());
                alto += tira(Fra[2]) + 50;
            }
            setWindowTitle(tr2("Opciones de Impresión", "Inprimatzeko aukerak"));
        } else {
            Fra[0]->setVisible(false);
            Fra[2]->setVisible(false);
            Fra[3]->setVisible(false);
            Fra[1]->setVisible(true);
            setWindowTitle(tr2("Obtener fichero para presentar por Internet",
                               "Eskuratu Interneten bidez aurkezteko Fitxategia"));
        }
        // As wide as its title needs: the Internet file's frame, box and note widen, the
        // buttons keep their place at the right.
        const int ancho = AnchoVentana();
        // The extra pixels over the designed width, 0 when the title fits. Everything below is
        // computed from the designed measures, not the current ones, so repeated openings don't
        // widen the window further.
        const int mas = ancho - platform::twipsToPixels(4650);
        Fra[1]->resize(platform::twipsToPixels(4545) + mas, Fra[1]->height());
        txtFichero->resize(platform::twipsToPixels(4245) + mas, txtFichero->height());
        LblInternet->resize(platform::twipsToPixels(4245) + mas, LblInternet->height());
        for (int i = 0; i < 2; ++i)
            Cmd[i]->move(platform::twipsToPixels(i == 0 ? 2385 : 3510) + mas, Cmd[i]->y());
        setFixedSize(ancho, platform::twipsSize(0, alto).height());
    });
    paso([this] {
        cboImpresoras->clear();
        const QString predeterminada = platform::printers::defaultPrinterName();
        // Each printer by the name shown in the window's language; the name kept and passed
        // on is the printer's own, the same in both languages.
        const QString idioma = booEspanol() ? QStringLiteral("C") : QStringLiteral("E");
        for (const QString &nombre : platform::printers::printerNames()) {
            cboImpresoras->addItem(platform::printers::displayName(nombre, idioma), nombre);
            // Preselects the system's default printer; MostrarValores replaces it if the
            // remembered one is in the list.
            if (nombre == predeterminada)
                cboImpresoras->setCurrentIndex(cboImpresoras->count() - 1);
        }
        // Accept needs a printer in both modes. While it is disabled, keyPressEvent makes Enter
        // act like Tab.
        Cmd[0]->setEnabled(cboImpresoras->count() > 0);
    });
    // The date is always today's at opening; it is not among the values kept in the file.
    paso([this] { fijar("FEC", platform::today().toString(QStringLiteral("dd/MM/yyyy"))); });
    paso([this] { CargarValoresDefecto(); });
    paso([this] { MostrarValores(); });
}

// Each row holds the key in the map, the name in the file and the fallback. The try is inside the
// loop so that a failed read puts the fallback in that value only and the others are still loaded.
void F_IMPRESORA::CargarValoresDefecto()
{
    using common::B_Utilidades_Comun::strLeerINI;
    const char *claves[4][3] = {{"LOC", "Localidad", ""},
                                {"INT", "Interesado", "1"},
                                {"ADM", "Administracion", "1"},
                                {"IMP", "Impresora", ""}};
    for (auto &c : claves) {
        try {
            fijar(QString::fromLatin1(c[0]),
                  strLeerINI(kWindows, kFichero, kSeccion, QString::fromLatin1(c[1]),
                             QString::fromLatin1(c[2])));
        } catch (...) {
            fijar(QString::fromLatin1(c[0]), QString::fromLatin1(c[2]));
        }
    }
}

// Remembers only locality, copies and printer; date, file and check boxes start afresh or come
// from the caller. A failed write is ignored, so it neither stops the other three nor prevents the
// accept.
void F_IMPRESORA::GuardarValoresDefecto()
{
    using common::B_Utilidades_Comun::EscribirINI;
    const char *claves[4][2] = {{"LOC", "Localidad"},
                                {"INT", "Interesado"},
                                {"ADM", "Administracion"},
                                {"IMP", "Impresora"}};
    for (auto &c : claves) {
        try {
            EscribirINI(kWindows, kFichero, kSeccion, QString::fromLatin1(c[1]),
                        m_valores.value(QString::fromLatin1(c[0])));
        } catch (...) {
        }
    }
}

void F_IMPRESORA::MostrarValores()
{
    // Each control is filled on its own, so an exception in one does not leave the rest without
    // their values.
    auto paso = [](auto &&f) {
        try {
            f();
        } catch (...) {
        }
    };
    paso([this] { txt[0]->setText(m_valores.value("LOC")); });
    paso([this] { txt[1]->setText(m_valores.value("INT")); });
    paso([this] { txt[2]->setText(m_valores.value("ADM")); });
    paso([this] { txt[3]->setText(m_valores.value("FEC")); });
    paso([this] { txtFichero->setText(m_valores.value("FIN")); });
    paso([this] {
        QString impresora = m_valores.value("IMP");
        // The search below needs an exact match with a name in the list, so a stored name
        // recognised as the PDF printer is first replaced by the single name kPdfPrinterName.
        if (platform::printers::isPdfPrinter(impresora))
            impresora = platform::kPdfPrinterName;
        // A printer that is no longer in the list gives -1, and the current selection stays.
        const int i = cboImpresoras->findData(impresora, Qt::UserRole, Qt::MatchExactly);
        if (i >= 0)
            cboImpresoras->setCurrentIndex(i);
    });
}

// Must run before booValidarOpciones, which reads mostly from the map. Nothing is checked here:
// the date goes in as typed, only trimmed, while the counts are reduced to digits.
void F_IMPRESORA::RecogerValores()
{
    fijar("LOC", trim(mayusculas(txt[0]->text())));
    fijar("INT", numeroInicial(txt[1]->text()));
    fijar("ADM", numeroInicial(txt[2]->text()));
    fijar("FEC", trim(txt[3]->text()));
    fijar("FIN", trim(txtFichero->text()));
    fijar("IMP",
          cboImpresoras->currentIndex() >= 0 ? cboImpresoras->currentData().toString() : QString());
    fijar("APL", Chk[0]->isChecked() ? QStringLiteral("S") : QStringLiteral("N"));
    fijar("DEU", Chk[1]->isChecked() ? QStringLiteral("S") : QStringLiteral("N"));
    // These two use a blank for unchecked, whereas "APL" and "DEU" use "N". The indices cross
    // over: box 3 feeds "COM" and box 2 feeds "SUS".
    fijar("COM", Chk[3]->isChecked() ? QStringLiteral("C") : QStringLiteral(" "));
    fijar("SUS", Chk[2]->isChecked() ? QStringLiteral("S") : QStringLiteral(" "));
}

// Tests the value in the map, not the control, which only receives the focus. As RecogerValores
// trims the texts, a box with nothing but spaces counts as empty.
bool F_IMPRESORA::booDatoObligatorio(const QString &p_strClave, QWidget *p_Control)
{
    return platform::failure::guarded(QStringLiteral("Dato Obligatorio"), false, [&] {
        if (m_valores.value(p_strClave).isEmpty()) {
            platform::msgBox(tr2("Falta dato obligatorio", "Nahitezko datuak falta dira"),
                             platform::Buttons::Ok, platform::Icon::Information, windowTitle());
            p_Control->setFocus();
            return false;
        }
        return true;
    });
}

// Positions count from 1; one outside the list gives an empty text instead of an invalid access.
QString F_IMPRESORA::strTextoMensaje(int p_intPosicion) const
{
    return p_intPosicion >= 1 && p_intPosicion <= colMensajes.size()
               ? colMensajes.at(p_intPosicion - 1)
               : QString();
}

// Stops at the first problem, so the user sees one message at a time. A false result leaves the
// window open, and in print mode the focus goes to the box concerned.
bool F_IMPRESORA::booValidarOpciones()
{
    if (booImpresion) {
        if (!booDatoObligatorio("LOC", txt[0]) || !booDatoObligatorio("FEC", txt[3]))
            return false;
        general::clsValFecha fecha;
        fecha.strValor(trim(txt[3]->text()));
        if (!fecha.booFmt_Correcto() || !fecha.booVal_Correcto()) {
            platform::msgBox(strTextoMensaje(1), platform::Buttons::Ok, platform::Icon::Information,
                             windowTitle());
            txt[3]->setFocus();
            return false;
        }
        // Given back as DD/MM/YYYY, so that the reader takes the date meant.
        fijar("FEC", fecha.strFechaS_ddmmaaaa(QStringLiteral("/")));
        // The counts are added, so either may be 0 if the other is not: 0 and 2 pass, 0 and 0 do
        // not.
        if (runtime::val(m_valores.value("INT")) + runtime::val(m_valores.value("ADM")) == 0) {
            platform::msgBox(strTextoMensaje(3), platform::Buttons::Ok, platform::Icon::Information,
                             windowTitle());
            txt[1]->setFocus();
            return false;
        }
    } else {
        if (!booDatoObligatorio("FIN", txtFichero))
            return false;
        // The question is asked only when the file exists, and answering No counts as failed
        // validation, so the window stays open.
        if (common::KOV_FIC::booExisteFichero(trim(txtFichero->text())) &&
            platform::msgBox(strTextoMensaje(2), platform::Buttons::YesNo,
                             platform::Icon::Information, windowTitle()) == platform::Answer::No)
            return false;
    }
    return true;
}

void F_IMPRESORA::Cmd_Click(int p_intIndice)
{
    booAceptarPulsado = false;
    platform::failure::step(QStringLiteral("Cmd_click"), [&] {
        if (p_intIndice == 1) {
            done(QDialog::Rejected);
            return;
        }
        RecogerValores();
        if (!booValidarOpciones())
            return;
        GuardarValoresDefecto();
        // Raised only after validation and before done(), because closing takes the focus from the
        // box and eventFilter consults this flag.
        booAceptarPulsado = true;
        done(QDialog::Accepted);
    });
}

// At most one of the four boxes stays checked, across both strips: checking 3 after 0 leaves "COM"
// as "C" and "APL" as "N". Unchecking a box returns at once, so having none is allowed.
void F_IMPRESORA::Chk_Click(int p_intIndice)
{
    if (!Chk[p_intIndice]->isChecked())
        return;
    for (int i = 0; i < 4; ++i)
        if (i != p_intIndice)
            Chk[i]->setChecked(false);
}

// With Accept enabled, Enter goes on to QDialog, which presses the default button.
void F_IMPRESORA::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        !(Cmd[0]->isEnabled() && Cmd[0]->isVisible())) {
        // Enter that no button takes moves on like Tab.
        focusNextChild();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool F_IMPRESORA::eventFilter(QObject *watched, QEvent *event)
{
    auto *caja = qobject_cast<QLineEdit *>(watched);
    if (caja && event->type() == QEvent::FocusIn) {
        // Deferred because the mouse click that gives the focus is handled after this event and
        // would undo the selection. Passing caja as context cancels the call if the box is
        // destroyed first.
        QTimer::singleShot(0, caja, [caja] { caja->selectAll(); });
    } else if (caja && caja != txtFichero && event->type() == QEvent::FocusOut && isVisible() &&
               !booAceptarPulsado) {
        // Once accepted the values are final: the focus leaves the box while the window
        // closes, and its raw text must not replace the checked date.
        try {
            // Everything is collected before everything is shown again, so the other controls keep
            // their contents, the chosen printer included. The user sees the cleaned value on
            // leaving a box: "3x" becomes "3" in a copies box.
            RecogerValores();
            MostrarValores();
        } catch (...) {
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace submission
