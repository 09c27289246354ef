#include "records/clsFPFormato.h"

#include "common/KOV_FINI.h"
#include "runtime/FailureBox.h"

#include <memory>

namespace records {

namespace fini = common::KOV_FINI;

QString clsFPFormato::strClaveFormatoINI() const
{
    return QStringLiteral("Formato") + QString::number(lngNumero).rightJustified(2, QLatin1Char('0'));
}

bool clsFPFormato::booGuardar(const QString &p_strFichero, int32_t p_lngNumero)
{
    const QString titulo = QStringLiteral("Guardar Formato Personalizado");
    bool correcto = true;
    lngNumero = p_lngNumero;
    const QString seccion = strClaveFormatoINI();
    try {
        fini::EscribirValorINI(p_strFichero, seccion, QStringLiteral("NOMBRE"), strNombre);
        fini::EscribirValorINI(p_strFichero, seccion, QStringLiteral("DES_CAS"), strDescripcionCAS);
        fini::EscribirValorINI(p_strFichero, seccion, QStringLiteral("DES_EUS"), strDescripcionEUS);
        fini::EscribirValorINI(p_strFichero, seccion, QStringLiteral("NUM_CAMPOS"),
                               QString::number(colCampos.count()));
    } catch (const std::exception &e) {
        runtime::failure::show(titulo, e);
        correcto = false;
    }
    for (int j = 1; j <= colCampos.count(); ++j) {
        auto c = colCampos.item(j).objectAs<clsFPCampo>();
        if (!c || !c->booGuardar(p_strFichero, seccion, j))
            correcto = false;
    }
    return correcto;
}

bool clsFPFormato::booGuardarCampo(const QString &p_strFichero, const clsFPCampo &p_objCampo) const
{
    try {
        return p_objCampo.booGuardar(p_strFichero, strClaveFormatoINI(), p_objCampo.lngNumero);
    } catch (const std::exception &e) {
        runtime::failure::show(QStringLiteral("Guardar Campo"), e);
    }
    return false;
}

bool clsFPFormato::booCargar(const QString &p_strFichero, int32_t p_lngNumero)
{
    const QString titulo = QStringLiteral("Cargar Formato Personalizado");
    bool correcto = true;
    lngNumero = p_lngNumero;
    const QString seccion = strClaveFormatoINI();
    colCampos.clear();
    strNombre = fini::strLeerValorINI(p_strFichero, seccion, QStringLiteral("NOMBRE"), QString());
    strDescripcionCAS =
        fini::strLeerValorINI(p_strFichero, seccion, QStringLiteral("DES_CAS"), QString());
    strDescripcionEUS =
        fini::strLeerValorINI(p_strFichero, seccion, QStringLiteral("DES_EUS"), QStringLiteral("@"));
    int32_t campos = 0;
    try {
        campos = runtime::Variant(fini::strLeerValorINI(p_strFichero, seccion,
                                                        QStringLiteral("NUM_CAMPOS"),
                                                        QStringLiteral("0")))
                     .toLong();
    } catch (const std::exception &e) {
        runtime::failure::show(titulo, e);
        correcto = false;
    }
    for (int32_t j = 1; j <= campos; ++j) {
        auto c = std::make_shared<clsFPCampo>();
        if (!c->booCargar(p_strFichero, seccion, j)) {
            correcto = false;
            continue;
        }
        try {
            colCampos.add(c, c->strNombre);
        } catch (const std::exception &e) {
            runtime::failure::show(titulo, e);
            correcto = false;
        }
    }
    GenerarDatosCalculados();
    return correcto;
}

void clsFPFormato::GenerarDatosCalculados()
{
    try {
        m_lnglongitud = 0;
        m_colCamposClave.clear();
        int32_t m = 0;
        for (const runtime::Variant &v : colCampos) {
            auto c = v.objectAs<clsFPCampo>();
            if (!c)
                continue;
            c->lngNumero = ++m;
            if (c->lngPosicionFinal() > m_lnglongitud)
                m_lnglongitud = c->lngPosicionFinal();
            if (c->booClave)
                m_colCamposClave.add(c, c->strNombre);
        }
    } catch (const std::exception &e) {
        runtime::failure::show(QStringLiteral("Crear Indice Campos Clave"), e);
    }
}

} // namespace records
