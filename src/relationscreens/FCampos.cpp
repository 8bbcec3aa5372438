/*
 * Narrows the field catalogue to one group chosen by clicking a label. A click goes from the event
 * filter to clicaGrupo and on to Filtra, which picks a filter from subFuncao and TIPO, asks one or
 * two questions where these do not settle it, and hands the result to the base's aplicaFiltro. The
 * helpers leave their result in m_filtroTexto and m_filtro rather than returning it, so Filtra
 * clears both before it starts. A cancelled question only sets m_cancelado, and the grid then
 * keeps the rows and columns it had.
 */
#include "relationscreens/FCampos.h"

#include "relationscreens/FrmHelp.h"

#include "components/CoresGrade.h"
#include "components/DataSetModel.h"
#include "platform/dataset/Record.h"
#include "relations/ConsultasCamposMerax.h"
#include "platform/ui/Interaction.h"

#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {
// For these subfunctions Filtra lets TIPO choose the MERAX subfunction: with "122", "EF" goes
// straight to 361, "PE" or "CR" asks only day-care or pre-school, and another value asks the full
// question.
const QStringList kGerais = {u"121"_s, u"122"_s, u"123"_s, u"125"_s, u"126"_s, u"128"_s, u"131"_s,
                             u"306"_s, u"331"_s, u"841"_s, u"842"_s, u"843"_s, u"844"_s, u"846"_s};
} // namespace

TFCampos::TFCampos(const TContexto &ctx, TFDConnection &conexao, QWidget *parent)
    : TFCamposMeraxBase(ctx, QStringLiteral("TFCampos"), conexao, parent)
{
    setObjectName(QStringLiteral("FCampos"));
    connect(btnHelp, &QPushButton::clicked, this, [this] {
        TfrmHelp ajuda(this);
        m_ui.showModal(ajuda);
    });

    auto *painel = new QWidget(this);
    painel->setObjectName(QStringLiteral("Panel2"));
    painel->setStyleSheet(QStringLiteral("#Panel2 { background: #408080; } QLabel { color: white; padding: 4px; }"));
    auto *lista = new QVBoxLayout(painel);
    const struct
    {
        const char *nome;
        const char *grupo;
        const char *texto;
    } rotulos[] = {
        {"Label4", "1", "1 - Despesas Próprias Custeadas com impostos e Transferências"},
        {"Label2", "2", "2 - Depesas com FUNDEB"},
        {"Label3", "3", "3 - PNAE"},
        {"Label1", "4", "4 - PNATE"},
        {"Label5", "5", "5 - PDDE"},
        {"Label6", "6", "6 - Transferências de Convênios - Educação"},
        {"Label7", "7", "7 - Outras Transferências de Recursos do FNDE"},
        {"Label8", "8", "8 - Outros Recursos Destinados á Educação"},
        {"Label9", "9", "9 -  Vinculadas a Contribuição Social do Salário - Educação"},
        {"Label10", "10", "10 - Ação judicial FUNDEF - Precatórios"},
    };
    // The group number travels with each label as the "grupo" property, which clicaGrupo reads
    // back, so a new entry in the table needs no further code here. Captions hold accented letters
    // and are decoded as UTF-8; names and numbers are plain ASCII.
    for (const auto &r : rotulos) {
        auto *l = new QLabel(QString::fromUtf8(r.texto), painel);
        l->setObjectName(QString::fromLatin1(r.nome));
        l->setProperty("grupo", QString::fromLatin1(r.grupo));
        l->setWordWrap(true);
        l->setCursor(Qt::PointingHandCursor);
        l->installEventFilter(this);
        lista->addWidget(l);
        grupos << l;
    }
    lista->addStretch();

    // The grid starts without columns because mostraColunas supplies them; it writes through
    // modeloCampos, so the model has to exist first.
    modeloCampos = montaGrade(DBGrid1, &cdsCampos, {});
    mostraColunas(false, false, true);
    auto *linha = new QHBoxLayout;
    linha->addWidget(painel, 1);
    linha->addWidget(DBGrid1, 2);
    corpo->addLayout(linha);
}

// QLabel has no clicked signal, so the release of a mouse button stands for the click. Only labels
// listed in grupos are handled and their event consumed; the rest goes to the base class.
bool TFCampos::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease)
        if (auto *l = qobject_cast<QLabel *>(watched); l && grupos.contains(l)) {
            clicaGrupo(l);
            return true;
        }
    return TFCamposMeraxBase::eventFilter(watched, event);
}

// The caption is written after Filtra returns, so an exception thrown there leaves the previous
// status text.
void TFCampos::clicaGrupo(QLabel *rotulo)
{
    components::executaProtegido(m_ctx, this, [this, rotulo] {
        Filtra(rotulo->property("grupo").toString());
        lblStatus->setText(rotulo->text());
    });
}

// Replaces the whole column set on each call, with DESCRICAO first; an empty tituloCreche falls
// back to the general title.
void TFCampos::mostraColunas(bool subfuncao, bool creche, bool excetoFundeb, const QString &tituloCreche)
{
    QList<TDataSetModel::Coluna> colunas{{QStringLiteral("DESCRICAO"), QStringLiteral("DESCRICAO")}};
    if (excetoFundeb)
        colunas << TDataSetModel::Coluna{QStringLiteral("EXCETO_FUNDEB"), QStringLiteral("EXCETO FUNDEB")};
    if (subfuncao)
        colunas << TDataSetModel::Coluna{QStringLiteral("SUBFUNCAO"), QStringLiteral("SUBFUNCAO MERAX")};
    if (creche)
        colunas << TDataSetModel::Coluna{QStringLiteral("CRECHE_PREESCOLA"),
                                         tituloCreche.isEmpty() ? QStringLiteral("CRECHE(C) ou PRE-ESCOLA(P)")
                                                                : tituloCreche};
    modeloCampos->setColunas(colunas);
}

void TFCampos::filtroSubfuncao(const QString &grupo, const QString &subfuncao, const QString &creche)
{
    relations::FiltroCatalogo f = relations::filtroSubfuncaoCatalogo(grupo, subfuncao, creche);
    m_filtroTexto = std::move(f.texto);
    m_filtro = std::move(f.aceita);
}

// Button i closes the box with i + 1, so the first of six gives 1 and the last 6. This keeps 0,
// QDialog's own result for a rejected dialog, apart from the buttons.
int TFCampos::pergunta(QWidget *dono, const QString &texto, const QStringList &botoes)
{
    QDialog caixa(dono);
    caixa.setObjectName(QStringLiteral("PerguntaSubfuncao"));
    caixa.setWindowTitle(QStringLiteral("Confirmação"));
    auto *layout = new QVBoxLayout(&caixa);
    layout->addWidget(new QLabel(texto, &caixa));
    auto *linha = new QHBoxLayout;
    for (int i = 0; i < botoes.size(); ++i) {
        auto *b = new QPushButton(botoes.at(i), &caixa);
        // Without this, Enter could press one of the answers by itself.
        b->setAutoDefault(false);
        QObject::connect(b, &QPushButton::clicked, &caixa, [&caixa, i] { caixa.done(i + 1); });
        linha->addWidget(b);
    }
    layout->addLayout(linha);
    return m_ui.showModal(caixa);
}

// numero selects the case: 3 takes 361 without asking, 1 asks for the subfunction, and any other
// value asks for day-care or pre-school. Filter and columns change only once an answer is known.
void TFCampos::mensagem(const QString &grupo, int numero)
{
    if (numero == 3) {
        filtroSubfuncao(grupo, QStringLiteral("361"));
        mostraColunas(true, false, true);
        return;
    }
    if (numero == 1) {
        const int r
            = pergunta(this, tituloPergunta1(), {u"361"_s, u"362"_s, u"363"_s, u"364"_s, u"365"_s, u"Cancelar"_s});
        // The first four buttons follow the codes in order, so answer 2 gives 360 + 2 = 362;
        // reordering the buttons would break this. Answer 5 is 365, which still needs the second
        // question, and any other result counts as a cancel.
        if (r >= 1 && r <= 4) {
            filtroSubfuncao(grupo, QString::number(360 + r));
            mostraColunas(true, false, true);
        } else if (r == 5) {
            mensagem(grupo, 2);
        } else {
            m_cancelado = true;
        }
        return;
    }
    const int r = pergunta(this, tituloPergunta2(),
                           {QStringLiteral("Creche"), QStringLiteral("Pré-Escola"), QStringLiteral("Cancelar")});
    if (r == 1 || r == 2) {
        filtroSubfuncao(grupo, QStringLiteral("365"), r == 1 ? QStringLiteral("C") : QStringLiteral("P"));
        mostraColunas(true, false, true);
    } else {
        m_cancelado = true;
    }
}

// The tests run from the specific subfunctions to the general case, and each branch only prepares
// m_filtro and the columns. The catalogue is touched once, at the end.
void TFCampos::Filtra(const QString &grupo)
{
    m_cancelado = false;
    m_filtroTexto.clear();
    m_filtro = nullptr;
    // Subfunctions 366 and 367 are matched by description within the group instead of by
    // subfunction code.
    auto descricao = [this, grupo](const QString &nome) {
        relations::FiltroCatalogo f = relations::filtroDescricaoCatalogo(grupo, nome);
        m_filtroTexto = std::move(f.texto);
        m_filtro = std::move(f.aceita);
    };
    if (subFuncao == QLatin1String("366")) {
        descricao(QStringLiteral("Educação de Jovens e Adultos"));
        mostraColunas(true, false, true);
    } else if (subFuncao == QLatin1String("367")) {
        descricao(QStringLiteral("Educação Especial"));
        mostraColunas(true, true, false);
    } else if (subFuncao == QLatin1String("368")) {
        mensagem(grupo, 1);
    } else if (kGerais.contains(subFuncao)) {
        if (TIPO == QLatin1String("EF"))
            mensagem(grupo, 3);
        else if (TIPO == QLatin1String("PE") || TIPO == QLatin1String("CR"))
            mensagem(grupo, 2);
        else
            mensagem(grupo, 1);
    } else if (subFuncao == QLatin1String("365")) {
        if (TIPO == QLatin1String("CR")) {
            filtroSubfuncao(grupo, subFuncao, QStringLiteral("C"));
            mostraColunas(false, true, true, QStringLiteral("CRECHE"));
        } else if (TIPO == QLatin1String("PE")) {
            filtroSubfuncao(grupo, subFuncao, QStringLiteral("P"));
            mostraColunas(false, true, true, QStringLiteral("PRE-ESCOLA"));
        } else {
            mostraColunas(false, true, true);
        }
    } else {
        // The columns stay as they were last set, which after construction means DESCRICAO and
        // EXCETO_FUNDEB.
        filtroSubfuncao(grupo, subFuncao);
    }
    // Leaving before aplicaFiltro matters: the filter was cleared above, and applying a null one
    // would remove the narrowing already on screen.
    if (m_cancelado)
        return;
    aplicaFiltro(m_filtroTexto, m_filtro, false);
}
