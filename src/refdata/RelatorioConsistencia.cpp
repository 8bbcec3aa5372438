// The consistency report of balances and dates (VERIFICACOES_COM_ERRO); its correction
// pass of carried-over extra-budget commitments is TCorrecaoEmpenhosExtras. Values go
// into the queries bound; the entity filter is appended to every query on entity-owned
// tables.
#include "refdata/RelatorioConsistencia.h"

#include "refdata/CorrecaoEmpenhosExtras.h"
#include "refdata/SessaoVerificacao.h"

#include "data/ClientDataSet.h"
#include "data/Configuracao.h"
#include "data/Exception.h"
#include "platform/db/Query.h"
#include "platform/db/SqlText.h"
#include "platform/db/Transaction.h"
#include "refdata/DataSetProvider.h"
#include "refdata/FormatoRelatorio.h"

#include <memory>

namespace {

// Breaks one report entry into several lines while it stays a single item of the list.
const QString CR = QStringLiteral("\r");
const QString URGENTE = QStringLiteral("  ********************    URGENTE ***************************");

QString texto(const platform::DataSet &ds, const char *campo)
{
    return refdata::textoCampo(ds.value(QString::fromLatin1(campo)));
}

// The report's own work triple, freed with the operation.
struct TriploRelatorio
{
    std::unique_ptr<TClientDataSet> cds;
    std::unique_ptr<TDataSetProvider> dsp;
    std::unique_ptr<platform::DataSet> q;
    // The dataset goes first, then the provider that served it, then the query the provider was
    // built on. Left to the language, the members would die in reverse order of declaration, the
    // query first, while the provider still pointed at it.
    ~TriploRelatorio()
    {
        cds.reset();
        dsp.reset();
        q.reset();
    }
    // Runs a query (its parameters given) and leaves the rows in the client dataset.
    platform::DataSet &abre(const QString &sql, const QVariantMap &parametros = {})
    {
        // The checks share this one client dataset, so it is closed before its command changes.
        // The returned reference is the same object each time: a check must finish with its rows
        // before the next call, which replaces them.
        cds->close();
        cds->setCommandText(sql);
        for (auto it = parametros.cbegin(); it != parametros.cend(); ++it)
            cds->setParam(it.key(), it.value());
        dsp->Abre(*cds);
        return *cds;
    }
};

} // namespace

// Runs the checks in a fixed order and lets each append its text to one list, so the order of the
// blocks is the order of the report. Most checks write a heading only once they know there are
// rows, and a clean check leaves no trace. Checks 1 to 10 go through the local triple, check 12
// through the session's auxiliary dataset. The triple is declared outside the try, so it is still
// alive when the connections are closed, on success and on failure alike.
QStringList TRelatorioConsistencia::VERIFICACOES_COM_ERRO()
{
    QStringList r;
    TriploRelatorio t;
    try {
        t.q.reset(m_sessao.consulta(QStringLiteral("QRY_AUX_VERIFICA"), false));
        // Taken from its Qt parent so that the unique_ptr is the only owner; a parent destroyed
        // first would otherwise delete the query as well.
        t.q->setParent(nullptr);
        // The callback captures this, which holds because the provider lives only as long as this
        // call.
        t.dsp = std::make_unique<TDataSetProvider>(t.q.get(), [this] { m_sessao.conectada(); });
        t.dsp->setObjectName(QStringLiteral("DSP_AUX_VERIFICA"));
        // Lets the provider run SQL text handed over by the client dataset, which is how abre
        // passes each query.
        t.dsp->setOptions(TDataSetProvider::poAllowCommandText);
        t.cds = std::make_unique<TClientDataSet>(nullptr, nullptr);
        t.cds->setObjectName(QStringLiteral("CDS_AUX_VERIFICA"));
        t.cds->setProperty("ProviderName", t.dsp->objectName());

        // 1. Negative appropriation balances.
        {
            // The cast rounds to cents before the comparison, so a residue such as -0.001 becomes
            // 0.00 and is not reported as a negative balance.
            platform::DataSet &ds = t.abre(QStringLiteral("SELECT A.EMPRESA, A.FICHA, A.SATUA FROM DESDIS A "
                                                          "WHERE CAST(SATUA AS NUMERIC(14,2))<0 AND (A.EXTRA = 'N') ")
                                           + m_sessao.filtroDB(QString(), QStringLiteral("AND")));
            if (!ds.isEmpty()) {
                r << URGENTE
                  << QStringLiteral("  As seguintes fichas de despesa estão com SALDOS DE DOTAÇÃO NEGATIVOS!!!")
                  << QStringLiteral("  Providencie a correção da dotação através de decretos de suplementação ou com "
                                    "anulação de empenhos!!!")
                  << QStringLiteral(
                         "  Esse erro só ocorre em casos que o banco de dados esta com problemas estruturais "
                         "e com triggers de verificação de saldos desligadas ou com mal funcionamento!!!")
                  << QStringLiteral("  O banco deve ser enviado ao suporte técnico ou Representação para correção e "
                                    "inspeção para verificar possível correção do problema!!!")
                  << QStringLiteral("  Após corrigir os saldos o script 8943 deve ser executado novamente até que o "
                                    "banco possa ser enviado para correção !!!")
                  << URGENTE;
                for (ds.first(); !ds.eof(); ds.next())
                    r << QStringLiteral("Ficha n.º ") + texto(ds, "FICHA") + QStringLiteral(" --- Entidade: ")
                             + texto(ds, "EMPRESA") + QStringLiteral(" --SALDO DE DOTAÇÃO ")
                             + refdata::formataNumero(QStringLiteral("#.0,00"), ds.value(QStringLiteral("SATUA")));
            }
        }

        // 2. The situation of the commitments at the end of the exercise.
        {
            QVariantMap p;
            // The closing date goes in as text, for example "31.12.2023", because the exercise is
            // itself a text; the date checks further down bind real dates instead.
            p.insert(QStringLiteral("DATA"), QString(QStringLiteral("31.12.") + m_sessao.mexer()));
            // The clause and its parameter are added together or not at all. With no entity
            // chosen, the query covers all entities that the database filter lets through.
            QString entidade;
            if (!m_sessao.empresa().isEmpty()) {
                entidade = QStringLiteral(" AND DD.EMPRESA=:EMPRESA");
                p.insert(QStringLiteral("EMPRESA"), m_sessao.empresa());
            }
            // Built from the inside out: sums per commitment, their differences, then the flags.
            // With committed 100, liquidated 120 and paid 50, APROCESSAR is 70, APAGAR 50 and
            // ALIQUIDAR -20; from these PROCESSADO is 50 + 20 = 70 and NPROCESSADO 50 - 70 = -20.
            // C_APAGAR and C_ALIQUIDAR are then 1 and C_APROCESSAR 0, so this commitment appears
            // in the first and third lists below. Each step is cast to two decimals, so the sign
            // tests work on whole cents.
            const QString sql
                = QStringLiteral(
                      "SELECT X.* FROM (SELECT T.*, "
                      "CAST(T.APAGAR - T.ALIQUIDAR AS NUMERIC(15,2)) AS PROCESSADO, "
                      "CAST(T.APAGAR - T.APROCESSAR AS NUMERIC(15,2)) AS NPROCESSADO, "
                      "CASE WHEN T.APAGAR < 0 OR (T.APAGAR - T.ALIQUIDAR) < 0 OR (T.APAGAR - T.APROCESSAR) < 0 "
                      "THEN 1 ELSE 0 END AS C_APAGAR, "
                      "CASE WHEN T.APROCESSAR < 0 THEN 1 ELSE 0 END AS C_APROCESSAR, "
                      "CASE WHEN T.ALIQUIDAR < 0 THEN 1 ELSE 0 END AS C_ALIQUIDAR "
                      "FROM (SELECT S.PKEMP, S.NEMPG, S.TPEM, S.EMPRESA, S.VADEM, S.VALIQ, S.VAPAG, "
                      "CAST(S.VALIQ - S.VAPAG AS NUMERIC(15,2)) AS APROCESSAR, "
                      "CAST(S.VADEM - S.VAPAG AS NUMERIC(15,2)) AS APAGAR, "
                      "CAST(S.VADEM - S.VALIQ AS NUMERIC(15,2)) AS ALIQUIDAR "
                      "FROM (SELECT C.PKEMP, C.NEMPG, C.TPEM, C.EMPRESA, "
                      "CAST(SUM(COALESCE(C.VADEM,0)) AS NUMERIC(15,2)) AS VADEM, "
                      "CAST(SUM(COALESCE(C.VALIQ,0)) AS NUMERIC(15,2)) AS VALIQ, "
                      "CAST(SUM(COALESCE(C.VAPAG,0)) AS NUMERIC(15,2)) AS VAPAG "
                      "FROM CALCULA_SITUACAO(:DATA) C "
                      "INNER JOIN DESDIS DD ON DD.FICHA = C.FICHA AND DD.DB = C.DB "
                      "WHERE (DD.EXTRA = 'N' OR SUBSTRING(DD.BALCO FROM 1 FOR 4) = '3211')")
                  + entidade + m_sessao.filtroDB(QStringLiteral("DD"), QStringLiteral("AND"))
                  + QStringLiteral(" GROUP BY C.PKEMP, C.NEMPG, C.TPEM, C.EMPRESA) S) T) X "
                                   "WHERE X.C_APAGAR = 1 OR X.C_APROCESSAR = 1 OR X.C_ALIQUIDAR = 1 "
                                   "ORDER BY X.EMPRESA, X.NEMPG, X.PKEMP");
            // One query feeds the three lists that follow; they differ only in the filter laid
            // over the same rows.
            platform::DataSet &ds = t.abre(sql, p);
            const QString moeda = QStringLiteral("#,##0.00");
            auto v = [&](const char *campo) {
                return refdata::formataNumero(moeda, ds.value(QString::fromLatin1(campo)));
            };
            // Replaces the filter and returns to the first row that passes it, which is why the
            // loops below start without calling first(). The field index is looked up once,
            // outside the predicate, because the predicate runs per record. It is captured by
            // value, since the filter outlives this lambda's call.
            auto filtra = [&ds](const char *flag) {
                const QString nome = QString::fromLatin1(flag);
                const int indice = ds.fieldIndex(nome);
                ds.setFilter([indice](const platform::Record &rec) { return rec.value(indice).toInt() >= 1; });
                ds.first();
            };
            // PROCESSADO always equals APROCESSAR, and NPROCESSADO equals ALIQUIDAR, so a negative
            // in either of the other two flags also sets this one. The first list therefore holds
            // all the rows of the query, and the next two pick out the cause.
            filtra("C_APAGAR");
            if (!ds.isEmpty()) {
                r << QStringLiteral("Inconsistência encontrada com o valor a pagar dos seguintes empenhos! Tire a "
                                    "situação do empenho e verifique a possível solução!");
                for (; !ds.eof(); ds.next())
                    r << QStringLiteral("EMPENHO:") + texto(ds, "NEMPG") + QStringLiteral(" A PAGAR:") + v("APAGAR")
                             + QStringLiteral(" A PAGAR PROCESSADO:") + v("PROCESSADO")
                             + QStringLiteral(" A PAGAR NÃO PROCESSADO: ") + v("NPROCESSADO");
            }
            filtra("C_APROCESSAR");
            if (!ds.isEmpty()) {
                r << QStringLiteral("Inconsistência encontrada com o valor a pagar processado dos seguintes empenhos! "
                                    "Tire a situação do empenho e verifique a possível solução!");
                // The amount printed is PROCESSADO, which by its formula is the same figure as the
                // APROCESSAR that was tested: liquidated minus paid.
                for (; !ds.eof(); ds.next())
                    r << QStringLiteral("ENTIDADE:") + texto(ds, "EMPRESA") + QStringLiteral("->   EMPENHO:")
                             + texto(ds, "NEMPG") + QStringLiteral("     VALOR A PAGAR PROCESSADO ESTÁ NEGATIVO:")
                             + v("PROCESSADO");
            }
            filtra("C_ALIQUIDAR");
            if (!ds.isEmpty()) {
                r << QStringLiteral("Inconsistência encontrada com o valor Liquidado maior que o empenhado dos "
                                    "seguintes empenhos! Tire a situação do empenho e verifique a possível solução!");
                // Each commitment is one list entry spread over lines by CR, with the number
                // padded to six digits, so 123 shows as 000123. The two amounts side by side show
                // how far the liquidation exceeds the commitment.
                for (; !ds.eof(); ds.next())
                    r << QStringLiteral("ENTIDADE:") + texto(ds, "EMPRESA") + QStringLiteral("->   EMPENHO:")
                             + refdata::formataNumero(QStringLiteral("000000"), ds.value(QStringLiteral("NEMPG")))
                             + QStringLiteral("/") + texto(ds, "TPEM") + CR + QStringLiteral("     EMPENHADO:")
                             + v("VADEM") + CR + QStringLiteral("     LIQUIDADO:") + v("VALIQ") + CR + CR;
            }
            // The next check reuses this dataset with other columns. A filter left in place would
            // test its rows by a column index that belongs to this query.
            ds.clearFilter();
        }

        const int ano = data::lerInteiro(m_sessao.mexer());
        QVariantMap datas;
        // Bounds shared by the next two checks. Both queries compare with strict signs, so 1
        // January and 31 December count as inside the exercise.
        datas.insert(QStringLiteral("INICIO"), QDate(ano, 1, 1));
        datas.insert(QStringLiteral("FIM"), QDate(ano, 12, 31));

        // 3. Revenue postings outside the exercise.
        {
            platform::DataSet &ds = t.abre(QStringLiteral("SELECT NLANC,FICHA,DTLAN FROM RECEIT WHERE "
                                                          "(DTLAN < :INICIO OR DTLAN > :FIM) ")
                                               + m_sessao.filtroDB(QString(), QStringLiteral("AND")),
                                           datas);
            // There is no heading here: each posting yields a complete sentence with its own
            // instruction, so an empty result needs no separate test.
            for (ds.first(); !ds.eof(); ds.next())
                r << QStringLiteral("Receita Numero ") + texto(ds, "NLANC") + QStringLiteral(" no dia ")
                         + texto(ds, "DTLAN")
                         + QStringLiteral("! Não podem haver receitas efetuadas fora do exercício! Altere a data ou "
                                          "zere a receita!");
        }

        // 4. Commitments outside the exercise.
        {
            // The commitment row is joined to its appropriation on FICHA and DB because the budget
            // flag comes from there, and the database filter is applied to that table too.
            // Extra-budget commitments are left out by EXTRA='N'.
            platform::DataSet &ds
                = t.abre(QStringLiteral("SELECT DESPES.NEMPG,despes.TPEM,despes.DATAE,despes.VADEM FROM DESPES "
                                        "INNER JOIN DESDIS ON DESDIS.FICHA=DESPES.FICHA AND DESDIS.DB=DESPES.DB "
                                        "WHERE EXTRA='N' AND (DATAE<:INICIO OR DATAE>:FIM) ")
                             + m_sessao.filtroDB(QStringLiteral("DESDIS"), QStringLiteral("AND")),
                         datas);
            if (!ds.isEmpty()) {
                // The block is framed by an empty entry before and after it, written only when
                // there are rows.
                r << QString() << QStringLiteral("ERRO:EXISTEM EMPENHOS COM DATA FORA DO EXERCÍCIO!")
                  << QStringLiteral("SOLUÇÃO: Altere a data dos empenhos abaixo para o data correta ou zere o valor "
                                    "do empenho!");
                for (ds.first(); !ds.eof(); ds.next())
                    r << QStringLiteral("Empenho Numero ") + texto(ds, "NEMPG") + QStringLiteral("-")
                             + texto(ds, "TPEM") + QStringLiteral(" no valor de ")
                             + refdata::formataNumero(QStringLiteral("#,0.00"), ds.value(QStringLiteral("VADEM")))
                             + QStringLiteral(" !");
                r << QString();
            }
        }

        // 5. Separator.
        if (!r.isEmpty())
            r << QString() << QString() << QString();

        // 6. Budget commitments typed as extra-budget.
        {
            // Looks for a contradiction between two tables: the appropriation says budget (extra
            // 'N') while the commitment's own type says 'EX'. The database filter has to come
            // before the order clause, so the SQL is put together in three pieces.
            platform::DataSet &ds = t.abre(
                QStringLiteral("select a.*, b.empresa from despes a inner join desdis b on b.ficha = a.ficha and "
                               "b.db=a.db where b.extra ='N' and a.tpem = 'EX' ")
                + m_sessao.filtroDB(QStringLiteral("b"), QStringLiteral("AND"))
                + QStringLiteral("order by b.ficha, a.nempg"));
            if (!ds.isEmpty()) {
                r << QStringLiteral("Os seguintes empenhos estão classificadas com fichas Orçamentárias e com o Tipo "
                                    "do Empenho Extra-Orçamentário!!! ")
                  << QStringLiteral("Entre na tela de empenho e efetue a alteração ou reincorpore!!! ");
                for (ds.first(); !ds.eof(); ds.next())
                    r << QStringLiteral("Empenho n.º ") + texto(ds, "NEMPG") + QStringLiteral(" - Entidade: ")
                             + texto(ds, "EMPRESA");
            }
        }

        // 7. Paid payment orders without commitments.
        {
            // NOT EXISTS keeps the orders that have no row at all in subord. The subquery matches
            // the database as well as the order number, so an equal number in another database
            // does not hide a missing link.
            platform::DataSet &ds
                = t.abre(QStringLiteral("select a.* from ordpag a where a.comp = 'S' ")
                         + m_sessao.filtroDB(QStringLiteral("a"), QStringLiteral("AND"))
                         + QStringLiteral(
                             "and not exists (select b.ordpg from subord b where b.ordpg = a.ordpg and b.db=a.db)"));
            if (!ds.isEmpty()) {
                r << QStringLiteral("As seguintes Ordens de Pagamento estão pagas e não constam os empenhos!!! ")
                  << QStringLiteral("Entre na Ordem de Pagamento (tecla F10) e efetue a correção!!! ");
                for (ds.first(); !ds.eof(); ds.next())
                    r << QStringLiteral("Ordem de Pagamento n.º ") + texto(ds, "ORDPGSEQ")
                             + QStringLiteral(" - Entidade: ") + texto(ds, "EMPRESA");
            }
        }

        // 8. Revenue variation control, under the public-sector chart.
        if (m_sessao.pcasp() == QLatin1String("S")) {
            // COALESCE makes a null equal to '0', so null against '0' is no difference and null
            // against '1' is one. Without it a comparison with null would be neither true nor
            // false, and the second case would be dropped.
            platform::DataSet &ds
                = t.abre(QStringLiteral("SELECT A.FICHA, B.CODRE, C.NOMRE, a.empresa FROM RECDIS A "
                                        "INNER JOIN RECORC B ON B.FICHA = A.FICHA and  B.DB=A.DB "
                                        "INNER JOIN RECTAB C ON C.CODRE = A.CODRE AND C.DB=A.DB "
                                        "WHERE COALESCE(A.CONTR_VARIACAO,'0') <> COALESCE(B.CONTR_VARIACAO,'0') ")
                         + m_sessao.filtroDB(QStringLiteral("A"), QStringLiteral("AND")));
            if (!ds.isEmpty()) {
                r << QStringLiteral("As seguintes Fichas de Receita estão com o Controle de Variação divergente do "
                                    "Orçamento com o Contas!!! ");
                for (ds.first(); !ds.eof(); ds.next())
                    r << QStringLiteral("Ficha n.º ") + texto(ds, "FICHA") + QStringLiteral("-") + texto(ds, "CODRE")
                             + QStringLiteral(" --- Entidade: ") + texto(ds, "EMPRESA");
            }
        }

        // 9. SP 2020: categories the audit court no longer accepts.
        if (m_sessao.uf() == QLatin1String("SP") && m_sessao.mexer() == QLatin1String("2020")) {
            // A map of its own, because this query names no date parameters; it stays empty when
            // no entity is chosen.
            QVariantMap p;
            QString entidade;
            if (!m_sessao.empresa().isEmpty()) {
                entidade = QStringLiteral(" AND C.EMPRESA = :EMPRESA");
                p.insert(QStringLiteral("EMPRESA"), m_sessao.empresa());
            }
            // A category is identified by five code parts together with the database, so all six
            // must match; joining on fewer could pair a commitment with another category's
            // exclusion mark. A null mark counts as 'N', not excluded.
            platform::DataSet &ds = t.abre(
                QStringLiteral("SELECT A.NEMPG, A.FICHA, A.CATEC FROM DESPES A "
                               "INNER JOIN TABCATEC B ON B.CATEGORIA = A.CATEGORIA AND B.GRUPO = A.GRUPO AND "
                               "B.MODALIDADE = A.MODALIDADE AND B.ELEMENTO = A.ELEMENTO AND B.DESDOBRO = A.DESDOBRO "
                               "AND A.DB=B.DB "
                               "INNER JOIN DESDIS C ON C.FICHA = A.FICHA AND C.DB=A.DB "
                               "WHERE COALESCE(B.EXCLUIDO,'N') = 'S' ")
                    + entidade + m_sessao.filtroDB(QStringLiteral("A"), QStringLiteral("AND"))
                    + QStringLiteral(" ORDER BY A.NEMPG "),
                p);
            if (!ds.isEmpty()) {
                r << QStringLiteral("Os Empenhos abaixo estão com Categoria Econômica inválida para o AUDESP!!! ");
                for (ds.first(); !ds.eof(); ds.next())
                    r << QStringLiteral("Empenho n.º ") + texto(ds, "NEMPG") + QStringLiteral("- Ficha: ")
                             + texto(ds, "FICHA") + QStringLiteral(" --- Categoria: ") + texto(ds, "CATEC");
            }
        }

        // 10. Retentions of liquidations missing from their instalments.
        {
            // The left join with the null test keeps instalments that carry a discount amount but
            // have no row in descsub. Entities marked as incorporated are skipped, and a null mark
            // counts as not incorporated. The order is by position: entity, then commitment
            // number.
            platform::DataSet &ds = t.abre(
                QStringLiteral("select     desdis.empresa, despes.nempg, despes.tpem, viewliq.numsub, "
                               "dessub.numsub parcela, dessub.desco from dessub "
                               "inner join viewliq on viewliq.pk_viewliq=dessub.fk_viewliq "
                               "inner join despes on despes.pk_despes=viewliq.fk_despes "
                               "inner join desdis on desdis.pk_desdis=despes.fk_desdis "
                               "inner join tabempresa E on E.empresa = DESDIS.empresa "
                               "left join descsub on dessub.pk_dessub=descsub.fk_dessub "
                               "where dessub.desco>0 and descsub.fk_dessub is null and "
                               "coalesce(E.Incorporado,'')<>'S' ")
                + m_sessao.filtroDB(QStringLiteral("dessub"), QStringLiteral("AND")) + QStringLiteral("order by 1,2 "));
            if (!ds.isEmpty()) {
                // The separator is added only when something precedes it, so the report never
                // opens with an empty entry because of this check.
                if (!r.isEmpty())
                    r << QString();
                r << URGENTE
                  << QStringLiteral("      As Liquidações e Parcelas listadas abaixo apresentam divergências nas "
                                    "retenções ")
                  << QStringLiteral("  a princípio informadas na liquidação e que NÃO foram transportadas para a "
                                    "Parcela. ")
                  << QStringLiteral("  Favor revisar as mesmas e fazer os ajustes na(s) Parcela(s) incluindo a(s) "
                                    "retenção(ões) ")
                  << QStringLiteral("  necessária(s). Essa divergência afeta a Ordem de Pagamento, Baixa Empenho e "
                                    "Borderô também.");
                // Entity, liquidation and instalment pass through a whole number, so they print
                // without decimals and a null prints as 0. All six texts go into one arg call,
                // which fills the places in a single pass; a value that itself contained "%2"
                // would not be replaced again.
                for (ds.first(); !ds.eof(); ds.next())
                    r << QStringLiteral("  - Entidade: %1 Liquidação %2 %3/%4 Parc. %5, valor descontos não "
                                        "encontrados na parcela R$ %6 ")
                             .arg(QString::number(ds.value(QStringLiteral("EMPRESA")).toLongLong()), texto(ds, "TPEM"),
                                  texto(ds, "NEMPG"), QString::number(ds.value(QStringLiteral("NUMSUB")).toLongLong()),
                                  QString::number(ds.value(QStringLiteral("PARCELA")).toLongLong()),
                                  refdata::formataNumero(QStringLiteral("0.00"), ds.value(QStringLiteral("DESCO"))));
                r << URGENTE;
            }
        }
        // The local triple is not used after this point; the correction pass and the comparison
        // below work without it.
        t.cds->close();

        // 11. The correction pass of carried-over extra-budget commitments.
        m_correcao.CorrigeEmpenhosExtras(r);

        // 12. RR: source fields that differ between the accounts and the budget module.
        if (m_sessao.uf() == QLatin1String("RR") && ano >= 2018) {
            // IS DISTINCT FROM treats two nulls as equal and a null against a value as different,
            // which a plain <> would not. The one argument fills all the places: "fonro" yields a
            // column fonro_Diferente holding 'S' or 'N'.
            auto diferente = [](const char *campo) {
                return QStringLiteral("CASE WHEN A.%1 IS DISTINCT FROM B.%1 THEN 'S' ELSE 'N' END AS %1_Diferente")
                    .arg(QString::fromLatin1(campo));
            };
            // The same six comparisons joined by OR select the rows, so a row that comes back has
            // at least one 'S' column and its line names at least one field. This list, the column
            // list below and the phrases further down must stay in step when a field is added.
            auto algum = QStringLiteral("(A.foninduso IS DISTINCT FROM B.foninduso OR A.foncodigo IS DISTINCT FROM "
                                        "B.foncodigo OR A.fongrupo IS DISTINCT FROM B.fongrupo OR A.fonro IS DISTINCT "
                                        "FROM B.fonro OR A.vingrupo IS DISTINCT FROM B.vingrupo OR A.vincodigo IS "
                                        "DISTINCT FROM B.vincodigo)");
            QString colunas;
            for (const char *c : {"foninduso", "foncodigo", "fongrupo", "fonro", "vingrupo", "vincodigo"})
                colunas += QStringLiteral(", ") + diferente(c);
            // This dataset belongs to the session and may still carry an earlier user's rows or
            // index, so both are dropped before the new command is set.
            TClientDataSet &ds = *m_sessao.cdsAux();
            ds.close();
            ds.clearIndex();
            // Both halves cast the type to VARCHAR(7), the length of either word, so no padding is
            // added and the filter below can compare exactly. UNION ALL joins the halves without
            // looking for duplicates.
            ds.setCommandText(QStringLiteral("SELECT CAST('RECEITA' AS VARCHAR(7)) AS TIPO, A.FICHA") + colunas
                              + QStringLiteral(" FROM RECDIS A INNER JOIN RECORC B ON B.ficha = A.ficha WHERE ") + algum
                              + QStringLiteral(" UNION ALL SELECT CAST('DESPESA' AS VARCHAR(7)) AS TIPO, A.FICHA")
                              + colunas
                              + QStringLiteral(" FROM DESDIS A INNER JOIN DESORC B ON B.ficha = A.ficha WHERE ") + algum
                              + QStringLiteral(" ORDER BY 1, 2"));
            m_sessao.dspAux()->Abre(ds);
            const int tipo = ds.fieldIndex(QStringLiteral("TIPO"));
            // One result is read twice, expenses before revenues, and each pass writes its heading
            // only if its kind has rows.
            for (const auto &[nome, cabecalho] :
                 {std::pair{"DESPESA", "As seguintes Fichas da Despesa estão com informações divergentes no módulo "
                                       "contas e no módulo orçamento:"},
                  std::pair{"RECEITA", "As seguintes Fichas da Receita estão com informações divergentes no módulo "
                                       "contas e no módulo orçamento:"}}) {
                const QString kind = QString::fromLatin1(nome);
                // The predicate keeps its own copy of the text, since it stays installed on the
                // dataset after kind has gone out of scope at the end of the pass.
                ds.setFilter([tipo, kind](const platform::Record &rec) { return rec.value(tipo).toString() == kind; });
                ds.first();
                if (ds.isEmpty())
                    continue;
                if (!r.isEmpty())
                    r << QString();
                r << QString::fromUtf8(cabecalho);
                for (; !ds.eof(); ds.next()) {
                    QString linha = QStringLiteral("Ficha ") + texto(ds, "FICHA") + QStringLiteral(":");
                    // The order here is the order of the phrases in the sentence. Each phrase ends
                    // in a comma except the last one, which already carries the full stop.
                    const std::pair<const char *, const char *> frases[] = {
                        {"FONINDUSO_DIFERENTE", " \"Identificador de Uso\" da Fonte de Recurso (IDUSO),"},
                        {"FONCODIGO_DIFERENTE", " \"Código\" da Fonte de Recurso,"},
                        {"FONGRUPO_DIFERENTE", " \"Grupo\" da Fonte de Recurso,"},
                        {"FONRO_DIFERENTE", " \"Detalhamento\" da Fonte de Recurso (FONRO),"},
                        {"VINGRUPO_DIFERENTE", " \"Grupo\" do Código de Aplicação,"},
                        {"VINCODIGO_DIFERENTE", " \"Código\" do Código de Aplicação."},
                    };
                    for (const auto &[campo, frase] : frases)
                        if (texto(ds, campo).trimmed() == QLatin1String("S"))
                            linha += QString::fromUtf8(frase);
                    // Closes the sentence when the last phrase did not apply. If only FONRO
                    // differs, the line ends in "(FONRO)," and the comma becomes a full stop; if
                    // VINCODIGO differs too, it already ends in one and is left alone.
                    if (linha.endsWith(QLatin1Char(',')))
                        linha[linha.size() - 1] = QLatin1Char('.');
                    r << linha;
                }
            }
            // The dataset outlives this report, so the filter must not stay behind for whoever
            // opens it next.
            ds.clearFilter();
            ds.close();
        }
    } catch (...) {
        // The connections are closed before the error goes on to the caller. The lines gathered so
        // far are lost with it: a report comes back whole or not at all.
        m_sessao.fechaConexoes();
        throw;
    }
    m_sessao.fechaConexoes();
    return r;
}
