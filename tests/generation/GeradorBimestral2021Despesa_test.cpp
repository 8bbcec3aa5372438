// The expense writer from 2021 over real exercise databases: the four funding groups, the
// sheets and their order, the period's values, the code-list misses and the fichas no
// group gathers, with the engine's fund categories from 2022 and the fixed sources of 2021.
#include "UsuarioSemDdl.h"
#include "AmbienteTeste.h"
#include "../data/InstalacaoTeste.h"
#include "ScriptedUi.h"

#include "data/Dm.h"
#include "generation/ArquivoRetorno.h"
#include "generation/dmGeradorBimestral2021.h"
#include "generation/TelaMemoria.h"
#include "pcasp/PCASP.h"
#include "pcasp/PCASPDataZOLV.h"
#include "platform/Win1252.h"
#include "relations/ListaMerax.h"
#include "data/MotorPCASP.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Qt::Literals::StringLiterals;

using platform::ui::Button;

namespace {

QString lerArquivo(const QString &caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("<sem arquivo>");
    return platform::fromWin1252(f.readAll());
}

// A code list of the later layout with the given codes.
QByteArray listaDespesa(const QStringList &codigos)
{
    QByteArray xml = "<?xml version=\"1.0\" standalone=\"yes\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
                     "<FIELD attrname=\"TIPO\" fieldtype=\"string\" WIDTH=\"1\"/>"
                     "<FIELD attrname=\"CODIGO_INSTITU\" fieldtype=\"i4\"/>"
                     "<FIELD attrname=\"CODIGO_PLANILHA\" fieldtype=\"i4\"/>"
                     "<FIELD attrname=\"CODIGO\" fieldtype=\"string\" WIDTH=\"25\"/>"
                     "<FIELD attrname=\"DESCRICAO\" fieldtype=\"string\" WIDTH=\"255\"/>"
                     "</FIELDS><PARAMS/></METADATA><ROWDATA>";
    int n = 1;
    for (const QString &c : codigos)
        xml += "<ROW TIPO=\"V\" CODIGO_INSTITU=\"" + QByteArray::number(n++) + "\" CODIGO_PLANILHA=\"1\" CODIGO=\""
               + c.toLatin1() + "\" DESCRICAO=\"Despesa " + c.toLatin1() + "\"/>";
    return xml + "</ROWDATA></DATAPACKET>";
}

QString fixture(const QString &nome)
{
    QFile f(testsupport::pastaDados() + QStringLiteral("/") + nome);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("fixture missing: " + nome.toStdString());
    return QString::fromUtf8(f.readAll());
}

// One installation of the given exercise with the fichas of despesa_fichas.sql, the main
// data module with its engine, a headless screen and a generator set for period 3.
class Ambiente
{
public:
    // sqlReferencia, when given, runs on the reference database first.
    explicit Ambiente(int ano, const QString &extraSql = {}, const QString &sqlReferencia = {})
        : inst(ano)
        , m_ano(ano)
    {
        if (!sqlReferencia.isEmpty())
            inst.referencia->runSql(sqlReferencia);
        inst.exercicio.runSql(QStringLiteral("INSERT INTO VERSAO (NROSCRIPT) VALUES (22250);\n"
                                             "INSERT INTO CADCLI (PK_CADCLI, DB, EST, MEXER, CGC, CLNT1, CID, PCASP, "
                                             "EMPRESA) VALUES (1, 1, 'SP', '%1', '18.244.276/0001-80', "
                                             "'PREFEITURA DE LAVRAS', 'LAVRAS', 'S', 1);\n")
                                  .arg(ano));
        inst.exercicio.runSql(
            fixture(QStringLiteral("despesa_fichas.sql")).replace(QStringLiteral("{ANO}"), QString::number(ano)));
        if (!extraSql.isEmpty())
            inst.exercicio.runSql(extraSql);
        const QString pasta = inst.exercicio.installRoot() + QStringLiteral("PRAXEL/");
        for (const char *nome : {"MERAX_DESPESA_2021.XML", "MERAX_DESPESA_2023.XML"}) {
            QFile f(pasta + QString::fromLatin1(nome));
            f.open(QIODevice::WriteOnly);
            f.write(
                listaDespesa({QStringLiteral("331901100"), QStringLiteral("33903900000"), QStringLiteral("449052")}));
        }
        ctx.fabricaPCASP = criaMotorPCASP;
        dm_ = std::make_unique<Tdm>(ctx);
        ctx.fabricaPCASP = {};

        tela.defineMarcado(&chDespesas, true);
        tela.defineEdit(&edEmpresa, QString());
        tela.defineGauge(&gParte);
        tela.defineGauge(&gTodos);
        criaGerador();
    }

    // (Re)creates the generator over the headless screen, set for period 3; impressao
    // shows its reports (empty: the print preview).
    void criaGerador(TdmGeradorBimestral2021::Impressao impressao = {})
    {
        gerador = std::make_unique<TdmGeradorBimestral2021>(ctx, tela, std::move(impressao));
        gerador->tela.chDespesas = &chDespesas;
        gerador->tela.edEmpresa = &edEmpresa;
        gerador->tela.Gparte = &gParte;
        gerador->tela.Gtodos = &gTodos;
        EstadoGeracao &e = gerador->estado();
        e.DTI = QStringLiteral("01/01/%1").arg(m_ano);
        e.DTF = QStringLiteral("30/06/%1").arg(m_ano);
        e.mes = 6;
        e.PREFIXO = QStringLiteral("V");
    }
    ~Ambiente()
    {
        gerador.reset();
        dm_.reset();
    }

    // Runs the writer into a fresh file and answers the file's text.
    QString gera(const QString &nome = QStringLiteral("MERAX.CSV"))
    {
        const QString caminho = saida.filePath(nome);
        TArquivoRetorno arquivo(caminho);
        gerador->estado().F = &arquivo;
        gerador->GERA_CSV_DESPESA();
        gerador->estado().F = nullptr;
        arquivo.confirma();
        return lerArquivo(caminho);
    }

    // The rows of a stored document as "FIELD=value|..." texts for the named fields.
    QStringList documento(const QString &nome, const QStringList &campos)
    {
        TClientDataSet cds;
        EXPECT_TRUE(dm_->LOAD_XML_DB(cds, nome));
        QStringList linhas;
        for (cds.first(); !cds.eof(); cds.next()) {
            QStringList l;
            for (const QString &c : campos)
                l << cds.value(c).toString();
            linhas << l.join(QLatin1Char('|'));
        }
        return linhas;
    }

    InstalacaoTeste inst;
    int m_ano;
    TContexto ctx;
    ScriptedUi ui{ctx};
    std::unique_ptr<Tdm> dm_;
    TTelaMemoria tela;
    QObject chDespesas, edEmpresa, gParte, gTodos;
    std::unique_ptr<TdmGeradorBimestral2021> gerador;
    QTemporaryDir saida;
};

// Entity 2's ficha 201 has a line of its own, under its own category's code and with its
// own figures only; entity 1's ficha of that number keeps its own.
const char *const kLinhasConsolidadas
    = "V;1;1000;3.39.03.90.00.00;Outros Serviços de Terceiros;300,00;0,00;0,00;0,00\r\n"
      "V;1;1161;3.39.03.90.00.00;Outros Serviços de Terceiros;400,00;400,00;0,00;0,00\r\n"
      "V;1;1161;4490520;Equipamentos;250,00;250,00;0,00;0,00\r\n"
      "V;1;1397;3319011;Vencimentos e Vantagens Fixas;1200,00;500,00;400,00;300,00\r\n"
      "V;1;1651;3319011;Vencimentos e Vantagens Fixas;2700,00;1600,25;1100,25;1000,25\r\n"
      "V;1;1651;33190110;Vencimentos da Câmara;3100,00;700,00;500,00;400,00\r\n"
      "V;1;239;3319011;Vencimentos e Vantagens Fixas;400,00;250,50;250,50;0,00\r\n"
      "V;1;771;3319011;Vencimentos e Vantagens Fixas;600,00;600,00;600,00;599,99\r\n";

} // namespace

// From 2022 the groups come from the engine's fund categories; both exercises of that band
// give the same lines for the same fichas.
TEST(GeradorDespesa2021, QuatroGruposPorPlanilhaEmOrdemDeTextoComOsValoresDoPeriodo)
{
    for (int ano : {2022, 2023}) {
        SCOPED_TRACE(ano);
        Ambiente a(ano);
        a.ui.answerMessage(Button::No);
        EXPECT_EQ(a.gera().toStdString(), kLinhasConsolidadas);

        // Each row keeps the sheet name of the group that gathered it first.
        EXPECT_EQ(a.documento(QStringLiteral("IMPORTAR_DESPESA_MERAX.XML"),
                              {QStringLiteral("PLANILHA"), QStringLiteral("CODIGO"), QStringLiteral("NOME_PLANILHA")})
                      .join(QLatin1Char('\n'))
                      .toStdString(),
                  "239|3319011|Despesas Próprias Custeadas Com Impostos e Transferências\n"
                  "1397|3319011|Despesas Próprias Custeadas Com Impostos e Transferências\n"
                  "1000|33903900000|Despesas Próprias Custeadas Com Impostos e Transferências - Creche\n"
                  "1651|3319011|Despesas com o FUNDEB\n"
                  "1651|33190110|Despesas com o FUNDEB\n"
                  "1161|33903900000|Despesas Custeadas c/ Recurso Vinculado \n"
                  "1161|4490520|Despesas Custeadas c/ Recurso Vinculado \n"
                  "771|3319011|Salario Educação");
        ASSERT_EQ(a.ui.calls().size(), 1);
        EXPECT_TRUE(
            a.ui.calls().at(0).text.startsWith(u"Existem Despesas Que Não Serão Importadas Automáticamente!\r"_s));
        EXPECT_EQ(a.ui.calls().at(0).defaultButton, Button::Yes);
        // Every group step and the writing step advance the overall gauge.
        EXPECT_EQ(a.tela.gauge(&a.gTodos).posicao, 5);
    }
}

// The misses: a code longer than every list code that begins it, a ficha without a source
// and a ficha no entry gathers; the report lists them with their values.
TEST(GeradorDespesa2021, DespesasNaoImportadasSaoListadasEOferecidasComoRelatorio)
{
    Ambiente a(2023);
    QString titulo;
    QStringList titulos, linhas;
    a.criaGerador([&](const QString &t, platform::DataSet &dados, const QStringList &v) {
        titulo = t;
        titulos = v;
        for (dados.first(); !dados.eof(); dados.next())
            linhas << dados.value(QStringLiteral("CODIGO")).toString() + QLatin1Char('|')
                          + dados.value(QStringLiteral("NOME_GRUPO")).toString();
    });
    a.ui.answerMessage(Button::Yes);
    a.gera();
    EXPECT_EQ(
        a.documento(QStringLiteral("DEP_NAO_CSV_MERAX.XML"),
                    {QStringLiteral("PLANILHA"), QStringLiteral("SUBFUNCAO"), QStringLiteral("CODIGO"),
                     QStringLiteral("DESCRICAO"), QStringLiteral("GRUPO"), QStringLiteral("NOME_GRUPO"),
                     QStringLiteral("VALOR1"), QStringLiteral("VALOR2")})
            .join(QLatin1Char('\n'))
            .toStdString(),
        "1161|306|4490520|Equipamentos|306|DESPESAS PRÓPRIAS CUSTEADAS COM IMPOSTOS E TRANSFERÊNCIA|250.00|250.00\n"
        "|361|3319011|Ficha 501 - Vencimentos e Vantagens Fixas|361|FICHAS SEM FONTE DE RECURSO|50.00|50.00\n"
        "|365|33903900000|Ficha 502 - Outros Serviços de Terceiros|365|FICHAS FORA DOS GRUPOS DE RECURSO|80.00|0.00");
    // The report gets the misses ordered by sheet, subfunction and code, and the exercise
    // as its four year labels.
    EXPECT_EQ(titulo, u"Lista das Despesas que Não Foram Importadas para o MERAX"_s);
    EXPECT_EQ(titulos, QStringList({u"2023"_s, u"2023"_s, u"2023"_s, u"2023"_s}));
    EXPECT_EQ(linhas,
              QStringList({u"3319011|FICHAS SEM FONTE DE RECURSO"_s, u"33903900000|FICHAS FORA DOS GRUPOS DE RECURSO"_s,
                           u"4490520|DESPESAS PRÓPRIAS CUSTEADAS COM IMPOSTOS E TRANSFERÊNCIA"_s}));
}

// The entity typed on the screen restricts every group to its fichas.
TEST(GeradorDespesa2021, EntidadeDaTelaRestringeAsFichas)
{
    Ambiente a(2023);
    a.tela.defineEdit(&a.edEmpresa, QStringLiteral(" 1 "));
    a.ui.answerMessage(Button::No);
    const QString linhas = a.gera();
    EXPECT_TRUE(linhas.contains(u"V;1;1651;3319011;Vencimentos e Vantagens Fixas;2000,00;1500,00;1000,00;900,00\r\n"_s))
        << linhas.toStdString();

    a.tela.defineEdit(&a.edEmpresa, QStringLiteral("X1"));
    TArquivoRetorno arquivo(a.saida.filePath(u"OUTRO.CSV"_s));
    a.gerador->estado().F = &arquivo;
    EXPECT_THROW(a.gerador->GERA_CSV_DESPESA(), data::Exception);
    a.gerador->estado().F = nullptr;
}

// Reading the period's levels once gives the same file and documents as one procedure call
// per entry.
TEST(GeradorDespesa2021, NiveisLidosUmaVezDaoAsMesmasLinhasQueUmaLeituraPorEntrada)
{
    Ambiente a(2023);
    a.ui.answerMessage(Button::No).answerMessage(Button::No);
    const QStringList campos
        = {QStringLiteral("PLANILHA"), QStringLiteral("SUBFUNCAO"), QStringLiteral("CODIGO"), QStringLiteral("VALOR1"),
           QStringLiteral("VALOR2"),   QStringLiteral("VALOR3"),    QStringLiteral("VALOR4")};
    a.gerador->estado().DESPESA_NIVEL_UNICO = false;
    const QString porEntrada = a.gera(QStringLiteral("A.CSV"));
    const QStringList docPorEntrada = a.documento(QStringLiteral("IMPORTAR_DESPESA_MERAX.XML"), campos)
                                      + a.documento(QStringLiteral("DEP_NAO_CSV_MERAX.XML"), campos);
    a.gerador->estado().DESPESA_NIVEL_UNICO = true;
    const QString umaVez = a.gera(QStringLiteral("B.CSV"));
    EXPECT_EQ(umaVez.toStdString(), porEntrada.toStdString());
    EXPECT_EQ(umaVez.toStdString(), kLinhasConsolidadas);
    EXPECT_EQ(a.documento(QStringLiteral("IMPORTAR_DESPESA_MERAX.XML"), campos)
                  + a.documento(QStringLiteral("DEP_NAO_CSV_MERAX.XML"), campos),
              docPorEntrada);
    // The per-connection table is left empty after the run.
    auto q = a.dm_->Conexao.query(QStringLiteral("SELECT COUNT(*) FROM DESPESA_NIVEL_PERIODO"));
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.asInt(0), 0);
    q.close();
}

// A database user who may read and write the suite's tables but not create one: the period
// table cannot be made, the run says so, naming it, and writes the same lines reading
// DESPESA_NIVEL in every entry.
TEST(GeradorDespesa2021, SemATabelaDoPeriodoAvisaEGeraAsMesmasLinhas)
{
    const UsuarioSemDdl semDdl;
    ASSERT_FALSE(semDdl.sql.isEmpty()) << "the grants script is missing";
    Ambiente a(2023, semDdl.sql, semDdl.sql);
    a.ui.answerMessage(Button::Ok).answerMessage(Button::No);
    EXPECT_EQ(a.gera(QStringLiteral("A.CSV")).toStdString(), kLinhasConsolidadas);
    ASSERT_EQ(a.ui.calls().size(), 2);
    const QString aviso = a.ui.calls().at(0).text;
    EXPECT_TRUE(aviso.startsWith(QStringLiteral("Não foi possível criar a tabela temporária DESPESA_NIVEL_PERIODO, "
                                                "objeto de trabalho do módulo, no banco de dados: ")))
        << aviso.toStdString();
    EXPECT_TRUE(
        aviso.endsWith(QStringLiteral("\r\n\r\nA geração continua sem ela, lendo DESPESA_NIVEL em cada consulta, "
                                      "e pode demorar mais. Peça ao administrador do banco de dados que "
                                      "conceda ao usuário do sistema o direito de criar tabelas.")))
        << aviso.toStdString();
    EXPECT_FALSE(a.dm_->Conexao.connection().tableExists(QStringLiteral("DESPESA_NIVEL_PERIODO")));
}

// The writer stores each of its two documents once, filled, with the four groups in (not
// empty first, nor once per entry that returned rows).
TEST(GeradorDespesa2021, DocumentoDeTrabalhoGravadoUmaVezComOsQuatroGrupos)
{
    Ambiente a(2023, QStringLiteral("CREATE TABLE GRAVACOES_TESTE (NOME VARCHAR(100), LINHAS INTEGER);\n"
                                    "SET TERM ^ ;\n"
                                    "CREATE TRIGGER CONTA_GRAVACOES FOR XMLFORFILES AFTER INSERT OR UPDATE AS BEGIN "
                                    "INSERT INTO GRAVACOES_TESTE (NOME, LINHAS) VALUES (NEW.NOMEARQUIVO, "
                                    "CHAR_LENGTH(NEW.ARQUIVO)); END^\n"
                                    "SET TERM ; ^\n"
                                    "GRANT INSERT ON GRAVACOES_TESTE TO TRIGGER CONTA_GRAVACOES;\n"));
    a.ui.answerMessage(Button::No);
    EXPECT_EQ(a.gera().toStdString(), kLinhasConsolidadas);
    const QList<QVariantList> gravacoes
        = a.inst.exercicio.select(QStringLiteral("SELECT NOME, LINHAS FROM GRAVACOES_TESTE ORDER BY NOME"));
    ASSERT_EQ(gravacoes.size(), 2);
    EXPECT_EQ(gravacoes.at(0).at(0).toString(), QStringLiteral("DEP_NAO_CSV_MERAX.XML"));
    EXPECT_EQ(gravacoes.at(1).at(0).toString(), QStringLiteral("IMPORTAR_DESPESA_MERAX.XML"));
    const QList<QVariantList> guardado = a.inst.exercicio.select(QStringLiteral(
        "SELECT CHAR_LENGTH(ARQUIVO) FROM XMLFORFILES WHERE NOMEARQUIVO = 'IMPORTAR_DESPESA_MERAX.XML'"));
    ASSERT_EQ(guardado.size(), 1);
    EXPECT_EQ(gravacoes.at(1).at(1).toInt(), guardado.at(0).at(0).toInt()) << "the filled one";
    EXPECT_EQ(a.documento(QStringLiteral("IMPORTAR_DESPESA_MERAX.XML"), {QStringLiteral("CODIGO")}).size(), 8);
}

// Up to 2021 the groups come from fixed STN-source conditions.
TEST(GeradorDespesa2021, Exercicio2021UsaAsFontesFixas)
{
    Ambiente a(2021, QStringLiteral("UPDATE DESDIS SET FONTE_STN = '1.111.0000' WHERE FICHA IN (101, 102, 103, 502);\n"
                                    "UPDATE DESDIS SET FONTE_STN = '1.113.0000' WHERE FICHA = 201;\n"
                                    "UPDATE DESDIS SET FONTE_STN = '1.112.0000' WHERE FICHA = 202;\n"
                                    "UPDATE DESDIS SET FONTE_STN = '1.120.0000' WHERE FICHA = 401;\n"
                                    "UPDATE DESDIS SET FONTE_STN = '1.001.0000', TIPO_MSC = 'ED', SUBFUNCAO = '271', "
                                    "MERAX_ID = NULL WHERE FICHA = 501;\n"));
    a.ui.answerMessage(Button::No);
    a.gera();
    EXPECT_EQ(a.documento(QStringLiteral("IMPORTAR_DESPESA_MERAX.XML"),
                          {QStringLiteral("PLANILHA"), QStringLiteral("CODIGO"), QStringLiteral("NOME_PLANILHA"),
                           QStringLiteral("VALOR1")})
                  .join(QLatin1Char('\n'))
                  .toStdString(),
              "238|3319011|Despesas Próprias Custeadas Com Impostos e Transferências|50.00\n"
              "239|3319011|Despesas Próprias Custeadas Com Impostos e Transferências|400.00\n"
              "1397|3319011|Despesas Próprias Custeadas Com Impostos e Transferências|1200.00\n"
              "1000|33903900000|Despesas Próprias Custeadas Com Impostos e Transferências - Creche|300.00\n"
              "1651|3319011|Despesas com o FUNDEB|2700.00\n"
              "1651|33190110|Despesas com o FUNDEB|3100.00\n"
              "1161|33903900000|Despesas Custeadas c/ Recurso Vinculado |400.00\n"
              "1161|4490520|Despesas Custeadas c/ Recurso Vinculado |250.00\n"
              "771|3319011|Salario Educação|600.00");
}

// A missing code list stops only this writer, after its warning.
TEST(GeradorDespesa2021, ListaDeCodigosAusenteAvisaENaoEscreveLinhas)
{
    Ambiente a(2024);
    a.ui.answerMessage(Button::Ok);
    EXPECT_EQ(a.gera().toStdString(), "");
    ASSERT_EQ(a.ui.calls().size(), 1);
    EXPECT_EQ(
        a.ui.calls().at(0).text,
        u"Arquivo de Parametro Não Encontrado!\r\nFaça uma Atualização do Módulo \"Arquivos Auxiliares (Praxel)\""_s);
    EXPECT_TRUE(a.documento(QStringLiteral("IMPORTAR_DESPESA_MERAX.XML"), {QStringLiteral("CODIGO")}).isEmpty());
}

// The expense writer reads its list whole, so the list's cap holds there as for every other
// read of a list: a list beyond it stops the writer with the refusal naming the file and
// the cap, before a line is written, and the old return file stays.
TEST(GeradorDespesa2021, ListaAlemDoLimiteRecusadaAntesDeSerLida)
{
    Ambiente a(2023);
    QStringList codigos{QStringLiteral("331901100"), QStringLiteral("33903900000"), QStringLiteral("449052")};
    for (int i = 0; i < 14000; ++i)
        codigos << QStringLiteral("9%1").arg(i, 10, 10, QLatin1Char('0'));
    const QString lista = a.inst.exercicio.installRoot() + QStringLiteral("PRAXEL/MERAX_DESPESA_2023.XML");
    {
        QFile f(lista);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(listaDespesa(codigos));
    }
    ASSERT_GT(QFileInfo(lista).size(), 1024 * 1024);
    ASSERT_LT(QFileInfo(lista).size(), 2 * 1024 * 1024);
    const QString caminho = a.saida.filePath(QStringLiteral("MERAX.CSV"));
    {
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("V;1;1;antigo\r\n");
    }
    qputenv("MERAX_LISTA_MAX_MB", "1");
    try {
        TArquivoRetorno arquivo(caminho);
        a.gerador->estado().F = &arquivo;
        a.gerador->GERA_CSV_DESPESA();
        ADD_FAILURE() << "a list beyond the cap was read";
    } catch (const ErroListaMerax &e) {
        const QString tamanho = QLocale(QLocale::Portuguese, QLocale::Brazil)
                                    .toString(double(QFileInfo(lista).size()) / (1024 * 1024), 'f', 1);
        EXPECT_EQ(e.message(), QStringLiteral("A lista de códigos MERAX \"%1\" tem %2 MB, mais que o limite de 1 MB "
                                              "para uma lista de códigos; confira o arquivo (o limite é o ajuste "
                                              "TamanhoMaximoListaMB).")
                                   .arg(lista, tamanho));
    }
    a.gerador->estado().F = nullptr;
    qunsetenv("MERAX_LISTA_MAX_MB");
    EXPECT_EQ(lerArquivo(caminho), QStringLiteral("V;1;1;antigo\r\n"));
    EXPECT_TRUE(a.ui.calls().isEmpty());
    // Under a cap that takes it, the same list is read and the lines written (the misses'
    // report declined).
    qputenv("MERAX_LISTA_MAX_MB", "2");
    a.ui.answerMessage(Button::No);
    EXPECT_EQ(a.gera().toStdString().substr(0, 2), "V;");
    qunsetenv("MERAX_LISTA_MAX_MB");
}

// The check before a run that exports expense covers every subfunction the sheets gather.
TEST(GeradorDespesa2021, FichasSemCampoNasSubfuncoesDasPlanilhas)
{
    const struct
    {
        const char *ajuste;
        bool semCampo;
    } casos[] = {
        {"UPDATE DESDIS SET EXTRA = EXTRA WHERE FICHA = 0", false}, // every ficha that needs a field has one
        {"UPDATE DESDIS SET SUBFUNCAO = '573', MERAX_ID = NULL WHERE FICHA = 101", true},
        {"UPDATE DESDIS SET MERAX_ID = NULL WHERE FICHA = 301", true},
        {"UPDATE DESDIS SET SUBFUNCAO = '999', MERAX_ID = NULL WHERE FICHA = 101", false},
        {"UPDATE DESDIS SET MERAX_ID = NULL WHERE FICHA = 601", false}, // extra-budget
        // Each subfunction or prefix the check names, beside one it does not.
        {"UPDATE DESDIS SET SUBFUNCAO = '365', MERAX_ID = NULL WHERE FICHA = 101", true},
        {"UPDATE DESDIS SET SUBFUNCAO = '131', MERAX_ID = NULL WHERE FICHA = 101", true},
        {"UPDATE DESDIS SET SUBFUNCAO = '274', MERAX_ID = NULL WHERE FICHA = 101", true},
        {"UPDATE DESDIS SET SUBFUNCAO = '331', MERAX_ID = NULL WHERE FICHA = 101", true},
        {"UPDATE DESDIS SET SUBFUNCAO = '243', MERAX_ID = NULL WHERE FICHA = 101", true},
        {"UPDATE DESDIS SET SUBFUNCAO = '392', MERAX_ID = NULL WHERE FICHA = 101", true},
        {"UPDATE DESDIS SET SUBFUNCAO = '846', MERAX_ID = NULL WHERE FICHA = 101", true},
        {"UPDATE DESDIS SET SUBFUNCAO = '782', MERAX_ID = NULL WHERE FICHA = 101", true},
        {"UPDATE DESDIS SET SUBFUNCAO = '244', MERAX_ID = NULL WHERE FICHA = 101", false},
        {"UPDATE DESDIS SET SUBFUNCAO = '307', MERAX_ID = NULL WHERE FICHA = 101", false},
        {"UPDATE DESDIS SET SUBFUNCAO = '332', MERAX_ID = NULL WHERE FICHA = 101", false},
        {"UPDATE DESDIS SET SUBFUNCAO = '393', MERAX_ID = NULL WHERE FICHA = 101", false},
        {"UPDATE DESDIS SET SUBFUNCAO = '574', MERAX_ID = NULL WHERE FICHA = 101", false},
        {"UPDATE DESDIS SET SUBFUNCAO = '283', MERAX_ID = NULL WHERE FICHA = 101", false},
        // Another function; a category TABCATEC lacks.
        {"UPDATE DESDIS SET FUNCAO = '10', MERAX_ID = NULL WHERE FICHA = 101", false},
        {"UPDATE DESDIS SET CATEC = 'SEMCATEC', MERAX_ID = NULL WHERE FICHA = 101", false},
        // A category of the ficha's own entity counts; so does one only another entity has:
        // the ficha meets that entity's row, the lowest number's, as every ficha of a code
        // the table holds meets one row.
        {"UPDATE DESDIS SET MERAX_ID = NULL WHERE FICHA = 201 AND DB = 2", true},
        {"UPDATE DESDIS SET DB = 2, CATEC = '33903900', MERAX_ID = NULL WHERE FICHA = 101", true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.ajuste);
        // The fixture's ficha 102 (subfunction 272) has no field; give it one unless told.
        Ambiente a(2023, QStringLiteral("UPDATE DESDIS SET MERAX_ID = 10 WHERE FICHA = 102;\n")
                             + QString::fromLatin1(c.ajuste) + QStringLiteral(";\n"));
        EXPECT_EQ(a.gerador->VerificaIdVazio(), c.semCampo);
    }
}

namespace {
class ArquivoQueFalha : public TArquivoRetorno
{
public:
    using TArquivoRetorno::TArquivoRetorno;

protected:
    bool grava(const QByteArray &) override { return false; }
};

// The generation screen of a whole run of the third period, expense only, into RETORNO.CSV of
// the output folder; the revenue list holds one code, so the run has a list to read.
struct TelaDaDespesa
{
    explicit TelaDaDespesa(Ambiente &a)
        : caminho(a.saida.filePath(QStringLiteral("RETORNO.CSV")))
    {
        QFile f(a.inst.exercicio.installRoot() + QStringLiteral("PRAXEL/MERAX_RECEITA_2023.XML"));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(listaDespesa({QStringLiteral("11125001001")}));
        for (QObject *o : {&chReceitas, &chInformacoes, &chImprimir})
            a.tela.defineMarcado(o, false);
        a.tela.defineCombo(&cboReferencia, 2, QStringLiteral("3º Bimestre (Maio - Junho)"));
        a.tela.defineEdit(&edCaminho, caminho);
        a.tela.defineLabel(&lblGerando);
        a.tela.defineStatus(&lstStatus);
        TTela &t = a.gerador->tela;
        t.chReceitas = &chReceitas;
        t.chInformacoes = &chInformacoes;
        t.chImprimir = &chImprimir;
        t.cboReferencia = &cboReferencia;
        t.edCaminho = &edCaminho;
        t.lblGerando = &lblGerando;
        t.lstStatus = &lstStatus;
    }

    const QString caminho;
    QObject chReceitas, chInformacoes, chImprimir, cboReferencia, edCaminho, lblGerando, lstStatus;
};
} // namespace

// A line that cannot be written ends the writer: the misses are neither kept nor offered, and
// neither document is stored.
TEST(GeradorDespesa2021, FalhaDeGravacaoEncerraOEscritorSemGuardarAsFaltas)
{
    Ambiente a(2023);
    ArquivoQueFalha arquivo(a.saida.filePath(QStringLiteral("F.CSV")));
    a.gerador->estado().F = &arquivo;
    EXPECT_THROW(a.gerador->GERA_CSV_DESPESA(), ErroArquivoRetorno);
    a.gerador->estado().F = nullptr;
    EXPECT_FALSE(a.dm_->XML_DB_EXISTE(QStringLiteral("DEP_NAO_CSV_MERAX.XML")));
    EXPECT_FALSE(a.dm_->XML_DB_EXISTE(QStringLiteral("IMPORTAR_DESPESA_MERAX.XML")));
    EXPECT_TRUE(a.ui.calls().isEmpty());
}

// Through the run: the four group steps and the writing step each leave a status line,
// and the file holds the expense lines.
TEST(GeradorDespesa2021, ExecucaoCompletaComOsPassosDaDespesaNaListaDeStatus)
{
    Ambiente a(2023);
    TelaDaDespesa tela(a);
    const QString &caminho = tela.caminho;
    a.ui.answerMessage(Button::No).answerMessage(Button::Ok);

    ASSERT_TRUE(a.gerador->GERA_ARQUIVO());
    EXPECT_EQ(lerArquivo(caminho).toStdString(), kLinhasConsolidadas);
    EXPECT_EQ(a.ui.calls().last().text, u"Arquivos Gerados Com Sucesso!"_s);
    QStringList passos;
    for (const auto &l : a.tela.linhasStatus(&tela.lstStatus))
        passos << l.arquivo + QLatin1Char('|') + l.ocorrencia + QLatin1Char('|') + QString::number(l.imagem);
    EXPECT_EQ(passos.join(QLatin1Char('\n')).toStdString(),
              "Despesas Próprias Custeadas C/ Impostos e Transferências - Exercício 2023|3|1\n"
              "FUNDEB - Exercício 2023|5|1\n"
              "Despesas Custeadas C/ Recurso Vinculado - Exercício 2023|7|1\n"
              "Salário Educação - Exercício 2023|8|1\n"
              "Gerando o Arquivo CVS da Despesa|8|1");
}

// The categories without an entity number, with it, and both: entity 1's rows of the codes
// without a number (entity 2 keeps its own 3.1.90.11 related to another code), or a row
// without a number beside each entity's own for every code, related to none. Each ficha
// goes to the code of the row it meets: entity 1's to the shared row's, entity 2's ficha 201
// to its own; the own row wins; nothing counted twice: the file of the numbers. The check
// before the run reads the same rows: an unrelated shared category that entity 1, which has
// no row of its own of it, uses refuses the run; beside the entities' own related rows it
// does not.
TEST(GeradorDespesa2021, CategoriaSemNumeroServeAEntidadeSemLinhaPropria)
{
    // The categories' parts, by which the check before the run finds the ones education uses.
    const QString partes = u"UPDATE TABCATEC SET CATEGORIA = SUBSTRING(CATEC FROM 1 FOR 1),"
                           " GRUPO = SUBSTRING(CATEC FROM 2 FOR 1), MODALIDADE = SUBSTRING(CATEC FROM 3 FOR 2),"
                           " ELEMENTO = SUBSTRING(CATEC FROM 5 FOR 2), DESDOBRO = SUBSTRING(CATEC FROM 7 FOR 2);\n"
                           "UPDATE DESDIS SET CATEGORIA = SUBSTRING(CATEC FROM 1 FOR 1),"
                           " GRUPO = SUBSTRING(CATEC FROM 2 FOR 1), MODALIDADE = SUBSTRING(CATEC FROM 3 FOR 2),"
                           " ELEMENTO = SUBSTRING(CATEC FROM 5 FOR 2), DESDOBRO = SUBSTRING(CATEC FROM 7 FOR 2);\n"_s;
    const QString semNumero = u"UPDATE TABCATEC SET DB = NULL WHERE DB = 1;\n"_s;
    const QString kRecusa = u"Existem Registros sem Relacionamento na Despesa Adm Direta do Exercicio Atual."_s;
    struct Caso
    {
        const char *nome;
        QString sql;
        bool recusa;
    } casos[] = {
        {"com numero", {}, false},
        {"as de uma entidade sem numero", semNumero, false},
        {"compartilhadas sem relacao ao lado das proprias",
         u"INSERT INTO TABCATEC (PK_TABCATEC, DB, CATEC, NOME, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO)"
         " SELECT PK_TABCATEC + 10, NULL, CATEC, 'Compartilhada', CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO"
         " FROM TABCATEC;\n"_s,
         false},
        {"a compartilhada de 3.1.90.11 sem relacao",
         semNumero
             + u"UPDATE TABCATEC SET CONTA_MERAX = NULL"
               " WHERE DB IS NULL AND CATEC = '31901100';\n"_s,
         true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Ambiente a(2023, partes + c.sql);
        TelaDaDespesa tela(a);
        const QString &caminho = tela.caminho;
        if (c.recusa)
            a.ui.answerMessage(Button::Ok);
        else
            a.ui.answerMessage(Button::No).answerMessage(Button::Ok);
        EXPECT_EQ(a.gerador->GERA_ARQUIVO(), !c.recusa);
        ASSERT_FALSE(a.ui.calls().isEmpty());
        if (c.recusa) {
            EXPECT_EQ(a.ui.calls().last().text, kRecusa);
            EXPECT_FALSE(QFile::exists(caminho));
        } else {
            EXPECT_EQ(lerArquivo(caminho).toStdString(), kLinhasConsolidadas);
            EXPECT_EQ(a.ui.calls().last().text, u"Arquivos Gerados Com Sucesso!"_s);
        }
    }
}

// Two entities, the first one's categories that the second lacks under number 3 (no
// entity's): the first one's fichas meet them, so every period gives the file, the boxes
// and the misses of the categories under number 1.
TEST(GeradorDespesa2021, CategoriasSoDeOutroNumeroSaoEncontradasEmTodosOsBimestres)
{
    const auto bimestres = [](const QString &sql) {
        Ambiente a(2023, sql);
        TelaDaDespesa tela(a);
        QStringList r;
        for (int periodo = 1; periodo <= 6; ++periodo) {
            a.tela.defineCombo(&tela.cboReferencia, periodo - 1, u"%1º Bimestre"_s.arg(periodo));
            a.ui.clear();
            // The misses question is asked where the period has misses: answered as a box
            // nobody queued is (a cancel), the boxes compared.
            a.ui.setUnexpectedHandler([](const QString &) {});
            EXPECT_TRUE(a.gerador->GERA_ARQUIVO());
            a.ui.setUnexpectedHandler([](const QString &why) { ADD_FAILURE() << why.toStdString(); });
            QStringList caixas;
            for (const auto &c : a.ui.calls())
                caixas << c.text;
            EXPECT_EQ(caixas.value(caixas.size() - 1), u"Arquivos Gerados Com Sucesso!"_s) << periodo;
            const QStringList faltas = a.documento(
                u"DEP_NAO_CSV_MERAX.XML"_s, {u"PLANILHA"_s, u"CODIGO"_s, u"DESCRICAO"_s, u"VALOR1"_s, u"VALOR2"_s});
            r << u"bimestre %1"_s.arg(periodo) << lerArquivo(tela.caminho) << caixas << faltas;
        }
        return r.join(u"\n"_s).toStdString();
    };
    const std::string esperado = bimestres({});
    EXPECT_NE(esperado.find("Outros Serviços de Terceiros"), std::string::npos);
    EXPECT_EQ(bimestres(u"UPDATE TABCATEC SET DB = 3 WHERE DB = 1 AND CATEC <> '31901100';\n"_s), esperado);
}

namespace {

// A ficha of education on a code of its own, and where the run puts it: "PLANILHA|sheet
// name" (its row of the work document), "fora" (listed among the fichas no group gathers)
// or "" (gathered by an entry that gives it no sheet, so neither).
struct CasoFicha
{
    const char *subfuncao;
    const char *tipo; // TIPO_ZOLV; nullptr: none
    const char *fonte;
    int campo; // MERAX_ID; 0: none. Field 30 names sheet 500.
    const char *esperado;
    const char *cfpro = nullptr;
    const char *complemento = nullptr;
    const char *tipoMsc = nullptr;
    const char *extra = "N";
    const char *funcao = "12";
    bool semCategoria = false;
};

// The sheet names of the entries, by the short names of the tables.
QString nomePlanilha(const QString &curto)
{
    static const QHash<QString, QString> nomes{
        {u"N1"_s, u"Despesas Próprias Custeadas Com Impostos e Transferências"_s},
        {u"N2"_s, u"Despesas Próprias Custeadas Com Impostos e Transferências - Creche"_s},
        {u"N3"_s, u"Despesas Próprias Custeadas Com Impostos e Transferências - Pré-Escola"_s},
        {u"F1"_s, u"Despesas com o FUNDEB"_s},
        {u"F2"_s, u"Despesas com o FUNDEB - Creche"_s},
        {u"F3"_s, u"Despesas com o FUNDEB - Pré-Escola"_s},
        {u"L1"_s, u"Despesas Custeadas c/ Recurso Vinculado "_s},
        {u"L2"_s, u"Despesas Custeadas c/ Recurso Vinculado - (Creche)"_s},
        {u"L3"_s, u"Despesas Custeadas c/ Recurso Vinculado - (Pré-Escola)"_s},
        {u"S0"_s, u"Salario Educação "_s},
        {u"S1"_s, u"Salario Educação"_s},
        {u"S2"_s, u"Salario Educação - (Creche)"_s},
        {u"S3"_s, u"Salario Educação - (Pré-Escola)"_s}};
    return nomes.value(curto, curto);
}

// Runs the expense writer of the exercise over the cases' fichas (7001, 7002 ... on codes
// 3339000001, 3339000002 ...) and checks where each one went.
void confereFichas(int ano, const std::vector<CasoFicha> &casos)
{
    const auto texto
        = [](const char *s) { return s ? QStringLiteral("'%1'").arg(QLatin1String(s)) : QStringLiteral("NULL"); };
    const auto codigo = [](int n) { return QStringLiteral("3339%1").arg(n, 6, 10, QLatin1Char('0')); };
    QString sql = u"INSERT INTO MERAX_TIPO (MERAX_ID, GRUPO, SUBGRUPO, SUBFUNCAO, DESCRICAO, CAMPO_PLANILHA) "
                  "VALUES (30, 1, 'EF', '361', 'Campo da tabela', '500');\n"_s;
    int n = 0;
    for (const CasoFicha &c : casos) {
        ++n;
        if (!c.semCategoria)
            sql += QStringLiteral("INSERT INTO TABCATEC (PK_TABCATEC, CATEC, NOME, CONTA_MERAX) VALUES (%1, 'T%2', "
                                  "'Natureza %2', '%3');\n")
                       .arg(100 + n)
                       .arg(n)
                       .arg(codigo(n));
        sql += QStringLiteral("INSERT INTO DESDIS (PK_DESDIS, FICHA, EMPRESA, FUNCAO, SUBFUNCAO, CFPRO, CATEC, "
                              "TIPO_ZOLV, TIPO_MSC, EXTRA, FONTE_STN, COMPFR_STN, DOTAC, MERAX_ID) VALUES (%1, %2, 1, "
                              "'%3', '%4', %5, 'T%6', %7, %8, '%9', '%10', %11, %6, %12);\n")
                   .arg(1000 + n)
                   .arg(7000 + n)
                   .arg(QLatin1String(c.funcao), QLatin1String(c.subfuncao), texto(c.cfpro))
                   .arg(n)
                   .arg(texto(c.tipo), texto(c.tipoMsc), QLatin1String(c.extra), QLatin1String(c.fonte),
                        texto(c.complemento), c.campo ? QString::number(c.campo) : u"NULL"_s);
    }
    Ambiente a(ano, sql);
    a.ui.answerMessage(Button::No);
    a.gera();
    QHash<QString, QStringList> porCodigo;
    for (const QString &l :
         a.documento(u"IMPORTAR_DESPESA_MERAX.XML"_s, {u"CODIGO"_s, u"PLANILHA"_s, u"NOME_PLANILHA"_s, u"VALOR1"_s})) {
        EXPECT_FALSE(l.startsWith(QLatin1Char('|'))) << "a row without a code: " << l.toStdString();
        porCodigo[l.section(QLatin1Char('|'), 0, 0)] << l.section(QLatin1Char('|'), 1);
    }
    QSet<QString> fora;
    for (const QString &l : a.documento(u"DEP_NAO_CSV_MERAX.XML"_s, {u"NOME_GRUPO"_s, u"DESCRICAO"_s}))
        if (l.startsWith(u"FICHAS FORA DOS GRUPOS DE RECURSO|Ficha "_s))
            fora << l.section(QLatin1Char(' '), 6, 6);
    n = 0;
    for (const CasoFicha &c : casos) {
        ++n;
        const QString e = QString::fromLatin1(c.esperado);
        QStringList linhas;
        if (!e.isEmpty() && e != u"fora"_s)
            linhas << e.section(QLatin1Char('|'), 0, 0) + QLatin1Char('|')
                          + nomePlanilha(e.section(QLatin1Char('|'), 1)) + QStringLiteral("|%1.00").arg(n);
        const std::string caso = std::to_string(n) + ": " + c.subfuncao + " " + (c.tipo ? c.tipo : "-") + " " + c.fonte
                                 + " campo " + std::to_string(c.campo);
        EXPECT_EQ(porCodigo.value(codigo(n)), linhas) << caso;
        EXPECT_EQ(fora.contains(QString::number(7000 + n)), e == u"fora"_s) << caso;
    }
}

} // namespace

// The entries of the four groups of the exercise 2021 (fixed sources), each ficha on a code
// of its own: every entry's subfunctions, kinds of teaching and default sheet beside the
// subfunction, kind or source one step away.
TEST(GeradorDespesa2021, CadaFichaNaEntradaDaSuaSubfuncaoTipoEFonte2021)
{
    const char *const prop = "1.111.0000", *const fo = "1.113.0000", *const fm = "1.112.0000";
    const char *const vinc = "1.220.0000", *const sal = "1.120.0000";
    const std::vector<CasoFicha> casos = {
        // Own resources.
        {"271", nullptr, prop, 0, "238|N1"},
        {"272", nullptr, prop, 0, "239|N1"},
        {"273", nullptr, prop, 0, "240|N1"},
        {"274", nullptr, prop, 0, "173|N1"},
        {"271", nullptr, prop, 30, "500|N1"},
        {"271", "CR", prop, 0, "fora"},
        {"361", nullptr, prop, 0, ""},
        {"361", nullptr, prop, 30, "500|N1"},
        {"361", "EF", prop, 30, "500|N1"},
        {"361", "CR", prop, 30, "fora"},
        {"122", nullptr, prop, 30, "500|N1"},
        {"122", "CR", prop, 30, "500|N2"},
        {"122", "PE", prop, 30, "500|N3"},
        {"306", "EF", prop, 30, "500|N1"},
        {"306", "CR", prop, 30, "500|N2"},
        {"306", "PE", prop, 30, "500|N3"},
        {"362", nullptr, prop, 30, "500|N1"},
        {"363", nullptr, prop, 30, "500|N1"},
        {"364", nullptr, prop, 30, "500|N1"},
        {"366", nullptr, prop, 30, "500|N1"},
        {"365", "CR", prop, 30, "500|N2"},
        {"365", "PE", prop, 30, "500|N3"},
        {"365", "EF", prop, 30, "fora"},
        {"365", nullptr, prop, 30, "fora"},
        {"782", nullptr, prop, 30, "500|N1"},
        {"782", "CR", prop, 30, "500|N2"},
        {"782", "PE", prop, 30, "500|N3"},
        {"367", "EF", prop, 30, "500|N2"},
        {"367", nullptr, prop, 30, "fora"},
        {"368", "PE", prop, 30, "500|N1"},
        {"392", nullptr, prop, 0, "337|N1"},
        {"722", nullptr, prop, 0, "338|N1"},
        {"812", nullptr, prop, 0, "602|N1"},
        {"813", nullptr, prop, 0, "609|N1"},
        {"121", nullptr, prop, 30, "500|N1"},
        {"573", nullptr, prop, 30, "500|N1"},
        {"846", nullptr, prop, 30, "500|N1"},
        {"846", "CR", prop, 30, "fora"},
        {"243", nullptr, prop, 30, "fora"},
        {"845", nullptr, prop, 30, "fora"},
        {"360", nullptr, prop, 30, "fora"},
        {"369", nullptr, prop, 30, "fora"},
        {"275", nullptr, prop, 0, "fora"},
        {"783", nullptr, prop, 30, "fora"},
        {"361", "EF", prop, 30, "", nullptr, nullptr, nullptr, "S"},
        {"361", "EF", prop, 30, "", nullptr, nullptr, nullptr, "N", "10"},
        {"361", "EF", prop, 30, "fora", nullptr, nullptr, nullptr, "N", "12", true},
        {"361", "EF", "1.001.0000", 30, "500|N1", nullptr, nullptr, "ED"},
        // Linked resources, by the sources beside the own, FUNDEB and salário-educação ones.
        {"361", "EF", "1.001.0000", 30, "500|L1"},
        {"361", "EF", "1.001.0001", 30, "500|L1", nullptr, nullptr, "ED"},
        {"361", "EF", "1.111.0001", 30, "500|L1"},
        {"361", "EF", "1.116.0050", 30, "500|L1"},
        {"361", "EF", "1.119.0000", 30, "500|L1"},
        {"361", "EF", "1.120.0001", 30, "500|L1"},
        {"122", nullptr, vinc, 30, "500|L1"},
        {"306", nullptr, vinc, 30, "500|L1"},
        {"362", nullptr, vinc, 30, "500|L1"},
        {"363", nullptr, vinc, 30, "500|L1"},
        {"364", nullptr, vinc, 30, "500|L1"},
        {"366", nullptr, vinc, 30, "500|L1"},
        {"782", nullptr, vinc, 30, "500|L1"},
        {"122", "CR", vinc, 30, "500|L2"},
        {"365", "CR", vinc, 30, "500|L2"},
        {"365", "PE", vinc, 30, "500|L3"},
        {"782", "PE", vinc, 30, "500|L3"},
        {"367", "EF", vinc, 30, "500|L1"},
        {"368", "PE", vinc, 30, "500|L1"},
        {"573", nullptr, vinc, 30, "500|L1"},
        {"243", nullptr, vinc, 30, "500|L1"},
        {"845", nullptr, vinc, 30, "500|L1"},
        {"271", nullptr, vinc, 0, "fora"},
        // FUNDEB, by every source of its two kinds.
        {"122", nullptr, fo, 30, "500|F1"},
        {"272", nullptr, fm, 30, "500|F1"},
        {"306", nullptr, fo, 30, "500|F1"},
        {"361", "EF", "1.115.0000", 30, "500|F1"},
        {"361", "EF", "1.116.0040", 30, "500|F1"},
        {"361", "EF", "1.117.0040", 30, "500|F1"},
        {"361", "EF", "1.114.0000", 30, "500|F1"},
        {"361", "EF", "1.116.0060", 30, "500|F1"},
        {"361", "EF", "1.117.0060", 30, "500|F1"},
        {"122", "CR", fo, 30, "500|F2"},
        {"365", "CR", fm, 30, "500|F2"},
        {"122", "PE", fo, 30, "500|F3"},
        {"365", "PE", fm, 30, "500|F3"},
        {"365", "EF", fo, 30, "fora"},
        {"366", nullptr, fo, 30, "500|F1"},
        {"367", "PE", fo, 30, "500|F1"},
        {"368", "CR", fm, 30, "500|F1"},
        {"782", nullptr, fo, 30, "500|F1"},
        {"243", nullptr, fo, 30, "500|F1"},
        {"845", nullptr, fm, 30, "500|F1"},
        {"573", nullptr, fo, 30, "500|F1"},
        {"362", nullptr, fo, 30, "fora"},
        {"271", nullptr, fo, 0, "fora"},
        // Salário-educação.
        {"122", nullptr, sal, 30, "500|S0"},
        {"306", nullptr, sal, 30, "500|S0"},
        {"361", nullptr, sal, 30, "500|S1"},
        {"363", nullptr, sal, 30, "500|S1"},
        {"366", nullptr, sal, 30, "500|S1"},
        {"782", nullptr, sal, 30, "500|S1"},
        {"362", nullptr, sal, 30, "fora"},
        {"364", nullptr, sal, 30, "fora"},
        {"122", "CR", sal, 30, "500|S2"},
        {"782", "CR", sal, 30, "500|S2"},
        {"365", "PE", sal, 30, "500|S3"},
        {"367", "CR", sal, 30, "500|S1"},
        {"368", "EF", sal, 30, "500|S1"},
        {"121", nullptr, sal, 30, "500|S1"},
        {"846", nullptr, sal, 30, "500|S1"},
        {"573", nullptr, sal, 30, "fora"},
    };
    confereFichas(2021, casos);
}

// From 2022 the groups come from the engine's fund categories: each of the three categories
// of the own resources and of the two FUNDEB kinds, and salário-educação by '_.550%'.
TEST(GeradorDespesa2021, CadaFichaNoGrupoDaCategoriaDoMotor2023)
{
    const std::vector<CasoFicha> casos = {
        {"365", "CR", "1.500.0000", 30, "500|N2", "12.365.001", "1001"},
        {"365", "PE", "1.500.0000", 30, "500|N3", "12.365.001", "1001"},
        {"361", "EF", "1.500.0000", 30, "500|N1", "12.361.001", "1001"},
        {"271", "EF", "1.500.0000", 0, "238|N1", "12.361.001", "1001"},
        {"365", "CR", "1.540.0000", 30, "500|F2", "12.365.001", "1070"},
        {"365", "PE", "1.540.0000", 30, "500|F3", "12.365.001", "1070"},
        {"361", "EF", "1.540.0000", 30, "500|F1", "12.361.001", "1070"},
        {"365", "CR", "1.540.0000", 30, "500|F2", "12.365.001", "0"},
        {"365", "PE", "1.540.0000", 30, "500|F3", "12.365.001", "0"},
        {"361", "EF", "1.540.0000", 30, "500|F1", "12.361.001", "0"},
        {"361", "EF", "1.550.0000", 30, "500|S1", "12.361.001"},
        {"361", "EF", "1.551.0000", 30, "500|L1", "12.361.001"},
        {"365", "CR", "1.500.0000", 30, "500|L2", "12.365.001"},
    };
    confereFichas(2023, casos);
}

namespace {

// An own-resource ficha of sub-function 272 (default sheet 239) of a category of its own.
QString fichaCampo(int ficha, const char *meraxId, int db = 1, const char *extra = "N", const char *funcao = "12")
{
    static int chave = 1000; // PK_DESDIS past the fixture's own
    return QStringLiteral("INSERT INTO DESDIS (PK_DESDIS, DB, FICHA, EMPRESA, FUNCAO, SUBFUNCAO, CFPRO, CATEC, "
                          "TIPO_ZOLV, EXTRA, FONTE_STN, COMPFR_STN, DOTAC, MERAX_ID) VALUES (%6, %1, %2, %1, '%3', "
                          "'272', '12.272.001', '33903600', 'EF', '%4', '1.500.0000', '1001', %2.00, %5);\n")
        .arg(db)
        .arg(ficha)
        .arg(QLatin1String(funcao), QLatin1String(extra), QLatin1String(meraxId), QString::number(++chave));
}

QString campo(int id, const char *planilha)
{
    return QStringLiteral("INSERT INTO MERAX_TIPO (MERAX_ID, GRUPO, SUBGRUPO, SUBFUNCAO, DESCRICAO, CAMPO_PLANILHA) "
                          "VALUES (%1, 1, 'DM', '272', '272 - Previdência do Regime Estatutário', %2);\n")
        .arg(id)
        .arg(QLatin1String(planilha));
}

} // namespace

// A ficha related to a field that gives no sheet (its id not in the catalogue, or a catalogue
// row without CAMPO_PLANILHA: NULL, empty, blanks) would leave its money out of the return:
// the run is refused with one box naming each such ficha, before the file or a work document
// is touched. A ficha without a field keeps its default sheet, a field with a sheet takes its
// figures there, and a broken ficha the run does not read (another entity than the typed one,
// extra-budget, of another function) refuses nothing.
TEST(GeradorDespesa2021, FichaDeCampoSemPlanilhaRecusaAExecucao)
{
    const QString titulo
        = u"Existem Fichas relacionadas a Campos do MERAX sem Planilha, por favor relacione !\r\n\r\nExercício Atual:"_s;
    const QString semCampo = u": o catálogo de campos do MERAX não tem esse campo."_s;
    const QString semPlanilha = u": o campo não tem planilha no catálogo de campos do MERAX."_s;
    struct Caso
    {
        const char *nome;
        QString sql;
        QString empresa;
        QString recusa; // empty: the run goes on
        QString linha; // the work document's row of the cases' category, "PLANILHA|VALOR1"
    };
    const Caso casos[] = {
        {"id fora do catálogo", fichaCampo(901, "99"), {}, titulo + u"\r\nFicha 901 - ID MERAX 99"_s + semCampo, {}},
        {"planilha NULL",
         campo(40, "NULL") + fichaCampo(901, "40"),
         {},
         titulo + u"\r\nFicha 901 - ID MERAX 40"_s + semPlanilha,
         {}},
        {"planilha vazia",
         campo(40, "''") + fichaCampo(901, "40"),
         {},
         titulo + u"\r\nFicha 901 - ID MERAX 40"_s + semPlanilha,
         {}},
        {"planilha em branco",
         campo(40, "'  '") + fichaCampo(901, "40"),
         {},
         titulo + u"\r\nFicha 901 - ID MERAX 40"_s + semPlanilha,
         {}},
        // By ficha, then field id; one ficha number of two entities names each entity.
        {"várias fichas e entidades",
         campo(40, "''") + fichaCampo(903, "99") + fichaCampo(902, "40", 2) + fichaCampo(902, "40")
             + fichaCampo(903, "40"),
         {},
         titulo + u"\r\nFicha 902 (entidade 1) - ID MERAX 40"_s + semPlanilha
             + u"\r\nFicha 902 (entidade 2) - ID MERAX 40"_s + semPlanilha + u"\r\nFicha 903 - ID MERAX 40"_s
             + semPlanilha + u"\r\nFicha 903 - ID MERAX 99"_s + semCampo,
         {}},
        {"ficha sem campo na planilha padrão", fichaCampo(901, "NULL"), {}, {}, u"239|901.00"_s},
        {"campo com planilha", campo(40, "'1234'") + fichaCampo(901, "40"), {}, {}, u"1234|901.00"_s},
        {"ficha de outra entidade que a digitada",
         fichaCampo(901, "NULL") + fichaCampo(902, "99", 2),
         u"1"_s,
         {},
         u"239|901.00"_s},
        {"extraorçamentária ou de outra função",
         fichaCampo(901, "NULL") + fichaCampo(902, "99", 1, "S") + fichaCampo(903, "99", 1, "N", "10"),
         {},
         {},
         u"239|901.00"_s},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Ambiente a(2023, u"INSERT INTO TABEMPRESA (PK_TABEMPRESA, DB, EMPRESA, NOME) VALUES (1, 1, 1, 'PREFEITURA');\n"
                         "INSERT INTO TABCATEC (PK_TABCATEC, DB, CATEC, NOME, CONTA_MERAX) VALUES (9, 1, '33903600', "
                         "'Serviços PF', '33903600000');\n"
                         "INSERT INTO TABCATEC (PK_TABCATEC, DB, CATEC, NOME, CONTA_MERAX) VALUES (10, 2, '33903600', "
                         "'Serviços PF', '33903600000');\n"_s
                             + c.sql);
        TelaDaDespesa tela(a);
        a.tela.defineEdit(&a.edEmpresa, c.empresa);
        QFile f(tela.caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("V;1;1;ARQUIVO ANTERIOR;0,00\r\n");
        f.close();
        if (c.recusa.isEmpty())
            a.ui.answerMessage(Button::No); // the misses report
        a.ui.answerMessage(Button::Ok);
        const bool gerou = a.gerador->GERA_ARQUIVO();
        if (!c.recusa.isEmpty()) {
            EXPECT_FALSE(gerou);
            EXPECT_EQ(a.ui.calls().size(), 1);
            EXPECT_EQ(a.ui.calls().value(0).text.toStdString(), c.recusa.toStdString());
            EXPECT_EQ(a.ui.calls().value(0).messageKind, platform::ui::MessageKind::Warning);
            EXPECT_EQ(lerArquivo(tela.caminho), u"V;1;1;ARQUIVO ANTERIOR;0,00\r\n"_s);
            EXPECT_FALSE(a.dm_->XML_DB_EXISTE(u"IMPORTAR_DESPESA_MERAX.XML"_s));
            EXPECT_FALSE(a.dm_->XML_DB_EXISTE(u"DEP_NAO_CSV_MERAX.XML"_s));
            EXPECT_TRUE(a.tela.linhasStatus(&tela.lstStatus).isEmpty());
            continue;
        }
        EXPECT_TRUE(gerou);
        EXPECT_EQ(a.ui.calls().last().text, u"Arquivos Gerados Com Sucesso!"_s);
        QStringList linhas;
        for (const QString &l : a.documento(u"IMPORTAR_DESPESA_MERAX.XML"_s, {u"CODIGO"_s, u"PLANILHA"_s, u"VALOR1"_s}))
            if (l.startsWith(u"33903600000|"_s))
                linhas << l.section(QLatin1Char('|'), 1);
        EXPECT_EQ(linhas, QStringList{c.linha});
    }
}
