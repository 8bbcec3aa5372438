/*
 * Supplies what TFRelacionarContas asks of a layout (titles, queries, list files, the index of
 * codes that take relations) and handles the two ways of relating an account. F2 works on one row:
 * it checks the list file, opens TFLista with a starting code, tests the choice and hands it to
 * aplicaEscolha. The button loads the code list first, then passes the active data set and that
 * list to TRelacionamentoAutomatico and refreshes the grids. Both paths begin from the grid in
 * use, so the relation type of that grid or of the screen decides the branch taken.
 */
#include "relationscreens/FRelacionar.h"

#include "data/ClientDataSet.h"
#include "data/Dm.h"
#include "data/Mensagem.h"
#include "platform/dataset/Record.h"
#include "relations/ConsultasRelacao.h"
#include "relations/RelacionamentoAutomatico.h"
#include "relationscreens/FLista.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <optional>

using relations::TRelacionamentoAutomatico;

TFRelacionar::TFRelacionar(TContexto &ctx, QWidget *parent)
    : TFRelacionarContas(ctx, QStringLiteral("TFRelacionar"), parent)
{
    setObjectName(QStringLiteral("FRelacionar"));
    setWindowTitle(QStringLiteral("(ZOLV - MERAX)"));
    // The automatic relation of this layout counts nothing on screen.
    lblContadorDespesa->setVisible(false);
}

TFRelacionar::~TFRelacionar() = default;

QString TFRelacionar::mensagemNaoDeducao() { return QStringLiteral("A Conta Relacionada Não é um Conta de Dedução!"); }

QString TFRelacionar::titulo(TipoRelacao t, int) const
{
    switch (t) {
    case TipoRelacao::Receita: return QStringLiteral("Relacionamento dos Códigos MERAX [RECEITA]");
    case TipoRelacao::Despesa: return QStringLiteral("Relacionamento dos Códigos MERAX [DESPESA]");
    case TipoRelacao::Deducao: return QStringLiteral("Relacionamento dos Códigos MERAX [RECEITA DEDUÇÃO]");
    }
    // Reached only with a value outside the three cases; the empty title keeps the function from
    // ending without a return value.
    return {};
}

// The expense query takes no state, so estado matters only for revenue and deductions.
QString TFRelacionar::sqlDoTipo(TipoRelacao t, const QString &estado, const relations::TabelasEntidade &entidade) const
{
    switch (t) {
    case TipoRelacao::Receita: return relations::sqlRelacaoReceita(estado, entidade);
    case TipoRelacao::Despesa: return relations::sqlRelacaoDespesa(entidade);
    case TipoRelacao::Deducao: return relations::sqlRelacaoDeducao(estado, entidade);
    }
    return {};
}

ArquivosMerax TFRelacionar::arquivosLista() const
{
    // The one pair of the layout, whatever the exercise.
    return TListaMerax::arquivosDoExercicio(2020);
}

// Reads the list as it is loaded in m_lista at the time of the call, so an index built earlier
// does not follow a later reload.
relations::TIndiceCodigos TFRelacionar::codigosQueAceitam()
{
    // A relation is left unflagged when it begins a code that accepts relations ("#").
    platform::DataSet &lista = m_lista.dados();
    // Both positions are looked up once, ahead of the loop, and each row is then read by index
    // instead of by name.
    const int fCodigo = lista.checkedFieldIndex(QStringLiteral("CODIGO"));
    const int fChave = lista.checkedFieldIndex(QStringLiteral("CHAVE"));
    QStringList codigos;
    for (int i = 0; i < lista.recordCount(); ++i) {
        const platform::Record r = lista.recordAt(i);
        // A row whose CHAVE is "#12" adds its CODIGO to the index; one with "12" or an empty key
        // adds nothing.
        if (r.value(fChave).toString().startsWith(QLatin1Char('#')))
            codigos << r.value(fCodigo).toString();
    }
    return relations::TIndiceCodigos(codigos);
}

void TFRelacionar::aoMostrar()
{
    // The automatic relation is offered on the expense screen only.
    if (tipo() == TipoRelacao::Receita)
        BitRelacionar->setVisible(false);
}

void TFRelacionar::DBGridKeyF2()
{
    Grade &g = gradeAtivaInfo();
    // Without a list file there is nothing to pick from, so the user is told and the picker is not
    // built.
    const QString arquivo = caminhoLista();
    if (arquivo.isEmpty()) {
        Mensagem(m_ctx.interacao(), mensagemSemLista(), platform::ui::MessageKind::Plain);
        return;
    }
    TClientDataSet &ds = *g.ds;
    // Taken before the picker opens: on an empty or closed grid the list can still be consulted,
    // but an accepted choice is dropped afterwards because there is no row to receive it.
    const bool temLinha = ds.isActive() && !ds.isEmpty();
    const QString codigoConta = codigoDaConta(g);

    TFLista lista(m_ctx, this);
    lista.Arquivo = arquivo;
    lista.pNome->setText(g.tipo == TipoRelacao::Despesa ? QStringLiteral("Lista de Códigos da Despesa do MERAX")
                                                        : QStringLiteral("Lista de Códigos da Receita do MERAX"));
    // The search starts from the account itself: "3.1.90.11.00" loses its dots, is cut to "319011"
    // and gets a leading 3, giving "3319011". The edit is made on a copy because remove changes
    // the string in place and the status label below still needs the dotted code. Revenue gets no
    // starting code here.
    if (g.tipo == TipoRelacao::Despesa)
        lista.edCodigo->setText(QStringLiteral("3") + QString(codigoConta).remove(QLatin1Char('.')).left(6));
    else if (g.tipo == TipoRelacao::Deducao)
        lista.edCodigo->setText(QStringLiteral("49"));
    lista.lblStatus->setText(codigoConta + QStringLiteral(" - ") + descricaoDaConta(g));
    if (m_ctx.interacao().showModal(lista) != QDialog::Accepted || !temLinha)
        return;
    // The picker is a local object, so its current row can still be read after the dialog has
    // closed.
    const QString codigo = lista.codigoAtual();
    // OK with nothing shown reads an empty key: refused as a title row.
    if (TFLista::ehTitulo(lista.chaveAtual())) {
        m_ctx.interacao().messageBox(QStringLiteral("Atenção"), TFLista::mensagemTitulo(),
                                     platform::ui::MessageKind::Information);
        return;
    }
    // Only the start of the code is tested: "4911" passes on a deduction grid and "1911" is
    // refused, leaving the row as it was.
    if (g.tipo == TipoRelacao::Deducao && !codigo.startsWith(QLatin1String("49"))) {
        m_ctx.interacao().messageBox(QStringLiteral("Atenção"), mensagemNaoDeducao(),
                                     platform::ui::MessageKind::Information);
        return;
    }
    aplicaEscolha(g, codigo);
}

void TFRelacionar::BitRelacionarClick()
{
    // Deductions have no automatic relation, so the handler leaves before it loads the list or
    // touches the grid.
    const TipoRelacao t = tipo();
    if (t == TipoRelacao::Deducao)
        return;
    carregaLista(false);
    platform::DataSet &grade = *dataSetAtivo();
    if (t == TipoRelacao::Despesa) {
        TRelacionamentoAutomatico::RelacionaDespesaAutomatico(m_ctx.interacao(), grade, cdsXML(), &aguarde());
    } else {
        // The correlation table is used only for the current exercise and with the code list open;
        // otherwise the revenue run receives a null pointer in its place.
        const bool seguinte = exercicioSeguinte();
        std::optional<relations::TCorrelacaoReceita> correlacao;
        if (!seguinte && cdsXML().isActive()) {
            TFDConnection &referencia = m_ctx.dm().ConexaoPCASP;
            // The connection has to be open before the correlation object is built on it. The
            // optional is declared outside this block because the call below takes a pointer into
            // it, which must stay valid until that call returns.
            referencia.ensureConnected();
            correlacao.emplace(referencia.connection());
        }
        TRelacionamentoAutomatico::RelacionaReceitaAutomatico(m_ctx.interacao(), grade, cdsXML(),
                                                              correlacao ? &*correlacao : nullptr, estadoEntidade(),
                                                              seguinte, &aguarde());
    }
    atualizaGrades();
}
