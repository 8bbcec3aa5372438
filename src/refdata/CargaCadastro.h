#pragma once
// The work of one reference-data fill (TAtualizacaoCadastro): the session's work
// datasets, the entity filter, the six registry writers and the list writer over the
// generated rows; the state blocks are in CargaCadastroEstados*.cpp and the STN registry in
// CargaCadastroSTN.cpp. One object per fill: its temporary keys go down from -1, so no two
// new rows of one fill share one.
#include "refdata/SessaoVerificacao.h"

#include "data/Mensagem.h"
#include "platform/dataset/ApplyResult.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <exception>
#include <functional>

namespace refdata::carga {
struct ListaCarga;
}

class TCargaCadastro
{
public:
    // erros: the fill's error text (Erros of the fill), added to by each failure.
    TCargaCadastro(TSessaoVerificacao &sessao, QString &erros)
        : m_sessao(sessao)
        , m_erros(erros)
    { }

    // The message of any failure, as the user reads it.
    static QString mensagem(const std::exception &e);
    // A box through the checker's context; none when it has none.
    void mostra(const QString &texto, TMsgDlgType tipo);
    // The exercise as a number (EConvertError for another text).
    int ano() const;
    QString filtro(const QString &conector) const { return m_sessao.filtroDB(QString(), conector); }
    QString filtro(const QString &alias, const QString &conector) const { return m_sessao.filtroDB(alias, conector); }
    qint64 proximaChave() { return --m_chave; }

    // CDSAUX opened on the text (and indexed), closed and unindexed.
    TClientDataSet &cds() const { return *m_sessao.cdsAux(); }
    void abre(const QString &sql, const QString &indice = QString());
    void fecha();
    // The sentinel probe (its text followed by the entity filter joined by AND): true when
    // it finds no row.
    bool falta(const QString &probe);
    // A statement run on the entity connection, committed on its own.
    void executa(const QString &sql);
    // The conditions that keep a registry row (alias r) some record of the entity names by the
    // column in the tables, joined by AND; parSemReferencia: the same by the pair
    // VINGRUPO||VINCODIGO. NOT EXISTS, so a NULL in a referring column does not keep every row.
    QString semReferencia(const QString &coluna, const QStringList &tabelas) const;
    QString parSemReferencia(const QStringList &tabelas) const;
    // The entity filter on the table aliased r, with its leading space; empty when none.
    QString daEntidade() const;
    // The end of a state block that failed: CDSAUX closed, the text followed by the
    // failure's message added to the fill's failures, and the failures not shown yet shown.
    void falhaDoBloco(const QString &texto, const std::exception &e);

    // Every failure of one fill, in order: Erros holds them all (one after the other, a
    // line break between two), none replaces an earlier one, and each is shown once. The
    // same text again, before it is shown, is not repeated: the failure is said once and,
    // when it recurred, followed by the tables (`tabela`, the table written) it hit.
    void registra(const QString &texto, const QString &tabela = QString());
    // One error box with the failures not shown yet; none when there are none.
    void mostraPendentes();
    bool falhou() const { return !m_falhas.isEmpty(); }
    // The refused rows of one write, summarised: how many, the first few with their cause,
    // how many more; gravadas: the rows of the same list that were written (-1: not
    // counted, a single apply). "nenhuma alteração foi gravada" is not said here: the other
    // rows of a fill are written one by one, so only an all-or-nothing save may say it.
    static QString resumoRecusas(const QString &tabela, const QStringList &recusas, int gravadas);
    // The refused rows of one apply, one line each (what, its key, the database's reason).
    static QStringList linhasRecusadas(const platform::ApplyResult &r);

    // The writers. Each locates its code in what CDSAUX holds (the entity's whole table),
    // edits the row found or appends one, posts and applies it at once; a failure leaves
    // "Erro :" and its message in the fill's errors and the fill goes on.
    void GravaFoninduso(const QString &FONINDUSO, const QString &DESCRICAO);
    void GravaFongrupo(const QString &FONGRUPO, const QString &FONTIPO, const QString &FONGRUPODESC);
    void GravaFoncodigo(const QString &FONCODIGO, const QString &TIPO, const QString &FONCODIGODESC,
                        const QString &VINCULADO);
    void GravaFonro(const QString &FONRO, const QString &DESCRICAO);
    void GravaVincodigo(const QString &VINGRUPO, const QString &VINCODIGO, const QString &VINCODIGONOME);
    void GravaVingrupoVincodigo(const QString &VINGRUPO, const QString &VINGRUPONOME, const QString &VINCODIGONOME,
                                const QString &VINCODIGO, const QString &DETALHAMENTO);

    // Writes the rows of the named list that the exercise takes, into the entity's whole
    // table (the pair writer opens its own); mais runs before the table is closed. The rows
    // of a list reach the database in one apply; when the database refuses one of them the
    // list is written again row by row, so the others are written and the refused one is
    // reported.
    void escreve(const char *lista, const std::function<void()> &mais = {});

    // The state blocks.
    void blocoCE();
    void blocoRN();
    void blocoRR();
    void blocoPB();
    void blocoPI();
    // CargaCadastroEstados2.cpp
    void blocoBA();
    void blocoAL();
    void blocoSP();
    void blocoPA();
    void blocoPE();
    void blocoRS();
    void blocoGO();
    void blocoMA();
    // TO, SE, MG, RO, MT, MS and AM (CargaCadastroEstados3.cpp).
    void blocoTO();
    void blocoSE();
    void blocoMG();
    void blocoRO();
    void blocoMT();
    void blocoMS();
    void blocoAM();
    // A count of the entity's rows on Qrx: the field of the text followed by the entity
    // filter joined by the connector.
    int contaQ(const QString &sql, const QString &campo = QStringLiteral("Q"),
               const QString &conector = QStringLiteral("AND"));
    // The entity's stored source groups (FONGRUPO) as numbers written with largura digits
    // at least (0: no leading zeros), and with tipoUm an empty FONTIPO becoming "1"; applied
    // at once. A group that is not a number stops it with EConvertError before anything is
    // applied.
    void renumeraGrupos(int largura, bool tipoUm);
    // The rows a query on Qrx returns (its text followed by the entity filter joined by AND).
    int linhasQ(const QString &sql);
    // Rows the block composes itself, written into the entity's whole table of the select
    // (indexed on indice) as escreve writes a list: one apply, row by row when it fails.
    void escreveLote(const QString &select, const QString &indice, const std::function<void()> &linhas);

    // The STN source registry (CargaCadastroSTN.cpp) and its row writer on QrxGrava.
    // fecha: close the checker's connections at the end (the frame of the registry fill
    // closes them once, after its blocks, instead).
    void fonteSTN(bool fecha = true);
    void GravaFonteSTN(const QString &FONTE_STN, const QString &NOME, const QString &FUNCAO);
    // The one text of an STN fill whose connection was lost (in Erros).
    static QString mensagemConexaoPerdidaSTN();

private:
    TSessaoVerificacao &m_sessao;
    QString &m_erros;

    // Locate or append, set, post and apply: the common shape of the writers.
    void grava(const QString &campos, const QVariant &chave, const QString &campoPK,
               const std::function<void(TClientDataSet &)> &define);
    void aplica();
    void falhou(const std::exception &e);
    void conexaoPerdida(const std::function<void()> &termina);

    // Writes the rows one by one (after the one apply of a list failed, or with the pair
    // writer): each row is applied on its own, and the refusals of the table are gathered
    // into one failure.
    void reescreveLinhaALinha(const QString &tabela, const std::function<void()> &linhas);

    qint64 m_chave = 0;
    // Writing a list: rows are posted and the list applied once at its end.
    bool m_lote = false;
    QStringList m_falhas; // as said
    QStringList m_textos; // each failure's own text, and the tables and times it recurred
    QList<QStringList> m_tabelas;
    QList<int> m_vezes;
    int m_mostradas = 0;
    // While a list is written row by row: its refused rows and its written ones.
    struct Recusas
    {
        QStringList linhas;
        int gravadas = 0;
    };
    Recusas *m_recusas = nullptr;
};
