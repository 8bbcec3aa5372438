/*
 * Adapts TFRelacionarContas to the layout whose lists, titles and automatic run depend on the
 * exercise. F2 opens TFLista2021 with a starting code chosen by grid type and tab, and passes an
 * accepted choice to aplicaEscolha. The automatic button tries a revenue step and an expense step,
 * each of which loads the list, calls TRelacionamentoAutomatico2021 and refreshes the grids. The
 * steps share m_indiceCodigo with indiceLista: a successful expense run changes the order in which
 * the list is indexed.
 */
#include "relationscreens/FRelacionar2021.h"

#include "data/ClientDataSet.h"
#include "data/Dm.h"
#include "data/Mensagem.h"
#include "forms/ContadorRotulo.h"
#include "relations/ConsultasRelacao2021.h"
#include "relations/RelacionamentoAutomatico2021.h"
#include "relationscreens/FLista2021.h"

#include <QLabel>
#include <QLineEdit>

using relations::TRelacionamentoAutomatico2021;

TFRelacionar2021::TFRelacionar2021(TContexto &ctx, QWidget *parent)
    : TFRelacionarContas(ctx, QStringLiteral("TFRelacionar2021"), parent)
{
    setObjectName(QStringLiteral("FRelacionar2021"));
    setWindowTitle(QStringLiteral("(ZOLV - MERAX 2021) "));
}

TFRelacionar2021::~TFRelacionar2021() = default;

// The year is part of the title: expense in 2023 reads "Relacionamento dos Códigos MERAX 2023
// [DESPESA]". Whatever is neither expense nor revenue takes the deduction suffix.
QString TFRelacionar2021::titulo(TipoRelacao t, int exercicio) const
{
    const QString sufixo = t == TipoRelacao::Despesa   ? QStringLiteral(" [DESPESA]")
                           : t == TipoRelacao::Receita ? QStringLiteral(" [RECEITA]")
                                                       : QStringLiteral(" [RECEITA DEDUÇÃO]");
    return QStringLiteral("Relacionamento dos Códigos MERAX ") + QString::number(exercicio) + sufixo;
}

QString TFRelacionar2021::sqlDoTipo(TipoRelacao t, const QString &estado,
                                    const relations::TabelasEntidade &entidade) const
{
    switch (t) {
    case TipoRelacao::Receita: return relations::sqlRelacaoReceita2021(estado, entidade);
    case TipoRelacao::Despesa: return relations::sqlRelacaoDespesa2021(entidade);
    case TipoRelacao::Deducao: return relations::sqlRelacaoDeducao2021(estado, entidade);
    }
    return {};
}

ArquivosMerax TFRelacionar2021::arquivosLista() const { return TListaMerax::arquivosDoExercicio(m_exercicio); }

// Gives the composite order until RelacionaDespesaAutomatico sets m_indiceCodigo, and plain CODIGO
// order from then on.
QString TFRelacionar2021::indiceLista() const
{
    return m_indiceCodigo ? QStringLiteral("CODIGO") : QStringLiteral("TIPO;CODIGO_INSTITU;CODIGO_PLANILHA;CODIGO");
}

relations::TIndiceCodigos TFRelacionar2021::codigosQueAceitam()
{
    return relations::TIndiceCodigos::DaLista(m_lista.dados());
}

void TFRelacionar2021::DBGridKeyF2()
{
    Grade &g = gradeAtivaInfo();
    const QString arquivo = caminhoLista();
    if (arquivo.isEmpty()) {
        Mensagem(m_ctx.interacao(), mensagemSemLista(), platform::ui::MessageKind::Plain);
        return;
    }
    TClientDataSet &ds = *g.ds;
    // Decided before the dialog opens: with no current row the picker can still be browsed, but
    // its choice is discarded.
    const bool temLinha = ds.isActive() && !ds.isEmpty();
    const QString codigoConta = codigoDaConta(g);

    TFLista2021 lista(m_ctx, exercicioEntidade(), this);
    lista.Arquivo = arquivo;
    // Set before the dialog is shown; for revenue and deductions the picker keeps its own default.
    if (g.tipo == TipoRelacao::Despesa)
        lista.setTipoArquivo(QStringLiteral("DESPESA"));
    lista.pNome->setText(g.tipo == TipoRelacao::Despesa ? QStringLiteral("Lista de Códigos da Despesa do MERAX")
                                                        : QStringLiteral("Lista de Códigos da Receita do MERAX"));
    // Here the account code goes in without a prefix: "3.1.90.11.00" becomes "319011". Revenue on
    // the next exercise's tab and deductions on the current one match neither branch, so no
    // starting code is set for them. The dots are removed from a copy, since the label below shows
    // the code with them.
    if ((g.tipo == TipoRelacao::Receita && !g.seguinte) || g.tipo == TipoRelacao::Despesa)
        lista.edCodigo->setText(QString(codigoConta).remove(QLatin1Char('.')).left(6));
    else if (g.tipo == TipoRelacao::Deducao && g.seguinte)
        lista.edCodigo->setText(QStringLiteral("49"));
    lista.lblStatus->setText(codigoConta + QStringLiteral(" - ") + descricaoDaConta(g));
    if (m_ctx.interacao().showModal(lista) != QDialog::Accepted || !temLinha)
        return;
    // A pick with nothing found is a Cancel: clearing has its own menu entries, and an
    // empty pick must not wipe the row and its sub-accounts.
    aplicaEscolha(g, lista.codigoAtual());
}

void TFRelacionar2021::BitRelacionarClick()
{
    // Both steps are called, but each answers true at once when the screen is not of its type. At
    // most one does any work, and the idle one does not hold back the success message.
    const bool receita = RelacionaReceitaAutomatico();
    const bool despesa = RelacionaDespesaAutomatico();
    // A part that could not run (its list is missing) has already said so.
    if (receita && despesa)
        Mensagem(m_ctx.interacao(), TRelacionamentoAutomatico2021::mensagemSucesso(), mtInformation);
}

bool TFRelacionar2021::RelacionaReceitaAutomatico()
{
    // True here means there was nothing to do, not that a run took place.
    if (tipo() != TipoRelacao::Receita)
        return true;
    carregaLista(false);
    TRelacionamentoAutomatico2021::Parametros p;
    p.exercicio = m_exercicio;
    const Tdm *principal = m_ctx.dmOuNulo();
    // The state stays empty when either the main data module or its CadCli is absent, so neither
    // is dereferenced while null.
    p.estado = principal && principal->CadCli ? principal->CadCli->Estado() : QString();
    p.exercicioSeguinte = exercicioSeguinte();
    const bool ok = TRelacionamentoAutomatico2021::RelacionaReceitaAutomatico(m_ctx.interacao(), *dataSetAtivo(),
                                                                              cdsXML(), p, &aguarde());
    // The grids are refreshed whether or not the run succeeded, and the result is handed on only
    // afterwards.
    atualizaGrades();
    return ok;
}

bool TFRelacionar2021::RelacionaDespesaAutomatico()
{
    if (tipo() != TipoRelacao::Despesa)
        return true;
    carregaLista(false);
    const bool seguinte = exercicioSeguinte();
    // The callback below holds this counter by reference, so it must outlive the run; termina then
    // closes it on success and failure alike.
    TContadorRotulo contador(lblContadorDespesa);
    const bool ok = TRelacionamentoAutomatico2021::RelacionaDespesaAutomatico(
        m_ctx.interacao(), *dataSetAtivo(), cdsXML(), seguinte, [&contador](const QString &texto) { contador(texto); },
        &aguarde());
    contador.termina();
    // Only a successful run on the current exercise switches the list to CODIGO order. A failed
    // run, or one on the next exercise's tab, leaves the order as it was.
    if (ok && !seguinte)
        m_indiceCodigo = true;
    atualizaGrades();
    return ok;
}
