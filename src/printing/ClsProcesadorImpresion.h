#pragma once

#include "runtime/Collection.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace records {
class clsProcesadorFicheros;
}

namespace printing {

class clsPagina;

// Prints the forms of a layout file ("DEF_IMP.TXT"): pages with a background picture and
// fields at positions in twips, filled from value maps keyed "K_<counter>". The printer
// and the open document are the process's (B_Impresion). Failures are shown through the
// message service; no exception leaves a member.
class ClsProcesadorImpresion
{
public:
    ClsProcesadorImpresion();
    ~ClsProcesadorImpresion();
    ClsProcesadorImpresion(const ClsProcesadorImpresion &) = delete;
    ClsProcesadorImpresion &operator=(const ClsProcesadorImpresion &) = delete;

    QString strSeparadorFicheroCarga = QStringLiteral("@");
    // Full path of the marking picture; not blank: every page is marked as not valid.
    QString strBorradorWMF;

    bool booCargar(const QString &p_strFichero);

    bool booInicializarImpresora();
    bool ImprimirPagina(runtime::Collection &p_Datos, const QString &p_strPagina,
                        const QString &p_strTitulo, bool p_booImprimirSiempre = false);
    bool MAC_ImprimirPagina(runtime::Collection &p_Datos, const QString &p_strPagina,
                            bool p_booImprimirSiempre = false);
    bool MAC_ImprimirListado(runtime::Collection &p_Datos, runtime::Collection &p_DatosLista,
                             const QString &p_strPagina, int32_t p_lngMax,
                             const QString &p_strTitulo);
    bool COL_ImprimirAnexo(runtime::Collection &p_Datos, const QString &p_strPagina);
    bool ImprimirDePrueba(const QString &p_strPagina);
    bool FinalizarDocumento();

    void setStrImpresora(const QString &p_strImpresora);
    QString strImpresora() const { return m_strImpresora; }
    int32_t lngOrientacion() const { return m_lngOrientacion; }
    void setLngOrientacion(int32_t p_lngOrientacion) { m_lngOrientacion = p_lngOrientacion; }
    void TipoLetra(const QString &p_strTipoLetra);
    QString strTipoLetra() const;
    void TamañoLetra(const QString &p_strTamaño);
    double dblTamañoLetra() const { return m_dblTamañoLetra; }
    void Copias(const QString &p_strCopias);
    int32_t lngCopias() const { return m_lngCopias; }
    void setStrRutaArchivo(const QString &p_strRutaArchivo);
    QString strRutaArchivo() const { return m_strRutaArchivo; }

    int32_t lngNumPaginas() const;
    int32_t lngNumCampos(const QString &p_strCodigo) const;
    QString strPaginaGrid(int16_t p_intPagina) const;
    QString strCamposGrid(const QString &p_strPagina, int32_t p_lngNumCampo) const;
    QString strCodigoPagina(int16_t p_intPagina) const;

    // The background picture (its file name in the layout) that a page printed by the last
    // printing call could not draw; empty when every page had its background. Such a page
    // prints without it and the call does not fail for it: the caller decides.
    QString strFondoFallido() const { return m_strFondoFallido; }
    void AnotarFondoFallido(const QString &p_strFichero) { m_strFondoFallido = p_strFichero; }
    // Checks, before anything is printed, the background picture of the page of that code
    // and, when set, the marking picture: false with the file that is missing or cannot be
    // read in p_strRuta. A code the layouts lack has no picture.
    bool booComprobarFondo(const QString &p_strPagina, QString &p_strRuta);

    // The loaded pages in file order.
    const std::vector<std::unique_ptr<clsPagina>> &colPaginas() const { return m_colPaginas; }

private:
    // The page of that code (letter case not counting); raises error 5 when none.
    clsPagina &pagina(const QString &p_strCodigo) const;
    clsPagina *buscarPagina(const QString &p_strCodigo) const;
    bool booSeleccionarImpresora();

    std::vector<std::unique_ptr<clsPagina>> m_colPaginas;
    std::unique_ptr<records::clsProcesadorFicheros> m_objProcesadorFicheros;
    QString m_strImpresora;
    int32_t m_lngOrientacion = 1;
    int32_t m_lngCopias = 1;
    QString m_strTipoLetra = QStringLiteral("COURIER NEW");
    double m_dblTamañoLetra = 8;
    QString m_strRutaArchivo;
    QString m_strFondoFallido;
};

} // namespace printing
