#include "AmbienteTeste.h"
#include "reports/dmRelatorios.h"
#include "TelasGravadas.h"

#include "data/CadCli.h"
#include "data/Exception.h"
#include "data/FDConnection.h"
#include "report/FormatoLayout.h"
#include "report/Relatorio.h"

#include "ScriptedUi.h"

#include "data/Contexto.h"
#include "TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using platform::ui::Button;

report::Layout vendas()
{
    return report::FormatoLayout::leArquivo(testsupport::pastaDados() + QStringLiteral("/vendas.layout"));
}

// A stored variant of the layout whose title label reads the text given.
QByteArray variante(const QString &titulo)
{
    report::Layout l = vendas();
    l.defineTexto("lblTitulo", titulo);
    return report::FormatoLayout::escreve(l);
}

platform::db::ConnectionParams paramsFor(const TestDatabase &db)
{
    platform::db::ConnectionParams p;
    p.database = db.path();
    p.user = QStringLiteral("SYSDBA");
    return p;
}

void duasEntidades(const TestDatabase &db)
{
    db.runSql(QStringLiteral(
        "DELETE FROM VERSAO;\n"
        "INSERT INTO VERSAO (NROSCRIPT) VALUES (22182);\n"
        "DELETE FROM CADCLI;\n"
        "INSERT INTO CADCLI (PK_CADCLI, DB, EST, MEXER, CGC, CLNT1, CID) VALUES (1, 1, 'SP', '2024', '1', 'AURORA', 'AURORA');\n"
        "INSERT INTO CADCLI (PK_CADCLI, DB, EST, MEXER, CGC, CLNT1, CID) VALUES (2, 2, 'MG', '2024', '2', 'BOA VISTA', 'BOA VISTA');\n"
        "COMMIT;\n"));
}

const QString kForm = QStringLiteral("frmconsolidacaocomparaReceita");

struct Ambiente
{
    // The context whose interaction the data module shows its chooser through.
    TContexto ctx;
    TestDatabase db = TestDatabase::exercise();
    std::unique_ptr<TFDConnection> conn;
    std::unique_ptr<TCadCli> cad;
    std::unique_ptr<TdmRelatorios> dm;
    report::Relatorio rel{vendas()};

    explicit Ambiente(int entidade = -1)
    {
        if (entidade >= 0)
            duasEntidades(db);
        conn = std::make_unique<TFDConnection>(paramsFor(db));
        cad = std::make_unique<TCadCli>(*conn, entidade);
        dm = std::make_unique<TdmRelatorios>(*conn, nullptr, &ctx);
        rel.layout.nome = "relatorio2";
    }
    ~Ambiente()
    {
        dm.reset();
        cad.reset();
        conn->close();
    }
    QString titulo() const { return rel.layout.componente("lblTitulo")->texto; }
};

} // namespace

TEST(dmRelatorios, SemPadraoOProprioLayoutFica)
{
    Ambiente a;
    a.dm->GravarLayout(kForm, "relatorio2", "Não padrão", variante("NAO PADRAO"), false);
    a.dm->CarregarLayoutPadrao(a.dm.get(), kForm, a.rel);
    EXPECT_FALSE(a.dm->bCarregouLayoutPadrao);
    EXPECT_EQ(a.titulo(), "VENDAS POR REGIÃO");
}

TEST(dmRelatorios, GravaECarregaOPadraoSemPerguntar)
{
    Ambiente a;
    const qint64 chave = a.dm->GravarLayout(kForm, "relatorio2", "Meu layout", variante("MEU LAYOUT"), true);
    // The temporary negative key became a permanent one.
    EXPECT_GT(chave, 0);
    const auto linha = a.db.select("SELECT PASTA, CODIGO, TIPO, FORMULARIO, COMPONENTE, PADRAO, DB, MODIFICADO "
                                   "FROM RB_RELATORIOS");
    ASSERT_EQ(linha.size(), 1);
    EXPECT_EQ(linha[0][0].toInt(), 0);
    EXPECT_EQ(linha[0][1].toInt(), 1);
    EXPECT_EQ(linha[0][2].toInt(), 1);
    EXPECT_EQ(linha[0][3].toString(), "FRMCONSOLIDACAOCOMPARARECEITA");
    EXPECT_EQ(linha[0][4].toString(), "RELATORIO2");
    EXPECT_EQ(linha[0][5].toString(), "S");
    EXPECT_TRUE(linha[0][6].isNull()); // a database without an entity column
    const QDateTime modificado = TdmRelatorios::deDataHora(linha[0][7].toDouble());
    EXPECT_LT(std::abs(modificado.secsTo(QDateTime::currentDateTime())), 120);

    ScriptedUi ui(a.ctx); // no dialog may open with a single default
    a.rel.layout.nome = "RELATORIO2"; // names match whatever their case
    a.dm->CarregarLayoutPadrao(a.dm.get(), kForm.toLower(), a.rel);
    EXPECT_TRUE(a.dm->bCarregouLayoutPadrao);
    EXPECT_EQ(a.titulo(), "MEU LAYOUT");
    EXPECT_EQ(a.rel.layout.nome, "RELATORIO2");
    EXPECT_TRUE(ui.calls().isEmpty());
    // The next number continues over the whole table.
    a.dm->GravarLayout("OUTRO", "X", "Outro", variante("X"), false);
    EXPECT_EQ(a.db.scalar("SELECT MAX(CODIGO) FROM RB_RELATORIOS").toInt(), 2);
    EXPECT_EQ(TdmRelatorios::paraDataHora(QDateTime(QDate(1900, 1, 1), QTime(12, 0))), 2.5);
}

TEST(dmRelatorios, DoisPadroesOEscolhidoNoSeletor)
{
    Ambiente a;
    a.dm->GravarLayout(kForm, "relatorio2", "Zeta", variante("ZETA"), true);
    a.dm->GravarLayout(kForm, "relatorio2", "Alfa", variante("ALFA"), true);
    a.dm->GravarLayout(kForm, "relatorio2", "Beta", variante("BETA"), true);
    // Rows of another folder, form or component never appear.
    a.db.runSql("UPDATE RB_RELATORIOS SET PASTA = 1 WHERE NOME = 'Beta';");
    a.dm->GravarLayout("frmconsolidacaoDespesaCat1", "relatorio2", "Outro form", variante("X"), true);
    a.dm->GravarLayout(kForm, "Relatorio", "Outro componente", variante("Y"), true);

    // The chooser offers the defaults of the set in name order, with their moments.
    TelasGravadas telas;
    telas.aoEscolher = [](const QList<ITelasRelatorio::Padrao> &) { return QStringLiteral("Zeta"); };
    a.dm->defineTelas(&telas);
    a.dm->CarregarLayoutPadrao(a.dm.get(), kForm, a.rel);
    ASSERT_EQ(telas.escolhas.size(), 1);
    QStringList linhas;
    for (const ITelasRelatorio::Padrao &p : telas.escolhas.at(0)) {
        linhas << p.nome;
        EXPECT_LE(qAbs(p.modificado.secsTo(QDateTime::currentDateTime())), 600) << p.nome.toStdString();
    }
    EXPECT_EQ(linhas, QStringList({"Alfa", "Zeta"}));
    EXPECT_TRUE(a.dm->bCarregouLayoutPadrao);
    EXPECT_EQ(a.titulo(), "ZETA");
}

TEST(dmRelatorios, DoisPadroesDeMesmoNomeCarregaOPrimeiro)
{
    Ambiente a;
    const qint64 primeiro = a.dm->GravarLayout(kForm, "relatorio2", "Igual", variante("PRIMEIRO"), true);
    a.dm->GravarLayout(kForm, "relatorio2", "Igual", variante("SEGUNDO"), true);
    ASSERT_LT(primeiro, a.db.scalar("SELECT MAX(PK_RB_RELATORIOS) FROM RB_RELATORIOS").toLongLong());
    TelasGravadas telas;
    telas.aoEscolher = [](const QList<ITelasRelatorio::Padrao> &) { return QStringLiteral("Igual"); };
    a.dm->defineTelas(&telas);
    a.dm->CarregarLayoutPadrao(a.dm.get(), kForm, a.rel);
    ASSERT_EQ(telas.escolhas.size(), 1);
    EXPECT_EQ(telas.escolhas.at(0).size(), 2);
    EXPECT_EQ(a.titulo(), "PRIMEIRO");
}

// Without screens (none installed), of several defaults the first in name order prints.
TEST(dmRelatorios, SemTelasDeVariosPadroesOPrimeiro)
{
    Ambiente a;
    a.dm->GravarLayout(kForm, "relatorio2", "Zeta", variante("ZETA"), true);
    a.dm->GravarLayout(kForm, "relatorio2", "Alfa", variante("ALFA"), true);
    a.dm->CarregarLayoutPadrao(a.dm.get(), kForm, a.rel);
    EXPECT_TRUE(a.dm->bCarregouLayoutPadrao);
    EXPECT_EQ(a.titulo(), "ALFA");
}

TEST(dmRelatorios, ValorArmazenadoQueNaoEDoFormatoERecusado)
{
    Ambiente a;
    a.dm->GravarLayout(kForm, "relatorio2", "Antigo", QByteArray("TPF0\x0bTppReport\x08Relatorio", 24), true);
    try {
        a.dm->CarregarLayoutPadrao(a.dm.get(), kForm, a.rel);
        ADD_FAILURE() << "a foreign value was loaded";
    } catch (const data::Exception &e) {
        EXPECT_TRUE(e.message().startsWith("O layout \"Antigo\" não pode ser usado.\n"
                                           "O layout armazenado não está no formato de relatórios do MERAX"))
            << e.message().toStdString();
    }
    EXPECT_FALSE(a.dm->bCarregouLayoutPadrao);
    // Nothing half-loaded: the report's own layout is whole.
    EXPECT_EQ(report::FormatoLayout::escreve(a.rel.layout).replace("relatorio2", "RelVendas"),
              report::FormatoLayout::escreve(vendas()));
}

// Stored defaults that pass the header check yet would print a wrong report: one cut at a
// line boundary (its detail band gone: no lines) and another report's layout stored under
// this report. Each is refused naming the layout, as an unreadable one is, and the report
// keeps its own layout.
TEST(dmRelatorios, PadraoCortadoOuDeOutroRelatorioRecusadoComONome)
{
    const QByteArray inteiro = report::FormatoLayout::escreve(vendas());
    const QByteArray cortado = inteiro.left(inteiro.indexOf("banda tipo=detalhe"));
    const QByteArray outro = "MERAX-LAYOUT 1\nrelatorio nome=RelRec titulo=RECEITA\ngrupo nome=GRUPO quebra=GRUPO\n"
                             "banda tipo=cabecalhoGrupo grupo=GRUPO\ncampo nome=dbGrupo dados=GRUPO\n"
                             "banda tipo=detalhe\ncampo nome=dbCodigo dados=CODIGO\ncampo nome=dbValor1 dados=VALOR1\n";
    const struct
    {
        const char *nome;
        QByteArray bytes;
        const char *motivo;
    } casos[] = {
        {"Cortado", cortado, "falta a banda \"detalhe\""},
        {"Da receita", outro, "falta a banda \"titulo\""},
    };
    for (const auto &c : casos) {
        Ambiente a;
        a.dm->GravarLayout(kForm, "relatorio2", QString::fromUtf8(c.nome), c.bytes, true);
        try {
            a.dm->CarregarLayoutPadrao(a.dm.get(), kForm, a.rel);
            ADD_FAILURE() << "loaded: " << c.nome;
        } catch (const data::Exception &e) {
            EXPECT_EQ(e.message(), QStringLiteral("O layout \"%1\" não pode ser usado.\nO layout não é deste relatório "
                                                  "ou está incompleto: %2. Nada foi carregado.")
                                       .arg(QString::fromUtf8(c.nome), QString::fromUtf8(c.motivo)));
        }
        EXPECT_FALSE(a.dm->bCarregouLayoutPadrao);
        EXPECT_EQ(report::FormatoLayout::escreve(a.rel.layout).replace("relatorio2", "RelVendas"), inteiro);
    }
}

// A stored layout is read whole, so it is under the same cap as a layout file.
TEST(dmRelatorios, PadraoAlemDoLimiteRecusadoAntesDeSerLido)
{
    Ambiente a;
    a.dm->GravarLayout(kForm, "relatorio2", "Enorme", variante(QString(1536 * 1024, QLatin1Char('x'))), true);
    qputenv("MERAX_LISTA_MAX_MB", "1");
    try {
        a.dm->CarregarLayoutPadrao(a.dm.get(), kForm, a.rel);
        ADD_FAILURE() << "a layout beyond the cap was loaded";
    } catch (const data::Exception &e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("O layout \"Enorme\" não pode ser usado.\nO layout armazenado tem 1,5 MB, "
                                 "mais que o limite de 1 MB para um layout (o limite é o ajuste "
                                 "TamanhoMaximoListaMB)."));
    }
    qunsetenv("MERAX_LISTA_MAX_MB");
    EXPECT_FALSE(a.dm->bCarregouLayoutPadrao);
    EXPECT_EQ(a.titulo(), "VENDAS POR REGIÃO");
}

TEST(dmRelatorios, CondicaoDaEntidadeEmBancoDeDuasEntidades)
{
    Ambiente a(2);
    EXPECT_EQ(a.dm->CondicaoEntidade(), "  AND DB = 2 ");
    a.dm->GravarLayout(kForm, "relatorio2", "Da entidade 2", variante("DOIS"), true);
    EXPECT_EQ(a.db.scalar("SELECT DB FROM RB_RELATORIOS").toInt(), 2);
    a.db.runSql("INSERT INTO RB_RELATORIOS (PK_RB_RELATORIOS, DB, PASTA, CODIGO, NOME, TIPO, MODIFICADO, FORMULARIO, "
                "COMPONENTE, PADRAO) VALUES (-5, 1, 0, 9, 'Da entidade 1', 1, 45000, "
                "'FRMCONSOLIDACAOCOMPARARECEITA', 'RELATORIO2', 'S');");
    const auto padroes = a.dm->LayoutsPadrao(kForm, "relatorio2");
    ASSERT_EQ(padroes.size(), 1);
    EXPECT_EQ(padroes[0].nome, "Da entidade 2");
    ScriptedUi ui(a.ctx); // one default of this entity: no chooser
    a.dm->CarregarLayoutPadrao(a.dm.get(), kForm, a.rel);
    EXPECT_EQ(a.titulo(), "DOIS");

    a.cad->refreshConnection(1);
    const auto outra = a.dm->LayoutsPadrao(kForm, "relatorio2");
    ASSERT_EQ(outra.size(), 1);
    EXPECT_EQ(outra[0].nome, "Da entidade 1");
}

TEST(dmRelatorios, ImportaArquivoComoNovoPadraoERenomeia)
{
    Ambiente a;
    // An installation whose report-layout folder is <base>/RTM/.
    QTemporaryDir programa;
    const QString base = QFileInfo(a.db.path()).absolutePath() + "/";
    {
        QFile ini(programa.filePath("ZOLV.INI"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(QStringLiteral("[ZOLV]\r\nAno=2024\r\nServidor=\r\nCaminho_Base_Dados=%1\r\nTERMINAL_SERVICES=N\r\n")
                      .arg(base)
                      .toLatin1());
    }
    const QByteArray anterior = qgetenv("MERAX_PROGRAM_DIR");
    qputenv("MERAX_PROGRAM_DIR", programa.path().toLocal8Bit());
    QDir().mkpath(base + "RTM");
    {
        QFile f(base + "RTM/Novo.layout");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(variante("IMPORTADO"));
        QFile g(base + "RTM/Estranho.RTM");
        ASSERT_TRUE(g.open(QIODevice::WriteOnly));
        g.write("TPF0 binário");
    }
    a.dm->GravarLayout(kForm, "relatorio2", "Antigo padrão", variante("ANTIGO"), true);
    a.dm->ImportarArquivoLayout(kForm, "Novo.layout", a.rel);
    EXPECT_TRUE(QFile::exists(base + "RTM/_IMPORTADO_Novo.layout"));
    EXPECT_FALSE(QFile::exists(base + "RTM/Novo.layout"));
    const auto linhas = a.db.select("SELECT NOME, PADRAO, CODIGO FROM RB_RELATORIOS ORDER BY NOME");
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_EQ(linhas[0][0].toString(), "Antigo padrão");
    EXPECT_EQ(linhas[0][1].toString(), "N");
    EXPECT_EQ(linhas[1][0].toString(), "Novo.layout");
    EXPECT_EQ(linhas[1][1].toString(), "S");
    EXPECT_EQ(linhas[1][2].toInt(), 0);
    ScriptedUi ui(a.ctx);
    a.dm->CarregarLayoutPadrao(a.dm.get(), kForm, a.rel);
    EXPECT_EQ(a.titulo(), "IMPORTADO");

    // A file that is not a layout of ours is not stored.
    EXPECT_THROW(a.dm->ImportarArquivoLayout(kForm, "Estranho.RTM", a.rel), data::Exception);
    EXPECT_EQ(a.db.scalar("SELECT COUNT(*) FROM RB_RELATORIOS").toInt(), 2);
    EXPECT_TRUE(QFile::exists(base + "RTM/Estranho.RTM"));
    if (anterior.isEmpty())
        qunsetenv("MERAX_PROGRAM_DIR");
    else
        qputenv("MERAX_PROGRAM_DIR", anterior);
}
