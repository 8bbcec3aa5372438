/*
 * Holds the steps of a generation run that lie around the writers: opening the run from the
 * screen, checking the entity, counting rows not yet related, listing fichas whose field has no
 * sheet, loading the period's expense levels and finishing the return file. The steps share an
 * EstadoGeracao, whose ANO must be filled before abreGeracao derives the period from it.
 * concluiGeracao lends the open file to the writers through F and takes it back before confirming.
 * The SQL builders extend their joins with entity conditions, which depend on the tables that
 * carry the entity column.
 */
#include "generation/QuadroGeracao.h"
#include "generation/EntidadesDespesa.h"
#include "generation/dmGeradorBimestral2021.h"

#include "data/Configuracao.h"
#include "data/Contexto.h"
#include "data/Dm.h"
#include "data/FDConnection.h"
#include "data/Mensagem.h"
#include "data/ObjetosProprios.h"
#include "relations/ConsultasRelacaoCampos.h"
#include "platform/db/DbError.h"
#include "platform/Clock.h"
#include "relations/ConsultasRelacao.h"
#include "platform/IniFile.h"
#include "platform/SafeFile.h"

#include <QDate>
#include <QScopeGuard>
#include <QSet>

namespace generation {

// State "2" stores the index of the new line in estado.linhaStatus, and the later "3" or closing
// call works on that index, so each status line has to be opened before it is marked or closed.
void atualizaStatus(ITelaGerador &verbos, const TTela &tela, EstadoGeracao &estado, const platform::Clock &relogio,
                    const QString &caption, const QString &st)
{
    if (st == QLatin1String("2")) {
        estado.linhaStatus = verbos.adicionaStatus(tela.lstStatus, caption, 2);
        ESCREVE_LABEL(verbos, QStringLiteral("TEXTO"), tela.lblGerando, caption);
        verbos.processaEventos();
    } else if (st == QLatin1String("3")) {
        verbos.imagemStatus(tela.lstStatus, estado.linhaStatus, 3);
    } else {
        // estado.I is read at this moment, so the writer must have its final count in place before
        // it closes the line.
        verbos.fechaStatus(tela.lstStatus, estado.linhaStatus, QString::number(estado.I),
                           relogio.today().toString(QStringLiteral("dd/MM/yyyy")));
        // The closing state doubles as the image number: "1" sets image 1, and a text that is not
        // a number sets image 0.
        verbos.imagemStatus(tela.lstStatus, estado.linhaStatus, st.toInt());
        verbos.processaEventos();
    }
}

// Builds the key that tells whose levels the period table holds, for example
// "01/01/2022|30/04/2022|57" for connection 57. The connection number is part of it so that levels
// loaded over one connection are not taken for those of another with the same period. If no row
// comes back, -1 takes its place.
QString chaveNivelPeriodo(TFDConnection &conexao, const QString &dti, const QString &dtf)
{
    auto q = conexao.query(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"));
    q.exec();
    const qint64 id = q.next() ? q.asInt64(0) : -1;
    q.close();
    return dti + QLatin1Char('|') + dtf + QLatin1Char('|') + QString::number(id);
}

// Answers the key of the loaded levels, or an empty string when the table could not be provided or
// filled; an empty answer means the levels have to be read from DESPESA_NIVEL itself. A missing
// table is reported only when ui is given, while a database error during the load is not reported
// here.
QString carregaNivelPeriodo(TFDConnection &conexao, const QString &dti, const QString &dtf,
                            platform::ui::Interaction *ui)
{
    const QString falta = TObjetosProprios::garante(conexao, TObjetosProprios::nivelPeriodo());
    if (!falta.isEmpty()) {
        if (ui)
            Mensagem(*ui,
                     falta
                         + QStringLiteral("\r\n\r\nA geração continua sem ela, lendo DESPESA_NIVEL em cada consulta, "
                                          "e pode demorar mais. Peça ao administrador do banco de dados que "
                                          "conceda ao usuário do sistema o direito de criar tabelas."),
                     mtWarning);
        return QString();
    }
    try {
        // The rows of an earlier load must go first, or a second load would add the same levels
        // again and double the sums read over them.
        conexao.execSQL(QStringLiteral("DELETE FROM DESPESA_NIVEL_PERIODO"));
        // Each row keeps its ficha's entity: one ficha number repeats in each entity.
        conexao.execSQL(QStringLiteral("INSERT INTO DESPESA_NIVEL_PERIODO (FICHA, DB, CATEC, DOTAC, ALTDO, EMPATUAL, "
                                       "LIQATUAL, PAGOATUAL, RP_PROCESSADOS, RP_NAO_PROCESSADOS) "
                                       "SELECT FICHA, DB, CATEC, DOTAC, ALTDO, EMPATUAL, LIQATUAL, PAGOATUAL, "
                                       "RP_PROCESSADOS, RP_NAO_PROCESSADOS FROM DESPESA_NIVEL(:DATAINI, :DATAFIM)"),
                        {{QStringLiteral("DATAINI"), QDate::fromString(dti, QStringLiteral("dd/MM/yyyy"))},
                         {QStringLiteral("DATAFIM"), QDate::fromString(dtf, QStringLiteral("dd/MM/yyyy"))}});
    } catch (const platform::db::DbError &) {
        // The queries over DESPESA_NIVEL itself report what is wrong with it.
        return QString();
    }
    // The key is made only after the insert succeeded, so a key is never answered for a table left
    // empty or half filled.
    return chaveNivelPeriodo(conexao, dti, dtf);
}

// Empties the table but does not touch EstadoGeracao::nivelCarregado: a key still kept there no
// longer describes the table after this call. A database error passes to the caller.
void descartaNivelPeriodo(TFDConnection &conexao)
{
    conexao.execSQL(QStringLiteral("DELETE FROM DESPESA_NIVEL_PERIODO"));
}

void lembraTela(const TContexto &ctx, const QString &empresa, const QString &caminho)
{
    platform::IniFile ini(RetornaCaminho(ctx, QStringLiteral("D")) + QStringLiteral("MERAXZOLV.INI"));
    ini.writeString(QStringLiteral("MERAX"), QStringLiteral("EMPRESA"), empresa);
    ini.writeString(QStringLiteral("MERAX"), QStringLiteral("CAMINHO"), caminho);
}

// Answers the chosen period, 1 to 6, or 0 when the run is refused. empresa and caminho are filled
// in both cases, exactly as typed and untrimmed; DTI, mes and DTF change only when the period is
// accepted.
int abreGeracao(TContexto &ctx, ITelaGerador &verbos, const TTela &tela, EstadoGeracao &estado, QString &empresa,
                QString &caminho)
{
    AJUSTA_GAUGE(verbos, tela.Gtodos, 0, -99, false);
    AJUSTA_GAUGE(verbos, tela.Gparte, 0, -99, false);

    empresa = LE_EDIT(verbos, QStringLiteral("PEGA_TEXTO"), tela.edEmpresa).toString();
    caminho = LE_EDIT(verbos, QStringLiteral("PEGA_TEXTO"), tela.edCaminho).toString();
    // Saved before the period is checked, so a refused run still remembers what was typed.
    lembraTela(ctx, empresa, caminho);

    const QString periodo = LE_COMBO(verbos, QStringLiteral("PEGA_TEXTO"), tela.cboReferencia).toString();
    // Only the first character of the combo's text counts, so the texts must start with the
    // period's digit. An empty text is tested first because at(0) needs a character; a first
    // character that is no digit gives -1 and is refused below.
    const int b = periodo.isEmpty() ? 0 : periodo.at(0).digitValue();
    if (b < 1 || b > 6) {
        Mensagem(ctx.interacao(), QStringLiteral("Escolha o Bimestre de Referência !"), mtWarning);
        return 0;
    }
    estado.DTI = QStringLiteral("01/01/") + estado.ANO;
    // Each period covers two months and mes is the second: period 3 gives month 6.
    estado.mes = 2 * b;
    estado.DTF = TdmGeradorBimestral2021::dataFinalDoBimestre(b, estado.ANO.toInt());
    return b;
}

// Accepts an empty or blank code as the consolidated run, and otherwise only a whole number found
// in TABEMPRESA. Each refusal shows its own message before answering false. The trimming is local,
// so the caller's text keeps its blanks.
bool entidadeValida(TContexto &ctx, const QString &empresa)
{
    const QString codigo = empresa.trimmed();
    if (codigo.isEmpty())
        return true;
    bool ok = false;
    // toInt refuses "12a" and also numbers beyond the int range, which is why the conversion for
    // the query below needs no second check.
    codigo.toInt(&ok);
    if (!ok) {
        Mensagem(ctx.interacao(),
                 QStringLiteral("Código da Entidade Inválido: \"") + codigo
                     + QStringLiteral("\". Informe somente números ou deixe o campo vazio para o Consolidado."),
                 mtWarning);
        return false;
    }
    auto q = ctx.dm().Conexao.query(QStringLiteral("SELECT COUNT(*) FROM TABEMPRESA WHERE EMPRESA = :EMPRESA"));
    q.setParam(QStringLiteral("EMPRESA"), codigo.toInt());
    q.exec();
    if (!q.next() || q.value(0).toInt() == 0) {
        Mensagem(ctx.interacao(),
                 QStringLiteral("Entidade ") + codigo
                     + QStringLiteral(" não cadastrada. Informe o código de uma entidade cadastrada ou deixe o "
                                      "campo vazio para o Consolidado. O arquivo não foi gerado."),
                 mtWarning);
        return false;
    }
    return true;
}

// Expects a statement whose first column is the count; answers 0 if it returns no row.
int contaRegistros(TFDConnection &conexao, const QString &sql)
{
    auto q = conexao.query(sql);
    q.exec();
    const int n = q.next() ? q.asInt(0) : 0;
    q.close();
    return n;
}

// filtroContas goes into the text between two ANDs, so it must be a complete, non-empty condition,
// with its own parentheses around any OR, and it can name only RECDIS and RECTAB. The entity
// condition extends the ON clause: without it a revenue code that several entities hold would join
// once for each and inflate the count.
QString sqlReceitasSemRelacao(const QString &filtroContas, const relations::TabelasEntidade &e)
{
    using namespace relations;
    return QStringLiteral("SELECT   COUNT(*) AS TOT_REC FROM RECDIS INNER JOIN RECTAB ON RECTAB.CODRE=RECDIS.CODRE")
           + e.daEntidade(kRecdis, kRecdis, kRectab, kRectab, {QStringLiteral("CODRE")})
           + QStringLiteral(" WHERE         (RECDIS.EXTRA='N') AND ") + filtroContas + QStringLiteral(" ")
           + QStringLiteral("AND (RECDIS.CONTA_MERAX IS NULL)");
}

// The ficha is joined for its EXTRA flag and the code for the account condition, but the missing
// relation is tested on the deduction row itself, not on its ficha. Here the tables go by the
// aliases D, R and T, and filtroContasDeducao has to use them.
QString sqlDeducoesSemRelacao(const QString &filtroContasDeducao, const relations::TabelasEntidade &e)
{
    using namespace relations;
    return QStringLiteral(
               "SELECT COUNT(*) as TOT_DEDUZ FROM RECORC_DEDUCOES D INNER JOIN RECDIS R ON R.FICHA  = D.FICHA")
           + e.daEntidade(kDeducoes, QStringLiteral("D"), kRecdis, QStringLiteral("R"), {QStringLiteral("FICHA")})
           + QStringLiteral(" INNER JOIN RECTAB T ON T.CODRE  = D.CODRE")
           + e.daEntidade(kDeducoes, QStringLiteral("D"), kRectab, QStringLiteral("T"), {QStringLiteral("CODRE")})
           + QStringLiteral(" WHERE     (R.EXTRA = 'N') AND ") + filtroContasDeducao + QStringLiteral(" ")
           + QStringLiteral("and (D.CONTA_MERAX is NULL)");
}

QString sqlDespesasSemRelacao(const relations::TabelasEntidade &e)
{
    // The categories the relation screen's expense tab lists that are not related to a code.
    return QStringLiteral("SELECT   COUNT(*) AS TOT_DESP FROM TABCATEC AS T WHERE"
                          " ((T.CONTA_MERAX IS NULL) OR (T.CONTA_MERAX = '')) AND ")
           + relations::condicaoCategoriaDaEducacao(e);
}

// Ranks a RECTAB row for choosing a description, lowest first: 0 for the session's entity, 1 for
// the shared row, then the other entities by number. The lowest number, -2147483648, becomes 2 and
// entity 5 becomes 2147483655; such ranks overflow INTEGER, hence the BIGINT casts. Without the
// entity column all rows rank 1 and the text has no :SESSAO, so that parameter may be bound only
// when the column exists.
QString ordemDescricao(const relations::TabelasEntidade &e, const QString &linha)
{
    if (!e.tem(relations::kRectab))
        return QStringLiteral("CAST(1 AS BIGINT)");
    // The numbers run from -2^31: past the first two places by 2^31 + 2.
    return QStringLiteral("IIF(%1.DB IS NOT DISTINCT FROM CAST(:SESSAO AS INTEGER), CAST(0 AS BIGINT),"
                          " IIF(%1.DB IS NULL, CAST(1 AS BIGINT), CAST(%1.DB AS BIGINT) + 2147483650))")
        .arg(linha);
}

// Builds a scalar subquery that picks the one RECTAB row a ficha's code meets and answers that
// row's rank. It yields NULL when no row has the code. The alias given in ficha must not be T_D,
// or the code would be compared with itself.
QString ordemDescricaoDaFicha(const relations::TabelasEntidade &e, const QString &tabelaFicha, const QString &ficha)
{
    const QString x = QStringLiteral("T_D");
    const QString ordem = e.ordemDaEntidade(tabelaFicha, ficha, relations::kRectab, x);
    // An empty order leaves out the whole ORDER BY, since the keyword alone would break the
    // statement.
    return QStringLiteral("(SELECT FIRST 1 ") + ordemDescricao(e, x) + QStringLiteral(" FROM RECTAB ") + x
           + QStringLiteral(" WHERE ") + x + QStringLiteral(".CODRE = ") + ficha + QStringLiteral(".CODRE")
           + (ordem.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + ordem) + QLatin1Char(')');
}

// A strict order by rank, entity number, entity code and finally text, each consulted only when
// the ones before are equal. A missing rank or number comes last: rank 0 precedes rank 1, which
// precedes no rank. Two equal descriptions answer false both ways.
bool DescricaoDaLinha::antesDe(const DescricaoDaLinha &o) const
{
    if (ordem != o.ordem)
        return ordem.has_value() && (!o.ordem || *ordem < *o.ordem);
    if (db != o.db)
        return db.has_value() && (!o.db || *db < *o.db);
    if (empresa != o.empresa)
        return empresa < o.empresa;
    return texto < o.texto;
}

// Keeps for each code the description that comes first in antesDe. Because that order goes down to
// the text, the result does not depend on the order in which the rows are read; an equal
// description leaves the stored one in place.
void guardaDescricao(QHash<QString, DescricaoDaLinha> &descricoes, const QString &codigo, DescricaoDaLinha d)
{
    const auto atual = descricoes.constFind(codigo);
    if (atual == descricoes.constEnd() || d.antesDe(*atual))
        descricoes.insert(codigo, std::move(d));
}

QStringList tabelasDasContagens()
{
    using namespace relations;
    return {kRecdis, kRectab, kDeducoes, kTabcatec, kDesdis, kDespes};
}

// The table information is read at the first count and kept for the life of the object, so the
// three counts share one reading and a later change to the tables is not noticed.
const relations::TabelasEntidade &ContagensSemRelacao::entidade()
{
    if (!m_entidade)
        m_entidade = relations::TabelasEntidade::daBase(m_conexao, tabelasDasContagens());
    return *m_entidade;
}

int ContagensSemRelacao::receitas(const QString &filtroContas)
{
    return contaRegistros(m_conexao, sqlReceitasSemRelacao(filtroContas, entidade()));
}

int ContagensSemRelacao::deducoes(const QString &filtroContasDeducao)
{
    return contaRegistros(m_conexao, sqlDeducoesSemRelacao(filtroContasDeducao, entidade()));
}

int ContagensSemRelacao::despesas() { return contaRegistros(m_conexao, sqlDespesasSemRelacao(entidade())); }

namespace {

// The education fichas with a field that gives no sheet, from `origem` (the fichas D, with
// their levels where the statement reads them): the field's row M of the catalogue is
// missing, or its CAMPO_PLANILHA is NULL or blanks.
QString sqlSemPlanilha(const QString &origem, bool comEntidade)
{
    // leFichasSemPlanilha reads these columns by position, so their order must change in both
    // places. DISTINCT folds the several levels of one ficha into one row. The LEFT JOIN keeps
    // fichas whose field is not in the catalogue, and FORA marks them with 1. :EMPRESA is in the
    // text only with comEntidade, and callers bind it under the same condition.
    return QStringLiteral("SELECT DISTINCT D.FICHA, D.MERAX_ID, D.EMPRESA, "
                          "CASE WHEN M.MERAX_ID IS NULL THEN 1 ELSE 0 END AS FORA ")
           + origem
           + QStringLiteral(" LEFT JOIN MERAX_TIPO M ON M.MERAX_ID = D.MERAX_ID "
                            "WHERE (D.EXTRA = 'N') AND (D.FUNCAO = '12') AND (D.MERAX_ID IS NOT NULL) "
                            "AND (M.MERAX_ID IS NULL OR NOT ")
           + relations::campoDaPlanilha(QStringLiteral("M")) + QStringLiteral(")")
           + (comEntidade ? QStringLiteral(" AND (D.EMPRESA = :EMPRESA)") : QString())
           + QStringLiteral(" ORDER BY 1, 2, 3, 4");
}

std::vector<FichaSemPlanilha> leFichasSemPlanilha(platform::db::Query &q)
{
    std::vector<FichaSemPlanilha> fichas;
    q.exec();
    while (q.next()) {
        FichaSemPlanilha f;
        f.ficha = q.asInt64(0);
        f.meraxId = q.asInt64(1);
        // A NULL entity stays an empty optional, which the message words differently from a
        // numbered entity.
        if (!q.isNull(2))
            f.empresa = q.asInt64(2);
        f.foraDoCatalogo = q.asInt(3) != 0;
        fichas.push_back(f);
    }
    q.close();
    return fichas;
}

} // namespace

// Runs in two passes: the first over DESDIS alone decides whether there is anything to look for,
// the second gives the answer. An empty empresa means every entity; the text must come trimmed,
// because blanks would count as an entity here.
std::vector<FichaSemPlanilha> fichasSemPlanilha(TFDConnection &conexao, const QString &dti, const QString &dtf,
                                                const QString &empresa)
{
    const bool comEntidade = !empresa.isEmpty();
    // The fichas alone first: the catalogue is small and the fichas' fields are normally
    // all in it, so the period's levels are read only when some ficha is a candidate.
    auto candidatas = conexao.query(sqlSemPlanilha(QStringLiteral("FROM DESDIS AS D"), comEntidade));
    if (comEntidade)
        candidatas.setParam(QStringLiteral("EMPRESA"), empresa.toLongLong());
    if (leFichasSemPlanilha(candidatas).empty())
        return {};
    // The join with the levels drops candidates that have none in this period, so the list can be
    // shorter than that of the first pass, or empty. The entity condition keeps a ficha from
    // meeting the levels of the same number in another entity.
    auto q = conexao.query(sqlSemPlanilha(
        QStringLiteral("FROM DESPESA_NIVEL(:DATAINI, :DATAFIM) AS A INNER JOIN DESDIS AS D ON D.FICHA = A.FICHA")
            + nivelDaEntidade(entidadesDespesa(conexao), QStringLiteral("A"), QStringLiteral("D")),
        comEntidade));
    q.setParam(QStringLiteral("DATAINI"), QDate::fromString(dti, QStringLiteral("dd/MM/yyyy")));
    q.setParam(QStringLiteral("DATAFIM"), QDate::fromString(dtf, QStringLiteral("dd/MM/yyyy")));
    if (comEntidade)
        q.setParam(QStringLiteral("EMPRESA"), empresa.toLongLong());
    return leFichasSemPlanilha(q);
}

// Answers an empty text when both lists are empty, so the caller can test the text itself. A list
// without fichas leaves out its heading too. A line reads, for example, "Ficha 12 (entidade 3) -
// ID MERAX 45" followed by the reason.
QString mensagemFichasSemPlanilha(const std::vector<FichaSemPlanilha> &atual,
                                  const std::vector<FichaSemPlanilha> &seguinte)
{
    if (atual.empty() && seguinte.empty())
        return QString();
    QString texto = QStringLiteral("Existem Fichas relacionadas a Campos do MERAX sem Planilha, por favor relacione !");
    const auto exercicio = [&texto](const std::vector<FichaSemPlanilha> &fichas, const QString &titulo) {
        if (fichas.empty())
            return;
        texto += QStringLiteral("\r\n\r\n") + titulo;
        // One ficha number under two entity codes (a consolidated run) names the entity
        // of each of its lines.
        QHash<qint64, std::optional<qint64>> primeiraEntidade;
        QSet<qint64> repetidas;
        for (const FichaSemPlanilha &f : fichas) {
            // Only the first entity of each ficha is remembered and later rows are compared with
            // it. Ficha 10 under entities 1 and 2 is marked as repeated; ficha 10 twice under
            // entity 1, with two fields, is not. A missing entity differs from any number.
            const auto it = primeiraEntidade.constFind(f.ficha);
            if (it == primeiraEntidade.constEnd())
                primeiraEntidade.insert(f.ficha, f.empresa);
            else if (*it != f.empresa)
                repetidas.insert(f.ficha);
        }
        for (const FichaSemPlanilha &f : fichas) {
            texto += QStringLiteral("\r\nFicha ") + QString::number(f.ficha);
            if (repetidas.contains(f.ficha))
                texto += f.empresa ? QStringLiteral(" (entidade ") + QString::number(*f.empresa) + QLatin1Char(')')
                                   : QStringLiteral(" (entidade sem código)");
            texto
                += QStringLiteral(" - ID MERAX ") + QString::number(f.meraxId)
                   + (f.foraDoCatalogo ? QStringLiteral(": o catálogo de campos do MERAX não tem esse campo.")
                                       : QStringLiteral(": o campo não tem planilha no catálogo de campos do MERAX."));
        }
    };
    exercicio(atual, QStringLiteral("Exercício Atual:"));
    exercicio(seguinte, QStringLiteral("Exercício Seguinte:"));
    return texto;
}

// The second character decides the group: "4900" belongs to group 9. A code shorter than two
// characters, or with another second character, gets an empty group.
GrupoReceita grupoReceita(const QString &codigo)
{
    const QChar c = codigo.size() > 1 ? codigo.at(1) : QChar();
    if (c == QLatin1Char('1'))
        return {QStringLiteral("1"), QStringLiteral("RECEITAS CORRENTES")};
    if (c == QLatin1Char('2'))
        return {QStringLiteral("2"), QStringLiteral("RECEITA DE CAPITAL")};
    if (c == QLatin1Char('7'))
        return {QStringLiteral("7"), QStringLiteral("RECEITAS CORRENTES INTRA-ORÇAMENTÁRIAS")};
    if (c == QLatin1Char('9'))
        return {QStringLiteral("9"), QStringLiteral("DEDUÇÕES DA RECEITA CORRENTE")};
    return {};
}

// Puts the screen back to rest after a failed run: the open status line, if there is one, gets
// image 0, and the label and both gauges are cleared. The message ends with the notice that
// depends on whether the previous file was kept.
void informaFalhaGravacao(platform::ui::Interaction &ui, ITelaGerador &verbos, const TTela &tela,
                          const EstadoGeracao &estado, const ErroArquivoRetorno &erro)
{
    const QString crlf = QStringLiteral("\r\n");
    if (estado.linhaStatus >= 0)
        verbos.imagemStatus(tela.lstStatus, estado.linhaStatus, 0);
    ESCREVE_LABEL(verbos, QStringLiteral("TEXTO"), tela.lblGerando, QString());
    AJUSTA_GAUGE(verbos, tela.Gtodos, 0, -99, false);
    AJUSTA_GAUGE(verbos, tela.Gparte, 0, -99, false);
    Mensagem(ui,
             TArquivoRetorno::mensagemFalhaGravacao() + crlf + crlf + erro.mensagem() + crlf + crlf
                 + QStringLiteral("Os Arquivos Não Foram Gerados!")
                 + platform::previousKeptNotice(erro.anteriorMantido()),
             mtError);
}

// Creates the file, runs the writers and confirms it, in that order; reports and the success
// message follow only a confirmed file. Only ErroArquivoRetorno becomes a message and false. Any
// other exception, such as a database error in a writer, passes to the caller with the file
// unconfirmed.
bool concluiGeracao(TContexto &ctx, ITelaGerador &verbos, const TTela &tela, EstadoGeracao &estado,
                    const std::function<std::unique_ptr<TArquivoRetorno>()> &cria, const std::function<void()> &escreve,
                    const std::function<void()> &imprime)
{
    // Whether a return file stood at the target, for the message of any failure after it was
    // started (a writer's own refusal too).
    bool anterior = false;
    try {
        const std::unique_ptr<TArquivoRetorno> arquivo = cria();
        // Read right after creation because the file object no longer exists in the handler. If
        // creation itself fails, the flag stays false and only the error's own mark counts.
        anterior = arquivo->haviaAnterior();
        // F is a borrowed pointer: arquivo owns the file. The guard is declared after arquivo and
        // so runs before it is destroyed, which leaves no moment with F pointing to a dead object.
        estado.F = arquivo.get();
        // The writers' handle of the output file is cleared whatever way they end.
        const auto libera = qScopeGuard([&estado] { estado.F = nullptr; });
        escreve();
        estado.F = nullptr;
        // Inside the try, so that an ErroArquivoRetorno raised while confirming is reported like
        // one raised by a writer.
        arquivo->confirma();
    } catch (const ErroArquivoRetorno &e) {
        informaFalhaGravacao(ctx.interacao(), verbos, tela, estado,
                             ErroArquivoRetorno(e.mensagem(), e.anteriorMantido() || anterior));
        return false;
    }

    // The reports run outside the try, with the return file already confirmed; an exception from
    // them reaches the caller but does not undo the file.
    if (MARCADO(verbos, tela.chImprimir))
        imprime();

    Mensagem(ctx.interacao(), QStringLiteral("Arquivos Gerados Com Sucesso!"), mtInformation);
    ESCREVE_LABEL(verbos, QStringLiteral("TEXTO"), tela.lblGerando, QString());
    AJUSTA_GAUGE(verbos, tela.Gtodos, 0, -99, false);
    AJUSTA_GAUGE(verbos, tela.Gparte, 0, -99, false);
    return true;
}

platform::Decimal valorDecimal(const QVariant &v) { return platform::Decimal::fromVariant(v, 2); }

// Adds to a stored field that may still be empty. The first value is stored as it comes, so NULL
// and 10.50 give 10.50; adding 2.25 then gives 12.75. Without the test the first sum would depend
// on how a null converts.
QVariant somaValor(const QVariant &guardado, const platform::Decimal &valor)
{
    if (!guardado.isValid() || guardado.isNull())
        return QVariant::fromValue(valor);
    return QVariant::fromValue(valorDecimal(guardado) + valor);
}

platform::Decimal absoluto(const platform::Decimal &v) { return v.isNegative() ? -v : v; }

} // namespace generation
