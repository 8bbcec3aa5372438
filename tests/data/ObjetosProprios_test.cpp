// The module's own working objects: db/objetos-proprios says which objects of our databases
// the suite's own need not hold, the reduced templates lack them, db/README.md names each,
// and the module makes the ones it needs where they are missing, as the installation's
// database user, or names the one it could not make.
#include "TestDatabase.h"

#include "data/FDConnection.h"
#include "data/ObjetosProprios.h"
#include "platform/db/DbError.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

struct Linha
{
    QString base, tipo, nome, classe;
};

QList<Linha> lista()
{
    QFile f(TestDatabase::scriptFolder() + QStringLiteral("/objetos-proprios"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QList<Linha> r;
    for (const QByteArray &b : f.readAll().split('\n')) {
        const QString l = QString::fromUtf8(b).trimmed();
        if (l.isEmpty() || l.startsWith(QLatin1Char('#')))
            continue;
        const QStringList p = l.split(QRegularExpression(QStringLiteral("\\s+")));
        EXPECT_EQ(p.size(), 4) << l.toStdString();
        if (p.size() == 4)
            r << Linha{p[0], p[1], p[2], p[3]};
    }
    return r;
}

bool existe(const TestDatabase &db, const Linha &l)
{
    const QString tabela = l.tipo == QLatin1String("TABLE") ? QStringLiteral("RDB$RELATIONS WHERE RDB$RELATION_NAME")
                           : l.tipo == QLatin1String("INDEX")
                               ? QStringLiteral("RDB$INDICES WHERE RDB$INDEX_NAME")
                               : QStringLiteral("RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME");
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 = '%2'").arg(tabela, l.nome)).toInt() > 0;
}

TFDConnection conexaoComo(const TestDatabase &db, const QString &usuario)
{
    return TFDConnection(db.params(TestDatabase::Engine::Embedded, usuario));
}

} // namespace

TEST(ObjetosProprios, ListaReduzidasEReadme)
{
    const QList<Linha> objetos = lista();
    ASSERT_FALSE(objetos.isEmpty());
    QFile readme(TestDatabase::scriptFolder() + QStringLiteral("/README.md"));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(readme.readAll());
    const QString secao = texto.mid(texto.indexOf(QStringLiteral("## Our own objects")));
    ASSERT_GT(secao.size(), 20);
    const TestDatabase exercicio = TestDatabase::exercise(), referencia = TestDatabase::reference();
    TestDatabase::Reduzidas reduzidas;
    const TestDatabase exercicioRed = TestDatabase::exercise(), referenciaRed = TestDatabase::reference();
    for (const Linha &l : objetos) {
        SCOPED_TRACE(l.nome.toStdString());
        EXPECT_TRUE(secao.contains(QLatin1Char('`') + l.nome + QLatin1Char('`')));
        const bool ex = l.base == QLatin1String("exercise");
        EXPECT_TRUE(ex || l.base == QLatin1String("reference"));
        const TestDatabase &cheia = ex ? exercicio : referencia, &reduzida = ex ? exercicioRed : referenciaRed;
        if (l.classe == QLatin1String("substituto")) {
            EXPECT_TRUE(existe(cheia, l));
            EXPECT_FALSE(existe(reduzida, l));
        } else if (l.classe == QLatin1String("interno")) {
            EXPECT_TRUE(existe(cheia, l));
            EXPECT_TRUE(existe(reduzida, l));
        } else {
            EXPECT_TRUE(l.classe == QLatin1String("modulo") || l.classe == QLatin1String("construcao"));
            EXPECT_FALSE(existe(cheia, l));
            EXPECT_FALSE(existe(reduzida, l));
        }
    }
}

// On the reduced database the installation's user makes the period table and its index,
// with the procedure's widths, once: another connection finds them.
TEST(ObjetosProprios, FeitosPeloUsuarioDaInstalacaoUmaVezPorBanco)
{
    TestDatabase::Reduzidas reduzidas;
    const TestDatabase db = TestDatabase::exercise();
    TFDConnection c = conexaoComo(db, QStringLiteral("KWDZOLV8"));
    EXPECT_EQ(TObjetosProprios::garante(c, TObjetosProprios::nivelPeriodo()), QString());
    for (const TObjetosProprios::Objeto &o : TObjetosProprios::nivelPeriodo())
        EXPECT_TRUE(TObjetosProprios::existe(c, o)) << o.nome;
    // The same widths and scales as DESPESA_NIVEL's columns it copies.
    const auto tipos = [&db](const QString &sql) {
        QStringList r;
        for (const QVariantList &l : db.select(sql))
            r << l.value(0).toString().trimmed() + QLatin1Char(':') + l.value(1).toString() + QLatin1Char(':')
                     + l.value(2).toString() + QLatin1Char(':') + l.value(3).toString();
        return r;
    };
    const QStringList tabela = tipos(QStringLiteral(
        "SELECT RF.RDB$FIELD_NAME, F.RDB$FIELD_TYPE, F.RDB$FIELD_LENGTH, F.RDB$FIELD_SCALE FROM RDB$RELATION_FIELDS RF"
        " JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE WHERE RF.RDB$RELATION_NAME = 'DESPESA_NIVEL_PERIODO'"
        " ORDER BY 1"));
    const QStringList procedimento = tipos(QStringLiteral(
        "SELECT P.RDB$PARAMETER_NAME, F.RDB$FIELD_TYPE, F.RDB$FIELD_LENGTH, F.RDB$FIELD_SCALE FROM RDB$PROCEDURE_PARAMETERS P"
        " JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = P.RDB$FIELD_SOURCE WHERE P.RDB$PROCEDURE_NAME = 'DESPESA_NIVEL'"
        " AND P.RDB$PARAMETER_TYPE = 1 AND P.RDB$PARAMETER_NAME IN ('FICHA', 'DB', 'CATEC', 'DOTAC', 'ALTDO',"
        " 'EMPATUAL', 'LIQATUAL', 'PAGOATUAL', 'RP_PROCESSADOS', 'RP_NAO_PROCESSADOS') ORDER BY 1"));
    EXPECT_EQ(tabela.size(), 10);
    EXPECT_EQ(tabela, procedimento);

    // Made by another connection in the meantime: found, not made again.
    TFDConnection outra = conexaoComo(db, QStringLiteral("KWDZOLV8"));
    EXPECT_EQ(TObjetosProprios::garante(outra, TObjetosProprios::nivelPeriodo()), QString());
    outra.close();
    c.close();
}

// A user who may not create tables: the message names the table, each time it is asked.
TEST(ObjetosProprios, SemDireitoDeCriarNomeiaOObjeto)
{
    TestDatabase::Reduzidas reduzidas;
    const TestDatabase db = TestDatabase::exercise();
    TFDConnection c = conexaoComo(db, QStringLiteral("SEMDDL"));
    const QString m = TObjetosProprios::garante(c, TObjetosProprios::nivelPeriodo());
    EXPECT_TRUE(
        m.startsWith(QStringLiteral("Não foi possível criar a tabela temporária DESPESA_NIVEL_PERIODO, objeto de "
                                    "trabalho do módulo, no banco de dados: ")))
        << m.toStdString();
    EXPECT_TRUE(m.contains(QStringLiteral("no privilege"))) << m.toStdString();
    EXPECT_EQ(TObjetosProprios::garante(c, TObjetosProprios::nivelPeriodo()), m);
    c.close();
    EXPECT_EQ(db.scalar(QStringLiteral(
                            "SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'DESPESA_NIVEL_PERIODO'"))
                  .toInt(),
              0);
}

// The period table as the first versions made it, without the entity column: the column is
// added where the table exists, once, its index kept, while a connection of an earlier
// version (another workstation) holds rows in it and goes on filling it its own way; a
// user who may not alter the table is told which column is missing. A table made now has
// the column from its definition.
TEST(ObjetosProprios, TabelaAntigaSemAColunaDaEntidadeGanhaAColuna)
{
    TestDatabase::Reduzidas reduzidas;
    const TestDatabase db = TestDatabase::exercise();
    TFDConnection antiga = conexaoComo(db, QStringLiteral("KWDZOLV8"));
    antiga.ensureConnected();
    antiga.connection().executeImmediate(QStringLiteral(
        "CREATE GLOBAL TEMPORARY TABLE DESPESA_NIVEL_PERIODO (FICHA INTEGER, CATEC VARCHAR(13), DOTAC NUMERIC(18,2),"
        " ALTDO NUMERIC(18,2), EMPATUAL NUMERIC(18,2), LIQATUAL NUMERIC(18,2), PAGOATUAL NUMERIC(18,2),"
        " RP_PROCESSADOS NUMERIC(18,2), RP_NAO_PROCESSADOS NUMERIC(18,2)) ON COMMIT PRESERVE ROWS"));
    antiga.connection().executeImmediate(
        QStringLiteral("CREATE INDEX IDX_DESPESA_NIVEL_PERIODO ON DESPESA_NIVEL_PERIODO (FICHA)"));
    antiga.execSQL(QStringLiteral("INSERT INTO DESPESA_NIVEL_PERIODO (FICHA, DOTAC) VALUES (1, 1.00)"));
    const auto temColuna = [&db] {
        return db
            .scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = "
                                   "'DESPESA_NIVEL_PERIODO' AND RDB$FIELD_NAME = 'DB'"))
            .toInt();
    };
    ASSERT_EQ(temColuna(), 0);

    // A user who may not alter it: the message names the column, and the table stays as it is.
    TFDConnection semDdl = conexaoComo(db, QStringLiteral("SEMDDL"));
    const QString m = TObjetosProprios::garante(semDdl, TObjetosProprios::nivelPeriodo());
    EXPECT_TRUE(
        m.startsWith(QStringLiteral("Não foi possível criar a coluna DB da tabela temporária "
                                    "DESPESA_NIVEL_PERIODO, objeto de trabalho do módulo, no banco de dados: ")))
        << m.toStdString();
    semDdl.close();
    EXPECT_EQ(temColuna(), 0);

    TFDConnection c = conexaoComo(db, QStringLiteral("KWDZOLV8"));
    EXPECT_EQ(TObjetosProprios::garante(c, TObjetosProprios::nivelPeriodo()), QString());
    EXPECT_EQ(temColuna(), 1);
    for (const TObjetosProprios::Objeto &o : TObjetosProprios::nivelPeriodo())
        EXPECT_TRUE(TObjetosProprios::existe(c, o)) << o.nome;
    c.execSQL(QStringLiteral("INSERT INTO DESPESA_NIVEL_PERIODO (FICHA, DB, DOTAC) VALUES (7, 2, 10.50)"));
    const auto linhas = [](TFDConnection &conexao) {
        QStringList r;
        auto q = conexao.query(QStringLiteral("SELECT FICHA, DB, DOTAC FROM DESPESA_NIVEL_PERIODO ORDER BY FICHA"));
        q.exec();
        while (q.next())
            r << q.asString(0) + QLatin1Char('|') + (q.isNull(1) ? QStringLiteral("-") : q.asString(1))
                     + QLatin1Char('|') + q.asDecimal(2).toString();
        q.close();
        return r;
    };
    EXPECT_EQ(linhas(c), QStringList{QStringLiteral("7|2|10.50")});
    antiga.execSQL(
        QStringLiteral("INSERT INTO DESPESA_NIVEL_PERIODO (FICHA, CATEC, DOTAC, ALTDO, EMPATUAL, LIQATUAL, "
                       "PAGOATUAL, RP_PROCESSADOS, RP_NAO_PROCESSADOS) VALUES (2, 'X', 2, 0, 0, 0, 0, 0, 0)"));
    EXPECT_EQ(linhas(antiga), QStringList({QStringLiteral("1|-|1.00"), QStringLiteral("2|-|2.00")}));
    // Asked again, nothing is left to make.
    EXPECT_EQ(TObjetosProprios::garante(c, TObjetosProprios::nivelPeriodo()), QString());
    EXPECT_EQ(temColuna(), 1);
    c.close();
    antiga.close();
}
