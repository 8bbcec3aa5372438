/*
 * Exercises the exchange in which this module asks a main application whether it may open. The
 * first tests check the fixed byte layout of the request and reply blocks; the later ones run the
 * whole hand-off over a local socket. There the fixture sets environment variables, principal()
 * starts a server that decodes the request and echoes its proof, and TLiberacaoModulo judges the
 * reply, fills the session in ctx and shows its boxes through ScriptedUi. The server, the scripted
 * answers and any changed variable must be in place before MODULO_LIBERADO is called.
 */
#include "data/Contexto.h"
#include "session/CampoModulo.h"
#include "session/EvCriptografa.h"
#include "session/LiberacaoModulo.h"
#include "session/RequisicaoModulo.h"
#include "session/RespostaModulo.h"
#include "platform/handoff/RuntimeFolder.h"
#include "platform/handoff/Server.h"

#include "ScriptedUi.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// Both ends use this key: SetUp gives it to the module through the environment, while the server's
// handler uses the constant directly. Changing only the variable therefore makes the two ends
// disagree.
const QString kChave = QStringLiteral("a#7Q");
const QString kToken = QStringLiteral("ABCDEFGHIJ12345678");

// Hex field by hand: length byte then the characters, as the peer writes it.
void campo(QByteArray &b, int offset, const QString &hex)
{
    // The length counts hexadecimal digits, twice the characters of the plain text, and has to fit
    // in one byte. The block must already reach past the field, and whatever follows the digits is
    // left as it was.
    b[offset] = char(hex.size());
    for (int i = 0; i < hex.size(); ++i)
        b[offset + 1 + i] = hex[i].toLatin1();
}

TEST(HandoffBlocks, RequestIs303BytesWithThreeScrambledFields)
{
    TEvCriptografa crip(kChave);
    TRequisicaoModulo req;
    req.janela = QStringLiteral("4242");
    req.prova = kToken + QStringLiteral("4242");
    req.modulo = QStringLiteral("0");
    const QByteArray b = req.bytes(crip);
    // Three fields of one length byte plus 100 digits make 303, which puts them at offsets 0, 101
    // and 202.
    ASSERT_EQ(b.size(), 303);
    const struct
    {
        int offset;
        QString plain;
    } fields[] = {{0, req.janela}, {101, req.prova}, {202, req.modulo}};
    for (const auto &f : fields) {
        // "4242" becomes 8 digits, so its length byte is 8; the proof has 18 + 4 characters and
        // takes 44. Bytes after the digits are not compared.
        const QString hex = crip.TextToCriptoHex(f.plain);
        EXPECT_EQ(quint8(b[f.offset]), hex.size());
        EXPECT_EQ(QString::fromLatin1(b.mid(f.offset + 1, hex.size())), hex);
    }
    const auto lido = TRequisicaoModulo::le(b, crip);
    ASSERT_TRUE(lido);
    EXPECT_EQ(lido->prova, req.prova);
    // A text longer than the field is cut to the capacity (100 hex digits).
    req.prova = QString(80, QLatin1Char('x'));
    // 80 characters would need 160 digits, so only 50 of them fit in the field.
    EXPECT_EQ(quint8(req.bytes(crip)[101]), 100);
}

TEST(HandoffBlocks, ReplyIsReadFieldByFieldAtItsOffsets)
{
    // The block is built by hand rather than with TRespostaModulo::bytes, so that a wrong offset
    // shared by the writer and the reader cannot cancel itself out.
    TEvCriptografa crip(kChave);
    QByteArray b(1003, '\x7f'); // undefined bytes after each text
    const struct
    {
        // Each offset is a length byte. A field takes its capacity plus one: the first holds 120
        // digits, so the next starts at 121. The texts at 121 and 758 are filled in but not
        // compared afterwards, and bytes 444 to 645 keep the filler.
        int offset;
        QString plain;
    } fields[] = {
        {0, QStringLiteral("joao.silva")}, {121, QStringLiteral("ignorado")},    {222, QStringLiteral("João da Silva")},
        {343, QStringLiteral("0042")},     {646, kToken + QStringLiteral("99")}, {747, QStringLiteral("T")},
        {758, QStringLiteral("X")},        {859, QStringLiteral("T")},           {890, QStringLiteral("3")},
        {902, QStringLiteral("17")}};
    for (const auto &f : fields)
        campo(b, f.offset, crip.TextToCriptoHex(f.plain));
    const auto r = TRespostaModulo::le(b, crip);
    // ASSERT, because the lines below dereference the optional result.
    ASSERT_TRUE(r);
    EXPECT_EQ(r->login, QStringLiteral("joao.silva"));
    EXPECT_EQ(r->usuario, QStringLiteral("João da Silva"));
    EXPECT_EQ(r->codUsuario, QStringLiteral("0042"));
    EXPECT_EQ(r->prova, kToken + QStringLiteral("99"));
    EXPECT_EQ(r->logado, QStringLiteral("T"));
    EXPECT_EQ(r->permissao, QStringLiteral("T"));
    EXPECT_EQ(r->db, QStringLiteral("3"));
    EXPECT_EQ(r->pkSenha, QStringLiteral("17"));

    // What the peer side writes reads back the same.
    const auto again = TRespostaModulo::le(r->bytes(crip), crip);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->usuario, r->usuario);
    EXPECT_EQ(again->pkSenha, r->pkSenha);

    // A longer block is fine; one byte short is refused.
    EXPECT_TRUE(TRespostaModulo::le(b + QByteArray(50, 'z'), crip));
    // The last text needs only 4 digits and would still fit in 1002 bytes. The refusal therefore
    // depends on the size of the whole block, not on how much of it is used.
    EXPECT_FALSE(TRespostaModulo::le(b.left(1002), crip));
    EXPECT_FALSE(TRespostaModulo::le(QByteArray(), crip));
}

TEST(HandoffBlocks, LengthBytePastItsFieldIsRefused)
{
    TEvCriptografa crip(kChave);
    TRespostaModulo ok;
    ok.prova = kToken;
    // An otherwise valid block, copied afresh for each field so that one altered length byte is
    // the sole difference.
    const QByteArray good = ok.bytes(crip);
    // Offset and capacity of every field the module reads.
    const std::pair<int, int> lidos[]
        = {{0, 120}, {222, 120}, {343, 100}, {646, 100}, {747, 10}, {859, 30}, {890, 11}, {902, 100}};
    for (auto [offset, capacity] : lidos) {
        QByteArray b = good;
        // A length equal to the capacity is the largest accepted, even though the bytes it now
        // covers were not written as digits of that text. One more is refused: at offset 747, 10
        // passes and 11 does not.
        b[offset] = char(capacity);
        EXPECT_TRUE(TRespostaModulo::le(b, crip)) << offset;
        b[offset] = char(capacity + 1);
        EXPECT_FALSE(TRespostaModulo::le(b, crip)) << offset;
        // Where char is signed this byte holds -1, so the length has to be read as unsigned for
        // the limit to catch it.
        b[offset] = char(255);
        EXPECT_FALSE(TRespostaModulo::le(b, crip)) << offset;
    }
    // The last field ends exactly at the block's end: a full length reads its 100 bytes only.
    QByteArray last = good;
    // Length byte at 902 plus 100 digits ends at 1003, the size of the block. With one byte less
    // the field no longer fits, and CampoModulo::le refuses it by itself, without the check of the
    // whole block.
    last[902] = char(100);
    EXPECT_TRUE(session::CampoModulo::le(last, 902, 100));
    EXPECT_FALSE(session::CampoModulo::le(last.left(1002), 902, 100));
}

TEST(HandoffBlocks, ModuleNumberOfThisModuleIsZero)
{
    // A full path, an uppercase name with an extension and an unrelated name all give "0", so the
    // result does not hang on how the program was started.
    EXPECT_EQ(TLiberacaoModulo::NUMERO_MODULO(QStringLiteral("/opt/x/merax")), QStringLiteral("0"));
    EXPECT_EQ(TLiberacaoModulo::NUMERO_MODULO(QStringLiteral("MERAX.EXE")), QStringLiteral("0"));
    EXPECT_EQ(TLiberacaoModulo::NUMERO_MODULO(QStringLiteral("outro")), QStringLiteral("0"));
}

// A main application answering on a private runtime folder of the test's own.
class HandoffRun : public ::testing::Test
{
protected:
    // Runs before each test of the fixture. The variables must be set before a server is built,
    // because the socket path is worked out from the runtime folder at that moment.
    void SetUp() override
    {
        // The folder must be closed to other users before it is used: the hand-off refuses one
        // with mode 755, as a later test shows.
        ASSERT_TRUE(dir.isValid());
        ::chmod(QFile::encodeName(dir.path()).constData(), 0700);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir.path()));
        qputenv("MERAX_HANDOFF_KEY", kChave.toLatin1());
        qputenv("MERAX_HANDOFF_TOKEN", kToken.toLatin1());
        qputenv("MERAX_HANDOFF_TIMEOUT_MS", "2000");
        // The main application answering here is this test program itself.
        qputenv("MERAX_PROGRAMA_PRINCIPAL", QFile::encodeName(QCoreApplication::applicationFilePath()));
    }
    // The environment belongs to the whole process, so the variables are removed here to keep them
    // from reaching tests that run later. They are unset, not put back to earlier values.
    void TearDown() override
    {
        qunsetenv("XDG_RUNTIME_DIR");
        qunsetenv("MERAX_HANDOFF_KEY");
        qunsetenv("MERAX_HANDOFF_TOKEN");
        qunsetenv("MERAX_HANDOFF_TIMEOUT_MS");
        qunsetenv("MERAX_PROGRAMA_PRINCIPAL");
    }

    // A reply echoing the request, for user 17 of database 3, changed by `ajusta`.
    using Ajuste = std::function<QList<QByteArray>(TRespostaModulo &, const TEvCriptografa &)>;
    // `ajusta` may change the reply and returns the blocks to send: an empty list sends nothing,
    // several are sent in order. It is copied into the handler, so a temporary lambda can be
    // passed. The caller has to hold the returned pointer for as long as the module is to find a
    // main application.
    std::unique_ptr<platform::handoff::Server> principal(Ajuste ajusta,
                                                         const QString &classe = TLiberacaoModulo::kClassePrincipal)
    {
        return std::make_unique<platform::handoff::Server>(platform::handoff::socketPath(classe),
                                                           [ajusta](const QByteArray &pedido) {
                                                               // Built from the constant and not from the
                                                               // environment, so the server keeps its key when a
                                                               // test gives the module another one.
                                                               TEvCriptografa crip(kChave);
                                                               const auto req = TRequisicaoModulo::le(pedido, crip);
                                                               TRespostaModulo r;
                                                               r.login = QStringLiteral("joao");
                                                               r.usuario = QStringLiteral("João");
                                                               r.codUsuario = QStringLiteral("0042");
                                                               // The echo ties the reply to the request: the module
                                                               // compares this proof with the one it sent. A
                                                               // request that cannot be read is answered with an
                                                               // empty proof.
                                                               r.prova = req ? req->prova : QString();
                                                               r.logado = QStringLiteral("T");
                                                               r.permissao = QStringLiteral("T");
                                                               r.db = QStringLiteral("3");
                                                               r.pkSenha = QStringLiteral("17");
                                                               return ajusta(r, crip);
                                                           });
    }

    // GoogleTest builds a new fixture for each test, so each gets its own folder, deleted along
    // with the fixture.
    QTemporaryDir dir;
    TContexto ctx; // the session the hand-off fills, and the interaction of its boxes
};

// The plain answer, one complete block with the reply as it stands. The other adjustments change a
// value first and then end with this call.
QList<QByteArray> uma(TRespostaModulo &r, const TEvCriptografa &c) { return {r.bytes(c)}; }

// Each row gives the server's behaviour, the boxes expected in order, and the verdict. A refusal
// ends with the permission box; the box before it, where there is one, tells whether the exchange
// itself failed or nobody was logged in.
TEST_F(HandoffRun, EveryRowOfTheFailureTable)
{
    // The boxes separate their lines with a carriage return, so the expected texts must carry '\r'
    // and not '\n'.
    const QString principalMsg
        = QStringLiteral("Este Módulo só poderá ser aberto pelo Módulo Principal!!!\rOperação Cancelada!!!");
    const QString login = QStringLiteral("Entre com o Usuário e Senha no Módulo Principal!!!\rOperação Cancelada!!!");
    const QString permissao = QStringLiteral("Usuário não tem permissão para abrir o Módulo!!!");
    struct Case
    {
        const char *nome;
        bool escuta; // a main application is there
        Ajuste ajusta;
        // Serves twice: its size sets how many answers are scripted, and its texts are compared
        // with the boxes shown.
        QStringList mensagens;
        bool liberado;
    };
    const std::vector<Case> cases = {
        {"aceito", true, uma, {}, true},
        {"sem aplicação principal", false, uma, {principalMsg, permissao}, false},
        {"eco errado",
         true,
         [](TRespostaModulo &r, const TEvCriptografa &c) {
             // One character more than the module sent is enough to break the echo. The reply then
             // counts as no valid main application, although its flags still say "T".
             r.prova += QLatin1Char('0');
             return uma(r, c);
         },
         {principalMsg, permissao},
         false},
        {"não logado",
         true,
         [](TRespostaModulo &r, const TEvCriptografa &c) {
             r.logado = QStringLiteral("F");
             return uma(r, c);
         },
         {login, permissao},
         false},
        // Only "F" says nobody is logged in; any other value is a logged-in user.
        {"logado vazio",
         true,
         [](TRespostaModulo &r, const TEvCriptografa &c) {
             r.logado.clear();
             return uma(r, c);
         },
         {},
         true},
        {"logado com outro valor",
         true,
         [](TRespostaModulo &r, const TEvCriptografa &c) {
             r.logado = QStringLiteral("S");
             return uma(r, c);
         },
         {},
         true},
        {"logado f minúsculo",
         true,
         [](TRespostaModulo &r, const TEvCriptografa &c) {
             r.logado = QStringLiteral("f");
             return uma(r, c);
         },
         {},
         true},
        {"sem resposta",
         true,
         [](TRespostaModulo &, const TEvCriptografa &) { return QList<QByteArray>{}; },
         {permissao},
         false},
        {"sem permissão",
         true,
         [](TRespostaModulo &r, const TEvCriptografa &c) {
             // The user is logged in and the echo is right, so the permission box stands alone.
             r.permissao = QStringLiteral("F");
             return uma(r, c);
         },
         {permissao},
         false},
        {"resposta curta",
         true,
         [](TRespostaModulo &r, const TEvCriptografa &c) { return QList<QByteArray>{r.bytes(c).left(1002)}; },
         {principalMsg, permissao},
         false},
        {"tamanho além do campo",
         true,
         [](TRespostaModulo &r, const TEvCriptografa &c) {
             QByteArray b = r.bytes(c);
             // Offset 902 holds the length of a field with room for 100 digits. Claiming 200 makes
             // the whole block unreadable, hence the same boxes as for a short reply.
             b[902] = char(200);
             return QList<QByteArray>{b};
         },
         {principalMsg, permissao},
         false},
        // The first complete reply decides; the others are refused unread.
        {"a primeira resposta completa decide",
         true,
         [](TRespostaModulo &r, const TEvCriptografa &c) {
             TRespostaModulo ruim = r;
             ruim.logado = QStringLiteral("F");
             // The 20-byte piece is incomplete and does not decide. The second block is complete
             // and says "F", which gives the login box; the third would have been accepted, so
             // reading on to it would turn the verdict around.
             return QList<QByteArray>{r.bytes(c).left(20), ruim.bytes(c), r.bytes(c)};
         },
         {login, permissao},
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.nome);
        // ctx is shared by all the rows, so values left by an accepted reply must go before the
        // next one starts.
        ctx.sessao().LimpaSessao();
        // A null server leaves nobody listening on the socket. Otherwise the server lasts until
        // the end of this pass, and the next row starts its own on the same path.
        auto server = c.escuta ? principal(c.ajusta) : nullptr;
        ScriptedUi ui(ctx);
        for (int i = 0; i < c.mensagens.size(); ++i)
            ui.answerMessage(platform::ui::Button::Ok);
        TLiberacaoModulo frm(ctx);
        EXPECT_EQ(frm.MODULO_LIBERADO(), c.liberado);
        QStringList vistas;
        for (const auto &call : ui.calls()) {
            vistas << call.text;
            EXPECT_EQ(call.title, QStringLiteral("Atenção"));
            EXPECT_EQ(call.messageKind, platform::ui::MessageKind::Warning);
        }
        // Comparing the whole lists catches a missing box, an extra one and a wrong order alike.
        EXPECT_EQ(vistas, c.mensagens);
    }
}

TEST_F(HandoffRun, AcceptedReplyFillsTheSessionValues)
{
    // The server must stay in a variable: a discarded pointer would destroy it before the module
    // calls.
    auto server = principal(uma);
    ScriptedUi ui(ctx);
    TLiberacaoModulo frm(ctx);
    ASSERT_TRUE(frm.MODULO_LIBERADO());
    // These values come from the reply set up in principal(), decoded by the module, so they also
    // check that each field lands in its own session value.
    EXPECT_EQ(ctx.sessao().vZOLV_Login, QStringLiteral("joao"));
    EXPECT_EQ(ctx.sessao().vZOLV_Usuario, QStringLiteral("João"));
    EXPECT_EQ(ctx.sessao().vZOLV_CodUsuario, QStringLiteral("0042"));
    EXPECT_EQ(ctx.sessao().vZOLV_DB, QStringLiteral("3"));
    EXPECT_EQ(ctx.sessao().vZOLV_Pk_Senha, QStringLiteral("17"));
    EXPECT_TRUE(ctx.sessao().vModuloLiberado && ctx.sessao().vRespostaRecebida && ctx.sessao().vPermissaoModulo);
    // The exchange gives no value for this one, so it must still be empty after an accepted reply.
    EXPECT_TRUE(ctx.sessao().vCodEmpresa.isEmpty());
}

// A first parameter naming the suite's other main application hands off to that
// application's window; any other first parameter to the usual one.
TEST_F(HandoffRun, FirstParameterNamingAnotherMainApplicationSelectsItsWindowClass)
{
    // The list starts with the program's own name, so the parameter that counts is the second
    // entry. Its case does not matter, and entries after it are ignored.
    EXPECT_EQ(TLiberacaoModulo::ClassePrincipal({u"merax"_s, u"ok"_s}), QStringLiteral("TFrmPrincipalZOLV8"));
    EXPECT_EQ(TLiberacaoModulo::ClassePrincipal({u"merax"_s}), QStringLiteral("TFrmPrincipalZOLV8"));
    EXPECT_EQ(TLiberacaoModulo::ClassePrincipal({u"merax"_s, u"ZOLVWEB"_s}), QStringLiteral("TFrmPrincipalZOLVWeb"));
    EXPECT_EQ(TLiberacaoModulo::ClassePrincipal({u"merax"_s, u"zolvweb"_s, u"x"_s}),
              QStringLiteral("TFrmPrincipalZOLVWeb"));

    // Listens only under the other class and lives through both halves, so the second half fails
    // because of the class chosen and not because the server is gone.
    const auto outro = principal(uma, QStringLiteral("TFrmPrincipalZOLVWeb"));
    {
        ScriptedUi ui(ctx);
        TLiberacaoModulo kwd(ctx);
        // The parameters choose the socket, so they must be given before MODULO_LIBERADO.
        kwd.setParametros({u"merax"_s, u"ZOLVWEB"_s});
        EXPECT_TRUE(kwd.MODULO_LIBERADO());
        EXPECT_TRUE(ui.calls().isEmpty());
        EXPECT_EQ(ctx.sessao().vZOLV_Usuario, QStringLiteral("João"));
    }
    // Started with "ok", the module looks for the usual main application, which is not there.
    ScriptedUi ui(ctx);
    // Two answers, one for the box about the main application and one for the permission box. The
    // session still holds the values from the first half, so only the verdict and the boxes are
    // checked here.
    ui.answerMessage(platform::ui::Button::Ok).answerMessage(platform::ui::Button::Ok);
    TLiberacaoModulo kwd(ctx);
    kwd.setParametros({u"merax"_s, u"ok"_s});
    EXPECT_FALSE(kwd.MODULO_LIBERADO());
    ASSERT_EQ(ui.calls().size(), 2);
    EXPECT_EQ(ui.calls()[0].text,
              QStringLiteral("Este Módulo só poderá ser aberto pelo Módulo Principal!!!\rOperação Cancelada!!!"));
    EXPECT_EQ(ui.calls()[1].text, QStringLiteral("Usuário não tem permissão para abrir o Módulo!!!"));
}

TEST_F(HandoffRun, WithoutKeyUnderAnotherKeyOrInAnOpenFolderTheHandOffFails)
{
    // A working server is listening, so the failures with a missing key or token come from the
    // module's own settings.
    auto server = principal(uma);
    // A missing key or token (no installation file here either) is named with where it is given.
    const QString chaveFalta = QStringLiteral("Chave da comunicação com o Módulo Principal não configurada: informe "
                                              "ChaveModulo na seção INSTALACAO de merax-instalacao.ini, ou a variável "
                                              "de ambiente MERAX_HANDOFF_KEY.");
    const QString tokenFalta = QStringLiteral("Token da comunicação com o Módulo Principal não configurado: informe "
                                              "TokenModulo na seção INSTALACAO de merax-instalacao.ini, ou a variável "
                                              "de ambiente MERAX_HANDOFF_TOKEN.");
    const struct
    {
        bool semChave, semToken;
        // With both settings absent the two causes are joined by '\r', the key's first.
        QString causa;
    } faltas[] = {{true, false, chaveFalta}, {false, true, tokenFalta}, {true, true, chaveFalta + u'\r' + tokenFalta}};
    for (const auto &f : faltas) {
        if (f.semChave)
            qunsetenv("MERAX_HANDOFF_KEY");
        if (f.semToken)
            qunsetenv("MERAX_HANDOFF_TOKEN");
        ScriptedUi ui(ctx);
        // One answer is enough: a hand-off that cannot start for lack of a setting shows a single
        // box with its cause, without the permission box that follows when no main application is
        // found.
        ui.answerMessage(platform::ui::Button::Ok);
        TLiberacaoModulo frm(ctx);
        EXPECT_FALSE(frm.MODULO_LIBERADO());
        ASSERT_EQ(ui.calls().size(), 1);
        EXPECT_EQ(ui.calls()[0].text,
                  QStringLiteral("Este Módulo só poderá ser aberto pelo Módulo Principal!!!\rOperação Cancelada!!!"
                                 "\r\rCausa: ")
                      + f.causa);
        // Both are put back on every pass, because a row removes only what it needs and expects
        // the other to be present.
        qputenv("MERAX_HANDOFF_KEY", kChave.toLatin1());
        qputenv("MERAX_HANDOFF_TOKEN", kToken.toLatin1());
    }
    {
        // A different key: the main application reads the request as other text, and the
        // reply's flags read back as no "T": the permission is refused.
        qputenv("MERAX_HANDOFF_KEY", "zzzz");
        ScriptedUi ui(ctx);
        ui.answerMessage(platform::ui::Button::Ok);
        TLiberacaoModulo frm(ctx);
        EXPECT_FALSE(frm.MODULO_LIBERADO());
        ASSERT_EQ(ui.calls().size(), 1);
        // The box about the main application does not appear here, so the different key shows up
        // to the user as a plain lack of permission.
        EXPECT_EQ(ui.calls()[0].text, QStringLiteral("Usuário não tem permissão para abrir o Módulo!!!"));
        EXPECT_FALSE(ctx.sessao().vPermissaoModulo);
        qputenv("MERAX_HANDOFF_KEY", kChave.toLatin1());
    }
    {
        // Neither the runtime folder nor the own folder is private: no socket is trusted.
        QTemporaryDir outra;
        // mkdir's mode is reduced by the process umask, so chmod sets it again to get exactly 755,
        // the mode quoted in the expected message.
        const QByteArray aberta = QFile::encodeName(outra.path());
        ::chmod(aberta.constData(), 0755);
        ::mkdir(QByteArray(aberta + "/merax-" + QByteArray::number(::geteuid())).constData(), 0755);
        ::chmod(QByteArray(aberta + "/merax-" + QByteArray::number(::geteuid())).constData(), 0755);
        // Both places where the socket folder can be looked for now lead to the open one.
        // XDG_RUNTIME_DIR needs no restoring, as this is the last block and TearDown removes it.
        qputenv("XDG_RUNTIME_DIR", aberta);
        // qgetenv gives a null array for an unset variable and an empty one for a variable set to
        // nothing. The isNull test below relies on this to leave TMPDIR as it was found.
        const QByteArray tmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", aberta);
        ScriptedUi ui(ctx);
        ui.answerMessage(platform::ui::Button::Ok);
        TLiberacaoModulo frm(ctx);
        EXPECT_FALSE(frm.MODULO_LIBERADO());
        ASSERT_EQ(ui.calls().size(), 1);
        // The real cause reaches the box.
        EXPECT_EQ(ui.calls()[0].text,
                  QStringLiteral("Este Módulo só poderá ser aberto pelo Módulo Principal!!!\rOperação Cancelada!!!"
                                 "\r\rCausa: %1/merax-%2 está aberta a outros usuários (modo 755)")
                      .arg(outra.path())
                      .arg(::geteuid()));
        if (tmp.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", tmp);
    }
}

// Uses no fixture: there is no server, key or runtime folder, so a true result without boxes shows
// that no exchange was needed.
TEST(HandoffDeveloper, DeveloperModeLogsInAsMasterWithoutExchange)
{
    TContexto ctx;
    // Must be set before the call, as it is what makes the module fill in the fixed user and skip
    // the hand-off.
    ctx.sessao().vModoDesenvolvedor = true;
    ScriptedUi ui(ctx);
    TLiberacaoModulo frm(ctx);
    EXPECT_TRUE(frm.MODULO_LIBERADO());
    EXPECT_EQ(ctx.sessao().vZOLV_Login, QStringLiteral("MASTER"));
    EXPECT_EQ(ctx.sessao().vZOLV_Usuario, QStringLiteral("MASTER"));
    EXPECT_EQ(ctx.sessao().vZOLV_Pk_Senha, QStringLiteral("-1"));
    EXPECT_TRUE(ctx.sessao().vZOLV_CodUsuario.isEmpty());
    EXPECT_TRUE(ui.calls().isEmpty());
}

} // namespace

// A peer that floods the call with replies: the first complete one decides, the rest are
// refused unread, and the failed hand-off shows its boxes once.
TEST_F(HandoffRun, AFloodOfRepliesIsReadOnceAndShowsOneFailure)
{
    const QString principalMsg
        = QStringLiteral("Este Módulo só poderá ser aberto pelo Módulo Principal!!!\rOperação Cancelada!!!");
    const QString permissao = QStringLiteral("Usuário não tem permissão para abrir o Módulo!!!");
    // With the right echo the first reply is accepted, and reading any later one would show the
    // login box. With the wrong echo the first is refused, and reading on could repeat the boxes.
    for (const bool ecoCerto : {true, false}) {
        SCOPED_TRACE(ecoCerto);
        ctx.sessao().LimpaSessao();
        auto server = principal([ecoCerto](TRespostaModulo &r, const TEvCriptografa &c) {
            if (!ecoCerto)
                r.prova += QLatin1Char('0');
            QList<QByteArray> inundacao;
            inundacao << r.bytes(c);
            // Changed only after the first block was built, so that one still says "T" and the
            // 3000 after it say "F".
            r.logado = QStringLiteral("F");
            for (int i = 0; i < 3000; ++i)
                inundacao << r.bytes(c);
            return inundacao;
        });
        ScriptedUi ui(ctx);
        if (!ecoCerto)
            ui.answerMessage(platform::ui::Button::Ok).answerMessage(platform::ui::Button::Ok);
        TLiberacaoModulo frm(ctx);
        EXPECT_EQ(frm.MODULO_LIBERADO(), ecoCerto);
        QStringList vistas;
        for (const auto &call : ui.calls())
            vistas << call.text;
        // The exact list proves that a failure shows its two boxes once and that an accepted reply
        // shows none.
        EXPECT_EQ(vistas, ecoCerto ? QStringList() : QStringList({principalMsg, permissao}));
    }
}

// A peer of our own user that is not the configured main application gets nothing, and
// the box says why.
TEST_F(HandoffRun, APeerThatIsNotTheConfiguredProgramIsRefused)
{
    auto server = principal(uma);
    // The server runs inside this test program, so naming any other program makes the peer's
    // identity differ from the configured one.
    qputenv("MERAX_PROGRAMA_PRINCIPAL", "/bin/sh");
    ScriptedUi ui(ctx);
    ui.answerMessage(platform::ui::Button::Ok).answerMessage(platform::ui::Button::Ok);
    TLiberacaoModulo frm(ctx);
    EXPECT_FALSE(frm.MODULO_LIBERADO());
    ASSERT_EQ(ui.calls().size(), 2);
    // Start and middle are checked separately, which leaves the words between "Causa: " and the
    // refusal free to vary.
    EXPECT_TRUE(ui.calls()[0].text.startsWith(
        QStringLiteral("Este Módulo só poderá ser aberto pelo Módulo Principal!!!\rOperação Cancelada!!!\r\rCausa: ")))
        << ui.calls()[0].text.toStdString();
    EXPECT_TRUE(
        ui.calls()[0].text.contains(QStringLiteral("não é o programa do Módulo Principal configurado (/bin/sh)")))
        << ui.calls()[0].text.toStdString();
    EXPECT_EQ(ui.calls()[1].text, QStringLiteral("Usuário não tem permissão para abrir o Módulo!!!"));
    // The peer is checked before the request is handed over: the server has served nothing, and
    // the session has received no login.
    EXPECT_EQ(server->requestsServed(), 0);
    EXPECT_TRUE(ctx.sessao().vZOLV_Login.isEmpty());

    // Not configured at all: no peer is answered either.
    qunsetenv("MERAX_PROGRAMA_PRINCIPAL");
    // A second script on the same ctx takes over the boxes from here on, so its list of calls
    // starts empty and counts only this run.
    ScriptedUi semAjuste(ctx);
    // A program that is not configured stops the hand-off before any peer is considered, so there
    // is one box, as with a missing key, and not the two of a refused peer.
    semAjuste.answerMessage(platform::ui::Button::Ok);
    TLiberacaoModulo outro(ctx);
    EXPECT_FALSE(outro.MODULO_LIBERADO());
    ASSERT_EQ(semAjuste.calls().size(), 1);
    EXPECT_TRUE(semAjuste.calls()[0].text.endsWith(
        QStringLiteral("Causa: O programa do Módulo Principal não está configurado: informe ProgramaPrincipal na "
                       "seção INSTALACAO de merax-instalacao.ini, ou a variável de ambiente "
                       "MERAX_PROGRAMA_PRINCIPAL.")))
        << semAjuste.calls()[0].text.toStdString();
}
