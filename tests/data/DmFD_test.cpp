#include "CoreTestSupport.h"
#include "InstalacaoTeste.h"
#include "ScriptedUi.h"

#include "data/Dm.h"
#include "platform/db/DbError.h"
#include "session/DmFD.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

const char *const kEntidade
    = "INSERT INTO VERSAO (NROSCRIPT) VALUES (22250);\n"
      "INSERT INTO CADCLI (PK_CADCLI, DB, EST, MEXER, CGC, CLNT1, CLNT2, CID, PCASP, EMPRESA, ENDERE)"
      " VALUES (1, 1, 'MG', '2024', '18.244.276/0001-80', 'PREFEITURA DE LAVRAS', 'ESTADO DE MINAS', 'LAVRAS', 'S', 1,"
      " 'AV. CENTRAL, 10');\n";

// Three items; the table refuses a negative value, which makes a row fail.
const char *const kItens = "CREATE TABLE TESTE_ITEM (PK_TESTE_ITEM INTEGER NOT NULL, NOME VARCHAR(40) NOT NULL,"
                           " VALOR NUMERIC(15,2), CONSTRAINT PK_TESTE_ITEM PRIMARY KEY (PK_TESTE_ITEM),"
                           " CONSTRAINT CK_TESTE_ITEM_VALOR CHECK (VALOR >= 0));\nCOMMIT;\n"
                           "GRANT ALL ON TESTE_ITEM TO PUBLIC;\nCOMMIT;\n"
                           "INSERT INTO TESTE_ITEM VALUES (1, 'MERENDA', 10.25);\n"
                           "INSERT INTO TESTE_ITEM VALUES (2, 'TRANSPORTE', 7.00);\n"
                           "INSERT INTO TESTE_ITEM VALUES (3, 'UNIFORME', 3.50);\nCOMMIT;\n";

// The installation with the entity row, the main data module and the auxiliary one.
struct Modulos
{
    explicit Modulos(const QString &extra = QString())
    {
        inst.exercicio.runSql(QString::fromLatin1(kEntidade) + QString::fromLatin1(kItens) + extra);
    }
    InstalacaoTeste inst;
    TContexto ctx;
    ScriptedUi ui{ctx};
    Tdm dm{inst.instala(ctx)};
    TDmFD fd{ctx};
};

// What a connection of its own reads now: only committed rows.
QString gravado(const Modulos &m, int pk)
{
    return m.inst.exercicio
        .scalar(QStringLiteral("SELECT NOME || ' ' || VALOR FROM TESTE_ITEM WHERE PK_TESTE_ITEM = %1").arg(pk))
        .toString();
}

class SalvarQuery : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char *nomes[] = {"qryMerenda", "qryTransporte", "qryUniforme"};
        for (int i = 0; i < 3; ++i) {
            q[i] = std::make_unique<TFDQuery>(&m.fd.FDCnx);
            q[i]->setObjectName(QString::fromLatin1(nomes[i]));
            q[i]->setSQL(QStringLiteral("SELECT * FROM TESTE_ITEM WHERE PK_TESTE_ITEM = %1").arg(i + 1));
            q[i]->open();
        }
    }
    void altera(int i, const QVariant &valor)
    {
        q[i]->edit();
        q[i]->setValue(QStringLiteral("VALOR"), valor);
        q[i]->post();
    }
    QList<TFDQuery *> todas() const { return {q[0].get(), q[1].get(), q[2].get()}; }
    // The text a refused row of query i gives (the server's check names the constraint).
    static QString erroDe(const std::function<void()> &f)
    {
        try {
            f();
        } catch (const data::Exception &e) {
            return e.message();
        }
        return QStringLiteral("<nenhum erro>");
    }

    Modulos m;
    std::unique_ptr<TFDQuery> q[3];
};

} // namespace

// The second connection goes to the main module's exercise database, serves the session's
// entity and sees what another attachment committed.
TEST(TDmFD, SegundaConexaoVeOQueFoiGravadoEServeAEntidade)
{
    Modulos m;
    m.dm.CadCli->refreshConnection(1);
    m.ctx.sessao().vZOLV_Usuario = QStringLiteral("JOAO DA SILVA");
    m.fd.FDCnx.open();
    EXPECT_EQ(m.fd.FDCnx.params().database, m.dm.Conexao.params().database);
    EXPECT_EQ(m.fd.FDCnx.params().database, m.inst.exercicio.path());
    EXPECT_EQ(coretest::contextoDB(m.fd.FDCnx), u"1"_s);
    // The audit session names the user on the new attachment.
    EXPECT_EQ(
        m.fd.FDCnx.connection()
            .selectValue(QStringLiteral("SELECT RDB$GET_CONTEXT('USER_SESSION', 'SESSION_USER') FROM RDB$DATABASE"))
            .toString(),
        u"JOAO DA SILVA"_s);

    m.dm.Conexao.execSQL(QStringLiteral("INSERT INTO TESTE_ITEM VALUES (9, 'NOVO', 1)"));
    auto q = m.fd.CriaFDQuery();
    EXPECT_EQ(q->fdConnection(), &m.fd.FDCnx);
    q->setSQL(QStringLiteral("SELECT * FROM TESTE_ITEM WHERE PK_TESTE_ITEM = 9"));
    q->open();
    ASSERT_EQ(q->recordCount(), 1);
    EXPECT_EQ(q->value(QStringLiteral("NOME")).toString(), u"NOVO"_s);

    // The factory's queries leave required fields to the database: the row posts, the
    // save is refused by the server.
    q->append();
    q->setValue(QStringLiteral("PK_TESTE_ITEM"), 10);
    q->post();
    EXPECT_FALSE(m.fd.SalvarQuery(q.get(), 0, true));
    EXPECT_EQ(
        m.inst.exercicio.scalar(QStringLiteral("SELECT COUNT(*) FROM TESTE_ITEM WHERE PK_TESTE_ITEM = 10")).toInt(), 0);

    // The reference database: where the main module's reference connection goes.
    m.fd.FDCnxTcePcasp.open();
    EXPECT_EQ(m.fd.FDCnxTcePcasp.params().database, m.inst.referencia->path());
    EXPECT_TRUE(m.fd.FDCnxTcePcasp.connection().tableExists(QStringLiteral("ESTADOS_PCASP")));
    EXPECT_TRUE(m.ui.calls().isEmpty());
}

// Without a main data module the databases come from the configuration file alone: the
// exercise's and, for the previous exercise, the year before's.
TEST(TDmFD, SemModuloPrincipalOsCaminhosVemDaConfiguracao)
{
    InstalacaoTeste inst;
    auto anterior = inst.exercicio.exerciseBeside(TestDatabase::exercisePath(2023));
    TContexto ctx;
    ScriptedUi ui{ctx};
    TDmFD fd(ctx);
    fd.FDCnx.open();
    EXPECT_EQ(fd.FDCnx.params().database, inst.exercicio.path());
    fd.FDCnxAnt.open();
    EXPECT_EQ(fd.FDCnxAnt.params().database, anterior.path());
    EXPECT_EQ(fd.pipelines().size(), 3);
}

// The previous exercise by year and path code: a missing database answers false and
// leaves the connection alone; a present one is connected once to that database.
TEST(TDmFD, AbreConexaoAnoAnteriorPeloCodigoDoCaminho)
{
    Modulos m;
    m.dm.CadCli->refreshConnection(1);
    auto doisAntes = m.inst.exercicio.exerciseBeside(TestDatabase::exercisePath(2022));
    EXPECT_FALSE(m.fd.AbreConexaoAnoAnterior(QStringLiteral("2023"), QString()));
    EXPECT_FALSE(m.fd.FDCnxAnt.connected());

    ASSERT_TRUE(m.fd.AbreConexaoAnoAnterior(QStringLiteral("2022"), QStringLiteral("2")));
    EXPECT_TRUE(m.fd.FDCnxAnt.connected());
    EXPECT_EQ(m.fd.FDCnxAnt.params().database, doisAntes.path());
    EXPECT_EQ(m.fd.FDCnxAntTag, 0);
    EXPECT_EQ(coretest::contextoDB(m.fd.FDCnxAnt), u"1"_s);
    EXPECT_TRUE(m.ui.calls().isEmpty());
}

TEST_F(SalvarQuery, UmaConsultaGravaEConfirma)
{
    altera(0, 11);
    EXPECT_TRUE(m.fd.SalvarQuery(q[0].get()));
    EXPECT_EQ(gravado(m, 1), u"MERENDA 11.00"_s);
    EXPECT_EQ(q[0]->changeCount(), 0);
    EXPECT_FALSE(m.fd.FDCnx.inTransaction());
}

// Nothing pending: true, and nothing committed (the caller's own work stays uncommitted).
TEST_F(SalvarQuery, SemAlteracoesRespondeTrueSemConfirmarNada)
{
    EXPECT_TRUE(m.fd.SalvarQuery(q[0].get()));
    EXPECT_FALSE(m.fd.FDCnx.inTransaction());

    m.fd.FDCnx.startTransaction();
    m.fd.FDCnx.execSQL(QStringLiteral("UPDATE TESTE_ITEM SET NOME = 'PENDENTE' WHERE PK_TESTE_ITEM = 2"));
    EXPECT_TRUE(m.fd.SalvarQuery(q[0].get()));
    EXPECT_TRUE(m.fd.FDCnx.inTransaction());
    EXPECT_EQ(gravado(m, 2), u"TRANSPORTE 7.00"_s);
    m.fd.FDCnx.rollback();
}

// A refused row: its changes are cancelled and nothing is written; loud, the failure names
// the query, its count of refused rows and the server's reason; silent, false.
TEST_F(SalvarQuery, UmaConsultaRecusadaCancelaEAvisaOuRespondeFalse)
{
    for (bool silencioso : {false, true}) {
        SCOPED_TRACE(silencioso ? "silencioso" : "com aviso");
        altera(1, -1);
        if (silencioso) {
            EXPECT_FALSE(m.fd.SalvarQuery(q[1].get(), 0, true));
        } else {
            const QString texto = erroDe([&] { m.fd.SalvarQuery(q[1].get(), 0, false); });
            EXPECT_TRUE(texto.startsWith(QStringLiteral("qryTransporte: qryTransporte(1) - ApplyUpdates: Erro: ")))
                << texto.toStdString();
            EXPECT_TRUE(texto.contains(QStringLiteral("CK_TESTE_ITEM_VALOR"))) << texto.toStdString();
        }
        EXPECT_EQ(q[1]->changeCount(), 0);
        EXPECT_EQ(q[1]->value(QStringLiteral("VALOR")).toString(), u"7.00"_s);
        EXPECT_FALSE(m.fd.FDCnx.inTransaction());
        EXPECT_EQ(gravado(m, 2), u"TRANSPORTE 7.00"_s);
    }
}

TEST_F(SalvarQuery, ConsultaSemConexao)
{
    TFDQuery solta;
    solta.setObjectName(QStringLiteral("qrySolta"));
    EXPECT_EQ(erroDe([&] { m.fd.SalvarQuery(&solta); }), u"qrySolta: Conexão não foi definida"_s);
    EXPECT_FALSE(m.fd.SalvarQuery(&solta, 0, true));
}

// The array form, silent: every query is tried; the refused one is cancelled, the others
// saved, and the answer says one failed. Loud: the refusal stops the run there.
TEST_F(SalvarQuery, ListaSilenciosaRespondeFalseQuandoUmaFalha)
{
    altera(0, 11);
    altera(1, -1);
    altera(2, 4);
    EXPECT_FALSE(m.fd.SalvarQuery(todas(), 0, true));
    EXPECT_EQ(gravado(m, 1), u"MERENDA 11.00"_s);
    EXPECT_EQ(gravado(m, 2), u"TRANSPORTE 7.00"_s);
    EXPECT_EQ(gravado(m, 3), u"UNIFORME 4.00"_s);
    for (auto &c : q)
        EXPECT_EQ(c->changeCount(), 0);

    altera(0, 12);
    altera(2, 5);
    EXPECT_TRUE(m.fd.SalvarQuery(todas(), 0, true));
    EXPECT_EQ(gravado(m, 1), u"MERENDA 12.00"_s);
    EXPECT_EQ(gravado(m, 3), u"UNIFORME 5.00"_s);

    altera(0, 13);
    altera(1, -1);
    altera(2, 6);
    EXPECT_TRUE(erroDe([&] { m.fd.SalvarQuery(todas(), 0, false); }).startsWith(QStringLiteral("qryTransporte: ")));
    EXPECT_EQ(gravado(m, 1), u"MERENDA 13.00"_s);
    EXPECT_EQ(gravado(m, 3), u"UNIFORME 5.00"_s);
    EXPECT_EQ(q[2]->changeCount(), 1);
}

// One transaction for all: the second of three refused rolls back all three and cancels
// the changes of all three.
TEST_F(SalvarQuery, SalvarFDQueryUmaFalhaDesfazTodas)
{
    for (bool silencioso : {true, false}) {
        SCOPED_TRACE(silencioso ? "silencioso" : "com aviso");
        altera(0, 11);
        altera(1, -1);
        altera(2, 4);
        if (silencioso) {
            EXPECT_FALSE(m.fd.SalvarFDQuery(todas(), true));
        } else {
            const QString texto = erroDe([&] { m.fd.SalvarFDQuery(todas(), false); });
            EXPECT_TRUE(texto.startsWith(QStringLiteral("qryTransporte(1) - ApplyUpdates: Erro: ")))
                << texto.toStdString();
        }
        EXPECT_EQ(gravado(m, 1), u"MERENDA 10.25"_s);
        EXPECT_EQ(gravado(m, 2), u"TRANSPORTE 7.00"_s);
        EXPECT_EQ(gravado(m, 3), u"UNIFORME 3.50"_s);
        for (auto &c : q)
            EXPECT_EQ(c->changeCount(), 0);
    }
    altera(0, 11);
    altera(2, 4);
    EXPECT_TRUE(m.fd.SalvarFDQuery(todas(), false));
    EXPECT_EQ(gravado(m, 1), u"MERENDA 11.00"_s);
    EXPECT_EQ(gravado(m, 3), u"UNIFORME 4.00"_s);
}

// The connection form: a refused row gives false with nothing written and every change
// cancelled; any other failure is raised after the location of the failure.
TEST_F(SalvarQuery, FormaDaConexao)
{
    altera(0, 11);
    altera(1, -1);
    EXPECT_FALSE(m.fd.SalvarQuery(m.fd.FDCnx, todas(), 0));
    EXPECT_EQ(gravado(m, 1), u"MERENDA 10.25"_s);
    EXPECT_EQ(q[0]->changeCount(), 0);
    EXPECT_EQ(q[1]->changeCount(), 0);
    EXPECT_FALSE(m.fd.FDCnx.inTransaction());

    altera(0, 11);
    altera(2, 4);
    EXPECT_TRUE(m.fd.SalvarQuery(m.fd.FDCnx, todas(), 0));
    EXPECT_EQ(gravado(m, 1), u"MERENDA 11.00"_s);
    EXPECT_EQ(gravado(m, 3), u"UNIFORME 4.00"_s);
    EXPECT_EQ(q[0]->changeCount(), 0);

    // A query whose columns name no table cannot be written.
    TFDQuery semTabela(&m.fd.FDCnx);
    semTabela.setObjectName(QStringLiteral("qrySemTabela"));
    semTabela.setSQL(QStringLiteral("SELECT 1 AS UM FROM RDB$DATABASE"));
    semTabela.open();
    semTabela.edit();
    semTabela.setValue(QStringLiteral("UM"), 2);
    semTabela.post();
    altera(0, 12);
    const QString texto = erroDe([&] { m.fd.SalvarQuery(m.fd.FDCnx, {q[0].get(), &semTabela}, 0); });
    EXPECT_TRUE(texto.startsWith(
        QStringLiteral("<b>Lugar</b>: Classe TDmFD \r<b>Método:</b> SalvarQuery\r<b>Descrição do Erro:</b> \r")))
        << texto.toStdString();
    EXPECT_GT(texto.size(), TDmFD::textoLugar().size());
    EXPECT_EQ(gravado(m, 1), u"MERENDA 11.00"_s);
    EXPECT_EQ(q[0]->changeCount(), 0);
    EXPECT_EQ(semTabela.changeCount(), 0);
    EXPECT_FALSE(m.fd.FDCnx.inTransaction());
}

// ExecDireto commits its statement; a failure is rolled back and raised, the password
// never in its text.
TEST(TDmFD, ExecDiretoConfirmaOuAvisaSemASenha)
{
    Modulos m;
    qputenv("MERAX_DB_PASSWORD", "s3gr3d0");
    m.fd.ExecDireto(QStringLiteral("UPDATE TESTE_ITEM SET NOME = 'DIRETO' WHERE PK_TESTE_ITEM = 1"));
    EXPECT_EQ(gravado(m, 1), u"DIRETO 10.25"_s);

    QString texto;
    try {
        m.fd.ExecDireto(QStringLiteral("UPDATE TESTE_ITEM SET VALOR = CAST('s3gr3d0' AS INTEGER)"));
    } catch (const data::EDatabaseError &e) {
        texto = e.message();
    }
    qunsetenv("MERAX_DB_PASSWORD");
    EXPECT_TRUE(texto.contains(QStringLiteral("conversion error"))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("s3gr3d0"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("****"))) << texto.toStdString();
    EXPECT_EQ(gravado(m, 2), u"TRANSPORTE 7.00"_s);
}

// Exactly one row gives its value (module and parameter compared upper-cased, values
// bound); none or two give the default.
TEST(TDmFD, BuscaParametro)
{
    Modulos m(QStringLiteral(
        "INSERT INTO CONFIG_ZOLV (PK_CONFIG_ZOLV, MODULO, PARAMETRO, VALOR) VALUES (1, 'Merax', 'Nivel', '3');\n"
        "INSERT INTO CONFIG_ZOLV (PK_CONFIG_ZOLV, MODULO, PARAMETRO, VALOR) VALUES (2, 'MERAX', 'DUPLO', 'A');\n"
        "INSERT INTO CONFIG_ZOLV (PK_CONFIG_ZOLV, MODULO, PARAMETRO, VALOR) VALUES (3, 'merax', 'duplo', 'B');\n"
        "INSERT INTO CONFIG_ZOLV (PK_CONFIG_ZOLV, MODULO, PARAMETRO, VALOR) VALUES (4, 'MERAX', 'D''AVILA', 'X');\n"));
    const struct
    {
        const char *modulo, *parametro, *esperado;
    } casos[] = {
        {"MERAX", "NIVEL", "3"},
        {"merax", "nivel", "3"},
        {"MERAX", "DUPLO", "padrão"},
        {"MERAX", "AUSENTE", "padrão"},
        {"OUTRO", "NIVEL", "padrão"},
        {"MERAX", "d'avila", "X"},
        {"MERAX", "' OR 1=1 --", "padrão"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(
            m.fd.BuscaParametro(QString::fromUtf8(c.modulo), QString::fromUtf8(c.parametro), QStringLiteral("padrão")),
            QString::fromUtf8(c.esperado))
            << c.modulo << " " << c.parametro;
}

// The copy takes the source's fields and rows (opening it when closed); the rows are new
// rows of the copy. A source that cannot open gives false.
TEST(TDmFD, CopyData)
{
    Modulos m;
    auto de = m.fd.CriaFDQuery();
    de->setSQL(QStringLiteral("SELECT PK_TESTE_ITEM, NOME, VALOR * 2 AS DOBRO FROM TESTE_ITEM ORDER BY PK_TESTE_ITEM"));
    platform::DataSet para;
    para.addField(QStringLiteral("OUTRO"), platform::FieldType::Integer);
    para.createDataSet();

    ASSERT_TRUE(TDmFD::CopyData(*de, para));
    EXPECT_TRUE(de->isActive());
    EXPECT_EQ(para.fieldNames(), (QStringList{u"PK_TESTE_ITEM"_s, u"NOME"_s, u"DOBRO"_s}));
    ASSERT_EQ(para.recordCount(), 3);
    EXPECT_EQ(para.changeCount(), 3);
    para.last();
    EXPECT_EQ(para.value(QStringLiteral("NOME")).toString(), u"UNIFORME"_s);
    EXPECT_EQ(para.value(QStringLiteral("DOBRO")).toString(), u"7.00"_s);

    auto ruim = m.fd.CriaFDQuery();
    ruim->setSQL(QStringLiteral("SELECT * FROM TABELA_QUE_NAO_EXISTE"));
    EXPECT_FALSE(TDmFD::CopyData(*ruim, para));
}

// The entity record: the session's entity row (a database of two entities) and the
// script number; a null column keeps what the record had.
TEST(TDmFD, AtualizaClientePreencheOsCamposPeloNome)
{
    InstalacaoTeste inst;
    coretest::addTwoEntities(inst.exercicio);
    inst.exercicio.runSql(QStringLiteral("UPDATE CADCLI SET CLNT2 = 'MUNICIPIO', ENDERE = 'RUA 2' WHERE DB = 2;\n"
                                         "COMMIT;\n"));
    TContexto ctx;
    ScriptedUi ui{ctx};
    Tdm dm(inst.instala(ctx));
    dm.CadCli->refreshConnection(2);
    TDmFD fd(ctx);
    fd.AtualizaCliente();
    const TCliente &c = fd.Cliente();
    EXPECT_EQ(c.CGC, u"22.222.222/0001-22"_s);
    EXPECT_EQ(c.CLNT1, u"CAMARA DE BOA VISTA"_s);
    EXPECT_EQ(c.CLNT2, u"MUNICIPIO"_s);
    EXPECT_EQ(c.CLNT3, u""_s);
    EXPECT_EQ(c.CID, u"BOA VISTA"_s);
    EXPECT_EQ(c.ENDERE, u"RUA 2"_s);
    EXPECT_EQ(c.MEXER, u"2025"_s);
    EXPECT_EQ(c.EMPRESA, 2);
    EXPECT_EQ(c.NROSCRIPT, 22182);

    inst.exercicio.runSql(QStringLiteral("UPDATE CADCLI SET CID = NULL, CLNT1 = 'CAMARA MUNICIPAL' WHERE DB = 2;\n"
                                         "COMMIT;\n"));
    fd.AtualizaCliente();
    EXPECT_EQ(fd.Cliente().CID, u"BOA VISTA"_s);
    EXPECT_EQ(fd.Cliente().CLNT1, u"CAMARA MUNICIPAL"_s);
    EXPECT_TRUE(ui.calls().isEmpty());
}

// The report queries over a small register: the entity header with the register's name,
// address and CNPJ, the register row, one logo at most, and the register-entity check.
TEST(TDmFD, ConsultasDosRelatorios)
{
    Modulos m(
        QStringLiteral("INSERT INTO TABEMPRESA (PK_TABEMPRESA, DB, EMPRESA, NOME, ENDERECO, BAIRRO, CGC, TIPO)"
                       " VALUES (1, 1, 1, 'PREFEITURA MUNICIPAL DE LAVRAS', 'PRACA DR. AUGUSTO SILVA, 1', 'CENTRO',"
                       " '18.244.276/0001-80', 2);\n"
                       "INSERT INTO TABEMPRESA (PK_TABEMPRESA, DB, EMPRESA, NOME, ENDERECO, BAIRRO, CGC, TIPO)"
                       " VALUES (2, 1, 5, 'FUNDO DE EDUCACAO', 'RUA B', 'VILA', '22.333.444/0001-55', 7);\n"
                       "INSERT INTO LOGO (PK_LOGO, DB, EMPRESA, MOSTRA) VALUES (1, 1, 1, 'S');\n"
                       "INSERT INTO LOGO (PK_LOGO, DB, EMPRESA, MOSTRA) VALUES (2, 1, 1, 'N');\n"
                       "INSERT INTO LOGO (PK_LOGO, DB, EMPRESA, MOSTRA) VALUES (3, 1, 5, 'S');\n"));
    TDmFD &fd = m.fd;

    fd.cdsCliente->setParam(QStringLiteral("EMPRESA"), 1);
    fd.cdsCliente->open();
    ASSERT_EQ(fd.cdsCliente->recordCount(), 1);
    auto v = [&](const char *campo) { return fd.cdsCliente->value(QString::fromLatin1(campo)).toString(); };
    EXPECT_EQ(v("CLNT1"), u"PREFEITURA MUNICIPAL DE LAVRAS"_s);
    EXPECT_EQ(v("CLNT1_1"), u"PREFEITURA DE LAVRAS"_s); // the entity row's own
    EXPECT_EQ(v("ENDERE"), u"PRACA DR. AUGUSTO SILVA, 1"_s);
    EXPECT_EQ(v("ENTIDADENOME"), u"PREFEITURA MUNICIPAL DE LAVRAS"_s);
    EXPECT_EQ(v("BAIRRO"), u"CENTRO"_s);
    EXPECT_EQ(v("END_CGC"), u"PRACA DR. AUGUSTO SILVA, 1     -     CNPJ:18.244.276/0001-80"_s);
    EXPECT_EQ(v("ANO"), u"Orçamento Programa     -     Exercício de  2024"_s);
    EXPECT_EQ(v("TIPO"), u"2"_s);
    EXPECT_EQ(v("EST"), u"MG"_s);

    fd.cdsEmpresa->setParam(QStringLiteral("EMPRESA"), 5);
    fd.cdsEmpresa->open();
    ASSERT_EQ(fd.cdsEmpresa->recordCount(), 1);
    EXPECT_EQ(fd.cdsEmpresa->value(QStringLiteral("NOME")).toString(), u"FUNDO DE EDUCACAO"_s);
    EXPECT_EQ(fd.cdsEmpresa->value(QStringLiteral("CGC")).toString(), u"22.333.444/0001-55"_s);

    fd.cdsLogo->setParam(QStringLiteral("EMPRESA"), 1);
    fd.cdsLogo->open();
    EXPECT_EQ(fd.cdsLogo->recordCount(), 1);
    EXPECT_EQ(fd.cdsLogo->value(QStringLiteral("EMPRESA")).toInt(), 1);

    auto &consulta = *fd.FDQryTabEmpresaCadCli_consulta;
    consulta.setParam(QStringLiteral("PRM_EMPRESA"), 5);
    consulta.setParam(QStringLiteral("PRM_DB"), 1);
    consulta.open();
    ASSERT_EQ(consulta.recordCount(), 1);
    EXPECT_EQ(consulta.fieldNames(), (QStringList{u"DB"_s, u"EMPRESA"_s, u"NOME"_s, u"TIPO"_s, u"CADCLI_EMPRESA"_s}));
    EXPECT_EQ(consulta.value(QStringLiteral("NOME")).toString(), u"FUNDO DE EDUCACAO"_s);
    EXPECT_EQ(consulta.value(QStringLiteral("TIPO")).toInt(), 7);
    EXPECT_EQ(consulta.value(QStringLiteral("CADCLI_EMPRESA")).toInt(), 1);

    const QList<TPipelineFD> p = fd.pipelines();
    ASSERT_EQ(p.size(), 3);
    EXPECT_EQ(p[0].nome, u"ppCliente"_s);
    EXPECT_EQ(p[0].dados, fd.cdsCliente);
    EXPECT_EQ(p[1].nome, u"ppEmpresa"_s);
    EXPECT_EQ(p[1].dados, fd.cdsEmpresa);
    EXPECT_EQ(p[2].nome, u"ppLogo"_s);
    EXPECT_EQ(p[2].dados, fd.cdsLogo);
}

// A column that does not convert to its field says so and the others are still filled.
TEST(TDmFD, AtualizaClienteAvisaOCampoQueNaoConverte)
{
    InstalacaoTeste inst;
    inst.exercicio.runSql(QString::fromLatin1(kEntidade)
                          + QStringLiteral("ALTER TABLE CADCLI ALTER EMPRESA TYPE VARCHAR(12);\nCOMMIT;\n"
                                           "UPDATE CADCLI SET EMPRESA = 'SEDE';\nCOMMIT;\n"));
    TContexto ctx;
    ScriptedUi ui{ctx};
    ui.answerMessage(platform::ui::Button::Ok);
    TDmFD fd(ctx);
    fd.AtualizaCliente();
    ASSERT_EQ(ui.calls().size(), 1);
    EXPECT_EQ(ui.calls().at(0).text, u"Erro ao Preencher Cliente (FireDAC)"_s);
    EXPECT_EQ(ui.calls().at(0).messageKind, platform::ui::MessageKind::Information);
    EXPECT_EQ(fd.Cliente().EMPRESA, 0);
    EXPECT_EQ(fd.Cliente().CLNT1, u"PREFEITURA DE LAVRAS"_s);
    EXPECT_EQ(fd.Cliente().NROSCRIPT, 22250);
}
