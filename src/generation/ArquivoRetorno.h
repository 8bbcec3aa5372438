#pragma once
// The MERAX return file: ';'-separated lines in Windows-1252, CR LF after every line, no
// header. The lines go to a temporary file in the target's folder (platform::SafeFile, the
// writer of every file the module makes for the user); only confirma() puts
// it in place of the target, so a run that fails halfway never leaves a partial return
// file behind and an old file keeps its bytes. A run killed before it could clean up leaves
// its temporary "<target>.XXXXXX" behind; the next run for that target removes it.
#include "platform/Decimal.h"

#include <QList>
#include <QString>

#include <memory>
#include <stdexcept>

namespace platform {
class SafeFile;
}

// A failure to create, write or put in place the return file; the message names the cause.
class ErroArquivoRetorno : public std::runtime_error
{
public:
    explicit ErroArquivoRetorno(const QString &mensagem, bool anteriorMantido = false)
        : std::runtime_error(mensagem.toStdString())
        , m_mensagem(mensagem)
        , m_anteriorMantido(anteriorMantido)
    { }
    const QString &mensagem() const { return m_mensagem; }
    // A return file stood at the target before the run and keeps its bytes.
    bool anteriorMantido() const { return m_anteriorMantido; }

private:
    QString m_mensagem;
    bool m_anteriorMantido = false;
};

class TArquivoRetorno
{
public:
    // Starts an empty return file for `caminho`; nothing at `caminho` changes before
    // confirma(). Raises ErroArquivoRetorno when the folder does not take a new file.
    explicit TArquivoRetorno(const QString &caminho);
    // Not confirmed: the temporary file is removed and the target is left as it was.
    virtual ~TArquivoRetorno();
    TArquivoRetorno(const TArquivoRetorno &) = delete;
    TArquivoRetorno &operator=(const TArquivoRetorno &) = delete;

    // One line: PREFIXO;EMPRESA;PLANILHA;CODIGO;DESCRICAO;values. The code goes through
    // FORMATA_CODIGO and the description through limpaDescricao. Raises ErroArquivoRetorno.
    void escreveLinha(const QString &prefixo, const QString &empresa, const QString &planilha, const QString &codigo,
                      const QString &descricao, const QList<platform::Decimal> &valores);

    // Puts the file written so far in place of the target. Raises ErroArquivoRetorno; the
    // target then keeps its old bytes.
    void confirma();
    // Drops what was written; the target keeps its old bytes.
    void descarta();

    const QString &caminho() const { return m_caminho; }
    // A file stood at the target when this one was started: a failure leaves it as it was.
    bool haviaAnterior() const;
    int linhas() const { return m_linhas; }
    bool confirmado() const { return m_confirmado; }

    // A code of exactly 11 characters as A.BB.CC.DD.EE.FF; any other code unchanged.
    static QString FORMATA_CODIGO(const QString &codigo);
    // "#0.00" with the decimal comma of the users' Brazilian settings, half away from zero.
    static QString formataValor(const platform::Decimal &valor);
    // Trimmed of blanks and control characters; ';', CR and LF inside become blanks so the
    // line keeps its fields.
    static QString limpaDescricao(const QString &descricao);
    // The line's bytes, CR LF included.
    static QByteArray montaLinha(const QString &prefixo, const QString &empresa, const QString &planilha,
                                 const QString &codigo, const QString &descricao,
                                 const QList<platform::Decimal> &valores);

    // Removes the temporary files that killed runs left beside `caminho`: regular files of
    // this user named exactly in the file writer's form (".<target name>.merax-" + eight
    // lowercase letters and digits + ".tmp", which no person gives a file), not changed for
    // kIdadeTemporario seconds and not locked by a run still writing them. Nothing else is touched; a file
    // that cannot be removed is left. The number removed.
    static int removeTemporariosAntigos(const QString &caminho);
    static constexpr int kIdadeTemporario = 30 * 60;

    // The text of the writers' message box when a line cannot be written.
    static QString mensagemFalhaGravacao();

protected:
    // Writes the bytes of one line; false when the device refused them.
    virtual bool grava(const QByteArray &bytes);

private:
    QString m_caminho;
    QString causa() const;
    ErroArquivoRetorno erro(const QString &mensagem) const;

    std::unique_ptr<platform::SafeFile> m_arquivo;
    int m_linhas = 0;
    bool m_confirmado = false;
    bool m_falhou = false;
};
