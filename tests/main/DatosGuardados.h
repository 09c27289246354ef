#pragma once

// A declarant and its declarations saved through their business objects, into the data
// database the program has open (the object manager of the running program).

#include "main/VarGlobal.h"
#include "main/clsDeclaracion.h"
#include "main/clsDeclarante.h"
#include "objects/clsgestorObjetos.h"
#include "runtime/Collection.h"
#include "runtime/Currency.h"

#include <QString>

#include <utility>

namespace maintest {

// A declarant of Bilbao with a valid address and activity; with or without a bank account.
// False when it could not be saved.
inline bool guardarDeclarante(const QString &nif, const QString &nombre, bool conCuenta = false)
{
    using mainprogram::clsDeclarante;
    objects::clsgestorObjetos &om = *mainprogram::VarGlobal::goGestorObjetos;
    runtime::CollectionPtr o;
    if (!clsDeclarante().booNUEVO(o))
        return false;
    QList<std::pair<QString, QString>> valores = {{"NIF", nif},
                                                  {"NOMBRE", nombre},
                                                  {"SIGLAS", "CL"},
                                                  {"VIA", "KALE NAGUSIA"},
                                                  {"PORTAL", "1"},
                                                  {"MUNICIPIO", "BILBAO"},
                                                  {"PROVINCIA", "ABERLIA"},
                                                  {"CP", "48001"},
                                                  {"ACT_CLA", "1"},
                                                  {"ACT_EPI", "6011"},
                                                  {"GRAN_EMPRESA", "N"}};
    if (conCuenta)
        valores << std::pair<QString, QString>{"ENTIDAD", "2100"}
                << std::pair<QString, QString>{"SUCURSAL", "0418"}
                << std::pair<QString, QString>{"DC", "45"}
                << std::pair<QString, QString>{"CUENTA", "0200051332"};
    for (const auto &[p, v] : valores)
        om.AsignarValor(QStringLiteral("DECLARANTE"), p, v, *o);
    om.AsignarValor(QStringLiteral("DECLARANTE"), QStringLiteral("PRO_COD"), 48, *o);
    runtime::Collection c;
    c.add(runtime::Variant(o), QStringLiteral("DECLARANTE"));
    return clsDeclarante().booMEM_BAS(c, true, QStringLiteral("C"), false);
}

// A first-quarter 2004 declaration of three recipients of the declarant, computed and
// saved; its counter, -1 when it could not be saved.
inline int guardarDeclaracion(const QString &nif, const runtime::Currency &base,
                              const runtime::Currency &retencion)
{
    using mainprogram::clsDeclaracion;
    objects::clsgestorObjetos &om = *mainprogram::VarGlobal::goGestorObjetos;
    runtime::CollectionPtr decl, dec;
    if (!mainprogram::clsDeclarante().booBAS_MEM(decl, nif) || !clsDeclaracion().booNUEVA(dec))
        return -1;
    const QString d = QStringLiteral("DEC110");
    om.AsignarValor(d, QStringLiteral("EJERCICIO"), 2004, *dec);
    om.AsignarValor(d, QStringLiteral("PERIODO"), QStringLiteral("1T"), *dec);
    om.AsignarValor(d, QStringLiteral("PARTIDA01"), 3, *dec);
    om.AsignarValor(d, QStringLiteral("PARTIDA12"), base, *dec);
    om.AsignarValor(d, QStringLiteral("PARTIDA23"), retencion, *dec);
    runtime::Collection c;
    c.add(runtime::Variant(dec), d);
    c.add(runtime::Variant(decl), QStringLiteral("DECLARANTE"));
    clsDeclaracion().CALCULAR(dec);
    if (!clsDeclaracion().booMEM_BAS(c, true, QStringLiteral("C")))
        return -1;
    int32_t contador = 0;
    om.RecuperarValor(d, QStringLiteral("CONTADOR"), contador, *dec);
    return contador;
}

} // namespace maintest
