/*
 * Finds the exercise years through three sources in turn: the EXERCICIO table, the folders that
 * match a pattern, and a probe of the databases around the current year. A later source runs only
 * while the earlier ones have left the list empty. The connection's handlers tie this together:
 * each connect rebuilds the database path from the settings, a successful one raises conexaoOK,
 * and a disconnect drops the folder override. conexaoOK decides whether the table is read or
 * written.
 */
#include "data/DmExer.h"

#include "data/ArquivoIni.h"
#include "data/Configuracao.h"
#include "data/Contexto.h"
#include "data/Exception.h"
#include "data/FDScripts.h"
#include "data/Mensagem.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <dlfcn.h>

#include <algorithm>

namespace {

const QString kSecao = QStringLiteral("ZOLV");

// Domain and table of the exercise database, made right after the file is created.
const char *const kEstruturaExer = "SET TERM ^ ;\n"
                                   "CREATE DOMAIN V4 AS VARCHAR(4) CHARACTER SET WIN1252 COLLATE WIN_PTBR ^\n"
                                   "CREATE TABLE EXERCICIO (\n"
                                   "    ANO         V4 NOT NULL\n"
                                   ") ^\n"
                                   "ALTER TABLE EXERCICIO ADD CONSTRAINT PK_EXERCICIO PRIMARY KEY (ANO) ^\n";

} // namespace

QString mascaraCredenciais(const QString &texto, const platform::db::ConnectionParams &params)
{
    QString r = texto;
    // A doubled quote belongs to the literal, so PASSWORD 'ab''c' becomes PASSWORD '****' with no
    // tail left over.
    static const QRegularExpression clausula(QStringLiteral("(PASSWORD\\s+)'(?:[^']|'')*'"),
                                             QRegularExpression::CaseInsensitiveOption);
    r.replace(clausula, QStringLiteral("\\1'****'"));
    // The value runs to the next semicolon or line end: "Password=abc;Port=1" becomes
    // "Password=****;Port=1".
    static const QRegularExpression parametro(QStringLiteral("(Password\\s*=\\s*)[^;\\r\\n]*"),
                                              QRegularExpression::CaseInsensitiveOption);
    r.replace(parametro, QStringLiteral("\\1****"));
    // Catches the password outside the two forms above. An empty search text would match between
    // all characters and fill the message with asterisks.
    if (!params.password.isEmpty())
        r.replace(params.password, QStringLiteral("****"));
    return r;
}

TdmExer::TdmExer(TContexto &ctx)
    : m_ctx(ctx)
{
    conexaoOK = false;
    conEXER.setInterceptFlags(&m_ctx.interceptFlags);
    // The suite's database account; the database is set before each connect.
    conEXER.setParams(data::parametrosConexao(QString(), m_ctx.pastaPrograma()));
    conEXER.setBeforeConnect([this](TFDConnection &c) { antesDeConectar(c); });
    conEXER.addAfterConnect([this](TFDConnection &) { conexaoOK = true; });
    conEXER.setBeforeDisconnect([this](TFDConnection &) { caminhoConexaoPorCidade.clear(); });
}

// The close has to happen in this body: caminhoConexaoPorCidade is declared after conEXER and so
// destroyed before it, yet the disconnect handler still clears it. An exception leaving a
// destructor would end the program, hence the catch.
TdmExer::~TdmExer()
{
    try {
        conEXER.close();
    } catch (...) { }
}

// Locates and reads the file on each call, so a changed setting counts from the next read. The
// folder is joined to the name as it comes, so it must already end with its separator.
QString TdmExer::chave(const QString &nome, const QString &padrao) const
{
    const QString pasta = RetornaDiretorioIni(m_ctx, QStringLiteral("ZOLV.INI"), false);
    QString arquivo = data::localizaArquivo(pasta, QStringLiteral("Zolv.ini"));
    if (arquivo.isEmpty())
        arquivo = pasta + QStringLiteral("Zolv.ini");
    return data::lerChaveIni(arquivo, kSecao, nome, padrao);
}

// Changes only the database in the parameters, keeping account and password. With server "srv" and
// folder "/dados/" the result is "srv:/dados/EXER.FDB"; without a server, just "/dados/EXER.FDB".
// The folder needs its closing separator, as none is added here, and caminhoConexaoPorCidade wins
// over the configured one.
void TdmExer::antesDeConectar(TFDConnection &c)
{
    const QString servidor = chave(QStringLiteral("Servidor")).trimmed();
    QString pasta = chave(QStringLiteral("Caminho_Base_Dados"));
    if (!caminhoConexaoPorCidade.trimmed().isEmpty())
        pasta = caminhoConexaoPorCidade.trimmed();
    platform::db::ConnectionParams p = c.params();
    p.database = servidor.isEmpty() ? QString(pasta + QStringLiteral("EXER.FDB"))
                                    : servidor + QStringLiteral(":") + pasta + QStringLiteral("EXER.FDB");
    c.setParams(p);
    // The configured user is registered on the server when it is missing there.
    TFDScripts scripts(m_ctx);
    if (preparaScripts(scripts, p))
        scripts.verifFD_addUsrDB();
}

// The connection fields are filled in even when the answer is false, and Verifica_BDEXER relies on
// that for its connection test.
bool TdmExer::preparaScripts(TFDScripts &scripts, const platform::db::ConnectionParams &p) const
{
    scripts._paramsConfig.Server_Port_Database = p.database;
    scripts._paramsConfig.User_Name = p.user;
    scripts._paramsConfig.Password = p.password;
    scripts.setParamsConfig();
    // Users are listed and added by the server's administrator: without the administrator's
    // password (a setting) there is no one to ask, and the connection goes on as it is.
    return !scripts._paramsConfig.Default_Password.isEmpty();
}

void TdmExer::conexaoEXER()
{
    const QString compartilha = chave(QStringLiteral("SEM_COMPARTILHAMENTO_REDE"));
    QString servidor = chave(QStringLiteral("ServidorPRAXEL"));
    if (servidor.isEmpty())
        servidor = chave(QStringLiteral("Servidor"));
    // Any value but "S", empty included, turns the database off. The flag is lowered by hand
    // because the disconnect handler does not touch it.
    if (compartilha.trimmed() != QStringLiteral("S")) {
        conexaoOK = false;
        conEXER.close();
        caminhoConexaoPorCidade.clear();
        return;
    }
    // Kept because a connect raises the flag. DirReList calls with it false, so after a failure it
    // is false again and the folder search follows.
    const bool antes = conexaoOK;
    try {
        Verifica_BDEXER(servidor);
        conEXER.open();
    } catch (...) {
        // Without the exercise database the list comes from the folders.
        try {
            // Has its own catch so that a failing close cannot skip the two resets below.
            conEXER.close();
        } catch (...) { }
        caminhoConexaoPorCidade.clear();
        conexaoOK = antes;
    }
}

bool TdmExer::Verifica_BDEXER(const QString &)
{
    // Loaded only as a probe and released at once, so that a missing client library gives a clear
    // message before any connect is tried.
    void *biblioteca = dlopen(m_ctx.bibliotecaCliente().toLocal8Bit().constData(), RTLD_LAZY);
    if (!biblioteca) {
        Mensagem(
            m_ctx.interacao(),
            QStringLiteral("Um arquivo DLL necessário para o correto funcionamento do sistema não foi encontrado (")
                + m_ctx.pastaPrograma() + m_ctx.bibliotecaCliente() + QStringLiteral(") !!!"),
            mtError);
        return false;
    }
    dlclose(biblioteca);

    conEXER.close();
    try {
        conEXER.open();
        return true;
    } catch (const std::exception &) { }

    // Not reachable: with the configured user registered on the server, it may be only
    // missing; then create it with the connection's own account (the credentials never
    // enter a script text), and its domain and table.
    const platform::db::ConnectionParams p = conEXER.params();
    // The parameters are taken after the failed open because antesDeConectar puts the database
    // path into them during that attempt.
    TFDScripts scripts(m_ctx);
    if (preparaScripts(scripts, p)) {
        try {
            if (!scripts.verifFD_addUsrDB())
                return false;
        } catch (const std::exception &e) {
            throw data::Exception(mascaraCredenciais(data::textoErro(e), p));
        }
    }
    if (!scripts.testCnx(false)) {
        try {
            // A separate local connection creates the file, so conEXER's handlers do not run; it
            // is closed before conEXER connects again.
            platform::db::Connection criacao;
            criacao.create(p);
            criacao.executeScript(QString::fromLatin1(kEstruturaExer));
            criacao.close();
        } catch (const std::exception &) {
            // The connect below reports why the database is not there.
        }
    }
    scripts.closeCnx();
    try {
        conEXER.open();
    } catch (const std::exception &e) {
        throw data::Exception(mascaraCredenciais(data::textoErro(e), p));
    }
    return true;
}

// Adding a year already recorded, or removing an absent one, changes nothing and still answers
// true. A transaction already open on conEXER is joined, and is committed or rolled back here with
// this change.
bool TdmExer::salvaNoBancoEXER(const QString &valorAno, bool excluir)
{
    if (!conexaoOK)
        return false;
    try {
        if (!conEXER.inTransaction())
            conEXER.startTransaction();
        const QVariantMap ano{{QStringLiteral("ANO"), valorAno.trimmed()}};
        if (excluir)
            conEXER.execSQL(QStringLiteral("DELETE FROM EXERCICIO WHERE ANO = :ANO"), ano);
        else
            conEXER.execSQL(QStringLiteral("INSERT INTO EXERCICIO (ANO)   SELECT CAST(:ANO AS VARCHAR(4)) "
                                           "  FROM RDB$DATABASE "
                                           "  WHERE (NOT EXISTS(SELECT A.ANO FROM EXERCICIO A WHERE A.ANO = :ANO))"),
                            ano);
        Erros = 0;
        if (conEXER.inTransaction())
            conEXER.commit();
        return true;
    } catch (const std::exception &e) {
        // A failing rollback is swallowed so that the first error is still the one reported.
        try {
            if (conEXER.inTransaction())
                conEXER.rollback();
        } catch (...) { }
        Mensagem(m_ctx.interacao(),
                 QStringLiteral("O seguinte erro ocorreu:") + mascaraCredenciais(data::textoErro(e), conEXER.params()),
                 mtError);
        return false;
    }
}

void TdmExer::DirReList(const QString &ASource, QStringList &ADirList, bool incluiAnoAtual)
{
    const QString atual = (_ExercicioAtual.isEmpty() ? chave(QStringLiteral("Ano")) : _ExercicioAtual).trimmed();
    const QString servidor = chave(QStringLiteral("Servidor")).trimmed();
    const QString pastaBase = chave(QStringLiteral("Caminho_Base_Dados"));

    if (!conexaoOK)
        conexaoEXER();

    ADirList.clear();
    QStringList lista;
    // Applied while collecting, so a table holding only the current year counts as empty when that
    // year is excluded, and the folders are searched next.
    auto qualifica = [&](const QString &ano) { return incluiAnoAtual || ano.trimmed() != atual; };

    if (conexaoOK) {
        try {
            auto q = conEXER.query(QStringLiteral("SELECT ANO FROM EXERCICIO ORDER BY ANO"));
            q.exec();
            while (q.next()) {
                const QString ano = q.asString(0).trimmed();
                if (!ano.isEmpty() && qualifica(ano) && !lista.contains(ano))
                    lista << ano;
            }
        } catch (const std::exception &) {
            // The folders still give the list.
        }
    }

    if (lista.isEmpty()) {
        // Splits the pattern: "/dados/ARQ*" gives the folder "/dados" and the name filter "ARQ*".
        const QFileInfo padrao(ASource);
        QDir pasta = padrao.dir();
        const QFileInfoList entradas
            = pasta.entryInfoList(QStringList{padrao.fileName()},
                                  QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo &entrada : entradas) {
            const QString nome = entrada.fileName();
            // The length test also keeps the index size - 4 below from going negative.
            if (nome.startsWith(QLatin1Char('.')) || nome.size() < 4)
                continue;
            // A dot fourth from the end marks a three-letter extension: "ARQ2024.ZIP" is dropped,
            // while "ARQ2024" passes and yields "2024".
            if (nome.left(3).toUpper() != QStringLiteral("ARQ") || nome.at(nome.size() - 4) == QLatin1Char('.'))
                continue;
            const QString ano = nome.mid(3);
            if (qualifica(ano))
                lista << ano;
        }
    }

    if (lista.isEmpty()) {
        bool numero = false;
        const int exercicio = atual.toInt(&numero);
        if (!numero)
            return;
        // For 2024 this tries 2014 to 2034, 21 years, or 20 without the current one. Counting
        // upwards leaves the list in order, so this branch returns without sorting.
        for (int a = exercicio - 10; a <= exercicio + 10; ++a) {
            const QString ano = QString::number(a);
            if (!qualifica(ano))
                continue;
            // With base "/dados" and year 2024 the path is "/dados/ARQ2024/ZOLV2024.FDB".
            const QString caminho = getBarra(getBarra(pastaBase) + QStringLiteral("ARQ") + ano) + QStringLiteral("ZOLV")
                                    + ano + QStringLiteral(".FDB");
            if (TestaConexaoBanco(servidor.isEmpty() ? caminho : servidor + QStringLiteral(":") + caminho))
                ADirList << ano;
        }
        return;
    }

    for (const QString &ano : lista)
        if (qualifica(ano))
            ADirList << ano;
    // Sorts as text, which matches numeric order for years of equal length.
    ADirList.sort();
}

// Follows the separator style already in the text: "/dados" gets a slash, "C:\dados" a backslash.
// Text with neither, even empty, gets a backslash.
QString TdmExer::getBarra(const QString &s)
{
    const QString t = s.trimmed();
    if (t.endsWith(QLatin1Char('\\')) || t.endsWith(QLatin1Char('/')))
        return t;
    return t.contains(QLatin1Char('/')) ? t + QLatin1Char('/') : t + QLatin1Char('\\');
}
