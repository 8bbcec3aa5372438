#pragma once
// Developer tool: MERAX's revenue and expense plans (';'-separated text) imported into a
// grid and exported as code-list documents of the layout from 2021. One tab per plan kind.
#include "forms/Form.h"
#include "relations/ConversorPlano.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTabWidget;
class QTableView;
class QToolButton;
class TContexto;

class TFrmConverteCSV : public TForm
{
    Q_OBJECT
public:
    explicit TFrmConverteCSV(TContexto &ctx, QWidget *parent = nullptr);

    QTabWidget *RzPageControl1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QToolButton *RzRapidFireButton1 = nullptr;
    QPushButton *BtnImportar = nullptr;
    QPushButton *Exportar = nullptr;
    QTableView *DbGXML = nullptr;
    QLineEdit *Edit2 = nullptr;
    QToolButton *RzRapidFireButton2 = nullptr;
    QPushButton *BtnImportarDesp = nullptr;
    QPushButton *BtnExportarDesp = nullptr;
    QTableView *RzDBGrid1 = nullptr;

    // The rows imported on each tab (CdsRec, CdsDesp).
    const QList<LinhaPlano> &CdsRec() const { return m_rec.linhas; }
    const QList<LinhaPlano> &CdsDesp() const { return m_desp.linhas; }

    void ImportaReceitaTXT();
    void ImportaDespesaTXT();
    void ExportarClick();
    void BtnExportarDespClick();
    void RzRapidFireButton1Click(QLineEdit *destino);

private:
    struct Aba
    {
        TipoPlano tipo;
        QList<LinhaPlano> linhas;
        bool importado = false;
        QStandardItemModel *modelo = nullptr;
        QTableView *grade = nullptr;
        bool comTipo = false;
    };
    void importa(Aba &aba, QLineEdit *edit);
    void exporta(Aba &aba);
    void preencheGrade(Aba &aba);

    TContexto &m_ctx;
    Aba m_rec{TipoPlano::Receita, {}, false, nullptr, nullptr, false};
    Aba m_desp{TipoPlano::Despesa, {}, false, nullptr, nullptr, true};
};
