// The generation up to 2020 over real exercise databases: the screen's checks, the run's
// refusals and its atomic write, the expense sheets' zero FM copies, the work documents as
// files in the data folder.
// The fixture is the scenarios' own seeds of 2020 (tests/e2e/seeds).
#include "UsuarioSemDdl.h"
#include "AmbienteBimestral.h"
#include "TextoPdf.h"

#include "data/ClientDataSet.h"
#include "data/Dm.h"
#include "generation/dmGeradorBimestral.h"
#include "generation/TelaMemoria.h"
#include "generation/VerificacaoGeracao.h"
#include "platform/Win1252.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using platform::ui::Button;
using namespace Qt::Literals::StringLiterals;

using namespace bimestral;

// The screen's checks up to 2020, in their order, written out as the user reads them.
TEST(VerificacaoGeracaoAte2020, RecusasEmOrdem)
{
    QTemporaryDir pasta;
    const QString ok = pasta.filePath(QStringLiteral("merax.txt"));
    struct Caso
    {
        int referencia;
        const char *exercicio;
        QString caminho;
        const char *mensagem;
    } casos[] = {
        {-1, "2021", ok, "Escolha o Bimestre de Referência !"},
        {0, "2021", ok, "Não Disponivel para o Exercício 2021 !"},
        {5, "2021", QStringLiteral("/nao/existe/x"), "Não Disponivel para o Exercício 2021 !"},
        {1, "2019", ok, "Disponível Somente até o  Bimestre para o MERAX 2019 !"},
        {0, "2019", ok, ""},
        {5, "2020", ok, ""},
        {5, "2020", pasta.filePath(QStringLiteral("SEM_EXTENSAO")), ""},
        {5, "2020", pasta.filePath(QStringLiteral("retorno.CSV")), ""},
        {0, "2020", QStringLiteral("/nao/existe/merax.txt"), "Escolha um Diretório Válido para Salvar o Arquivo !"},
    };
    for (const Caso &c : casos) {
        const int ano = QString::fromLatin1(c.exercicio).toInt();
        const auto r = generation::verificaGeracaoAte2020(
            {c.referencia, QString::fromLatin1(c.exercicio), generation::bimestreLiberadoAte2020(ano), c.caminho});
        EXPECT_EQ(r.mensagem, QString::fromUtf8(c.mensagem)) << c.exercicio << " " << c.referencia;
    }
    EXPECT_EQ(generation::bimestreLiberadoAte2020(2020).indice, 5);
    EXPECT_EQ(generation::bimestreLiberadoAte2020(2020).nome, QStringLiteral("Sexto"));
    EXPECT_EQ(generation::bimestreLiberadoAte2020(2019).indice, 0);
    EXPECT_TRUE(generation::bimestreLiberadoAte2020(2019).nome.isEmpty());
}

// Only education fichas of subfunctions 366 to 368 without a field, of a category the
// table has, stop an expense run.
TEST(GeradorBimestral, Verifica366SoParaFichasSemCampoDasSubfuncoes366a368)
{
    struct Caso
    {
        const char *subfuncao;
        const char *meraxId;
        const char *extra;
        bool esperado;
        const char *funcao = "12";
        const char *catec = "3339030";
        int db = 1;
    } casos[] = {
        {"367", "NULL", "N", true},
        {"368", "NULL", "N", true},
        {"366", "22", "N", false},
        {"361", "NULL", "N", false},
        {"367", "NULL", "S", false},
        {"366", "NULL", "N", true},
        {"365", "NULL", "N", false},
        {"369", "NULL", "N", false},
        {"367", "NULL", "N", false, "10"},
        {"367", "NULL", "N", false, "12", "SEMCATEC"},
        // A category of the ficha's own entity (2) counts; so does one only entity 1 has (the
        // ficha meets the lowest number's row where its entity has none and no row is shared).
        {"367", "NULL", "N", true, "12", "3319011", 2},
        {"367", "NULL", "N", true, "12", "3339030", 2},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.subfuncao) + " " + c.funcao + " " + c.catec + " " + std::to_string(c.db));
        Ambiente a(2020,
                   despesaSegundaEntidade()
                       + QStringLiteral("INSERT INTO DESDIS (DB, FICHA, EMPRESA, FUNCAO, SUBFUNCAO, CATEC, EXTRA, "
                                        "FONTE_STN, DOTAC, MERAX_ID) VALUES (%6, 900, 1, '%4', '%1', '%5', '%3', "
                                        "'1.111.0000', 1, %2);\n")
                             .arg(QLatin1String(c.subfuncao), QLatin1String(c.meraxId), QLatin1String(c.extra),
                                  QLatin1String(c.funcao), QLatin1String(c.catec), QString::number(c.db)));
        EXPECT_EQ(a.gerador->VERIFICA_366(), c.esperado);
    }
}

// The FUNDEB phase: two FO fichas of one code without a field give one FO row and one zero
// FM copy on the default sheet; a code with an FM ficha too, and the codes the copy leaves
// out (332, 333, 344, 345 and 33190110400), get no copy, while codes beside them (331, 334,
// 343 and 33190110401) do. The documents are files of the data folder.
TEST(GeradorBimestral, CopiaFmZeradaUmaVezPorCodigoNaPlanilhaEmQueFicaGuardada)
{
    Ambiente a(2020, QStringLiteral(
                         "INSERT INTO TABCATEC (DB, CATEC, NOME, TIPO_CAT, VALIDO, CONTA_MERAX) VALUES (1, '3339093', "
                         "'Indenizacoes', 'A', 'S', '33390930000');\n"
                         "INSERT INTO TABCATEC (DB, CATEC, NOME, TIPO_CAT, VALIDO, CONTA_MERAX) VALUES (1, '3319011X', "
                         "'Contratacao', 'A', 'S', '33190110400');\n"
                         "INSERT INTO DESDIS (DB, FICHA, EMPRESA, FUNCAO, SUBFUNCAO, CATEC, EXTRA, FONTE_STN, DOTAC) "
                         "VALUES (1, 910, 1, '12', '361', '3339093', 'N', '1.113.0000', 10);\n"
                         "INSERT INTO DESDIS (DB, FICHA, EMPRESA, FUNCAO, SUBFUNCAO, CATEC, EXTRA, FONTE_STN, DOTAC) "
                         "VALUES (1, 911, 1, '12', '361', '3319011X', 'N', '1.113.0000', 20);\n"
                         "INSERT INTO TABCATEC (DB, CATEC, NOME, TIPO_CAT, VALIDO, CONTA_MERAX) VALUES (1, '3329030', "
                         "'Natureza 33290300000', 'A', 'S', '33290300000');\n"
                         "INSERT INTO DESDIS (DB, FICHA, EMPRESA, FUNCAO, SUBFUNCAO, CATEC, EXTRA, FONTE_STN, DOTAC) "
                         "VALUES (1, 912, 1, '12', '361', '3329030', 'N', '1.113.0000', 30);\n"
                         "INSERT INTO TABCATEC (DB, CATEC, NOME, TIPO_CAT, VALIDO, CONTA_MERAX) VALUES (1, '3449052', "
                         "'Natureza 34490520000', 'A', 'S', '34490520000');\n"
                         "INSERT INTO DESDIS (DB, FICHA, EMPRESA, FUNCAO, SUBFUNCAO, CATEC, EXTRA, FONTE_STN, DOTAC) "
                         "VALUES (1, 913, 1, '12', '361', '3449052', 'N', '1.113.0000', 31);\n"
                         "INSERT INTO TABCATEC (DB, CATEC, NOME, TIPO_CAT, VALIDO, CONTA_MERAX) VALUES (1, '3459066', "
                         "'Natureza 34590660000', 'A', 'S', '34590660000');\n"
                         "INSERT INTO DESDIS (DB, FICHA, EMPRESA, FUNCAO, SUBFUNCAO, CATEC, EXTRA, FONTE_STN, DOTAC) "
                         "VALUES (1, 914, 1, '12', '361', '3459066', 'N', '1.113.0000', 32);\n"
                         "INSERT INTO TABCATEC (DB, CATEC, NOME, TIPO_CAT, VALIDO, CONTA_MERAX) VALUES (1, '3319030', "
                         "'Natureza 33190300000', 'A', 'S', '33190300000');\n"
                         "INSERT INTO DESDIS (DB, FICHA, EMPRESA, FUNCAO, SUBFUNCAO, CATEC, EXTRA, FONTE_STN, DOTAC) "
                         "VALUES (1, 915, 1, '12', '361', '3319030', 'N', '1.113.0000', 33);\n"
                         "INSERT INTO TABCATEC (DB, CATEC, NOME, TIPO_CAT, VALIDO, CONTA_MERAX) VALUES (1, '3349030', "
                         "'Natureza 33490300000', 'A', 'S', '33490300000');\n"
                         "INSERT INTO DESDIS (DB, FICHA, EMPRESA, FUNCAO, SUBFUNCAO, CATEC, EXTRA, FONTE_STN, DOTAC) "
                         "VALUES (1, 916, 1, '12', '361', '3349030', 'N', '1.113.0000', 34);\n"
                         "INSERT INTO TABCATEC (DB, CATEC, NOME, TIPO_CAT, VALIDO, CONTA_MERAX) VALUES (1, '3439052', "
                         "'Natureza 34390520000', 'A', 'S', '34390520000');\n"
                         "INSERT INTO DESDIS (DB, FICHA, EMPRESA, FUNCAO, SUBFUNCAO, CATEC, EXTRA, FONTE_STN, DOTAC) "
                         "VALUES (1, 917, 1, '12', '361', '3439052', 'N', '1.113.0000', 35);\n"
                         "INSERT INTO TABCATEC (DB, CATEC, NOME, TIPO_CAT, VALIDO, CONTA_MERAX) VALUES (1, '3319011Y', "
                         "'Natureza 33190110401', 'A', 'S', '33190110401');\n"
                         "INSERT INTO DESDIS (DB, FICHA, EMPRESA, FUNCAO, SUBFUNCAO, CATEC, EXTRA, FONTE_STN, DOTAC) "
                         "VALUES (1, 918, 1, '12', '361', '3319011Y', 'N', '1.113.0000', 36);\n"));
    a.preenche(1, a.saida.filePath(QStringLiteral("merax.txt")), true, true);
    a.ui.answerMessage(Button::No).answerMessage(Button::Ok); // the misses report, the success
    ASSERT_TRUE(a.gerador->GERA_ARQUIVO());
    const QStringList fundeb
        = a.documento(QStringLiteral("IMPORTAR_DESPESA_MERAX.XML"),
                      {QStringLiteral("PLANILHA"), QStringLiteral("CODIGO"), QStringLiteral("TIPO"),
                       QStringLiteral("FUNDEB_COPIA"), QStringLiteral("VALOR1")})
              .filter(QRegularExpression(QStringLiteral("^32\\|")));
    EXPECT_EQ(fundeb, QStringList({
                          QStringLiteral("32|31901100000|FM||300000.00"),
                          QStringLiteral("32|31901100000|FO||200000.00"),
                          QStringLiteral("32|33190110400|FO||20.00"),
                          QStringLiteral("32|33190110401|FM|S|0.00"),
                          QStringLiteral("32|33190110401|FO||36.00"),
                          QStringLiteral("32|33190300000|FM|S|0.00"),
                          QStringLiteral("32|33190300000|FO||33.00"),
                          QStringLiteral("32|33290300000|FO||30.00"),
                          QStringLiteral("32|33390930000|FO||10.00"),
                          QStringLiteral("32|33490300000|FM|S|0.00"),
                          QStringLiteral("32|33490300000|FO||34.00"),
                          QStringLiteral("32|33903000000|FM|S|0.00"),
                          QStringLiteral("32|33903000000|FO||15000.00"),
                          QStringLiteral("32|34390520000|FM|S|0.00"),
                          QStringLiteral("32|34390520000|FO||35.00"),
                          QStringLiteral("32|34490520000|FO||31.00"),
                          QStringLiteral("32|34590660000|FO||32.00"),
                          QStringLiteral("32|44905200000|FM||7000.00"),
                          // 1.113.0001 passes the FO source condition, so it gets a copy too
                          QStringLiteral("32|44905200000|FM|S|0.00"),
                      }));
    // The other documents are files of the data folder as well; VALOR5 stays empty before
    // the sixth period.
    for (const char *nome : {"IMPORTAR_RECEITA_MERAX.XML", "REC_NAO_CSV_MERAX.XML", "DEP_NAO_CSV_MERAX.XML"})
        EXPECT_TRUE(QFile::exists(a.pastaDados() + QLatin1String(nome))) << nome;
    for (const QString &v5 : a.documento(QStringLiteral("IMPORTAR_DESPESA_MERAX.XML"), {QStringLiteral("VALOR5")}))
        EXPECT_TRUE(v5.isEmpty());
}

// The run refuses a later exercise and a missing revenue list before touching the file.
TEST(GeradorBimestral, RecusasDaExecucaoMantemOArquivoAnterior)
{
    Ambiente a;
    const QString arquivo = a.saida.filePath(QStringLiteral("merax.txt"));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(kAntigo);
    f.close();

    a.dm->ANO = QStringLiteral("2021");
    a.preenche(1, arquivo, true, true);
    a.ui.answerMessage(Button::Ok);
    EXPECT_FALSE(a.gerador->GERA_ARQUIVO());
    ASSERT_EQ(a.ui.calls().size(), 1);
    EXPECT_EQ(a.ui.calls().at(0).text, QStringLiteral("MERAX ainda não está Disponível para o Exercicio de 2021"));
    EXPECT_EQ(le(arquivo), kAntigo);

    a.dm->ANO = QStringLiteral("2020");
    QFile::remove(a.inst.exercicio.installRoot() + QStringLiteral("PRAXEL/MERAX_RECEITA_2016.XML"));
    a.preenche(1, arquivo, false, true); // an expense-only run needs the revenue list too
    a.ui.clear();
    a.ui.answerMessage(Button::Ok);
    EXPECT_FALSE(a.gerador->GERA_ARQUIVO());
    ASSERT_EQ(a.ui.calls().size(), 1);
    EXPECT_EQ(a.ui.calls().at(0).text,
              QStringLiteral("Arquivo de Parametro Não Encontrado!\r\nFaça uma Atualização do Módulo "
                             "\"Arquivos Auxiliares (Praxel)\""));
    EXPECT_EQ(le(arquivo), kAntigo);
}

namespace {

// A device that refuses the third line.
class ArquivoQueFalha : public TArquivoRetorno
{
public:
    using TArquivoRetorno::TArquivoRetorno;

protected:
    bool grava(const QByteArray &bytes) override { return ++m_linha < 3 && TArquivoRetorno::grava(bytes); }

private:
    int m_linha = 0;
};

struct AmbienteQueFalha : Ambiente
{
    struct Gerador : TdmGeradorBimestral
    {
        using TdmGeradorBimestral::TdmGeradorBimestral;
        std::unique_ptr<TArquivoRetorno> criaArquivo(const QString &caminho) override
        {
            return std::make_unique<ArquivoQueFalha>(caminho);
        }
    };
    AmbienteQueFalha() { gerador = std::make_unique<Gerador>(ctx, verbos); }
};

} // namespace

// A line that cannot be written fails the run: the old file keeps its bytes, no partial
// or temporary file is left and no success is reported.
TEST(GeradorBimestral, FalhaDeGravacaoMantemOArquivoAnteriorENaoDizSucesso)
{
    AmbienteQueFalha a;
    const QString arquivo = a.saida.filePath(QStringLiteral("merax.txt"));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(kAntigo);
    f.close();
    a.preenche(1, arquivo, true, true);
    a.ui.answerMessage(Button::Ok);
    EXPECT_FALSE(a.gerador->GERA_ARQUIVO());
    EXPECT_EQ(le(arquivo), kAntigo);
    EXPECT_EQ(QDir(a.saida.path()).entryList(QDir::Files), QStringList{QStringLiteral("merax.txt")});
    ASSERT_FALSE(a.ui.calls().isEmpty());
    const QString ultima = a.ui.calls().last().text;
    EXPECT_TRUE(ultima.startsWith(QStringLiteral("Não foi possivel inserir registro no arquivo de importação "
                                                 "\"MERAX\".\r\nSe o aplicativo do \"MERAX\" estiver em execução "
                                                 "feche-o e tente novamente!")))
        << ultima.toStdString();
    EXPECT_TRUE(ultima.endsWith(QStringLiteral("Os Arquivos Não Foram Gerados! O arquivo anterior foi mantido.")));
    for (const auto &c : a.ui.calls())
        EXPECT_NE(c.text, QStringLiteral("Arquivos Gerados Com Sucesso!"));
}

// With entity 2 only its fichas take part: its IPTU ficha and its own-resource ficha.
TEST(GeradorBimestral, EntidadeDaTelaRestringeReceitaEDespesa)
{
    Ambiente a;
    const QString arquivo = a.saida.filePath(QStringLiteral("merax.txt"));
    a.preenche(1, arquivo, true, true, QStringLiteral("2"));
    a.ui.answerMessage(Button::Ok);
    ASSERT_TRUE(a.gerador->GERA_ARQUIVO());
    EXPECT_EQ(QString::fromLatin1(le(arquivo)),
              QStringLiteral("V;1;1;1.11.25.00.10.01;IPTU;500,00;100,00;0,00\r\n"
                             "V;1;7;3.19.01.10.00.00;Vencimentos e Vantagens Fixas - Pessoal Civil;50000,00;10000,00;"
                             "8000,00;8000,00;0,00\r\n"));
    // The status lines: revenue gathering and writing, the four phases and the expense writing.
    QStringList status;
    for (const auto &l : a.verbos.linhasStatus(&a.lstStatus))
        status << l.arquivo + QLatin1Char('|') + l.ocorrencia + QLatin1Char('|') + QString::number(l.imagem);
    EXPECT_EQ(status,
              QStringList({
                  QStringLiteral("Balancete da Receita - Exercicio 2020|1|1"),
                  QStringLiteral("Gerando o Arquivo CVS da Receita|1|1"),
                  QStringLiteral("Despesas Próprias Custeadas C/ Impostos e Transferências - Exercício 2020|1|1"),
                  QStringLiteral("FUNDEB - Exercício 2020 / 2021|1|1"),
                  QStringLiteral("Despesas Custeadas C/ Recurso Vinculado - Exercício 2020|1|1"),
                  QStringLiteral("Salário Educação - Exercício 2020|1|1"),
                  QStringLiteral("Gerando o Arquivo CVS da Despesa|1|1"),
              }));
    EXPECT_EQ(a.verbos.gauge(&a.Gtodos).maximo, 7);
}

// "Imprimir Relatórios": the revenue copy (grouped by the code's second character) and the
// expense document are printed with the heads of the layout up to 2020; the copy is a file
// of the data folder too.
TEST(GeradorBimestral, RelatoriosDaExecucaoComOsTitulosAte2020)
{
    struct Impresso
    {
        QString titulo;
        QStringList valores;
        int linhas;
    };
    QList<Impresso> impressos;
    Ambiente a;
    a.gerador = std::make_unique<TdmGeradorBimestral>(
        a.ctx, a.verbos, [&](const QString &titulo, platform::DataSet &dados, const QStringList &valores) {
            impressos.push_back({titulo, valores, dados.recordCount()});
        });
    a.preenche(1, a.saida.filePath(QStringLiteral("merax.txt")), true, true);
    a.verbos.defineMarcado(&a.chImprimir, true);
    a.ui.answerMessage(Button::No).answerMessage(Button::Ok);
    ASSERT_TRUE(a.gerador->GERA_ARQUIVO());
    ASSERT_EQ(impressos.size(), 2);
    EXPECT_EQ(impressos.at(0).titulo, QStringLiteral("RECEITA"));
    EXPECT_EQ(impressos.at(0).valores,
              QStringList({QStringLiteral("Previsão Realizada 2020"), QStringLiteral("Receitas Realizadas 2020"),
                           QStringLiteral("Receitas Orçadas 2021")}));
    EXPECT_EQ(impressos.at(0).linhas, 3);
    EXPECT_EQ(impressos.at(1).titulo, QStringLiteral("DESPESA"));
    EXPECT_EQ(impressos.at(1).valores,
              QStringList({QStringLiteral("2020"), QStringLiteral("2020"), QStringLiteral("2020"),
                           QStringLiteral("2020"), QStringLiteral("2021")}));
    EXPECT_EQ(impressos.at(1).linhas, 15);
    TClientDataSet copia;
    copia.loadFromFile(a.pastaDados() + QStringLiteral("IMPORTAR_RECEITA_MERAX_RELATORIO.XML"));
    copia.setIndexFieldNames(QStringLiteral("CODIGO"));
    QStringList grupos;
    for (copia.first(); !copia.eof(); copia.next())
        grupos << copia.value(QStringLiteral("CODIGO")).toString() + QLatin1Char('|')
                      + copia.value(QStringLiteral("GRUPO")).toString() + QLatin1Char('|')
                      + copia.value(QStringLiteral("NOME_GRUPO")).toString();
    EXPECT_EQ(grupos, QStringList({QStringLiteral("11125001001|1|RECEITAS CORRENTES"),
                                   QStringLiteral("1718012100|7|RECEITAS CORRENTES INTRA-ORÇAMENTÁRIAS"),
                                   QStringLiteral("95171801210||")}));
}

// The deduction part of the revenue query joins the deduction to every revenue ficha that
// carries its reference code: with a second such ficha the forecast counts twice (kept as
// the layout has always computed it).
TEST(GeradorBimestral, DeducaoContadaUmaVezPorFichaComOCodigoDeReferencia)
{
    Ambiente a(2020,
               QStringLiteral("INSERT INTO RECDIS (DB, FICHA, CODRE, EMPRESA, EXTRA, CONTA_MERAX, "
                              "ORCADA_INICIAL, ORCADA_ATUAL) VALUES (1, 6, '9517180121', 1, 'N', NULL, 0, 0);\n"));
    const QString arquivo = a.saida.filePath(QStringLiteral("merax.txt"));
    a.preenche(1, arquivo, true, false);
    a.ui.answerMessage(Button::Ok);
    ASSERT_TRUE(a.gerador->GERA_ARQUIVO());
    EXPECT_TRUE(QString::fromLatin1(le(arquivo))
                    .endsWith(QStringLiteral("V;1;1;9.51.71.80.12.10;DEDUCAO FUNDEB FPM;800,00;300,00;0,00\r\n")))
        << le(arquivo).toStdString();
}

namespace {

// The revenue work document's rows as "CODIGO|VALOR1|VALOR2|VALOR3" texts, by code.
QStringList documentoReceita(const Ambiente &a)
{
    TClientDataSet cds;
    cds.loadFromFile(a.pastaDados() + QStringLiteral("IMPORTAR_RECEITA_MERAX.XML"));
    cds.setIndexFieldNames(QStringLiteral("CODIGO"));
    QStringList linhas;
    for (cds.first(); !cds.eof(); cds.next()) {
        QStringList l{cds.value(QStringLiteral("CODIGO")).toString()};
        for (const char *c : {"VALOR1", "VALOR2", "VALOR3"})
            l << cds.value(QLatin1String(c)).toString();
        linhas << l.join(QLatin1Char('|'));
    }
    return linhas;
}

} // namespace

// A deduction is the forecast of the deduced ficha and the entries of the deduction ficha
// that deduce it in the period, both with their sign turned; two deductions of equal figures
// both count. The file carries the figures without sign.
TEST(GeradorBimestralReceita, DeducoesComSinalTrocadoPorFichaDeduzidaNoPeriodo)
{
    Ambiente a(2020, deducoesAte2020());
    const QString arquivo = a.saida.filePath(QStringLiteral("merax.txt"));
    a.preenche(1, arquivo, true, false);
    a.ui.answerMessage(Button::Ok);
    ASSERT_TRUE(a.gerador->GERA_ARQUIVO());
    // IPTU: fichas 1 and 2 (not the extra-budget 8); FPM: fichas 3 and 5, 5 from its entry
    // of 1 January; the deduction: 400 of each of fichas 3 and 5 and the entries of ficha 4
    // of the period that deduce them (300 each; not 33 deducing ficha 1, 25 of ficha 7, 7
    // of 2019, 50 after the period), not the forecast on a missing ficha. The second
    // entity's ficha 3 and deduction add their own figures, once: each ficha number meets
    // only its own entity's rows.
    EXPECT_EQ(QString::fromLatin1(le(arquivo)),
              QStringLiteral("V;1;1;1.11.25.00.10.01;IPTU;1500,00;600,50;0,00\r\n"
                             "V;1;1;1718012100;COTA-PARTE FPM;3100,00;1710,00;0,00\r\n"
                             "V;1;1;9.51.71.80.12.10;DEDUCAO FUNDEB FPM;840,00;630,00;0,00\r\n"));
    EXPECT_EQ(documentoReceita(a),
              QStringList({QStringLiteral("11125001001|1500.00|600.50|"), QStringLiteral("1718012100|3100.00|1710.00|"),
                           QStringLiteral("95171801210|-840.00|-630.00|")}));
}

// The consolidated file describes a code several entities have by the session entity's name
// for it, else the lowest entity number's, whichever order the rows come in (a name of the
// other entity before and after the session's).
TEST(GeradorBimestralReceita, UmCodigoDeDuasEntidadesDescritoPelaEntidadeDaSessao)
{
    struct Caso
    {
        const char *outroNome;
        int sessao;
        const char *esperado;
    } casos[] = {
        {"AAA IPTU FUNDO", 1, "IPTU"},
        {"ZZZ IPTU FUNDO", 1, "IPTU"},
        {"AAA IPTU FUNDO", 2, "AAA IPTU FUNDO"},
        {"ZZZ IPTU FUNDO", 2, "ZZZ IPTU FUNDO"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.outroNome) + " " + std::to_string(c.sessao));
        Ambiente a(2020,
                   QStringLiteral("INSERT INTO CADCLI (PK_CADCLI, DB, EST, MEXER, CGC, CLNT1, EMPRESA)"
                                  " VALUES (2, 2, 'SP', '2020', '22.222.222/0001-22', 'FUNDO DE EXEMPLO', 1);\n"
                                  "INSERT INTO RECTAB (DB, CODRE, NOMRE, TIPO) VALUES (2, '1112500100', '%1', 'A');\n"
                                  "INSERT INTO RECDIS (DB, FICHA, CODRE, EMPRESA, EXTRA, CONTA_MERAX, ORCADA_INICIAL,"
                                  " ORCADA_ATUAL) VALUES (2, 1, '1112500100', 1, 'N', '11125001001', 10, 10);\n")
                       .arg(QLatin1String(c.outroNome)));
        a.dm->CadCli->refreshConnection(c.sessao);
        const QString arquivo = a.saida.filePath(QStringLiteral("merax.txt"));
        a.preenche(1, arquivo, true, false);
        a.ui.answerMessage(Button::Ok);
        ASSERT_TRUE(a.gerador->GERA_ARQUIVO());
        const QString linha = QString::fromLatin1(le(arquivo)).section(QStringLiteral("\r\n"), 0, 0);
        EXPECT_EQ(linha,
                  QStringLiteral("V;1;1;1.11.25.00.10.01;%1;1510,00;600,50;0,00").arg(QLatin1String(c.esperado)));
    }
}

// On the sixth period the next exercise's forecast is the third value: its deductions are
// gathered without repeats (two deductions of equal figures count once there), the current
// exercise's with them; the current exercise's entries run to 31 December.
TEST(GeradorBimestralReceita, SextoBimestreSomaAPrevisaoSeguinteSemRepetirDeducoesIguais)
{
    Ambiente a(2020, deducoesAte2020());
    TestDatabase seguinte = a.inst.exercicioSeguinte(2021);
    seguinte.runSql(
        semente("entidade-2021") + semente("seguinte-2021-de-2020")
        + QStringLiteral("INSERT INTO RECDIS (DB, FICHA, CODRE, EMPRESA, EXTRA, CONTA_MERAX, ORCADA_INICIAL,"
                         " ORCADA_ATUAL) VALUES (1, 7, '1718012100', 1, 'N', '1718012100', 800, 800);\n"
                         "INSERT INTO RECORC_DEDUCOES (DB, FICHA, CODRE, CODRE_REF, CONTA_MERAX, VALOR)"
                         " VALUES (1, 7, '1718012100', '9517180121', '95171801210', 450);\n"));
    const QString arquivo = a.saida.filePath(QStringLiteral("merax.txt"));
    a.preenche(6, arquivo, true, false);
    a.ui.answerMessage(Button::Ok);
    ASSERT_TRUE(a.gerador->GERA_ARQUIVO());
    // Current: IPTU 300 + 200,50 + 999 + 100; FPM 1500 + 250 + 200; the deduction 300 + 50
    // deducing ficha 3 and 300 deducing ficha 5, and the second entity's 100, 10, 40 and 30.
    // Next: IPTU 1100, the fee 300, FPM 2200 + 800, the deduction 450 once (fichas 3 and 7 of
    // the next exercise).
    EXPECT_EQ(QString::fromLatin1(le(arquivo)),
              QStringLiteral("V;1;1;1.11.25.00.10.01;IPTU;1500,00;1599,50;1100,00\r\n"
                             "V;1;1;1.11.30.31.10.01;TAXA DE FISCALIZACAO;0,00;0,00;300,00\r\n"
                             "V;1;1;1718012100;COTA-PARTE FPM;3100,00;1960,00;3000,00\r\n"
                             "V;1;1;9.51.71.80.12.10;DEDUCAO FUNDEB FPM;840,00;680,00;450,00\r\n"));
    EXPECT_EQ(documentoReceita(a),
              QStringList({QStringLiteral("11125001001|1500.00|1599.50|1100.00"),
                           QStringLiteral("11130311001|||300.00"), QStringLiteral("1718012100|3100.00|1960.00|3000.00"),
                           QStringLiteral("95171801210|-840.00|-680.00|-450.00")}));
    a.dm->ConexaoSeg.close();
}

// Each ficha of education on a code of its own: the sheet (and, in the FUNDEB phase, the
// source tag) it lands on, by the phase its source picks, the sheet call of its
// sub-function and kind of teaching, and its field; "" where no call of any phase takes it.
// The field 30 names sheet 500; 31 is a field the catalogue lacks.
TEST(GeradorBimestralDespesa, FichaNaPlanilhaDaFaseSubfuncaoTipoECampo)
{
    struct Caso
    {
        const char *subfuncao;
        const char *tipo; // TIPO_ZOLV; nullptr: none
        const char *fonte;
        int campo; // MERAX_ID; 0: none
        const char *esperado;
        const char *tipoMsc = nullptr;
        const char *extra = "N";
        const char *funcao = "12";
    };
    const char *const prop = "1.111.0000", *const vinc = "1.220.0000", *const sal = "1.120.0000";
    const char *const fo = "1.113.0000", *const fm = "1.112.0000";
    const Caso casos[] = {
        // Own resources: every call of the phase, its default sheets and kinds.
        {"242", nullptr, prop, 0, "664|"},
        {"243", nullptr, prop, 0, "665|"},
        {"271", nullptr, prop, 0, "238|"},
        {"272", nullptr, prop, 0, "239|"},
        {"273", nullptr, prop, 0, "240|"},
        {"274", nullptr, prop, 0, "173|"},
        {"361", "EF", prop, 0, "7|"},
        {"362", nullptr, prop, 0, "189|"},
        {"363", nullptr, prop, 0, "298|"},
        {"364", nullptr, prop, 0, "307|"},
        {"365", "CR", prop, 0, "712|"},
        {"365", "PE", prop, 0, "11|"},
        {"365", "EF", prop, 0, ""},
        {"365", nullptr, prop, 0, ""},
        {"366", nullptr, prop, 0, ""},
        {"366", nullptr, prop, 30, "500|"},
        {"367", "EF", prop, 30, "500|"},
        {"367", nullptr, prop, 30, ""},
        {"368", "CR", prop, 30, "500|"},
        {"368", "PE", prop, 30, "500|"},
        {"392", nullptr, prop, 0, "337|"},
        {"695", nullptr, prop, 0, "608|"},
        {"722", nullptr, prop, 0, "338|"},
        {"812", nullptr, prop, 0, "602|"},
        {"813", nullptr, prop, 0, "609|"},
        {"846", nullptr, prop, 30, "500|"},
        {"122", nullptr, prop, 30, "500|"},
        {"846", nullptr, prop, 0, ""},
        {"845", nullptr, prop, 30, ""},
        {"124", nullptr, prop, 30, ""},
        {"244", nullptr, prop, 0, ""},
        {"360", nullptr, prop, 0, ""},
        {"369", nullptr, prop, 30, ""},
        // The own-resource sources beside their near ones (those go to the linked phase).
        {"361", "EF", "1.001.0000", 0, "7|", "ED"},
        {"361", "EF", "1.001.0000", 0, "1176|"},
        {"361", "EF", "1.001.0001", 0, "1176|", "ED"},
        {"361", "EF", "1.111.0001", 0, "1176|"},
        {"361", "EF", "2.111.0000", 0, "7|"},
        {"361", "EF", prop, 0, "", nullptr, "S"},
        {"361", "EF", prop, 0, "", nullptr, "N", "10"},
        // FUNDEB: the sources of each tag beside their near ones, its calls and kinds.
        {"361", "EF", fo, 0, "32|FO"},
        {"361", "EF", "1.113.0001", 0, "32|FM"},
        {"361", "EF", "1.115.0000", 0, "32|FO"},
        {"361", "EF", "1.115.0002", 0, "32|FM"},
        {"361", "EF", "1.116.0040", 0, "32|FO"},
        {"361", "EF", "1.117.0040", 0, "32|FO"},
        {"361", "EF", "2.113.0000", 0, "32|FO"},
        {"361", "EF", "1.116.0050", 0, "1176|"},
        {"361", "EF", fm, 0, "32|FM"},
        {"361", "EF", "1.114.0000", 0, "32|FM"},
        {"361", "EF", "1.116.0060", 0, "32|FM"},
        {"361", "EF", "1.117.0060", 0, "32|FM"},
        {"361", "EF", "1.119.0000", 0, "1176|"},
        {"365", "CR", fo, 0, "730|FO"},
        {"365", "PE", fo, 0, "359|FO"},
        {"367", "PE", fo, 30, "500|FO"},
        {"367", "CR", fm, 30, "500|FM"},
        {"368", "EF", fo, 30, "500|FO"},
        {"367", nullptr, fo, 30, ""},
        {"846", nullptr, fo, 30, "500|FO"},
        {"362", nullptr, fo, 0, ""},
        // Linked resources.
        {"361", "EF", vinc, 0, "1176|"},
        {"362", nullptr, vinc, 0, "1190|"},
        {"363", nullptr, vinc, 0, "1217|"},
        {"364", nullptr, vinc, 0, "1205|"},
        {"365", "CR", vinc, 0, "1229|"},
        {"365", "PE", vinc, 0, "1242|"},
        {"367", "EF", vinc, 30, "500|"},
        {"368", "PE", vinc, 30, "500|"},
        {"242", nullptr, vinc, 0, ""},
        {"365", "EF", vinc, 0, ""},
        // Salário-educação, and a source beside its own.
        {"361", "EF", sal, 0, "771|"},
        {"362", nullptr, sal, 0, "784|"},
        {"363", nullptr, sal, 0, "797|"},
        {"364", nullptr, sal, 0, ""},
        {"365", "CR", sal, 0, "808|"},
        {"365", "PE", sal, 0, "820|"},
        {"367", "CR", sal, 30, "500|"},
        {"368", "EF", sal, 30, "500|"},
        {"122", nullptr, sal, 30, "500|"},
        {"361", "EF", "1.120.0001", 0, "1176|"},
    };
    const auto texto
        = [](const char *s) { return s ? QStringLiteral("'%1'").arg(QLatin1String(s)) : QStringLiteral("NULL"); };
    const auto codigo = [](int n) { return QStringLiteral("3339%1").arg(n, 7, 10, QLatin1Char('0')); };
    QString sql = QStringLiteral("INSERT INTO MERAX_TIPO (MERAX_ID, GRUPO, SUBFUNCAO, DESCRICAO, CAMPO_PLANILHA) "
                                 "VALUES (30, 1, '361', 'Campo da tabela', '500');\n");
    int n = 0;
    for (const Caso &c : casos) {
        ++n;
        sql += QStringLiteral("INSERT INTO TABCATEC (DB, CATEC, NOME, TIPO_CAT, VALIDO, CONTA_MERAX) VALUES (1, "
                              "'T%1', 'Natureza %1', 'A', 'S', '%2');\n")
                   .arg(n)
                   .arg(codigo(n));
        sql += QStringLiteral("INSERT INTO DESDIS (DB, FICHA, EMPRESA, FUNCAO, SUBFUNCAO, CATEC, TIPO_ZOLV, TIPO_MSC, "
                              "EXTRA, FONTE_STN, DOTAC, MERAX_ID) VALUES (1, %1, 1, '%2', '%3', 'T%4', %5, %6, '%7', "
                              "'%8', %4, %9);\n")
                   .arg(7000 + n)
                   .arg(QLatin1String(c.funcao), QLatin1String(c.subfuncao))
                   .arg(n)
                   .arg(texto(c.tipo), texto(c.tipoMsc), QLatin1String(c.extra), QLatin1String(c.fonte),
                        c.campo ? QString::number(c.campo) : QStringLiteral("NULL"));
    }
    Ambiente a(2020, sql);
    a.preenche(1, a.saida.filePath(QStringLiteral("merax.txt")), false, true);
    a.ui.answerMessage(Button::No).answerMessage(Button::Ok); // the misses report, the success
    ASSERT_TRUE(a.gerador->GERA_ARQUIVO());
    QMap<QString, QStringList> porCodigo;
    for (const QString &l : a.documento(
             QStringLiteral("IMPORTAR_DESPESA_MERAX.XML"),
             {QStringLiteral("CODIGO"), QStringLiteral("PLANILHA"), QStringLiteral("TIPO"), QStringLiteral("VALOR1")}))
        porCodigo[l.section(QLatin1Char('|'), 0, 0)] << l.section(QLatin1Char('|'), 1);
    n = 0;
    for (const Caso &c : casos) {
        ++n;
        const QStringList esperado
            = *c.esperado ? QStringList{QString::fromLatin1(c.esperado) + QStringLiteral("|%1.00").arg(n)}
                          : QStringList{};
        EXPECT_EQ(porCodigo.value(codigo(n)), esperado)
            << n << ": " << c.subfuncao << " " << (c.tipo ? c.tipo : "-") << " " << c.fonte << " campo " << c.campo;
    }
}

// On the sixth period a row of a sheet call takes, as its fifth value, the next exercise's
// initial allocation of its own code under the same call; a code the current exercise's
// call lacks adds nothing. The next exercise's unrelated categories refuse the run.
TEST(GeradorBimestralDespesa, SextoBimestreDotacaoSeguinteSoDoCodigoDaLinha)
{
    Ambiente a;
    TestDatabase seguinte = a.inst.exercicioSeguinte(2021);
    seguinte.runSql(
        semente("entidade-2021")
        + QStringLiteral(
            "INSERT INTO TABCATEC (DB, CATEC, NOME, TIPO_CAT, VALIDO, CONTA_MERAX, CATEGORIA, GRUPO, MODALIDADE, "
            "ELEMENTO, DESDOBRO) VALUES (1, '3319011', 'Vencimentos', 'A', 'S', '31901100000', '3', '1', '90', '11', "
            "'00');\n"
            "INSERT INTO TABCATEC (DB, CATEC, NOME, TIPO_CAT, VALIDO, CONTA_MERAX, CATEGORIA, GRUPO, MODALIDADE, "
            "ELEMENTO, DESDOBRO) VALUES (1, '4449052', 'Equipamentos', 'A', 'S', '44905200000', '4', '4', '90', '52', "
            "'00');\n"
            "INSERT INTO DESDIS (DB, FICHA, EMPRESA, FUNCAO, SUBFUNCAO, CATEC, TIPO_ZOLV, EXTRA, FONTE_STN, DOTAC) "
            "VALUES (1, 1101, 1, '12', '361', '3319011', 'EF', 'N', '1.111.0000', 120000.00);\n"
            "INSERT INTO DESDIS (DB, FICHA, EMPRESA, FUNCAO, SUBFUNCAO, CATEC, TIPO_ZOLV, EXTRA, FONTE_STN, DOTAC) "
            "VALUES (1, 1102, 1, '12', '361', '4449052', 'EF', 'N', '1.111.0000', 9000.00);\n"
            // Entity 2's own ficha 1101 and category 3319011, related to another code.
            "INSERT INTO TABCATEC (DB, CATEC, NOME, TIPO_CAT, VALIDO, CONTA_MERAX, CATEGORIA, GRUPO, MODALIDADE, "
            "ELEMENTO, DESDOBRO) VALUES (2, '3319011', 'Vencimentos da Camara', 'A', 'S', '31901100099', '3', '1', "
            "'90', '11', '00');\n"
            "INSERT INTO DESDIS (DB, FICHA, EMPRESA, FUNCAO, SUBFUNCAO, CATEC, TIPO_ZOLV, EXTRA, FONTE_STN, DOTAC) "
            "VALUES (2, 1101, 3, '12', '361', '3319011', 'EF', 'N', '1.111.0000', 5000.00);\n"));
    a.preenche(6, a.saida.filePath(QStringLiteral("merax.txt")), false, true);
    a.ui.answerMessage(Button::No).answerMessage(Button::Ok);
    ASSERT_TRUE(a.gerador->GERA_ARQUIVO());
    QStringList comValor5;
    for (const QString &l :
         a.documento(QStringLiteral("IMPORTAR_DESPESA_MERAX.XML"),
                     {QStringLiteral("PLANILHA"), QStringLiteral("CODIGO"), QStringLiteral("VALOR5")}))
        if (!l.endsWith(QLatin1Char('|')))
            comValor5 << l;
    // Sheet 7 holds the code of fichas 101 and 102; 44905200000 has no own 361 row now;
    // entity 2's ficha 1101 is of a code this exercise's call lacks.
    EXPECT_EQ(comValor5, QStringList{QStringLiteral("7|31901100000|120000.00")});

    seguinte.runSql(QStringLiteral(
        "INSERT INTO TABCATEC (DB, CATEC, NOME, TIPO_CAT, VALIDO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO) "
        "VALUES (1, '3339039', 'Servicos', 'A', 'S', '3', '3', '90', '39', '00');\n"
        "INSERT INTO DESDIS (DB, FICHA, EMPRESA, FUNCAO, SUBFUNCAO, CATEC, TIPO_ZOLV, EXTRA, FONTE_STN, DOTAC, "
        "CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO) VALUES (1, 1103, 1, '12', '361', '3339039', 'EF', 'N', "
        "'1.111.0000', 1.00, '3', '3', '90', '39', '00');\n"));
    a.ui.clear();
    a.ui.answerMessage(Button::Ok);
    EXPECT_FALSE(a.gerador->GERA_ARQUIVO());
    ASSERT_EQ(a.ui.calls().size(), 1);
    EXPECT_EQ(a.ui.calls().at(0).text,
              QStringLiteral("Existem Registros sem Relacionamento na Despesa Adm Direta do Exercicio Seguinte."));
    a.dm->ConexaoSeg.close();
}

// A database user who may not create tables: the period table cannot be made, the run says
// so and writes the same lines reading DESPESA_NIVEL in every sheet call.
TEST(GeradorBimestralDespesa, SemATabelaDoPeriodoAvisaEGeraAsMesmasLinhas)
{
    QByteArray esperado;
    {
        Ambiente a(2020, despesaSegundaEntidade());
        const QString arquivo = a.saida.filePath(QStringLiteral("merax.txt"));
        a.preenche(1, arquivo, false, true);
        a.ui.answerMessage(Button::No).answerMessage(Button::Ok);
        ASSERT_TRUE(a.gerador->GERA_ARQUIVO());
        esperado = le(arquivo);
        // The misses: the code whose only row of the list is not a selectable one (its
        // CHAVE does not begin with "#"), on each sheet that has it, and the code the list
        // lacks of entity 2's category, its FO row and zero FM copy.
        EXPECT_EQ(a.documento(QStringLiteral("DEP_NAO_CSV_MERAX.XML"),
                              {QStringLiteral("PLANILHA"), QStringLiteral("CODIGO"), QStringLiteral("VALOR1")}),
                  QStringList({QStringLiteral("32|31901100099|0.00"), QStringLiteral("32|31901100099|71000.00"),
                               QStringLiteral("32|44905200000|7000.00"), QStringLiteral("32|44905200000|0.00"),
                               QStringLiteral("664|44905200000|3000.00")}));
    }
    // The seeds' expense of the first period, sheet by sheet; the linked ficha's negative
    // updated allocation (4000 - 6000) is written without its sign. Entity 2's ficha 101 is
    // a FUNDEB line of its own category's code (with its zero FM copy); entity 1's ficha 101
    // keeps its own figures on sheet 7.
    EXPECT_EQ(
        QString::fromLatin1(esperado),
        QStringLiteral("V;1;1176;3.39.03.90.00.00;Outros Servicos PJ;2000,00;800,00;700,00;700,00;0,00\r\n"
                       "V;1;150;3.39.03.00.00.00;Material de Consumo;1500,00;0,00;0,00;0,00;0,00\r\n"
                       "V;1;150;3.19.01.10.00.00;Vencimentos e Vantagens Fixas - Pessoal Civil;2000,00;0,00;0,00;0,00;"
                       "0,00\r\n"
                       "V;1;24;3.39.03.00.00.00;Material de Consumo;20000,00;5000,00;0,00;0,00;0,00\r\n"
                       "V;1;32;3.19.01.10.00.00;Vencimentos e Vantagens Fixas - Pessoal Civil;300000,00;60000,00;"
                       "60000,00;60000,00;0,00\r\n"
                       "V;1;32;3.19.01.10.00.00;Vencimentos e Vantagens Fixas - Pessoal Civil;200000,00;40000,00;"
                       "40000,00;39000,00;0,00\r\n"
                       "V;1;32;3.19.01.10.00.99;Vencimentos da Camara;0,00;0,00;0,00;0,00;0,00\r\n"
                       "V;1;32;3.19.01.10.00.99;Vencimentos da Camara;71000,00;7000,00;6000,00;5000,00;0,00\r\n"
                       "V;1;32;3.39.03.00.00.00;Material de Consumo;0,00;0,00;0,00;0,00;0,00\r\n"
                       "V;1;32;3.39.03.00.00.00;Material de Consumo;15000,00;1500,00;1300,00;1200,00;0,00\r\n"
                       "V;1;32;4.49.05.20.00.00;Equipamentos e Material Permanente;7000,00;0,00;0,00;0,00;0,00\r\n"
                       "V;1;32;4.49.05.20.00.00;Equipamentos e Material Permanente;0,00;0,00;0,00;0,00;0,00\r\n"
                       "V;1;664;4.49.05.20.00.00;Equipamentos e Material Permanente;3000,00;0,00;0,00;0,00;0,00\r\n"
                       "V;1;7;3.19.01.10.00.00;Vencimentos e Vantagens Fixas - Pessoal Civil;155000,00;40000,00;"
                       "28000,00;26000,00;0,00\r\n"
                       "V;1;712;3.39.03.00.00.00;Material de Consumo;8000,00;2000,00;2000,00;1500,00;0,00\r\n"
                       "V;1;771;3.39.03.00.00.00;Material de Consumo;6000,00;3000,00;3000,00;2500,00;0,00\r\n"
                       "V;1;90;3.39.03.90.00.00;Outros Servicos PJ;1000,00;100,00;100,00;100,00;0,00\r\n"));
    const UsuarioSemDdl semDdl;
    ASSERT_FALSE(semDdl.sql.isEmpty()) << "the grants script is missing";
    Ambiente a(2020, despesaSegundaEntidade() + semDdl.sql, semDdl.sql);
    const QString arquivo = a.saida.filePath(QStringLiteral("merax.txt"));
    a.preenche(1, arquivo, false, true);
    a.ui.answerMessage(Button::Ok).answerMessage(Button::No).answerMessage(Button::Ok);
    ASSERT_TRUE(a.gerador->GERA_ARQUIVO());
    EXPECT_EQ(le(arquivo), esperado);
    ASSERT_FALSE(a.ui.calls().isEmpty());
    EXPECT_TRUE(a.ui.calls().at(0).text.startsWith(
        QStringLiteral("Não foi possível criar a tabela temporária DESPESA_NIVEL_PERIODO")))
        << a.ui.calls().at(0).text.toStdString();
}

namespace {

// A category of its own for the fichas of the cases below, so their row is told apart.
const QString kCategoriaCampos = QStringLiteral(
    "INSERT INTO TABCATEC (DB, CATEC, NOME, TIPO_CAT, VALIDO, CONTA_MERAX, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, "
    "DESDOBRO) VALUES (1, '3339036', 'Servicos PF', 'A', 'S', '33903600000', '3', '3', '90', '36', '00');\n");

// An own-resource ficha of sub-function 361 of that category (default sheet 7).
QString fichaCampo(int ficha, const char *meraxId, int empresa = 1, const char *extra = "N", const char *funcao = "12",
                   const char *subfuncao = "361")
{
    return QStringLiteral("INSERT INTO DESDIS (DB, FICHA, EMPRESA, FUNCAO, SUBFUNCAO, CATEC, TIPO_ZOLV, EXTRA, "
                          "FONTE_STN, DOTAC, MERAX_ID) VALUES (1, %1, %2, '%3', '%4', '3339036', 'EF', '%5', "
                          "'1.111.0000', %1.00, %6);\n")
        .arg(ficha)
        .arg(empresa)
        .arg(QLatin1String(funcao), QLatin1String(subfuncao), QLatin1String(extra), QLatin1String(meraxId));
}

QString campo(int id, const char *planilha)
{
    return QStringLiteral("INSERT INTO MERAX_TIPO (MERAX_ID, GRUPO, SUBFUNCAO, DESCRICAO, CAMPO_PLANILHA) "
                          "VALUES (%1, 1, '361', 'Campo %1', %2);\n")
        .arg(id)
        .arg(QLatin1String(planilha));
}

} // namespace

// A ficha related to a field that gives no sheet (its id not in the exercise's catalogue, or
// a catalogue row without CAMPO_PLANILHA: NULL, empty, blanks) would leave its money out of
// the return: the run is refused with one box naming each such ficha, nothing is written and
// the earlier file keeps its bytes. The sixth period reads the next exercise's expense, so
// its fichas are checked against that exercise's own catalogue; periods 1 to 5 never look
// there. A ficha without a field, one of another entity than the typed one, an extra-budget
// or non-education ficha and a field with a sheet are not refused.
TEST(GeradorBimestralDespesa, FichaDeCampoSemPlanilhaRecusaAExecucao)
{
    const QString titulo
        = QStringLiteral("Existem Fichas relacionadas a Campos do MERAX sem Planilha, por favor relacione !");
    const QString atual = QStringLiteral("\r\n\r\nExercício Atual:");
    const QString seguinte = QStringLiteral("\r\n\r\nExercício Seguinte:");
    const QString semCampo = QStringLiteral(": o catálogo de campos do MERAX não tem esse campo.");
    const QString semPlanilha = QStringLiteral(": o campo não tem planilha no catálogo de campos do MERAX.");
    struct Caso
    {
        const char *nome;
        QString sql; // of the current exercise
        QString sqlSeguinte; // of the next exercise (its database exists only when given)
        int periodo;
        QString empresa;
        QString recusa; // empty: the run goes on
        QString linha; // the work document's row of the cases' category, "PLANILHA|VALOR1"
    };
    const Caso casos[] = {
        {"id fora do catálogo",
         fichaCampo(901, "99"),
         {},
         1,
         {},
         titulo + atual + u"\r\nFicha 901 - ID MERAX 99"_s + semCampo,
         {}},
        {"planilha NULL",
         campo(40, "NULL") + fichaCampo(901, "40"),
         {},
         1,
         {},
         titulo + atual + u"\r\nFicha 901 - ID MERAX 40"_s + semPlanilha,
         {}},
        {"planilha vazia",
         campo(40, "''") + fichaCampo(901, "40"),
         {},
         1,
         {},
         titulo + atual + u"\r\nFicha 901 - ID MERAX 40"_s + semPlanilha,
         {}},
        {"planilha em branco",
         campo(40, "'   '") + fichaCampo(901, "40"),
         {},
         1,
         {},
         titulo + atual + u"\r\nFicha 901 - ID MERAX 40"_s + semPlanilha,
         {}},
        // By ficha, then field id; one ficha number under two entity codes names each entity.
        {"várias fichas e entidades",
         campo(40, "NULL") + fichaCampo(903, "99") + fichaCampo(902, "40", 2) + fichaCampo(902, "40")
             + fichaCampo(903, "40"),
         {},
         1,
         {},
         titulo + atual + u"\r\nFicha 902 (entidade 1) - ID MERAX 40"_s + semPlanilha
             + u"\r\nFicha 902 (entidade 2) - ID MERAX 40"_s + semPlanilha + u"\r\nFicha 903 - ID MERAX 40"_s
             + semPlanilha + u"\r\nFicha 903 - ID MERAX 99"_s + semCampo,
         {}},
        // The next exercise's catalogue is its own: id 20 is a field of 2020, not of 2021.
        {"exercício seguinte no sexto bimestre",
         {},
         kCategoriaCampos + fichaCampo(911, "20"),
         6,
         {},
         titulo + seguinte + u"\r\nFicha 911 - ID MERAX 20"_s + semCampo,
         {}},
        {"os dois exercícios no sexto bimestre",
         fichaCampo(901, "99"),
         kCategoriaCampos + campo(40, "''") + fichaCampo(911, "40"),
         6,
         {},
         titulo + atual + u"\r\nFicha 901 - ID MERAX 99"_s + semCampo + seguinte + u"\r\nFicha 911 - ID MERAX 40"_s
             + semPlanilha,
         {}},
        // What the conditions leave out.
        {"ficha sem campo na planilha padrão", fichaCampo(901, "NULL"), {}, 1, {}, {}, QStringLiteral("7|901.00")},
        {"campo com planilha",
         campo(40, "'1234'") + fichaCampo(901, "40"),
         {},
         1,
         {},
         {},
         QStringLiteral("1234|901.00")},
        {"ficha de outra entidade que a digitada",
         fichaCampo(901, "NULL") + fichaCampo(902, "99", 2),
         {},
         1,
         QStringLiteral("1"),
         {},
         QStringLiteral("7|901.00")},
        {"extraorçamentária ou de outra função",
         fichaCampo(901, "NULL") + fichaCampo(902, "99", 1, "S") + fichaCampo(903, "99", 1, "N", "10", "301"),
         {},
         1,
         {},
         {},
         QStringLiteral("7|901.00")},
        {"bimestres 1 a 5 não leem o exercício seguinte",
         fichaCampo(901, "NULL"),
         kCategoriaCampos + fichaCampo(911, "99"),
         5,
         {},
         {},
         QStringLiteral("7|901.00")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Ambiente a(2020, kCategoriaCampos + c.sql);
        std::optional<TestDatabase> proximo;
        if (!c.sqlSeguinte.isEmpty()) {
            proximo.emplace(a.inst.exercicioSeguinte(2021));
            proximo->runSql(semente("entidade-2021") + c.sqlSeguinte);
        }
        const QString arquivo = a.saida.filePath(QStringLiteral("merax.txt"));
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kAntigo);
        f.close();
        a.preenche(c.periodo, arquivo, false, true, c.empresa);
        if (c.recusa.isEmpty())
            a.ui.answerMessage(Button::No); // the misses report (the seeds' 44905200000 and the cases' code)
        a.ui.answerMessage(Button::Ok);
        const bool gerou = a.gerador->GERA_ARQUIVO();
        a.dm->ConexaoSeg.close();
        if (!c.recusa.isEmpty()) {
            EXPECT_FALSE(gerou);
            EXPECT_EQ(a.ui.calls().size(), 1);
            EXPECT_EQ(a.ui.calls().value(0).text.toStdString(), c.recusa.toStdString());
            EXPECT_EQ(a.ui.calls().value(0).messageKind, platform::ui::MessageKind::Warning);
            EXPECT_EQ(le(arquivo), kAntigo);
            EXPECT_FALSE(QFile::exists(a.pastaDados() + QStringLiteral("IMPORTAR_DESPESA_MERAX.XML")));
            EXPECT_TRUE(a.verbos.linhasStatus(&a.lstStatus).isEmpty());
            continue;
        }
        EXPECT_TRUE(gerou);
        EXPECT_EQ(a.ui.calls().last().text, QStringLiteral("Arquivos Gerados Com Sucesso!"));
        QStringList linhas;
        for (const QString &l :
             a.documento(QStringLiteral("IMPORTAR_DESPESA_MERAX.XML"),
                         {QStringLiteral("CODIGO"), QStringLiteral("PLANILHA"), QStringLiteral("VALOR1")}))
            if (l.startsWith(QLatin1String("33903600000|")))
                linhas << l.section(QLatin1Char('|'), 1);
        EXPECT_EQ(linhas, QStringList{c.linha});
    }
}
