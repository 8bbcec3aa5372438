#include "CoreTestSupport.h"
#include "data/ClientDataSet.h"
#include "data/DocumentStore.h"
#include "platform/cds/DataPacket.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using coretest::paramsFor;

// A small work document: CODIGO and VALOR.
void fillDocument(TClientDataSet &cds, const QList<QPair<QString, int>> &rows)
{
    if (cds.isActive())
        cds.close();
    cds.clearFields();
    cds.addField("CODIGO", platform::FieldType::String, 20);
    cds.addField("VALOR", platform::FieldType::Integer);
    cds.createDataSet();
    for (const auto &r : rows)
        cds.appendRecord({r.first, r.second});
}

QStringList codes(TClientDataSet &cds)
{
    QStringList out;
    for (cds.first(); !cds.eof(); cds.next())
        out << cds.value("CODIGO").toString() + "=" + cds.value("VALOR").toString();
    return out;
}

QByteArray packetBytes(const QList<QPair<QString, int>> &rows)
{
    TClientDataSet cds;
    fillDocument(cds, rows);
    return cds.mergedPacket().write();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class DocumentStore : public ::testing::Test
{
protected:
    TestDatabase db = TestDatabase::exercise();
    TFDConnection conn{paramsFor(db)};
    QTemporaryDir pasta;
    TDocumentStore store{conn, pasta.path()};

    int rowsNamed(const QString &nome)
    {
        return conn.connection()
            .selectValue("SELECT COUNT(*) FROM XMLFORFILES WHERE NOMEARQUIVO = :N", {{"N", nome}})
            .toInt();
    }
};

TEST_F(DocumentStore, NamesIgnoreCaseAndFolder)
{
    EXPECT_EQ(TDocumentStore::documentName("x.xml"), "X.XML");
    EXPECT_EQ(TDocumentStore::documentName("/dados/arq2025/Importar_Receita_MERAX.xml"), "IMPORTAR_RECEITA_MERAX.XML");
    EXPECT_EQ(TDocumentStore::documentName("C:\\VELANORI\\ZOLV_8\\ARQ2025\\assinatura_relatorio.xml"),
              "ASSINATURA_RELATORIO.XML");

    TClientDataSet cds;
    fillDocument(cds, {{"1.1.1", 10}, {"1.1.2", 20}});
    store.SAVE_XML_DB(cds, "x.xml");
    EXPECT_EQ(rowsNamed("X.XML"), 1);
    EXPECT_TRUE(store.XML_DB_EXISTE("X.XML"));
    EXPECT_TRUE(store.XML_DB_EXISTE(pasta.filePath("x.Xml")));

    TClientDataSet lido;
    ASSERT_TRUE(store.LOAD_XML_DB(lido, "X.XML"));
    EXPECT_EQ(codes(lido), QStringList({"1.1.1=10", "1.1.2=20"}));

    // Saving under another spelling replaces the one document.
    fillDocument(cds, {{"2.2.2", 5}});
    store.SAVE_XML_DB(cds, "X.xml");
    EXPECT_EQ(rowsNamed("X.XML"), 1);
    ASSERT_TRUE(store.LOAD_XML_DB(lido, "x.XML"));
    EXPECT_EQ(codes(lido), QStringList({"2.2.2=5"}));

    // A missing document leaves the dataset as it was.
    EXPECT_FALSE(store.XML_DB_EXISTE("NADA.XML"));
    EXPECT_FALSE(store.LOAD_XML_DB(lido, "NADA.XML"));
    EXPECT_EQ(codes(lido), QStringList({"2.2.2=5"}));
}

TEST_F(DocumentStore, EmptySaveSticksAndPendingChangesAreMerged)
{
    TClientDataSet cds;
    fillDocument(cds, {{"A", 1}, {"B", 2}});
    store.SAVE_XML_DB(cds, "MERAX_MATRICULAS_T.XML");

    // Edits not yet merged are what gets stored; the dataset keeps no change log.
    TClientDataSet doc;
    ASSERT_TRUE(store.LOAD_XML_DB(doc, "MERAX_MATRICULAS_T.XML"));
    ASSERT_TRUE(doc.locate("CODIGO", "B"));
    doc.edit();
    doc.setValue("VALOR", 22);
    doc.post();
    EXPECT_GT(doc.changeCount(), 0);
    store.SAVE_XML_DB(doc, "MERAX_MATRICULAS_T.XML");
    EXPECT_EQ(doc.changeCount(), 0);
    TClientDataSet lido;
    ASSERT_TRUE(store.LOAD_XML_DB(lido, "MERAX_MATRICULAS_T.XML"));
    EXPECT_EQ(codes(lido), QStringList({"A=1", "B=22"}));

    // Emptied and saved: the old rows never come back.
    doc.emptyDataSet();
    store.SAVE_XML_DB(doc, "MERAX_MATRICULAS_T.XML");
    ASSERT_TRUE(store.LOAD_XML_DB(lido, "MERAX_MATRICULAS_T.XML"));
    EXPECT_EQ(lido.recordCount(), 0);
    EXPECT_TRUE(lido.hasField("CODIGO"));
    EXPECT_TRUE(store.XML_DB_EXISTE("MERAX_MATRICULAS_T.XML"));
}

TEST_F(DocumentStore, DiskFileTakenInOnceAndRenamed)
{
    const QByteArray antigo = packetBytes({{"ANTIGO", 1}});
    const QString arquivo = pasta.filePath("IMPORTAR_DESPESA_MERAX.XML");
    const QString importado = pasta.filePath("_IMPORTADO_IMPORTAR_DESPESA_MERAX.XML");
    writeFile(arquivo, antigo);

    TClientDataSet cds;
    ASSERT_TRUE(store.LOAD_XML_DB(cds, "IMPORTAR_DESPESA_MERAX.XML"));
    EXPECT_EQ(codes(cds), QStringList({"ANTIGO=1"}));
    EXPECT_FALSE(QFile::exists(arquivo));
    EXPECT_EQ(readFile(importado), antigo);
    // Stored byte for byte.
    EXPECT_EQ(conn.connection()
                  .selectValue("SELECT ARQUIVO FROM XMLFORFILES WHERE NOMEARQUIVO = 'IMPORTAR_DESPESA_MERAX.XML'")
                  .toByteArray(),
              antigo);

    // Later saves are not undone by the moved file.
    fillDocument(cds, {{"NOVO", 2}});
    store.SAVE_XML_DB(cds, "IMPORTAR_DESPESA_MERAX.XML");
    ASSERT_TRUE(store.LOAD_XML_DB(cds, "IMPORTAR_DESPESA_MERAX.XML"));
    EXPECT_EQ(codes(cds), QStringList({"NOVO=2"}));

    // Another file of that name while the "_IMPORTADO_" name is taken: taken in once,
    // moved to a free name, the earlier import kept.
    const QByteArray outro = packetBytes({{"OUTRO", 3}});
    writeFile(arquivo, outro);
    EXPECT_TRUE(store.XML_DB_EXISTE("IMPORTAR_DESPESA_MERAX.XML"));
    EXPECT_FALSE(QFile::exists(arquivo));
    EXPECT_EQ(readFile(importado), antigo);
    EXPECT_EQ(readFile(pasta.filePath("_IMPORTADO_2_IMPORTAR_DESPESA_MERAX.XML")), outro);
    fillDocument(cds, {{"DEPOIS", 4}});
    store.SAVE_XML_DB(cds, "IMPORTAR_DESPESA_MERAX.XML");
    ASSERT_TRUE(store.LOAD_XML_DB(cds, "IMPORTAR_DESPESA_MERAX.XML"));
    EXPECT_EQ(codes(cds), QStringList({"DEPOIS=4"}));
}

TEST_F(DocumentStore, DiskFileFoundWhateverItsCase)
{
    writeFile(pasta.filePath("importar_receita_merax.xml"), packetBytes({{"R", 7}}));
    TClientDataSet cds;
    ASSERT_TRUE(store.LOAD_XML_DB(cds, "IMPORTAR_RECEITA_MERAX.XML"));
    EXPECT_EQ(codes(cds), QStringList({"R=7"}));
    EXPECT_TRUE(QFile::exists(pasta.filePath("_IMPORTADO_importar_receita_merax.xml")));
}

TEST_F(DocumentStore, SaveMovesTheDiskFileWithoutReadingIt)
{
    const QString arquivo = pasta.filePath("REC_NAO_CSV_MERAX.XML");
    writeFile(arquivo, packetBytes({{"DO DISCO", 1}}));
    TClientDataSet cds;
    fillDocument(cds, {{"SALVO", 9}});
    store.SAVE_XML_DB(cds, arquivo);
    EXPECT_FALSE(QFile::exists(arquivo));
    EXPECT_TRUE(QFile::exists(pasta.filePath("_IMPORTADO_REC_NAO_CSV_MERAX.XML")));
    ASSERT_TRUE(store.LOAD_XML_DB(cds, "REC_NAO_CSV_MERAX.XML"));
    EXPECT_EQ(codes(cds), QStringList({"SALVO=9"}));
}

TEST_F(DocumentStore, FailedStoreKeepsTheDiskFile)
{
    // The database refuses this one document.
    db.runSql("CREATE EXCEPTION E_TESTE_BLOQUEADO 'documento bloqueado';\nCOMMIT;\n"
              "SET TERM ^ ;\n"
              "CREATE TRIGGER XMLFORFILES_TESTE FOR XMLFORFILES BEFORE INSERT OR UPDATE AS BEGIN"
              " IF (NEW.NOMEARQUIVO = 'BLOQUEADO.XML') THEN EXCEPTION E_TESTE_BLOQUEADO; END^\n"
              "SET TERM ; ^\nCOMMIT;\n");
    QStringList erros;
    store.setErrorReporter([&](const QString &m) { erros << m; });
    const QString arquivo = pasta.filePath("BLOQUEADO.XML");
    writeFile(arquivo, packetBytes({{"X", 1}}));

    EXPECT_FALSE(store.XML_DB_EXISTE("BLOQUEADO.XML"));
    ASSERT_EQ(erros.size(), 1);
    EXPECT_TRUE(erros.first().contains("documento bloqueado"));
    EXPECT_TRUE(QFile::exists(arquivo)); // to be taken in on a later call

    TClientDataSet cds;
    fillDocument(cds, {{"Y", 2}});
    EXPECT_ANY_THROW(store.SAVE_XML_DB(cds, "BLOQUEADO.XML"));
    EXPECT_TRUE(QFile::exists(arquivo));
    EXPECT_FALSE(QFile::exists(pasta.filePath("_IMPORTADO_BLOQUEADO.XML")));
    EXPECT_EQ(rowsNamed("BLOQUEADO.XML"), 0);
}

TEST_F(DocumentStore, CallersTransactionUntouched)
{
    TClientDataSet cds;
    fillDocument(cds, {{"A", 1}});

    conn.startTransaction();
    conn.execSQL("INSERT INTO CONFIG_ZOLV (PK_CONFIG_ZOLV, MODULO, PARAMETRO, VALOR) VALUES (50, 'MERAX', 'P', 'V')");
    store.SAVE_XML_DB(cds, "ASSINATURA_RELATORIO.XML");
    writeFile(pasta.filePath("IMPORTAR_INFO_MERAX.XML"), packetBytes({{"I", 1}}));
    EXPECT_TRUE(store.XML_DB_EXISTE("IMPORTAR_INFO_MERAX.XML"));
    ASSERT_TRUE(store.LOAD_XML_DB(cds, "ASSINATURA_RELATORIO.XML"));
    EXPECT_TRUE(conn.inTransaction());
    conn.rollback();

    // The caller's work is gone, the documents stay.
    EXPECT_TRUE(conn.connection().selectValue("SELECT VALOR FROM CONFIG_ZOLV WHERE PK_CONFIG_ZOLV = 50").isNull());
    EXPECT_EQ(rowsNamed("ASSINATURA_RELATORIO.XML"), 1);
    EXPECT_EQ(rowsNamed("IMPORTAR_INFO_MERAX.XML"), 1);

    // And a commit of the caller's work commits only that.
    conn.startTransaction();
    conn.execSQL("INSERT INTO CONFIG_ZOLV (PK_CONFIG_ZOLV, MODULO, PARAMETRO, VALOR) VALUES (51, 'MERAX', 'P2', 'V')");
    store.SAVE_XML_DB(cds, "OUTRO.XML");
    EXPECT_TRUE(conn.inTransaction());
    conn.commit();
    EXPECT_EQ(conn.connection().selectValue("SELECT VALOR FROM CONFIG_ZOLV WHERE PK_CONFIG_ZOLV = 51").toString(), "V");
}

} // namespace
