// The expense comparison report over the hand-worked 2023 exercise: totals per level and
// for the whole report read back from the PDF, the scopes, the ficha level, the split of
// the payable column, the refusals, the reservation choice per connection and a stored
// default layout.
#include "ComparativoDespesaFixture.h"
#include "AmbienteTeste.h"
#include "CaixasPdf.h"
#include "LarguraPlanilha.h"

#include "printing/Formata.h"
#include "printing/FormatoLayout.h"
#include "data/IAguarde.h"

#include <QElapsedTimer>
#include <QFile>

#include <functional>

using namespace Qt::Literals::StringLiterals;

using comparativo::Ambiente;
using platform::ui::Button;

namespace {

QString imprime(Ambiente &a, TdmConsolidacaoCategoria &m)
{
    QFile::remove(a.pdf());
    EXPECT_TRUE(m.Imprimir());
    return textoDoPdf(a.pdf());
}

const QStringList kFuncaoSub = {QStringLiteral("Função"), QStringLiteral("SubFunção")};

} // namespace

TEST(ComparativoDespesa, ConsolidatedTotalsPerLevelAndFichas)
{
    Ambiente a;
    ScriptedUi ui(a.ctx);
    auto m = a.modulo(kFuncaoSub);
    const QString t = imprime(a, *m);
    EXPECT_TRUE(t.contains(QStringLiteral("COMPARATIVO DA DESPESA AUTORIZADA/REALIZADA"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("DE 01/06/2023 ATÉ 30/06/2023")));
    EXPECT_TRUE(t.contains(QStringLiteral("CONSOLIDADO")));
    // Function 12 (fichas 1 and 2), function 01 (ficha 3), their subfunctions and fichas.
    EXPECT_TRUE(t.contains(
        QStringLiteral("Função 12 EDUCACAO 1.600,00 100,00 900,00 0,00 600,00 150,00 450,00 450,00 700,00")));
    EXPECT_TRUE(t.contains(QStringLiteral(
        "SubFunção 361 ENSINO FUNDAMENTAL 1.200,00 100,00 700,00 0,00 400,00 0,00 300,00 400,00 500,00")));
    EXPECT_TRUE(t.contains(
        QStringLiteral("SubFunção 365 EDUCACAO INFANTIL 400,00 0,00 200,00 0,00 200,00 150,00 150,00 50,00 200,00")));
    EXPECT_TRUE(
        t.contains(QStringLiteral("Função 01 LEGISLATIVA 300,00 0,00 120,00 0,00 120,00 0,00 120,00 0,00 180,00")));
    EXPECT_TRUE(t.contains(
        QStringLiteral("FICHA 1 3.3.90.30.00 1.200,00 100,00 700,00 0,00 400,00 0,00 300,00 400,00 500,00")));
    EXPECT_TRUE(
        t.contains(QStringLiteral("FICHA 3 3.3.90.39.00 300,00 0,00 120,00 0,00 120,00 0,00 120,00 0,00 180,00")));
    EXPECT_TRUE(t.contains(QStringLiteral("TOTAL 1.900,00 100,00 1.020,00 0,00 720,00 150,00 570,00 450,00 880,00")));
    EXPECT_TRUE(t.contains(QStringLiteral("A PAGAR")));
    EXPECT_TRUE(t.contains(QStringLiteral("SALDO")));
    EXPECT_FALSE(t.contains(QStringLiteral("PROC.")));
}

TEST(ComparativoDespesa, WithoutFichasOnlyTheLevelsPrint)
{
    Ambiente a;
    ScriptedUi ui(a.ctx);
    auto m = a.modulo({QStringLiteral("Função")});
    m->Parametros.chficha = false;
    const QString t = imprime(a, *m);
    EXPECT_TRUE(
        t.contains(QStringLiteral("Função 12 EDUCACAO 1.600,00 100,00 900,00 0,00 600,00 150,00 450,00 450,00 700,00")))
        << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("FICHA ")));
    EXPECT_FALSE(t.contains(QStringLiteral("SubFunção")));
    EXPECT_TRUE(t.contains(QStringLiteral("TOTAL 1.900,00")));
}

TEST(ComparativoDespesa, OneEntityAndEntityGroupScopes)
{
    Ambiente a;
    ScriptedUi ui(a.ctx);
    {
        auto m = a.modulo({QStringLiteral("Função")});
        m->Parametros.REntidade = 1;
        m->Parametros.editempresa = QStringLiteral("1");
        const QString t = imprime(a, *m);
        EXPECT_TRUE(t.contains(QStringLiteral("PREFEITURA DE LAVRAS"))) << t.toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral("PRACA DR AUGUSTO SILVA 2")));
        EXPECT_FALSE(t.contains(QStringLiteral("CONSOLIDADO")));
        EXPECT_FALSE(t.contains(QStringLiteral("LEGISLATIVA")));
        EXPECT_TRUE(t.contains(QStringLiteral("TOTAL 1.600,00 100,00 900,00 0,00 600,00 150,00 450,00 450,00 700,00")));
    }
    {
        auto m = a.modulo({QStringLiteral("Entidade"), QStringLiteral("Função")});
        m->Parametros.REntidade = 2;
        m->Parametros.edgrupo = QStringLiteral("7");
        m->Parametros.LBLGRUPO = QStringLiteral("LEGISLATIVO");
        const QString t = imprime(a, *m);
        EXPECT_TRUE(t.contains(QStringLiteral("LEGISLATIVO"))) << t.toStdString();
        EXPECT_TRUE(t.contains(
            QStringLiteral("Entidade 2 CAMARA DE LAVRAS 300,00 0,00 120,00 0,00 120,00 0,00 120,00 0,00 180,00")));
        EXPECT_FALSE(t.contains(QStringLiteral("EDUCACAO")));
        EXPECT_TRUE(t.contains(QStringLiteral("TOTAL 300,00 0,00 120,00 0,00 120,00 0,00 120,00 0,00 180,00")));
    }
}

TEST(ComparativoDespesa, SplitOptionShowsProcessedAndNotProcessed)
{
    Ambiente a;
    ScriptedUi ui(a.ctx);
    auto m = a.modulo({QStringLiteral("Função")});
    m->Parametros.chprocessado = true;
    m->Parametros.chficha = false;
    const QString t = imprime(a, *m);
    EXPECT_TRUE(t.contains(QStringLiteral("PROC."))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("NÃO PROC.")));
    // Processed: liquidated not paid (100 + 50 + 0); not processed: committed not liquidated (300).
    EXPECT_TRUE(t.contains(QStringLiteral("TOTAL 1.900,00 100,00 1.020,00 0,00 720,00 150,00 570,00 150,00 300,00")));
    EXPECT_TRUE(t.contains(
        QStringLiteral("Função 12 EDUCACAO 1.600,00 100,00 900,00 0,00 600,00 150,00 450,00 150,00 300,00")));
}

TEST(ComparativoDespesa, CalculatedFieldsOfARow)
{
    Ambiente a;
    ScriptedUi ui(a.ctx);
    auto m = a.modulo({QStringLiteral("Ficha")});
    ASSERT_TRUE(m->MontaConsulta());
    m->abreDados({QStringLiteral("FICHA")});
    platform::DataSet &q = m->query2();
    ASSERT_EQ(q.recordCount(), 3);
    q.first();
    EXPECT_EQ(q.value(QStringLiteral("FICHA")).toInt(), 1);
    EXPECT_EQ(printing::paraDecimal(q.value(QStringLiteral("DOTACATUAL"))), platform::Decimal(120000, 2));
    EXPECT_EQ(printing::paraDecimal(q.value(QStringLiteral("APAGAR"))), platform::Decimal(40000, 2));
    EXPECT_EQ(printing::paraDecimal(q.value(QStringLiteral("PROCESSADO"))), platform::Decimal(10000, 2));
    EXPECT_EQ(printing::paraDecimal(q.value(QStringLiteral("NPROCESSADO"))), platform::Decimal(30000, 2));
    // 700 * 100 / 1200 = 58.33.
    EXPECT_EQ(printing::paraDecimal(q.value(QStringLiteral("PERC_EMPATUAL_DOTAC"))), platform::Decimal(5833, 2));
    // No alteration of ficha 1 falls in June.
    EXPECT_TRUE(q.value(QStringLiteral("ALTERACAOMAISMES")).isNull());
    q.next();
    // Ficha 2: -100 on 1 June (the +30 and -30 of entity number 2's ficha 2 are not its own).
    EXPECT_EQ(printing::paraDecimal(q.value(QStringLiteral("ALTERACAOMAISMES"))), platform::Decimal(0, 2));
    EXPECT_EQ(printing::paraDecimal(q.value(QStringLiteral("ALTERACAOMENOSMES"))), platform::Decimal(10000, 2));
    EXPECT_EQ(printing::paraDecimal(q.value(QStringLiteral("SALDOALTERACAOMES"))), platform::Decimal(-10000, 2));
}

namespace {

// The report by ficha after `sql`: ficha 2's changes of the period are its own -100 alone.
void alteracoesDaFicha2(const QString &sql)
{
    Ambiente a;
    a.inst.exercicio.runSql(sql);
    ScriptedUi ui(a.ctx);
    auto m = a.modulo({QStringLiteral("Ficha")});
    ASSERT_TRUE(m->MontaConsulta());
    m->abreDados({QStringLiteral("FICHA")});
    platform::DataSet &q = m->query2();
    ASSERT_EQ(q.recordCount(), 3);
    q.first();
    EXPECT_TRUE(q.value(QStringLiteral("ALTERACAOMAISMES")).isNull());
    q.next();
    EXPECT_EQ(q.value(QStringLiteral("FICHA")).toInt(), 2);
    EXPECT_EQ(printing::paraDecimal(q.value(QStringLiteral("ALTERACAOMAISMES"))), platform::Decimal(0, 2));
    EXPECT_EQ(printing::paraDecimal(q.value(QStringLiteral("ALTERACAOMENOSMES"))), platform::Decimal(10000, 2));
    EXPECT_EQ(printing::paraDecimal(q.value(QStringLiteral("SALDOALTERACAOMES"))), platform::Decimal(-10000, 2));
}

} // namespace

// The budget changes of entity number 1 without an entity number, or under number 0 that no
// ficha has, beside its fichas with number 1: still its fichas' (number 2 has a ficha 2 of its
// own, with changes of its own number; a change meets the fichas of its number as a look-up
// row is met, the lowest number's where none is its own or without a number).
TEST(ComparativoDespesa, BudgetChangesWithoutAnEntityNumberAreThoseOfTheFichasOfTheirNumber)
{
    for (const char *numero : {"NULL", "0"}) {
        SCOPED_TRACE(numero);
        alteracoesDaFicha2(u"UPDATE DESALD SET DB = %1 WHERE DB = 1;\n"_s.arg(QLatin1String(numero)));
    }
}

namespace {

// The fichas query2 holds after the statement of the module's parameters is opened, in
// ficha order, one entry per row.
QList<int> fichasLidas(TdmConsolidacaoCategoria &m)
{
    if (!m.MontaConsulta())
        return {-1};
    m.abreDados({QStringLiteral("FICHA")});
    platform::DataSet &q = m.query2();
    QList<int> fichas;
    for (q.first(); !q.eof(); q.next())
        fichas << q.value(QStringLiteral("FICHA")).toInt();
    return fichas;
}

} // namespace

// Each condition of the filter over the fixture's contrasting rows (see contrastes2023): a
// code beside the one asked for (a neighbouring STN source, complement, nature, local or
// application code) stays out, and another entity number's fichas never come in. The
// code-filter edits hand over their codes and the kind of term of each; the module builds
// the condition over its own column: a complete code by equality, one with unfilled places
// by LIKE, several codes joined by OR, the filters of different edits by AND.
TEST(ComparativoDespesa, TheFiltersNarrowTheFichas)
{
    Ambiente a;
    ScriptedUi ui(a.ctx);
    a.acrescentaContrastes();
    using T = TCodigosFiltro::Termo;
    const auto codigos = [](std::initializer_list<TCodigosFiltro::Codigo> c) { return TCodigosFiltro{QList(c)}; };
    struct Caso
    {
        const char *nome;
        std::function<void(TParametros &)> prepara;
        QList<int> fichas;
    };
    const Caso casos[] = {
        {"none", [](TParametros &) {}, {1, 2, 3, 4, 5, 6}},
        {"one entity",
         [](TParametros &p) {
             p.REntidade = 1;
             p.editempresa = QStringLiteral("2");
         },
         {3, 5}},
        {"local code prefix", [](TParametros &p) { p.EDLOCAL = QStringLiteral("01002"); }, {1, 2, 6}},
        {"a blank of the local code stands for any one place",
         [](TParametros &p) { p.EDLOCAL = QStringLiteral("01 02"); },
         {1, 2, 4, 6}},
        {"one category",
         [&](TParametros &p) {
             p.FiltroCatecEcon = codigos({{QStringLiteral("3.1.90.11.00"), T::Igual}});
         },
         {2}},
        {"unfilled places",
         [&](TParametros &p) {
             p.FiltroCatecEcon = codigos({{QStringLiteral("3.3.90.__.__"), T::Parecido}});
         },
         {1, 3, 6}},
        {"two categories",
         [&](TParametros &p) {
             p.FiltroCatecEcon
                 = codigos({{QStringLiteral("3.1.90.11.00"), T::Igual}, {QStringLiteral("3.3.90.39.00"), T::Igual}});
         },
         {2, 3}},
        {"a category code is no prefix",
         [&](TParametros &p) {
             p.FiltroCatecEcon = codigos({{QStringLiteral("3.3.90"), T::Igual}});
         },
         {}},
        {"category and programme",
         [&](TParametros &p) {
             p.FiltroCatecEcon = codigos({{QStringLiteral("3.3.90.__.__"), T::Parecido}});
             p.FiltroFuncional = codigos({{QStringLiteral("12.3__.____.____.____"), T::Parecido}});
         },
         {1, 6}},
        {"one programme",
         [&](TParametros &p) {
             p.FiltroFuncional = codigos({{QStringLiteral("12.365.0001.2002.0000"), T::Igual}});
         },
         {2, 4}},
        // DESPESA_NIVEL gives no STN category here: the filter over it finds nothing.
        {"STN category",
         [&](TParametros &p) {
             p.FiltroCatecSTN = codigos({{QStringLiteral("3.3.90.30.00"), T::Igual}});
         },
         {}},
        // The category prefix of the record (not one of the screen's edits): blanks stand for
        // any one place, a "%" is no wildcard.
        {"typed category prefix", [](TParametros &p) { p.EDCATEGORIA = QStringLiteral("3.3. 0"); }, {1, 3, 6}},
        {"a % in the typed category", [](TParametros &p) { p.EDCATEGORIA = QStringLiteral("3.3. 0.%"); }, {}},
        {"detailed source", [](TParametros &p) { p.EDFONRO = QStringLiteral("16"); }, {2, 4}},
        {"without intra-budget expense (modality 91)", [](TParametros &p) { p.ckIntra = true; }, {1, 2, 3, 4, 6}},
        {"without personnel (every nature 3.1)", [](TParametros &p) { p.ckPessoal = true; }, {1, 3, 5, 6}},
        {"ficha type", [](TParametros &p) { p.ENS = {QStringLiteral("FO")}; }, {3, 4, 5}},
        {"day-care", [](TParametros &p) { p.ckCreche = true; }, {2}},
        {"pre-school", [](TParametros &p) { p.ckPreEscola = true; }, {4}},
        {"ZOLV class: pre-school",
         [](TParametros &p) {
             p.CbClassZOLV = 2;
             p.CbClassZOLVValue = QStringLiteral("PE");
         },
         {4}},
        {"ZOLV class: day-care",
         [](TParametros &p) {
             p.CbClassZOLV = 1;
             p.CbClassZOLVValue = QStringLiteral("CR");
         },
         {2}},
        {"the blank ZOLV class filters nothing",
         [](TParametros &p) {
             p.CbClassZOLV = 0;
             p.CbClassZOLVValue = QStringLiteral("CR");
         },
         {1, 2, 3, 4, 5, 6}},
        {"MSC class: health",
         [](TParametros &p) {
             p.CbClassMSC = 1;
             p.CbClassMSCValue = QStringLiteral("SD");
         },
         {3}},
        {"the blank MSC class filters nothing",
         [](TParametros &p) {
             p.CbClassMSC = 0;
             p.CbClassMSCValue = QStringLiteral("SD");
         },
         {1, 2, 3, 4, 5, 6}},
        {"application group prefix", [](TParametros &p) { p.EDVINGRUPO = QStringLiteral("10"); }, {1, 2, 3, 4, 5}},
        {"application group and code prefixes",
         [](TParametros &p) {
             p.EDVINGRUPO = QStringLiteral("101");
             p.EDVINCODIGO = QStringLiteral("000");
         },
         {1, 2, 4}},
        {"typed STN source", [](TParametros &p) { p.FiltroFonteSTN = QStringLiteral("1.540.0000"); }, {2}},
        {"a typed STN source sets the list aside",
         [](TParametros &p) {
             p.FiltroFonteSTN = QStringLiteral("1.500.0000");
             p.ckFonteRecurso = {QStringLiteral("1.541.0000-FUNDEB VAAF")};
         },
         {1, 3, 5}},
        {"an STN source of the list, not its neighbour",
         [](TParametros &p) { p.ckFonteRecurso = {QStringLiteral("1.540.0000-FUNDEB IMPOSTOS")}; },
         {2}},
        {"two STN sources of the list",
         [](TParametros &p) {
             p.ckFonteRecurso = {QStringLiteral("1.500.0000-NAO VINCULADOS"), QStringLiteral("1.541.0000-FUNDEB VAAF")};
         },
         {1, 3, 4, 5}},
        {"source use", [](TParametros &p) { p.ckIduso = {QStringLiteral("02-CONTRAPARTIDA")}; }, {3, 5}},
        {"source group", [](TParametros &p) { p.ckGrupo = {QStringLiteral("001-DO EXERCICIO")}; }, {1, 2, 4}},
        {"source code", [](TParametros &p) { p.ckFonCodigo = {QStringLiteral("0002-FUNDEB")}; }, {2, 4}},
        {"two source codes",
         [](TParametros &p) {
             p.ckFonCodigo = {QStringLiteral("0001-RECURSOS ORDINARIOS"), QStringLiteral("0002-FUNDEB")};
         },
         {1, 2, 3, 4, 5}},
        {"complement 1001, not 1002",
         [](TParametros &p) {
             p.ckComplementoSTN
                 = {QStringLiteral("1001-Identificação das despesas com manutenção e desenvolvimento do ensino")};
         },
         {2}},
        {"complement not applicable",
         [](TParametros &p) { p.ckComplementoSTN = {QStringLiteral("0000-Não se Aplica")}; },
         {1, 5}},
        {"two complements",
         [](TParametros &p) {
             p.ckComplementoSTN
                 = {QStringLiteral("1002-Identificação das despesas com ações e serviços públicos de saúde"),
                    QStringLiteral("1070-Identificação do percentual aplicado")};
         },
         {3, 4}},
        {"application code of the list (four-character code)",
         [](TParametros &p) { p.ckVinculo = {QStringLiteral("101.0002-FUNDEB 30")}; },
         {2, 4}},
        {"two application codes",
         [](TParametros &p) {
             p.ckVinculo = {QStringLiteral("102.0001-CAMARA"), QStringLiteral("101.0001-FUNDEB 70")};
         },
         {1, 3, 5}},
        {"a typed application group sets the list aside",
         [](TParametros &p) {
             p.EDVINGRUPO = QStringLiteral("101");
             p.ckVinculo = {QStringLiteral("102.0001-CAMARA")};
         },
         {1, 2, 4}},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.nome);
        auto m = a.modulo({QStringLiteral("Ficha")});
        k.prepara(m->Parametros);
        EXPECT_EQ(fichasLidas(*m), k.fichas);
    }
    EXPECT_TRUE(ui.calls().isEmpty());
}

// Every level's code and name, ficha by ficha, from the registries joined to the fichas: each
// ficha once (a join that loses a condition repeats it), with the names its entity number
// registered; the alterations of the period with their bounds (an extra-budget ficha has
// none looked up); the percentage committed, a ficha without budget dividing by 1.
TEST(ComparativoDespesa, EveryLevelTakesItsCodeAndNameFromItsRegistry)
{
    Ambiente a;
    ScriptedUi ui(a.ctx);
    a.acrescentaContrastes();
    auto m = a.modulo({QStringLiteral("Ficha")});
    ASSERT_EQ(fichasLidas(*m), (QList<int>{1, 2, 3, 4, 5, 6}));
    platform::DataSet &q = m->query2();
    const auto texto = [](const QVariant &v) -> QString {
        if (v.isNull())
            return {};
        if (v.userType() == qMetaTypeId<platform::Decimal>())
            return v.value<platform::Decimal>().toString();
        return v.toString().trimmed();
    };
    const char *pl = "PREFEITURA DE LAVRAS", *cl = "CAMARA DE LAVRAS", *nao = "NÃO INFORMADO";
    const struct
    {
        const char *campo;
        std::vector<const char *> fichas; // 1 to 6
    } colunas[] = {
        {"EMPRESANOME", {pl, pl, cl, pl, cl, pl}},
        {"PODERNOME",
         {"PODER EXECUTIVO", "PODER EXECUTIVO", "PODER LEGISLATIVO", "PODER EXECUTIVO", "PODER LEGISLATIVO", ""}},
        {"ORGAO", {"01002", "01002", "02001", "01002", "02001", ""}},
        {"ORGAONOME",
         {"SECRETARIA DE EDUCACAO", "SECRETARIA DE EDUCACAO", "CAMARA MUNICIPAL", "SECRETARIA DE EDUCACAO",
          "CAMARA MUNICIPAL", ""}},
        {"UNIDADE", {"0100201", "0100201", "0200101", "0100201", "0200101", ""}},
        {"UNIDADENOME",
         {"FUNDO DE EDUCACAO", "FUNDO DE EDUCACAO", "SECRETARIA DA CAMARA", "FUNDO DE EDUCACAO", "SECRETARIA DA CAMARA",
          ""}},
        {"FUNCAONOME", {"EDUCACAO", "EDUCACAO", "LEGISLATIVA", "EDUCACAO", "LEGISLATIVA", "EDUCACAO"}},
        {"SUBFUNCAONOME",
         {"ENSINO FUNDAMENTAL", "EDUCACAO INFANTIL", "ACAO LEGISLATIVA", "EDUCACAO INFANTIL", "ACAO LEGISLATIVA",
          "ENSINO FUNDAMENTAL"}},
        {"PROGRAMANOME",
         {"EDUCACAO BASICA", "EDUCACAO BASICA", "PROCESSO LEGISLATIVO", "EDUCACAO BASICA", "PROCESSO LEGISLATIVO", ""}},
        {"ACAONOME",
         {"ENSINO FUNDAMENTAL EM TEMPO INTEGRAL", "CRECHES MUNICIPAIS", "FUNCIONAMENTO DA CAMARA", "CRECHES MUNICIPAIS",
          "FUNCIONAMENTO DA CAMARA", ""}},
        {"PROJATIVNOME",
         {"ATIVIDADE DO ENSINO", "ATIVIDADE DA CRECHE", "ATIVIDADE DA CAMARA", "ATIVIDADE DA CRECHE",
          "ATIVIDADE DA CAMARA", ""}},
        {"CATECNOME",
         {"MATERIAL DE CONSUMO - GERAL", "VENCIMENTOS - PESSOAL CIVIL", "SERVICOS DE TERCEIROS - PJ",
          "RATEIO - PESSOAL", "SERVICOS INTRA-ORCAMENTARIOS", "MATERIAL DE CONSUMO - GERAL"}},
        {"CATECFICHANOME",
         {"MATERIAL DE CONSUMO - GERAL", "VENCIMENTOS - PESSOAL CIVIL", "SERVICOS DE TERCEIROS - PJ",
          "RATEIO - PESSOAL", "SERVICOS INTRA-ORCAMENTARIOS", "MATERIAL DE CONSUMO - GERAL"}},
        {"CATEGORIANOME",
         {"DESPESAS CORRENTES", "DESPESAS CORRENTES", "DESPESAS CORRENTES", "DESPESAS CORRENTES", "DESPESAS CORRENTES",
          "DESPESAS CORRENTES"}},
        {"GRUPONOME",
         {"OUTRAS DESPESAS CORRENTES", "PESSOAL E ENCARGOS SOCIAIS", "OUTRAS DESPESAS CORRENTES",
          "PESSOAL E ENCARGOS SOCIAIS", "OUTRAS DESPESAS CORRENTES", "OUTRAS DESPESAS CORRENTES"}},
        {"MODALIDADENOME",
         {"APLICACOES DIRETAS", "APLICACOES DIRETAS", "APLICACOES DIRETAS", "TRANSFERENCIAS A CONSORCIOS PUBLICOS",
          "APLICACAO DIRETA INTRA-ORCAMENTARIA", "APLICACOES DIRETAS"}},
        {"ELEMENTONOME",
         {"MATERIAL DE CONSUMO", "VENCIMENTOS", "SERVICOS DE TERCEIROS", "RATEIO EM CONSORCIO", "SERVICOS DE TERCEIROS",
          "MATERIAL DE CONSUMO"}},
        {"FONINDUSONOME", {"NAO DESTINADOS", "NAO DESTINADOS", "CONTRAPARTIDA", "NAO DESTINADOS", "CONTRAPARTIDA", ""}},
        {"FONGRUPONOME",
         {"DO EXERCICIO", "DO EXERCICIO", "DE ANOS ANTERIORES", "DO EXERCICIO", "DE ANOS ANTERIORES", ""}},
        {"FONCODIGONOME",
         {"RECURSOS ORDINARIOS", "FUNDEB", "RECURSOS ORDINARIOS", "FUNDEB", "RECURSOS ORDINARIOS", ""}},
        {"FONRONOME", {"DETALHAMENTO 15", "DETALHAMENTO 16", "", "DETALHAMENTO 16", "", ""}},
        {"FONTE_STN", {"1.500.0000", "1.540.0000", "1.500.0000", "1.541.0000", "1.500.0000", ""}},
        {"FONTE_STNNOME", {"NAO VINCULADOS", "FUNDEB IMPOSTOS", "NAO VINCULADOS", "FUNDEB VAAF", "NAO VINCULADOS", ""}},
        {"VINGRUPONOME", {"EDUCACAO", "EDUCACAO", "LEGISLATIVO", "EDUCACAO", "LEGISLATIVO", ""}},
        {"VINCODIGONOME", {"FUNDEB 70", "FUNDEB 30", "CAMARA", "FUNDEB 30", "CAMARA", ""}},
        {"VINCULO", {"101.0001", "101.0002", "102.0001", "101.0002", "102.0001", ""}},
        {"CLASSIFICACAO_ZOLVNOME", {"ENSINO FUNDAMENTAL", "CRECHE", nao, "PRÉ ESCOLA", nao, nao}},
        {"CLASSIFICACAO_MSCNOME",
         {"Pertence ao % de Imp. da Educação", "Pertence ao % de Imp. da Educação", "Pertence ao % de Imp. da Saúde",
          nao, nao, nao}},
        {"ESFERANOME", {"FISCAL", "FISCAL", "SEGURIDADE SOCIAL", "INVESTIMENTO", "FISCAL", nao}},
        {"COMPFR_STN", {"0", "1001", "1002", "1070", "0", ""}},
        {"DOTACATUAL", {"1225.00", "400.00", "295.00", "400.00", "250.00", "0.00"}},
        {"ALTERACAOMAISMES", {"25.00", "0.00", "", "", "", ""}},
        {"ALTERACAOMENOSMES", {"0.00", "100.00", "", "", "", ""}},
        {"PERC_EMPATUAL_DOTAC", {"57.14", "50.00", "40.68", "15.00", "8.00", "4000.00"}},
    };
    for (const auto &c : colunas) {
        SCOPED_TRACE(c.campo);
        QStringList lidos, esperados;
        for (q.first(); !q.eof(); q.next())
            lidos << texto(q.value(QString::fromLatin1(c.campo)));
        for (const char *v : c.fichas)
            esperados << QString::fromUtf8(v);
        EXPECT_EQ(lidos, esperados);
    }
}

// The registries the report joins without the entity number (entity number 2 keeping its own
// rows of the same codes), with it, with a row without the number beside each of entity
// number 1's, under other names, and under number 0 alone (below number 2's rows): the same
// fichas with the same figures and names in each state, each once. The category and the
// application code a ficha meets are its entity's rows, else the rows without a number, else
// the lowest number's: beside its own row the entity's own names print.
TEST(ComparativoDespesa, RegistriesWithoutTheEntityNumberWithItAndBoth)
{
    const char *const porChave[][2] = {{"TABCATEC", "CATEC, NOME, FK_TABCATEGORIA, FK_TABGRUPO, FK_TABMODALIDADE,"
                                                    " FK_TABELEMENTO"},
                                       {"VINCODIGO", "VINGRUPO, VINCODIGO, VINCODIGONOME, FK_VINGRUPO"}};
    const char *const porPk[] = {"TABPODER",    "TABORGAO", "TABUNIDADE",   "TABFUNCAO", "TABSUBFUNCAO",  "TABPROGRAMA",
                                 "TABPROJATIV", "TABACAO",  "TABCATEGORIA", "TABGRUPO",  "TABMODALIDADE", "TABELEMENTO",
                                 "FONINDUSO",   "FONGRUPO", "FONCODIGO",    "FONRO",     "FONTE_STN",     "VINGRUPO"};
    enum class Estado { ComNumero, SemNumero, Ambos, OutroNumero };
    // Every row read, by ficha: all its columns.
    struct Lido
    {
        QMultiMap<int, QStringList> tudo;
    };
    const auto le = [&](Estado estado) {
        Ambiente a;
        ScriptedUi ui(a.ctx);
        a.acrescentaContrastes();
        QString sql;
        if (estado == Estado::SemNumero) {
            for (const auto &t : porChave)
                sql += u"UPDATE %1 SET DB = NULL WHERE DB = 1;\n"_s.arg(QLatin1String(t[0]));
            for (const char *t : porPk)
                sql += u"UPDATE %1 SET DB = NULL WHERE DB = 1;\n"_s.arg(QLatin1String(t));
        } else if (estado == Estado::Ambos) {
            for (const auto &t : porChave)
                sql += u"INSERT INTO %1 (PK_%1, DB, %2) SELECT PK_%1 + 100, NULL, %2 FROM %1 WHERE DB = 1;\n"_s.arg(
                    QLatin1String(t[0]), QLatin1String(t[1]));
            sql += u"UPDATE TABCATEC SET NOME = 'SEM NUMERO' WHERE DB IS NULL;\n"
                   "UPDATE VINCODIGO SET VINCODIGONOME = 'SEM NUMERO' WHERE DB IS NULL;\n"_s;
        } else if (estado == Estado::OutroNumero) {
            for (const auto &t : porChave)
                sql += u"UPDATE %1 SET DB = 0 WHERE DB = 1;\n"_s.arg(QLatin1String(t[0]));
        }
        if (!sql.isEmpty())
            a.inst.exercicio.runSql(sql + u"COMMIT;\n"_s);
        auto m = a.modulo({QStringLiteral("Ficha")});
        Lido r;
        if (!m->MontaConsulta())
            return r;
        m->abreDados({QStringLiteral("FICHA")});
        platform::DataSet &q = m->query2();
        const QStringList campos = q.fieldNames();
        for (q.first(); !q.eof(); q.next()) {
            QStringList tudo;
            for (const QString &c : campos) {
                const QVariant v = q.value(c);
                const bool valor = v.userType() == qMetaTypeId<platform::Decimal>();
                tudo << c + u'=' + (valor ? v.value<platform::Decimal>().toString() : v.toString());
            }
            r.tudo.insert(q.value(u"FICHA"_s).toInt(), tudo);
        }
        EXPECT_TRUE(ui.calls().isEmpty());
        return r;
    };
    const Lido comNumero = le(Estado::ComNumero);
    ASSERT_EQ(comNumero.tudo.size(), 6);
    ASSERT_EQ(comNumero.tudo.uniqueKeys(), (QList<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(comNumero.tudo.value(1).contains(u"CATECNOME=MATERIAL DE CONSUMO - GERAL"_s));
    EXPECT_TRUE(comNumero.tudo.value(1).contains(u"VINCODIGONOME=FUNDEB 70"_s));
    EXPECT_TRUE(comNumero.tudo.value(1).contains(u"DOTACATUAL=1225.00"_s));
    for (const Estado e : {Estado::Ambos, Estado::SemNumero, Estado::OutroNumero}) {
        SCOPED_TRACE(int(e));
        EXPECT_EQ(le(e).tudo, comNumero.tudo);
    }
}

TEST(ComparativoDespesa, RefusalsOfThePrint)
{
    struct Caso
    {
        const char *nome;
        const char *login;
        std::function<void(TParametros &)> prepara;
        const char *mensagem;
    };
    const Caso casos[] = {
        {"no right to every entity", "joao", [](TParametros &) {},
         "O Usuário não tem permissão de acesso a todas as unidades!"},
        {"no right to the entity", "joao",
         [](TParametros &p) {
             p.REntidade = 1;
             p.editempresa = QStringLiteral("1");
         },
         "O Usuário não tem permissão de acesso à entidade 1!"},
        {"no right to the group", "joao",
         [](TParametros &p) {
             p.REntidade = 2;
             p.edgrupo = QStringLiteral("7");
         },
         "O Usuário não tem permissão de acesso a uma ou mais entidades do grupo 7!"},
        {"no first day", "MASTER", [](TParametros &p) { p.datainicial = QStringLiteral("  /  /    "); },
         "Entre com a data inicial"},
        {"no last day", "MASTER", [](TParametros &p) { p.datafinal.clear(); }, "Entre com a data final"},
        {"a first day not in the calendar", "MASTER",
         [](TParametros &p) { p.datainicial = QStringLiteral("31/02/2023"); }, "Data inicial inválida: 31/02/2023"},
        {"no level", "MASTER", [](TParametros &p) { p.CboAgrupa[0].clear(); },
         "Pelo menos um agrupamento deve ser informado!"},
        {"entity missing", "MASTER", [](TParametros &p) { p.REntidade = 1; }, "Empresa deve ser informada!"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Ambiente a(QString::fromLatin1(c.login));
        ScriptedUi ui(a.ctx);
        ui.answerMessage(Button::Ok);
        auto m = a.modulo({QStringLiteral("Função")});
        c.prepara(m->Parametros);
        EXPECT_FALSE(m->Imprimir());
        ASSERT_EQ(ui.calls().size(), 1u);
        EXPECT_EQ(ui.calls().at(0).text, QString::fromUtf8(c.mensagem));
        EXPECT_FALSE(QFile::exists(a.pdf()));
    }
}

TEST(ComparativoDespesa, GroupWithoutEntitiesPrintsEveryEntity)
{
    Ambiente a;
    a.inst.exercicio.runSql(
        QStringLiteral("INSERT INTO TABEMPGRUPO (PK_TABEMPGRUPO, DB, GRUPO, DESCRICAO) VALUES (2, 1, 8, 'VAZIO');"));
    ScriptedUi ui(a.ctx);
    ui.answerMessage(Button::Ok);
    auto m = a.modulo({QStringLiteral("Função")});
    m->Parametros.REntidade = 2;
    m->Parametros.edgrupo = QStringLiteral("8");
    const QString t = imprime(a, *m);
    ASSERT_EQ(ui.calls().size(), 1u);
    EXPECT_EQ(ui.calls().at(0).text, QStringLiteral("Nenhuma Empresa foi Encontrada Nesse Grupo(\"Consolidado\") !"));
    EXPECT_TRUE(t.contains(QStringLiteral("TOTAL 1.900,00"))) << t.toStdString();
}

// The reservation choice travels in each connection's session: two connections with
// different choices read their own figures at the same time, and CADCLI is never written.
namespace {

// A wait window that, at each step of the reading, runs what the test asks: the reading
// is then inside the print's transaction, after the switch of the entity's row.
class AguardeComPasso : public IAguarde
{
public:
    std::function<void()> passo;
    void mostra(const QString &, int) override { }
    void mensagem(const QString &) override { }
    void avanca(int) override
    {
        if (passo)
            passo();
    }
    void fecha() override { }
};

// The entity's stored flag as another connection reads it.
QVariant reservaGuardada(Ambiente &a)
{
    return a.inst.exercicio.scalar(QStringLiteral("SELECT RD_DESPESANIVEL FROM CADCLI"));
}

} // namespace

// The reservation choice reaches DESPESA_NIVEL through the entity's CADCLI.RD_DESPESANIVEL,
// switched inside the print's transaction and rolled back: the committed column follows
// the choice, the stored value never changes (a failed print included), another connection
// never sees the switch, and a second print that needs the row waits for it within the
// lock time-out and says so.
TEST(ComparativoDespesa, ReservationChoiceThroughTheEntityRowInsideThePrint)
{
    Ambiente a;
    ScriptedUi ui(a.ctx);
    ASSERT_TRUE(reservaGuardada(a).isNull());
    const QString comReserva = QStringLiteral("TOTAL 1.900,00 150,00 1.070,00 0,00 720,00 150,00 570,00 500,00 830,00");
    const QString semReserva = QStringLiteral("TOTAL 1.900,00 100,00 1.020,00 0,00 720,00 150,00 570,00 450,00 880,00");
    for (const bool reserva : {true, false, true}) {
        SCOPED_TRACE(reserva);
        auto m = a.modulo({QStringLiteral("Função")});
        m->Parametros.chficha = false;
        m->Parametros.CKRESERVA = reserva;
        const QString t = imprime(a, *m);
        EXPECT_TRUE(t.contains(reserva ? comReserva : semReserva)) << t.toStdString();
        EXPECT_TRUE(reservaGuardada(a).isNull());
        EXPECT_FALSE(a.dm->Conexao.inTransaction());
    }
    EXPECT_TRUE(ui.calls().isEmpty());

    // A stored 'F' stays 'F' after a print that counts the reservations.
    a.dm->Conexao.execSQL(QStringLiteral("UPDATE CADCLI SET RD_DESPESANIVEL = 'F'"));
    {
        auto m = a.modulo({QStringLiteral("Função")});
        m->Parametros.chficha = false;
        m->Parametros.CKRESERVA = true;
        EXPECT_TRUE(imprime(a, *m).contains(comReserva));
        EXPECT_EQ(m->PARAMRD, QStringLiteral("F"));
        EXPECT_EQ(reservaGuardada(a).toString(), QStringLiteral("F"));
    }

    // A print that fails after the switch leaves the stored value as it was.
    {
        auto m = a.modulo({QStringLiteral("Função")});
        m->Parametros.CKRESERVA = true;
        m->Parametros.EDFONRO = QStringLiteral("nao-e-numero");
        EXPECT_ANY_THROW(m->Imprimir());
        EXPECT_EQ(reservaGuardada(a).toString(), QStringLiteral("F"));
        EXPECT_FALSE(a.dm->Conexao.inTransaction());
    }

    // While a print reads with the row switched to 'T', another user's connection sees only
    // the stored 'F': its print without the reservations runs at once with its own figures;
    // its print with them needs the row, waits for it and is refused.
    TContexto ctxB;
    ctxB.sessao().vZOLV_Login = QStringLiteral("MASTER");
    a.inst.instala(ctxB);
    auto dmB = std::make_unique<Tdm>(ctxB);
    dmB->Conexao.ensureConnected();
    dmB->CadCli->refreshConnection(1);
    dmB->Conexao.connection().setLockTimeout(2);
    ScriptedUi uiB(ctxB);
    uiB.answerMessage(Button::Ok);
    QTemporaryDir saidaB;
    const auto moduloB = [&](bool reserva) {
        auto mB = std::make_unique<TdmConsolidacaoCategoria>(ctxB, nullptr);
        mB->Parametros = a.modulo({QStringLiteral("Função")})->Parametros;
        mB->Parametros.chficha = false;
        mB->Parametros.CKRESERVA = reserva;
        mB->ArquivoImpressao = saidaB.filePath(QStringLiteral("b.pdf"));
        return mB;
    };
    AguardeComPasso aguarde;
    QStringList vistoPorB, vistoPeloPrint;
    qint64 espera = -1;
    bool recusadoB = false;
    QString textoB;
    const QString ler = QStringLiteral("SELECT RD_DESPESANIVEL FROM CADCLI");
    aguarde.passo = [&] {
        vistoPeloPrint << a.dm->Conexao.connection().selectValue(ler, {}, a.dm->Conexao.activeTransaction()).toString();
        vistoPorB << dmB->Conexao.connection().selectValue(ler).toString();
        if (espera >= 0)
            return;
        QElapsedTimer relogio;
        relogio.start();
        EXPECT_TRUE(moduloB(false)->Imprimir());
        EXPECT_LT(relogio.elapsed(), 900);
        textoB = textoDoPdf(saidaB.filePath(QStringLiteral("b.pdf")));
        relogio.restart();
        recusadoB = !moduloB(true)->Imprimir();
        espera = relogio.elapsed();
    };
    auto m = a.modulo({QStringLiteral("Função")});
    m->Parametros.chficha = false;
    m->Parametros.CKRESERVA = true;
    m->Aguarde = &aguarde;
    EXPECT_TRUE(imprime(a, *m).contains(comReserva));
    EXPECT_TRUE(textoB.contains(semReserva)) << textoB.toStdString();
    ASSERT_FALSE(vistoPorB.isEmpty());
    for (const QString &v : vistoPorB)
        EXPECT_EQ(v, QStringLiteral("F"));
    for (const QString &v : vistoPeloPrint)
        EXPECT_EQ(v, QStringLiteral("T"));
    EXPECT_TRUE(recusadoB);
    EXPECT_GE(espera, 900);
    ASSERT_EQ(uiB.calls().size(), 1);
    EXPECT_EQ(uiB.calls().at(0).text,
              QStringLiteral("O relatório não foi emitido: a opção \"Cons. Emp. de Reserva\" da entidade "
                             "(CADCLI.RD_DESPESANIVEL) está em uso por outra impressão ou outro usuário. "
                             "Aguarde o término e imprima novamente."));
    EXPECT_FALSE(dmB->Conexao.inTransaction());
    EXPECT_EQ(reservaGuardada(a).toString(), QStringLiteral("F"));
    dmB.reset();
}

// A stored default layout of the report replaces the built-in one whole; a label it lacks
// is left out without a message.
TEST(ComparativoDespesa, StoredDefaultLayoutReplacesTheBuiltIn)
{
    Ambiente a;
    ScriptedUi ui(a.ctx);
    printing::Layout l = printing::layoutPadrao(TdmConsolidacaoCategoria::ArquivoLayout());
    l.nome = QStringLiteral("Relatorio");
    l.defineTexto(QStringLiteral("lblTotal"), QStringLiteral("TOTAL GERAL"));
    for (printing::Banda &b : l.bandas)
        b.componentes.removeIf([](const printing::Componente &c) { return c.nome == QLatin1String("PSALDO"); });
    a.relatorios->GravarLayout(QStringLiteral("frmconsolidacaoDespesaCat1"), QStringLiteral("Relatorio"),
                               QStringLiteral("Layout da contabilidade"), printing::FormatoLayout::escreve(l), true);
    auto m = a.modulo({QStringLiteral("Função")});
    m->Parametros.chficha = false;
    const QString t = imprime(a, *m);
    EXPECT_TRUE(ui.calls().isEmpty());
    EXPECT_TRUE(
        t.contains(QStringLiteral("TOTAL GERAL 1.900,00 100,00 1.020,00 0,00 720,00 150,00 570,00 450,00 880,00")))
        << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("SALDO")));
    EXPECT_TRUE(t.contains(QStringLiteral("A PAGAR")));
}

// A stored default that cannot be used stops the print, as in the revenue report: the box
// names the layout and why, no report is written and nothing escapes to the screen.
TEST(ComparativoDespesa, UnreadableStoredDefaultStopsThePrintWithItsName)
{
    Ambiente a;
    a.relatorios->GravarLayout(QStringLiteral("frmconsolidacaoDespesaCat1"), QStringLiteral("Relatorio"),
                               QStringLiteral("Antigo da contabilidade"),
                               QByteArray("TPF0\x0bTppReport\x08Relatorio", 24), true);
    ScriptedUi ui(a.ctx);
    ui.answerMessage(Button::Ok);
    auto m = a.modulo({QStringLiteral("Função")});
    QFile::remove(a.pdf());
    bool imprimiu = true;
    EXPECT_NO_THROW(imprimiu = m->Imprimir());
    EXPECT_FALSE(imprimiu);
    EXPECT_FALSE(QFile::exists(a.pdf()));
    ASSERT_EQ(ui.calls().size(), 1u);
    EXPECT_EQ(ui.calls().at(0).messageKind, platform::ui::MessageKind::Error);
    EXPECT_TRUE(ui.calls().at(0).text.startsWith(
        QStringLiteral("O layout \"Antigo da contabilidade\" não pode ser usado.\n"
                       "O layout armazenado não está no formato de relatórios do MERAX")))
        << ui.calls().at(0).text.toStdString();
    EXPECT_TRUE(ui.calls().at(0).text.endsWith(QStringLiteral("\nO relatório não foi impresso.")));
    EXPECT_FALSE(a.relatorios->bCarregouLayoutPadrao);
}

// The screen opens with the entity's stored reservation default: its first character,
// "T" for a value that is empty or null. The session serves entity number 2 here, whose
// row comes after entity number 1's (holding another value).
TEST(ComparativoDespesa, StoredReservationDefaultTheScreenOpensWith)
{
    Ambiente a;
    a.inst.exercicio.runSql(QStringLiteral(
        "UPDATE CADCLI SET RD_DESPESANIVEL = 'X' WHERE DB = 1;\n"
        "INSERT INTO CADCLI (PK_CADCLI, DB, EST, MEXER, CGC, CLNT1, CID, PCASP, EMPRESA)"
        " VALUES (2, 2, 'MG', '2023', '30.400.500/0001-20', 'PREFEITURA DE OUTRA CIDADE', 'OUTRA', 'S', 1);\n"));
    a.dm->CadCli->refreshConnection(2);
    const struct
    {
        const char *valor; // null: NULL
        const char *lido;
    } casos[] = {{"F", "F"}, {"T", "T"}, {nullptr, "T"}, {"", "T"}, {" ", "T"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.valor ? c.valor : "NULL");
        a.dm->Conexao.execSQL(QStringLiteral("UPDATE CADCLI SET RD_DESPESANIVEL = :RD WHERE DB = 2"),
                              {{QStringLiteral("RD"), c.valor ? QVariant(QString::fromLatin1(c.valor)) : QVariant()}});
        TdmConsolidacaoCategoria m(a.ctx, a.relatorios.get());
        EXPECT_EQ(m.LeReserva(), QString::fromLatin1(c.lido));
    }
}

using namespace Qt::StringLiterals;

// The screen's category lists: the distinct natures and STN categories of the entity
// number's commitments, "Todos" first. Commitments with neither give "Todos" alone when
// their fichas have an STN source; with nothing to list the lists are left as they were.
TEST(ComparativoDespesa, TheCategoryListsComeFromTheEntitysCommitments)
{
    Ambiente a;
    TdmConsolidacaoCategoria m(a.ctx, a.relatorios.get());
    QStringList eco{u"antes"_s}, stn{u"antes"_s};
    const auto carrega = [&] {
        const bool r = m._CarregaCatec(&eco, &stn);
        std::sort(eco.begin() + 1, eco.end());
        std::sort(stn.begin() + 1, stn.end());
        return r;
    };
    EXPECT_FALSE(carrega());
    // Entity number 2's commitment with both categories and a source, and one of entity
    // number 1 with neither, on a ficha without a source: still nothing to list.
    a.inst.exercicio.runSql(u"UPDATE DESDIS SET FONTE_STN = '1.500.0000' WHERE DB = 2;\n"
                            "INSERT INTO DESPES (PK_DESPES, DB, FICHA, FK_DESDIS, CATEC, CATEC_STN)"
                            " VALUES (1, 2, 1, 901, '4.4.90.51.00', '4.4.90.51.99');\n"
                            "INSERT INTO DESPES (PK_DESPES, DB, FICHA, FK_DESDIS) VALUES (2, 1, 2, 2);\n"_s);
    EXPECT_FALSE(carrega());
    EXPECT_EQ(eco, QStringList{u"antes"_s});
    EXPECT_EQ(stn, QStringList{u"antes"_s});
    a.inst.exercicio.runSql(u"UPDATE DESDIS SET FONTE_STN = '1.540.0000' WHERE DB = 1 AND FICHA = 2;\n"_s);
    EXPECT_TRUE(carrega());
    EXPECT_EQ(eco, QStringList{u"Todos"_s});
    EXPECT_EQ(stn, QStringList{u"Todos"_s});
    a.inst.exercicio.runSql(
        u"INSERT INTO DESPES (PK_DESPES, DB, FICHA, FK_DESDIS, CATEC, CATEC_STN)"
        " VALUES (3, 1, 1, 1, '3.3.90.30.00', '3.3.90.30.01');\n"
        "INSERT INTO DESPES (PK_DESPES, DB, FICHA, FK_DESDIS, CATEC) VALUES (4, 1, 2, 2, '3.1.90.11.00');\n"
        "INSERT INTO DESPES (PK_DESPES, DB, FICHA, FK_DESDIS, CATEC) VALUES (5, 1, 1, 1, '3.3.90.30.00');\n"_s);
    EXPECT_TRUE(carrega());
    EXPECT_EQ(eco, (QStringList{u"Todos"_s, u"3.1.90.11.00"_s, u"3.3.90.30.00"_s}));
    EXPECT_EQ(stn, (QStringList{u"Todos"_s, u"3.3.90.30.01"_s}));
}

namespace {

// The main statement read row by row: FICHA and DOTAC of each row, in ficha order.
QList<std::pair<int, platform::Decimal>> linhasDaDespesa(Ambiente &a, const QString &sql, const QVariantMap &parametros)
{
    auto q = a.dm->Conexao.query(sql);
    for (auto it = parametros.cbegin(); it != parametros.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.exec();
    const auto colunas = q.columns();
    const auto indice = [&](const QString &nome) {
        for (int i = 0; i < colunas.size(); ++i)
            if (colunas.at(i).name == nome)
                return i;
        return -1;
    };
    const int iFicha = indice(u"FICHA"_s), iDotac = indice(u"DOTAC"_s);
    QList<std::pair<int, platform::Decimal>> linhas;
    while (q.next())
        linhas.append({q.value(iFicha).toInt(), printing::paraDecimal(q.value(iDotac))});
    q.close();
    std::sort(linhas.begin(), linhas.end(), [](const auto &x, const auto &y) { return x.first < y.first; });
    return linhas;
}

// The same statement without its GROUP BY, each sum read as its one value.
QString semAgrupamento(const QString &sql)
{
    const qsizetype grupo = sql.lastIndexOf(u" GROUP BY "_s);
    const qsizetype de = sql.indexOf(u" FROM DESPESA_NIVEL("_s);
    QString lista = sql.left(de);
    lista.replace(u"SUM("_s, u"("_s);
    return lista + sql.mid(de, grupo - de);
}

} // namespace

// The GROUP BY over every level column is not a no-op: DESPESA_NIVEL gives one row per
// DESDIS line, and the statement merges the lines (or joined copies of a line) that agree
// on every column it selects. Two such cases: a nature registered twice under one database
// (TABCATEC has no key on DB and code) joins each of its fichas twice, and the copies merge
// into one row carrying both; two lines of one ficha number in one entity that differ only
// in columns the report does not select (the local code here) merge into one row.
TEST(ComparativoDespesa, TheGroupByMergesRepeatedJoinsAndLinesOfOneFicha)
{
    Ambiente a;
    ScriptedUi ui(a.ctx);
    auto m = a.modulo({QStringLiteral("Ficha")});
    ASSERT_TRUE(m->MontaConsulta());
    const QString sql = m->SqlPrincipal();
    const QVariantMap parametros = m->ParametrosPrincipal();
    using Linhas = QList<std::pair<int, platform::Decimal>>;
    const platform::Decimal mil(100000, 2), quinhentos(50000, 2), trezentos(30000, 2);
    // The hand-worked exercise: one row per line either way.
    EXPECT_EQ(linhasDaDespesa(a, sql, parametros), (Linhas{{1, mil}, {2, quinhentos}, {3, trezentos}}));
    EXPECT_EQ(linhasDaDespesa(a, semAgrupamento(sql), parametros), (Linhas{{1, mil}, {2, quinhentos}, {3, trezentos}}));

    a.dm->Conexao.execSQL(u"INSERT INTO TABCATEC (PK_TABCATEC, DB, CATEC, NOME)"
                          " VALUES (1, 1, '3.3.90.30.00', 'MATERIAL DE CONSUMO')"_s);
    a.dm->Conexao.execSQL(u"INSERT INTO TABCATEC (PK_TABCATEC, DB, CATEC, NOME)"
                          " VALUES (2, 1, '3.3.90.30.00', 'MATERIAL DE CONSUMO')"_s);
    EXPECT_EQ(linhasDaDespesa(a, semAgrupamento(sql), parametros),
              (Linhas{{1, mil}, {1, mil}, {2, quinhentos}, {3, trezentos}}));
    EXPECT_EQ(linhasDaDespesa(a, sql, parametros),
              (Linhas{{1, platform::Decimal(200000, 2)}, {2, quinhentos}, {3, trezentos}}));
    a.dm->Conexao.execSQL(u"DELETE FROM TABCATEC"_s);

    a.dm->Conexao.execSQL(u"INSERT INTO DESDIS (PK_DESDIS, DB, FICHA, EMPRESA, FUNCAO, SUBFUNCAO, CATEC, CATEGORIA,"
                          " GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, EXTRA, DOTAC, FK_TABFUNCAO, FK_TABSUBFUNCAO, CODLO)"
                          " VALUES (4, 1, 3, 2, '01', '031', '3.3.90.39.00', '3', '3', '90', '39', '00', 'N', 45,"
                          " 2, 3, '0102')"_s);
    const platform::Decimal quarentaECinco(4500, 2);
    EXPECT_EQ(linhasDaDespesa(a, semAgrupamento(sql), parametros).size(), 4);
    EXPECT_EQ(linhasDaDespesa(a, sql, parametros),
              (Linhas{{1, mil}, {2, quinhentos}, {3, trezentos + quarentaECinco}}));
}

// The spreadsheet the preview exports: one column per column of data (the level's label,
// code and description, the nine amounts), none from the heading's edges (its captions over
// their amounts), each at least as wide as the widest value it shows, 16-digit totals included.
TEST(ComparativoDespesa, SpreadsheetColumnsFollowTheDataAndHoldTheirWidestValues)
{
    Ambiente a;
    ScriptedUi ui(a.ctx);
    a.dm->Conexao.execSQL(QStringLiteral("UPDATE DESDIS SET DOTAC = 999999999999999.00 WHERE FICHA = 1"));
    auto m = a.modulo(kFuncaoSub);
    m->Parametros.chficha = false;
    m->ArquivoImpressao.clear();
    const QString xlsx = a.saida.filePath(QStringLiteral("comparativo.xlsx"));
    a.telas.aoVisualizar = [&](printing::Relatorio &r, int) { r.exportaPlanilha(xlsx); };
    ASSERT_TRUE(m->Imprimir());
    ASSERT_EQ(a.telas.visualizacoes, 1);
    const planilha::Planilha p = planilha::le(xlsx);
    EXPECT_EQ(p.colunas, 12);
    const QStringList estreitas = planilha::estreitas(p);
    EXPECT_TRUE(estreitas.isEmpty()) << estreitas.join(QLatin1Char('\n')).toStdString();
    const QMap<int, qsizetype> largos = planilha::maisLargos(p);
    for (auto it = largos.cbegin(); it != largos.cend(); ++it)
        EXPECT_LE(p.largura(it.key()), 1.5 * double(it.value()) + 4)
            << "column " << it.key() << " far wider than its widest value (" << it.value() << ")";
    // The report's total of the current budget, as the sheet shows it, under its caption.
    int total = -1, legenda = -2;
    for (const planilha::Celula &c : p.celulas) {
        if (c.numero && c.linhas.first() == QStringLiteral("1.000.000.000.000.899,00"))
            total = c.coluna;
        if (c.linhas.first() == QStringLiteral("DOTAÇÃO"))
            legenda = c.coluna;
    }
    EXPECT_EQ(total, legenda);
}

// "CA Gr e Cod" is the group and the code joined by a dot as they stand: a ficha with no
// code (or no group) has no joined code, and its level prints none. Fichas 2 (a group with
// no code) and 3 (neither) share that level.
TEST(ComparativoDespesa, TheJoinedApplicationCodeOfAFichaWithNoCodeIsEmpty)
{
    Ambiente a;
    ScriptedUi ui(a.ctx);
    a.inst.exercicio.runSql(QStringLiteral(
        "INSERT INTO VINCODIGO (PK_VINCODIGO, DB, VINGRUPO, VINCODIGO, VINCODIGONOME) VALUES (1, 1, '101', '001', 'FUNDEB');\n"
        "UPDATE DESDIS SET VINGRUPO = '101', VINCODIGO = '001' WHERE FICHA = 1;\n"
        "UPDATE DESDIS SET VINGRUPO = '101', VINCODIGO = NULL WHERE FICHA = 2;\n"));
    auto m = a.modulo({QStringLiteral("CA Gr e Cod")});
    ASSERT_TRUE(m->MontaConsulta());
    m->abreDados({QStringLiteral("VINCULO")});
    platform::DataSet &q = m->query2();
    QMap<int, QString> vinculos;
    for (q.first(); !q.eof(); q.next())
        vinculos.insert(q.value(QStringLiteral("FICHA")).toInt(), q.value(QStringLiteral("VINCULO")).isNull()
                                                                      ? u"<null>"_s
                                                                      : q.value(QStringLiteral("VINCULO")).toString());
    EXPECT_EQ(vinculos, (QMap<int, QString>{{1, u"101.001"_s}, {2, u"<null>"_s}, {3, u"<null>"_s}}));

    m = a.modulo({QStringLiteral("CA Gr e Cod")});
    m->Parametros.chficha = false;
    const QString t = imprime(a, *m);
    EXPECT_TRUE(
        t.contains(u"CA Gr e Cod 101.001 FUNDEB 1.200,00 100,00 700,00 0,00 400,00 0,00 300,00 400,00 500,00"_s))
        << t.toStdString();
    EXPECT_TRUE(t.contains(u"CA Gr e Cod 700,00 0,00 320,00 0,00 320,00 150,00 270,00 50,00 380,00"_s));
    EXPECT_FALSE(t.contains(u"CA Gr e Cod 101. "_s));
    EXPECT_FALSE(t.contains(u"CA Gr e Cod . "_s));
    caixas::pagina(a.pdf(), 1, 100, testsupport::pastaCapturas() + u"/ComparativoDespesa-CAGrECod.png"_s);
}
