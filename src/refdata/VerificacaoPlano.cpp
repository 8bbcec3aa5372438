// Whether the audit-court chart (CONPLA_TCE) is outdated for the entity's state and
// exercise: the ordered probes of tabelas/sondas_plano.tab, then the final rule of the
// state. The chart is shared by every entity of the database: no entity filter.
#include "refdata/VerificacaoPlano.h"

#include "refdata/SessaoVerificacao.h"

#include "data/Exception.h"
#include "refdata/Tabelas.h"

#include <climits>
#include <optional>

namespace {

// Answers whether the chart is outdated by looking for marker accounts in CONPLA_TCE. The table of
// probes runs first, in order, and the first one that matches settles the answer as true; only
// when none does is the rule of the entity's state consulted, and a state without a rule gives
// false. All queries go one at a time through the session's shared work query, which is closed
// after each. The exercise is converted at most once, when first needed, and the session's
// connections are closed on success and on failure alike.
bool doEstado(const char *ufs, const QString &uf)
{
    return QString::fromLatin1(ufs).split(QLatin1Char(',')).contains(uf);
}

} // namespace

bool TVerificacaoPlano::VERIFICA_SE_ATUALIZA_PLANO()
{
    platform::DataSet &q = *m_sessao.qrx();
    // Runs one query on the shared work query: whether it returned a row, and the first
    // column of its first row.
    auto consulta = [&q](const QString &sql, QString *primeiro = nullptr) {
        // The query is shared, so an earlier result is closed before the new text is set.
        q.close();
        q.setCommandText(sql);
        q.open();
        const bool linhas = !q.isEmpty();
        // No row and a null first column both give an empty text; a caller that must tell them
        // apart needs the returned flag as well. The text is copied out before the query closes.
        if (primeiro)
            *primeiro = linhas && !q.value(0).isNull() ? q.value(0).toString() : QString();
        q.close();
        return linhas;
    };
    // True when no row meets the condition. For a marker account that the current chart should
    // contain, that means outdated; rules that look for a leftover of an old chart negate it. The
    // text is appended after WHERE, so it may also carry an ORDER BY.
    auto semLinhas = [&](const char *condicao) {
        return !consulta(QStringLiteral("SELECT BALCO FROM CONPLA_TCE WHERE ") + QString::fromUtf8(condicao));
    };

    try {
        std::optional<int> ano;
        bool resposta = false;
        bool decidiu = false;
        for (int i = 0; i < refdata::tabelas::numSondasPlano && !decidiu; ++i) {
            const auto &s = refdata::tabelas::sondasPlano[i];
            // A skipped probe leaves decidiu and resposta false, so it has no influence on the
            // answer.
            if (s.planoPadrao && !m_sessao.planoPadrao())
                continue;
            // States are matched as whole entries of the comma-separated list, with no trimming;
            // an empty list applies to every state.
            if (*s.ufs && !doEstado(s.ufs, m_sessao.uf()))
                continue;
            // The exercise is read at the first probe that depends on it.
            if (s.de != INT_MIN || s.ate != INT_MAX) {
                if (!ano)
                    ano = data::lerInteiro(m_sessao.mexer());
                // Both ends belong to the band: a probe for 2016 to 2018 would run in 2016 and
                // 2018 but not in 2019.
                if (*ano < s.de || *ano > s.ate)
                    continue;
            }
            QString primeiro;
            const bool linhas = consulta(QString::fromUtf8(s.sql), &primeiro);
            switch (s.resposta) {
            case refdata::tabelas::Sonda::Linhas: decidiu = linhas; break;
            case refdata::tabelas::Sonda::Nenhuma: decidiu = !linhas; break;
            // Needs a row whose first column is blank or null; an empty result does not decide
            // here, although it also leaves primeiro empty.
            case refdata::tabelas::Sonda::PrimeiroVazio: decidiu = linhas && primeiro.trimmed().isEmpty(); break;
            }
            // A probe can only answer true. One that does not match leaves false and the loop goes
            // on to the next.
            resposta = decidiu;
        }
        if (!decidiu) {
            // Reached for every state, so an exercise text that cannot be converted fails here
            // even where no state rule follows.
            if (!ano)
                ano = data::lerInteiro(m_sessao.mexer());
            const int a = *ano;
            if (m_sessao.uf() == QLatin1String("RS")) {
                // The exercises without a marker account of their own (2017, 2018, from
                // 2024) keep the chart: nothing tells it is outdated.
                if (a <= 2015)
                    resposta = semLinhas("BALCO like '111111912000000' and tipo = 'S' ");
                else if (a == 2016)
                    resposta = semLinhas("BALCO like '111110200000000' and tipo = 'S' ");
                else if (a == 2019)
                    resposta = semLinhas("BALCO = '464010100000000' ");
                else if (a == 2020)
                    resposta = semLinhas("BALCO = '832310101090000' ");
                else if (a >= 2021 && a <= 2023)
                    resposta = semLinhas("BALCO like '6211%' AND D_C = 'X' ");
            } else if (m_sessao.uf() == QLatin1String("BA")) {
                // The order of the tests matters: 2018 is taken out before the wider a <= 2022,
                // which therefore serves 2016, 2017 and 2019 to 2022. From 2023 the same account
                // is expected with TIPO 'A' instead of 'S'.
                if (a <= 2015)
                    resposta = semLinhas("BALCO LIKE '451120200%' AND TIPO = 'S'");
                else if (a == 2018)
                    resposta
                        = semLinhas("TITCO LIKE 'DDR- DISP. DEST. RECURSO UTILIZADA%' AND BALCO = '8211402000000' ");
                else if (a <= 2022)
                    resposta = semLinhas("BALCO = '6221100000000' AND TIPO = 'S'");
                else
                    resposta = semLinhas("BALCO = '6221100000000' AND TIPO = 'A'");
            } else if (m_sessao.uf() == QLatin1String("PB")) {
                QString grupo;
                // The row flag is ignored on purpose of the test below: a chart with no 'A'
                // account leaves grupo empty and counts as outdated, just like a blank GRUPO. With
                // a filled one, exercises after 2015 keep the chart.
                consulta(QStringLiteral("SELECT FIRST 1 GRUPO FROM CONPLA_TCE WHERE TIPO = 'A'"), &grupo);
                if (grupo.trimmed().isEmpty())
                    resposta = true;
                else if (a <= 2015)
                    resposta = semLinhas("balco like '121210601' and especific like '(5)' ");
            } else if (m_sessao.uf() == QLatin1String("PA")) {
                if (a == 2018) {
                    QString balco;
                    consulta(QStringLiteral("SELECT BALCO FROM CONPLA_TCE WHERE TIPO = 'A' AND BALCO LIKE '8211201%'"),
                             &balco);
                    // Outdated when no such account exists or the first one returned has a blank
                    // BALCO.
                    resposta = balco.trimmed().isEmpty();
                } else if (a == 2019) {
                    // Negated: in 2019 and 2020 finding a row is what marks the chart as outdated.
                    resposta = !semLinhas("TIPO = 'A' AND BALCO LIKE '218810101%'");
                } else if (a == 2020) {
                    resposta = !semLinhas(
                        "BALCO LIKE '237%' AND TIPO = 'A' AND COALESCE(IDENTIFICADOR_SUP_FINAN,'X') <> 'P'  ");
                }
            } else if (m_sessao.uf() == QLatin1String("PR")) {
                if (a >= 2016) {
                    resposta = !semLinhas("TIPO = 'S' AND BALCO LIKE '33231%' ORDER BY BALCO ASCENDING");
                } else {
                    // Used only in the last branch below, for exercises up to 2014 when the count
                    // is zero.
                    const bool sem85315 = semLinhas("BALCO LIKE '85315%' ORDER BY BALCO ASCENDING");
                    q.close();
                    q.setCommandText(QStringLiteral(
                        "SELECT COUNT(A.BALCO) AS EXISTE FROM CONPLA_TCE A WHERE A.tipo = 'A'  AND "
                        "COALESCE(A.especific, '') = ''  AND A.BALCO IN ('2188101010101000000','1111102000000000000') "));
                    q.open();
                    // COUNT without GROUP BY yields exactly one row, so the value can be read
                    // without testing for an empty result.
                    const int existe = q.value(0).toInt();
                    q.close();
                    if (existe >= 1)
                        resposta = true;
                    else if (a == 2015)
                        resposta = semLinhas("BALCO LIKE '23581%' ");
                    else
                        resposta = sem85315;
                }
            }
        }
        // Closing the connections also advances the session's geracao, so parts that keep rows
        // read earlier know to read them again.
        m_sessao.fechaConexoes();
        return resposta;
    } catch (...) {
        // The same closing as on the normal path, after which the original exception goes on to
        // the caller unchanged.
        q.close();
        m_sessao.fechaConexoes();
        throw;
    }
}
