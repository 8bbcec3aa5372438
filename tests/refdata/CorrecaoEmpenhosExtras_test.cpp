// The correction pass of the consistency report: commitments carried over from an
// extra-budget ficha of the previous exercise move to the extra-budget ficha that
// continues it; the previous exercise's database is the one its path code names.
#include "QtPrint.h"
#include "../data/InstalacaoTeste.h"

#include "data/Contexto.h"
#include "refdata/CorrecaoEmpenhosExtras.h"
#include "refdata/SessaoVerificacao.h"
#include "refdata/VerificacoesCadastro.h"

#include <gtest/gtest.h>

#include <QFile>

#include <functional>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString ERRO = QStringLiteral("*** ERRO ao efetuar a conferência dos empenhos extras ***");

class CorrecaoExtras : public ::testing::Test
{
protected:
    CorrecaoExtras()
        : inst(2024, false)
        , anterior(inst.exercicio.exerciseBeside(TestDatabase::exercisePath(2023)))
    {
        ctx.definePastaPrograma(inst.pastaPrograma);
        // The previous exercise: extra-budget ficha 500 (expense ficha 50) with an open
        // commitment (900) and a settled one (901).
        anterior.runSql(QStringLiteral(
            "INSERT INTO CADCLI (PK_CADCLI, DB, EST, MEXER, CGC) VALUES (1, 1, 'SP', '2023', '');\n"
            "INSERT INTO EXTRA (DB, EMPRESA, EXTRA) VALUES (1, 1, 500);\n"
            "INSERT INTO DESDIS (DB, FICHA, EMPRESA, EXTRA, BALCO, FICHA_EXTRA) VALUES (1, 50, 1, 'S', '2188101', 500);\n"
            "INSERT INTO DESPES (DB, PKEMP, NEMPG, TPEM, FICHA, VADEM, VAPAG) VALUES (1, 900, 1, 'EX', 50, 100, 40);\n"
            "INSERT INTO DESPES (DB, PKEMP, NEMPG, TPEM, FICHA, VADEM, VAPAG) VALUES (1, 901, 2, 'EX', 50, 100, 100);\n"
            "INSERT INTO DESPES (DB, PKEMP, NEMPG, TPEM, FICHA, VADEM, VAPAG) VALUES (1, 902, 3, 'EX', 50, 70, 0);\n"));
        // This exercise: extra-budget ficha 600 continues 500; its expense ficha is 60.
        // The carried-over commitments still point at ficha 61.
        inst.exercicio.runSql(QStringLiteral(
            "INSERT INTO CADCLI (PK_CADCLI, DB, EST, MEXER, CGC) VALUES (1, 1, 'SP', '2024', '');\n"
            "INSERT INTO EXTRA (DB, EMPRESA, EXTRA, EXTRA_ANT) VALUES (1, 1, 600, 500);\n"
            "INSERT INTO DESDIS (DB, FICHA, EMPRESA, EXTRA, BALCO, FICHA_EXTRA) VALUES (1, 60, 1, 'S', '2188101', 600);\n"
            "INSERT INTO DESDIS (DB, FICHA, EMPRESA, EXTRA, BALCO) VALUES (1, 61, 1, 'S', '2188102');\n"
            "INSERT INTO DESPES (DB, PKEMP, PKEMPE, NEMPG, TPEM, FICHA, DATAE, VADEM) VALUES "
            "(1, 1000, 900, 1, 'EX', 61, '2024-01-02', 60);\n"
            "INSERT INTO DESPES (DB, PKEMP, PKEMPE, NEMPG, TPEM, FICHA, DATAE, VADEM) VALUES "
            "(1, 1001, 901, 2, 'EX', 61, '2024-01-02', 0);\n"
            "INSERT INTO DESPES (DB, PKEMP, PKEMPE, NEMPG, TPEM, FICHA, DATAE, VADEM) VALUES "
            "(1, 1002, 902, 3, 'EX', 61, '2024-01-02', 70);\n"
            // What the marker held while the commitments were written.
            "CREATE TABLE MARCAS_VISTAS (VALOR CHAR(1));\n"
            "SET TERM ^ ;\n"
            "CREATE TRIGGER DESPES_MARCA FOR DESPES BEFORE UPDATE AS BEGIN\n"
            "  INSERT INTO MARCAS_VISTAS (VALOR) SELECT CORR_EXTRA FROM CADCLI;\n"
            "END^\n"
            "SET TERM ; ^\n"
            "GRANT INSERT ON MARCAS_VISTAS TO TRIGGER DESPES_MARCA;\n"));
    }

    std::unique_ptr<TVerificacoesCadastro> verificador()
    {
        auto v
            = std::make_unique<TVerificacoesCadastro>(nullptr, QString(), inst.exercicio.path(), QString(), false, -1);
        v->DefineContexto(&ctx);
        return v;
    }

    QList<QVariantList> fichas() const
    {
        return inst.exercicio.select(QStringLiteral("SELECT PKEMP, FICHA FROM DESPES ORDER BY PKEMP"));
    }
    QVariant marcador() const { return inst.exercicio.scalar(QStringLiteral("SELECT CORR_EXTRA FROM CADCLI")); }

    InstalacaoTeste inst;
    TestDatabase anterior;
    TContexto ctx;
};

} // namespace

// The pass on a session of its own, with no report around it: the same moves and marker.
TEST_F(CorrecaoExtras, PassagemSobreASessaoSemORelatorio)
{
    QObject dono;
    TSessaoVerificacao sessao(&dono, QString(), inst.exercicio.path(), QString(), false, -1);
    sessao.defineContexto(&ctx);
    TCorrecaoEmpenhosExtras correcao(sessao);
    QStringList relatorio;
    correcao.CorrigeEmpenhosExtras(relatorio);
    EXPECT_EQ(relatorio, QStringList());
    EXPECT_EQ(fichas(), (QList<QVariantList>{{1000, 60}, {1001, 61}, {1002, 60}}));
    EXPECT_EQ(marcador().toString(), u"C"_s);
    EXPECT_FALSE(sessao.conexaoAnt().isOpen());
}

TEST_F(CorrecaoExtras, MoveOsEmpenhosEMarcaVDepoisC)
{
    auto v = verificador();
    EXPECT_EQ(v->VERIFICACOES_COM_ERRO(), QStringList());
    EXPECT_EQ(fichas(), (QList<QVariantList>{{1000, 60}, {1001, 61}, {1002, 60}}));
    EXPECT_EQ(marcador().toString(), u"C"_s);
    EXPECT_EQ(inst.exercicio.select(QStringLiteral("SELECT VALOR FROM MARCAS_VISTAS")),
              (QList<QVariantList>{{u"V"_s}, {u"V"_s}}));
    EXPECT_FALSE(v->Conexao().isOpen());
    EXPECT_FALSE(v->ConexaoAnt().isOpen());
    // A checker built now finds the marker and leaves the previous exercise alone.
    anterior.runSql(QStringLiteral("UPDATE CADCLI SET MEXER = '1999';"));
    inst.exercicio.runSql(QStringLiteral("UPDATE DESPES SET FICHA = 61;"));
    EXPECT_EQ(verificador()->VERIFICACOES_COM_ERRO(), QStringList());
    EXPECT_EQ(fichas(), (QList<QVariantList>{{1000, 61}, {1001, 61}, {1002, 61}}));
}

TEST_F(CorrecaoExtras, AtualizacaoQueFalhaDesfazTudo)
{
    inst.exercicio.runSql(QStringLiteral("SET TERM ^ ;\n"
                                         "CREATE EXCEPTION EMPENHO_BLOQUEADO 'Empenho bloqueado'^\n"
                                         "CREATE TRIGGER DESPES_BLOQUEIO FOR DESPES BEFORE UPDATE AS BEGIN\n"
                                         "  IF (NEW.PKEMP = 1002) THEN EXCEPTION EMPENHO_BLOQUEADO;\n"
                                         "END^\n"
                                         "SET TERM ; ^\n"
                                         "GRANT USAGE ON EXCEPTION EMPENHO_BLOQUEADO TO TRIGGER DESPES_BLOQUEIO;\n"));
    auto v = verificador();
    EXPECT_EQ(v->VERIFICACOES_COM_ERRO(), QStringList({ERRO}));
    // The first move was undone with the failed one; the marker is empty again.
    EXPECT_EQ(fichas(), (QList<QVariantList>{{1000, 61}, {1001, 61}, {1002, 61}}));
    EXPECT_TRUE(marcador().isNull());
    EXPECT_EQ(inst.exercicio.scalar(QStringLiteral("SELECT COUNT(*) FROM MARCAS_VISTAS")).toInt(), 0);
    EXPECT_FALSE(v->Conexao().isOpen());

    // So the pass runs again once the cause is gone.
    inst.exercicio.runSql(QStringLiteral("DROP TRIGGER DESPES_BLOQUEIO;"));
    EXPECT_EQ(verificador()->VERIFICACOES_COM_ERRO(), QStringList());
    EXPECT_EQ(fichas(), (QList<QVariantList>{{1000, 60}, {1001, 61}, {1002, 60}}));
    EXPECT_EQ(marcador().toString(), u"C"_s);
}

TEST_F(CorrecaoExtras, BancoAnteriorDeOutroExercicioRecusado)
{
    anterior.runSql(QStringLiteral("UPDATE CADCLI SET MEXER = '2022';"));
    EXPECT_EQ(verificador()->VERIFICACOES_COM_ERRO(),
              QStringList({u"*** A base de dados do exercício anterior não é do exercício 2023: a conferência dos "
                           "empenhos extras não foi efetuada ***"_s}));
    EXPECT_EQ(fichas(), (QList<QVariantList>{{1000, 61}, {1001, 61}, {1002, 61}}));
    EXPECT_TRUE(marcador().isNull());
}

TEST_F(CorrecaoExtras, SemBancoAnteriorNadaMuda)
{
    QFile::remove(anterior.path());
    EXPECT_EQ(verificador()->VERIFICACOES_COM_ERRO(), QStringList());
    EXPECT_EQ(fichas(), (QList<QVariantList>{{1000, 61}, {1001, 61}, {1002, 61}}));
    EXPECT_TRUE(marcador().isNull());
}

TEST_F(CorrecaoExtras, NadaACorrigirDeixaOMarcadorVazio)
{
    inst.exercicio.runSql(QStringLiteral("UPDATE DESPES SET FICHA = 60 WHERE PKEMP IN (1000, 1002);"
                                         "DELETE FROM MARCAS_VISTAS;"));
    EXPECT_EQ(verificador()->VERIFICACOES_COM_ERRO(), QStringList());
    EXPECT_TRUE(marcador().isNull());
    EXPECT_EQ(inst.exercicio.scalar(QStringLiteral("SELECT COUNT(*) FROM MARCAS_VISTAS")).toInt(), 0);
}

TEST_F(CorrecaoExtras, MarcadorJaPostoNaConstrucao)
{
    for (const char *m : {"V", "C"}) {
        inst.exercicio.runSql(QStringLiteral("UPDATE CADCLI SET CORR_EXTRA = '%1';").arg(QString::fromLatin1(m)));
        auto v = verificador();
        EXPECT_EQ(v->VERIFICACOES_COM_ERRO(), QStringList());
        EXPECT_EQ(fichas(), (QList<QVariantList>{{1000, 61}, {1001, 61}, {1002, 61}})) << m;
        EXPECT_EQ(marcador().toString(), QString::fromLatin1(m));
    }
}

// A step before the moves that raises (the previous exercise's path, or the query that
// checks its database) is an error of the pass like any other: its line, nothing moved.
TEST_F(CorrecaoExtras, CaminhoOuConferenciaQueFalhaDaALinhaDeErro)
{
    const struct
    {
        const char *caso;
        std::function<void()> prepara;
    } casos[] = {
        {"path",
         [this] {
             // A year in the settings that is not a number: the path cannot be made.
             QFile ini(inst.pastaPrograma + QStringLiteral("ZOLV.INI"));
             ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
             ini.write("[ZOLV]\r\nAno=dois mil\r\nSO_Servidor=LINUX\r\n");
         }},
        {"check query", [this] { anterior.runSql(QStringLiteral("ALTER TABLE CADCLI DROP MEXER;")); }},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        c.prepara();
        EXPECT_EQ(verificador()->VERIFICACOES_COM_ERRO(), QStringList({ERRO}));
        EXPECT_EQ(fichas(), (QList<QVariantList>{{1000, 61}, {1001, 61}, {1002, 61}}));
        EXPECT_TRUE(marcador().isNull());
        inst.escreveIni(2024);
    }
}
