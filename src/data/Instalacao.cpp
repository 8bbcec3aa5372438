/*
 * Looks up installation settings by walking one table that ties each Ajuste to its INI key,
 * environment variable and default. ajuste() stops at the first source that answers; its file path
 * comes from arquivoInstalacao(), which falls back on pastaPrograma() when no folder is given.
 * Nothing is cached here, so a changed variable takes effect at the next call. ondeAjuste() draws
 * on the same table, so its message names the key and variable that ajuste() reads.
 */
#include "data/Instalacao.h"

#include "data/ArquivoIni.h"

#include <QCoreApplication>
#include <QDir>

namespace data {

namespace {

struct DefAjuste
{
    Ajuste qual;
    const char *chave; // key in section INSTALACAO
    const char *ambiente; // environment variable
    const char *padrao;
};

// The settings and their defaults, as data.
const DefAjuste ajustes[] = {
    {Ajuste::PastaInstalacao, "PastaInstalacao", "MERAX_INSTALL_DIR", "/opt/velanori/ZOLV_8/"},
    {Ajuste::UsuarioBanco, "UsuarioBanco", "MERAX_DB_USER", "KWDZOLV8"},
    {Ajuste::SenhaBanco, "SenhaBanco", "MERAX_DB_PASSWORD", ""},
    {Ajuste::ChaveCriptografia, "ChaveCriptografia", "MERAX_CRIPTO_KEY", ""},
    {Ajuste::DominioFabricante, "DominioFabricante", "MERAX_MAKER_DOMAIN", ""},
    {Ajuste::ProgramaSemTratamento, "ProgramaSemTratamento", "MERAX_EXEMPT_PROGRAM", ""},
    {Ajuste::ContatoSuporte, "ContatoSuporte", "MERAX_SUPPORT_CONTACT", ""},
    {Ajuste::AnalyticsBase, "AnalyticsBase", "MERAX_ANALYTICS_BASE", ""},
    {Ajuste::AnalyticsTID, "AnalyticsTID", "MERAX_ANALYTICS_TID", ""},
    {Ajuste::CnpjEspecialMG, "CnpjEntidadeEspecialMG", "MERAX_CNPJ_ESPECIAL_MG", ""},
    {Ajuste::AdministradorBanco, "AdministradorBanco", "MERAX_FB_ADMIN_USER", "SYSDBA"},
    {Ajuste::SenhaAdministrador, "SenhaAdministrador", "MERAX_FB_ADMIN_PASSWORD", ""},
    {Ajuste::ExecutorScripts, "ExecutorScripts", "MERAX_SCRIPT_EXECUTOR", "ZOLV8.EXE"},
    {Ajuste::ProgramaBackup, "ProgramaBackup", "MERAX_BACKUP_PROGRAM", ""},
};

// An empty folder stays empty, since a slash added to it would name the root folder.
QString comBarra(QString pasta)
{
    if (!pasta.isEmpty() && !pasta.endsWith(QLatin1Char('/')))
        pasta += QLatin1Char('/');
    return pasta;
}

} // namespace

QString pastaPrograma()
{
    const QString env = qEnvironmentVariable("MERAX_PROGRAM_DIR");
    // A blank variable counts as not given. cleanPath drops a trailing slash and comBarra puts it
    // back: "/opt/x//bin/" becomes "/opt/x/bin/".
    if (!env.trimmed().isEmpty())
        return comBarra(QDir::cleanPath(env));
    // applicationDirPath needs an application object; before one exists the current directory
    // stands in.
    QString dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    return comBarra(dir);
}

QString arquivoInstalacao(const QString &pastaDoPrograma)
{
    const QString env = qEnvironmentVariable("MERAX_INSTALL_FILE");
    if (!env.isEmpty())
        return env;
    const QString pasta = pastaDoPrograma.isEmpty() ? pastaPrograma() : comBarra(pastaDoPrograma);
    const QString achado = localizaArquivo(pasta, QStringLiteral("merax-instalacao.ini"));
    // When the search finds nothing, the expected path is still answered, never an empty text.
    return achado.isEmpty() ? pasta + QStringLiteral("merax-instalacao.ini") : achado;
}

QString ajuste(Ajuste qual, const QString &pastaDoPrograma)
{
    for (const DefAjuste &d : ajustes) {
        if (d.qual != qual)
            continue;
        // Being set is enough, even to an empty value: that empty text is the answer, and neither
        // the file nor the default is consulted.
        if (qEnvironmentVariableIsSet(d.ambiente))
            return qEnvironmentVariable(d.ambiente);
        return lerChaveIni(arquivoInstalacao(pastaDoPrograma), QStringLiteral("INSTALACAO"),
                           QString::fromLatin1(d.chave), QString::fromUtf8(d.padrao));
    }
    return {};
}

QString ondeAjuste(const char *chave, const char *ambiente)
{
    return QStringLiteral("%1 na seção INSTALACAO de merax-instalacao.ini, ou a variável de ambiente %2")
        .arg(QString::fromLatin1(chave), QString::fromLatin1(ambiente));
}

QString ondeAjuste(Ajuste qual)
{
    for (const DefAjuste &d : ajustes)
        if (d.qual == qual)
            return ondeAjuste(d.chave, d.ambiente);
    return {};
}

} // namespace data
