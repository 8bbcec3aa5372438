/*
 * Exercises how TdmRelatorios stores report layouts as rows of RB_RELATORIOS, finds the default of
 * a form and component, and puts it into a Relatorio. Each test builds its own Ambiente, so rows
 * and flags do not carry over from one to the next. Stored variants differ from the sample layout
 * only in the text of lblTitulo, so titulo() tells which one was loaded. Where several defaults
 * compete, a TelasGravadas installed through defineTelas records what was offered and answers with
 * a name. Refusals are checked by their message and by the report still holding its own layout.
 * Imports also need a PastaLayouts in place before ImportarArquivoLayout is called.
 */
#include "AmbienteTeste.h"
#include "reports/dmRelatorios.h"
#include "TelasGravadas.h"

#include "data/CadCli.h"
#include "data/Exception.h"
#include "data/FDConnection.h"
#include "printing/FormatoLayout.h"
#include "platform/ui/HeadlessInteraction.h"
#include "printing/Relatorio.h"

#include "ScriptedUi.h"

#include "data/Contexto.h"
#include "TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace {

using platform::ui::Button;

// Reads the file again on each call, so a caller may change the layout it gets without touching
// anyone else's.
printing::Layout vendas()
{
    return printing::FormatoLayout::leArquivo(testsupport::pastaDados() + QStringLiteral("/vendas.layout"));
}

// A stored variant of the layout whose title label reads the text given.
QByteArray variante(const QString &titulo)
{
    printing::Layout l = vendas();
    l.defineTexto(u"lblTitulo"_s, titulo);
    return printing::FormatoLayout::escreve(l);
}

// Points a second connection at the database that db holds, so what the data module commits can be
// checked through db.
platform::db::ConnectionParams paramsFor(const TestDatabase &db)
{
    platform::db::ConnectionParams p;
    p.database = db.path();
    p.user = QStringLiteral("SYSDBA");
    return p;
}

// Seeds two entities, DB 1 and DB 2. The old rows go first so that exactly these two remain, and
// the COMMIT is needed for the connection opened afterwards to see them.
void duasEntidades(const TestDatabase &db)
{
    db.runSql(QStringLiteral(
        "DELETE FROM VERSAO;\n"
        "INSERT INTO VERSAO (NROSCRIPT) VALUES (22182);\n"
        "DELETE FROM CADCLI;\n"
        "INSERT INTO CADCLI (PK_CADCLI, DB, EST, MEXER, CGC, CLNT1, CID) VALUES (1, 1, 'SP', '2024', '1', 'AURORA', 'AURORA');\n"
        "INSERT INTO CADCLI (PK_CADCLI, DB, EST, MEXER, CGC, CLNT1, CID) VALUES (2, 2, 'MG', '2024', '2', 'BOA VISTA', 'BOA VISTA');\n"
        "COMMIT;\n"));
}

// Mixed case on purpose: the row stores the form's name in upper case, and the lookup must still
// match.
const QString kForm = QStringLiteral("frmconsolidacaocomparaReceita");

// Members are destroyed in reverse order, so ctx and db outlast the connection and the data module
// that were built on them.
struct Ambiente
{
    // The context whose interaction the data module shows its chooser through.
    TContexto ctx;
    TestDatabase db = TestDatabase::exercise();
    std::unique_ptr<TFDConnection> conn;
    std::unique_ptr<TCadCli> cad;
    std::unique_ptr<TdmRelatorios> dm;
    printing::Relatorio rel{vendas()};

    // With the default of -1 the exercise database stays as it is, and a saved row gets a null DB.
    // Zero or more seeds the two entities and opens TCadCli on the one given.
    explicit Ambiente(int entidade = -1)
    {
        // Must come before the connection and TCadCli are created, since both work on what the
        // seeding commits.
        if (entidade >= 0)
            duasEntidades(db);
        conn = std::make_unique<TFDConnection>(paramsFor(db));
        cad = std::make_unique<TCadCli>(*conn, entidade);
        dm = std::make_unique<TdmRelatorios>(*conn, nullptr, &ctx);
        // The sample layout calls itself RelVendas. The component's name is part of the key a
        // default is looked up by, so it has to be the relatorio2 under which the tests save.
        rel.layout.nome = u"relatorio2"_s;
    }
    ~Ambiente()
    {
        // Both were built on *conn, so they go before it is closed. Left to the members' own
        // destruction, they would go only after the close.
        dm.reset();
        cad.reset();
        conn->close();
    }
    // Needs a layout that has lblTitulo, because the component found is dereferenced directly.
    QString titulo() const { return rel.layout.componente(u"lblTitulo"_s)->texto; }
};

// An installation whose report-layout folder is <base>/RTM/, the database's folder, for
// the life of the object.
struct PastaLayouts
{
    QTemporaryDir programa;
    QString base;
    // Read while the members are initialised, before the constructor body replaces the variable.
    QByteArray anterior = qgetenv("MERAX_PROGRAM_DIR");

    // absolutePath gives no trailing slash. It is added here because the tests append "RTM/..."
    // straight to base.
    explicit PastaLayouts(const TestDatabase &db)
        : base(QFileInfo(db.path()).absolutePath() + u"/"_s)
    {
        // The file is closed, and its buffer written out, when the constructor ends, so the whole
        // text is on disk before the test goes on.
        QFile ini(programa.filePath(u"ZOLV.INI"_s));
        if (ini.open(QIODevice::WriteOnly))
            ini.write(
                QStringLiteral("[ZOLV]\r\nAno=2024\r\nServidor=\r\nCaminho_Base_Dados=%1\r\nTERMINAL_SERVICES=N\r\n")
                    .arg(base)
                    .toLatin1());
        // Changes the environment of the whole process, which is why the destructor has to put it
        // back.
        qputenv("MERAX_PROGRAM_DIR", programa.path().toLocal8Bit());
        QDir().mkpath(base + u"RTM"_s);
    }
    ~PastaLayouts()
    {
        // qgetenv gives an empty value for an unset variable too, so empty is restored as unset.
        if (anterior.isEmpty())
            qunsetenv("MERAX_PROGRAM_DIR");
        else
            qputenv("MERAX_PROGRAM_DIR", anterior);
    }
};

} // namespace

TEST(dmRelatorios, SemPadraoOProprioLayoutFica)
{
    Ambiente a;
    // The last argument marks a layout as the default. With false the row exists for this very
    // form and component, yet loading must pass it over.
    a.dm->GravarLayout(kForm, u"relatorio2"_s, u"Não padrão"_s, variante(u"NAO PADRAO"_s), false);
    a.dm->CarregarLayoutPadrao(a.dm.get(), kForm, a.rel);
    EXPECT_FALSE(a.dm->bCarregouLayoutPadrao);
    EXPECT_EQ(a.titulo(), u"VENDAS POR REGIÃO"_s);
}

TEST(dmRelatorios, GravaECarregaOPadraoSemPerguntar)
{
    Ambiente a;
    const qint64 chave = a.dm->GravarLayout(kForm, u"relatorio2"_s, u"Meu layout"_s, variante(u"MEU LAYOUT"_s), true);
    // The temporary negative key became a permanent one.
    EXPECT_GT(chave, 0);
    const auto linha = a.db.select(u"SELECT PASTA, CODIGO, TIPO, FORMULARIO, COMPONENTE, PADRAO, DB, MODIFICADO "
                                   "FROM RB_RELATORIOS"_s);
    ASSERT_EQ(linha.size(), 1);
    EXPECT_EQ(linha[0][0].toInt(), 0);
    // The table was empty, so numbering starts at 1.
    EXPECT_EQ(linha[0][1].toInt(), 1);
    EXPECT_EQ(linha[0][2].toInt(), 1);
    EXPECT_EQ(linha[0][3].toString(), u"FRMCONSOLIDACAOCOMPARARECEITA"_s);
    EXPECT_EQ(linha[0][4].toString(), u"RELATORIO2"_s);
    EXPECT_EQ(linha[0][5].toString(), u"S"_s);
    EXPECT_TRUE(linha[0][6].isNull()); // a database without an entity column
    // MODIFICADO is a count of days kept as a double. The two minutes of tolerance cover rounding
    // and the time the test takes.
    const QDateTime modificado = TdmRelatorios::deDataHora(linha[0][7].toDouble());
    EXPECT_LT(std::abs(modificado.secsTo(QDateTime::currentDateTime())), 120);

    ScriptedUi ui(a.ctx); // no dialog may open with a single default
    a.rel.layout.nome = u"RELATORIO2"_s; // names match whatever their case
    a.dm->CarregarLayoutPadrao(a.dm.get(), kForm.toLower(), a.rel);
    EXPECT_TRUE(a.dm->bCarregouLayoutPadrao);
    EXPECT_EQ(a.titulo(), u"MEU LAYOUT"_s);
    // The stored bytes carry the name RelVendas, so this shows that loading takes the content but
    // leaves the report its own name.
    EXPECT_EQ(a.rel.layout.nome, u"RELATORIO2"_s);
    EXPECT_TRUE(ui.calls().isEmpty());
    // The next number continues over the whole table.
    a.dm->GravarLayout(u"OUTRO"_s, u"X"_s, u"Outro"_s, variante(u"X"_s), false);
    EXPECT_EQ(a.db.scalar(u"SELECT MAX(CODIGO) FROM RB_RELATORIOS"_s).toInt(), 2);
    // Day zero is 30 December 1899: 1 January 1900 is two days later and noon adds half a day,
    // hence 2.5.
    EXPECT_EQ(TdmRelatorios::paraDataHora(QDateTime(QDate(1900, 1, 1), QTime(12, 0))), 2.5);
}

TEST(dmRelatorios, DoisPadroesOEscolhidoNoSeletor)
{
    Ambiente a;
    // Saved out of name order, so that the sorted list below cannot come from the order of the
    // rows.
    a.dm->GravarLayout(kForm, u"relatorio2"_s, u"Zeta"_s, variante(u"ZETA"_s), true);
    a.dm->GravarLayout(kForm, u"relatorio2"_s, u"Alfa"_s, variante(u"ALFA"_s), true);
    a.dm->GravarLayout(kForm, u"relatorio2"_s, u"Beta"_s, variante(u"BETA"_s), true);
    // Rows of another folder, form or component never appear.
    a.db.runSql(u"UPDATE RB_RELATORIOS SET PASTA = 1 WHERE NOME = 'Beta';"_s);
    a.dm->GravarLayout(u"frmconsolidacaoDespesaCat1"_s, u"relatorio2"_s, u"Outro form"_s, variante(u"X"_s), true);
    a.dm->GravarLayout(kForm, u"Relatorio"_s, u"Outro componente"_s, variante(u"Y"_s), true);

    // The chooser offers the defaults of the set in name order, with their moments.
    TelasGravadas telas;
    // Picks the second name offered. The first would also be the result if the answer were
    // ignored.
    telas.aoEscolher = [](const QList<ITelasRelatorio::Padrao> &) { return QStringLiteral("Zeta"); };
    a.dm->defineTelas(&telas);
    a.dm->CarregarLayoutPadrao(a.dm.get(), kForm, a.rel);
    ASSERT_EQ(telas.escolhas.size(), 1);
    QStringList linhas;
    for (const ITelasRelatorio::Padrao &p : telas.escolhas.at(0)) {
        linhas << p.nome;
        EXPECT_LE(qAbs(p.modificado.secsTo(QDateTime::currentDateTime())), 600) << p.nome.toStdString();
    }
    EXPECT_EQ(linhas, QStringList({u"Alfa"_s, u"Zeta"_s}));
    EXPECT_TRUE(a.dm->bCarregouLayoutPadrao);
    EXPECT_EQ(a.titulo(), u"ZETA"_s);
}

TEST(dmRelatorios, DoisPadroesDeMesmoNomeCarregaOPrimeiro)
{
    Ambiente a;
    const qint64 primeiro = a.dm->GravarLayout(kForm, u"relatorio2"_s, u"Igual"_s, variante(u"PRIMEIRO"_s), true);
    a.dm->GravarLayout(kForm, u"relatorio2"_s, u"Igual"_s, variante(u"SEGUNDO"_s), true);
    // Confirms that the first save has the lower key, so PRIMEIRO below means the older row.
    ASSERT_LT(primeiro, a.db.scalar(u"SELECT MAX(PK_RB_RELATORIOS) FROM RB_RELATORIOS"_s).toLongLong());
    TelasGravadas telas;
    telas.aoEscolher = [](const QList<ITelasRelatorio::Padrao> &) { return QStringLiteral("Igual"); };
    a.dm->defineTelas(&telas);
    a.dm->CarregarLayoutPadrao(a.dm.get(), kForm, a.rel);
    ASSERT_EQ(telas.escolhas.size(), 1);
    // Equal names are offered twice, not merged. The answer is only a name and cannot tell them
    // apart, so the load settles on the first.
    EXPECT_EQ(telas.escolhas.at(0).size(), 2);
    EXPECT_EQ(a.titulo(), u"PRIMEIRO"_s);
}

// Without screens (none installed), of several defaults the first in name order prints.
TEST(dmRelatorios, SemTelasDeVariosPadroesOPrimeiro)
{
    Ambiente a;
    // Zeta is saved first, so ending with ALFA shows that the name decides and not the order of
    // saving.
    a.dm->GravarLayout(kForm, u"relatorio2"_s, u"Zeta"_s, variante(u"ZETA"_s), true);
    a.dm->GravarLayout(kForm, u"relatorio2"_s, u"Alfa"_s, variante(u"ALFA"_s), true);
    a.dm->CarregarLayoutPadrao(a.dm.get(), kForm, a.rel);
    EXPECT_TRUE(a.dm->bCarregouLayoutPadrao);
    EXPECT_EQ(a.titulo(), u"ALFA"_s);
}

TEST(dmRelatorios, ValorArmazenadoQueNaoEDoFormatoERecusado)
{
    Ambiente a;
    // Saving does not check the bytes: this call stands outside the try, and the refusal is
    // expected only on loading. The length is passed explicitly and covers the literal without its
    // final zero.
    a.dm->GravarLayout(kForm, u"relatorio2"_s, u"Antigo"_s, QByteArray("TPF0\x0bTppReport\x08Relatorio", 24), true);
    try {
        a.dm->CarregarLayoutPadrao(a.dm.get(), kForm, a.rel);
        ADD_FAILURE() << "a foreign value was loaded";
    } catch (const data::Exception &e) {
        // Only the start of the message is compared, so wording after it may vary.
        EXPECT_TRUE(e.message().startsWith(u"O layout \"Antigo\" não pode ser usado.\n"
                                           "O layout armazenado não está no formato de relatórios do MERAX"_s))
            << e.message().toStdString();
    }
    EXPECT_FALSE(a.dm->bCarregouLayoutPadrao);
    // Nothing half-loaded: the report's own layout is whole.
    EXPECT_EQ(printing::FormatoLayout::escreve(a.rel.layout).replace("relatorio2", "RelVendas"),
              printing::FormatoLayout::escreve(vendas()));
}

// Stored defaults that pass the header check yet would print a wrong report: one cut at a
// line boundary (its detail band gone: no lines) and another report's layout stored under
// this report. Each is refused naming the layout, as an unreadable one is, and the report
// keeps its own layout.
TEST(dmRelatorios, PadraoCortadoOuDeOutroRelatorioRecusadoComONome)
{
    const QByteArray inteiro = printing::FormatoLayout::escreve(vendas());
    // Ends just before the detail band's line, so each line left is whole and only the bands are
    // incomplete.
    const QByteArray cortado = inteiro.left(inteiro.indexOf("banda tipo=detalhe"));
    // Has a valid header and a detail band but no "titulo" band, so that is the one the refusal
    // must name.
    const QByteArray outro = "MERAX-LAYOUT 1\nrelatorio nome=RelRec titulo=RECEITA\ngrupo nome=GRUPO quebra=GRUPO\n"
                             "banda tipo=cabecalhoGrupo grupo=GRUPO\ncampo nome=dbGrupo dados=GRUPO\n"
                             "banda tipo=detalhe\ncampo nome=dbCodigo dados=CODIGO\ncampo nome=dbValor1 dados=VALOR1\n";
    const struct
    {
        const char *nome;
        QByteArray bytes;
        const char *motivo;
    } casos[] = {
        {"Cortado", cortado, "falta a banda \"detalhe\""},
        {"Da receita", outro, "falta a banda \"titulo\""},
    };
    // A new Ambiente for each case keeps the first refused default out of the second lookup, where
    // two defaults would otherwise compete.
    for (const auto &c : casos) {
        Ambiente a;
        a.dm->GravarLayout(kForm, u"relatorio2"_s, QString::fromUtf8(c.nome), c.bytes, true);
        try {
            a.dm->CarregarLayoutPadrao(a.dm.get(), kForm, a.rel);
            ADD_FAILURE() << "loaded: " << c.nome;
        } catch (const data::Exception &e) {
            EXPECT_EQ(e.message(), QStringLiteral("O layout \"%1\" não pode ser usado.\nO layout não é deste relatório "
                                                  "ou está incompleto: %2. Nada foi carregado.")
                                       .arg(QString::fromUtf8(c.nome), QString::fromUtf8(c.motivo)));
        }
        EXPECT_FALSE(a.dm->bCarregouLayoutPadrao);
        // The replacement undoes the renaming done by Ambiente, so the rest can be compared byte
        // for byte with the untouched layout.
        EXPECT_EQ(printing::FormatoLayout::escreve(a.rel.layout).replace("relatorio2", "RelVendas"), inteiro);
    }
}

// A stored layout is read whole, so it is under the same cap as a layout file.
TEST(dmRelatorios, PadraoAlemDoLimiteRecusadoAntesDeSerLido)
{
    Ambiente a;
    // A title of 1536 * 1024 characters makes the layout just over 1.5 MB, which the message shows
    // as 1,5 MB against the cap of 1.
    a.dm->GravarLayout(kForm, u"relatorio2"_s, u"Enorme"_s, variante(QString(1536 * 1024, QLatin1Char('x'))), true);
    // Set after the save, so that only the load runs under the lowered cap.
    qputenv("MERAX_LISTA_MAX_MB", "1");
    try {
        a.dm->CarregarLayoutPadrao(a.dm.get(), kForm, a.rel);
        ADD_FAILURE() << "a layout beyond the cap was loaded";
    } catch (const data::Exception &e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("O layout \"Enorme\" não pode ser usado.\nO layout armazenado tem 1,5 MB, "
                                 "mais que o limite de 1 MB para um layout (o limite é o ajuste "
                                 "TamanhoMaximoListaMB)."));
    }
    // The variable belongs to the process, so it is removed before later tests load layouts of
    // their own.
    qunsetenv("MERAX_LISTA_MAX_MB");
    EXPECT_FALSE(a.dm->bCarregouLayoutPadrao);
    EXPECT_EQ(a.titulo(), u"VENDAS POR REGIÃO"_s);
}

TEST(dmRelatorios, CondicaoDaEntidadeEmBancoDeDuasEntidades)
{
    Ambiente a(2);
    // Starts with AND because it is a piece to append to an existing WHERE clause.
    EXPECT_EQ(a.dm->CondicaoEntidade(), u"  AND DB = 2 "_s);
    a.dm->GravarLayout(kForm, u"relatorio2"_s, u"Da entidade 2"_s, variante(u"DOIS"_s), true);
    EXPECT_EQ(a.db.scalar(u"SELECT DB FROM RB_RELATORIOS"_s).toInt(), 2);
    // Matches the saved row in folder, form, component and default mark. Only the entity differs,
    // so nothing but the entity condition can keep it out of the list.
    a.db.runSql(u"INSERT INTO RB_RELATORIOS (PK_RB_RELATORIOS, DB, PASTA, CODIGO, NOME, TIPO, MODIFICADO, FORMULARIO, "
                "COMPONENTE, PADRAO) VALUES (-5, 1, 0, 9, 'Da entidade 1', 1, 45000, "
                "'FRMCONSOLIDACAOCOMPARARECEITA', 'RELATORIO2', 'S');"_s);
    const auto padroes = a.dm->LayoutsPadrao(kForm, u"relatorio2"_s);
    ASSERT_EQ(padroes.size(), 1);
    EXPECT_EQ(padroes[0].nome, u"Da entidade 2"_s);
    ScriptedUi ui(a.ctx); // one default of this entity: no chooser
    a.dm->CarregarLayoutPadrao(a.dm.get(), kForm, a.rel);
    EXPECT_EQ(a.titulo(), u"DOIS"_s);

    // The data module was never handed cad, yet its next query must follow the entity cad moves
    // to: the same call now lists the other row alone.
    a.cad->refreshConnection(1);
    const auto outra = a.dm->LayoutsPadrao(kForm, u"relatorio2"_s);
    ASSERT_EQ(outra.size(), 1);
    EXPECT_EQ(outra[0].nome, u"Da entidade 1"_s);
}

TEST(dmRelatorios, ImportaArquivoComoNovoPadraoERenomeia)
{
    Ambiente a;
    // Declared after a, so it is destroyed first and restores the environment while the database
    // still exists.
    const PastaLayouts pasta(a.db);
    const QString &base = pasta.base;
    {
        // The inner block closes both files before the import, so their content is written out and
        // no open handle stands in the way of the renaming.
        QFile f(base + u"RTM/Novo.layout"_s);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(variante(u"IMPORTADO"_s));
        QFile g(base + u"RTM/Estranho.RTM"_s);
        ASSERT_TRUE(g.open(QIODevice::WriteOnly));
        g.write("TPF0 binário");
    }
    a.dm->GravarLayout(kForm, u"relatorio2"_s, u"Antigo padrão"_s, variante(u"ANTIGO"_s), true);
    // One call does three things checked below: it stores the file as the set's default, unmarks
    // the previous default and renames the file so that it shows as imported.
    a.dm->ImportarArquivoLayout(kForm, u"Novo.layout"_s, a.rel);
    EXPECT_TRUE(QFile::exists(base + u"RTM/_IMPORTADO_Novo.layout"_s));
    EXPECT_FALSE(QFile::exists(base + u"RTM/Novo.layout"_s));
    const auto linhas = a.db.select(u"SELECT NOME, PADRAO, CODIGO FROM RB_RELATORIOS ORDER BY NOME"_s);
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_EQ(linhas[0][0].toString(), u"Antigo padrão"_s);
    EXPECT_EQ(linhas[0][1].toString(), u"N"_s);
    EXPECT_EQ(linhas[1][0].toString(), u"Novo.layout"_s);
    EXPECT_EQ(linhas[1][1].toString(), u"S"_s);
    // An imported layout gets CODIGO 0, unlike GravarLayout, which takes the next number.
    EXPECT_EQ(linhas[1][2].toInt(), 0);
    ScriptedUi ui(a.ctx);
    // The old default was unmarked, so a single one is left and it loads without a choice.
    a.dm->CarregarLayoutPadrao(a.dm.get(), kForm, a.rel);
    EXPECT_EQ(a.titulo(), u"IMPORTADO"_s);

    // A file that is not a layout of ours is not stored.
    EXPECT_THROW(a.dm->ImportarArquivoLayout(kForm, u"Estranho.RTM"_s, a.rel), data::Exception);
    EXPECT_EQ(a.db.scalar(u"SELECT COUNT(*) FROM RB_RELATORIOS"_s).toInt(), 2);
    // A refused file keeps its name, with no imported prefix, and adds no row.
    EXPECT_TRUE(QFile::exists(base + u"RTM/Estranho.RTM"_s));
}

namespace {

// A box that does not come back: the program is being ended while it shows.
class CaixaQueEncerra : public platform::ui::HeadlessInteraction
{
public:
    // Throwing unwinds through the import that asked for the box, so whatever the import meant to
    // do after the message never runs.
    platform::ui::Button message(const platform::ui::MessageRequest &) override
    {
        throw std::runtime_error("o programa está sendo encerrado");
    }
};

} // namespace

TEST(dmRelatorios, ImportacaoQueFalhaNaoDeixaTransacaoAbertaNemQuandoACaixaNaoVolta)
{
    Ambiente a;
    const PastaLayouts pasta(a.db);
    {
        QFile f(pasta.base + u"RTM/Recusado.layout"_s);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(variante(u"RECUSADO"_s));
    }
    // The database refuses the new row after the set's old default was unmarked.
    a.db.runSql(u"CREATE EXCEPTION E_RECUSADO 'linha recusada';\n"
                "SET TERM ^;\n"
                "CREATE TRIGGER RB_RECUSA FOR RB_RELATORIOS BEFORE INSERT AS BEGIN\n"
                "  IF (NEW.NOME = 'Recusado.layout') THEN EXCEPTION E_RECUSADO;\n"
                "END^\n"
                "SET TERM ;^\n"_s);
    // The trigger refuses one name only, so these two saves succeed and give the failed import a
    // default to unmark.
    a.dm->GravarLayout(kForm, u"relatorio2"_s, u"Antigo padrão"_s, variante(u"ANTIGO"_s), true);
    const qint64 outro = a.dm->GravarLayout(kForm, u"relatorio2"_s, u"Outro"_s, variante(u"OUTRO"_s), false);
    CaixaQueEncerra caixa;
    platform::ui::Interaction *anterior = a.ctx.defineInteracao(&caixa);
    // Expecting runtime_error rather than data::Exception proves that the import got as far as
    // showing the box and that the box did not return.
    EXPECT_THROW(a.dm->ImportarArquivoLayout(kForm, u"Recusado.layout"_s, a.rel), std::runtime_error);
    // Put back at once, because caixa is destroyed before a and the context must not keep pointing
    // to it.
    a.ctx.defineInteracao(anterior);
    // The transaction has to be ended before the box is shown, since no code after the box can be
    // relied on.
    EXPECT_FALSE(a.conn->inTransaction());
    // The next write commits only itself: the old default is still the default.
    EXPECT_TRUE(a.dm->Renomear(outro, u"Renomeado"_s));
    EXPECT_EQ(a.db.scalar(u"SELECT PADRAO FROM RB_RELATORIOS WHERE NOME = 'Antigo padrão'"_s).toString(), u"S"_s);
    EXPECT_EQ(a.db.scalar(u"SELECT COUNT(*) FROM RB_RELATORIOS"_s).toInt(), 2);
    // The file is renamed only when its row is stored, so after the failure it can still be
    // imported under its own name.
    EXPECT_TRUE(QFile::exists(pasta.base + u"RTM/Recusado.layout"_s));
}
