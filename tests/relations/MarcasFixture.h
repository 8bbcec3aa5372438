#pragma once
// An exercise with five expense fichas for the day-care and pre-school marks: 1, 2 and 3
// listed (1 unmarked, 2 day care, 3 pre-school), 4 another subfunction, 5 a kind out of
// the list; and the main data module over it.
#include "data/Dm.h"

#include "../data/InstalacaoTeste.h"

#include <memory>

class MarcasFixture
{
public:
    MarcasFixture()
        : inst(2024)
    {
        inst.exercicio.runSql(QStringLiteral(
            "INSERT INTO CADCLI (PK_CADCLI, DB, EST, MEXER, CLNT1, PCASP, EMPRESA) VALUES (1, 1, 'MG', '2024', 'PREFEITURA', 'S', 1);\n"
            "INSERT INTO TABPROGRAMA (PK_TABPROGRAMA, DB, PROGRAMA, NOME) VALUES (1, 1, '0002', 'EDUCACAO INFANTIL');\n"
            "INSERT INTO TABPROJATIV (PK_TABPROJATIV, DB, PROJATIV, NOME) VALUES (1, 1, '2010', 'MANUTENCAO DAS CRECHES');\n"));
        // 1, 2 and 3 listed; 4 another subfunction; 5 a kind out of the list.
        ficha(1, "12.365.0002.2010.0000", "FM", "NULL", "NULL");
        ficha(2, "12.365.0002.2010.0001", "ED", "'S'", "'N'");
        ficha(3, "12.365.0002.2010.0002", "NV", "'N'", "'S'");
        ficha(4, "12.361.0002.2010.0000", "FM", "NULL", "NULL");
        ficha(5, "12.365.0002.2010.0003", "XX", "NULL", "NULL");
        dm = std::make_unique<Tdm>(ctx);
        dm->CadCli->refreshConnection(1);
    }
    ~MarcasFixture() { dm.reset(); }

    void ficha(int n, const char *cfpro, const char *tipo, const char *creche, const char *pre)
    {
        inst.exercicio.runSql(
            QStringLiteral("INSERT INTO DESDIS (PK_DESDIS, DB, FICHA, CFPRO, TIPO, PROGRAMA, PROJATIV,"
                           " EDCRECHE, EDPREESCOLA) VALUES (%1, 1, %1, '%2', '%3', '0002', '2010', %4, %5);")
                .arg(n)
                .arg(QLatin1String(cfpro), QLatin1String(tipo), QLatin1String(creche), QLatin1String(pre)));
    }

    // The two marks of a ficha as the database holds them ("-" for null).
    QString marcas(int ficha)
    {
        auto q
            = dm->Conexao.query(QStringLiteral("SELECT EDCRECHE, EDPREESCOLA FROM DESDIS WHERE FICHA = %1").arg(ficha));
        q.exec();
        if (!q.next())
            return QStringLiteral("?");
        auto t = [](const QVariant &v) { return v.isNull() ? QStringLiteral("-") : v.toString().trimmed(); };
        return t(q.value(0)) + t(q.value(1));
    }

    InstalacaoTeste inst;
    TContexto ctx;
    std::unique_ptr<Tdm> dm;
};
