#pragma once
// The document store: whole client-dataset documents kept in table XMLFORFILES of the
// exercise database, one row per upper-cased file name (NOMEARQUIVO) holding the XML
// data packet (ARQUIVO). Older installations kept these documents as files: a file of
// that name found on disk is taken into the store once and then renamed with the prefix
// "_IMPORTADO_" so that it is not taken again.
//
// Every write runs in a transaction of its own, so the caller's open transaction is
// neither committed nor rolled back here.
#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class TClientDataSet;
class TFDConnection;
namespace platform::cds {
class DataPacket;
}

class TDocumentStore
{
public:
    using ErrorReporter = std::function<void(const QString &message)>;

    // baseFolder: where a file name without folder is looked for on disk; empty means
    // the process's current folder.
    explicit TDocumentStore(TFDConnection &conexao, QString baseFolder = {});

    // Receives the text of a failed import of a disk file (the load goes on without it).
    void setErrorReporter(ErrorReporter reporter) { m_report = std::move(reporter); }

    // The stored packet of that name, after taking a disk file of that name in.
    std::optional<QByteArray> load(const QString &ARQUIVO);
    // Loads the stored packet into packet; false (packet untouched) when none is stored.
    bool LOAD_XML_DB(platform::cds::DataPacket &packet, const QString &ARQUIVO);
    // Opens cds on the stored document; cds is left as it was when none is stored.
    bool LOAD_XML_DB(TClientDataSet &cds, const QString &ARQUIVO);
    // Stores the packet under the name (an empty packet too, so an emptied document stays
    // empty), then renames a disk file of that name. Throws on failure, storing nothing.
    void save(const QByteArray &packet, const QString &ARQUIVO);
    void SAVE_XML_DB(const platform::cds::DataPacket &packet, const QString &ARQUIVO);
    // Merges the pending changes of cds and stores its whole content.
    void SAVE_XML_DB(TClientDataSet &cds, const QString &ARQUIVO);
    // Stores every (name, packet) in one transaction, all or none: one commit however
    // many documents. Disk files of those names are renamed after the commit, as save does.
    void saveAll(const std::vector<std::pair<QString, QByteArray>> &documents);
    bool XML_DB_EXISTE(const QString &ARQUIVO);

    // "dir/x.xml" -> "X.XML" (either separator).
    static QString documentName(const QString &ARQUIVO);
    // Where an imported file goes: "_IMPORTADO_" + its name in its folder, or, when that
    // name is taken, "_IMPORTADO_<n>_" + its name with the first free n from 2.
    static QString importedName(const QString &filePath);

private:
    // The disk file that ARQUIVO names, if one exists.
    std::optional<QString> diskFile(const QString &ARQUIVO) const;
    void migrate(const QString &ARQUIVO);
    void store(const QByteArray &bytes, const QString &nome);
    // Every (stored name, bytes) in one transaction: all or none.
    void storeAll(const std::vector<std::pair<QString, QByteArray>> &porNome);
    void moveAway(const QString &filePath);

    TFDConnection *m_conexao;
    QString m_baseFolder;
    ErrorReporter m_report;
};
