/*
 * Builds a test exercise database with a small, known set of rows and opens a Tdm over it. The
 * constructor works in a fixed order: look-up rows, then the fichas that use their codes, then the
 * data module, and last the catalogue, which is filled through the same context the module was
 * given. Tests then run their own data sets on dm and read single values back through it. The
 * destructor closes the module first and then removes an INI file that would outlive the objects.
 */
#pragma once
// An installation of one exercise with the entity row, the catalogue of the exercise
// (rebuilt as at start-up, from 2021), a few expense fichas and their look-up rows, and
// the main data module over it.
#include "relations/AtualizaMeraxTipo.h"

#include "data/Configuracao.h"
#include "data/Dm.h"

#include "../data/InstalacaoTeste.h"
#include "QtPrint.h"
#include "ScriptedUi.h"

#include <QFile>

#include <memory>

class CamposFixture
{
public:
    explicit CamposFixture(int ano)
        : inst(ano)
    {
        // The %1 takes ano, so for 2023 MEXER holds the text '2023'. The look-up codes are the
        // ones ficha() writes into each budget line (TABACAO 1, FONGRUPO 01, FONCODIGO 0101,
        // VINCODIGO 0001 in group 220), so change both places together.
        inst.exercicio.runSql(
            QStringLiteral(
                "INSERT INTO CADCLI (PK_CADCLI, DB, EST, MEXER, CLNT1, PCASP, EMPRESA) VALUES (1, 1, 'MG', '%1', 'PREFEITURA', 'S', 1);\n"
                "INSERT INTO TABCATEC (PK_TABCATEC, DB, CATEC, NOME) VALUES (1, 1, '33903000', 'MATERIAL DE CONSUMO');\n"
                "INSERT INTO TABCATEC (PK_TABCATEC, DB, CATEC, NOME) VALUES (2, 1, '31901100', 'VENCIMENTOS');\n"
                "INSERT INTO TABSUBFUNCAO (PK_TABSUBFUNCAO, DB, SUBFUNCAO, NOME) VALUES (1, 1, '361', 'ENSINO FUNDAMENTAL');\n"
                "INSERT INTO TABSUBFUNCAO (PK_TABSUBFUNCAO, DB, SUBFUNCAO, NOME) VALUES (2, 1, '365', 'EDUCACAO INFANTIL');\n"
                "INSERT INTO TABSUBFUNCAO (PK_TABSUBFUNCAO, DB, SUBFUNCAO, NOME) VALUES (3, 1, '122', 'ADMINISTRACAO GERAL');\n"
                "INSERT INTO TABSUBFUNCAO (PK_TABSUBFUNCAO, DB, SUBFUNCAO, NOME) VALUES (4, 1, '999', 'OUTRA');\n"
                "INSERT INTO TABACAO (PK_TABACAO, PROJATIV, ACAO, NOME) VALUES (1, '2', '0010', 'MANUTENCAO DO ENSINO');\n"
                "INSERT INTO FONGRUPO (PK_FONGRUPO, DB, FONGRUPO, FONGRUPODESC) VALUES (1, 1, '01', 'TESOURO');\n"
                "INSERT INTO FONCODIGO (PK_FONCODIGO, DB, FONGRUPO, FONCODIGO, FONCODIGODESC) VALUES (1, 1, '01', '0101', 'IMPOSTOS');\n"
                "INSERT INTO VINCODIGO (PK_VINCODIGO, DB, VINGRUPO, VINCODIGO, NOME, VINCODIGONOME) VALUES (1, 1, '220', '0001', 'X', 'EDUCACAO 25');\n")
                .arg(ano));
        // fichas: 10 and 11 education, 12 another function, 13 extra-budget, 14 a subfunction out of the list
        ficha(10, "12", "361", "EF", "1.500", "N", "33903000");
        ficha(11, "12", "365", "CR", "1.540", "N", "31901100");
        ficha(12, "04", "122", "EF", "1.500", "N", "33903000");
        ficha(13, "12", "361", "EF", "1.500", "S", "33903000");
        ficha(14, "12", "999", "EF", "1.500", "N", "33903000");
        // The year's expense levels: one row per budget line, as the accounting database gives them.
        const bool temNivel = inst.exercicio
                                  .scalar(QStringLiteral(
                                      "SELECT COUNT(*) FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = 'DESPESA_NIVEL'"))
                                  .toInt()
                              > 0;
        // CREATE PROCEDURE fails when the name exists, so this runs only when the count is 0. SET
        // TERM makes ^ the terminator meanwhile, because the body has semicolons of its own. The
        // body uses neither date: it returns one row for each DESDIS row.
        if (!temNivel)
            inst.exercicio.runSql(QStringLiteral(
                "SET TERM ^ ;\n"
                "CREATE PROCEDURE DESPESA_NIVEL (DATAINI DATE, DATAFIM DATE) RETURNS (FICHA INTEGER, CATEC VARCHAR(20))\n"
                "AS BEGIN FOR SELECT FICHA, CATEC FROM DESDIS INTO :FICHA, :CATEC DO SUSPEND; END^\n"
                "SET TERM ; ^\n"
                "GRANT SELECT ON DESDIS TO PROCEDURE DESPESA_NIVEL;\n"
                "GRANT EXECUTE ON PROCEDURE DESPESA_NIVEL TO PUBLIC;\n"));
        dm = std::make_unique<Tdm>(ctx);
        dm->CadCli->refreshConnection(1);
        // An exercise before 2021 gets no catalogue rows here. The Ok is scripted before the call,
        // so a message shown during the update finds its answer waiting.
        if (ano >= 2021) {
            ScriptedUi ui(ctx);
            ui.answerMessage(platform::ui::Button::Ok);
            AtualizaMeraxTipo(ctx, QString());
        }
    }
    ~CamposFixture()
    {
        // Reset before the removal, so nothing the module does while closing comes after it. A
        // missing INI file does no harm: QFile::remove just returns false.
        dm.reset();
        QFile::remove(RetornaCaminho(QStringLiteral("D")) + QStringLiteral("MERAXZOLV.INI"));
    }

    void ficha(int n, const char *funcao, const char *subfuncao, const char *tipo, const char *fonte, const char *extra,
               const char *catec)
    {
        // The first arg() fills every %1, so the key and the ficha number are equal. The second
        // call fills %2 to %7 in one pass. CFPRO is joined in SQL: subfunction 361 gives 12361000.
        inst.exercicio.runSql(
            QStringLiteral(
                "INSERT INTO DESDIS (PK_DESDIS, DB, FICHA, EMPRESA, FUNCAO, SUBFUNCAO, TIPO_ZOLV, FONTE_STN,"
                " COMPFR_STN, EXTRA, CATEC, CFPRO, CODLO, FONGRUPO, FONCODIGO, VINGRUPO, VINCODIGO, DOTAC,"
                " FK_TABACAO) VALUES (%1, 1, %1, 1, '%2', '%3', '%4', '%5', '0', '%6', '%7', '12' || '%3' || '000',"
                " '0201', '01', '0101', '220', '0001', 1000.50, 1);")
                .arg(n)
                .arg(QLatin1String(funcao), QLatin1String(subfuncao), QLatin1String(tipo), QLatin1String(fonte),
                     QLatin1String(extra), QLatin1String(catec)));
    }

    // MERAX_ID of the catalogue row of a spreadsheet field.
    int id(const char *campo)
    {
        // A field the catalogue does not have gives 0, because a null QVariant converts to 0.
        return valor(QStringLiteral("SELECT MERAX_ID FROM MERAX_TIPO WHERE CAMPO_PLANILHA = '%1'")
                         .arg(QLatin1String(campo)))
            .toInt();
    }

    // DESDIS.MERAX_ID of a ficha as the database holds it (null when unrelated).
    QVariant relacao(int ficha)
    {
        return valor(QStringLiteral("SELECT MERAX_ID FROM DESDIS WHERE FICHA = %1").arg(ficha));
    }

    // First column of the first row, or a null QVariant when the statement finds no row. A caller
    // cannot tell a NULL value from a missing row.
    QVariant valor(const QString &sql)
    {
        auto q = dm->Conexao.query(sql);
        q.exec();
        return q.next() ? q.value(0) : QVariant();
    }

    // The order matters: members are built from the top and destroyed from the bottom, so dm,
    // which is built on ctx, never outlives it.
    InstalacaoTeste inst;
    TContexto ctx;
    std::unique_ptr<Tdm> dm;
};
