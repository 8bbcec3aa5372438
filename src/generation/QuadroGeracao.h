#pragma once
// What the two generation runs (the layout up to 2020 and the one from 2021) do alike:
// the status list, the screen values remembered in MERAXZOLV.INI, the typed entity check,
// the relation counts before a run, the revenue misses' groups and the report of a return
// file that could not be written. Each run keeps its own order of steps and messages.
#include "generation/ArquivoRetorno.h"
#include "generation/EstadoGeracao.h"
#include "generation/TelaGerador.h"

#include "platform/Decimal.h"
#include "relations/TabelasEntidade.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TContexto;
class TFDConnection;
namespace platform {
class Clock;
}

namespace platform::ui {
class Interaction;
}

namespace generation {

// The status list routine: "2" opens a line with the caption (image "Sendo Preenchido"),
// writes the caption into the screen's step label and lets the window repaint; "3" marks
// the open line "Nenhuma Informação Encontrada"; any other state closes it with the count
// I and today's date and the state's image.
void atualizaStatus(ITelaGerador &verbos, const TTela &tela, EstadoGeracao &estado, const platform::Clock &relogio,
                    const QString &caption, const QString &st);

// Keys EMPRESA and CAMINHO of section MERAX of MERAXZOLV.INI in the data folder.
void lembraTela(const TContexto &ctx, const QString &empresa, const QString &caminho);

// The first steps of a run, once the exercise is read into estado: the gauges at rest; the
// entity and file of the screen read into empresa and caminho and remembered (even when the
// run is refused); then the period, refused with "Escolha o Bimestre de Referência !" (answer
// 0) when none is chosen, else its number 1 to 6 with the run's dates (DTI, DTF) and last
// month set in estado.
int abreGeracao(TContexto &ctx, ITelaGerador &verbos, const TTela &tela, EstadoGeracao &estado, QString &empresa,
                QString &caminho);

// A typed entity code must be a number naming an entity of TABEMPRESA: otherwise the run
// would select no ficha and write an empty return over the last good one. Empty is the
// consolidated return. Shows the refusal and answers false.
bool entidadeValida(TContexto &ctx, const QString &empresa);

int contaRegistros(TFDConnection &conexao, const QString &sql);

// The relation counts: revenue fichas, deductions and expense natures without a code,
// each row met by the rows of its own entity where the tables carry the entity column
// (`entidade`, of the database the count runs on, for the tables tabelasDasContagens names).
QString sqlReceitasSemRelacao(const QString &filtroContas, const relations::TabelasEntidade &entidade);
QString sqlDeducoesSemRelacao(const QString &filtroContasDeducao, const relations::TabelasEntidade &entidade);
QString sqlDespesasSemRelacao(const relations::TabelasEntidade &entidade);
QStringList tabelasDasContagens();

// A line that sums fichas of several look-up rows (the consolidated return, or one code of
// two entities) is described by one of them, the same on every run and in both layouts: the
// rows its fichas met, ranked as the session's entity meets the rows of a code (its own row,
// then the row without a number, then the lowest number's), the lowest rank first.
// ordemDescricao is the rank of the RECTAB row `linha` (bound :SESSAO, the session's entity
// number or NULL); ordemDescricaoDaFicha the rank of the row a ficha `ficha` of tabelaFicha
// meets for its CODRE, NULL where RECTAB has none (last). Both BIGINT, for MIN over a group.
QString ordemDescricao(const relations::TabelasEntidade &entidade, const QString &linha);
QString ordemDescricaoDaFicha(const relations::TabelasEntidade &entidade, const QString &tabelaFicha,
                              const QString &ficha);
// What one row of a line's code offers to describe the line: its rank (ordemDescricao; none
// for a row of no look-up row), the lowest entity number of its fichas where the layout reads
// it, its entity code and its text. The rows of one code come in no fixed order, so the line
// takes the text of the row that comes first: the lowest rank (none last), then the lowest
// entity number (none last), the lowest entity code, the text.
struct DescricaoDaLinha
{
    std::optional<qint64> ordem;
    std::optional<int> db;
    int empresa = 0;
    QString texto;
    bool antesDe(const DescricaoDaLinha &o) const;
};
// Keeps in `descricoes` the description of `codigo` that comes first.
void guardaDescricao(QHash<QString, DescricaoDaLinha> &descricoes, const QString &codigo, DescricaoDaLinha d);
// Whether the statements of ordemDescricao take :SESSAO.
inline bool usaSessao(const relations::TabelasEntidade &entidade) { return entidade.tem(relations::kRectab); }

// The three counts on one database (the current exercise's or the next one's): which of its
// tables carry the entity column is read once, at the first count, so a database that is
// never counted is never connected to.
class ContagensSemRelacao
{
public:
    explicit ContagensSemRelacao(TFDConnection &conexao)
        : m_conexao(conexao)
    { }
    int receitas(const QString &filtroContas);
    int deducoes(const QString &filtroContasDeducao);
    int despesas();

private:
    const relations::TabelasEntidade &entidade();

    TFDConnection &m_conexao;
    std::optional<relations::TabelasEntidade> m_entidade;
};

// An education ficha the run reads for the period whose field gives it no sheet: its
// MERAX_ID names no row of the database's field catalogue MERAX_TIPO (foraDoCatalogo), or a
// row without CAMPO_PLANILHA. The sheet calls would drop its money from the return unseen.
struct FichaSemPlanilha
{
    qint64 ficha = 0;
    qint64 meraxId = 0;
    std::optional<qint64> empresa; // DESDIS.EMPRESA, the entity code
    bool foraDoCatalogo = false;
};
// Those of one database (the current exercise's or the next one's): fichas of function '12',
// not extra-budget, with a field, of the typed entity when one is typed (empresa: a number,
// as entidadeValida checked; empty for all) and with a level row in DESPESA_NIVEL over the
// period (dti, dtf: dd/MM/yyyy), each ficha meeting its own entity's levels. Ordered by
// ficha, field id and entity code. A first reading without the levels finds the candidates
// (normally none); only then are the period's levels read.
std::vector<FichaSemPlanilha> fichasSemPlanilha(TFDConnection &conexao, const QString &dti, const QString &dtf,
                                                const QString &empresa);
// The refusal that names them, those of the current exercise and those of the next one
// (either may be empty; both empty: no refusal, empty text).
QString mensagemFichasSemPlanilha(const std::vector<FichaSemPlanilha> &atual,
                                  const std::vector<FichaSemPlanilha> &seguinte);

// GRUPO and NOME_GRUPO of a revenue code by its second character (both empty for others).
struct GrupoReceita
{
    QString grupo;
    QString nome;
};
GrupoReceita grupoReceita(const QString &codigo);

// A return file that could not be written: the open status line loses its image, the
// step label and gauges go back to rest and the user reads why; the target keeps its old
// bytes, and the message says so when there was an earlier file.
void informaFalhaGravacao(platform::ui::Interaction &ui, ITelaGerador &verbos, const TTela &tela,
                          const EstadoGeracao &estado, const ErroArquivoRetorno &erro);

// The end of a run, once its checks have passed: the writers (escreve) put their lines, through
// estado.F, into the file cria makes: a temporary file that takes the target's place only when
// every writer succeeded (estado.F is cleared however they end). A file that cannot be written
// is reported as informaFalhaGravacao does and answers false. Then the reports when chImprimir
// is checked (imprime), "Arquivos Gerados Com Sucesso!" and the step label and gauges at rest.
bool concluiGeracao(TContexto &ctx, ITelaGerador &verbos, const TTela &tela, EstadoGeracao &estado,
                    const std::function<std::unique_ptr<TArquivoRetorno>()> &cria, const std::function<void()> &escreve,
                    const std::function<void()> &imprime);

// The period's expense levels read once per run: one DESPESA_NIVEL call over the period
// (dates dd/MM/yyyy) fills the connection's temporary DESPESA_NIVEL_PERIODO and every sheet
// query of the run reads it. The answer is the key of what the connection holds (period and
// connection: a reconnected connection lost its rows); a query uses the table only while
// chaveNivelPeriodo still answers that key. The table is the module's own, made where it is
// missing; when it cannot be made (the user shown why when ui is given) or filled, the
// answer is empty and the run reads DESPESA_NIVEL in every query instead: the same rows,
// more slowly.
QString carregaNivelPeriodo(TFDConnection &conexao, const QString &dti, const QString &dtf,
                            platform::ui::Interaction *ui = nullptr);
QString chaveNivelPeriodo(TFDConnection &conexao, const QString &dti, const QString &dtf);
void descartaNivelPeriodo(TFDConnection &conexao);

// A work document's amount as exact money (two places); empty reads as 0.
platform::Decimal valorDecimal(const QVariant &v);
// A stored amount plus another; an empty stored value takes the new one instead.
QVariant somaValor(const QVariant &guardado, const platform::Decimal &valor);
// The amount without its sign, as the layout up to 2020 writes every value.
platform::Decimal absoluto(const platform::Decimal &v);

} // namespace generation
