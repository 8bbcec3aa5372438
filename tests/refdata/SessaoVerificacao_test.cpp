// The checker's work datasets: what construction makes, each triple reading and writing
// on the checker's own connections (reconnected after an operation closed them), and
// what is left with the owner once the checker is gone.
#include "TestDatabase.h"

#include "data/Configuracao.h"
#include "refdata/VerificacoesCadastro.h"

#include <QFile>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// USER_SESSION variables belong to one database session and vanish with it, so this must ask
// through the checker's own connection. A variable that was not set comes back as NULL and reads
// as an empty string. The name is pasted into the statement, so pass plain literals.
QString contexto(TVerificacoesCadastro &v, const char *nome)
{
    return v.Conexao()
        .selectValue(QStringLiteral("SELECT RDB$GET_CONTEXT('USER_SESSION', '%1') FROM RDB$DATABASE")
                         .arg(QString::fromLatin1(nome)))
        .toString();
}

// Both rows belong to DB 3, and the tests count on their number: two rows in total, one of them
// with MODULO 'CONTAS'. A further row here changes those expected counts.
const QString kParametros = QStringLiteral("INSERT INTO CONFIG_ZOLV (PK_CONFIG_ZOLV, DB, MODULO, PARAMETRO, VALOR) "
                                           "VALUES (1, 3, 'CONTAS', 'CONTROLE_EXTRA', 'N');\n"
                                           "INSERT INTO CONFIG_ZOLV (PK_CONFIG_ZOLV, DB, MODULO, PARAMETRO, VALOR) "
                                           "VALUES (2, 3, 'OUTRO', 'X', 'Y');\n");

// Gives a database whose CADCLI row is for DB 3, the number the tests pass as the checker's last
// constructor argument.
TestDatabase exercicio()
{
    TestDatabase db = TestDatabase::exercise();
    db.runSql(QStringLiteral("INSERT INTO CADCLI (PK_CADCLI, DB, EST, MEXER) VALUES (1, 3, 'SP', '2024');\n")
              + kParametros);
    return db;
}

// Turns the outcome of a call into text that can be compared. When nothing is thrown the fixed
// marker comes back, so a test expecting a message fails instead of passing silently. The text is
// decoded as UTF-8 because the expected messages contain accented letters.
QString mensagem(const std::function<void()> &f)
{
    try {
        f();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
    return QStringLiteral("(nada levantado)");
}

} // namespace

TEST(TriplosVerificador, ConstrucaoFazOsConjuntosFechadosComSeusNomesENoDono)
{
    TestDatabase db = exercicio();
    QObject dono;
    auto *v = new TVerificacoesCadastro(&dono, QString(), db.path(), QString(), false, 3);

    EXPECT_EQ(v->Qrx()->connection(), &v->Conexao());
    EXPECT_EQ(v->Qra()->connection(), &v->ConexaoAnt());
    EXPECT_EQ(v->QrxGrava()->objectName(), u"QRXGRAVA_TEMP"_s);
    EXPECT_EQ(v->QrxGrava()->connection(), &v->Conexao());
    // Logged changes are what lets QrxGrava hold posted rows back until applyUpdates, as the cache
    // test below relies on.
    EXPECT_TRUE(v->QrxGrava()->logChanges());

    // One row per triple, with the connection its query must use: AUX and VERIFICA work on the
    // current exercise, ANT on the previous one.
    struct Caso
    {
        const char *sufixo;
        TClientDataSet *cds;
        TDataSetProvider *dsp;
        platform::DataSet *q;
        platform::db::Connection *conexao;
    };
    const Caso casos[] = {
        {"AUX", v->CDSAUX(), v->DSPAUX(), v->QAUX(), &v->Conexao()},
        {"VERIFICA", v->CDSVERIFICA(), v->DSPVERIFICA(), v->QVERIFICA(), &v->Conexao()},
        {"ANT", v->CDSANT(), v->DSPANT(), v->QANT(), &v->ConexaoAnt()},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.sufixo);
        const QString s = QString::fromLatin1(c.sufixo);
        // Stops the test before the dereferences below if one of the three pointers is null.
        ASSERT_TRUE(c.cds && c.dsp && c.q);
        EXPECT_EQ(c.q->objectName(), u"Q_"_s + s + u"_TEMP"_s);
        EXPECT_EQ(c.dsp->objectName(), u"DSP_"_s + s + u"_TEMP"_s);
        EXPECT_EQ(c.cds->objectName(), u"CDS_"_s + s + u"_TEMP"_s);
        // The client dataset refers to its provider by name, so this property has to equal the
        // provider's objectName checked above.
        EXPECT_EQ(c.cds->property("ProviderName").toString(), u"DSP_"_s + s + u"_TEMP"_s);
        EXPECT_EQ(c.dsp->DataSet(), c.q);
        EXPECT_EQ(c.q->connection(), c.conexao);
        // Compared for equality, so an added option fails as well as a lost one.
        EXPECT_EQ(c.dsp->options(), TDataSetProvider::poIncFieldProps | TDataSetProvider::poAutoRefresh
                                        | TDataSetProvider::poPropogateChanges | TDataSetProvider::poAllowCommandText);
        EXPECT_FALSE(c.cds->isActive());
        EXPECT_FALSE(c.q->isActive());
        EXPECT_EQ(c.q->parent(), &dono);
        EXPECT_EQ(c.dsp->parent(), &dono);
        EXPECT_EQ(c.cds->parent(), &dono);
    }
    EXPECT_FALSE(v->Qrx()->isActive());
    EXPECT_FALSE(v->Qra()->isActive());
    EXPECT_FALSE(v->QrxGrava()->isActive());
    EXPECT_EQ(v->Qrx()->parent(), &dono);
    // Construction leaves the checker's main connection open, while the PCASP and
    // previous-exercise ones stay closed.
    EXPECT_TRUE(v->Conexao().isOpen());
    EXPECT_FALSE(v->ConexaoPCASP().isOpen());
    EXPECT_FALSE(v->ConexaoAnt().isOpen());
    // The checker goes first and the owner afterwards, at the end of the scope, where it frees the
    // children that were left to it.
    delete v;
}

TEST(TriplosVerificador, TriplosDoExercicioLeemEGravamDepoisDeFecharAsConexoes)
{
    TestDatabase db = exercicio();
    TVerificacoesCadastro v(nullptr, QString(), db.path(), QString(), false, 3);
    // The key and the value differ between the cases because both passes share one database: key
    // 11 does not collide with the row 10 left by the first pass, and 'T' cannot be mistaken for
    // the 'S' already stored in row 1.
    struct Caso
    {
        const char *nome;
        TClientDataSet *cds;
        TDataSetProvider *dsp;
        qint64 chave;
        const char *valor;
    };
    const Caso casos[]
        = {{"AUX", v.CDSAUX(), v.DSPAUX(), 10, "S"}, {"VERIFICA", v.CDSVERIFICA(), v.DSPVERIFICA(), 11, "T"}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        v.FechaConexoes();
        ASSERT_FALSE(v.Conexao().isOpen());
        // A value that would change the statement if it were composed into the text.
        c.cds->setCommandText(QStringLiteral("SELECT PK_CONFIG_ZOLV, DB, MODULO, PARAMETRO, VALOR FROM CONFIG_ZOLV "
                                             "WHERE MODULO = :MODULO ORDER BY PK_CONFIG_ZOLV"));
        // Pasted between quotes, this would read MODULO = 'CONTAS' OR ''='' and select the whole
        // table. Bound as a parameter it is just a module name that no row has, hence zero
        // records.
        c.cds->setParam(QStringLiteral("MODULO"), QStringLiteral("CONTAS' OR ''='"));
        c.dsp->Abre(*c.cds);
        EXPECT_TRUE(c.cds->isActive());
        EXPECT_EQ(c.cds->recordCount(), 0);
        // The reconnect put the entity and the log switch into the new session.
        ASSERT_TRUE(v.Conexao().isOpen());
        // Session variables are lost when the connection closes, so finding them here means they
        // were set again on reconnecting, not left over from construction.
        EXPECT_EQ(contexto(v, "_DB"), u"3"_s);
        EXPECT_EQ(contexto(v, "SESSION_LOG"), u"N"_s);

        c.cds->setParam(QStringLiteral("MODULO"), QStringLiteral("CONTAS"));
        // Abre is called on a dataset that is still active, and must run the query again with the
        // new parameter value instead of keeping the empty result.
        c.dsp->Abre(*c.cds);
        ASSERT_EQ(c.cds->recordCount(), 1);
        // The source query is already closed while the client dataset keeps the row, so the edits
        // below need no open query.
        EXPECT_FALSE(c.dsp->DataSet()->isActive());
        c.cds->edit();
        c.cds->setValue(QStringLiteral("VALOR"), QString::fromLatin1(c.valor));
        c.cds->post();
        c.cds->append();
        c.cds->setValue(QStringLiteral("PK_CONFIG_ZOLV"), c.chave);
        c.cds->setValue(QStringLiteral("DB"), 3);
        c.cds->setValue(QStringLiteral("MODULO"), QStringLiteral("NOVO"));
        c.cds->setValue(QStringLiteral("PARAMETRO"), QString(QStringLiteral("NOVO_") + QString::fromLatin1(c.nome)));
        // Holds a quote and a statement separator; it must reach the table as plain text, which
        // the last query of the loop confirms.
        c.cds->setValue(QStringLiteral("VALOR"), QStringLiteral("'; DELETE FROM CONFIG_ZOLV; --"));
        c.cds->post();
        // The connection is closed while an edit and an insert are pending. They live in the
        // client dataset, so Aplica has to reconnect and still find both, which makes applied
        // equal 2.
        v.FechaConexoes();
        const platform::ApplyResult r = c.dsp->Aplica(*c.cds);
        EXPECT_TRUE(r.ok()) << r.summary().toStdString();
        EXPECT_EQ(r.applied, 2);
        // Read again after the write: nothing pending, the rows the command selects shown
        // (the new one is of another module).
        EXPECT_FALSE(c.cds->updatesPending());
        ASSERT_EQ(c.cds->recordCount(), 1);
        EXPECT_EQ(c.cds->value(QStringLiteral("VALOR")).toString(), QString::fromLatin1(c.valor));
        EXPECT_EQ(v.Conexao()
                      .selectValue(QStringLiteral("SELECT VALOR FROM CONFIG_ZOLV WHERE PK_CONFIG_ZOLV = 1"))
                      .toString(),
                  QString::fromLatin1(c.valor));
        EXPECT_EQ(
            v.Conexao()
                .selectValue(QStringLiteral("SELECT VALOR FROM CONFIG_ZOLV WHERE PK_CONFIG_ZOLV = %1").arg(c.chave))
                .toString(),
            u"'; DELETE FROM CONFIG_ZOLV; --"_s);
        v.FechaConexoes();
        EXPECT_FALSE(v.Conexao().isOpen());
    }
}

TEST(TriplosVerificador, QrxEQrxGravaReconectamEGravamComCache)
{
    TestDatabase db = exercicio();
    TVerificacoesCadastro v(nullptr, QString(), db.path(), QString(), false, 3);
    v.FechaConexoes();
    v.Qrx()->setCommandText(QStringLiteral("SELECT COUNT(*) FROM CONFIG_ZOLV WHERE DB = :DB"));
    v.Qrx()->setParam(QStringLiteral("DB"), 3);
    v.Qrx()->open();
    // The two rows of kParametros, read after the open had to reconnect.
    EXPECT_EQ(v.Qrx()->value(0).toInt(), 2);
    v.Qrx()->close();
    EXPECT_EQ(contexto(v, "_DB"), u"3"_s);

    v.FechaConexoes();
    platform::DataSet &grava = *v.QrxGrava();
    // The condition 1 = 0 brings the columns without any row, giving a dataset that serves just
    // for appending.
    grava.setCommandText(
        QStringLiteral("SELECT PK_CONFIG_ZOLV, DB, MODULO, PARAMETRO, VALOR FROM CONFIG_ZOLV WHERE 1 = 0"));
    grava.open();
    grava.append();
    grava.setValue(QStringLiteral("PK_CONFIG_ZOLV"), 20);
    grava.setValue(QStringLiteral("DB"), 3);
    grava.setValue(QStringLiteral("MODULO"), QStringLiteral("STN"));
    grava.setValue(QStringLiteral("PARAMETRO"), QStringLiteral("P"));
    grava.setValue(QStringLiteral("VALOR"), QStringLiteral("V"));
    grava.post();
    // Cached: nothing in the database until the changes are applied.
    EXPECT_EQ(
        v.Conexao().selectValue(QStringLiteral("SELECT COUNT(*) FROM CONFIG_ZOLV WHERE PK_CONFIG_ZOLV = 20")).toInt(),
        0);
    const platform::ApplyResult r = grava.applyUpdates();
    EXPECT_TRUE(r.ok()) << r.summary().toStdString();
    EXPECT_EQ(
        v.Conexao().selectValue(QStringLiteral("SELECT VALOR FROM CONFIG_ZOLV WHERE PK_CONFIG_ZOLV = 20")).toString(),
        u"V"_s);
    grava.close();
    v.FechaConexoes();
    EXPECT_FALSE(v.Conexao().isOpen());
}

TEST(TriplosVerificador, TriploAnteriorEQraUsamOExercicioAnteriorApontado)
{
    TestDatabase db = exercicio();
    // The previous exercise holds one CONFIG_ZOLV row and the current one two, so the results
    // below tell which database was really read.
    TestDatabase anterior = db.exerciseBeside(QStringLiteral("ANT/ZOLV.FDB"));
    anterior.runSql(QStringLiteral("INSERT INTO CONFIG_ZOLV (PK_CONFIG_ZOLV, DB, MODULO, PARAMETRO, VALOR) "
                                   "VALUES (7, 3, 'ANTERIOR', 'A', 'B');\n"));
    TVerificacoesCadastro v(nullptr, QString(), db.path(), QString(), false, 3);

    // Without a database the previous-exercise connection cannot open: the error reaches the caller.
    v.CDSANT()->setCommandText(QStringLiteral("SELECT PK_CONFIG_ZOLV, DB, MODULO, PARAMETRO, VALOR FROM CONFIG_ZOLV"));
    // The failed opening must leave the client dataset inactive and the checker usable: the same
    // command text is opened successfully further down, once the connection has its parameters.
    EXPECT_ANY_THROW(v.DSPANT()->Abre(*v.CDSANT()));
    EXPECT_FALSE(v.CDSANT()->isActive());
    EXPECT_NO_THROW(v.FechaConexoes());

    v.ConexaoAnt().setParams(data::parametrosConexao(anterior.path()));
    v.DSPANT()->Abre(*v.CDSANT());
    ASSERT_EQ(v.CDSANT()->recordCount(), 1);
    EXPECT_EQ(v.CDSANT()->value(QStringLiteral("MODULO")).toString(), u"ANTERIOR"_s);
    v.CDSANT()->edit();
    v.CDSANT()->setValue(QStringLiteral("VALOR"), QStringLiteral("C"));
    v.CDSANT()->post();
    EXPECT_TRUE(v.DSPANT()->Aplica(*v.CDSANT()).ok());
    EXPECT_EQ(
        v.ConexaoAnt().selectValue(QStringLiteral("SELECT VALOR FROM CONFIG_ZOLV WHERE PK_CONFIG_ZOLV = 7")).toString(),
        u"C"_s);

    // After this close Qra has to reconnect by itself, with the parameters given earlier. Its
    // count of 1 is the previous exercise's; the current one would give 2.
    v.FechaConexoes();
    v.Qra()->setCommandText(QStringLiteral("SELECT COUNT(*) FROM CONFIG_ZOLV"));
    v.Qra()->open();
    EXPECT_EQ(v.Qra()->value(0).toInt(), 1);
    v.Qra()->close();
    ASSERT_TRUE(v.ConexaoAnt().isOpen());
    v.FechaConexoes();
    EXPECT_FALSE(v.Conexao().isOpen());
    EXPECT_FALSE(v.ConexaoAnt().isOpen());
    // Both connections are already closed here, so closing must be harmless when repeated.
    EXPECT_NO_THROW(v.FechaConexoes());
}

TEST(TriplosVerificador, DestruirDeixaAoDonoSoOQueEleLibera)
{
    TestDatabase db = exercicio();
    QObject dono;
    auto *v = new TVerificacoesCadastro(&dono, QString(), db.path(), QString(), false, 3);
    // A QPointer turns null when its object is destroyed, so the test can ask what survived
    // without touching freed memory. This array holds what the checker must free; the four
    // pointers after it hold what stays with the owner.
    QPointer<QObject> liberados[]
        = {v->Qrx(), v->Qra(), v->CDSAUX(), v->DSPAUX(), v->QAUX(), v->QVERIFICA(), v->DSPVERIFICA(), v->CDSVERIFICA()};
    QPointer<platform::DataSet> grava = v->QrxGrava();
    QPointer<platform::DataSet> qAnt = v->QANT();
    QPointer<TDataSetProvider> dspAnt = v->DSPANT();
    QPointer<TClientDataSet> cdsAnt = v->CDSANT();
    delete v;
    for (const auto &p : liberados)
        EXPECT_TRUE(p.isNull());
    // The survivors are dereferenced below, so a missing one must end the test here.
    ASSERT_TRUE(grava && qAnt && dspAnt && cdsAnt);
    // Their connections went with the checker: using them is refused, not a crash.
    grava->setCommandText(QStringLiteral("SELECT 1 FROM RDB$DATABASE"));
    EXPECT_EQ(mensagem([&] { grava->open(); }), u"Conjunto de dados sem conexão."_s);
    cdsAnt->setCommandText(QStringLiteral("SELECT 1 FROM RDB$DATABASE"));
    // The provider answers that it has no query even though the QANT object still exists, so the
    // owner's leftovers cannot be used to read data.
    EXPECT_EQ(mensagem([&] { dspAnt->Abre(*cdsAnt); }), u"Provedor DSP_ANT_TEMP sem consulta."_s);
}

TEST(TriplosVerificador, DestruirDuasVezesOuSemBancoNaoLevanta)
{
    TestDatabase db = exercicio();
    // Held by a unique_ptr so that the owner's own destruction can be checked at the end. The
    // rounds share it, so the second checker is built while the objects left by the first, with
    // the same names, are still among its children.
    auto dono = std::make_unique<QObject>();
    // Two checkers on the same database, one after the other, each opened its triples.
    for (int i = 0; i < 2; ++i) {
        auto *v = new TVerificacoesCadastro(dono.get(), QString(), db.path(), QString(), false, 3);
        v->CDSAUX()->setCommandText(QStringLiteral("SELECT * FROM CONFIG_ZOLV"));
        v->DSPAUX()->Abre(*v->CDSAUX());
        v->FechaConexoes();
        EXPECT_NO_THROW(delete v);
    }
    auto *v = new TVerificacoesCadastro(dono.get(), QString(), db.path(), QString(), false, 3);
    // Closed first so that no connection holds the file when it is removed; the destructor then
    // runs with its database gone.
    v->FechaConexoes();
    ASSERT_TRUE(QFile::remove(db.path()));
    EXPECT_NO_THROW(delete v);
    // And the owner, freeing what was left to it.
    EXPECT_NO_THROW(dono.reset());
}

TEST(TriplosVerificador, ConstrucaoRecusadaNaoDeixaNadaNoDono)
{
    TestDatabase db = TestDatabase::exercise();
    // Two entities are registered and the checker is built with -1 as its DB, which the
    // constructor refuses.
    db.runSql(
        QStringLiteral("INSERT INTO CADCLI (PK_CADCLI, DB, EST, MEXER, CGC) VALUES (1, 1, 'SP', '2024', '1');\n"
                       "INSERT INTO CADCLI (PK_CADCLI, DB, EST, MEXER, CGC) VALUES (2, 2, 'SP', '2024', '2');\n"));
    QObject dono;
    // A constructor that throws never has its destructor run, so whatever it had already given to
    // the owner must be cleaned up on the way out. The empty child list below checks that.
    EXPECT_EQ(mensagem([&] { new TVerificacoesCadastro(&dono, QString(), db.path(), QString(), false, -1); }),
              u"Necessário informar o DB no construtor da classe “TVerificacoesCadastro” do Projeto!"_s);
    EXPECT_TRUE(dono.children().isEmpty());
}
