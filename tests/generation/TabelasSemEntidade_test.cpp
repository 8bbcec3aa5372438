// Databases of one entity whose look-up tables (revenue codes, categories) carry no entity
// number beside fichas that carry one: the return file is the file of the same database with
// the entity's number in its look-up rows, and the checks before a run count the same rows.
#include "AmbienteBimestral.h"
#include "AmbienteTeste.h"
#include "GeracaoFixture.h"
#include "TelaGeracao2021.h"

#include "data/CadCli.h"
#include "data/ClientDataSet.h"
#include "data/Dm.h"
#include "generation/dmGeradorBimestral2021.h"
#include "generation/TelaMemoria.h"
#include "platform/Win1252.h"
#include "relations/AtualizaMeraxTipo.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <functional>
#include <vector>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using platform::ui::Button;

namespace {

QString scriptDemo(const char *nome)
{
    QFile f(TestDatabase::scriptFolder() + QStringLiteral("/demo/") + QLatin1String(nome));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nome;
    return QString::fromUtf8(f.readAll());
}

// The demo's 2024 installation (db/demo), every relation filled, with `sql` run after it.
struct Demo2024
{
    explicit Demo2024(const QString &sql)
    {
        inst.exercicio.runSql(scriptDemo("exercise.sql") + sql);
        inst.referencia->runSql(scriptDemo("reference.sql"));
        dm = std::make_unique<Tdm>(ctx);
        // The field catalogue the fichas name, as the module writes it at its first start.
        ui.answerMessage(Button::Ok);
        AtualizaMeraxTipo(ctx, QString());
        ui.clear();
        const QString listas = inst.exercicio.installRoot() + QStringLiteral("PRAXEL/");
        QDir().mkpath(listas);
        for (const char *lista : {"MERAX_RECEITA_2023.XML", "MERAX_DESPESA_2024.XML"})
            QFile::copy(TestDatabase::scriptFolder() + QStringLiteral("/demo/listas/") + QLatin1String(lista),
                        listas + QLatin1String(lista));
        QDir().mkpath(saida.path());
    }
    ~Demo2024() { dm.reset(); }

    // A period (the sixth unless told) of revenue and expense; false when the run is refused.
    bool gera(int periodo = 6)
    {
        tela.preenche(periodo, QString(), arquivo(), true, true);
        TdmGeradorBimestral2021 g(ctx, tela.verbos);
        tela.liga(g);
        // One box: the success, or the refusal.
        ui.answerMessage(Button::Ok);
        return g.GERA_ARQUIVO();
    }
    QString arquivo() const { return saida.filePath(QStringLiteral("MERAX.CSV")); }
    QStringList mensagens() const
    {
        QStringList m;
        for (const auto &c : ui.calls())
            m << c.text;
        return m;
    }

    InstalacaoTeste inst{2024};
    QTemporaryDir saida;
    TContexto ctx;
    ScriptedUi ui{ctx};
    std::unique_ptr<Tdm> dm;
    geracao::Tela tela;
};

const QString kSemNumero = u"UPDATE RECTAB SET DB = NULL;\nUPDATE TABCATEC SET DB = NULL;\n"_s;

} // namespace

// With every relation filled, the demo's sixth period gives the same file whether its revenue
// codes and categories carry the entity's number or none, or the entity's own row of one
// category code sits beside the shared rows of the other codes of the same economic
// category (3.3.90.30 its own, 3.1.90.11 shared: each code's fichas meet their code's row):
// its five revenue lines and its five expense lines.
TEST(TabelasSemEntidade, ODemoDe2024GeraOMesmoArquivoComOuSemNumeroNasTabelasDeConsulta)
{
    QByteArray comNumero;
    {
        Demo2024 d({});
        ASSERT_TRUE(d.gera()) << d.mensagens().join(u"\n--\n"_s).toStdString();
        EXPECT_EQ(d.mensagens(), QStringList{u"Arquivos Gerados Com Sucesso!"_s});
        comNumero = geracao::le(d.arquivo());
    }
    const QStringList linhas = platform::fromWin1252(comNumero).split(u"\r\n"_s, Qt::SkipEmptyParts);
    EXPECT_EQ(linhas.size(), 10) << comNumero.toStdString();
    for (const QString &sql : {kSemNumero, u"UPDATE TABCATEC SET DB = NULL WHERE CATEC <> '3339030';\n"_s}) {
        SCOPED_TRACE(sql.toStdString());
        Demo2024 d(sql);
        ASSERT_TRUE(d.gera()) << d.mensagens().join(u"\n--\n"_s).toStdString();
        // No misses offered: every line is written.
        EXPECT_EQ(d.mensagens(), QStringList{u"Arquivos Gerados Com Sucesso!"_s});
        EXPECT_EQ(geracao::le(d.arquivo()), comNumero);
    }
}

// One revenue ficha without its code, or one category without its code, the codes and
// categories without an entity number or the one in question under another entity's number
// alone: the check before the run counts it and the run is refused, no file written.
TEST(TabelasSemEntidade, ODemoDe2024ComUmaRelacaoVaziaRecusaAExecucao)
{
    const struct
    {
        const char *sql, *mensagem;
    } casos[] = {
        {"UPDATE RECDIS SET CONTA_MERAX = NULL WHERE FICHA = 2;\n",
         "Existem Registros sem Relacionamento na Receita Adm Direta do Exercicio Atual."},
        {"UPDATE TABCATEC SET CONTA_MERAX = NULL WHERE CATEC = '3339030';\n",
         "Existem Registros sem Relacionamento na Despesa Adm Direta do Exercicio Atual."},
        // The code's row, or the category's, under another entity's number alone: met all
        // the same, and counted.
        {"UPDATE RECTAB SET DB = 2 WHERE CODRE = '1114511100';\nUPDATE RECDIS SET CONTA_MERAX = NULL WHERE FICHA = 2;\n",
         "Existem Registros sem Relacionamento na Receita Adm Direta do Exercicio Atual."},
        {"UPDATE TABCATEC SET DB = 2, CONTA_MERAX = NULL WHERE CATEC = '3339030';\n",
         "Existem Registros sem Relacionamento na Despesa Adm Direta do Exercicio Atual."},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.sql);
        Demo2024 d(kSemNumero + QLatin1String(c.sql));
        EXPECT_FALSE(d.gera());
        EXPECT_EQ(d.mensagens(), QStringList{QString::fromUtf8(c.mensagem)});
        EXPECT_FALSE(QFile::exists(d.arquivo()));
    }
}

namespace {

// The first period up to 2020, revenue and expense, of the scenarios' seeds with `extra`
// and then `estado` run; the file and the boxes shown.
std::pair<QByteArray, QStringList> geraAte2020(const QString &extra, const QString &estado)
{
    bimestral::Ambiente a(2020, extra + estado);
    const QString arquivo = a.saida.filePath(QStringLiteral("merax.txt"));
    a.preenche(1, arquivo, true, true);
    a.ui.answerMessage(Button::No).answerMessage(Button::Ok); // the misses report, the success
    EXPECT_TRUE(a.gerador->GERA_ARQUIVO());
    QStringList caixas;
    for (const auto &c : a.ui.calls())
        caixas << c.text;
    return {bimestral::le(arquivo), caixas};
}

// The look-up rows of one entity's codes and categories copied without an entity number,
// under another name and code: its own rows are the ones met.
const QString kCompartilhadasDiferentes
    = u"INSERT INTO RECTAB (DB, CODRE, NOMRE, TIPO) SELECT NULL, CODRE, 'COMPARTILHADA', TIPO FROM RECTAB;\n"
      "INSERT INTO TABCATEC (DB, CATEC, NOME, TIPO_CAT, VALIDO, CONTA_MERAX, CATEGORIA, GRUPO, MODALIDADE, "
      "ELEMENTO, DESDOBRO) SELECT NULL, CATEC, 'COMPARTILHADA', TIPO_CAT, VALIDO, '99999999999', CATEGORIA, GRUPO, "
      "MODALIDADE, ELEMENTO, DESDOBRO FROM TABCATEC;\n"_s;

} // namespace

// Up to 2020, a database of one entity gives the file of its look-up rows with the entity's
// number whatever its entity columns hold: look-ups without a number, fichas without one
// beside look-ups with it, a shared row beside the entity's own for every code (the own
// row wins, nothing counted twice), the own row of one category code beside shared ones of
// its economic category, and tables without the column. Two entities, the first one's look-ups shared and the
// second keeping its own for the same codes: the same file as with the numbers.
TEST(TabelasSemEntidade, Ate2020OMesmoArquivoQualquerQueSejaONumeroDasTabelasDeConsulta)
{
    const QString duas = bimestral::deducoesAte2020() + bimestral::despesaSegundaEntidade();
    struct Caso
    {
        const char *nome;
        QString extra, estado;
    } casos[] = {
        {"uma entidade, consultas sem numero", {}, kSemNumero},
        {"uma entidade, fichas sem numero",
         {},
         u"UPDATE RECDIS SET DB = NULL;\nUPDATE RECEIT SET DB = NULL;\nUPDATE RECORC_DEDUCOES SET DB = NULL;\n"
         "UPDATE DESDIS SET DB = NULL;\nUPDATE DESALD SET DB = NULL;\nUPDATE DESMOV SET DB = NULL;\n"_s},
        {"uma entidade, compartilhadas e proprias", {}, kCompartilhadasDiferentes},
        // The own row of one category code beside the shared rows of the other codes of
        // its economic category (3.3.90.30 its own; 3.1.90.11 and 3.3.90.39 shared).
        {"uma entidade, propria de um codigo e compartilhadas da mesma categoria",
         {},
         u"UPDATE TABCATEC SET DB = NULL WHERE CATEC <> '3339030';\n"_s},
        // Tables without the column: the categories (met by code alone) and the deductions
        // (each meets the revenue fichas and codes as a row without a number does).
        {"uma entidade, categorias e deducoes sem a coluna",
         {},
         u"ALTER TABLE TABCATEC DROP DB;\nALTER TABLE RECORC_DEDUCOES DROP DB;\n"_s},
        {"duas entidades, as da primeira compartilhadas", duas,
         u"UPDATE RECTAB SET DB = NULL WHERE DB = 1;\nUPDATE TABCATEC SET DB = NULL WHERE DB = 1;\n"_s},
    };
    QHash<QString, std::pair<QByteArray, QStringList>> comNumero;
    for (const QString &extra : {QString(), duas})
        comNumero.insert(extra, geraAte2020(extra, {}));
    // The expense lines are there with the numbers.
    EXPECT_TRUE(comNumero.value({}).first.contains("Material de Consumo"));
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const auto gerado = geraAte2020(c.extra, c.estado);
        EXPECT_EQ(gerado.first, comNumero.value(c.extra).first);
        EXPECT_EQ(gerado.second, comNumero.value(c.extra).second);
    }
}

namespace {

// The first period from 2021, revenue, of the 2023 fixture with `sql`; the file and boxes.
std::pair<QByteArray, QStringList> geraReceita2023(const QString &sql)
{
    geracao::Instalacao i(2023, sql);
    i.escreveLista(QStringLiteral("MERAX_RECEITA_2023.XML"), geracao::codigosDaLista());
    geracao::Tela tela;
    tela.preenche(1, QString(), i.arquivoSaida());
    TdmGeradorBimestral2021 g(i.ctx, tela.verbos);
    tela.liga(g);
    i.ui.answerMessage(Button::No).answerMessage(Button::Ok); // the misses report, the success
    EXPECT_TRUE(g.GERA_ARQUIVO());
    QStringList caixas;
    for (const auto &c : i.ui.calls())
        caixas << c.text;
    return {geracao::le(i.arquivoSaida()), caixas};
}

} // namespace

// From 2021 the revenue statement reads the deduction entries beside their fichas: entries
// without an entity number are those of the fichas of their numbers (the lowest entity's
// where two entities have a ficha of that number), as in the file with the numbers; one
// entity's fichas and entries without a number, the same.
TEST(TabelasSemEntidade, De2021OMesmoArquivoComLancamentosDeDeducaoSemNumero)
{
    const QString uma = QString::fromUtf8(geracao::receitas2023());
    const QString duas = uma + QString::fromUtf8(geracao::receitasOutraEntidade2023());
    struct Caso
    {
        const char *nome;
        QString base, estado;
    } casos[] = {
        {"uma entidade, deducoes sem numero", uma, u"UPDATE RECEIT SET DB = NULL WHERE FICHADEDUZ IS NOT NULL;\n"_s},
        {"uma entidade, fichas e lancamentos sem numero", uma,
         u"UPDATE RECDIS SET DB = NULL;\nUPDATE RECEIT SET DB = NULL;\nUPDATE RECORC_DEDUCOES SET DB = NULL;\n"_s},
        {"duas entidades, as deducoes da primeira sem numero", duas,
         u"UPDATE RECEIT SET DB = NULL WHERE FICHADEDUZ IS NOT NULL AND DB = 1;\n"_s},
    };
    QHash<QString, std::pair<QByteArray, QStringList>> comNumero;
    for (const QString &base : {uma, duas})
        comNumero.insert(base, geraReceita2023(base));
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const auto gerado = geraReceita2023(c.base + c.estado);
        EXPECT_EQ(gerado.first, comNumero.value(c.base).first);
        EXPECT_EQ(gerado.second, comNumero.value(c.base).second);
    }
}

namespace {

// A work document of the run, every row as its values joined by "|", sorted.
QStringList linhasDocumento(const QString &caminho)
{
    if (!QFile::exists(caminho))
        return {u"<ausente>"_s};
    TClientDataSet cds;
    cds.loadFromFile(caminho);
    QStringList linhas;
    for (cds.first(); !cds.eof(); cds.next()) {
        QStringList l;
        for (int i = 0; i < cds.fieldCount(); ++i)
            l << cds.value(i).toString();
        linhas << l.join(QLatin1Char('|'));
    }
    linhas.sort();
    return linhas;
}

// What the run of one period leaves: the return file, the boxes shown and the revenue and
// expense misses.
struct Bimestre
{
    QByteArray arquivo;
    QStringList caixas, faltasReceita, faltasDespesa;
};

// Runs one period. Whether the misses are offered is what the run finds, so its boxes are
// recorded and compared rather than scripted: each is answered as a box nobody queued is,
// the misses question as a cancel (no report).
void respondeAoBimestre(ScriptedUi &ui, const std::function<bool()> &gera)
{
    ui.clear();
    ui.setUnexpectedHandler([](const QString &) {});
    EXPECT_TRUE(gera());
    ui.setUnexpectedHandler([](const QString &why) { ADD_FAILURE() << why.toStdString(); });
}

QStringList caixas(const ScriptedUi &ui)
{
    QStringList r;
    for (const auto &c : ui.calls())
        r << c.title + u" | "_s + c.text;
    return r;
}

// The six periods up to 2020 of the scenarios' seeds with `extra`, and `estado` run on both
// exercises (the next one the sixth period reads).
std::vector<Bimestre> bimestresAte2020(const QString &extra, const QString &estado)
{
    bimestral::Ambiente a(2020, extra + estado);
    TestDatabase seguinte = a.inst.exercicioSeguinte(2021);
    seguinte.runSql(bimestral::semente("entidade-2021") + bimestral::semente("seguinte-2021-de-2020") + estado);
    std::vector<Bimestre> r;
    for (int periodo = 1; periodo <= 6; ++periodo) {
        const QString arquivo = a.saida.filePath(u"merax-%1.txt"_s.arg(periodo));
        a.preenche(periodo, arquivo, true, true);
        respondeAoBimestre(a.ui, [&] { return a.gerador->GERA_ARQUIVO(); });
        r.push_back({bimestral::le(arquivo), caixas(a.ui), linhasDocumento(a.pastaDados() + u"REC_NAO_CSV_MERAX.XML"_s),
                     linhasDocumento(a.pastaDados() + u"DEP_NAO_CSV_MERAX.XML"_s)});
    }
    return r;
}

void confereBimestres(const std::vector<Bimestre> &gerados, const std::vector<Bimestre> &esperados)
{
    ASSERT_EQ(gerados.size(), esperados.size());
    for (std::size_t i = 0; i < gerados.size(); ++i) {
        SCOPED_TRACE(u"bimestre %1"_s.arg(i + 1).toStdString());
        EXPECT_EQ(esperados[i].caixas.value(esperados[i].caixas.size() - 1),
                  u"Informação | Arquivos Gerados Com Sucesso!"_s);
        EXPECT_EQ(gerados[i].arquivo.toStdString(), esperados[i].arquivo.toStdString());
        EXPECT_EQ(gerados[i].caixas, esperados[i].caixas);
        EXPECT_EQ(gerados[i].faltasReceita, esperados[i].faltasReceita);
        EXPECT_EQ(gerados[i].faltasDespesa, esperados[i].faltasDespesa);
    }
}

} // namespace

// Up to 2020, look-up rows that carry only another entity's number (a category and a revenue
// code under number 2 in a database of entity 1; two entities, the first one's codes and
// categories that the second lacks under number 3) are met by the fichas of their codes: in
// every period the file, the boxes and the misses (the categories the code list lacks named
// there) are those of the rows under the fichas' own number.
TEST(TabelasSemEntidade, Ate2020AsLinhasDeOutroNumeroSoSaoEncontradasEmTodosOsBimestres)
{
    const QString duas = bimestral::deducoesAte2020() + bimestral::despesaSegundaEntidade();
    struct Caso
    {
        const char *nome;
        QString extra, estado;
    } casos[] = {
        {"uma entidade",
         {},
         u"UPDATE TABCATEC SET DB = 2 WHERE CATEC = '4449052';\nUPDATE RECTAB SET DB = 2 WHERE CODRE = '1718012100';\n"_s},
        {"duas entidades", duas,
         u"UPDATE TABCATEC SET DB = 3 WHERE DB = 1 AND CATEC <> '3319011';\n"
         "UPDATE RECTAB SET DB = 3 WHERE DB = 1 AND CODRE NOT IN ('1718012100', '9517180121');\n"_s},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const auto esperados = bimestresAte2020(c.extra, {});
        // The category's fichas, in the file and among the misses, and the deduction
        // described by the code are there.
        EXPECT_TRUE(esperados.front().arquivo.contains("DEDUCAO FUNDEB FPM"));
        EXPECT_TRUE(esperados.front().arquivo.contains("Equipamentos e Material Permanente"));
        EXPECT_TRUE(esperados.front().faltasDespesa.join(u"\n"_s).contains(u"Equipamentos e Material Permanente"_s));
        confereBimestres(bimestresAte2020(c.extra, c.estado), esperados);
    }
}

// From 2021, in the demo's database of entity 1, a category and a revenue code under number 2
// alone: their fichas meet them, so every period gives the file, the boxes and the misses
// of the rows under number 1 (no ficha of the category is left out as "categoria não
// cadastrada").
TEST(TabelasSemEntidade, De2021AsLinhasDeOutroNumeroSoSaoEncontradasEmTodosOsBimestres)
{
    const auto bimestres = [](const QString &sql) {
        Demo2024 d(sql);
        std::vector<Bimestre> r;
        for (int periodo = 1; periodo <= 6; ++periodo) {
            respondeAoBimestre(d.ui, [&] { return d.gera(periodo); });
            const QString dados = QFileInfo(d.inst.exercicio.path()).absolutePath() + QLatin1Char('/');
            r.push_back({geracao::le(d.arquivo()), caixas(d.ui), linhasDocumento(dados + u"REC_NAO_CSV_MERAX.XML"_s),
                         linhasDocumento(dados + u"DEP_NAO_CSV_MERAX.XML"_s)});
        }
        return r;
    };
    const auto esperados = bimestres({});
    EXPECT_TRUE(platform::fromWin1252(esperados.back().arquivo).contains(u"Material de Consumo"_s));
    const auto gerados = bimestres(u"UPDATE TABCATEC SET DB = 2 WHERE CATEC = '3339030';\n"
                                   "UPDATE RECTAB SET DB = 2 WHERE CODRE = '1711510100';\n"_s);
    confereBimestres(gerados, esperados);
    for (const Bimestre &b : gerados)
        EXPECT_FALSE(b.faltasDespesa.join(u"\n"_s).contains(u"não cadastrada"_s));
}

namespace {

// The description of the consolidated IPTU line (11125001001) in each layout, the session
// serving entity `sessao`: the first period's revenue up to 2020 (the scenarios' seeds) and
// from 2021 (the 2023 fixture), both with `sql`.
QString descricaoIptu(int ano, int sessao, const QString &sql)
{
    const auto descricao = [](const QByteArray &arquivo, const QString &codigo) {
        for (const QString &l : QString::fromLatin1(arquivo).split(u"\r\n"_s))
            if (l.section(QLatin1Char(';'), 3, 3) == codigo)
                return l.section(QLatin1Char(';'), 4, 4);
        return u"<sem linha>"_s;
    };
    if (ano <= 2020) {
        bimestral::Ambiente a(2020, sql);
        a.dm->CadCli->refreshConnection(sessao);
        const QString arquivo = a.saida.filePath(u"merax.txt"_s);
        a.preenche(1, arquivo, true, false);
        a.ui.answerMessage(Button::Ok);
        EXPECT_TRUE(a.gerador->GERA_ARQUIVO());
        return descricao(bimestral::le(arquivo), u"1.11.25.00.10.01"_s);
    }
    geracao::Instalacao i(2023, QString::fromUtf8(geracao::receitas2023()) + sql);
    i.escreveLista(QStringLiteral("MERAX_RECEITA_2023.XML"), geracao::codigosDaLista());
    i.dm->CadCli->refreshConnection(sessao);
    geracao::Tela tela;
    tela.preenche(1, QString(), i.arquivoSaida());
    TdmGeradorBimestral2021 g(i.ctx, tela.verbos);
    tela.liga(g);
    i.ui.answerMessage(Button::No).answerMessage(Button::Ok); // the misses report, the success
    EXPECT_TRUE(g.GERA_ARQUIVO());
    return descricao(geracao::le(i.arquivoSaida()), u"1.11.25.00.10.01"_s);
}

} // namespace

// A line that sums the IPTU fichas of several entities (the consolidated return) is described
// in both layouts by the look-up row the session's entity meets for the code: its own row
// where it has one; else the row without a number; else the lowest number's row (both
// orders of the names, so the text decides nothing).
TEST(TabelasSemEntidade, AsLinhasDeVariasEntidadesDescritasComoAEntidadeDaSessaoEncontraOCodigo)
{
    // Fichas of entities 2 and 3 on the code beside entity 1's, and the second entity's row
    // of the session.
    const QString fichas
        = u"INSERT INTO CADCLI (PK_CADCLI, DB, EST, MEXER, CGC, CLNT1, EMPRESA)"
          " VALUES (2, 2, 'MG', '2020', '22.222.222/0001-22', 'FUNDO DE EXEMPLO', 1);\n"
          "INSERT INTO RECDIS (PK_RECDIS, DB, FICHA, CODRE, EMPRESA, EXTRA, CONTA_MERAX, ORCADA_INICIAL,"
          " ORCADA_ATUAL) VALUES (31, 2, 1, '1112500100', 1, 'N', '11125001001', 10, 10);\n"
          "INSERT INTO RECDIS (PK_RECDIS, DB, FICHA, CODRE, EMPRESA, EXTRA, CONTA_MERAX, ORCADA_INICIAL,"
          " ORCADA_ATUAL) VALUES (32, 3, 1, '1112500100', 1, 'N', '11125001001', 20, 20);\n"
          "DELETE FROM RECTAB WHERE CODRE = '1112500100';\n"_s;
    int pk = 40;
    const auto linha = [&pk](const char *db, const char *nome) {
        return u"INSERT INTO RECTAB (PK_RECTAB, DB, CODRE, NOMRE, TIPO) VALUES (%1, %2, '1112500100', '%3', 'A');\n"_s
            .arg(QString::number(++pk), QLatin1String(db), QLatin1String(nome));
    };
    struct Caso
    {
        const char *nome;
        int sessao;
        QString linhas;
        const char *esperado;
    } casos[] = {
        {"a propria ao lado da compartilhada", 1, linha("1", "IPTU") + linha("NULL", "AAA COMPARTILHADO"), "IPTU"},
        {"a propria de outra sessao", 2, linha("1", "AAA IPTU") + linha("2", "ZZZ IPTU DOIS"), "ZZZ IPTU DOIS"},
        {"a compartilhada ao lado da de outra entidade", 1,
         linha("2", "AAA IPTU DOIS") + linha("NULL", "ZZZ COMPARTILHADO"), "ZZZ COMPARTILHADO"},
        {"a do menor numero, nome maior", 1, linha("3", "AAA IPTU TRES") + linha("2", "ZZZ IPTU DOIS"),
         "ZZZ IPTU DOIS"},
        {"a do menor numero, nome menor", 1, linha("3", "ZZZ IPTU TRES") + linha("2", "AAA IPTU DOIS"),
         "AAA IPTU DOIS"},
        // The lowest number's row wins by its own number, not by its fichas': entity 1's
        // ficha without a number and entity 2's ficha gone, the row of number 2 has only
        // the ficha without one (met as the lowest number's row), the row of number 3 its own.
        {"a do menor numero, so com a ficha sem numero", 1,
         linha("3", "AAA IPTU TRES") + linha("2", "ZZZ IPTU DOIS")
             + u"UPDATE RECDIS SET DB = NULL WHERE DB = 1 AND CODRE = '1112500100';\n"
               "DELETE FROM RECDIS WHERE DB = 2 AND CODRE = '1112500100';\n"_s,
         "ZZZ IPTU DOIS"},
    };
    for (int ano : {2020, 2023}) {
        for (const Caso &c : casos) {
            SCOPED_TRACE(std::to_string(ano) + " " + c.nome);
            EXPECT_EQ(descricaoIptu(ano, c.sessao, fichas + c.linhas), QLatin1String(c.esperado));
        }
    }
}
