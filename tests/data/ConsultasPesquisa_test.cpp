// The look-ups' statements without their dialogs, on a real exercise database: the STN
// source search (code with blanks, name in any case, "extra", the calling screen's extra
// condition, the entity filter), the permitted groups bound one by one, the print log's
// filters, the entity's exercise and a general parameter. Values a user types are bound:
// a quote in them is text.
#include "data/ConsultasPesquisa.h"

#include "platform/db/Query.h"

#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

class ConsultasPesquisa : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db.runSql(QStringLiteral(
            "INSERT INTO FONTE_STN (DB, FONTE_STN, NOME) VALUES (1, '1.500', 'Recursos não vinculados');"
            "INSERT INTO FONTE_STN (DB, FONTE_STN, NOME) VALUES (1, '1.540', 'Transferências do FUNDEB');"
            "INSERT INTO FONTE_STN (DB, FONTE_STN, NOME) VALUES (1, '1.550', 'Salário-educação');"
            "INSERT INTO FONTE_STN (DB, FONTE_STN, NOME) VALUES (1, '2.540', 'Fundeb de anos anteriores');"
            "INSERT INTO FONTE_STN (DB, FONTE_STN, NOME) VALUES (1, '1.869.0000', 'Depósitos de terceiros');"
            "INSERT INTO FONTE_STN (DB, FONTE_STN, NOME) VALUES (2, '1.600', 'De outra entidade');"
            "INSERT INTO TABEMPGRUPO (GRUPO, DESCRICAO) VALUES (20, 'Fundos');"
            "INSERT INTO TABEMPGRUPO (GRUPO, DESCRICAO) VALUES (10, 'Administração');"
            "INSERT INTO TABEMPGRUPO (GRUPO, DESCRICAO) VALUES (30, 'Mista');"
            "INSERT INTO LOGIMPRESSAO (SISTEMA, ORIGEM, DESCRICAO, USUARIO, DATA, PROTOCOLO) VALUES ('ZOLV8', 'frmA', 'Despesa autorizada', 'joao', '2024-03-01', 'P1');"
            "INSERT INTO LOGIMPRESSAO (SISTEMA, ORIGEM, DESCRICAO, USUARIO, DATA, PROTOCOLO) VALUES ('ZOLV8', 'frmB', 'Receita d''água', 'maria', '2024-03-05', 'P2');"
            "INSERT INTO LOGIMPRESSAO (SISTEMA, ORIGEM, DESCRICAO, USUARIO, DATA, PROTOCOLO) VALUES ('ZOLV8', 'frmA', 'Despesa por fonte', 'maria', '2024-02-10', 'P3');"
            "INSERT INTO LOGIMPRESSAO (SISTEMA, ORIGEM, DESCRICAO, USUARIO, DATA, PROTOCOLO) VALUES ('FOLHA', 'frmA', 'Despesa de outro programa', 'joao', '2024-03-09', 'P9');"
            "INSERT INTO CADCLI (PK_CADCLI, DB, EST, MEXER, CLNT1, PCASP, EMPRESA) VALUES (1, 1, 'MG', '2023', 'PREFEITURA', 'S', 1);"
            "INSERT INTO CADCLI (PK_CADCLI, DB, EST, MEXER, CLNT1, PCASP, EMPRESA) VALUES (2, 2, 'MG', '2024', 'CAMARA', 'S', 2);"
            "INSERT INTO CONFIG_ZOLV (MODULO, PARAMETRO, VALOR) VALUES ('CONTAS', 'UTILIZA_LOG_IMP', ' S ');"));
        conn = db.connect();
    }

    // One column of each row of a statement (the source, or the first column).
    QStringList coluna(const data::ConsultaPesquisa &c, const QString &campo = QStringLiteral("FONTE_STN"))
    {
        platform::db::Query q(*conn, c.sql);
        for (auto it = c.parametros.begin(); it != c.parametros.end(); ++it)
            q.setParam(it.key(), it.value());
        q.exec();
        QStringList out;
        const int i = q.indexOf(campo) >= 0 ? q.indexOf(campo) : 0;
        while (q.next())
            out << q.asString(i).trimmed();
        return out;
    }

    // The entity filter of entity 1, as the main data module writes it.
    static QString entidade1(const QString &conector)
    {
        return QStringLiteral("  ") + conector + QStringLiteral(" DB = 1 ");
    }

    TestDatabase db = TestDatabase::exercise();
    std::unique_ptr<platform::db::Connection> conn;
};

TEST_F(ConsultasPesquisa, SourcesOfTheEntityBySearch)
{
    EXPECT_EQ(coluna({data::sqlFontesStn(entidade1, QString()), {}}),
              QStringList({u"1.500"_s, u"1.540"_s, u"1.550"_s, u"1.869.0000"_s, u"2.540"_s}));
    EXPECT_EQ(coluna({data::sqlFontesStn(nullptr, QStringLiteral("FONTE_STN STARTING WITH '2'")), {}}),
              QStringList({u"2.540"_s}));
    EXPECT_EQ(coluna({data::sqlFontesStn(entidade1, QStringLiteral("FONTE_STN STARTING WITH '1.5'")), {}}),
              QStringList({u"1.500"_s, u"1.540"_s, u"1.550"_s}));

    const struct
    {
        QString codigo, nome, complementar;
        QStringList esperadas;
    } casos[] = {
        {u"1.5  "_s, u""_s, u""_s, {u"1.500"_s, u"1.540"_s, u"1.550"_s}}, // the mask's blanks match any digit
        {u"1. 4"_s, u""_s, u""_s, {u"1.540"_s}},
        {u".   ."_s,
         u""_s,
         u""_s,
         {u"1.500"_s, u"1.540"_s, u"1.550"_s, u"1.869.0000"_s, u"2.540"_s}}, // the mask alone is no code
        {u""_s, u"fundeb"_s, u""_s, {u"1.540"_s, u"2.540"_s}}, // any case
        {u"1"_s, u"FUNDEB"_s, u""_s, {u"1.540"_s}},
        {u""_s, u"extra"_s, u""_s, {u"1.869.0000"_s}}, // "extra" also finds the extra-budget sources
        {u""_s, u"d'água"_s, u""_s, {}}, // a quote is text, not SQL
        {u""_s, u""_s, u"FONTE_STN STARTING WITH '2'"_s, {u"2.540"_s}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(QString(c.codigo + u"|"_s + c.nome + u"|"_s + c.complementar).toStdString());
        EXPECT_EQ(coluna(data::consultaFontesStn(c.codigo, c.nome, c.complementar, entidade1)), c.esperadas);
    }
    // Without the entity filter the other entity's sources are found too.
    EXPECT_EQ(coluna(data::consultaFontesStn(QStringLiteral("1.6"), QString(), QString(), nullptr)),
              QStringList({u"1.600"_s}));
}

TEST_F(ConsultasPesquisa, PermittedGroupsAreBoundAndOnlyWholeNumbersCount)
{
    EXPECT_EQ(coluna({data::sqlGruposEntidade(), {}}), QStringList({u"10"_s, u"20"_s, u"30"_s}));
    EXPECT_EQ(coluna({data::sqlTodosGruposEntidade(), {}}), QStringList({u"10"_s, u"20"_s, u"30"_s}));
    const data::ConsultaPesquisa c
        = data::consultaGruposEntidade({QStringLiteral("30"), QStringLiteral("1) OR (1=1"), QStringLiteral(" 10 ")});
    EXPECT_FALSE(c.sql.contains(QLatin1String("30"))) << "codes go in bound";
    EXPECT_EQ(c.parametros.size(), 2);
    EXPECT_EQ(coluna(c), QStringList({u"10"_s, u"30"_s}));
    // None given: every group (the dialog's list when the user's groups are none).
    EXPECT_EQ(coluna(data::consultaGruposEntidade({})), QStringList({u"10"_s, u"20"_s, u"30"_s}));
}

TEST_F(ConsultasPesquisa, PrintLogOfTheModuleByOriginTextAndPeriod)
{
    const struct
    {
        QString origem, descricao, usuario;
        std::optional<QDate> de, ate;
        QStringList protocolos; // newest first
    } casos[] = {
        {u""_s, u""_s, u""_s, {}, {}, {u"P2"_s, u"P1"_s, u"P3"_s}}, // never another program's rows
        {u"frmA"_s, u""_s, u""_s, {}, {}, {u"P1"_s, u"P3"_s}},
        {u" frmA "_s, u"fonte"_s, u""_s, {}, {}, {u"P3"_s}},
        {u""_s, u""_s, u"mar"_s, {}, {}, {u"P2"_s, u"P3"_s}},
        {u""_s, u"d'água"_s, u""_s, {}, {}, {u"P2"_s}},
        {u""_s, u""_s, u""_s, QDate(2024, 3, 1), {}, {u"P1"_s}},
        {u""_s, u""_s, u""_s, QDate(2024, 2, 1), QDate(2024, 3, 4), {u"P1"_s, u"P3"_s}},
        {u""_s, u""_s, u""_s, {}, QDate(2024, 3, 4), {u"P2"_s, u"P1"_s, u"P3"_s}}, // an end without a start is no
                                                                                   // period
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(QString(c.origem + u"|"_s + c.descricao + u"|"_s + c.usuario).toStdString());
        const data::ConsultaPesquisa q = data::consultaLogImpressao(c.origem, c.descricao, c.usuario, c.de, c.ate);
        EXPECT_EQ(coluna(q, QStringLiteral("PROTOCOLO")), c.protocolos);
    }
}

TEST_F(ConsultasPesquisa, ExerciseOfTheEntityAndAGeneralParameter)
{
    EXPECT_EQ(data::exercicioDaEntidade(*conn,
                                        [](const QString &conector) -> QString {
                                            return QStringLiteral(" ") + conector + QStringLiteral(" CC.DB = 2 ");
                                        }),
              2024);
    EXPECT_EQ(data::exercicioDaEntidade(*conn,
                                        [](const QString &conector) -> QString {
                                            return QStringLiteral(" ") + conector + QStringLiteral(" CC.DB = 9 ");
                                        }),
              0);
    EXPECT_EQ(data::parametroGeral(*conn, QStringLiteral("CONTAS"), QStringLiteral("UTILIZA_LOG_IMP"), nullptr),
              QStringLiteral("S"));
    EXPECT_EQ(data::parametroGeral(*conn, QStringLiteral("CONTAS'"), QStringLiteral("UTILIZA_LOG_IMP"), nullptr),
              QString());
}

} // namespace
