/*
 * Prints the comparison of authorised and realised expense from the choices in Parametros.
 * Imprimir() checks the rights and dates, loads the layout and fits its heading, groups and
 * columns to the choices, and then has MontaConsulta() turn the filters into the main statement.
 * The rows are read by abreDados(), which adds the calculated columns and leaves everything sorted
 * in m_query2, the report's data source. In a print that reading runs inside the transaction of
 * abreComReserva(), where the entity's reservation flag is switched for its duration. The layout
 * has to be loaded before it is adjusted, and the statement built before it is read.
 */
#include "reports/dmConsolidacaoCategoria.h"

#include "reports/ImprimeRelatorio.h"
#include "reports/dmRelatorios.h"

#include "data/ClientDataSet.h"
#include "data/Contexto.h"
#include "data/Dm.h"
#include "data/Exception.h"
#include "data/FDQuery.h"
#include "data/Funcoes.h"
#include "data/Mensagem.h"
#include "data/IAguarde.h"
#include "pcasp/dmPCASP.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/dataset/DataSetQuery.h"
#include "platform/dataset/Record.h"
#include "printing/Formata.h"
#include "printing/FormatoLayout.h"
#include "relations/TabelasEntidade.h"
#include "session/PermissaoEntidades.h"
#include "session/PermissaoUser.h"

#include <QDate>
#include <QHash>
#include <QRegularExpression>
#include <QScopeGuard>

namespace {

// The select list of the main statement: (field, expression); the sums come after the
// grouped columns, and COMPFR_STN (grouped) closes the list. The registries' names that may
// run longer than the report's own text widths (the entity, programme, action, source and
// application-code names) and the joined application code are read as their columns hold
// them: a cast to a narrower text stops the whole statement on the first longer value.
struct Coluna
{
    // The name the expression gets in the statement. camposPersistentes() declares the same name,
    // and the layout's components and group breaks refer to it, so a rename has to reach stored
    // layouts too.
    const char *campo;
    // Kept as UTF-8 because some expressions carry accented literals; sqlPrincipal() decodes it
    // with fromUtf8().
    const char *expressao;
    // True for an aggregate: sqlPrincipal() leaves it out of the GROUP BY, and
    // camposPersistentes() declares it as a decimal with two places instead of a text.
    bool soma;
};
// In these expressions A is a row of DESPESA_NIVEL and DESDIS the ficha it belongs to. ORGAO and
// UNIDADE carry the codes above them, so that equal numbers under different parents stay apart:
// PODER "01" with ORGAO "02" gives "0102", while ORGAO1 keeps the bare "02". configuraGrupos()
// finds a level's description by adding NOME to its field, which is why the descriptions are named
// ORGAONOME, UNIDADENOME and so on. A column added here without a sum also splits the rows
// further, since it joins the GROUP BY.
const Coluna kColunas[] = {
    {"CLASSIFICACAO_ZOLVNOME",
     "CAST(CASE DESDIS.TIPO_ZOLV WHEN 'CR' THEN 'CRECHE' WHEN 'PE' THEN 'PRÉ ESCOLA' WHEN 'EF' THEN 'ENSINO FUNDAMENTAL' ELSE 'NÃO INFORMADO' END AS CHAR(18))",
     false},
    {"CLASSIFICACAO_ZOLV", "CAST(DESDIS.TIPO_ZOLV AS VARCHAR(2))", false},
    {"CLASSIFICACAO_MSCNOME",
     "CAST(CASE DESDIS.TIPO_MSC WHEN 'SD' THEN 'Pertence ao % de Imp. da Saúde' WHEN 'ED' THEN 'Pertence ao % de Imp. da Educação' ELSE 'NÃO INFORMADO' END AS CHAR(33))",
     false},
    {"CLASSIFICACAO_MSC", "CAST(DESDIS.TIPO_MSC AS VARCHAR(2))", false},
    {"ESFERANOME",
     "CAST(CASE DESDIS.ESFERA WHEN '10' THEN 'FISCAL' WHEN '20' THEN 'SEGURIDADE SOCIAL ' WHEN '30' THEN 'INVESTIMENTO' ELSE 'NÃO INFORMADO' END AS CHAR(17))",
     false},
    {"ESFERA", "CAST(DESDIS.ESFERA AS VARCHAR(2))", false},
    {"EMPRESA", "DESDIS.EMPRESA", false},
    {"EMPRESANOME", "TABEMPRESA.NOME", false},
    {"PODER", "CAST(DESDIS.PODER AS VARCHAR(2))", false},
    {"PODERNOME", "CAST(TABPODER.NOME AS VARCHAR(60))", false},
    {"ORGAO", "CAST(COALESCE(DESDIS.PODER, '') || COALESCE(DESDIS.ORGAO, '') AS VARCHAR(7))", false},
    {"ORGAO1", "CAST(DESDIS.ORGAO AS VARCHAR(3))", false},
    {"ORGAONOME", "CAST(TABORGAO.NOME AS VARCHAR(60))", false},
    {"UNIDADE",
     "CAST(COALESCE(DESDIS.PODER, '') || COALESCE(DESDIS.ORGAO, '') || COALESCE(DESDIS.UNIDADE, '') AS VARCHAR(7))",
     false},
    {"UNIDADE1", "CAST(DESDIS.UNIDADE AS VARCHAR(2))", false},
    {"UNIDADENOME", "CAST(TABUNIDADE.NOME AS VARCHAR(60))", false},
    {"FUNCAO", "CAST(DESDIS.FUNCAO AS VARCHAR(2))", false},
    {"FUNCAONOME", "CAST(TABFUNCAO.NOME AS VARCHAR(60))", false},
    {"SUBFUNCAO", "CAST(DESDIS.SUBFUNCAO AS VARCHAR(3))", false},
    {"SUBFUNCAONOME", "CAST(TABSUBFUNCAO.NOME AS VARCHAR(60))", false},
    {"PROGRAMA", "CAST(DESDIS.PROGRAMA AS VARCHAR(4))", false},
    {"PROGRAMANOME", "TABPROGRAMA.NOME", false},
    {"ACAO", "CAST(DESDIS.ACAO AS VARCHAR(4))", false},
    {"ACAONOME", "PA.NOME", false},
    {"PROJATIV", "CAST(DESDIS.PROJATIV AS VARCHAR(4))", false},
    {"PROJATIVNOME", "CAST(TABPROJATIV.NOME AS VARCHAR(60))", false},
    {"CATEC", "CAST(A.CATEC AS CHAR(13))", false},
    {"CATECNOME", "CAST(TABCATEC.NOME AS VARCHAR(60))", false},
    {"CATEC_STN", "CAST(A.CATEC_STN AS VARCHAR(13))", false},
    {"CATEC_STNNOME", "CAST('' AS VARCHAR(20))", false},
    {"CATECFICHA", "CAST(DESDIS.CATEC AS VARCHAR(12))", false},
    {"CATECFICHANOME", "CAST(CAT_FICHA.NOME AS VARCHAR(60))", false},
    {"CATEGORIA", "CAST(A.CATEGORIA AS CHAR(1))", false},
    {"CATEGORIANOME", "CAST(TABCATEGORIA.NOME AS VARCHAR(60))", false},
    {"GRUPO", "CAST(A.GRUPO AS CHAR(1))", false},
    {"GRUPONOME", "CAST(TABGRUPO.NOME AS VARCHAR(60))", false},
    {"MODALIDADE", "CAST(A.MODALIDADE AS CHAR(2))", false},
    {"MODALIDADENOME", "CAST(TABMODALIDADE.NOME AS VARCHAR(60))", false},
    {"ELEMENTO", "CAST(A.ELEMENTO AS CHAR(2))", false},
    {"ELEMENTONOME", "CAST(TABELEMENTO.NOME AS VARCHAR(60))", false},
    {"DESDOBRO", "CAST(A.DESDOBRO AS CHAR(2))", false},
    {"DESDOBRONOME", "CAST(TABCATEC.NOME AS VARCHAR(60))", false},
    {"FONINDUSO", "CAST(DESDIS.FONINDUSO AS INTEGER)", false},
    {"FONINDUSONOME", "FONINDUSO.DESCRICAO", false},
    {"FONGRUPO", "CAST(DESDIS.FONGRUPO AS VARCHAR(3))", false},
    {"FONGRUPONOME", "FONGRUPO.FONGRUPODESC", false},
    {"FONCODIGO", "CAST(DESDIS.FONCODIGO AS VARCHAR(4))", false},
    {"FONCODIGONOME", "FONCODIGO.FONCODIGODESC", false},
    {"CFPRO", "CAST(DESDIS.CFPRO AS VARCHAR(21))", false},
    {"CFPRONOME", "CAST(PA.NOME AS VARCHAR(120))", false},
    {"VINGRUPO", "CAST(A.VINGRUPO AS VARCHAR(3))", false},
    {"VINGRUPONOME", "CAST(VINGRUPO.VINGRUPONOME AS VARCHAR(255))", false},
    {"VINCODIGO", "CAST(A.VINCODIGO AS VARCHAR(6))", false},
    {"VINCODIGONOME", "CAST(VINCODIGO.VINCODIGONOME AS VARCHAR(255))", false},
    {"FICHA", "DESDIS.FICHA", false},
    {"FONRO", "DESDIS.FONRO", false},
    {"FONRONOME", "CAST(FR.DESCRICAO AS VARCHAR(255))", false},
    {"FONTE_STN", "CAST(FONTE_STN.FONTE_STN AS VARCHAR(10))", false},
    {"FONTE_STNNOME", "FONTE_STN.NOME", false},
    // Joined as they stand: a ficha with no group or no code has no joined code (null), and
    // its level prints none rather than a lone dot.
    {"VINCULO", "A.VINGRUPO || '.' || A.VINCODIGO", false},
    {"VINCULONOME", "VINCODIGO.VINCODIGONOME", false},
    {"DOTAC", "SUM(A.DOTAC)", true},
    {"ALTDO", "SUM(A.ALTDO)", true},
    {"EMPMES", "SUM(CAST(A.EMPMES AS NUMERIC(13,2)))", true},
    {"EMPATUAL", "SUM(CAST(A.EMPATUAL AS NUMERIC(13,2)))", true},
    {"LIQMES", "SUM(A.LIQMES)", true},
    {"LIQATUAL", "SUM(A.LIQATUAL)", true},
    {"PAGOMES", "SUM(A.PAGOMES)", true},
    {"PAGOATUAL", "SUM(A.PAGOATUAL)", true},
    {"RESERVA", "SUM(A.RESERVA)", true},
    {"RESERVA_EMP", "SUM(A.RESERVA_EMP)", true},
    {"RESERVA_SALDO", "SUM(A.RESERVA_SALDO)", true},
    {"COMPFR_STN", "CAST(COALESCE(A.COMPFR_STN, DESDIS.COMPFR_STN) AS INTEGER)", false},
};

// The two INNER joins drop a row that has no ficha or no entity; the LEFT joins keep the row and
// leave the names null, so a gap in a registry never removes an amount. Order matters where a join
// hangs on an earlier one: TABORGAO is reached through TABUNIDADE, TABPROJATIV through PA, and
// element, category, group and modality through TABCATEC. The marks %1 and %2 take the entity
// conditions that juncoes() supplies for the two tables joined by code instead of by key.
const char *const kJuncoes
    = " INNER JOIN DESDIS ON DESDIS.PK_DESDIS = A.FK_DESDIS"
      " INNER JOIN TABEMPRESA ON TABEMPRESA.DB=DESDIS.DB AND TABEMPRESA.EMPRESA = DESDIS.EMPRESA"
      " LEFT JOIN TABUNIDADE ON TABUNIDADE.PK_TABUNIDADE=DESDIS.FK_TABUNIDADE"
      " LEFT JOIN TABORGAO ON TABORGAO.PK_TABORGAO=TABUNIDADE.FK_TABORGAO"
      " LEFT JOIN TABPODER ON TABPODER.PK_TABPODER=TABORGAO.FK_TABPODER"
      " LEFT JOIN TABFUNCAO ON TABFUNCAO.PK_TABFUNCAO = DESDIS.FK_TABFUNCAO"
      " LEFT JOIN TABSUBFUNCAO ON TABSUBFUNCAO.PK_TABSUBFUNCAO = DESDIS.FK_TABSUBFUNCAO"
      " LEFT JOIN TABPROGRAMA ON TABPROGRAMA.PK_TABPROGRAMA = DESDIS.FK_TABPROGRAMA"
      " LEFT JOIN TABACAO PA ON PA.PK_TABACAO = DESDIS.FK_TABACAO"
      " LEFT JOIN TABPROJATIV ON TABPROJATIV.PK_TABPROJATIV = PA.FK_TABPROJATIV"
      " LEFT JOIN TABCATEC ON TABCATEC.CATEC = A.CATEC%1"
      " LEFT JOIN TABCATEC CAT_FICHA ON CAT_FICHA.PK_TABCATEC = DESDIS.FK_TABCATEC"
      " LEFT JOIN FONINDUSO ON FONINDUSO.PK_FONINDUSO = DESDIS.FK_FONINDUSO"
      " LEFT JOIN FONGRUPO ON FONGRUPO.PK_FONGRUPO = DESDIS.FK_FONGRUPO"
      " LEFT JOIN FONCODIGO ON FONCODIGO.PK_FONCODIGO = DESDIS.FK_FONCODIGO"
      " LEFT JOIN VINCODIGO ON VINCODIGO.VINGRUPO=A.VINGRUPO AND VINCODIGO.VINCODIGO=A.VINCODIGO%2"
      " LEFT JOIN VINGRUPO ON VINGRUPO.PK_VINGRUPO = VINCODIGO.FK_VINGRUPO"
      " LEFT JOIN TABELEMENTO ON TABELEMENTO.PK_TABELEMENTO = TABCATEC.FK_TABELEMENTO"
      " LEFT JOIN TABCATEGORIA ON TABCATEGORIA.PK_TABCATEGORIA =TABCATEC.FK_TABCATEGORIA"
      " LEFT JOIN TABGRUPO ON TABGRUPO.PK_TABGRUPO = TABCATEC.FK_TABGRUPO"
      " LEFT JOIN TABMODALIDADE ON TABMODALIDADE.PK_TABMODALIDADE = TABCATEC.FK_TABMODALIDADE"
      " LEFT JOIN FONRO FR ON FR.PK_FONRO = DESDIS.FK_FONRO"
      " LEFT JOIN FONTE_STN ON FONTE_STN.PK_FONTE_STN = DESDIS.FK_FONTE_STN";

// The joins of the main statement. A ficha's category and application code are the look-up
// rows it meets: its entity's row of the code, else the row without an entity number, else
// the lowest number's (relations::TabelasEntidade::daEntidade; the levels carry their
// ficha's entity).
QString juncoes()
{
    const QString vincodigo = QStringLiteral("VINCODIGO");
    const relations::TabelasEntidade e({relations::kDesdis, relations::kTabcatec, vincodigo});
    const QString a = QStringLiteral("A");
    // Both texts go in with one arg() call, which fills the marks in a single pass, so a "%"
    // inside an inserted condition is not taken for a mark. The first text belongs to the TABCATEC
    // join and the second to the VINCODIGO join.
    return QString::fromLatin1(kJuncoes).arg(
        e.daEntidade(relations::kDesdis, a, relations::kTabcatec, relations::kTabcatec, {QStringLiteral("CATEC")}),
        e.daEntidade(relations::kDesdis, a, vincodigo, vincodigo,
                     {QStringLiteral("VINGRUPO"), QStringLiteral("VINCODIGO")}));
}

// Printed in the TIT component when the screen's title is blank; a typed title replaces it as it
// stands.
const QString kTituloPadrao = QStringLiteral("COMPARATIVO DA DESPESA AUTORIZADA/REALIZADA");
const QString kNomeLayout = QStringLiteral("frmconsolidacaoDespesaCat1");

// The nine total columns: the field each sums and the prefix of its components.
struct Total
{
    const char *campo;
    const char *prefixo;
};
const Total kTotais[] = {{"DOTACATUAL", "pdotacao"},  {"EMPMES", "pempmes"},     {"EMPATUAL", "pempatual"},
                         {"LIQMES", "pliqmes"},       {"LIQATUAL", "pliqatual"}, {"PAGOMES", "ppagomes"},
                         {"PAGOATUAL", "ppagoatual"}, {"APAGAR", "papagar"},     {"SALDO", "pasaldo"}};

// Answers an invalid date for a text that is not day, month and four-digit year or is no day of
// the calendar, such as "31/02/2013". verificaDireitos() relies on that to refuse the text before
// MontaConsulta() binds the date.
QDate leData(const QString &texto) { return QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy")); }

// The main statement over DESPESA_NIVEL(:DTI, :DTF) with the conditions given (the WHERE
// clause and the entity filter): the select list, the joins and the GROUP BY of every
// column that is not a sum.
QString sqlPrincipal(const QString &condicoes)
{
    QStringList select;
    QStringList grupo;
    int n = 0;
    for (const Coluna &c : kColunas) {
        // The GROUP BY names the columns by their position in the select list, counted from 1, so
        // n has to advance on the sums as well. The sums stand at positions 62 to 72, and the list
        // therefore ends with "61, 73", where 73 is COMPFR_STN.
        ++n;
        select << QString::fromUtf8(c.expressao) + QLatin1Char(' ') + QLatin1String(c.campo);
        if (!c.soma)
            grupo << QString::number(n);
    }
    // The conditions are inserted as given, so the caller supplies the WHERE word itself. The :DTI
    // and :DTF of the procedure call must be bound along with the parameters of those conditions.
    return QStringLiteral("SELECT ") + select.join(QStringLiteral(", "))
           + QStringLiteral(" FROM DESPESA_NIVEL(:DTI, :DTF) A") + juncoes() + QLatin1Char(' ') + condicoes
           + QStringLiteral(" GROUP BY ") + grupo.join(QStringLiteral(", "));
}

// The fields query2 keeps after the statement's: the calculated and looked-up ones.
const char *const kCalculados[] = {"DOTACATUAL",
                                   "APAGAR",
                                   "SALDO",
                                   "PROCESSADO",
                                   "NPROCESSADO",
                                   "PERC_EMPATUAL_DOTAC",
                                   "ALTERACAOMAISMES",
                                   "ALTERACAOMENOSMES",
                                   "SALDOALTERACAOMES"};

// query2's fields before it is first opened (a stored layout that prints one of them is
// checked against this list when it loads): the statement's columns and the calculated ones.
QList<platform::FieldDef> camposPersistentes()
{
    QList<platform::FieldDef> defs;
    for (const Coluna &c : kColunas) {
        const QByteArray nome(c.campo);
        // Text is the starting assumption; the sums and the five integer columns replace this
        // definition below. A numeric column added to kColunas needs a place there, or its
        // declaration before the first reading will differ from what the query delivers.
        platform::FieldDef d(QString::fromLatin1(nome), platform::FieldType::String, 255);
        if (c.soma) {
            d = platform::FieldDef(QString::fromLatin1(nome), platform::FieldType::Decimal, 18);
            d.scale = 2;
        } else if (nome == "EMPRESA" || nome == "FICHA" || nome == "FONRO" || nome == "FONINDUSO"
                   || nome == "COMPFR_STN")
            d = platform::FieldDef(QString::fromLatin1(nome), platform::FieldType::Integer);
        defs << d;
    }
    // The calculated fields follow the statement's columns in the order of kCalculados, the same
    // layout that abreDados() gives the rows it reads.
    for (const char *c : kCalculados) {
        platform::FieldDef d(QString::fromLatin1(c), platform::FieldType::Decimal, 18);
        d.scale = 2;
        defs << d;
    }
    return defs;
}

// The fields of the set built by cargos(). Imprimir() hands that set to Cargos_Entidades() and
// gives it to the report as ppDBPipeline6, so these names are what a layout can print from that
// pipeline.
const char *const kCargos[]
    = {"NOME_AUTORIDADE",  "CARGO_AUTORIDADE", "NOME_CONTADOR", "CARGO_CONTADOR",   "NOME_TESOUREIRO",
       "CARGO_TESOUREIRO", "NOME_FINANCA",     "CARGO_FINANCA", "NOME_AUTORIZADOR", "CARGO_AUTORIZADOR",
       "NOME_ADMIN1",      "NOME_ADMIN2",      "NOME_ADMIN3",   "CPF_ADMIN1",       "CPF_ADMIN2",
       "CPF_ADMIN3",       "CARGO_ADMIN1",     "CARGO_ADMIN2",  "CARGO_ADMIN3"};

platform::Decimal dec(const QVariant &v) { return printing::paraDecimal(v); }

// Keeps the amount as a Decimal inside the QVariant, so no rounding through a floating-point
// number takes place.
QVariant var(const platform::Decimal &d) { return QVariant::fromValue(d); }

} // namespace

TdmConsolidacaoCategoria::TdmConsolidacaoCategoria(TContexto &ctx, TdmRelatorios *relatorios, QObject *parent)
    : QObject(parent)
    , m_ctx(ctx)
    , m_relatorios(relatorios)
{
    setObjectName(QStringLiteral("dmConsolidacaoCategoria"));
    // The report starts from the default layout, so it has one even when no TdmRelatorios was
    // given; with one, Imprimir() lets it load another layout into the same object.
    Relatorio.layout = printing::layoutPadrao(ArquivoLayout());
    Relatorio.layout.nome = QStringLiteral("Relatorio");
    // Gives the data set its field list without any row and closes it at once, before the report
    // is bound to it. A layout can then be checked against the fields although no statement has
    // run.
    m_query2.setData(camposPersistentes(), {});
    m_query2.close();
    Relatorio.defineDados(&m_query2);
}

// Builds the set on the first call and answers the same one afterwards. It is owned by this object
// through the Qt parent. Code that uses m_cargosCds directly has to come after a call to this
// method, as in Imprimir(), because the pointer is null until then.
TClientDataSet &TdmConsolidacaoCategoria::cargos()
{
    if (!m_cargosCds) {
        m_cargosCds = new TClientDataSet(nullptr, this);
        for (const char *c : kCargos)
            m_cargosCds->addField(QString::fromLatin1(c), platform::FieldType::String, 250);
    }
    return *m_cargosCds;
}

// Supplies the designer with the fields of a print without reading amounts. It overwrites the
// stored statement and its parameters, which a later print replaces again through MontaConsulta().
// The reservation flag is not touched here, since no row is expected.
void TdmConsolidacaoCategoria::AbreDadosDesenho()
{
    // The report's columns over January 2013 restricted to a ficha that does not exist:
    // every field, no row (the percentages and alterations have no row to read either).
    m_sqlPrincipal = sqlPrincipal(QStringLiteral("WHERE A.FICHA = -1 ")
                                  + m_ctx.filtroEmpresa(QStringLiteral("A"), QStringLiteral("AND")));
    m_parametrosPrincipal = {{QStringLiteral("DTI"), QDate(2013, 1, 1)}, {QStringLiteral("DTF"), QDate(2013, 1, 31)}};
    abreDados({});
    Relatorio.defineDados(&m_query2);
    TClientDataSet &c = cargos();
    // An active set is left as it is, so signatories already loaded by a print stay available to
    // the designer.
    if (!c.isActive())
        c.createDataSet();
    Relatorio.definePipeline(QStringLiteral("ppDBPipeline6"), &c);
    Tdm &dm = m_ctx.dm();
    if (!dm.qrCliente->isActive())
        dm.qrCliente->open();
    Relatorio.definePipeline(QStringLiteral("ppCliente"), dm.qrCliente);
}

// Closes the main rows only; the signatories and the client data opened for the design stay open.
void TdmConsolidacaoCategoria::FechaDadosDesenho() { m_query2.close(); }

TdmConsolidacaoCategoria::~TdmConsolidacaoCategoria() = default;

// The texts offered for the grouping levels. They are also the keys by which CampoAgrupamento()
// finds the field, accents and dots included, so a label changed here has to be changed there too;
// otherwise its level counts as not chosen.
const QStringList &TdmConsolidacaoCategoria::RotulosAgrupamento()
{
    static const QStringList rotulos = {QStringLiteral("Entidade"),
                                        QStringLiteral("Poder"),
                                        QStringLiteral("Orgão"),
                                        QStringLiteral("Unidade"),
                                        QStringLiteral("Função"),
                                        QStringLiteral("SubFunção"),
                                        QStringLiteral("Programa"),
                                        QStringLiteral("Proj.Atividade"),
                                        QStringLiteral("Func. Prog."),
                                        QStringLiteral("Ação"),
                                        QStringLiteral("Categoria"),
                                        QStringLiteral("Grupo"),
                                        QStringLiteral("Modalidade"),
                                        QStringLiteral("Elemento"),
                                        QStringLiteral("Desdobro"),
                                        QStringLiteral("Catec"),
                                        QStringLiteral("Fonte Iduso"),
                                        QStringLiteral("Fonte Grupo"),
                                        QStringLiteral("Fonte Codigo"),
                                        QStringLiteral("Fonte Detalh."),
                                        QStringLiteral("CA Grupo"),
                                        QStringLiteral("CA Codigo"),
                                        QStringLiteral("CA Gr e Cod"),
                                        QStringLiteral("Ficha"),
                                        QStringLiteral("Fonte STN"),
                                        QStringLiteral("Fonte STN Completa"),
                                        QStringLiteral("Tipo Orçamento"),
                                        QStringLiteral("Categoria STN"),
                                        QStringLiteral("Classificação ZOLV"),
                                        QStringLiteral("Classificação MSC")};
    return rotulos;
}

QString TdmConsolidacaoCategoria::CampoAgrupamento(const QString &rotulo)
{
    // Besides the offered labels, the table takes the spellings "Func.Prog.", "Class. ZOLV" and
    // "Class. MSC" and leads them to the same fields. A label it does not hold, the empty one
    // included, gives an empty field name, which Imprimir() reads as an unused level.
    static const QHash<QString, QString> campos = {
        {QStringLiteral("Entidade"), QStringLiteral("EMPRESA")},
        {QStringLiteral("Poder"), QStringLiteral("PODER")},
        {QStringLiteral("Orgão"), QStringLiteral("ORGAO")},
        {QStringLiteral("Unidade"), QStringLiteral("UNIDADE")},
        {QStringLiteral("Função"), QStringLiteral("FUNCAO")},
        {QStringLiteral("SubFunção"), QStringLiteral("SUBFUNCAO")},
        {QStringLiteral("Programa"), QStringLiteral("PROGRAMA")},
        {QStringLiteral("Proj.Atividade"), QStringLiteral("PROJATIV")},
        {QStringLiteral("Func. Prog."), QStringLiteral("CFPRO")},
        {QStringLiteral("Func.Prog."), QStringLiteral("CFPRO")},
        {QStringLiteral("Ação"), QStringLiteral("ACAO")},
        {QStringLiteral("Categoria"), QStringLiteral("CATEGORIA")},
        {QStringLiteral("Grupo"), QStringLiteral("GRUPO")},
        {QStringLiteral("Modalidade"), QStringLiteral("MODALIDADE")},
        {QStringLiteral("Elemento"), QStringLiteral("ELEMENTO")},
        {QStringLiteral("Desdobro"), QStringLiteral("DESDOBRO")},
        {QStringLiteral("Catec"), QStringLiteral("CATEC")},
        {QStringLiteral("Fonte Iduso"), QStringLiteral("FONINDUSO")},
        {QStringLiteral("Fonte Grupo"), QStringLiteral("FONGRUPO")},
        {QStringLiteral("Fonte Codigo"), QStringLiteral("FONCODIGO")},
        {QStringLiteral("Fonte Detalh."), QStringLiteral("FONRO")},
        {QStringLiteral("CA Grupo"), QStringLiteral("VINGRUPO")},
        {QStringLiteral("CA Codigo"), QStringLiteral("VINCODIGO")},
        {QStringLiteral("CA Gr e Cod"), QStringLiteral("VINCULO")},
        {QStringLiteral("Ficha"), QStringLiteral("FICHA")},
        {QStringLiteral("Fonte STN"), QStringLiteral("FONTE_STN")},
        {QStringLiteral("Fonte STN Completa"), QStringLiteral("COMPFR_STN")},
        {QStringLiteral("Tipo Orçamento"), QStringLiteral("ESFERA")},
        {QStringLiteral("Categoria STN"), QStringLiteral("CATEC_STN")},
        {QStringLiteral("Classificação ZOLV"), QStringLiteral("CLASSIFICACAO_ZOLV")},
        {QStringLiteral("Class. ZOLV"), QStringLiteral("CLASSIFICACAO_ZOLV")},
        {QStringLiteral("Classificação MSC"), QStringLiteral("CLASSIFICACAO_MSC")},
        {QStringLiteral("Class. MSC"), QStringLiteral("CLASSIFICACAO_MSC")},
    };
    return campos.value(rotulo);
}

QString TdmConsolidacaoCategoria::LimpaCodigo(const QString &texto)
{
    static const QRegularExpression re(QStringLiteral("([\\s\\.\\_\\-\\,\\/]*)"),
                                       QRegularExpression::CaseInsensitiveOption);
    // Removes blanks, dots, underscores, dashes, commas and slashes: "3.1.90" gives "3190", and an
    // edit mask with nothing typed, such as "_._.__", gives an empty text. montaFiltro() uses the
    // result to tell an empty mask from a real prefix.
    return QString(texto).remove(re).trimmed();
}

void TdmConsolidacaoCategoria::aviso(const QString &texto) { Mensagem(m_ctx.interacao(), texto, mtWarning); }

// Runs the checks in the order the user sees them: access to the entity, to the group, to all the
// entities, and then the dates. The first failure shows its notice and answers false, so at most
// one notice appears per attempt.
bool TdmConsolidacaoCategoria::verificaDireitos()
{
    Tdm &dm = m_ctx.dm();
    // The permission look-ups below take the raw connection, which therefore has to be open first.
    dm.Conexao.ensureConnected();
    platform::db::Connection &conexao = dm.Conexao.connection();
    const TParametros &p = Parametros;
    const QString empresa = p.editempresa.trimmed();
    const QString grupo = p.edgrupo.trimmed();
    // A blank entity code passes here because there is nothing to look up; montaFiltro() refuses
    // it later with its own notice.
    if (p.REntidade == 1 && !empresa.isEmpty()
        && !TPermissaoEntidades::entidadesPermitidas(m_ctx, conexao).contains(empresa)) {
        aviso(QStringLiteral("O Usuário não tem permissão de acesso à entidade ") + empresa + QStringLiteral("!"));
        return false;
    }
    if (p.REntidade == 2 && !grupo.isEmpty()
        && !TPermissaoEntidades::grupoEntPermitidas(m_ctx, conexao).contains(grupo)) {
        aviso(QStringLiteral("O Usuário não tem permissão de acesso a uma ou mais entidades do grupo ") + grupo
              + QStringLiteral("!"));
        return false;
    }
    // A group choice with no group typed restricts nothing, so it asks for the same right as the
    // report over all the entities.
    if ((p.REntidade == 0 || (p.REntidade == 2 && grupo.isEmpty()))
        && !TPermissaoEntidades::permissaoConsolidado(m_ctx, conexao)) {
        aviso(QStringLiteral("O Usuário não tem permissão de acesso a todas as unidades!"));
        return false;
    }
    // The blank test comes before the calendar test: a blank date would fail both, and this order
    // gives it the request to enter a date instead of the notice of an invalid one.
    if (DataVazia(p.datainicial)) {
        aviso(QStringLiteral("Entre com a data inicial"));
        return false;
    }
    if (DataVazia(p.datafinal)) {
        aviso(QStringLiteral("Entre com a data final"));
        return false;
    }
    // A date that is no day of the calendar would reach the database as a conversion error.
    if (!leData(p.datainicial).isValid()) {
        aviso(QStringLiteral("Data inicial inválida: ") + p.datainicial.trimmed());
        return false;
    }
    if (!leData(p.datafinal).isValid()) {
        aviso(QStringLiteral("Data final inválida: ") + p.datafinal.trimmed());
        return false;
    }
    return true;
}

// Fits the layout's groups to the chosen fields, where campos holds one field per level from the
// outermost inward. Groups 0 to 11 serve the levels and group 12 the ficha. A missing group, band
// or component throws; the levels handled before that point keep their settings, and Imprimir()
// shows the error and goes on.
void TdmConsolidacaoCategoria::configuraGrupos(const QStringList &campos)
{
    printing::Layout &l = Relatorio.layout;
    const auto exige = [&l](const QString &nome) -> printing::Componente & {
        printing::Componente *c = l.componente(nome);
        if (!c)
            throw data::Exception(QStringLiteral("O layout não tem o componente \"%1\".").arg(nome));
        return *c;
    };
    if (l.grupos.size() < 13)
        throw data::Exception(QStringLiteral("O layout tem %1 grupos; são necessários 13.").arg(l.grupos.size()));
    // Every group is first cleared and its heading hidden, so breaks stored in the loaded layout
    // do not survive for levels the user left unused.
    for (int g = 0; g < 13; ++g) {
        l.grupos[g].quebra.clear();
        if (printing::Banda *b = l.banda(printing::TipoBanda::CabecalhoGrupo, l.grupos.at(g).nome))
            b->visivel = false;
    }
    // Stops at the twelfth level, at the end of the list or at the first empty field, whichever
    // comes first; group 12 is never taken by a level.
    for (int n = 0; n < 12 && n < campos.size() && !campos.at(n).isEmpty(); ++n) {
        const QString &campo = campos.at(n);
        printing::Banda *b = l.banda(printing::TipoBanda::CabecalhoGrupo, l.grupos.at(n).nome);
        if (!b)
            throw data::Exception(QStringLiteral("O layout não tem o cabeçalho do grupo %1.").arg(n));
        b->visivel = true;
        l.grupos[n].quebra = campo;
        // The components are found by number: level 0 uses COD0, NOME0, DESC0 and Ret01, and level
        // 9 uses COD9, NOME9, DESC9 and Ret10. Only the Ret names count from 1 and are padded to
        // two digits.
        exige(QStringLiteral("COD%1").arg(n)).campo = campo;
        exige(QStringLiteral("NOME%1").arg(n)).campo = campo + QStringLiteral("NOME");
        exige(QStringLiteral("DESC%1").arg(n)).texto = Parametros.CboAgrupa.at(static_cast<std::size_t>(n));
        printing::Componente &ret = exige(QStringLiteral("Ret%1").arg(n + 1, 2, 10, QLatin1Char('0')));
        // Without the highlight the level's background turns white; with it, the colour stored in
        // the layout stays.
        if (!Parametros.chDestaque)
            ret.fundo = QStringLiteral("#FFFFFF");
    }
    // The ficha break is independent of the levels and is the innermost one. Imprimir() matches it
    // by adding FICHA as the last sort field.
    if (Parametros.chficha) {
        printing::Banda *b = l.banda(printing::TipoBanda::CabecalhoGrupo, l.grupos.at(12).nome);
        if (!b)
            throw data::Exception(QStringLiteral("O layout não tem o cabeçalho do grupo 12."));
        b->visivel = true;
        l.grupos[12].quebra = QStringLiteral("FICHA");
    }
}

// Chooses between two pairs of columns: the amount to pay and the balance, or the processed and
// unprocessed parts of what is still to pay. Components the layout lacks are skipped here, unlike
// in configuraGrupos(), where a missing one throws.
void TdmConsolidacaoCategoria::configuraColunas()
{
    printing::Layout &l = Relatorio.layout;
    const bool separa = Parametros.chprocessado;
    if (printing::Componente *c = l.componente(QStringLiteral("PPROCESSADO"))) {
        c->visivel = separa;
        if (separa)
            c->texto = QStringLiteral("PROC.");
    }
    if (printing::Componente *c = l.componente(QStringLiteral("PSALDO")))
        c->visivel = !separa;
    if (printing::Componente *c = l.componente(QStringLiteral("PNPPROCESSADO"))) {
        c->visivel = separa;
        if (separa)
            c->texto = QStringLiteral("NÃO PROC.");
    }
    // DefineCampoAPagar / DefineCampoSaldo: the totals the loaded layout has.
    for (int g = 0; g <= 13; ++g) {
        // The numbered totals change their field together with the column titles above, so both
        // have to follow the same flag. With 100 committed, 70 liquidated and 50 paid, APAGAR is
        // 50, while the separated columns show 20 as PROCESSADO and 30 as NPROCESSADO.
        if (printing::Componente *c = l.componente(QStringLiteral("papagar%1").arg(g)))
            c->campo = separa ? QStringLiteral("PROCESSADO") : QStringLiteral("APAGAR");
        if (printing::Componente *c = l.componente(QStringLiteral("pasaldo%1").arg(g)))
            c->campo = separa ? QStringLiteral("NPROCESSADO") : QStringLiteral("SALDO");
    }
}

// Writes the title, period, logo and entity data into the loaded layout, so it has to run after
// the layout is loaded. It also binds the logo and client pipelines, opening their data sets when
// needed.
void TdmConsolidacaoCategoria::preencheCabecalho(const QString &empresa)
{
    Tdm &dm = m_ctx.dm();
    printing::Layout &l = Relatorio.layout;
    const TParametros &p = Parametros;
    l.defineTexto(QStringLiteral("TIT"), p.EDIT1.trimmed().isEmpty() ? kTituloPadrao : p.EDIT1);
    l.defineTexto(QStringLiteral("PERI"),
                  QStringLiteral("DE ") + p.datainicial + QStringLiteral(" ATÉ ") + p.datafinal);
    bool mostraLogo = false;
    if (dm.qrLogo) {
        // An open logo set is read again, so that a logo or a MOSTRA setting changed since the
        // last print is taken into account.
        if (dm.qrLogo->isActive())
            dm.qrLogo->refresh();
        else
            dm.qrLogo->open();
        if (!dm.qrLogo->isEmpty()) {
            dm.qrLogo->first();
            // The image shows only when the first row holds "S" in MOSTRA. Without a logo set, a
            // row or that field, mostraLogo stays false and the image component is hidden.
            mostraLogo = dm.qrLogo->hasField(QStringLiteral("MOSTRA"))
                         && dm.qrLogo->value(QStringLiteral("MOSTRA")).toString().trimmed() == QLatin1String("S");
        }
        Relatorio.definePipeline(QStringLiteral("ppLogo"), dm.qrLogo);
    }
    if (printing::Componente *c = l.componente(QStringLiteral("ppDBImage1")))
        c->visivel = mostraLogo;
    // The heading asks for entity 0 unless the report is for a single entity. A blank or
    // non-numeric code gives 0 as well, since toInt() answers 0 for it.
    const int entidade = p.REntidade == 1 ? empresa.trimmed().toInt() : 0;
    l.defineTexto(QStringLiteral("NOME_ENTIDADE"), dm.Retorna_Entidade(QStringLiteral("NOME"), entidade));
    l.defineTexto(QStringLiteral("ENDERECO_ENTIDADE"), dm.Retorna_Entidade(QStringLiteral("ENDERECO"), entidade));
    l.defineTexto(QStringLiteral("CNPJ_ENTIDADE"), dm.Retorna_Entidade(QStringLiteral("CNPJ"), entidade));
    if (!dm.qrCliente->isActive())
        dm.qrCliente->open();
    Relatorio.definePipeline(QStringLiteral("ppCliente"), dm.qrCliente);
}

// Adds one condition to f for each filter in use and reports through the two flags. ok turns false
// after a notice has been shown, and f is then incomplete and must not be used. restricaoGrupo
// tells whether a group really restricted the entities, which decides about the group's label in
// the heading. The method also shows notices and runs the signature check, so calling it twice
// repeats them.
void TdmConsolidacaoCategoria::montaFiltro(relatorios::FiltroRelatorio &f, bool &restricaoGrupo, bool &ok)
{
    const TParametros &p = Parametros;
    ok = true;
    restricaoGrupo = false;
    // 1. The entity restriction.
    if (p.REntidade == 1) {
        if (p.editempresa.trimmed().isEmpty()) {
            aviso(QStringLiteral("Empresa deve ser informada!"));
            ok = false;
            return;
        }
        f.adiciona(QStringLiteral("DESDIS.EMPRESA = ") + f.valor(p.editempresa.trimmed().toInt()));
    }
    // The signatures notice comes before any notice about the group.
    m_ctx.dm().VerificaAssinatura(p.REntidade == 1 ? p.editempresa.trimmed() : QStringLiteral("0"));
    if (p.REntidade == 2 && !p.edgrupo.trimmed().isEmpty()) {
        const QString grupo = FiltroEmpresasGrupo(m_ctx, QStringLiteral("DESDIS."), p.edgrupo.trimmed());
        if (!grupo.isEmpty()) {
            f.adiciona(grupo);
            restricaoGrupo = true;
        } else {
            // The group yields no condition, so the report would cover all the entities. It goes
            // on that way only for a user with the consolidated right; restricaoGrupo stays false,
            // and the group's label is not printed.
            aviso(QStringLiteral("Nenhuma Empresa foi Encontrada Nesse Grupo(\"Consolidado\") !"));
            Tdm &dm = m_ctx.dm();
            if (!TPermissaoEntidades::permissaoConsolidado(m_ctx, dm.Conexao.connection())) {
                aviso(QStringLiteral("O Usuário não tem permissão de acesso a todas as unidades!"));
                ok = false;
                return;
            }
        }
    }
    // 2. The standard source categories.
    if (!p.clFiltroPadronizado.marcados.isEmpty() && m_ctx.dmPCASP && m_ctx.dmPCASP->PCASP_OBJ) {
        // The look-up takes a pointer to a list it may change, so it receives a copy and the
        // parameters stay as the screen left them.
        ListaCategorias lista = p.clFiltroPadronizado;
        const QString padrao = m_ctx.dmPCASP->PCASP_OBJ->FiltroFonteCategoria(QStringLiteral("DESDIS"), QString(),
                                                                              grSelecionados, &lista);
        if (!padrao.trimmed().isEmpty())
            f.adiciona(padrao);
    }
    // 3. The budget units the user may see.
    {
        QString unidades;
        // The call fills unidades, and its text counts as a condition only when the answer is
        // true.
        TPermissaoUser permissao{TPermissaoUsuarioUtils(m_ctx)};
        if (permissao.PermissaoUnidadeOrc(QStringLiteral("DESDIS.CODLO"), unidades, true))
            f.adiciona(unidades);
    }
    // 4 to 7. Local, functional programme and categories.
    if (!p.EDLOCAL.trimmed().isEmpty()) {
        // Trailing blanks are cut because comecaCom() turns each blank into a place that needs a
        // character: "01 02  " has to become "01_02%" and not "01_02__%". Leading and inner blanks
        // are kept, since they mark positions the user left open.
        QString local = p.EDLOCAL;
        while (local.endsWith(QLatin1Char(' ')))
            local.chop(1);
        f.comecaCom(QStringLiteral("DESDIS.CODLO"), local, true);
    }
    const auto codigoOuPrefixo
        = [&f](const TCodigosFiltro &codigos, const QString &prefixo, const QString &tabela, const QString &campo) {
              // A list of chosen codes wins over the typed prefix. The prefix counts only when
              // something besides mask characters was typed, but it is passed on with its
              // punctuation, because the column is compared in that form.
              if (!codigos.isEmpty()) {
                  const TFiltroCodigos::Condicao c = TFiltroCodigos::condicaoDe(tabela, campo, codigos, true);
                  f.adiciona(relatorios::CondicaoSql{c.texto, c.parametros});
              } else if (!LimpaCodigo(prefixo).isEmpty())
                  f.comecaCom(tabela + QLatin1Char('.') + campo, prefixo.trimmed(), true);
          };
    codigoOuPrefixo(p.FiltroFuncional, p.EDFUNCIONAL, QStringLiteral("DESDIS"), QStringLiteral("CFPRO"));
    codigoOuPrefixo(p.FiltroCatecEcon, p.EDCATEGORIA, QStringLiteral("A"), QStringLiteral("CATEC"));
    codigoOuPrefixo(p.FiltroCatecSTN, p.edtCategoriaSTN, QStringLiteral("A"), QStringLiteral("CATEC_STN"));
    // 8 to 18.
    if (!p.EDFONRO.trimmed().isEmpty())
        f.adiciona(QStringLiteral("DESDIS.FONRO = ") + f.valor(p.EDFONRO.trimmed()));
    // In SQL a comparison with null is not true, so this condition also leaves out rows without a
    // modality.
    if (p.ckIntra)
        f.adiciona(QStringLiteral("A.MODALIDADE <> '91'"));
    if (!p.ENS.isEmpty())
        f.adiciona(FiltroCheckList(p.ENS, QStringLiteral("DESDIS.TIPO")));
    if (p.ckCreche)
        f.adiciona(QStringLiteral("DESDIS.EDCRECHE = 'S'"));
    if (p.ckPreEscola)
        f.adiciona(QStringLiteral("DESDIS.EDPREESCOLA = 'S'"));
    // Both the position and the value are needed: position 0 stands for no choice, and a chosen
    // entry without a value adds no condition.
    if (p.CbClassZOLV > 0 && !p.CbClassZOLVValue.isEmpty())
        f.adiciona(QStringLiteral("DESDIS.TIPO_ZOLV = ") + f.valor(p.CbClassZOLVValue));
    if (p.CbClassMSC > 0 && !p.CbClassMSCValue.isEmpty())
        f.adiciona(QStringLiteral("DESDIS.TIPO_MSC = ") + f.valor(p.CbClassMSCValue));
    if (!p.EDVINGRUPO.trimmed().isEmpty())
        f.comecaCom(QStringLiteral("A.VINGRUPO"), p.EDVINGRUPO.trimmed());
    if (!p.EDVINCODIGO.trimmed().isEmpty())
        f.comecaCom(QStringLiteral("A.VINCODIGO"), p.EDVINCODIGO.trimmed());
    // A typed source replaces the check list of sources further down; the two are never combined.
    // The typed text is compared with the source on the expense row and, where that is null, with
    // the source of the ficha.
    const bool fonteDigitada = !TiraMascara(p.FiltroFonteSTN).trimmed().isEmpty();
    if (fonteDigitada)
        f.comecaCom(QStringLiteral("COALESCE(A.FONTE_STN, DESDIS.FONTE_STN)"), p.FiltroFonteSTN.trimmed());
    if (p.ckPessoal)
        f.adiciona(QStringLiteral(" A.CATEC NOT LIKE '3.1%' "));
    // 19 to 24: the check lists, by the items' codes.
    const auto codigos = [](const QStringList &itens) {
        QStringList c;
        for (const QString &i : itens)
            c << relatorios::codigoDoItem(i);
        return c;
    };
    // Items within one list are alternatives and are joined by OR, while the lists restrict each
    // other, because each one enters the filter as a separate condition. A list with nothing
    // checked adds none.
    f.algumIgual(QStringLiteral("DESDIS.FONINDUSO"), codigos(p.ckIduso));
    f.algumIgual(QStringLiteral("DESDIS.FONGRUPO"), codigos(p.ckGrupo));
    if (!fonteDigitada)
        f.algumComeca(QStringLiteral("DESDIS.FONTE_STN"), codigos(p.ckFonteRecurso));
    {
        QStringList complementos;
        // The complement's number is the first four characters of the item, so "1001-Name" gives
        // 1001. It is bound as an integer, not as text like the codes of the other lists.
        for (const QString &i : p.ckComplementoSTN)
            complementos << i.left(4);
        QStringList partes;
        for (const QString &c : complementos)
            partes << QStringLiteral("DESDIS.COMPFR_STN = ") + f.valor(c.toInt());
        if (!partes.isEmpty())
            f.adiciona(QLatin1Char('(') + partes.join(QStringLiteral(" OR ")) + QLatin1Char(')'));
    }
    f.algumIgual(QStringLiteral("DESDIS.FONCODIGO"), codigos(p.ckFonCodigo));
    // The checked application codes count only when neither the group nor the code was typed; one
    // typed field is enough to set the whole list aside.
    if (p.EDVINGRUPO.trimmed().isEmpty() && p.EDVINCODIGO.trimmed().isEmpty() && !p.ckVinculo.isEmpty()) {
        // "GRP.CODE-name": the group before the point, the code between it and the dash (a
        // code has up to four characters, so fixed places would cut "101.0002" to "000").
        QStringList partes;
        for (const QString &i : p.ckVinculo) {
            const QString codigo = relatorios::codigoDoItem(i);
            const qsizetype ponto = codigo.indexOf(QLatin1Char('.'));
            // "101.0002-Name" gives group "101" and code "0002". An item without a point is cut at
            // fixed places instead: "101 002" gives "101" and "002".
            const QString grupo = ponto < 0 ? i.mid(0, 3) : codigo.left(ponto);
            const QString vinculo = ponto < 0 ? i.mid(4, 3) : codigo.mid(ponto + 1);
            // Group and code are tested as a pair. Two separate lists would also accept the group
            // of one item with the code of another.
            partes << QStringLiteral("(A.VINGRUPO = ") + f.valor(grupo) + QStringLiteral(" AND A.VINCODIGO = ")
                          + f.valor(vinculo) + QLatin1Char(')');
        }
        f.adiciona(QLatin1Char('(') + partes.join(QStringLiteral(" OR ")) + QLatin1Char(')'));
    }
}

// Turns the parameters into the statement and the bound values that abreDados() reads. When
// montaFiltro() refuses, the answer is false and the statement and parameters of an earlier call
// stay in place, so the caller has to stop there.
bool TdmConsolidacaoCategoria::MontaConsulta()
{
    relatorios::FiltroRelatorio f;
    bool ok = true;
    montaFiltro(f, m_restricaoGrupo, ok);
    if (!ok)
        return false;
    m_filtroTexto = f.texto();
    m_filtroParametros = f.parametros();
    // The entity filter follows the conditions, so it opens with "where" only when there are none;
    // otherwise it continues them with AND.
    const QString entidade = m_ctx.filtroEmpresa(QStringLiteral("A"), m_filtroTexto.isEmpty() ? QStringLiteral("where")
                                                                                              : QStringLiteral("AND"));
    m_sqlPrincipal = sqlPrincipal(m_filtroTexto + QLatin1Char(' ') + entidade);
    m_parametrosPrincipal = m_filtroParametros;
    // The period joins the filter's values in one map. The names cannot collide, since
    // FiltroRelatorio gives out F followed by a number. The dates are expected to have passed
    // verificaDireitos() already.
    m_parametrosPrincipal.insert(QStringLiteral("DTI"), leData(Parametros.datainicial));
    m_parametrosPrincipal.insert(QStringLiteral("DTF"), leData(Parametros.datafinal));
    return true;
}

namespace {

// All the rows of sql on the connection, in its active transaction while one is (the
// print's: DESPESA_NIVEL must see the entity's flag switched there), else in one of its
// own; a dataset's own reading would run in a transaction apart.
void abreNaConexao(TFDConnection &conexao, platform::DataSet &ds, const QString &sql, const QVariantMap &parametros)
{
    auto q = conexao.query(sql);
    for (auto it = parametros.cbegin(); it != parametros.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.exec();
    // The definitions come from the result's columns and not from its rows, so an empty result
    // still has every field.
    QList<platform::FieldDef> defs;
    for (const platform::db::Column &c : q.columns())
        defs << platform::datasetimpl::fieldFromColumn(c);
    std::vector<QVector<QVariant>> linhas;
    while (q.next()) {
        QVector<QVariant> v(defs.size());
        for (int i = 0; i < defs.size(); ++i)
            v[i] = q.value(i);
        linhas.push_back(std::move(v));
    }
    q.close();
    // The rows are now held in memory and no longer depend on the query or its transaction, which
    // is what lets abreComReserva() roll back as soon as the reading ends.
    ds.setData(defs, std::move(linhas));
}

// The entity's reservation flag set to :RD where it holds another value (null read as the
// empty text); on a database of one entity the filter is empty and the condition stands alone.
QString sqlGravaReserva(const TContexto &ctx)
{
    const QString filtro = ctx.filtroEmpresa(QString(), QStringLiteral("where"));
    // The last condition skips a row that already holds the value: with "T" stored and "T" chosen
    // nothing is updated, and the print writes nothing to the shared row. COALESCE is needed
    // because a null flag would fail the comparison and never be set.
    return QStringLiteral("UPDATE CADCLI SET RD_DESPESANIVEL = :RD ") + filtro
           + (filtro.trimmed().isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND "))
           + QStringLiteral("COALESCE(RD_DESPESANIVEL,'') <> :RD");
}

} // namespace

// Reads the alterations and the main statement, calculates the extra columns and loads the result
// into m_query2, sorted by the fields in ordem. m_sqlPrincipal and m_parametrosPrincipal must be
// set beforehand, by MontaConsulta() or AbreDadosDesenho(). An empty ordem gives no sort fields,
// as in the design.
void TdmConsolidacaoCategoria::abreDados(const QStringList &ordem)
{
    Tdm &dm = m_ctx.dm();
    // The period comes from the main statement's own parameters, so the alterations and the
    // expense rows always cover the same days.
    const QVariant dti = m_parametrosPrincipal.value(QStringLiteral("DTI")),
                   dtf = m_parametrosPrincipal.value(QStringLiteral("DTF"));

    // Query_AltDot: the period's budget alterations per ficha, unfolding and application code,
    // of the entity's fichas only: the rows are matched by ficha number, which another
    // entity of the same database may use too; a change without an entity number is the
    // ficha's whose number has no ficha of its own entity.
    const QString desald = QStringLiteral("DESALD");
    const relations::TabelasEntidade entidades({relations::kDesdis, desald});
    platform::DataSet alt;
    // Increases and reductions are summed apart, and reductions are turned positive: changes of
    // 100, -30 and 20 give ALTERACAOMAISMES 120 and ALTERACAOMENOSMES 30.
    abreNaConexao(
        dm.Conexao, alt,
        QStringLiteral("SELECT A.FICHA, A.DESDOBRO, A.VINGRUPO, A.VINCODIGO,"
                       " COALESCE(SUM(CASE WHEN D.VALOR > 0 THEN D.VALOR ELSE 0 END), 0) AS ALTERACAOMAISMES,"
                       " COALESCE(SUM(CASE WHEN D.VALOR < 0 THEN -D.VALOR ELSE 0 END), 0) AS ALTERACAOMENOSMES"
                       " FROM DESDIS A INNER JOIN DESALD D ON D.FICHA = A.FICHA")
            + entidades.daEntidade(desald, QStringLiteral("D"), relations::kDesdis, QStringLiteral("A"),
                                   {QStringLiteral("FICHA")})
            + QStringLiteral(" WHERE A.EXTRA = 'N' AND D.DTLAN BETWEEN :DTI AND :DTF")
            + m_ctx.filtroEmpresa(QStringLiteral("A"), QStringLiteral("AND"))
            + QStringLiteral(" GROUP BY A.FICHA, A.DESDOBRO, A.VINGRUPO, A.VINCODIGO ORDER BY 1, 2, 3, 4"),
        {{QStringLiteral("DTI"), dti}, {QStringLiteral("DTF"), dtf}});
    const auto chave = [](const QVariant &ficha, const QVariant &desdobro, const QVariant &grupo,
                          const QVariant &codigo) -> QString {
        // The parts are joined with a control character, so that ficha 1 with "23" and ficha 12
        // with "3" do not form the same key. The texts are trimmed because fixed-width columns
        // arrive padded with blanks, and the same code could otherwise differ between the two
        // queries.
        return ficha.toString() + QChar(0x1f) + desdobro.toString().trimmed() + QChar(0x1f) + grupo.toString().trimmed()
               + QChar(0x1f) + codigo.toString().trimmed();
    };
    QHash<QString, std::pair<platform::Decimal, platform::Decimal>> alteracoes;
    for (alt.first(); !alt.eof(); alt.next())
        alteracoes.insert(chave(alt.value(0), alt.value(1), alt.value(2), alt.value(3)),
                          {dec(alt.value(4)), dec(alt.value(5))});
    alt.close();
    // Aguarde may be null, and the reading then runs without progress messages. The three advances
    // in this method match the three steps Imprimir() announces.
    if (Aguarde) {
        Aguarde->avanca();
        Aguarde->mensagem(QStringLiteral("Lendo a despesa do período..."));
    }

    platform::DataSet q;
    abreNaConexao(dm.Conexao, q, m_sqlPrincipal, m_parametrosPrincipal);
    if (Aguarde) {
        Aguarde->avanca();
        Aguarde->mensagem(QStringLiteral("Calculando os saldos e percentuais..."));
    }

    QList<platform::FieldDef> defs;
    for (int i = 0; i < q.fieldCount(); ++i)
        defs << q.fieldDef(i);
    // The position of the first calculated field. The offsets from base used below follow the
    // order of kCalculados, so base + 5 is PERC_EMPATUAL_DOTAC; inserting or moving a name there
    // means changing the offsets here.
    const int base = int(defs.size());
    for (const char *c : kCalculados) {
        platform::FieldDef d(QString::fromLatin1(c), platform::FieldType::Decimal);
        d.scale = 2;
        defs << d;
    }
    // The positions are looked up by name, so reordering kColunas does not disturb the
    // calculation; removing one of these columns would.
    const int iFicha = q.fieldIndex(QStringLiteral("FICHA")), iDesdobro = q.fieldIndex(QStringLiteral("DESDOBRO")),
              iVinGrupo = q.fieldIndex(QStringLiteral("VINGRUPO")),
              iVinCodigo = q.fieldIndex(QStringLiteral("VINCODIGO")), iDotac = q.fieldIndex(QStringLiteral("DOTAC")),
              iAltdo = q.fieldIndex(QStringLiteral("ALTDO")), iEmp = q.fieldIndex(QStringLiteral("EMPATUAL")),
              iLiq = q.fieldIndex(QStringLiteral("LIQATUAL")), iPago = q.fieldIndex(QStringLiteral("PAGOATUAL"));
    // CdsPercEmpAtual: per ficha, 100 times its committed amount up to the period end over
    // its current budget (a zero budget divides by 1), from the same rows and filter.
    QHash<int, std::pair<platform::Decimal, platform::Decimal>> porFicha;
    std::vector<QVector<QVariant>> linhas;
    linhas.reserve(static_cast<std::size_t>(q.recordCount()));
    for (int r = 0; r < q.recordCount(); ++r) {
        QVector<QVariant> v = q.recordAt(r).values();
        // The current budget is the initial one plus its alterations: 1000 with an ALTDO of -200
        // gives 800.
        const platform::Decimal dotacAtual = dec(v.at(iDotac)) + dec(v.at(iAltdo));
        const platform::Decimal emp = dec(v.at(iEmp)), liq = dec(v.at(iLiq)), pago = dec(v.at(iPago));
        // One ficha may appear in several rows, one for each combination of the grouped columns,
        // so its committed amount and budget are added up here for the percentage.
        auto &pf = porFicha[v.at(iFicha).toInt()];
        pf.first += emp;
        pf.second += dotacAtual;
        // The new places start out null. The alteration columns stay that way when the row has no
        // alteration in the period, while the others are filled for each row.
        v.resize(defs.size());
        v[base] = var(dotacAtual);
        // With a budget of 800, 100 committed, 70 liquidated and 50 paid, this line and the three
        // below give APAGAR 50, SALDO 700, PROCESSADO 20 and NPROCESSADO 30. The last two add up
        // to APAGAR.
        v[base + 1] = var(emp - pago);
        v[base + 2] = var(dotacAtual - emp);
        v[base + 3] = var(liq - pago);
        v[base + 4] = var((emp - pago) - (liq - pago));
        const auto a = alteracoes.constFind(chave(v.at(iFicha), v.at(iDesdobro), v.at(iVinGrupo), v.at(iVinCodigo)));
        if (a != alteracoes.cend()) {
            v[base + 6] = var(a->first);
            v[base + 7] = var(a->second);
            v[base + 8] = var(a->first - a->second);
        }
        linhas.push_back(std::move(v));
    }
    q.close();
    // A second pass is needed because a ficha's totals are complete only after all the rows have
    // been seen.
    for (auto &v : linhas) {
        const auto &pf = porFicha.value(v.at(iFicha).toInt());
        const platform::Decimal divisor = pf.second.isZero() ? platform::Decimal::fromInt(1) : pf.second;
        // Each row of the ficha gets the same percentage. Rows with 30 and 20 committed over
        // budgets of 100 and 50 give 50 * 100 / 150, stored as 33.33 in both.
        v[base + 5] = var((pf.first * 100).divided(divisor, 2, platform::Rounding::HalfUp));
    }
    m_query2.close();
    // The previous print's sort fields are dropped before the new rows go in, and the new ones are
    // set afterwards.
    m_query2.clearIndex();
    m_query2.setData(defs, std::move(linhas));
    // The report's groups break when a field's value changes from one row to the next, so rows of
    // the same group have to be adjacent. That is why ordem begins with the break fields from the
    // outermost level inward.
    m_query2.setIndexFieldNames(ordem.join(QLatin1Char(';')));
    m_query2.first();
    if (Aguarde)
        Aguarde->avanca();
}

QString TdmConsolidacaoCategoria::LeReserva()
{
    auto q = m_ctx.dm().Conexao.query(QStringLiteral("SELECT RD_DESPESANIVEL AS RD FROM CADCLI ")
                                      + m_ctx.filtroEmpresa(QString(), QStringLiteral("where")));
    q.exec();
    // Only the first character of the stored flag counts. A missing row, a null or a blank value
    // reads as "T", so the choice is on unless the entity has turned it off.
    const QString rd = q.next() && !q.isNull(0) ? q.value(0).toString().trimmed().left(1) : QString();
    return rd.isEmpty() ? QStringLiteral("T") : rd;
}

void TdmConsolidacaoCategoria::GravaReserva(const QString &valor)
{
    // Any error is swallowed and nothing is returned, so a caller that has to know whether the
    // value was stored must read it back with LeReserva().
    try {
        Tdm &dm = m_ctx.dm();
        dm.Conexao.execSQL(sqlGravaReserva(m_ctx), {{QStringLiteral("RD"), valor}});
    } catch (...) { }
}

// Runs abreDados() with the reservation choice in force. The answer is false only when another
// connection holds the entity's row, after a notice; any other database error goes on to the
// caller. In each case the guard ends the transaction.
bool TdmConsolidacaoCategoria::abreComReserva(const QStringList &ordem)
{
    // DESPESA_NIVEL reads the choice from the entity's CADCLI.RD_DESPESANIVEL, a row every
    // connection shares: it is switched inside the transaction that runs the query and the
    // switch is rolled back at its end, so no other connection ever sees it and a failure
    // or a crash leaves the stored value as it was. A print that needs the row while
    // another holds it switched waits for it within the lock time-out.
    Tdm &dm = m_ctx.dm();
    const QString filtro = m_ctx.filtroEmpresa(QString(), QStringLiteral("where"));
    // The transaction has to begin before the flag is touched, and the reading has to use this
    // same connection: the uncommitted switch is visible only inside it.
    dm.Conexao.startTransaction();
    // Set up right after the start, so that each way out, by return or by exception, rolls the
    // switch back. Errors of the rollback are held inside because the guard may run while another
    // exception is passing, and a second one would end the program.
    const auto desfaz = qScopeGuard([&dm] {
        try {
            dm.Conexao.rollback();
        } catch (...) { }
    });
    {
        auto q = dm.Conexao.query(QStringLiteral("SELECT RD_DESPESANIVEL AS RD FROM CADCLI ") + filtro);
        q.exec();
        // Keeps the stored flag as it was before the switch, reduced to its first character; empty
        // when there is no row or the value is null.
        PARAMRD = q.next() && !q.isNull(0) ? q.value(0).toString().left(1) : QString();
        q.close();
    }
    const QString escolha = Parametros.CKRESERVA ? QStringLiteral("T") : QStringLiteral("F");
    try {
        dm.Conexao.execSQL(sqlGravaReserva(m_ctx), {{QStringLiteral("RD"), escolha}});
    } catch (const platform::db::DbError &e) {
        // Only a lock conflict becomes a notice the user can act on by waiting. Other failures are
        // thrown again, since trying later would not settle them.
        if (!e.isLockConflict())
            throw;
        aviso(QStringLiteral("O relatório não foi emitido: a opção \"Cons. Emp. de Reserva\" da entidade "
                             "(CADCLI.RD_DESPESANIVEL) está em uso por outra impressão ou outro usuário. "
                             "Aguarde o término e imprima novamente."));
        return false;
    }
    // The rows have to be copied while the switch is in force. After the return the flag is back
    // to its stored value, and the report prints from memory without holding the row.
    abreDados(ordem);
    return true;
}

// Carries out the whole print and answers false when a check, the layout choice or a busy entity
// row stops it, while reading and output errors come out as exceptions. The layout is adjusted in
// place, so the steps after the load depend on their order.
bool TdmConsolidacaoCategoria::Imprimir()
{
    if (!verificaDireitos())
        return false;
    Tdm &dm = m_ctx.dm();
    TParametros &p = Parametros;
    // 2. Preparation.
    dm.Cargos_Entidades(p.editempresa.trimmed().isEmpty() ? QStringLiteral("0") : p.editempresa.trimmed(), p.datafinal,
                        QString(), platform::Decimal(0, 2), cargos());
    Relatorio.definePipeline(QStringLiteral("ppDBPipeline6"), m_cargosCds);
    // This has to come before the heading, group and column settings, which are written into the
    // loaded layout and would be lost if it were replaced later. An answer of false ends the print
    // without a further notice from here.
    if (m_relatorios && !m_relatorios->CarregarLayoutPadraoParaImprimir(this, kNomeLayout, Relatorio))
        return false;
    Relatorio.defineDados(&m_query2);
    preencheCabecalho(p.editempresa);
    QStringList campos;
    for (const QString &rotulo : p.CboAgrupa)
        campos << CampoAgrupamento(rotulo);
    // Only the first level is required. campos keeps an empty entry for each unused level, so the
    // positions still match those of CboAgrupa.
    if (campos.value(0).isEmpty()) {
        aviso(QStringLiteral("Pelo menos um agrupamento deve ser informado!"));
        return false;
    }
    // The sort takes every chosen field, even those after a gap, whereas the groups stop at the
    // gap. With "Orgão", an empty level and "Programa", the rows are sorted by ORGAO;PROGRAMA but
    // only ORGAO gets a heading.
    QStringList ordem;
    for (const QString &c : campos)
        if (!c.isEmpty())
            ordem << c;
    if (p.chficha)
        ordem << QStringLiteral("FICHA");
    // The walk of the levels stops at the first empty one.
    QStringList niveis;
    for (const QString &c : campos) {
        if (c.isEmpty())
            break;
        niveis << c;
    }
    // An altered layout may lack components the levels need. The error is shown with the advice to
    // restore the default layout, and the print continues with the groups set up so far.
    try {
        configuraGrupos(niveis);
    } catch (const std::exception &e) {
        Mensagem(m_ctx.interacao(),
                 QStringLiteral("Caso tenha alterado o layout restaure o layout padrão para que os novos recursos de "
                                "agrupamento, passem a funcionar. O seguinte erro ocorreu:")
                     + QString::fromUtf8(e.what()),
                 mtError);
    }
    // 3. The entity restriction and the filter, with their own checks.
    if (!MontaConsulta())
        return false;
    printing::Layout &l = Relatorio.layout;
    // The label of the consolidated report shows only when all the entities were chosen.
    if (printing::Componente *c = l.componente(QStringLiteral("LBLCONC")))
        c->visivel = p.REntidade == 0;
    if (printing::Componente *c = l.componente(QStringLiteral("ppLabel2"))) {
        // m_restricaoGrupo was set by MontaConsulta(), so this has to stay after it. A group that
        // restricted nothing gets no label.
        const bool grupo = p.REntidade == 2 && m_restricaoGrupo;
        c->visivel = grupo;
        c->texto = grupo ? p.LBLGRUPO : QString();
    }
    configuraColunas();

    // 5. Reading, with the reservation choice in force.
    try {
        {
            // Three steps: the alterations, the rows of the period, the calculated columns.
            const TAguardeAberto aguarde(Aguarde, QStringLiteral("Lendo as alterações orçamentárias do período..."), 3);
            // The waiting notice lives in this inner block and is gone before the report opens, so
            // it does not remain while the preview is on the screen.
            if (!abreComReserva(ordem))
                return false;
        }
        // Stands in when no report data module was given: a print to a file still works, the
        // preview returns at once and the printer refuses. It is declared outside the call because
        // the call takes it by reference.
        TTelasRelatorioAusentes semTelas;
        ImprimeRelatorio(m_relatorios ? m_relatorios->telas() : semTelas, Relatorio, ArquivoImpressao,
                         QStringLiteral("COMPARATIVO DA DESPESA AUT./REALIZ."), false, QString());
    } catch (...) {
        // The rows are released on failure as well as on success, and the exception goes on to the
        // caller.
        m_query2.close();
        throw;
    }
    m_query2.close();
    return true;
}

// Fills the lists of economic and STN categories found in the entity's expenses. Either pointer
// may be null when that list is not wanted. Without any row the answer is false and the caller's
// lists are left unchanged.
bool TdmConsolidacaoCategoria::_CarregaCatec(QStringList *CatecEco, QStringList *CatecSTN)
{
    Tdm &dm = m_ctx.dm();
    const QString f = m_ctx.filtroEmpresa(QStringLiteral("DESPES"), QStringLiteral("AND"));
    TFDQuery q(&dm.Conexao);
    // Each part of the union fills one column and leaves the others null, so one statement brings
    // separate lists. The casts give the null columns the same type across the parts, and UNION
    // drops repeated rows. The entity filter has to be added to each part, because a WHERE covers
    // only its own SELECT.
    q.setCommandText(
        QStringLiteral("SELECT DISTINCT DESPES.CATEC, CAST(NULL AS VARCHAR(50)) CATEC_STN,"
                       " CAST(NULL AS VARCHAR(50)) FONTE_STN FROM DESPES WHERE DESPES.CATEC IS NOT NULL ")
        + f
        + QStringLiteral(" UNION SELECT DISTINCT CAST(NULL AS VARCHAR(50)), DESPES.CATEC_STN,"
                         " CAST(NULL AS VARCHAR(50)) FROM DESPES WHERE DESPES.CATEC_STN IS NOT NULL ")
        + f
        + QStringLiteral(" UNION SELECT DISTINCT CAST(NULL AS VARCHAR(50)), CAST(NULL AS VARCHAR(50)),"
                         " DESDIS.FONTE_STN FROM DESPES INNER JOIN DESDIS ON DESDIS.PK_DESDIS = DESPES.FK_DESDIS"
                         " WHERE DESDIS.FONTE_STN IS NOT NULL ")
        + f);
    q.open();
    if (q.isEmpty())
        return false;
    QStringList eco{QStringLiteral("Todos")}, stn{QStringLiteral("Todos")};
    for (q.first(); !q.eof(); q.next()) {
        const QString c = q.value(0).toString().trimmed(), s = q.value(1).toString().trimmed();
        // A row carries a value in one column only: one with CATEC "3.1.90" and a null CATEC_STN
        // goes to the economic list and adds nothing to the other.
        if (!c.isEmpty())
            eco << c;
        if (!s.isEmpty())
            stn << s;
    }
    if (CatecEco)
        *CatecEco = eco;
    if (CatecSTN)
        *CatecSTN = stn;
    return true;
}
