#include "InstalacaoTeste.h"
#include "ScriptedUi.h"
#include "SemTravar.h"

#include "data/Abort.h"
#include "data/Dm.h"
#include "refdata/VerificacoesCadastro.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringEncoder>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

using platform::ui::Button;
using platform::ui::MessageKind;

namespace {

const char *const kEntidade
    = "INSERT INTO VERSAO (NROSCRIPT) VALUES (22250);\n"
      "INSERT INTO CADCLI (PK_CADCLI, DB, EST, MEXER, CGC, CLNT1, CID, PCASP, EMPRESA, ENDERE, CON, CONN, CPFCON,"
      " AUTORIZN, AUTORIZC)"
      " VALUES (1, 1, 'MG', '2024', '18.244.276/0001-80', 'PREFEITURA DE LAVRAS', 'LAVRAS', 'S', 1,"
      " 'AV. CENTRAL, 10', 'CONTADOR GERAL', 'JOAO DA SILVA', '111', 'PAULO AUTORIZA', 'SECRETARIO');\n";

QString contexto(TFDConnection &c)
{
    auto q = c.query(QStringLiteral("SELECT RDB$GET_CONTEXT('USER_SESSION', '_DB') FROM RDB$DATABASE"));
    q.exec();
    const QString v = q.next() ? q.asString(0) : QStringLiteral("<sem linha>");
    q.close();
    return v;
}

// An installation whose exercise holds the entity row (and `extra`, run after it).
struct InstalacaoComEntidade : InstalacaoTeste
{
    explicit InstalacaoComEntidade(const QString &extra = QString(), bool comReferencia = true)
        : InstalacaoTeste(2024, comReferencia)
    {
        exercicio.runSql(QString::fromLatin1(kEntidade) + extra);
    }
};

// What most of these tests start from: that installation, scripted boxes and the main
// data module created on a context of its own (in this order; freed the other way).
struct Inicio
{
    explicit Inicio(const QString &extra = QString(), bool comReferencia = true)
        : inst(extra, comReferencia)
    { }
    InstalacaoComEntidade inst;
    TContexto ctx;
    ScriptedUi ui{ctx};
    Tdm d{inst.instala(ctx)};
};

// A start-up that cannot go on: exactly one box, titled "Erro na Base de Dados", and the
// program asked to end with a failure status. Answers the box's text (empty when there
// was not exactly one box).
QString textoDoFim(const ScriptedUi &ui, const InstalacaoTeste &inst)
{
    EXPECT_TRUE(inst.status.has_value());
    if (inst.status) {
        EXPECT_NE(*inst.status, 0);
    }
    EXPECT_EQ(ui.calls().size(), 1);
    if (ui.calls().size() != 1)
        return QString();
    EXPECT_EQ(ui.calls().at(0).title, u"Erro na Base de Dados"_s);
    return ui.calls().at(0).text;
}

} // namespace

TEST(TdmInicio, ConectaMontaOContextoDaEntidadeEGuardaEstadoEExercicio)
{
    Inicio i;
    Tdm &d = i.d;
    EXPECT_TRUE(i.ui.calls().isEmpty());
    EXPECT_FALSE(i.inst.status.has_value());
    EXPECT_TRUE(d.Conexao.connected());
    EXPECT_EQ(d.Conexao.params().database, i.inst.exercicio.path());
    ASSERT_TRUE(d.CadCli);
    EXPECT_EQ(d.est, u"MG"_s);
    EXPECT_EQ(d.ANO, u"2024"_s);
    EXPECT_TRUE(d.qrCliente->isActive());
    EXPECT_EQ(d.qrCliente->value(u"CLNT1"_s).toString(), u"PREFEITURA DE LAVRAS"_s);
    // Without an installed engine factory no engine is built.
    EXPECT_FALSE(d.PCASP_OBJ);
    EXPECT_EQ(contexto(d.Conexao), u"-1"_s);
}

TEST(TdmInicio, BaseDoExercicioAusenteAvisaEEncerraComStatusDeFalha)
{
    InstalacaoTeste inst;
    inst.escreveIni(2031); // no ARQ2031/ZOLV2031.FDB
    TContexto ctx;
    ScriptedUi ui{ctx};
    ui.answerMessage(Button::Ok);
    EXPECT_THROW(Tdm d(inst.instala(ctx)), EFimPrograma);
    EXPECT_EQ(textoDoFim(ui, inst), u"Base de Dados do Sistema não encontrada !!! O Sistema será finalizado."_s);
    ASSERT_FALSE(ui.calls().isEmpty());
    EXPECT_EQ(ui.calls().at(0).messageKind, MessageKind::Error);
}

namespace {

// The installation's ZOLV.INI, keys and all, written again in another encoding after `marca`.
void regravaIni(InstalacaoTeste &i, const QByteArray &marca, QStringConverter::Encoding codificacao)
{
    QFile f(i.pastaPrograma + u"ZOLV.INI"_s);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString texto = QString::fromLatin1(f.readAll());
    f.close();
    ASSERT_TRUE(texto.contains(u"Ano=2024"_s));
    QStringEncoder codifica(codificacao);
    const QByteArray bytes = marca + QByteArray(codifica(texto));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

} // namespace

// The start-up says what failed: an unreadable or missing ZOLV.INI, a server that does not
// answer while the database is there, or the database itself missing (the text kept).
TEST(TdmInicio, InicioDizSeFaltaOIniOServidorOuABase)
{
    const QString fim = QStringLiteral(" O Sistema será finalizado.");
    const struct Caso
    {
        const char *nome;
        std::function<void(InstalacaoTeste &)> prepara;
        std::function<bool(const QString &)> confere;
    } casos[] = {
        {"ZOLV.INI ausente", [](InstalacaoTeste &i) { QFile::remove(i.pastaPrograma + u"ZOLV.INI"_s); },
         [&](const QString &t) {
             return t.startsWith(u"O arquivo de configuração ZOLV.INI não foi encontrado na pasta "_s)
                    && t.endsWith(fim);
         }},
        {"servidor que não responde",
         [](InstalacaoTeste &i) {
             // The database is there; the server named for it listens nowhere.
             QFile f(i.pastaPrograma + u"ZOLV.INI"_s);
             f.open(QIODevice::ReadOnly);
             QByteArray texto = f.readAll();
             f.close();
             texto.replace("Servidor=\r\n", "Servidor=127.0.0.1/1\r\n");
             f.open(QIODevice::WriteOnly | QIODevice::Truncate);
             f.write(texto);
         },
         [&](const QString &t) {
             return t.startsWith(u"O servidor da Base de Dados do Sistema não responde (127.0.0.1/1:"_s)
                    && t.contains(u"ZOLV2024.FDB) !!!"_s) && t.endsWith(fim);
         }},
        {"base ausente", [](InstalacaoTeste &i) { i.escreveIni(2031); },
         [](const QString &t) {
             return t == u"Base de Dados do Sistema não encontrada !!! O Sistema será finalizado."_s;
         }},
        {"ZOLV.INI vazio",
         [](InstalacaoTeste &i) {
             QFile(i.pastaPrograma + u"ZOLV.INI"_s).open(QIODevice::WriteOnly | QIODevice::Truncate);
         },
         [](const QString &t) {
             return t.startsWith(u"O arquivo de configuração "_s)
                    && t.endsWith(u"/bin/ZOLV.INI não informa o exercício: "
                                  u"a chave Ano da seção [ZOLV] está ausente ou "
                                  u"vazia !!! O Sistema será finalizado."_s);
         }},
        {"ZOLV.INI sem Ano",
         [](InstalacaoTeste &i) {
             QFile f(i.pastaPrograma + u"ZOLV.INI"_s);
             f.open(QIODevice::WriteOnly | QIODevice::Truncate);
             f.write("[ZOLV]\r\nServidor=\r\nCaminho_Base_Dados=" + QFile::encodeName(i.exercicio.installRoot())
                     + "\r\n");
         },
         [](const QString &t) {
             return t.endsWith(u"/bin/ZOLV.INI não informa o exercício: a chave Ano da seção [ZOLV] "
                               u"está ausente ou vazia !!! O Sistema será finalizado."_s);
         }},
        {"Ano que não é um número",
         [](InstalacaoTeste &i) {
             QFile f(i.pastaPrograma + u"ZOLV.INI"_s);
             f.open(QIODevice::WriteOnly | QIODevice::Truncate);
             f.write("[ZOLV]\r\nAno=dois mil\r\n");
         },
         [](const QString &t) {
             return t.endsWith(u"/bin/ZOLV.INI informa um exercício inválido na chave Ano da seção "
                               u"[ZOLV] (\"dois mil\") !!! O Sistema será finalizado."_s);
         }},
        // Saved as UTF-16 by an editor, with its byte-order mark (either byte order): the key
        // is there, the file is no text of the suite's encoding (it used to be said to lack
        // the exercise).
        {"ZOLV.INI em UTF-16 (little-endian)",
         [](InstalacaoTeste &i) { regravaIni(i, "\xFF\xFE", QStringConverter::Utf16LE); },
         [](const QString &t) {
             return t.startsWith(u"O arquivo de configuração "_s)
                    && t.endsWith(u"/bin/ZOLV.INI não é texto na codificação em que o sistema o grava "
                                  u"(Windows-1252): está gravado em UTF-16 !!! Salve-o de novo nessa "
                                  u"codificação (\"ANSI\" no Bloco de Notas). O Sistema será finalizado."_s);
         }},
        {"ZOLV.INI em UTF-16 (big-endian)",
         [](InstalacaoTeste &i) { regravaIni(i, "\xFE\xFF", QStringConverter::Utf16BE); },
         [](const QString &t) {
             return t.endsWith(u"/bin/ZOLV.INI não é texto na codificação em que o sistema o grava "
                               u"(Windows-1252): está gravado em UTF-16 !!! Salve-o de novo nessa "
                               u"codificação (\"ANSI\" no Bloco de Notas). O Sistema será finalizado."_s);
         }},
        // UTF-32's little-endian mark begins with UTF-16's: the file is still said to be UTF-32.
        {"ZOLV.INI em UTF-32 (little-endian)",
         [](InstalacaoTeste &i) { regravaIni(i, QByteArray("\xFF\xFE\x00\x00", 4), QStringConverter::Utf32LE); },
         [](const QString &t) {
             return t.endsWith(u"/bin/ZOLV.INI não é texto na codificação em que o sistema o grava "
                               u"(Windows-1252): está gravado em UTF-32 !!! Salve-o de novo nessa "
                               u"codificação (\"ANSI\" no Bloco de Notas). O Sistema será finalizado."_s);
         }},
        {"ZOLV.INI em UTF-32 (big-endian)",
         [](InstalacaoTeste &i) { regravaIni(i, QByteArray("\x00\x00\xFE\xFF", 4), QStringConverter::Utf32BE); },
         [](const QString &t) {
             return t.endsWith(u"/bin/ZOLV.INI não é texto na codificação em que o sistema o grava "
                               u"(Windows-1252): está gravado em UTF-32 !!! Salve-o de novo nessa "
                               u"codificação (\"ANSI\" no Bloco de Notas). O Sistema será finalizado."_s);
         }},
        {"ZOLV.INI em UTF-16 sem a marca", [](InstalacaoTeste &i) { regravaIni(i, "", QStringConverter::Utf16LE); },
         [](const QString &t) {
             return t.endsWith(u"/bin/ZOLV.INI não é texto na codificação em que o sistema o grava "
                               u"(Windows-1252): contém bytes nulos !!! Salve-o de novo nessa "
                               u"codificação (\"ANSI\" no Bloco de Notas). O Sistema será finalizado."_s);
         }},
        // A control character inside the year shows as itself, escaped: it used to be quoted
        // as "2024", a year that looks valid.
        {"Ano com um caractere de controle",
         [](InstalacaoTeste &i) {
             QFile f(i.pastaPrograma + u"ZOLV.INI"_s);
             f.open(QIODevice::WriteOnly | QIODevice::Truncate);
             f.write("[ZOLV]\r\nAno=20\x01"
                     "24\r\n");
         },
         [](const QString &t) {
             return t.endsWith(u"/bin/ZOLV.INI informa um exercício inválido na chave Ano da seção [ZOLV] "
                               u"(\"20\\x0124\", com caracteres de controle, mostrados como \\xNN) !!! "
                               u"O Sistema será finalizado."_s);
         }},
        {"base truncada",
         [](InstalacaoTeste &i) {
             // A copy cut short (a failed transfer): the file is there, the database is not whole.
             QFile f(i.exercicio.path());
             ASSERT_TRUE(f.resize(f.size() / 2));
         },
         [](const QString &t) {
             return t.startsWith(u"A Base de Dados do Sistema ("_s)
                    && t.contains(u"/ARQ2024/ZOLV2024.FDB) está danificada ou "
                                  u"não é uma base de dados válida (arquivo "
                                  u"incompleto ou corrompido) !!!\r\r"_s)
                    && t.contains(u"File size is less than expected"_s)
                    && t.endsWith(u"\r\nRestaure-a a partir de uma cópia de segurança. O Sistema será finalizado."_s);
         }},
        {"arquivo que não é uma base",
         [](InstalacaoTeste &i) {
             QFile f(i.exercicio.path());
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             f.write(QByteArray(64 * 1024, 'x'));
         },
         [](const QString &t) {
             return t.contains(u"/ARQ2024/ZOLV2024.FDB) está danificada ou não é uma base de dados válida"_s)
                    && t.contains(u"is not a valid database"_s);
         }},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        InstalacaoTeste inst;
        c.prepara(inst);
        TContexto ctx;
        ScriptedUi ui{ctx};
        ui.answerMessage(Button::Ok);
        EXPECT_THROW(Tdm d(inst.instala(ctx)), EFimPrograma);
        const QString texto = textoDoFim(ui, inst);
        EXPECT_TRUE(c.confere(texto)) << texto.toStdString();
    }
}

// A folder or a FIFO named ZOLV.INI in the program folder: the start-up says it is there but
// is no file to read (it used to say the file was not found), and never waits on the FIFO.
TEST(TdmInicio, ZolvIniQueNaoEArquivoComumDizQueEstaLa)
{
    const struct
    {
        const char *nome;
        bool fifo;
        const char *tipo;
    } casos[] = {
        {"pasta", false, "é uma pasta"},
        {"FIFO", true, "é um pipe nomeado (FIFO)"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        InstalacaoTeste inst;
        const QString ini = inst.pastaPrograma + u"ZOLV.INI"_s;
        ASSERT_TRUE(QFile::remove(ini));
        if (c.fifo)
            ASSERT_TRUE(criaFifo(ini));
        else
            ASSERT_TRUE(QDir().mkdir(ini));
        TContexto ctx;
        ScriptedUi ui{ctx};
        ui.answerMessage(Button::Ok);
        VigiaFifo vigia(c.fifo ? ini : QString());
        EXPECT_THROW(Tdm d(inst.instala(ctx)), EFimPrograma);
        EXPECT_FALSE(vigia.termina()) << "the start-up waited on the FIFO";
        EXPECT_EQ(textoDoFim(ui, inst).toStdString(),
                  u"O arquivo de configuração ZOLV.INI existe na pasta %1, mas não é um arquivo comum (%2) !!! "
                  u"O Sistema será finalizado."_s.arg(inst.pastaPrograma, QString::fromUtf8(c.tipo))
                      .toStdString());
    }
}

// A ZOLV.INI beyond the profile files' cap ends the start-up with a box that says its size and
// the cap: the program folder's (it used to get a box of no consequence, the start-up going on)
// and the copy of each user the program folder's sends to (it used to say "não pôde ser lido
// ()" with no cause).
TEST(TdmInicio, ZolvIniAlemDoLimiteEncerraDizendoOTamanhoEOLimite)
{
    const QByteArray appdataAntes = qgetenv("APPDATA");
    for (const bool porUsuario : {false, true}) {
        SCOPED_TRACE(porUsuario ? "cópia do usuário" : "pasta do programa");
        InstalacaoTeste inst;
        QString ini = inst.pastaPrograma + u"ZOLV.INI"_s;
        QTemporaryDir appdata;
        if (porUsuario) {
            QFile f(ini);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            QByteArray texto = f.readAll();
            f.close();
            texto.replace("[ZOLV]\r\n", "[ZOLV]\r\nTERMINAL_SERVICES=S\r\n");
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(texto);
            f.close();
            qputenv("APPDATA", QFile::encodeName(appdata.path()));
            ASSERT_TRUE(QDir().mkpath(appdata.filePath(u"Velanori/ZOLV_8"_s)));
            ini = appdata.filePath(u"Velanori/ZOLV_8/ZOLV.INI"_s);
        }
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        const QByteArray inicio = "[ZOLV]\r\nAno=2024\r\n; ";
        f.write(inicio + QByteArray(17 * 1024 * 1024 - inicio.size(), 'x'));
        f.close();
        TContexto ctx;
        ScriptedUi ui{ctx};
        ui.answerMessage(Button::Ok);
        EXPECT_THROW(Tdm d(inst.instala(ctx)), EFimPrograma);
        if (appdataAntes.isNull())
            qunsetenv("APPDATA");
        else
            qputenv("APPDATA", appdataAntes);
        EXPECT_EQ(textoDoFim(ui, inst).toStdString(),
                  u"O arquivo de configuração \"%1\" tem 17,0 MB, mais que o limite de 16 MB para um arquivo de "
                  u"configuração; confira o arquivo. O Sistema será finalizado."_s.arg(ini)
                      .toStdString());
    }
}

// The user's copy of ZOLV.INI locked by another program over a rewrite in place, half
// written, for longer than a change waits for it: the start-up ends with a box that says so as
// a change says it (it used to read the half-written file after a second, here an exercise
// "20", and go on with it).
TEST(TdmInicio, ZolvIniBloqueadoPorOutroProgramaEncerraDizendoQueEstaBloqueado)
{
    InstalacaoTeste inst;
    const QString doPrograma = inst.pastaPrograma + u"ZOLV.INI"_s;
    QFile f(doPrograma);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray texto = f.readAll();
    f.close();
    texto.replace("TERMINAL_SERVICES=N", "TERMINAL_SERVICES=S");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(texto);
    f.close();
    const QByteArray appdataAntes = qgetenv("APPDATA");
    struct Volta
    {
        QByteArray antes;
        ~Volta()
        {
            if (antes.isNull())
                qunsetenv("APPDATA");
            else
                qputenv("APPDATA", antes);
        }
    } volta{appdataAntes};
    QTemporaryDir appdata;
    qputenv("APPDATA", QFile::encodeName(appdata.path()));
    ASSERT_TRUE(QDir().mkpath(appdata.filePath(u"Velanori/ZOLV_8"_s)));
    const QString ini = appdata.filePath(u"Velanori/ZOLV_8/ZOLV.INI"_s);
    QFile copia(ini);
    ASSERT_TRUE(copia.open(QIODevice::WriteOnly));
    copia.write(texto);
    copia.close();
    ASSERT_TRUE(texto.startsWith("[ZOLV]\r\nAno=2024\r\n"));

    // Another program's rewrite: under its lock, cut short in the middle of the exercise.
    const int fd = ::open(QFile::encodeName(ini).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    ASSERT_EQ(::ftruncate(fd, off_t(qstrlen("[ZOLV]\r\nAno=20"))), 0);
    TContexto ctx;
    ScriptedUi ui{ctx};
    ui.answerMessage(Button::Ok);
    EXPECT_THROW(Tdm d(inst.instala(ctx)), EFimPrograma);
    ::close(fd);
    EXPECT_EQ(textoDoFim(ui, inst).toStdString(),
              u"Não foi possível ler o arquivo de configuração \"%1\": outro programa mantém o arquivo bloqueado há "
              u"mais de 10 segundos. O Sistema será finalizado."_s.arg(ini)
                  .toStdString());
}

// Local mode while another process holds the exercise (the embedded engine opens a file
// in one process only): the box says the file is in use, not that it is missing.
TEST(TdmInicio, BaseAbertaPorOutroProcessoDizQueEstaEmUso)
{
    InstalacaoTeste inst;
    QProcess outro;
    outro.setProcessChannelMode(QProcess::MergedChannels);
    outro.start(QStringLiteral("isql-fb"),
                {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), inst.exercicio.path()});
    ASSERT_TRUE(outro.waitForStarted(5000));
    // Attached once it answers a statement.
    outro.write("SELECT 'PRONTO' FROM RDB$DATABASE;\n");
    QByteArray saida;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            saida += outro.readAll();
            return saida.contains("PRONTO") || outro.state() == QProcess::NotRunning;
        },
        20000));
    ASSERT_TRUE(saida.contains("PRONTO")) << saida.toStdString();

    TContexto ctx;
    ScriptedUi ui{ctx};
    ui.answerMessage(Button::Ok);
    EXPECT_THROW(Tdm d(inst.instala(ctx)), EFimPrograma);
    const QString texto = textoDoFim(ui, inst);
    EXPECT_TRUE(texto.startsWith(u"A Base de Dados do Sistema ("_s)) << texto.toStdString();
    EXPECT_TRUE(texto.endsWith(u"/ARQ2024/ZOLV2024.FDB) está aberta por outro programa neste computador !!!\r\rNo modo "
                               u"local só um programa por vez pode abrir a base: feche o outro (outra instância deste "
                               u"módulo ou do sistema) e abra o módulo novamente. O Sistema será finalizado."_s))
        << texto.toStdString();
    outro.closeWriteChannel();
    if (!outro.waitForFinished(10000))
        outro.kill();
    outro.waitForFinished(5000);
}

TEST(TdmInicio, BaseDeReferenciaAusenteAvisaEEncerra)
{
    Inicio i(QString(), false);
    i.ui.answerMessage(Button::Ok);
    EXPECT_THROW(i.d.ConexaoPCASP.open(), EFimPrograma);
    EXPECT_EQ(textoDoFim(i.ui, i.inst),
              u"Base de Dados do PCASP (TCE_PCASP.FDB) não encontrada na pasta PRAXEL!!! O Sistema será finalizado."_s);
    EXPECT_FALSE(i.d.ConexaoPCASP.connected());
}

TEST(TdmInicio, BaseDeReferenciaTruncadaDizQueEstaDanificada)
{
    Inicio i;
    {
        QFile f(i.inst.referencia->path());
        ASSERT_TRUE(f.resize(f.size() / 2));
    }
    i.ui.answerMessage(Button::Ok);
    EXPECT_THROW(i.d.ConexaoPCASP.open(), EFimPrograma);
    const QString texto = textoDoFim(i.ui, i.inst);
    EXPECT_TRUE(texto.startsWith(u"A Base de Dados do PCASP ("_s)) << texto.toStdString();
    EXPECT_TRUE(texto.contains(u"/PRAXEL/TCE_PCASP.FDB) está danificada ou não é uma base de dados válida (arquivo "
                               u"incompleto ou corrompido) !!!\r\r"_s))
        << texto.toStdString();
    EXPECT_TRUE(texto.endsWith(u"\r\nRestaure-a a partir de uma cópia de segurança. O Sistema será finalizado."_s));
}

TEST(TdmInicio, BaseDeReferenciaPresenteConecta)
{
    Inicio i;
    i.d.ConexaoPCASP.open();
    EXPECT_TRUE(i.d.ConexaoPCASP.connected());
    EXPECT_EQ(i.d.ConexaoPCASP.params().database, i.inst.referencia->path());
}

TEST(TdmInicio, BibliotecaClienteAusenteAvisaEEncerra)
{
    Inicio i;
    i.ctx.defineBibliotecaCliente(QStringLiteral("libfbclient-inexistente.so.9"));
    i.ui.answerMessage(Button::Ok);
    EXPECT_THROW(i.d.ConexaoPCASP.open(), EFimPrograma);
    EXPECT_EQ(textoDoFim(i.ui, i.inst).toStdString(),
              "Um arquivo DLL necessário para o correto funcionamento do sistema não foi encontrado (dbxfb.dlll) !!! "
              "\r\rSOLUÇÃO:\rFaça atualização do sistema utilizando o atualizador automático e marque a opção "
              "\"Biblioteca para Conexão Nova\" .\r\rO Sistema será finalizado.");
}

TEST(TdmInicio, ColunasQueFaltamNaEntidadeSaoCriadas)
{
    Inicio i(QStringLiteral("ALTER TABLE CADCLI DROP CIDADE_IBGE;\nALTER TABLE CADCLI DROP EMPRESA;\n"));
    const QStringList colunas = i.d.Conexao.connection().tableColumns(QStringLiteral("CADCLI"));
    EXPECT_TRUE(colunas.contains(u"CIDADE_IBGE"_s));
    EXPECT_TRUE(colunas.contains(u"EMPRESA"_s));
    EXPECT_EQ(i.d.ANO, u"2024"_s);
}

// The engines close the connections when they are built; every reconnect must serve the
// hand-off's entity again.
TEST(TdmInicio, EntidadeDaSessaoSobreviveAoFechamentoDasConexoes)
{
    InstalacaoComEntidade inst;
    auto seguinte = inst.exercicioSeguinte(2025);
    TContexto ctx;
    ScriptedUi ui{ctx};
    Tdm d(ctx);
    d.CadCli->refreshConnection(1);
    EXPECT_EQ(contexto(d.Conexao), u"1"_s);
    d.Conexao.close();
    EXPECT_EQ(contexto(d.Conexao), u"1"_s);
    d.ConexaoSeg.open();
    EXPECT_EQ(d.ConexaoSeg.params().database, seguinte.path());
    EXPECT_EQ(contexto(d.ConexaoSeg), u"1"_s);
}

TEST(TdmInicio, ExercicioSeguinteAusenteAvisaECancelaEmSilencio)
{
    Inicio i;
    ScriptedUi &ui = i.ui;
    ui.answerMessage(Button::Ok);
    EXPECT_THROW(i.d.ConexaoSeg.open(), EAbort);
    ASSERT_EQ(ui.calls().size(), 1);
    EXPECT_EQ(ui.calls().at(0).messageKind, MessageKind::Warning);
    EXPECT_EQ(ui.calls().at(0).text,
              u"Não foi encontrado a Base de dados do Exercicio Seguinte (2025)\r\n\r\n"
              u"Para gerar os Arquivos do MERAX Anual será necessário o acesso ao Exercicio Seguinte \r\n"
              u"Afim de encontrar os valores do Orçamento!\r\n\r\nOperação Cancelada!"_s);
    EXPECT_FALSE(i.inst.status.has_value());
    // The current exercise goes on working.
    EXPECT_EQ(i.d.NroScript(), 22250);
}

TEST(TdmInicio, VerificadorCriadoUmaVezERecusaBaseComVariasEntidades)
{
    {
        Inicio i;
        TVerificacoesCadastro *v = clVerificacoesCadastro(i.d);
        EXPECT_EQ(v, clVerificacoesCadastro(i.d));
        EXPECT_EQ(v->DB(), -1);
        EXPECT_TRUE(v->Empresa().isEmpty());
        EXPECT_EQ(v->Mexer(), u"2024"_s);
        EXPECT_EQ(v->UF(), u"MG"_s);
    }
    {
        Inicio i(QStringLiteral("INSERT INTO CADCLI (PK_CADCLI, DB, EST, MEXER, CGC) "
                                "VALUES (2, 2, 'MG', '2024', '99.999.999/0001-99');\n"));
        try {
            clVerificacoesCadastro(i.d);
            ADD_FAILURE() << "no refusal";
        } catch (const data::Exception &e) {
            EXPECT_EQ(e.message(),
                      u"Necessário informar o DB no construtor da classe “TVerificacoesCadastro” do Projeto!"_s);
        }
    }
}
