// The revenue comparison report over a real exercise database: the hand-worked fixture of
// receita_comparativo.sql read back from the printed report (per entity and consolidated,
// detail on and off), the refusals, the conditions built from the filters, the stored
// default layout and the "CONSOLIDADO" label.
#include "ComparativoReceitaFixture.h"
#include "ScriptedUi.h"

#include "report/FormatoLayout.h"

#include <gtest/gtest.h>

using comparativoreceita::teste::Ambiente;
using platform::ui::Button;

TEST(ComparativoReceita, ConsolidadoPorEntidadeSemDetalhe)
{
    Ambiente a;
    ScriptedUi ui(a.ctx);
    TdmConsolidacaoReceitaComparativo m(a.ctx, a.relatorios.get());
    a.prepara(m, {"ENTIDADE"});
    const QString t = a.imprime(m);
    EXPECT_TRUE(t.contains("COMPARATIVO DA RECEITA PREVISTA/ARRECADADA")) << t.toStdString();
    EXPECT_TRUE(t.contains("DE 01/03/2024 ATÉ 30/04/2024")) << t.toStdString();
    EXPECT_TRUE(t.contains("CONSOLIDADO")) << t.toStdString();
    EXPECT_TRUE(t.contains("1 PREFEITURA DE AURORA 1.500,00 1.700,00 375,75 475,75 1.224,25")) << t.toStdString();
    EXPECT_TRUE(t.contains("2 CAMARA DE AURORA 300,00 250,00 0,00 80,00 170,00")) << t.toStdString();
    EXPECT_TRUE(t.contains("TOTAL 1.800,00 1.950,00 375,75 555,75 1.394,25")) << t.toStdString();
    EXPECT_FALSE(t.contains("IPTU PRINCIPAL")) << t.toStdString();
    EXPECT_FALSE(m.query2().isActive()); // closed after the print
}

TEST(ComparativoReceita, UmaEntidadeComNiveisEDetalhe)
{
    Ambiente a;
    ScriptedUi ui(a.ctx);
    TdmConsolidacaoReceitaComparativo m(a.ctx, a.relatorios.get());
    a.prepara(m, {"N1", "N4"}, 1, "1");
    m.Parametros.MostrarDetalhe = true;
    const QString t = a.imprime(m);
    EXPECT_FALSE(t.contains("CONSOLIDADO")) << t.toStdString();
    EXPECT_TRUE(t.contains("1 RECEITAS CORRENTES 1.500,00 1.700,00 375,75 475,75 1.224,25")) << t.toStdString();
    EXPECT_TRUE(t.contains("1112 IMPOSTOS SOBRE O PATRIMONIO 1.500,00 1.700,00 375,75 475,75 1.224,25"))
        << t.toStdString();
    EXPECT_TRUE(t.contains("1112.50.01.01 IPTU PRINCIPAL 1.000,00 1.200,00 250,25 350,25 849,75")) << t.toStdString();
    EXPECT_TRUE(t.contains("1112.50.02.01 IPTU MULTAS 500,00 500,00 125,50 125,50 374,50")) << t.toStdString();
    EXPECT_FALSE(t.contains("1321")) << t.toStdString();
    EXPECT_TRUE(t.contains("TOTAL 1.500,00 1.700,00 375,75 475,75 1.224,25")) << t.toStdString();
    EXPECT_TRUE(t.contains("CODIGO")) << t.toStdString();
}

TEST(ComparativoReceita, NivelDaReceitaMostraAFichaENiveisAcimaNaoImprimemBanda)
{
    Ambiente a;
    ScriptedUi ui(a.ctx);
    TdmConsolidacaoReceitaComparativo m(a.ctx, a.relatorios.get());
    a.prepara(m, {"N4", "N8"});
    m.Parametros.NivelReceita = 4;
    const QString t = a.imprime(m);
    EXPECT_TRUE(t.contains("FICHA CODIGO")) << t.toStdString();
    EXPECT_TRUE(t.contains("1321 REMUNERACAO DE DEPOSITOS 300,00 250,00 0,00 80,00 170,00")) << t.toStdString();
    // Level 8 breaks but prints no band.
    EXPECT_FALSE(t.contains("IPTU")) << t.toStdString();
    EXPECT_EQ(m.relatorio2.layout.componente("pcodigo")->texto, "FICHA  CODIGO");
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
        report::Layout l = report::layoutPadrao("ComparativoReceita.layout");
        l.componente("LBLCONC")->visivel = c.guardado;
        report::Componente anterior;
        anterior.tipo = report::TipoComponente::Campo;
        anterior.nome = "dbAnterior";
        anterior.campo = "ANTERIOR";
        anterior.formato = report::Formato::Valor;
        anterior.caixa = QRectF(40, 0, 30, 4);
        l.banda(report::TipoBanda::Resumo)->componentes.append(anterior);
        a.relatorios->GravarLayout("frmconsolidacaocomparaReceita", "relatorio2", "Meu",
                                   report::FormatoLayout::escreve(l), true);
        ScriptedUi ui(a.ctx);
        TdmConsolidacaoReceitaComparativo m(a.ctx, a.relatorios.get());
        a.prepara(m, {"ENTIDADE"}, c.escopo, QString::fromLatin1(c.empresa));
        m.Parametros.EDIT1 = "MEU TITULO";
        const QString t = a.imprime(m);
        EXPECT_TRUE(a.relatorios->bCarregouLayoutPadrao);
        EXPECT_EQ(t.contains("CONSOLIDADO"), c.impresso) << t.toStdString();
        EXPECT_TRUE(t.contains("MEU TITULO")) << t.toStdString();
        EXPECT_NE(m.relatorio2.layout.componente("dbAnterior"), nullptr);
    }
}

// A stored default that cannot be used stops the print with a box naming the layout and
// why; nothing reaches the preview and nothing escapes to the screen.
TEST(ComparativoReceita, PadraoIlegivelAvisaComONomeENaoImprime)
{
    Ambiente a;
    a.relatorios->GravarLayout("frmconsolidacaocomparaReceita", "relatorio2", "Antigo",
                               QByteArray("TPF0\x0bTppReport\x08Relatorio", 24), true);
    ScriptedUi ui(a.ctx);
    ui.answerMessage(Button::Ok);
    TdmConsolidacaoReceitaComparativo m(a.ctx, a.relatorios.get());
    a.prepara(m, {"ENTIDADE"});
    EXPECT_NO_THROW(m.Imprimir());
    ASSERT_EQ(ui.calls().size(), 1);
    EXPECT_EQ(ui.calls().at(0).messageKind, platform::ui::MessageKind::Error);
    EXPECT_TRUE(ui.calls().at(0).text.startsWith("O layout \"Antigo\" não pode ser usado.\n"
                                                 "O layout armazenado não está no formato de relatórios do MERAX"))
        << ui.calls().at(0).text.toStdString();
    EXPECT_TRUE(ui.calls().at(0).text.endsWith("\nO relatório não foi impresso."))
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
         "",
         {"ENTIDADE"},
         "usuario",
         "01/03/2024",
         "Sem permissão de entidade!\r\rO Usuário não tem permissão de acesso a todas às entidades!"},
        {1,
         "1",
         {"ENTIDADE"},
         "usuario",
         "01/03/2024",
         "Sem permissão de entidade!\r\rO Usuário não tem permissão de acesso à entidade 1"},
        {1, "  ", {"ENTIDADE"}, "MASTER", "01/03/2024", "Empresa deve ser informada!"},
        {0, "", {}, "MASTER", "01/03/2024", "Especifique pelo menos um totalizador!"},
        {0, "", {"ENTIDADE"}, "MASTER", "01/06/2024", ""},
    };
    for (const Caso &c : casos) {
        ScriptedUi ui(a.ctx);
        a.ctx.sessao().vZOLV_Login = QString::fromLatin1(c.login);
        TdmConsolidacaoReceitaComparativo m(a.ctx, a.relatorios.get());
        a.prepara(m, c.totalizadores, c.escopo, c.empresa);
        m.Parametros.DATAINICIAL = c.inicio;
        if (c.inicio == "01/06/2024") // a period with no collection still lists the forecast: none in June-May
            m.Parametros.DATAFINAL = "31/05/2024", m.Parametros.zolv_db = "9";
        ui.answerMessage(Button::Ok);
        m.Imprimir();
        ASSERT_FALSE(ui.calls().isEmpty());
        const QString esperado = c.mensagem.isEmpty()
                                     ? QStringLiteral("Não foram retornados registros para geração do relatório!")
                                     : c.mensagem;
        EXPECT_EQ(ui.calls().last().text, esperado);
        EXPECT_EQ(ui.calls().last().title, "Aviso");
    }
}

TEST(ComparativoReceita, CondicoesDosFiltrosVaoComoParametros)
{
    Ambiente a;
    TdmConsolidacaoReceitaComparativo m(a.ctx, a.relatorios.get());
    a.prepara(m, {"ENTIDADE"});
    auto &p = m.Parametros;
    p.Chconta = QStringList{"1112.  .  .  "};
    p.ckComplementoSTN = QStringList{"0000-Não se Aplica"};
    p.ckVinculo = QStringList{"001.0002-IPTU"};
    p.CKFonteRecurso = QStringList{"1500000-Recursos livres"};
    QVariantMap par;
    const QString sql = m.TextoConsulta(&par, nullptr);
    EXPECT_EQ(sql, " WHERE RECDIS.FICHA>0 AND RECDIS.DB = :P1 AND (RECDIS.CODRE LIKE :P2)"
                   " AND (RECDIS.FONTE_STN STARTING WITH :P3) AND (RECDIS.COMPFR_STN = :P4)"
                   " AND ((RECDIS.VINGRUPO = :P5 AND RECDIS.VINCODIGO = :P6))");
    EXPECT_EQ(par.value("P1").toInt(), 1);
    EXPECT_EQ(par.value("P2").toString(), "1112.__.__.__%");
    EXPECT_EQ(par.value("P3").toString(), "1500000");
    EXPECT_EQ(par.value("P4").toString(), "0000");
    EXPECT_EQ(par.value("P5").toString(), "001");
    EXPECT_EQ(par.value("P6").toString(), "0002");
    // Both application-code edits filled: the checked application codes are ignored.
    p.EDVINGRUPO = "001";
    p.EDVINCODIGO = "00";
    par.clear();
    EXPECT_FALSE(m.TextoConsulta(&par, nullptr).contains("VINGRUPO = "));
    // Checked in the list, the group filter prints only ficha 2 (complement 1001).
    ScriptedUi ui(a.ctx);
    TdmConsolidacaoReceitaComparativo m2(a.ctx, a.relatorios.get());
    a.prepara(m2, {"ENTIDADE"});
    m2.Parametros.ckComplementoSTN = QStringList{"1001-X"};
    const QString t = a.imprime(m2);
    EXPECT_TRUE(t.contains("TOTAL 500,00 500,00 125,50 125,50 374,50")) << t.toStdString();
}

TEST(ComparativoReceita, LayoutAnteriorAosTresGruposNovosDeixaOsDeFora)
{
    Ambiente a;
    report::Layout l = report::layoutPadrao("ComparativoReceita.layout");
    for (const char *g : {"ppGroup18", "ppGroup19", "ppGroup20"})
        l.removeGrupo(QString::fromLatin1(g));
    a.relatorios->GravarLayout("frmconsolidacaocomparaReceita", "relatorio2", "Antigo",
                               report::FormatoLayout::escreve(l), true);
    ScriptedUi ui(a.ctx);
    TdmConsolidacaoReceitaComparativo m(a.ctx, a.relatorios.get());
    a.prepara(m, {"FONTE_STN", "ENTIDADE"});
    const QString t = a.imprime(m);
    // Only the entity groups: the STN source is no group of that layout.
    EXPECT_TRUE(t.contains("1 PREFEITURA DE AURORA 1.500,00")) << t.toStdString();
    EXPECT_FALSE(m.relatorio2.layout.grupo("ppGroup18"));
    EXPECT_EQ(m.relatorio2.layout.grupo("ppGroup1")->quebra, "EMPRESA");
}

TEST(ComparativoReceita, GrupoSemEntidadesAvisaESaiConsolidado)
{
    Ambiente a;
    a.inst.exercicio.runSql(
        "INSERT INTO TABEMPGRUPO (PK_TABEMPGRUPO, DB, GRUPO, DESCRICAO) VALUES (1, 1, 7, 'VAZIO');\n"
        "COMMIT;\n");
    ScriptedUi ui(a.ctx);
    TdmConsolidacaoReceitaComparativo m(a.ctx, a.relatorios.get());
    a.prepara(m, {"ENTIDADE"}, 2);
    m.Parametros.edgrupo = "7";
    m.Parametros.LBLGRUPO = "VAZIO";
    ui.answerMessage(Button::Ok);
    const QString t = a.imprime(m);
    EXPECT_EQ(ui.calls().at(0).text, "Nenhuma Empresa foi Encontrada Nesse Grupo(\"Consolidado\") !");
    EXPECT_TRUE(t.contains("TOTAL 1.800,00 1.950,00 375,75 555,75 1.394,25")) << t.toStdString();
    EXPECT_FALSE(m.relatorio2.layout.componente("ppLabel1")->visivel);
}
