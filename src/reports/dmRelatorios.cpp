/*
 * Stores report layouts as rows of RB_RELATORIOS and puts the stored default into a report before
 * it prints. Loading goes from LayoutsPadrao, through the chooser when there are several defaults,
 * to LayoutDaChave for the bytes and then into the report, which checks them. Writes get their
 * transaction from transacao: the one already open on the connection, which its owner commits, or
 * a new one committed here. The simple updates and deletes share escreve, while a new row, saved
 * or imported, goes through gravaLayout. Form and component names are upper-cased before they are
 * stored or compared, so a query that skips this can miss its rows.
 */
#include "reports/dmRelatorios.h"

#include "data/CadCli.h"
#include "data/Contexto.h"
#include "data/Configuracao.h"
#include "data/ErroBanco.h"
#include "data/Exception.h"
#include "data/FDConnection.h"
#include "data/LeituraLimitada.h"
#include "data/Mensagem.h"
#include "platform/Megabytes.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Interaction.h"
#include "printing/FormatoLayout.h"
#include "printing/Relatorio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTimeZone>

namespace {

// Has no leading AND, so it goes straight after WHERE, and further conditions are appended behind
// it. A statement that uses it must bind both FORM and REPORT, upper-cased.
const QString kConjunto = QStringLiteral("PASTA = 0 AND FORMULARIO =:FORM AND COMPONENTE =:REPORT");

} // namespace

TdmRelatorios::TdmRelatorios(TFDConnection &conexao, QObject *owner, TContexto *ctx)
    : QObject(owner)
    , m_conexao(conexao)
    , m_ctx(ctx)
{
    setObjectName(QStringLiteral("dmRelatorios"));
}

TdmRelatorios::~TdmRelatorios() = default;

platform::ui::Interaction &TdmRelatorios::interacao() const { return m_ctx ? m_ctx->interacao() : m_semContexto; }

// Answers -1 when the connection has no entity context; gravaLayout then writes a null DB.
int TdmRelatorios::entidade() const
{
    TCadCli *cadCli = m_conexao.entityContext();
    return cadCli ? cadCli->DB() : -1;
}

// Starts with its own AND, so it can only follow a condition that is already there, such as
// kConjunto.
QString TdmRelatorios::CondicaoEntidade() const
{
    TCadCli *cadCli = m_conexao.entityContext();
    return cadCli ? cadCli->FiltraDB(QString(), QStringLiteral("AND")) : QString();
}

// The base takes the moment's own time zone, so the count starts at that zone's midnight. In UTC,
// noon of 1 January 1900 is two and a half days after the base: 216000000 ms / 86400000 = 2.5.
double TdmRelatorios::paraDataHora(const QDateTime &momento)
{
    const QDateTime base(QDate(1899, 12, 30), QTime(0, 0), momento.timeZone());
    return double(base.msecsTo(momento)) / 86400000.0;
}

// The inverse of paraDataHora, read in local time. A fraction of a day is seldom exact in a
// double, so the product is rounded to the nearest millisecond; plain truncation could lose one.
QDateTime TdmRelatorios::deDataHora(double dias)
{
    const QDateTime base(QDate(1899, 12, 30), QTime(0, 0));
    return base.addMSecs(qint64(std::llround(dias * 86400000.0)));
}

// The key in the ORDER BY gives rows of one name a fixed order, which CarregarLayoutPadrao relies
// on when it takes the first match. CHAVE_VELANORI is not read here, so daSuite stays false in
// these rows whatever the table holds; use Layouts when that flag matters.
QList<TdmRelatorios::Linha> TdmRelatorios::LayoutsPadrao(const QString &FORMULARIO, const QString &COMPONENTE)
{
    auto q
        = m_conexao.query(QStringLiteral("SELECT PK_RB_RELATORIOS, NOME, MODIFICADO, PADRAO FROM RB_RELATORIOS WHERE ")
                          + kConjunto + QStringLiteral(" AND PADRAO = 'S'") + CondicaoEntidade()
                          + QStringLiteral(" ORDER BY NOME, PK_RB_RELATORIOS"));
    q.setParam(QStringLiteral("FORM"), FORMULARIO.toUpper());
    q.setParam(QStringLiteral("REPORT"), COMPONENTE.toUpper());
    q.exec();
    QList<Linha> r;
    while (q.next())
        r.append({q.asInt64(0), q.asString(1), deDataHora(q.asDouble(2)), q.asString(3)});
    return r;
}

// Unlike LayoutsPadrao it also reads CHAVE_VELANORI as the fifth column, and a value there sets
// daSuite.
QList<TdmRelatorios::Linha> TdmRelatorios::Layouts(const QString &FORMULARIO, const QString &COMPONENTE)
{
    auto q = m_conexao.query(QStringLiteral("SELECT PK_RB_RELATORIOS, NOME, MODIFICADO, PADRAO, CHAVE_VELANORI "
                                            "FROM RB_RELATORIOS WHERE ")
                             + kConjunto + CondicaoEntidade() + QStringLiteral(" ORDER BY NOME, PK_RB_RELATORIOS"));
    q.setParam(QStringLiteral("FORM"), FORMULARIO.toUpper());
    q.setParam(QStringLiteral("REPORT"), COMPONENTE.toUpper());
    q.exec();
    QList<Linha> r;
    while (q.next())
        r.append({q.asInt64(0), q.asString(1), deDataHora(q.asDouble(2)), q.asString(3), !q.isNull(4)});
    return r;
}

// Commits only a transaction it started; inside a caller's transaction the change waits for the
// caller's commit. On an error, propria is destroyed as the try block is left, so the rollback
// comes before trataErroBanco runs and no transaction of its own stays open meanwhile. The error
// is then thrown on, so callers don't take it for zero rows.
qint64 TdmRelatorios::escreve(const QString &sql, const QVariantMap &parametros)
{
    try {
        std::optional<platform::db::Transaction> propria;
        const qint64 linhas = executa(transacao(propria), sql, parametros);
        if (propria)
            propria->commit();
        return linhas;
    } catch (const platform::db::DbError &e) {
        trataErroBanco(e);
        throw;
    }
}

// The reference may point into propria, so the caller must keep that variable alive for as long as
// it uses the transaction. An empty propria afterwards means the transaction belongs to someone
// else and must not be committed here.
platform::db::Transaction &TdmRelatorios::transacao(std::optional<platform::db::Transaction> &propria)
{
    if (platform::db::Transaction *aberta = m_conexao.activeTransaction())
        return *aberta;
    // Must come before connection() is used, since the new transaction is begun on that
    // connection.
    m_conexao.ensureConnected();
    return propria.emplace(m_conexao.connection());
}

// Neither commits nor translates errors; both are left to the caller, so several statements can
// share one transaction. The row count is read before the query is closed.
qint64 TdmRelatorios::executa(platform::db::Transaction &tr, const QString &sql, const QVariantMap &parametros)
{
    auto q = m_conexao.query(sql);
    q.setTransaction(&tr);
    for (auto it = parametros.cbegin(); it != parametros.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.exec();
    const qint64 linhas = q.rowsAffected();
    q.close();
    return linhas;
}

void TdmRelatorios::trataErroBanco(const platform::db::DbError &e)
{
    if (m_ctx)
        TrataErroBanco(*m_ctx, QString::fromStdString(e.what()));
    else
        TrataErroBanco(m_semContexto, QString::fromStdString(e.what()));
}

// The suite's rows are guarded in the statements too, not only by the screen.
bool TdmRelatorios::AtualizarLayout(qint64 chave, const QByteArray &LAYOUT)
{
    return escreve(QStringLiteral("UPDATE RB_RELATORIOS SET LAYOUT = :LAYOUT WHERE PK_RB_RELATORIOS = :PK "
                                  "AND CHAVE_VELANORI IS NULL"),
                   {{QStringLiteral("LAYOUT"), LAYOUT}, {QStringLiteral("PK"), chave}})
           > 0;
}

// The name is cut to 60 characters, as gravaLayout does, so a renamed row and a new one follow the
// same limit.
bool TdmRelatorios::Renomear(qint64 chave, const QString &NOME)
{
    return escreve(QStringLiteral("UPDATE RB_RELATORIOS SET NOME = :NOME WHERE PK_RB_RELATORIOS = :PK "
                                  "AND CHAVE_VELANORI IS NULL"),
                   {{QStringLiteral("NOME"), NOME.left(60)}, {QStringLiteral("PK"), chave}})
           > 0;
}

bool TdmRelatorios::Excluir(qint64 chave)
{
    return escreve(QStringLiteral("DELETE FROM RB_RELATORIOS WHERE PK_RB_RELATORIOS = :PK AND CHAVE_VELANORI IS NULL"),
                   {{QStringLiteral("PK"), chave}})
           > 0;
}

// Has no CHAVE_VELANORI condition, so a row of the suite can be made the default too. The set's
// other defaults keep their mark; with two or more, CarregarLayoutPadrao asks the user to pick.
bool TdmRelatorios::MarcarPadrao(qint64 chave)
{
    return escreve(QStringLiteral("UPDATE RB_RELATORIOS SET PADRAO = 'S' WHERE PK_RB_RELATORIOS = :PK"),
                   {{QStringLiteral("PK"), chave}})
           > 0;
}

// Deletes nothing: once no row of the set is marked, CarregarLayoutPadrao finds no default and the
// report prints with its built-in layout.
void TdmRelatorios::RestaurarOriginal(const QString &FORMULARIO, const QString &COMPONENTE)
{
    escreve(QStringLiteral("UPDATE RB_RELATORIOS SET PADRAO = 'N' WHERE ") + kConjunto + CondicaoEntidade(),
            {{QStringLiteral("FORM"), FORMULARIO.toUpper()}, {QStringLiteral("REPORT"), COMPONENTE.toUpper()}});
}

void TdmRelatorios::AbrirGerenciadorLayout(const QString &FORMULARIO, const QString &ARQUIVO,
                                           printing::Relatorio &RELATORIO, printing::Relatorio &REL_ORIGINAL)
{
    telas().abreGerenciador(*this, FORMULARIO.toUpper(), ARQUIVO, RELATORIO, REL_ORIGINAL);
}

QByteArray TdmRelatorios::LayoutDaChave(qint64 chave)
{
    // A stored layout is read whole as a layout file is, so under the same cap: its size
    // is asked before its bytes are read.
    auto q = m_conexao.query(
        QStringLiteral("SELECT OCTET_LENGTH(LAYOUT), LAYOUT FROM RB_RELATORIOS WHERE PK_RB_RELATORIOS = :PK"));
    q.setParam(QStringLiteral("PK"), chave);
    q.exec();
    if (!q.next())
        return {};
    // A layout of exactly the limit is still accepted. The limit is counted in bytes and shown in
    // whole megabytes: 10485760 / (1024 * 1024) gives 10.
    const qint64 tamanho = q.asInt64(0);
    const qint64 limite = data::tamanhoMaximoArquivo();
    if (tamanho > limite)
        throw printing::ErroLayout(QStringLiteral("O layout armazenado tem %1 MB, mais que o limite de %2 MB para um "
                                                  "layout (o limite é o ajuste TamanhoMaximoListaMB).")
                                       .arg(platform::megabytesText(tamanho))
                                       .arg(limite / (1024 * 1024)));
    const QByteArray bytes = q.asBytes(1);
    q.close();
    return bytes;
}

// The flag is cleared first, so a report without a default and a load that fails both leave it
// false. It turns true only after carregaVariante has returned.
void TdmRelatorios::CarregarLayoutPadrao(QObject *, const QString &NOMELAYOUT, printing::Relatorio &RELATORIO)
{
    bCarregouLayoutPadrao = false;
    const QList<Linha> padroes = LayoutsPadrao(NOMELAYOUT, RELATORIO.layout.nome);
    if (padroes.isEmpty())
        return; // the report keeps the layout it was built with
    // Stands as the choice when there is a single default, and also when the chooser's answer
    // matches none of the names.
    Linha escolhida = padroes.first();
    if (padroes.size() > 1) {
        QList<ITelasRelatorio::Padrao> lista;
        for (const Linha &l : padroes)
            lista.append({l.nome, l.modificado});
        // The chooser answers with a name and not a key, so the row has to be looked up again in
        // the same list.
        const QString nome = telas().escolhePadrao(lista);
        // Two defaults of one name: the first of them in name order.
        for (const Linha &l : padroes)
            if (l.nome == nome) {
                escolhida = l;
                break;
            }
    }
    // Checked against the report's own bands and fields: one cut short or stored for
    // another report would print a wrong report. Components are found again by their
    // names; the report keeps its own.
    try {
        RELATORIO.carregaVariante(LayoutDaChave(escolhida.chave));
    } catch (const printing::ErroLayout &e) {
        throw data::Exception(
            QStringLiteral("O layout \"%1\" não pode ser usado.\n%2").arg(escolhida.nome, e.mensagem()));
    }
    bCarregouLayoutPadrao = true;
}

// True also when no default is stored, since the report can then print with its own layout. Only
// data::Exception is turned into a box here; that is the form in which CarregarLayoutPadrao
// reports an unusable layout.
bool TdmRelatorios::CarregarLayoutPadraoParaImprimir(QObject *FORM, const QString &NOMELAYOUT,
                                                     printing::Relatorio &RELATORIO)
{
    try {
        CarregarLayoutPadrao(FORM, NOMELAYOUT, RELATORIO);
    } catch (const data::Exception &e) {
        Mensagem(interacao(), e.message() + QStringLiteral("\nO relatório não foi impresso."), mtError);
        return false;
    }
    return true;
}

// Handles the transaction and its errors as escreve does, around gravaLayout, whose INSERT has to
// hand back a key and not a row count.
qint64 TdmRelatorios::GravarLayout(const QString &FORMULARIO, const QString &COMPONENTE, const QString &NOME,
                                   const QByteArray &LAYOUT, bool padrao, bool numerar)
{
    try {
        std::optional<platform::db::Transaction> propria;
        const qint64 chave = gravaLayout(transacao(propria), FORMULARIO, COMPONENTE, NOME, LAYOUT, padrao, numerar);
        if (propria)
            propria->commit();
        return chave;
    } catch (const platform::db::DbError &e) {
        trataErroBanco(e);
        throw;
    }
}

qint64 TdmRelatorios::gravaLayout(platform::db::Transaction &tr, const QString &FORMULARIO, const QString &COMPONENTE,
                                  const QString &NOME, const QByteArray &LAYOUT, bool padrao, bool numerar)
{
    qint64 codigo = 0;
    // The next number is read in the transaction that inserts the row. On an empty table MAX is
    // null, COALESCE makes it 0 and the first layout gets 1.
    if (numerar) {
        auto q = m_conexao.query(QStringLiteral("SELECT COALESCE (MAX(CODIGO),0) + 1 CODIGO FROM RB_RELATORIOS"));
        q.setTransaction(&tr);
        q.exec();
        if (q.next())
            codigo = q.asInt64(0);
        q.close();
    }
    // A negative temporary key: the database's trigger gives the permanent one.
    const qint64 temporaria = -(1 + QRandomGenerator::global()->bounded(1000));
    // RETURNING gives the key as it stands after the trigger has run. Callers need that one,
    // because the temporary key sent in no longer names the row.
    auto q = m_conexao.query(
        QStringLiteral("INSERT INTO RB_RELATORIOS (PK_RB_RELATORIOS, DB, PASTA, CODIGO, NOME, TIPO, MODIFICADO, "
                       "LAYOUT, FORMULARIO, PADRAO, COMPONENTE) VALUES (:PK, :DB, 0, :CODIGO, :NOME, 1, "
                       ":MODIFICADO, :LAYOUT, :FORMULARIO, :PADRAO, :COMPONENTE) RETURNING PK_RB_RELATORIOS"));
    q.setTransaction(&tr);
    // Lies between -1 and -1000, as bounded(1000) gives 0 to 999.
    q.setParam(QStringLiteral("PK"), temporaria);
    // An invalid QVariant is stored as NULL, so a row saved without an entity context belongs to
    // no entity.
    q.setParam(QStringLiteral("DB"), entidade() >= 0 ? QVariant(entidade()) : QVariant());
    q.setParam(QStringLiteral("CODIGO"), codigo);
    q.setParam(QStringLiteral("NOME"), NOME.left(60));
    q.setParam(QStringLiteral("MODIFICADO"), paraDataHora(QDateTime::currentDateTime()));
    q.setParam(QStringLiteral("LAYOUT"), LAYOUT);
    q.setParam(QStringLiteral("FORMULARIO"), FORMULARIO.toUpper());
    q.setParam(QStringLiteral("PADRAO"), padrao ? QStringLiteral("S") : QStringLiteral("N"));
    q.setParam(QStringLiteral("COMPONENTE"), COMPONENTE.toUpper());
    q.exec();
    const qint64 chave = q.next() ? q.asInt64(0) : 0;
    q.close();
    return chave;
}

// Both folders are tried, not just the first that has the file. If each holds one, both are stored
// and the second ends as the default, because its pass takes the mark off the row the first has
// just added.
void TdmRelatorios::ImportarArquivoLayout(const QString &FORMULARIO, const QString &ARQUIVO,
                                          printing::Relatorio &RELATORIO)
{
    for (const QString &codigo : {QStringLiteral("RTM"), QStringLiteral("D")}) {
        const QString pasta = RetornaCaminho(codigo);
        const QString caminho = QDir(pasta).filePath(ARQUIVO);
        // An empty folder is skipped because QDir takes an empty path as the working directory,
        // where a file of the same name could be picked up.
        if (pasta.isEmpty() || !QFileInfo::exists(caminho))
            continue;
        QByteArray bytes;
        try {
            bytes = data::leArquivoLimitado(caminho, QStringLiteral("o layout"), QStringLiteral("um layout"));
        } catch (const platform::FileError &e) {
            throw data::Exception(e.message());
        }
        // A file that is not a layout of ours, or not one of this report, is not stored.
        try {
            printing::FormatoLayout::confere(printing::FormatoLayout::le(bytes), RELATORIO.layout,
                                             RELATORIO.dados() ? RELATORIO.dados()->fieldNames() : QStringList());
        } catch (const printing::ErroLayout &e) {
            throw data::Exception(QStringLiteral("O arquivo \"%1\" não foi importado.\n%2").arg(caminho, e.mensagem()));
        }
        {
            // The set's old default and the new row go together or not at all.
            std::optional<platform::db::Transaction> propria;
            platform::db::Transaction &tr = transacao(propria);
            executa(tr, QStringLiteral("UPDATE RB_RELATORIOS SET PADRAO = 'N' WHERE ") + kConjunto + CondicaoEntidade(),
                    {{QStringLiteral("FORM"), FORMULARIO.toUpper()},
                     {QStringLiteral("REPORT"), RELATORIO.layout.nome.toUpper()}});
            try {
                gravaLayout(tr, FORMULARIO, RELATORIO.layout.nome, ARQUIVO, bytes, true, false);
            } catch (const platform::db::DbError &e) {
                trataErroBanco(e);
                throw;
            }
            if (propria)
                propria->commit();
        }
        // Done after the write, so a file that was refused or could not be stored keeps its name
        // and is tried again on the next call. The new name also keeps a stored file from being
        // imported twice.
        QFile::rename(caminho, QDir(pasta).filePath(QStringLiteral("_IMPORTADO_") + ARQUIVO));
    }
}
