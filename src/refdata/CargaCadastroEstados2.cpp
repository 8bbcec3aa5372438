// The state blocks of the funding-source registry fill: BA, AL, SP, PA, PE, RS, GO and MA.
// As in the other states' blocks, every probe, select, count, update and deletion is the
// entity's own (the entity filter); the rows are the generated lists of fontes/*.lst.
#include "refdata/CargaCadastro.h"

#include "data/Exception.h"
#include "platform/dataset/DataSet.h"
#include "refdata/ListasCarga.h"

#include <QScopeGuard>
#include <QSet>

namespace {

// Fills the same registry for eight more states, each block acting only for its own state and
// choosing by exercise which sentinel to look for and which lists to write. SP, PA, PE and MA run
// inside a try that passes the exception to falhaDoBloco, while BA, AL, RS and GO let it reach the
// caller. SP, RS and MA also change stored rows by direct statements, which commit one at a time
// and must come before the lists that replace or extend those rows. The probes, counts and writers
// work on the session's shared datasets, so a dataset opened here has to be closed before the next
// step uses it.
const QString BA = QStringLiteral("BA"), AL = QStringLiteral("AL"), SP = QStringLiteral("SP"),
              PA = QStringLiteral("PA"), PE = QStringLiteral("PE"), RS = QStringLiteral("RS"),
              GO = QStringLiteral("GO"), MA = QStringLiteral("MA");

} // namespace

// The code list is tested from 2020 on, the other tables only from 2023. Later exercises keep the
// BA.2023 list names and change just the sentinels.
void TCargaCadastro::blocoBA()
{
    if (m_sessao.uf() != BA)
        return;
    const int y = ano();
    if (y >= 2020 && falta(QStringLiteral("select * from foncodigo where foncodigo = '55'")))
        escreve("BA.2020.FONCODIGO");
    if (y < 2023)
        return;
    if (falta(QStringLiteral("select * from foninduso where foninduso = 9")))
        escreve("BA.2023.FONINDUSO");
    // For 2023 only 605 matters. From 2024 the groups 704 and 546 must be there too, each looked
    // up only if the one before it was found: with 605 and 704 stored but not 546, the list is
    // written.
    bool grupos = falta(QStringLiteral("select fongrupo from fongrupo where fongrupo = '605' "));
    if (y >= 2024 && !grupos) {
        grupos = falta(QStringLiteral("select fongrupo from fongrupo where fongrupo = '704' "));
        if (!grupos)
            grupos = falta(QStringLiteral("select fongrupo from fongrupo where fongrupo = '546' "));
    }
    if (grupos)
        escreve("BA.2023.FONGRUPO");
    // 2023 and 2024 look for 7000, 2025 and later for 3030; both lead to the same list.
    if (falta(y >= 2025 ? QStringLiteral("SELECT * FROM FONRO WHERE FONRO = '3030' ")
                        : QStringLiteral("SELECT * FROM FONRO WHERE FONRO = '7000' ")))
        escreve("BA.2023.FONRO");
}

// Unlike the other blocks it does not return early for another state, so the closing of CDSAUX at
// the end happens for any state. The state is tested first, which keeps ano() from converting the
// exercise text when the state is not AL.
void TCargaCadastro::blocoAL()
{
    // No probe: from 2022 every run writes the same rows again.
    if (m_sessao.uf() == AL && ano() >= 2022)
        escreve("AL.2022.FONRO");
    fecha();
}

// From 2023, and in 2021 and 2022, the block works only when one of two sentinel codes is missing.
// In both branches the order is source groups, then the copy of the present names, then the
// VINGRUPO list.
void TCargaCadastro::blocoSP()
{
    if (m_sessao.uf() != SP)
        return;
    // Every group and code without an earlier name keeps its present one there.
    auto nomesAnteriores = [&] {
        // Has to run before the VINGRUPO list, which may change the names: run afterwards, it
        // would keep the new name as the earlier one. The IS NULL test leaves a name kept by a
        // previous run untouched.
        executa(QStringLiteral("UPDATE VINGRUPO SET NOME_ANT= VINGRUPONOME WHERE NOME_ANT IS NULL ")
                + filtro(QStringLiteral("AND")));
        executa(QStringLiteral("UPDATE VINCODIGO SET NOME_ANT= VINCODIGONOME WHERE NOME_ANT IS NULL ")
                + filtro(QStringLiteral("AND")));
    };
    try {
        const int y = ano();
        if (y >= 2023) {
            // Two sentinels by exercise: 690 then 601 for 2023 and 2024, 113 then 803 from 2025.
            // The second is looked up only when the first is found, and the block ends when both
            // are present.
            bool falte = falta(y >= 2025 ? QStringLiteral("SELECT VINGRUPO FROM VINCODIGO WHERE VINGRUPO = '113' ")
                                         : QStringLiteral("SELECT VINGRUPO FROM VINCODIGO WHERE VINGRUPO = '690' "));
            if (!falte)
                falte = falta(y >= 2025 ? QStringLiteral("SELECT VINGRUPO FROM VINCODIGO WHERE VINGRUPO = '803' ")
                                        : QStringLiteral("SELECT VINGRUPO FROM VINCODIGO WHERE VINGRUPO = '601' "));
            if (!falte)
                return;
            escreve("SP.2023.FONGRUPO");
            nomesAnteriores();
            escreve("SP.2023.VINGRUPO");
            // Group 260: the complement codes the entity already numbers 7001 to 7003 keep
            // that numbering; otherwise 701 to 703.
            const int q7001 = contaQ(QStringLiteral("SELECT COUNT(*) QTD FROM VINCODIGO WHERE VINCODIGO IN "
                                                    "('7001','7002','7003') "),
                                     QStringLiteral("QTD"), QStringLiteral("and"));
            escreve(q7001 >= 1 ? "SP.2023.FUNDEB7001" : "SP.2023.FUNDEB701");
            escreve(y >= 2025 ? "SP.2025.EMENDAS" : "SP.2023.EMENDAS");
        } else if (y == 2021 || y == 2022) {
            // The names are tested as well as the codes: code 701 of group 260 stored under a name
            // without VAAF counts as missing, and so does 000 of group 800 without PARL.IND.
            bool falte
                = falta(QStringLiteral("SELECT VINGRUPO FROM VINCODIGO WHERE VINGRUPO = '260' AND VINCODIGO = '701' "
                                       "AND VINCODIGONOME LIKE '%VAAF%' "));
            if (!falte)
                falte = falta(
                    QStringLiteral("SELECT VINGRUPO FROM VINCODIGO WHERE VINGRUPO = '800' AND VINCODIGO = '000' "
                                   "AND VINCODIGONOME LIKE '%PARL.IND%' "));
            if (!falte)
                return;
            // Only the source groups the entity lacks; those it holds keep their values.
            {
                // Closes CDSAUX when this inner scope ends, by an exception too, so the dataset is
                // free before the later escreve opens its own table.
                const auto fechaAoSair = qScopeGuard([this] { fecha(); });
                // Holds the entity's whole FONGRUPO table, which GravaFongrupo needs because it
                // locates the code in what CDSAUX holds.
                abre(QStringLiteral("SELECT * FROM FONGRUPO ") + filtro(QStringLiteral("where")),
                     QStringLiteral("FONGRUPO"));
                // The codes are gathered in a full pass before any row is written, because writing
                // moves the cursor and adds rows to the same dataset. The comparison is by exact
                // text, so 05 and 5 are two codes.
                QSet<QString> existentes;
                for (cds().first(); !cds().eof(); cds().next())
                    existentes.insert(cds().value(QStringLiteral("FONGRUPO")).toString());
                const refdata::carga::ListaCarga &l = refdata::carga::lista("SP.2021.FONGRUPO");
                // Goes through the whole list directly, without the choice by exercise that
                // escreve makes. GravaFongrupo would edit a group it finds, so the test on
                // existentes is what leaves stored groups as they are.
                for (int i = 0; i < l.n; ++i) {
                    const QString codigo = QString::fromUtf8(l.linhas[i].codigo);
                    if (!existentes.contains(codigo))
                        GravaFongrupo(codigo, QString::fromUtf8(l.linhas[i].c1), QString::fromUtf8(l.linhas[i].texto));
                }
            }
            nomesAnteriores();
            escreve("SP.2021.VINGRUPO");
        }
    } catch (const std::exception &e) {
        falhaDoBloco(QStringLiteral("Ocorreram problemas na atualização da tabela de FONTE DE RECURSO e CODIGO DE "
                                    "APLICAÇÃO de acordo com o AUDESP ")
                         + m_sessao.mexer() + QStringLiteral("! \r\rERRO:"),
                     e);
    }
}

// Chooses one list and one count for the exercise, and writes only when the count is zero. 2019
// and the exercises before 2018 choose no list and end without a query.
void TCargaCadastro::blocoPA()
{
    if (m_sessao.uf() != PA)
        return;
    try {
        const int y = ano();
        const char *lista = nullptr;
        QString contagem;
        // In 2018 the count has no sentinel: any detailed source of the entity stops the fill, so
        // only an empty registry receives the list.
        if (y == 2018) {
            lista = "PA.2018.FONRO";
            contagem = QStringLiteral("SELECT CAST(COUNT(FONRO) AS INTEGER) Q FROM FONRO ")
                       + filtro(QStringLiteral("where"));
        } else if (y >= 2020) {
            // This ladder and the one for the list must keep the same year limits. 2023 and 2024
            // share 16050000 and PA.2023.FONRO, so an entity holding that row from 2023 is not
            // written again in 2024; 2025 looks for 15460000 instead.
            const char *sentinela = y == 2020   ? "99999999"
                                    : y == 2021 ? "29400002"
                                    : y == 2022 ? "28990000"
                                    : y <= 2024 ? "16050000"
                                                : "15460000";
            lista = y == 2020   ? "PA.2020.FONRO"
                    : y == 2021 ? "PA.2021.FONRO"
                    : y == 2022 ? "PA.2022.FONRO"
                    : y <= 2024 ? "PA.2023.FONRO"
                                : "PA.2025.FONRO";
            // The number is put in before the filter is appended, so arg never scans the filter's
            // own text for place markers.
            contagem = QStringLiteral("SELECT CAST(COUNT(FONRO) AS INTEGER) Q FROM FONRO WHERE FONRO = %1")
                           .arg(QLatin1String(sentinela))
                       + filtro(QStringLiteral("AND"));
        }
        if (!lista)
            return;
        // Qrx is shared, so it is closed before its text is replaced and again once the number is
        // read. A COUNT without grouping returns one row even for an empty table, so Q can be read
        // without testing for the end.
        platform::DataSet &q = *m_sessao.qrx();
        q.close();
        q.setCommandText(contagem);
        q.open();
        const int n = q.value(QStringLiteral("Q")).toInt();
        q.close();
        if (n != 0)
            return;
        escreve(lista);
        if (y == 2018)
            mostra(QStringLiteral("TABELA DE FONTE DE RECURSO FOI ATUALIZADA DE ACORDO COM O ECONTAS!"), mtInformation);
    } catch (const std::exception &e) {
        falhaDoBloco(QStringLiteral("Ocorreram problemas na atualização da tabela de FONTE DE RECURSO de acordo com o "
                                    "ECONTAS ! \r\rERRO:"),
                     e);
    }
}

// Acts for 2021 only, and only when the entity has no detailed source at all: a single stored row,
// whatever its code, stops the fill.
void TCargaCadastro::blocoPE()
{
    if (m_sessao.uf() != PE)
        return;
    try {
        if (ano() != 2021)
            return;
        platform::DataSet &q = *m_sessao.qrx();
        q.close();
        q.setCommandText(QStringLiteral("SELECT CAST(COUNT(FONRO) AS INTEGER) Q FROM FONRO ")
                         + filtro(QStringLiteral("where")));
        q.open();
        const int n = q.value(QStringLiteral("Q")).toInt();
        q.close();
        if (n == 0)
            escreve("PE.2021.FONRO");
    } catch (const std::exception &e) {
        falhaDoBloco(QStringLiteral("Ocorreram problemas na atualização da tabela de FONTE DE RECURSO de acordo com o "
                                    "SAGRES ! \r\rERRO:"),
                     e);
    }
}

// 2023 and 2024 write the RS.2023 lists; from 2025 the block first removes unreferenced codes of
// the older numbering and then writes the new one. Exercises before 2023 do nothing.
void TCargaCadastro::blocoRS()
{
    if (m_sessao.uf() != RS)
        return;
    const int y = ano();
    if (y == 2023) {
        // Both codes must be stored for the lists to be skipped; 0605 is looked up only when 0502
        // is found.
        bool falte = falta(QStringLiteral("SELECT FONCODIGO FROM FONCODIGO WHERE FONCODIGO = '0502' "));
        if (!falte)
            falte = falta(QStringLiteral("SELECT FONCODIGO FROM FONCODIGO WHERE FONCODIGO = '0605' "));
        if (falte) {
            escreve("RS.2023.FONGRUPO");
            escreve("RS.2023.FONCODIGO");
            escreve("RS.2023.FONRO");
        }
    } else if (y == 2024) {
        // Neither 0546 nor 0999 nor 3130 is among the band's rows: the lists are written
        // again on every run unless those codes came from elsewhere.
        bool falte = falta(QStringLiteral("SELECT FONCODIGO FROM FONCODIGO WHERE FONCODIGO = '0546' "));
        if (!falte)
            falte = falta(QStringLiteral("SELECT FONCODIGO FROM FONCODIGO WHERE FONCODIGO = '0999' "));
        if (falte) {
            escreve("RS.2023.FONGRUPO");
            escreve("RS.2023.FONCODIGO");
        }
        // Tested apart from the codes, so the detailed sources can be written even when the groups
        // and codes were skipped.
        if (falta(QStringLiteral("select fonro from fonro where fonro = '3130' ")))
            escreve("RS.2023.FONRO");
    } else if (y >= 2025) {
        // Once 1546 is stored neither the deletion nor the list runs again.
        if (!falta(QStringLiteral("SELECT FONCODIGO FROM FONCODIGO WHERE FONCODIGO = '1546' ")))
            return;
        // The source codes of the numbering beginning with 0 that no record names go.
        executa(
            QStringLiteral("DELETE FROM FONCODIGO r WHERE SUBSTRING(r.FONCODIGO FROM 1 FOR 1) = '0' AND ")
            + semReferencia(QStringLiteral("FONCODIGO"),
                            {QStringLiteral("PPA_ACOES"), QStringLiteral("DESCON"), QStringLiteral("DESCON_DETALHE"),
                             QStringLiteral("CADCONV_DETALHE"), QStringLiteral("DESDIS"), QStringLiteral("DESORC"),
                             QStringLiteral("EXTRA"), QStringLiteral("RECDIS"), QStringLiteral("RECORC")})
            + daEntidade());
        escreve("RS.2025.FONCODIGO");
    }
}

// One group list, GO.2021.FONGRUPO, serves every exercise from 2021; the codes and the VINGRUPO
// rows have separate lists for 2021 and for 2022 onwards.
void TCargaCadastro::blocoGO()
{
    if (m_sessao.uf() != GO)
        return;
    const int y = ano();
    if (y >= 2022) {
        bool falte;
        // From 2023 both code 52 and group 034 must be stored to skip the lists; in 2022 code 95
        // alone decides.
        if (y >= 2023) {
            falte = falta(QStringLiteral("SELECT * FROM FONCODIGO WHERE FONCODIGO = '52'"));
            if (!falte)
                falte = falta(QStringLiteral("SELECT * FROM VINGRUPO WHERE VINGRUPO = '034'"));
        } else {
            falte = falta(QStringLiteral("SELECT * FROM FONCODIGO WHERE FONCODIGO = '95'"));
        }
        if (falte) {
            escreve("GO.2021.FONGRUPO");
            escreve("GO.2022.FONCODIGO");
            escreve("GO.2022.VINGRUPO");
        }
    } else if (y == 2021) {
        // No probe: every run writes the same rows again.
        escreve("GO.2021.FONGRUPO");
        escreve("GO.2021.FONCODIGO");
        escreve("GO.2021.VINGRUPO");
    }
}

// Each exercise from 2018 on has a sentinel count, and a count other than zero ends the block.
// Only 2018 also realigns accounts, deletes rows and renumbers groups.
void TCargaCadastro::blocoMA()
{
    if (m_sessao.uf() != MA)
        return;
    // Each expense account whose value in the column is none of its detail rows' takes the
    // value of its first detail row by key, so two runs give the same account.
    auto realinha = [&](const QString &coluna) {
        // IS NOT DISTINCT FROM treats two NULLs as equal, so an account with no DB still matches
        // its detail rows; a plain = would pass it over.
        const QString mesmaConta = QStringLiteral("x.CONTA = d.CONTA AND x.DB IS NOT DISTINCT FROM d.DB");
        const QString f = filtro(QStringLiteral("d"), QStringLiteral("AND")).trimmed();
        // An account holding 1 whose detail rows hold 2 and 3, in key order, takes 2; if one of
        // them held 1 it would be left alone. The first EXISTS leaves out accounts without detail
        // rows, which the subselect would otherwise set to NULL. RDB$DB_KEY settles the order when
        // keys tie.
        executa(QStringLiteral(
                    "UPDATE DESCON d SET d.%1 = (SELECT FIRST 1 x.%1 FROM DESCON_DETALHE x WHERE %2 "
                    "ORDER BY x.PK_DESCON_DETALHE, x.RDB$DB_KEY) "
                    "WHERE EXISTS (SELECT 1 FROM DESCON_DETALHE x WHERE %2) "
                    "AND NOT EXISTS (SELECT 1 FROM DESCON_DETALHE x WHERE %2 AND x.%1 IS NOT DISTINCT FROM d.%1)")
                    .arg(coluna, mesmaConta)
                + (f.isEmpty() ? QString() : QStringLiteral(" ") + f));
    };
    try {
        const int y = ano();
        if (y == 2018) {
            // The conversion is started again on each run for as long as code 90 is absent.
            if (contaQ(QStringLiteral("SELECT CAST(COUNT(FONCODIGO) AS INTEGER) Q FROM FONCODIGO WHERE FONCODIGO='90'"))
                != 0)
                return;
            // Comes before the deletions because their tables include DESCON_DETALHE and not
            // DESCON: an account with detail rows first takes a value one of them has, and that
            // detail row then keeps the registry row it names.
            realinha(QStringLiteral("FONGRUPO"));
            realinha(QStringLiteral("FONCODIGO"));
            realinha(QStringLiteral("FONRO"));
            const QStringList cinco
                = {QStringLiteral("PPA_ACOES"), QStringLiteral("EXTRA"), QStringLiteral("DESCON_DETALHE"),
                   QStringLiteral("RECORC"), QStringLiteral("DESORC")};
            const QString r = daEntidade();
            executa(QStringLiteral("DELETE FROM FONGRUPO r WHERE ") + semReferencia(QStringLiteral("FONGRUPO"), cinco)
                    + r);
            executa(QStringLiteral("DELETE FROM FONCODIGO r WHERE ") + semReferencia(QStringLiteral("FONCODIGO"), cinco)
                    + r);
            // For the detailed sources three tables are searched, not the five used for groups and
            // codes.
            executa(QStringLiteral("DELETE FROM FONRO r WHERE ")
                    + semReferencia(QStringLiteral("FONRO"), {QStringLiteral("DESCON_DETALHE"),
                                                              QStringLiteral("RECORC"), QStringLiteral("DESORC")})
                    + r);
            // Width 0 drops leading zeros, so 005 becomes 5, and an empty FONTIPO becomes 1. It
            // precedes the lists because the writers locate groups by the text stored at that
            // moment.
            renumeraGrupos(0, true);
            escreve("MA.2018.FONGRUPO");
            escreve("MA.2018.FONCODIGO");
            escreve("MA.2018.FONRO");
        } else if (y == 2019) {
            // Code 35 alone is not enough: stored with a description that lacks this text, it
            // counts as zero and the lists are written.
            if (contaQ(
                    QStringLiteral("SELECT CAST(COUNT(FONCODIGO) AS INTEGER) Q FROM FONCODIGO WHERE FONCODIGO='35' AND "
                                   "UPPER(FONCODIGODESC) LIKE '%CESSÃO ONEROSA DO BÔNUS DE ASSINATURA DO PRÉ-SAL%'  "))
                != 0)
                return;
            escreve("MA.2018.FONGRUPO");
            escreve("MA.2019.FONCODIGO");
            escreve("MA.2019.FONRO");
        } else if (y == 2020) {
            // Two rows are required, the detailed source and code 35. The entity filter is
            // therefore needed twice: inside the EXISTS for FONCODIGO, and after the closing
            // brackets, where contaQ appends it for FONRO.
            if (contaQ(QStringLiteral("SELECT CAST(COUNT(FONRO) AS INTEGER) Q FROM FONRO WHERE FONRO=135000000 AND "
                                      "UPPER(DESCRICAO) = 'CESSÃO ONEROSA DO BÔNUS DE ASSINATURA DO PRÉ-SAL'  AND "
                                      "(EXISTS(SELECT 1 FROM FONCODIGO WHERE FONCODIGO = '35'")
                       + filtro(QStringLiteral("AND")) + QStringLiteral("))"))
                != 0)
                return;
            escreve("MA.2020.FONGRUPO");
            escreve("MA.2020.FONCODIGO");
            escreve("MA.2020.FONRO");
        } else if (y == 2021) {
            // The whole description must match, so a 1118 stored with other wording has the lists
            // written over it.
            if (contaQ(QStringLiteral(
                    "SELECT CAST(COUNT(FONRO) AS INTEGER) Q FROM FONRO WHERE FONRO=1118 AND "
                    "UPPER(DESCRICAO) = 'TRANSFERÊNCIAS DO FUNDEB 70% – COMPLEMENTAÇÃO DA UNIÃO - VAAT'  "))
                != 0)
                return;
            escreve("MA.2020.FONGRUPO");
            escreve("MA.2020.FONCODIGO");
            escreve("MA.2021.FONRO");
        } else if (y == 2022) {
            if (contaQ(
                    QStringLiteral("SELECT CAST(COUNT(FONGRUPO) AS INTEGER) Q FROM FONGRUPO WHERE FONGRUPO='717' AND "
                                   "UPPER(FONGRUPODESC) like '%FINANCEIRA%' "))
                != 0)
                return;
            escreve("MA.2022.FONINDUSO");
            escreve("MA.2022.FONGRUPO");
        } else if (y >= 2023) {
            const int t = data::lerInteiro(m_sessao.mexer().trimmed());
            // 2023 looks for 605, 2024 for 721, 2025 for 762 and 2026 onwards for 863, all leading
            // to the same two lists. An entity filled for 2024 is gone through again in 2025
            // unless it already has 762.
            const char *sentinela = y == 2023 ? "605" : t >= 2026 ? "863" : t == 2025 ? "762" : "721";
            if (contaQ(QStringLiteral("SELECT CAST(COUNT(FONGRUPO) AS INTEGER) Q FROM FONGRUPO WHERE FONGRUPO='%1' ")
                           .arg(QLatin1String(sentinela)))
                != 0)
                return;
            escreve("MA.2022.FONINDUSO");
            escreve("MA.2023.FONGRUPO");
        }
    } catch (const std::exception &e) {
        // The statements of the 2018 branch that had already run stay committed when a later step
        // fails and control arrives here.
        falhaDoBloco(QStringLiteral("Ocorreram problemas na atualização da tabela de FONTE DE RECURSO de acordo com a "
                                    "tabela do TCE-MA em conformidade com PORTARIA Nº 1107, DE 05 DE SETEMBRO DE 2018!"
                                    "\r\rERRO:"),
                     e);
    }
}
