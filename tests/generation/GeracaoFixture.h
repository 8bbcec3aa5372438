/*
 * Sets up what a revenue generation test runs on: SQL texts and a code list in XML fill a
 * temporary installation, and a main data module is started over it. A test picks a year, a state
 * and one or both revenue scripts; the constructor loads them before the module starts, and the
 * test then writes the code list it needs into the shared folder. Output goes to a temporary
 * folder and is read back as raw bytes, while reports sent to the preview are recorded rather than
 * shown. The scripts' amounts and dates are fixed to 2023, so they belong with an installation of
 * that year.
 */
#pragma once
// A local installation with one exercise of the suite, the main data module over it, the
// revenue code list of the exercise in the shared reference folder and an output folder.
// The revenue fixture of a 2023 exercise of state MG: two entities, two fichas of one code
// and entity (one without deductions), FUNDEB deductions (of codes 95 and 97) and other
// deductions, intra-budget revenue of codes 7 and 8, a code the list lacks, a ficha without
// a code that the state's conditions leave out of the relation check, an extra-budget ficha
// and entries outside the first period (after it and before the exercise; one on its first
// day).
#include "../data/InstalacaoTeste.h"
#include "ScriptedUi.h"

#include "printing/Documento.h"
#include "printing/Relatorio.h"
#include "data/Dm.h"
#include "platform/Win1252.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace geracao {

// Gives the rows put in ahead of a test's own SQL: the script version and entity 1 of DB 1, the DB
// and entity that most rows of receitas2023 hang on. The year goes into MEXER and the state into
// EST, so the same text serves other years and states.
inline QString entidade(int ano, const char *estado = "MG")
{
    // Each arg call fills the lowest place marker left, so the state must come first and the year
    // second; swapped, the year would land in EST.
    return QStringLiteral(
               "INSERT INTO VERSAO (NROSCRIPT) VALUES (22250);\n"
               "INSERT INTO CADCLI (PK_CADCLI, DB, EST, MEXER, CGC, CLNT1, CID, PCASP, EMPRESA)"
               " VALUES (1, 1, '%1', '%2', '18.244.276/0001-80', 'PREFEITURA DE LAVRAS', 'LAVRAS', 'S', 1);\n")
        .arg(QLatin1String(estado))
        .arg(ano);
}

// The script covers DB 1 alone and expects the entity row of entidade to be there. Its text has
// accented letters, so it must be decoded as UTF-8, not Latin-1, when it becomes the constructor's
// QString.
inline const char *receitas2023()
{
    // Worked sums for January and February: ficha 1 has 300.00 + 200.50 = 500.50, as the 999.00 of
    // March 1 falls outside, and ficha 6's entry sits on the last day, February 28. A deduction is
    // a negative entry whose FICHADEDUZ names the ficha it reduces: ficha 4 takes 1500.00 and
    // loses 300.00, 50.00 and 20.00 through fichas 7, 8 and 15, leaving 1130.00. Ficha 7's -11.00
    // and -9.00 lie after and before the period. Changing an amount or date here shifts these
    // totals.
    return "INSERT INTO TABEMPRESA (PK_TABEMPRESA, DB, EMPRESA, NOME) VALUES (1, 1, 1, 'PREFEITURA DE LAVRAS');\n"
           "INSERT INTO TABEMPRESA (PK_TABEMPRESA, DB, EMPRESA, NOME) VALUES (2, 1, 2, 'CAMARA DE LAVRAS');\n"
           "INSERT INTO RECTAB (PK_RECTAB, DB, CODRE, NOMRE, TIPO) VALUES (1, 1, '1112500100', ' IPTU ', 'A');\n"
           "INSERT INTO RECTAB (PK_RECTAB, DB, CODRE, NOMRE, TIPO) VALUES (2, 1, '1113031100', 'TAXA DE FISCALIZAÇÃO', 'A');\n"
           "INSERT INTO RECTAB (PK_RECTAB, DB, CODRE, NOMRE, TIPO) VALUES (3, 1, '1711510100', 'COTA-PARTE FPM; ART. 159', 'A');\n"
           "INSERT INTO RECTAB (PK_RECTAB, DB, CODRE, NOMRE, TIPO) VALUES (4, 1, '7112500100', 'IPTU INTRA', 'A');\n"
           "INSERT INTO RECTAB (PK_RECTAB, DB, CODRE, NOMRE, TIPO) VALUES (5, 1, '9517115101', 'DEDUCAO FUNDEB FPM', 'A');\n"
           "INSERT INTO RECTAB (PK_RECTAB, DB, CODRE, NOMRE, TIPO) VALUES (6, 1, '9917115101', 'OUTRAS DEDUCOES FPM', 'A');\n"
           "INSERT INTO RECTAB (PK_RECTAB, DB, CODRE, NOMRE, TIPO) VALUES (7, 1, '9990000000', 'RECEITA A CLASSIFICAR', 'A');\n"
           "INSERT INTO RECTAB (PK_RECTAB, DB, CODRE, NOMRE, TIPO) VALUES (8, 1, '1112500200', 'ITBI EXTRA', 'A');\n"
           "INSERT INTO RECTAB (PK_RECTAB, DB, CODRE, NOMRE, TIPO) VALUES (9, 1, '8112500100', 'IPTU INTRA 8', 'A');\n"
           "INSERT INTO RECTAB (PK_RECTAB, DB, CODRE, NOMRE, TIPO) VALUES (10, 1, '9717115101', 'DEDUCAO FUNDEB 97', 'A');\n"
           "INSERT INTO RECDIS (PK_RECDIS, DB, FICHA, CODRE, EMPRESA, EXTRA, CONTA_MERAX, ORCADA_INICIAL, ORCADA_ATUAL)"
           " VALUES (1, 1, 1, '1112500100', 1, 'N', '11125001001', 900, 1000);\n"
           "INSERT INTO RECDIS (PK_RECDIS, DB, FICHA, CODRE, EMPRESA, EXTRA, CONTA_MERAX, ORCADA_INICIAL, ORCADA_ATUAL)"
           " VALUES (2, 1, 2, '1112500100', 2, 'N', '11125001001', 500, 500);\n"
           "INSERT INTO RECDIS (PK_RECDIS, DB, FICHA, CODRE, EMPRESA, EXTRA, CONTA_MERAX, ORCADA_INICIAL, ORCADA_ATUAL)"
           " VALUES (3, 1, 3, '1113031100', 1, 'N', '11130311001', 0, 0);\n"
           "INSERT INTO RECDIS (PK_RECDIS, DB, FICHA, CODRE, EMPRESA, EXTRA, CONTA_MERAX, ORCADA_INICIAL, ORCADA_ATUAL)"
           " VALUES (4, 1, 4, '1711510100', 1, 'N', '17115101001', 2000, 2000);\n"
           "INSERT INTO RECDIS (PK_RECDIS, DB, FICHA, CODRE, EMPRESA, EXTRA, CONTA_MERAX, ORCADA_INICIAL, ORCADA_ATUAL)"
           " VALUES (5, 1, 5, '1711510100', 2, 'N', '17115101001', 800, 800);\n"
           "INSERT INTO RECDIS (PK_RECDIS, DB, FICHA, CODRE, EMPRESA, EXTRA, CONTA_MERAX, ORCADA_INICIAL, ORCADA_ATUAL)"
           " VALUES (6, 1, 6, '7112500100', 1, 'N', '71125001001', 50, 50);\n"
           "INSERT INTO RECDIS (PK_RECDIS, DB, FICHA, CODRE, EMPRESA, EXTRA, CONTA_MERAX, ORCADA_INICIAL, ORCADA_ATUAL)"
           " VALUES (7, 1, 7, '9517115101', 1, 'N', '95171151010', 0, 0);\n"
           "INSERT INTO RECDIS (PK_RECDIS, DB, FICHA, CODRE, EMPRESA, EXTRA, CONTA_MERAX, ORCADA_INICIAL, ORCADA_ATUAL)"
           " VALUES (8, 1, 8, '9917115101', 1, 'N', NULL, 0, 0);\n"
           "INSERT INTO RECDIS (PK_RECDIS, DB, FICHA, CODRE, EMPRESA, EXTRA, CONTA_MERAX, ORCADA_INICIAL, ORCADA_ATUAL)"
           " VALUES (9, 1, 9, '9517115101', 2, 'N', '95171151010', 0, 0);\n"
           "INSERT INTO RECDIS (PK_RECDIS, DB, FICHA, CODRE, EMPRESA, EXTRA, CONTA_MERAX, ORCADA_INICIAL, ORCADA_ATUAL)"
           " VALUES (10, 1, 10, '9990000000', 1, 'N', NULL, 0, 0);\n"
           "INSERT INTO RECDIS (PK_RECDIS, DB, FICHA, CODRE, EMPRESA, EXTRA, CONTA_MERAX, ORCADA_INICIAL, ORCADA_ATUAL)"
           " VALUES (11, 1, 11, '1112500200', 1, 'S', '11125002001', 0, 0);\n"
           "INSERT INTO RECDIS (PK_RECDIS, DB, FICHA, CODRE, EMPRESA, EXTRA, CONTA_MERAX, ORCADA_INICIAL, ORCADA_ATUAL)"
           " VALUES (14, 1, 14, '8112500100', 2, 'N', '81125001001', 20, 20);\n"
           "INSERT INTO RECDIS (PK_RECDIS, DB, FICHA, CODRE, EMPRESA, EXTRA, CONTA_MERAX, ORCADA_INICIAL, ORCADA_ATUAL)"
           " VALUES (15, 1, 15, '9717115101', 1, 'N', '97171151010', 0, 0);\n"
           "INSERT INTO RECDIS (PK_RECDIS, DB, FICHA, CODRE, EMPRESA, EXTRA, CONTA_MERAX, ORCADA_INICIAL, ORCADA_ATUAL)"
           " VALUES (16, 1, 16, '1711510100', 1, 'N', '17115101001', 100, 100);\n"
           "INSERT INTO RECEIT (PK_RECEIT, DB, FICHA, FICHADEDUZ, DTLAN, VAREC) VALUES (1, 1, 1, NULL, '2023-01-01', 300.00);\n"
           "INSERT INTO RECEIT (PK_RECEIT, DB, FICHA, FICHADEDUZ, DTLAN, VAREC) VALUES (2, 1, 1, NULL, '2023-02-15', 200.50);\n"
           "INSERT INTO RECEIT (PK_RECEIT, DB, FICHA, FICHADEDUZ, DTLAN, VAREC) VALUES (3, 1, 1, NULL, '2023-03-01', 999.00);\n"
           "INSERT INTO RECEIT (PK_RECEIT, DB, FICHA, FICHADEDUZ, DTLAN, VAREC) VALUES (4, 1, 2, NULL, '2023-02-01', 100.00);\n"
           "INSERT INTO RECEIT (PK_RECEIT, DB, FICHA, FICHADEDUZ, DTLAN, VAREC) VALUES (5, 1, 3, NULL, '2023-02-20', 5.25);\n"
           "INSERT INTO RECEIT (PK_RECEIT, DB, FICHA, FICHADEDUZ, DTLAN, VAREC) VALUES (6, 1, 4, NULL, '2023-01-31', 1500.00);\n"
           "INSERT INTO RECEIT (PK_RECEIT, DB, FICHA, FICHADEDUZ, DTLAN, VAREC) VALUES (7, 1, 5, NULL, '2023-02-10', 700.00);\n"
           "INSERT INTO RECEIT (PK_RECEIT, DB, FICHA, FICHADEDUZ, DTLAN, VAREC) VALUES (8, 1, 6, NULL, '2023-02-28', 40.00);\n"
           "INSERT INTO RECEIT (PK_RECEIT, DB, FICHA, FICHADEDUZ, DTLAN, VAREC) VALUES (9, 1, 7, 4, '2023-01-31', -300.00);\n"
           "INSERT INTO RECEIT (PK_RECEIT, DB, FICHA, FICHADEDUZ, DTLAN, VAREC) VALUES (10, 1, 8, 4, '2023-02-10', -50.00);\n"
           "INSERT INTO RECEIT (PK_RECEIT, DB, FICHA, FICHADEDUZ, DTLAN, VAREC) VALUES (11, 1, 9, 5, '2023-02-10', -80.00);\n"
           "INSERT INTO RECEIT (PK_RECEIT, DB, FICHA, FICHADEDUZ, DTLAN, VAREC) VALUES (12, 1, 10, NULL, '2023-02-05', 10.00);\n"
           "INSERT INTO RECEIT (PK_RECEIT, DB, FICHA, FICHADEDUZ, DTLAN, VAREC) VALUES (13, 1, 11, NULL, '2023-02-05', 77.00);\n"
           "INSERT INTO RECEIT (PK_RECEIT, DB, FICHA, FICHADEDUZ, DTLAN, VAREC) VALUES (14, 1, 7, 4, '2023-03-05', -11.00);\n"
           "INSERT INTO RECEIT (PK_RECEIT, DB, FICHA, FICHADEDUZ, DTLAN, VAREC) VALUES (15, 1, 14, NULL, '2023-02-20', 15.00);\n"
           "INSERT INTO RECEIT (PK_RECEIT, DB, FICHA, FICHADEDUZ, DTLAN, VAREC) VALUES (16, 1, 15, 4, '2023-02-12', -20.00);\n"
           "INSERT INTO RECEIT (PK_RECEIT, DB, FICHA, FICHADEDUZ, DTLAN, VAREC) VALUES (17, 1, 7, 4, '2022-12-31', -9.00);\n"
           "INSERT INTO RECEIT (PK_RECEIT, DB, FICHA, FICHADEDUZ, DTLAN, VAREC) VALUES (18, 1, 16, NULL, '2023-02-03', 10.00);\n";
}

// A second entity of the 2023 database (DB 2, its own entity 1), whose fichas reuse the
// first one's numbers on other codes and figures: ficha 1 of the fee (forecast 70, 8 in
// the period), ficha 4 of the FPM (30 and 12) and ficha 7 an other deduction (code 99, where
// the first entity's ficha 7 is a FUNDEB one) deducting 6 of its ficha 4.
inline const char *receitasOutraEntidade2023()
{
    // Keys 21 to 23 stay clear of those in receitas2023, so both scripts can go into one database.
    // Since ficha numbers repeat, a query that matches on FICHA without DB mixes the two: ficha 4
    // would show 1500.00 + 12.00 = 1512.00, and the deduction of 6.00 could fall on the wrong one.
    // Kept apart, this ficha 4 nets 12.00 - 6.00 = 6.00.
    return "INSERT INTO RECTAB (PK_RECTAB, DB, CODRE, NOMRE, TIPO) VALUES (21, 2, '1113031100', 'TAXA DE FISCALIZAÇÃO', 'A');\n"
           "INSERT INTO RECTAB (PK_RECTAB, DB, CODRE, NOMRE, TIPO) VALUES (22, 2, '1711510100', 'COTA-PARTE FPM; ART. 159', 'A');\n"
           "INSERT INTO RECTAB (PK_RECTAB, DB, CODRE, NOMRE, TIPO) VALUES (23, 2, '9917115101', 'OUTRAS DEDUCOES FPM', 'A');\n"
           "INSERT INTO RECDIS (PK_RECDIS, DB, FICHA, CODRE, EMPRESA, EXTRA, CONTA_MERAX, ORCADA_INICIAL, ORCADA_ATUAL)"
           " VALUES (21, 2, 1, '1113031100', 1, 'N', '11130311001', 0, 70);\n"
           "INSERT INTO RECDIS (PK_RECDIS, DB, FICHA, CODRE, EMPRESA, EXTRA, CONTA_MERAX, ORCADA_INICIAL, ORCADA_ATUAL)"
           " VALUES (22, 2, 4, '1711510100', 1, 'N', '17115101001', 30, 30);\n"
           "INSERT INTO RECDIS (PK_RECDIS, DB, FICHA, CODRE, EMPRESA, EXTRA, CONTA_MERAX, ORCADA_INICIAL, ORCADA_ATUAL)"
           " VALUES (23, 2, 7, '9917115101', 1, 'N', NULL, 0, 0);\n"
           "INSERT INTO RECEIT (PK_RECEIT, DB, FICHA, FICHADEDUZ, DTLAN, VAREC) VALUES (21, 2, 1, NULL, '2023-02-01', 8.00);\n"
           "INSERT INTO RECEIT (PK_RECEIT, DB, FICHA, FICHADEDUZ, DTLAN, VAREC) VALUES (22, 2, 4, NULL, '2023-01-20', 12.00);\n"
           "INSERT INTO RECEIT (PK_RECEIT, DB, FICHA, FICHADEDUZ, DTLAN, VAREC) VALUES (23, 2, 7, 4, '2023-02-02', -6.00);\n";
}

// A revenue code list in the layout from 2021 (CODIGO before CODIGO_INSTITU on purpose).
inline QByteArray listaReceita(const QStringList &codigos)
{
    // The order of the fields here is part of the test data: a reader has to find them by
    // attrname, since the place of CODIGO is not the same in every list.
    QByteArray xml = "<?xml version=\"1.0\" standalone=\"yes\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
                     "<FIELD attrname=\"TIPO\" fieldtype=\"string\" WIDTH=\"1\"/>"
                     "<FIELD attrname=\"CODIGO\" fieldtype=\"string\" WIDTH=\"25\"/>"
                     "<FIELD attrname=\"CODIGO_INSTITU\" fieldtype=\"i4\"/>"
                     "<FIELD attrname=\"CODIGO_PLANILHA\" fieldtype=\"i4\"/>"
                     "<FIELD attrname=\"DESCRICAO\" fieldtype=\"string\" WIDTH=\"255\"/>"
                     "</FIELDS><PARAMS/></METADATA><ROWDATA>";
    // CODIGO_INSTITU counts from 1 in the order of the codes, so with codigosDaLista 11125001001
    // gets 2 and 17115101001 gets 3. Reordering the codes changes these numbers, and a repeated
    // code gives two rows with different ones.
    int n = 1;
    // The description carries the single byte F3, an accented o in Windows-1252, to exercise the
    // reader's decoding. Its literal is split after that byte because the d that follows is a hex
    // digit and would be taken into the escape. Codes go in without XML escaping, so they must
    // hold no quotes, ampersands or angle brackets.
    for (const QString &c : codigos)
        xml += "<ROW TIPO=\"V\" CODIGO=\"" + c.toLatin1() + "\" CODIGO_INSTITU=\"" + QByteArray::number(n++)
               + "\" CODIGO_PLANILHA=\"1\" DESCRICAO=\"C\xF3"
                 "digo "
               + c.toLatin1() + "\"/>";
    // With no codes the result is still a complete document, just without rows.
    return xml + "</ROWDATA></DATAPACKET>";
}

// Replaces whatever the file held. The folder must exist already, as QFile creates none; the
// constructor of Instalacao makes the one for the lists.
inline void grava(const QString &caminho, const QByteArray &bytes)
{
    QFile f(caminho);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

// Returns the bytes undecoded, so a test compares the encoding and line ends as written. The
// marker text tells a file that cannot be opened from an empty one, which gives an empty array.
inline QByteArray le(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

// The default list of the 2023 fixture: every code but 11130311001.
inline QStringList codigosDaLista()
{
    // Besides 11130311001, the list leaves out the extra-budget 11125002001 and the deductions'
    // 95171151010 and 97171151010. The entry "1" begins 11130311001, but no longer entry does.
    return {QStringLiteral("1"), QStringLiteral("11125001001"), QStringLiteral("17115101001"),
            QStringLiteral("71125001001"), QStringLiteral("81125001001")};
}

// An installation of one exercise with the main data module running over it. The
// scripted answerer is installed before the data module starts.
struct Instalacao
{
    // Members are built before this body runs, with dm still null, which leaves room to fill the
    // database and set the preview hook first.
    explicit Instalacao(int ano, const QString &sql = QString(), const char *estado = "MG")
        : inst(ano)
    {
        // The entity rows go ahead of the caller's SQL in one script, so that SQL can update or
        // build on them.
        inst.exercicio.runSql(entidade(ano, estado) + sql);
        QDir().mkpath(pastaListas());
        QDir().mkpath(saida.path());
        // The preview, headless: what it would show, recorded.
        ctx.visualizaRelatorio = [this](const printing::Relatorio &r, const QString &titulo, const QString &nome) {
            // The lambda keeps a pointer to this object, which can be neither copied nor moved, so
            // the pointer holds for its whole life. Just the page count is kept, not the report
            // itself.
            visualizacoes.append({titulo, nome, int(r.pagina().paginas.size())});
            return 0;
        };
        // Comes last so that the module starts over a filled database and a context whose preview
        // hook is set.
        dm = std::make_unique<Tdm>(ctx);
    }
    // Members die in reverse order, so visualizacoes would go before dm; resetting dm here ends
    // the module while the list its preview hook appends to still exists.
    ~Instalacao() { dm.reset(); }

    // Relies on installRoot ending in a separator, and ends in one itself so that a file name can
    // be appended directly.
    QString pastaListas() const { return inst.exercicio.installRoot() + QStringLiteral("PRAXEL/"); }
    // The folder that holds the exercise database file, as an absolute path ending in a slash.
    QString pastaDados() const { return QFileInfo(inst.exercicio.path()).absolutePath() + QLatin1Char('/'); }
    // The constructor makes the folder but no list, so a test whose run reads one must call this
    // first, with the file name that run looks for. A second call with the same name replaces the
    // list.
    void escreveLista(const QString &nome, const QStringList &codigos)
    {
        grava(pastaListas() + nome, listaReceita(codigos));
    }
    // Builds the path without creating the file. The folder is deleted together with this object,
    // so results must be read before it goes.
    QString arquivoSaida(const QString &nome = QStringLiteral("MERAX.CSV")) const { return saida.filePath(nome); }

    // A report handed to the preview: the window's title and name, and its pages.
    struct Visualizacao
    {
        // The preview hook fills these by position, and titulo and nome have the same type:
        // swapping them here would still compile but exchange the two values.
        QString titulo;
        QString nome;
        int paginas = 0;
    };

    // The order of these members matters: ui needs ctx built before it, and inst, being first,
    // outlives the module that works over its database.
    InstalacaoTeste inst;
    QTemporaryDir saida;
    TContexto ctx;
    ScriptedUi ui{ctx};
    std::unique_ptr<Tdm> dm;
    QList<Visualizacao> visualizacoes;
};

} // namespace geracao
