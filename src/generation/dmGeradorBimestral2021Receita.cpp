/*
 * Sums the exercise's revenue per related code and writes one line per code to the return file.
 * sqlReceitas builds the query; GERA_CSV_RECEITA merges its rows in memory, puts the sums into
 * cdsRECEITAS and writes from there. Codes that m_listaReceita does not hold, and the row without
 * a code, are also copied to cdsRecNaoCsv. Both datasets are stored once writing is over, even
 * when empty, and the user is then offered a printed list of the second one. The five values keep
 * one fixed order from the query columns to the titles of that list.
 */
#include "generation/dmGeradorBimestral2021.h"
#include "generation/QuadroGeracao.h"

#include "data/CadCli.h"
#include "data/ClientDataSet.h"
#include "data/Contexto.h"
#include "data/Dm.h"
#include "data/Mensagem.h"
#include "platform/Decimal.h"
#include "relations/ListaMerax.h"
#include "relations/TabelasEntidade.h"

#include <QDate>
#include <QHash>
#include <QMap>

#include <optional>

namespace {

const QString kDocReceita = QStringLiteral("IMPORTAR_RECEITA_MERAX.XML");
const QString kDocNaoReceita = QStringLiteral("REC_NAO_CSV_MERAX.XML");
// Read with the same index as kColunas below, so the two arrays must keep the same length and
// order; the titles of the printed list follow that order too.
const char *const kValores[] = {"VALOR1", "VALOR2", "VALOR3", "VALOR4", "VALOR5"};
// Query columns in the order of VALOR1..VALOR5: updated forecast, realised, FUNDEB
// deductions, other deductions, intra-budget realised.
const char *const kColunas[] = {"ORCADA_INICIAL_ANTERIOR", "REALIZADO_ANTERIOR", "FUNDEB", "OUTRAS_DEDUCOES", "INTRA"};

// Rebuilds a dataset from nothing: closed, its fields removed, then defined and created again.
// Both datasets share the names outside the group fields, which lets GERA_CSV_RECEITA copy a row
// by name. comGrupo adds the two group fields for the rows that go to the printed list.
void campos(TClientDataSet &cds, bool comGrupo)
{
    using platform::FieldType;
    cds.close();
    cds.clearFields();
    cds.addField(QStringLiteral("PREFIXO"), FieldType::String, 2);
    cds.addField(QStringLiteral("EMPRESA"), FieldType::String, 3);
    cds.addField(QStringLiteral("PLANILHA"), FieldType::String, 6);
    // Codes of the lists run up to 25 characters, as CONTA_MERAX holds them.
    cds.addField(QStringLiteral("CODIGO"), FieldType::String, 25);
    cds.addField(QStringLiteral("DESCRICAO"), FieldType::String, 80);
    if (comGrupo) {
        cds.addField(QStringLiteral("GRUPO"), FieldType::String, 3);
        cds.addField(QStringLiteral("NOME_GRUPO"), FieldType::String, 80);
    }
    for (const char *v : kValores)
        cds.addField(QLatin1String(v), FieldType::Decimal).scale = 2;
    cds.createDataSet();
}

// Running sums of one code, in the order of kValores.
struct Acumulado
{
    platform::Decimal valores[5];
};

} // namespace

// Builds the query text for the entities found in the database. It needs DATAINI, DATAFIM and
// EMPRESA, and also SESSAO when usaSessao says so. The result column CODRE holds CONTA_MERAX, not
// RECDIS.CODRE; the latter only serves the filters and the split between columns.
QString TdmGeradorBimestral2021::sqlReceitas(const relations::TabelasEntidade &e)
{
    using relations::kRecdis;
    using relations::kReceit;
    // One ficha number repeats in each entity of the database: every row meets the rows of
    // its own entity. The procedure's rows carry the entity of their ficha, as RECDIS does.
    const QString fichaDoNivel = e.mesmaEntidade(kRecdis, QStringLiteral("RECDIS"), kRecdis, QStringLiteral("A"));
    // The deductions of a revenue ficha are the entries of deduction fichas (codes 9...)
    // that name it in FICHADEDUZ; FUNDEB deductions are those of codes 95 and 97.
    const auto deducoes = [&](const QString &condicao) -> QString {
        // Builds one deduction column as a subquery tied to the outer row. Y is the ficha of the
        // entry itself and is what the condition tests; X is the revenue ficha it reduces and must
        // match the outer row in ficha, code and entity. The sign is turned, so an entry of -50.00
        // counts as 50.00, and a ficha without deductions gives 0 instead of null.
        return QStringLiteral("SUM(COALESCE((SELECT SUM(R.VAREC * -1) FROM RECEIT R "
                              "INNER JOIN RECDIS Y ON Y.FICHA = R.FICHA")
               + e.daEntidade(kReceit, QStringLiteral("R"), kRecdis, QStringLiteral("Y"), {QStringLiteral("FICHA")})
               + QStringLiteral(" INNER JOIN RECDIS X ON X.FICHA = R.FICHADEDUZ")
               + e.daEntidade(kReceit, QStringLiteral("R"), kRecdis, QStringLiteral("X"), {QStringLiteral("FICHA")})
               + QStringLiteral(" WHERE R.DTLAN BETWEEN :DATAINI AND :DATAFIM AND ") + condicao
               + QStringLiteral(" AND X.FICHA = A.FICHA")
               + e.mesmaEntidade(kRecdis, QStringLiteral("X"), kRecdis, QStringLiteral("RECDIS"))
               + QStringLiteral(" AND X.CONTA_MERAX = RECDIS.CONTA_MERAX AND X.EMPRESA = RECDIS.EMPRESA), 0))");
    };
    // A ficha whose CODRE starts with 7 or 8 puts its MES into INTRA, other digits into
    // REALIZADO_ANTERIOR: '7...' with 120.00 gives INTRA 120.00 and REALIZADO_ANTERIOR 0. This way
    // no amount is counted twice. Codes starting with 9 are left out because they come in through
    // the deduction columns, except those starting with 999. A null EMPRESA switches the entity
    // filter off. Grouping includes entity and description, so one code may still return several
    // rows.
    return QStringLiteral("WITH RECURSIVE TABELA AS ( SELECT RECDIS.EMPRESA AS EMPRESANOME, RECDIS.CONTA_MERAX AS "
                          "CODRE, coalesce(A.NOME8, A.NOME7) AS DESCRICAO, "
                          "SUM(A.ORCADA_ATUAL) AS ORCADA_INICIAL_ANTERIOR, "
                          "SUM(COALESCE(CASE WHEN SUBSTRING(RECDIS.CODRE FROM 1 FOR 1) NOT IN (7,8) THEN A.MES ELSE 0 "
                          "END, 0)) AS REALIZADO_ANTERIOR, "
                          "SUM(COALESCE(CASE WHEN SUBSTRING(RECDIS.CODRE FROM 1 FOR 1) IN (7,8) THEN A.MES ELSE 0 "
                          "END, 0)) AS INTRA, MIN(")
           + generation::ordemDescricaoDaFicha(e, kRecdis, QStringLiteral("RECDIS")) + QStringLiteral(") AS ORDEM, ")
           + deducoes(QStringLiteral("((Y.CODRE LIKE '95%') OR (Y.CODRE LIKE '97%'))")) + QStringLiteral(" AS FUNDEB, ")
           + deducoes(QStringLiteral("NOT ((Y.CODRE LIKE '95%') OR (Y.CODRE LIKE '97%'))"))
           + QStringLiteral(" AS OUTRAS_DEDUCOES "
                            "FROM RECEITA_NIVEL(:DATAINI, :DATAFIM) A INNER JOIN RECDIS ON RECDIS.FICHA = A.FICHA")
           + fichaDoNivel
           + QStringLiteral(" WHERE (RECDIS.EXTRA = 'N') AND NOT ((RECDIS.CODRE LIKE '9%') AND (RECDIS.CODRE NOT LIKE "
                            "'999%')) "
                            "AND ((CAST(:EMPRESA AS INTEGER) IS NULL) OR (RECDIS.EMPRESA = CAST(:EMPRESA AS INTEGER))) "
                            "GROUP BY 1, 2, 3 ) "
                            "SELECT EMPRESANOME, CODRE, DESCRICAO, SUM(ORCADA_INICIAL_ANTERIOR) AS "
                            "ORCADA_INICIAL_ANTERIOR, SUM(REALIZADO_ANTERIOR) AS REALIZADO_ANTERIOR, SUM(FUNDEB) AS "
                            "FUNDEB, SUM(OUTRAS_DEDUCOES) AS OUTRAS_DEDUCOES, SUM(INTRA) AS INTRA, MIN(ORDEM) AS ORDEM "
                            "FROM TABELA GROUP BY 1,2,3 ");
}

// Both documents start empty; the writer stores them once, when it is done.
void TdmGeradorBimestral2021::CRIA_CDS_RECEITA()
{
    campos(*cdsRECEITAS, false);
    campos(*cdsRecNaoCsv, true);
}

void TdmGeradorBimestral2021::GERA_CSV_RECEITA()
{
    // Leaving here, before the datasets are emptied, keeps those of an earlier run and the stored
    // documents untouched.
    if (!MARCADO(m_verbos, tela.chReceitas))
        return;

    // ---- gathering ----
    CRIA_CDS_RECEITA();
    m_estado.PREFIXO = QStringLiteral("V");
    m_estado.PLANILHA = QStringLiteral("1");
    ATUALIZA_STATUS(QStringLiteral("Balancete da Receita - Exercicio ") + m_estado.ANO, QStringLiteral("2"));
    AJUSTA_GAUGE(tela.Gparte, 0, -99, false);

    const int ano = m_estado.ANO.toInt();
    const QString entidade = LE_EDIT(m_verbos, QStringLiteral("PEGA_TEXTO"), tela.edEmpresa).toString().trimmed();
    bool entidadeOk = false;
    const int codigoEntidade = entidade.toInt(&entidadeOk);

    auto &conexao = m_ctx.dm().Conexao;
    const auto entidades
        = relations::TabelasEntidade::daBase(conexao, {relations::kRecdis, relations::kReceit, relations::kRectab});
    auto q = conexao.query(sqlReceitas(entidades));
    // The parameter is set only when the query text was built with it. Without a CadCli, or with a
    // negative DB(), it is null.
    if (generation::usaSessao(entidades)) {
        const int sessao = m_ctx.dm().CadCli ? m_ctx.dm().CadCli->DB() : -1;
        q.setParam(QStringLiteral("SESSAO"), sessao >= 0 ? QVariant(sessao) : QVariant());
    }
    // The period runs from 1 January of the exercise to the end date on the state: ANO 2025 with
    // DTF "31/08/2025" covers January to August.
    q.setParam(QStringLiteral("DATAINI"), QDate(ano, 1, 1));
    q.setParam(QStringLiteral("DATAFIM"), QDate::fromString(m_estado.DTF, QStringLiteral("dd/MM/yyyy")));
    // An empty text or one that is not a whole number becomes null, which selects the rows of all
    // entities.
    q.setParam(QStringLiteral("EMPRESA"), entidade.isEmpty() || !entidadeOk ? QVariant() : QVariant(codigoEntidade));
    q.exec();
    struct Linha
    {
        QString codigo;
        generation::DescricaoDaLinha descricao;
        platform::Decimal valores[5];
    };
    QList<Linha> linhas;
    // Positions are looked up once, ahead of the row loop.
    const int iCodigo = q.fieldIndex(QStringLiteral("CODRE"));
    const int iDescricao = q.fieldIndex(QStringLiteral("DESCRICAO"));
    const int iOrdem = q.fieldIndex(QStringLiteral("ORDEM"));
    const int iEmpresa = q.fieldIndex(QStringLiteral("EMPRESANOME"));
    int iValores[5];
    for (int k = 0; k < 5; ++k)
        iValores[k] = q.fieldIndex(QLatin1String(kColunas[k]));
    while (q.next()) {
        Linha l;
        // Trimmed because the code is the key for summing and for the list lookup. Rows with a
        // null code share the empty key and end up as one row.
        l.codigo = q.isNull(iCodigo) ? QString() : q.asString(iCodigo).trimmed();
        // No entity number: the lines of this layout carry none.
        l.descricao
            = {q.isNull(iOrdem) ? std::nullopt : std::optional<qint64>(q.value(iOrdem).toLongLong()), std::nullopt,
               q.isNull(iEmpresa) ? 0 : q.asInt(iEmpresa), q.isNull(iDescricao) ? QString() : q.asString(iDescricao)};
        for (int k = 0; k < 5; ++k)
            l.valores[k] = generation::valorDecimal(q.value(iValores[k]));
        linhas << l;
    }
    q.close();

    AJUSTA_GAUGE(tela.Gparte, -99, int(linhas.size()), false);
    m_estado.I = 0;
    // Summed exactly per code; the document keeps the sums.
    QMap<QString, Acumulado> porCodigo;
    // Rows of one code can differ in description. guardaDescricao settles which one stays, using
    // the order and entity kept in DescricaoDaLinha.
    QHash<QString, generation::DescricaoDaLinha> descricoes;
    for (const Linha &l : linhas) {
        // The first row of a code supplies the starting values and later ones are added: rows of
        // 100.00 and 50.00 for one code leave a single 150.00.
        auto it = porCodigo.find(l.codigo);
        if (it == porCodigo.end()) {
            Acumulado a;
            for (int k = 0; k < 5; ++k)
                a.valores[k] = l.valores[k];
            porCodigo.insert(l.codigo, a);
        } else {
            for (int k = 0; k < 5; ++k)
                it->valores[k] += l.valores[k];
        }
        generation::guardaDescricao(descricoes, l.codigo, l.descricao);
        ++m_estado.I;
        AJUSTA_GAUGE(tela.Gparte, -99, -99, true);
    }
    // One dataset row per code, whatever number of query rows went into it.
    for (auto it = porCodigo.cbegin(); it != porCodigo.cend(); ++it) {
        cdsRECEITAS->append();
        cdsRECEITAS->setValue(QStringLiteral("PREFIXO"), m_estado.PREFIXO);
        cdsRECEITAS->setValue(QStringLiteral("EMPRESA"), QStringLiteral("1"));
        cdsRECEITAS->setValue(QStringLiteral("PLANILHA"), m_estado.PLANILHA);
        cdsRECEITAS->setValue(QStringLiteral("CODIGO"), it.key());
        cdsRECEITAS->setValue(QStringLiteral("DESCRICAO"), descricoes.value(it.key()).texto.left(80));
        for (int k = 0; k < 5; ++k)
            cdsRECEITAS->setValue(QLatin1String(kValores[k]), QVariant::fromValue(it->valores[k]));
        cdsRECEITAS->post();
    }
    AJUSTA_GAUGE(tela.Gtodos, -99, -99, true);
    // Judged by the query rows, since m_estado.I is about to be reset to count written lines.
    m_estado.STATUS_TXT = linhas.isEmpty() ? QStringLiteral("3") : QStringLiteral("1");
    ATUALIZA_STATUS(QString(), m_estado.STATUS_TXT);

    // ---- writing ----
    ATUALIZA_STATUS(QStringLiteral("Gerando o Arquivo CVS da Receita"), QStringLiteral("2"));
    AJUSTA_GAUGE(tela.Gparte, 0, -99, false);
    cdsRECEITAS->setIndexFieldNames(QStringLiteral("CODIGO"));
    m_estado.I = 0;
    // With nothing to write, both empty datasets are still stored, so documents of an earlier run
    // do not linger, and the method ends before it touches the return file.
    if (cdsRECEITAS->isEmpty()) {
        AJUSTA_GAUGE(tela.Gtodos, -99, -99, true);
        ATUALIZA_STATUS(QString(), QStringLiteral("3"));
        guardaDocumentos({{kDocReceita, cdsRECEITAS}, {kDocNaoReceita, cdsRecNaoCsv}});
        return;
    }
    AJUSTA_GAUGE(tela.Gparte, -99, cdsRECEITAS->recordCount(), false);
    for (cdsRECEITAS->first(); !cdsRECEITAS->eof(); cdsRECEITAS->next()) {
        const QString codigo = cdsRECEITAS->value(QStringLiteral("CODIGO")).toString();
        const QString descricao = cdsRECEITAS->value(QStringLiteral("DESCRICAO")).toString();
        QList<platform::Decimal> valores;
        for (const char *v : kValores)
            valores << generation::valorDecimal(cdsRECEITAS->value(QLatin1String(v)));

        // A ficha without a related code (left out of the relation check by the state's
        // conditions) cannot be imported: it is listed, never written with an empty code.
        if (codigo.isEmpty() || !m_listaReceita->contem(codigo)) {
            // A code that is filled but not in the list goes both ways: it is copied here and
            // still written below. Only the empty code is listed without being written.
            const generation::GrupoReceita g = generation::grupoReceita(codigo);
            cdsRecNaoCsv->append();
            // These names must exist in both datasets, as campos defines them.
            for (const char *campo : {"PREFIXO", "EMPRESA", "PLANILHA", "CODIGO", "DESCRICAO", "VALOR1", "VALOR2",
                                      "VALOR3", "VALOR4", "VALOR5"})
                cdsRecNaoCsv->setValue(QLatin1String(campo), cdsRECEITAS->value(QLatin1String(campo)));
            cdsRecNaoCsv->setValue(QStringLiteral("GRUPO"), g.grupo);
            cdsRecNaoCsv->setValue(QStringLiteral("NOME_GRUPO"), g.nome);
            cdsRecNaoCsv->post();
        }
        if (!codigo.isEmpty()) {
            m_estado.F->escreveLinha(cdsRECEITAS->value(QStringLiteral("PREFIXO")).toString(),
                                     cdsRECEITAS->value(QStringLiteral("EMPRESA")).toString(),
                                     cdsRECEITAS->value(QStringLiteral("PLANILHA")).toString(), codigo, descricao,
                                     valores);
            // Counts written lines only, so the row with the empty code is not included.
            ++m_estado.I;
        }
        AJUSTA_GAUGE(tela.Gparte, -99, -99, true);
    }
    AJUSTA_GAUGE(tela.Gtodos, -99, -99, true);
    ATUALIZA_STATUS(QString(), QStringLiteral("1"));
    // A line that could not be written left before this: neither document is stored.
    guardaDocumentos({{kDocReceita, cdsRECEITAS}, {kDocNaoReceita, cdsRecNaoCsv}});

    // Sorted for the printed list only; the document is already stored by now.
    cdsRecNaoCsv->setIndexFieldNames(QStringLiteral("CODIGO"));
    if (cdsRecNaoCsv->isEmpty())
        return;
    const QString cr = QStringLiteral("\r");
    // The file lines are written and the documents stored before this question, so any answer
    // other than Yes just skips the list.
    if (MensagemPadrao(m_ctx.interacao(),
                       QStringLiteral("Existem Receitas Que Não Serão Importadas Automáticamente!") + cr
                           + QStringLiteral("Essas Receitas Terão Que Ser Cadastradas Manualmente!") + cr + cr
                           + QStringLiteral("Deseja Visualizar o Relatório Com Essas Receitas e Seus Respectivos "
                                            "Valores?"),
                       mtConfirmation, platform::ui::kYesNo, platform::ui::Button::Yes)
        != platform::ui::Button::Yes)
        return;
    // The list is printed from a copy in cdsLog, which is closed first so that it drops what an
    // earlier list left there.
    cdsLog->close();
    cdsLog->copyFrom(*cdsRecNaoCsv);
    cdsLog->setIndexFieldNames(QStringLiteral("CODIGO"));
    cdsLog->first();
    // Same order as VALOR1 to VALOR5. Each title ends in a space because the year is appended
    // next, as in "Intra 2025".
    titulosLog = QStringList{QStringLiteral("Previsão Atualizada "), QStringLiteral("Receitas Realizadas "),
                             QStringLiteral("Deduções do Fundeb "), QStringLiteral("Outras Deduções "),
                             QStringLiteral("Intra ")};
    for (QString &t : titulosLog)
        t += m_estado.ANO;
    IMPRIME(QStringLiteral("Lista das Receitas que Não Foram Importadas para o MERAX"), *cdsLog, titulosLog);
}
