// The field relation screen's and the early-childhood screen's statements on a real
// exercise database, without a screen: the education fichas each exercise's band lists
// (its subfunctions, the expense levels up to 2024, the action from 2025) with the group's
// name and the names joined to them, the catalogue's field of a relation and its
// identifiers, the exchange-file rows whose field the catalogue lacks, and the day-care
// fichas.
#include "relations/ConsultasRelacaoCampos.h"
#include "relations/MarcasEducacaoInfantil.h"

#include "CamposFixture.h"
#include "LinhasConsulta.h"
#include "TestDatabase.h"

#include "data/ClientDataSet.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// Beside the fixture's fichas (10 and 11 listed; 12 another function, 13 extra-budget, 14
// a subfunction of no band): one ficha a subfunction, and the edges. Group 220 holds a
// second application code, which ficha 34 has; group 230 a code of the number 220 has.
void fichasDasFaixas(CamposFixture &f)
{
    const char *const subfuncoes[]
        = {"271", "243", "392", "722", "571", "306", "331", "332", "845", "363", "541", "244", "305", "391"};
    int pk = 5;
    for (const char *s : subfuncoes)
        f.inst.exercicio.runSql(
            QStringLiteral(
                "INSERT INTO TABSUBFUNCAO (PK_TABSUBFUNCAO, DB, SUBFUNCAO, NOME) VALUES (%1, 1, '%2', 'SUB %2');")
                .arg(pk++)
                .arg(QLatin1String(s)));
    const struct
    {
        int ficha;
        const char *subfuncao, *extra, *catec, *vingrupo, *acao;
        const char *vincodigo = "NULL";
    } fichas[] = {
        {15, "122", "'N'", "33903000", "NULL", "1"},
        {20, "271", "'N'", "33903000", "NULL", "1"},
        {21, "243", "'N'", "33903000", "NULL", "1"},
        {22, "392", "'N'", "33903000", "NULL", "1"},
        {23, "722", "'N'", "33903000", "NULL", "1"},
        {24, "571", "'N'", "33903000", "NULL", "1"},
        {25, "306", "'N'", "31901100", "'220'", "1"}, // an application group without its code
        {26, "331", "'N'", "33903000", "NULL", "1"},
        {27, "332", "'N'", "33903000", "NULL", "1"},
        {28, "845", "'N'", "33903000", "NULL", "1"},
        {29, "363", "'N'", "33903000", "NULL", "1"},
        {30, "364", "'N'", "33903000", "NULL", "1"}, // a subfunction TABSUBFUNCAO lacks
        {31, "361", "'N'", "33903000", "NULL", "NULL"}, // no action
        {32, "361", "NULL", "33903000", "NULL", "1"}, // of unknown kind
        {33, "361", "'N'", "99999999", "NULL", "1"}, // a category TABCATEC lacks
        {34, "361", "'N'", "33903000", "'220'", "1", "'0002'"}, // the group's second code
        {35, "541", "'N'", "33903000", "NULL", "1"}, // a 5xx subfunction outside 57x
        {36, "244", "'N'", "33903000", "NULL", "1"}, // beside 243 and 27x
        {37, "305", "'N'", "33903000", "NULL", "1"}, // beside 306
        {38, "391", "'N'", "33903000", "NULL", "1"}, // beside 392
        {39, "361", "'N'", "33903000", "NULL", "1", "'0001'"}, // an application code without its group
    };
    f.inst.exercicio.runSql(
        QStringLiteral("INSERT INTO VINCODIGO (PK_VINCODIGO, DB, VINGRUPO, VINCODIGO, NOME, VINCODIGONOME)"
                       " VALUES (2, 1, '220', '0002', 'Y', 'EDUCACAO 15');\n"
                       "INSERT INTO VINCODIGO (PK_VINCODIGO, DB, VINGRUPO, VINCODIGO, NOME, VINCODIGONOME)"
                       " VALUES (3, 1, '230', '0001', 'Z', 'SAUDE 15');"));
    for (const auto &x : fichas)
        f.inst.exercicio.runSql(
            QStringLiteral("INSERT INTO DESDIS (PK_DESDIS, DB, FICHA, EMPRESA, FUNCAO, SUBFUNCAO, EXTRA, CATEC,"
                           " VINGRUPO, VINCODIGO, FK_TABACAO) VALUES (%1, 1, %1, 1, '12', '%2', %3, '%4', %5, %6, %7);")
                .arg(x.ficha)
                .arg(QLatin1String(x.subfuncao), QLatin1String(x.extra), QLatin1String(x.catec),
                     QLatin1String(x.vingrupo), QLatin1String(x.vincodigo), QLatin1String(x.acao)));
    // A second entity with look-up rows of its own for the same codes, named apart, and its
    // own ficha 10: each ficha takes its names from its own entity.
    f.inst.exercicio.runSql(QStringLiteral(
        "INSERT INTO TABCATEC (PK_TABCATEC, DB, CATEC, NOME) VALUES (20, 2, '33903000', 'MATERIAL DA CAMARA');\n"
        "INSERT INTO TABSUBFUNCAO (PK_TABSUBFUNCAO, DB, SUBFUNCAO, NOME) VALUES (20, 2, '361', 'FUNDAMENTAL DA CAMARA');\n"
        "INSERT INTO TABSUBFUNCAO (PK_TABSUBFUNCAO, DB, SUBFUNCAO, NOME) VALUES (21, 2, '365', 'INFANTIL DA CAMARA');\n"
        "INSERT INTO FONGRUPO (PK_FONGRUPO, DB, FONGRUPO, FONGRUPODESC) VALUES (20, 2, '01', 'TESOURO DA CAMARA');\n"
        "INSERT INTO FONCODIGO (PK_FONCODIGO, DB, FONGRUPO, FONCODIGO, FONCODIGODESC)"
        " VALUES (20, 2, '01', '0101', 'IMPOSTOS DA CAMARA');\n"
        "INSERT INTO VINCODIGO (PK_VINCODIGO, DB, VINGRUPO, VINCODIGO, NOME, VINCODIGONOME)"
        " VALUES (20, 2, '220', '0001', 'X', 'EDUCACAO DA CAMARA');\n"
        "INSERT INTO DESDIS (PK_DESDIS, DB, FICHA, EMPRESA, FUNCAO, SUBFUNCAO, EXTRA, CATEC, FONGRUPO, FONCODIGO,"
        " VINGRUPO, VINCODIGO, FK_TABACAO) VALUES (40, 2, 10, 2, '12', '361', 'N', '33903000', '01', '0101', '220',"
        " '0001', 1);\n"));
    // Two fields of a catalogue of the test's own, related to fichas 10 and 11.
    f.inst.exercicio.runSql(QStringLiteral(
        "INSERT INTO MERAX_TIPO (MERAX_ID, GRUPO, SUBFUNCAO, DESCRICAO) VALUES (9001, 2, '365', 'CRECHE FUNDEB');\n"
        "INSERT INTO MERAX_TIPO (MERAX_ID, GRUPO, SUBFUNCAO, DESCRICAO) VALUES (9002, 11, NULL, 'FUNDAMENTAL 70');\n"
        "UPDATE DESDIS SET MERAX_ID = 9002 WHERE FICHA = 10 AND DB = 1;\n"
        "UPDATE DESDIS SET MERAX_ID = 9001 WHERE FICHA = 11;\n"));
}

// The fichas listed for the exercise (each time it appears) and, per ficha, the columns
// named, as the screen opens the statement (the exercise's first and last day up to 2024).
struct Listadas
{
    QList<int> fichas;
    QStringList categorias; // of each row, in the statement's order
    QMap<int, QString> colunas; // of the fixture's entity
    QMap<int, QString> daOutra; // of the second entity
};

Listadas listadas(CamposFixture &f, int ano, const QStringList &nomes)
{
    auto q = f.dm->Conexao.query(relations::sqlFichasRelacaoCampos(
        ano, relations::TabelasEntidade::daBase(f.dm->Conexao, relations::tabelasFichasRelacaoCampos())));
    if (ano <= 2024) {
        q.setParam(QStringLiteral("DATAINI"), QDate(ano, 1, 1));
        q.setParam(QStringLiteral("DATAFIM"), QDate(ano, 12, 31));
    }
    q.exec();
    Listadas l;
    while (q.next()) {
        const int ficha = q.value(QStringLiteral("FICHA")).toInt();
        l.fichas << ficha;
        l.categorias << q.value(QStringLiteral("CATEC")).toString();
        QStringList v;
        for (const QString &n : nomes)
            v << (q.isNull(n) ? QStringLiteral("<null>") : q.asString(q.fieldIndex(n)).trimmed());
        (q.value(QStringLiteral("DB")).toInt() == 2 ? l.daOutra : l.colunas).insert(ficha, v.join(QLatin1Char('|')));
    }
    q.close();
    std::sort(l.fichas.begin(), l.fichas.end());
    return l;
}

const QString kFundeb70
    = u"Despesas Custeadas com Receitas do FUNDEB Recebidas no Exercício + Superavit \\ FUNDEB 70"_s;

} // namespace

TEST(SqlCamposRelacao, EachExercisesBandListsItsEducationFichasOnceWithTheirGroupAndNames)
{
    const QList<int> todas = {10, 11, 15, 25, 26, 28, 29, 34, 39};
    const struct
    {
        int ano;
        QList<int> fichas;
        QString grupo10, grupo11, grupoSem; // the group's name of fichas 10 (group 11), 11 (2), 15 (none)
    } casos[] = {
        // Up to 2020: 36x, 1xx, 306, 331, 8xx.
        {2020, todas + QList<int>{10, 31}, u"<null>"_s, u"2 - Depesas com FUNDEB"_s, u"<null>"_s},
        // 2021 to 2024 also 27x, 243, 392, 7xx.
        {2021, todas + QList<int>{10, 20, 21, 22, 23, 31}, u"11 - "_s + kFundeb70, u""_s, u""_s},
        {2024, todas + QList<int>{10, 20, 21, 22, 23, 31}, u"11 - "_s + kFundeb70, u""_s, u""_s},
        // From 2025 also 57x (not the other 5xx), and only fichas with an action.
        {2025, todas + QList<int>{10, 20, 21, 22, 23, 24}, u"2.70 - "_s + kFundeb70, u""_s, u""_s},
    };
    const QStringList nomes = {u"NOMEGRUPO"_s,        u"DESCRICAOMERAX"_s, u"SUBFUNCAOMERAX"_s, u"SUBNOME"_s,
                               u"CODIGO_APLICACAO"_s, u"VINCODIGONOME"_s,  u"FONCODIGODESC"_s,  u"FONGRUPODESC"_s};
    for (const auto &c : casos) {
        CamposFixture f(c.ano);
        fichasDasFaixas(f);
        QStringList n = nomes;
        if (c.ano > 2024)
            n << u"ACAO"_s << u"ACAONOME"_s;
        const Listadas l = listadas(f, c.ano, n);
        QList<int> esperadas = c.fichas;
        std::sort(esperadas.begin(), esperadas.end());
        // Once each, though the expense levels give a row for every ficha of a category; by
        // category.
        EXPECT_EQ(l.fichas, esperadas) << c.ano;
        EXPECT_TRUE(std::is_sorted(l.categorias.cbegin(), l.categorias.cend())) << c.ano;
        EXPECT_EQ(l.categorias.first(), u"31901100"_s) << c.ano;

        const QString acao = c.ano > 2024 ? u"|2.0010|MANUTENCAO DO ENSINO"_s : QString();
        EXPECT_EQ(l.colunas.value(10), c.grupo10
                                           + u"|FUNDAMENTAL 70|<null>|ENSINO FUNDAMENTAL|220-0001|EDUCACAO 25"
                                             u"|IMPOSTOS|TESOURO"_s
                                           + acao)
            << c.ano;
        EXPECT_EQ(l.colunas.value(11),
                  c.grupo11 + u"|CRECHE FUNDEB|365|EDUCACAO INFANTIL|220-0001|EDUCACAO 25|IMPOSTOS|TESOURO"_s + acao)
            << c.ano;
        // Unrelated, with no application code, source group or source code.
        EXPECT_EQ(l.colunas.value(15), c.grupoSem + u"|<null>|<null>|ADMINISTRACAO GERAL||<null>||"_s + acao) << c.ano;
        // The application code's name by group and code: none for a group alone.
        EXPECT_EQ(l.colunas.value(25).section(QLatin1Char('|'), 4, 5), u"220-|<null>"_s) << c.ano;
        EXPECT_EQ(l.colunas.value(39).section(QLatin1Char('|'), 4, 5), u"-0001|<null>"_s) << c.ano;
        EXPECT_EQ(l.colunas.value(34).section(QLatin1Char('|'), 4, 5), u"220-0002|EDUCACAO 15"_s) << c.ano;
        // The second entity's ficha 10, unrelated, by its own names.
        EXPECT_EQ(l.daOutra.keys(), QList<int>({10})) << c.ano;
        EXPECT_EQ(l.daOutra.value(10), c.grupoSem
                                           + u"|<null>|<null>|FUNDAMENTAL DA CAMARA|220-0001|EDUCACAO DA CAMARA"
                                             u"|IMPOSTOS DA CAMARA|TESOURO DA CAMARA"_s
                                           + acao)
            << c.ano;
    }
}

TEST(SqlCamposRelacao, TheCataloguesFieldOfARelationNamesItsGroupAsTheExercisesListDoes)
{
    CamposFixture f(2020);
    f.inst.exercicio.runSql(QStringLiteral("DELETE FROM MERAX_TIPO;"));
    EXPECT_TRUE(relations::idsCatalogo(f.dm->Conexao).isEmpty());
    EXPECT_FALSE(relations::campoCatalogo(f.dm->Conexao, 1, 2020).has_value());

    const QString descricaoLonga(200, QLatin1Char('D'));
    f.inst.exercicio.runSql(
        QStringLiteral(
            "INSERT INTO MERAX_TIPO (MERAX_ID, GRUPO, SUBFUNCAO, DESCRICAO) VALUES (1, 1, '361', 'PROPRIOS');\n"
            "INSERT INTO MERAX_TIPO (MERAX_ID, GRUPO, SUBFUNCAO, DESCRICAO) VALUES (2, 2, NULL, '%1');\n"
            "INSERT INTO MERAX_TIPO (MERAX_ID, GRUPO, SUBFUNCAO, DESCRICAO) VALUES (3, 8, '365', NULL);\n"
            "INSERT INTO MERAX_TIPO (MERAX_ID, GRUPO, SUBFUNCAO, DESCRICAO) VALUES (40, 11, '361', 'F70');\n")
            .arg(descricaoLonga));
    EXPECT_EQ(relations::idsCatalogo(f.dm->Conexao), QSet<int>({1, 2, 3, 40}));

    const struct
    {
        int id, ano;
        const char *grupo;
    } casos[] = {
        {1, 2020, "1 - Despesas Próprias Custeadas com impostos e Transferências"},
        {1, 2021, "1 - Despesas Próprias Custeadas com impostos e Transferências"},
        {1, 2024, "1 - Despesas Próprias Custeadas com impostos e Transferências"},
        {1, 2025, "1 - Despesas Próprias Custeadas com Impostos e Transferências (Fontes: 500, 502 e 718)"},
        {2, 2020, "2 - Depesas com FUNDEB"},
        {2, 2021, ""}, // a group the later lists do not have
        {2, 2025, ""},
        {3, 2020, "8 - Outros Recursos Destinados á Educação"},
        {3, 2024, "8 - Outros Recursos Destinados á Educação"},
        {3, 2025, ""},
        {40, 2020, ""},
        {40, 2021, "11 - Despesas Custeadas com Receitas do FUNDEB Recebidas no Exercício + Superavit \\ FUNDEB 70"},
        {40, 2025, "2.70 - Despesas Custeadas com Receitas do FUNDEB Recebidas no Exercício + Superavit \\ FUNDEB 70"},
    };
    for (const auto &c : casos) {
        const auto campo = relations::campoCatalogo(f.dm->Conexao, c.id, c.ano);
        ASSERT_TRUE(campo.has_value()) << c.id << " " << c.ano;
        EXPECT_EQ(campo->nomeGrupo, QString::fromUtf8(c.grupo)) << c.id << " " << c.ano;
    }
    const auto proprios = relations::campoCatalogo(f.dm->Conexao, 1, 2021);
    EXPECT_EQ(proprios->descricao.toString(), u"PROPRIOS"_s);
    EXPECT_EQ(proprios->subfuncao.toString(), u"361"_s);
    // The longest description whole; a missing subfunction or description stays null.
    const auto fundeb = relations::campoCatalogo(f.dm->Conexao, 2, 2020);
    EXPECT_EQ(fundeb->descricao.toString(), descricaoLonga);
    EXPECT_TRUE(fundeb->subfuncao.isNull());
    EXPECT_TRUE(relations::campoCatalogo(f.dm->Conexao, 3, 2020)->descricao.isNull());
    // An identifier the catalogue lacks, beside ones it has.
    EXPECT_FALSE(relations::campoCatalogo(f.dm->Conexao, 4, 2021).has_value());
    EXPECT_FALSE(relations::campoCatalogo(f.dm->Conexao, 0, 2025).has_value());
}

TEST(SqlCamposRelacao, TheExchangeFilesRowsWhoseFieldTheCatalogueLacksAreNamedInTheFilesOrder)
{
    CamposFixture f(2020);
    f.inst.exercicio.runSql(QStringLiteral("DELETE FROM MERAX_TIPO;\n"
                                           "INSERT INTO MERAX_TIPO (MERAX_ID, GRUPO) VALUES (1, 1);\n"
                                           "INSERT INTO MERAX_TIPO (MERAX_ID, GRUPO) VALUES (5, 2);\n"));
    // The rows of a file: related to a field there is, to one there is not, with no ficha,
    // with no field (unrelated), and to a missing field again.
    TClientDataSet troca(&f.dm->Conexao);
    troca.setCommandText(QStringLiteral("SELECT FICHA, MERAX_ID FROM ("
                                        " SELECT 1 AS N, 10 AS FICHA, 5 AS MERAX_ID FROM RDB$DATABASE"
                                        " UNION ALL SELECT 2, 11, 99 FROM RDB$DATABASE"
                                        " UNION ALL SELECT 3, CAST(NULL AS INTEGER), 98 FROM RDB$DATABASE"
                                        " UNION ALL SELECT 4, 12, CAST(NULL AS INTEGER) FROM RDB$DATABASE"
                                        " UNION ALL SELECT 5, 7, 2 FROM RDB$DATABASE"
                                        " UNION ALL SELECT 6, 13, 1 FROM RDB$DATABASE) ORDER BY N"));
    troca.open();
    EXPECT_EQ(relations::fichasForaDoCatalogo(troca, relations::idsCatalogo(f.dm->Conexao)),
              QStringList({u"Ficha 11 (campo 99)"_s, u"Ficha 7 (campo 2)"_s}));
    // Against an empty catalogue every row with both values is refused.
    EXPECT_EQ(relations::fichasForaDoCatalogo(troca, {}),
              QStringList({u"Ficha 10 (campo 5)"_s, u"Ficha 11 (campo 99)"_s, u"Ficha 7 (campo 2)"_s,
                           u"Ficha 13 (campo 1)"_s}));
}

TEST(SqlCamposRelacao, TheDayCareFichasAreThoseOf12365OfTheListedKindsWithTheirProgrammeAndProject)
{
    TestDatabase db = TestDatabase::exercise();
    // The programme and the project in two entities, each entity's named apart; ficha 1 in
    // both: each ficha with the names of its own entity, once, though its project is twice.
    db.runSql(QStringLiteral(
        "INSERT INTO TABPROGRAMA (PK_TABPROGRAMA, DB, PROGRAMA, NOME) VALUES (1, 1, '0002', 'EDUCACAO INFANTIL');\n"
        "INSERT INTO TABPROGRAMA (PK_TABPROGRAMA, DB, PROGRAMA, NOME) VALUES (2, 2, '0002', 'CRECHE DO FUNDO');\n"
        "INSERT INTO TABPROJATIV (PK_TABPROJATIV, DB, PROJATIV, NOME) VALUES (2, 2, '2010', 'VAGAS DO FUNDO');\n"
        "INSERT INTO TABPROJATIV (PK_TABPROJATIV, DB, PROJATIV, NOME) VALUES (1, 1, '2010', 'MANUTENCAO DAS CRECHES');\n"
        // the project a second time in its entity, alike
        "INSERT INTO TABPROJATIV (PK_TABPROJATIV, DB, PROJATIV, NOME) VALUES (3, 1, '2010', 'MANUTENCAO DAS CRECHES');\n"));
    const struct
    {
        int ficha;
        const char *cfpro, *tipo, *programa, *projativ, *creche, *pre;
    } fichas[] = {
        {1, "'12.365.0002.2010.0000'", "'FM'", "0002", "2010", "'S'", "'N'"},
        {2, "'12.365.0002.2010.0001'", "'ED'", "0002", "2010", "'S'", "'N'"},
        {3, "'12.365.0002.2010.0002'", "'FO'", "0002", "2010", "'N'", "'S'"},
        {4, "'12.365'", "'EI'", "0002", "2010", "NULL", "NULL"},
        {5, "'12.365.0002.2010.0004'", "'QE'", "0002", "2010", "NULL", "NULL"},
        {6, "'12.365.0002.2010.0005'", "'NV'", "0002", "2010", "NULL", "NULL"},
        {7, "'12.361.0002.2010.0000'", "'FM'", "0002", "2010", "NULL", "NULL"}, // another subfunction
        {8, "'12.365.0002.2010.0006'", "'XX'", "0002", "2010", "NULL", "NULL"}, // a kind out of the list
        {9, "'12.365.0002.2010.0007'", "NULL", "0002", "2010", "NULL", "NULL"}, // no kind
        {10, "'12.365.0099.2010.0000'", "'FM'", "0099", "2010", "NULL", "NULL"}, // a programme there is not
        {11, "'12.365.0002.9999.0000'", "'FM'", "0002", "9999", "NULL", "NULL"}, // a project there is not
        {12, "'112.365.0002.2010'", "'FM'", "0002", "2010", "NULL", "NULL"}, // 12.365 not at the start
        {13, "NULL", "'FM'", "0002", "2010", "NULL", "NULL"}, // no programme code
    };
    for (const auto &x : fichas)
        db.runSql(QStringLiteral("INSERT INTO DESDIS (PK_DESDIS, DB, FICHA, CFPRO, TIPO, PROGRAMA, PROJATIV,"
                                 " EDCRECHE, EDPREESCOLA) VALUES (%1, 1, %1, %2, %3, '%4', '%5', %6, %7);")
                      .arg(x.ficha)
                      .arg(QLatin1String(x.cfpro), QLatin1String(x.tipo), QLatin1String(x.programa),
                           QLatin1String(x.projativ), QLatin1String(x.creche), QLatin1String(x.pre)));
    db.runSql(
        QStringLiteral("INSERT INTO DESDIS (PK_DESDIS, DB, FICHA, CFPRO, TIPO, PROGRAMA, PROJATIV, EDCRECHE,"
                       " EDPREESCOLA) VALUES (20, 2, 1, '12.365.0002.2010.0000', 'FM', '0002', '2010', 'N', 'S');"));
    auto conn = db.connect();
    platform::db::Query q(*conn, relations::sqlFichasEducacaoInfantil(relations::TabelasEntidade::daBase(
                                     *conn, relations::tabelasFichasEducacaoInfantil())));
    q.prepare();
    EXPECT_EQ(colunasConsulta(q), QStringList({u"EDCRECHE"_s, u"EDPREESCOLA"_s, u"FICHA"_s, u"TIPO"_s, u"PROGRAMA"_s,
                                               u"PROJ/ATIV."_s, u"DB"_s}));
    // By ficha, then by entity.
    EXPECT_EQ(linhasConsulta(q), QStringList({u"S|N|1|FM|EDUCACAO INFANTIL|MANUTENCAO DAS CRECHES|1"_s,
                                              u"N|S|1|FM|CRECHE DO FUNDO|VAGAS DO FUNDO|2"_s,
                                              u"S|N|2|ED|EDUCACAO INFANTIL|MANUTENCAO DAS CRECHES|1"_s,
                                              u"N|S|3|FO|EDUCACAO INFANTIL|MANUTENCAO DAS CRECHES|1"_s,
                                              u"<null>|<null>|4|EI|EDUCACAO INFANTIL|MANUTENCAO DAS CRECHES|1"_s,
                                              u"<null>|<null>|5|QE|EDUCACAO INFANTIL|MANUTENCAO DAS CRECHES|1"_s,
                                              u"<null>|<null>|6|NV|EDUCACAO INFANTIL|MANUTENCAO DAS CRECHES|1"_s}));
}

// The first entity's look-up rows (categories, subfunctions, sources, application codes)
// without an entity number, the second keeping its own for the same codes: each band lists
// the same fichas with the same names as with the numbers.
TEST(SqlCamposRelacao, TheFirstEntitysLookUpsWithoutANumberListTheSameFichasAndNames)
{
    const QStringList nomes
        = {u"NOMEGRUPO"_s,     u"DESCRICAOMERAX"_s, u"SUBFUNCAOMERAX"_s, u"SUBNOME"_s, u"CODIGO_APLICACAO"_s,
           u"VINCODIGONOME"_s, u"FONCODIGODESC"_s,  u"FONGRUPODESC"_s,   u"NOME"_s};
    for (const int ano : {2020, 2024}) {
        SCOPED_TRACE(ano);
        CamposFixture f(ano);
        fichasDasFaixas(f);
        const Listadas comNumero = listadas(f, ano, nomes);
        ASSERT_FALSE(comNumero.fichas.isEmpty());
        f.dm->Conexao.close();
        f.inst.exercicio.runSql(QStringLiteral(
            "UPDATE TABCATEC SET DB = NULL WHERE DB = 1;\nUPDATE TABSUBFUNCAO SET DB = NULL WHERE DB = 1;\n"
            "UPDATE FONCODIGO SET DB = NULL WHERE DB = 1;\nUPDATE FONGRUPO SET DB = NULL WHERE DB = 1;\n"
            "UPDATE VINCODIGO SET DB = NULL WHERE DB = 1;\n"));
        const Listadas semNumero = listadas(f, ano, nomes);
        EXPECT_EQ(semNumero.fichas, comNumero.fichas);
        EXPECT_EQ(semNumero.categorias, comNumero.categorias);
        EXPECT_EQ(semNumero.colunas, comNumero.colunas);
        EXPECT_EQ(semNumero.daOutra, comNumero.daOutra);
    }
}

// The day-care fichas of one entity whatever its entity columns hold: the programme and the
// project without a number, the fichas without one, and a shared row beside the entity's own
// (the own row's names, once). Compared without the entity column.
TEST(SqlCamposRelacao, TheDayCareFichasOfOneEntityWhateverItsEntityColumnsHold)
{
    const QString base = QStringLiteral(
        "INSERT INTO TABPROGRAMA (PK_TABPROGRAMA, DB, PROGRAMA, NOME) VALUES (1, 1, '0002', 'EDUCACAO INFANTIL');\n"
        "INSERT INTO TABPROJATIV (PK_TABPROJATIV, DB, PROJATIV, NOME) VALUES (1, 1, '2010', 'MANUTENCAO DAS CRECHES');\n"
        "INSERT INTO DESDIS (PK_DESDIS, DB, FICHA, CFPRO, TIPO, PROGRAMA, PROJATIV, EDCRECHE, EDPREESCOLA)"
        " VALUES (1, 1, 1, '12.365.0002.2010.0000', 'FM', '0002', '2010', 'S', 'N');\n"
        "INSERT INTO DESDIS (PK_DESDIS, DB, FICHA, CFPRO, TIPO, PROGRAMA, PROJATIV, EDCRECHE, EDPREESCOLA)"
        " VALUES (2, 1, 2, '12.365.0002.2010.0001', 'ED', '0002', '2010', 'N', 'S');\n");
    const QStringList esperadas = {u"S|N|1|FM|EDUCACAO INFANTIL|MANUTENCAO DAS CRECHES"_s,
                                   u"N|S|2|ED|EDUCACAO INFANTIL|MANUTENCAO DAS CRECHES"_s};
    const struct
    {
        const char *nome, *sql;
    } casos[] = {
        {"numeros", ""},
        {"consultas sem numero", "UPDATE TABPROGRAMA SET DB = NULL;\nUPDATE TABPROJATIV SET DB = NULL;\n"},
        {"fichas sem numero", "UPDATE DESDIS SET DB = NULL;\n"},
        {"compartilhadas e proprias",
         "INSERT INTO TABPROGRAMA (PK_TABPROGRAMA, DB, PROGRAMA, NOME) VALUES (2, NULL, '0002', 'COMPARTILHADO');\n"
         "INSERT INTO TABPROJATIV (PK_TABPROJATIV, DB, PROJATIV, NOME) VALUES (2, NULL, '2010', 'COMPARTILHADO');\n"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        TestDatabase db = TestDatabase::exercise();
        db.runSql(base + QLatin1String(c.sql));
        auto conn = db.connect();
        platform::db::Query q(*conn, relations::sqlFichasEducacaoInfantil(relations::TabelasEntidade::daBase(
                                         *conn, relations::tabelasFichasEducacaoInfantil())));
        QStringList semEntidade;
        for (const QString &l : linhasConsulta(q))
            semEntidade << l.section(QLatin1Char('|'), 0, 5);
        EXPECT_EQ(semEntidade, esperadas);
    }
}
