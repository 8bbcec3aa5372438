/*
 * Shows a dataset in a grid and keeps the two in step. The dataset's signals drive it: new data or
 * a new state goes through recarrega, which rebuilds columns, field indices and row count inside a
 * model reset, while a changed value only repaints and widens. Once ligaGrade ties a grid in, its
 * selection moves the dataset's cursor and the cursor moves its selection, with m_movendo stopping
 * one from setting off the other. The model owns neither dataset nor grid: its guarded pointers
 * turn null when either is destroyed, hence the many tests.
 */
#include "components/DataSetModel.h"

#include <QHeaderView>

#include "platform/Decimal.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/Record.h"

#include <QDate>
#include <QDateTime>
#include <QFontMetrics>
#include <QStyle>
#include <QItemSelectionModel>
#include <QTableView>

#include <algorithm>

TDataSetModel::TDataSetModel(platform::DataSet *dataSet, QObject *parent)
    : QAbstractTableModel(parent)
    , m_dataSet(dataSet)
{
    if (dataSet) {
        connect(dataSet, &platform::DataSet::dataChanged, this, &TDataSetModel::recarrega);
        connect(dataSet, &platform::DataSet::stateChanged, this, &TDataSetModel::recarrega);
        connect(dataSet, &platform::DataSet::fieldChanged, this, &TDataSetModel::valoresMudaram);
        connect(dataSet, &platform::DataSet::afterScroll, this, &TDataSetModel::mostraCursor);
    }
    recarrega();
}

void TDataSetModel::setColunas(const QList<Coluna> &colunas)
{
    // The request is kept apart from m_colunas because each reload filters it anew: a field
    // missing now can appear after the dataset reopens.
    m_colunasPedidas = colunas;
    recarrega();
}

QString TDataSetModel::campo(int coluna) const
{
    return coluna >= 0 && coluna < m_colunas.size() ? m_colunas.at(coluna).campo : QString();
}

void TDataSetModel::setAparencia(Aparencia aparencia)
{
    m_aparencia = std::move(aparencia);
    // With no rows or columns the last index would be -1 and the range invalid, so nothing is
    // announced.
    if (m_linhas > 0 && !m_colunas.isEmpty())
        emit dataChanged(index(0, 0), index(m_linhas - 1, int(m_colunas.size()) - 1));
}

QList<TDataSetModel::Coluna> TDataSetModel::colunasEfetivas() const
{
    // An empty request means every field of the dataset; without a dataset there is nothing to
    // list.
    if (!m_colunasPedidas.isEmpty() || !m_dataSet)
        return m_colunasPedidas;
    QList<Coluna> todas;
    for (const QString &nome : m_dataSet->fieldNames())
        todas.append({nome, QString()});
    return todas;
}

void TDataSetModel::recarrega()
{
    beginResetModel();
    m_colunas.clear();
    m_indices.clear();
    m_linhas = 0;
    if (m_dataSet) {
        // A column whose field the dataset lacks is left out rather than shown empty.
        for (const Coluna &c : colunasEfetivas()) {
            const int i = m_dataSet->fieldIndex(c.campo);
            if (i < 0)
                continue;
            // Both lists grow together, so one position gives a column's title and its field index
            // alike.
            m_colunas.append(c);
            m_indices.append(i);
        }
        if (m_dataSet->isActive())
            m_linhas = m_dataSet->recordCount();
    }
    endResetModel();
    // Comes after the reset has ended, since a reset makes the view drop its current row.
    mostraCursor();
}

void TDataSetModel::valoresMudaram()
{
    if (m_linhas > 0 && !m_colunas.isEmpty())
        emit dataChanged(index(0, 0), index(m_linhas - 1, int(m_colunas.size()) - 1));
    // A value changes in the current row: that row alone is measured.
    if (m_peloConteudo && m_grade) {
        QHeaderView *h = m_grade->horizontalHeader();
        // Columns only grow here; a shorter value leaves the width alone.
        for (int c = 0; c < h->count(); ++c)
            if (const int largura = larguraDoConteudo(c, true); h->sectionSize(c) < largura)
                h->resizeSection(c, largura);
    }
}

int TDataSetModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_linhas; }

int TDataSetModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_colunas.size()); }

QString TDataSetModel::textoExibido(const QVariant &valor)
{
    // Tested before the types: a null Boolean would otherwise read as False.
    if (valor.isNull())
        return QString();
    // The type id of Decimal is given at run time, so it cannot be a case of the switch below.
    if (valor.metaType() == QMetaType::fromType<platform::Decimal>())
        return valor.value<platform::Decimal>().toString(QLatin1Char(','));
    switch (valor.typeId()) {
    case QMetaType::QDate: return valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: return valor.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    case QMetaType::Bool: return valor.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default: return valor.toString();
    }
}

QVariant TDataSetModel::data(const QModelIndex &index, int role) const
{
    // The row is checked against the live record count too, as the dataset may have shrunk before
    // its signal updated m_linhas.
    if (!index.isValid() || !m_dataSet || !m_dataSet->isActive() || index.row() >= m_linhas
        || index.row() >= m_dataSet->recordCount() || index.column() >= m_colunas.size())
        return {};
    const platform::Record registro = m_dataSet->recordAt(index.row());
    switch (role) {
    case Qt::DisplayRole: return textoExibido(registro.value(m_indices.at(index.column())));
    case Qt::EditRole: return registro.value(m_indices.at(index.column()));
    case Qt::BackgroundRole:
    case Qt::ForegroundRole:
    case Qt::FontRole: return m_aparencia ? m_aparencia(registro, index.row(), role) : QVariant();
    default: return {};
    }
}

QVariant TDataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    // Rows are numbered from 1, the same number the dataset's cursor uses.
    if (orientation == Qt::Vertical)
        return section + 1;
    if (section < 0 || section >= m_colunas.size())
        return {};
    const Coluna &c = m_colunas.at(section);
    return c.titulo.isEmpty() ? c.campo : c.titulo;
}

Qt::ItemFlags TDataSetModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
}

void TDataSetModel::ligaGrade(QTableView *grade)
{
    m_grade = grade;
    grade->setModel(this);
    // Every title reads whole: a column is never narrower than its title (nor than the width
    // asked for its field), also after the dataset reopens.
    ajustaLarguras();
    // Connected after setModel: slots run in the order of connection, so the header has taken in
    // the new columns before they are measured. The grid is the context, which ends the connection
    // with it.
    connect(this, &QAbstractItemModel::modelReset, grade, [this] { ajustaLarguras(); });
    connect(this, &QAbstractItemModel::headerDataChanged, grade, [this] { ajustaLarguras(); });
    // setModel gives the grid a new selection model, so this connection has to follow it.
    connect(grade->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &atual) {
        if (m_movendo || !atual.isValid() || !m_dataSet || !m_dataSet->isActive())
            return;
        // setRecNo makes the dataset signal a scroll; with the flag up, mostraCursor returns at
        // once instead of moving the selection again.
        m_movendo = true;
        m_dataSet->setRecNo(atual.row() + 1);
        m_movendo = false;
    });
    mostraCursor();
}

void TDataSetModel::setLarguraMinima(const QString &campo, int pixels)
{
    // The key is upper case because ajustaLarguras looks it up that way, which makes the field
    // name's case irrelevant. A smaller minimum set later does not narrow a column already
    // widened.
    m_larguraMinima.insert(campo.toUpper(), pixels);
    ajustaLarguras();
}

void TDataSetModel::setLarguraPeloConteudo(bool ligado)
{
    m_peloConteudo = ligado;
    ajustaLarguras();
}

void TDataSetModel::ajustaLarguras()
{
    if (!m_grade)
        return;
    QHeaderView *h = m_grade->horizontalHeader();
    for (int c = 0; c < h->count(); ++c) {
        // A field with no minimum yields 0, so the title decides. With a title of 60 pixels, a
        // minimum of 90 and contents of 75, the column gets 90.
        int largura = std::max(h->sectionSizeHint(c), m_larguraMinima.value(campo(c).toUpper()));
        if (m_peloConteudo)
            largura = std::max(largura, larguraDoConteudo(c, false));
        // A column already wider, such as one the user has dragged, is left alone.
        if (h->sectionSize(c) < largura)
            h->resizeSection(c, largura);
    }
}

int TDataSetModel::larguraDoConteudo(int coluna, bool soAtual) const
{
    if (!m_grade || !m_dataSet || !m_dataSet->isActive() || coluna < 0 || coluna >= m_indices.size())
        return 0;
    // The smaller count keeps recordAt within both the model's rows and the dataset's records.
    const int n = std::min(m_linhas, m_dataSet->recordCount());
    if (n <= 0)
        return 0;
    QFont negrito = m_grade->font();
    negrito.setBold(true);
    // A focus frame margin of 2 gives 2 * (2 + 1) + 2 = 8 pixels.
    const QFontMetrics fm(negrito);
    // The cell's text sits inside the focus frame's margins, plus a pixel on each side.
    const int margens = 2 * (m_grade->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_grade) + 1) + 2;
    const int campo = m_indices.at(coluna);
    // Each distinct text once. The sum of its characters' widths bounds a text's width from
    // above: the texts are measured from the widest bound down, until no bound left can
    // beat the widest text measured (a column of thousands of rows is measured in a few).
    QHash<QChar, int> caracteres;
    // Adds up single character widths, each measured once and then taken from the hash, which is
    // cheaper than measuring every whole text.
    const auto limite = [&](const QString &t) {
        int soma = 0;
        for (const QChar ch : t) {
            auto it = caracteres.find(ch);
            if (it == caracteres.end())
                it = caracteres.insert(ch, fm.horizontalAdvance(ch));
            soma += *it;
        }
        return soma;
    };
    QHash<QString, int> textos;
    const auto considera = [&](int linha) {
        const QString t = textoExibido(m_dataSet->recordAt(linha).value(campo));
        if (!t.isEmpty() && !textos.contains(t))
            textos.insert(t, limite(t));
    };
    if (soAtual) {
        // recNo() counts from 1; a cursor outside the rows asks for no width.
        const int atual = m_dataSet->recNo() - 1;
        if (atual < 0 || atual >= n)
            return 0;
        considera(atual);
    } else {
        for (int linha = 0; linha < n; ++linha)
            considera(linha);
    }
    QList<QPair<int, QString>> candidatos;
    candidatos.reserve(textos.size());
    for (auto it = textos.cbegin(); it != textos.cend(); ++it)
        candidatos.append({it.value(), it.key()});
    // The widest bound has to come first, or the early stop below could miss a wider text.
    std::sort(candidatos.begin(), candidatos.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    int maior = 0;
    for (const auto &[limiteTexto, texto] : candidatos) {
        // With bounds 100, 80 and 60, if the first text measures 85, then 80 + 2 <= 85 ends the
        // loop and the other two are never measured.
        if (limiteTexto + 2 <= maior)
            break;
        maior = std::max(maior, fm.horizontalAdvance(texto));
    }
    // When all the values are empty the result is 0 without margins, so the title or the minimum
    // sets the width.
    return maior > 0 ? maior + margens : 0;
}

void TDataSetModel::mostraCursor()
{
    // While the grid itself is moving the cursor, its selection is already on the right row.
    if (m_movendo || !m_grade || !m_grade->selectionModel() || !m_dataSet || !m_dataSet->isActive())
        return;
    const int linha = m_dataSet->recNo() - 1;
    if (linha < 0 || linha >= m_linhas || m_colunas.isEmpty())
        return;
    // Raised so that the currentRowChanged this causes does not write the position back to the
    // dataset.
    m_movendo = true;
    m_grade->selectionModel()->setCurrentIndex(index(linha, 0),
                                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_movendo = false;
}
