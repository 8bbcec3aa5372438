// The parameter screens' look-ups over a real exercise of two entity numbers: the rows of
// the connection's entity only (where the statement filters by it), prefixes, codes that
// are missing, and the ficha types of each report.
#include "ComparativoReceitaFixture.h"

#include "reports/ConsultasParametros.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace cp = ConsultasParametros;
using comparativoreceita::teste::Ambiente;

namespace {

// Rows of entity number 1 (the connection's) and of entity number 2.
const char *kCadastros
    = "INSERT INTO TABEMPGRUPO (PK_TABEMPGRUPO, DB, GRUPO, DESCRICAO) VALUES (1, 1, 7, 'LEGISLATIVO');\n"
      "INSERT INTO TABEMPGRUPO (PK_TABEMPGRUPO, DB, GRUPO, DESCRICAO) VALUES (2, 2, 8, 'DE OUTRA ENTIDADE');\n"
      "INSERT INTO VINGRUPO (PK_VINGRUPO, DB, VINGRUPO, VINGRUPONOME) VALUES (1, 1, '101', 'GERAL');\n"
      "INSERT INTO VINGRUPO (PK_VINGRUPO, DB, VINGRUPO, VINGRUPONOME) VALUES (2, 2, '909', 'OUTRA');\n"
      "INSERT INTO VINCODIGO (PK_VINCODIGO, DB, VINGRUPO, VINCODIGO, NOME) VALUES (1, 1, '101', '0002', 'LIVRE');\n"
      "INSERT INTO VINCODIGO (PK_VINCODIGO, DB, VINGRUPO, VINCODIGO, NOME) VALUES (2, 2, '909', '0003', 'OUTRA');\n"
      "INSERT INTO FONRO (PK_FONRO, DB, FONRO, NOME) VALUES (1, 1, 15, 'DETALHADA');\n"
      "INSERT INTO FONTE_STN (PK_FONTE_STN, DB, FONTE_STN, NOME) VALUES (1, 1, '1500000', 'LIVRES');\n"
      "INSERT INTO FONTE_STN (PK_FONTE_STN, DB, FONTE_STN, NOME) VALUES (2, 2, '1700000', 'OUTRA');\n"
      "INSERT INTO TABEMPRESA (PK_TABEMPRESA, DB, EMPRESA, NOME) VALUES (12, 2, 3, 'DE OUTRA ENTIDADE');\n"
      "UPDATE RECDIS SET TIPO = 'OR' WHERE FICHA = 1;\n"
      "UPDATE RECDIS SET TIPO = 'EX' WHERE FICHA = 2;\n"
      "COMMIT;\n";

} // namespace

TEST(ConsultasParametros, NomesEExistenciaDosCodigosDigitados)
{
    Ambiente a;
    a.inst.exercicio.runSql(QString::fromLatin1(kCadastros));
    EXPECT_EQ(cp::NomeEmpresa(a.ctx, 2), std::optional<QString>(u"CAMARA DE AURORA"_s));
    EXPECT_EQ(cp::NomeEmpresa(a.ctx, 1), std::optional<QString>(u"PREFEITURA DE AURORA"_s));
    EXPECT_EQ(cp::NomeEmpresa(a.ctx, 55), std::nullopt);
    EXPECT_EQ(cp::NomeEmpresa(a.ctx, 3), std::nullopt); // another entity number's
    EXPECT_EQ(cp::NomeGrupo(a.ctx, 7, true), std::optional<QString>(u"LEGISLATIVO"_s));
    // Another entity's group: found only by the look-up that does not filter by entity.
    EXPECT_EQ(cp::NomeGrupo(a.ctx, 8, true), std::nullopt);
    EXPECT_EQ(cp::NomeGrupo(a.ctx, 8, false), std::optional<QString>(u"DE OUTRA ENTIDADE"_s));

    const struct
    {
        const char *grupo;
        const char *codigo; // null: the group look-up
        bool existe;
    } vinculos[] = {
        {"1", nullptr, true},   {"101", nullptr, true}, {"9", nullptr, false}, // 909 is another entity's
        {"10", "0", true},      {"101", "0002", true},  {"101", "0003", false},
        {"909", "0003", false}, {"102", "0002", false}, // 0002 is group 101's
        {"'", nullptr, false},  {"1'", "0", false},     {"10", "0'", false}, // quotes are values
    };
    for (const auto &v : vinculos) {
        SCOPED_TRACE(std::string(v.grupo) + "/" + (v.codigo ? v.codigo : "-"));
        const QString grupo = QString::fromLatin1(v.grupo);
        EXPECT_EQ(v.codigo ? cp::ExisteVinculoCodigo(a.ctx, grupo, QString::fromLatin1(v.codigo))
                           : cp::ExisteVinculoGrupo(a.ctx, grupo),
                  v.existe);
    }
    EXPECT_TRUE(cp::ExisteFonro(a.ctx, 15));
    EXPECT_FALSE(cp::ExisteFonro(a.ctx, 16));
    EXPECT_TRUE(cp::ExisteFonteSTN(a.ctx, u"1500000"_s));
    EXPECT_FALSE(cp::ExisteFonteSTN(a.ctx, u"1700000"_s)); // another entity's
    EXPECT_FALSE(cp::ExisteFonteSTN(a.ctx, u"15"_s)); // a code, not a prefix
}

TEST(ConsultasParametros, TiposDasFichasDeCadaRelatorio)
{
    Ambiente a;
    a.inst.exercicio.runSql(QString::fromLatin1(kCadastros));
    // Ficha 3 has no type: the revenue list leaves it out.
    QStringList receita = cp::TiposDeFicha(a.ctx, cp::Fichas::Receita);
    receita.sort();
    EXPECT_EQ(receita, QStringList({u"EX"_s, u"OR"_s}));
    // The fixture has no expense ficha.
    EXPECT_TRUE(cp::TiposDeFicha(a.ctx, cp::Fichas::Despesa).isEmpty());
    a.inst.exercicio.runSql(u"INSERT INTO DESDIS (PK_DESDIS, DB, FICHA, EMPRESA, TIPO) VALUES (1, 1, 1, 1, 'OR');\n"
                            "INSERT INTO DESDIS (PK_DESDIS, DB, FICHA, EMPRESA) VALUES (2, 1, 2, 1);\n"
                            "INSERT INTO DESDIS (PK_DESDIS, DB, FICHA, EMPRESA, TIPO) VALUES (3, 2, 3, 1, 'XX');\n"
                            "COMMIT;\n"_s);
    // The expense list keeps the ficha without a type as an empty entry; entity 2's is not there.
    QStringList despesa = cp::TiposDeFicha(a.ctx, cp::Fichas::Despesa);
    despesa.sort();
    EXPECT_EQ(despesa, QStringList({u""_s, u"OR"_s}));
}
