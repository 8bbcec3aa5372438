#pragma once
// Look-up of an STN resource source (FONTE_STN), searched by code and description and,
// by default, limited to the sources valid in the exercise. After OK the caller reads
// FONTE_STN of CDSFonteSTN's current row.
#include "components/ServicosPesquisa.h"
#include "forms/Form.h"
#include "platform/dataset/DataSet.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class TContexto;
class TDataSetModel;

namespace platform::db {
class Connection;
}

class TFrmFonteSTN : public TForm
{
    Q_OBJECT
public:
    // ctx: the caller's context; its boxes go through the context's interaction, the errors
    // of its handlers to the context's exception handler.
    TFrmFonteSTN(const TContexto &ctx, platform::db::Connection &conexao, components::ServicosPesquisa servicos = {},
                 QWidget *parent = nullptr);
    ~TFrmFonteSTN() override;

    // An extra SQL condition of the calling screen (the program's own text, never the
    // user's); empty at creation.
    QString filtro_complementar;
    QString filtroOpcional; // kept for callers; not used

    platform::DataSet CDSFonteSTN;

    QLabel *lblTitulo = nullptr;
    QLineEdit *editcodigo = nullptr;
    QLineEdit *Editnome = nullptr;
    QPushButton *BtnLocalizar = nullptr;
    QCheckBox *ckValido = nullptr;
    QTableView *DBGrid1 = nullptr;
    QPlainTextEdit *MemoFonteSTN = nullptr;
    QFrame *pnlegenda = nullptr;
    QPushButton *BtnConfirmar = nullptr;
    QPushButton *BtnCancelar = nullptr;

    // The search of "&Localizar" (also Enter in either edit).
    void Localizar();
    int exercicio() const { return m_exercicio; }

    // The edit mask of the class library ("9.999;1;") in Qt's form.
    static QString mascaraQt(const QString &mascara);

protected:
    void FormShow() override;

private:
    void abre(const QString &sql, const QVariantMap &parametros);
    // The entity filter of the services for the source table (no alias).
    std::function<QString(const QString &)> filtroEmpresa() const;
    void aplicaFiltroCliente();
    void mostraFuncao();

    const TContexto &m_ctx;
    platform::db::Connection &m_conexao;
    components::ServicosPesquisa m_servicos;
    TDataSetModel *m_modelo = nullptr;
    int m_exercicio = 0;
};
