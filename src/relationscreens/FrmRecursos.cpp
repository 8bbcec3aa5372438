/*
 * Lets the user tick the entity's own resources and saves the ticks through the main data module's
 * connection. Showing the form loads the list and notes which codes are ticked; closing compares
 * against that note to decide whether to ask about changes. A successful save renews the note and
 * closes the form, while the cancel button leaves without the question.
 */
#include "relationscreens/FrmRecursos.h"

#include "components/CoresGrade.h"
#include "data/Contexto.h"
#include "data/Dm.h"
#include "data/Mensagem.h"
#include "relations/ParametrosRecursos.h"
#include "relationscreens/ListaParametros.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TfrmRecursos::TfrmRecursos(TContexto &ctx, QWidget *parent)
    : TForm(QStringLiteral("TfrmRecursos"), parent)
    , m_ctx(ctx)
{
    setObjectName(QStringLiteral("frmRecursos"));
    setWindowTitle(QString());

    auto *layout = new QVBoxLayout(this);
    telasparametros::criaTitulos(
        this, layout, QStringLiteral("DESPESAS PRÓPRIAS CUSTEADAS COM IMPOSTOS E TRANSFÊRENCIAS."),
        QStringLiteral("Selecione os Recursos Próprios que deseja Utilizar para a geração do Arquivo:"), Label1,
        Label2);
    auto *listaLay = new QVBoxLayout;
    CheckRecurso = telasparametros::criaLista(this, listaLay, QStringLiteral("RECURSOS PRÓPRIOS"),
                                              QStringLiteral("CheckRecurso"));
    layout->addLayout(listaLay, 1);

    Label3 = telasparametros::criaNota(
        this, layout,
        QStringLiteral("OBS : É de suma importância para a geração dos valores corretos, que sejam "
                       "indicados os \nrecursos próprios da entidade."));
    telasparametros::criaBotoes(this, layout, btnOk, BitBtn1);

    connect(btnOk, &QPushButton::clicked, this, [this] {
        // A failed save returns false and keeps the form open with the ticks as the user left
        // them.
        if (btnOkClick())
            accept();
    });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    resize(560, 470);
}

TfrmRecursos::~TfrmRecursos() = default;

void TfrmRecursos::FormShow()
{
    components::executaProtegido(m_ctx, this, [this] {
        telasparametros::preenche(CheckRecurso, relations::leRecursosProprios(m_ctx.dm().Conexao));
        // Taken from the filled list, so it must follow preenche; it is the baseline that reject
        // compares the ticks with.
        m_mostrados = telasparametros::codigosMarcados(CheckRecurso);
    });
}

bool TfrmRecursos::btnOkClick()
{
    bool gravou = false;
    components::executaProtegido(m_ctx, this, [this, &gravou] {
        relations::gravaRecursosProprios(m_ctx.dm().Conexao, telasparametros::marcados(CheckRecurso));
        // Reached only once the write has returned, so an exception on the way leaves gravou false
        // and the success message is skipped.
        gravou = true;
    });
    if (!gravou)
        return false;
    Mensagem(m_ctx.interacao(), QStringLiteral("Salvo Com Sucesso!"), mtInformation);
    // The saved ticks become the new baseline, so a later close does not count them as unsaved
    // changes.
    m_mostrados = telasparametros::codigosMarcados(CheckRecurso);
    return true;
}

void TfrmRecursos::BitBtn1Click()
{
    // Cancela: leaves without saving the ticks.
    m_cancela = true;
    reject();
    // The flag covers just this one call. Left set, it would make later closings of the same form
    // skip the question too.
    m_cancela = false;
}

void TfrmRecursos::reject()
{
    // podeFechar receives btnOkClick as a callback, so a save made from the question runs the same
    // steps as the OK button. When it returns false the form stays open.
    if (!m_cancela && !telasparametros::podeFechar(m_ctx, CheckRecurso, m_mostrados, [this] { return btnOkClick(); }))
        return;
    TForm::reject();
}
