// The source-detail consistency report (VERIFICACOES_DESCON_DETALHE): complete funding
// sources and application codes on the fichas, extra-budget fichas in step with the
// fichas linked to them (completed on the way), STN sources where required, and no
// financial-surplus mark on the bank details of investments from 2023. Every value goes
// into the statements bound and every write carries the entity filter.
#include "refdata/RelatorioDescon.h"

#include "refdata/SessaoVerificacao.h"

#include "data/ConsultasPesquisa.h"
#include "data/Exception.h"
#include "platform/db/Query.h"
#include "refdata/FormatoRelatorio.h"

namespace {

// Separates lines inside one report entry: the advice for a divergent ficha travels as a single
// list item holding several lines.
const QString CRLF = QStringLiteral("\r\n");

QString texto(const platform::DataSet &ds, const QString &campo) { return refdata::textoCampo(ds.value(campo)); }

// Blank text counts as empty just as null does, matching the TRIM(...) = '' OR ... IS NULL tests
// in the statements below. Keep the two in step, or a row the SQL picks would be passed over by
// the loop that handles it.
bool vazio(const QVariant &v) { return v.isNull() || refdata::textoCampo(v).trimmed().isEmpty(); }

} // namespace

// Goes through conectada(), so the connection is reopened if an earlier operation closed it. The
// lambda lets the look-up ask for the entity filter with whichever connector its own statement
// needs; no alias is given.
QString TRelatorioDescon::LeParametroConfig(const QString &modulo, const QString &parametro)
{
    return data::parametroGeral(m_sessao.conectada(), modulo, parametro,
                                [this](const QString &conector) { return m_sessao.filtroDB(QString(), conector); });
}

// Runs one query per field and appends at most one piece of advice for each, testing from the most
// basic problem to the least: missing on the ficha, missing on the extra ficha, not registered,
// different. It works on qAux because the caller is still walking the rows of qrx; sharing that
// dataset would end the caller's loop.
QString TRelatorioDescon::MontaSolucaoFichaExtra(const QString &ficha, const QString &fichaExtra)
{
    QString solucao;
    platform::DataSet &q = *m_sessao.qAux();
    // Each name serves both as the column of DESDIS and EXTRA and as the table where its values
    // are registered, so a new entry needs a table of the same name with a DB column.
    for (const char *c : {"VINGRUPO", "VINCODIGO", "FONINDUSO", "FONGRUPO", "FONCODIGO", "FONTE_STN", "FONRO"}) {
        const QString campo = QString::fromLatin1(c);
        // VINGRUPO is joined with INNER JOIN, so it gives a row only when the extra ficha and the
        // registered group both exist. The other fields use LEFT JOIN, which keeps the ficha's row
        // and leaves B or C null for the tests below to turn into advice.
        const bool interna = campo == QLatin1String("VINGRUPO");
        const QString juncao = interna ? QStringLiteral("INNER JOIN") : QStringLiteral("LEFT JOIN");
        // A VINCODIGO is looked up together with its VINGRUPO, so the same code registered under
        // another group does not count as found. The other fields are matched by their own value
        // within the same DB.
        const QString registro
            = campo == QLatin1String("VINCODIGO")
                  ? QStringLiteral("v.VINGRUPO = A.VINGRUPO AND v.VINCODIGO = A.VINCODIGO AND v.DB = A.DB")
                  : QStringLiteral("v.%1 = A.%1 AND v.DB = A.DB").arg(campo);
        q.close();
        // Table and column names cannot be bound, so they are put into the text from the fixed
        // list above; the two ficha numbers are bound as parameters.
        q.setCommandText(
            QStringLiteral("SELECT %1 A.%2 AS A, B.%2 AS B, v.%2 AS C FROM DESDIS A "
                           "%3 EXTRA B ON B.EMPRESA = A.EMPRESA AND B.EXTRA = A.FICHA_EXTRA AND B.DB = A.DB "
                           "%3 %2 v ON %4 "
                           "WHERE (A.FICHA = :FICHA OR B.EXTRA = :FICHA_EXTRA) ")
                .arg(interna ? QString() : QStringLiteral("DISTINCT"), campo, juncao, registro)
            + m_sessao.filtroDB(QStringLiteral("A"), QStringLiteral("AND")));
        q.setParam(QStringLiteral("FICHA"), ficha);
        q.setParam(QStringLiteral("FICHA_EXTRA"), fichaExtra);
        q.open();
        // No row means no advice for this field, and the loop goes on to the next one.
        if (!q.isEmpty()) {
            q.first();
            // The heading is added by the first field that returns a row, before it is known
            // whether any advice follows. The text may therefore be the heading alone, and it is
            // empty when none of the fields returned a row.
            if (solucao.isEmpty())
                solucao = QStringLiteral("Solução Ficha Desp. n° ") + ficha + QStringLiteral(" - ");
            // The look-up value C is joined on the ficha's value, so an empty C says that the
            // ficha's value is not registered; the extra ficha's value is only compared. With A =
            // 1, B = 2 and C = 1 the first three tests pass and the disagreement line shows both
            // values.
            const QVariant a = q.value(0), b = q.value(1), cv = q.value(2);
            if (vazio(a))
                solucao += QStringLiteral("Informe o ") + campo
                           + QStringLiteral(" nos dados da Ficha, em: menu Despesa -> 5 - Fichas de Despesa -> 1 - "
                                            "Manutenção de Ficha ")
                           + CRLF;
            else if (vazio(b))
                solucao += QStringLiteral("Informe o ") + campo
                           + QStringLiteral(" nos dados da Ficha Extra, em: menu Despesa -> 5 - Fichas de Despesa -> "
                                            "3 - Ficha Extra - Manutenção")
                           + CRLF;
            else if (vazio(cv))
                solucao += QStringLiteral("O ") + campo
                           + QStringLiteral(" informado nas Ficha não existe em: menu Cadastros Auxiliares -> 6 - "
                                            "Vínculos (Código de Aplicação)")
                           + CRLF;
            else if (refdata::textoCampo(a) != refdata::textoCampo(b))
                solucao += QStringLiteral("Verrifique, os dados do ") + campo
                           + QStringLiteral(" da Ficha e da Ficha Extra, os mesmo estão em desacordo. ") + campo
                           + QStringLiteral(" Ficha: ") + refdata::textoCampo(a) + QStringLiteral(", Ficha Extra: ")
                           + refdata::textoCampo(b) + CRLF;
        }
        q.close();
    }
    return solucao;
}

// The sections share the qrx dataset, so each must finish with its rows before the next one opens.
// The order matters: extra-budget fichas are completed first, so the later checks see the
// completed values. The result is empty when no section finds a row.
QStringList TRelatorioDescon::VERIFICACOES_DESCON_DETALHE()
{
    QStringList r;
    platform::DataSet &q = *m_sessao.qrx();
    // Two forms of the same filter: with alias A for the queries, without alias for the UPDATE
    // statements, which name no alias. Both are asked for with AND, so they are appended after an
    // existing WHERE condition.
    const QString filtroA = m_sessao.filtroDB(QStringLiteral("A"), QStringLiteral("AND"));
    const QString filtro = m_sessao.filtroDB(QString(), QStringLiteral("AND"));

    // Returns the shared dataset itself, not a copy: calling it again closes the rows that an
    // earlier reference was reading. Opening goes through the session's before-open hook, which
    // reconnects if needed.
    auto abre = [&q](const QString &sql) -> platform::DataSet & {
        q.close();
        q.setCommandText(sql);
        q.open();
        q.first();
        return q;
    };
    // One write with its values bound, carrying the entity filter.
    auto grava = [this, &filtro](const QString &sql, const QVariantMap &valores) {
        // A query of its own, so a write can happen in the middle of a loop over qrx without
        // moving its cursor. The filter is glued straight onto the statement, so the statement
        // must end in a WHERE condition and a space.
        platform::db::Query u(m_sessao.conectada(), sql + filtro);
        for (auto it = valores.cbegin(); it != valores.cend(); ++it)
            u.setParam(it.key(), it.value());
        u.exec();
        u.close();
    };
    // The column name is placed in the text because an identifier cannot be bound; callers pass
    // only names fixed in this method, while the value and the keys are bound.
    auto atualizaExtra = [&](const QString &campo, const QVariant &valor, const QVariant &empresa,
                             const QVariant &extra) {
        grava(
            QStringLiteral("UPDATE EXTRA SET %1 = :VALOR WHERE EMPRESA = :EMPRESA AND EXTRA = :EXTRA ").arg(campo),
            {{QStringLiteral("VALOR"), valor}, {QStringLiteral("EMPRESA"), empresa}, {QStringLiteral("EXTRA"), extra}});
    };
    // Heading and one ficha line per row, when the query finds rows.
    auto secao = [&](const QString &sql, const QString &cabecalho, const char *chave = "FICHA",
                     const char *rotulo = "Ficha n.º ") {
        // The query must return EMPRESA and the column named by chave. Ficha 9001 of entity 1
        // gives "Ficha n.º 9001 --- Entidade: 1"; without rows not even the heading is written.
        platform::DataSet &ds = abre(sql);
        if (ds.isEmpty())
            return;
        r << cabecalho;
        for (; !ds.eof(); ds.next())
            r << QString::fromUtf8(rotulo) + texto(ds, QString::fromLatin1(chave)) + QStringLiteral(" --- Entidade: ")
                     + texto(ds, QStringLiteral("EMPRESA"));
    };

    try {
        // 1. The detailed-source switch, read on every report.
        const QString habilFonro = LeParametroConfig(QStringLiteral("CONTAS"), QStringLiteral("HABIL_FONRO"));

        // 2 and 3. Extra-budget fichas completed from the revenue, then the expense fichas.
        for (const auto &[tabela, alias, prefixo] :
             {std::tuple{"RECDIS", "B", "REC_"}, std::tuple{"DESDIS", "C", "DES_"}}) {
            // The prefix keeps the linked ficha's columns apart from the extra ficha's own in the
            // same row, as in FONGRUPO and REC_FONGRUPO. Revenue runs first and the second pass
            // reads EXTRA again, so a field filled from revenue is no longer empty and the expense
            // value does not replace it.
            const QString t = QString::fromLatin1(tabela), b = QString::fromLatin1(alias),
                          px = QString::fromLatin1(prefixo);
            // A row needs a gap in FONINDUSO, FONGRUPO or FONCODIGO on the extra ficha and at
            // least one of these filled on the linked ficha. FONRO does not select rows; it is
            // only completed on rows picked for the others.
            platform::DataSet &ds = abre(
                QStringLiteral("SELECT A.EMPRESA, A.EXTRA, A.FONINDUSO, A.FONGRUPO, A.FONCODIGO, A.FONRO, "
                               "%2.FONINDUSO AS %3FONINDUSO, %2.FONGRUPO AS %3FONGRUPO, %2.FONCODIGO AS %3FONCODIGO, "
                               "%2.FONRO AS %3FONRO FROM EXTRA A LEFT JOIN %1 %2 ON %2.EMPRESA = A.EMPRESA AND "
                               "%2.FICHA_EXTRA = A.EXTRA AND A.DB=%2.DB WHERE ((A.FONINDUSO IS NULL) OR "
                               "(TRIM(A.FONGRUPO) = '' OR A.FONGRUPO IS NULL) OR (TRIM(A.FONCODIGO) = '' OR "
                               "A.FONCODIGO IS NULL))  AND ((%2.FONINDUSO IS NOT NULL) OR (TRIM(%2.FONGRUPO) <> '' AND "
                               "%2.FONGRUPO IS NOT NULL) OR (TRIM(%2.FONCODIGO) <> '' AND %2.FONCODIGO IS NOT NULL)) ")
                    .arg(t, b, px)
                + filtroA);
            for (; !ds.eof(); ds.next())
                for (const char *c : {"FONINDUSO", "FONGRUPO", "FONCODIGO", "FONRO"}) {
                    const QString campo = QString::fromLatin1(c);
                    const QVariant origem = ds.value(px + campo);
                    // Only gaps are filled. If the extra ficha has group 01 and no code, and the
                    // linked ficha has 02 and 100, only the code 100 is written and the group
                    // stays 01.
                    if (vazio(ds.value(campo)) && !vazio(origem))
                        atualizaExtra(campo, origem, ds.value(QStringLiteral("EMPRESA")),
                                      ds.value(QStringLiteral("EXTRA")));
                }
        }

        // 4 and 5. The revenue fichas, then the expense fichas.
        for (const bool receita : {true, false}) {
            const QString t = receita ? QStringLiteral("RECDIS") : QStringLiteral("DESDIS");
            const QString de = receita ? QStringLiteral("receita") : QStringLiteral("despesa");
            // Ends at WHERE, so each section adds its own condition first. Conditions containing
            // OR need their own parentheses, since the texts added after them begin with AND.
            const QString base = QStringLiteral("SELECT A.EMPRESA, A.FICHA FROM %1 A WHERE ").arg(t);
            const QString fichas = QStringLiteral(" AND (A.EXTRA = 'N' OR A.FICHA >= 9000) ");
            auto cab = [&de](const char *resto) -> QString {
                return QStringLiteral("As seguintes fichas de ") + de + QString::fromUtf8(resto);
            };
            // FONINDUSO is tested for null alone, being handled as a number (see the COALESCE with
            // -1 below); the group and code are text and may also be blank.
            secao(base + QStringLiteral("(A.FONINDUSO IS NULL)") + fichas + filtroA,
                  cab(" estão com a fonte iduso vazio !!!"));
            secao(base + QStringLiteral("(TRIM(A.FONGRUPO) = '' OR A.FONGRUPO IS NULL)") + fichas + filtroA,
                  cab(" estão com a fonte grupo vazio !!!"));
            secao(base + QStringLiteral("(TRIM(A.FONCODIGO) = '' OR A.FONCODIGO IS NULL)") + fichas + filtroA,
                  cab(" estão com a fonte código vazio !!!"));
            // The detailed source is levelled between the extra ficha and its linked ficha in RO,
            // or wherever the parameter is exactly S. The query takes pairs in which just one side
            // is null; two filled but different values are left to the divergence check.
            if (m_sessao.uf() == QLatin1String("RO") || habilFonro == QLatin1String("S")) {
                const QString px = receita ? QStringLiteral("REC_FONRO") : QStringLiteral("DES_FONRO");
                platform::DataSet &ds = abre(
                    QStringLiteral("SELECT A.EMPRESA, A.EXTRA, A.FONRO, B.FONRO AS %2 FROM EXTRA A LEFT JOIN %1 B ON "
                                   "B.EMPRESA = A.EMPRESA AND B.FICHA_EXTRA = A.EXTRA AND B.DB=A.DB WHERE ((A.FONRO IS "
                                   "NULL AND B.FONRO IS NOT NULL) OR (A.FONRO IS NOT NULL AND B.FONRO IS NULL))  AND "
                                   "(B.EXTRA = 'N' OR B.FICHA >= 9000) ")
                        .arg(t, px)
                    + filtroA);
                for (; !ds.eof(); ds.next()) {
                    const QVariant empresa = ds.value(QStringLiteral("EMPRESA")),
                                   extra = ds.value(QStringLiteral("EXTRA"));
                    // The filled side is copied to the empty one, in whichever direction that is.
                    // When both sides read as blank, neither branch writes.
                    if (vazio(ds.value(QStringLiteral("FONRO"))) && !vazio(ds.value(px)))
                        atualizaExtra(QStringLiteral("FONRO"), ds.value(px), empresa, extra);
                    else if (!vazio(ds.value(QStringLiteral("FONRO"))) && vazio(ds.value(px)))
                        grava(QStringLiteral("UPDATE %1 SET FONRO = :VALOR WHERE EMPRESA = :EMPRESA AND "
                                             "FICHA_EXTRA = :EXTRA ")
                                  .arg(t),
                              {{QStringLiteral("VALOR"), ds.value(QStringLiteral("FONRO"))},
                               {QStringLiteral("EMPRESA"), empresa},
                               {QStringLiteral("EXTRA"), extra}});
                }
            }
            // Narrower than the copy above: the parameter turns on the copying, but a missing
            // detailed source is reported only in RO. Running after the copy, it does not list
            // fichas that were just completed.
            if (m_sessao.uf() == QLatin1String("RO"))
                secao(base + QStringLiteral("(A.FONRO IS NULL)") + fichas + filtroA,
                      cab(" estão com a fonte detalhada vazia !!!"));
            secao(base + QStringLiteral("(TRIM(A.VINGRUPO) = '' OR A.VINGRUPO IS NULL)") + fichas + filtroA,
                  cab(" estão com a vínculo grupo vazio !!!"));
            secao(base + QStringLiteral("(TRIM(A.VINCODIGO) = '' OR A.VINCODIGO IS NULL)") + fichas + filtroA,
                  cab(" estão com a vínculo código vazio !!!"));
            // This check leaves out the ficha restriction used by the others, so it covers all
            // fichas of the table within the entity.
            if (m_sessao.uf() == QLatin1String("SP"))
                secao(base + QStringLiteral("(TRIM(A.VINGRUPO) = '001' AND TRIM(A.VINCODIGO) = '001') ") + filtroA,
                      cab(" estão com a vínculo 001 001. Este vínculo é inválido para o AUDESP !!!"));

            // Divergence from the extra-budget ficha, with the advice.
            platform::DataSet &ds = abre(
                QStringLiteral("SELECT A.EMPRESA, A.FICHA, A.FICHA_EXTRA FROM %1 A INNER JOIN EXTRA B ON B.EMPRESA = "
                               "A.EMPRESA AND B.EXTRA = A.FICHA_EXTRA AND B.DB=A.DB WHERE ((A.VINGRUPO <> B.VINGRUPO) "
                               "    OR (A.VINCODIGO <> B.VINCODIGO)     OR (COALESCE(A.FONINDUSO,-1) <> "
                               "COALESCE(B.FONINDUSO,-1))     OR (A.FONGRUPO <> B.FONGRUPO)     OR (A.FONCODIGO <> "
                               "B.FONCODIGO)     OR (A.FONTE_STN <> B.FONTE_STN)     OR (COALESCE(A.FONRO,-1) <> "
                               "COALESCE(B.FONRO,-1))) AND (A.FICHA >= 9000) ")
                    .arg(t)
                + filtroA);
            // In SQL a comparison with null is not true, so a VINGRUPO missing on one side does
            // not count as a divergence here. FONINDUSO and FONRO go through COALESCE: null
            // against 5 becomes -1 against 5 and is reported, null against null is not.
            if (!ds.isEmpty()) {
                r << QStringLiteral("Existe(m) divergência(s) entre vínculo ou fonte de recurso para as seguintes "
                                    "fichas de ")
                         + de + QStringLiteral(" !!!");
                for (; !ds.eof(); ds.next()) {
                    // The two numbers are taken as text because they go both into the line and to
                    // the advice builder, which binds them as parameters.
                    const QString ficha = texto(ds, QStringLiteral("FICHA"));
                    const QString fichaExtra = texto(ds, QStringLiteral("FICHA_EXTRA"));
                    // Ficha line and advice form one list entry, joined by line breaks, so the
                    // number of entries is not the number of printed lines.
                    r << (receita ? QStringLiteral("Ficha Rec. n.º ") : QStringLiteral("Ficha Desp. n.º ")) + ficha
                             + QStringLiteral(" --- Ficha Extra: ") + fichaExtra + QStringLiteral(" --- Entidade: ")
                             + texto(ds, QStringLiteral("EMPRESA")) + QStringLiteral("  ") + CRLF
                             + MontaSolucaoFichaExtra(ficha, fichaExtra);
                }
            }
        }

        // Taken from the entity's record read when the session was built. It gates the last two
        // steps: 2020 runs the STN checks but not the surplus check, 2023 can run both.
        const int ano = data::lerInteiro(m_sessao.mexer());
        // 6. STN sources, from 2019.
        if (ano >= 2019) {
            // Extra fichas whose BALCO starts with 3211 are exempt. One with a null BALCO is not
            // listed either, because NOT IN over null is not true. The key column is passed
            // explicitly since this query has no FICHA.
            secao(QStringLiteral("SELECT A.EMPRESA, A.EXTRA FROM EXTRA A WHERE (TRIM(A.FONTE_STN) = '' OR A.FONTE_STN "
                                 "IS NULL) AND (SUBSTRING(A.BALCO FROM 1 FOR 4) NOT IN ('3211')) ")
                      + filtroA,
                  QStringLiteral("As seguintes Fichas Extras estão com a Fonte STN vazia!!! "), "EXTRA", "Extra n.º ");
            secao(QStringLiteral("SELECT A.EMPRESA, A.FICHA FROM RECDIS A WHERE (TRIM(A.FONTE_STN) = '' OR "
                                 "A.FONTE_STN IS NULL) ")
                      + filtroA,
                  QStringLiteral("As seguintes Fichas Extras de Receitas estão com a Fonte STN vazia!!! "));
            // Only expense fichas marked as extra are required to have the source here, with the
            // same 3211 exemption.
            secao(QStringLiteral("SELECT A.EMPRESA, A.FICHA FROM DESDIS A WHERE (TRIM(A.FONTE_STN) = '' OR "
                                 "A.FONTE_STN IS NULL) AND (A.EXTRA = 'S' AND SUBSTRING(A.BALCO FROM 1 FOR 4) NOT IN "
                                 "('3211')) ")
                      + filtroA,
                  QStringLiteral("As seguintes Fichas Extras de Despesas estão com a Fonte STN vazia!!! "));
            // DISTINCT lists an account once per entity: three details of the same account without
            // a source give one line.
            platform::DataSet &ds = abre(QStringLiteral(
                "SELECT DISTINCT B.EMPRESA, A.CONTA FROM DESCON_DETALHE A INNER JOIN DESCON B ON B.PK_DESCON = "
                "A.FK_DESCON WHERE (TRIM(A.FONTE_STN) = '' OR A.FONTE_STN IS NULL)"));
            if (!ds.isEmpty()) {
                // Two separate entries, the problem and then its solution, which is why this
                // section does not use the common helper with its single heading.
                r << QStringLiteral("Detalhamentos de Contas Bancárias estão com a Fonte STN vazia!!! ")
                  << QStringLiteral("Solução: Informe a Fonte STN para o Detalhamento da Conta através do cadastro de "
                                    "Conta Bancária.");
                for (; !ds.eof(); ds.next())
                    r << QStringLiteral("Conta n.º ") + texto(ds, QStringLiteral("CONTA"))
                             + QStringLiteral(" --- Entidade: ") + texto(ds, QStringLiteral("EMPRESA"));
            }
        }

        // 7. Financial surplus on investment details, from 2023 (not MT, MG).
        if (m_sessao.uf() != QLatin1String("MT") && m_sessao.uf() != QLatin1String("MG") && ano >= 2023) {
            // Either mark is enough, on the detail itself or on its account in the plan. The OR is
            // in parentheses so that the 3114 prefix limits both cases.
            platform::DataSet &ds = abre(QStringLiteral(
                "SELECT DD.*,CASE WHEN (CT.IDENTIFICADOR_SUP_FINAN = 'P') THEN 'PLANO' ELSE 'DET' END AS ERRADO "
                "FROM DESCON_DETALHE DD INNER JOIN DESCON D ON D.PK_DESCON = DD.FK_DESCON INNER JOIN CONPLA_TCE CT "
                "ON CT.BALCO = DD.BALCO_TCE AND CT.DB = DD.DB WHERE ((DD.ISF = 'P') OR (CT.IDENTIFICADOR_SUP_FINAN = "
                "'P')) AND DD.BALCO_ZOLV LIKE '3114%' "));
            if (!ds.isEmpty()) {
                r << QStringLiteral("ERRO: Existe Detalhamento de Aplicação Financeira (Conta Bancária) ou sua Conta "
                                    "Contábil com \"Identificador Superávit Financeiro\" igual a \"P\" ")
                  << QStringLiteral("A partir de 2023 não é mais permitido!");
                for (; !ds.eof(); ds.next())
                    r << QStringLiteral("Conta Bancária n.º ") + texto(ds, QStringLiteral("CONTA"))
                             + QStringLiteral(" --- Detalhamento Número: ") + texto(ds, QStringLiteral("CONTADNUM"));
            }
        }
        q.close();
    } catch (...) {
        // Both datasets are closed before the connections they use; qAux may still be open if the
        // advice builder failed between opening and closing it.
        q.close();
        // The session keeps its work datasets through guarded pointers and they belong to another
        // owner, so this one may already be gone.
        if (m_sessao.qAux())
            m_sessao.qAux()->close();
        m_sessao.fechaConexoes();
        // The caller receives the original error, and the lines gathered so far are dropped.
        throw;
    }
    // Also done on success, so both ways out leave the connections closed; the next use through
    // conectada() reopens the entity connection and sets its context again. The lines are plain
    // text and do not depend on it.
    m_sessao.fechaConexoes();
    return r;
}
