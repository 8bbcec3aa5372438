/*
 * Checks what a logged-in user may see or do: entities, entity groups, consolidation, budget
 * units, single actions and inserting groups. The fixture seeds users and their PERMISSAO rows,
 * entra puts one of them into the context's session, and the permission classes then answer from
 * that session and the test's connection. Two keys identify a user and they are not
 * interchangeable: entity and group checks follow the user code, stored encrypted, while the
 * budget-unit check follows the SENHA primary key. Some logins, and developer mode, bypass the
 * rows, and the cases pin down which check each of them bypasses.
 */
#include "session/EvCriptografa.h"
#include "data/Contexto.h"
#include "data/Exception.h"
#include "session/LiberacaoModulo.h"
#include "session/PermissaoEntidades.h"
#include "session/PermissaoUser.h"
#include "session/PermissaoUsuarioUtils.h"
#include "platform/db/Query.h"

#include "ScriptedUi.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

namespace {

const char kChaveUsuarios[] = "!@#$";

// Entities 1, 2, 3; group 10 = {1, 2}, 20 = {3}, 30 = {1, 3}; five budget units.
// User "0042" (SENHA 17) may see entities 1 and 2, and holds rows whose OPCAO is an
// action name; user "0099" (SENHA 18) may see all three; user "0007" has no rows.
class Permissao : public ::testing::Test
{
protected:
    // Runs before every test, on a database of that test's own. The users' rows must follow the
    // connection, because usuario and the permissao lambda insert through conn.
    void SetUp() override
    {
        // The same key encrypts the seeded codes below. If the two differed, the stored codes
        // would no longer match the code held in the session and the users would appear to have no
        // rows.
        qputenv("MERAX_CRIPTO_KEY", kChaveUsuarios);
        conn = db.connect();
        db.runSql(QStringLiteral("INSERT INTO CADCLI (PK_CADCLI, EMPRESA) VALUES (1, 1);"
                                 "INSERT INTO TABEMPRESA (PK_TABEMPRESA, EMPRESA, NOME) VALUES (1, 1, 'Prefeitura');"
                                 "INSERT INTO TABEMPRESA (PK_TABEMPRESA, EMPRESA, NOME) VALUES (2, 2, 'Câmara');"
                                 "INSERT INTO TABEMPRESA (PK_TABEMPRESA, EMPRESA, NOME) VALUES (3, 3, 'Fundo');"
                                 "INSERT INTO TABEMPGRUPO (PK_TABEMPGRUPO, GRUPO) VALUES (1, 10);"
                                 "INSERT INTO TABEMPGRUPO (PK_TABEMPGRUPO, GRUPO) VALUES (2, 20);"
                                 "INSERT INTO TABEMPGRUPO (PK_TABEMPGRUPO, GRUPO) VALUES (3, 30);"
                                 "INSERT INTO TABEMPREL (PK_TABEMPREL, GRUPO, EMPRESA) VALUES (1, 10, 1);"
                                 "INSERT INTO TABEMPREL (PK_TABEMPREL, GRUPO, EMPRESA) VALUES (2, 10, 2);"
                                 "INSERT INTO TABEMPREL (PK_TABEMPREL, GRUPO, EMPRESA) VALUES (3, 20, 3);"
                                 "INSERT INTO TABEMPREL (PK_TABEMPREL, GRUPO, EMPRESA) VALUES (4, 30, 1);"
                                 "INSERT INTO TABEMPREL (PK_TABEMPREL, GRUPO, EMPRESA) VALUES (5, 30, 3);"
                                 "INSERT INTO TABUNIDADE (PK_TABUNIDADE, CODLO) VALUES (1, '01');"
                                 "INSERT INTO TABUNIDADE (PK_TABUNIDADE, CODLO) VALUES (2, '02');"
                                 "INSERT INTO TABUNIDADE (PK_TABUNIDADE, CODLO) VALUES (3, '03');"
                                 "INSERT INTO TABUNIDADE (PK_TABUNIDADE, CODLO) VALUES (4, '04');"
                                 "INSERT INTO TABUNIDADE (PK_TABUNIDADE, CODLO) VALUES (5, '05');"));
        usuario(17, QStringLiteral("0042"));
        usuario(18, QStringLiteral("0099"));
        usuario(19, QStringLiteral("0007"));
        // Counts up across all the calls below and ends having used 1 to 15, so a test that adds
        // PERMISSAO rows of its own must start above that.
        int pk = 1;
        // Each row names its user twice, by encrypted CODIGO and by plain FK_SENHA, because the
        // checks under test do not all look the user up the same way. Keep both in step when
        // adding rows.
        auto permissao = [&](const QString &codigo, int senha, const QString &modulo, const QString &opcao) {
            platform::db::Query q(
                *conn,
                QStringLiteral(
                    "INSERT INTO PERMISSAO (PK_PERMISSAO, MODULO, OPCAO, CODIGO, FK_SENHA) VALUES (:PK, :MODULO, :OPCAO, :CODIGO, :SENHA)"));
            q.setParam(QStringLiteral("PK"), pk++);
            q.setParam(QStringLiteral("MODULO"), modulo);
            q.setParam(QStringLiteral("OPCAO"), opcao);
            q.setParam(QStringLiteral("CODIGO"),
                       TEvCriptografa(QString::fromLatin1(kChaveUsuarios)).TextToCriptoBin(codigo));
            q.setParam(QStringLiteral("SENHA"), senha);
            q.exec();
        };
        const QString ent = QStringLiteral("CONTAS_ENT");
        permissao(QStringLiteral("0042"), 17, ent, QStringLiteral("1"));
        permissao(QStringLiteral("0042"), 17, ent, QStringLiteral("2"));
        // Action names in OPCAO, in the entity family too: never converted to numbers.
        permissao(QStringLiteral("0042"), 17, ent, QStringLiteral("actIncluirEmpenho"));
        permissao(QStringLiteral("0042"), 17, QStringLiteral("FRMEMPENHO"), QStringLiteral("actExcluir"));
        // Three of the five units, so this user is restricted. They are inserted out of order on
        // purpose: the filter expected later lists them as 03, 01, 02.
        for (const char *u : {"03", "01", "02"})
            permissao(QStringLiteral("0042"), 17, QStringLiteral("CONTAS_UNI"), QString::fromLatin1(u));
        for (const char *e : {"1", "2", "3"})
            permissao(QStringLiteral("0099"), 18, ent, QString::fromLatin1(e));
        // All five units, which must count as no restriction at all. Adding a unit to TABUNIDADE
        // without a row here would turn this user into a restricted one.
        for (const char *u : {"01", "02", "03", "04", "05"})
            permissao(QStringLiteral("0099"), 18, QStringLiteral("CONTAS_UNI"), QString::fromLatin1(u));
    }
    void TearDown() override
    {
        conn.reset();
        qunsetenv("MERAX_CRIPTO_KEY");
    }

    // Adds a login whose code is encrypted like those in PERMISSAO. The primary key given here is
    // what FK_SENHA and the session's vZOLV_Pk_Senha refer to.
    void usuario(int pk, const QString &codigo)
    {
        platform::db::Query q(*conn, QStringLiteral("INSERT INTO SENHA (PK_SENHA, CODIGO) VALUES (:PK, :CODIGO)"));
        q.setParam(QStringLiteral("PK"), pk);
        q.setParam(QStringLiteral("CODIGO"),
                   TEvCriptografa(QString::fromLatin1(kChaveUsuarios)).TextToCriptoBin(codigo));
        q.exec();
    }
    // Replaces the four identity fields and nothing else, so developer mode or any other session
    // state set earlier in a test stays in force. Login and display name are separate arguments
    // because only the login may grant privileges.
    void entra(const QString &login, const QString &nome, const QString &codigo, const QString &pk)
    {
        TSessao &s = ctx.sessao();
        s.vZOLV_Login = login;
        s.vZOLV_Usuario = nome;
        s.vZOLV_CodUsuario = codigo;
        s.vZOLV_Pk_Senha = pk;
    }

    // The permission filters of the context's user on the test's connection, without an
    // entity filter.
    TPermissaoUsuarioUtils utils() { return TPermissaoUsuarioUtils(ctx, *conn); }
    // Built afresh on each call, so every expectation starts from the user entra last put into the
    // session.
    TPermissaoUser permissoes() { return TPermissaoUser(utils()); }

    // Declared before conn so that it is destroyed after it; TearDown also releases the connection
    // first, while the database still exists.
    TestDatabase db = TestDatabase::exercise();
    std::unique_ptr<platform::db::Connection> conn;
    TContexto ctx; // its session is the logged-in user
};

// Lets the tests compare contents without fixing the order in which the lists are returned. The
// sort is by text, which suits these codes because those in one list have equal length.
QStringList ordenada(QStringList l)
{
    l.sort();
    return l;
}

TEST_F(Permissao, EntitiesGroupsAndConsolidationByUser)
{
    struct Case
    {
        const char *nome;
        QString login, display, codigo;
        QStringList entidades, grupos;
        bool consolidado;
    };
    const QStringList todas = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
    const QStringList todosGrupos = {QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("30")};
    const Case cases[] = {
        // Group 30 mixes a permitted and another entity: not permitted.
        {"parte das entidades",
         QStringLiteral("joao"),
         QStringLiteral("João"),
         QStringLiteral("0042"),
         {QStringLiteral("1"), QStringLiteral("2")},
         {QStringLiteral("10")},
         false},
        {"todas as entidades", QStringLiteral("ana"), QStringLiteral("Ana"), QStringLiteral("0099"), todas, todosGrupos,
         true},
        {"sem linhas", QStringLiteral("zeca"), QStringLiteral("Zeca"), QStringLiteral("0007"), {}, {}, false},
        {"login MASTER", QStringLiteral("MASTER"), QStringLiteral("Administrador"), QStringLiteral("0007"), todas,
         todosGrupos, true},
        // The display name proves nothing; "@" exempts only the general filters.
        {"nome MASTER", QStringLiteral("zeca"), QStringLiteral("MASTER"), QStringLiteral("0007"), {}, {}, false},
        {"login com @", QStringLiteral("@suporte"), QStringLiteral("Suporte"), QStringLiteral("0007"), {}, {}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.nome);
        // The primary key is 19 in every case, even for users 0042 and 0099. Their answers still
        // differ, which shows that the entity checks go by the code and not by this key.
        entra(c.login, c.display, c.codigo, QStringLiteral("19"));
        EXPECT_EQ(ordenada(TPermissaoEntidades::entidadesPermitidas(ctx, *conn)), c.entidades);
        EXPECT_EQ(ordenada(TPermissaoEntidades::grupoEntPermitidas(ctx, *conn)), c.grupos);
        EXPECT_EQ(TPermissaoEntidades::permissaoConsolidado(ctx, *conn), c.consolidado);
    }
    ctx.sessao().LimpaSessao();
    // Set after the session is cleared, so the clearing cannot undo it. No user is left at this
    // point, and the full answer comes from developer mode alone.
    ctx.sessao().vModoDesenvolvedor = true;
    EXPECT_EQ(ordenada(TPermissaoEntidades::entidadesPermitidas(ctx, *conn)), todas);
    EXPECT_TRUE(TPermissaoEntidades::permissaoConsolidado(ctx, *conn));
}

TEST_F(Permissao, NoEntityAtAllIsNoConsolidation)
{
    // User 0099 keeps the permission rows for entities 1, 2 and 3, but the entities themselves are
    // gone. Permitted and existing entities are then both zero, and that equality must not pass
    // for "may see everything".
    db.runSql(QStringLiteral("DELETE FROM TABEMPREL; DELETE FROM TABEMPRESA;"));
    entra(QStringLiteral("ana"), QStringLiteral("Ana"), QStringLiteral("0099"), QStringLiteral("18"));
    EXPECT_TRUE(TPermissaoEntidades::entidadesPermitidas(ctx, *conn).isEmpty());
    EXPECT_FALSE(TPermissaoEntidades::permissaoConsolidado(ctx, *conn));
}

TEST_F(Permissao, BudgetUnitRestriction)
{
    {
        entra(QStringLiteral("joao"), QStringLiteral("João"), QStringLiteral("0042"), QStringLiteral("17"));
        ScriptedUi ui(ctx);
        // The answer has to be queued before the call that shows the message.
        ui.answerMessage(platform::ui::Button::Ok);
        // Starting from junk proves that the call overwrites the filter instead of appending to
        // it; the unrestricted cases below must likewise leave it empty.
        QString filtro = QStringLiteral("lixo");
        EXPECT_TRUE(permissoes().PermissaoUnidadeOrc(QStringLiteral("U.CODLO"), filtro, true));
        EXPECT_EQ(filtro, QStringLiteral("U.CODLO IN ('03', '01', '02')"));
        ASSERT_EQ(ui.calls().size(), 1);
        EXPECT_EQ(ui.calls()[0].text,
                  QStringLiteral("Usuário não possui permissão a todas às Unidades Orçamentárias!\r"
                                 "Relatório será visualizado apenas com as fichas das unidades permetidas."));
        EXPECT_EQ(ui.calls()[0].messageKind, platform::ui::MessageKind::Information);
    }
    {
        ScriptedUi ui(ctx); // no message without Alerta
        QString filtro;
        // The restriction still applies and is still reported as true; only the message is
        // dropped.
        EXPECT_TRUE(permissoes().PermissaoUnidadeOrc(QStringLiteral("U.CODLO"), filtro, false));
    }
    // Users for whom no filter is built. Having no unit rows means unrestricted here, the opposite
    // of the entity checks, where no rows means no entity. MASTER and "@suporte" carry key 17, the
    // restricted user's, so only their login can free them.
    const struct
    {
        const char *nome;
        QString login, pk;
    } livres[] = {
        {"todas as unidades", QStringLiteral("ana"), QStringLiteral("18")},
        {"nenhuma unidade", QStringLiteral("zeca"), QStringLiteral("19")},
        {"MASTER", QStringLiteral("MASTER"), QStringLiteral("17")},
        {"login com @", QStringLiteral("@suporte"), QStringLiteral("17")},
    };
    for (const auto &c : livres) {
        SCOPED_TRACE(c.nome);
        ScriptedUi ui(ctx);
        // The user code is left empty because this check must manage with the login and the
        // primary key.
        entra(c.login, QStringLiteral("x"), QString(), c.pk);
        QString filtro = QStringLiteral("lixo");
        EXPECT_FALSE(permissoes().PermissaoUnidadeOrc(QStringLiteral("U.CODLO"), filtro, true));
        EXPECT_TRUE(filtro.isEmpty());
    }
    // An empty user id does not run the report unrestricted.
    entra(QStringLiteral("joao"), QStringLiteral("João"), QStringLiteral("0042"), QString());
    QString filtro;
    // The empty key fails its conversion to a number and the exception reaches the caller,
    // although the user code is filled in.
    EXPECT_THROW(permissoes().PermissaoUnidadeOrc(QStringLiteral("U.CODLO"), filtro, true), data::EConvertError);
}

TEST_F(Permissao, UnitCodesWithQuotesStayInsideTheirLiterals)
{
    // In SQL the doubled quote stands for one, so the stored code becomes 01') OR (1=1. The
    // FK_SENHA condition leaves the other user's row for unit 01 as it was.
    db.runSql(QStringLiteral("UPDATE PERMISSAO SET OPCAO = '01'') OR (1=1' WHERE OPCAO = '01' AND FK_SENHA = 17;"));
    entra(QStringLiteral("joao"), QStringLiteral("João"), QStringLiteral("0042"), QStringLiteral("17"));
    QString filtro;
    ASSERT_TRUE(permissoes().PermissaoUnidadeOrc(QStringLiteral("U.CODLO"), filtro, false));
    // Running the filter tests its meaning, not just its text. The altered code equals no unit, so
    // only 03 and 02 match and the count is 2; with the quote left single, it would end the
    // literal early and change the statement.
    platform::db::Query q(*conn, QStringLiteral("SELECT COUNT(*) FROM TABUNIDADE U WHERE ") + filtro);
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.asInt(0), 2) << filtro.toStdString();
}

TEST_F(Permissao, GeneralFiltersOfThisModuleRestrictNothing)
{
    entra(QStringLiteral("joao"), QStringLiteral("João"), QStringLiteral("0042"), QStringLiteral("17"));
    EXPECT_EQ(utils().getPK_SENHA(), QStringLiteral("17"));
    // A known table, an empty name and an unknown table all answer false, which is why the entity
    // and unit filters below come back empty and add no condition to a query.
    EXPECT_FALSE(utils().PermissaoAtivada(QStringLiteral("TABEMPRESA")));
    EXPECT_FALSE(utils().PermissaoAtivada(QString()));
    EXPECT_FALSE(utils().PermissaoAtivada(QStringLiteral("OUTRA")));
    EXPECT_TRUE(
        permissoes().Entidades(QStringLiteral("A.EMPRESA"), QStringLiteral("1"), QStringLiteral("AND")).isEmpty());
    EXPECT_TRUE(
        permissoes().Unidades(QStringLiteral("U.CODLO"), QStringLiteral("01"), QStringLiteral("AND")).isEmpty());
    // An action without a row is allowed.
    EXPECT_TRUE(permissoes().PodeExcluir(QStringLiteral("actExcluir")));
    EXPECT_TRUE(permissoes().PodeIncluir(QStringLiteral("actNada")));
    entra(QStringLiteral("@suporte"), QStringLiteral("x"), QStringLiteral("0042"), QStringLiteral("17"));
    // For a login starting with "@" the id is withheld even though the session holds 17.
    EXPECT_TRUE(utils().getPK_SENHA().isEmpty());
}

TEST_F(Permissao, DeveloperDatabaseNumberComesFromTabdb)
{
    // BANCO_DEPURACAO takes a pointer, and null is one of the inputs tried below.
    auto *c = conn.get();
    EXPECT_EQ(TLiberacaoModulo::BANCO_DEPURACAO(c, QStringLiteral("7")), QStringLiteral("7")); // empty TABDB keeps it
    EXPECT_EQ(TLiberacaoModulo::BANCO_DEPURACAO(c, QString()), QString());
    db.runSql(QStringLiteral("INSERT INTO TABDB (PK_TABDB, DB) VALUES (1, 5);"
                             "INSERT INTO TABDB (PK_TABDB, DB) VALUES (2, 2);"));
    EXPECT_EQ(TLiberacaoModulo::BANCO_DEPURACAO(c, QStringLiteral("5")), QStringLiteral("5"));
    // Blanks are no obstacle, but 9 is not in TABDB, so the answer falls back to 2. That is the
    // lowest DB value and not the first row by primary key, which holds 5.
    EXPECT_EQ(TLiberacaoModulo::BANCO_DEPURACAO(c, QStringLiteral(" 9 ")), QStringLiteral("2"));
    EXPECT_EQ(TLiberacaoModulo::BANCO_DEPURACAO(c, QString()), QStringLiteral("2"));
    // Text that is no number yields an empty result instead of the fallback, and so does a null
    // connection, even for a number that is in the table.
    EXPECT_EQ(TLiberacaoModulo::BANCO_DEPURACAO(c, QStringLiteral("abc")), QString());
    EXPECT_EQ(TLiberacaoModulo::BANCO_DEPURACAO(nullptr, QStringLiteral("5")), QString());
}

} // namespace

TEST_F(Permissao, InsertRightOnTheEntityGroupsOfTheAccountingModule)
{
    // Leaves FK_SENHA out, so these rows can be found only by the encrypted code. INC carries the
    // right itself, "S" or "N".
    auto direito = [&](int pk, const QString &codigo, const QString &modulo, const QString &opcao, const char *inc) {
        platform::db::Query q(
            *conn,
            QStringLiteral(
                "INSERT INTO PERMISSAO (PK_PERMISSAO, MODULO, OPCAO, CODIGO, INC) VALUES (:PK, :MODULO, :OPCAO, :CODIGO, :INC)"));
        q.setParam(QStringLiteral("PK"), pk);
        q.setParam(QStringLiteral("MODULO"), modulo);
        q.setParam(QStringLiteral("OPCAO"), opcao);
        q.setParam(QStringLiteral("CODIGO"),
                   TEvCriptografa(QString::fromLatin1(kChaveUsuarios)).TextToCriptoBin(codigo));
        q.setParam(QStringLiteral("INC"), QString::fromLatin1(inc));
        q.exec();
    };
    // Stored in lower case on purpose: the false expected for 0042 shows that the row was found,
    // since a missed row would give no value. The keys start at 100 to stay clear of those used by
    // SetUp.
    direito(100, QStringLiteral("0042"), QStringLiteral("CONTAS"), QStringLiteral("admdiretagrupo"), "N");
    direito(101, QStringLiteral("0099"), QStringLiteral("CONTAS"), QStringLiteral("ADMDIRETAGRUPO"), "S");
    // Another module's row grants nothing here.
    direito(102, QStringLiteral("0007"), QStringLiteral("COMPRAS"), QStringLiteral("ADMDIRETAGRUPO"), "S");
    const struct
    {
        const char *codigo;
        // Three outcomes: true for "S", false for "N", and no value when the accounting module has
        // no such row for the user. User 0007 has a row only under COMPRAS, and 0001 has none at
        // all.
        std::optional<bool> inclui;
    } casos[] = {{"0042", false}, {"0099", true}, {"0007", std::nullopt}, {"0001", std::nullopt}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.codigo);
        entra(QStringLiteral("x"), QStringLiteral("x"), QString::fromLatin1(c.codigo), QString());
        // Compares optional with optional, so a refusal and a missing row cannot be mistaken for
        // each other.
        EXPECT_EQ(TPermissaoEntidades::podeIncluirGrupo(ctx, *conn), c.inclui);
    }
}
