#pragma once
// The revenue comparison report's installation: the hand-worked exercise of
// receita_comparativo.sql, the main data module and the layout store over it (its screens
// recorded), and a print read back as text.
#include "AmbienteTeste.h"
#include "../data/InstalacaoTeste.h"
#include "TelasGravadas.h"
#include "TextoPdf.h"

#include "data/Dm.h"
#include "data/Sessao.h"
#include "reports/dmConsolidacaoReceitaComparativo.h"
#include "reports/dmRelatorios.h"

#include <QFile>

#include <memory>
#include <stdexcept>

namespace comparativoreceita::teste {

inline QString fixture(int ano)
{
    QFile f(testsupport::pastaDados() + QStringLiteral("/../reports/receita_comparativo.sql"));
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("fixture missing");
    return QString::fromUtf8(f.readAll()).replace(QStringLiteral("{ANO}"), QString::number(ano));
}

// Rows that tell apart each condition of the report's statements, added by the tests that
// read them (the figures of the prints above change with them). The source, application-code
// and detailed-source registries of entity number 1, with at least two rows each, and the
// same codes registered for entity number 2 under other names; the fichas' source columns;
// five more fichas of entity number 1: the intra-budget revenues 7112 (current) and 8122
// (capital), 1113 beside the 1112 of fichas 1 and 2, a code of 1112 one level longer, and a
// ficha numbered 0.
//
//   ficha code              emp  use group code  detail STN      compl. applic.  type
//     0   1112.50.01.01      1    1  001   0001   -     1500000     0   001.0001  OR
//     1   1112.50.01.01      1    1  001   0001   7     1500000     0   001.0001  OR
//     2   1112.50.02.01      1    1  001   0002   -     1500000  1001   001.0002  OR
//     3   1321.00.11.01      2    2  002   0001   -     1700000     0   002.0001  EX
//     4   7112.50.01.01      1    2  001   0002   -     1541000  1070   002.0001  EX
//     5   8122.00.11.01      2    1  002   0001   -     1540000     0   001.0001  EX
//     6   1113.50.01.01      1    1  002   0001   8     1540000  1001   001.0001  OR
//     8   1112.50.01.02.01   1    1  001   0001   -     1500000     0   001.0001  OR
//
// The new fichas have a forecast of 10 (ficha 0: 5) and no entry.
inline const char *contrastes()
{
    return "INSERT INTO FONINDUSO (PK_FONINDUSO, DB, FONINDUSO, DESCRICAO) VALUES (21, 1, '01', 'NAO DESTINADOS');\n"
           "INSERT INTO FONINDUSO (PK_FONINDUSO, DB, FONINDUSO, DESCRICAO) VALUES (22, 1, '02', 'CONTRAPARTIDA');\n"
           "INSERT INTO FONINDUSO (PK_FONINDUSO, DB, FONINDUSO, DESCRICAO) VALUES (23, 2, '01', 'USO DE OUTRA');\n"
           "INSERT INTO FONGRUPO (PK_FONGRUPO, DB, FONGRUPO, FONGRUPODESC) VALUES (21, 1, '001', 'DO EXERCICIO');\n"
           "INSERT INTO FONGRUPO (PK_FONGRUPO, DB, FONGRUPO, FONGRUPODESC) VALUES (22, 1, '002', 'DE ANOS ANTERIORES');\n"
           "INSERT INTO FONGRUPO (PK_FONGRUPO, DB, FONGRUPO, FONGRUPODESC) VALUES (23, 2, '001', 'GRUPO DE OUTRA');\n"
           "INSERT INTO FONCODIGO (PK_FONCODIGO, DB, FONGRUPO, FONCODIGO, FONCODIGODESC)"
           " VALUES (21, 1, '001', '0001', 'RECURSOS ORDINARIOS');\n"
           "INSERT INTO FONCODIGO (PK_FONCODIGO, DB, FONGRUPO, FONCODIGO, FONCODIGODESC)"
           " VALUES (22, 1, '001', '0002', 'RECURSOS VINCULADOS');\n"
           "INSERT INTO FONCODIGO (PK_FONCODIGO, DB, FONGRUPO, FONCODIGO, FONCODIGODESC)"
           " VALUES (23, 2, '001', '0001', 'CODIGO DE OUTRA');\n"
           "INSERT INTO FONTE_STN (PK_FONTE_STN, DB, FONTE_STN, NOME) VALUES (21, 1, '1500000', 'NAO VINCULADOS');\n"
           "INSERT INTO FONTE_STN (PK_FONTE_STN, DB, FONTE_STN, NOME) VALUES (22, 1, '1540000', 'FUNDEB IMPOSTOS');\n"
           "INSERT INTO FONTE_STN (PK_FONTE_STN, DB, FONTE_STN, NOME) VALUES (23, 1, '1541000', 'FUNDEB VAAF');\n"
           "INSERT INTO FONTE_STN (PK_FONTE_STN, DB, FONTE_STN, NOME) VALUES (24, 2, '1500000', 'FONTE DE OUTRA');\n"
           "INSERT INTO FONRO (PK_FONRO, DB, FONRO, NOME, DESCRICAO) VALUES (21, 1, 7, 'SETE', 'DETALHAMENTO SETE');\n"
           "INSERT INTO FONRO (PK_FONRO, DB, FONRO, NOME, DESCRICAO) VALUES (22, 1, 8, 'OITO', 'DETALHAMENTO OITO');\n"
           "INSERT INTO FONRO (PK_FONRO, DB, FONRO, NOME, DESCRICAO) VALUES (23, 2, 7, 'SETE', 'DETALHE DE OUTRA');\n"
           "INSERT INTO VINGRUPO (PK_VINGRUPO, DB, VINGRUPO, VINGRUPONOME) VALUES (21, 1, '001', 'ORDINARIOS');\n"
           "INSERT INTO VINGRUPO (PK_VINGRUPO, DB, VINGRUPO, VINGRUPONOME) VALUES (22, 1, '002', 'VINCULADOS');\n"
           "INSERT INTO VINGRUPO (PK_VINGRUPO, DB, VINGRUPO, VINGRUPONOME) VALUES (23, 2, '001', 'GRUPO DE OUTRA');\n"
           "INSERT INTO VINCODIGO (PK_VINCODIGO, DB, VINGRUPO, VINCODIGO, NOME, VINCODIGONOME)"
           " VALUES (21, 1, '001', '0001', 'IMPOSTOS', 'IMPOSTOS');\n"
           "INSERT INTO VINCODIGO (PK_VINCODIGO, DB, VINGRUPO, VINCODIGO, NOME, VINCODIGONOME)"
           " VALUES (22, 1, '001', '0002', 'MULTAS', 'MULTAS');\n"
           "INSERT INTO VINCODIGO (PK_VINCODIGO, DB, VINGRUPO, VINCODIGO, NOME, VINCODIGONOME)"
           " VALUES (23, 1, '002', '0001', 'APLICACOES', 'APLICACOES');\n"
           "INSERT INTO VINCODIGO (PK_VINCODIGO, DB, VINGRUPO, VINCODIGO, NOME, VINCODIGONOME)"
           " VALUES (24, 2, '001', '0001', 'DE OUTRA', 'CODIGO DE OUTRA');\n"
           "UPDATE RECDIS SET FONINDUSO = 1, FONGRUPO = '001', FONCODIGO = '0001', FONRO = 7, TIPO = 'OR'"
           " WHERE DB = 1 AND FICHA = 1;\n"
           "UPDATE RECDIS SET FONINDUSO = 1, FONGRUPO = '001', FONCODIGO = '0002', TIPO = 'OR' WHERE DB = 1 AND FICHA = 2;\n"
           "UPDATE RECDIS SET FONINDUSO = 2, FONGRUPO = '002', FONCODIGO = '0001', TIPO = 'EX' WHERE DB = 1 AND FICHA = 3;\n"
           "INSERT INTO RECDIS (PK_RECDIS, DB, FICHA, CODRE, EMPRESA, ORCADA_INICIAL, ORCADA_ATUAL, FONTE_STN,"
           " COMPFR_STN, VINGRUPO, VINCODIGO, FONINDUSO, FONGRUPO, FONCODIGO, TIPO)"
           " VALUES (920, 1, 0, '1112.50.01.01', 1, 5, 5, '1500000', 0, '001', '0001', 1, '001', '0001', 'OR');\n"
           "INSERT INTO RECDIS (PK_RECDIS, DB, FICHA, CODRE, EMPRESA, ORCADA_INICIAL, ORCADA_ATUAL, FONTE_STN,"
           " COMPFR_STN, VINGRUPO, VINCODIGO, FONINDUSO, FONGRUPO, FONCODIGO, TIPO)"
           " VALUES (924, 1, 4, '7112.50.01.01', 1, 10, 10, '1541000', 1070, '002', '0001', 2, '001', '0002', 'EX');\n"
           "INSERT INTO RECDIS (PK_RECDIS, DB, FICHA, CODRE, EMPRESA, ORCADA_INICIAL, ORCADA_ATUAL, FONTE_STN,"
           " COMPFR_STN, VINGRUPO, VINCODIGO, FONINDUSO, FONGRUPO, FONCODIGO, TIPO)"
           " VALUES (925, 1, 5, '8122.00.11.01', 2, 10, 10, '1540000', 0, '001', '0001', 1, '002', '0001', 'EX');\n"
           "INSERT INTO RECDIS (PK_RECDIS, DB, FICHA, CODRE, EMPRESA, ORCADA_INICIAL, ORCADA_ATUAL, FONTE_STN,"
           " COMPFR_STN, VINGRUPO, VINCODIGO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, TIPO)"
           " VALUES (926, 1, 6, '1113.50.01.01', 1, 10, 10, '1540000', 1001, '001', '0001', 1, '002', '0001', 8,"
           " 'OR');\n"
           "INSERT INTO RECDIS (PK_RECDIS, DB, FICHA, CODRE, EMPRESA, ORCADA_INICIAL, ORCADA_ATUAL, FONTE_STN,"
           " COMPFR_STN, VINGRUPO, VINCODIGO, FONINDUSO, FONGRUPO, FONCODIGO, TIPO)"
           " VALUES (928, 1, 8, '1112.50.01.02.01', 1, 10, 10, '1500000', 0, '001', '0001', 1, '001', '0001', 'OR');\n";
}

struct Ambiente
{
    InstalacaoTeste inst;
    TContexto ctx;
    std::unique_ptr<Tdm> dm;
    std::unique_ptr<TdmRelatorios> relatorios;
    TelasGravadas telas;

    explicit Ambiente(int ano = 2024)
        : inst(ano)
    {
        inst.exercicio.runSql(fixture(ano));
        inst.instala(ctx);
        ctx.sessao().vZOLV_Login = QStringLiteral("MASTER");
        dm = std::make_unique<Tdm>(ctx);
        dm->CadCli->refreshConnection(1);
        relatorios = std::make_unique<TdmRelatorios>(dm->Conexao, nullptr, &ctx);
        relatorios->defineTelas(&telas);
    }
    // Adds the rows of contrastes().
    void acrescentaContrastes() { inst.exercicio.runSql(QString::fromLatin1(contrastes())); }
    ~Ambiente()
    {
        relatorios.reset();
        dm.reset();
    }
    // Parameters of a print of March-April 2024 with the totalisers given checked.
    static void prepara(TdmConsolidacaoReceitaComparativo &m, const QStringList &totalizadores, int escopo = 0,
                        const QString &empresa = QString())
    {
        auto &p = m.Parametros;
        p.rentidade = escopo;
        p.editempresa = empresa;
        p.DATAINICIAL = QStringLiteral("01/03/2024");
        p.DATAFINAL = QStringLiteral("30/04/2024");
        p.NivelReceita = 6;
        p.chAgrupar = true;
        p.zolv_db = QStringLiteral("1");
        p.lista.clear();
        for (const QString &t : TdmConsolidacaoReceitaComparativo::Totalizadores())
            p.lista.append({t, totalizadores.contains(t)});
    }
    // Prints the module's report and answers its text as the preview got it.
    QString imprime(TdmConsolidacaoReceitaComparativo &m)
    {
        QString texto;
        telas.aoVisualizar = [&texto](printing::Relatorio &r, int) { texto = textoDoRelatorio(r); };
        m.Imprimir();
        telas.aoVisualizar = nullptr;
        return texto;
    }
};

} // namespace comparativoreceita::teste
