// The relation exchange file without the screen: reading (which files are relation
// files), matching a small real file's lines to a grid's accounts by each way of applying
// them, the end message, and an export read back.
#include "AmbienteTeste.h"
#include "relations/ArquivoRelacao2021.h"

#include "DiscoCheio.h"
#include "SemTravar.h"

#include "data/Exception.h"
#include "platform/cds/PacketError.h"
#include "platform/dataset/DataSet.h"

#include <QFile>

#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using relations::ModoImportacao;

namespace {

// The sample is read, matched and copied by the tests below but not written to by them. The row
// counts, positions and refusals they expect are tied to its seven rows, so a change to the sample
// has to be carried into those expectations.
const QString kArquivo = testsupport::pastaDados() + QStringLiteral("/relacao_2021.xml");

// A revenue grid: its accounts in the grid's order, one of them already related.
void contas(platform::DataSet &ds)
{
    ds.addField(QStringLiteral("CODRE"), platform::FieldType::String, 30);
    ds.addField(QStringLiteral("CONTA_MERAX"), platform::FieldType::String, 30);
    ds.createDataSet();
    // Values go in by field position: the account code, then its MERAX code.
    ds.appendRecord({QStringLiteral("1112.50.0.1.00"), QVariant()});
    ds.appendRecord({QStringLiteral("1112.50.0.1.00.01"), QVariant()});
    ds.appendRecord({QStringLiteral("1112.50.0.1.00.02"), QStringLiteral("1112500102")});
    // This account has an empty string where its neighbours have a variant without a value. Both
    // forms count as not related: the ContasSemRelacao case still writes 1113030101 here, and the
    // export leaves the account out.
    ds.appendRecord({QStringLiteral("1113.03.0.1.00"), QString()});
    ds.appendRecord({QStringLiteral("1110.00.0.0.00"), QVariant()});
    // Folds the five appended rows into the base data, so that changeCount() starts from 0. The
    // matching test relies on this to show that casaRelacoes itself left no change in the grid.
    ds.mergeChangeLog();
}

// Stands in for the MERAX code list when it is handed to casaRelacoes. 7777777777 is absent, so a
// line carrying it is refused for its code, while 1112500101 and 1110000000 are present, so their
// refusals can only come from the account side.
bool naLista(const QString &codigo)
{
    static const QSet<QString> lista{QStringLiteral("1112500100"), QStringLiteral("1112500101"),
                                     QStringLiteral("1112500102"), QStringLiteral("1113030101"),
                                     QStringLiteral("1110000000")};
    return lista.contains(codigo);
}

// Each write as "account code=MERAX code".
QStringList escritas(const relations::ImportacaoRelacao &r, platform::DataSet &ds)
{
    QStringList out;
    for (const relations::EscritaRelacao &e : r.escritas) {
        // A write holds the bookmark of a row, not its account code, so the cursor has to move
        // there before CODRE is read. The check is an EXPECT because the fatal ASSERT form cannot
        // be used in a function that returns a value.
        EXPECT_TRUE(ds.gotoBookmark(e.linha));
        out << ds.value(QStringLiteral("CODRE")).toString() + QLatin1Char('=') + e.conta;
    }
    return out;
}

} // namespace

// The reader gives an optional list with two distinct empty outcomes: no value means the content
// is not a relation file, and an empty list means a relation file without rows. The cases keep the
// two apart.
TEST(ArquivoRelacao2021, ReadsOnlyPacketsWithBothFields)
{
    // Well formed and with one row, but CODIGO is not declared among the fields. Having data is
    // not enough to be accepted.
    const QByteArray semCodigo
        = "<?xml version=\"1.0\" standalone=\"yes\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
          "<FIELD attrname=\"CONTA_MERAX\" fieldtype=\"string\" WIDTH=\"30\"/></FIELDS><PARAMS/></METADATA>"
          "<ROWDATA><ROW CONTA_MERAX=\"1113030101\"/></ROWDATA></DATAPACKET>";
    // Both fields are declared and ROWDATA is empty. The field list alone decides the kind of
    // file, so this one is accepted with 0 lines.
    const QByteArray semLinhas
        = "<?xml version=\"1.0\" standalone=\"yes\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
          "<FIELD attrname=\"CONTA_MERAX\" fieldtype=\"string\" WIDTH=\"30\"/>"
          "<FIELD attrname=\"CODIGO\" fieldtype=\"string\" WIDTH=\"30\"/></FIELDS><PARAMS/></METADATA>"
          "<ROWDATA></ROWDATA></DATAPACKET>";
    const struct
    {
        const char *nome;
        QByteArray conteudo;
        int linhas; // -1: not a relation file
    } casos[] = {
        {"texto separado por ponto e virgula", "CONTA_MERAX;CODIGO\n1113030101;1113.03.0.1.00\n", -1},
        {"vazio", QByteArray(), -1},
        {"sem o campo CODIGO", semCodigo, -1},
        {"sem linhas", semLinhas, 0},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        const auto linhas = relations::leRelacoes(c.conteudo);
        // Folds the optional into one number, so a refused file gives -1 and an accepted one gives
        // its row count. Comparing sizes alone would confuse "sem linhas" with a refusal.
        EXPECT_EQ(linhas ? int(linhas->size()) : -1, c.linhas);
    }

    const auto linhas = relations::leArquivoRelacao(kArquivo);
    // Fatal on purpose: the lines after it dereference the optional and index row 4.
    ASSERT_TRUE(linhas);
    ASSERT_EQ(linhas->size(), 7);
    EXPECT_EQ(linhas->at(4).conta, QStringLiteral(" 1112500100 ")); // as written; the match trims
    EXPECT_EQ(linhas->at(4).codigo, QStringLiteral(" 1112.50.0.1.00 "));
    // A file that cannot be read is said so, never taken for a file of another kind.
    try {
        relations::leArquivoRelacao(kArquivo + QStringLiteral(".nao-existe"));
        ADD_FAILURE() << "read a missing file";
    } catch (const data::Exception &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Não foi possível ler o arquivo de relacionamento \"%1.nao-existe\": o "
                                              "arquivo não existe (No such file or directory)")
                                   .arg(kArquivo));
    }
    // Only the file name reaches the user, so /tmp/x/texto.xml is shown as texto.xml. The path
    // need not exist, since the message is built from the text of the path. The two sentences are
    // parted by a carriage return.
    EXPECT_EQ(relations::mensagemArquivoRelacaoInvalido(QStringLiteral("/tmp/x/texto.xml")),
              QStringLiteral("O arquivo \"texto.xml\" não é um arquivo de relacionamento do MERAX.\r"
                             "Escolha um arquivo exportado por esta tela (campos CONTA_MERAX e CODIGO)."));
}

// A relation file the user may not read: the box says it cannot be read (it used to call
// it "não é um arquivo de relacionamento").
TEST(ArquivoRelacao2021, AnUnreadableFileIsSaidToBeUnreadable)
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("relacao.xml"));
    ASSERT_TRUE(QFile::copy(kArquivo, arquivo));
    // An empty permission set takes reading away from everyone, the owner included. Root may read
    // a file whatever its permission bits, so the expected refusal depends on the read inside
    // comoOutroUsuario not being done as root.
    ASSERT_TRUE(QFile::setPermissions(arquivo, QFileDevice::Permissions()));
    QString mensagem;
    comoOutroUsuario([&] {
        try {
            relations::leArquivoRelacao(arquivo);
            // Marks a read that went through. Without it the text would stay empty, and a failure
            // would not tell a successful read from a lambda that never ran.
            mensagem = QStringLiteral("<lido>");
        } catch (const data::Exception &e) {
            mensagem = e.message();
        }
    });
    EXPECT_EQ(
        mensagem,
        QStringLiteral("Não foi possível ler o arquivo de relacionamento \"%1\": sem permissão para ler (Permission "
                       "denied)")
            .arg(arquivo));
}

TEST(ArquivoRelacao2021, MatchesTheFileToTheAccountsByEachWayOfApplyingIt)
{
    // Both modes refuse the same lines, each shown as account code, arrow, MERAX code and reason.
    // The third has nothing before the arrow: an empty code would begin every account's code, so
    // it must be refused instead of reaching the whole grid.
    const QStringList recusadas{
        QStringLiteral("1112.50 -> 7777777777: código que não consta da lista do MERAX do exercício"),
        QStringLiteral("1999.99 -> 1112500101: conta não encontrada no exercício"),
        QStringLiteral(" -> 1110000000: conta não encontrada no exercício"),
    };
    // The modes part at 1112.50.0.1.00.01. With PrimeiraConta, 1112500100 goes to the first
    // account of the block only, leaving the sub-account for 1112500101. With ContasSemRelacao,
    // 1112500100 goes to both unrelated accounts, and the later 1112500101 no longer replaces it.
    // Account .02 comes already related and gets no write in either case.
    const struct
    {
        const char *nome;
        ModoImportacao modo;
        QStringList escritas;
    } casos[] = {
        // The first account of the block takes the code, related or not.
        {"receita",
         ModoImportacao::PrimeiraConta,
         {u"1113.03.0.1.00=1113030101"_s, u"1112.50.0.1.00=1112500100"_s, u"1112.50.0.1.00.01=1112500101"_s}},
        // Every unrelated account of the block; an account the file related earlier stays.
        {"despesa",
         ModoImportacao::ContasSemRelacao,
         {u"1113.03.0.1.00=1113030101"_s, u"1112.50.0.1.00=1112500100"_s, u"1112.50.0.1.00.01=1112500100"_s}},
    };
    const auto linhas = relations::leArquivoRelacao(kArquivo);
    ASSERT_TRUE(linhas);
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        // Each mode gets a new grid, so neither the cursor moved by escritas() nor anything a
        // faulty match might write can reach the next case.
        platform::DataSet ds;
        contas(ds);
        const relations::ImportacaoRelacao r
            = relations::casaRelacoes(*linhas, ds, QStringLiteral("CODRE"), naLista, c.modo);
        EXPECT_EQ(escritas(r, ds), c.escritas);
        EXPECT_EQ(r.recusadas, recusadas);
        EXPECT_EQ(ds.changeCount(), 0) << "matching writes nothing";
    }

    // Codes are compared without letter case, and a code that only begins an account's
    // code reaches it.
    platform::DataSet ds;
    // The account field is CATEC here, where the grid above uses CODRE: casaRelacoes takes the
    // name of the field as an argument and must not assume one.
    ds.addField(QStringLiteral("CATEC"), platform::FieldType::String, 30);
    ds.addField(QStringLiteral("CONTA_MERAX"), platform::FieldType::String, 30);
    ds.createDataSet();
    ds.appendRecord({QStringLiteral("3.3.90.30.ab"), QVariant()});
    ds.appendRecord({QStringLiteral("3.3.90.39"), QVariant()});
    const auto r = relations::casaRelacoes(
        {{QStringLiteral("33903000"), QStringLiteral("3.3.90.30.AB")},
         {QStringLiteral("33903900"), QStringLiteral("3.3.90.3")}},
        ds, QStringLiteral("CATEC"), [](const QString &) { return true; }, ModoImportacao::ContasSemRelacao);
    ASSERT_EQ(r.escritas.size(), 2);
    EXPECT_EQ(r.escritas.at(0).conta, QStringLiteral("33903000"));
    EXPECT_EQ(r.escritas.at(1).conta, QStringLiteral("33903900"));
    EXPECT_TRUE(r.recusadas.isEmpty());
}

// Revenue fichas that share a code each take their own line back: a line goes to the first
// ficha, in the grid's order, that no earlier line of the file took, one of its very code
// before one its code only begins.
TEST(ArquivoRelacao2021, RevenueLinesOfOneCodeReachEachFichaOfThatCode)
{
    // Builds a grid in which several rows may share a CODRE, so FICHA is what tells them apart.
    // Every row starts related to 9999999999, which shows that PrimeiraConta writes over an
    // existing relation.
    const auto grade = [](platform::DataSet &ds, const QList<std::pair<int, const char *>> &fichas) {
        ds.addField(QStringLiteral("FICHA"), platform::FieldType::Integer);
        ds.addField(QStringLiteral("CODRE"), platform::FieldType::String, 30);
        ds.addField(QStringLiteral("CONTA_MERAX"), platform::FieldType::String, 30);
        ds.createDataSet();
        for (const auto &[ficha, codre] : fichas)
            ds.appendRecord({ficha, QString::fromLatin1(codre), QStringLiteral("9999999999")});
        ds.mergeChangeLog();
    };
    // The numbers run 7, 3, 9 so that grid order and numeric order disagree. A result of 7 before
    // 3 proves that the position in the grid decides.
    const QList<std::pair<int, const char *>> duas{
        {7, "1112.50.0.1.00"}, {3, "1112.50.0.1.00"}, {9, "1112.50.0.1.00.01"}};
    // The sub-account comes first, so a search by beginning alone would stop at ficha 9 for the
    // code 1112.50.0.1.00. Ficha 7 must win because its code is equal.
    const QList<std::pair<int, const char *>> subPrimeiro{{9, "1112.50.0.1.00.01"}, {7, "1112.50.0.1.00"}};
    // In the third case 1112.50 equals no code but begins all three; ficha 7 is taken, so ficha 3
    // gets it. In the fourth, ficha 9 goes to the first line, and ficha 7 cannot serve the second
    // because its shorter code does not begin with the longer one. That line is refused as having
    // no account left, a different reason from an account not found.
    const struct
    {
        const char *nome;
        QList<std::pair<int, const char *>> fichas;
        QList<relations::LinhaRelacao> linhas;
        QStringList escritas; // "ficha=MERAX code"
        QStringList recusadas;
    } casos[] = {
        {"two fichas of one code, in the grid's order",
         duas,
         {{u"1112500100"_s, u"1112.50.0.1.00"_s}, {u"1112500101"_s, u"1112.50.0.1.00"_s}},
         {u"7=1112500100"_s, u"3=1112500101"_s},
         {}},
        {"the very code before a sub-account listed first",
         subPrimeiro,
         {{u"1112500100"_s, u"1112.50.0.1.00"_s}, {u"1112500101"_s, u"1112.50.0.1.00.01"_s}},
         {u"7=1112500100"_s, u"9=1112500101"_s},
         {}},
        {"a code only begun goes to the first ficha not yet taken",
         duas,
         {{u"1112500100"_s, u"1112.50.0.1.00"_s}, {u"1112500199"_s, u"1112.50"_s}},
         {u"7=1112500100"_s, u"3=1112500199"_s},
         {}},
        {"a line more than the fichas of its code",
         subPrimeiro,
         {{u"1112500100"_s, u"1112.50.0.1.00.01"_s}, {u"1112500101"_s, u"1112.50.0.1.00.01"_s}},
         {u"9=1112500100"_s},
         {u"1112.50.0.1.00.01 -> 1112500101: as contas do código já receberam outras linhas do arquivo"_s}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        platform::DataSet ds;
        grade(ds, c.fichas);
        const relations::ImportacaoRelacao r = relations::casaRelacoes(
            c.linhas, ds, QStringLiteral("CODRE"), [](const QString &) { return true; }, ModoImportacao::PrimeiraConta);
        QStringList escritas;
        for (const relations::EscritaRelacao &e : r.escritas) {
            ASSERT_TRUE(ds.gotoBookmark(e.linha));
            // Naming the ficha instead of the account code is what lets two rows of one CODRE be
            // told apart in the comparison.
            escritas << ds.value(QStringLiteral("FICHA")).toString() + QLatin1Char('=') + e.conta;
        }
        EXPECT_EQ(escritas, c.escritas);
        EXPECT_EQ(r.recusadas, c.recusadas);
    }
}

TEST(ArquivoRelacao2021, EndMessageListsAtMostThirtyRefusedLines)
{
    // Two lines more than the message lists, so the longest case has a remainder to report: 32 -
    // 30 = 2.
    QStringList muitas;
    for (int i = 1; i <= 32; ++i)
        muitas << QStringLiteral("linha %1").arg(i);
    const struct
    {
        // How many lines are taken from the front of the list. With 0 the list is empty, and the
        // message must be the plain success text with nothing after it, since both its start and
        // its end are checked.
        int quantas;
        QString inicio;
        QString fim;
    } casos[] = {
        {0, QStringLiteral("Arquivo Importado Com Sucesso!"), QStringLiteral("Sucesso!")},
        {2, QStringLiteral("Arquivo importado em parte. As linhas abaixo não foram aplicadas:\rlinha 1\rlinha 2"),
         QStringLiteral("linha 2")},
        {32, QStringLiteral("Arquivo importado em parte."), QStringLiteral("\rlinha 30\r... e mais 2 linha(s).")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.quantas);
        const QString texto = relations::mensagemImportacao(muitas.mid(0, c.quantas));
        EXPECT_TRUE(texto.startsWith(c.inicio)) << texto.toStdString();
        EXPECT_TRUE(texto.endsWith(c.fim)) << texto.toStdString();
        EXPECT_EQ(texto.contains(QStringLiteral("linha 31")), false);
    }
}

TEST(ArquivoRelacao2021, ExportWritesTheRelatedAccountsAndReadsBack)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    platform::DataSet ds;
    contas(ds);
    // Relates the last account through an edit that is posted but not merged, so the export has to
    // include a pending change of the grid as well as merged rows.
    ds.locate(QStringLiteral("CODRE"), QStringLiteral("1110.00.0.0.00"));
    ds.edit();
    ds.setValue(QStringLiteral("CONTA_MERAX"), QStringLiteral("1110000000"));
    ds.post();
    const QString arquivo = pasta.filePath(QStringLiteral("exportado.xml"));
    relations::gravaArquivoRelacao(arquivo, ds, QStringLiteral("CODRE"));
    const auto linhas = relations::leArquivoRelacao(arquivo);
    ASSERT_TRUE(linhas);
    QStringList lidas;
    for (const relations::LinhaRelacao &l : *linhas)
        lidas << l.codigo + QLatin1Char('=') + l.conta;
    // Two of the five accounts come back, in the grid's order. The two without a value and the one
    // with an empty string have no relation to write.
    EXPECT_EQ(lidas, QStringList({u"1112.50.0.1.00.02=1112500102"_s, u"1110.00.0.0.00=1110000000"_s}));

    // A closed grid writes a file with no rows, still a relation file.
    platform::DataSet fechado;
    // Fields are declared but createDataSet() is not called, so the grid stays closed. The export
    // has to take the field list from the declarations and write no rows.
    fechado.addField(QStringLiteral("CODRE"), platform::FieldType::String, 30);
    fechado.addField(QStringLiteral("CONTA_MERAX"), platform::FieldType::String, 30);
    // Writes to the path that already holds two rows. Reading back an empty list therefore also
    // shows that the earlier export was replaced.
    relations::gravaArquivoRelacao(arquivo, fechado, QStringLiteral("CODRE"));
    const auto nenhuma = relations::leArquivoRelacao(arquivo);
    ASSERT_TRUE(nenhuma);
    EXPECT_TRUE(nenhuma->isEmpty());
}

// The exchange file on a full disk: the export fails naming the cause and the file that
// was there keeps its bytes; no temporary is left.
TEST(ArquivoRelacao2021, ExportOnAFullDiskKeepsTheOldFileDiscoCheio)
{
    DiscoCheio disco;
    EXIGE_DISCO_CHEIO(disco);
    platform::DataSet ds;
    contas(ds);
    const QString arquivo = disco.caminho(u"relacao.xml"_s);
    // This first export has to happen while there is still room. It makes the file whose bytes the
    // failed export must preserve, and enche() is called only after those bytes are in memory.
    relations::gravaArquivoRelacao(arquivo, ds, QStringLiteral("CODRE"));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray antigo = f.readAll();
    f.close();
    disco.enche();
    // Enough rows that the document cannot fit in what a partial block leaves.
    platform::DataSet muitas;
    muitas.addField(QStringLiteral("CODRE"), platform::FieldType::String, 30);
    muitas.addField(QStringLiteral("CONTA_MERAX"), platform::FieldType::String, 30);
    muitas.createDataSet();
    // Each row carries at least 23 characters of codes, 12 + 1 in the account and 10 in the MERAX
    // code, so 2000 rows exceed 46,000 bytes before any markup.
    for (int i = 0; i < 2000; ++i)
        muitas.appendRecord({QStringLiteral("1112.50.0.1.%1").arg(i), QStringLiteral("1112500100")});
    try {
        relations::gravaArquivoRelacao(arquivo, muitas, QStringLiteral("CODRE"));
        // Writing reports its failures as PacketError, while the reader in the tests above raises
        // data::Exception. Any other type would leave the test through the handler below.
        ADD_FAILURE() << "the export reported success on a full disk";
    } catch (const platform::cds::PacketError &e) {
        EXPECT_EQ(
            e.message(),
            QStringLiteral("Não foi possível gravar o arquivo \"%1\": não há espaço livre no disco (No space left "
                           "on device). O arquivo anterior foi mantido.")
                .arg(arquivo));
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), antigo);
    // Lists the disk's contents, so a temporary left behind by the failed write would appear as a
    // second name.
    EXPECT_EQ(disco.conteudo(), QStringList{u"relacao.xml"_s});
}

TEST(ArquivoRelacao2021, AFileBeyondTheCapIsRefusedBeforeItIsRead)
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(u"relacao.xml"_s);
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // 1536 x 1024 bytes is 1.5 times 1024 x 1024, which the message shows as 1,5 MB with a
        // decimal comma. The content is only blanks, so reading it would give no value instead of
        // an exception. The inner block closes the file, and so flushes it, before the reader
        // measures it.
        f.write(QByteArray(1536 * 1024, ' '));
    }
    // Lowers the cap to 1 MB for this process, which lets a small file exceed it.
    qputenv("MERAX_LISTA_MAX_MB", "1");
    try {
        relations::leArquivoRelacao(arquivo);
        ADD_FAILURE() << "a file beyond the cap was read";
    } catch (const data::Exception &e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("O arquivo de relacionamento \"%1\" tem 1,5 MB, mais que o limite de 1 MB "
                                 "para um arquivo de relacionamento; confira o arquivo (o limite é o "
                                 "ajuste TamanhoMaximoListaMB).")
                      .arg(arquivo));
    }
    // The variable belongs to the whole process, so it is removed before later tests run. The same
    // 1.5 MB file then falls under the ordinary cap, and the last check depends on that.
    qunsetenv("MERAX_LISTA_MAX_MB");
    // Under the cap it is read, and found not to be a relation file.
    EXPECT_FALSE(relations::leArquivoRelacao(arquivo).has_value());
}
