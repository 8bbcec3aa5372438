/*
 * Checks how database error texts and status codes become message boxes, with a scripted answerer
 * that replies OK and records title, text and kind. TrataErroBanco chooses its boxes by what it
 * finds in a text, TraduzErroIB turns one code into a title and text or into nothing, and a
 * context's exception handler is given a real engine error. Where the outcome depends on stored
 * data, the fixture first points the program at a folder with an INI file, and the test seeds lock
 * and parameter rows. Most expectations are exact down to the line breaks, so a changed wording
 * shows up here.
 */
#include "HookGuard.h"
#include "QtPrint.h"
#include "ScriptedUi.h"
#include "TestDatabase.h"

#include "data/AppException.h"
#include "data/ErroBanco.h"
#include "data/Configuracao.h"
#include "data/Contexto.h"
#include "data/Exception.h"

#include "platform/Win1252.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

using namespace Qt::Literals::StringLiterals;

using platform::ui::Button;
using platform::ui::MessageKind;

namespace {

// Filled by position in shown() and boxes(), so the order of the members must match those
// initialisers.
struct Box
{
    QString title;
    QString text;
    MessageKind kind;
};

// Gives one Box per recorded call, so a size check on the result catches a missing box as well as
// an extra one.
QList<Box> shown(const ScriptedUi &ui)
{
    QList<Box> out;
    for (const auto &c : ui.calls())
        out << Box{c.title, c.text, c.messageKind};
    return out;
}

// Runs `f` answering OK to `n` boxes of the context and returns the boxes shown.
template <typename F> QList<Box> boxesIn(TContexto &ctx, int n, F f)
{
    // The answerer is built on the context, so f has to show its boxes through that same ctx to
    // have them answered and recorded.
    ScriptedUi ui(ctx);
    for (int i = 0; i < n; ++i)
        ui.answerMessage(Button::Ok);
    f();
    return shown(ui);
}

// Runs `f` with the scripted answerer it shows through, answering OK to `n` boxes, and
// returns the boxes shown.
template <typename F> QList<Box> boxes(int n, F f)
{
    // No context is involved here: f is handed the answerer and must pass it on to the code under
    // test. The OKs are queued before f runs.
    ScriptedUi ui;
    for (int i = 0; i < n; ++i)
        ui.answerMessage(Button::Ok);
    f(ui);
    QList<Box> out;
    for (const auto &c : ui.calls())
        out << Box{c.title, c.text, c.messageKind};
    return out;
}

// Opening of the general box, used when nothing more specific matches; the error text follows it
// unchanged.
const QString problemas = QStringLiteral("Ocorreram Problemas...\r");

TEST(TrataErroBanco, OneBoxPerSituationFound)
{
    struct Caso
    {
        QString texto;
        QString titulo;
        MessageKind tipo;
        QString esperado;
    };
    // The box quotes this text from the key name up to and including the next double quote:
    // FK_DESDIS_X" stays, while the rest, with the table name, is dropped. The checking case is
    // cut the same way, ending at VALOR_MENOR_ANULADO ".
    const QString fk = QStringLiteral("violation of FOREIGN KEY constraint \"FK_DESDIS_X\" on table \"DESDIS\"");
    // Each text holds the mark of a single situation, except the last, which holds none and falls
    // to the general box. The conflict box is the only warning and repeats its text as it came;
    // the duplicate and unknown-column boxes repeat theirs in upper case, and the mandatory-field
    // box does not repeat it.
    const Caso casos[] = {
        {QStringLiteral("deadlock\nupdate conflicts"), QStringLiteral("Atenção"), MessageKind::Warning,
         QStringLiteral("Ocorreram Problemas com conflito de transação! \r\rTente novamente! Se persistir o problema "
                        "entre em contato com seu representante ou suporte técnico, informando o problema "
                        "abaixo.\r\rDescrição do problema: \rdeadlock\nupdate conflicts")},
        {fk, QStringLiteral("Erro"), MessageKind::Error,
         QStringLiteral("Atenção!!! \r\rExistem Registros que dependem do Registro que você está tentando alterar ou "
                        "excluir...\rA Operação será cancelada.\r\r Erro de chave estrangeira:\nFK_DESDIS_X\"")},
        {QStringLiteral("exception VALOR_MENOR_ANULADO \"no\" end"), QStringLiteral("Erro"), MessageKind::Error,
         QStringLiteral("Atenção!!! \r\rErro de checagem! Com essa alteração o valor poderá ficar negativo devido já "
                        "existir uma anulação! \rA Operação será cancelada.\r\r Checagem:\nVALOR_MENOR_ANULADO \"")},
        {QStringLiteral("attempt to store duplicate value in unique index \"ix\""), QStringLiteral("Erro"),
         MessageKind::Error,
         QStringLiteral("Atenção!!! \r\rViolação de Chave Primária! Registro já Existe...\r\rA Operação será "
                        "cancelada.\rATTEMPT TO STORE DUPLICATE VALUE IN UNIQUE INDEX \"IX\"")},
        {QStringLiteral("Field x must have a value"), QStringLiteral("Erro"), MessageKind::Error,
         QStringLiteral("Atenção!!! \r\rCampo de Preenchimento Obrigatório!!!\r\rFavor Informar um Valor")},
        {QStringLiteral("Column unknown\nXPTO"), QStringLiteral("Erro"), MessageKind::Error,
         QStringLiteral("Atenção!!! \r\rCampo não encontrado na Tabela do Banco de Dados...\rEfetuar Atualização do "
                        "PRAXEL...\r\rPode ser Necessário Atualizar o Banco do Exercicio Anterior\r\rErro Campo Não "
                        "Encontrado:COLUMN UNKNOWN\nXPTO")},
        {QStringLiteral("algo inesperado"), QStringLiteral("Erro"), MessageKind::Error,
         problemas + u"algo inesperado"_s},
    };
    for (const Caso &c : casos) {
        // Only one OK is scripted per text, and the call must also report true, including for the
        // text that nothing recognises.
        const QList<Box> b = boxes(1, [&](platform::ui::Interaction &ui) { EXPECT_TRUE(TrataErroBanco(ui, c.texto)); });
        ASSERT_EQ(b.size(), 1) << c.texto.toStdString();
        EXPECT_EQ(b[0].title, c.titulo);
        EXPECT_EQ(b[0].kind, c.tipo);
        EXPECT_EQ(b[0].text, c.esperado) << b[0].text.toStdString();
    }
}

TEST(TrataErroBanco, ForeignAndPrimaryKeyGiveTwoBoxesAndNoGeneralOne)
{
    // Both key marks in one text give both boxes, foreign key first. With no double quote to stop
    // at, the first box quotes the text to its end in its own case, while the second shows it in
    // upper case.
    const QString t = QStringLiteral("FK_A violada; PK_B duplicada");
    const QList<Box> b = boxes(2, [&](platform::ui::Interaction &ui) { TrataErroBanco(ui, t); });
    ASSERT_EQ(b.size(), 2);
    EXPECT_TRUE(b[0].text.contains(QStringLiteral("Erro de chave estrangeira:\nFK_A violada; PK_B duplicada")));
    EXPECT_TRUE(b[1].text.startsWith(QStringLiteral("Atenção!!! \r\rViolação de Chave Primária!")));
    EXPECT_TRUE(b[1].text.endsWith(QStringLiteral("FK_A VIOLADA; PK_B DUPLICADA")));
}

TEST(TraduzErroIB, StatusCodesAsData)
{
    EXPECT_EQ(TraduzErroIB(335544665, {})->texto,
              QStringLiteral("Chave Primária já existente. Regitro não pode ser duplicado"));
    EXPECT_EQ(TraduzErroIB(335544665, {})->titulo, QStringLiteral("Atenção"));
    // The second argument is appended to the fixed text of the code, here giving "Encontrado srv".
    EXPECT_EQ(TraduzErroIB(335544706, QStringLiteral("srv"))->texto,
              QStringLiteral("O Nome do Servidor não foi Encontrado srv"));
    EXPECT_EQ(TraduzErroIB(335544402, QStringLiteral("m"))->texto, QStringLiteral("Internal ERROR. m"));
    // A code without a translation gives an empty result even when a detail text is supplied, so
    // callers have to test for a value.
    EXPECT_FALSE(TraduzErroIB(335544345, QStringLiteral("lock")).has_value());
    int comTexto = 0;
    // Sweeps the codes 335544000 to 335544999 and adds 1 for each that has a text. Adding or
    // removing a translation in this range means changing the expected 25.
    for (qint64 c = 335544000; c < 335545000; ++c)
        comTexto += TraduzErroIB(c, {}).has_value();
    EXPECT_EQ(comTexto, 25);
}

// A refused login names the password setting when the installation gives none.
TEST(TraduzErroIB, RefusedLoginWithoutAPasswordNamesTheSetting)
{
    // The blank between the fixed part and the engine's sentence comes from the argument, which
    // starts with one.
    const QString recusa = QStringLiteral("Você não tem Acesso ao Banco de Dados. Erro de Acesso, contate o "
                                          "Administrador Your user name and password are not defined.");
    // qgetenv returns an empty array both for an unset and for an empty variable, so whether it
    // was set is remembered separately.
    const bool havia = qEnvironmentVariableIsSet("MERAX_DB_PASSWORD");
    const QByteArray antes = qgetenv("MERAX_DB_PASSWORD");
    // A variable that is set but empty counts as no password, so the hint is added to the refusal.
    qputenv("MERAX_DB_PASSWORD", "");
    EXPECT_EQ(TraduzErroIB(335544472, QStringLiteral(" Your user name and password are not defined."))->texto,
              recusa
                  + QStringLiteral("\r\rA senha do banco de dados não está configurada: informe SenhaBanco na "
                                   "seção INSTALACAO de merax-instalacao.ini, ou a variável de ambiente "
                                   "MERAX_DB_PASSWORD."));
    // With a value present the refusal stands alone, without the hint.
    qputenv("MERAX_DB_PASSWORD", "segredo");
    EXPECT_EQ(TraduzErroIB(335544472, QStringLiteral(" Your user name and password are not defined."))->texto, recusa);
    // The environment belongs to the whole process, so the former state is put back for the tests
    // that follow. The EXPECT checks above do not return early, so this is reached even when one
    // fails.
    if (havia)
        qputenv("MERAX_DB_PASSWORD", antes);
    else
        qunsetenv("MERAX_DB_PASSWORD");
}

// The current exercise's database as the translator finds it: local mode, a copy of the
// exercise template as ZOLV_8/ARQ2024/ZOLV2024.FDB, the connection logging in as the
// installation's database user.
class ErroBancoComBanco : public ::testing::Test
{
protected:
    // Must finish before any code looks for the current exercise: the variable leads to the
    // folder, and ZOLV.INI there gives the year and the base path. If the INI cannot be opened,
    // the fatal failure keeps the test body from running.
    void SetUp() override
    {
        qputenv("MERAX_PROGRAM_DIR", db.folder().toLocal8Bit());
        QFile ini(db.folder() + QStringLiteral("/ZOLV.INI"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(platform::toWin1252(QStringLiteral("[ZOLV]\r\nAno=2024\r\nCaminho_Base_Dados=") + db.installRoot()
                                      + QStringLiteral("\r\n")));
        // Closed explicitly so that the content is on disk before the code under test reads it.
        ini.close();
        // The folder name is joined without a separator, so installRoot() has to end with one.
        pasta = db.installRoot() + QStringLiteral("ARQ2024/");
    }
    // Keeps later tests in the same process from being led to this test's folder.
    void TearDown() override { qunsetenv("MERAX_PROGRAM_DIR"); }

    // Seeds the lock row and two parameters, all for DB 1. The receipt parameter is stored with a
    // blank on each side, so "S" goes in as " S " and the lookup has to cope with padding.
    // Arguments are pasted into the SQL and so must not contain a quote. The row keys are fixed,
    // so call it once per test.
    void criaBanco(const QString &bloqueio, const QString &detalhe, const QString &pagamento)
    {
        db.runSql(
            QStringLiteral(
                "INSERT INTO CADCLI (PK_CADCLI, DB, BLOQBANCO, BLOQNOME, BLOQMSG) VALUES (-1, 1, '%1', 'JOSÉ', 'Backup em curso');"
                "INSERT INTO CONFIG_ZOLV (PK_CONFIG_ZOLV, DB, MODULO, PARAMETRO, VALOR) VALUES (-1, 1, 'CONTAS', 'RECEITA_DETALHE', ' %2 ');"
                "INSERT INTO CONFIG_ZOLV (PK_CONFIG_ZOLV, DB, MODULO, PARAMETRO, VALOR) VALUES (-2, 1, 'CONTAS', 'CTA_PAG_DESCO', '%3');")
                .arg(bloqueio, detalhe, pagamento));
    }

    TestDatabase db = TestDatabase::exercise(TestDatabase::exercisePath(2024));
    QString pasta;
};

const QString bloqueado = QStringLiteral("OPERAÇÃO NÃO PERMITIDA, BANCO DE DADOS BLOQUEADO!");

// With BLOQBANCO at S, the box names the person and message seeded in CADCLI and then repeats the
// whole error text.
TEST_F(ErroBancoComBanco, LockedDatabaseBox)
{
    criaBanco(QStringLiteral("S"), QStringLiteral("S"), QStringLiteral("S"));
    const QList<Box> b = boxes(1, [&](platform::ui::Interaction &ui) { TrataErroBanco(ui, bloqueado); });
    ASSERT_EQ(b.size(), 1);
    EXPECT_EQ(b[0].title, QStringLiteral("Erro"));
    EXPECT_EQ(b[0].text,
              QStringLiteral("Atenção!!! \r\rOperação não permitida, banco de dados bloqueado para "
                             "manutenção!\r\rA Operação será cancelada.\r\rUsuário responsável pelo bloqueio: "
                             "JOSÉ\rMensagem do usuário: Backup em curso\r\rErro:")
                  + bloqueado);
}

// With BLOQBANCO at N the text is shown bare, without the "Ocorreram Problemas" opening that an
// unrecognised text such as "algo inesperado" gets.
TEST_F(ErroBancoComBanco, LockTextWithoutTheLockShowsTheTextAlone)
{
    criaBanco(QStringLiteral("N"), QStringLiteral("S"), QStringLiteral("S"));
    const QList<Box> b
        = boxes(1, [&](platform::ui::Interaction &ui) { TrataErroBanco(ui, QStringLiteral("Falha CATASTRÓFICA")); });
    ASSERT_EQ(b.size(), 1);
    EXPECT_EQ(b[0].title, QStringLiteral("Erro"));
    EXPECT_EQ(b[0].text, QStringLiteral("Falha CATASTRÓFICA"));
}

TEST_F(ErroBancoComBanco, LockTextWhenTheDatabaseDoesNotOpenShowsTheGeneralBox)
{
    // With the database file gone the lock cannot be looked up, and the lock text is handled like
    // any unrecognised one instead of raising a second error.
    ASSERT_TRUE(QFile::remove(db.path()));
    const QList<Box> b = boxes(1, [&](platform::ui::Interaction &ui) { TrataErroBanco(ui, bloqueado); });
    ASSERT_EQ(b.size(), 1);
    EXPECT_EQ(b[0].text, problemas + bloqueado);
}

TEST_F(ErroBancoComBanco, DetailDiscountKeyFollowsTheParameters)
{
    // Carries the detail-discount marks and also "FK_", which is why a foreign-key box follows the
    // warning.
    const QString t = QStringLiteral("violation of UNQ1_DESCON_DETALHE FK_RECEIT_DESCON_DETALHE_DESCSUB_SUBORD");
    criaBanco(QStringLiteral("N"), QStringLiteral("ME"), QStringLiteral("S"));
    QList<Box> b = boxes(2, [&](platform::ui::Interaction &ui) { TrataErroBanco(ui, t); });
    ASSERT_EQ(b.size(), 2);
    EXPECT_EQ(b[0].title, QStringLiteral("Atenção"));
    EXPECT_EQ(b[0].kind, MessageKind::Warning);
    EXPECT_TRUE(b[0].text.startsWith(QStringLiteral("Violação de Chave Única de Detalhamento ao inserir descontos")));
    // The warning ends with the error text in full, unlike the foreign-key box, which quotes only
    // from the key name on.
    EXPECT_TRUE(b[0].text.endsWith(QStringLiteral("Descrição do problema: \r") + t));
    EXPECT_TRUE(b[1].text.contains(QStringLiteral("Erro de chave estrangeira:")));
}

TEST_F(ErroBancoComBanco, DetailDiscountReadsTheEntitysOwnParameters)
{
    // The same marks but without "FK_", so no foreign-key box appears and a single OK is enough.
    const QString t = QStringLiteral("UNQ1_DESCON_DETALHE _RECEIT_DESCON_DETALHE _DESCSUB _SUBORD");
    // DB 1 gets S for both parameters, and the insert below gives DB 2 its own RECEITA_DETALHE of
    // N. The same error text must then lead to different boxes, depending on whose rows are read.
    criaBanco(QStringLiteral("N"), QStringLiteral("S"), QStringLiteral("S"));
    db.runSql(QStringLiteral("INSERT INTO CONFIG_ZOLV (PK_CONFIG_ZOLV, DB, MODULO, PARAMETRO, VALOR) "
                             "VALUES (-3, 2, 'CONTAS', 'RECEITA_DETALHE', 'N');"));
    {
        TContexto ctx;
        // Builds the condition that limits a query to one entity: alias C with connector AND gives
        // " AND C.DB = 2 ". The blanks at both ends let it be joined to other SQL.
        ctx.provedorFiltroEmpresa = [](const QString &alias, const QString &conector) {
            return QStringLiteral(" %1 %2.DB = 2 ").arg(conector, alias);
        };
        QList<Box> b = boxesIn(ctx, 1, [&] { TrataErroBanco(ctx, t); });
        ASSERT_EQ(b.size(), 1);
        // DB 2 has N, so the detail warning appears.
        EXPECT_TRUE(b[0].text.startsWith(QStringLiteral("Violação de Chave Única de Detalhamento")));
    }
    TContexto ctx;
    ctx.provedorFiltroEmpresa = [](const QString &alias, const QString &conector) {
        return QStringLiteral(" %1 %2.DB = 1 ").arg(conector, alias);
    };
    QList<Box> b = boxesIn(ctx, 1, [&] { TrataErroBanco(ctx, t); });
    ASSERT_EQ(b.size(), 1);
    // DB 1 has S for both parameters, so the detail warning is skipped and the text ends up in the
    // general box.
    EXPECT_EQ(b[0].text, problemas + t);
}

// A real failure of the embedded engine reaches the handler with its status codes.
TEST_F(ErroBancoComBanco, UniqueViolationFromTheEngine)
{
    // A database file of its own beside the exercise's, so provoking the errors does not touch the
    // exercise tables.
    platform::db::ConnectionParams p;
    p.database = pasta + QStringLiteral("T.FDB");
    platform::db::Connection c;
    c.create(p);
    // The constraints are named explicitly because the engine puts those names into its messages,
    // and the translator looks for PK_ and FK_ in them.
    c.executeImmediate(
        QStringLiteral("CREATE TABLE PAI (PK_PAI INTEGER NOT NULL, CONSTRAINT PK_PAI PRIMARY KEY (PK_PAI))"));
    c.executeImmediate(QStringLiteral("CREATE TABLE FILHO (ID INTEGER, PK_PAI INTEGER, "
                                      "CONSTRAINT FK_FILHO_PAI FOREIGN KEY (PK_PAI) REFERENCES PAI (PK_PAI))"));
    c.executeImmediate(QStringLiteral("INSERT INTO PAI VALUES (1)"));
    // The exception pointers keep the caught errors alive after their catch blocks, so they can be
    // handled once the database is gone.
    std::exception_ptr duplicado, orfao;
    QString textoDuplicado, textoOrfao;
    try {
        c.executeImmediate(QStringLiteral("INSERT INTO PAI VALUES (1)"));
    } catch (const platform::db::DbError &e) {
        EXPECT_TRUE(e.hasCode(platform::db::isc::unique_key_violation));
        duplicado = std::current_exception();
        textoDuplicado = e.message();
    }
    try {
        // Parent 5 does not exist, only 1 does, so the foreign key refuses the row.
        c.executeImmediate(QStringLiteral("INSERT INTO FILHO VALUES (1, 5)"));
    } catch (const platform::db::DbError &e) {
        orfao = std::current_exception();
        textoOrfao = e.message();
    }
    // Dropped before the errors are handled: the handler and the translator work from the captured
    // errors alone.
    c.drop();
    // Had either insert succeeded, its pointer would still be null and the rest would have nothing
    // to handle.
    ASSERT_TRUE(duplicado && orfao);

    TContexto servido;
    QList<Box> b = boxesIn(servido, 1, [&] { servido.tratadorExcecao().AppException(nullptr, duplicado, servido); });
    ASSERT_EQ(b.size(), 1);
    EXPECT_EQ(b[0].title, QStringLiteral("Atenção"));
    // A database-layer error that no row of the chain matches shows its own text.
    EXPECT_EQ(b[0].text, QStringLiteral("violation of PRIMARY or UNIQUE KEY constraint \"PK_PAI\" on table \"PAI\"\n"
                                        "Problematic key value is (\"PK_PAI\" = 1)"));

    // The same row's text in the translator: the primary-key box.
    b = boxes(1, [&](platform::ui::Interaction &ui) { TrataErroBanco(ui, textoDuplicado); });
    ASSERT_EQ(b.size(), 1);
    EXPECT_TRUE(b[0].text.startsWith(QStringLiteral("Atenção!!! \r\rViolação de Chave Primária!")));
    // A foreign key on a PK_ column names both keys: two boxes.
    b = boxes(2, [&](platform::ui::Interaction &ui) { TrataErroBanco(ui, textoOrfao); });
    ASSERT_EQ(b.size(), 2) << textoOrfao.toStdString();
    // Cut at the closing quote again, so the table name after the key is not part of the quoted
    // text.
    EXPECT_TRUE(b[0].text.contains(QStringLiteral("Erro de chave estrangeira:\nFK_FILHO_PAI\"")));
}

} // namespace
