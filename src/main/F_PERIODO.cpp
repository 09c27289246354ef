/*
 * Offers a year and a period, and for an existing declaration rewrites its row with the choice.
 * Two program lists work side by side: PERIODOS supplies the texts shown and CODIGOS the codes
 * stored, matched purely by position. Loading keeps the current year and period in private members
 * and clears the public ones, which are written again only when a choice has been accepted. The
 * code's last letter decides the model, which in turn decides whether a confirmation is asked and
 * is saved with the row.
 */
#include "main/F_PERIODO.h"

#include "database/clsInterfazAlmacDAO36.h"
#include "main/PantallasPrograma.h"
#include "main/QZ110_MAIN.h"
#include "main/VarGlobal.h"
#include "platform/Clock.h"
#include "platform/FailureBox.h"
#include "platform/MessageService.h"
#include "platform/Twips.h"
#include "runtime/Error.h"
#include "runtime/Strings.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

using namespace mainprogram::VarGlobal;

namespace mainprogram {

namespace {

// Both ends of the range are inclusive, so equal values put a single year in the list.
constexpr int kPrimerEjercicio = 2004;
constexpr int kUltimoEjercicio = 2004;

// A code list of the program; error 91 when the program has none.
runtime::CollectionPtr lista(const QString &p_strNombre)
{
    if (!colListas)
        runtime::raise(runtime::err::ObjectNotSet);
    return colListas->item(p_strNombre).objectAs<runtime::Collection>();
}

QString modelo(const QString &p_strCodigo)
{
    // Trimming comes first because trailing blanks would hide the deciding letter. A code ending
    // in M gives 111, one ending in T gives 110, and any other gives an empty model, for which
    // Cmd_Click asks no question.
    const QString strCodigo = runtime::trim(p_strCodigo);
    if (strCodigo.endsWith(QLatin1Char('M')))
        return QStringLiteral("111");
    if (strCodigo.endsWith(QLatin1Char('T')))
        return QStringLiteral("110");
    return QString();
}

} // namespace

F_PERIODO::F_PERIODO(QWidget *parent)
    : ModalWindow(QStringLiteral("F_PERIODO"), parent,
                  Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("Cambio de periodo"));
    setFixedSize(platform::twipsSize(4620, 2415));

    fra = new QGroupBox(this);
    fra->setObjectName(QStringLiteral("fra_0"));
    fra->setProperty("index", 0);
    fra->setGeometry(platform::twipsRect(120, 60, 4380, 1500));
    const char *textos[] = {"Ejercicio", "Periodo"};
    for (int i = 0; i < 2; ++i) {
        Lbl[i] = new QLabel(QString::fromUtf8(textos[i]), fra);
        Lbl[i]->setObjectName(QStringLiteral("Lbl_%1").arg(i));
        Lbl[i]->setProperty("index", i);
        Lbl[i]->setGeometry(platform::twipsRect(240, 330 + i * 540, 1080, 315));
    }
    CboEjercicio = new QComboBox(fra);
    CboEjercicio->setObjectName(QStringLiteral("CboEjercicio"));
    CboEjercicio->setGeometry(platform::twipsRect(1380, 300, 1200, 375));
    CboPeriodo = new QComboBox(fra);
    CboPeriodo->setObjectName(QStringLiteral("CboPeriodo"));
    CboPeriodo->setGeometry(platform::twipsRect(1380, 840, 2880, 375));
    Lbl[0]->setBuddy(CboEjercicio);
    Lbl[1]->setBuddy(CboPeriodo);

    const char *botones[] = {"&Aceptar", "&Cancelar"};
    for (int i = 0; i < 2; ++i) {
        Cmd[i] = arrayButton(
            QStringLiteral("Cmd"), i, this, [this](int index) { Cmd_Click(index); }, true);
        Cmd[i]->setText(QString::fromUtf8(botones[i]));
        Cmd[i]->setGeometry(platform::twipsRect(720 + i * 1740, 1740, 1455, 435));
    }

    try {
        // If the list can't be fetched, the error is shown and the pointer stays null. Form_Load
        // then raises its own error in the step that fills the periods, leaving that box empty.
        m_colPeriodos = lista(QStringLiteral("PERIODOS"));
    } catch (const std::exception &e) {
        platform::failure::showUntitled(platform::failure::describe(e));
    }
}

F_PERIODO::~F_PERIODO() = default;

void F_PERIODO::keyPressEvent(QKeyEvent *event)
{
    // No close box: Esc is the cancel button, as in every window that has one.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // The click runs Cmd_Click(1), which clears the results before closing; the reject() that
        // QDialog performs on Esc would skip that.
        event->accept();
        Cmd[1]->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void F_PERIODO::Form_Load()
{
    const QString strTitulo = QStringLiteral("Form Load");
    // Each step on its own: a failing one is shown and loading goes on.
    platform::failure::guarded(strTitulo, false, [&] {
        return booInicializarPantalla(strNombre, *this, strIdioma, false);
    });
    platform::failure::guarded(strTitulo, false, [&] {
        CboEjercicio->clear();
        for (int i = kPrimerEjercicio; i <= kUltimoEjercicio; ++i)
            CboEjercicio->addItem(QString::number(i));
        // This needs lngEjercicio before it is cleared further down. A year missing from the list
        // gives index -1, which leaves the box with no selection.
        if (!booAlta)
            CboEjercicio->setCurrentIndex(CboEjercicio->findText(QString::number(lngEjercicio)));
        return true;
    });
    platform::failure::guarded(strTitulo, false, [&] {
        CboPeriodo->clear();
        if (!m_colPeriodos)
            runtime::raise(runtime::err::ObjectNotSet);
        // Language "C" shows the DES_CAS texts; every other value shows DES_EUS.
        const QString strCampo =
            strIdioma == QLatin1String("C") ? QStringLiteral("DES_CAS") : QStringLiteral("DES_EUS");
        for (int i = 1; i <= m_colPeriodos->count(); ++i)
            CboPeriodo->addItem(
                m_colPeriodos->item(i).objectAs<runtime::Collection>()->item(strCampo).toString());
        return true;
    });
    // From here on the incoming values live only in these copies. They preselect the period below
    // and later identify the row to update, while the emptied public members already stand for a
    // cancelled window.
    m_strPeriodoAnt = strPeriodo;
    m_lngEjercicioAnt = lngEjercicio;
    strPeriodo.clear();
    lngEjercicio = 0;
    platform::failure::guarded(strTitulo, false, [&] {
        if (booAlta) {
            // The year offered is 2004, whatever today's date.
            CboEjercicio->setCurrentIndex(
                CboEjercicio->findText(QString::number(kPrimerEjercicio)));
            // Months count from 1 and the box from 0, so March selects index 2. This relies on
            // PERIODOS listing the twelve months first, in calendar order.
            CboPeriodo->setCurrentIndex(platform::today().month() - 1);
        } else {
            // The position is searched in CODIGOS but applied to a box filled from PERIODOS, so
            // both lists must keep the same order. An unknown code leaves -1, and with it no
            // period selected.
            int intPosicion = -1;
            const auto colCodigos = lista(QStringLiteral("CODIGOS"));
            for (int i = 1; i <= colCodigos->count(); ++i) {
                if (colCodigos->item(i)
                        .objectAs<runtime::Collection>()
                        ->item(QStringLiteral("DES_CAS"))
                        .toString() == m_strPeriodoAnt) {
                    // Collections count from 1 and the box from 0: a match at item 5 selects index
                    // 4.
                    intPosicion = i - 1;
                    break;
                }
            }
            CboPeriodo->setCurrentIndex(intPosicion);
        }
        return true;
    });
}

void F_PERIODO::Cmd_Click(int index)
{
    platform::failure::guarded(QStringLiteral("Cmd Click"), false, [&] {
        booAceptar = false;
        // Cleared on each click, so cancelling, answering No or a failed update leaves 0 and an
        // empty period for the caller.
        lngEjercicio = 0;
        strPeriodo.clear();
        if (index == 1) {
            close();
            return true;
        }
        booAceptar = true;
        const int32_t lngAnio = runtime::Variant(CboEjercicio->currentText()).toLong();
        const int intPosicion = CboPeriodo->currentIndex();
        const auto colCodigos = lista(QStringLiteral("CODIGOS"));
        // With no period selected the index is -1 and raises an error here, before any code is
        // read or row touched. An index past the end of CODIGOS is caught the same way, should
        // PERIODOS be the longer list.
        if (intPosicion < 0 || intPosicion >= colCodigos->count())
            runtime::raise(runtime::err::SubscriptOutOfRange);
        const QString strCodigo = colCodigos->item(intPosicion + 1)
                                      .objectAs<runtime::Collection>()
                                      ->item(QStringLiteral("DES_CAS"))
                                      .toString();
        // The model comes from the stored code, not from the text on screen, so the display
        // language has no effect on it. At most one of the two questions can appear: a T code for
        // a large company asks the first, an M code for another declarant asks the second, and
        // answering No keeps the window open.
        const QString strModelo = modelo(strCodigo);
        if (strModelo == QLatin1String("110") && booGran_Empresa &&
            platform::msgBox(
                QZ110_MAIN::strObtenerMensaje(QStringLiteral("CLS"), 5, strIdioma).toString(),
                platform::Buttons::YesNo, platform::Icon::Question,
                windowTitle()) == platform::Answer::No)
            return false;
        if (strModelo == QLatin1String("111") && !booGran_Empresa &&
            platform::msgBox(
                QZ110_MAIN::strObtenerMensaje(QStringLiteral("CLS"), 6, strIdioma).toString(),
                platform::Buttons::YesNo, platform::Icon::Question,
                windowTitle()) == platform::Answer::No)
            return false;
        // A new declaration has no row to move and skips the update. In change mode a failed
        // update returns here, so the caller never receives a period that was not saved.
        if (!booAlta &&
            !booUpdatePeriodoEjercicio(strCodigo, m_strPeriodoAnt, lngAnio, m_lngEjercicioAnt,
                                       lngContador, strModelo, strNif))
            return false;
        strPeriodo = strCodigo;
        lngEjercicio = lngAnio;
        close();
        return true;
    });
}

bool F_PERIODO::booUpdatePeriodoEjercicio(const QString &p_strPeriodo,
                                          const QString &p_strPeriodoAnt, int32_t p_lngEjercicio,
                                          int32_t p_lngEjercicioAnt, int32_t p_lngContador,
                                          const QString &p_strModelo, const QString &p_strNif)
{
    return platform::failure::guarded(QStringLiteral("Update Periodo Ejercicio"), false, [&] {
        if (!goBDEscritura)
            runtime::raise(runtime::err::ObjectNotSet);
        // The row must be there: a declaration removed elsewhere is not reported as moved.
        return goBDEscritura->booEjecutarSQL(
            QStringLiteral("UPDATE DECLARACION110 SET PERIODO = ?, EJERCICIO = ?, MODELO = ? "
                           "WHERE NIF = ? AND PERIODO = ? AND EJERCICIO = ? AND CONTADOR = ?"),
            true, true, true,
            {runtime::Variant(p_strPeriodo), runtime::Variant::longValue(p_lngEjercicio),
             runtime::Variant(p_strModelo), runtime::Variant(p_strNif),
             runtime::Variant(p_strPeriodoAnt), runtime::Variant::longValue(p_lngEjercicioAnt),
             runtime::Variant::longValue(p_lngContador)});
    });
}

} // namespace mainprogram
