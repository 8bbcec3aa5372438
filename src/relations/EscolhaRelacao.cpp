/*
 * Each write ends in escreveRelacao, which acts on the row under the cursor, so the multi-row
 * functions move the cursor from bookmark to bookmark and call it at each stop. They do this
 * inside a SuspensaoAvisos scope that mutes the dataset, and place the cursor only after that
 * scope has closed, when its signals are heard again. The reach worked out by alcanceEscolha
 * decides which rows aplicaEscolha gathers.
 */
#include "relations/EscolhaRelacao.h"

#include "platform/dataset/DataSet.h"
#include "platform/dataset/Record.h"
#include "relations/ArquivoRelacao2021.h"

#include <vector>

namespace relations {

const QString kCampoRelacao = QStringLiteral("CONTA_MERAX");

namespace {

bool vazio(const QVariant &v) { return v.isNull() || v.toString().isEmpty(); }

} // namespace

SuspensaoAvisos::SuspensaoAvisos(platform::DataSet &ds)
    : m_ds(ds)
    , m_bloqueio(&ds)
{ }

SuspensaoAvisos::~SuspensaoAvisos()
{
    // The blocker is a member, destroyed only after this body ends; without releasing it here, the
    // dataChanged emitted next would be swallowed.
    m_bloqueio.unblock();
    emit m_ds.dataChanged();
}

AlcanceEscolha alcanceEscolha(TipoRelacao tipo, bool exercicioSeguinte)
{
    if (tipo == TipoRelacao::Deducao)
        return AlcanceEscolha::Linha;
    if (tipo == TipoRelacao::Receita && !exercicioSeguinte)
        return AlcanceEscolha::LinhaESubcontasSemRelacao;
    return AlcanceEscolha::LinhaESubcontas;
}

void escreveRelacao(platform::DataSet &contas, const QVariant &valor)
{
    const QVariant atual = contas.value(kCampoRelacao);
    // NULL and the empty string both count as no relation, so clearing a row that holds "" opens
    // no edit.
    if (vazio(atual) && vazio(valor))
        return;
    if (!vazio(atual) && !vazio(valor) && atual.toString() == valor.toString())
        return;
    contas.edit();
    contas.setValue(kCampoRelacao, valor);
    contas.post();
}

void aplicaEscolha(platform::DataSet &contas, const QString &campoCodigo, const QString &escolhido,
                   AlcanceEscolha alcance)
{
    if (!contas.isActive() || contas.isEmpty() || escolhido.isEmpty())
        return;
    const QVariant valor(escolhido);
    if (alcance == AlcanceEscolha::Linha) {
        escreveRelacao(contas, valor);
        return;
    }
    const QString codigoConta = contas.value(campoCodigo).toString();
    const platform::RowId atual = contas.bookmark();
    const bool soVazias = alcance == AlcanceEscolha::LinhaESubcontasSemRelacao;
    const int f = contas.checkedFieldIndex(campoCodigo);
    const int fRelacao = contas.checkedFieldIndex(kCampoRelacao);
    std::vector<platform::RowId> linhas;
    for (int i = 0; i < contas.recordCount(); ++i) {
        const platform::Record r = contas.recordAt(i);
        const platform::RowId id = contas.bookmarkAt(i);
        // A sub-account is found by prefix alone: from code 1112, rows 11125 and 1112500101
        // qualify and 1113 does not. The current row is left out because it is written first
        // below, whatever relation it already has.
        if (id == atual || !r.value(f).toString().startsWith(codigoConta))
            continue;
        if (soVazias && !vazio(r.value(fRelacao)))
            continue;
        // Ids are gathered before the first write, so the test for empty relations sees the rows
        // as they were and the cursor moves cannot disturb the scan.
        linhas.push_back(id);
    }
    {
        SuspensaoAvisos suspensao(contas);
        escreveRelacao(contas, valor);
        for (const platform::RowId id : linhas)
            if (contas.gotoBookmark(id))
                escreveRelacao(contas, valor);
    }
    contas.gotoBookmark(atual);
}

void limpaRelacoes(platform::DataSet &contas)
{
    if (!contas.isActive())
        return;
    {
        SuspensaoAvisos suspensao(contas);
        std::vector<platform::RowId> linhas;
        for (int i = 0; i < contas.recordCount(); ++i)
            linhas.push_back(contas.bookmarkAt(i));
        for (const platform::RowId id : linhas)
            if (contas.gotoBookmark(id))
                escreveRelacao(contas, QVariant());
    }
    contas.first();
}

void aplicaEscritas(platform::DataSet &contas, const QList<EscritaRelacao> &escritas)
{
    {
        SuspensaoAvisos suspensao(contas);
        for (const EscritaRelacao &e : escritas)
            if (contas.gotoBookmark(e.linha))
                escreveRelacao(contas, e.conta);
    }
    contas.first();
}

} // namespace relations
