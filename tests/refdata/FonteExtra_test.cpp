// The source reserved for extra-budget items of SP from 2021.
#include "VerificadorDeTeste.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Messages put this bare carriage return, with no line feed, between the sentence and the expected
// codes. The tests compare the text whole, so a change of separator fails them.
const QString CR = QStringLiteral("\r");

// Leaves the table with a single CONTROLE_EXTRA row holding the text given, or with no row when
// the pointer is null. That keeps a missing parameter apart from one with another value. The text
// goes straight between SQL quotes, so it must hold no quote itself.
void parametro(const TestDatabase &db, const char *valor)
{
    // Emptying the table first lets every call insert with the same key, 1.
    db.runSql(QStringLiteral("DELETE FROM CONFIG_ZOLV;"));
    if (valor)
        db.runSql(QStringLiteral("INSERT INTO CONFIG_ZOLV (PK_CONFIG_ZOLV, DB, MODULO, PARAMETRO, VALOR) "
                                 "VALUES (1, 1, 'CONTAS', 'CONTROLE_EXTRA', '%1');")
                      .arg(QString::fromLatin1(valor)));
}

} // namespace

// State and exercise must both fit before the rule applies: MG 2024 fails on the state, SP 2020 on
// the exercise. The switch is stored as S, so the passes below cannot come from a parameter that
// is off.
TEST(FonteExtra, OutrosEstadosEAntesDe2021)
{
    VerificadoresDeTeste vs;
    parametro(vs.db(), "S");
    for (auto [uf, ano] : {std::pair{"MG", "2024"}, std::pair{"SP", "2020"}}) {
        TVerificacoesCadastro &v = vs(QString::fromLatin1(uf), QString::fromLatin1(ano));
        EXPECT_FALSE(v.FonteExtra().Existe_Fonte_Extra());
        for (const char *parte : {"FONGRUPO", "VINGRUPO", "VINCODIGO", "VINGRUPOVINCODIGO"})
            EXPECT_EQ(v.FonteExtra().Retorna_Fonte_Extra(QString::fromLatin1(parte)), u""_s);
        // Starts with text in it, so the empty result below shows that the call clears the message
        // even when it accepts the entry.
        QString msg = QStringLiteral("antes");
        EXPECT_TRUE(v.FonteExtra().Valida_Fonte_Extra(u""_s, u"20"_s, u""_s, u""_s, u"1"_s, u"2"_s, u"FICHA"_s, msg));
        EXPECT_EQ(msg, u""_s);
        // ControleDesligadoOuAusente sees these same values refused for SP in 2022, so here the
        // state or the exercise alone lets them through.
        EXPECT_TRUE(
            v.FonteExtra().Valida_Fonte_Orcam(u""_s, u"19"_s, u""_s, u""_s, u"190"_s, u"000"_s, u"FICHA"_s, msg));
        EXPECT_EQ(msg, u""_s);
        // No query ran: the checker's connection stayed closed.
        EXPECT_FALSE(v.Conexao().isOpen());
    }
}

// With the switch on, an extra entry needs source group 19 and application code 190 plus 000. The
// kind of entry, the seventh argument, selects the wording of the refusal.
TEST(FonteExtra, ControleLigado)
{
    VerificadoresDeTeste vs;
    parametro(vs.db(), "S");
    TVerificacoesCadastro &v = vs(QStringLiteral("SP"), QStringLiteral("2021"));
    // Part names match in any letter case, and a name that is no known part, such as FONRO, gives
    // an empty text.
    EXPECT_EQ(v.FonteExtra().Retorna_Fonte_Extra(QStringLiteral("fongrupo")), u"19"_s);
    EXPECT_EQ(v.FonteExtra().Retorna_Fonte_Extra(QStringLiteral("VinGrupoVinCodigo")), u"190000"_s);
    EXPECT_EQ(v.FonteExtra().Retorna_Fonte_Extra(QStringLiteral("FONRO")), u""_s);
    QString msg;
    EXPECT_TRUE(v.FonteExtra().Valida_Fonte_Extra(u""_s, u"19"_s, u""_s, u""_s, u"190"_s, u"000"_s, u"FICHA"_s, msg));
    EXPECT_EQ(msg, u""_s);
    EXPECT_FALSE(v.FonteExtra().Valida_Fonte_Extra(u""_s, u"19"_s, u""_s, u""_s, u"190"_s, u"001"_s, u"FICHA"_s, msg));
    EXPECT_EQ(
        msg, QStringLiteral("Conforme parametrizado, nas fichas extras deve ser informado o Código de Aplicação Extra!")
                 + CR + QStringLiteral("C.A.Grupo Extra: 190 e C.A.Código Extra: 000"));
    // The application code is right here and the source group 20 is wrong, so the message names
    // the group. The kind is matched in lower case too.
    EXPECT_FALSE(
        v.FonteExtra().Valida_Fonte_Extra(u""_s, u"20"_s, u""_s, u""_s, u"190"_s, u"000"_s, u"receita"_s, msg));
    EXPECT_EQ(msg, QStringLiteral("Conforme parametrizado, lançamento de receita extra deve ser realizado em conta "
                                  "bancária com o Grupo da Fonte de Recurso Extra!")
                       + CR + QStringLiteral("F.R.Grupo Extra: 19"));
    // Group and code are compared joined.
    EXPECT_TRUE(
        v.FonteExtra().Valida_Fonte_Extra(u""_s, u"19"_s, u""_s, u""_s, u"19"_s, u"0000"_s, u"PAGAMENTO"_s, msg));
    // 191 and 000 join to 191000, which is not 190000, while 19 and 0000 above do join to it.
    EXPECT_FALSE(
        v.FonteExtra().Valida_Fonte_Extra(u""_s, u"19"_s, u""_s, u""_s, u"191"_s, u"000"_s, u"PAGAMENTO"_s, msg));
    EXPECT_EQ(msg, QStringLiteral("Conforme parametrizado, pagamento de empenho extra deve ser realizado em conta "
                                  "bancária com o Código de Aplicação Extra!")
                       + CR + QStringLiteral("C.A.Grupo Extra: 190 e C.A.Código Extra: 000"));
    // The group is compared as text, so 019 is not 19. A kind without wording of its own is still
    // refused with an empty message, so a caller must go by the result and not by the text.
    EXPECT_FALSE(v.FonteExtra().Valida_Fonte_Extra(u""_s, u"019"_s, u""_s, u""_s, u"190"_s, u"000"_s, u"OUTRO"_s, msg));
    EXPECT_EQ(msg, u""_s);
    // The value read once stays: a change in the database is not seen.
    parametro(vs.db(), "N");
    EXPECT_TRUE(v.FonteExtra().Obriga_fonte_extra_tce());
}

// N, a lower-case s and a missing row all leave the switch off. That lifts the demand on extra
// entries, while the ban on extra codes in budget entries stays.
TEST(FonteExtra, ControleDesligadoOuAusente)
{
    VerificadoresDeTeste vs;
    for (const char *valor : {"N", "s", static_cast<const char *>(nullptr)}) {
        parametro(vs.db(), valor);
        TVerificacoesCadastro &v
            = vs(QStringLiteral("SP"), QStringLiteral("2022"), QString::fromLatin1(valor ? valor : "-"));
        QString msg;
        EXPECT_TRUE(v.FonteExtra().Valida_Fonte_Extra(u""_s, u"20"_s, u""_s, u""_s, u"1"_s, u"2"_s, u"FICHA"_s, msg))
            << (valor ? valor : "none");
        // Both the source group and the application group are the reserved ones here, and the
        // message names just the source: that test comes first.
        EXPECT_FALSE(
            v.FonteExtra().Valida_Fonte_Orcam(u""_s, u"19"_s, u""_s, u""_s, u"190"_s, u"000"_s, u"FICHA"_s, msg));
        EXPECT_EQ(msg,
                  QStringLiteral("Não é permitido cadastrar ficha orçamentária com Grupo da Fonte de Recurso Extra! ")
                      + CR + QStringLiteral("F.R.Grupo Extra: 19"));
        // With source 20 the first test passes, and application group 190 is enough for a refusal.
        EXPECT_FALSE(
            v.FonteExtra().Valida_Fonte_Orcam(u""_s, u"20"_s, u""_s, u""_s, u"190"_s, u"000"_s, u"Pagamento"_s, msg));
        EXPECT_EQ(msg, QStringLiteral("Não é permitido realizar pagamento de empenho orçamentário ou restos em conta "
                                      "bancária com Grupo do Código de Aplicação Extra! ")
                           + CR + QStringLiteral("C.A.Grupo Extra: 190"));
        EXPECT_FALSE(
            v.FonteExtra().Valida_Fonte_Orcam(u""_s, u"20"_s, u""_s, u""_s, u"190"_s, u"000"_s, u"RECEITA"_s, msg));
        EXPECT_TRUE(msg.startsWith(QStringLiteral("Não é permitido lançar receita orçamentária em conta bancária com "
                                                  "Grupo do Código de Aplicação Extra! ")));
        // An unknown kind is refused without wording, and the text left by the RECEITA call is
        // cleared.
        EXPECT_FALSE(v.FonteExtra().Valida_Fonte_Orcam(u""_s, u"19"_s, u""_s, u""_s, u"1"_s, u"000"_s, u"x"_s, msg));
        EXPECT_EQ(msg, u""_s);
        // Exact text again: 019 and 1900 are neither 19 nor 190, so the entry passes.
        EXPECT_TRUE(
            v.FonteExtra().Valida_Fonte_Orcam(u""_s, u"019"_s, u""_s, u""_s, u"1900"_s, u"000"_s, u"FICHA"_s, msg));
        EXPECT_EQ(msg, u""_s);
    }
    // A missing row is read again at each call, so a row stored later counts.
    parametro(vs.db(), nullptr);
    TVerificacoesCadastro &v = vs(QStringLiteral("SP"), QStringLiteral("2025"));
    EXPECT_FALSE(v.FonteExtra().Obriga_fonte_extra_tce());
    parametro(vs.db(), "S");
    // The same checker now answers true. Finding no row is not remembered, unlike the stored S in
    // ControleLigado.
    EXPECT_TRUE(v.FonteExtra().Obriga_fonte_extra_tce());
}

// Spaces around the stored value do not count, so ' S ' switches the control on, though a
// lower-case s does not.
TEST(FonteExtra, ValoresDoParametroVaoLigadosNaConsulta)
{
    VerificadoresDeTeste vs;
    vs.db().runSql(QStringLiteral("INSERT INTO CONFIG_ZOLV (PK_CONFIG_ZOLV, DB, MODULO, PARAMETRO, VALOR) "
                                  "VALUES (1, 1, 'CONTAS', 'CONTROLE_EXTRA', ' S ');"));
    EXPECT_TRUE(vs(QStringLiteral("SP"), QStringLiteral("2021")).FonteExtra().Obriga_fonte_extra_tce());
}
