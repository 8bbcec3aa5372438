// merax-scenario FOLDER: runs one end-to-end scenario of the module in-process and
// offscreen (a local installation with embedded databases, the hand-off answered by an
// in-process stand-in of the main application, every box answered by script) and
// compares what the run produced with the scenario's expected files. README.md next to
// this file describes the folder.
//
// Exit status: 0 everything matched; 1 a difference (printed); 2 the scenario could
// not be set up; 3 the run did not end in time; 77 the scenario cannot run here
// (ctest counts it as skipped).
#include "Cenario.h"
#include "Chamadas.h"
#include "ComoUsuario.h"
#include "Diferenca.h"
#include "InteracaoCenario.h"
#include "Relacionamento.h"
#include "RelatorioDespesa.h"
#include "InstalacaoTeste.h"

#include "app/Programa.h"
#include "forms/Aplicacao.h"
#include "data/Configuracao.h"
#include "data/Dm.h"
#include "session/EvCriptografa.h"
#include "session/LiberacaoModulo.h"
#include "session/RequisicaoModulo.h"
#include "session/RespostaModulo.h"
#include "pcasp/dmPCASP.h"
#include "platform/Decimal.h"
#include "platform/IniFile.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/handoff/HandoffError.h"
#include "platform/handoff/RuntimeFolder.h"
#include "platform/handoff/Server.h"
#include "reports/dmRelatorios.h"
#include "components/VisualizadorRelatorio.h"
#include "TextoPdf.h"
#include "TravasFirebird.h"
#include "AmbienteTeste.h"

// The main window and the generation screen are used when this build has them
// (CMakeLists.txt defines these from the files present).
#ifdef CENARIO_COM_TELA_GERACAO
#include "generationscreens/FrmGerarBimestral.h"
#include "generationscreens/FrmGerarBimestral2021.h"
#endif

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QMap>
#include <QPointer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QWidget>

#include <sys/mount.h>

#include <atomic>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <memory>
#include <optional>
#include <thread>

namespace {

void diz(const QString &texto)
{
    std::fprintf(stdout, "%s\n", texto.toUtf8().constData());
    std::fflush(stdout);
}

struct ErroCenario
{
    QString texto;
    int status = 2;
};

[[noreturn]] void falhaPreparo(const QString &texto, int status = 2) { throw ErroCenario{texto, status}; }

bool copiaPasta(const QString &origem, const QString &destino)
{
    if (!QFileInfo(origem).isDir())
        return true;
    QDir().mkpath(destino);
    QDirIterator it(origem, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString de = it.next();
        const QString para = destino + QLatin1Char('/') + QDir(origem).relativeFilePath(de);
        if (it.fileInfo().isDir()) {
            QDir().mkpath(para);
            continue;
        }
        QFile::remove(para);
        if (!QFile::copy(de, para))
            return false;
        QFile::setPermissions(para, QFile::permissions(para) | QFileDevice::WriteOwner);
    }
    return true;
}

QString sorteia(const QString &alfabeto, int tamanho)
{
    QString s;
    for (int i = 0; i < tamanho; ++i)
        s += alfabeto.at(int(QRandomGenerator::system()->bounded(alfabeto.size())));
    return s;
}

// A hand-off key and proof token for this run only: the module and the stand-in read
// them from the environment, so no value is kept anywhere.
void chavesDaComunicacao()
{
    const QString letras = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    const QString digitos = QStringLiteral("0123456789");
    qputenv("MERAX_HANDOFF_KEY", sorteia(letras + digitos, 4).toLatin1());
    qputenv("MERAX_HANDOFF_TOKEN", (sorteia(letras, 10) + sorteia(digitos, 8)).toLatin1());
    if (qEnvironmentVariableIsEmpty("MERAX_HANDOFF_TIMEOUT_MS"))
        qputenv("MERAX_HANDOFF_TIMEOUT_MS", "3000");
    // The stand-in of the main application answers from this program.
    qputenv("MERAX_PROGRAMA_PRINCIPAL", QFile::encodeName(QCoreApplication::applicationFilePath()));
}

// The stand-in of the suite's main application, as [handoff] describes the user.
std::unique_ptr<platform::handoff::Server> principal(const Cenario &c)
{
    if (c.valor(QStringLiteral("handoff"), QStringLiteral("present"), QStringLiteral("S")).toUpper()
        == QLatin1String("N"))
        return nullptr;
    TRespostaModulo usuario;
    const auto v = [&](const char *chave, const QString &padrao) {
        return c.valor(QStringLiteral("handoff"), QString::fromLatin1(chave), padrao);
    };
    usuario.login = v("login", QStringLiteral("usuario"));
    usuario.usuario = v("name", QStringLiteral("Usuario"));
    usuario.codUsuario = v("code", QString());
    usuario.logado = v("logged", QStringLiteral("T"));
    usuario.permissao = v("permission", QStringLiteral("T"));
    usuario.db = v("db", QString());
    usuario.pkSenha = v("userid", QString());
    const bool provaErrada = v("proof", QString()).toLower() == QLatin1String("wrong");
    const QString chave = TLiberacaoModulo::ChaveModulo();
    const QString token = TLiberacaoModulo::TokenModulo();
    auto responde = [=](const QByteArray &pedido) -> QList<QByteArray> {
        const TEvCriptografa crip(chave);
        const auto req = TRequisicaoModulo::le(pedido, crip);
        // Only a caller that knows the token is answered.
        if (!req || !req->prova.startsWith(token))
            return {};
        TRespostaModulo r = usuario;
        r.prova = provaErrada ? token + QStringLiteral("0") : req->prova;
        return {r.bytes(crip)};
    };
    try {
        return std::make_unique<platform::handoff::Server>(
            platform::handoff::socketPath(TLiberacaoModulo::kClassePrincipal), responde);
    } catch (const platform::handoff::HandoffError &e) {
        falhaPreparo(QStringLiteral("hand-off stand-in: %1").arg(QString::fromLocal8Bit(e.what())));
    }
}

// The work folder on a file system of its own that has no room left: the run's writes
// fail as on a full disk. Needs the right to mount; without it the scenario is skipped.
class PastaCheia
{
public:
    explicit PastaCheia(const QString &ponto)
        : m_ponto(ponto)
    {
        QDir().mkpath(ponto);
        if (::mount("tmpfs", QFile::encodeName(ponto).constData(), "tmpfs", 0, "size=64k,mode=0777") != 0)
            falhaPreparo(QStringLiteral("full=1 needs the right to mount a small file system here"), 77);
        m_montada = true;
    }
    ~PastaCheia()
    {
        if (m_montada)
            ::umount2(QFile::encodeName(m_ponto).constData(), MNT_DETACH);
    }
    // Takes the space that is left, outside the work folder.
    void enche() const
    {
        QFile f(m_ponto + QStringLiteral("/enchimento"));
        if (!f.open(QIODevice::WriteOnly))
            return;
        const QByteArray bloco(4096, 'x');
        while (f.write(bloco) == bloco.size() && f.flush()) { }
    }

    // Gives the room back once the module is done, so the runner's own files (the
    // report's text) are written.
    void esvazia() const { QFile::remove(m_ponto + QStringLiteral("/enchimento")); }

private:
    QString m_ponto;
    bool m_montada = false;
};

QObject *procura(const QString &nome)
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == nome)
            return w;
        if (QObject *o = w->findChild<QObject *>(nome))
            return o;
    }
    return nullptr;
}

QWidget *procuraWidget(const QString &nome)
{
    for (QWidget *w : QApplication::allWidgets())
        if (w->objectName() == nome)
            return w;
    return nullptr;
}

void processa()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

// Opens the generation screen as the user does: the main window's "GERAR MERAX", which
// opens frmGerarBimestral for the exercises up to 2020 and frmGerarBimestral2021 after.
QWidget *abreTelaGeracao([[maybe_unused]] TPrograma &programa, int ano, QStringList &falhas)
{
    const QString nomeTela
        = ano <= 2020 ? QStringLiteral("frmGerarBimestral") : QStringLiteral("frmGerarBimestral2021");
    if (QObject *gera = procura(QStringLiteral("spGera"))) {
        // Pressed as a user presses it: a menu item in its menu, a button with the mouse.
        bool pressionou = false;
        if (auto *acao = qobject_cast<QAction *>(gera))
            pressionou = comoUsuario::aciona(acao, falhas);
        else if (auto *botao = qobject_cast<QAbstractButton *>(gera))
            pressionou = comoUsuario::pressiona(botao, falhas);
        else
            falhas << QStringLiteral("\"GERAR MERAX\" is neither a button nor a menu item");
        if (!pressionou)
            return nullptr;
        processa();
        if (QWidget *tela = procuraWidget(nomeTela))
            return tela;
        falhas << QStringLiteral("\"GERAR MERAX\" opened no screen ") + nomeTela;
        return nullptr;
    }
#ifdef CENARIO_COM_TELA_GERACAO
    // No main window in this build: the screen on its own, over the main data module's context.
    TContexto *ctx = programa.contexto();
    if (!ctx || !ctx->dmOuNulo()) {
        falhas << QStringLiteral("no main data module to open the generation screen over");
        return nullptr;
    }
    QWidget *tela = ano <= 2020 ? static_cast<QWidget *>(new TfrmGerarBimestral(*ctx, nullptr))
                                : static_cast<QWidget *>(new TfrmGerarBimestral2021(*ctx, nullptr));
    tela->show();
    processa();
    return tela;
#else
    falhas << QStringLiteral("this build has neither the main window's \"GERAR MERAX\" nor the generation screen");
    return nullptr;
#endif
}

template <class T> T *controle(QWidget *tela, const char *nome, QStringList &falhas)
{
    auto *c = tela->findChild<T *>(QString::fromLatin1(nome));
    if (!c)
        falhas << QStringLiteral("the generation screen has no %1").arg(QString::fromLatin1(nome));
    return c;
}

// A check box as a user sets it: clicked when its mark differs, and only while it can be
// (a box the screen hides or locks is left as it is).
void marca(QWidget *tela, const char *nome, const QString &valor, QStringList &falhas)
{
    if (valor.isNull())
        return;
    auto *caixa = controle<QAbstractButton>(tela, nome, falhas);
    if (!caixa)
        return;
    const bool quer
        = valor.toUpper() == QLatin1String("S") || valor.toUpper() == QLatin1String("T") || valor == QLatin1String("1");
    if (caixa->isVisible() && caixa->isEnabled())
        comoUsuario::marca(caixa, quer, falhas);
}

void preencheEGera(QWidget *tela, const Cenario &c, int ano, const QString &trabalho, QStringList &falhas)
{
    const QString g = QStringLiteral("generate");
    // The period chosen in its list with the keyboard; empty: the screen's " <Escolha o Mês>"
    // is left as it opens.
    if (auto *combo = controle<QComboBox>(tela, "cboReferencia", falhas)) {
        const QString periodo = c.valor(g, QStringLiteral("period"));
        bool ok = false;
        const int p = periodo.toInt(&ok);
        if (periodo.isEmpty()) {
            if (combo->currentIndex() != -1)
                falhas << QStringLiteral("[generate] period= is empty, but the screen shows the period \"%1\"")
                              .arg(combo->currentText());
        } else if (!ok || p < 1 || p > combo->count()) {
            falhas << QStringLiteral("[generate] period=%1 is not one of the screen's %2 periods")
                          .arg(periodo)
                          .arg(combo->count());
        } else {
            comoUsuario::escolhe(combo, p - 1, falhas);
        }
    }
    // The entity typed (leaving it runs its exit handler, which looks the entity up), then
    // the output file over what the screen restored.
    if (auto *empresa = controle<QLineEdit>(tela, "edEmpresa", falhas))
        comoUsuario::digita(empresa, c.valor(g, QStringLiteral("entity")), falhas);
    if (c.tem(g, QStringLiteral("file")))
        if (auto *caminho = controle<QLineEdit>(tela, "edCaminho", falhas))
            comoUsuario::digita(caminho, trabalho + QLatin1Char('/') + c.valor(g, QStringLiteral("file")), falhas);
    const auto valor = [&](const char *chave) {
        return c.tem(g, QString::fromLatin1(chave)) ? c.valor(g, QString::fromLatin1(chave)) : QString();
    };
    marca(tela, "chReceitas", valor("revenue"), falhas);
    marca(tela, "chDespesas", valor("expense"), falhas);
    // The screen up to 2020 has no complementary-information box: info= is ignored there.
    if (ano > 2020)
        marca(tela, "chInformacoes", valor("info"), falhas);
    marca(tela, "chImprimir", valor("print"), falhas);
    if (!falhas.isEmpty())
        return;
    if (auto *gera = controle<QAbstractButton>(tela, "btnGeraArq", falhas))
        comoUsuario::pressiona(gera, falhas);
}

QStringList linhasDoTexto(const QString &texto)
{
    QStringList linhas = texto.split(QLatin1Char('\n'));
    for (QString &l : linhas)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    while (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    return linhas;
}

QStringList listagem(const QString &pasta)
{
    QStringList nomes;
    QDirIterator it(pasta, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        nomes << QDir(pasta).relativeFilePath(p) + (it.fileInfo().isDir() ? QStringLiteral("/") : QString());
    }
    nomes.sort();
    return nomes;
}

// One value of a dump line: NULL empty, decimals with a point and their scale, dates
// yyyy-mm-dd.
QString valorDump(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    if (v.userType() == qMetaTypeId<platform::Decimal>())
        return v.value<platform::Decimal>().toString(QLatin1Char('.'));
    if (v.userType() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    if (v.userType() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    if (v.userType() == QMetaType::QTime)
        return v.toTime().toString(QStringLiteral("hh:mm:ss"));
    return v.toString();
}

// [dump] tables=: each table of the exercise database as dump/<TABLE>.txt in the work
// folder, one row per line, the columns in table order without the PK_<TABLE> key,
// values joined by ";", rows sorted as text, UTF-8 with LF.
// One table as [dump] writes it: the rows sorted as text, without the table's key.
bool escreveTabela(platform::db::Connection &conexao, const QString &tabela, const QString &arquivo,
                   QStringList &falhas)
{
    QStringList colunas = conexao.tableColumns(tabela);
    if (colunas.isEmpty()) {
        falhas << QStringLiteral("[dump] tables=: the exercise database has no table %1").arg(tabela);
        return false;
    }
    colunas.removeAll(QStringLiteral("PK_") + tabela);
    platform::db::Query q(conexao, QStringLiteral("SELECT ") + colunas.join(QStringLiteral(", "))
                                       + QStringLiteral(" FROM ") + tabela);
    q.exec();
    QStringList linhas;
    while (q.next()) {
        QStringList valores;
        for (int i = 0; i < colunas.size(); ++i)
            valores << valorDump(q.value(i));
        linhas << valores.join(QLatin1Char(';'));
    }
    q.close();
    linhas.sort();
    QDir().mkpath(QFileInfo(arquivo).path());
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        falhas << QStringLiteral("[dump] could not write %1/%2")
                      .arg(QFileInfo(arquivo).dir().dirName(), QFileInfo(arquivo).fileName());
        return false;
    }
    for (const QString &l : linhas)
        f.write(l.toUtf8() + '\n');
    return true;
}

void escreveDump(const TestDatabase &base, const QString &lista, const QString &pasta, QStringList &falhas)
{
    const QStringList tabelas = lista.split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (tabelas.isEmpty())
        return;
    try {
        const auto conexao = base.connect();
        for (QString tabela : tabelas) {
            tabela = tabela.trimmed().toUpper();
            static const QRegularExpression nomeValido(QStringLiteral("^[A-Z][A-Z0-9_$]*$"));
            if (!nomeValido.match(tabela).hasMatch()) {
                falhas << QStringLiteral("[dump] tables=: \"%1\" is not a table name").arg(tabela);
                continue;
            }
            escreveTabela(*conexao, tabela, pasta + QLatin1Char('/') + tabela + QStringLiteral(".txt"), falhas);
        }
    } catch (const std::exception &e) {
        falhas << QStringLiteral("[dump] %1").arg(QString::fromLocal8Bit(e.what()));
    }
}

// [dump] tables= from the exercise database into dump/, next= from the next exercise's
// database into dump/next/.
void escreveDump(const Cenario &c, const TestDatabase &exercicio, const TestDatabase *seguinte, const QString &trabalho,
                 QStringList &falhas)
{
    const QString d = QStringLiteral("dump");
    escreveDump(exercicio, c.valor(d, QStringLiteral("tables")), trabalho + QStringLiteral("/dump"), falhas);
    if (seguinte)
        escreveDump(*seguinte, c.valor(d, QStringLiteral("next")), trabalho + QStringLiteral("/dump/next"), falhas);
}

// MERAX_SCENARIO_KEEP: beside the work folder, the kept folder holds under guardado/ what
// else the run left (tests/e2e/snapshot compares two runs by it): the data folder, every
// table of the exercise database as [dump] writes one, the boxes and forms of the run and
// how it ended.
void guardaRun(const QString &raiz, const TestDatabase &base, const InteracaoCenario &ui, const QString &dados,
               const QString &fim)
{
    const QString guardado = raiz + QStringLiteral("/guardado");
    copiaPasta(dados, guardado + QStringLiteral("/dados"));
    QStringList falhas;
    try {
        const auto conexao = base.connect();
        platform::db::Query q(*conexao, QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE "
                                                       "COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL"));
        q.exec();
        QStringList tabelas;
        while (q.next())
            tabelas << q.value(0).toString();
        q.close();
        for (const QString &t : tabelas)
            escreveTabela(*conexao, t, guardado + QStringLiteral("/banco/") + t + QStringLiteral(".txt"), falhas);
    } catch (const std::exception &e) {
        falhas << QString::fromLocal8Bit(e.what());
    }
    const auto escreve = [&](const char *nome, const QStringList &linhas) {
        QFile f(guardado + QLatin1Char('/') + QLatin1String(nome));
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write((linhas.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    };
    escreve("messages.txt", ui.caixas());
    escreve("modals.txt", ui.formularios());
    escreve("status.txt", {fim});
    escreve("falhas.txt", falhas);
}

// Compares expected/ with the run; each difference goes to `falhas`.
// [run] action=report-revenue: the main menu's "02 - Comparativo da Receita
// Prevista/Arrecadada", its screen filled from [report] by objectName as a user would,
// "Imprimir" pressed; the preview the print opens is written to the PDF file `file=` of
// the work folder (its text then as the expense report's, relatorioDespesa::escreveTexto).
const QStringList &relatorioReceitaChaves()
{
    static const QStringList c = {QStringLiteral("start"),  QStringLiteral("end"),   QStringLiteral("scope"),
                                  QStringLiteral("entity"), QStringLiteral("group"), QStringLiteral("levels"),
                                  QStringLiteral("detail"), QStringLiteral("title"), QStringLiteral("file")};
    return c;
}

void imprimeRelatorioReceita(QWidget &w, const Cenario &c, InteracaoCenario &ui, const QString &trabalho,
                             QStringList &falhas)
{
    const QString r = QStringLiteral("report");
    if (w.objectName() != QLatin1String("frmconsolidacaocomparaReceita")) {
        falhas << QStringLiteral("the menu item opened %1, not the revenue report screen").arg(w.objectName());
        return;
    }
    if (!comoUsuario::ativa(w, falhas))
        return;
    // Each edit typed as a user types it: leaving the entity's or the group's code runs its
    // look-up, which puts the name on the screen (and so on the report's heading).
    auto texto = [&](const char *nome, const QString &chave) {
        if (!c.tem(r, chave))
            return;
        if (auto *e = w.findChild<QLineEdit *>(QString::fromLatin1(nome)))
            comoUsuario::digita(e, c.valor(r, chave), falhas);
        else
            falhas << QStringLiteral("the revenue report screen has no %1").arg(QString::fromLatin1(nome));
    };
    texto("DATAINICIAL", QStringLiteral("start"));
    texto("DATAFINAL", QStringLiteral("end"));
    const QString escopo = c.valor(r, QStringLiteral("scope"), QStringLiteral("Consolidado")).toLower();
    const int indice = escopo == QLatin1String("entidade") || escopo == QLatin1String("1") ? 1
                       : escopo == QLatin1String("grupo") || escopo == QLatin1String("2")  ? 2
                                                                                           : 0;
    if (auto *b = w.findChild<QRadioButton *>(QStringLiteral("REntidade%1").arg(indice)))
        comoUsuario::marca(b, true, falhas);
    else
        falhas << QStringLiteral("the revenue report screen has no scope %1").arg(indice);
    texto("editempresa", QStringLiteral("entity"));
    texto("edgrupo", QStringLiteral("group"));
    // The report's title, key by key: the edit keeps what it takes and drops the rest.
    texto("Edit1", QStringLiteral("title"));
    if (auto *lista = w.findChild<QListWidget *>(QStringLiteral("lista"))) {
        const QStringList niveis = c.valor(r, QStringLiteral("levels")).split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (const QString &n : niveis) {
            const auto achados = lista->findItems(n.trimmed(), Qt::MatchExactly);
            if (achados.isEmpty())
                falhas << QStringLiteral("[report] levels=: no totaliser %1").arg(n.trimmed());
            for (QListWidgetItem *i : achados)
                comoUsuario::marca(i, falhas);
        }
    }
    if (c.tem(r, QStringLiteral("detail"))) {
        if (auto *d = w.findChild<QCheckBox *>(QStringLiteral("MostrarDetalhe")))
            comoUsuario::marca(d, c.valor(r, QStringLiteral("detail")) == QLatin1String("S"), falhas);
    }
    auto *imprimir = w.findChild<QAbstractButton *>(QStringLiteral("BtnImprimir"));
    if (!imprimir) {
        falhas << QStringLiteral("the revenue report screen has no BtnImprimir");
        return;
    }
    if (!falhas.isEmpty())
        return;
    // The preview the print opens is written to the PDF file.
    ui.aoMostrar = [&](QWidget &janela) {
        auto *previa = dynamic_cast<TVisualizadorRelatorio *>(&janela);
        if (!previa) {
            falhas << QStringLiteral("the print opened %1, not the preview").arg(janela.objectName());
            return;
        }
        const QString nome = c.valor(r, QStringLiteral("file"), QStringLiteral("relatorio.pdf"));
        if (!previa->relatorio().gravaPdf(trabalho + QLatin1Char('/') + nome))
            falhas << QStringLiteral("could not write %1").arg(nome);
    };
    comoUsuario::pressiona(imprimir, falhas);
    ui.aoMostrar = nullptr;
}

void compara(const Cenario &c, const InteracaoCenario &ui, const QString &trabalho, const QString &dados,
             const QString &fim, QStringList &falhas)
{
    const QString esperado = c.caminho(QStringLiteral("expected"));
    const auto confere = [&](const QString &nome, const QStringList &obtido) {
        const QString d = diferenca(linhasDoTexto(c.texto(QStringLiteral("expected/") + nome)), obtido);
        if (!d.isEmpty())
            falhas << QStringLiteral("%1 differs (- expected, + produced):\n%2").arg(nome, d);
    };
    QDirIterator it(esperado, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString rel = QDir(esperado).relativeFilePath(it.next());
        if (rel == QLatin1String("messages.txt")) {
            confere(rel, ui.caixas());
        } else if (rel == QLatin1String("modals.txt")) {
            confere(rel, ui.formularios());
        } else if (rel == QLatin1String("listing.txt")) {
            confere(rel, listagem(trabalho));
        } else if (rel == QLatin1String("data-listing.txt")) {
            confere(rel, listagem(dados));
        } else if (rel == QLatin1String("status.txt")) {
            confere(rel, {fim});
        } else {
            QFile e(it.filePath());
            QFile o(trabalho + QLatin1Char('/') + rel);
            e.open(QIODevice::ReadOnly);
            if (!o.open(QIODevice::ReadOnly)) {
                falhas << QStringLiteral("%1 was not produced").arg(rel);
                continue;
            }
            const QByteArray be = e.readAll();
            const QByteArray bo = o.readAll();
            if (be != bo)
                falhas << QStringLiteral("%1 differs byte for byte (- expected, + produced):\n%2")
                              .arg(rel, diferenca(linhasVisiveis(be), linhasVisiveis(bo)));
        }
    }
}

// Ends the module's windows and data modules while their databases still exist.
void encerraModulo(TPrograma &programa)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        w->close();
    processa();
    // A window owned by another goes with its owner.
    QList<QPointer<QWidget>> janelas;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (!w->parentWidget())
            janelas << w;
    for (const QPointer<QWidget> &w : janelas)
        delete w.data();
    programa.encerraModulos();
    processa();
}

int executa(const QString &pasta)
{
    Cenario c;
    QString erro;
    if (!c.le(pasta, &erro))
        falhaPreparo(erro);
    const QString nome = QFileInfo(c.pasta()).fileName();

    bool ok = false;
    const int ano = c.valor(QStringLiteral("setup"), QStringLiteral("year")).toInt(&ok);
    if (!ok || ano < 2000)
        falhaPreparo(QStringLiteral("[setup] year= must be the exercise (e.g. 2023)"));
    const QString acao = c.valor(QStringLiteral("run"), QStringLiteral("action"), QStringLiteral("generate")).toLower();
    if (acao != QLatin1String("generate") && acao != QLatin1String("start") && acao != QLatin1String("call")
        && acao != QLatin1String("report-expense") && acao != QLatin1String("report-revenue")
        && acao != QLatin1String("relate"))
        falhaPreparo(
            QStringLiteral("[run] action= must be generate, start, call, report-expense, report-revenue or relate"));
    if (acao != QLatin1String("report-expense") && acao != QLatin1String("report-revenue")
        && !c.secao(QStringLiteral("report")).isEmpty())
        falhaPreparo(QStringLiteral("[report] needs [run] action=report-expense or report-revenue"));
    if (acao != QLatin1String("call") && !c.secao(QStringLiteral("call")).isEmpty())
        falhaPreparo(QStringLiteral("[call] needs [run] action=call"));
    if (acao != QLatin1String("relate") && !c.secao(QStringLiteral("relate")).isEmpty())
        falhaPreparo(QStringLiteral("[relate] needs [run] action=relate"));
    if (acao == QLatin1String("relate"))
        if (const QString porque = relacionamento::confere(c); !porque.isEmpty())
            falhaPreparo(porque);
    // A misspelt key would silently run another scenario than the one written.
    static const QMap<QString, QStringList> chaves{
        {QStringLiteral("setup"), {QStringLiteral("year"), QStringLiteral("next"), QStringLiteral("reference")}},
        {QStringLiteral("run"), {QStringLiteral("action"), QStringLiteral("args"), QStringLiteral("full")}},
        {QStringLiteral("handoff"),
         {QStringLiteral("present"), QStringLiteral("login"), QStringLiteral("name"), QStringLiteral("code"),
          QStringLiteral("logged"), QStringLiteral("permission"), QStringLiteral("db"), QStringLiteral("userid"),
          QStringLiteral("proof")}},
        {QStringLiteral("generate"),
         {QStringLiteral("period"), QStringLiteral("entity"), QStringLiteral("revenue"), QStringLiteral("expense"),
          QStringLiteral("info"), QStringLiteral("print"), QStringLiteral("file")}},
        {QStringLiteral("dump"), {QStringLiteral("tables"), QStringLiteral("next")}},
        {QStringLiteral("report"),
         acao == QLatin1String("report-revenue") ? relatorioReceitaChaves() : relatorioDespesa::chaves()},
    };
    for (auto it = chaves.cbegin(); it != chaves.cend(); ++it)
        for (const auto &par : c.secao(it.key()))
            if (!it.value().contains(par.first.toLower()))
                falhaPreparo(QStringLiteral("[%1] has no key %2").arg(it.key(), par.first));
    QList<platform::ui::Button> respostas;
    if (!c.secao(QStringLiteral("answers")).isEmpty()) {
        for (const auto &par : c.secao(QStringLiteral("answers")))
            if (par.first.toInt() < 1 || !c.tem(QStringLiteral("answers"), QString::number(par.first.toInt())))
                falhaPreparo(QStringLiteral("[answers] keys are 1, 2, ...: %1").arg(par.first));
    }
    for (int i = 1; c.tem(QStringLiteral("answers"), QString::number(i)); ++i) {
        const auto b = InteracaoCenario::botao(c.valor(QStringLiteral("answers"), QString::number(i)));
        if (b == platform::ui::Button::None)
            falhaPreparo(QStringLiteral("[answers] %1= must be Yes, No, OK or Cancel").arg(i));
        respostas << b;
    }
    {
        QSet<int> vistos;
        for (const auto &par : c.secao(QStringLiteral("call"))) {
            bool numero = false;
            const int n = par.first.toInt(&numero);
            if (!numero || n < 1 || vistos.contains(n))
                falhaPreparo(QStringLiteral("[call] keys are whole numbers from 1, each once: %1").arg(par.first));
            vistos.insert(n);
        }
    }
    if (respostas.size() != c.secao(QStringLiteral("answers")).size())
        falhaPreparo(QStringLiteral("[answers] must number its keys 1, 2, ... without a gap"));

    // Everything of the run lives in one private folder: the installation, the hand-off
    // socket (so scenarios run side by side) and the work folder.
    QTemporaryDir raiz;
    if (!raiz.isValid())
        falhaPreparo(QStringLiteral("no temporary folder"));
    const bool manter = !qEnvironmentVariableIsEmpty("MERAX_SCENARIO_KEEP");
    raiz.setAutoRemove(!manter);
    const QString runtime = raiz.path() + QStringLiteral("/run");
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    qputenv("MERAX_INSTALL_FILE", QFile::encodeName(raiz.path() + QStringLiteral("/merax-instalacao.ini")));
    chavesDaComunicacao();

    // reference=N: the installation has no reference database, as on a machine where it
    // was never copied.
    const bool semReferencia = c.tem(QStringLiteral("setup"), QStringLiteral("reference"));
    if (semReferencia && c.valor(QStringLiteral("setup"), QStringLiteral("reference")) != QLatin1String("N"))
        falhaPreparo(QStringLiteral("[setup] reference= must be N (no reference database) or absent"));
    InstalacaoTeste inst(ano, !semReferencia);
    std::optional<TestDatabase> seguinte;
    if (c.valor(QStringLiteral("setup"), QStringLiteral("next")) == QLatin1String("1"))
        seguinte = inst.exercicioSeguinte(ano + 1);
    if (!seguinte && !c.valor(QStringLiteral("dump"), QStringLiteral("next")).trimmed().isEmpty())
        falhaPreparo(QStringLiteral("[dump] next= needs [setup] next=1"));
    const auto semeia = [&](const char *arquivo, const TestDatabase *base, const char *falta) {
        const QString sql = c.semente(QString::fromLatin1(arquivo));
        if (sql.trimmed().isEmpty())
            return;
        if (!base)
            falhaPreparo(
                QStringLiteral("%1 has no database: %2").arg(QString::fromLatin1(arquivo), QLatin1String(falta)));
        try {
            base->runSql(sql);
        } catch (const std::exception &e) {
            falhaPreparo(QStringLiteral("%1: %2").arg(QString::fromLatin1(arquivo), QString::fromLocal8Bit(e.what())));
        }
    };
    semeia("exercise.sql", &inst.exercicio, "");
    semeia("next.sql", seguinte ? &*seguinte : nullptr, "it needs [setup] next=1");
    semeia("reference.sql", inst.referencia ? &*inst.referencia : nullptr, "[setup] reference=N makes none");

    {
        platform::IniFile zolv(inst.pastaPrograma + QStringLiteral("ZOLV.INI"));
        for (const auto &[chave, valor] : c.secao(QStringLiteral("ZOLV")))
            zolv.writeString(QStringLiteral("ZOLV"), chave, valor);
    }
    QString dados, referencia;
    try {
        dados = RetornaCaminho(QStringLiteral("D"));
        referencia = RetornaCaminho(QStringLiteral("TD"));
    } catch (const std::exception &e) {
        falhaPreparo(QStringLiteral("path codes of ZOLV.INI: %1").arg(QString::fromLocal8Bit(e.what())));
    }
    if (!copiaPasta(c.caminho(QStringLiteral("lists")), referencia)
        || !copiaPasta(c.caminho(QStringLiteral("data")), dados))
        falhaPreparo(QStringLiteral("could not copy lists/ or data/"));

    std::optional<PastaCheia> cheia;
    QString trabalho = raiz.path() + QStringLiteral("/trabalho");
    if (c.valor(QStringLiteral("run"), QStringLiteral("full")) == QLatin1String("1")) {
        cheia.emplace(raiz.path() + QStringLiteral("/cheia"));
        trabalho = raiz.path() + QStringLiteral("/cheia/trabalho");
    }
    QDir().mkpath(trabalho);
    if (!copiaPasta(c.caminho(QStringLiteral("work")), trabalho))
        falhaPreparo(QStringLiteral("could not copy work/"));
    if (cheia)
        cheia->enche();

    const auto servidor = principal(c);
    InteracaoCenario ui(respostas);
    ui.setPastaTrabalho(trabalho);

    QStringList falhas;
    // The run's context answers its boxes from the scenario.
    TPrograma programa(&ui);
    QStringList args{QStringLiteral("merax")};
    args += c.valor(QStringLiteral("run"), QStringLiteral("args"), QStringLiteral("ok"))
                .split(QLatin1Char(' '), Qt::SkipEmptyParts);
#ifdef CENARIO_COM_JANELA
    const int status = programa.inicia(args);
    const bool rodando = status == -1;
#else
    const int status = programa.executa(args);
    const bool rodando = status == 0;
#endif
    processa();
    if (acao == QLatin1String("generate")) {
        if (!rodando)
            falhas << QStringLiteral("start-up ended the program (status %1)").arg(status);
        else if (QWidget *tela = abreTelaGeracao(programa, ano, falhas))
            preencheEGera(tela, c, ano, trabalho, falhas);
    }
    if (acao == QLatin1String("report-expense")) {
        if (!rodando)
            falhas << QStringLiteral("start-up ended the program (status %1)").arg(status);
        else
            relatorioDespesa::imprime(c, ui, trabalho, falhas);
        if (cheia)
            cheia->esvazia();
        relatorioDespesa::escreveTexto(c, trabalho, falhas);
    }
    if (acao == QLatin1String("report-revenue")) {
        QObject *item = procura(QStringLiteral("mnRelComparaReceita"));
        auto *menu = qobject_cast<QAction *>(item);
        if (!rodando)
            falhas << QStringLiteral("start-up ended the program (status %1)").arg(status);
        else if (!menu)
            falhas << QStringLiteral("the main window has no \"02 - Comparativo da Receita Prevista/Arrecadada\"");
        else {
            ui.aoMostrar = [&](QWidget &tela) { imprimeRelatorioReceita(tela, c, ui, trabalho, falhas); };
            comoUsuario::aciona(menu, falhas);
            processa();
            ui.aoMostrar = nullptr;
        }
        relatorioDespesa::escreveTexto(c, trabalho, falhas);
    }
    if (acao == QLatin1String("relate")) {
        if (!rodando)
            falhas << QStringLiteral("start-up ended the program (status %1)").arg(status);
        else
            relacionamento::relaciona(c, ui, manter ? raiz.path() + QStringLiteral("/telas") : QString(), falhas);
    }
    if (acao == QLatin1String("call")) {
        // The calls run on the module as start-up left it, in the order of their numbers.
        QString erroChamadas;
        const QString saida = chamadas::executa(c.secao(QStringLiteral("call")),
                                                rodando ? programa.contexto() : nullptr, &erroChamadas);
        QFile f(trabalho + QStringLiteral("/chamadas.txt"));
        if (!erroChamadas.isEmpty())
            falhas << erroChamadas;
        else if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(saida.toUtf8()) < 0)
            falhas << QStringLiteral("could not write chamadas.txt");
    }
    escreveDump(c, inst.exercicio, seguinte ? &*seguinte : nullptr, trabalho, falhas);

    // Whether start-up left the module running or ended the program, and with what status.
    const QString fim = rodando ? QStringLiteral("running") : QStringLiteral("ended %1").arg(status);
    compara(c, ui, trabalho, dados, fim, falhas);
    falhas += ui.falhas();
    if (manter) {
        guardaRun(raiz.path(), inst.exercicio, ui, dados, fim);
        diz(QStringLiteral("kept in %1").arg(raiz.path()));
    }
    encerraModulo(programa);

    if (!falhas.isEmpty()) {
        diz(QStringLiteral("scenario %1: FAILED").arg(nome));
        const QStringList caixas = ui.caixas();
        for (const QString &f : falhas)
            diz(QStringLiteral("* ") + f);
        diz(QStringLiteral("boxes of the run:"));
        for (const QString &b : caixas)
            diz(QStringLiteral("  ") + b);
        return 1;
    }
    diz(QStringLiteral("scenario %1: ok").arg(nome));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    testsupport::carregaAmbiente(); // the folders the build wrote beside the runner
    testsupport::TravasFirebird travas; // a Firebird lock folder of the run's own
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TAplicacao app(argc, argv);
    // System error texts quoted in boxes read the same on every machine.
    std::setlocale(LC_MESSAGES, "C");
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: merax-scenario FOLDER\n");
        return 2;
    }
    // A run that waits on something no script answers must not hang the suite.
    const int limite = qEnvironmentVariableIntValue("MERAX_SCENARIO_TIMEOUT") > 0
                           ? qEnvironmentVariableIntValue("MERAX_SCENARIO_TIMEOUT")
                           : 120;
    std::thread([limite] {
        std::this_thread::sleep_for(std::chrono::seconds(limite));
        std::fprintf(stdout, "scenario: FAILED, the run did not end within %d s\n", limite);
        std::fflush(stdout);
        std::_Exit(3);
    }).detach();
    try {
        return executa(args.at(1));
    } catch (const ErroCenario &e) {
        std::fprintf(stdout, "scenario %s: %s\n", e.status == 77 ? "skipped" : "not set up",
                     e.texto.toUtf8().constData());
        return e.status;
    }
}
