/*
 * Lets the user pick one entity group from a grid and leaves the choice as the dataset's current
 * row. The constructor builds the widgets and decides whether the insert button shows, but loads
 * nothing; showing the form picks the SQL and opens the dataset, which feeds the grid through its
 * model. Exempt users and a form tagged 99 get the full list, the others a query built from their
 * permitted groups.
 */
#include "components/FLocalizaEmpGrupo.h"

#include "components/CoresGrade.h"
#include "components/GradeConsulta.h"
#include "components/DataSetModel.h"
#include "components/ServicosPesquisa.h"
#include "data/ConsultasPesquisa.h"
#include "data/Contexto.h"
#include "data/Funcoes.h"
#include "session/PermissaoEntidades.h"
#include "platform/dataset/Record.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

TFLocalizaEmpGrupo::TFLocalizaEmpGrupo(const TContexto &ctx, platform::db::Connection &conexao,
                                       const components::ServicosPesquisa &servicos, QWidget *parent)
    : TForm(QStringLiteral("TFLocalizaEmpGrupo"), parent)
    , m_ctx(ctx)
    , m_conexao(conexao)
{
    setObjectName(QStringLiteral("FLocalizaEmpGrupo"));
    setWindowTitle(QStringLiteral("Entidades Contábeis Grupo"));
    cdsLocGrupo.setObjectName(QStringLiteral("cdsLocGrupo"));
    cdsLocGrupo.setConnection(&conexao);
    // Only a starting text: FormShow replaces it in both branches before it opens the dataset.
    cdsLocGrupo.setCommandText(data::sqlGruposEntidade());

    lblTitulo = new QLabel(QStringLiteral("   PESQUISA GRUPO DE ENTIDADES CONTÁBEIS"), this);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // Whichever SQL FormShow picks has to return GRUPO and DESCRICAO, since the grid shows both.
    m_modelo = components::montaGradeConsulta(DBGrid1, &cdsLocGrupo,
                                              {{QStringLiteral("GRUPO"), {}}, {QStringLiteral("DESCRICAO"), {}}}, this);
    connect(DBGrid1, &QTableView::doubleClicked, this, &QDialog::accept);

    BtnConfirmar = new QPushButton(QStringLiteral("&Confirmar"), this);
    BtnConfirmar->setObjectName(QStringLiteral("BtnConfirmar"));
    BtnCancelar = new QPushButton(QStringLiteral("Cancela&r"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    BtnIncluir = new QPushButton(QStringLiteral("&Novo"), this);
    BtnIncluir->setObjectName(QStringLiteral("BtnIncluir"));
    // A QDialog can press an auto-default button on Enter; this keeps Enter from triggering one of
    // the three.
    for (QPushButton *b : {BtnConfirmar, BtnCancelar, BtnIncluir})
        b->setAutoDefault(false);
    connect(BtnConfirmar, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnIncluir, &QPushButton::clicked, this,
            [this] { components::executaProtegido(m_ctx, this, [this] { BtnIncluirClick(); }); });

    auto *botoes = new QHBoxLayout;
    botoes->addWidget(BtnIncluir);
    botoes->addStretch();
    botoes->addWidget(BtnConfirmar);
    botoes->addWidget(BtnCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblTitulo);
    layout->addWidget(DBGrid1);
    layout->addLayout(botoes);
    resize(480, 360);

    // "&Novo" follows the user's insert right on the groups of the accounting module.
    if (servicos.moduloAtual() == QLatin1String("COMPRAS")) {
        // Leaves the constructor without asking for the right, so code added below this block
        // would not run for COMPRAS.
        BtnIncluir->setVisible(false);
        return;
    }
    // Three outcomes: true shows the button, false hides it, and no value leaves it as created.
    if (const std::optional<bool> inclui = TPermissaoEntidades::podeIncluirGrupo(ctx, conexao))
        BtnIncluir->setVisible(*inclui);
}

TFLocalizaEmpGrupo::~TFLocalizaEmpGrupo() { cdsLocGrupo.close(); }

void TFLocalizaEmpGrupo::FormShow()
{
    setWindowTitle(VersaoExe());
    // The form can be shown again with the dataset still open, so it is closed before the command
    // changes.
    cdsLocGrupo.close();
    if (TPermissaoEntidades::Isento(m_ctx) || Tag() == 99) {
        cdsLocGrupo.setCommandText(data::sqlTodosGruposEntidade());
    } else {
        // The values travel as parameters beside the SQL, so the loop must set them before
        // abreGrupos opens the dataset.
        const data::ConsultaPesquisa c
            = data::consultaGruposEntidade(TPermissaoEntidades::grupoEntPermitidas(m_ctx, m_conexao));
        cdsLocGrupo.setCommandText(c.sql);
        for (auto it = c.parametros.begin(); it != c.parametros.end(); ++it)
            cdsLocGrupo.setParam(it.key(), it.value());
    }
    abreGrupos();
}

void TFLocalizaEmpGrupo::abreGrupos()
{
    components::executaProtegido(m_ctx, this, [this] { cdsLocGrupo.open(); });
}

void TFLocalizaEmpGrupo::BtnIncluirClick()
{
    cdsLocGrupo.close();
    cdsLocGrupo.open();
    accept();
}
