#pragma once
// The list of exercises (fiscal years) that have an accounting database: read from the
// small exercise database "EXER.FDB" (created on first use, when the installation shares
// it), else from the exercise folders ("ARQ" + year), else by probing the databases of
// the years around the current one.
#include "data/FDConnection.h"

#include <QString>
#include <QStringList>

class TContexto;
class TFDScripts;

class TdmExer
{
public:
    explicit TdmExer(TContexto &ctx);
    ~TdmExer();
    TdmExer(const TdmExer &) = delete;
    TdmExer &operator=(const TdmExer &) = delete;

    // Opens the exercise database when the installation uses it (SEM_COMPARTILHAMENTO_REDE
    // = "S"); otherwise marks it unused. A failure leaves it closed without a message.
    void conexaoEXER();
    // Makes sure "EXER.FDB" exists (creating it with its domain and table) and connects.
    bool Verifica_BDEXER(const QString &Servidor = QString());
    // Records (or, with `excluir`, removes) one year in the exercise database.
    bool salvaNoBancoEXER(const QString &valorAno, bool excluir);
    // Fills `ADirList` with the exercises found, in ascending order; the current one only
    // with `incluiAnoAtual`. `ASource` is the folder search pattern ("<pasta>/ARQ*").
    void DirReList(const QString &ASource, QStringList &ADirList, bool incluiAnoAtual);
    // The trimmed folder with its closing separator.
    static QString getBarra(const QString &s);

    TFDConnection conEXER;
    int Erros = 0;
    bool conexaoOK = false;
    QString caminhoConexaoPorCidade;
    QString _ExercicioAtual;

private:
    QString chave(const QString &nome, const QString &padrao = QString()) const;
    void antesDeConectar(TFDConnection &c);
    // The script runner on the exercise database's connection; answers whether the
    // server's administrator is configured (needed to list and add users).
    bool preparaScripts(TFDScripts &scripts, const platform::db::ConnectionParams &p) const;

    TContexto &m_ctx;
};

// The text with the connection's password (and any "PASSWORD '...'" clause) masked, for
// error texts that may quote a statement or the connection parameters.
QString mascaraCredenciais(const QString &texto, const platform::db::ConnectionParams &params);
