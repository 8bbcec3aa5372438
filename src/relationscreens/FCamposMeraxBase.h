#pragma once
// What the three field pickers share: the caller's fields, the whole catalogue in
// cdsCampos narrowed by a client-side filter, the header and bottom panels, and the
// grid painting. The choice is the MERAX_ID of cdsCampos' current row after OK. The
// pickers read the catalogue on the connection their caller gives (the current exercise).
#include "data/ClientDataSet.h"
#include "forms/Form.h"
#include "platform/dataset/DataSet.h"

#include <QString>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QTableView;
class QVBoxLayout;
class TDataSetModel;
class TContexto;
class TFDConnection;
namespace platform::ui {
class Interaction;
}

class TFCamposMeraxBase : public TForm
{
    Q_OBJECT
public:
    ~TFCamposMeraxBase() override;

    // Set by the caller before showing.
    QString subFuncao; // the ficha's subfunction, three digits
    QString TIPO; // the ficha's TIPO_ZOLV: "CR", "PE", "EF" or other
    QString FONTE_STN; // the ficha's STN source
    QString Filter; // the filter text last built
    QString creche_preescola;

    TClientDataSet cdsCampos;

    QLabel *pNome = nullptr;
    QPushButton *btnHelp = nullptr;
    QTableView *DBGrid1 = nullptr;
    QLabel *lblStatus = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btncancelar = nullptr;

    // The chosen field: MERAX_ID of the current row, 0 when none is current.
    int MERAX_ID() const;

    // The grids' painting: odd and even stripes, black text.
    static QColor corLinha(int linha);

    // OK (or a double click) on a field without a sheet is refused with a box, the dialog
    // left open: the ficha's expense would have no line in the return file.
    void accept() override;

protected:
    // ctx: the caller's context; its boxes and questions go through the context's
    // interaction, the errors of its handlers to the context's exception handler.
    TFCamposMeraxBase(const TContexto &ctx, const QString &className, TFDConnection &conexao, QWidget *parent);

    const TContexto &m_ctx;
    platform::ui::Interaction &m_ui; // m_ctx.interacao()
    TFDConnection &m_conexao; // where the catalogue is read

    // Reads the whole catalogue once; the filter narrows it afterwards.
    void abreCampos();
    // Applies the filter (its text kept in Filter) and, when asked, orders by
    // DESCRICAO;SUBFUNCAO.
    void aplicaFiltro(const QString &texto, platform::DataSet::Filter filtro, bool ordena);
    // A read-only grid over a dataset, painted as the pickers paint.
    TDataSetModel *montaGrade(QTableView *grade, platform::DataSet *dados,
                              const QList<QPair<QString, QString>> &colunas);
    // The three text fields of a row compared as the client filter compares them.
    static QString texto(const platform::Record &r, const char *campo);

    QVBoxLayout *corpo = nullptr; // where each picker puts its grids
    QHBoxLayout *rodape = nullptr; // bottom panel: lblStatus ... buttons
    TDataSetModel *modeloCampos = nullptr;
};
