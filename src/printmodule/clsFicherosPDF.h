#pragma once

#include "general/clsFicheroTemporal.h"

#include <QByteArray>
#include <QString>

namespace printmodule {

// The barcode record's files of a run: the working file the barcode is made from (a new
// temporary file of the system's temporary folder, made for the first declaration and
// deleted when the run ends) and its copy "ZELPDF.TXT" in the program folder, which keeps
// the last declaration's record. Each declaration writes both in place: nothing reads
// them back after a crash, so neither goes through a temporary file and a rename.
class clsFicherosPDF
{
public:
    clsFicherosPDF() = default;
    ~clsFicherosPDF();
    clsFicherosPDF(const clsFicherosPDF &) = delete;
    clsFicherosPDF &operator=(const clsFicherosPDF &) = delete;

    // The working file holds the bytes, and nothing more; false with the system's error
    // number in p_intError (0 when no file could be made, the reason unknown).
    bool booEscribirTrabajo(const QByteArray &p_bytes, int &p_intError);
    QString strTrabajo() const { return m_strTrabajo; }
    // ZELPDF.TXT holds the bytes; a failure is ignored, as a failed copy always was.
    void EscribirCopia(const QByteArray &p_bytes);

private:
    general::clsFicheroTemporal m_temporal;
    QString m_strTrabajo;
    int m_fdTrabajo = -1;
    int m_fdCopia = -1;
    bool m_booSinCopia = false;
};

} // namespace printmodule
