// The code filter's state and condition without the widget (the widget's own tests drive
// the masked entry and the list): stored codes, parent codes, list choices, the names in the
// condition, and the condition run over a real database with its parameters bound.
#include "TestDatabase.h"

#include "data/Exception.h"
#include "data/FiltroCodigos.h"
#include "platform/db/Query.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

TFiltroCodigos filtro(bool adUltNivel)
{
    TFiltroCodigos f;
    f.TableName = QStringLiteral("A");
    f.FieldName = QStringLiteral("CATEC");
    f.Parentheses = true;
    f.AdUltNivel = adUltNivel;
    return f;
}

QStringList valores(const TFiltroCodigos::Condicao &c)
{
    QStringList r;
    for (const auto &[nome, valor] : c.parametros)
        r << valor.toString();
    r.sort(); // the terms' order is not significant
    return r;
}

// Entries as the masked entry reads them (unfilled places as blanks).
TEST(FiltroCodigos, EntradasViramTermos)
{
    struct Caso
    {
        const char *entrada;
        bool adUltNivel;
        QStringList itens;
        QStringList valores;
    };
    const Caso casos[] = {
        {"3.3.90.  .  ", false, {u"Todos"_s, u"3.3.90.__.__"_s}, {u"3.3.90.__.__%"_s}},
        {"3.3.90.39.01", true, {u"Todos"_s, u"3.3.90.39.01"_s}, {u"3.3.90.39.00"_s, u"3.3.90.39.01"_s}},
        {"3.3.90.39.00", true, {u"Todos"_s, u"3.3.90.39.00"_s}, {u"3.3.90.39.00"_s}},
        {"3.3.90.39.01", false, {u"Todos"_s, u"3.3.90.39.01"_s}, {u"3.3.90.39.01"_s}},
        // 17 digits: the parent is the first 17 characters and "0000".
        {"1.2.3.4.5.67.89.01.23.45.67",
         true,
         {u"Todos"_s, u"1.2.3.4.5.67.89.01.23.45.67"_s},
         {u"1.2.3.4.5.67.89.00000"_s, u"1.2.3.4.5.67.89.01.23.45.67"_s}},
        {" .  .  .  .  ", false, {}, {}},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.entrada);
        TFiltroCodigos f = filtro(k.adUltNivel);
        EXPECT_EQ(f.adiciona(QString::fromUtf8(k.entrada)), !k.itens.isEmpty());
        EXPECT_EQ(f.itens(), k.itens);
        EXPECT_EQ(valores(f.condicao(QString::fromUtf8(k.entrada))), k.valores);
    }
    TFiltroCodigos f = filtro(false);
    f.adiciona(QStringLiteral("3.3.90.  .  "));
    EXPECT_FALSE(f.adiciona(QStringLiteral("3.3.90.  .  "))); // already in the list
    EXPECT_EQ(f.itens().size(), 2);
    EXPECT_EQ(f.condicao(QString()).texto, u" (A.CATEC LIKE CAST(:CATEC_F1 AS VARCHAR(255))) "_s);
    f.adiciona(QStringLiteral("3.1.90.11.00"));
    const QString duas = f.condicao(QString()).texto;
    EXPECT_TRUE(duas == u" (A.CATEC LIKE CAST(:CATEC_F1 AS VARCHAR(255)) OR A.CATEC = :CATEC_F2) "_s
                || duas == u" (A.CATEC = :CATEC_F1 OR A.CATEC LIKE CAST(:CATEC_F2 AS VARCHAR(255))) "_s)
        << duas.toStdString();
}

// The list's choices rebuild the store: "Todos" alternately unticks and ticks every entry;
// a parent code stored from the list comes without the ";" of the stored text.
TEST(FiltroCodigos, EscolhasDaLista)
{
    TFiltroCodigos f = filtro(true);
    f.defineItens({QStringLiteral("Todos"), QStringLiteral("33903901"), QStringLiteral("3.1.90.11.00")});
    EXPECT_FALSE(f.temFiltros());
    EXPECT_TRUE(f.escolhe(1));
    EXPECT_TRUE(f.selecionado(1));
    EXPECT_EQ(valores(f.condicao(QString())), QStringList({u"33903901"_s, u"3390390100"_s}));
    EXPECT_TRUE(f.escolhe(0)); // every tick off first
    EXPECT_FALSE(f.selecionado(1));
    EXPECT_FALSE(f.temFiltros());
    EXPECT_TRUE(f.condicao(QString()).isEmpty());
    EXPECT_TRUE(f.escolhe(0));
    EXPECT_TRUE(f.selecionado(1));
    EXPECT_TRUE(f.selecionado(2));
    EXPECT_EQ(valores(f.condicao(QString())), QStringList({u"3.1.90.11.00"_s, u"33903901"_s, u"3390390100"_s}));
    EXPECT_FALSE(f.escolhe(3));
    EXPECT_FALSE(f.escolhe(-1));
    f.limpa();
    EXPECT_TRUE(f.itens().isEmpty());
    EXPECT_FALSE(f.temFiltros());
    // No store: the entry's text filters when it holds digits.
    EXPECT_EQ(valores(f.condicao(QStringLiteral("3.3.  .  .  "))), QStringList({u"3.3.__.__.__%"_s}));
    EXPECT_TRUE(f.condicao(QStringLiteral(" .  .  .  .  ")).isEmpty());
}

TEST(FiltroCodigos, CodigoQueNaoENumeroFicaNaLista)
{
    TFiltroCodigos f = filtro(false);
    for (const char *ruim : {"a.b.cd", "1.+2", "99999999999999999999"}) {
        SCOPED_TRACE(ruim);
        try {
            f.adiciona(QString::fromLatin1(ruim));
            ADD_FAILURE();
        } catch (const data::EConvertError &e) {
            EXPECT_TRUE(e.message().endsWith(QStringLiteral("' não é um valor inteiro válido")))
                << e.message().toStdString();
        }
        EXPECT_EQ(f.itens().last(), QString::fromLatin1(ruim));
    }
    EXPECT_FALSE(f.temFiltros());
    // Choosing the first code unticks it; the next ticked one is refused.
    try {
        f.escolhe(1);
        ADD_FAILURE();
    } catch (const data::EConvertError &e) {
        EXPECT_EQ(e.message(), u"'1+2' não é um valor inteiro válido"_s);
    }
    EXPECT_FALSE(f.selecionado(1));
}

// The table and column are plain names as the program writes them; anything else is
// quoted as one name, and the parameters keep names the statement reads as one.
TEST(FiltroCodigos, NomesDaColuna)
{
    TFiltroCodigos f = filtro(false);
    f.adiciona(QStringLiteral("1.1.12.00.00"));
    f.TableName = QStringLiteral("desdis");
    f.FieldName = QStringLiteral("cfpro");
    auto c = f.condicao(QString());
    EXPECT_EQ(c.texto, u" (DESDIS.CFPRO = :CFPRO_F1) "_s);
    f.TableName = QStringLiteral("A = A OR 1");
    f.FieldName = QStringLiteral("CATEC\" --");
    c = f.condicao(QString());
    EXPECT_EQ(c.texto, u" (\"A = A OR 1\".\"CATEC\"\" --\" = :CATEC_F1) "_s);
    EXPECT_EQ(c.parametros.at(0).first, u"CATEC_F1"_s);
    f.FieldName = QStringLiteral("1X");
    EXPECT_EQ(f.condicao(QString()).parametros.at(0).first, u"F1X_F1"_s);
    f.FieldName.clear();
    try {
        f.condicao(QString(), QStringLiteral("cbCatecEcon"));
        ADD_FAILURE();
    } catch (const data::Exception &e) {
        EXPECT_EQ(e.message(), u"Atenção, Programador! Preencher a propriedade FieldName do Componente cbCatecEcon"_s);
    }
}

// The codes as plain values for a module that owns its column: the store's codes in key
// order with their kind of term, or with none the entry's own code; the module's condition
// over its column is the one the edit would make.
TEST(FiltroCodigos, CodigosComoValores)
{
    using T = TCodigosFiltro::Termo;
    const auto lista = [](const TCodigosFiltro &c) {
        QStringList r;
        for (const TCodigosFiltro::Codigo &k : c.codigos)
            r << k.codigo + (k.termo == T::Parecido ? QStringLiteral(" LIKE") : QStringLiteral(" ="));
        return r;
    };
    TFiltroCodigos f = filtro(true);
    f.adiciona(QStringLiteral("3.3.90.30.01"));
    f.adiciona(QStringLiteral("3.1.  .  .  "));
    const TCodigosFiltro c = f.codigos(QStringLiteral("9.9.99.99.99"));
    EXPECT_EQ(lista(c), QStringList({QStringLiteral("3.1.__.__.__ LIKE"), QStringLiteral("3.3.90.30.00 ="),
                                     QStringLiteral("3.3.90.30.01 =")}));
    EXPECT_EQ(TFiltroCodigos::condicaoDe(QStringLiteral("A"), QStringLiteral("CATEC"), c, true).texto,
              f.condicao(QString()).texto);
    EXPECT_EQ(TFiltroCodigos::condicaoDe(QStringLiteral("DESDIS"), QStringLiteral("CFPRO"), c, false).texto,
              QStringLiteral("DESDIS.CFPRO LIKE CAST(:CFPRO_F1 AS VARCHAR(255)) OR DESDIS.CFPRO = :CFPRO_F2 OR "
                             "DESDIS.CFPRO = :CFPRO_F3"));
    f.limpa();
    EXPECT_EQ(lista(f.codigos(QStringLiteral("3.3.9 .  .  "))), QStringList({QStringLiteral("3.3.9_.__.__ LIKE")}));
    EXPECT_TRUE(f.codigos(QStringLiteral(" .  .  .  .  ")).isEmpty());
    EXPECT_TRUE(TFiltroCodigos::condicaoDe(QStringLiteral("A"), QStringLiteral("CATEC"), {}, true).isEmpty());
}

// The condition with its values bound picks the rows it names.
TEST(FiltroCodigos, CondicaoNumaConsulta)
{
    auto db = TestDatabase::exercise();
    db.runSql(QStringLiteral("CREATE TABLE FILTRO_CODIGOS (ID INTEGER, CATEC VARCHAR(20));"));
    db.runSql(QStringLiteral("INSERT INTO FILTRO_CODIGOS VALUES (1, '3.3.90.39.01');\n"
                             "INSERT INTO FILTRO_CODIGOS VALUES (2, '3.3.90.39.00');\n"
                             "INSERT INTO FILTRO_CODIGOS VALUES (3, '3.3.90.30.01');\n"
                             "INSERT INTO FILTRO_CODIGOS VALUES (4, '3.1.90.11.00');\n"
                             "INSERT INTO FILTRO_CODIGOS VALUES (5, '3.3.91.39.01');\n"));
    auto conn = db.connect();
    auto ids = [&](const TFiltroCodigos::Condicao &c) {
        platform::db::Query q(*conn, QStringLiteral("SELECT A.ID FROM FILTRO_CODIGOS A WHERE 1 = 1 AND") + c.texto
                                         + QStringLiteral("ORDER BY A.ID"));
        for (const auto &[nome, valor] : c.parametros)
            q.setParam(nome, valor);
        q.exec();
        QList<int> r;
        while (q.next())
            r << q.value(QStringLiteral("ID")).toInt();
        return r;
    };
    TFiltroCodigos f = filtro(true);
    f.adiciona(QStringLiteral("3.3.90.30.01"));
    f.adiciona(QStringLiteral("3.1.  .  .  "));
    EXPECT_EQ(ids(f.condicao(QString())), QList<int>({3, 4}));
    f.limpa();
    f.adiciona(QStringLiteral("3.3.90.39.01")); // and its parent
    EXPECT_EQ(ids(f.condicao(QString())), QList<int>({1, 2}));
    f.limpa();
    EXPECT_EQ(ids(f.condicao(QStringLiteral("3.3.9 .  .  "))), QList<int>({1, 2, 3, 5}));
    f.defineItens({QStringLiteral("Todos"), QStringLiteral("3.3.90.39.00")});
    f.escolhe(1);
    EXPECT_EQ(ids(f.condicao(QString())), QList<int>({2}));
    conn->close();
}

} // namespace
