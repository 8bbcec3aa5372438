/*
 * Builds and runs the screen where linked-resource groups are ticked. FormShow fills the list from
 * the database and keeps the ticked codes in m_mostrados, the baseline that reject compares with
 * the list to decide whether to ask before closing. btnOkClick and Button1Click write the choice
 * and then move that baseline, so a successful write leaves nothing pending. Database work goes
 * through executaProtegido, and the handlers change their state only after the write inside it has
 * returned.
 */
#include "relationscreens/FrmVinculo.h"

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

TFrmVinculo::TFrmVinculo(TContexto &ctx, QWidget *parent)
    : TForm(QStringLiteral("TFrmVinculo"), parent)
    , m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmVinculo"));
    setWindowTitle(QStringLiteral("DESPESAS CUSTEADAS C/ RECURSO VINCULADO/"));
    // The system menu only: no minimise or maximise.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);

    auto *layout = new QVBoxLayout(this);
    telasparametros::criaTitulos(
        this, layout, QStringLiteral("DESPESAS CUSTEADAS C/ RECURSO VINCULADO."),
        QStringLiteral("Selecione os Grupos de Vinculos que deseja Utilizar para a geração do Arquivo:"), Label1,
        Label2);
    auto *listaLay = new QVBoxLayout;
    CheckVINCULO = telasparametros::criaLista(this, listaLay, QStringLiteral("GRUPO DE VINCULOS"),
                                              QStringLiteral("CheckVINCULO"));
    layout->addLayout(listaLay, 1);

    Button1 = new QPushButton(QStringLiteral("Apagar Itens Selecionados"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    // In a dialog an auto-default button becomes the default one while it has the focus, and Enter
    // would then clear the stored choice.
    Button1->setAutoDefault(false);
    auto *apagaLay = new QHBoxLayout;
    apagaLay->addStretch();
    apagaLay->addWidget(Button1);
    layout->addLayout(apagaLay);

    Label3 = telasparametros::criaNota(
        this, layout,
        QStringLiteral("Por padrão o sistema vai usar todos os VINCULOS que começarem  com 2 (dois)\n"
                       "mesmo se não escolher nenhum vinculo acima.\n\n"
                       "Se escolher algum o sistema ignora o critério citado acima e adota os "
                       "vinculos selecionados."));
    telasparametros::criaBotoes(this, layout, btnOk, BitBtn1);

    // The screen closes with OK only when the save went through; otherwise it stays open with its
    // ticks.
    connect(btnOk, &QPushButton::clicked, this, [this] {
        if (btnOkClick())
            accept();
    });
    // Cancela: leaves without saving the ticks.
    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        // Raised just for this call, so that reject skips the question about unsaved ticks, then
        // lowered so that a later close by another way asks again.
        m_cancela = true;
        reject();
        m_cancela = false;
    });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    resize(520, 470);
}

TFrmVinculo::~TFrmVinculo() = default;

void TFrmVinculo::FormShow()
{
    components::executaProtegido(m_ctx, this, [this] {
        telasparametros::preenche(CheckVINCULO, relations::leGruposVinculo(m_ctx.dm().Conexao));
        // Taken from the filled list rather than from the items read, so the baseline has the same
        // form and order as what podeFechar compares it with.
        m_mostrados = telasparametros::codigosMarcados(CheckVINCULO);
    });
}

bool TFrmVinculo::btnOkClick()
{
    // marcados hands over every item with its tick, not just the ticked ones.
    const QString valor = relations::compoeVinculos(telasparametros::marcados(CheckVINCULO));
    // Nothing ticked writes nothing (the stored choice holds until "Apagar Itens
    // Selecionados") and still ends as a save.
    bool gravou = valor.isEmpty();
    if (!gravou)
        components::executaProtegido(m_ctx, this, [this, &valor, &gravou] {
            relations::gravaVinculo(m_ctx.dm().Conexao, valor);
            // Reached only when the write did not throw, so a refused one leaves gravou false and
            // the baseline as it was.
            gravou = true;
        });
    if (!gravou)
        return false;
    Mensagem(m_ctx.interacao(), QStringLiteral("Parâmetros Salvos Com Sucesso!"), mtInformation);
    m_mostrados = telasparametros::codigosMarcados(CheckVINCULO);
    return true;
}

void TFrmVinculo::Button1Click()
{
    components::executaProtegido(m_ctx, this, [this] {
        // The write comes first: if it throws, neither the ticks nor the baseline have been
        // touched.
        relations::gravaVinculo(m_ctx.dm().Conexao, QString());
        telasparametros::desmarcaTodos(CheckVINCULO);
        m_mostrados.clear();
    });
}

void TFrmVinculo::reject()
{
    // Answering yes runs the same save as the button, message included, but the screen still
    // closes through reject, not accept.
    if (!m_cancela && !telasparametros::podeFechar(m_ctx, CheckVINCULO, m_mostrados, [this] { return btnOkClick(); }))
        return;
    TForm::reject();
}
