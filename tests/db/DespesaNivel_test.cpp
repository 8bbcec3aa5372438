// DESPESA_NIVEL's sums against the same sums written the plain way: per expense ficha, one
// correlated SUM per column over the movements of its number, entity, type and dates. The
// procedure groups the movements by ficha, entity and type and spreads the sums into the
// columns; every row must be the one the plain statement gives, for periods inside a year,
// across its start and at its end, with the reservations counted as committed or not.
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// Fichas 1..6 and 9 of entity 1 (9 without movements); ficha 3 also in entity 2 and
// without an entity, ficha 5 only in entity 2, ficha 6 twice in entity 1 (two lines of one
// number); movements of fichas 1..8 (7 and 8 have no ficha) under entities 1, 2 and none,
// of every type (X is none the procedure counts) from December of the year before to
// January of the year after, annulments among them, and budget changes before and after
// the periods' ends.
void carrega(const TestDatabase &banco)
{
    banco.runSql(QStringLiteral(
        "INSERT INTO CADCLI (PK_CADCLI, DB, EST, MEXER, CGC, CLNT1, CID, PCASP, EMPRESA, RD_DESPESANIVEL) "
        "VALUES (1, 1, 'SP', '2024', '18.244.276/0001-80', 'PREFEITURA', 'CIDADE', 'S', 1, NULL);\n"
        "INSERT INTO DESDIS (PK_DESDIS, DB, FICHA, EMPRESA, DOTAC) VALUES (1, 1, 1, 1, 1000);\n"
        "INSERT INTO DESDIS (PK_DESDIS, DB, FICHA, EMPRESA, DOTAC) VALUES (2, 1, 2, 1, NULL);\n"
        "INSERT INTO DESDIS (PK_DESDIS, DB, FICHA, EMPRESA, DOTAC) VALUES (3, 1, 3, 1, 300);\n"
        "INSERT INTO DESDIS (PK_DESDIS, DB, FICHA, EMPRESA, DOTAC) VALUES (30, 2, 3, 2, 330);\n"
        "INSERT INTO DESDIS (PK_DESDIS, DB, FICHA, EMPRESA, DOTAC) VALUES (31, NULL, 3, 1, 310);\n"
        "INSERT INTO DESDIS (PK_DESDIS, DB, FICHA, EMPRESA, DOTAC) VALUES (4, 1, 4, 1, 400);\n"
        "INSERT INTO DESDIS (PK_DESDIS, DB, FICHA, EMPRESA, DOTAC) VALUES (5, 2, 5, 2, 500);\n"
        "INSERT INTO DESDIS (PK_DESDIS, DB, FICHA, EMPRESA, DOTAC) VALUES (6, 1, 6, 1, 600);\n"
        "INSERT INTO DESDIS (PK_DESDIS, DB, FICHA, EMPRESA, DOTAC) VALUES (60, 1, 6, 1, 660);\n"
        "INSERT INTO DESDIS (PK_DESDIS, DB, FICHA, EMPRESA, DOTAC) VALUES (9, 1, 9, 1, 900);\n"
        "SET TERM ^ ;\n"
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN\n"
        "  WHILE (I <= 600) DO BEGIN\n"
        "    INSERT INTO DESMOV (PK_DESMOV, DB, FICHA, DATA, TIPO, VALOR) VALUES (:I,\n"
        "      DECODE(MOD(:I, 3), 0, 1, 1, 2, NULL), 1 + MOD(:I * 7, 8),\n"
        "      DATEADD(MOD(:I * 13, 430) DAY TO DATE '2023-12-01'),\n"
        "      DECODE(MOD(:I, 5), 0, 'E', 1, 'L', 2, 'P', 3, 'R', 'X'), :I * 1.25 - 150);\n"
        "    IF (MOD(:I, 4) = 0) THEN\n"
        "      INSERT INTO DESALD (PK_DESALD, DB, FICHA, VALOR, DTLAN) VALUES (:I,\n"
        "        DECODE(MOD(:I, 7), 0, 2, 1, NULL, 1), 1 + MOD(:I, 9), :I * 0.5 - 40,\n"
        "        DATEADD(MOD(:I * 11, 400) DAY TO DATE '2024-01-01'));\n"
        "    I = I + 1; END\n"
        "END^\n"
        "SET TERM ; ^\n"
        // The days at the periods' edges, each type once.
        "INSERT INTO DESMOV (PK_DESMOV, DB, FICHA, DATA, TIPO, VALOR) VALUES (1001, 1, 4, DATE '2024-01-01', 'E', 0.01);\n"
        "INSERT INTO DESMOV (PK_DESMOV, DB, FICHA, DATA, TIPO, VALOR) VALUES (1002, 1, 4, DATE '2024-02-29', 'L', 0.02);\n"
        "INSERT INTO DESMOV (PK_DESMOV, DB, FICHA, DATA, TIPO, VALOR) VALUES (1003, 1, 4, DATE '2024-03-01', 'P', 0.04);\n"
        "INSERT INTO DESMOV (PK_DESMOV, DB, FICHA, DATA, TIPO, VALOR) VALUES (1004, 1, 4, DATE '2024-12-31', 'R', 0.08);\n"
        "INSERT INTO DESMOV (PK_DESMOV, DB, FICHA, DATA, TIPO, VALOR) VALUES (1005, 1, 4, DATE '2023-12-31', 'E', 0.16);\n"
        "INSERT INTO DESMOV (PK_DESMOV, DB, FICHA, DATA, TIPO, VALOR) VALUES (1006, 1, 4, DATE '2025-01-01', 'E', 0.32);\n"
        "INSERT INTO DESMOV (PK_DESMOV, DB, FICHA, DATA, TIPO, VALOR) VALUES (1007, 1, 6, DATE '2024-04-30', 'R', "
        "9999999999999999.99);\n"));
}

// The plain statement: each column one correlated sum over its movements.
QString somasDiretas(const QString &inicio, const QString &fim, bool reservaEmpenha)
{
    const QString ini = QStringLiteral("DATE '") + inicio + QStringLiteral("'");
    const QString ano = QStringLiteral("DATE '") + fim.left(4) + QStringLiteral("-01-01'");
    const QString ate = QStringLiteral("DATE '") + fim + QStringLiteral("'");
    const auto soma = [&](const QString &tipos, const QString &desde) -> QString {
        return QStringLiteral(
                   "CAST(COALESCE((SELECT SUM(M.VALOR) FROM DESMOV M WHERE M.FICHA = D.FICHA AND M.DB IS NOT DISTINCT "
                   "FROM D.DB AND M.TIPO IN (")
               + tipos + QStringLiteral(") AND M.DATA BETWEEN ") + desde + QStringLiteral(" AND ") + ate
               + QStringLiteral("), 0) AS NUMERIC(18,2))");
    };
    const QString empenhos = reservaEmpenha ? QStringLiteral("'E', 'R'") : QStringLiteral("'E'");
    return QStringLiteral("SELECT D.PK_DESDIS, D.FICHA, D.DB, CAST(COALESCE(D.DOTAC, 0) AS NUMERIC(18,2)), ")
           + QStringLiteral("CAST(COALESCE((SELECT SUM(A.VALOR) FROM DESALD A WHERE A.FICHA = D.FICHA AND A.DB IS NOT "
                            "DISTINCT FROM D.DB AND A.DTLAN <= ")
           + ate + QStringLiteral("), 0) AS NUMERIC(18,2)), ") + soma(empenhos, ini) + QStringLiteral(", ")
           + soma(empenhos, ano) + QStringLiteral(", ") + soma(QStringLiteral("'L'"), ini) + QStringLiteral(", ")
           + soma(QStringLiteral("'L'"), ano) + QStringLiteral(", ") + soma(QStringLiteral("'P'"), ini)
           + QStringLiteral(", ") + soma(QStringLiteral("'P'"), ano) + QStringLiteral(", ")
           + soma(QStringLiteral("'R'"), ano) + QStringLiteral(", ") + soma(QStringLiteral("'R'"), ano)
           + QStringLiteral(", CAST(0 AS NUMERIC(18,2)), CAST(0 AS NUMERIC(18,2)), CAST(0 AS NUMERIC(18,2)) ")
           + QStringLiteral("FROM DESDIS D ORDER BY D.PK_DESDIS");
}

QString daProcedure(const QString &inicio, const QString &fim)
{
    return QStringLiteral("SELECT FK_DESDIS, FICHA, DB, DOTAC, ALTDO, EMPMES, EMPATUAL, LIQMES, LIQATUAL, PAGOMES, "
                          "PAGOATUAL, RESERVA, RESERVA_SALDO, RESERVA_EMP, RP_PROCESSADOS, RP_NAO_PROCESSADOS "
                          "FROM DESPESA_NIVEL(DATE '")
           + inicio + QStringLiteral("', DATE '") + fim + QStringLiteral("') ORDER BY FK_DESDIS");
}

QStringList comoTexto(const QList<QVariantList> &linhas)
{
    QStringList texto;
    for (const QVariantList &linha : linhas) {
        QStringList campos;
        for (const QVariant &v : linha)
            campos << v.toString();
        texto << campos.join(QLatin1Char(';'));
    }
    return texto;
}

struct Periodo
{
    const char *inicio;
    const char *fim;
};

TEST(DespesaNivel, GivesTheSumsOfThePlainStatementForEveryFicha)
{
    const auto banco = TestDatabase::exercise();
    carrega(banco);
    const Periodo periodos[] = {
        {"2024-01-01", "2024-02-29"}, // the first period
        {"2024-03-01", "2024-04-30"}, // one inside the year
        {"2024-11-01", "2024-12-31"}, // the last, up to the year's end
        {"2023-11-01", "2024-02-29"}, // starting in the year before
        {"2024-06-15", "2024-06-15"}, // a single day
    };
    for (const char *reserva : {"NULL", "'T'"}) {
        banco.runSql(QStringLiteral("UPDATE CADCLI SET RD_DESPESANIVEL = ") + QLatin1String(reserva)
                     + QStringLiteral(";"));
        for (const Periodo &p : periodos) {
            SCOPED_TRACE(QStringLiteral("%1..%2, RD_DESPESANIVEL %3")
                             .arg(QLatin1String(p.inicio), QLatin1String(p.fim), QLatin1String(reserva))
                             .toStdString());
            const QString inicio = QLatin1String(p.inicio), fim = QLatin1String(p.fim);
            const QStringList esperado = comoTexto(banco.select(somasDiretas(inicio, fim, *reserva == '\'')));
            const QStringList obtido = comoTexto(banco.select(daProcedure(inicio, fim)));
            ASSERT_EQ(esperado.size(), 10);
            EXPECT_EQ(obtido.join(QLatin1Char('\n')).toStdString(), esperado.join(QLatin1Char('\n')).toStdString());
        }
    }
}

} // namespace
