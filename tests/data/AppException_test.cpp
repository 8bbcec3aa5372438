/*
 * Checks how an exception turns into message boxes and, for a lost connection, into attempts to
 * reconnect. The first tests call data::trataExcecao, which returns the boxes and the reconnection
 * choice as data; those on contexts go through TfrmAppException::AppException, with a ScriptedUi
 * answering the boxes; the later ones throw inside data::entregaProtegida, which must turn the
 * exception into a report and a false result. One handler object serves the process, while each
 * TContexto brings its own boxes and its own connection hooks. Answers are queued before the call
 * that shows the boxes.
 */
#include "QtPrint.h"
#include "ScriptedUi.h"

#include "data/Abort.h"
#include "data/AppException.h"
#include "data/Contexto.h"
#include "data/Exception.h"
#include "data/Mensagem.h"

#include "platform/db/DbError.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimerEvent>

#include <algorithm>
#include <csignal>
#include <functional>
#include <memory>
#include <stdexcept>

using platform::ui::Button;
using platform::ui::MessageKind;

namespace {

// The exception is copied as the static type E, so it must be passed as its concrete class;
// through a reference to a base it would be sliced and handled as that base.
template <typename E> std::exception_ptr ptr(const E &e) { return std::make_exception_ptr(e); }

data::EDatabaseError dataset(const char *m) { return data::EDatabaseError(QString::fromUtf8(m)); }

TEST(AppException, MessageChainOfTheDatabaseLayer)
{
    struct Caso
    {
        const char *mensagem;
        const char *titulo;
        const char *texto;
    };
    // The wording decides the row: a bare "Key violation" gets the insertion text, while
    // "Duplicate: Key violation in index" gets the primary-key text with the original message
    // appended. Names and limits are lifted from the message, as qrX and CODIGO in the first case,
    // and PercConsumo is shown as "Percentual de Consumo". A message that matches nothing comes
    // back unchanged.
    const Caso casos[] = {
        {"qrX: Field 'CODIGO' not found", "ERRO DE ESTRUTURA",
         "O Campo \"CODIGO\" não foi encontrado na tabela qrX!! \rAtualize a estrutura dos arquivos!!!\rComo: \"Módulo "
         "Principal\"- Menu \"Utilitarios\"-\"Atualização da Base de Dados\" !!!\r\rCaso a atualização não resolver o "
         "problema, atualize a \"Definição das tabelas\"-\"PRAXEL\" pelo \"ATUALIZADOR AUTOMÁTICO\" ou pela internet no "
         "site."},
        {"qrY: Type mismatch for field 'VALOR', Field 'VALOR' is not of the expected type", "ERRO DE ESTRUTURA",
         "O Tipo do Campo \"VALOR\" foi modificado !!  \rAtualize a estrutura dos arquivos!!!\rEntre no \"Módulo "
         "Principal\"- Menu \"Utilitarios\"-\"Correção da Base de Dados\" - \"Correção da Estrutura\"!!!\r\rCaso a "
         "atualização não resolver o problema, atualize a \"Definição das tabelas\" pela internet no site."},
        {"Key violation", "Atenção", "Não foi possível inserir este Registro. Violação de Chave!!"},
        {"Field 'NOME' must have a value", "Atenção", "O Campo 'NOME' deve ser preenchido!!"},
        {"Record locked by another user.", "Atenção",
         "Acesso ao registro foi negado.\r\rO mesmo esta em uso por outro usuário.\r\rVerifique, ou tente mais tarde."},
        {"Table does not exist. File: XPTO.DB", "Atenção", "O Arquivo não existe. -> XPTO.DB"},
        {"Duplicate: Key violation in index", "Atenção",
         "Violação de chave primária! Código já existe! Verifique! \rDuplicate: Key violation in index"},
        {"'150' is not a valid value for field 'PercConsumo'. The allowed range is 0 to 100.", "Atenção",
         "O Valor Informado de: <'150'%> é Inválido!!  O Valor do Campo  <Percentual de Consumo>  deve estar entre  <0>  "
         "e  <100.%>"},
        {"algo desconhecido", "Atenção", "algo desconhecido"},
    };
    for (const Caso &c : casos) {
        const data::Tratamento t = data::trataExcecao(ptr(dataset(c.mensagem)));
        // Stops here on a wrong count, since caixas[0] is read next.
        ASSERT_EQ(t.caixas.size(), 1) << c.mensagem;
        EXPECT_EQ(t.caixas[0].titulo, QString::fromUtf8(c.titulo)) << c.mensagem;
        EXPECT_EQ(t.caixas[0].texto, QString::fromUtf8(c.texto)) << c.mensagem;
        EXPECT_EQ(t.reconexao, data::Reconexao::Nenhuma);
    }
    // An empty message gives no box at all, not an empty one.
    EXPECT_TRUE(data::trataExcecao(ptr(dataset(""))).caixas.isEmpty());
}

TEST(AppException, OtherClasses)
{
    data::Tratamento t
        = data::trataExcecao(ptr(data::EConvertError(QStringLiteral("'x' não é um valor inteiro válido"))));
    ASSERT_EQ(t.caixas.size(), 1);
    EXPECT_EQ(t.caixas[0].texto,
              QStringLiteral("Data ou Número Inválido.\r Verifique se os dados digitados estão dentro "
                             "da faixa permitida! O seguinte Erro Ocorreu:'x' não é um valor inteiro válido"));
    // A plain standard exception is recognised by its text, so an engine error gets the structure
    // box even without a database class.
    t = data::trataExcecao(ptr(std::runtime_error("Dynamic SQL Error\nTable unknown\nXYZ")));
    ASSERT_EQ(t.caixas.size(), 1);
    EXPECT_EQ(t.caixas[0].titulo, QStringLiteral("ERRO DE ESTRUTURA"));
    EXPECT_TRUE(t.caixas[0].texto.startsWith(QStringLiteral("A Tabela \"")));
    // The column name is the line after "Column unknown", here X.CAMPO.
    t = data::trataExcecao(ptr(data::Exception(QStringLiteral("Column unknown\nX.CAMPO\nAt line 1"))));
    EXPECT_TRUE(t.caixas[0].texto.startsWith(QStringLiteral("O Campo \"X.CAMPO\" não foi encontrado na tabela !! ")));
    // Unmatched text in a data::Exception gets the "O seguinte erro ocorreu" prefix, whereas the
    // unmatched EDatabaseError in the table above is shown bare.
    t = data::trataExcecao(ptr(data::Exception(QStringLiteral("Não é possível criar o diretório: /x"))));
    EXPECT_EQ(t.caixas[0].texto,
              QStringLiteral("O seguinte erro ocorreu...\rErro:Não é possível criar o diretório: /x"));
    // A database-layer failure without a row of its own shows its own text; a row held by
    // another user (lock conflict) says so in the words of a failed save.
    const platform::db::DbError outra(QStringLiteral("arithmetic exception\nstring truncation"), {335544321}, -802, {});
    t = data::trataExcecao(ptr(outra));
    ASSERT_EQ(t.caixas.size(), 1);
    EXPECT_EQ(t.caixas[0].texto, QStringLiteral("arithmetic exception\nstring truncation"));
    const platform::db::DbError lock(QStringLiteral("lock conflict on no wait transaction\nupdate conflicts"),
                                     {335544345, 335544451}, -913, {});
    t = data::trataExcecao(ptr(lock));
    ASSERT_EQ(t.caixas.size(), 1);
    EXPECT_EQ(t.caixas[0].titulo, QStringLiteral("Atenção"));
    EXPECT_EQ(t.caixas[0].texto, QStringLiteral("Acesso ao registro foi negado.\r\rO mesmo esta em uso por outro "
                                                "usuário.\r\rVerifique, ou tente mais tarde."));
    EXPECT_EQ(t.caixas[0].icone, data::Icone::Informacao);
    // A row held by another user is not a lost connection, so no reconnection is asked for.
    EXPECT_EQ(t.reconexao, data::Reconexao::Nenhuma);
    // The older client interface's failure: the text of its status code and nothing more,
    // even when its message would match a row of the chains.
    t = data::trataExcecao(
        ptr(data::EIBError(QStringLiteral("violation of PRIMARY or UNIQUE KEY; Key violation"), 335544665)));
    ASSERT_EQ(t.caixas.size(), 1);
    EXPECT_EQ(t.caixas[0].titulo, QStringLiteral("Atenção"));
    EXPECT_EQ(t.caixas[0].texto, QStringLiteral("Chave Primária já existente. Regitro não pode ser duplicado"));
    // 335544345 is the code that gave the DbError above its box; in an EIBError it gives none, and
    // the connection wording in the message doesn't ask for a reconnection either.
    t = data::trataExcecao(ptr(data::EIBError(QStringLiteral("Unable to complete network request"), 335544345)));
    EXPECT_TRUE(t.caixas.isEmpty());
    EXPECT_EQ(t.reconexao, data::Reconexao::Nenhuma);
    // Built from a message alone, without status codes, so the text has to be enough to recognise
    // the library failure. It is shown with the error icon, unlike the lock conflict.
    const platform::db::DbError dll(QStringLiteral("Cannot load vendor library [libfbclient] wrong architecture"));
    t = data::trataExcecao(ptr(dll));
    EXPECT_TRUE(t.caixas[0].texto.startsWith(QStringLiteral("DLL de conexão “FBCLIENT.DLL”")));
    EXPECT_EQ(t.caixas[0].icone, data::Icone::Erro);
}

TEST(AppException, SilentAbortShowsNothingAndDoesNotReconnect)
{
    // An EAbort comes back as an empty result, so code can stop an operation by throwing it
    // without the user seeing a box.
    const data::Tratamento t = data::trataExcecao(ptr(EAbort()));
    EXPECT_TRUE(t.caixas.isEmpty());
    EXPECT_EQ(t.reconexao, data::Reconexao::Nenhuma);
}

// Gives ctx a main connection made of two hooks: one returns the parameters to display, the other
// counts the reconnection attempts and fails on request. No real connection is involved, so the
// tests can tell exactly how often the handler tried.
class Reconexao : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The same user and password that the parameter list below contains; the tests expect
        // neither value in a box.
        qputenv("MERAX_DB_USER", "KWDZOLV8");
        qputenv("MERAX_DB_PASSWORD", "segredo");
        ctx.conexaoPrincipal = {
            [] {
                return QStringList{QStringLiteral("DriverID=FB"), QStringLiteral("User_Name=KWDZOLV8"),
                                   QStringLiteral("Password=segredo"), QStringLiteral("Database=srv:/d/ZOLV2024.FDB")};
            },
            [this] {
                // Counted before the possible throw, so failed attempts are included.
                ++reconexoes;
                if (falhar)
                    throw std::runtime_error("Unable to complete network request");
            }};
    }
    void TearDown() override
    {
        // The environment belongs to the process, so values left here would reach the tests that
        // run afterwards.
        qunsetenv("MERAX_DB_USER");
        qunsetenv("MERAX_DB_PASSWORD");
    }
    // As a fixture member it outlives the ScriptedUi that a test builds on it.
    TContexto ctx;
    int reconexoes = 0;
    // Read when the hook runs, so a test can set it after SetUp.
    bool falhar = false;
};

const QString lost = QStringLiteral("Unable to complete network request to host \"srv\".");

TEST_F(Reconexao, ServerFailureReconnectsWithoutShowingTheParameters)
{
    ScriptedUi ui(ctx);
    ui.answerMessage(Button::Ok);
    // A DbError for a lost connection shows one box, with the server's text after the fixed
    // sentence, and then reconnects. The parameters are not shown.
    ctx.tratadorExcecao().AppException(nullptr, ptr(platform::db::DbError(lost, {335544721}, -902, {lost})), ctx);
    ASSERT_EQ(ui.calls().size(), 1);
    EXPECT_EQ(ui.calls()[0].title, QStringLiteral("Atenção"));
    EXPECT_EQ(ui.calls()[0].text, QStringLiteral("FALHA DE CONEXÃO. TENTE NOVAMENTE!!") + lost);
    EXPECT_EQ(reconexoes, 1);
}

TEST_F(Reconexao, OtherFailuresShowTheMaskedParametersFirst)
{
    ScriptedUi ui(ctx);
    ui.answerMessage(Button::Ok).answerMessage(Button::Ok);
    // The connection failure is recognised by its wording whatever the case: lower case here,
    // capitals in the next test. Coming from a class other than DbError, it brings a second box
    // with the parameters.
    ctx.tratadorExcecao().AppException(nullptr, ptr(data::EDatabaseError(QStringLiteral("unable to complete x"))), ctx);
    ASSERT_EQ(ui.calls().size(), 2);
    // User and password both become eleven asterisks, although KWDZOLV8 has eight characters and
    // segredo seven, so the mask doesn't reveal their length.
    EXPECT_EQ(ui.calls()[1].text, QStringLiteral("DriverID=FB\rUser_Name=***********\rPassword=***********\r"
                                                 "Database=srv:/d/ZOLV2024.FDB"));
    EXPECT_EQ(reconexoes, 1);
}

TEST_F(Reconexao, AFailedReconnectionIsHandledAsTheNextException)
{
    // The error thrown by a failed attempt reads as a lost connection itself and starts the next
    // round. The original exception is round one, the failures of attempts one and two start
    // rounds two and three, and the failure of attempt three is reported no more.
    falhar = true;
    ScriptedUi ui(ctx);
    for (int i = 0; i < 6; ++i)
        ui.answerMessage(Button::Ok);
    ctx.tratadorExcecao().AppException(nullptr, ptr(std::runtime_error("UNABLE TO COMPLETE")), ctx);
    // Three rounds (each a connection box and the parameter box), then it gives up.
    EXPECT_EQ(ui.calls().size(), 6);
    // The last box is a parameter box, so the third round was shown in full before the handler
    // gave up.
    EXPECT_EQ(ui.calls().last().text.left(8), QStringLiteral("DriverID"));
    EXPECT_EQ(reconexoes, 3);
}

// Two contexts side by side in one process share the one handler the application object
// holds, and nothing else: each report goes to its own context's boxes and reconnects its
// own connection, and a report of one in the middle of the other's (here the second
// entity's connection lost while the first one reconnects) runs its full three rounds, as
// it would alone.
TEST(AppExceptionContextos, TwoContextsSideBySideEachReportThroughTheirOwnContext)
{
    qputenv("MERAX_DB_USER", "KWDZOLV8");
    qputenv("MERAX_DB_PASSWORD", "segredo");
    TContexto a, b;
    int reconexoesA = 0, reconexoesB = 0;
    // Builds the parameter hook for a database name. The inner lambda keeps the pointer by value,
    // which is enough because the callers pass string literals.
    auto parametros = [](const char *banco) {
        return [banco] {
            return QStringList{QStringLiteral("User_Name=KWDZOLV8"),
                               QStringLiteral("Database=") + QLatin1String(banco)};
        };
    };
    // This reconnection fails on every call, so a report on b goes through all its rounds.
    b.conexaoPrincipal = {parametros("srv:/b/ZOLV2025.FDB"), [&] {
                              ++reconexoesB;
                              throw std::runtime_error("Unable to complete network request");
                          }};
    a.conexaoPrincipal
        = {parametros("srv:/a/ZOLV2024.FDB"), [&] {
               ++reconexoesA;
               // Reports b's failure while a's own report is still waiting for its reconnection to
               // return. A round counter shared between the contexts would cut b short of its
               // three rounds.
               b.tratadorExcecao().AppException(nullptr, ptr(std::runtime_error("UNABLE TO COMPLETE B")), b);
           }};
    ScriptedUi uiA(a), uiB(b);
    TfrmAppException *tratador = &a.tratadorExcecao();
    EXPECT_EQ(&b.tratadorExcecao(), tratador);
    EXPECT_EQ(TfrmAppException::instancia(), tratador);
    ASSERT_NE(QCoreApplication::instance(), nullptr);
    EXPECT_EQ(tratador->parent(), QCoreApplication::instance());
    // Activating again with a handler already in place must keep the same object.
    AtivaTratamentoExcecao();
    EXPECT_EQ(TfrmAppException::instancia(), tratador);
    // One round for a takes two boxes; three rounds for b take six.
    uiA.answerMessage(Button::Ok).answerMessage(Button::Ok);
    for (int i = 0; i < 6; ++i)
        uiB.answerMessage(Button::Ok);

    a.tratadorExcecao().AppException(nullptr, ptr(std::runtime_error("UNABLE TO COMPLETE A")), a);

    const QString falha = QStringLiteral("FALHA DE CONEXÃO. TENTE NOVAMENTE!!");
    ASSERT_EQ(uiA.calls().size(), 2);
    EXPECT_EQ(uiA.calls()[0].text, falha + QStringLiteral("UNABLE TO COMPLETE A"));
    EXPECT_EQ(uiA.calls()[1].text, QStringLiteral("User_Name=***********\rDatabase=srv:/a/ZOLV2024.FDB"));
    // One attempt is enough for a: b's last failure stays inside b's report and doesn't come out
    // of this hook as a failure of a.
    EXPECT_EQ(reconexoesA, 1);
    ASSERT_EQ(uiB.calls().size(), 6);
    EXPECT_EQ(uiB.calls()[0].text, falha + QStringLiteral("UNABLE TO COMPLETE B"));
    EXPECT_EQ(uiB.calls()[1].text, QStringLiteral("User_Name=***********\rDatabase=srv:/b/ZOLV2025.FDB"));
    // From the second round on, the text is that of the exception thrown by b's hook, not of the
    // one first reported.
    EXPECT_EQ(uiB.calls()[2].text, falha + QStringLiteral("Unable to complete network request"));
    EXPECT_EQ(uiB.calls()[5].text, QStringLiteral("User_Name=***********\rDatabase=srv:/b/ZOLV2025.FDB"));
    EXPECT_EQ(reconexoesB, 3);

    // The handler is ready for each context's next report: the first again, alone.
    a.conexaoPrincipal.reconectar = [&] { ++reconexoesA; };
    uiA.answerMessage(Button::Ok).answerMessage(Button::Ok);
    a.tratadorExcecao().AppException(nullptr, ptr(std::runtime_error("UNABLE TO COMPLETE A")), a);
    // The calls accumulate: two from the first report and two from this one, with none added to b.
    EXPECT_EQ(uiA.calls().size(), 4);
    EXPECT_EQ(uiB.calls().size(), 6);
    EXPECT_EQ(reconexoesA, 2);
    qunsetenv("MERAX_DB_USER");
    qunsetenv("MERAX_DB_PASSWORD");
}

TEST(AppExceptionSinais, InvalidMemoryAccessShowsTheInternalErrorAndEnds)
{
    // In this style the child process runs the test binary anew instead of going on from a fork of
    // the current one, so it doesn't inherit the state left by earlier tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The block runs in the child process, so neither the installed handlers nor the raised signal
    // touch the test run. The child must exit with code 3 and write the message to its standard
    // error; the pattern stops before the first accented letter.
    EXPECT_EXIT(
        {
            data::instalaSinaisFatais(false);
            std::raise(SIGSEGV);
        },
        ::testing::ExitedWithCode(3), "Erro interno da aplica");
}

TEST(AppExceptionSinais, InternalErrorArgumentShowsTheBox)
{
    ScriptedUi ui;
    ui.answerMessage(Button::Ok);
    // Writable arrays, because argv is an array of char * and a string literal can't be bound to
    // that.
    char programa[] = "merax", argumento[] = "--erro-interno";
    char *argv[] = {programa, argumento};
    EXPECT_TRUE(data::exibeErroInternoSeSolicitado(ui, 2, argv));
    ASSERT_EQ(ui.calls().size(), 1);
    EXPECT_EQ(ui.calls()[0].text,
              QStringLiteral("Erro de violação de compartilhamento de Memória.\rErro interno da aplicação.Anote o "
                             "módulo que você está operando\r e contate seu representante..."));
    // The same argv with a count of 1: the option lies beyond the count and must not be seen. No
    // answer is left in the queue, so a box here would be unexpected.
    EXPECT_FALSE(data::exibeErroInternoSeSolicitado(ui, 1, argv));
}

TEST(Mensagem, BoxesThroughTheModalSeam)
{
    ScriptedUi ui;
    ui.answerMessage(Button::Ok).answerMessage(Button::No);
    Mensagem(ui, QStringLiteral("Arquivos Gerados Com Sucesso!"), mtInformation);
    // The default button is Yes and the scripted answer No, so the result shows that the answer is
    // returned and not the default.
    EXPECT_EQ(MensagemPadrao(ui, QStringLiteral("Confirma?"), mtConfirmation, platform::ui::kYesNo, Button::Yes),
              Button::No);
    ASSERT_EQ(ui.calls().size(), 2);
    EXPECT_EQ(ui.calls()[0].title, QStringLiteral("Informação"));
    EXPECT_EQ(ui.calls()[0].text, QStringLiteral("Arquivos Gerados Com Sucesso!"));
    EXPECT_EQ(ui.calls()[0].buttons, platform::ui::kOk);
    EXPECT_EQ(ui.calls()[1].title, QStringLiteral("Confirmação"));
    EXPECT_EQ(ui.calls()[1].defaultButton, Button::Yes);
    EXPECT_EQ(tituloDialogo(mtWarning), QStringLiteral("Aviso"));
    EXPECT_EQ(tituloDialogo(mtError), QStringLiteral("Erro"));
}

} // namespace

#include "data/Aplicacao.h"

namespace {

TEST(AppExceptionEventos, AnExceptionOfAnEventHandlerReachesTheHandler)
{
    // The boxes go to the context named (the application's program's).
    TContexto ctx;
    ScriptedUi ui(ctx);
    ScriptedUi semContexto; // no box expected here while a context is named
    ui.answerMessage(Button::Ok);
    QObject alvo;
    // The delivery runs the function given and catches what it throws. The false result tells that
    // the event was not handled.
    const bool tratado = data::entregaProtegida(&alvo, &ctx, semContexto, []() -> bool {
        throw data::Exception(QStringLiteral("Escolha o Bimestre de Referência !"));
    });
    EXPECT_FALSE(tratado);
    ASSERT_EQ(ui.calls().size(), 1);
    EXPECT_EQ(ui.calls()[0].text,
              QStringLiteral("O seguinte erro ocorreu...\rErro:Escolha o Bimestre de Referência !"));
    // When nothing is thrown, the function's own result is passed on.
    EXPECT_TRUE(data::entregaProtegida(&alvo, &ctx, semContexto, [] { return true; }));
}

// With no program's context (before the start-up, after the end) the exception does not go
// on through the event loop: the handler shows it through the interaction given, and a
// lost connection only says so (no parameter box, no reconnection: there is no program's
// connection).
TEST(AppExceptionEventos, WithNoContextTheHandlerShowsItAndNothingGoesOn)
{
    ScriptedUi semContexto;
    QObject alvo;
    struct Caso
    {
        // Held as a pointer so that it can be thrown again inside the delivery with its original
        // class.
        std::exception_ptr erro;
        const char *texto;
    };
    // The last two cases carry the same text in different classes. With a context the
    // runtime_error would also bring the parameter box; with none, both end in a single one.
    const Caso casos[] = {
        {ptr(data::Exception(QStringLiteral("x"))), "O seguinte erro ocorreu...\rErro:x"},
        {ptr(std::runtime_error("Unable to complete network request to host \"servidor\".")),
         "FALHA DE CONEXÃO. TENTE NOVAMENTE!!Unable to complete network request to host \"servidor\"."},
        {ptr(platform::db::DbError(QStringLiteral("Unable to complete network request to host \"servidor\"."))),
         "FALHA DE CONEXÃO. TENTE NOVAMENTE!!Unable to complete network request to host \"servidor\"."},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto);
        // Drops the calls of the previous case, so the count of one below is for this case alone.
        semContexto.clear();
        semContexto.answerMessage(Button::Ok);
        // Starts true, so that the false checked below has to come from the delivery.
        bool tratado = true;
        EXPECT_NO_THROW(tratado = data::entregaProtegida(&alvo, nullptr, semContexto,
                                                         [&]() -> bool { std::rethrow_exception(c.erro); }));
        EXPECT_FALSE(tratado);
        ASSERT_EQ(semContexto.calls().size(), 1);
        EXPECT_EQ(semContexto.calls()[0].title, QStringLiteral("Atenção"));
        EXPECT_EQ(semContexto.calls()[0].text, QString::fromUtf8(c.texto));
    }
}

} // namespace

namespace {

// A box with a loop of its own, as the widget box has: while it is shown, the events of its
// loop go through the protected delivery, as the application object delivers every event.
// The event its loop delivers is the test's; past kLimite boxes one inside the other it
// delivers none, so a missing bound fails the test instead of overflowing its stack.
class CaixaComLaco : public platform::ui::Interaction
{
public:
    static constexpr int kLimite = 20;

    CaixaComLaco(std::function<bool()> eventoDoLaco, bool falhaAoFechar)
        : m_evento(std::move(eventoDoLaco))
        , m_falha(falhaAoFechar)
    { }

    // Records the text, notes the depth and then, still open, delivers one event of its loop,
    // whose exception may come back here as a further box. With nesting bounded at three,
    // m_abertas climbs 1, 2, 3 and falls back to 0 as the boxes close.
    Button message(const platform::ui::MessageRequest &request) override
    {
        textos << request.text;
        maisFundo = std::max(maisFundo, ++m_abertas);
        // Passes itself as the interaction and no context, so a report about this event opens in
        // this same object.
        if (m_abertas < kLimite)
            data::entregaProtegida(&m_caixa, nullptr, *this, m_evento);
        // Lowered before the throw below, so a box that fails as it closes doesn't leave the depth
        // one too high.
        --m_abertas;
        if (m_falha)
            throw std::runtime_error("a caixa falhou");
        return Button::Ok;
    }
    // Reports may use message boxes alone, so this and the other overrides below fail the test
    // when called.
    bool input(const QString &, const QString &, QString *) override
    {
        ADD_FAILURE() << "an input box";
        return false;
    }
    QString openFile(const platform::ui::FileRequest &) override
    {
        ADD_FAILURE() << "a file dialog";
        return {};
    }
    QString saveFile(const platform::ui::FileRequest &) override
    {
        ADD_FAILURE() << "a file dialog";
        return {};
    }
    int showModal(QWidget &) override
    {
        ADD_FAILURE() << "a modal form";
        return 0;
    }

    QStringList textos;
    // The deepest nesting reached, kept after the boxes have closed.
    int maisFundo = 0;

private:
    // The receiver named in the deliveries of the box's loop.
    QObject m_caixa;
    std::function<bool()> m_evento;
    bool m_falha;
    int m_abertas = 0;
};

// The window behind the box: each tick of its timer raises, as a screen's periodic refresh
// does when its connection is lost.
class JanelaQueFalha : public QObject
{
protected:
    void timerEvent(QTimerEvent *) override
    {
        throw std::runtime_error("Unable to complete network request to host \"servidor\".");
    }
};

// A box that raises (its own events and its closing) and an exception that keeps coming while
// a box with no context is shown: the reports nest three deep and no further, whether the
// handler object is there or gone (an event while the application object is destroyed), and
// nothing escapes the delivery.
TEST(AppExceptionEventos, ReportsWithNoContextNestAtMostThreeDeepWithOrWithoutTheHandler)
{
    JanelaQueFalha janela;
    const QString conexao
        = QStringLiteral("FALHA DE CONEXÃO. TENTE NOVAMENTE!!Unable to complete network request to host \"servidor\".");
    const QString primeira = QStringLiteral("O seguinte erro ocorreu...\rErro:x");
    const QString desenho = QStringLiteral("O seguinte erro ocorreu...\rErro:Falha ao desenhar a caixa");
    struct Caso
    {
        const char *nome;
        bool semTratador;
        bool caixaFalha;
        QStringList textos;
    };
    // The texts list the boxes from the outermost in. For a box that raises, the first reports
    // "x", the next two report the drawing failure of the box outside them, and the third's own
    // failure opens no more. The "a caixa falhou" thrown on closing shows up in none of them.
    const Caso casos[] = {
        {"a box that raises, handler present", false, true, {primeira, desenho, desenho}},
        {"a box that raises, handler gone", true, true, {primeira, desenho, desenho}},
        {"an exception while the box is shown, handler present", false, false, {conexao, conexao, conexao}},
        {"an exception while the box is shown, handler gone", true, false, {conexao, conexao, conexao}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        std::function<bool()> doLaco;
        if (c.caixaFalha)
            doLaco = []() -> bool { throw data::Exception(QStringLiteral("Falha ao desenhar a caixa")); };
        else
            doLaco = [&] {
                // Made by hand and handed straight to event(), which calls timerEvent. No real
                // timer runs, so the exception passes through the protected delivery alone and not
                // through Qt's loop.
                QTimerEvent tique(1);
                return janela.event(&tique);
            };
        // A new box for each case, so texts and depth start from zero.
        CaixaComLaco caixa(doLaco, c.caixaFalha);
        // Makes sure a handler exists, as an earlier case may have deleted it.
        AtivaTratamentoExcecao();
        if (c.semTratador)
            delete TfrmAppException::instancia();
        // Deleting the handler must also clear instancia(); a pointer left behind would be used by
        // the next report.
        ASSERT_EQ(TfrmAppException::instancia() == nullptr, c.semTratador);
        QObject alvo;
        bool tratado = true;
        // The first exception is "x" when the box raises, otherwise the window's timer failure,
        // which then repeats from inside each box.
        EXPECT_NO_THROW(tratado = data::entregaProtegida(&alvo, nullptr, caixa, [&]() -> bool {
                            if (c.caixaFalha)
                                throw data::Exception(QStringLiteral("x"));
                            return doLaco();
                        }));
        EXPECT_FALSE(tratado);
        // The box would go on delivering events until 20 were open, so a depth of 3 is the bound
        // of the reports and not its own.
        EXPECT_EQ(caixa.maisFundo, 3);
        EXPECT_EQ(caixa.textos, c.textos);
    }
    // The last case leaves the process without a handler; this puts one back for the tests that
    // follow.
    AtivaTratamentoExcecao();
}

} // namespace
