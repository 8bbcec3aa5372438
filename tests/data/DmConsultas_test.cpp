#include "InstalacaoTeste.h"
#include "ScriptedUi.h"

#include "data/Configuracao.h"
#include "data/Dm.h"
#include "data/Contexto.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

struct CasoFiltro
{
    const char *estado;
    const char *re; // whole text, or its start when fim is set
    const char *fim; // end of the text
};

const char *const kFixture
    = "INSERT INTO VERSAO (NROSCRIPT) VALUES (22250);\n"
      "INSERT INTO CADCLI (PK_CADCLI, DB, EST, MEXER, CGC, CLNT1, PCASP, EMPRESA, ENDERE, CON, CONN, CPFCON,"
      " AUTORIZN, AUTORIZC) VALUES (1, 1, 'MG', '2024', '11.111.111/0001-11', 'PREFEITURA', 'S', 1, 'RUA A',"
      " 'CONTADOR GERAL', 'JOAO', '111', 'PAULO AUTORIZA', 'SECRETARIO');\n"
      "INSERT INTO CADCLI (PK_CADCLI, DB, EST, MEXER, CGC, CLNT1, PCASP, EMPRESA, ENDERE, CON, CONN)"
      " VALUES (2, 2, 'MG', '2019', '22.222.222/0001-22', 'CAMARA', 'N', 2, 'RUA B', 'CONTADOR', 'ANA');\n"
      "INSERT INTO TABEMPRESA (PK_TABEMPRESA, DB, EMPRESA, NOME, ENDERECO, CGC, MNOME, TIPO, NOME_CONT,"
      " CARGO_CONTADOR, CRC_CONT, UF_CRC_CONT, NOME_ADMIN1, CARGO_ADMIN1)"
      " VALUES (1, 1, 1, 'PREFEITURA MUNICIPAL', 'AV. B', '11.111.111/0001-11', 'T', 1, 'MARIA', NULL, '0845', 'MG',"
      " 'ADM UM', 'DIRETOR');\n"
      "INSERT INTO TABEMPRESA (PK_TABEMPRESA, DB, EMPRESA, NOME, MNOME, TIPO) VALUES (2, 1, 3, 'FUNDO', 'N', 2);\n"
      "INSERT INTO CONFIG_ZOLV (PK_CONFIG_ZOLV, MODULO, PARAMETRO, VALOR) VALUES (1, 'CONTAS', 'O''PARAM', '  valor  ');\n"
      "INSERT INTO ORDENPER (PK_ORDENPER, EMPRESA, CODLO, PERINICI, PERFINAL, TIPO, AUTORIZADOR_NOME)"
      " VALUES (1, 1, '0201', '2024-01-01', '2024-12-31', 'M', 'PREFEITO DA UNIDADE');\n"
      "INSERT INTO ORDENPER (PK_ORDENPER, EMPRESA, CODLO, PERINICI, PERFINAL, TIPO, AUTORIZADOR_NOME)"
      " VALUES (2, 1, NULL, '2024-01-01', '2024-12-31', 'M', 'PREFEITO GERAL');\n"
      "INSERT INTO TABAUTORIZVALOR (PK_TABAUTORIZVALOR, VALORINI, VALORFIM, NOME) VALUES (1, 0.01, 1000, 'ATE MIL');\n"
      "INSERT INTO TABAUTORIZADOR (PK_TABAUTORIZADOR, CODLO, DTFIM, NOME) VALUES (1, '0301', '2001-01-01', 'VENCIDO');\n"
      "INSERT INTO ORDENPER (PK_ORDENPER, EMPRESA, CODLO, PERINICI, PERFINAL, TIPO, TIPO_OPERACAO, AUTORIZADOR_NOME)"
      " VALUES (3, 1, NULL, '2024-01-01', '2024-12-31', 'D', 'O''P', 'ORDENADOR DA OPERACAO');\n";

} // namespace

TEST(TdmConsultas, FiltrosDeContasDeReceitaPorEstado)
{
    const CasoFiltro casos[] = {
        {"TO", "(SUBSTRING(RECDIS.CODRE FROM 1 FOR 4) <> '9510') ", nullptr},
        {"", "(SUBSTRING(RECDIS.CODRE FROM 1 FOR 4) <> '9510') ", nullptr},
        {"RS",
         "((SUBSTRING(RECDIS.CODRE FROM 1 FOR 4) <> '9110') AND  (SUBSTRING(RECDIS.CODRE FROM 1 FOR 4) <> '9210') AND  ",
         "<> '9910')) "},
        {"MT",
         "((SUBSTRING(RECDIS.CODRE FROM 1 FOR 2) <> '91') AND  (SUBSTRING(RECDIS.CODRE FROM 1 FOR 2) <> '93') AND  "
         "(SUBSTRING(RECDIS.CODRE FROM 1 FOR 2) <> '95') AND  (SUBSTRING(RECDIS.CODRE FROM 1 FOR 2) <> '99')) ",
         nullptr},
    };
    for (const CasoFiltro &c : casos) {
        const std::string t = Tdm::RETORNA_FILTROCONTAS_RE(QString::fromLatin1(c.estado)).toStdString();
        if (c.fim) {
            EXPECT_EQ(t.rfind(c.re, 0), 0u) << c.estado << ": " << t;
            EXPECT_TRUE(t.ends_with(c.fim)) << c.estado << ": " << t;
        } else {
            EXPECT_EQ(t, c.re) << c.estado;
        }
    }
    EXPECT_EQ(Tdm::RETORNA_FILTROCONTAS_REF(u"SP"_s).toStdString(),
              "((SUBSTRING(D.CODRE_REF FROM 1 FOR 2) = '91') OR  (SUBSTRING(D.CODRE_REF FROM 1 FOR 2) = '92') OR  "
              "(SUBSTRING(D.CODRE_REF FROM 1 FOR 2) = '93') OR  (SUBSTRING(D.CODRE_REF FROM 1 FOR 2) = '95')) ");
    EXPECT_EQ(Tdm::RETORNA_FILTROCONTAS_REF(u"AM"_s).toStdString(), "(SUBSTRING(D.CODRE_REF FROM 1 FOR 4) = '9510') ");
    EXPECT_TRUE(Tdm::RETORNA_FILTROCONTAS_REF(u"GO"_s).toStdString().ends_with(
        "= '96') OR (SUBSTRING(D.CODRE_REF FROM 1 FOR 2) = '99')) "));
}

TEST(TdmConsultas, ParametrosAssinantesEEntidadeSobreUmaBaseReal)
{
    InstalacaoTeste inst;
    inst.exercicio.runSql(QString::fromLatin1(kFixture));
    TContexto ctx;
    ScriptedUi ui{ctx};
    Tdm d(ctx);
    d.CadCli->refreshConnection(1);
    d.qrCliente->close();

    // Parameters: the value trimmed; quotes in the names are literal text, not SQL.
    EXPECT_EQ(d.RETORNA_PARAMETRO(u"CONTAS"_s, u"O'PARAM"_s), u"valor"_s);
    EXPECT_EQ(d.RETORNA_PARAMETRO(u"CONTAS"_s, u"AUSENTE"_s), u""_s);

    // Period signatories: the budget unit first, then the rows without one.
    EXPECT_EQ(d.Retorna_Cargo(u"AUTORIDADE"_s, u"NOME"_s, 1, u"15/06/2024"_s, u"0201"_s), u"PREFEITO DA UNIDADE"_s);
    EXPECT_EQ(d.Retorna_Cargo(u"AUTORIDADE"_s, u"NOME"_s, 1, u"15/06/2024"_s, u"0999"_s), u"PREFEITO GERAL"_s);
    // No date: the entity register; its accountant's title carries the CRC.
    EXPECT_EQ(d.Retorna_Cargo(u"CONTADOR"_s, u"CARGO"_s, 1, u""_s, u""_s), u"CONTADOR - CRC: 0845/MG"_s);
    EXPECT_EQ(d.Retorna_Cargo(u"CONTADOR"_s, u"NOME"_s, 0, u""_s, u""_s), u"MARIA"_s);
    // A register without the accountant's name: the entity row of the session's entity.
    EXPECT_EQ(d.Retorna_Cargo(u"CONTADOR"_s, u"CARGO"_s, 3, u""_s, u""_s), u"CONTADOR GERAL"_s);
    EXPECT_EQ(d.Retorna_Cargo(u"ADMIN1"_s, u"NOME"_s, 3, u""_s, u""_s), u"ADM UM"_s);

    // Expense authoriser: value band, an expired unit still gives its row, last the entity row.
    EXPECT_EQ(d.Retorna_Autorizador(u"NOME"_s, u""_s, u""_s, 3, platform::Decimal(50000, 2), u""_s), u"ATE MIL"_s);
    EXPECT_EQ(d.Retorna_Autorizador(u"NOME"_s, u""_s, u"0301"_s, 3, platform::Decimal(), u""_s), u"VENCIDO"_s);
    EXPECT_EQ(d.Retorna_Autorizador(u"CARGO"_s, u""_s, u""_s, 3, platform::Decimal(), u""_s), u"SECRETARIO"_s);
    // Budget unit and operation type are values, quotes and all: the one with a quote finds
    // its row, text shaped as a condition finds none and the search goes on.
    EXPECT_EQ(d.Retorna_Autorizador(u"NOME"_s, u"15/06/2024"_s, u""_s, 1, platform::Decimal(), u"O'P"_s),
              u"ORDENADOR DA OPERACAO"_s);
    EXPECT_EQ(d.Retorna_Autorizador(u"NOME"_s, u"15/06/2024"_s, u""_s, 1, platform::Decimal(), u"X' OR '1'='1"_s),
              u"PAULO AUTORIZA"_s);
    EXPECT_EQ(d.Retorna_Cargo(u"AUTORIDADE"_s, u"NOME"_s, 1, u"15/06/2024"_s, u"0201' OR '1'='1"_s),
              u"PREFEITO GERAL"_s);

    // Report heading: the register when it asks for its own name, else the entity row.
    EXPECT_EQ(d.Retorna_Entidade(u"NOME"_s, 1), u"PREFEITURA MUNICIPAL"_s);
    EXPECT_EQ(d.Retorna_Entidade(u"NOME"_s, 0), u"PREFEITURA"_s);
    EXPECT_EQ(d.Retorna_Entidade(u"ENDERECO"_s, 3), u"RUA A"_s);
    EXPECT_EQ(d.Retorna_Entidade(u"OUTRO"_s, 1), u""_s);

    EXPECT_EQ(d.NroScript(), 22250);
    EXPECT_FALSE(d.VerificaAssinatura(u""_s));
    EXPECT_TRUE(d.VerificaAssinatura(u"1"_s));
    EXPECT_TRUE(d.XML_DB_EXISTE(RetornaCaminho(u"D"_s) + u"ASSINATURA_RELATORIO.XML"_s));
}

// Reads of the entity row follow the hand-off's entity in a database of several entities.
TEST(TdmConsultas, LeiturasDaEntidadeSeguemAEntidadeDaSessao)
{
    InstalacaoTeste inst;
    inst.exercicio.runSql(QString::fromLatin1(kFixture));
    TContexto ctx;
    ScriptedUi ui{ctx};
    Tdm d(ctx);
    d.CadCli->refreshConnection(1);
    EXPECT_TRUE(d.ClienteUsaPCASP());
    EXPECT_FALSE(d.Habilita_Empenho_Reserva());
    d.CadCli->refreshConnection(2);
    EXPECT_FALSE(d.ClienteUsaPCASP());
    EXPECT_TRUE(d.Habilita_Empenho_Reserva());
    d.qrCliente->close();
    d.qrCliente->open();
    EXPECT_EQ(d.qrCliente->value(u"CLNT1"_s).toString(), u"CAMARA"_s);
    EXPECT_EQ(d.Retorna_Cargo(u"CONTADOR"_s, u"CARGO"_s, 9, u""_s, u""_s), u"CONTADOR"_s);

    // The report heading of entity code 1 is the register of the session's entity number,
    // not the first one stored under that code.
    inst.exercicio.runSql(QStringLiteral("INSERT INTO TABEMPRESA (PK_TABEMPRESA, DB, EMPRESA, NOME, ENDERECO, MNOME, "
                                         "TIPO) VALUES (3, 2, 1, 'CAMARA MUNICIPAL', 'RUA DA CAMARA', 'T', 1);\n"));
    EXPECT_EQ(d.Retorna_Entidade(u"NOME"_s, 1), u"CAMARA MUNICIPAL"_s);
    EXPECT_EQ(d.Retorna_Entidade(u"ENDERECO"_s, 1), u"RUA DA CAMARA"_s);
    d.CadCli->refreshConnection(1);
    EXPECT_EQ(d.Retorna_Entidade(u"NOME"_s, 1), u"PREFEITURA MUNICIPAL"_s);
}

// The user name and the user id come from the hand-off's session values of the context.
TEST(TdmConsultas, UsuarioEChaveDaSenhaDaSessao)
{
    TContexto ctx;
    TSessao &s = ctx.sessao();
    s.vZOLV_Usuario = QStringLiteral("MARIA DA SILVA");
    s.vZOLV_Pk_Senha = QStringLiteral("417");
    EXPECT_EQ(ctx.sessao().GET_USUARIO(), QStringLiteral("MARIA DA SILVA"));
    EXPECT_EQ(ctx.sessao().getZOLV_Pk_Senha(), QStringLiteral("417"));
    s.LimpaSessao();
    EXPECT_TRUE(ctx.sessao().GET_USUARIO().isEmpty());
    EXPECT_TRUE(ctx.sessao().getZOLV_Pk_Senha().isEmpty());
}
