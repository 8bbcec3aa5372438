// Databases of one entity whose look-up tables (revenue codes, categories) carry no entity
// number beside fichas that carry one: the return file is the file of the same database with
// the entity's number in its look-up rows, and the checks before a run count the same rows.
#include "AmbienteBimestral.h"
#include "AmbienteTeste.h"
#include "GeracaoFixture.h"
#include "TelaGeracao2021.h"

#include "data/Dm.h"
#include "generation/dmGeradorBimestral2021.h"
#include "generation/TelaMemoria.h"
#include "platform/Win1252.h"
#include "relations/AtualizaMeraxTipo.h"

#include <QDir>
#include <QFile>
#include <QHash>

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

    // The sixth period of revenue and expense; false when the run is refused.
    bool gera()
    {
        tela.preenche(6, QString(), arquivo(), true, true);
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
// codes and categories carry the entity's number or none: its five revenue lines and its
// five expense lines.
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
    Demo2024 d(kSemNumero);
    ASSERT_TRUE(d.gera()) << d.mensagens().join(u"\n--\n"_s).toStdString();
    // No misses offered: every line is written.
    EXPECT_EQ(d.mensagens(), QStringList{u"Arquivos Gerados Com Sucesso!"_s});
    EXPECT_EQ(geracao::le(d.arquivo()), comNumero);
}

// One revenue ficha without its code, or one category without its code, the codes and
// categories without an entity number: the check before the run counts it and the run is
// refused, no file written.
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
// beside look-ups with it, and a shared row beside the entity's own for every code (the own
// row wins, nothing counted twice). Two entities, the first one's look-ups shared and the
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
