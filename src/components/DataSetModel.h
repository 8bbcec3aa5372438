#pragma once
// Read-only table model over a platform::DataSet, for the data-aware grids: one column
// per chosen field (or every field), rows in the dataset's current order and filter.
// The row count is kept between the dataset's change signals, so views never see it
// move behind their back.
#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

class QTableView;

namespace platform {
class DataSet;
class Record;
} // namespace platform

class TDataSetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    struct Coluna
    {
        QString campo;
        QString titulo; // the field name when empty
    };
    // Colours and fonts of a row: answers for Qt::BackgroundRole, ForegroundRole and
    // FontRole (an invalid QVariant keeps the view's own).
    using Aparencia = std::function<QVariant(const platform::Record &registro, int linha, int papel)>;

    explicit TDataSetModel(platform::DataSet *dataSet, QObject *parent = nullptr);

    platform::DataSet *dataSet() const { return m_dataSet; }
    void setColunas(const QList<Coluna> &colunas);
    QString campo(int coluna) const;
    void setAparencia(Aparencia aparencia);

    // Keeps the grid's current row and the dataset's cursor together.
    void ligaGrade(QTableView *grade);
    // The column of a field is never narrower than this in the linked grid.
    void setLarguraMinima(const QString &campo, int pixels);
    // Every column of the linked grid is at least as wide as its longest value, in the bold
    // the selected row is drawn in, as the rows are read and as a value changes.
    void setLarguraPeloConteudo(bool ligado);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // A field value as the grids show it (dates dd/mm/yyyy, decimals with a comma).
    static QString textoExibido(const QVariant &valor);

private:
    void recarrega();
    void valoresMudaram();
    void mostraCursor();
    void ajustaLarguras();
    // The width the column needs to show its longest value whole: every row, or only the
    // dataset's current one (a value that changed).
    int larguraDoConteudo(int coluna, bool soAtual) const;
    QList<Coluna> colunasEfetivas() const;

    QPointer<platform::DataSet> m_dataSet;
    QList<Coluna> m_colunasPedidas;
    QList<Coluna> m_colunas;
    QList<int> m_indices; // field index of each column
    int m_linhas = 0;
    Aparencia m_aparencia;
    QPointer<QTableView> m_grade;
    QHash<QString, int> m_larguraMinima; // by upper-case field name
    bool m_movendo = false;
    bool m_peloConteudo = false;
};
