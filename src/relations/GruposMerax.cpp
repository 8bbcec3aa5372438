/*
 * Holds the names of the MERAX groups in several wordings and serves them by list: as one name, as
 * the list of group numbers, or as an SQL CASE that turns a number column into names. All three
 * public functions go through nomes, which picks the map for a ListaGrupos value. Three maps are
 * written out as constants; the other two are built from the 2021 one by replacing or adding
 * entries, so a change to picker2021 reaches them too.
 */
#include "relations/GruposMerax.h"

#include "platform/db/SqlText.h"

#include <QMap>

namespace relations {

namespace {

// Groups 2, 6 and 8 have no entry here, so a lookup of one of them gives an empty name. The text
// of group 19 ends in a blank, which tela2021 removes for its own list.
const QMap<int, QString> &picker2021()
{
    // Built once, on the first call, and handed out by reference afterwards; the derived lists
    // work on copies and leave it unchanged.
    static const QMap<int, QString> m = {
        {1, QStringLiteral("1 - Despesas Próprias Custeadas com Impostos e Transferências")},
        {3, QStringLiteral("3 - PNAE")},
        {4, QStringLiteral("4 - PNATE")},
        {5, QStringLiteral("5 - PDDE")},
        {7, QStringLiteral("7 - Outras Transferências de Recursos do FNDE")},
        {9, QStringLiteral("9 - Vinculadas a Contribuição Social do Salário-Educação")},
        {10, QStringLiteral("10 - Ação Judicial FUNDEF - Precatórios")},
        {11, QStringLiteral(
                 "11 - Despesas Custeadas com Receitas do FUNDEB Recebidas no Exercício + Superavit \\ FUNDEB 70")},
        {12, QStringLiteral(
                 "12 - Despesas Custeadas com Receitas do FUNDEB Recebidas no Exercício + Superavit \\ FUNDEB 30")},
        {13,
         QStringLiteral(
             "13 - Transferências da União referentes a Convênios ou de Contratos de Repasse vinculados à Educação")},
        {14,
         QStringLiteral(
             "14 - Transferências do Estado referentes a Convênios ou de Contratos de Repasse vinculados à Educação")},
        {15,
         QStringLiteral(
             "15 - Transferências de Municípios referentes a Convênios ou de Contratos de Repasse vinculados à Educação")},
        {16, QStringLiteral("16 - Royalties do Petróleo e Gás Natural Vinculados à Educação")},
        {17, QStringLiteral("17 - Operações de Crédito Vinculadas à Educação")},
        {18, QStringLiteral("18 - Outros Recursos Vinculados à Educação")},
        {19, QStringLiteral("19 - Transferências de Convênios e Instrumentos Congêneres vinculados à Educação ")},
    };
    return m;
}

// The key is the group number and not the number printed in the text: key 3 reads "4.2 - PNAE" and
// key 11 reads "2.70 - ...". Code must therefore look groups up by key and never parse the name.
// Key 10 is absent, while keys 20 and 21 name the FUNDEF precatórios in two shares, 60 and 40.
const QMap<int, QString> &picker2025()
{
    static const QMap<int, QString> m = {
        {1, QStringLiteral("1 - Despesas Próprias Custeadas com Impostos e Transferências (Fontes: 500, 502 e 718)")},
        {3, QStringLiteral("4.2 - PNAE (Fonte: 552)")},
        {4, QStringLiteral("4.3 - PNATE (Fonte: 553)")},
        {5, QStringLiteral("4.4 - PDDE (Fonte: 551)")},
        {7, QStringLiteral("4.5 - Outras Transferências de Recursos do FNDE (Fonte: 569)")},
        {9, QStringLiteral("4.14 - Vinculadas a Contribuição Social do Salário-Educação (Fonte: 550)")},
        {11, QStringLiteral(
                 "2.70 - Despesas Custeadas com Receitas do FUNDEB Recebidas no Exercício + Superavit \\ FUNDEB 70")},
        {12, QStringLiteral(
                 "2.30 - Despesas Custeadas com Receitas do FUNDEB Recebidas no Exercício + Superavit \\ FUNDEB 30")},
        {13,
         QStringLiteral(
             "4.6 - Transferências da União referentes a Convênios ou de Contratos de Repasse vinculados à Educação (Fonte: 570)")},
        {14,
         QStringLiteral(
             "4.7 - Transferências do Estado referentes a Convênios ou de Contratos de Repasse vinculados à Educação (Fonte: 571)")},
        {15,
         QStringLiteral(
             "4.8 - Transferências de Municípios referentes a Convênios ou de Contratos de Repasse vinculados à Educação (572)")},
        {16, QStringLiteral("4.9 - Royalties do Petróleo e Gás Natural Vinculados à Educação (Fonte: 573)")},
        {17, QStringLiteral("4.10 - Operações de Crédito Vinculadas à Educação (Fonte: 574)")},
        {18, QStringLiteral("4.13 - Outros Recursos Vinculados à Educação (Fonte: 599)")},
        {19, QStringLiteral(
                 "4.11 - Transferências de Convênios e Instrumentos Congêneres vinculados à Educação (Fonte: 575)")},
        {20, QStringLiteral("4.1.60 - Ação Judicial FUNDEF - Precatórios \\ FUNDEF 60 (Fonte: 544)")},
        {21, QStringLiteral("4.1.40 - Ação Judicial FUNDEF - Precatórios \\ FUNDEF 40 (Fonte: 544)")},
        {22, QStringLiteral("4.12 - Transferências de Recursos dos Estados Para Programas de Educação (Fonte: 576)")},
        {23, QStringLiteral("4.15 - Outros Recursos Não Vinculados (Demais Fontes)")},
        {24, QStringLiteral("4.16.60 - Ação Judicial FUNDEB (2007-2020) - Precatórios \\ FUNDEB 60 (Fonte: 545)")},
        {25, QStringLiteral("4.16.40 - Ação Judicial FUNDEB (2007-2020) - Precatórios \\ FUNDEB 40 (Fonte: 545)")},
    };
    return m;
}

// The one list that names groups 2 and 6, with the numbers running from 1 to 10 without a gap. The
// spelling of the texts is data that callers receive as it stands, so correcting a word here
// changes what they show or compare.
const QMap<int, QString> &telaAte2020()
{
    static const QMap<int, QString> m = {
        {1, QStringLiteral("1 - Despesas Próprias Custeadas com impostos e Transferências")},
        {2, QStringLiteral("2 - Depesas com FUNDEB")},
        {3, QStringLiteral("3 - PNAE")},
        {4, QStringLiteral("4 - PNATE")},
        {5, QStringLiteral("5 - PDDE")},
        {6, QStringLiteral("6 - Transferências de Convênios - Educação")},
        {7, QStringLiteral("7 - Outras Transferências de Recursos do FNDE")},
        {8, QStringLiteral("8 - Outros Recursos Destinados á Educação")},
        {9, QStringLiteral("9 - Vinculadas a Contribuição Social do Salário - Educação")},
        {10, QStringLiteral("10 - Ação Judicial FUNDEF - Precatórios")},
    };
    return m;
}

QMap<int, QString> tela2021()
{
    QMap<int, QString> m = picker2021();
    // Only the trailing blank goes; the other names stay equal to those of picker2021.
    m[19] = m.value(19).trimmed();
    return m;
}

// Starts from tela2021 and gives groups 1, 8 and 9 the wording of telaAte2020. Groups 1 and 9
// replace existing texts, while group 8 is a new entry, so this list has one group more than
// tela2021.
QMap<int, QString> atualiza2021()
{
    QMap<int, QString> m = tela2021();
    m[1] = QStringLiteral("1 - Despesas Próprias Custeadas com impostos e Transferências");
    m[8] = QStringLiteral("8 - Outros Recursos Destinados á Educação");
    m[9] = QStringLiteral("9 - Vinculadas a Contribuição Social do Salário - Educação");
    return m;
}

QMap<int, QString> nomes(ListaGrupos lista)
{
    switch (lista) {
    case ListaGrupos::Picker2021: return picker2021();
    case ListaGrupos::Picker2025: return picker2025();
    case ListaGrupos::TelaAte2020: return telaAte2020();
    case ListaGrupos::Tela2021: return tela2021();
    case ListaGrupos::Atualiza2021: return atualiza2021();
    }
    // Reached only by a value outside the enumerators; the empty map then yields empty names and
    // no groups.
    return {};
}

} // namespace

// An unknown group gives a null QString, not an error.
QString nomeGrupoMerax(ListaGrupos lista, int grupo) { return nomes(lista).value(grupo); }

// The numbers come in ascending order, because QMap keeps its keys sorted.
QList<int> gruposMerax(ListaGrupos lista) { return nomes(lista).keys(); }

// For column G.GRUPO and Picker2021 the text begins CASE G.GRUPO WHEN 1 THEN '1 - Despesas ...'
// and goes on in key order. The column is pasted in as given, so the caller must pass a valid SQL
// expression; only the names are quoted.
QString casoGrupoMerax(ListaGrupos lista, const QString &coluna)
{
    const QMap<int, QString> m = nomes(lista);
    QString sql = QStringLiteral("CASE ") + coluna;
    for (auto it = m.cbegin(); it != m.cend(); ++it)
        sql += QStringLiteral(" WHEN %1 THEN %2").arg(it.key()).arg(platform::db::quoteLiteral(it.value()));
    // Without an ELSE, SQL gives NULL for a number that matches no WHEN. So the TelaAte2020
    // expression yields NULL for an unlisted group, whereas the other lists yield an empty string.
    if (lista != ListaGrupos::TelaAte2020)
        sql += QStringLiteral(" ELSE ''");
    return sql + QStringLiteral(" END");
}

} // namespace relations
