/*
 * Relates the rows of a revenue or expense grid to codes of a list by trying ever shorter prefixes
 * of a key. A walk first turns the list into a sorted index of accepted codes, then goes through
 * the grid and leaves rows that already have a relation. Keys come from the row's own code, except
 * for the current exercise's revenue, whose code first passes through the correlation look-up and
 * its memory of earlier answers. The operations with messages refuse an inactive list before they
 * start a walk.
 */
#include "relations/RelacionamentoAutomatico.h"

#include "data/Mensagem.h"
#include "data/IAguarde.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/Record.h"
#include "platform/db/Query.h"
#include "relations/CaminhadaGrade.h"
#include "relations/IndiceCodigos.h"
#include "relations/RelacionamentoAutomatico2021.h"

#include <algorithm>
#include <optional>

namespace relations {

namespace {

QString semPontos(QString s) { return s.remove(QLatin1Char('.')); }

// Blanks are not trimmed, so a value made of spaces counts as filled.
bool vazio(const QVariant &v) { return v.isNull() || v.toString().isEmpty(); }

// The codes of the list that accept an automatic relation (CHAVE not "N"; an empty CHAVE
// is accepted here, unlike in the picker), in CODIGO order.
TIndiceCodigos codigosAceitos(platform::DataSet &lista)
{
    // A filter left on the list must go first, so that the index is built from all its codes.
    lista.clearFilter();
    const int fCodigo = lista.checkedFieldIndex(QStringLiteral("CODIGO"));
    const int fChave = lista.checkedFieldIndex(QStringLiteral("CHAVE"));
    QStringList codigos;
    codigos.reserve(lista.recordCount());
    for (int i = 0; i < lista.recordCount(); ++i) {
        const platform::Record r = lista.recordAt(i);
        // Trimmed, so a padded "N " is refused as well; a lower-case "n" is not.
        if (r.value(fChave).toString().trimmed() == QLatin1String("N"))
            continue;
        codigos << semBrancosFinais(r.value(fCodigo).toString());
    }
    // The order decides which code a shared prefix gives: with "4111" and "4112" in the list,
    // "411" gives "4111", wherever their rows stand.
    std::sort(codigos.begin(), codigos.end());
    return TIndiceCodigos(codigos);
}

// The fill step: the first accepted code beginning with `prefixo` goes into an empty
// relation. True when the row has a relation afterwards.
bool preenche(platform::DataSet &ds, int fConta, const TIndiceCodigos &aceitos, const QString &prefixo, int &alterados)
{
    if (vazio(ds.value(fConta))) {
        if (const std::optional<QString> codigo = aceitos.Primeiro(prefixo))
            alterados += gravaProposta(ds, fConta, *codigo) ? 1 : 0;
    }
    // Read back from the row, so a relation that was there before also answers true and ends the
    // caller's tries.
    return !vazio(ds.value(fConta));
}

// The account's own code, dots removed, tried with the list prefix `digito` and nine
// prefixes of the code, longest first (a prefix with no characters left is empty).
void relacionaPorCodigo(platform::DataSet &ds, int fConta, const TIndiceCodigos &aceitos, const QString &chave,
                        QChar digito, int &alterados)
{
    // With digit 4 and key "17180121" the tries are "417180121", "41718012" and so on down to "4"
    // alone; a key of ten characters stops at the digit and its first two characters.
    for (int menos = 0; menos <= 8; ++menos) {
        // The lower bound of 0 matters for short keys: left() with a negative count returns the
        // whole string, which would bring back the longest prefix.
        const QString prefixo = QString(digito) + chave.left(std::max<qsizetype>(0, chave.size() - menos));
        if (preenche(ds, fConta, aceitos, prefixo, alterados))
            break;
    }
}

} // namespace

// ---------------------------------------------------------------- correlation

TCorrelacaoReceita::TCorrelacaoReceita(platform::db::Connection &referencia)
    : m_referencia(referencia)
{ }

// Defined here, where Query is a complete type; the header only declares it, and the unique_ptr
// needs the full type to delete it.
TCorrelacaoReceita::~TCorrelacaoReceita() = default;

QString TCorrelacaoReceita::busca(const QString &chave, const QString &uf)
{
    // The state is part of the key because the same code can have another answer in another state.
    const QString memoria = uf + QLatin1Char('|') + chave;
    // Tests for the entry, not for its text, so an empty answer is also served from memory without
    // a new query.
    if (const auto it = m_respostas.constFind(memoria); it != m_respostas.constEnd())
        return *it;
    if (aoConsultar)
        aoConsultar(chave);
    // Prepared at the first question the memory cannot answer, then kept; later questions change
    // just the two parameters.
    if (!m_consulta)
        m_consulta = std::make_unique<platform::db::Query>(
            m_referencia, QStringLiteral("select first 1 CODRE_ANT from CORRELACAO_RECEITA "
                                         "where CODRE_ATUAL starting with :CHAVE and UF = :UF"));
    m_consulta->setParam(QStringLiteral("CHAVE"), chave);
    m_consulta->setParam(QStringLiteral("UF"), uf);
    m_consulta->exec();
    QString resposta;
    bool achou = false;
    if (m_consulta->next()) {
        achou = true;
        resposta = m_consulta->value(0).toString().trimmed();
    }
    m_consulta->close();
    // A row with an empty older code still ends the look-up: keep it apart from "none".
    m_respostas.insert(memoria, achou ? resposta : QString());
    if (achou && resposta.isEmpty())
        m_achadosVazios.insert(memoria);
    return resposta;
}

// For "1718" it asks "1718", "171", "17" and "1" in turn. Accounts that share a beginning share
// the answers kept by busca(), so a long walk sends far fewer queries than tries. An empty key
// asks nothing.
QString TCorrelacaoReceita::codigoAnterior(const QString &chave, const QString &uf)
{
    for (qsizetype n = chave.size(); n >= 1; --n) {
        const QString k = chave.left(n);
        const QString resposta = busca(k, uf);
        // The key tested here must be put together exactly as in busca(), or a row with an empty
        // older code would be taken for no row and the shortening would go on.
        if (!resposta.isEmpty() || m_achadosVazios.contains(uf + QLatin1Char('|') + k))
            return resposta;
    }
    return {};
}

// ---------------------------------------------------------------- messages

QString TRelacionamentoAutomatico::mensagemAviso() { return TRelacionamentoAutomatico2021::mensagemAviso(); }

QString TRelacionamentoAutomatico::mensagemAguarde()
{
    return QStringLiteral(" Aguarde... Verificando Relacionamentos ");
}

QString TRelacionamentoAutomatico::mensagemSucesso() { return TRelacionamentoAutomatico2021::mensagemSucesso(); }

// ---------------------------------------------------------------- walks

int TRelacionamentoAutomatico::RelacionaReceita(platform::DataSet &receita, platform::DataSet &lista,
                                                TCorrelacaoReceita *correlacao, const QString &estado,
                                                bool exercicioSeguinte)
{
    const TIndiceCodigos aceitos = codigosAceitos(lista);
    const int fConta = receita.checkedFieldIndex(QStringLiteral("CONTA_MERAX"));
    const int fCodre = receita.checkedFieldIndex(QStringLiteral("CODRE"));

    int alterados = 0;
    TCaminhadaGrade caminhada(receita);
    for (const platform::RowId linha : caminhada.linhas()) {
        if (!receita.gotoBookmark(linha))
            continue;
        // A relation already there is kept: no prefix would write over it.
        if (!vazio(receita.value(fConta)))
            continue;
        QString chave = semPontos(semBrancosFinais(receita.value(fCodre).toString()));
        if (exercicioSeguinte) {
            // The next exercise's accounts skip the correlation, so correlacao and estado play no
            // part in this branch.
            relacionaPorCodigo(receita, fConta, aceitos, chave, QLatin1Char('4'), alterados);
            continue;
        }
        // An intra-budget revenue (7...) is looked up as its budget twin (1...) and its
        // older code is searched again with the 7 in front.
        const bool intra = chave.startsWith(QLatin1Char('7'));
        if (intra)
            chave[0] = QLatin1Char('1');
        // Without a correlation object the older code is empty, the loop below makes no pass and
        // the row stays unrelated.
        const QString anterior = correlacao ? correlacao->codigoAnterior(chave, estado) : QString();
        // For account "7218..." the look-up uses "1218..."; if that answers "12102901", the
        // candidate is "72102901" and the first prefix tried is "472102901".
        const QString candidato = intra && !anterior.isEmpty() ? QStringLiteral("7") + anterior.mid(1) : anterior;
        // The candidate is as long as the older code, so the shortest try is "4" plus one
        // character; "4" alone is not tried, unlike in relacionaPorCodigo.
        for (qsizetype i = 0; i < anterior.size(); ++i)
            if (preenche(receita, fConta, aceitos, QStringLiteral("4") + candidato.left(candidato.size() - i),
                         alterados))
                break;
    }
    lista.clearFilter();
    return alterados;
}

int TRelacionamentoAutomatico::RelacionaDespesa(platform::DataSet &despesa, platform::DataSet &lista)
{
    const TIndiceCodigos aceitos = codigosAceitos(lista);
    const int fConta = despesa.checkedFieldIndex(QStringLiteral("CONTA_MERAX"));
    const int fCatec = despesa.checkedFieldIndex(QStringLiteral("CATEC"));

    int alterados = 0;
    TCaminhadaGrade caminhada(despesa);
    for (const platform::RowId linha : caminhada.linhas()) {
        // The move comes first in the test because the relation is read from the current row.
        if (!despesa.gotoBookmark(linha) || !vazio(despesa.value(fConta)))
            continue;
        const QString chave = semPontos(semBrancosFinais(despesa.value(fCatec).toString()));
        relacionaPorCodigo(despesa, fConta, aceitos, chave, QLatin1Char('3'), alterados);
    }
    lista.clearFilter();
    return alterados;
}

// ---------------------------------------------------------------- the screen's operations

bool TRelacionamentoAutomatico::RelacionaReceitaAutomatico(platform::ui::Interaction &ui, platform::DataSet &receita,
                                                           platform::DataSet &lista, TCorrelacaoReceita *correlacao,
                                                           const QString &estado, bool exercicioSeguinte,
                                                           IAguarde *aguarde)
{
    if (!lista.isActive()) {
        Mensagem(ui, TRelacionamentoAutomatico2021::mensagemSemLista(), platform::ui::MessageKind::Plain);
        return false;
    }
    Mensagem(ui, mensagemAviso(), platform::ui::MessageKind::Plain);
    {
        // The inner block ends the guard's life before the success message is shown.
        const TAguardeAberto aberto(aguarde, mensagemAguarde());
        RelacionaReceita(receita, lista, correlacao, estado, exercicioSeguinte);
    }
    Mensagem(ui, mensagemSucesso(), mtInformation);
    return true;
}

// Shows no notice before the walk, unlike the revenue operation. It answers true once the walk has
// run, even if no row found a code.
bool TRelacionamentoAutomatico::RelacionaDespesaAutomatico(platform::ui::Interaction &ui, platform::DataSet &despesa,
                                                           platform::DataSet &lista, IAguarde *aguarde)
{
    if (!lista.isActive()) {
        Mensagem(ui, TRelacionamentoAutomatico2021::mensagemSemLista(), platform::ui::MessageKind::Plain);
        return false;
    }
    {
        const TAguardeAberto aberto(aguarde);
        RelacionaDespesa(despesa, lista);
    }
    Mensagem(ui, mensagemSucesso(), mtInformation);
    return true;
}

} // namespace relations
