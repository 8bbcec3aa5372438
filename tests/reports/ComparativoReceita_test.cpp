// The revenue comparison report over a real exercise database: the hand-worked fixture of
// receita_comparativo.sql read back from the printed report (per entity and consolidated,
// detail on and off), the refusals, the conditions built from the filters, the stored
// default layout and the "CONSOLIDADO" label.
#include "BandasImpressas.h"
#include "ComparativoReceitaFixture.h"
#include "ScriptedUi.h"

#include "printing/FormatoLayout.h"
#include "printing/Relatorio.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using comparativoreceita::teste::Ambiente;
using platform::ui::Button;

TEST(ComparativoReceita, ConsolidadoPorEntidadeSemDetalhe)
{
    Ambiente a;
    ScriptedUi ui(a.ctx);
    TdmConsolidacaoReceitaComparativo m(a.ctx, a.relatorios.get());
    a.prepara(m, {u"ENTIDADE"_s});
    const QString t = a.imprime(m);
    EXPECT_TRUE(t.contains(u"COMPARATIVO DA RECEITA PREVISTA/ARRECADADA"_s)) << t.toStdString();
    EXPECT_TRUE(t.contains(u"DE 01/03/2024 ATÉ 30/04/2024"_s)) << t.toStdString();
    EXPECT_TRUE(t.contains(u"CONSOLIDADO"_s)) << t.toStdString();
    EXPECT_TRUE(t.contains(u"1 PREFEITURA DE AURORA 1.500,00 1.700,00 375,75 475,75 1.224,25"_s)) << t.toStdString();
    EXPECT_TRUE(t.contains(u"2 CAMARA DE AURORA 300,00 250,00 0,00 80,00 170,00"_s)) << t.toStdString();
    EXPECT_TRUE(t.contains(u"TOTAL 1.800,00 1.950,00 375,75 555,75 1.394,25"_s)) << t.toStdString();
    EXPECT_FALSE(t.contains(u"IPTU PRINCIPAL"_s)) << t.toStdString();
    EXPECT_FALSE(m.query2().isActive()); // closed after the print
}

TEST(ComparativoReceita, UmaEntidadeComNiveisEDetalhe)
{
    Ambiente a;
    ScriptedUi ui(a.ctx);
    TdmConsolidacaoReceitaComparativo m(a.ctx, a.relatorios.get());
    a.prepara(m, {u"N1"_s, u"N4"_s}, 1, u"1"_s);
    m.Parametros.MostrarDetalhe = true;
    const QString t = a.imprime(m);
    EXPECT_FALSE(t.contains(u"CONSOLIDADO"_s)) << t.toStdString();
    EXPECT_TRUE(t.contains(u"1 RECEITAS CORRENTES 1.500,00 1.700,00 375,75 475,75 1.224,25"_s)) << t.toStdString();
    // The account's name wraps inside its column, its figures on its first line.
    EXPECT_TRUE(t.contains(u"1112 IMPOSTOS SOBRE O 1.500,00 1.700,00 375,75 475,75 1.224,25\n PATRIMONIO"_s))
        << t.toStdString();
    EXPECT_TRUE(t.contains(u"1112.50.01.01 IPTU PRINCIPAL 1.000,00 1.200,00 250,25 350,25 849,75"_s))
        << t.toStdString();
    EXPECT_TRUE(t.contains(u"1112.50.02.01 IPTU MULTAS 500,00 500,00 125,50 125,50 374,50"_s)) << t.toStdString();
    EXPECT_FALSE(t.contains(u"1321"_s)) << t.toStdString();
    EXPECT_TRUE(t.contains(u"TOTAL 1.500,00 1.700,00 375,75 475,75 1.224,25"_s)) << t.toStdString();
    EXPECT_TRUE(t.contains(u"CODIGO"_s)) << t.toStdString();
}

TEST(ComparativoReceita, NivelDaReceitaMostraAFichaENiveisAcimaNaoImprimemBanda)
{
    Ambiente a;
    ScriptedUi ui(a.ctx);
    TdmConsolidacaoReceitaComparativo m(a.ctx, a.relatorios.get());
    a.prepara(m, {u"N4"_s, u"N8"_s});
    m.Parametros.NivelReceita = 4;
    const QString t = a.imprime(m);
    EXPECT_TRUE(t.contains(u"FICHA CODIGO"_s)) << t.toStdString();
    EXPECT_TRUE(t.contains(u"3 1321 REMUNERACAO DE 300,00 250,00 0,00 80,00 170,00\n DEPOSITOS"_s)) << t.toStdString();
    // Level 8 breaks but prints no band.
    EXPECT_FALSE(t.contains(u"IPTU"_s)) << t.toStdString();
    EXPECT_EQ(m.relatorio2.layout.componente(u"pcodigo"_s)->texto, u"FICHA  CODIGO"_s);
}

// "CONSOLIDADO" is set for the scope on the layout the module was built with, before the
// stored default loads: a stored layout's own label then prints as it was stored. A stored
// layout may print a column the built-in one does not (the previous year's collection).
TEST(ComparativoReceita, ConsolidadoDoLayoutArmazenadoFicaComoFoiGuardado)
{
    const struct
    {
        int escopo;
        const char *empresa;
        bool guardado; // the stored layout's LBLCONC
        bool impresso;
    } casos[] = {
        {1, "2", true, true}, // one entity, yet the stored layout shows it
        {0, "", false, false}, // consolidated, yet the stored layout hides it
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.escopo);
        Ambiente a;
        printing::Layout l = printing::layoutPadrao(u"ComparativoReceita.layout"_s);
        l.componente(u"LBLCONC"_s)->visivel = c.guardado;
        printing::Componente anterior;
        anterior.tipo = printing::TipoComponente::Campo;
        anterior.nome = u"dbAnterior"_s;
        anterior.campo = u"ANTERIOR"_s;
        anterior.formato = printing::Formato::Valor;
        anterior.caixa = QRectF(40, 0, 30, 4);
        l.banda(printing::TipoBanda::Resumo)->componentes.append(anterior);
        a.relatorios->GravarLayout(u"frmconsolidacaocomparaReceita"_s, u"relatorio2"_s, u"Meu"_s,
                                   printing::FormatoLayout::escreve(l), true);
        ScriptedUi ui(a.ctx);
        TdmConsolidacaoReceitaComparativo m(a.ctx, a.relatorios.get());
        a.prepara(m, {u"ENTIDADE"_s}, c.escopo, QString::fromLatin1(c.empresa));
        m.Parametros.EDIT1 = u"MEU TITULO"_s;
        const QString t = a.imprime(m);
        EXPECT_TRUE(a.relatorios->bCarregouLayoutPadrao);
        EXPECT_EQ(t.contains(u"CONSOLIDADO"_s), c.impresso) << t.toStdString();
        EXPECT_TRUE(t.contains(u"MEU TITULO"_s)) << t.toStdString();
        EXPECT_NE(m.relatorio2.layout.componente(u"dbAnterior"_s), nullptr);
    }
}

// A stored default that cannot be used stops the print with a box naming the layout and
// why; nothing reaches the preview and nothing escapes to the screen.
TEST(ComparativoReceita, PadraoIlegivelAvisaComONomeENaoImprime)
{
    Ambiente a;
    a.relatorios->GravarLayout(u"frmconsolidacaocomparaReceita"_s, u"relatorio2"_s, u"Antigo"_s,
                               QByteArray("TPF0\x0bTppReport\x08Relatorio", 24), true);
    ScriptedUi ui(a.ctx);
    ui.answerMessage(Button::Ok);
    TdmConsolidacaoReceitaComparativo m(a.ctx, a.relatorios.get());
    a.prepara(m, {u"ENTIDADE"_s});
    EXPECT_NO_THROW(m.Imprimir());
    ASSERT_EQ(ui.calls().size(), 1);
    EXPECT_EQ(ui.calls().at(0).messageKind, platform::ui::MessageKind::Error);
    EXPECT_TRUE(ui.calls().at(0).text.startsWith(u"O layout \"Antigo\" não pode ser usado.\n"
                                                 "O layout armazenado não está no formato de relatórios do MERAX"_s))
        << ui.calls().at(0).text.toStdString();
    EXPECT_TRUE(ui.calls().at(0).text.endsWith(u"\nO relatório não foi impresso."_s))
        << ui.calls().at(0).text.toStdString();
    EXPECT_FALSE(a.relatorios->bCarregouLayoutPadrao);
    EXPECT_FALSE(m.query2().isActive());
}

TEST(ComparativoReceita, Recusas)
{
    Ambiente a;
    struct Caso
    {
        int escopo;
        QString empresa;
        QStringList totalizadores;
        const char *login;
        QString inicio;
        QString mensagem;
    };
    const Caso casos[] = {
        {0,
         u""_s,
         {u"ENTIDADE"_s},
         "usuario",
         u"01/03/2024"_s,
         u"Sem permissão de entidade!\r\rO Usuário não tem permissão de acesso a todas às entidades!"_s},
        {1,
         u"1"_s,
         {u"ENTIDADE"_s},
         "usuario",
         u"01/03/2024"_s,
         u"Sem permissão de entidade!\r\rO Usuário não tem permissão de acesso à entidade 1"_s},
        {1, u"  "_s, {u"ENTIDADE"_s}, "MASTER", u"01/03/2024"_s, u"Empresa deve ser informada!"_s},
        {0, u""_s, {}, "MASTER", u"01/03/2024"_s, u"Especifique pelo menos um totalizador!"_s},
        {0, u""_s, {u"ENTIDADE"_s}, "MASTER", u"01/06/2024"_s, u""_s},
    };
    for (const Caso &c : casos) {
        ScriptedUi ui(a.ctx);
        a.ctx.sessao().vZOLV_Login = QString::fromLatin1(c.login);
        TdmConsolidacaoReceitaComparativo m(a.ctx, a.relatorios.get());
        a.prepara(m, c.totalizadores, c.escopo, c.empresa);
        m.Parametros.DATAINICIAL = c.inicio;
        if (c.inicio == u"01/06/2024"_s) // a period with no collection still lists the forecast: none in June-May
            m.Parametros.DATAFINAL = u"31/05/2024"_s, m.Parametros.zolv_db = u"9"_s;
        ui.answerMessage(Button::Ok);
        m.Imprimir();
        ASSERT_FALSE(ui.calls().isEmpty());
        const QString esperado = c.mensagem.isEmpty()
                                     ? QStringLiteral("Não foram retornados registros para geração do relatório!")
                                     : c.mensagem;
        EXPECT_EQ(ui.calls().last().text, esperado);
        EXPECT_EQ(ui.calls().last().title, u"Aviso"_s);
    }
}

TEST(ComparativoReceita, CondicoesDosFiltrosVaoComoParametros)
{
    Ambiente a;
    TdmConsolidacaoReceitaComparativo m(a.ctx, a.relatorios.get());
    a.prepara(m, {u"ENTIDADE"_s});
    auto &p = m.Parametros;
    p.Chconta = QStringList{u"1112.  .  .  "_s};
    p.ckComplementoSTN = QStringList{u"0000-Não se Aplica"_s};
    p.ckVinculo = QStringList{u"001.0002-IPTU"_s};
    p.CKFonteRecurso = QStringList{u"1500000-Recursos livres"_s};
    QVariantMap par;
    const QString sql = m.TextoConsulta(&par, nullptr);
    EXPECT_EQ(sql, u" WHERE RECDIS.FICHA>0 AND RECDIS.DB = :P1 AND (RECDIS.CODRE LIKE :P2)"
                   " AND (RECDIS.FONTE_STN STARTING WITH :P3) AND (RECDIS.COMPFR_STN = :P4)"
                   " AND ((RECDIS.VINGRUPO = :P5 AND RECDIS.VINCODIGO = :P6))"_s);
    EXPECT_EQ(par.value(u"P1"_s).toInt(), 1);
    EXPECT_EQ(par.value(u"P2"_s).toString(), u"1112.__.__.__%"_s);
    EXPECT_EQ(par.value(u"P3"_s).toString(), u"1500000"_s);
    EXPECT_EQ(par.value(u"P4"_s).toString(), u"0000"_s);
    EXPECT_EQ(par.value(u"P5"_s).toString(), u"001"_s);
    EXPECT_EQ(par.value(u"P6"_s).toString(), u"0002"_s);
    // Both application-code edits filled: the checked application codes are ignored.
    p.EDVINGRUPO = u"001"_s;
    p.EDVINCODIGO = u"00"_s;
    par.clear();
    EXPECT_FALSE(m.TextoConsulta(&par, nullptr).contains(u"VINGRUPO = "_s));
    // Checked in the list, the group filter prints only ficha 2 (complement 1001).
    ScriptedUi ui(a.ctx);
    TdmConsolidacaoReceitaComparativo m2(a.ctx, a.relatorios.get());
    a.prepara(m2, {u"ENTIDADE"_s});
    m2.Parametros.ckComplementoSTN = QStringList{u"1001-X"_s};
    const QString t = a.imprime(m2);
    EXPECT_TRUE(t.contains(u"TOTAL 500,00 500,00 125,50 125,50 374,50"_s)) << t.toStdString();
}

namespace {

// The fichas of the print the preview got, in ficha order (one entry per row); none when
// the print said it found no rows.
QList<int> fichasImpressas(Ambiente &a, TdmConsolidacaoReceitaComparativo &m)
{
    QList<int> fichas;
    a.telas.aoVisualizar = [&](printing::Relatorio &, int) {
        platform::DataSet &q = m.query2();
        for (q.first(); !q.eof(); q.next())
            fichas << q.value(u"FICHA"_s).toInt();
    };
    m.Imprimir();
    a.telas.aoVisualizar = nullptr;
    std::sort(fichas.begin(), fichas.end());
    return fichas;
}

} // namespace

// Each condition over the fixture's contrasting rows (see contrastes): a code beside the one
// asked for (the 1113 and the intra-budget 7112 beside 1112, a neighbouring STN source or
// complement) stays out, a code one level longer comes in under its prefix, ficha 0 and
// another entity number's fichas never come in.
TEST(ComparativoReceita, OsFiltrosEscolhemAsFichas)
{
    Ambiente a;
    a.acrescentaContrastes();
    using P = comparativoreceita::TParametros;
    const struct
    {
        const char *nome;
        std::function<void(P &)> prepara;
        QList<int> fichas;
    } casos[] = {
        {"nenhum", [](P &) {}, {1, 2, 3, 4, 5, 6, 8}},
        {"uma entidade",
         [](P &p) {
             p.rentidade = 1;
             p.editempresa = u"2"_s;
         },
         {3, 5}},
        {"receita da lista, brancos em qualquer posição", [](P &p) { p.Chconta = {u"1112.  .  .  "_s}; }, {1, 2, 8}},
        {"receita da lista e as de um nível abaixo", [](P &p) { p.Chconta = {u"1112.50.01.  "_s}; }, {1, 8}},
        {"duas receitas da lista, uma intraorçamentária",
         [](P &p) {
             p.Chconta = {u"1321.  .  .  "_s, u"8122.  .  .  "_s};
         },
         {3, 5}},
        {"receita ainda no campo", [](P &p) { p.EDCATEGORIA = u"1112.50.  .  "_s; }, {1, 2, 8}},
        {"campo da receita sem algarismo", [](P &p) { p.EDCATEGORIA = u"    .  .  .  "_s; }, {1, 2, 3, 4, 5, 6, 8}},
        {"grupo de fonte digitado", [](P &p) { p.EDFONGRUPO = u"002"_s; }, {3, 5, 6}},
        {"início do grupo e do código de aplicação",
         [](P &p) {
             p.EDVINGRUPO = u"00"_s;
             p.EDVINCODIGO = u"0002"_s;
         },
         {2}},
        {"grupo e início do código de aplicação",
         [](P &p) {
             p.EDVINGRUPO = u"001"_s;
             p.EDVINCODIGO = u"000"_s;
         },
         {1, 2, 5, 6, 8}},
        {"tipo de ficha", [](P &p) { p.ENS = {u"EX"_s}; }, {3, 4, 5}},
        {"código de fonte", [](P &p) { p.ckFonCodigo = {u"0002-RECURSOS VINCULADOS"_s}; }, {2, 4}},
        {"identificador de uso", [](P &p) { p.ckIduso = {u"02-CONTRAPARTIDA"_s}; }, {3, 4}},
        {"grupo de fonte da lista", [](P &p) { p.CKGrupo = {u"002-DE ANOS ANTERIORES"_s}; }, {3, 5, 6}},
        {"fonte STN, não a vizinha", [](P &p) { p.CKFonteRecurso = {u"1540000-FUNDEB IMPOSTOS"_s}; }, {5, 6}},
        {"complemento 1070", [](P &p) { p.ckComplementoSTN = {u"1070-Identificação do percentual aplicado"_s}; }, {4}},
        {"complemento não se aplica", [](P &p) { p.ckComplementoSTN = {u"0000-Não se Aplica"_s}; }, {1, 3, 5, 8}},
        {"código de aplicação da lista", [](P &p) { p.ckVinculo = {u"002.0001-APLICACOES"_s}; }, {3, 4}},
        {"grupo de aplicação digitado põe a lista de lado",
         [](P &p) {
             p.EDVINGRUPO = u"002"_s;
             p.ckVinculo = {u"001.0002-MULTAS"_s};
         },
         {3, 4}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        ScriptedUi ui(a.ctx);
        TdmConsolidacaoReceitaComparativo m(a.ctx, a.relatorios.get());
        a.prepara(m, {u"ENTIDADE"_s});
        c.prepara(m.Parametros);
        EXPECT_EQ(fichasImpressas(a, m), c.fichas);
        EXPECT_TRUE(ui.calls().isEmpty()) << ui.calls().at(0).text.toStdString();
    }
}

// The names of the codes printed come from the registries of the fichas' entity number,
// which another entity number of the database may fill with the same codes under other
// names; a detailed source is joined by its number and entity number (each ficha once).
TEST(ComparativoReceita, NomesDosCodigosSaoOsDaEntidade)
{
    Ambiente a;
    a.acrescentaContrastes();
    ScriptedUi ui(a.ctx);
    TdmConsolidacaoReceitaComparativo m(a.ctx, a.relatorios.get());
    a.prepara(m, {u"ENTIDADE"_s, u"VINGRUPO"_s, u"VINCODIGO"_s, u"FONINDUSO"_s, u"FONGRUPO"_s, u"FONCODIGO"_s,
                  u"FONTE_STN"_s, u"FONRO"_s});
    QMap<int, QStringList> nomes;
    int linhas = 0;
    a.telas.aoVisualizar = [&](printing::Relatorio &, int) {
        platform::DataSet &q = m.query2();
        for (q.first(); !q.eof(); q.next(), ++linhas) {
            QStringList l;
            for (const char *c : {"NOMEEMPRESA", "NOMEINDUSO", "NOMEFONGRUPO", "NOMEFONCODIGO", "VINGRUPONOME",
                                  "VINCODIGONOME", "NOMEFONTE_STN", "FONRONOME"})
                l << q.value(QString::fromLatin1(c)).toString().trimmed();
            nomes.insert(q.value(u"FICHA"_s).toInt(), l);
        }
    };
    m.Imprimir();
    a.telas.aoVisualizar = nullptr;
    EXPECT_EQ(linhas, 7);
    const QString pa = u"PREFEITURA DE AURORA"_s, ca = u"CAMARA DE AURORA"_s;
    const QMap<int, QStringList> esperados = {
        {1,
         {pa, u"NAO DESTINADOS"_s, u"DO EXERCICIO"_s, u"RECURSOS ORDINARIOS"_s, u"ORDINARIOS"_s, u"IMPOSTOS"_s,
          u"NAO VINCULADOS"_s, u"DETALHAMENTO SETE"_s}},
        {2,
         {pa, u"NAO DESTINADOS"_s, u"DO EXERCICIO"_s, u"RECURSOS VINCULADOS"_s, u"ORDINARIOS"_s, u"MULTAS"_s,
          u"NAO VINCULADOS"_s, u""_s}},
        {3,
         {ca, u"CONTRAPARTIDA"_s, u"DE ANOS ANTERIORES"_s, u"RECURSOS ORDINARIOS"_s, u"VINCULADOS"_s, u"APLICACOES"_s,
          u""_s, u""_s}},
        {4,
         {pa, u"CONTRAPARTIDA"_s, u"DO EXERCICIO"_s, u"RECURSOS VINCULADOS"_s, u"VINCULADOS"_s, u"APLICACOES"_s,
          u"FUNDEB VAAF"_s, u""_s}},
        {5,
         {ca, u"NAO DESTINADOS"_s, u"DE ANOS ANTERIORES"_s, u"RECURSOS ORDINARIOS"_s, u"ORDINARIOS"_s, u"IMPOSTOS"_s,
          u"FUNDEB IMPOSTOS"_s, u""_s}},
        {6,
         {pa, u"NAO DESTINADOS"_s, u"DE ANOS ANTERIORES"_s, u"RECURSOS ORDINARIOS"_s, u"ORDINARIOS"_s, u"IMPOSTOS"_s,
          u"FUNDEB IMPOSTOS"_s, u"DETALHAMENTO OITO"_s}},
        {8,
         {pa, u"NAO DESTINADOS"_s, u"DO EXERCICIO"_s, u"RECURSOS ORDINARIOS"_s, u"ORDINARIOS"_s, u"IMPOSTOS"_s,
          u"NAO VINCULADOS"_s, u""_s}},
    };
    EXPECT_EQ(nomes, esperados);
    EXPECT_TRUE(ui.calls().isEmpty());
}

TEST(ComparativoReceita, LayoutAnteriorAosTresGruposNovosDeixaOsDeFora)
{
    Ambiente a;
    printing::Layout l = printing::layoutPadrao(u"ComparativoReceita.layout"_s);
    for (const char *g : {"ppGroup18", "ppGroup19", "ppGroup20"})
        l.removeGrupo(QString::fromLatin1(g));
    a.relatorios->GravarLayout(u"frmconsolidacaocomparaReceita"_s, u"relatorio2"_s, u"Antigo"_s,
                               printing::FormatoLayout::escreve(l), true);
    ScriptedUi ui(a.ctx);
    TdmConsolidacaoReceitaComparativo m(a.ctx, a.relatorios.get());
    a.prepara(m, {u"FONTE_STN"_s, u"ENTIDADE"_s});
    const QString t = a.imprime(m);
    // Only the entity groups: the STN source is no group of that layout.
    EXPECT_TRUE(t.contains(u"1 PREFEITURA DE AURORA 1.500,00"_s)) << t.toStdString();
    EXPECT_FALSE(m.relatorio2.layout.grupo(u"ppGroup18"_s));
    EXPECT_EQ(m.relatorio2.layout.grupo(u"ppGroup1"_s)->quebra, u"EMPRESA"_s);
}

TEST(ComparativoReceita, GrupoSemEntidadesAvisaESaiConsolidado)
{
    Ambiente a;
    a.inst.exercicio.runSql(
        u"INSERT INTO TABEMPGRUPO (PK_TABEMPGRUPO, DB, GRUPO, DESCRICAO) VALUES (1, 1, 7, 'VAZIO');\n"
        "COMMIT;\n"_s);
    ScriptedUi ui(a.ctx);
    TdmConsolidacaoReceitaComparativo m(a.ctx, a.relatorios.get());
    a.prepara(m, {u"ENTIDADE"_s}, 2);
    m.Parametros.edgrupo = u"7"_s;
    m.Parametros.LBLGRUPO = u"VAZIO"_s;
    ui.answerMessage(Button::Ok);
    const QString t = a.imprime(m);
    EXPECT_EQ(ui.calls().at(0).text, u"Nenhuma Empresa foi Encontrada Nesse Grupo(\"Consolidado\") !"_s);
    EXPECT_TRUE(t.contains(u"TOTAL 1.800,00 1.950,00 375,75 555,75 1.394,25"_s)) << t.toStdString();
    EXPECT_FALSE(m.relatorio2.layout.componente(u"ppLabel1"_s)->visivel);
}

// An entity's or a source's heading never stays alone at a page's foot: the entities get two
// hundred more fichas over eighty sources of one to four fichas each, so that headings fall at
// every place of the pages' feet. With the detail lines, no page ends with either heading;
// without them (the sources' headings being the report's lines), none ends with an entity's.
TEST(ComparativoReceita, CabecalhoDeEntidadeOuFonteVaiComASuaPrimeiraLinha)
{
    Ambiente a;
    QString sql;
    int ficha = 10;
    for (int fonte = 0; fonte < 80; ++fonte)
        for (int k = 0; k <= fonte % 4; ++k, ++ficha)
            sql += QStringLiteral(
                       "INSERT INTO RECDIS (PK_RECDIS, DB, FICHA, CODRE, EMPRESA, ORCADA_INICIAL, ORCADA_ATUAL,"
                       " FONTE_STN, COMPFR_STN, VINGRUPO, VINCODIGO, FONCODIGO)"
                       " VALUES (%1, 1, %1, '1112.50.01.01', %2, 10, 10, '1500000', 0, '001', '0001', '%3');\n")
                       .arg(ficha)
                       .arg(ficha < 110 ? 1 : 2)
                       .arg(fonte + 100, 4, 10, QLatin1Char('0'));
    a.inst.exercicio.runSql(sql + QStringLiteral("COMMIT;\n"));
    ScriptedUi ui(a.ctx);
    for (const bool detalhe : {true, false}) {
        SCOPED_TRACE(detalhe);
        TdmConsolidacaoReceitaComparativo m(a.ctx, a.relatorios.get());
        a.prepara(m, {u"ENTIDADE"_s, u"FONCODIGO"_s});
        m.Parametros.MostrarDetalhe = detalhe;
        int paginas = 0, cabecalhos = 0;
        a.telas.aoVisualizar = [&](printing::Relatorio &r, int) {
            const printing::Documento d = r.pagina();
            const QList<QList<const printing::Banda *>> porPagina = bandasimpressas::porPagina(r.layout, d);
            paginas = int(porPagina.size());
            for (qsizetype p = 0; p < porPagina.size(); ++p) {
                const QList<const printing::Banda *> &bandas = porPagina.at(p);
                for (const printing::Banda *b : bandas)
                    cabecalhos += b->tipo == printing::TipoBanda::CabecalhoGrupo;
                ASSERT_FALSE(bandas.isEmpty()) << "page " << p + 1;
                const printing::Banda *fim = bandas.last();
                if (fim->tipo != printing::TipoBanda::CabecalhoGrupo)
                    continue;
                EXPECT_TRUE(!detalhe && fim->grupo == QLatin1String("ppGroup13"))
                    << "page " << p + 1 << " ends with the heading of " << fim->grupo.toStdString();
            }
        };
        m.Imprimir();
        a.telas.aoVisualizar = nullptr;
        EXPECT_GE(paginas, detalhe ? 8 : 3);
        EXPECT_GE(cabecalhos, 80); // the entities' and the sources' headings all printed
    }
}

// The code registries the report names its rows from (and the revenue accounts the levels are
// named after) without the entity number, with it, with both a row without the number and the
// entity's own row for each code, under another name, and under another entity's number
// alone (0, beside the rows of number 2 the contrasts add): the same fichas and figures in
// each state, each once, named by the entity's own row where it has one, else by the row
// without a number (never by another entity's row for the same code then), else by the
// lowest number's row.
TEST(ComparativoReceita, RegistrosSemNumeroDeEntidadeComNumeroEAmbos)
{
    struct Registro
    {
        const char *tabela, *colunas, *nome;
    };
    const Registro registros[] = {
        {"RECTAB", "CODRE, NOMRE", "NOMRE"},
        {"FONINDUSO", "FONINDUSO, DESCRICAO", "DESCRICAO"},
        {"FONGRUPO", "FONGRUPO, FONGRUPODESC", "FONGRUPODESC"},
        {"FONCODIGO", "FONGRUPO, FONCODIGO, FONCODIGODESC", "FONCODIGODESC"},
        {"FONTE_STN", "FONTE_STN, NOME", "NOME"},
        {"FONRO", "FONRO, NOME, DESCRICAO", "DESCRICAO"},
        {"VINGRUPO", "VINGRUPO, VINGRUPONOME", "VINGRUPONOME"},
        {"VINCODIGO", "VINGRUPO, VINCODIGO, NOME, VINCODIGONOME", "VINCODIGONOME"},
    };
    enum class Estado { ComNumero, SemNumero, Ambos, OutroNumero };
    // Every column of every row of the print, by ficha.
    const auto linhas = [&](Estado estado) {
        Ambiente a;
        a.acrescentaContrastes();
        // Entity number 2 has the accounts too, under other names.
        QString sql = estado == Estado::OutroNumero
                          ? QString()
                          : u"INSERT INTO RECTAB (PK_RECTAB, DB, CODRE, NOMRE)"
                            " SELECT PK_RECTAB + 900, 2, CODRE, 'DE OUTRA' FROM RECTAB WHERE DB = 1;\n"_s;
        for (const Registro &r : registros) {
            const QString t = QString::fromLatin1(r.tabela);
            if (estado == Estado::OutroNumero)
                sql += u"UPDATE %1 SET DB = 0 WHERE DB = 1;\n"_s.arg(t);
            else if (estado != Estado::ComNumero)
                sql += u"UPDATE %1 SET DB = NULL WHERE DB = 1;\n"_s.arg(t);
            // The rows without a number stay first in the table, so that a look-up that takes
            // whichever row of the code comes first takes theirs.
            if (estado == Estado::Ambos)
                sql += u"INSERT INTO %1 (PK_%1, DB, %2) SELECT PK_%1 + 5000, 1, %2 FROM %1 WHERE DB IS NULL;\n"
                       "UPDATE %1 SET %3 = 'SEM NUMERO' WHERE DB IS NULL;\n"_s.arg(t, QString::fromLatin1(r.colunas),
                                                                                   QString::fromLatin1(r.nome));
        }
        a.inst.exercicio.runSql(sql + u"COMMIT;\n"_s);
        ScriptedUi ui(a.ctx);
        TdmConsolidacaoReceitaComparativo m(a.ctx, a.relatorios.get());
        a.prepara(m, {u"ENTIDADE"_s, u"N1"_s, u"N4"_s, u"FONTE_STN"_s, u"FONRO"_s});
        m.Parametros.MostrarDetalhe = true;
        QMultiMap<int, QStringList> r;
        a.telas.aoVisualizar = [&](printing::Relatorio &, int) {
            platform::DataSet &q = m.query2();
            const QStringList campos = q.fieldNames();
            for (q.first(); !q.eof(); q.next()) {
                QStringList l;
                for (const QString &c : campos)
                    l << c + u'=' + q.value(c).toString().trimmed();
                r.insert(q.value(u"FICHA"_s).toInt(), l);
            }
        };
        m.Imprimir();
        EXPECT_TRUE(ui.calls().isEmpty()) << ui.calls().at(0).text.toStdString();
        return r;
    };
    const QMultiMap<int, QStringList> comNumero = linhas(Estado::ComNumero);
    ASSERT_EQ(comNumero.size(), 7);
    ASSERT_EQ(comNumero.uniqueKeys().size(), 7);
    const QStringList ficha1 = comNumero.value(1);
    for (const QString &c :
         {u"NOME1=RECEITAS CORRENTES"_s, u"NOME4=IMPOSTOS SOBRE O PATRIMONIO"_s, u"NOME7=IPTU PRINCIPAL"_s,
          u"ORCADA_ATUAL=1200.00"_s, u"ATUAL=350.25"_s, u"NOMEFONTE_STN=NAO VINCULADOS"_s, u"VINCODIGONOME=IMPOSTOS"_s,
          u"FONRONOME=DETALHAMENTO SETE"_s})
        EXPECT_TRUE(ficha1.contains(c)) << c.toStdString() << "\n" << ficha1.join(u'\n').toStdString();
    EXPECT_EQ(linhas(Estado::Ambos), comNumero);
    EXPECT_EQ(linhas(Estado::SemNumero), comNumero);
    EXPECT_EQ(linhas(Estado::OutroNumero), comNumero);
}
