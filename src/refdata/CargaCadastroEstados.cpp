// The state blocks of the funding-source registry fill: CE, RN, RR, PB and PI. Every probe,
// select, count and deletion is the entity's own (the entity filter); the rows are the
// generated lists of fontes/*.lst.
#include "refdata/CargaCadastro.h"

#include "data/Exception.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/SqlText.h"

namespace {
// Fills the funding-source tables for five states. A block returns at once unless the session's
// state is its own, chooses a branch by the exercise number and hands named row lists to escreve.
// Most branches first probe for a sentinel row: falta is true when the row is absent, so a
// registry that already has it is left alone, while a branch without a probe writes its rows on
// each run, editing those it finds. The PI block also deletes and renumbers stored rows before
// writing, and it alone catches its failures; in the others an exception goes on to the caller.
// The blocks share the session's datasets, so they must run one after another.
const QString CE = QStringLiteral("CE"), RN = QStringLiteral("RN"), RR = QStringLiteral("RR"),
              PB = QStringLiteral("PB"), PI = QStringLiteral("PI");
}

// Sentinels are tested table by table, so an entity that has the group but lacks the code under it
// receives just the missing list. The FONINDUSO lists have no probe and are written on each run of
// their branches.
void TCargaCadastro::blocoCE()
{
    if (m_sessao.uf() != CE)
        return;
    const int y = ano();
    // 2019 is tested before the range below it because y <= 2021 would also take it.
    if (y == 2019) {
        escreve("CE.2019.FONINDUSO");
        if (falta(QStringLiteral("SELECT * FROM VINGRUPO WHERE VINGRUPO = '116'")))
            escreve("CE.2019.VINGRUPO");
        if (falta(QStringLiteral("SELECT * FROM VINCODIGO WHERE VINGRUPO = '116' AND VINCODIGO = '040' ")))
            escreve("CE.2019.VINCODIGO");
        if (falta(QStringLiteral("SELECT * FROM FONRO WHERE FONRO = 1990000003 ")))
            escreve("CE.2019.FONRO");
    } else if (y <= 2021) {
        // Reached for 2020 and 2021, and also for any exercise before 2019, since only 2019 was
        // taken out above.
        escreve("CE.ATE2021.FONINDUSO");
        if (falta(QStringLiteral("SELECT * FROM VINGRUPO WHERE VINGRUPO = '971'")))
            escreve("CE.ATE2021.VINGRUPO");
        if (falta(QStringLiteral("SELECT * FROM FONRO WHERE FONRO = 1971000000 ")))
            escreve("CE.ATE2021.FONRO");
    } else if (y == 2022) {
        if (falta(QStringLiteral("SELECT * FROM FONRO WHERE FONRO = 1500000000 ")))
            escreve("CE.2022.FONRO");
        if (falta(QStringLiteral("select * from fongrupo where fongrupo = '500' ")))
            escreve("CE.2022.FONGRUPO");
    } else {
        // Reached for 2023 and every later exercise, all with the same two sentinels.
        if (falta(QStringLiteral("SELECT * FROM FONRO WHERE FONRO = 1502000000 ")))
            escreve("CE.2023.FONRO");
        if (falta(QStringLiteral("select * from fongrupo where fongrupo = '803' ")))
            escreve("CE.2023.FONGRUPO");
    }
}

// From 2019 to 2022 each exercise has its own lists; from 2023 the probes decide whether anything
// is written. The last branch has no upper limit, so an exercise after 2025 uses the 2025 lists
// until a branch is added for it.
void TCargaCadastro::blocoRN()
{
    if (m_sessao.uf() != RN)
        return;
    const int y = ano();
    if (y < 2019)
        return;
    if (y == 2019) {
        escreve("RN.2019.FONINDUSO");
        if (falta(QStringLiteral("SELECT * FROM VINGRUPO WHERE VINGRUPO = '116' ")))
            escreve("RN.2019.VINGRUPO");
        if (falta(QStringLiteral("SELECT * FROM VINCODIGO WHERE VINGRUPO = '116' AND VINCODIGO = '040' ")))
            escreve("RN.2019.VINCODIGO");
    } else if (y == 2020) {
        escreve("RN.2020.FONINDUSO");
        if (falta(QStringLiteral("SELECT * FROM VINGRUPO WHERE VINGRUPO = '560' ")))
            escreve("RN.2020.VINGRUPO");
        if (falta(QStringLiteral("SELECT * FROM VINCODIGO WHERE VINGRUPO = '214' AND VINCODIGO = '210' ")))
            escreve("RN.2020.VINCODIGO");
    } else if (y == 2021) {
        // No probe in 2021 or 2022: each run goes through the three lists again, and the writers
        // edit the rows they locate instead of adding second copies.
        escreve("RN.2021.FONINDUSO");
        escreve("RN.2021.FONGRUPO");
        escreve("RN.2021.FONCODIGO");
    } else if (y == 2022) {
        escreve("RN.2022.FONINDUSO");
        escreve("RN.2022.FONGRUPO");
        escreve("RN.2022.FONCODIGO");
    } else if (y == 2023) {
        // One sentinel stands for all three lists here: with group 605 present, neither FONINDUSO
        // nor FONCODIGO is looked at.
        if (falta(QStringLiteral("select fongrupo from fongrupo where fongrupo = '605' "))) {
            escreve("RN.2023.FONINDUSO");
            escreve("RN.2023.FONGRUPO");
            escreve("RN.2023.FONCODIGO");
        }
    } else if (y == 2024) {
        // Group 721 answers for FONINDUSO and FONGRUPO together, while the codes have a sentinel
        // of their own below, so either half can be filled without the other.
        if (falta(QStringLiteral("select fongrupo from fongrupo where fongrupo = '721' "))) {
            escreve("RN.2024.FONINDUSO");
            escreve("RN.2024.FONGRUPO");
        }
        if (falta(QStringLiteral("select foncodigo from foncodigo where foncodigo = '3130' ")))
            escreve("RN.2024.FONCODIGO");
    } else {
        if (falta(QStringLiteral("select fongrupo from fongrupo where fongrupo = '863' "))) {
            escreve("RN.2025.FONINDUSO");
            escreve("RN.2025.FONGRUPO");
        }
        if (falta(QStringLiteral("select foncodigo from foncodigo where foncodigo = '1071' ")))
            escreve("RN.2025.FONCODIGO");
    }
}

// Before 2018 nothing is written. From 2023 the list names stay the same and the sentinel moves
// with the exercise, while escreve picks out of each list the rows the exercise takes.
void TCargaCadastro::blocoRR()
{
    if (m_sessao.uf() != RR)
        return;
    const int y = ano();
    if (y >= 2023) {
        // 2023 and 2024 look for 605, 2025 for 762, 2026 and later for 863. An entity filled in
        // 2023 has 605, but in 2025 the probe asks for 762, so the lists are gone through again if
        // that group is absent.
        const QString sentinela = y >= 2026   ? QStringLiteral("863")
                                  : y == 2025 ? QStringLiteral("762")
                                              : QStringLiteral("605");
        // The trailing space separates the literal from the entity filter that falta appends.
        if (falta(QStringLiteral("select fongrupo from fongrupo where fongrupo = ")
                  + platform::db::quoteLiteral(sentinela) + QStringLiteral(" "))) {
            escreve("RR.2023.FONINDUSO");
            escreve("RR.2023.FONGRUPO");
        }
        // Code 3140 stands for the three remaining lists, whatever the group probe above found.
        if (falta(QStringLiteral("select foncodigo from foncodigo where foncodigo = '3140' "))) {
            escreve("RR.2023.FONCODIGO");
            escreve("RR.2023.FONRO");
            escreve("RR.2023.VINGRUPO");
        }
    } else if (y == 2022) {
        if (falta(QStringLiteral("SELECT FONGRUPO FROM FONGRUPO WHERE FONGRUPO = '715' "))) {
            escreve("RR.2022.FONINDUSO");
            escreve("RR.2022.FONGRUPO");
            escreve("RR.2022.FONCODIGO");
            escreve("RR.2022.FONRO");
            escreve("RR.2022.VINGRUPO");
        }
    } else if (y >= 2019) {
        // Covers 2019 to 2021 without a probe, so these rows are written again on each run.
        escreve("RR.2021.FONINDUSO");
        // The exercise's own detailed source and the five years before it.
        escreve("RR.2021.FONRO", [&] {
            // Runs inside escreve, before the table is closed, because GravaFonro locates its code
            // in the open dataset. For 2021 the loop writes 2020, 2019, 2018, 2017 and 2016, each
            // year being both the code and part of the description. The local ano hides the method
            // of the same name.
            for (int i = 1; i <= 5; ++i) {
                const QString ano = QString::number(y - i);
                GravaFonro(ano, QStringLiteral("Recursos de ") + ano + QStringLiteral(" Não Comprometidos (Livres)"));
            }
        });
        // Only the group list differs within the range: 2021 has its own, 2019 and 2020 share the
        // other.
        escreve(y == 2021 ? "RR.2021.FONGRUPO" : "RR.2019.FONGRUPO");
    } else if (y == 2018) {
        escreve("RR.2018.FONGRUPO");
    }
}

// Exercises before 2018 match no branch and write nothing. Up to 2022 the lists are written on
// each run; from 2023 sentinels decide.
void TCargaCadastro::blocoPB()
{
    if (m_sessao.uf() != PB)
        return;
    const int y = ano();
    if (y == 2018 || y == 2019) {
        escreve("PB.2018.FONGRUPO");
        escreve("PB.2018.FONCODIGO");
    } else if (y == 2020 || y == 2021) {
        // 2020 and 2021 keep the group list of 2018 and change only the code list.
        escreve("PB.2018.FONGRUPO");
        escreve("PB.2020.FONCODIGO");
    } else if (y == 2022 || y == 2023) {
        // The year test comes first, so 2022 never probes and always writes. In 2023 a stored
        // group 605 ends the block before any of the five lists.
        if (y == 2023 && !falta(QStringLiteral("SELECT first 1 FONGRUPO FROM FONGRUPO WHERE FONGRUPO = '605' ")))
            return;
        const bool de2022 = y == 2022;
        escreve(de2022 ? "PB.2022.FONINDUSO" : "PB.2023.FONINDUSO");
        escreve(de2022 ? "PB.2022.FONGRUPO" : "PB.2023.FONGRUPO");
        escreve(de2022 ? "PB.2022.FONCODIGO" : "PB.2023.FONCODIGO");
        escreve(de2022 ? "PB.2022.FONRO" : "PB.2023.FONRO");
        escreve(de2022 ? "PB.2022.VINGRUPO" : "PB.2023.VINGRUPO");
    } else if (y >= 2024) {
        // From 2024 on the two halves are independent: group 863 guards FONINDUSO and FONGRUPO,
        // code 1072 guards the codes, the detailed sources and the VINGRUPO rows.
        if (falta(QStringLiteral("SELECT first 1 FONGRUPO FROM FONGRUPO WHERE FONGRUPO = '863' "))) {
            escreve("PB.2024.FONINDUSO");
            escreve("PB.2024.FONGRUPO");
        }
        if (falta(QStringLiteral("select foncodigo from foncodigo where foncodigo = '1072' "))) {
            escreve("PB.2024.FONCODIGO");
            escreve("PB.2024.FONRO");
            escreve("PB.2024.VINGRUPO");
        }
    }
}

// The deletions of unreferenced rows of the PI conversions keep a row that a record of the
// entity names, and delete only the entity's rows.
void TCargaCadastro::blocoPI()
{
    if (m_sessao.uf() != PI)
        return;
    // Already carries its leading space and the alias r, so it can close each DELETE below; it is
    // empty when there is no entity filter.
    const QString filtroR = daEntidade();
    const QString apagaFongrupo
        = QStringLiteral("DELETE FROM FONGRUPO r WHERE ")
          + semReferencia(QStringLiteral("FONGRUPO"), {QStringLiteral("PPA_ACOES"), QStringLiteral("DESCON"),
                                                       QStringLiteral("RECORC"), QStringLiteral("DESORC")})
          + filtroR;
    // Limited to rows with PADRAO='S', and only EXTRA is searched for references.
    const QString apagaVincodigo = QStringLiteral("DELETE FROM VINCODIGO r WHERE ")
                                   + parSemReferencia({QStringLiteral("EXTRA")}) + QStringLiteral(" AND r.PADRAO='S'")
                                   + filtroR;
    // The wider form takes rows whatever their PADRAO, and therefore searches three more tables
    // for references before deleting.
    const QString apagaVincodigoTodos = QStringLiteral("DELETE FROM VINCODIGO r WHERE ")
                                        + parSemReferencia({QStringLiteral("EXTRA"), QStringLiteral("DESCON"),
                                                            QStringLiteral("RECORC"), QStringLiteral("DESORC")})
                                        + filtroR;
    // A group is kept while any code row names it, so this deletion has to run after the one on
    // VINCODIGO; run earlier, it would keep groups whose codes were about to go.
    const QString apagaVingrupo = QStringLiteral("DELETE FROM VINGRUPO r WHERE ")
                                  + semReferencia(QStringLiteral("VINGRUPO"), {QStringLiteral("VINCODIGO")}) + filtroR;

    auto aviso = [&](int ano, TMsgDlgType tipo) {
        mostra(QStringLiteral(
                   "TABELA DE FONTE DE RECURSO E CODIGO DE APLICAÇÃO FORAM ATUALIZADOS PARA A TABELA DO SAGRES %1!")
                   .arg(ano),
               tipo);
    };

    try {
        const int y = ano();
        if (y == 2014) {
            // A single stored code with PADRAO='S' is enough to skip the whole conversion,
            // including its notice.
            if (contaQ(QStringLiteral("SELECT CAST(COUNT(VINCODIGO) AS INTEGER) Q FROM VINCODIGO WHERE PADRAO='S' "))
                != 0)
                return;
            // executa commits each statement on its own, so a failure later in the branch does not
            // bring back rows deleted here.
            executa(apagaFongrupo);
            executa(apagaVincodigo);
            executa(apagaVingrupo);
            // Comes before the lists because the writers locate a group by its text: a stored 5
            // becomes 005 first, and a list row 005 would then edit it instead of adding another.
            renumeraGrupos(3, false);
            escreve("PI.2014.FONGRUPO");
            escreve("PI.2014.VINGRUPO");
            aviso(2014, mtInformation);
        } else if (y == 2018) {
            if (contaQ(QStringLiteral("SELECT CAST(COUNT(FONGRUPO) AS INTEGER) Q FROM FONGRUPO WHERE FONGRUPO='960' "))
                != 0)
                return;
            executa(apagaFongrupo);
            // Any code under group 540 selects the wider deletion; with none, only the PADRAO='S'
            // rows are candidates.
            const int q540 = contaQ(
                QStringLiteral("SELECT CAST(COUNT(VINCODIGO) AS INTEGER) Q FROM VINCODIGO WHERE VINGRUPO='540' "));
            // The inner try covers this one deletion. An exception from the statements before or
            // after it still goes to the outer catch and ends the block.
            try {
                executa(q540 > 0 ? apagaVincodigoTodos : apagaVincodigo);
            } catch (const std::exception &) {
                // A code still named elsewhere stays; the conversion goes on.
            }
            executa(apagaVingrupo);
            renumeraGrupos(3, false);
            escreve("PI.2018.FONGRUPO");
            escreve("PI.2018.VINGRUPO");
            aviso(2018, mtInformation);
        } else if (y == 2019) {
            // No probe for 2019: each run writes the three lists and shows the notice again.
            escreve("PI.2019.FONINDUSO");
            escreve("PI.2019.FONGRUPO");
            escreve("PI.2019.VINGRUPO");
            aviso(2019, mtWarning);
        } else if (y == 2020) {
            if (falta(QStringLiteral("select * from foninduso where foninduso = 2")))
                escreve("PI.2019.FONINDUSO");
            if (falta(QStringLiteral("select * from fongrupo where fongrupo = '550' ")))
                escreve("PI.2020.FONGRUPO");
            if (falta(QStringLiteral("select * from vingrupo where vingrupo = '170' ")))
                escreve("PI.2020.VINGRUPO");
            if (falta(QStringLiteral("SELECT * FROM FONRO WHERE FONRO = '9130' ")))
                escreve("PI.2020.FONRO");
        } else if (y == 2021) {
            if (falta(QStringLiteral("select * from foninduso where foninduso = 2")))
                escreve("PI.2019.FONINDUSO");
            // The description is part of the test: a group 118 stored without VAAT in its
            // description counts as missing. The second probe, for 129, runs only when the first
            // finds its row, and either one missing has the whole list written.
            bool faltaGrupos = falta(
                QStringLiteral("select * from fongrupo where fongrupo = '118' and FONGRUPODESC LIKE '%VAAT%' "));
            if (!faltaGrupos)
                faltaGrupos = falta(
                    QStringLiteral("select * from fongrupo where fongrupo = '129' and FONGRUPODESC LIKE '%VAAT%' "));
            if (faltaGrupos)
                escreve("PI.2021.FONGRUPO");
            if (falta(QStringLiteral("select * from vingrupo where vingrupo = '118' ")))
                escreve("PI.2021.VINGRUPO");
            if (falta(QStringLiteral("SELECT * FROM FONRO WHERE FONRO = '2100' ")))
                escreve("PI.2021.FONRO");
        } else if (y >= 2022) {
            if (falta(QStringLiteral("select * from foninduso where foninduso = 9")))
                escreve("PI.2022.FONINDUSO");
            // One sentinel for each exercise up to 2025 and 863 from 2026, while the lists change
            // less often: 2024, 2025 and later all write PI.2024.FONGRUPO. In 2025 the probe looks
            // for 546, so groups stored in 2024 without it are gone through again.
            const char *grupo = y == 2022 ? "604" : y == 2023 ? "605" : y == 2024 ? "704" : y == 2025 ? "546" : "863";
            if (falta(QStringLiteral("select * from fongrupo where fongrupo = '%1' ").arg(QLatin1String(grupo))))
                escreve(y == 2022 ? "PI.2022.FONGRUPO" : y == 2023 ? "PI.2023.FONGRUPO" : "PI.2024.FONGRUPO");
            if (falta(y >= 2026 ? QStringLiteral("select * from vingrupo where vingrupo = '231' ")
                                : QStringLiteral("select * from vingrupo where vingrupo = '999' ")))
                escreve("PI.2024.VINGRUPO");
            // The sentinel and the list are chosen by separate ladders that must agree. 2023 and
            // 2024 look for 7000 and write PI.2023.FONRO; 2025 looks for 3202 and 2026 for 1010,
            // and both write PI.2024.FONRO.
            const char *fonro = y == 2022 ? "1111" : y <= 2024 ? "7000" : y == 2025 ? "3202" : "1010";
            if (falta(QStringLiteral("SELECT * FROM FONRO WHERE FONRO = '%1' ").arg(QLatin1String(fonro))))
                escreve(y == 2022 ? "PI.2022.FONRO" : y <= 2024 ? "PI.2023.FONRO" : "PI.2024.FONRO");
        }
    } catch (const std::exception &e) {
        // Failures from ano(), the counts and the statements above all end here, so this block
        // reports them itself instead of passing them to the caller.
        falhaDoBloco(
            QStringLiteral("Ocorreram problemas na atualização da tabela de FONTE DE RECURSO de acordo com o SAGRES ")
                + m_sessao.mexer() + QStringLiteral("! \r\rERRO:"),
            e);
    }
}
