// The columns each tab of the account relation screens saves its relation by, on a real
// exercise database: they must name one row of the tab's statement.
#include "relations/ConsultasRelacao.h"
#include "relations/ConsultasRelacao2021.h"

#include "TestDatabase.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Revenue fichas of the state SP (codes beginning 91, 92, 93 or 95 are deductions), their
// deductions, and the expense categories: used by education (function 12) through a budget
// record or a commitment, or not.
const char *const kContas
    = "INSERT INTO RECTAB (PK_RECTAB, CODRE, NOMRE, TIPO) VALUES (1, '1112.50.0.1.00', 'IPTU', 'A');\n"
      "INSERT INTO RECTAB (PK_RECTAB, CODRE, NOMRE, TIPO) VALUES (2, '1113.03.0.1.00', 'ITBI', 'A');\n"
      "INSERT INTO RECTAB (PK_RECTAB, CODRE, NOMRE, TIPO) VALUES (3, '9510.00.0.0.00', 'DEDUCAO FUNDEB', 'A');\n"
      "INSERT INTO RECTAB (PK_RECTAB, CODRE, NOMRE, TIPO) VALUES (4, '9511.01.0.1.00', 'DEDUCAO IPTU', 'A');\n"
      "INSERT INTO RECDIS (PK_RECDIS, FICHA, CODRE, EXTRA, CONTA_MERAX)"
      " VALUES (1, 10, '1112.50.0.1.00', 'N', '1112500101');\n"
      "INSERT INTO RECDIS (PK_RECDIS, FICHA, CODRE, EXTRA) VALUES (2, 11, '1113.03.0.1.00', 'N');\n"
      "INSERT INTO RECDIS (PK_RECDIS, FICHA, CODRE, EXTRA) VALUES (3, 12, '9510.00.0.0.00', 'N');\n"
      "INSERT INTO RECDIS (PK_RECDIS, FICHA, CODRE, EXTRA) VALUES (4, 13, '1112.50.0.1.00', 'S');\n"
      "INSERT INTO RECORC_DEDUCOES (PK_RECORC_DEDUCOES, FICHA, CODRE, CODRE_REF, CONTA_MERAX)"
      " VALUES (1, 10, '9511.01.0.1.00', '9511.02.0.1.00', '4951102001');\n"
      "INSERT INTO RECORC_DEDUCOES (PK_RECORC_DEDUCOES, FICHA, CODRE, CODRE_REF)"
      " VALUES (2, 10, '9511.01.0.1.00', '9511.01.0.1.00');\n"
      "INSERT INTO RECORC_DEDUCOES (PK_RECORC_DEDUCOES, FICHA, CODRE, CODRE_REF)"
      " VALUES (3, 11, '9511.01.0.1.00', '1113.03.0.1.00');\n"
      "INSERT INTO RECORC_DEDUCOES (PK_RECORC_DEDUCOES, FICHA, CODRE, CODRE_REF)"
      " VALUES (4, 13, '9511.01.0.1.00', '9511.01.0.1.00');\n"
      "INSERT INTO TABCATEC (PK_TABCATEC, CATEC, NOME, TIPO_CAT, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO,"
      " DESDOBRO) VALUES (1, '3.3.90.30', 'Material de Consumo', 'A', '3', '3', '90', '30', '00');\n"
      "INSERT INTO TABCATEC (PK_TABCATEC, CATEC, NOME, TIPO_CAT, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO,"
      " DESDOBRO, CONTA_MERAX) VALUES (2, '3.3.90.30.01', 'Combustiveis', 'A', '3', '3', '90', '30', '01',"
      " '33903002');\n"
      "INSERT INTO TABCATEC (PK_TABCATEC, CATEC, NOME, TIPO_CAT, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO,"
      " DESDOBRO) VALUES (3, '3.3.90.39', 'Servicos', 'S', '3', '3', '90', '39', '00');\n"
      "INSERT INTO TABCATEC (PK_TABCATEC, CATEC, NOME, TIPO_CAT, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO,"
      " DESDOBRO) VALUES (4, '3.3.90.36', 'Pessoa Fisica', 'A', '3', '3', '90', '36', '00');\n"
      "INSERT INTO DESDIS (PK_DESDIS, FICHA, FUNCAO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, EXTRA)"
      " VALUES (1, 1, '12', '3', '3', '90', '30', '00', 'N');\n"
      "INSERT INTO DESDIS (PK_DESDIS, FICHA, FUNCAO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, EXTRA)"
      " VALUES (2, 2, '12', '3', '3', '90', '30', '01', 'N');\n"
      "INSERT INTO DESDIS (PK_DESDIS, FICHA, FUNCAO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, EXTRA)"
      " VALUES (3, 3, '10', '3', '3', '90', '36', '00', 'N');\n"
      "INSERT INTO DESDIS (PK_DESDIS, FICHA, FUNCAO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, EXTRA)"
      " VALUES (4, 4, '12', '3', '3', '90', '39', '00', 'S');\n"
      "INSERT INTO DESPES (PK_DESPES, FICHA, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO)"
      " VALUES (1, 1, '3', '3', '90', '39', '00');\n";

// Result of a statement held as plain text, so that rows can be compared after the query and its
// connection are gone.
struct Linhas
{
    QStringList colunas;
    QList<QStringList> valores; // each row's values as text, "-" for NULL

    // Each row's values of the save keys ("A;B"), joined by "|".
    QStringList chaves(const QString &chaves) const
    {
        // For "FICHA;CODRE" a row of ficha 10 becomes "10|1112.50.0.1.00". A key that is not among
        // the columns gives "?" in each row, so with two or more rows a misspelt single key shows
        // up as a repeat.
        QStringList r;
        for (const QStringList &v : valores) {
            QStringList k;
            for (const QString &c : chaves.split(u';'))
                k << v.value(colunas.indexOf(c), u"?"_s);
            r << k.join(u'|');
        }
        return r;
    }
};

// Runs a statement on a connection of its own and copies everything out. The query is declared
// after the connection and closed before the return, so it never outlives it.
Linhas le(const TestDatabase &db, const QString &sql)
{
    const auto c = db.connect();
    platform::db::Query q(*c, sql);
    q.exec();
    Linhas l;
    for (const platform::db::Column &col : q.columns())
        l.colunas << col.name.toUpper();
    while (q.next()) {
        QStringList v;
        for (int i = 0; i < l.colunas.size(); ++i)
            v << (q.isNull(i) ? u"-"_s : q.value(i).toString().trimmed());
        l.valores << v;
    }
    q.close();
    return l;
}

// A set drops repeats, so equal sizes mean that no key occurs twice. An empty list also counts as
// unique.
bool unicas(const QStringList &chaves) { return QSet<QString>(chaves.cbegin(), chaves.cend()).size() == chaves.size(); }

} // namespace

// The save keys go wrong when two rows of a tab share them, since a relation saved for one row
// would then reach the other. The test fixes the key names first and then tries them on the rows
// each statement really returns.
TEST(ConsultasRelacao, TheSaveKeysOfEachTabNameOneRow)
{
    TestDatabase db = TestDatabase::exercise();
    db.runSql(QString::fromLatin1(kContas));
    using enum TipoRelacao;
    EXPECT_EQ(relations::chavesRelacao(Receita), u"FICHA"_s);
    EXPECT_EQ(relations::chavesRelacao(Despesa), u"CATEC"_s);
    EXPECT_EQ(relations::chavesRelacao(Deducao), u"FICHA;CODRE_REF"_s);
    // For revenue the flag decides the key: false needs CODRE beside FICHA, true gets by with
    // FICHA alone. The rows read at the end show why.
    EXPECT_EQ(relations::chavesRelacao2021(Receita, false), u"FICHA;CODRE"_s);
    EXPECT_EQ(relations::chavesRelacao2021(Receita, true), u"FICHA"_s);
    EXPECT_EQ(relations::chavesRelacao2021(Despesa, false), u"CATEC"_s);
    EXPECT_EQ(relations::chavesRelacao2021(Deducao, true), u"FICHA;CODRE_REF"_s);

    const Linhas deducao = le(db, relations::sqlRelacaoDeducao2021(u"SP"_s));
    EXPECT_TRUE(unicas(deducao.chaves(relations::chavesRelacao2021(Deducao, false))));
    // Ficha 10 has two deductions, with CODRE_REF 9511.02.0.1.00 and 9511.01.0.1.00, so FICHA
    // alone would take them for one. The failed uniqueness also proves that the statement returned
    // rows, which the line before does not.
    EXPECT_FALSE(unicas(deducao.chaves(u"FICHA"_s)));
    const Linhas despesa = le(db, relations::sqlRelacaoDespesa2021());
    // CATEC is the whole key here, so the statement must give a category once however many fichas
    // or commitments use it. A join that multiplied rows would show up as a repeated code.
    EXPECT_TRUE(unicas(despesa.chaves(relations::chavesRelacao2021(Despesa, false))));
    // From 2021 a ficha of the current exercise may come with a second code.
    db.runSql(u"INSERT INTO RECDIS (PK_RECDIS, FICHA, CODRE, EXTRA) VALUES (5, 10, '1113.03.0.1.00', 'N');\n"_s);
    // Read only after the extra row is in, so ficha 10 now has the codes 1112.50.0.1.00 and
    // 1113.03.0.1.00.
    const Linhas receita = le(db, relations::sqlRelacaoReceita2021(u"SP"_s));
    // The exact list also shows what the statement leaves out: ficha 12, whose code 9510.00.0.0.00
    // is a deduction, and ficha 13, which has EXTRA 'S'.
    EXPECT_EQ(receita.chaves(relations::chavesRelacao2021(Receita, false)),
              QStringList({u"10|1112.50.0.1.00"_s, u"10|1113.03.0.1.00"_s, u"11|1113.03.0.1.00"_s}));
    EXPECT_FALSE(unicas(receita.chaves(u"FICHA"_s)));
}
