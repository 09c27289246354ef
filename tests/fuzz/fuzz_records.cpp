// Record engine: a definition file and a record, both hostile. Input: the definition's
// bytes, a NUL, the record's bytes (no NUL: the first line of the definition is the
// record). Properties: no crash, hang or sanitizer report; a generated record is exactly
// as long as its format or empty; an assignment in a record that holds the whole format
// keeps the record's length.
#include "FuzzSupport.h"
#include "platform/CodePages.h"
#include "records/clsProcesadorFicheros.h"
#include "runtime/Collection.h"

#include <QFile>

using runtime::Collection;

namespace {

// One mebi (1,048,576) characters. It bounds what a hostile definition can make strCOL_FTO and
// strMAC_FTO build, since the format's length comes from the definition itself.
constexpr int32_t kLargestBuilt = 1 << 20; // records longer than this are not generated

// Drives the engine twice over: first the calls that get no format name from here, then each
// loaded format by name. The results are mostly ignored, because a refusal is a valid answer to
// hostile input; only the lengths are checked.
void probe(records::clsProcesadorFicheros &motor, const QString &registro)
{
    Collection col, mao, mac, map, lista, errores;
    QString formato;
    motor.booFTO_COL(registro, col);
    motor.booFTO_MAO(registro, mao, formato);
    // Emptied so that booFTO_MAC does not start from a format name left by the call before.
    formato.clear();
    motor.booFTO_MAC(registro, mac, formato);
    motor.booFTO_MAP(registro, map);
    motor.booFTO_CamposValoresCOL(registro, lista);
    motor.booVerificarRegistro(registro, errores);

    for (const runtime::Variant &v : motor.colFormatos()) {
        auto f = v.objectAs<records::ClsFormato>();
        if (!f)
            continue;
        QString nombre = f->strNombre();
        errores.clear();
        motor.booFTO_VerificarRegistro(registro, errores, nombre);
        // Fields and tables count alike. The 65th item ends the loop, so a definition with
        // thousands of items cannot turn one input into a hang.
        int items = 0;
        for (const runtime::Variant &item : f->colCampos()) {
            if (++items > 64)
                break;
            if (auto c = item.objectAs<records::ClsCampo>()) {
                motor.strFTO_ExtraerCampo(registro, c->strNombreCampo(), QString(), 0, nombre);
                QString copia = registro;
                // The length is promised only for a record that holds the whole format. With a
                // format of 10, a record of 12 must still be 12 after a successful assignment,
                // while one of 7 is assigned to but not measured.
                const bool entero = registro.size() >= f->lnglongitud();
                if (motor.booFTO_AsignarValor(copia, registro.left(8), c->strNombreCampo(),
                                              QString(), 0, nombre) &&
                    entero)
                    QZ_FUZZ_CHECK(copia.size() == registro.size());
            } else if (auto t = item.objectAs<records::clsTabla>()) {
                // Rows on and around both limits: a table of 5 rows is asked for 0, 1, 2, 5, 6 and
                // 40000. The last does not fit in 16 bits, so the int16_t casts below turn it into
                // -25536.
                for (int fila : {0, 1, 2, t->lngFilas(), t->lngFilas() + 1, 40000}) {
                    for (const runtime::Variant &cv : t->colCampos()) {
                        auto c = cv.objectAs<records::ClsCampo>();
                        motor.strFTO_ExtraerCampo(registro, c->strNombreCampo(), t->strNombre(),
                                                  int16_t(fila), nombre);
                        QString copia = registro;
                        const bool entero = registro.size() >= f->lnglongitud();
                        if (motor.booFTO_AsignarValor(copia, QStringLiteral("1"),
                                                      c->strNombreCampo(), t->strNombre(),
                                                      int16_t(fila), nombre) &&
                            entero)
                            QZ_FUZZ_CHECK(copia.size() == registro.size());
                        // Here the row goes in without the cast, so the format itself is asked for
                        // 40000 as well as the small rows.
                        f->strExtraerCampo(registro, c->strNombreCampo(), t->strNombre(), fila);
                        // Only the first column of the table is tried for each row; this keeps
                        // wide tables cheap.
                        break;
                    }
                }
            }
        }
        if (f->lnglongitud() <= kLargestBuilt) {
            Collection datos;
            // A copy, so that nothing the call does to its argument can reach nombre, which the
            // two builders below still need.
            QString elegido = nombre;
            motor.booFTO_CamposValoresCOL(registro, datos, elegido);
            Collection porPosicion;
            if (f->booObtenerValorCampoTabla(registro, porPosicion) || porPosicion.count() > 0) {
                // A successful call may leave no values. One empty string then stands in, so
                // strCOL_FTO is still exercised with a collection that has an item.
                if (porPosicion.count() == 0)
                    porPosicion.add(QString());
                const QString r = motor.strCOL_FTO(nombre, porPosicion);
                // An empty result means the engine declined to build; anything else must have the
                // format's exact length.
                QZ_FUZZ_CHECK(r.isEmpty() || r.size() == f->lnglongitud());
            }
            Collection valores;
            for (const QString &clave : {QStringLiteral("K_1"), QStringLiteral("K_2")})
                valores.add(registro.left(16), clave);
            // mac was filled once from the record, before the loop, so every format gets the same
            // first item. The count is tested first because item(1) needs an item to return.
            if (mac.count() > 0)
                valores.add(mac.item(1), QStringLiteral("K_999999"));
            const QString r = motor.strMAC_FTO(nombre, valores);
            QZ_FUZZ_CHECK(r.isEmpty() || r.size() == f->lnglongitud());
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::silence();
    if (size > 1 << 16)
        return 0;
    const QByteArray in = fuzz::bytes(data, size);
    // Only the first NUL separates: any later one belongs to the record.
    const qsizetype nul = in.indexOf('\0');
    const QByteArray definicion = nul < 0 ? in : in.left(nul);
    QString registro = platform::fromAnsi(nul < 0 ? in.left(in.indexOf('\r')) : in.mid(nul + 1));
    const QString ruta = fuzz::scratch() + QStringLiteral("/F.TXT");
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        f.write(definicion) != definicion.size())
        return 0;
    // Closed before loading, so that buffered bytes are on disk when the engine opens the file by
    // its path.
    f.close();
    records::clsProcesadorFicheros motor;
    // The result is not tested: probe also runs on an engine whose definition was refused. The
    // engine is new for each input, so formats do not carry over from one to the next.
    motor.booFormatos_Cargar(ruta);
    probe(motor, registro);
    return 0;
}
