/*
 * Keeps whole documents as rows of XMLFORFILES and takes matching disk files into that table along
 * the way. Reads and existence checks call migrate first, which finds the file, stores it and
 * renames it; only then do they query, so a file on disk replaces the row of the same name. Writes
 * run in the other order: storeAll commits, and the disk file is renamed afterwards. Both
 * directions key the row with documentName.
 */
#include "data/DocumentStore.h"

#include "data/ClientDataSet.h"
#include "data/FDConnection.h"
#include "platform/SafeFile.h"
#include "platform/cds/DataPacket.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <limits>

TDocumentStore::TDocumentStore(TFDConnection &conexao, QString baseFolder)
    : m_conexao(&conexao)
    , m_baseFolder(std::move(baseFolder))
{ }

QString TDocumentStore::documentName(const QString &ARQUIVO)
{
    const QString upper = ARQUIVO.toUpper();
    // Whichever separator comes last decides the cut. With neither present both searches give -1,
    // so mid(0) keeps the whole text.
    const qsizetype cut = std::max(upper.lastIndexOf(QLatin1Char('/')), upper.lastIndexOf(QLatin1Char('\\')));
    return upper.mid(cut + 1);
}

QString TDocumentStore::importedName(const QString &filePath)
{
    const QFileInfo fi(filePath);
    const QDir dir = fi.dir();
    QString target = dir.filePath(QStringLiteral("_IMPORTADO_") + fi.fileName());
    // With _IMPORTADO_a.xml and _IMPORTADO_2_a.xml present the result is _IMPORTADO_3_a.xml. A
    // free name is needed because QFile::rename does not overwrite, and a file left in place would
    // be imported again.
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = dir.filePath(QStringLiteral("_IMPORTADO_%1_").arg(n) + fi.fileName());
    return target;
}

std::optional<QString> TDocumentStore::diskFile(const QString &ARQUIVO) const
{
    if (ARQUIVO.trimmed().isEmpty())
        return std::nullopt;
    QString path = ARQUIVO;
    // Turned into forward slashes first, so that QFileInfo separates folder and file on every
    // platform.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QFileInfo fi(path);
    if (fi.isRelative() && !m_baseFolder.isEmpty())
        fi = QFileInfo(QDir(m_baseFolder).filePath(path));
    if (fi.isFile())
        return fi.absoluteFilePath();
    // The documents come from Windows installations, where the letter case of a
    // file name does not matter.
    const QDir dir = fi.dir();
    if (!dir.exists())
        return std::nullopt;
    // Only the file name is compared without case; the folder part must exist as written. The
    // first matching entry wins.
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString &e : entries)
        if (e.compare(fi.fileName(), Qt::CaseInsensitive) == 0)
            return dir.absoluteFilePath(e);
    return std::nullopt;
}

void TDocumentStore::store(const QByteArray &bytes, const QString &nome) { storeAll({{nome, bytes}}); }

void TDocumentStore::storeAll(const std::vector<std::pair<QString, QByteArray>> &porNome)
{
    m_conexao->ensureConnected();
    m_conexao->updateActivity();
    platform::db::Transaction tr(m_conexao->connection());
    // MATCHING on the name makes a second write replace the row, so when a name occurs twice in
    // the list its last content stays.
    platform::db::Query q(
        tr,
        QStringLiteral(
            "UPDATE OR INSERT INTO XMLFORFILES (NOMEARQUIVO, ARQUIVO) VALUES (:NOME, :ARQUIVO) MATCHING (NOMEARQUIVO)"));
    for (const auto &[nome, bytes] : porNome) {
        q.setParam(QStringLiteral("NOME"), nome);
        q.setParam(QStringLiteral("ARQUIVO"), bytes);
        q.exec();
        q.close();
    }
    tr.commit(); // leaving the scope without it rolls back
}

void TDocumentStore::moveAway(const QString &filePath)
{
    // A file that cannot be moved is taken in again next time; nothing is lost.
    QFile::rename(filePath, importedName(filePath));
}

// Reads, stores and renames in that order and stops at the first step that fails, so a file is
// renamed only after its bytes are committed. Read failures and standard exceptions from storing
// go to the reporter instead of the caller, which then works with whatever row is already there.
void TDocumentStore::migrate(const QString &ARQUIVO)
{
    const auto file = diskFile(ARQUIVO);
    if (!file)
        return;
    QByteArray bytes;
    try {
        // A regular file only, never waited on (a FIFO would hold the module).
        bytes = platform::readBounded(*file, std::numeric_limits<qint64>::max(), {});
    } catch (const platform::FileError &e) {
        if (m_report)
            m_report(QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(*file, e.cause()));
        return;
    }
    try {
        store(bytes, documentName(ARQUIVO));
    } catch (const std::exception &e) {
        // Not stored: the file stays where it is, to be taken in on the next call.
        if (m_report)
            m_report(QString::fromUtf8(e.what()));
        return;
    }
    moveAway(*file);
}

std::optional<QByteArray> TDocumentStore::load(const QString &ARQUIVO)
{
    // Must come before the read transaction below, so that the row written by the import is
    // already committed when the query looks for it.
    migrate(ARQUIVO);
    m_conexao->ensureConnected();
    m_conexao->updateActivity();
    platform::db::Transaction tr(m_conexao->connection(), platform::db::Transaction::Access::ReadOnly);
    platform::db::Query q(tr, QStringLiteral("SELECT ARQUIVO FROM XMLFORFILES WHERE NOMEARQUIVO = :NOME"));
    q.setParam(QStringLiteral("NOME"), documentName(ARQUIVO));
    q.exec();
    // Stays empty only when there is no row; a stored document without content still gives a
    // value, which lets callers tell the two apart.
    std::optional<QByteArray> result;
    if (q.next())
        result = q.asBytes(0);
    q.close();
    tr.commit();
    return result;
}

bool TDocumentStore::LOAD_XML_DB(platform::cds::DataPacket &packet, const QString &ARQUIVO)
{
    const auto bytes = load(ARQUIVO);
    if (!bytes)
        return false;
    // The packet is assigned only after the bytes have been read completely, so an exception from
    // read leaves it as it was.
    packet = platform::cds::DataPacket::read(*bytes);
    return true;
}

void TDocumentStore::save(const QByteArray &packet, const QString &ARQUIVO) { saveAll({{ARQUIVO, packet}}); }

void TDocumentStore::saveAll(const std::vector<std::pair<QString, QByteArray>> &documents)
{
    // The table gets the shortened names, while the original ones are kept for the disk search
    // below, which still needs their folder part.
    std::vector<std::pair<QString, QByteArray>> porNome;
    porNome.reserve(documents.size());
    for (const auto &[arquivo, bytes] : documents)
        porNome.emplace_back(documentName(arquivo), bytes);
    storeAll(porNome);
    // Only once the new content is committed: the old files are no longer needed.
    for (const auto &documento : documents)
        if (const auto file = diskFile(documento.first))
            moveAway(*file);
}

void TDocumentStore::SAVE_XML_DB(const platform::cds::DataPacket &packet, const QString &ARQUIVO)
{
    save(packet.write(), ARQUIVO);
}

bool TDocumentStore::XML_DB_EXISTE(const QString &ARQUIVO)
{
    // Asking can therefore write: a document that exists only on disk becomes a row first. If that
    // import fails, the answer depends on the table alone.
    migrate(ARQUIVO);
    m_conexao->ensureConnected();
    m_conexao->updateActivity();
    platform::db::Transaction tr(m_conexao->connection(), platform::db::Transaction::Access::ReadOnly);
    platform::db::Query q(tr, QStringLiteral("SELECT NOMEARQUIVO FROM XMLFORFILES WHERE NOMEARQUIVO = :NOME"));
    q.setParam(QStringLiteral("NOME"), documentName(ARQUIVO));
    q.exec();
    bool existe = false;
    if (q.next())
        existe = !q.asString(0).isEmpty();
    q.close();
    tr.commit();
    return existe;
}

bool TDocumentStore::LOAD_XML_DB(TClientDataSet &cds, const QString &ARQUIVO)
{
    const auto bytes = load(ARQUIVO);
    if (!bytes)
        return false;
    cds.loadFromPacket(platform::cds::DataPacket::read(*bytes));
    return true;
}

void TDocumentStore::SAVE_XML_DB(TClientDataSet &cds, const QString &ARQUIVO)
{
    save(cds.mergedPacket().write(), ARQUIVO);
}
