/*
 * Supplies the fixed lists of STN source complements and picks one by fiscal year. The two lists
 * are built on first use and handed out by constant reference, so calls for years on the same side
 * of the boundary return the same object. Entries are plain strings made of a four-digit code, a
 * hyphen and a description, and both lists run in ascending code order.
 */
#include "reports/ComplementosSTN.h"

namespace reports {

namespace {

// The codes in this list all appear again in the list from 2025, but apart from 0000 their
// descriptions differ. A value saved under one list should therefore be matched in the other by
// its first four characters, not by the whole text: 3110 is "Transf.União Emenda Parlam.
// individual" here and a full sentence there.
const QStringList &complementosAte2024()
{
    // A local static is initialised once, on the first call, and the language makes that safe with
    // concurrent callers. The reference returned stays valid until the program shuts down.
    static const QStringList l = {
        QStringLiteral("0000-Não se Aplica"),
        QStringLiteral("1111-Plano Previdênciario - Poder Executivo"),
        QStringLiteral("1121-Plano Previdênciario - Poder Legislativo"),
        QStringLiteral("1123-Plano Previdênciario - Tribunal de Contas dos Municípios"),
        QStringLiteral("2111-Plano Financeiro - Poder Executivo"),
        QStringLiteral("2121-Plano Financeiro - Poder Legislativo"),
        QStringLiteral("2123-Plano Financeiro - Tribunal de Contas dos Municípios"),
        QStringLiteral("3110-Transf.União Emenda Parlam. individual"),
        QStringLiteral("3120-Transf.União Emenda Parlam. bancada"),
    };
    return l;
}

// Codes 1111 to 1151 and 2111 to 2151 run in parallel: the first digit tells the funded plan (1)
// from the pay-as-you-go plan (2), and the other three name the same body. 1132 and 2132, for
// example, are both the Tribunal de Justiça Militar. A body added to one range normally needs its
// counterpart in the other to keep that pairing.
const QStringList &complementosDesde2025()
{
    // Descriptions may contain hyphens of their own, so the code has to be cut at the first hyphen
    // or by its four characters. In "3111-...individuais - calamidade pública" a split at the last
    // hyphen would give the wrong parts. For parliamentary amendments, a final 1 marks the public
    // calamity variant of the code before it: 3111 goes with 3110, 3121 with 3120, 3211 with 3210
    // and 3221 with 3220.
    static const QStringList l = {
        QStringLiteral("0000-Não se Aplica"),
        QStringLiteral("1001-Identificação das despesas com manutenção e desenvolvimento do ensino"),
        QStringLiteral("1002-Identificação das despesas com ações e serviços públicos de saúde"),
        QStringLiteral(
            "1010-Identificação das despesas custeadas com os recursos decorrentes da postergação do pagamento da dívida com a União em razão de calamidade pública"),
        QStringLiteral(
            "1070-Identificação do percentual aplicado no pagamento da remuneração dos profissionais da educação básica em efetivo exercício"),
        QStringLiteral(
            "1071-Identificação do percentual aplicado na criação de matrículas em tempo integral na educação básica em efetivo exercício"),
        QStringLiteral(
            "1072-Identificação do percentual aplicado simultaneamente na remuneração dos profissionais da educação básica em efetivo exercício e na criação de matrículas em tempo integral na educação básica"),
        QStringLiteral(
            "1111-Benefícios previdenciários - Poder Executivo – Fundo em Capitalização (Plano Previdenciário)"),
        QStringLiteral(
            "1121-Benefícios previdenciários - Poder Legislativo – Fundo em Capitalização (Plano Previdenciário)"),
        QStringLiteral(
            "1122-Benefícios previdenciários - Tribunal de Contas – Fundo em Capitalização (Plano Previdenciário)"),
        QStringLiteral(
            "1123-Benefícios previdenciários - Tribunal de Contas dos Municípios – Fundo em Capitalização (Plano Previdenciário)"),
        QStringLiteral(
            "1124-Benefícios previdenciários - Ministério Público de Contas – Fundo em Capitalização (Plano Previdenciário)"),
        QStringLiteral(
            "1125-Benefícios previdenciários - Ministério Público de Contas dos Municípios – Fundo em Capitalização (Plano Previdenciário)"),
        QStringLiteral(
            "1131-Benefícios previdenciários - Tribunal de Justiça – Fundo em Capitalização (Plano Previdenciário)"),
        QStringLiteral(
            "1132-Benefícios previdenciários - Tribunal de Justiça Militar – Fundo em Capitalização (Plano Previdenciário)"),
        QStringLiteral(
            "1141-Benefícios previdenciários - Ministério Público – Fundo em Capitalização (Plano Previdenciário)"),
        QStringLiteral(
            "1151-Benefícios previdenciários - Defensoria Pública - Fundo em Capitalização (Plano Previdenciário)"),
        QStringLiteral("2111-Benefícios previdenciários - Poder Executivo - Fundo em Repartição (Plano Financeiro)"),
        QStringLiteral("2121-Benefícios previdenciários - Poder Legislativo - Fundo em Repartição (Plano Financeiro)"),
        QStringLiteral("2122-Benefícios previdenciários - Tribunal de Contas - Fundo em Repartição (Plano Financeiro)"),
        QStringLiteral(
            "2123-Benefícios previdenciários - Tribunal de Contas dos Municípios - Fundo em Repartição (Plano Financeiro)"),
        QStringLiteral(
            "2124-Benefícios previdenciários - Ministério Público de Contas - Fundo em Repartição (Plano Financeiro)"),
        QStringLiteral(
            "2125-Benefícios previdenciários - Ministério Público de Contas dos Municípios - Fundo em Repartição (Plano Financeiro)"),
        QStringLiteral(
            "2131-Benefícios previdenciários - Tribunal de Justiça - Fundo em Repartição (Plano Financeiro)"),
        QStringLiteral(
            "2132-Benefícios previdenciários - Tribunal de Justiça Militar - Fundo em Repartição (Plano Financeiro)"),
        QStringLiteral("2141-Benefícios previdenciários - Ministério Público - Fundo em Repartição (Plano Financeiro)"),
        QStringLiteral("2151-Benefícios previdenciários - Defensoria Pública - Fundo em Repartição (Plano Financeiro)"),
        QStringLiteral("3101-Identificação das transferências da União para enfrentamento à calamidade pública"),
        QStringLiteral(
            "3110-Identificação das Transferências da União decorrentes de emendas parlamentares individuais"),
        QStringLiteral(
            "3111-Identificação das Transferências da União decorrentes de emendas parlamentares individuais - calamidade pública"),
        QStringLiteral(
            "3120-Identificação das Transferências da União decorrentes de emendas parlamentares de bancada"),
        QStringLiteral(
            "3121-Identificação das Transferências da União decorrentes de emendas parlamentares de bancada - calamidade pública"),
        QStringLiteral(
            "3130-Identificação das Transferências da União decorrentes de emendas parlamentares de comissão"),
        QStringLiteral(
            "3140-Identificação das Transferências da União decorrentes de emendas parlamentares de relator"),
        QStringLiteral("3201-Identificação das transferências do Estado para enfrentamento à calamidade pública"),
        QStringLiteral(
            "3202-Identificação das transferências de municípios e de demais instituições para enfrentamento à calamidade pública"),
        QStringLiteral(
            "3210-Identificação das Transferências dos Estados decorrentes de emendas parlamentares individuais"),
        QStringLiteral(
            "3211-Identificação das Transferências dos Estados decorrentes de emendas parlamentares individuais - calamidade pública"),
        QStringLiteral(
            "3220-Identificação das Transferências dos Estados decorrentes de emendas parlamentares de bancada"),
        QStringLiteral(
            "3221-Identificação das Transferências dos Estados decorrentes de emendas parlamentares de bancada - calamidade pública"),
        QStringLiteral(
            "5001-Identificação das receitas de compensação de precatórios com dívida ativa - Art. 105 ADCT - CF, de 1988"),
    };
    // The caller gets the shared list itself, as a constant; one that needs extra entries, such as
    // a blank choice, should copy it first.
    return l;
}

} // namespace

const QStringList &complementosSTN(int exercicio)
{
    // The year is not checked against a range: 2024 gives the short list and 2025 the long one,
    // while 0 or a negative year falls on the short side and any later year on the long side. A
    // further change of list needs another function and another boundary here.
    return exercicio < 2025 ? complementosAte2024() : complementosDesde2025();
}

} // namespace reports
