/*
 * Turns short path codes into folders and database paths, using the settings in ZOLV.INI. A
 * request first settles which folder's INI applies, the program's or a per-user one, then reads
 * the settings into Ajustes, and an empty Servidor selects local paths instead of server paths.
 * Nothing is cached here, so each request reads the file again. Asking for a path can also change
 * the disk: some codes create their folder, and the per-user INI may be copied from the program
 * folder.
 */
#include "data/Configuracao.h"

#include "data/AppException.h"
#include "data/ArquivoIni.h"
#include "data/Contexto.h"
#include "data/Exception.h"
#include "data/Instalacao.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <utility>

namespace {

const QString ZOLV = QStringLiteral("ZOLV");
// Folders as this workstation sees them.
const QString ws = QStringLiteral("/");

// Adds the separator only when it is not there yet. An empty folder gives the separator alone.
QString comSeparador(const QString &pasta, const QString &sep) { return pasta.endsWith(sep) ? pasta : pasta + sep; }

// The setting up to and including "ZOLV_8", or all of it. The case is kept as written:
// on this platform folder names are case-sensitive.
QString raizInstalacao(const QString &texto)
{
    const qsizetype i = texto.indexOf(QStringLiteral("ZOLV_8"), 0, Qt::CaseInsensitive);
    return i < 0 ? texto : texto.left(i + 6);
}

// Creates missing parent folders too, and throws when that fails, so a path code that needs a work
// folder never returns one that could not be made.
void criaPasta(const QString &pasta)
{
    if (QFileInfo(pasta).isDir())
        return;
    if (!QDir().mkpath(pasta))
        throw data::Exception(QStringLiteral("Não é possível criar o diretório: ") + pasta);
}

// The settings of one INI file, with defaults filled in. Folders named dir are used with the
// workstation's separator, while the base paths are meant for the database server and take its
// separator in server mode.
struct Ajustes
{
    QString ano, servidor, servidorPraxel, servidorFotos, soServidor, baseDados, baseFotos, dirServidor,
        baseDadosPraxel, dirServidorPraxel, dirServidorFotos;
    QString s; // server separator
    QString R, RD, RP; // install roots

    explicit Ajustes(const QString &ini)
    {
        auto ler = [&](const char *chave, const QString &padrao = {}) {
            return data::lerChaveIni(ini, ZOLV, QString::fromLatin1(chave), padrao);
        };
        ano = ler("Ano");
        servidor = ler("Servidor");
        servidorPraxel = ler("ServidorPRAXEL");
        servidorFotos = ler("ServidorFOTOS");
        soServidor = ler("SO_Servidor", QStringLiteral("WINDOWS"));
        baseDados = ler("Caminho_Base_Dados");
        baseFotos = ler("Caminho_Base_Fotos");
        dirServidor = ler("Diretorio_Servidor");
        baseDadosPraxel = ler("Caminho_Base_Dados_PRAXEL");
        dirServidorPraxel = ler("Diretorio_Servidor_PRAXEL");
        dirServidorFotos = ler("Diretorio_Servidor_FOTOS");

        if (servidorPraxel.isEmpty())
            servidorPraxel = servidor;
        if (baseDadosPraxel.isEmpty())
            baseDadosPraxel = raizInstalacao(baseDados);
        if (dirServidorPraxel.trimmed().isEmpty())
            dirServidorPraxel = dirServidor;
        if (dirServidorFotos.trimmed().isEmpty())
            dirServidorFotos = dirServidor;
        R = raizInstalacao(baseDados);
        RD = raizInstalacao(dirServidor);
        RP = raizInstalacao(dirServidorPraxel);
        // Only the exact upper-case word LINUX selects the slash; any other value gives the
        // backslash.
        s = soServidor == QLatin1String("LINUX") ? QStringLiteral("/") : QStringLiteral("\\");
    }

    // With Ano 2024, -1 gives 2023 and 2 gives 2026.
    QString anoMais(int n) const { return QString::number(data::lerInteiro(ano) + n); }
    // The photo setting may name the database file itself or a folder. For a folder, the callers
    // add FOTOS and the file name.
    bool fotosEhArquivo() const { return baseFotos.trimmed().toUpper().endsWith(QLatin1String(".FDB")); }
};

// The optional year count after the first `inicio` characters: 1 when there is none.
int contagemAnos(const QString &codigo, int inicio)
{
    // With two characters skipped, BA gives 1 and BA3 gives 3.
    const QString resto = codigo.mid(inicio);
    return resto.isEmpty() ? 1 : data::lerInteiro(resto);
}

// Expects the code in upper case. Codes beginning with D mostly give folders as the workstation
// reaches them, those beginning with B mostly give paths as the database server sees them, with
// the server name in front except for the BK group.
QString caminhoServidor(const Ajustes &a, const QString &c)
{
    const QString &s = a.s;
    const QString banco = a.servidor + QLatin1Char(':') + a.baseDados + QStringLiteral("ARQ");
    const QString dados = a.dirServidor + QStringLiteral("ARQ") + a.ano + ws;
    const QString c2 = c.left(2), c3 = c.left(3);

    if (c == QLatin1String("D"))
        return dados;
    if (c == QLatin1String("DF"))
        return a.dirServidorFotos + QStringLiteral("FOTOS") + ws;
    if (c == QLatin1String("B"))
        return banco + a.ano + s;
    if (c == QLatin1String("BF"))
        return a.servidorFotos + QLatin1Char(':') + a.baseFotos
               + (a.fotosEhArquivo() ? QString() : QStringLiteral("FOTOS") + s + QStringLiteral("ZOLVFOTOS.FDB"));
    // Only the first two characters are compared, and the rest is the number of years back: with
    // Ano 2024, DA is the ARQ2023 folder and DA2 the ARQ2022 folder.
    if (c2 == QLatin1String("DA"))
        return a.dirServidor + QStringLiteral("ARQ") + a.anoMais(-contagemAnos(c, 2)) + ws;
    if (c2 == QLatin1String("DS"))
        return a.dirServidor + QStringLiteral("ARQ") + a.anoMais(contagemAnos(c, 2)) + ws;
    if (c2 == QLatin1String("BA"))
        return banco + a.anoMais(-contagemAnos(c, 2)) + s;
    if (c2 == QLatin1String("BP") || c2 == QLatin1String("BS"))
        return banco + a.anoMais(contagemAnos(c, 2)) + s;
    // Here the number of years back is the digit in the middle: with Ano 2024, B3A leads to
    // ARQ2021.
    if (c3 == QLatin1String("B2A") || c3 == QLatin1String("B3A") || c3 == QLatin1String("B4A")
        || c3 == QLatin1String("B5A"))
        return banco + a.anoMais(-(c3.at(1).unicode() - '0')) + s;
    // TD is the workstation's view of the PRAXEL folder and is created when missing. TB below is
    // the server's view of it and is only named.
    if (c == QLatin1String("TD")) {
        const QString pasta = comSeparador(a.RP, ws) + QStringLiteral("PRAXEL") + ws;
        criaPasta(pasta);
        return pasta;
    }
    if (c == QLatin1String("TB"))
        return a.servidorPraxel + QLatin1Char(':') + comSeparador(a.baseDadosPraxel, s) + QStringLiteral("PRAXEL") + s;
    // The same folder as code B, but without the server name and colon in front.
    if (c == QLatin1String("BK"))
        return a.baseDados + QStringLiteral("ARQ") + a.ano + s;
    if (c == QLatin1String("BKF"))
        return a.baseFotos
               + (a.fotosEhArquivo() ? QString() : QStringLiteral("FOTOS") + s + QStringLiteral("ZOLVFOTOS.FDB"));
    if (c == QLatin1String("BKA"))
        return a.baseDados + QStringLiteral("ARQ") + a.anoMais(-1) + s;
    if (c == QLatin1String("BKT"))
        return a.baseDados + QStringLiteral("ARQ") + a.ano + s + QStringLiteral("TEMP") + s;
    // Work folders: the workstation's side is created, the server's named.
    struct Sub
    {
        const char *codigo;
        const char *pasta;
        bool ladoServidor;
    };
    // BKAD and BKAB, like TPD and TPB, are two views of one work folder: the first as the
    // workstation reaches it, the second as the server does.
    static const Sub subs[] = {
        {"BKAD", "BCK", false}, {"BKAB", "BCK", true},    {"TPD", "TEMP", false},
        {"TPB", "TEMP", true},  {"DE", "EXPORTA", false}, {"DI", "IMPORTA", false},
    };
    for (const Sub &sub : subs) {
        if (c != QLatin1String(sub.codigo))
            continue;
        const QString nome = QString::fromLatin1(sub.pasta) + ws;
        // The folder is created through Diretorio_Servidor even when the path returned is built on
        // Caminho_Base_Dados. The returned path therefore exists only if both settings lead to the
        // same place.
        criaPasta(dados + nome);
        return sub.ladoServidor ? QString(a.baseDados + QStringLiteral("ARQ") + a.ano + ws + nome) : dados + nome;
    }
    if (c == QLatin1String("AP"))
        return a.dirServidor;
    if (c == QLatin1String("RTM")) {
        const QString pasta = a.dirServidor + QStringLiteral("RTM") + ws;
        criaPasta(pasta);
        return pasta;
    }
    if (c == QLatin1String("EXE"))
        return comSeparador(a.RD, ws);
    // An unknown code gives an empty text in server mode, which callers have to expect.
    return {};
}

// There is no server name and no server separator here, so codes that differ on a server fall
// together: B, D and BK all give the folder of the current year.
QString caminhoLocal(const Ajustes &a, const QString &c)
{
    // Local mode: workstation paths on Caminho_Base_Dados.
    const QString arq = a.baseDados + QStringLiteral("ARQ");
    const QString exercicio = arq + a.ano + ws;
    const QString c2 = c.left(2), c3 = c.left(3);

    if (c == QLatin1String("B") || c == QLatin1String("D") || c == QLatin1String("BK"))
        return exercicio;
    if (c2 == QLatin1String("BA") || c2 == QLatin1String("DA"))
        return arq + a.anoMais(-contagemAnos(c, 2)) + ws;
    // The next exercise (and the fifth previous one) mean here what they mean on a server.
    if (c2 == QLatin1String("BS") || c2 == QLatin1String("DS") || c2 == QLatin1String("BP"))
        return arq + a.anoMais(contagemAnos(c, 2)) + ws;
    // As on a server, the middle digit counts the years back: B2A with Ano 2024 gives ARQ2022.
    if (c3 == QLatin1String("B2A") || c3 == QLatin1String("B3A") || c3 == QLatin1String("B4A")
        || c3 == QLatin1String("B5A"))
        return arq + a.anoMais(-(c3.at(1).unicode() - '0')) + ws;
    if (c == QLatin1String("BKA"))
        return arq + a.anoMais(-1) + ws;
    if (c == QLatin1String("AP"))
        return a.baseDados;
    struct Sub
    {
        const char *codigo;
        const char *pasta;
    };
    // Both views of a work folder give the same path here, and it is created before it is
    // returned.
    static const Sub subs[] = {
        {"BKAD", "BCK"}, {"BKAB", "BCK"}, {"TPB", "TEMP"}, {"TPD", "TEMP"}, {"DE", "EXPORTA"}, {"DI", "IMPORTA"},
    };
    for (const Sub &sub : subs) {
        if (c != QLatin1String(sub.codigo))
            continue;
        const QString pasta = exercicio + QString::fromLatin1(sub.pasta) + ws;
        criaPasta(pasta);
        return pasta;
    }
    if (c == QLatin1String("RTM")) {
        const QString pasta = a.baseDados + QStringLiteral("RTM") + ws;
        criaPasta(pasta);
        return pasta;
    }
    if (c == QLatin1String("EXE"))
        return comSeparador(a.R, ws);
    // TD, TB and whatever code matched nothing above end here. Unlike TD on a server, the folder
    // is not created.
    return comSeparador(a.R, ws) + QStringLiteral("PRAXEL") + ws;
}

} // namespace

// An unset variable gives an empty text, the same as one that is set but empty.
QString LeVariavelAmbiente(const QString &nome) { return qEnvironmentVariable(nome.toLocal8Bit().constData()); }

namespace data {

// The result is in lower case, without folder or extension: /opt/Bin/Caixa.EXE gives caixa.
// Comparisons with it must use that form.
QString nomeExecutavelDe(const QString &arquivo)
{
    QString nome = QFileInfo(arquivo).fileName().toLower();
    const qsizetype ponto = nome.lastIndexOf(QLatin1Char('.'));
    if (ponto >= 0)
        nome.remove(nome.mid(ponto));
    return nome.trimmed();
}

// The path goes in as it is, so a server name in front of it, as code B gives in server mode,
// stays part of the database name. User and password come from the settings of the program folder.
platform::db::ConnectionParams parametrosConexao(const QString &caminho, const QString &pastaPrograma)
{
    platform::db::ConnectionParams p;
    p.database = caminho;
    p.user = ajuste(Ajuste::UsuarioBanco, pastaPrograma);
    p.password = ajuste(Ajuste::SenhaBanco, pastaPrograma);
    return p;
}

} // namespace data

QString NomeExecutavel()
{
    // Qt knows the program's path only once the application object exists. Before that, the link
    // the Linux kernel keeps for the running process is followed instead.
    const QString exe = QCoreApplication::instance() ? QCoreApplication::applicationFilePath()
                                                     : QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    return data::nomeExecutavelDe(exe);
}

QString FiltroEmpresa(const TContexto &ctx, const QString &alias, const QString &conector)
{
    return ctx.filtroEmpresa(alias, conector);
}

QString RetornaDiretorioIni(const QString &nomeArquivo, bool forcarCopia)
{
    return data::diretorioIniNaPasta(data::pastaPrograma(), nomeArquivo, forcarCopia);
}

// Takes the program folder from the context, where the overload above takes the global one. The
// two overloads of RetornaCaminho differ in the same way.
QString RetornaDiretorioIni(const TContexto &ctx, const QString &nomeArquivo, bool forcarCopia)
{
    return data::diretorioIniNaPasta(ctx.pastaPrograma(), nomeArquivo, forcarCopia);
}

QString RetornaCaminho(const QString &codigo) { return data::caminhoNaPasta(data::pastaPrograma(), codigo); }

QString RetornaCaminho(const TContexto &ctx, const QString &codigo)
{
    return data::caminhoNaPasta(ctx.pastaPrograma(), codigo);
}

QString data::diretorioIniNaPasta(const QString &pastaPrograma, const QString &nomeArquivo, bool forcarCopia)
{
    const QString isento = data::ajuste(data::Ajuste::ProgramaSemTratamento, pastaPrograma).trimmed();
    // An empty setting exempts no program. The name compared is in lower case without extension,
    // so the setting has to be written that way to match. This step runs on each call, also when
    // only a path is asked for.
    if (isento.isEmpty() || NomeExecutavel().trimmed() != isento)
        AtivaTratamentoExcecao();

    const QString iniPrograma = data::localizaArquivo(pastaPrograma, nomeArquivo);
    const QString terminal
        = data::lerChaveIni(iniPrograma, ZOLV, QStringLiteral("TERMINAL_SERVICES"), QStringLiteral("N")).trimmed();
    const QString nivel
        = data::lerChaveIni(iniPrograma, ZOLV, QStringLiteral("TERMINAL_SERVICES_INSTALL_VELANORI_CIDADE_ZOLV_EXES"),
                            QStringLiteral("N"))
              .trimmed();
    // Only an upper-case S turns on per-user folders; a missing key counts as N.
    if (terminal != QLatin1String("S"))
        return pastaPrograma;

    // The per-user folder: APPDATA when set, else the XDG configuration folder.
    QString base = LeVariavelAmbiente(QStringLiteral("APPDATA"));
    if (base.trimmed().isEmpty())
        base = LeVariavelAmbiente(QStringLiteral("XDG_CONFIG_HOME"));
    if (base.trimmed().isEmpty())
        base = QDir::homePath() + QStringLiteral("/.config");
    QString pastaUsuario = comSeparador(base, ws) + QStringLiteral("Velanori") + ws;
    // An empty setting turns this test off, so a workstation without USERDOMAIN does not match by
    // both sides being empty. Case is ignored.
    const QString dominio = data::ajuste(data::Ajuste::DominioFabricante, pastaPrograma).trimmed().toUpper();
    const bool doFabricante
        = !dominio.isEmpty() && LeVariavelAmbiente(QStringLiteral("USERDOMAIN")).trimmed().toUpper() == dominio;
    if (doFabricante || nivel == QLatin1String("S")) {
        // The name of the folder that holds the program folder: /opt/Cidade Nova/Bin/ -> Cidade_Nova.
        QString programa = pastaPrograma;
        programa.replace(QLatin1Char(' '), QLatin1Char('_'));
        const QStringList partes = programa.trimmed().split(ws);
        // The count relies on the final separator: /opt/Cidade_Nova/Bin/ splits into five parts,
        // the first and last empty, and the third from the end is Cidade_Nova. For /Bin/ that part
        // is empty and no folder level is added.
        if (partes.size() > 2) {
            const QString parte = partes.at(partes.size() - 3).trimmed();
            if (!parte.isEmpty())
                pastaUsuario += parte + ws;
        }
    }
    pastaUsuario += QStringLiteral("ZOLV_8") + ws;

    if (data::localizaArquivo(pastaUsuario, nomeArquivo).isEmpty() || forcarCopia) {
        // A per-user folder that cannot be made, or a program folder without the INI, falls back
        // to the program folder instead of raising an error.
        if (!QDir().mkpath(pastaUsuario) || iniPrograma.isEmpty())
            return pastaPrograma;
        if (!QFile::copy(iniPrograma, pastaUsuario + QFileInfo(iniPrograma).fileName()))
            return pastaPrograma;
    }
    // Looks for the file once more, so the per-user folder is returned only when the INI is really
    // there.
    return data::localizaArquivo(pastaUsuario, nomeArquivo).isEmpty() ? pastaPrograma : pastaUsuario;
}

QString data::caminhoNaPasta(const QString &pastaPrograma, const QString &codigo)
{
    // No copy is forced here, so a per-user INI that exists is used as it stands, even when the
    // one in the program folder has changed since.
    const QString pasta = diretorioIniNaPasta(pastaPrograma, QStringLiteral("ZOLV.INI"), false);
    const Ajustes a(data::localizaArquivo(pasta, QStringLiteral("ZOLV.INI")));
    // The code tables compare exactly, so this is what lets callers write codes in either case.
    const QString c = codigo.toUpper();
    return a.servidor.isEmpty() ? caminhoLocal(a, c) : caminhoServidor(a, c);
}
