/*
 * Paints title rows apart from the rows an account can be related to, and decides what closes the
 * picker. ehTitulo is the one test behind both: the appearance function colours by it and a
 * double-click refuses by it. PinturaLista then reads the title colour back from the model, so the
 * painted colour is also the signal for bold text.
 */
#include "relationscreens/FLista.h"

#include "components/CoresGrade.h"
#include "components/DataSetModel.h"
#include "platform/ui/Interaction.h"
#include "platform/dataset/Record.h"

#include <QStyledItemDelegate>
#include <QTableView>

namespace {

constexpr int kCorImpar = 0xC5DADA;
constexpr int kCorPar = 0xF7F9F9;
constexpr int kCorTitulo = 0xB5B56A;
constexpr int kCorSelecionada = 0x6CB6FF;

// The selected or focused row in the selection colour, black, and bold on a title row.
class PinturaLista : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *opcao, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(opcao, index);
        if (!(opcao->state & (QStyle::State_Selected | QStyle::State_HasFocus)))
            return;
        // The colour goes into the option itself and the two state flags are dropped below, so the
        // style does not draw its own highlight over it.
        opcao->backgroundBrush = components::corTColor(kCorSelecionada);
        opcao->palette.setColor(QPalette::Text, Qt::black);
        // Title rows are the ones painted in the title colour.
        const bool titulo = index.data(Qt::BackgroundRole).value<QColor>() == components::corTColor(kCorTitulo);
        opcao->font.setBold(titulo);
        opcao->state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    }
};

} // namespace

TFLista::TFLista(const TContexto &ctx, QWidget *parent)
    : TFListaCodigos(ctx, QStringLiteral("TFLista"), LayoutListaMerax::Ate2020, parent)
{
    setObjectName(QStringLiteral("FLista"));
    // Stripes count from one: linha 0 gives (0 + 1) % 2 == 1 and takes kCorImpar. In a list
    // without a CHAVE field f is negative, and its rows are then painted as titles.
    m_modelo->setAparencia([this](const platform::Record &r, int linha, int papel) -> QVariant {
        const int f = m_lista.dados().fieldIndex(QStringLiteral("CHAVE"));
        const bool titulo = f < 0 || ehTitulo(r.value(f).toString());
        if (papel == Qt::BackgroundRole)
            return components::corTColor(titulo ? kCorTitulo : (linha + 1) % 2 == 1 ? kCorImpar : kCorPar);
        if (papel == Qt::ForegroundRole)
            return QColor(Qt::black);
        return {};
    });
    DBGrid1->setItemDelegate(new PinturaLista(DBGrid1));
}

TFLista::~TFLista() = default;

bool TFLista::ehTitulo(const QString &chave)
{
    const QString c = chave.trimmed();
    return c.isEmpty() || c == QLatin1String("N");
}

QString TFLista::mensagemTitulo() { return QStringLiteral("A Conta Relacionada Não Pode Ser Título!"); }

void TFLista::btnOKClick() { accept(); }

void TFLista::DBGrid1KeyPress() { accept(); }

void TFLista::DBGrid1DblClick()
{
    // A list not loaded or with no row showing gets the same refusal, so a double-click there
    // leaves the dialog open.
    if (!cdsDados().isActive() || cdsDados().isEmpty() || ehTitulo(chaveAtual())) {
        m_ui.message(platform::ui::MessageRequest{QStringLiteral("Atenção"), mensagemTitulo(),
                                                  platform::ui::MessageKind::Information, platform::ui::kOk});
        return;
    }
    accept();
}
