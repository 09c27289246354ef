#pragma once

// The main program started on a copy of the built program folder: every global service
// the declarant and declaration windows use, and the main window.

#include "DialogDriver.h"
#include "ProgramaCopiado.h"
#include "TestSupport.h"
#include "WindowActivation.h"
#include "main/F_ESCUDO.h"
#include "main/Mdi.h"
#include "main/QZ110_MAIN.h"
#include "main/VarGlobal.h"
#include "main/clsGestorRed.h"

#include <QPushButton>
#include <QTest>
#include <memory>

namespace maintest {

class ProgramaArrancado
{
public:
    explicit ProgramaArrancado(const QByteArray &ini = "[Instalacion]\r\nPrimeraVez=N\r\n")
    {
        if (!m_prog.ok())
            return;
        testsupport::writeFile(m_prog.ini(), ini);
        whenModal<mainprogram::F_ESCUDO>(
            [](mainprogram::F_ESCUDO &w) {
                QTest::mouseClick(w.findChild<QPushButton *>("cmd"), Qt::LeftButton);
            },
            testsupport::kWindowManagerGuardMs);
        m_mdi.reset(mainprogram::QZ110_MAIN::Main());
        // The notice comes at the main window's first activation, when the window manager
        // gets to it.
        (void)QTest::qWaitFor([] { return testsupport::pendingModals() == 0; },
                              testsupport::kWindowManagerGuardMs);
        m_ok = m_mdi && testsupport::pendingModals() == 0;
    }
    ~ProgramaArrancado()
    {
        m_mdi.reset();
        mainprogram::VarGlobal::goGestorRed.reset();
        testsupport::clearModals();
    }

    bool ok() const { return m_ok; }
    mainprogram::Mdi *mdi() const { return m_mdi.get(); }
    QString datos() const { return m_prog.programa() + QStringLiteral("/QZ110_BDE.MDB"); }
    QString ruta(const QString &n) const { return m_prog.ruta(n); }
    QString programa() const { return m_prog.programa(); }

private:
    ProgramaCopiado m_prog;
    std::unique_ptr<mainprogram::Mdi> m_mdi;
    bool m_ok = false;
};

} // namespace maintest
