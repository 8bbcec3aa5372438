// The main window's start-up steps run without a window, on a real exercise database:
// the script-version refusal, the revenue level, the field-catalogue rebuild; and the
// steps and the data module's services called from inside a routine that walks rows of
// its own, which they leave where it was.
#include "session/PassosInicio.h"

#include "data/Configuracao.h"
#include "data/Contexto.h"
#include "data/Dm.h"
#include "data/FDQuery.h"
#include "data/MotorPCASP.h"
#include "platform/IniFile.h"
#include "relations/AtualizaMeraxTipo.h"

#include "../data/InstalacaoTeste.h"
#include "ScriptedUi.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using platform::ui::Button;

namespace {

QString entidade(const char *mexer, const char *pcasp, const char *nivel)
{
    return QStringLiteral("INSERT INTO VERSAO (NROSCRIPT) VALUES (22250);\n"
                          "INSERT INTO CADCLI (PK_CADCLI, DB, EST, MEXER, CGC, CLNT1, PCASP, EMPRESA, NIVEL_RECEITA)"
                          " VALUES (1, 1, 'SP', '%1', '11.111.111/0001-11', 'PREFEITURA', '%2', 1, %3);\n")
        .arg(QLatin1String(mexer), QLatin1String(pcasp), QLatin1String(nivel));
}

// One installation with its main data module on the entity of the hand-off.
struct Inicio
{
    Inicio(const QString &sql, int ano = 2024)
        : inst(ano)
    {
        inst.exercicio.runSql(sql);
        inst.instala(ctx);
        ctx.fabricaPCASP = criaMotorPCASP;
        dm = std::make_unique<Tdm>(ctx);
        dm->CadCli->refreshConnection(1);
        dm->PCASP_OBJ = dm->criaPCASP(1);
    }
    ~Inicio()
    {
        dm.reset();
        QFile::remove(RetornaCaminho(ctx, QStringLiteral("D")) + QStringLiteral("MERAXZOLV.INI"));
    }
    // A statement of the test's own, with the module's attachment closed first.
    void executa(const QString &sql)
    {
        dm->Conexao.close();
        inst.exercicio.runSql(sql);
    }
    InstalacaoTeste inst;
    TContexto ctx;
    ScriptedUi ui{ctx};
    std::unique_ptr<Tdm> dm;
};

} // namespace

TEST(PassosInicio, ScriptAntigoRecusaComACaixaDaJanelaSalvoEmModoDesenvolvedor)
{
    Inicio i(entidade("2024", "N", "NULL"));
    const struct
    {
        int script;
        bool desenvolvedor;
        const char *texto; // null: no refusal
    } casos[] = {
        {22181, false,
         "Para utilizar essa versão do MERAX é necessário ATUALIZAR O PRAXEL no mínimo para o script 22182!"
         "\r\rO script atual do seu banco de dados é 22181."},
        {0, false,
         "Para utilizar essa versão do MERAX é necessário ATUALIZAR O PRAXEL no mínimo para o script 22182!"
         "\r\rO script atual do seu banco de dados é 0."},
        {22182, false, nullptr},
        {30000, false, nullptr},
        {100, true, nullptr},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.script);
        i.executa(c.script ? QStringLiteral("UPDATE VERSAO SET NROSCRIPT = %1;").arg(c.script)
                           : QStringLiteral("DELETE FROM VERSAO;"));
        i.ctx.sessao().vModoDesenvolvedor = c.desenvolvedor;
        const auto recusa = session::recusaScript(i.ctx);
        if (!c.texto) {
            EXPECT_FALSE(recusa.has_value());
            continue;
        }
        ASSERT_TRUE(recusa.has_value());
        EXPECT_EQ(recusa->title, u"Atenção"_s);
        EXPECT_EQ(recusa->text, QString::fromUtf8(c.texto));
        EXPECT_EQ(recusa->kind, platform::ui::MessageKind::Information);
        EXPECT_EQ(recusa->buttons, platform::ui::kOk);
        if (!c.script)
            i.executa(QStringLiteral("INSERT INTO VERSAO (NROSCRIPT) VALUES (22250);"));
    }
    EXPECT_TRUE(i.ui.calls().isEmpty()) << "the step shows nothing itself";
}

TEST(PassosInicio, ScriptIlegivelMostraOErroESegueSemRecusar)
{
    Inicio i(entidade("2024", "N", "NULL"));
    i.executa(QStringLiteral("DROP TABLE VERSAO;"));
    i.ui.answerMessage(Button::Ok);
    EXPECT_FALSE(session::recusaScript(i.ctx).has_value());
    ASSERT_EQ(i.ui.calls().size(), 1);
    EXPECT_EQ(i.ui.calls().at(0).title, u"Atenção"_s);
    EXPECT_EQ(i.ui.calls().at(0).text,
              u"Dynamic SQL Error\nSQL error code = -204\nTable unknown\nVERSAO\nAt line 1, column 23"_s);
}

TEST(PassosInicio, NivelDaReceitaDaEntidadeOuDaEstruturaDoMotor)
{
    const struct
    {
        const char *mexer;
        const char *pcasp;
        const char *nivel;
        int inicial;
        int esperado;
    } casos[] = {
        {"2024", "S", "6", 0, 6}, // the entity's own level
        {"2024", "S", "NULL", 3, 0}, // a row without a level reads as 0
        {"2024", "N", "6", 0, 8}, // the engine's new revenue-code structure
        {"2017", "N", "6", 0, 7}, // the structure before 2018
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.mexer) + c.pcasp + c.nivel);
        Inicio i(entidade(c.mexer, c.pcasp, c.nivel));
        i.ctx.sessao().vNivelReceita = c.inicial;
        session::leNivelReceita(i.ctx);
        EXPECT_EQ(i.ctx.sessao().vNivelReceita, c.esperado);
        EXPECT_TRUE(i.ui.calls().isEmpty());
    }
}

TEST(PassosInicio, CatalogoRecebeAMarcaDoArquivoDeAjustes)
{
    Inicio i(entidade("2025", "S", "NULL"), 2025);
    const QString ini = RetornaCaminho(i.ctx, QStringLiteral("D")) + QStringLiteral("MERAXZOLV.INI");
    QStringList recebidas;
    const session::RotinaCatalogo grava = [&](TContexto &ctx, const QString &planilha) {
        EXPECT_EQ(&ctx, &i.ctx);
        recebidas << planilha;
    };
    QFile::remove(ini);
    session::atualizaCatalogo(i.ctx, grava);
    platform::IniFile(ini).writeString(QStringLiteral("MERAX"), QStringLiteral("PLANILHA"), QStringLiteral("4878"));
    session::atualizaCatalogo(i.ctx, grava);
    EXPECT_EQ(recebidas, QStringList({QString(), QStringLiteral("4878")}));

    // The real rebuild: once for the old marker, then nothing more to do.
    i.ui.answerMessage(Button::Ok);
    session::atualizaCatalogo(i.ctx, AtualizaMeraxTipo);
    ASSERT_EQ(i.ui.calls().size(), 1);
    EXPECT_EQ(i.ui.calls().at(0).text, u"Fim da atualização dos Tipos de MERAX"_s);
    session::atualizaCatalogo(i.ctx, AtualizaMeraxTipo);
    EXPECT_EQ(i.ui.calls().size(), 1);
    EXPECT_EQ(platform::IniFile(ini).readString(QStringLiteral("MERAX"), QStringLiteral("PLANILHA")), u"4879"_s);

    // A failing rebuild is shown by the handler and ends only that step.
    i.ui.answerMessage(Button::Ok);
    session::atualizaCatalogo(
        i.ctx, [](TContexto &, const QString &) { throw data::Exception(QStringLiteral("catálogo indisponível")); });
    ASSERT_EQ(i.ui.calls().size(), 2);
    EXPECT_EQ(i.ui.calls().at(1).title, u"Atenção"_s);
    EXPECT_EQ(i.ui.calls().at(1).text, u"O seguinte erro ocorreu...\rErro:catálogo indisponível"_s);
}

// A routine walking rows of its own calls, for each row, the steps and the data module's
// services that once shared the data module's scratch datasets with every caller (the
// revenue level, the catalogue rebuild, the entity heading, the chart-of-accounts flag):
// the walk goes on from where it was and every answer is the row's own.
TEST(PassosInicio, PassosEServicosChamadosDentroDeUmaLeituraNaoAMovem)
{
    Inicio i(entidade("2025", "S", "5")
                 + QStringLiteral("INSERT INTO TABEMPRESA (PK_TABEMPRESA, DB, EMPRESA, NOME, MNOME) VALUES"
                                  " (1, 1, 1, 'PREFEITURA MUNICIPAL', 'T');\n"
                                  "INSERT INTO TABEMPRESA (PK_TABEMPRESA, DB, EMPRESA, NOME, MNOME) VALUES"
                                  " (2, 1, 2, 'FUNDO DE EDUCAÇÃO', 'T');\n"
                                  "INSERT INTO TABEMPRESA (PK_TABEMPRESA, DB, EMPRESA, NOME, MNOME) VALUES"
                                  " (3, 1, 3, 'CÂMARA', 'T');\n"),
             2025);
    // Every rebuild (the marker stays old for the whole walk) ends with its box.
    for (int n = 0; n < 3; ++n)
        i.ui.answerMessage(Button::Ok);
    QStringList nomes;
    session::atualizaCatalogo(i.ctx, [&](TContexto &ctx, const QString &planilha) {
        TFDQuery entidades(&i.dm->Conexao);
        entidades.setCommandText(QStringLiteral("SELECT EMPRESA, NOME FROM TABEMPRESA ORDER BY EMPRESA"));
        entidades.open();
        for (entidades.first(); !entidades.eof(); entidades.next()) {
            const int empresa = entidades.value(QStringLiteral("EMPRESA")).toInt();
            ctx.sessao().vNivelReceita = 0;
            session::leNivelReceita(ctx);
            EXPECT_EQ(ctx.sessao().vNivelReceita, 5) << empresa;
            AtualizaMeraxTipo(ctx, planilha);
            EXPECT_TRUE(i.dm->ClienteUsaPCASP());
            EXPECT_EQ(i.dm->Retorna_Entidade(QStringLiteral("NOME"), empresa),
                      entidades.value(QStringLiteral("NOME")).toString());
            nomes << entidades.value(QStringLiteral("NOME")).toString();
        }
    });
    EXPECT_EQ(nomes, QStringList({QStringLiteral("PREFEITURA MUNICIPAL"), QStringLiteral("FUNDO DE EDUCAÇÃO"),
                                  QStringLiteral("CÂMARA")}));
    ASSERT_EQ(i.ui.calls().size(), 3);
    for (const auto &c : i.ui.calls())
        EXPECT_EQ(c.text, u"Fim da atualização dos Tipos de MERAX"_s);
    i.dm->Conexao.close();
    const auto linhas = i.inst.exercicio.select(QStringLiteral("SELECT COUNT(*) FROM MERAX_TIPO"));
    EXPECT_EQ(linhas.value(0).value(0).toInt(), 285);
}
