/*
 * Fills a test database with the hand-worked rows, starts the data module and the report store
 * over it, and hands out comparison modules already set for June 2023. The two SQL functions only
 * return text: Ambiente runs the first in its constructor, before any module exists, and the
 * second when a test asks for it. A test then takes a module with its levels, prints, and reads
 * the PDF. The modules lean on the context, the connection and the store inside Ambiente, so the
 * order of building and tearing down matters, and an Ambiente has to outlive the modules it gives.
 */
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
//
// The database holds a second entity number (DB 2), which no print of entity number 1 reads:
// its entity 1 under another name and its fichas 1 and 2 (budgets 7000 and 9000, no
// movements of their own), ficha 2 with two alterations in June that cancel out (+30, -30).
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

// The figures above follow from these rows. Ficha 1 commits 600 in January and 100 in June, 700 in
// all: with a budget of 1000 + 200 the balance is 500, with 400 in L movements the part not
// processed is 300, and with 300 paid there is 400 left to pay. Changing one VALOR or date moves
// several of those columns at once, so the table and the figures the tests expect have to be
// worked out again.
inline const char *exercicio2023()
{
    // Registries come before the fichas whose FK_ columns point to them, and fichas before their
    // movements, an order that also holds where foreign keys are checked. Entity number 2 takes
    // PK_ numbers from 901 to stay apart from entity number 1. A statement matching alterations by
    // FICHA alone would add +30 and -30 to ficha 2: the net stays -100, but the increases go from
    // 0 to 30 and the reductions from 100 to 130.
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
           "INSERT INTO DESMOV (PK_DESMOV, DB, FICHA, DATA, TIPO, VALOR) VALUES (12, 1, 3, '2023-07-15', 'E', 80);\n"
           "INSERT INTO TABEMPRESA (PK_TABEMPRESA, DB, EMPRESA, NOME, ENDERECO, CGC, MNOME)"
           " VALUES (901, 2, 1, 'PREFEITURA DE OUTRA CIDADE', 'RUA DE OUTRA CIDADE 1', '30.400.500/0001-20', 'T');\n"
           "INSERT INTO DESDIS (PK_DESDIS, DB, FICHA, EMPRESA, FUNCAO, SUBFUNCAO, CATEC, CATEGORIA, GRUPO, MODALIDADE,"
           " ELEMENTO, DESDOBRO, EXTRA, DOTAC)"
           " VALUES (901, 2, 1, 1, '12', '361', '3.3.90.30.00', '3', '3', '90', '30', '00', 'N', 7000);\n"
           "INSERT INTO DESDIS (PK_DESDIS, DB, FICHA, EMPRESA, FUNCAO, SUBFUNCAO, CATEC, CATEGORIA, GRUPO, MODALIDADE,"
           " ELEMENTO, DESDOBRO, EXTRA, DOTAC)"
           " VALUES (902, 2, 2, 1, '12', '365', '3.1.90.11.00', '3', '1', '90', '11', '00', 'N', 9000);\n"
           "INSERT INTO DESALD (PK_DESALD, DB, FICHA, VALOR, DTLAN) VALUES (901, 2, 2, 30, '2023-06-15');\n"
           "INSERT INTO DESALD (PK_DESALD, DB, FICHA, VALOR, DTLAN) VALUES (902, 2, 2, -30, '2023-06-16');\n";
}

// Rows that tell apart each condition of the report's statements, added by the tests that
// read them (the figures of the prints above change with them). Every registry the levels
// name, with at least two rows, so a join that loses its condition repeats the fichas; the
// nature 3.3.90.30.00 and the application code 101.0001 registered for entity number 2 as
// well under other names; the fichas' classification and source columns; three more fichas
// of entity number 1 (no movements but those said) and alterations at the period's bounds:
//
//   ficha emp nature        mod local   ZOLV MSC sphere day-care source STN  compl. applic.  type
//     1    1  3.3.90.30.00  90  0100201  EF  ED   10    -        1.500.0000   0  101.0001  FM
//     2    1  3.1.90.11.00  90  0100201  CR  ED   10    creche   1.540.0000 1001 101.0002  FM
//     3    2  3.3.90.39.00  90  0200101  -   SD   20    -        1.500.0000 1002 102.0001  FO
//     4    1  3.1.71.70.00  71  0110201  PE  -    30    pre-sch. 1.541.0000 1070 101.0002  FO
//     5    2  3.3.91.39.00  91  0200101  -   -    10    -        1.500.0000   0  102.0001  FO
//     6    1  3.3.90.30.00  90  0100201  extra-budget, no budget, 40 committed on 2 June
//
// Use (iduso) 1 for fichas 1, 2 and 4, 2 for 3 and 5; source group 001 / 002 likewise;
// source code 0001 for 1, 3 and 5, 0002 for 2 and 4; detailed source 15 for ficha 1, 16
// for 2 and 4. Functional programmes 12.361.0001.2001.0000 (fichas 1, 6),
// 12.365.0001.2002.0000 (2, 4) and 01.031.0002.2003.0000 (3, 5). Ficha 4 committed 60 on
// 10 June, ficha 5 20 on 5 May. Alterations: ficha 1 +25 on 30 June (the period's last
// day), ficha 3 -5 on 31 May and +40 on 1 July (outside), ficha 6 +15 and -15 in June.
inline const char *contrastes2023()
{
    // Needs the rows of exercicio2023() first: without fichas 1 to 3 the UPDATE statements would
    // change nothing and raise no error. VINCODIGO holds the code 0001 three times (groups 101 and
    // 102 here, 101 for entity number 2), so a join on the code alone would turn the 700 of ficha
    // 1 into 2100. Fichas 3, 5 and 6 have no FONRO, so an inner join on it would drop them. At 30
    // June ficha 1 has 1000 + 200 + 25 = 1225, and ficha 3 has 300 - 5 = 295, its 40 being dated a
    // day later.
    return "INSERT INTO TABPODER (PK_TABPODER, DB, PODER, NOME) VALUES (1, 1, '01', 'PODER EXECUTIVO');\n"
           "INSERT INTO TABPODER (PK_TABPODER, DB, PODER, NOME) VALUES (2, 1, '02', 'PODER LEGISLATIVO');\n"
           "INSERT INTO TABORGAO (PK_TABORGAO, DB, FK_TABPODER, PODER, ORGAO, NOME)"
           " VALUES (1, 1, 1, '01', '002', 'SECRETARIA DE EDUCACAO');\n"
           "INSERT INTO TABORGAO (PK_TABORGAO, DB, FK_TABPODER, PODER, ORGAO, NOME)"
           " VALUES (2, 1, 2, '02', '001', 'CAMARA MUNICIPAL');\n"
           "INSERT INTO TABUNIDADE (PK_TABUNIDADE, DB, EMPRESA, FK_TABORGAO, CODLO, NOME)"
           " VALUES (1, 1, 1, 1, '0100201', 'FUNDO DE EDUCACAO');\n"
           "INSERT INTO TABUNIDADE (PK_TABUNIDADE, DB, EMPRESA, FK_TABORGAO, CODLO, NOME)"
           " VALUES (2, 1, 2, 2, '0200101', 'SECRETARIA DA CAMARA');\n"
           "INSERT INTO TABPROGRAMA (PK_TABPROGRAMA, DB, PROGRAMA, NOME) VALUES (1, 1, '0001', 'EDUCACAO BASICA');\n"
           "INSERT INTO TABPROGRAMA (PK_TABPROGRAMA, DB, PROGRAMA, NOME) VALUES (2, 1, '0002', 'PROCESSO LEGISLATIVO');\n"
           "INSERT INTO TABPROJATIV (PK_TABPROJATIV, DB, PROJATIV, NOME) VALUES (1, 1, '2001', 'ATIVIDADE DO ENSINO');\n"
           "INSERT INTO TABPROJATIV (PK_TABPROJATIV, DB, PROJATIV, NOME) VALUES (2, 1, '2002', 'ATIVIDADE DA CRECHE');\n"
           "INSERT INTO TABPROJATIV (PK_TABPROJATIV, DB, PROJATIV, NOME) VALUES (3, 1, '2003', 'ATIVIDADE DA CAMARA');\n"
           "INSERT INTO TABACAO (PK_TABACAO, DB, PROJATIV, ACAO, NOME, FK_TABPROJATIV)"
           " VALUES (1, 1, '2001', '2001', 'ENSINO FUNDAMENTAL EM TEMPO INTEGRAL', 1);\n"
           "INSERT INTO TABACAO (PK_TABACAO, DB, PROJATIV, ACAO, NOME, FK_TABPROJATIV)"
           " VALUES (2, 1, '2002', '2002', 'CRECHES MUNICIPAIS', 2);\n"
           "INSERT INTO TABACAO (PK_TABACAO, DB, PROJATIV, ACAO, NOME, FK_TABPROJATIV)"
           " VALUES (3, 1, '2003', '2003', 'FUNCIONAMENTO DA CAMARA', 3);\n"
           "INSERT INTO TABCATEGORIA (PK_TABCATEGORIA, DB, CATEGORIA, NOME) VALUES (1, 1, '3', 'DESPESAS CORRENTES');\n"
           "INSERT INTO TABCATEGORIA (PK_TABCATEGORIA, DB, CATEGORIA, NOME) VALUES (2, 1, '4', 'DESPESAS DE CAPITAL');\n"
           "INSERT INTO TABGRUPO (PK_TABGRUPO, DB, GRUPO, NOME) VALUES (1, 1, '1', 'PESSOAL E ENCARGOS SOCIAIS');\n"
           "INSERT INTO TABGRUPO (PK_TABGRUPO, DB, GRUPO, NOME) VALUES (2, 1, '3', 'OUTRAS DESPESAS CORRENTES');\n"
           "INSERT INTO TABMODALIDADE (PK_TABMODALIDADE, DB, MODALIDADE, NOME) VALUES (1, 1, '90', 'APLICACOES DIRETAS');\n"
           "INSERT INTO TABMODALIDADE (PK_TABMODALIDADE, DB, MODALIDADE, NOME)"
           " VALUES (2, 1, '91', 'APLICACAO DIRETA INTRA-ORCAMENTARIA');\n"
           "INSERT INTO TABMODALIDADE (PK_TABMODALIDADE, DB, MODALIDADE, NOME)"
           " VALUES (3, 1, '71', 'TRANSFERENCIAS A CONSORCIOS PUBLICOS');\n"
           "INSERT INTO TABELEMENTO (PK_TABELEMENTO, DB, ELEMENTO, NOME) VALUES (1, 1, '30', 'MATERIAL DE CONSUMO');\n"
           "INSERT INTO TABELEMENTO (PK_TABELEMENTO, DB, ELEMENTO, NOME) VALUES (2, 1, '11', 'VENCIMENTOS');\n"
           "INSERT INTO TABELEMENTO (PK_TABELEMENTO, DB, ELEMENTO, NOME) VALUES (3, 1, '39', 'SERVICOS DE TERCEIROS');\n"
           "INSERT INTO TABELEMENTO (PK_TABELEMENTO, DB, ELEMENTO, NOME) VALUES (4, 1, '70', 'RATEIO EM CONSORCIO');\n"
           "INSERT INTO TABCATEC (PK_TABCATEC, DB, CATEC, NOME, FK_TABCATEGORIA, FK_TABGRUPO, FK_TABMODALIDADE,"
           " FK_TABELEMENTO) VALUES (1, 1, '3.3.90.30.00', 'MATERIAL DE CONSUMO - GERAL', 1, 2, 1, 1);\n"
           "INSERT INTO TABCATEC (PK_TABCATEC, DB, CATEC, NOME, FK_TABCATEGORIA, FK_TABGRUPO, FK_TABMODALIDADE,"
           " FK_TABELEMENTO) VALUES (2, 1, '3.1.90.11.00', 'VENCIMENTOS - PESSOAL CIVIL', 1, 1, 1, 2);\n"
           "INSERT INTO TABCATEC (PK_TABCATEC, DB, CATEC, NOME, FK_TABCATEGORIA, FK_TABGRUPO, FK_TABMODALIDADE,"
           " FK_TABELEMENTO) VALUES (3, 1, '3.3.90.39.00', 'SERVICOS DE TERCEIROS - PJ', 1, 2, 1, 3);\n"
           "INSERT INTO TABCATEC (PK_TABCATEC, DB, CATEC, NOME, FK_TABCATEGORIA, FK_TABGRUPO, FK_TABMODALIDADE,"
           " FK_TABELEMENTO) VALUES (4, 1, '3.1.71.70.00', 'RATEIO - PESSOAL', 1, 1, 3, 4);\n"
           "INSERT INTO TABCATEC (PK_TABCATEC, DB, CATEC, NOME, FK_TABCATEGORIA, FK_TABGRUPO, FK_TABMODALIDADE,"
           " FK_TABELEMENTO) VALUES (5, 1, '3.3.91.39.00', 'SERVICOS INTRA-ORCAMENTARIOS', 1, 2, 2, 3);\n"
           "INSERT INTO TABCATEC (PK_TABCATEC, DB, CATEC, NOME, FK_TABCATEGORIA, FK_TABGRUPO, FK_TABMODALIDADE,"
           " FK_TABELEMENTO) VALUES (11, 2, '3.3.90.30.00', 'MATERIAL DE OUTRA ENTIDADE', 1, 2, 1, 1);\n"
           "INSERT INTO FONINDUSO (PK_FONINDUSO, DB, FONINDUSO, DESCRICAO) VALUES (1, 1, '01', 'NAO DESTINADOS');\n"
           "INSERT INTO FONINDUSO (PK_FONINDUSO, DB, FONINDUSO, DESCRICAO) VALUES (2, 1, '02', 'CONTRAPARTIDA');\n"
           "INSERT INTO FONGRUPO (PK_FONGRUPO, DB, FONGRUPO, FONGRUPODESC) VALUES (1, 1, '001', 'DO EXERCICIO');\n"
           "INSERT INTO FONGRUPO (PK_FONGRUPO, DB, FONGRUPO, FONGRUPODESC) VALUES (2, 1, '002', 'DE ANOS ANTERIORES');\n"
           "INSERT INTO FONCODIGO (PK_FONCODIGO, DB, FONGRUPO, FONCODIGO, FONCODIGODESC)"
           " VALUES (1, 1, '001', '0001', 'RECURSOS ORDINARIOS');\n"
           "INSERT INTO FONCODIGO (PK_FONCODIGO, DB, FONGRUPO, FONCODIGO, FONCODIGODESC)"
           " VALUES (2, 1, '001', '0002', 'FUNDEB');\n"
           "INSERT INTO FONRO (PK_FONRO, DB, FONRO, NOME, DESCRICAO) VALUES (1, 1, 15, 'QUINZE', 'DETALHAMENTO 15');\n"
           "INSERT INTO FONRO (PK_FONRO, DB, FONRO, NOME, DESCRICAO) VALUES (2, 1, 16, 'DEZESSEIS', 'DETALHAMENTO 16');\n"
           "INSERT INTO FONTE_STN (PK_FONTE_STN, DB, FONTE_STN, NOME) VALUES (1, 1, '1.500.0000', 'NAO VINCULADOS');\n"
           "INSERT INTO FONTE_STN (PK_FONTE_STN, DB, FONTE_STN, NOME) VALUES (2, 1, '1.540.0000', 'FUNDEB IMPOSTOS');\n"
           "INSERT INTO FONTE_STN (PK_FONTE_STN, DB, FONTE_STN, NOME) VALUES (3, 1, '1.541.0000', 'FUNDEB VAAF');\n"
           "INSERT INTO VINGRUPO (PK_VINGRUPO, DB, VINGRUPO, VINGRUPONOME) VALUES (1, 1, '101', 'EDUCACAO');\n"
           "INSERT INTO VINGRUPO (PK_VINGRUPO, DB, VINGRUPO, VINGRUPONOME) VALUES (2, 1, '102', 'LEGISLATIVO');\n"
           "INSERT INTO VINGRUPO (PK_VINGRUPO, DB, VINGRUPO, VINGRUPONOME) VALUES (11, 2, '101', 'DE OUTRA ENTIDADE');\n"
           "INSERT INTO VINCODIGO (PK_VINCODIGO, DB, VINGRUPO, VINCODIGO, VINCODIGONOME, FK_VINGRUPO)"
           " VALUES (1, 1, '101', '0001', 'FUNDEB 70', 1);\n"
           "INSERT INTO VINCODIGO (PK_VINCODIGO, DB, VINGRUPO, VINCODIGO, VINCODIGONOME, FK_VINGRUPO)"
           " VALUES (2, 1, '101', '0002', 'FUNDEB 30', 1);\n"
           "INSERT INTO VINCODIGO (PK_VINCODIGO, DB, VINGRUPO, VINCODIGO, VINCODIGONOME, FK_VINGRUPO)"
           " VALUES (3, 1, '102', '0001', 'CAMARA', 2);\n"
           "INSERT INTO VINCODIGO (PK_VINCODIGO, DB, VINGRUPO, VINCODIGO, VINCODIGONOME, FK_VINGRUPO)"
           " VALUES (11, 2, '101', '0001', 'DE OUTRA ENTIDADE', 11);\n"
           // The classification and source columns of the three fichas.
           "UPDATE DESDIS SET PODER = '01', ORGAO = '002', UNIDADE = '01', PROGRAMA = '0001', PROJATIV = '2001',"
           " ACAO = '2001', CFPRO = '12.361.0001.2001.0000', CODLO = '0100201', TIPO_ZOLV = 'EF', TIPO_MSC = 'ED',"
           " ESFERA = '10', TIPO = 'FM', FONINDUSO = 1, FONGRUPO = '001', FONCODIGO = '0001', FONRO = 15,"
           " FONTE_STN = '1.500.0000', COMPFR_STN = 0, VINGRUPO = '101', VINCODIGO = '0001', FK_TABCATEC = 1,"
           " FK_TABUNIDADE = 1, FK_TABPROGRAMA = 1, FK_TABACAO = 1, FK_FONINDUSO = 1, FK_FONGRUPO = 1,"
           " FK_FONCODIGO = 1, FK_FONRO = 1, FK_FONTE_STN = 1 WHERE DB = 1 AND FICHA = 1;\n"
           "UPDATE DESDIS SET PODER = '01', ORGAO = '002', UNIDADE = '01', PROGRAMA = '0001', PROJATIV = '2002',"
           " ACAO = '2002', CFPRO = '12.365.0001.2002.0000', CODLO = '0100201', TIPO_ZOLV = 'CR', TIPO_MSC = 'ED',"
           " ESFERA = '10', TIPO = 'FM', EDCRECHE = 'S', EDPREESCOLA = 'N', FONINDUSO = 1, FONGRUPO = '001',"
           " FONCODIGO = '0002', FONRO = 16, FONTE_STN = '1.540.0000', COMPFR_STN = 1001, VINGRUPO = '101',"
           " VINCODIGO = '0002', FK_TABCATEC = 2, FK_TABUNIDADE = 1, FK_TABPROGRAMA = 1, FK_TABACAO = 2,"
           " FK_FONINDUSO = 1, FK_FONGRUPO = 1, FK_FONCODIGO = 2, FK_FONRO = 2, FK_FONTE_STN = 2"
           " WHERE DB = 1 AND FICHA = 2;\n"
           "UPDATE DESDIS SET PODER = '02', ORGAO = '001', UNIDADE = '01', PROGRAMA = '0002', PROJATIV = '2003',"
           " ACAO = '2003', CFPRO = '01.031.0002.2003.0000', CODLO = '0200101', TIPO_MSC = 'SD', ESFERA = '20',"
           " TIPO = 'FO', EDCRECHE = 'N', EDPREESCOLA = 'N', FONINDUSO = 2, FONGRUPO = '002', FONCODIGO = '0001',"
           " FONTE_STN = '1.500.0000', COMPFR_STN = 1002, VINGRUPO = '102', VINCODIGO = '0001', FK_TABCATEC = 3,"
           " FK_TABUNIDADE = 2, FK_TABPROGRAMA = 2, FK_TABACAO = 3, FK_FONINDUSO = 2, FK_FONGRUPO = 2,"
           " FK_FONCODIGO = 1, FK_FONTE_STN = 1 WHERE DB = 1 AND FICHA = 3;\n"
           "INSERT INTO DESDIS (PK_DESDIS, DB, FICHA, EMPRESA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA,"
           " PROJATIV, ACAO, CATEC, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, CFPRO, CODLO, ESFERA, TIPO,"
           " TIPO_ZOLV, EXTRA, FONRO, FONGRUPO, FONCODIGO, FONINDUSO, FONTE_STN, COMPFR_STN, VINGRUPO, VINCODIGO,"
           " DOTAC, EDCRECHE, EDPREESCOLA, FK_TABCATEC, FK_TABUNIDADE, FK_TABFUNCAO, FK_TABSUBFUNCAO,"
           " FK_TABPROGRAMA, FK_TABACAO, FK_FONRO, FK_FONGRUPO, FK_FONCODIGO, FK_FONINDUSO, FK_FONTE_STN)"
           " VALUES (4, 1, 4, 1, '01', '002', '01', '12', '365', '0001', '2002', '2002', '3.1.71.70.00', '3', '1',"
           " '71', '70', '00', '12.365.0001.2002.0000', '0110201', '30', 'FO', 'PE', 'N', 16, '001', '0002', 1,"
           " '1.541.0000', 1070, '101', '0002', 400, 'N', 'S', 4, 1, 1, 2, 1, 2, 2, 1, 2, 1, 3);\n"
           "INSERT INTO DESDIS (PK_DESDIS, DB, FICHA, EMPRESA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA,"
           " PROJATIV, ACAO, CATEC, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, CFPRO, CODLO, ESFERA, TIPO,"
           " EXTRA, FONGRUPO, FONCODIGO, FONINDUSO, FONTE_STN, COMPFR_STN, VINGRUPO, VINCODIGO, DOTAC, EDCRECHE,"
           " EDPREESCOLA, FK_TABCATEC, FK_TABUNIDADE, FK_TABFUNCAO, FK_TABSUBFUNCAO, FK_TABPROGRAMA, FK_TABACAO,"
           " FK_FONGRUPO, FK_FONCODIGO, FK_FONINDUSO, FK_FONTE_STN)"
           " VALUES (5, 1, 5, 2, '02', '001', '01', '01', '031', '0002', '2003', '2003', '3.3.91.39.00', '3', '3',"
           " '91', '39', '00', '01.031.0002.2003.0000', '0200101', '10', 'FO', 'N', '002', '0001', 2, '1.500.0000',"
           " 0, '102', '0001', 250, 'N', 'N', 5, 2, 2, 3, 2, 3, 2, 1, 2, 1);\n"
           "INSERT INTO DESDIS (PK_DESDIS, DB, FICHA, EMPRESA, FUNCAO, SUBFUNCAO, CATEC, CATEGORIA, GRUPO, MODALIDADE,"
           " ELEMENTO, DESDOBRO, CFPRO, CODLO, EXTRA, DOTAC, FK_TABCATEC, FK_TABFUNCAO, FK_TABSUBFUNCAO)"
           " VALUES (6, 1, 6, 1, '12', '361', '3.3.90.30.00', '3', '3', '90', '30', '00', '12.361.0001.2001.0000',"
           " '0100201', 'S', 0, 1, 1, 1);\n"
           "INSERT INTO DESMOV (PK_DESMOV, DB, FICHA, DATA, TIPO, VALOR) VALUES (21, 1, 4, '2023-06-10', 'E', 60);\n"
           "INSERT INTO DESMOV (PK_DESMOV, DB, FICHA, DATA, TIPO, VALOR) VALUES (22, 1, 5, '2023-05-05', 'E', 20);\n"
           "INSERT INTO DESMOV (PK_DESMOV, DB, FICHA, DATA, TIPO, VALOR) VALUES (23, 1, 6, '2023-06-02', 'E', 40);\n"
           "INSERT INTO DESALD (PK_DESALD, DB, FICHA, VALOR, DTLAN) VALUES (21, 1, 1, 25, '2023-06-30');\n"
           "INSERT INTO DESALD (PK_DESALD, DB, FICHA, VALOR, DTLAN) VALUES (22, 1, 3, -5, '2023-05-31');\n"
           "INSERT INTO DESALD (PK_DESALD, DB, FICHA, VALOR, DTLAN) VALUES (23, 1, 3, 40, '2023-07-01');\n"
           "INSERT INTO DESALD (PK_DESALD, DB, FICHA, VALOR, DTLAN) VALUES (24, 1, 6, 15, '2023-06-07');\n"
           "INSERT INTO DESALD (PK_DESALD, DB, FICHA, VALOR, DTLAN) VALUES (25, 1, 6, -15, '2023-06-08');\n";
}

// The installation with the main data module and the layout store running over it, logged
// in as the administrator (every entity permitted) unless told; the store shows through
// recorded screens.
struct Ambiente
{
    // The installation is made for 2023, the year of all the dates in the SQL. The body then
    // follows a fixed order: rows, login, installation into ctx, data module, store. The SQL here
    // registers no users, so what a login other than MASTER may see depends on rows set elsewhere.
    explicit Ambiente(const QString &login = QStringLiteral("MASTER"))
        : inst(2023)
    {
        // Runs while no data module exists, so whatever Tdm or the entity refresh below reads is
        // already in the database.
        inst.exercicio.runSql(QString::fromUtf8(exercicio2023()));
        // Set before Tdm and the store are constructed on this context, so neither starts under
        // another login.
        ctx.sessao().vZOLV_Login = login;
        // Tdm receives ctx and not inst, so what it is to know of this installation has to be in
        // ctx before it is constructed.
        inst.instala(ctx);
        dm = std::make_unique<Tdm>(ctx);
        // The entity refresh and the store both use the data module after this point, so its
        // connection is opened before either of them.
        dm->Conexao.ensureConnected();
        // The session serves entity number 1, as the main window makes it when one is chosen.
        dm->CadCli->refreshConnection(1);
        // The store is built on the data module's own connection and gets the address of ctx, so
        // both have to exist before it and remain until it is gone.
        relatorios = std::make_unique<TdmRelatorios>(dm->Conexao, nullptr, &ctx);
        // Done before a module can be handed out, so that no print of a headless test asks for a
        // widget screen. Only the address of telas is passed; it stays valid because the
        // unique_ptr members and the declared destructor keep an Ambiente from being copied or
        // moved.
        relatorios->defineTelas(&telas);
    }
    // Written out because the automatic order would not do: members are destroyed in reverse order
    // of declaration, so telas would go first, while relatorios had been given its address. Here
    // the store and the data module go while the other members are all alive. A module from
    // modulo() has to be gone before this runs, since it was given a bare pointer to the store.
    ~Ambiente()
    {
        // The store goes first because it was built on dm->Conexao; with the two resets swapped,
        // it would be destroyed after the connection it works on.
        relatorios.reset();
        // ctx and inst are still alive here, as they are destroyed only after the body ends.
        dm.reset();
    }

    // A module with the period and the levels given, printing to a PDF of the temporary folder.
    std::unique_ptr<TdmConsolidacaoCategoria> modulo(const QStringList &niveis)
    {
        // The caller owns the module, but the module only borrows the store. A test should declare
        // its Ambiente before the variable that takes this result, so that leaving the scope
        // destroys the module first.
        auto m = std::make_unique<TdmConsolidacaoCategoria>(ctx, relatorios.get());
        // Day/month/year text, unlike the year-month-day dates of the SQL. Ficha 2's alteration of
        // -100 is dated on this very day: a comparison that left the first day out would give a
        // budget of 500 instead of 400.
        m->Parametros.datainicial = QStringLiteral("01/06/2023");
        // The final date limits the accumulated figures too. Ficha 3 stays at 120 committed
        // because its 80 is dated 15 July; with a period ending on 31 July it would be 200, and
        // the balance 100 instead of 180.
        m->Parametros.datafinal = QStringLiteral("30/06/2023");
        // Set here so that the hand-worked figures do not rest on the module's default. With true,
        // the R movement of 50 counts as committed: ficha 1 goes from 100 to 150 in June and from
        // 700 to 750 in the year, which leaves a balance of 450.
        m->Parametros.CKRESERVA = false;
        // The position in niveis is the position in CboAgrupa, so the order of the list decides
        // the order of the levels. At most twelve are written: a list of 14 loses its last two
        // without warning. A list of two fills positions 0 and 1 and leaves the others as the
        // module's constructor set them; an empty list changes none.
        for (int i = 0; i < niveis.size() && i < 12; ++i)
            m->Parametros.CboAgrupa[i] = niveis.at(i);
        // Modules of the same Ambiente share this path, so a test that prints twice has to read
        // the first PDF before the second print, or set another ArquivoImpressao on the returned
        // module.
        m->ArquivoImpressao = pdf();
        return m;
    }
    // Only builds the path, the same one on each call, without creating or checking the file:
    // there is nothing to read until a print has written it.
    QString pdf() const { return saida.filePath(QStringLiteral("comparativo.pdf")); }
    // Adds the rows of contrastes2023().
    void acrescentaContrastes() { inst.exercicio.runSql(QString::fromUtf8(contrastes2023())); }

    // Declared first, so it is constructed before and destroyed after the members that work on its
    // database. Its exercicio also takes the contrast rows, which should be added once per
    // Ambiente because a second run would insert the same PK_ numbers.
    InstalacaoTeste inst;
    // One context, and so one session, for the data module, the store and the modules handed out:
    // a test that compares two logins needs two Ambiente objects.
    TContexto ctx;
    // Held by pointer so that construction can wait for the constructor's body; a plain member
    // would be constructed before the rows and the login were in place.
    std::unique_ptr<Tdm> dm;
    // Also a pointer, since it needs dm->Conexao, which exists only once dm is built. It must not
    // be reset while a module from modulo() is in use.
    std::unique_ptr<TdmRelatorios> relatorios;
    // Each Ambiente has a folder of its own, so tests running side by side do not overwrite each
    // other's PDF. The folder and its contents are deleted with this member, so the PDF has to be
    // read while the Ambiente lives.
    QTemporaryDir saida;
    // The reports' screens, headless (a screen test installs the widget ones).
    TelasGravadas telas;
};

} // namespace comparativo
