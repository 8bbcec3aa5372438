#pragma once
// A small 2023 exercise for the expense comparison report, worked out by hand.
//
// Entities 1 (PREFEITURA DE LAVRAS) and 2 (CAMARA DE LAVRAS); group 7 holds entity 2.
// Period 01/06/2023 to 30/06/2023 (MES: June; ATUAL: January to June):
//
//   ficha entity function sub  DOTAC  ALTDO  EMPMES EMPATUAL LIQMES LIQATUAL PAGOMES PAGOATUAL
//     1     1     12     361   1000    200     100     700      0      400      0       300
//     2     1     12     365    500   -100       0     200      0      200    150       150
//     3     2     01     031    300      0       0     120      0      120      0       120
//
// Ficha 1 also has a reservation of 50 in June (counted as committed only with the
// reservation choice) and ficha 3 a commitment of 80 in July (outside the period).
// Current budget (DOTACATUAL) 1200 / 400 / 300; to pay (APAGAR) 400 / 50 / 0; balance
// (SALDO) 500 / 200 / 180; processed (LIQ - PAGO) 100 / 50 / 0; not processed 300 / 0 / 0.
#include "../data/InstalacaoTeste.h"
#include "ScriptedUi.h"
#include "TextoPdf.h"
#include "TelasGravadas.h"

#include "data/Dm.h"
#include "reports/dmConsolidacaoCategoria.h"
#include "reports/dmRelatorios.h"

#include <QTemporaryDir>

#include <memory>

namespace comparativo {

inline const char *exercicio2023()
{
    return "INSERT INTO VERSAO (NROSCRIPT) VALUES (22250);\n"
           "INSERT INTO CADCLI (PK_CADCLI, DB, EST, MEXER, CGC, CLNT1, CID, PCASP, EMPRESA)"
           " VALUES (1, 1, 'MG', '2023', '18.244.276/0001-80', 'PREFEITURA DE LAVRAS', 'LAVRAS', 'S', 1);\n"
           "INSERT INTO TABEMPRESA (PK_TABEMPRESA, DB, EMPRESA, NOME, ENDERECO, CGC, MNOME)"
           " VALUES (1, 1, 1, 'PREFEITURA DE LAVRAS', 'PRACA DR AUGUSTO SILVA 2', '18.244.276/0001-80', 'T');\n"
           "INSERT INTO TABEMPRESA (PK_TABEMPRESA, DB, EMPRESA, NOME, ENDERECO, CGC, MNOME)"
           " VALUES (2, 1, 2, 'CAMARA DE LAVRAS', 'RUA JOAO PESSOA 100', '20.300.400/0001-10', 'T');\n"
           "INSERT INTO TABEMPGRUPO (PK_TABEMPGRUPO, DB, GRUPO, DESCRICAO) VALUES (1, 1, 7, 'LEGISLATIVO');\n"
           "INSERT INTO TABEMPREL (PK_TABEMPREL, DB, GRUPO, EMPRESA) VALUES (1, 1, 7, 2);\n"
           "INSERT INTO TABFUNCAO (PK_TABFUNCAO, DB, FUNCAO, NOME) VALUES (1, 1, '12', 'EDUCACAO');\n"
           "INSERT INTO TABFUNCAO (PK_TABFUNCAO, DB, FUNCAO, NOME) VALUES (2, 1, '01', 'LEGISLATIVA');\n"
           "INSERT INTO TABSUBFUNCAO (PK_TABSUBFUNCAO, DB, SUBFUNCAO, NOME) VALUES (1, 1, '361', 'ENSINO FUNDAMENTAL');\n"
           "INSERT INTO TABSUBFUNCAO (PK_TABSUBFUNCAO, DB, SUBFUNCAO, NOME) VALUES (2, 1, '365', 'EDUCACAO INFANTIL');\n"
           "INSERT INTO TABSUBFUNCAO (PK_TABSUBFUNCAO, DB, SUBFUNCAO, NOME) VALUES (3, 1, '031', 'ACAO LEGISLATIVA');\n"
           "INSERT INTO DESDIS (PK_DESDIS, DB, FICHA, EMPRESA, FUNCAO, SUBFUNCAO, CATEC, CATEGORIA, GRUPO, MODALIDADE,"
           " ELEMENTO, DESDOBRO, EXTRA, DOTAC, FK_TABFUNCAO, FK_TABSUBFUNCAO)"
           " VALUES (1, 1, 1, 1, '12', '361', '3.3.90.30.00', '3', '3', '90', '30', '00', 'N', 1000, 1, 1);\n"
           "INSERT INTO DESDIS (PK_DESDIS, DB, FICHA, EMPRESA, FUNCAO, SUBFUNCAO, CATEC, CATEGORIA, GRUPO, MODALIDADE,"
           " ELEMENTO, DESDOBRO, EXTRA, DOTAC, FK_TABFUNCAO, FK_TABSUBFUNCAO)"
           " VALUES (2, 1, 2, 1, '12', '365', '3.1.90.11.00', '3', '1', '90', '11', '00', 'N', 500, 1, 2);\n"
           "INSERT INTO DESDIS (PK_DESDIS, DB, FICHA, EMPRESA, FUNCAO, SUBFUNCAO, CATEC, CATEGORIA, GRUPO, MODALIDADE,"
           " ELEMENTO, DESDOBRO, EXTRA, DOTAC, FK_TABFUNCAO, FK_TABSUBFUNCAO)"
           " VALUES (3, 1, 3, 2, '01', '031', '3.3.90.39.00', '3', '3', '90', '39', '00', 'N', 300, 2, 3);\n"
           "INSERT INTO DESALD (PK_DESALD, DB, FICHA, VALOR, DTLAN) VALUES (1, 1, 1, 200, '2023-03-10');\n"
           "INSERT INTO DESALD (PK_DESALD, DB, FICHA, VALOR, DTLAN) VALUES (2, 1, 2, -100, '2023-06-01');\n"
           "INSERT INTO DESMOV (PK_DESMOV, DB, FICHA, DATA, TIPO, VALOR) VALUES (1, 1, 1, '2023-01-15', 'E', 600);\n"
           "INSERT INTO DESMOV (PK_DESMOV, DB, FICHA, DATA, TIPO, VALOR) VALUES (2, 1, 1, '2023-06-05', 'E', 100);\n"
           "INSERT INTO DESMOV (PK_DESMOV, DB, FICHA, DATA, TIPO, VALOR) VALUES (3, 1, 1, '2023-02-01', 'L', 400);\n"
           "INSERT INTO DESMOV (PK_DESMOV, DB, FICHA, DATA, TIPO, VALOR) VALUES (4, 1, 1, '2023-03-01', 'P', 300);\n"
           "INSERT INTO DESMOV (PK_DESMOV, DB, FICHA, DATA, TIPO, VALOR) VALUES (5, 1, 1, '2023-06-10', 'R', 50);\n"
           "INSERT INTO DESMOV (PK_DESMOV, DB, FICHA, DATA, TIPO, VALOR) VALUES (6, 1, 2, '2023-04-10', 'E', 200);\n"
           "INSERT INTO DESMOV (PK_DESMOV, DB, FICHA, DATA, TIPO, VALOR) VALUES (7, 1, 2, '2023-04-20', 'L', 200);\n"
           "INSERT INTO DESMOV (PK_DESMOV, DB, FICHA, DATA, TIPO, VALOR) VALUES (8, 1, 2, '2023-06-20', 'P', 150);\n"
           "INSERT INTO DESMOV (PK_DESMOV, DB, FICHA, DATA, TIPO, VALOR) VALUES (9, 1, 3, '2023-02-10', 'E', 120);\n"
           "INSERT INTO DESMOV (PK_DESMOV, DB, FICHA, DATA, TIPO, VALOR) VALUES (10, 1, 3, '2023-02-10', 'L', 120);\n"
           "INSERT INTO DESMOV (PK_DESMOV, DB, FICHA, DATA, TIPO, VALOR) VALUES (11, 1, 3, '2023-02-10', 'P', 120);\n"
           "INSERT INTO DESMOV (PK_DESMOV, DB, FICHA, DATA, TIPO, VALOR) VALUES (12, 1, 3, '2023-07-15', 'E', 80);\n";
}

// The installation with the main data module and the layout store running over it, logged
// in as the administrator (every entity permitted) unless told; the store shows through
// recorded screens.
struct Ambiente
{
    explicit Ambiente(const QString &login = QStringLiteral("MASTER"))
        : inst(2023)
    {
        inst.exercicio.runSql(QString::fromUtf8(exercicio2023()));
        ctx.sessao().vZOLV_Login = login;
        inst.instala(ctx);
        dm = std::make_unique<Tdm>(ctx);
        dm->Conexao.ensureConnected();
        relatorios = std::make_unique<TdmRelatorios>(dm->Conexao, nullptr, &ctx);
        relatorios->defineTelas(&telas);
    }
    ~Ambiente()
    {
        relatorios.reset();
        dm.reset();
    }

    // A module with the period and the levels given, printing to a PDF of the temporary folder.
    std::unique_ptr<TdmConsolidacaoCategoria> modulo(const QStringList &niveis)
    {
        auto m = std::make_unique<TdmConsolidacaoCategoria>(ctx, relatorios.get());
        m->Parametros.datainicial = QStringLiteral("01/06/2023");
        m->Parametros.datafinal = QStringLiteral("30/06/2023");
        m->Parametros.CKRESERVA = false;
        for (int i = 0; i < niveis.size() && i < 12; ++i)
            m->Parametros.CboAgrupa[i] = niveis.at(i);
        m->ArquivoImpressao = pdf();
        return m;
    }
    QString pdf() const { return saida.filePath(QStringLiteral("comparativo.pdf")); }

    InstalacaoTeste inst;
    TContexto ctx;
    std::unique_ptr<Tdm> dm;
    std::unique_ptr<TdmRelatorios> relatorios;
    QTemporaryDir saida;
    // The reports' screens, headless (a screen test installs the widget ones).
    TelasGravadas telas;
};

} // namespace comparativo
