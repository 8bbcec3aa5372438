/*
 * Checks the return-file writer from single-field formatting up to the whole run that reports a
 * failure to the user. Lines go into TArquivoRetorno through escreveLinha, and the target changes
 * when confirma succeeds; descarta, a refused line or leaving the scope without a commit keeps the
 * earlier file. Most tests therefore put an old file at the target, run the writer and compare
 * bytes and folder listing afterwards. The last two tests work on the file system itself:
 * leftovers, locks and links in one, folder rights and a second user in the other.
 */
#include "generation/ArquivoRetorno.h"
#include "data/Contexto.h"
#include "generation/QuadroGeracao.h"
#include "generation/TelaMemoria.h"

#include "FilhoComoUsuario.h"
#include "ScriptedUi.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

using platform::Decimal;

namespace {

// Builds a Decimal from literal text, so a value such as 0.005 reaches the rounding tests exactly
// and not as a binary fraction.
Decimal dec(const char *texto)
{
    bool ok = false;
    // The check below is EXPECT and not ASSERT because ASSERT needs a function returning void; a
    // bad literal is reported with its text and the test goes on.
    Decimal d = Decimal::fromString(QString::fromLatin1(texto), &ok);
    EXPECT_TRUE(ok) << texto;
    return d;
}

// Answers the marker "<ausente>" when the file cannot be opened, so a missing file and an empty
// one compare differently. The empty-commit test depends on that difference.
QByteArray ler(const QString &caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<ausente>");
    return f.readAll();
}

// Puts the given bytes at the path, replacing what was there; the QFile destructor flushes and
// closes it. A failed open ends this helper with a fatal failure recorded, but not the test that
// called it.
void grava(const QString &caminho, const QByteArray &bytes)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A device that refuses the line after `boas` good ones, as a full disk or a file
// taken by another program would.
class ArquivoQueFalha : public TArquivoRetorno
{
public:
    // `boas` is how many writes go through before refusals begin; 0 would refuse the first.
    ArquivoQueFalha(const QString &caminho, int boas)
        : TArquivoRetorno(caminho)
        , m_boas(boas)
    { }

protected:
    // Stands in for the base class's write step, so the failure arises beneath escreveLinha and
    // takes the same path as a real device error.
    bool grava(const QByteArray &bytes) override
    {
        // The count is compared before it is lowered: with boas = 1 the first call sees 1 and
        // writes, the second sees 0 and is refused, and later calls see negative numbers and stay
        // refused.
        if (m_boas-- <= 0)
            return false;
        return TArquivoRetorno::grava(bytes);
    }

private:
    int m_boas;
};

} // namespace

TEST(ArquivoRetorno, CodigoDe11CaracteresPontuadoOutrosInalterados)
{
    // Eleven characters are cut as 1-2-2-2-2-2 with dots between. The letters show that length
    // alone decides, not digits; lengths 10, 12 and 0 come back as they went in.
    EXPECT_EQ(TArquivoRetorno::FORMATA_CODIGO(u"11125001000"_s), u"1.11.25.00.10.00"_s);
    EXPECT_EQ(TArquivoRetorno::FORMATA_CODIGO(u"ABCDEFGHIJK"_s), u"A.BC.DE.FG.HI.JK"_s);
    EXPECT_EQ(TArquivoRetorno::FORMATA_CODIGO(u"1112500100"_s), u"1112500100"_s);
    EXPECT_EQ(TArquivoRetorno::FORMATA_CODIGO(u"111250010000"_s), u"111250010000"_s);
    EXPECT_EQ(TArquivoRetorno::FORMATA_CODIGO(u""_s), u""_s);
}

TEST(ArquivoRetorno, ValoresNoFormatoComVirgulaArredondadosParaLongeDoZero)
{
    // Two decimals, a comma and no thousands separator. Halves go away from zero on both sides
    // (0.005 to 0,01 and -0.005 to -0,01), and a negative that rounds to nothing loses its sign:
    // -0.004 gives 0,00.
    const struct
    {
        const char *valor;
        const char *esperado;
    } casos[] = {
        {"1000", "1000,00"}, {"250.5", "250,50"},           {"0", "0,00"},   {"-3.456", "-3,46"}, {"0.005", "0,01"},
        {"-0.005", "-0,01"}, {"1234567.894", "1234567,89"}, {"0.1", "0,10"}, {"-0.004", "0,00"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(TArquivoRetorno::formataValor(dec(c.valor)), QString::fromLatin1(c.esperado)) << c.valor;
}

TEST(ArquivoRetorno, DescricaoAparadaESemSeparadoresNemQuebras)
{
    // Spaces and control characters go from both ends, while a semicolon or line break inside
    // becomes one space, since either would split the line into wrong fields. A lone ";" ends up
    // empty, so the result holds no leftover space.
    EXPECT_EQ(TArquivoRetorno::limpaDescricao(u" IPTU "_s), u"IPTU"_s);
    EXPECT_EQ(TArquivoRetorno::limpaDescricao(u"\t\x01Taxa\r\n"_s), u"Taxa"_s);
    EXPECT_EQ(TArquivoRetorno::limpaDescricao(u"Taxa;de\rlixo\nurbano"_s), u"Taxa de lixo urbano"_s);
    EXPECT_EQ(TArquivoRetorno::limpaDescricao(u";"_s), u""_s);
}

TEST(ArquivoRetorno, BytesDoArquivoExatos)
{
    QTemporaryDir dir;
    const QString caminho = dir.filePath(u"MERAX.CSV"_s);
    {
        TArquivoRetorno arq(caminho);
        // A default Decimal() is written as 0,00, the same as an explicit zero, so a column is not
        // dropped from the line.
        arq.escreveLinha(u"V"_s, u"1"_s, u"1"_s, u"11125001000"_s, u" IPTU "_s,
                         {dec("1000"), dec("250.5"), Decimal(), dec("0"), dec("0")});
        // The semicolon becomes a space beside the one already there, hence two spaces in the
        // expected bytes; the trailing line break is trimmed. The seven-character code gets no
        // dots.
        arq.escreveLinha(u"V"_s, u"1"_s, u"1"_s, u"1718999"_s, QString::fromUtf8("Cota-Parte; Educação\r\n"),
                         {dec("-3.456"), dec("12.345")});
        // An empty code still keeps its place, giving ";;", and an empty value list ends the line
        // right after the description with no closing semicolon.
        arq.escreveLinha(u"V"_s, u"3"_s, u"12"_s, u""_s, QString::fromUtf8("Índice"), {});
        EXPECT_EQ(ler(caminho), "<ausente>"); // nothing in place before the commit
        arq.confirma();
        EXPECT_EQ(arq.linhas(), 3);
    }
    const QByteArray esperado = QByteArray("V;1;1;1.11.25.00.10.00;IPTU;1000,00;250,50;0,00;0,00;0,00\r\n")
                                + "V;1;1;1718999;Cota-Parte  Educa\xE7\xE3o;-3,46;12,35\r\n" + "V;3;12;;\xCDndice\r\n";
    EXPECT_EQ(ler(caminho), esperado);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{u"MERAX.CSV"_s});
}

// A character Windows-1252 cannot hold (a description read from a UTF-8 column) refuses
// the line naming the field and the character, and the run keeps the previous file; "€"
// is in the code page and is written as its byte.
TEST(ArquivoRetorno, TextoForaDoWin1252RecusadoSemGravarNada)
{
    QTemporaryDir dir;
    const QString caminho = dir.filePath(u"MERAX.CSV"_s);
    const QByteArray antigo("V;1;1;4.11.12.00.00.00;ANTIGO;1,00\r\n");
    grava(caminho, antigo);
    // The message names the first character that does not fit: in the second code that is Ω, while
    // € after it is in the code page and 中 comes too late. The school emoji is a surrogate pair in
    // UTF-16 and must be reported as the single code point U+1F3EB.
    const struct
    {
        const char *codigo;
        const char *descricao;
        const char *mensagem;
    } casos[] = {
        {"11125001000", "Educação Ω infantil",
         "O campo DESCRICAO contém o caractere \"Ω\" (U+03A9), que não existe no código de página Windows-1252 da "
         "base de dados e dos arquivos: \"Educação Ω infantil\"."},
        {"4111Ω€中", "IPTU",
         "O campo CODIGO contém o caractere \"Ω\" (U+03A9), que não existe no código de página Windows-1252 da "
         "base de dados e dos arquivos: \"4111Ω€中\"."},
        {"1", "Escola 🏫",
         "O campo DESCRICAO contém o caractere \"🏫\" (U+1F3EB), que não existe no código de página Windows-1252 da "
         "base de dados e dos arquivos: \"Escola 🏫\"."},
    };
    for (const auto &c : casos) {
        TArquivoRetorno arq(caminho);
        // A good line goes first, so the refusal happens with content already written and the old
        // file is shown to survive a half-made run.
        arq.escreveLinha(u"V"_s, u"1"_s, u"1"_s, u"11125001000"_s, u"IPTU"_s, {dec("1")});
        try {
            arq.escreveLinha(u"V"_s, u"1"_s, u"1"_s, QString::fromUtf8(c.codigo), QString::fromUtf8(c.descricao),
                             {dec("2")});
            ADD_FAILURE() << "the line should be refused: " << c.descricao;
        } catch (const ErroArquivoRetorno &e) {
            EXPECT_EQ(e.mensagem(), QString::fromUtf8(c.mensagem));
        }
        arq.descarta();
        EXPECT_EQ(ler(caminho), antigo);
    }
    {
        TArquivoRetorno arq(caminho);
        arq.escreveLinha(u"V"_s, u"1"_s, u"1"_s, u"1"_s, QString::fromUtf8("Custo € – “aspas”"), {dec("1")});
        arq.confirma();
    }
    // The literal is split after \x93 because a hex escape takes in every hex digit that follows,
    // and the "a" of "aspas" is one.
    EXPECT_EQ(ler(caminho), QByteArray("V;1;1;1;Custo \x80 \x96 \x93"
                                       "aspas\x94;1,00\r\n"));
}

TEST(ArquivoRetorno, SemLinhasConfirmaArquivoVazioSobreOAntigo)
{
    QTemporaryDir dir;
    const QString caminho = dir.filePath(u"merax.csv"_s);
    grava(caminho, "antigo\r\n");
    // A commit with no lines is a valid result: it replaces the old content with an empty file and
    // does not keep the previous one.
    TArquivoRetorno arq(caminho);
    arq.confirma();
    EXPECT_EQ(ler(caminho), QByteArray());
}

TEST(ArquivoRetorno, FalhaNaGravacaoMantemOAntigoENaoDeixaParcial)
{
    QTemporaryDir dir;
    const QString caminho = dir.filePath(u"MERAX.CSV"_s);
    const QByteArray antigo("V;1;1;4.11.12.00.00.00;ANTIGO;1,00;2,00;3,00;4,00;5,00\r\n");
    grava(caminho, antigo);
    {
        // One good write is allowed: the IPTU line passes and the ITBI line is refused.
        ArquivoQueFalha arq(caminho, 1);
        arq.escreveLinha(u"V"_s, u"1"_s, u"1"_s, u"11125001000"_s, u"IPTU"_s, {dec("1")});
        try {
            arq.escreveLinha(u"V"_s, u"1"_s, u"1"_s, u"11125002000"_s, u"ITBI"_s, {dec("2")});
            FAIL() << "a gravação recusada deveria falhar";
        } catch (const ErroArquivoRetorno &e) {
            EXPECT_TRUE(e.mensagem().contains(u"MERAX.CSV"_s)) << e.mensagem().toStdString();
        }
        // A commit after a failed line is refused too: never a partial file in place.
        EXPECT_THROW(arq.confirma(), ErroArquivoRetorno);
        EXPECT_FALSE(arq.confirmado());
    }
    EXPECT_EQ(ler(caminho), antigo);
    // Hidden files are listed too, because the temporary's name starts with a dot and a leftover
    // would not show otherwise.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"MERAX.CSV"_s});
}

TEST(ArquivoRetorno, ExcecaoNoMeioDaExecucaoDescartaAoSairDoEscopo)
{
    QTemporaryDir dir;
    const QString caminho = dir.filePath(u"MERAX.CSV"_s);
    grava(caminho, "velho");
    // Neither confirma nor descarta is called: unwinding destroys `arq` before the handler runs,
    // and the destructor alone must drop the temporary and leave "velho" in place.
    try {
        TArquivoRetorno arq(caminho);
        arq.escreveLinha(u"V"_s, u"1"_s, u"1"_s, u"1"_s, u"x"_s, {});
        throw std::runtime_error("falha do banco");
    } catch (const std::runtime_error &) { }
    EXPECT_EQ(ler(caminho), "velho");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"MERAX.CSV"_s});
}

TEST(ArquivoRetorno, DestinoInvalidoRecusadoComMensagem)
{
    QTemporaryDir dir;
    // What is wrong with the folder is said as it is, with the system's words after it.
    ASSERT_EQ(::symlink("laco2", QFile::encodeName(dir.filePath(u"laco1"_s)).constData()), 0);
    // The two links point at each other, so resolving either one fails with the system's "too many
    // levels" error.
    ASSERT_EQ(::symlink("laco1", QFile::encodeName(dir.filePath(u"laco2"_s)).constData()), 0);
    const struct
    {
        const char *pasta;
        const char *causa;
    } casos[] = {
        {"nao/existe", "a pasta não existe (No such file or directory)"},
        {"laco1", "o caminho passa por um ciclo de links ou por links demais (Too many levels of symbolic links)"},
    };
    for (const auto &c : casos) {
        const QString caminho = dir.filePath(QString::fromLatin1(c.pasta) + u"/MERAX.CSV"_s);
        try {
            TArquivoRetorno arq(caminho);
            ADD_FAILURE() << c.pasta;
        } catch (const ErroArquivoRetorno &e) {
            // Both values go into one arg() call, which fills %1 and %2 in a single pass; a
            // percent sign in the path is then not taken for a placeholder.
            EXPECT_EQ(e.mensagem().toStdString(), u"Não foi possível criar o arquivo de importação \"%1\": %2."_s
                                                      .arg(caminho, QString::fromUtf8(c.causa))
                                                      .toStdString());
        }
    }
    // Here the folder exists but the target name is itself a folder, and the constructor must
    // refuse it before any line is written.
    QDir(dir.path()).mkdir(u"MERAX.CSV"_s);
    EXPECT_THROW(TArquivoRetorno(dir.filePath(u"MERAX.CSV"_s)), ErroArquivoRetorno);
}

TEST(ArquivoRetorno, TemporariosDeExecucoesInterrompidasRemovidosNaProxima)
{
    QTemporaryDir dir;
    const QString alvo = dir.filePath(u"MERAX_2024_6.csv"_s);
    grava(alvo, "antigo\r\n");
    // Two hours back is old enough for the cleanup to take a file; files stamped with the current
    // time must stay.
    const QDateTime velho = QDateTime::currentDateTime().addSecs(-2 * 3600);
    const auto cria = [&](const QString &nome, const QDateTime &quando) {
        const QString c = dir.filePath(nome);
        QFile f(c);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("R;1;1;1;parcial;1,00\r\n");
        // The text must reach the disk before the time is set: a buffered write at close would
        // stamp the file with the present again.
        f.flush();
        EXPECT_TRUE(f.setFileTime(quando, QFileDevice::FileModificationTime));
        return c;
    };
    const QString parado = cria(u".MERAX_2024_6.csv.merax-qkrrdh12.tmp"_s, velho);
    const QString outroParado = cria(u".MERAX_2024_6.csv.merax-azeczh34.tmp"_s, velho);
    // A removable name is a dot, the target's name, ".merax-", eight lower-case letters or digits
    // and ".tmp". Apart from the first entry, kept for its age, these names each break that form,
    // so a looser match would show up here as a deleted file.
    const struct
    {
        const char *nome;
        bool recente;
        const char *porque;
    } mantidos[] = {
        {".MERAX_2024_6.csv.merax-jwnpzu56.tmp", true, "changed a moment ago: a run may still be writing it"},
        {"MERAX_2024_6.csv.QkRRDh", false, "the old six-letter form: a person may name a copy so"},
        {"MERAX_2024_6.csv.Backup", false, "the user's copy"},
        {"MERAX_2024_6.csv.backup", false, "the user's copy"},
        {".MERAX_2024_6.csv.Backup", false, "a hidden copy"},
        {"MERAX_2024_6.csv.merax-abcdef12.tmp", false, "not hidden"},
        {".MERAX_2024_6.csv.merax-abcdef12", false, "no suffix"},
        {".MERAX_2024_6.csv.merax-abcdef1.tmp", false, "seven characters"},
        {".MERAX_2024_6.csv.merax-abcdef123.tmp", false, "nine characters"},
        {".MERAX_2024_6.csv.merax-ABCDEF12.tmp", false, "capitals"},
        {".MERAX_2024_5.csv.merax-abcdef12.tmp", false, "another target"},
        {".XMERAX_2024_6.csv.merax-abcdef12.tmp", false, "another target"},
        {".MERAX_2024_6.csvmerax-abcdef12.tmp", false, "no dot"},
    };
    // Filled in the order of `mantidos`, since the check further down pairs the two by index.
    QStringList caminhosMantidos;
    for (const auto &m : mantidos)
        caminhosMantidos << cria(QString::fromUtf8(m.nome), m.recente ? QDateTime::currentDateTime() : velho);
    // One held by a run still writing it (its lock), one a link, one a folder.
    const QString travado = cria(u".MERAX_2024_6.csv.merax-lckfil00.tmp"_s, velho);
    // An flock belongs to the open file, not to the process, so this handle blocks the cleanup
    // although both run in the same test. `trava` has to stay open until the checks on the held
    // file are done.
    QFile trava(travado);
    ASSERT_TRUE(trava.open(QIODevice::ReadOnly));
    ASSERT_EQ(::flock(trava.handle(), LOCK_EX | LOCK_NB), 0);
    // The link's target is old as well, so neither age nor name protects it; its content is read
    // later to prove the cleanup did not reach through the link.
    const QString apontado = cria(u"importante.txt"_s, velho);
    ASSERT_TRUE(QFile::link(apontado, dir.filePath(u".MERAX_2024_6.csv.merax-symlnk00.tmp"_s)));
    ASSERT_TRUE(QDir(dir.path()).mkdir(u".MERAX_2024_6.csv.merax-dirabc00.tmp"_s));

    {
        TArquivoRetorno arquivo(alvo);
        arquivo.escreveLinha(u"R"_s, u"1"_s, u"1"_s, u"11125001000"_s, u"IPTU"_s, {dec("1")});
        arquivo.confirma();
    }
    EXPECT_FALSE(QFile::exists(parado));
    EXPECT_FALSE(QFile::exists(outroParado));
    for (int i = 0; i < caminhosMantidos.size(); ++i)
        EXPECT_TRUE(QFile::exists(caminhosMantidos[i])) << mantidos[i].nome << ": " << mantidos[i].porque;
    EXPECT_TRUE(QFile::exists(travado));
    EXPECT_TRUE(QFileInfo(dir.filePath(u".MERAX_2024_6.csv.merax-symlnk00.tmp"_s)).isSymLink());
    EXPECT_EQ(ler(apontado), "R;1;1;1;parcial;1,00\r\n");
    EXPECT_TRUE(QFileInfo(dir.filePath(u".MERAX_2024_6.csv.merax-dirabc00.tmp"_s)).isDir());
    EXPECT_EQ(ler(alvo), "R;1;1;1.11.25.00.10.00;IPTU;1,00\r\n");

    // Once its run has ended (the lock is gone) the held one goes too.
    trava.close();
    // The count is 1 because only the released file now qualifies: the recent one, the link and
    // the folder still match by name but stay.
    EXPECT_EQ(TArquivoRetorno::removeTemporariosAntigos(alvo), 1);
    EXPECT_FALSE(QFile::exists(travado));
}

// The end of a run that cannot write its return file, as the user reads it: the cause in
// Portuguese (a folder without the right to add files used to show the system's English
// words alone), and "O arquivo anterior foi mantido." only when a return file was there
// before (it used to be said also where there was none, and for a name that is a folder).
// Run as a user who is not root, for whom the folder's rights hold.
TEST(ArquivoRetorno, FalhaAoGerarDizACausaEmPortuguesESoFalaDoAnteriorQuandoHavia)
{
    QTemporaryDir dir;
    // QTemporaryDir creates its folder with mode 0700; the other user could not even pass through
    // it to the folders inside.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    // Root's folder, which the user may enter but not add files to.
    const QString fechada = dir.filePath(u"fechada"_s);
    ASSERT_TRUE(QDir(dir.path()).mkdir(u"fechada"_s));
    ASSERT_EQ(::chmod(QFile::encodeName(fechada).constData(), 0755), 0);
    const QByteArray antigo = "V;1;1;ANTERIOR;0,00\r\n";
    grava(fechada + u"/MERAX.CSV"_s, antigo);
    // The file itself is writable by everyone, so the refusal can come only from the folder's
    // rights, which the new file needs.
    ASSERT_EQ(::chmod(QFile::encodeName(fechada + u"/MERAX.CSV"_s).constData(), 0666), 0);
    // The user's own folder, with a folder where the file would go.
    const QString propria = dir.filePath(u"propria"_s);
    ASSERT_TRUE(QDir(dir.path()).mkpath(u"propria/PASTA.CSV"_s));
    // Giving files to another user takes root, so this test has to start as root and then step
    // down for the run itself.
    for (const QString &p : QStringList{propria, propria + u"/PASTA.CSV"_s})
        ASSERT_EQ(::chown(QFile::encodeName(p).constData(), kUsuarioComum, kUsuarioComum), 0);
    grava(propria + u"/ANTIGO.CSV"_s, antigo);
    ASSERT_EQ(::chown(QFile::encodeName(propria + u"/ANTIGO.CSV"_s).constData(), kUsuarioComum, kUsuarioComum), 0);

    const QString inicio = TArquivoRetorno::mensagemFalhaGravacao() + u"\r\n\r\n"_s;
    const QString semPermissao = u"sem permissão para criar arquivos na pasta (Permission denied)"_s;
    const QString foraDoWin1252 = u"O campo DESCRICAO contém o caractere \"Ω\" (U+03A9), que não existe no código de "
                                  u"página Windows-1252 da base de dados e dos arquivos: \"IPTU Ω\"."_s;
    // The cases cross the cause (folder rights, a folder as target, a refused line) with whether
    // an earlier file exists; only MERAX.CSV and ANTIGO.CSV, which do, expect the closing sentence
    // about the kept file.
    const struct
    {
        const char *caso;
        QString alvo;
        bool linhaRecusada; // the line holds a character Windows-1252 has not
        QString mensagem;
    } casos[] = {
        {"pasta sem permissão, com arquivo anterior", fechada + u"/MERAX.CSV"_s, false,
         inicio
             + u"Não foi possível criar o arquivo de importação \"%1/MERAX.CSV\": %2.\r\n\r\n"
               u"Os Arquivos Não Foram Gerados! O arquivo anterior foi mantido."_s.arg(fechada, semPermissao)},
        {"pasta sem permissão, sem arquivo anterior", fechada + u"/NOVO.CSV"_s, false,
         inicio
             + u"Não foi possível criar o arquivo de importação \"%1/NOVO.CSV\": %2.\r\n\r\n"
               u"Os Arquivos Não Foram Gerados!"_s.arg(fechada, semPermissao)},
        {"nome que é uma pasta", propria + u"/PASTA.CSV"_s, false,
         inicio
             + u"Não foi possível criar o arquivo de importação \"%1/PASTA.CSV\": o caminho é uma pasta.\r\n\r\n"
               u"Os Arquivos Não Foram Gerados!"_s.arg(propria)},
        {"linha recusada, sem arquivo anterior", propria + u"/NOVO.CSV"_s, true,
         inicio + foraDoWin1252 + u"\r\n\r\nOs Arquivos Não Foram Gerados!"_s},
        {"linha recusada, com arquivo anterior", propria + u"/ANTIGO.CSV"_s, true,
         inicio + foraDoWin1252 + u"\r\n\r\nOs Arquivos Não Foram Gerados! O arquivo anterior foi mantido."_s},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        TContexto ctx;
        ScriptedUi ui{ctx};
        ui.answerMessage(platform::ui::Button::Ok);
        const QString caixas = respostaDoFilhoComo(kUsuarioComum, [&] {
            TTelaMemoria verbos;
            QObject lblGerando, Gtodos, Gparte, lstStatus;
            verbos.defineLabel(&lblGerando);
            verbos.defineGauge(&Gtodos);
            verbos.defineGauge(&Gparte);
            verbos.defineStatus(&lstStatus);
            TTela tela;
            tela.lblGerando = &lblGerando;
            tela.Gtodos = &Gtodos;
            tela.Gparte = &Gparte;
            tela.lstStatus = &lstStatus;
            EstadoGeracao estado;
            // The file is made by a callback so that an exception from its constructor also
            // becomes the user's message. In the first three cases it throws there and the
            // line-writing callback is not reached; the last two fail inside that callback.
            const bool gerou = generation::concluiGeracao(
                ctx, verbos, tela, estado, [&] { return std::make_unique<TArquivoRetorno>(c.alvo); },
                [&] {
                    estado.F->escreveLinha(u"V"_s, u"1"_s, u"1"_s, u"11125001000"_s,
                                           c.linhaRecusada ? u"IPTU Ω"_s : u"IPTU"_s, {dec("1")});
                },
                [] {});
            // The result and the text of every box are joined into one string, so a second,
            // unexpected box would fail the comparison as surely as a wrong message.
            QStringList textos{gerou ? u"<gerado>"_s : u"<não gerado>"_s};
            for (const auto &chamada : ui.calls())
                textos << chamada.text;
            return textos.join(u"\n--\n"_s);
        });
        EXPECT_EQ(caixas.toStdString(), QString(u"<não gerado>\n--\n"_s + c.mensagem).toStdString());
        // The box was answered in the child.
        ui.clear();
    }
    EXPECT_EQ(ler(fechada + u"/MERAX.CSV"_s), antigo);
    EXPECT_EQ(ler(propria + u"/ANTIGO.CSV"_s), antigo);
    // The listings also prove that NOVO.CSV was not created in either folder and that no hidden
    // temporary remains; PASTA.CSV is a folder and so is not listed.
    EXPECT_EQ(QDir(fechada).entryList(QDir::Files | QDir::Hidden), QStringList{u"MERAX.CSV"_s});
    EXPECT_EQ(QDir(propria).entryList(QDir::Files | QDir::Hidden), QStringList{u"ANTIGO.CSV"_s});
}
