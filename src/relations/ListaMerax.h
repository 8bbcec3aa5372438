#pragma once
// The MERAX code lists: one client-dataset document per kind and layout year in the shared
// reference folder ("MERAX_RECEITA_2023.XML", ...). Two layouts: up to 2020 (TIPO, CODIGO,
// DESCRICAO, CHAVE, TAG) and from 2021 (TIPO, CODIGO_INSTITU, CODIGO_PLANILHA, CODIGO,
// DESCRICAO). Columns are bound by name; the rows are kept ordered by CODIGO.
#include "data/Exception.h"
#include "platform/dataset/DataSet.h"

#include <QHash>
#include <QString>

#include <memory>

enum class TipoListaMerax { Receita, Despesa };
enum class LayoutListaMerax { Ate2020, Desde2021 };

// A code list that is missing or cannot be read; the message is the user's.
class ErroListaMerax : public data::Exception
{
public:
    ErroListaMerax(const QString &mensagem, bool ausente)
        : data::Exception(mensagem)
        , m_ausente(ausente)
    { }
    bool ausente() const { return m_ausente; }

private:
    bool m_ausente;
};

struct ArquivosMerax
{
    QString despesa;
    QString receita; // also the deductions' list
};

class TListaMerax
{
public:
    // "MERAX_RECEITA_" / "MERAX_DESPESA_" + year + ".XML".
    static QString nomeArquivo(TipoListaMerax tipo, int anoLayout);
    // The two files of an exercise (the same rule for the relation screens and the generators).
    static ArquivosMerax arquivosDoExercicio(int exercicio);
    static LayoutListaMerax layoutDoExercicio(int exercicio);
    // The file `nome` in `pasta`, whatever the case of its name on disk; empty when absent.
    static QString localiza(const QString &pasta, const QString &nome);
    // Messages for a missing list: the generators' and the relation screens'.
    static QString mensagemAusenteGerador();
    static QString mensagemAusenteRelacao();
    // Largest code list read, in bytes: setting TamanhoMaximoListaMB of section INSTALACAO
    // (or MERAX_LISTA_MAX_MB), in megabytes, 32 by default. A list is read into memory
    // whole, so a file far beyond any real list is refused before it is read.
    static qint64 tamanhoMaximo();
    // The bytes of a code list through the bounded reader; raises ErroListaMerax beyond
    // tamanhoMaximo() or when the file cannot be read. Every reader of a list uses it.
    static QByteArray leArquivo(const QString &caminho);

    TListaMerax();
    ~TListaMerax();

    // Loads `nome` from `pasta`. Raises ErroListaMerax (ausente() true) when the file is not
    // there, and ErroListaMerax when it is larger than tamanhoMaximo(), not a data packet or
    // lacks a column of `layout`.
    void carrega(const QString &pasta, const QString &nome, LayoutListaMerax layout);
    // The list of the kind for an exercise, from the shared reference folder (path code "TD").
    void carregaDoExercicio(TipoListaMerax tipo, int exercicio);

    bool carregada() const { return m_dados->isActive(); }
    LayoutListaMerax layout() const { return m_layout; }
    const QString &arquivo() const { return m_arquivo; }
    int quantidade() const;

    // Exact, case-sensitive look-up of a code.
    bool contem(const QString &codigo) const;
    QString descricao(const QString &codigo) const;
    // Up to 2020: whether an account may be related to the code (CHAVE not empty nor "N").
    // From 2021 every listed code (the readers decide title rows from the code itself).
    bool selecionavel(const QString &codigo) const;
    // Codes beginning with `prefixo`, in code order.
    QStringList codigosComPrefixo(const QString &prefixo) const;
    // The longest listed code that is a prefix of `codigo`; empty when none.
    QString maiorPrefixo(const QString &codigo) const;

    // The rows with the layout's declared fields, ordered by CODIGO, for grids and pickers.
    platform::DataSet &dados() { return *m_dados; }

private:
    std::unique_ptr<platform::DataSet> m_dados;
    QHash<QString, int> m_posicao; // code -> position in CODIGO order
    QStringList m_codigos; // in CODIGO order
    LayoutListaMerax m_layout = LayoutListaMerax::Desde2021;
    QString m_arquivo;
};
