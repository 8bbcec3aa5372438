#pragma once
// The chooser of the default layout to print with, when a report's set holds several: a
// list of their names and creation moments; closing is refused until one is selected.
#include <QDateTime>
#include <QDialog>

#include "platform/ui/HeadlessInteraction.h"

class QLabel;
class QPushButton;
class QTreeWidget;
namespace platform::ui {
class Interaction;
}

class TFRelatorioImp : public QDialog
{
    Q_OBJECT
public:
    // ui: where the refusal to close without a choice is shown (without one, a headless
    // interaction of its own: no box).
    explicit TFRelatorioImp(QWidget *parent = nullptr, platform::ui::Interaction *ui = nullptr);

    void adicionaLinha(const QString &nome, const QDateTime &modificado);
    // The caption of the selected line; empty when none is.
    QString nomeSelecionado() const;

    QLabel *PnTitulo = nullptr;
    QTreeWidget *lvRelatorios = nullptr;
    QPushButton *BtnOk = nullptr;

    void done(int resultado) override;

protected:
    void closeEvent(QCloseEvent *evento) override;

private:
    bool podeFechar();

    platform::ui::HeadlessInteraction m_semInteracao;
    platform::ui::Interaction *m_ui = nullptr;
};
