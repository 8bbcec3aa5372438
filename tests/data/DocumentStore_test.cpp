/*
 * Exercises a store that keeps client datasets as rows of XMLFORFILES, one row per upper-cased
 * file name without its folder, and that takes in files lying in a disk folder. The helpers build
 * a two-column dataset, flatten its rows to strings for comparison, and write or read raw packet
 * files. The fixture ties one database, one connection and one temporary folder to the store, so a
 * test can look at the same document through the store, through SQL and on disk. Within a test the
 * steps build on each other: later expectations rest on the rows and files that earlier calls left
 * behind.
 */
#include "CoreTestSupport.h"
#include "data/ClientDataSet.h"
#include "data/DocumentStore.h"
#include "platform/cds/DataPacket.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

using coretest::paramsFor;

// A small work document: CODIGO and VALOR.
void fillDocument(TClientDataSet &cds, const QList<QPair<QString, int>> &rows)
{
    // Tests refill the same dataset, so one that is still open is closed and its fields dropped
    // before both columns are declared again.
    if (cds.isActive())
        cds.close();
    cds.clearFields();
    cds.addField(u"CODIGO"_s, platform::FieldType::String, 20);
    cds.addField(u"VALOR"_s, platform::FieldType::Integer);
    cds.createDataSet();
    for (const auto &r : rows)
        cds.appendRecord({r.first, r.second});
}

// Walks the cursor from the first row to the end, so the dataset is left at eof. The row {"1.1.1",
// 10} becomes "1.1.1=10", and row order counts in the comparisons.
QStringList codes(TClientDataSet &cds)
{
    QStringList out;
    for (cds.first(); !cds.eof(); cds.next())
        out << cds.value(u"CODIGO"_s).toString() + u"="_s + cds.value(u"VALOR"_s).toString();
    return out;
}

// Produces what a work file on disk contains: the merged packet of a throwaway dataset. The same
// bytes serve as file content and later as the expected content.
QByteArray packetBytes(const QList<QPair<QString, int>> &rows)
{
    TClientDataSet cds;
    fillDocument(cds, rows);
    return cds.mergedPacket().write();
}

// ASSERT_TRUE returns only from this helper, so after a failed open the calling test still runs
// on. The QFile destructor closes the file, so its content is on disk before the caller goes on to
// the store.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A missing or unreadable file gives an empty array, which fails a comparison with a real packet
// instead of needing its own check.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Member order matters: conn is built from db, and store from conn and the folder path, so each
// must be declared after what it uses.
class DocumentStore : public ::testing::Test
{
protected:
    TestDatabase db = TestDatabase::exercise();
    TFDConnection conn{paramsFor(db)};
    QTemporaryDir pasta;
    TDocumentStore store{conn, pasta.path()};

    // Asks the table directly, past the store's own lookup. The name is bound as given, without
    // normalising, so callers pass the upper-case form the store writes.
    int rowsNamed(const QString &nome)
    {
        return conn.connection()
            .selectValue(u"SELECT COUNT(*) FROM XMLFORFILES WHERE NOMEARQUIVO = :N"_s, {{u"N"_s, nome}})
            .toInt();
    }
};

TEST_F(DocumentStore, NamesIgnoreCaseAndFolder)
{
    EXPECT_EQ(TDocumentStore::documentName(u"x.xml"_s), u"X.XML"_s);
    EXPECT_EQ(TDocumentStore::documentName(u"/dados/arq2025/Importar_Receita_MERAX.xml"_s),
              u"IMPORTAR_RECEITA_MERAX.XML"_s);
    // Drive letter and backslash folders are cut off as well, whatever separator the platform
    // running the test uses.
    EXPECT_EQ(TDocumentStore::documentName(u"C:\\VELANORI\\ZOLV_8\\ARQ2025\\assinatura_relatorio.xml"_s),
              u"ASSINATURA_RELATORIO.XML"_s);

    TClientDataSet cds;
    fillDocument(cds, {{u"1.1.1"_s, 10}, {u"1.1.2"_s, 20}});
    store.SAVE_XML_DB(cds, u"x.xml"_s);
    EXPECT_EQ(rowsNamed(u"X.XML"_s), 1);
    EXPECT_TRUE(store.XML_DB_EXISTE(u"X.XML"_s));
    // No such file was ever written to the folder, so a full path in mixed case can only be
    // answered from the stored row.
    EXPECT_TRUE(store.XML_DB_EXISTE(pasta.filePath(u"x.Xml"_s)));

    TClientDataSet lido;
    ASSERT_TRUE(store.LOAD_XML_DB(lido, u"X.XML"_s));
    EXPECT_EQ(codes(lido), QStringList({u"1.1.1=10"_s, u"1.1.2=20"_s}));

    // Saving under another spelling replaces the one document.
    fillDocument(cds, {{u"2.2.2"_s, 5}});
    store.SAVE_XML_DB(cds, u"X.xml"_s);
    EXPECT_EQ(rowsNamed(u"X.XML"_s), 1);
    // lido still holds the two rows of the first load; the load has to replace them, not add to
    // them.
    ASSERT_TRUE(store.LOAD_XML_DB(lido, u"x.XML"_s));
    EXPECT_EQ(codes(lido), QStringList({u"2.2.2=5"_s}));

    // A missing document leaves the dataset as it was.
    EXPECT_FALSE(store.XML_DB_EXISTE(u"NADA.XML"_s));
    EXPECT_FALSE(store.LOAD_XML_DB(lido, u"NADA.XML"_s));
    EXPECT_EQ(codes(lido), QStringList({u"2.2.2=5"_s}));
}

TEST_F(DocumentStore, EmptySaveSticksAndPendingChangesAreMerged)
{
    TClientDataSet cds;
    fillDocument(cds, {{u"A"_s, 1}, {u"B"_s, 2}});
    store.SAVE_XML_DB(cds, u"MERAX_MATRICULAS_T.XML"_s);

    // Edits not yet merged are what gets stored; the dataset keeps no change log.
    TClientDataSet doc;
    ASSERT_TRUE(store.LOAD_XML_DB(doc, u"MERAX_MATRICULAS_T.XML"_s));
    ASSERT_TRUE(doc.locate(u"CODIGO"_s, u"B"_s));
    doc.edit();
    doc.setValue(u"VALOR"_s, 22);
    doc.post();
    // Guards the test itself: without a pending change, the save below would prove nothing about
    // merging.
    EXPECT_GT(doc.changeCount(), 0);
    store.SAVE_XML_DB(doc, u"MERAX_MATRICULAS_T.XML"_s);
    EXPECT_EQ(doc.changeCount(), 0);
    TClientDataSet lido;
    ASSERT_TRUE(store.LOAD_XML_DB(lido, u"MERAX_MATRICULAS_T.XML"_s));
    EXPECT_EQ(codes(lido), QStringList({u"A=1"_s, u"B=22"_s}));

    // Emptied and saved: the old rows never come back.
    doc.emptyDataSet();
    store.SAVE_XML_DB(doc, u"MERAX_MATRICULAS_T.XML"_s);
    ASSERT_TRUE(store.LOAD_XML_DB(lido, u"MERAX_MATRICULAS_T.XML"_s));
    // An empty document differs from a missing one: the load succeeds, the columns survive and the
    // name still exists, only with zero records.
    EXPECT_EQ(lido.recordCount(), 0);
    EXPECT_TRUE(lido.hasField(u"CODIGO"_s));
    EXPECT_TRUE(store.XML_DB_EXISTE(u"MERAX_MATRICULAS_T.XML"_s));
}

TEST_F(DocumentStore, DiskFileTakenInOnceAndRenamed)
{
    const QByteArray antigo = packetBytes({{u"ANTIGO"_s, 1}});
    const QString arquivo = pasta.filePath(u"IMPORTAR_DESPESA_MERAX.XML"_s);
    const QString importado = pasta.filePath(u"_IMPORTADO_IMPORTAR_DESPESA_MERAX.XML"_s);
    writeFile(arquivo, antigo);

    TClientDataSet cds;
    ASSERT_TRUE(store.LOAD_XML_DB(cds, u"IMPORTAR_DESPESA_MERAX.XML"_s));
    EXPECT_EQ(codes(cds), QStringList({u"ANTIGO=1"_s}));
    // One load does the whole intake: rows into the dataset, bytes into the table, and the file
    // renamed with the "_IMPORTADO_" prefix.
    EXPECT_FALSE(QFile::exists(arquivo));
    EXPECT_EQ(readFile(importado), antigo);
    // Stored byte for byte.
    EXPECT_EQ(conn.connection()
                  .selectValue(u"SELECT ARQUIVO FROM XMLFORFILES WHERE NOMEARQUIVO = 'IMPORTAR_DESPESA_MERAX.XML'"_s)
                  .toByteArray(),
              antigo);

    // Later saves are not undone by the moved file.
    fillDocument(cds, {{u"NOVO"_s, 2}});
    store.SAVE_XML_DB(cds, u"IMPORTAR_DESPESA_MERAX.XML"_s);
    ASSERT_TRUE(store.LOAD_XML_DB(cds, u"IMPORTAR_DESPESA_MERAX.XML"_s));
    EXPECT_EQ(codes(cds), QStringList({u"NOVO=2"_s}));

    // Another file of that name while the "_IMPORTADO_" name is taken: taken in once,
    // moved to a free name, the earlier import kept.
    const QByteArray outro = packetBytes({{u"OUTRO"_s, 3}});
    writeFile(arquivo, outro);
    // A mere existence check also triggers the intake, even though a row of that name is already
    // stored.
    EXPECT_TRUE(store.XML_DB_EXISTE(u"IMPORTAR_DESPESA_MERAX.XML"_s));
    EXPECT_FALSE(QFile::exists(arquivo));
    EXPECT_EQ(readFile(importado), antigo);
    EXPECT_EQ(readFile(pasta.filePath(u"_IMPORTADO_2_IMPORTAR_DESPESA_MERAX.XML"_s)), outro);
    fillDocument(cds, {{u"DEPOIS"_s, 4}});
    store.SAVE_XML_DB(cds, u"IMPORTAR_DESPESA_MERAX.XML"_s);
    ASSERT_TRUE(store.LOAD_XML_DB(cds, u"IMPORTAR_DESPESA_MERAX.XML"_s));
    EXPECT_EQ(codes(cds), QStringList({u"DEPOIS=4"_s}));
}

// The lookup matches the lower-case file against the upper-case name, which a plain open would
// miss on a case-sensitive file system. The renamed file keeps its own spelling behind the prefix.
TEST_F(DocumentStore, DiskFileFoundWhateverItsCase)
{
    writeFile(pasta.filePath(u"importar_receita_merax.xml"_s), packetBytes({{u"R"_s, 7}}));
    TClientDataSet cds;
    ASSERT_TRUE(store.LOAD_XML_DB(cds, u"IMPORTAR_RECEITA_MERAX.XML"_s));
    EXPECT_EQ(codes(cds), QStringList({u"R=7"_s}));
    EXPECT_TRUE(QFile::exists(pasta.filePath(u"_IMPORTADO_importar_receita_merax.xml"_s)));
}

TEST_F(DocumentStore, SaveMovesTheDiskFileWithoutReadingIt)
{
    const QString arquivo = pasta.filePath(u"REC_NAO_CSV_MERAX.XML"_s);
    writeFile(arquivo, packetBytes({{u"DO DISCO"_s, 1}}));
    TClientDataSet cds;
    fillDocument(cds, {{u"SALVO"_s, 9}});
    store.SAVE_XML_DB(cds, arquivo);
    EXPECT_FALSE(QFile::exists(arquivo));
    EXPECT_TRUE(QFile::exists(pasta.filePath(u"_IMPORTADO_REC_NAO_CSV_MERAX.XML"_s)));
    // The saved rows win over those of the file: the load gives "SALVO=9", not "DO DISCO=1".
    ASSERT_TRUE(store.LOAD_XML_DB(cds, u"REC_NAO_CSV_MERAX.XML"_s));
    EXPECT_EQ(codes(cds), QStringList({u"SALVO=9"_s}));
}

// The trigger makes a store of one name fail. SET TERM switches the terminator to ^ so that the
// semicolons inside the trigger body do not end the statement early.
TEST_F(DocumentStore, FailedStoreKeepsTheDiskFile)
{
    // The database refuses this one document.
    db.runSql(u"CREATE EXCEPTION E_TESTE_BLOQUEADO 'documento bloqueado';\nCOMMIT;\n"
              u"SET TERM ^ ;\n"
              u"CREATE TRIGGER XMLFORFILES_TESTE FOR XMLFORFILES BEFORE INSERT OR UPDATE AS BEGIN"
              u" IF (NEW.NOMEARQUIVO = 'BLOQUEADO.XML') THEN EXCEPTION E_TESTE_BLOQUEADO; END^\n"
              u"SET TERM ; ^\nCOMMIT;\n"_s);
    QStringList erros;
    store.setErrorReporter([&](const QString &m) { erros << m; });
    const QString arquivo = pasta.filePath(u"BLOQUEADO.XML"_s);
    writeFile(arquivo, packetBytes({{u"X"_s, 1}}));

    // A failed intake does not throw here: the check answers false and the message goes to the
    // reporter, once.
    EXPECT_FALSE(store.XML_DB_EXISTE(u"BLOQUEADO.XML"_s));
    ASSERT_EQ(erros.size(), 1);
    EXPECT_TRUE(erros.first().contains(u"documento bloqueado"_s));
    EXPECT_TRUE(QFile::exists(arquivo)); // to be taken in on a later call

    TClientDataSet cds;
    fillDocument(cds, {{u"Y"_s, 2}});
    // An explicit save, unlike the intake, passes the failure on to its caller. The file keeps its
    // name, since the rename must not happen unless the row was stored.
    EXPECT_ANY_THROW(store.SAVE_XML_DB(cds, u"BLOQUEADO.XML"_s));
    EXPECT_TRUE(QFile::exists(arquivo));
    EXPECT_FALSE(QFile::exists(pasta.filePath(u"_IMPORTADO_BLOQUEADO.XML"_s)));
    EXPECT_EQ(rowsNamed(u"BLOQUEADO.XML"_s), 0);
}

TEST_F(DocumentStore, CallersTransactionUntouched)
{
    TClientDataSet cds;
    fillDocument(cds, {{u"A"_s, 1}});

    conn.startTransaction();
    conn.execSQL(
        u"INSERT INTO CONFIG_ZOLV (PK_CONFIG_ZOLV, MODULO, PARAMETRO, VALOR) VALUES (50, 'MERAX', 'P', 'V')"_s);
    store.SAVE_XML_DB(cds, u"ASSINATURA_RELATORIO.XML"_s);
    // The intake is tried inside the open transaction too, not only the explicit save.
    writeFile(pasta.filePath(u"IMPORTAR_INFO_MERAX.XML"_s), packetBytes({{u"I"_s, 1}}));
    EXPECT_TRUE(store.XML_DB_EXISTE(u"IMPORTAR_INFO_MERAX.XML"_s));
    ASSERT_TRUE(store.LOAD_XML_DB(cds, u"ASSINATURA_RELATORIO.XML"_s));
    // Neither save, intake nor load may end the caller's transaction; otherwise the rollback below
    // would have nothing to undo.
    EXPECT_TRUE(conn.inTransaction());
    conn.rollback();

    // The caller's work is gone, the documents stay.
    EXPECT_TRUE(conn.connection().selectValue(u"SELECT VALOR FROM CONFIG_ZOLV WHERE PK_CONFIG_ZOLV = 50"_s).isNull());
    EXPECT_EQ(rowsNamed(u"ASSINATURA_RELATORIO.XML"_s), 1);
    EXPECT_EQ(rowsNamed(u"IMPORTAR_INFO_MERAX.XML"_s), 1);

    // And a commit of the caller's work commits only that.
    conn.startTransaction();
    conn.execSQL(
        u"INSERT INTO CONFIG_ZOLV (PK_CONFIG_ZOLV, MODULO, PARAMETRO, VALOR) VALUES (51, 'MERAX', 'P2', 'V')"_s);
    store.SAVE_XML_DB(cds, u"OUTRO.XML"_s);
    EXPECT_TRUE(conn.inTransaction());
    conn.commit();
    EXPECT_EQ(conn.connection().selectValue(u"SELECT VALOR FROM CONFIG_ZOLV WHERE PK_CONFIG_ZOLV = 51"_s).toString(),
              u"V"_s);
}

} // namespace
