#pragma once
// Field picker up to 2020: the user clicks one of ten group labels; the fields of the
// group are narrowed by the ficha's subfunction and teaching stage, asking which
// subfunction a general ficha stands for when that cannot be told.
#include "relationscreens/FCamposMeraxBase.h"

#include <QList>

class QDialog;

class TFCampos : public TFCamposMeraxBase
{
    Q_OBJECT
public:
    TFCampos(const TContexto &ctx, TFDConnection &conexao, QWidget *parent = nullptr);

    QList<QLabel *> grupos; // Label4 (group 1), Label2, Label3, Label1, Label5 .. Label10

    // A click on a group label: the fields of the group, the label's caption in lblStatus.
    void clicaGrupo(QLabel *rotulo);
    void Filtra(const QString &grupo);

    // Answers of the questions' dialogs (their results are the button's position from 1;
    // the last button is Cancelar).
    static QString tituloPergunta1() { return QStringLiteral("Qual SubFunção do MERAX deseja utilizar?"); }
    static QString tituloPergunta2() { return QStringLiteral("Creche ou Pré-Escola?"); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void mensagem(const QString &grupo, int pergunta);
    void filtroSubfuncao(const QString &grupo, const QString &subfuncao, const QString &creche = {});
    void mostraColunas(bool subfuncao, bool creche, bool excetoFundeb, const QString &tituloCreche = {});
    int pergunta(QWidget *dono, const QString &texto, const QStringList &botoes);

    QString m_filtroTexto;
    platform::DataSet::Filter m_filtro;
    // Set by Cancelar in a question; cleared when a group is chosen. The picker's own: a
    // question of another picker answered meanwhile never cancels this one's filter.
    bool m_cancelado = false;
};
