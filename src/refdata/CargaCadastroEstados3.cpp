// The state blocks of the funding-source registry fill: TO, SE, MG, RO, MT, MS and AM.
// Every probe, select, count and deletion is the entity's own (the entity filter); the rows
// are the generated lists of fontes/*.lst.
#include "refdata/CargaCadastro.h"

#include "data/Exception.h"
#include "platform/dataset/DataSet.h"
#include "refdata/ListasCarga.h"

#include <QHash>
#include <QScopeGuard>

namespace {
const QString TO = QStringLiteral("TO"), SE = QStringLiteral("SE");
} // namespace

// Opens the select for the entity, lets linhas put its rows into the dataset while m_lote is set,
// then sends them in one apply. If that apply fails, the same linhas is handed to
// reescreveLinhaALinha. It can therefore run twice and must give the same rows each time, without
// side effects of its own. The select must come without a WHERE clause, since the entity filter is
// joined to it with "where".
void TCargaCadastro::escreveLote(const QString &select, const QString &indice, const std::function<void()> &linhas)
{
    // Declared before the open so that fecha() also runs when linhas or the line-by-line rewrite
    // throws.
    const auto fechaAoSair = qScopeGuard([this] { fecha(); });
    abre(select + filtro(QStringLiteral("where")), indice);
    {
        // The inner scope ends before the apply, so m_lote is already false for the apply and for
        // the rewrite, and it is also reset when linhas throws.
        const auto lote = qScopeGuard([this] { m_lote = false; });
        m_lote = true;
        linhas();
    }
    // Stays false when the apply throws, so an exception and a result that is not ok() lead to the
    // same fallback. An exception from linhas itself is not caught here and goes to the caller.
    bool inteiro = false;
    try {
        inteiro = m_sessao.dspAux()->AplicaSemReler(cds()).ok();
    } catch (const std::exception &) { }
    if (!inteiro) {
        // The rows of the failed batch are dropped before the rewrite produces them again;
        // otherwise they would still be pending in the dataset.
        cds().cancelUpdates();
        reescreveLinhaALinha(cds().updateTableName(), linhas);
    }
}

// ---- TO ---------------------------------------------------------------------------------

void TCargaCadastro::blocoTO()
{
    if (m_sessao.uf() != TO)
        return;
    try {
        const int y = ano();
        // Years before 2022 leave the registry untouched. From 2023 on the lists are the same each
        // year and only the probes change.
        if (y < 2022)
            return;
        const bool de2022 = y == 2022;
        if (falta(QStringLiteral(
                "select * from foninduso where foninduso = 9 and descricao = 'Recursos Condicionados' ")))
            escreve("TO.FONINDUSO");
        bool grupos;
        if (y >= 2025) {
            // Both probes are opened; either one missing writes the list.
            const bool falta546 = falta(QStringLiteral("select * from fongrupo where fongrupo = '546' "));
            const bool falta804 = falta(QStringLiteral("select * from fongrupo where fongrupo = '804' "));
            grupos = falta546 || falta804;
        } else {
            // 2022 looks for group 500, 2023 and 2024 for group 604; the list chosen below follows
            // the same split at 2022.
            grupos = falta(de2022 ? QStringLiteral("select * from fongrupo where fongrupo = '500' ")
                                  : QStringLiteral("select * from fongrupo where fongrupo = '604' "));
        }
        if (grupos)
            escreve(de2022 ? "TO.2022.FONGRUPO" : "TO.2023.FONGRUPO");
        bool codigos;
        if (y >= 2025) {
            // The three results are stored first so that each probe runs whatever the others
            // return. With 3130 and 5001 present and 2301 missing, codigos is true and the whole
            // list is written.
            const bool falta3130 = falta(QStringLiteral("SELECT * FROM FONCODIGO WHERE FONCODIGO = '3130' "));
            const bool falta2301 = falta(QStringLiteral("SELECT * FROM FONCODIGO WHERE FONCODIGO = '2301' "));
            const bool falta5001 = falta(QStringLiteral("SELECT * FROM FONCODIGO WHERE FONCODIGO = '5001' "));
            codigos = falta3130 || falta2301 || falta5001;
        } else {
            codigos = falta(QStringLiteral("SELECT * FROM FONCODIGO WHERE FONCODIGO = '9020' "));
        }
        if (codigos)
            escreve(de2022 ? "TO.2022.FONCODIGO" : "TO.2023.FONCODIGO");
        // Row 0 only when the entity has none; an existing row 0 keeps its text.
        if (falta(QStringLiteral("select * from fonro where fonro = 0")))
            escreve("TO.FONRO");
    } catch (const std::exception &e) {
        falhaDoBloco(
            QStringLiteral("Ocorreram problemas na atualização da tabela de FONTE DE RECURSO de acordo com o SICAP ")
                + m_sessao.mexer() + QStringLiteral("! \r\rERRO:"),
            e);
    }
}

// ---- SE ---------------------------------------------------------------------------------

void TCargaCadastro::blocoSE()
{
    if (m_sessao.uf() != SE)
        return;
    // Each entry GGGDDDD of the band's list is written under every prefix as PGGGDDDD, its
    // text the prefix's label and the base text (the entries of SE.2023.SEMROTULO bare).
    auto escreveSE = [&](const char *nome, bool condicionados, const QString &select) {
        const refdata::carga::ListaCarga &l = refdata::carga::lista(nome);
        // Stays empty for the lists of 2020 and 2022, so each lookup below misses and their texts
        // always carry the label.
        QHash<QString, QString> semRotulo;
        // Compared as strings because name is a plain char pointer, where == would compare
        // addresses.
        if (QLatin1String(nome) == QLatin1String("SE.2023.FONRO")) {
            const refdata::carga::ListaCarga &s = refdata::carga::lista("SE.2023.SEMROTULO");
            for (int i = 0; i < s.n; ++i)
                semRotulo.insert(QString::fromUtf8(s.linhas[i].codigo), QString::fromUtf8(s.linhas[i].texto));
        }
        struct Prefixo
        {
            const char *digito;
            QString rotulo;
        };
        QList<Prefixo> prefixos
            = {{"1", QStringLiteral("Exercício Corrente - ")}, {"2", QStringLiteral("Exercícios Anteriores - ")}};
        // Prefix 9 is asked for from 2022 on; 2020 and 2021 get prefixes 1 and 2, so two rows for
        // each entry instead of three.
        if (condicionados)
            prefixos.append({"9", QStringLiteral("Recursos Condicionados - ")});
        // The lambda captures by reference, which holds because escreveLote finishes with it
        // before returning. It only reads the lists, so a second run after a failed batch yields
        // the same rows.
        escreveLote(select, QStringLiteral("FONRO"), [&] {
            for (const Prefixo &p : prefixos)
                for (int i = 0; i < l.n; ++i) {
                    const QString entrada = QString::fromUtf8(l.linhas[i].codigo);
                    const auto bare = semRotulo.constFind(entrada);
                    // An entry 6593220 gives 16593220, 26593220 and 96593220. If it is among the
                    // unlabelled entries, all three get that list's text instead of label plus
                    // base text.
                    GravaFonro(QLatin1String(p.digito) + entrada,
                               bare != semRotulo.constEnd() ? *bare : p.rotulo + QString::fromUtf8(l.linhas[i].texto));
                }
        });
    };
    try {
        const int y = ano();
        if (y >= 2023) {
            // The probed code is prefix 1 followed by entry 6593220, so it tests for a row this
            // same batch produces. One row is enough to answer, hence "first 1".
            if (falta(QStringLiteral("select first 1 fonro from fonro where fonro = '16593220' ")))
                escreveSE("SE.2023.FONRO", true, QStringLiteral("select * from fonro "));
        } else if (y == 2022) {
            // No probe guards 2022, nor 2020 and 2021 below, so the batch runs on every call for
            // those years. Years before 2020 match no branch.
            escreveSE("SE.2022.FONRO", true, QStringLiteral("select * from fonro"));
        } else if (y == 2020 || y == 2021) {
            escreveSE("SE.2020.FONRO", false, QStringLiteral("select * from fonro"));
        }
    } catch (const std::exception &e) {
        falhaDoBloco(
            QStringLiteral("Ocorreram problemas na atualização da tabela de FONTE DE RECURSO de acordo com o SAGRES ")
                + m_sessao.mexer() + QStringLiteral("! \r\rERRO:"),
            e);
    }
}

// ---- the clean-ups of MG and RO -------------------------------------------------------

namespace {

const QString MG = QStringLiteral("MG"), RO = QStringLiteral("RO");

// The entity's rows of the registry whose code no record of the entity names in the
// tables (NOT EXISTS: a NULL among the referring values does not keep every row).
QString apagaSemUso(const TCargaCadastro &c, const QString &tabela, const QString &coluna, const QStringList &tabelas)
{
    // The alias r is part of the contract with semReferencia and daEntidade, whose text is
    // appended to this statement. The entity condition comes last and must bring its own AND, as
    // none is added here.
    return QStringLiteral("DELETE FROM %1 r WHERE ").arg(tabela) + c.semReferencia(coluna, tabelas) + c.daEntidade();
}

// The same for application codes, by the pair VINGRUPO||VINCODIGO.
QString apagaParesSemUso(const TCargaCadastro &c, const QStringList &tabelas, bool soPadrao)
{
    // With soPadrao, rows whose PADRAO is not 'S' are kept even when nothing refers to them.
    return QStringLiteral("DELETE FROM VINCODIGO r WHERE ") + c.parSemReferencia(tabelas)
           + (soPadrao ? QStringLiteral(" AND r.PADRAO='S'") : QString()) + c.daEntidade();
}

// Use indicators, groups and codes (sets A and B: B also looks into CADCONV_DETALHE).
QStringList apagaPartes(const TCargaCadastro &c, bool comConvenios)
{
    // Builds the three statements without running them; the caller executes them in the order
    // returned. A table left out of this list does not protect the codes it refers to.
    QStringList tabelas = {QStringLiteral("PPA_ACOES"), QStringLiteral("DESCON"), QStringLiteral("DESCON_DETALHE")};
    if (comConvenios)
        tabelas << QStringLiteral("CADCONV_DETALHE");
    tabelas << QStringLiteral("DESDIS") << QStringLiteral("DESORC") << QStringLiteral("EXTRA")
            << QStringLiteral("RECDIS") << QStringLiteral("RECORC");
    QStringList r;
    // In these three tables the key column has the table's own name, so t is passed for both.
    for (const char *t : {"FONINDUSO", "FONGRUPO", "FONCODIGO"})
        r << apagaSemUso(c, QString::fromLatin1(t), QString::fromLatin1(t), tabelas);
    return r;
}

} // namespace

// Runs a counting query on the session's shared query object and returns the column campo of its
// first row. The alias in the SQL must match campo, and conector must suit the SQL: "where" when
// it has no WHERE clause yet, otherwise a connector that extends the existing one.
int TCargaCadastro::contaQ(const QString &sql, const QString &campo, const QString &conector)
{
    platform::DataSet &q = *m_sessao.qrx();
    q.close();
    q.setCommandText(sql + filtro(conector));
    q.open();
    const int n = q.value(campo).toInt();
    // Closed before returning because linhasQ and later counts reuse the same object.
    q.close();
    return n;
}

// ---- MG ---------------------------------------------------------------------------------

void TCargaCadastro::blocoMG()
{
    if (m_sessao.uf() != MG)
        return;
    try {
        const int y = ano();
        if (y <= 2022) {
            // Written ahead of the sentinel test, so group 060 is written even when the block
            // returns right after it.
            if (y <= 2019)
                escreve("MG.060.VINGRUPO");
            // The sentinel depends on the year: source group 23 up to 2019, then application
            // groups 062, 030 and 034 for 2020, 2021 and 2022. A non-zero count means the band is
            // already there and nothing is deleted or renumbered.
            const char *sentinela
                = y <= 2019   ? "SELECT CAST(COUNT(FONGRUPO) AS INTEGER) Q FROM FONGRUPO WHERE FONGRUPO='23' "
                  : y == 2020 ? "SELECT CAST(COUNT(VINGRUPO) AS INTEGER) Q FROM VINGRUPO WHERE VINGRUPO='062' "
                  : y == 2021 ? "SELECT CAST(COUNT(VINGRUPO) AS INTEGER) Q FROM VINGRUPO WHERE VINGRUPO='030' "
                              : "SELECT CAST(COUNT(VINGRUPO) AS INTEGER) Q FROM VINGRUPO WHERE VINGRUPO='034' ";
            if (contaQ(QString::fromLatin1(sentinela)) != 0)
                return;
            // Unused rows go before the new lists are written, so the freshly written codes, which
            // no record names yet, are not removed again.
            for (const QString &sql : apagaPartes(*this, false))
                executa(sql);
            escreve("MG.ATE2022.FONINDUSO");
            // The stored source groups with two digits at least ("5" becomes "05"); a code
            // that is not a number stops the block here.
            renumeraGrupos(2, false);
            // Follows the renumbering, so a stored group 5 is already 05 when the list's groups
            // are written.
            escreve("MG.ATE2022.FONGRUPO");
            escreve("MG.ATE2022.FONCODIGO");
            // A handler of its own for the application codes alone: a failure in this count or
            // deletion does not reach the outer handler, and the groups and lists below are still
            // processed.
            try {
                const bool com088
                    = contaQ(QStringLiteral(
                          "SELECT CAST(COUNT(VINCODIGO) AS INTEGER) Q FROM VINCODIGO WHERE VINGRUPO='088' "))
                      >= 1;
                // With group 088 present, a pair is deleted if none of the four tables names it,
                // standard or not. Without it, EXTRA alone is consulted and the deletion is
                // limited to standard rows.
                executa(com088 ? apagaParesSemUso(*this,
                                                  {QStringLiteral("EXTRA"), QStringLiteral("DESCON"),
                                                   QStringLiteral("RECORC"), QStringLiteral("DESORC")},
                                                  false)
                               : apagaParesSemUso(*this, {QStringLiteral("EXTRA")}, true));
            } catch (const std::exception &) {
                // A code still named elsewhere stays; the block goes on.
            }
            // Must come after the deletion of the codes: a group counts as used while a VINCODIGO
            // row names it, so it becomes free once its last code is gone.
            executa(apagaSemUso(*this, QStringLiteral("VINGRUPO"), QStringLiteral("VINGRUPO"),
                                {QStringLiteral("VINCODIGO")}));
            escreve(y <= 2019   ? "MG.2019.VINGRUPO"
                    : y == 2020 ? "MG.2020.VINGRUPO"
                    : y == 2021 ? "MG.2021.VINGRUPO"
                                : "MG.2022.VINGRUPO");
            // The clean-up above took group 060 of 2019 and earlier with the other unused
            // standard codes; it is the block's own row, written again.
            if (y <= 2019)
                escreve("MG.060.VINGRUPO");
        } else {
            // The four probes run in turn and stop at the first missing row, which is enough to
            // write the whole band. Only when all four find their row does the block return
            // without writing.
            bool segue = falta(y >= 2025 ? QStringLiteral("select * from FONRO where FONRO = '1071' ")
                                         : QStringLiteral("select * from FONRO where FONRO = '1010' "));
            if (!segue)
                segue = falta(QStringLiteral("select FONGRUPO from FONGRUPO where FONGRUPO = '546' "));
            if (!segue)
                segue = falta(QStringLiteral("select * from FONCODIGO where FONCODIGO = '030' "));
            if (!segue)
                segue = falta(QStringLiteral("select * from FONCODIGO where FONCODIGO = '069' "));
            if (!segue)
                return;
            escreve("MG.2023.FONINDUSO");
            escreve("MG.2023.FONGRUPO");
            // The G704 list is left out for 2024 alone; 2023 and the years from 2025 on receive
            // it.
            if (y != 2024)
                escreve("MG.2023.G704");
            escreve("MG.2023.FONCODIGO");
            escreve("MG.2023.FONRO");
            GravaVingrupoVincodigo(QStringLiteral("999"), QStringLiteral("A definir"), QStringLiteral("A definir"),
                                   QStringLiteral("999"), QString());
        }
    } catch (const std::exception &e) {
        falhaDoBloco(
            QStringLiteral("Ocorreram problemas na atualização da tabela de FONTE DE RECURSO e CODIGO DE APLICAÇÃO de "
                           "acordo com o SICOM! \r\rERRO:"),
            e);
    }
}

// ---- RO ---------------------------------------------------------------------------------

void TCargaCadastro::blocoRO()
{
    if (m_sessao.uf() != RO)
        return;
    try {
        const int y = ano();
        if (y < 2022)
            return;
        // These tables decide which detailed sources count as used. From 2023 on RECDIS and DESDIS
        // are consulted too, so a source named only there is kept.
        const QString usados = y >= 2023 ? QStringLiteral("DESCON_DETALHE,CADCONV_DETALHE,RECDIS,DESDIS,RECORC,DESORC")
                                         : QStringLiteral("DESCON_DETALHE,RECORC,DESORC,CADCONV_DETALHE");
        // Only built here. It runs in one of two places: with the other deletions up to 2023, or
        // behind the separate probe from 2024 on.
        const QString apagaFonro
            = apagaSemUso(*this, QStringLiteral("FONRO"), QStringLiteral("FONRO"), usados.split(QLatin1Char(',')));
        // Each sentinel is a code of the band's own list, so a written list is not
        // deleted and written again on the next call.
        const char *contado = y >= 2025 ? "546" : y == 2024 ? "721" : y == 2023 ? "605" : "604";
        // This query names its count Ocorrencias, so the column has to be passed explicitly.
        const int n = contaQ(QStringLiteral("SELECT COUNT(0) Ocorrencias FROM foncodigo WHERE foncodigo = '%1' ")
                                 .arg(QLatin1String(contado)),
                             QStringLiteral("Ocorrencias"));
        const bool de2024 = y >= 2024;
        if (n == 0) {
            // CADCONV_DETALHE protects use indicators, groups and codes from 2023 on; in 2022 it
            // is consulted for the detailed sources alone.
            for (const QString &sql : apagaPartes(*this, y >= 2023))
                executa(sql);
            // The detailed sources go only with their own rewrite (from 2024 that is the
            // probe below).
            if (!de2024)
                executa(apagaFonro);
            escreve(de2024 ? "RO.2024.FONINDUSO" : "RO.2022.FONINDUSO");
            escreve("RO.FONGRUPO");
            escreve(de2024 ? "RO.2024.FONCODIGO" : y == 2023 ? "RO.2023.FONCODIGO" : "RO.2022.FONCODIGO");
            if (!de2024)
                escreve(y == 2023 ? "RO.2023.FONRO" : "RO.2022.FONRO");
        }
        // Independent of n: the detailed sources can be missing while the codes are complete, and
        // the reverse. In 2025, for example, 546 may be found above and 3130 still be absent here.
        if (de2024) {
            fecha();
            const char *sentinela = y >= 2026 ? "1071" : y == 2025 ? "3130" : "7001";
            if (falta(QStringLiteral("select fonro from fonro where fonro = '%1' ").arg(QLatin1String(sentinela)))) {
                // Deletion and rewrite stay together behind the probe, so unused sources are not
                // removed on calls that would not write the list.
                executa(apagaFonro);
                escreve("RO.2024.FONRO");
            }
        }
    } catch (const std::exception &e) {
        falhaDoBloco(
            QStringLiteral("Ocorreram problemas na atualização da tabela de FONTE DE RECURSO e CODIGO DE APLICAÇÃO de "
                           "acordo com o SIGAP! \r\rERRO:"),
            e);
    }
}

// ---- MT, MS and AM ---------------------------------------------------------------------

namespace {
const QString MT = QStringLiteral("MT"), MS = QStringLiteral("MS"), AM = QStringLiteral("AM");
} // namespace

// Counts rows by walking the result, for selects without a COUNT column; an empty result gives 0.
// The filter is joined with AND, so the SQL needs a WHERE clause already, and a top-level OR in it
// must be bracketed, as AND binds tighter and would leave one side unfiltered.
int TCargaCadastro::linhasQ(const QString &sql)
{
    platform::DataSet &q = *m_sessao.qrx();
    q.close();
    q.setCommandText(sql + filtro(QStringLiteral("AND")));
    q.open();
    int n = 0;
    for (q.first(); !q.eof(); q.next())
        ++n;
    q.close();
    return n;
}

// Up to 2018 the registry is converted once, in place; from 2019 on a band is chosen first and its
// four lists are written afterwards.
void TCargaCadastro::blocoMT()
{
    if (m_sessao.uf() != MT)
        return;
    try {
        const int y = ano();
        if (y <= 2018) {
            // Only a registry without any detailed source of the entity is converted.
            if (contaQ(QStringLiteral("SELECT CAST(COUNT(FONRO) AS INTEGER) Q FROM FONRO  "), QStringLiteral("Q"),
                       QStringLiteral("where"))
                != 0)
                return;
            const QStringList usados = {QStringLiteral("PPA_ACOES"), QStringLiteral("DESCON"), QStringLiteral("RECORC"),
                                        QStringLiteral("DESORC")};
            // Runs before the renumbering, so unused groups are deleted under their old codes and
            // only the remaining ones are renumbered.
            for (const char *t : {"FONINDUSO", "FONGRUPO", "FONCODIGO"})
                executa(apagaSemUso(*this, QString::fromLatin1(t), QString::fromLatin1(t), usados));
            escreve("MT.ATE2018.FONINDUSO");
            // The stored groups with three digits at least ("1" becomes "001"), an empty
            // FONTIPO becoming "1"; a code that is not a number stops the band here.
            renumeraGrupos(3, true);
            escreve("MT.ATE2018.FONGRUPO");
            escreve("MT.ATE2018.FONCODIGO");
            // Years up to 2015 get this list on top of the common code list, not instead of it.
            if (y <= 2015)
                escreve("MT.ATE2015.FONCODIGO");
            escreve("MT.ATE2018.FONRO");
            return;
        }
        // Stays null when the band's rows are found and for years without a band, 2021 and 2022;
        // both cases end at the test below.
        const char *banda = nullptr;
        if (y == 2019) {
            // The description is part of the probe, so a row 021000 with another text counts as
            // missing and the band is written.
            if (linhasQ(QStringLiteral(
                    "SELECT * FROM FONRO WHERE FONRO = '021000' AND UPPER(DESCRICAO) = 'ATENÇÃO ESPECIALIZADA'"))
                == 0)
                banda = "2019";
        } else if (y == 2020) {
            if (linhasQ(QStringLiteral(
                    "SELECT * FROM FONCODIGO WHERE FONCODIGO = '37'  AND UPPER(FONCODIGODESC) = "
                    "'TRANSFERÊNCIAS DA UNIÃO REFERENTE À CESSÃO ONEROSA - PRÉ-SAL - LEI N. 13.885/2019'"))
                == 0)
                banda = "2020";
        } else if (y == 2023) {
            // This local falta hides the member function of the same name within the branch. The
            // second query runs only when the first finds its row; either one missing selects the
            // band.
            bool falta
                = linhasQ(QStringLiteral(
                      "SELECT * FROM FONCODIGO WHERE FONCODIGO = '502'  AND UPPER(FONCODIGODESC) LIKE 'RECURSOS N%'"))
                  == 0;
            if (!falta)
                falta
                    = linhasQ(QStringLiteral(
                          "SELECT * FROM FONCODIGO WHERE FONCODIGO = '501'  AND UPPER(FONCODIGODESC) LIKE 'OUTROS RECURSOS N%'"))
                      == 0;
            if (falta)
                banda = "2023";
        } else if (y >= 2024) {
            // From 2024 on the code alone is probed, and all later years share the 2024 band.
            if (linhasQ(QStringLiteral("SELECT * FROM FONRO WHERE FONRO = '546' ")) == 0)
                banda = "2024";
        }
        if (!banda)
            return;
        const QString b = QString::fromLatin1(banda);
        fecha();
        // Bands come in pairs: 2019 and 2020 share use indicators and groups, as do 2023 and 2024,
        // while codes and detailed sources are each band's own.
        if (b == QLatin1String("2019") || b == QLatin1String("2020")) {
            escreve("MT.2019.FONINDUSO");
            escreve("MT.2019.FONGRUPO");
            escreve(b == QLatin1String("2019") ? "MT.2019.FONCODIGO" : "MT.2020.FONCODIGO");
            escreve(b == QLatin1String("2019") ? "MT.2019.FONRO" : "MT.2020.FONRO");
        } else {
            escreve("MT.2023.FONINDUSO");
            escreve("MT.2023.FONGRUPO");
            escreve(b == QLatin1String("2023") ? "MT.2023.FONCODIGO" : "MT.2024.FONCODIGO");
            escreve(b == QLatin1String("2023") ? "MT.2023.FONRO" : "MT.2024.FONRO");
        }
    } catch (const std::exception &e) {
        falhaDoBloco(QStringLiteral(
                         "Ocorreram problemas na atualização das tabelas de FONTE E DESTINAÇÃO DE RECURSOS conforme a "
                         "tabela do APLIC.\rErro: "),
                     e);
    }
}

// From 2023 on two probes each guard a set of lists; from 2019 to 2022 each list has its own
// probe, so a partly filled registry gets just what it lacks. Years before 2019 write nothing.
void TCargaCadastro::blocoMS()
{
    if (m_sessao.uf() != MS)
        return;
    // Placed outside the try, so fecha() runs after the handler as well as after a normal end.
    const auto fechaAoSair = qScopeGuard([this] { fecha(); });
    try {
        const int y = data::lerInteiro(m_sessao.mexer().trimmed());
        if (y >= 2023) {
            fecha();
            // The expected group moves with the year: 605 in 2023, 720 in 2024, 546 in 2025 and
            // 545 from 2026 on. A registry filled for an earlier year is thus tested again for the
            // new one.
            const char *grupo = y == 2023 ? "605" : y == 2024 ? "720" : y == 2025 ? "546" : "545";
            if (falta(
                    QStringLiteral("SELECT fongrupo FROM fonGrupo WHERE fonGrupo = '%1'").arg(QLatin1String(grupo)))) {
                escreve("MS.2023.FONINDUSO");
                escreve("MS.2023.FONGRUPO");
            }
            // Separate from the group probe, so codes are completed even when the groups are
            // present. The extra 2023 list hangs on this same probe and is not checked by itself.
            if (falta(QStringLiteral("select foncodigo from foncodigo where foncodigo = '1071' "))) {
                escreve("MS.2023.FONCODIGO");
                if (y == 2023)
                    escreve("MS.2023.C7350");
            }
        } else if (y >= 2019) {
            fecha();
            // Either of the two groups is enough to skip the list; it is written when neither is
            // found.
            if (linhasQ(QStringLiteral("SELECT 1 FROM FONGRUPO WHERE FONGRUPO IN (1, 2)")) == 0)
                escreve("MS.2019.FONGRUPO");
            if (y == 2022
                && linhasQ(QStringLiteral(
                       "SELECT 1 FROM FONCODIGO WHERE (FONCODIGO = '59') and upper(FONCODIGODESC) LIKE '%AGS%' "))
                       == 0)
                escreve("MS.2022.FONCODIGO");
            if (linhasQ(QStringLiteral(
                    "SELECT 1 FROM FONCODIGO WHERE  FONCODIGO = '54' AND  UPPER(FONCODIGODESC) = "
                    "'TRANSFERÊNCIAS FUNDO A FUNDO DE RECURSOS DO SUS PROVENIENTES DOS GOVERNOS MUNICIPAIS'"))
                == 0)
                escreve("MS.2019.FONCODIGO");
            // All three codes must be there: with 07 and 65 but not 68 the count is 2 and the list
            // is written.
            if (y == 2020
                && linhasQ(QStringLiteral("SELECT 1 FROM FONCODIGO WHERE FONCODIGO IN ('07', '65', '68')")) < 3)
                escreve("MS.2020.FONCODIGO");
            if (y == 2021
                && linhasQ(QStringLiteral("SELECT 1 FROM FONCODIGO WHERE (FONCODIGO = '18') AND (FONCODIGODESC = "
                                          "'Transferências do FUNDEB - Impostos 70%') "))
                       == 0)
                escreve("MS.2021.FONCODIGO");
            if ((y == 2019 || y == 2020)
                && linhasQ(QStringLiteral("SELECT 1 FROM VINGRUPO WHERE VINGRUPO IN ('038', '075', '076') ")) < 3)
                escreve("MS.2019.VINGRUPO");
            // The threshold equals the number of codes in the IN list, 21, so a single missing
            // group triggers the write. Adding a code to the list means raising the number with
            // it.
            if (y == 2020
                && linhasQ(QStringLiteral(
                       "SELECT 1 FROM VINGRUPO WHERE  VINGRUPO IN ('083', '084', '085', '086', '087', '111', "
                       "'121', '211', '212', '310', '311', '312', '331', '332', '333', '334', '335', "
                       "'336', '337', '338', '339') "))
                       < 21)
                escreve("MS.2020.VINGRUPO");
            // The group's name is compared too, so a row 036 with another name leads to the list
            // being written.
            if ((y == 2021 || y == 2022)
                && linhasQ(QStringLiteral("SELECT 1 FROM VINGRUPO WHERE (VINGRUPO = '036') AND (VINGRUPONOME = "
                                          "'Remuneração de Depósit Banc - FUNDEB 70%') "))
                       == 0)
                escreve("MS.2021.VINGRUPO");
        }
    } catch (const std::exception &e) {
        falhaDoBloco(
            QStringLiteral("Ocorreram problemas na atualização das tabelas de FONTE/DESTINAÇÃO DE RECURSOS de acordo "
                           "com a tabela disponibilizada pelo SICOM.\rErro: "),
            e);
    }
}

// No handler of its own: a failure ends the fill through the frame's.
void TCargaCadastro::blocoAM()
{
    if (m_sessao.uf() != AM)
        return;
    const auto fechaAoSair = qScopeGuard([this] { fecha(); });
    if (ano() < 2025)
        return;
    // Group 762 stands for both lists written here, so missing use indicators alone are not
    // noticed. The codes below have their own probe and are handled whatever this one finds.
    if (falta(QStringLiteral("select fongrupo from fongrupo where fongrupo = '762' "))) {
        escreve("AM.FONINDUSO");
        escreve("AM.FONGRUPO");
    }
    // Code 2301 also decides for the detailed sources, which are written after the codes and have
    // no probe of their own.
    if (falta(QStringLiteral("select foncodigo from foncodigo where foncodigo = '2301' "))) {
        escreve("AM.FONCODIGO");
        escreve("AM.FONRO");
    }
}
