// Expense sheets and lines of the return file up to 2020: four phases of sheet queries
// (own resources, FUNDEB, linked resources, salário-educação) over the period's expense
// levels fill the work document IMPORTAR_DESPESA_MERAX.XML in the data folder, one row per
// sheet and code (in the FUNDEB phase per source tag too); the sixth period adds the next
// exercise's initial allocation; then one line per row goes to the return file and the
// codes the list does not offer are listed in DEP_NAO_CSV_MERAX.XML and offered as a report.
#include "generation/dmGeradorBimestral.h"
#include "generation/ConsultasDespesa.h"
#include "generation/EntidadesDespesa.h"
#include "generation/QuadroGeracao.h"

#include "data/ClientDataSet.h"
#include "data/Configuracao.h"
#include "data/Contexto.h"
#include "data/Dm.h"
#include "data/Exception.h"
#include "data/Mensagem.h"
#include "platform/Decimal.h"
#include "platform/dataset/FieldValues.h"
#include "platform/dataset/KeyIndex.h"
#include "platform/db/Query.h"
#include "platform/db/SqlText.h"
#include "relations/ListaMerax.h"

#include <QDate>
#include <QFile>
#include <QScopeGuard>
#include <QSet>

#include <algorithm>
#include <memory>
#include <vector>

using generation::absoluto;
using generation::somaValor;
using generation::valorDecimal;
using platform::Decimal;
using platform::FieldDef;
using platform::FieldType;

// One sheet of a phase: the default sheet (may be empty), the kinds of teaching
// (TIPO_ZOLV, may be empty), the sub-function or a quoted list of them and the sheet name.
struct TdmGeradorBimestral::ChamadaPlanilha
{
    // Used only for fichas with a blank MERAX_ID. When it is empty too, planilhaDaLinha returns an
    // empty sheet and those fichas are left out.
    QString planilha;
    // Already a quoted, comma-separated list such as 'CR','PE','EF', because it is pasted as it
    // stands into an IN condition; empty means no condition on TIPO_ZOLV.
    QString tipos;
    QString subfuncao;
    // Tells condicoesChamada how to read subfuncao: false is one bare code that still has to be
    // quoted, true is a list whose items carry their own quotes.
    bool lista = false;
    QString nome;
};

// Key indexes over the rows of the work document, so that the row of a sheet and code is found
// without scanning the document. They are built from the rows loaded at that moment; a row
// appended later is found only after adiciona has registered it.
struct TdmGeradorBimestral::LinhasDespesa
{
    explicit LinhasDespesa(const TClientDataSet &doc, bool fundeb)
        : porCodigo(doc, QStringLiteral("PLANILHA;CODIGO"))
    {
        // Only the FUNDEB phase keeps one row per source tag, so only there is the third key part
        // indexed. In the other phases porTipo stays null and must not be dereferenced.
        if (fundeb)
            porTipo = std::make_unique<platform::KeyIndex>(doc, QStringLiteral("PLANILHA;CODIGO;TIPO"));
    }
    // The row just posted on doc.
    void adiciona(const TClientDataSet &doc)
    {
        // The key is read back from the current row, so call this straight after post, before the
        // cursor moves. The values must follow the order of the field names given to the
        // constructor.
        const QVariant planilha = doc.value(QStringLiteral("PLANILHA")), codigo = doc.value(QStringLiteral("CODIGO"));
        porCodigo.add(doc.bookmark(), QVariantList{planilha, codigo});
        if (porTipo)
            porTipo->add(doc.bookmark(), QVariantList{planilha, codigo, doc.value(QStringLiteral("TIPO"))});
    }
    platform::KeyIndex porCodigo;
    std::unique_ptr<platform::KeyIndex> porTipo;
};

namespace {

using Chamada = TdmGeradorBimestral::ChamadaPlanilha;

// The row of a key on doc made current; false when there is none.
bool vaiPara(TClientDataSet &doc, const platform::KeyIndex &indice, const QVariantList &chave)
{
    // When several rows share the key, as the FUNDEB tags of one sheet and code do in porCodigo,
    // this is the first of them. On a miss the cursor is not moved.
    const platform::RowId linha = indice.first(chave);
    return linha && doc.gotoBookmark(linha);
}

// None of these codes has a call of its own in the four tables. Amounts are accumulated, so a code
// placed both here and in a call of its own could be counted twice within a phase.
const QString kLista
    = QStringLiteral("'121','122','123','125','126','128','131','306','331','841','842','843','844','846'");
const QString kCR = QStringLiteral("'CR'");
const QString kPE = QStringLiteral("'PE'");
const QString kCrPeEf = QStringLiteral("'CR','PE','EF'");
// The same three kinds as kCrPeEf in another order; an IN condition selects the same fichas for
// both.
const QString kPeCrEf = QStringLiteral("'PE','CR','EF'");
const QString kNomeGrupoFaltas = QStringLiteral("DESPESAS PRÓPRIAS CUSTEADAS COM IMPOSTOS E TRANSFERÊNCIA");

// The codes are plain ASCII, so fromLatin1 is enough for them. The name comes as a QString because
// its accented letters would not survive that conversion.
Chamada uma(const char *subfuncao, const char *planilha, const QString &tipos, const QString &nome)
{
    return {QString::fromLatin1(planilha), tipos, QString::fromLatin1(subfuncao), false, nome};
}

// There is no default sheet here, so a ficha of these sub-functions counts only when its MERAX_ID
// leads to a sheet.
Chamada lista(const QString &nome) { return {QString(), QString(), kLista, true, nome}; }

// Built on first use and kept for the life of the program, so executaFase may hold a pointer to
// it. Sub-function 365 is split by kind of teaching into two calls with different default sheets;
// 366, 367 and 368 have none, so they depend on the ficha's MERAX_ID.
const std::vector<Chamada> &chamadasProprias()
{
    static const std::vector<Chamada> v = [] {
        const QString n = QStringLiteral("Despesas Próprias Custeadas Com Impostos e Transferências");
        const QString cr = n + QStringLiteral(" - Creche");
        const QString pe = n + QStringLiteral(" - Pré-Escola");
        return std::vector<Chamada>{uma("242", "664", {}, n), uma("243", "665", {}, n),   uma("271", "238", {}, n),
                                    uma("272", "239", {}, n), uma("273", "240", {}, n),   uma("274", "173", {}, n),
                                    uma("361", "7", {}, n),   uma("362", "189", {}, n),   uma("363", "298", {}, n),
                                    uma("364", "307", {}, n), uma("365", "712", kCR, cr), uma("365", "11", kPE, pe),
                                    uma("366", "", {}, n),    uma("367", "", kCrPeEf, n), uma("368", "", kCrPeEf, n),
                                    uma("392", "337", {}, n), uma("695", "608", {}, n),   uma("722", "338", {}, n),
                                    uma("812", "602", {}, n), uma("813", "609", {}, n),   lista(n)};
    }();
    return v;
}

// Only 361 and the two halves of 365 have a default sheet. The other calls take just the fichas
// whose MERAX_ID gives one.
const std::vector<Chamada> &chamadasFundeb()
{
    static const std::vector<Chamada> v = [] {
        const QString n = QStringLiteral("Despesas com o FUNDEB");
        return std::vector<Chamada>{uma("361", "32", {}, n),
                                    uma("365", "730", kCR, n + QStringLiteral(" - Creche")),
                                    uma("365", "359", kPE, n + QStringLiteral(" - Pré-Escola")),
                                    uma("366", "", {}, n),
                                    uma("367", "", kPeCrEf, n),
                                    uma("368", "", kPeCrEf, n),
                                    lista(n)};
    }();
    return v;
}

// The default sheets differ from phase to phase, which keeps the same sub-function and code in
// separate rows: 361 goes to sheet 7 with own resources, 32 with FUNDEB, 1176 here and 771 with
// salário-educação.
const std::vector<Chamada> &chamadasVinculadas()
{
    static const std::vector<Chamada> v = [] {
        const QString n = QStringLiteral("Despesas Custeadas c/ Recurso Vinculado ");
        return std::vector<Chamada>{
            uma("361", "1176", {}, n),
            uma("362", "1190", {}, n),
            uma("363", "1217", {}, n),
            uma("364", "1205", {}, n),
            uma("365", "1229", kCR, QStringLiteral("Despesas Custeadas c/ Recurso Vinculado - (Creche)")),
            uma("365", "1242", kPE, QStringLiteral("Despesas Custeadas c/ Recurso Vinculado - (Pré-Escola)")),
            uma("366", "", {}, n),
            uma("367", "", kPeCrEf, n),
            uma("368", "", kPeCrEf, n),
            lista(n)};
    }();
    return v;
}

// Goes with the source condition that the linked-resources phase negates, so the two phases do not
// share fichas.
const std::vector<Chamada> &chamadasSalario()
{
    static const std::vector<Chamada> v = [] {
        const QString n = QStringLiteral("Salario Educação");
        return std::vector<Chamada>{uma("361", "771", {}, n),
                                    uma("362", "784", {}, n),
                                    uma("363", "797", {}, n),
                                    uma("365", "808", kCR, QStringLiteral("Salario Educação - (Creche)")),
                                    uma("365", "820", kPE, QStringLiteral("Salario Educação - (Pré-Escola)")),
                                    uma("366", "", {}, n),
                                    uma("367", "", kPeCrEf, n),
                                    uma("368", "", kPeCrEf, n),
                                    lista(n)};
    }();
    return v;
}

// Field layout of the two work documents: the sheets (false) and the codes not found in the list
// (true). The order of the second matters, because escreveDespesas fills it by position with
// appendRecord.
QList<FieldDef> camposDespesa(bool faltas)
{
    const auto texto
        = [](const char *nome, int tamanho) { return FieldDef(QString::fromLatin1(nome), FieldType::String, tamanho); };
    QList<FieldDef> c{texto("PREFIXO", 2),   texto("EMPRESA", 3), texto("PLANILHA", 6),
                      texto("SUBFUNCAO", 3), texto("CODIGO", 20), texto("DESCRICAO", 80)};
    if (faltas)
        c << texto("GRUPO", 3) << texto("TIPO", 2) << texto("NOME_GRUPO", 80);
    else
        c << texto("NOME_PLANILHA", 120) << texto("TIPO", 2) << texto("FUNDEB_COPIA", 1);
    // Money is kept exact: two places.
    for (int i = 1; i <= 5; ++i) {
        // VALOR1 to VALOR4 take the updated allocation, committed, liquidated and paid amounts, in
        // the order of the query's columns 8 to 11; VALOR5 takes the next exercise's initial
        // allocation.
        FieldDef f(QStringLiteral("VALOR%1").arg(i), FieldType::Decimal);
        f.scale = 2;
        c << f;
    }
    return c;
}

void defineCampos(TClientDataSet &cds, const QList<FieldDef> &campos)
{
    // The same dataset objects serve run after run, so the index and fields of the previous run
    // are removed before the new ones are added.
    cds.close();
    cds.clearIndex();
    cds.clearFields();
    for (const FieldDef &f : campos)
        cds.addField(f);
    cds.createDataSet();
}

// The sheet of a query row: the field's when the ficha has one (empty when the catalogue
// has no such row), else the call's default.
QString planilhaDaLinha(const QVariant &meraxId, const QVariant &campo, const QString &padrao)
{
    // A ficha with a MERAX_ID never falls back to the call's default: if the outer join found no
    // catalogue row, the sheet is empty and the callers skip the row. For a call with default 11,
    // a blank MERAX_ID gives 11, while a MERAX_ID without a catalogue row gives nothing.
    if (!meraxId.isNull() && !meraxId.toString().trimmed().isEmpty())
        return campo.isNull() ? QString() : campo.toString().trimmed();
    return padrao;
}

// The codes of the list's selectable rows (CHAVE "#..."), sorted as plain text: the codes
// that begin with a text follow one another from the first code not less than it.
QStringList codigosSelecionaveis(const platform::DataSet &lista)
{
    QStringList codigos;
    const int cCodigo = lista.checkedFieldIndex(QStringLiteral("CODIGO"));
    const int cChave = lista.checkedFieldIndex(QStringLiteral("CHAVE"));
    for (int i = 0; i < lista.recordCount(); ++i) {
        const platform::Record r = lista.recordAt(i);
        const QVariant codigo = r.value(cCodigo), chave = r.value(cChave);
        if (!codigo.isNull() && !chave.isNull() && platform::fieldvalues::toText(chave).startsWith(QLatin1Char('#')))
            codigos << platform::fieldvalues::toText(codigo);
    }
    // algumComeca does a binary search, so the list must be in the same plain string order that
    // its lower_bound uses.
    std::sort(codigos.begin(), codigos.end());
    return codigos;
}

// Whether some code of the sorted list begins with the code (case-sensitive).
bool algumComeca(const QStringList &ordenados, const QString &codigo)
{
    // With the codes 3319004, 33190110400 and 3319013, searching 3319011 stops at 33190110400,
    // which begins with it: true. Searching 3319012 stops at 3319013, which does not: false.
    // Looking at one element is enough, because a code that begins with the text cannot sort
    // before it, nor after a code that is greater without beginning with it.
    const auto it = std::lower_bound(ordenados.begin(), ordenados.end(), codigo);
    return it != ordenados.end() && it->startsWith(codigo);
}

} // namespace

// Starts a run from empty documents. Both files are deleted and then saved again with their fields
// and no rows, because the phases and escreveDespesas load them from disk and need them to exist
// even when no expense is found.
void TdmGeradorBimestral::CRIA_CDS_DESPESA()
{
    for (const QString &nome : {kDespesa, kDespesaNao}) {
        const QString arquivo = caminhoDocumento(nome);
        // A file that cannot be deleted stops the run here, before any phase could add its amounts
        // to rows left from an earlier run.
        if (QFile::exists(arquivo) && !QFile::remove(arquivo))
            throw data::Exception(QStringLiteral("Não foi possível apagar o arquivo de trabalho \"") + arquivo
                                  + QStringLiteral("\"."));
    }
    defineCampos(*cdsDespesa, camposDespesa(false));
    cdsDespesa->saveToFile(caminhoDocumento(kDespesa));
    defineCampos(*cdsDespesaNao, camposDespesa(true));
    cdsDespesaNao->saveToFile(caminhoDocumento(kDespesaNao));
}

namespace {

// The source condition of a phase.
QString fonteDaFase(const EstadoGeracao &g, int fase)
{
    // The numbers are the values of Fase, passed as int. The filter texts are pasted as they
    // stand, so each must hold as a single condition after AND or NOT; the OR of the two FUNDEB
    // sources gets its own parentheses because condicoesChamada puts AND in front of it.
    switch (fase) {
    case 1: return g.FILTRO_PROPRIO;
    case 2:
        return QStringLiteral("(") + g.FILTRO_FUNDEB_FO + QStringLiteral(" OR ") + g.FILTRO_FUNDEB_FM
               + QStringLiteral(")");
    case 3:
        // Linked resources are defined by exclusion: whatever satisfies none of the own, FUNDEB
        // and salário-educação filters. A change to one of those filters therefore also changes
        // which fichas this phase reads.
        return QStringLiteral("NOT ") + g.FILTRO_PROPRIO + QStringLiteral(" AND NOT ") + g.FILTRO_FUNDEB_FO
               + QStringLiteral(" AND NOT ") + g.FILTRO_FUNDEB_FM + QStringLiteral(" AND NOT ") + g.FILTRO_SALARIO_EDU;
    default: return g.FILTRO_SALARIO_EDU;
    }
}

// The conditions of a sheet call after the function: sub-function, kinds of teaching,
// entity (bound as :EMPRESA) and the source condition. The sub-functions and kinds are the
// tables' own constants.
QString condicoesChamada(const QString &fonte, const Chamada &c, bool comEntidade)
{
    // The call for 365 with kind PE gives: AND (D.SUBFUNCAO = '365') AND (D.TIPO_ZOLV IN ('PE')),
    // then the entity if asked for, then the source. The text starts with AND, so it has to follow
    // a WHERE that already holds a condition, as the one from origem does.
    QString s = c.lista ? QStringLiteral("AND (D.SUBFUNCAO IN (") + c.subfuncao + QStringLiteral(")) ")
                        : QStringLiteral("AND (D.SUBFUNCAO = ") + platform::db::quoteLiteral(c.subfuncao)
                              + QStringLiteral(") ");
    if (!c.tipos.isEmpty())
        s += QStringLiteral("AND (D.TIPO_ZOLV IN (") + c.tipos + QStringLiteral(")) ");
    if (comEntidade)
        s += QStringLiteral("AND (D.EMPRESA = :EMPRESA) ");
    return s + QStringLiteral("AND ") + fonte + QLatin1Char(' ');
}

// The fichas D with their levels A: over the levels read once, the join reads the fichas
// first and looks each one's levels up by its index (an outer join is never reordered, so
// the plan stays whatever the statistics say); the join on C.CATEC = A.CATEC drops the
// fichas without levels, as the inner join over DESPESA_NIVEL does. Each ficha meets the
// levels and the category of its own entity only (entidades: of the database queried).
QString origem(bool periodo, const relations::TabelasEntidade &entidades)
{
    // With the levels loaded, they come from DESPESA_NIVEL_PERIODO and the text has no date
    // parameters; otherwise the procedure DESPESA_NIVEL is called with :DATAINI and :DATAFIM. The
    // aliases D, A, C and M are used by the select lists and conditions added around this text.
    return (periodo ? QStringLiteral(" FROM DESDIS AS D LEFT JOIN DESPESA_NIVEL_PERIODO AS A ON A.FICHA = D.FICHA")
                    : QStringLiteral(
                        " FROM DESPESA_NIVEL(:DATAINI, :DATAFIM) AS A INNER JOIN DESDIS AS D on D.FICHA = A.FICHA"))
           + generation::nivelDaEntidade(entidades, QStringLiteral("A"), QStringLiteral("D"))
           + QStringLiteral(" INNER JOIN TABCATEC AS C on C.CATEC = A.CATEC")
           + generation::categoriaDaEntidade(entidades, QStringLiteral("C"), QStringLiteral("D"))
           + QStringLiteral(" LEFT JOIN MERAX_TIPO M ON M.MERAX_ID = D.MERAX_ID "
                            "WHERE (D.EXTRA = 'N') AND (D.FUNCAO = '12') ");
}
// Fichas of one sub-function and code come in ficha order, so a run always meets them
// (and tags the next exercise's allocation) in the same order.
const QString kFim = QStringLiteral("GROUP BY 1, 2, 3, 4, 5, 6, 7, 8 ORDER BY D.SUBFUNCAO, C.CONTA_MERAX, D.FICHA ");

// Binds the period (the current exercise's dates, on the next exercise's database too)
// and the entity.
void vincula(platform::db::Query &q, const EstadoGeracao &g, const QString &empresa)
{
    // The date parameters exist only in the form that calls DESPESA_NIVEL. Over the loaded levels
    // there is nothing to bind, hence the test.
    if (q.hasParam(QStringLiteral("DATAINI"))) {
        q.setParam(QStringLiteral("DATAINI"), QDate::fromString(g.DTI, QStringLiteral("dd/MM/yyyy")));
        q.setParam(QStringLiteral("DATAFIM"), QDate::fromString(g.DTF, QStringLiteral("dd/MM/yyyy")));
    }
    // An empty entity means that condicoesChamada was asked for no :EMPRESA condition, so the two
    // decisions must stay in step. GERA_CSV_DESPESA has already refused a text that is not a
    // number, which toInt would turn into 0.
    if (!empresa.isEmpty())
        q.setParam(QStringLiteral("EMPRESA"), empresa.toInt());
}

} // namespace

bool TdmGeradorBimestral::nivelCarregado(TFDConnection &conexao, const QString &chave) const
{
    // The levels count as loaded only when the stored key equals the one for this connection and
    // the present dates. An empty key, or one made for another period, sends the query back to the
    // DESPESA_NIVEL procedure instead of to levels of the wrong period.
    return !chave.isEmpty() && chave == generation::chaveNivelPeriodo(conexao, m_estado.DTI, m_estado.DTF);
}

// Text of one sheet query. Callers read the result by position: 2 sub-function, 3 name, 4
// MERAX_ID, 5 sheet, 6 source or type, 7 code, 8 to 11 the amounts. The first eight columns are
// also what GROUP BY 1 to 8 in kFim refers to, so a column added or moved needs changes in both
// places.
QString TdmGeradorBimestral::sqlPlanilha(Fase fase, const ChamadaPlanilha &chamada, bool comEntidade,
                                         bool periodo) const
{
    const int f = int(fase);
    // The own-resource and FUNDEB phases select FONTE_STN in column 6, the others TIPO;
    // MONTA_DESPESA uses that column only for the FUNDEB tag.
    return QStringLiteral("SELECT D.FICHA, D.CATEC, D.SUBFUNCAO, C.NOME, D.MERAX_ID, M.CAMPO_PLANILHA, ")
           + (f <= 2 ? QStringLiteral("D.FONTE_STN") : QStringLiteral("D.TIPO"))
           + QStringLiteral(", C.CONTA_MERAX as CODIGO, (SUM(A.DOTAC) + SUM(A.ALTDO)) AS DOT_ATUAL, "
                            "SUM(A.EMPATUAL) AS EMPENHADO, SUM(A.LIQATUAL) AS LIQUIDADO, SUM(A.PAGOATUAL) AS PAGO")
           + origem(periodo, m_entidadesPrincipal) + condicoesChamada(fonteDaFase(m_estado, f), chamada, comEntidade)
           + kFim;
}

// Runs one sheet call and adds its rows to the work document. The query is first read completely
// into memory; then the document is loaded, each row is added to the row with the same key or
// appended, and the document is saved for the next call, so amounts accumulate across calls and
// phases.
void TdmGeradorBimestral::MONTA_DESPESA(Fase fase, const ChamadaPlanilha &chamada)
{
    const QString empresa = entidadeDaTela();
    const bool fundeb = fase == Fase::Fundeb;
    Tdm &d = m_ctx.dm();
    // The entity flag and the binding in vincula both follow from empresa being filled in, so
    // :EMPRESA is in the text exactly when it is bound.
    auto q
        = d.Conexao.query(sqlPlanilha(fase, chamada, !empresa.isEmpty(), nivelCarregado(d.Conexao, m_nivelPrincipal)));
    vincula(q, m_estado, empresa);
    q.exec();
    struct Linha
    {
        QString subfuncao, nome, planilha, tag, codigo;
        Decimal valores[4];
    };
    std::vector<Linha> linhas;
    while (q.next()) {
        Linha l;
        l.planilha = planilhaDaLinha(q.value(4), q.value(5), chamada.planilha);
        if (l.planilha.isEmpty())
            continue; // no sheet: the row changes nothing
        l.subfuncao = q.asString(2);
        l.nome = q.asString(3);
        // The tag is part of the row's key in this phase, so one code paid from two tags gives two
        // rows. In the other phases it stays empty and is stored as an empty TIPO.
        if (fundeb)
            l.tag = tagFundeb(q.isNull(6) ? QString() : q.asString(6).trimmed());
        l.codigo = q.isNull(7) ? QString() : q.asString(7);
        for (int i = 0; i < 4; ++i)
            l.valores[i] = valorDecimal(q.value(8 + i));
        linhas.push_back(l);
    }
    q.close();

    TClientDataSet &doc = *cdsDespesa;
    if (!linhas.empty()) {
        doc.loadFromFile(caminhoDocumento(kDespesa));
        // Built after the load, so that the bookmarks they hold belong to the rows now in the
        // document.
        LinhasDespesa indices(doc, fundeb);
        // The next exercise's allocation of a code is added once per call: it sums every
        // next-exercise ficha of the code under the call's conditions, so a code that comes
        // back under another sub-function of a list must not add it again.
        QSet<QString> comSeguinte;
        for (const Linha &l : linhas) {
            // indicePeriodo counts from zero, so 5 is the sixth period. This step comes before the
            // lookup below for two reasons: it moves the document's cursor, and it may itself
            // append the row that the lookup must then find.
            if (indicePeriodo() == 5 && !comSeguinte.contains(l.codigo)) {
                comSeguinte.insert(l.codigo);
                MONTA_DESPESA_SEGUINTE(fase, chamada, l.codigo, l.planilha, l.tag, indices);
            }
            const bool achou = fundeb ? vaiPara(doc, *indices.porTipo, {l.planilha, l.codigo, l.tag})
                                      : vaiPara(doc, indices.porCodigo, {l.planilha, l.codigo});
            // Amounts of the same key are summed: two fichas of one code with 1000.00 and 500.00
            // committed leave 1500.00 in VALOR2. The descriptive fields stay as the row's first
            // ficha set them, so in a list call a code met under 122 and then 123 on the same
            // sheet can end as one row with sub-function 122.
            if (achou) {
                doc.edit();
                for (int i = 0; i < 4; ++i) {
                    const QString campo = QStringLiteral("VALOR%1").arg(i + 1);
                    doc.setValue(campo, somaValor(doc.value(campo), l.valores[i]));
                }
            } else {
                doc.append();
                doc.setValue(QStringLiteral("PREFIXO"), m_estado.PREFIXO);
                doc.setValue(QStringLiteral("EMPRESA"), QStringLiteral("1"));
                doc.setValue(QStringLiteral("PLANILHA"), l.planilha);
                doc.setValue(QStringLiteral("SUBFUNCAO"), l.subfuncao);
                doc.setValue(QStringLiteral("CODIGO"), l.codigo);
                // Cut to the 80 characters that camposDespesa gives DESCRICAO.
                doc.setValue(QStringLiteral("DESCRICAO"), l.nome.left(80));
                doc.setValue(QStringLiteral("NOME_PLANILHA"), chamada.nome);
                doc.setValue(QStringLiteral("TIPO"), l.tag);
                for (int i = 0; i < 4; ++i)
                    doc.setValue(QStringLiteral("VALOR%1").arg(i + 1), QVariant::fromValue(l.valores[i]));
            }
            doc.post();
            // Only a new row is registered; an edited one keeps its key and is already in the
            // indexes.
            if (!achou)
                indices.adiciona(doc);
        }
        doc.saveToFile(caminhoDocumento(kDespesa));
    }
    if (fundeb) {
        // Runs after the save above because it loads the document again from disk when it has a
        // copy to add; rows not yet saved would be lost. It does not save by itself, which is why
        // the save follows.
        COPIA_FUNDEB_FM(chamada);
        doc.saveToFile(caminhoDocumento(kDespesa));
    }
}

// Adds the next exercise's initial allocation of one code to VALOR5. It repeats the call's
// conditions on the next exercise's connection, but stores the amounts under the sheet the caller
// found for the current exercise. The row is looked up by sheet and code without the tag, so in
// the FUNDEB phase the whole allocation goes to one row; the tag is written only when a row has to
// be appended.
void TdmGeradorBimestral::MONTA_DESPESA_SEGUINTE(Fase fase, const ChamadaPlanilha &chamada, const QString &codigo,
                                                 const QString &planilha, const QString &tag, LinhasDespesa &linhas)
{
    const QString empresa = entidadeDaTela();
    Tdm &d = m_ctx.dm();
    // Only DOTAC is summed here, without the ALTDO that the current exercise's query adds. The
    // select list keeps eight grouping columns so that kFim still fits, which puts the amount at
    // position 8.
    auto q = d.ConexaoSeg.query(
        QStringLiteral("SELECT D.FICHA, D.CATEC, D.SUBFUNCAO, C.NOME, D.MERAX_ID, M.CAMPO_PLANILHA, D.TIPO, "
                       "C.CONTA_MERAX as CODIGO, (SUM(A.DOTAC)) AS DOT_ATUAL")
        + origem(nivelCarregado(d.ConexaoSeg, m_nivelSeguinte), m_entidadesSeguinte)
        + QStringLiteral("AND (C.CONTA_MERAX = :CODIGO) ")
        + condicoesChamada(fonteDaFase(m_estado, int(fase)), chamada, !empresa.isEmpty()) + kFim);
    vincula(q, m_estado, empresa);
    q.setParam(QStringLiteral("CODIGO"), codigo);
    q.exec();
    TClientDataSet &doc = *cdsDespesa;
    while (q.next()) {
        const Decimal dotacao = valorDecimal(q.value(8));
        if (vaiPara(doc, linhas.porCodigo, {planilha, codigo})) {
            doc.edit();
            doc.setValue(QStringLiteral("VALOR5"), somaValor(doc.value(QStringLiteral("VALOR5")), dotacao));
            doc.post();
        } else {
            // VALOR1 to VALOR4 are left unset. The caller finds this row next, by the same sheet,
            // code and tag, and adds the current amounts to it.
            doc.append();
            doc.setValue(QStringLiteral("PREFIXO"), m_estado.PREFIXO);
            doc.setValue(QStringLiteral("NOME_PLANILHA"), chamada.nome);
            doc.setValue(QStringLiteral("TIPO"), tag);
            doc.setValue(QStringLiteral("EMPRESA"), QStringLiteral("1"));
            doc.setValue(QStringLiteral("PLANILHA"), planilha);
            doc.setValue(QStringLiteral("SUBFUNCAO"), q.asString(2));
            doc.setValue(QStringLiteral("CODIGO"), codigo);
            doc.setValue(QStringLiteral("DESCRICAO"), q.asString(3).left(80));
            doc.setValue(QStringLiteral("VALOR5"), QVariant::fromValue(dotacao));
            doc.post();
            // Without this, the next ficha of the same code would append a second row, and so
            // would the caller's own lookup.
            linhas.adiciona(doc);
        }
    }
    q.close();
}

// Gives a counterpart to FUNDEB codes that the call finds with the FO source but not with FM: a
// row tagged FM, marked FUNDEB_COPIA = S, with its first four amounts at zero. It first collects
// the codes of the FM fichas, then goes through the FO fichas and appends what is missing.
void TdmGeradorBimestral::COPIA_FUNDEB_FM(const ChamadaPlanilha &chamada)
{
    const QString empresa = entidadeDaTela();
    Tdm &d = m_ctx.dm();
    // Sub-function, kinds of teaching and entity of the call, with one FUNDEB source.
    const bool periodo = nivelCarregado(d.Conexao, m_nivelPrincipal);
    // No amounts are selected, so the GROUP BY of kFim only removes repeated rows. The two queries
    // differ in nothing but the source filter, which makes their codes comparable.
    const auto consulta = [&](const QString &fonte) -> QString {
        return QStringLiteral("SELECT D.FICHA, D.CATEC, D.SUBFUNCAO, C.NOME, D.MERAX_ID, M.CAMPO_PLANILHA, "
                              "D.TIPO_ZOLV, C.CONTA_MERAX as CODIGO")
               + origem(periodo, m_entidadesPrincipal) + condicoesChamada(fonte, chamada, !empresa.isEmpty()) + kFim;
    };
    auto fm = d.Conexao.query(consulta(m_estado.FILTRO_FUNDEB_FM));
    vincula(fm, m_estado, empresa);
    fm.exec();
    QSet<QString> codigosFM;
    // A null code is stored as an empty text, and read the same way from the FO query, so the two
    // compare as equal.
    while (fm.next())
        codigosFM.insert(fm.isNull(7) ? QString() : fm.asString(7));
    fm.close();

    auto fo = d.Conexao.query(consulta(m_estado.FILTRO_FUNDEB_FO));
    vincula(fo, m_estado, empresa);
    fo.exec();
    TClientDataSet &doc = *cdsDespesa;
    // The copies already made, by code and sheet (one FO code never gets a second copy).
    std::unique_ptr<platform::KeyIndex> copias;
    const QString camposCopia = QStringLiteral("CODIGO;TIPO;FUNDEB_COPIA;PLANILHA");
    while (fo.next()) {
        const QString codigo = fo.isNull(7) ? QString() : fo.asString(7);
        // Codes with these four beginnings, and the one code compared whole, get no FM row:
        // 33390300000 is skipped by its beginning and 33190110400 by equality, while 33190110100
        // goes on.
        if (codigo.startsWith(QLatin1String("333")) || codigo.startsWith(QLatin1String("332"))
            || codigo.startsWith(QLatin1String("344")) || codigo.startsWith(QLatin1String("345"))
            || codigo == QLatin1String("33190110400"))
            continue;
        const QString planilha = planilhaDaLinha(fo.value(4), fo.value(5), chamada.planilha);
        if (planilha.isEmpty() || codigosFM.contains(codigo))
            continue;
        // The document is loaded and indexed only when the first candidate turns up; a call
        // without candidates leaves it untouched. Loading again later in the loop would drop the
        // copies appended so far, which are not saved until the caller does it.
        if (!copias) {
            doc.loadFromFile(caminhoDocumento(kDespesa));
            copias = std::make_unique<platform::KeyIndex>(doc, camposCopia);
        }
        // Compared with the sheet the copy is stored under (the default sheet when the
        // ficha has no field), so one FO code never gets a second copy.
        const QVariantList chave{codigo, QStringLiteral("FM"), QStringLiteral("S"), planilha};
        if (copias->first(chave))
            continue;
        doc.append();
        doc.setValue(QStringLiteral("CODIGO"), codigo);
        doc.setValue(QStringLiteral("TIPO"), QStringLiteral("FM"));
        doc.setValue(QStringLiteral("PREFIXO"), m_estado.PREFIXO);
        doc.setValue(QStringLiteral("EMPRESA"), QStringLiteral("1"));
        doc.setValue(QStringLiteral("PLANILHA"), planilha);
        doc.setValue(QStringLiteral("SUBFUNCAO"), fo.asString(2));
        doc.setValue(QStringLiteral("DESCRICAO"), fo.asString(3).left(80));
        doc.setValue(QStringLiteral("NOME_PLANILHA"), QString());
        doc.setValue(QStringLiteral("FUNDEB_COPIA"), QStringLiteral("S"));
        for (int i = 1; i <= 4; ++i)
            doc.setValue(QStringLiteral("VALOR%1").arg(i), QVariant::fromValue(Decimal(0, 2)));
        doc.post();
        // Registers the copy so that another FO ficha with the same code and sheet is skipped,
        // since the index does not see appended rows by itself.
        copias->add(doc.bookmark(), chave);
    }
    fo.close();
}

// Runs the calls of one phase in the order of its table and moves the part gauge once per call, 21
// times for own resources and 7 for FUNDEB, then the overall gauge once.
void TdmGeradorBimestral::executaFase(Fase fase)
{
    const QString ano = m_estado.ANO;
    const std::vector<ChamadaPlanilha> *chamadas = nullptr;
    QString legenda;
    switch (fase) {
    case Fase::Propria:
        chamadas = &chamadasProprias();
        legenda = QStringLiteral("Despesas Próprias Custeadas C/ Impostos e Transferências - Exercício ") + ano;
        break;
    case Fase::Fundeb:
        chamadas = &chamadasFundeb();
        // The FUNDEB caption names two years: for ANO 2019 it reads 2019 / 2020.
        legenda
            = QStringLiteral("FUNDEB - Exercício ") + ano + QStringLiteral(" / ") + QString::number(ano.toInt() + 1);
        break;
    case Fase::Vinculada:
        chamadas = &chamadasVinculadas();
        legenda = QStringLiteral("Despesas Custeadas C/ Recurso Vinculado - Exercício ") + ano;
        break;
    case Fase::Salario:
        chamadas = &chamadasSalario();
        legenda = QStringLiteral("Salário Educação - Exercício ") + ano;
        break;
    }
    ATUALIZA_STATUS(legenda, QStringLiteral("2"));
    m_estado.I = 0;
    AJUSTA_GAUGE(tela.Gparte, 0, int(chamadas->size()), false);
    // Set before the first call and cleared after the last, so it holds for the FUNDEB calls and
    // for no other phase.
    m_estado.PARTE_FUNDEB = fase == Fase::Fundeb;
    for (const ChamadaPlanilha &c : *chamadas) {
        if (fase == Fase::Vinculada)
            MONTA_DESPESA_VINCULADA(c);
        else if (fase == Fase::Salario)
            MONTA_DESPESA_SALARIO(c);
        else
            MONTA_DESPESA(fase, c);
        AJUSTA_GAUGE(tela.Gparte, -99, -99, true);
    }
    m_estado.PARTE_FUNDEB = false;
    m_estado.I = cdsDespesa->recordCount();
    AJUSTA_GAUGE(tela.Gtodos, -99, -99, true);
    ATUALIZA_STATUS(QString(), QStringLiteral("1"));
}

// Entry point of the expense part; does nothing unless chDespesas is marked. The order is fixed:
// empty work documents, code list, levels of the period, the four phases, and finally the writing,
// which needs both the list and the filled document.
void TdmGeradorBimestral::GERA_CSV_DESPESA()
{
    if (!MARCADO(m_verbos, tela.chDespesas))
        return;
    if (m_estado.PREFIXO.isEmpty())
        m_estado.PREFIXO = QStringLiteral("V");
    const QString empresa = entidadeDaTela();
    if (!empresa.isEmpty()) {
        // Checked once here, before any file is touched, because vincula converts the text without
        // looking for errors.
        bool ok = false;
        empresa.toInt(&ok);
        if (!ok)
            throw data::Exception(QStringLiteral("Código de entidade inválido: \"") + empresa
                                  + QStringLiteral("\". Informe o número da entidade ou deixe o campo vazio."));
    }

    // 1.
    CRIA_CDS_DESPESA();

    // 2. The expense code list.
    const QString pasta = RetornaCaminho(m_ctx, QStringLiteral("TD"));
    // Without the list the codes could not be checked, so the run ends with a warning and writes
    // no line. The work documents have already been emptied by then.
    if (TListaMerax::localiza(pasta, m_estado.ARQUIVO_MERAX_DESPESA).isEmpty()) {
        Mensagem(m_ctx.interacao(), TListaMerax::mensagemAusenteGerador(), mtWarning);
        return;
    }
    m_listaDespesa->carrega(pasta, m_estado.ARQUIVO_MERAX_DESPESA, LayoutListaMerax::Ate2020);

    // 3. The four phases, over the period's levels read once on each connection they read
    // (the next exercise's in the sixth period), dropped when they end, whatever happens.
    Tdm &d = m_ctx.dm();
    // Installed before the levels are loaded, so a failure while loading the next exercise's still
    // drops those of the current one. It runs on every way out of the function from here, thus
    // after escreveDespesas too.
    const auto limpeza = qScopeGuard([this, &d] {
        for (auto [chave, conexao] :
             {std::pair{&m_nivelPrincipal, &d.Conexao}, std::pair{&m_nivelSeguinte, &d.ConexaoSeg}}) {
            // An empty key means nothing is loaded on that connection, as for the next exercise's
            // outside the sixth period.
            if (chave->isEmpty())
                continue;
            // Cleared before the drop, so that even if the drop fails nivelCarregado no longer
            // reports the levels as present. The error is swallowed because this runs in a
            // destructor, where a throw could end the program.
            chave->clear();
            try {
                generation::descartaNivelPeriodo(*conexao);
            } catch (...) { }
        }
    });
    // Read separately for each database, because origem builds its entity joins from them and the
    // two databases need not agree. This has to come before the first sheet query is put together.
    m_entidadesPrincipal = generation::entidadesDespesa(d.Conexao);
    m_nivelPrincipal = generation::carregaNivelPeriodo(d.Conexao, m_estado.DTI, m_estado.DTF, &m_ctx.interacao());
    if (indicePeriodo() == 5) {
        m_entidadesSeguinte = generation::entidadesDespesa(d.ConexaoSeg);
        m_nivelSeguinte = generation::carregaNivelPeriodo(d.ConexaoSeg, m_estado.DTI, m_estado.DTF, &m_ctx.interacao());
    }
    // The rows appended in the phases copy PREFIXO from here, and escreveDespesas later writes it
    // out from the rows.
    m_estado.PREFIXO = QStringLiteral("V");
    for (Fase fase : {Fase::Propria, Fase::Fundeb, Fase::Vinculada, Fase::Salario})
        executaFase(fase);

    // 4. Writing (lines and misses).
    escreveDespesas();
}

// Writes one line per row of the work document and collects the codes the list does not offer. A
// code that is not offered still gets its line in the return file; the second document only tells
// the user what to enter by hand.
void TdmGeradorBimestral::escreveDespesas()
{
    // The run's own expense list (loaded by GERA_CSV_DESPESA).
    platform::DataSet &listaDespesa = m_listaDespesa->dados();
    // 1.
    m_estado.I = 0;
    ATUALIZA_STATUS(QStringLiteral("Gerando o Arquivo CVS da Despesa"), QStringLiteral("2"));
    m_estado.STATUS_TXT = QStringLiteral("1");
    AJUSTA_GAUGE(tela.Gparte, 0, -99, false);

    // 2.
    TClientDataSet &doc = *cdsDespesa;
    TClientDataSet &nao = *cdsDespesaNao;
    doc.loadFromFile(caminhoDocumento(kDespesa));
    // Sets the order of the lines in the return file: by sheet, then sub-function, code and FUNDEB
    // tag, not by the phase that created the row.
    doc.setIndexFieldNames(QStringLiteral("PLANILHA;SUBFUNCAO;CODIGO;TIPO"));
    nao.loadFromFile(caminhoDocumento(kDespesaNao));

    // 3.
    if (doc.isEmpty()) {
        m_estado.STATUS_TXT = QStringLiteral("3");
    } else {
        // The open return file is required only when there is something to write; with an empty
        // document the status becomes 3 and no error is raised.
        if (!m_estado.F)
            throw ErroArquivoRetorno(QStringLiteral("O arquivo de retorno não está aberto."));
        AJUSTA_GAUGE(tela.Gparte, -99, doc.recordCount(), false);
        // Prepared once before the loop, so each row costs a binary search and not a pass over the
        // whole list.
        const QStringList selecionaveis = codigosSelecionaveis(listaDespesa);
        for (doc.first(); !doc.eof(); doc.next()) {
            const QString codigo = doc.value(QStringLiteral("CODIGO")).toString();
            QList<Decimal> valores;
            for (int i = 1; i <= 5; ++i)
                valores << valorDecimal(doc.value(QStringLiteral("VALOR%1").arg(i)));
            // A selectable row of the list (CHAVE "#...") whose code begins with this one;
            // an empty code begins every listed code yet names none of them.
            const bool achado = !codigo.isEmpty() && algumComeca(selecionaveis, codigo);
            // The values go by position into the layout of camposDespesa(true). GRUPO, the
            // seventh, repeats the sub-function, and TIPO stays null. The amounts are stored here
            // as summed, before absoluto is applied for the return file.
            if (!achado)
                nao.appendRecord({doc.value(QStringLiteral("PREFIXO")), doc.value(QStringLiteral("EMPRESA")),
                                  doc.value(QStringLiteral("PLANILHA")), doc.value(QStringLiteral("SUBFUNCAO")), codigo,
                                  doc.value(QStringLiteral("DESCRICAO")), doc.value(QStringLiteral("SUBFUNCAO")),
                                  QVariant(), kNomeGrupoFaltas, QVariant::fromValue(valores[0]),
                                  QVariant::fromValue(valores[1]), QVariant::fromValue(valores[2]),
                                  QVariant::fromValue(valores[3]), QVariant::fromValue(valores[4])});
            QList<Decimal> absolutos;
            for (const Decimal &v : valores)
                absolutos << absoluto(v);
            m_estado.F->escreveLinha(doc.value(QStringLiteral("PREFIXO")).toString(),
                                     doc.value(QStringLiteral("EMPRESA")).toString(),
                                     doc.value(QStringLiteral("PLANILHA")).toString(), codigo,
                                     doc.value(QStringLiteral("DESCRICAO")).toString(), absolutos);
            ++m_estado.I;
            AJUSTA_GAUGE(tela.Gparte, -99, -99, true);
        }
    }

    // 4.
    nao.saveToFile(caminhoDocumento(kDespesaNao));
    AJUSTA_GAUGE(tela.Gtodos, -99, -99, true);
    ATUALIZA_STATUS(QString(), m_estado.STATUS_TXT);

    // 5.
    cdsDespLog->close();
    cdsDespLog->clearIndex();
    // The report works on its own copy with its own index, which leaves cdsDespesaNao as it was
    // saved. The copy is made before the question, so it is filled even if the user declines the
    // report.
    cdsDespLog->copyFrom(nao);
    cdsDespLog->setIndexFieldNames(QStringLiteral("PLANILHA;SUBFUNCAO;CODIGO"));
    if (cdsDespLog->isEmpty())
        return;
    if (MensagemPadrao(m_ctx.interacao(),
                       QStringLiteral("Existem Despesas Que Não Serão Importadas Automáticamente!\rEssas Despesas "
                                      "Terão Que Ser Cadastradas Manualmente!\r\rDeseja Visualizar o Relatório Com "
                                      "Essas Despesas e Seus Respectivos Valores?"),
                       mtConfirmation, platform::ui::kYesNo, platform::ui::Button::Yes)
        != platform::ui::Button::Yes)
        return;
    const QString ano = m_estado.ANO;
    cdsDespLog->first();
    // Five years for the five amounts: with ANO 2019, four times 2019 and then 2020, since VALOR5
    // holds the next exercise's allocation.
    IMPRIME(QStringLiteral("Lista das Despesas que Não Foram Importadas para o MERAX"), *cdsDespLog,
            {ano, ano, ano, ano, QString::number(ano.toInt() + 1)});
}

// Returns the texts of the sheet queries of all four phases, 47 in total, without running them. It
// loads the entities and the period's levels first because sqlPlanilha depends on both, and it
// leaves them set on g.
QStringList consultasGruposDespesa(TdmGeradorBimestral &g)
{
    using Fase = TdmGeradorBimestral::Fase;
    TFDConnection &conexao = g.m_ctx.dm().Conexao;
    g.m_entidadesPrincipal = generation::entidadesDespesa(conexao);
    g.m_nivelPrincipal = generation::carregaNivelPeriodo(conexao, g.m_estado.DTI, g.m_estado.DTF);
    QStringList consultas;
    const std::pair<Fase, const std::vector<Chamada> *> fases[] = {{Fase::Propria, &chamadasProprias()},
                                                                   {Fase::Fundeb, &chamadasFundeb()},
                                                                   {Fase::Vinculada, &chamadasVinculadas()},
                                                                   {Fase::Salario, &chamadasSalario()}};
    // Built without the entity condition, so no :EMPRESA remains to be bound. The dates remain as
    // parameters only if the levels do not count as loaded.
    for (const auto &[fase, chamadas] : fases)
        for (const Chamada &c : *chamadas)
            consultas << g.sqlPlanilha(fase, c, false, g.nivelCarregado(conexao, g.m_nivelPrincipal));
    return consultas;
}
