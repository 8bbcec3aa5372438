// Revenue lines of the return file up to 2020: the revenue fichas and deductions of the
// exercise (and on the sixth period the next exercise's forecast) summed per code of the
// list into IMPORTAR_RECEITA_MERAX.XML, one line per code, the codes the list lacks in
// REC_NAO_CSV_MERAX.XML and offered as a report.
#include "generation/dmGeradorBimestral.h"
#include "generation/QuadroGeracao.h"

#include "data/CadCli.h"
#include "data/ClientDataSet.h"
#include "data/Contexto.h"
#include "data/Dm.h"
#include "data/Mensagem.h"
#include "platform/Decimal.h"
#include "platform/dataset/KeyIndex.h"
#include "relations/ListaMerax.h"
#include "relations/TabelasEntidade.h"

#include <QDate>
#include <QFile>
#include <QHash>

#include <optional>

using generation::absoluto;
using generation::somaValor;
using generation::valorDecimal;
using platform::Decimal;

namespace {

// Rebuilds the structure from nothing, so a data set used by an earlier run starts without its old
// fields, index or rows. The order of the fields matters: GERA_CSV_RECEITA fills the faltas layout
// by position, with GRUPO and NOME_GRUPO between DESCRICAO and VALOR1. The faltas layout has
// VALOR1 to VALOR3, the other one VALOR1 to VALOR5.
void camposReceita(TClientDataSet &cds, bool faltas)
{
    using platform::FieldType;
    cds.close();
    cds.clearIndex();
    cds.clearFields();
    cds.addField(QStringLiteral("PREFIXO"), FieldType::String, 2);
    cds.addField(QStringLiteral("EMPRESA"), FieldType::String, 3);
    cds.addField(QStringLiteral("PLANILHA"), FieldType::String, 6);
    cds.addField(QStringLiteral("CODIGO"), FieldType::String, 20);
    cds.addField(QStringLiteral("DESCRICAO"), FieldType::String, 80);
    if (faltas) {
        cds.addField(QStringLiteral("GRUPO"), FieldType::String, 3);
        cds.addField(QStringLiteral("NOME_GRUPO"), FieldType::String, 80);
    }
    // Money is kept exact: two places.
    for (int i = 1; i <= (faltas ? 3 : 5); ++i)
        cds.addField(QStringLiteral("VALOR%1").arg(i), FieldType::Decimal).scale = 2;
    cds.createDataSet();
}

} // namespace

// Leaves both working documents on disk with their fields and no rows. It has to run before
// juntaReceitas, which loads the file and adds to what it finds there; values left from an earlier
// run would be counted again.
void TdmGeradorBimestral::CRIA_CDS_RECEITA()
{
    for (const QString &nome : {kReceita, kReceitaNao}) {
        const QString arquivo = caminhoDocumento(nome);
        // QFile::remove also returns false for a file that does not exist, so existence is tested
        // first and only a real failure to delete stops the generation.
        if (QFile::exists(arquivo) && !QFile::remove(arquivo))
            throw data::Exception(QStringLiteral("Não foi possível apagar o arquivo de trabalho \"") + arquivo
                                  + QStringLiteral("\"."));
    }
    camposReceita(*cdsRECEITAS, false);
    cdsRECEITAS->saveToFile(caminhoDocumento(kReceita));
    camposReceita(*cdsRecNaoCsv, true);
    cdsRecNaoCsv->saveToFile(caminhoDocumento(kReceitaNao));
}

// Builds one statement from two SELECTs. UNION pairs columns by position, so both halves must keep
// the same seven in the same order: EMPRESANOME, CODRE, DESCRICAO, the two sums, DB and ORDEM.
// juntaReceitas then reads them by these names and binds DATAINI and DATAFIM, plus SESSAO when the
// entity relations call for it.
QString TdmGeradorBimestral::sqlReceitas(bool seguinte, const QString &filtroContas,
                                         const relations::TabelasEntidade &e)
{
    using relations::kDeducoes;
    using relations::kRecdis;
    using relations::kReceit;
    using relations::kRectab;
    // One ficha number and one code repeat in each entity of the database: every row meets
    // the rows of its own entity. The procedure's rows carry the entity of their ficha.
    const auto mesma = [&](const QString &ta, const char *a, const QString &tb, const char *b) {
        return e.mesmaEntidade(ta, QLatin1String(a), tb, QLatin1String(b));
    };
    // A row meets the fichas and codes it names under its own entity, or the shared ones.
    const auto da = [&](const QString &tf, const char *f, const QString &tl, const char *l, const char *chave) {
        return e.daEntidade(tf, QLatin1String(f), tl, QLatin1String(l), {QLatin1String(chave)});
    };
    // Revenue fichas (the state's conditions leave the deduction codes out), then the
    // deductions: a deduction counts once per ficha that carries its reference code.
    // The filter text is the state's fixed condition, never outside input.
    // Each row says how it ranks for describing a line of several look-up rows (ORDEM, see
    // generation::ordemDescricao) and the lowest entity number of its fichas, so a line is
    // described the same way on every run. The aggregates split no group.
    const auto entidadeDaLinha = [&](const char *alias, const QString &ordem) -> QString {
        // When RECDIS has no entity column, a typed NULL takes its place, so the DB column exists
        // in either case and the reader needs no second form of the query.
        return (e.tem(kRecdis) ? QStringLiteral(", MIN(%1.DB) AS DB").arg(QLatin1String(alias))
                               : QStringLiteral(", CAST(NULL AS INTEGER) AS DB"))
               + QStringLiteral(", MIN(") + ordem + QStringLiteral(") AS ORDEM ");
    };
    // GROUP BY 1,2,3 means company, code and description. One code with two descriptions therefore
    // still comes back as two rows, which juntaReceitas adds into one line.
    const QString fichas
        = QStringLiteral("SELECT RECDIS.EMPRESA AS EMPRESANOME, RECDIS.CONTA_MERAX AS CODRE, A.NOME7 AS DESCRICAO, "
                         "SUM(A.ORCADA_ATUAL) AS ORCADA_INICIAL_ANTERIOR, SUM(A.MES) AS REALIZADO_ANTERIOR")
          + entidadeDaLinha("RECDIS", generation::ordemDescricaoDaFicha(e, kRecdis, kRecdis))
          + QStringLiteral("FROM RECEITA_NIVEL(:DATAINI,:DATAFIM) A INNER JOIN RECDIS ON RECDIS.FICHA = A.FICHA")
          + mesma(kRecdis, "RECDIS", kRecdis, "A") + QStringLiteral(" WHERE (RECDIS.EXTRA = 'N') AND ") + filtroContas
          + QStringLiteral(" GROUP BY 1,2,3 ");
    // Both sums are multiplied by -1 so that adding them to the revenue rows of the same code
    // lowers the line: a deduction of 500 with receipts of 120 arrives as -500 and -120. COALESCE
    // turns a deduction without receipts in the period into 0 instead of NULL. Grouping by A.FICHA
    // and B.FICHA is needed because the inner SELECT refers to both, which gives one row per pair
    // of fichas.
    const QString deducoes
        = QStringLiteral("SELECT A.EMPRESA AS EMPRESANOME, B.CONTA_MERAX AS CODRE, T.NOMRE AS DESCRICAO, "
                         "(SUM(B.VALOR) * -1) AS ORCADA_INICIAL_ANTERIOR, "
                         "(COALESCE((SELECT SUM(Z.VAREC) FROM RECEIT Z INNER JOIN RECDIS Y ON Y.FICHA = Z.FICHA")
          + da(kReceit, "Z", kRecdis, "Y", "FICHA") + QStringLiteral(" INNER JOIN RECDIS X ON X.FICHA = Z.FICHADEDUZ")
          + da(kReceit, "Z", kRecdis, "X", "FICHA")
          + QStringLiteral(" WHERE Z.FICHA = A.FICHA AND Z.FICHADEDUZ = B.FICHA")
          + da(kReceit, "Z", kRecdis, "A", "FICHA")
          + QStringLiteral(" AND Z.DTLAN BETWEEN :DATAINI AND :DATAFIM), 0) * -1) AS REALIZADO_ANTERIOR")
          + entidadeDaLinha("A", generation::ordemDescricao(e, QStringLiteral("T")))
          + QStringLiteral("FROM RECDIS A INNER JOIN RECORC_DEDUCOES B ON B.CODRE_REF = A.CODRE")
          + da(kDeducoes, "B", kRecdis, "A", "CODRE") + QStringLiteral(" INNER JOIN RECDIS C ON C.FICHA = B.FICHA")
          + da(kDeducoes, "B", kRecdis, "C", "FICHA") + QStringLiteral(" INNER JOIN RECTAB T ON T.CODRE = A.CODRE")
          + da(kRecdis, "A", kRectab, "T", "CODRE")
          + QStringLiteral(" GROUP BY A.FICHA, B.FICHA, A.EMPRESA,B.CONTA_MERAX, T.NOMRE")
          // The fichas of one number are each entity's own.
          + e.coluna(kRecdis, QStringLiteral("A")) + QLatin1Char(' ');
    // The choice affects the totals. UNION ALL keeps rows that are equal in every column, so two
    // equal deduction rows of -50 add up to -100; UNION, used for the next exercise, merges them
    // into a single -50. ORDER BY 2 sorts by the second column, CODRE.
    return fichas + (seguinte ? QStringLiteral("UNION ") : QStringLiteral("UNION ALL ")) + deducoes
           + QStringLiteral("ORDER BY 2  ");
}

// Runs the query on one exercise's database and adds its rows to the revenue document on disk. The
// call for the current exercise fills VALOR1 and VALOR2, the one for the next exercise VALOR3 of
// the same lines. Returns the number of query rows kept, not of document lines; the caller tests
// it for 0 to choose the status.
int TdmGeradorBimestral::juntaReceitas(TFDConnection &conexao, bool seguinte)
{
    const QString entidade = entidadeDaTela();
    using namespace relations;
    const TabelasEntidade entidades = TabelasEntidade::daBase(conexao, {kRecdis, kReceit, kDeducoes, kRectab});
    auto q = conexao.query(sqlReceitas(seguinte, m_estado.FILTRO_CONTAS, entidades));
    // SESSAO is bound only when the relations use it, the same condition under which the text is
    // expected to contain it. Without a CadCli, or with a negative number, it is bound as NULL.
    if (generation::usaSessao(entidades)) {
        const int sessao = m_ctx.dm().CadCli ? m_ctx.dm().CadCli->DB() : -1;
        q.setParam(QStringLiteral("SESSAO"), sessao >= 0 ? QVariant(sessao) : QVariant());
    }
    // The current exercise's dates, on the next exercise's database too.
    q.setParam(QStringLiteral("DATAINI"), QDate(m_estado.ANO.toInt(), 1, 1));
    // DTF has to be in the form dd/MM/yyyy; with any other text fromString gives an invalid date.
    q.setParam(QStringLiteral("DATAFIM"), QDate::fromString(m_estado.DTF, QStringLiteral("dd/MM/yyyy")));
    q.exec();
    struct Linha
    {
        QString codigo, descricao;
        Decimal previsao, realizado;
    };
    // The rows are collected before the document is touched, because the gauge needs their number
    // and a line's description can come from a later row of the same code.
    QList<Linha> linhas;
    // Per code, the description of the row that comes first (generation::DescricaoDaLinha).
    QHash<QString, generation::DescricaoDaLinha> descricoes;
    const int cDb = q.fieldIndex(QStringLiteral("DB"));
    const int cOrdem = q.fieldIndex(QStringLiteral("ORDEM"));
    const int cEmpresa = q.fieldIndex(QStringLiteral("EMPRESANOME"));
    const int cCodigo = q.fieldIndex(QStringLiteral("CODRE"));
    const int cDescricao = q.fieldIndex(QStringLiteral("DESCRICAO"));
    const int cPrevisao = q.fieldIndex(QStringLiteral("ORCADA_INICIAL_ANTERIOR"));
    const int cRealizado = q.fieldIndex(QStringLiteral("REALIZADO_ANTERIOR"));
    while (q.next()) {
        // An empty entity keeps all rows. Otherwise rows of another company and rows with no
        // company are dropped. The comparison is between integers, so "001" matches company 1.
        if (!entidade.isEmpty() && (q.isNull(cEmpresa) || q.asInt(cEmpresa) != entidade.toInt()))
            continue;
        // A NULL code becomes an empty string and the row is kept. Such rows add up in one line
        // with an empty CODIGO, which GERA_CSV_RECEITA lists instead of writing.
        linhas.push_back({q.isNull(cCodigo) ? QString() : q.asString(cCodigo).trimmed(),
                          q.isNull(cDescricao) ? QString() : q.asString(cDescricao), valorDecimal(q.value(cPrevisao)),
                          valorDecimal(q.value(cRealizado))});
        // A missing rank or entity number is handed over as nullopt and not as 0, so it cannot be
        // mistaken for a real value of 0 when descriptions are compared.
        generation::guardaDescricao(
            descricoes, linhas.back().codigo,
            {q.isNull(cOrdem) ? std::nullopt : std::optional<qint64>(q.value(cOrdem).toLongLong()),
             q.isNull(cDb) ? std::nullopt : std::optional<int>(q.asInt(cDb)),
             q.isNull(cEmpresa) ? 0 : q.asInt(cEmpresa), linhas.back().descricao});
    }
    q.close();

    AJUSTA_GAUGE(tela.Gparte, -99, int(linhas.size()), false);
    // With no rows the document on disk is left as it was, so the lines of a previous call
    // survive.
    if (linhas.isEmpty())
        return 0;
    TClientDataSet &doc = *cdsRECEITAS;
    doc.loadFromFile(caminhoDocumento(kReceita));
    // The document's rows by code: a look-up per query row costs the same whatever its size.
    platform::KeyIndex porCodigo(doc, QStringLiteral("CODIGO"));
    // Rows of one code are folded into one line. For a code with rows of 100 and -30, the first
    // appends a line with VALOR1 = 100 and the second finds it through porCodigo and changes it to
    // 70.
    for (const Linha &l : linhas) {
        m_codigoValido = l.codigo;
        const platform::RowId linha = porCodigo.first(l.codigo);
        const bool achou = linha && doc.gotoBookmark(linha);
        if (achou) {
            doc.edit();
            // The next exercise contributes only its forecast. Its realizado is read but not
            // stored, so VALOR2 keeps the receipts summed by the first call.
            if (seguinte) {
                doc.setValue(QStringLiteral("VALOR3"), somaValor(doc.value(QStringLiteral("VALOR3")), l.previsao));
            } else {
                doc.setValue(QStringLiteral("VALOR1"), somaValor(doc.value(QStringLiteral("VALOR1")), l.previsao));
                doc.setValue(QStringLiteral("VALOR2"), somaValor(doc.value(QStringLiteral("VALOR2")), l.realizado));
            }
        } else {
            doc.append();
            doc.setValue(QStringLiteral("PREFIXO"), m_estado.PREFIXO);
            doc.setValue(QStringLiteral("EMPRESA"), QStringLiteral("1"));
            doc.setValue(QStringLiteral("PLANILHA"), m_estado.PLANILHA);
            doc.setValue(QStringLiteral("CODIGO"), l.codigo);
            // Takes the description chosen among all rows of the code, not the one of the current
            // row, and cuts it to the 80 characters of the field. A line that already exists keeps
            // the description it was given when appended.
            doc.setValue(QStringLiteral("DESCRICAO"), descricoes.value(l.codigo).texto.left(80));
            // A code found only in the next exercise gets a line with VALOR1 and VALOR2 unset.
            if (seguinte) {
                doc.setValue(QStringLiteral("VALOR3"), QVariant::fromValue(l.previsao));
            } else {
                doc.setValue(QStringLiteral("VALOR1"), QVariant::fromValue(l.previsao));
                doc.setValue(QStringLiteral("VALOR2"), QVariant::fromValue(l.realizado));
            }
        }
        doc.post();
        // The new row enters the index after post, when it has its place in the document. Without
        // this the next row of the same code would not be found and would append a second line.
        if (!achou)
            porCodigo.add(doc.bookmark(), doc.value(QStringLiteral("CODIGO")));
        ++m_estado.I;
        AJUSTA_GAUGE(tela.Gparte, -99, -99, true);
    }
    // Both the next call and the writing step load the document from this file again, so the sums
    // have to be saved here.
    doc.saveToFile(caminhoDocumento(kReceita));
    return int(linhas.size());
}

// Collects the current exercise, then the next one if due, and only then writes, since a line
// needs all three values at once. Each stage sets STATUS_TXT to "1", changes it to "3" when it
// finds no rows, and passes it to ATUALIZA_STATUS at its end.
void TdmGeradorBimestral::GERA_CSV_RECEITA()
{
    if (!MARCADO(m_verbos, tela.chReceitas))
        return;
    Tdm &d = m_ctx.dm();
    const QString ano = m_estado.ANO;
    const QString seguinte = QString::number(ano.toInt() + 1);

    // 1-5. The current exercise.
    CRIA_CDS_RECEITA();
    // PREFIXO and PLANILHA are set before juntaReceitas runs because it copies them into each line
    // it appends.
    m_estado.PREFIXO = QStringLiteral("V");
    m_estado.PLANILHA = QStringLiteral("1");
    ATUALIZA_STATUS(QStringLiteral("Balancete da Receita - Exercicio ") + ano, QStringLiteral("2"));
    m_estado.STATUS_TXT = QStringLiteral("1");
    m_estado.I = 0;
    AJUSTA_GAUGE(tela.Gparte, 0, -99, false);
    if (juntaReceitas(d.Conexao, false) == 0)
        m_estado.STATUS_TXT = QStringLiteral("3");
    AJUSTA_GAUGE(tela.Gtodos, -99, -99, true);
    ATUALIZA_STATUS(QString(), m_estado.STATUS_TXT);

    // 6. The next exercise's forecast on the sixth period.
    if (indicePeriodo() == 5) {
        ATUALIZA_STATUS(QStringLiteral("Balancete da Receita - Exercicio ") + seguinte, QStringLiteral("2"));
        m_estado.STATUS_TXT = QStringLiteral("1");
        m_estado.I = 0;
        AJUSTA_GAUGE(tela.Gparte, 0, -99, false);
        if (juntaReceitas(d.ConexaoSeg, true) == 0)
            m_estado.STATUS_TXT = QStringLiteral("3");
        ATUALIZA_STATUS(QString(), m_estado.STATUS_TXT);
    }

    // 7. Writing.
    m_estado.I = 0;
    ATUALIZA_STATUS(QStringLiteral("Gerando o Arquivo CVS da Receita"), QStringLiteral("2"));
    m_estado.STATUS_TXT = QStringLiteral("1");
    AJUSTA_GAUGE(tela.Gparte, 0, -99, false);
    TClientDataSet &doc = *cdsRECEITAS;
    TClientDataSet &nao = *cdsRecNaoCsv;
    doc.loadFromFile(caminhoDocumento(kReceita));
    // The index on CODIGO makes the loop below write the return file in code order, whichever
    // exercise a line came from.
    doc.setIndexFieldNames(QStringLiteral("CODIGO"));
    nao.loadFromFile(caminhoDocumento(kReceitaNao));
    if (doc.isEmpty()) {
        m_estado.STATUS_TXT = QStringLiteral("3");
    } else {
        // The return file is required only when there are lines to write; an empty document ends
        // with status "3" and does not throw.
        if (!m_estado.F)
            throw ErroArquivoRetorno(QStringLiteral("O arquivo de retorno não está aberto."));
        AJUSTA_GAUGE(tela.Gparte, -99, doc.recordCount(), false);
        for (doc.first(); !doc.eof(); doc.next()) {
            const QString codigo = doc.value(QStringLiteral("CODIGO")).toString();
            QList<Decimal> valores;
            for (int i = 1; i <= 3; ++i)
                valores << valorDecimal(doc.value(QStringLiteral("VALOR%1").arg(i)));
            // A ficha without a related code (left out of the relation check by the state's
            // conditions) cannot be imported: it is listed, never written with an empty code.
            if (codigo.isEmpty() || !m_listaReceita->contem(codigo)) {
                const generation::GrupoReceita g = generation::grupoReceita(codigo);
                nao.appendRecord({doc.value(QStringLiteral("PREFIXO")), doc.value(QStringLiteral("EMPRESA")),
                                  doc.value(QStringLiteral("PLANILHA")), codigo, doc.value(QStringLiteral("DESCRICAO")),
                                  g.grupo, g.nome, QVariant::fromValue(valores[0]), QVariant::fromValue(valores[1]),
                                  QVariant::fromValue(valores[2])});
            }
            if (!codigo.isEmpty()) {
                // The return file receives the values through absoluto, while the record appended
                // to nao above keeps the sums as they were added up, sign included.
                m_estado.F->escreveLinha(doc.value(QStringLiteral("PREFIXO")).toString(),
                                         doc.value(QStringLiteral("EMPRESA")).toString(),
                                         doc.value(QStringLiteral("PLANILHA")).toString(), codigo,
                                         doc.value(QStringLiteral("DESCRICAO")).toString(),
                                         {absoluto(valores[0]), absoluto(valores[1]), absoluto(valores[2])});
                ++m_estado.I;
            }
            AJUSTA_GAUGE(tela.Gparte, -99, -99, true);
        }
    }
    // 8.
    AJUSTA_GAUGE(tela.Gtodos, -99, -99, true);
    ATUALIZA_STATUS(QString(), m_estado.STATUS_TXT);

    // 9.
    nao.saveToFile(caminhoDocumento(kReceitaNao));
    if (nao.isEmpty())
        return;
    if (MensagemPadrao(m_ctx.interacao(),
                       QStringLiteral("Existem Receitas Que Não Serão Importadas Automáticamente!\rEssas Receitas "
                                      "Terão Que Ser Cadastradas Manualmente!\r\rDeseja Visualizar o Relatório Com "
                                      "Essas Receitas e Seus Respectivos Valores?"),
                       mtConfirmation, platform::ui::kYesNo, platform::ui::Button::Yes)
        != platform::ui::Button::Yes)
        return;
    // The report prints a copy in cdsLog, sorted by code, so nao keeps its own order and position.
    cdsLog->close();
    cdsLog->clearIndex();
    cdsLog->copyFrom(nao);
    cdsLog->setIndexFieldNames(QStringLiteral("CODIGO"));
    cdsLog->first();
    // The three captions follow the order of VALOR1, VALOR2 and VALOR3. With ANO 2020 they end in
    // 2020, 2020 and 2021.
    IMPRIME(QStringLiteral("Lista das Receitas que Não Foram Importadas para o MERAX"), *cdsLog,
            {QStringLiteral("Previsão Atualizada ") + ano, QStringLiteral("Receitas Realizadas ") + ano,
             QStringLiteral("Receitas Orçadas ") + seguinte});
}
