/*
 * Owns the program's database connections and the datasets that run on them, and answers the
 * lookups reports need: office holders, entity headings, signature settings and parameters. The
 * constructor creates the datasets and hooks first, and only then opens the main connection, whose
 * before-connect handler finds the INI file, the exercise and the database or ends the program.
 * CadCli is built once that connection is open, and the before-open handlers ask it for the entity
 * filter each time a dataset opens. Most single-value lookups go through primeiroValor and share
 * QRAUX, so a new lookup replaces the result of the one before.
 */
#include "data/Dm.h"

#include "data/Abort.h"
#include "data/AppException.h"
#include "data/ArquivoIni.h"
#include "data/Configuracao.h"
#include "data/ErroBanco.h"
#include "data/Exception.h"
#include "data/FimPrograma.h"
#include "data/Funcoes.h"
#include "data/JanelaDm.h"
#include "data/Mensagem.h"
#include "platform/IniFile.h"
#include "platform/SafeFile.h"
#include "platform/db/DbError.h"
#include "platform/ui/Interaction.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>

#include <dlfcn.h>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kTituloErroBase = QStringLiteral("Erro na Base de Dados");
const QString kBasePCASP = QStringLiteral("TCE_PCASP.FDB");

// A null column and an empty one both come out as an empty string, which is why the lookups below
// test only for blank text and never for null.
QString texto(const QVariant &v) { return v.isNull() ? QString() : v.toString(); }

// A fatal connection problem: the message, then the end of the program.
[[noreturn]] void falhaFatal(const TContexto &ctx, const QString &mensagem)
{
    ctx.interacao().message(
        platform::ui::MessageRequest{kTituloErroBase, mensagem, platform::ui::MessageKind::Error, platform::ui::kOk});
    // This call must not return: the function is marked noreturn, and the switch cases that call
    // it have no break after it.
    ctx.finalizaPrograma(1);
}

// Excluded revenue-code prefixes per state, compared on their first n characters.
struct FiltroEstado
{
    QStringList estados;
    // Has to equal the length of every entry in prefixos. A four-character substring compared with
    // '91' would not match a code such as 9110.
    int n;
    QStringList prefixos;
};

// The state is compared exactly, in upper case, and each state stands in one row only. The
// returned reference stays valid because the table and the fallback are static.
const FiltroEstado &filtroDoEstado(const QString &estado)
{
    static const QList<FiltroEstado> tabela = {
        {{u"RS"_s}, 4, {u"9110"_s, u"9210"_s, u"9310"_s, u"9510"_s, u"9610"_s, u"9810"_s, u"9910"_s}},
        {{u"RN"_s, u"RO"_s, u"PE"_s, u"SE"_s}, 4, {u"9110"_s, u"9210"_s, u"9310"_s, u"9510"_s, u"9610"_s, u"9810"_s}},
        {{u"MG"_s, u"MS"_s}, 2, {u"91"_s, u"92"_s, u"93"_s, u"95"_s, u"96"_s, u"98"_s, u"99"_s}},
        {{u"PR"_s}, 2, {u"91"_s, u"92"_s, u"93"_s, u"95"_s, u"98"_s, u"99"_s}},
        {{u"BA"_s}, 2, {u"91"_s, u"92"_s, u"93"_s, u"96"_s, u"97"_s, u"98"_s, u"99"_s}},
        {{u"CE"_s}, 4, {u"9110"_s, u"9210"_s, u"9310"_s, u"9510"_s, u"9810"_s, u"9910"_s}},
        {{u"GO"_s}, 2, {u"91"_s, u"93"_s, u"95"_s, u"96"_s, u"99"_s}},
        {{u"MT"_s}, 2, {u"91"_s, u"93"_s, u"95"_s, u"99"_s}},
        {{u"PA"_s, u"SP"_s}, 2, {u"91"_s, u"92"_s, u"93"_s, u"95"_s}},
    };
    // Used for every state without a row above, and for an empty one: only the prefix 9510 is
    // filtered.
    static const FiltroEstado outros = {{}, 4, {u"9510"_s}};
    for (const FiltroEstado &f : tabela)
        if (f.estados.contains(estado))
            return f;
    return outros;
}

// Builds one SQL condition per prefix and joins them into text that ends with a blank. It starts
// with no joiner, so the query that takes it in must supply the AND or WHERE before it. For a
// state outside the table, with column RECDIS.CODRE and operator <>, the result is
// (SUBSTRING(RECDIS.CODRE FROM 1 FOR 4) <> '9510') and a blank.
QString montaFiltroContas(const QString &estado, const QString &coluna, const QString &operador, const QString &juncao,
                          const QString &ultimaJuncao)
{
    const FiltroEstado &f = filtroDoEstado(estado);
    QStringList condicoes;
    for (const QString &prefixo : f.prefixos)
        condicoes << QStringLiteral("(SUBSTRING(%1 FROM 1 FOR %2) %3 '%4')")
                         .arg(coluna, QString::number(f.n), operador, prefixo);
    if (condicoes.size() == 1)
        return condicoes.first() + QLatin1Char(' ');
    QString s;
    for (int i = 0; i < condicoes.size(); ++i) {
        // The joiner goes before every condition but the first, and the last one may have its own.
        // GO has five prefixes, so indexes 1 to 3 take juncao and index 4 takes ultimaJuncao.
        if (i > 0)
            s += i == condicoes.size() - 1 ? ultimaJuncao : juncao;
        s += condicoes.at(i);
    }
    // The outer parentheses keep an OR chain together when the query adds further AND conditions
    // around it.
    return QLatin1Char('(') + s + QStringLiteral(") ");
}

// Dates reach the database day first: 31/12/2024 -> 31.12.2024, which the server reads
// as the date of the parameter.
QString dataSql(const QString &data)
{
    // Only the separators change. The text is not checked as a date, and one already written with
    // dots passes through as it is.
    QString d = data.trimmed();
    d.replace(QLatin1Char('/'), QLatin1Char('.'));
    return d;
}

// Turns the caller's field name into a column of the table being read. Any Campo other than these
// three gives an empty string, which the callers take as nothing to look up, so the SQL is built
// from the fixed column names and never from Campo itself.
QString colunaPorCampo(const QString &Campo, const QString &nome, const QString &cargo, const QString &cpf)
{
    if (Campo == QLatin1String("NOME"))
        return nome;
    if (Campo == QLatin1String("CARGO"))
        return cargo;
    if (Campo == QLatin1String("CPF"))
        return cpf;
    return {};
}

// Where an office's holder is found when no period names one: the entity register when
// it has the name, else the entity row (or, for the administrators, the registers of
// type 1).
struct CargoCadastro
{
    const char *cargo;
    // The three Empresa members are selected from TABEMPRESA and the three Cadcli members from
    // CADCLI. They are spliced into the SELECT as they stand, so an entry may be a whole SQL
    // expression and not just a column name.
    const char *nomeEmpresa;
    const char *cargoEmpresa;
    const char *cpfEmpresa;
    const char *nomeCadcli; // null: the administrators' rule
    const char *cargoCadcli;
    // Null where CADCLI offers no such column; colunaOuNula then selects a NULL in its place.
    const char *cpfCadcli;
};

// The accountant's title is composed in SQL: with no CARGO_CONTADOR, CRC 123 and state SP it reads
// CONTADOR - CRC: 123/SP. Joining with a null gives null in SQL, so a missing CRC or state empties
// the whole title.
const CargoCadastro kCargos[] = {
    {"TESOUREIRO", "NOME_TESOU", "CARGO_TESOU", "CPF_TESOU", "TESN", "TES", nullptr},
    {"AUTORIDADE", "NOME_AUTORID", "CARGO_AUTORID", "CPF_AUTORID", "PREN", "PRE", "CPFPRE"},
    {"CONTADOR", "NOME_CONT", "COALESCE(CARGO_CONTADOR, 'CONTADOR') || ' - CRC: ' || CRC_CONT || '/' || UF_CRC_CONT",
     "CPF_CONT", "CONN", "CON", "CPFCON"},
    {"FINANCAS", "NOME_FINAN", "CARGO_FINAN", "CPF_FINAN", "DFIN", "DFI", nullptr},
    {"ADMIN1", "NOME_ADMIN1", "CARGO_ADMIN1", "CPF_ADMIN1", nullptr, nullptr, nullptr},
    {"ADMIN2", "NOME_ADMIN2", "CARGO_ADMIN2", "CPF_ADMIN2", nullptr, nullptr, nullptr},
    {"ADMIN3", "NOME_ADMIN3", "CARGO_ADMIN3", "CPF_ADMIN3", nullptr, nullptr, nullptr},
};

// The typed NULL keeps the CPF column present in the result, so Retorna_Cargo can read it by name
// from any of its sources and simply get an empty text.
QString colunaOuNula(const char *coluna)
{
    return coluna ? QString::fromLatin1(coluna) : QStringLiteral("CAST(NULL AS VARCHAR(14))");
}

} // namespace

Tdm::Tdm(TContexto &ctx, QObject *parent)
    : QObject(parent)
    , m_ctx(ctx)
    , m_documentos(Conexao)
{
    setObjectName(QStringLiteral("dm"));
    // The engine and the other modules reach the main data module while it is created.
    if (!m_ctx.m_dm)
        m_ctx.m_dm = this;
    // All four connections receive the address of the same flags, so a change made in the context
    // reaches each of them, and the context has to outlive them.
    for (TFDConnection *c : {&Conexao, &ConexaoSeg, &ConexaoAnt, &ConexaoPCASP})
        c->setInterceptFlags(&m_ctx.interceptFlags);
    qrCliente = new TClientDataSet(&Conexao, this, &m_ctx);
    qrCliente->setObjectName(QStringLiteral("qrCliente"));
    cdscliente = new TClientDataSet(&Conexao, this, &m_ctx);
    cdscliente->setObjectName(QStringLiteral("cdscliente"));
    // The query this dataset opens with joins TABEMPRESA, so the table that takes the updates is
    // named explicitly.
    cdscliente->setUpdateTableName(QStringLiteral("CADCLI"));
    QRAUX = new TFDQuery(&Conexao, this);
    QRAUX->setObjectName(QStringLiteral("QRAUX"));
    cdsaux = new TFDQuery(&Conexao, this);
    cdsaux->setObjectName(QStringLiteral("cdsaux"));
    qrAtualiza = new TFDQuery(&Conexao, this);
    qrAtualiza->setObjectName(QStringLiteral("qrAtualiza"));
    QrAux1 = new TClientDataSet(&Conexao, this, &m_ctx);
    QrAux1->setObjectName(QStringLiteral("QrAux1"));
    CdsAuxiliar4 = new TClientDataSet(&Conexao, this, &m_ctx);
    CdsAuxiliar4->setObjectName(QStringLiteral("CdsAuxiliar4"));
    CdsConfig_ZOLV = new TClientDataSet(&Conexao, this, &m_ctx);
    CdsConfig_ZOLV->setObjectName(QStringLiteral("CdsConfig_ZOLV"));
    CdsConfig_ZOLV->setCommandText(QStringLiteral("SELECT * FROM CONFIG_ZOLV"));
    qrLogo = new TFDQuery(&Conexao, this);
    qrLogo->setObjectName(QStringLiteral("qrLogo"));
    qrLogo->setCommandText(QStringLiteral("select * from logo"));
    // Runs on the PCASP connection, unlike the other queries created here, so using it brings in
    // ConexaoPCASPBeforeConnect and its own database file.
    CdsPCasp = new TFDQuery(&ConexaoPCASP, this);
    CdsPCasp->setObjectName(QStringLiteral("CdsPCasp"));

    // Memory tables of the reports.
    CdsAssinatura = new TClientDataSet(nullptr, this);
    CdsAssinatura->setObjectName(QStringLiteral("CdsAssinatura"));
    // VerificaAssinatura compares this text with a number written without leading zeros, so the
    // code must be stored in that form.
    CdsAssinatura->addField(QStringLiteral("COD_EMPRESA"), platform::FieldType::String, 6);
    // Each position gets its own group of four fields, such as FAZ_ESQUERDA, NOME_ESQUERDA,
    // CARGO_ESQUERDA and CPF_ESQUERDA.
    for (const char *posicao : {"ESQUERDA", "CENTRO", "DIREITA"}) {
        const QString p = QString::fromLatin1(posicao);
        CdsAssinatura->addField(QStringLiteral("FAZ_") + p, platform::FieldType::Boolean);
        CdsAssinatura->addField(QStringLiteral("NOME_") + p, platform::FieldType::String, 200);
        CdsAssinatura->addField(QStringLiteral("CARGO_") + p, platform::FieldType::String, 200);
        CdsAssinatura->addField(QStringLiteral("CPF_") + p, platform::FieldType::String, 20);
    }
    // A second loop puts the three TIPO_ fields after the twelve above. Merging the loops would
    // change the field order of the table.
    for (const char *posicao : {"ESQUERDA", "CENTRO", "DIREITA"})
        CdsAssinatura->addField(QStringLiteral("TIPO_") + QString::fromLatin1(posicao), platform::FieldType::Integer);
    cdsCABECALHO = new TClientDataSet(nullptr, this);
    cdsCABECALHO->setObjectName(QStringLiteral("cdsCABECALHO"));
    cdsCABECALHO->addField(QStringLiteral("NOME_ENTIDADE"), platform::FieldType::String, 120);
    cdsCABECALHO->addField(QStringLiteral("ENDERECO_ENTIDADE"), platform::FieldType::String, 120);
    cdsCABECALHO->addField(QStringLiteral("CNPJ_ENTIDADE"), platform::FieldType::String, 30);
    cdsCABECALHO->addField(QStringLiteral("TITULO_RELATORIO"), platform::FieldType::String, 120);

    criaCadastrosFonte();

    // The entity row of the session's entity, whatever the entity number is by then.
    qrCliente->setCommandText(QStringLiteral("SELECT * FROM CADCLI"));
    cdscliente->setCommandText(QStringLiteral("SELECT * FROM CADCLI"));
    // The text is rebuilt at each opening because CadCli does not exist yet when the handler is
    // set. Until it does, sqlCliente falls back to a SELECT without a filter.
    qrCliente->setBeforeOpen([this](platform::DataSet &ds) { ds.setCommandText(sqlCliente()); });
    cdscliente->setBeforeOpen([this](platform::DataSet &ds) {
        // The left join keeps the CADCLI row even when no TABEMPRESA row has its entity code;
        // ENTIDADENOME, ENDERECO and BAIRRO are then null.
        ds.setCommandText(QStringLiteral("SELECT CADCLI.*, T.NOME AS ENTIDADENOME, T.ENDERECO, T.BAIRRO FROM CADCLI "
                                         "LEFT JOIN TABEMPRESA T ON T.EMPRESA = CADCLI.EMPRESA")
                          + (CadCli ? CadCli->FiltraDB(QStringLiteral("CADCLI"), QStringLiteral("WHERE")) : QString()));
    });

    // The handlers must be in place before DataModuleCreate opens the main connection, since they
    // are what supplies the connection parameters. The other databases are reached only when
    // something connects to them.
    Conexao.setBeforeConnect([this](TFDConnection &c) { ConexaoBeforeConnect(c); });
    ConexaoSeg.setBeforeConnect([this](TFDConnection &c) { ConexaoSegBeforeConnect(c); });
    ConexaoPCASP.setBeforeConnect([this](TFDConnection &c) { ConexaoPCASPBeforeConnect(c); });
    ConexaoAnt.addAfterConnect([this](TFDConnection &c) { ConexaoAntAfterConnect(c); });
    ConexaoAnt.setBeforeDisconnect([this](TFDConnection &c) { ConexaoAntBeforeDisconnect(c); });

    m_documentos.setErrorReporter([this](const QString &mensagem) { TrataErroBanco(m_ctx, mensagem); });

    try {
        // C++ does not run the destructor of an object whose constructor throws, so the handler
        // below has to do the releasing itself before it passes the exception on.
        DataModuleCreate();
    } catch (...) {
        // The program is ending: leave nothing that points at a module that never was.
        liberaDatasets();
        // Has to come before m_dm is cleared: retiraServicos does nothing unless this module is
        // still the registered one, and its callbacks would stay behind in the context.
        retiraServicos();
        if (m_ctx.m_dm == this)
            m_ctx.m_dm = nullptr;
        throw;
    }
}

Tdm::~Tdm()
{
    DataModuleDestroy();
    liberaDatasets();
    retiraServicos();
    if (m_ctx.m_dm == this)
        m_ctx.m_dm = nullptr;
}

// The context's entity filter and the connection its exception handling reconnects
// point at this module: once it is gone they must not be reached through it.
void Tdm::retiraServicos()
{
    // A further Tdm created while another is registered never installed these services, so it must
    // not remove those of the first.
    if (m_ctx.m_dm != this)
        return;
    m_ctx.provedorFiltroEmpresa = {};
    m_ctx.conexaoPrincipal = {};
}

// Creates the source and link registers from one table of definitions. Each keeps its SELECT and
// its ORDER BY apart, because the entity filter has to go between them at opening time.
void Tdm::criaCadastrosFonte()
{
    struct Cadastro
    {
        // A reference to the member pointer itself, so the assignment in the loop fills cdsInduso,
        // cdsfongrupo and the others directly.
        TClientDataSet *&ds;
        const char *nome;
        const char *tabela;
        const char *sql;
        const char *ordem;
    };
    const Cadastro cadastros[] = {
        {cdsInduso, "cdsInduso", "FONINDUSO", "SELECT A.* FROM FONINDUSO A", ""},
        {cdsfongrupo, "cdsfongrupo", "FONGRUPO", "SELECT A.* FROM FONGRUPO A", ""},
        {CDSFonteSTN, "CDSFonteSTN", "FONTE_STN", "SELECT A.* FROM FONTE_STN A", ""},
        {cdsfoncodigo, "cdsfoncodigo", "FONCODIGO", "SELECT A.* FROM FONCODIGO A", ""},
        {cdsVinCod, "cdsVinCod", "VINCODIGO", "SELECT A.* FROM VINCODIGO A", " ORDER BY A.VINGRUPO, A.VINCODIGO"},
    };
    for (const Cadastro &c : cadastros) {
        c.ds = new TClientDataSet(&Conexao, this, &m_ctx);
        c.ds->setObjectName(QString::fromLatin1(c.nome));
        c.ds->setUpdateTableName(QString::fromLatin1(c.tabela));
        const QString sql = QString::fromLatin1(c.sql), ordem = QString::fromLatin1(c.ordem);
        c.ds->setCommandText(sql + ordem);
        // sql and ordem are captured by value because the handler runs long after the loop's
        // variables are gone. For cdsVinCod the text becomes SELECT A.* FROM VINCODIGO A, then the
        // filter, then ORDER BY A.VINGRUPO, A.VINCODIGO.
        c.ds->setBeforeOpen([this, sql, ordem](platform::DataSet &ds) {
            ds.setCommandText(
                sql + (CadCli ? CadCli->FiltraDB(QStringLiteral("A"), QStringLiteral("WHERE")) : QString()) + ordem);
        });
    }
    CdsTipoVinc = new TClientDataSet(&Conexao, this, &m_ctx);
    CdsTipoVinc->setObjectName(QStringLiteral("CdsTipoVinc"));
    CdsTipoVinc->setCommandText(QStringLiteral("SELECT VINTIPO, DESCRICAO FROM VINCODTIPO"));
    // Set only here because cdsVinCod is created by the loop, and its handler uses CdsTipoVinc,
    // which must exist by then.
    cdsVinCod->setAfterOpen([this](platform::DataSet &) { cdsVinCodAfterOpen(); });
}

void Tdm::cdsVinCodAfterOpen()
{
    // Closing first forces a new read, so the type descriptions are refreshed each time cdsVinCod
    // is opened.
    CdsTipoVinc->close();
    CdsTipoVinc->open();
}

// The datasets are deleted by hand although they have this module as parent. QObject deletes its
// children in its own destructor, which runs after the members of Tdm, the connections among them,
// have already been destroyed.
void Tdm::liberaDatasets()
{
    delete cdsInduso;
    delete cdsfongrupo;
    delete CDSFonteSTN;
    delete cdsfoncodigo;
    delete cdsVinCod;
    delete CdsTipoVinc;
    // Cleared because QObject code or a handler that still looks at these members must find null
    // and not a deleted dataset.
    cdsInduso = cdsfongrupo = CDSFonteSTN = cdsfoncodigo = cdsVinCod = CdsTipoVinc = nullptr;
    // The datasets go before the connections they run on.
    delete qrCliente;
    delete cdscliente;
    delete QRAUX;
    delete cdsaux;
    delete qrAtualiza;
    delete QrAux1;
    delete CdsAuxiliar4;
    delete CdsConfig_ZOLV;
    delete qrLogo;
    delete CdsPCasp;
    delete CdsAssinatura;
    delete cdsCABECALHO;
    qrCliente = cdscliente = QrAux1 = CdsAuxiliar4 = CdsConfig_ZOLV = CdsAssinatura = cdsCABECALHO = nullptr;
    QRAUX = cdsaux = qrAtualiza = qrLogo = CdsPCasp = nullptr;
}

// Registers the context services, opens the main connection and then loads what depends on it. The
// services come first so that they are already there if the opening fails and the exception
// handling needs them.
void Tdm::DataModuleCreate()
{
    if (m_ctx.m_dm == this) {
        // CadCli is looked up on each call and not captured, so the same callback gives an empty
        // filter before CadCli exists and the real one afterwards.
        m_ctx.provedorFiltroEmpresa = [this](const QString &alias, const QString &conector) {
            return CadCli ? CadCli->FiltraDB(alias, conector) : QString();
        };
        m_ctx.conexaoPrincipal = {
            [this] {
                // Read at the time of the call, so the list shows the parameters that
                // ConexaoBeforeConnect put in place and not those present at registration.
                const auto &p = Conexao.params();
                return QStringList{QStringLiteral("DriverID=FB"), QStringLiteral("Database=") + p.database,
                                   QStringLiteral("User_Name=") + p.user, QStringLiteral("Password=") + p.password,
                                   QStringLiteral("CharacterSet=WIN1252")};
            },
            [this] {
                Conexao.close();
                Conexao.open();
            },
        };
    }

    try {
        Conexao.open();
        // Releasing the old object first means two of them never live on the connection at once;
        // the assignment alone would build the new one before destroying the old.
        CadCli.reset();
        CadCli = std::make_unique<TCadCli>(Conexao, -1);
        // Every attachment of the exercise databases serves the session's entity (and the
        // client datasets on them take its number).
        CadCli->watchConnection(ConexaoSeg);
        // Opened after CadCli exists so that its before-open handler can apply the entity filter.
        // criaPCASP, est and ANO below need CadCli as well.
        qrCliente->open();
        PCASP_OBJ = criaPCASP(-1);
        est = CadCli->Estado();
        ANO = CadCli->Exercicio();
    } catch (const EFimPrograma &) {
        // This handler must stay ahead of the general one, which would otherwise report the end of
        // the program as an ordinary error and let start-up go on.
        throw;
    } catch (...) {
        // Shown like any escaping error; start-up goes on without the rest of this step.
        AtivaTratamentoExcecao();
        m_ctx.tratadorExcecao().AppException(this, std::current_exception(), m_ctx);
    }
}

// CadCli goes last because it was built on Conexao and watches ConexaoSeg; both are closed while
// it is still there.
void Tdm::DataModuleDestroy()
{
    Conexao.close();
    ConexaoSeg.close();
    CadCli.reset();
}

// Gives a null pointer when the context has no factory or CadCli was not created, so users of
// PCASP_OBJ must allow for null.
std::shared_ptr<IPCASP> Tdm::criaPCASP(int db)
{
    const TContexto::FabricaPCASP &fabrica = m_ctx.fabricaPCASP;
    if (!fabrica || !CadCli)
        return {};
    return fabrica(*this, CadCli->Estado(), CadCli->Exercicio(), db);
}

// Reads the file anew on every call. ConexaoSeg therefore follows the exercise that the INI holds
// when it connects, not the value kept in ANO.
QString Tdm::anoIni() const
{
    const QString ini = data::localizaArquivo(RetornaDiretorioIni(m_ctx), QStringLiteral("ZOLV.INI"));
    return data::lerChaveIni(ini, QStringLiteral("ZOLV"), QStringLiteral("ano")).trimmed();
}

// Checks run from the outside in: folder, file, content, encoding, exercise and at last the
// attach. Each failure leaves through falhaFatal, so every step can rely on the ones before it,
// and moving one forward would give the user a less exact message.
void Tdm::ConexaoBeforeConnect(TFDConnection &sender)
{
    // Without a readable ZOLV.INI there is no exercise to look for: say so, not "not found".
    // Its folder comes from the program folder's ZOLV.INI, which may be the one that cannot be read.
    const QString fim = QStringLiteral(" O Sistema será finalizado.");
    // A read of the INI files that fails (not a plain file, locked by another program for
    // longer than a read waits) ends the start-up with what the read said.
    const auto lendoIni = [&](const auto &leitura) {
        // The lambda is generic because it wraps reads that return a QString and one that returns
        // ConnectionParams. The catch branch needs no return value since falhaFatal does not come
        // back.
        try {
            return leitura();
        } catch (const platform::IniError &e) {
            falhaFatal(m_ctx, e.message() + fim);
        }
    };
    const QString pastaIni = lendoIni([&] { return RetornaDiretorioIni(m_ctx); });
    const QString ini = data::localizaArquivo(pastaIni, QStringLiteral("ZOLV.INI"));
    if (ini.isEmpty()) {
        // A folder or a FIFO of that name is there, only no file to read: said so, not "not found".
        if (const QString outro = data::localizaOutroTipo(pastaIni, QStringLiteral("ZOLV.INI")); !outro.isEmpty())
            falhaFatal(m_ctx, QStringLiteral("O arquivo de configuração ZOLV.INI existe na pasta %1, mas não é um "
                                             "arquivo comum (%2) !!! O Sistema será finalizado.")
                                  .arg(QDir::toNativeSeparators(pastaIni), data::descreveTipo(outro)));
        // Reached only when no other kind of entry has that name, because the call above never
        // returns.
        falhaFatal(m_ctx, QStringLiteral("O arquivo de configuração ZOLV.INI não foi encontrado na pasta %1 !!! "
                                         "O Sistema será finalizado.")
                              .arg(QDir::toNativeSeparators(pastaIni)));
    }
    // These bytes serve only the readability and encoding checks. The exercise is read afterwards
    // by anoIni, which opens the file itself.
    QByteArray bytesIni;
    try {
        // Opened without waiting and only as a regular file: a FIFO of that name never holds the start-up.
        bytesIni = platform::readBounded(
            ini, platform::IniFile::kMaximumBytes,
            {QStringLiteral("o arquivo de configuração"), QStringLiteral("um arquivo de configuração"), QString()});
    } catch (const platform::FileTooLarge &e) {
        // Its size and the limit: the sentence the profile file's own reading gives.
        falhaFatal(m_ctx, e.message() + fim);
    } catch (const platform::FileError &e) {
        falhaFatal(m_ctx, QStringLiteral("O arquivo de configuração %1 não pôde ser lido: %2 !!!%3")
                              .arg(QDir::toNativeSeparators(ini), e.cause(), fim));
    }
    // A file saved in another encoding (UTF-16 from an editor) reads as no key at all: said as
    // such, not as a missing exercise.
    if (const QString codificacao = data::codificacaoEstranha(bytesIni); !codificacao.isEmpty())
        falhaFatal(m_ctx, QStringLiteral("O arquivo de configuração %1 não é texto na codificação em que o sistema o "
                                         "grava (Windows-1252): %2 !!! Salve-o de novo nessa codificação (\"ANSI\" no "
                                         "Bloco de Notas). O Sistema será finalizado.")
                              .arg(QDir::toNativeSeparators(ini), codificacao));
    // The exercise names the database file: without it there is nothing to look for.
    const QString ano = lendoIni([&] { return anoIni(); });
    if (ano.isEmpty())
        falhaFatal(m_ctx, QStringLiteral("O arquivo de configuração %1 não informa o exercício: a chave Ano da seção "
                                         "[ZOLV] está ausente ou vazia !!! O Sistema será finalizado.")
                              .arg(QDir::toNativeSeparators(ini)));
    // Only the validity of the number matters here: the file name below uses the text of the key.
    // "2024" passes, while "20a4" is refused.
    bool anoInteiro = false;
    ano.toInt(&anoInteiro);
    if (!anoInteiro) {
        // A control character would show nothing: "20\x0124" read as "2024".
        bool escapou = false;
        const QString visivel = data::valorVisivel(ano, &escapou);
        falhaFatal(m_ctx, QStringLiteral("O arquivo de configuração %1 informa um exercício inválido na chave Ano da "
                                         "seção [ZOLV] (\"%2\"%3) !!! O Sistema será finalizado.")
                              .arg(QDir::toNativeSeparators(ini), visivel,
                                   escapou ? QStringLiteral(", com caracteres de controle, mostrados como \\xNN")
                                           : QString()));
    }
    // With Ano=2024 in the INI the file is ZOLV2024.FDB; there is one database per exercise.
    const QString nome = QStringLiteral("ZOLV") + ano + QStringLiteral(".FDB");
    // The check is the connection's own attach: the database is opened once.
    platform::db::ConnectionParams p = lendoIni([&] {
        return data::parametrosConexao(RetornaCaminho(m_ctx, QStringLiteral("B")) + nome, m_ctx.pastaPrograma());
    });
    // setParams replaces the whole set, so the lock timeout configured on the connection is
    // carried over first or it would be lost. The other two before-connect handlers do the same.
    p.lockTimeoutSeconds = sender.params().lockTimeoutSeconds;
    sender.setParams(p);
    QString causa;
    // The attach happens inside this call, which also sorts a failure into a kind and puts the
    // detail in causa. The cases have no break because falhaFatal does not return.
    switch (ConectaDiagnosticando(sender.connection(), &causa)) {
    case FalhaConexao::Nenhuma: break;
    case FalhaConexao::Ausente:
        falhaFatal(m_ctx, QStringLiteral("Base de Dados do Sistema não encontrada !!! O Sistema será finalizado."));
    case FalhaConexao::EmUso:
        falhaFatal(m_ctx, QStringLiteral("A Base de Dados do Sistema (%1) está aberta por outro programa neste "
                                         "computador !!!\r\rNo modo local só um programa por vez pode abrir a base: "
                                         "feche o outro (outra instância deste módulo ou do sistema) e abra o módulo "
                                         "novamente. O Sistema será finalizado.")
                              .arg(RetornaCaminho(m_ctx, QStringLiteral("B")) + nome));
    case FalhaConexao::Invalida:
        falhaFatal(m_ctx, QStringLiteral("A Base de Dados do Sistema (%1) está danificada ou não é uma base de dados "
                                         "válida (arquivo incompleto ou corrompido) !!!\r\r%2\r\nRestaure-a a partir "
                                         "de uma cópia de segurança. O Sistema será finalizado.")
                              .arg(RetornaCaminho(m_ctx, QStringLiteral("B")) + nome, causa));
    case FalhaConexao::Servidor:
        falhaFatal(m_ctx, QStringLiteral(
                              "O servidor da Base de Dados do Sistema não responde (%1) !!!\r\r%2\r\n"
                              "Verifique se o servidor está ligado e acessível pela rede. O Sistema será finalizado.")
                              .arg(RetornaCaminho(m_ctx, QStringLiteral("B")) + nome, causa));
    // There is no default here, so a value added to FalhaConexao needs a case of its own; without
    // one it would leave the switch just as Nenhuma does.
    case FalhaConexao::Outra:
        falhaFatal(m_ctx, QStringLiteral("A Base de Dados do Sistema (%1) não pôde ser aberta !!!\r\r%2\r\n"
                                         "O Sistema será finalizado.")
                              .arg(RetornaCaminho(m_ctx, QStringLiteral("B")) + nome, causa));
    }
}

// Gives the connection the entity context as soon as it is up. Before CadCli exists there is no
// context to give, and the connection is left as it is.
void Tdm::ConexaoAntAfterConnect(TFDConnection &sender)
{
    if (CadCli)
        CadCli->setContextoDB(sender);
}

void Tdm::ConexaoAntBeforeDisconnect(TFDConnection &sender)
{
    // Disconnecting ConexaoAnt takes the main connection down too, so code that goes on to use
    // Conexao afterwards has to open it again.
    Conexao.close();
    sender.close();
}

// Connects to the database of the exercise after the one in the INI: with Ano=2024 it looks for
// ZOLV2025.FDB. That file may well not exist yet, so a failure here cancels the operation and does
// not end the program.
void Tdm::ConexaoSegBeforeConnect(TFDConnection &sender)
{
    const QString seguinte = QString::number(data::lerInteiro(anoIni()) + 1);
    const QString nome = QStringLiteral("ZOLV") + seguinte + QStringLiteral(".FDB");
    platform::db::ConnectionParams p
        = data::parametrosConexao(RetornaCaminho(m_ctx, QStringLiteral("BS")) + nome, m_ctx.pastaPrograma());
    p.lockTimeoutSeconds = sender.params().lockTimeoutSeconds;
    sender.setParams(p);
    if (ConectaDiagnosticando(sender.connection()) != FalhaConexao::Nenhuma) {
        const QString crlf = QStringLiteral("\r\n");
        Mensagem(m_ctx.interacao(),
                 QStringLiteral("Não foi encontrado a Base de dados do Exercicio Seguinte (") + seguinte
                     + QLatin1Char(')') + crlf + crlf
                     + QStringLiteral("Para gerar os Arquivos do MERAX Anual será necessário o acesso ao Exercicio "
                                      "Seguinte ")
                     + crlf + QStringLiteral("Afim de encontrar os valores do Orçamento!") + crlf + crlf
                     + QStringLiteral("Operação Cancelada!"),
                 mtWarning, platform::ui::kOk);
        // Stops the connection attempt after the warning has been shown. The exception reaches
        // whoever asked for the connection, so nothing goes on to read from a database that is not
        // open.
        throw EAbort();
    }
}

void Tdm::ConexaoPCASPBeforeConnect(TFDConnection &sender)
{
    // The client library must load before any database of the suite can be reached.
    void *biblioteca = dlopen(m_ctx.bibliotecaCliente().toLocal8Bit().constData(), RTLD_LAZY);
    if (!biblioteca)
        falhaFatal(m_ctx, QStringLiteral(
                              "Um arquivo DLL necessário para o correto funcionamento do sistema não foi encontrado "
                              "(dbxfb.dlll) !!! \r\rSOLUÇÃO:\rFaça atualização do sistema utilizando o atualizador "
                              "automático e marque a opção \"Biblioteca para Conexão Nova\" .\r\rO Sistema será "
                              "finalizado."));
    // The handle was only a test that the library loads, so it is released at once.
    dlclose(biblioteca);

    platform::db::ConnectionParams p
        = data::parametrosConexao(RetornaCaminho(m_ctx, QStringLiteral("TB")) + kBasePCASP, m_ctx.pastaPrograma());
    p.lockTimeoutSeconds = sender.params().lockTimeoutSeconds;
    sender.setParams(p);
    QString causa;
    switch (ConectaDiagnosticando(sender.connection(), &causa)) {
    case FalhaConexao::Nenhuma: break;
    case FalhaConexao::EmUso:
        falhaFatal(m_ctx,
                   QStringLiteral("A Base de Dados do PCASP (%1) está aberta por outro programa neste computador "
                                  "!!!\r\rNo modo local só um programa por vez pode abrir a base: feche o outro "
                                  "e abra o módulo novamente. O Sistema será finalizado.")
                       .arg(RetornaCaminho(m_ctx, QStringLiteral("TB")) + kBasePCASP));
    case FalhaConexao::Invalida:
        falhaFatal(m_ctx, QStringLiteral("A Base de Dados do PCASP (%1) está danificada ou não é uma base de dados "
                                         "válida (arquivo incompleto ou corrompido) !!!\r\r%2\r\nRestaure-a a partir "
                                         "de uma cópia de segurança. O Sistema será finalizado.")
                              .arg(RetornaCaminho(m_ctx, QStringLiteral("TB")) + kBasePCASP, causa));
    // Takes Ausente, Servidor and Outra together under one message; only a base in use and a
    // damaged one are told apart above.
    default:
        falhaFatal(m_ctx, QStringLiteral("Base de Dados do PCASP (") + kBasePCASP
                              + QStringLiteral(") não encontrada na pasta PRAXEL!!! O Sistema será finalizado."));
    }
}

// Recognises the underlying connection by its address and opens it through its TFDConnection, so
// that the before-connect handler can set the path and parameters. Calling open on it directly
// would skip that handler.
void Tdm::abreConexao(platform::db::Connection &c)
{
    if (&c == &Conexao.connection())
        Conexao.ensureConnected();
    else if (&c == &ConexaoPCASP.connection())
        ConexaoPCASP.ensureConnected();
    else if (&c == &ConexaoSeg.connection())
        ConexaoSeg.ensureConnected();
    else
        c.open();
}

// colunas goes into the SELECT unchanged and may be a list, such as pcasp, mexer, est. It has to
// be fixed text from the code, never a value typed by a user.
QString Tdm::sqlCliente(const QString &colunas) const
{
    return CadCli ? CadCli->sqlCadCli(colunas) : QStringLiteral("SELECT ") + colunas + QStringLiteral(" FROM CADCLI");
}

// Document store ------------------------------------------------------------------------

bool Tdm::LOAD_XML_DB(TClientDataSet &cds, const QString &ARQUIVO)
{
    // A document of the entity: its new rows take the entity's number.
    if (!cds.fdConnection())
        cds.setEntityContext(CadCli.get());
    // The entity context must be set before this call, because loading is what creates the rows
    // that take the number.
    return m_documentos.LOAD_XML_DB(cds, ARQUIVO);
}

void Tdm::SAVE_XML_DB(TClientDataSet &cds, const QString &ARQUIVO) { m_documentos.SAVE_XML_DB(cds, ARQUIVO); }

bool Tdm::XML_DB_EXISTE(const QString &ARQUIVO) { return m_documentos.XML_DB_EXISTE(ARQUIVO); }

// Query services ------------------------------------------------------------------------

QString Tdm::RETORNA_FILTROCONTAS_RE(const QString &ESTADO)
{
    // These are exclusions, so the conditions are joined with AND: a code is kept only if it
    // differs from every prefix. For MT that drops the codes starting with 91, 93, 95 and 99.
    const QString e = QStringLiteral(" AND  ");
    return montaFiltroContas(ESTADO, QStringLiteral("RECDIS.CODRE"), QStringLiteral("<>"), e, e);
}

QString Tdm::RETORNA_FILTROCONTAS_REF(const QString &ESTADO)
{
    // The opposite of RETORNA_FILTROCONTAS_RE: it selects the codes that begin with one of the
    // prefixes, so a single match is enough and the joiner is OR.
    const QString ou = QStringLiteral(" OR  ");
    // The GO text has always had one blank before its last condition.
    return montaFiltroContas(ESTADO, QStringLiteral("D.CODRE_REF"), QStringLiteral("="), ou,
                             ESTADO == QLatin1String("GO") ? QStringLiteral(" OR ") : ou);
}

// An absent parameter and one with a null or blank VALOR both return an empty string, so callers
// cannot tell them apart. If several rows match, the first one counts. The dataset keeps this
// SELECT afterwards and no longer has the one given in the constructor.
QString Tdm::RETORNA_PARAMETRO(const QString &MODULO, const QString &PARAMETRO)
{
    CdsConfig_ZOLV->close();
    CdsConfig_ZOLV->setCommandText(
        QStringLiteral("SELECT A.* FROM CONFIG_ZOLV A WHERE A.modulo = :MODULO AND A.parametro = :PARAMETRO"));
    CdsConfig_ZOLV->setParam(QStringLiteral("MODULO"), MODULO);
    CdsConfig_ZOLV->setParam(QStringLiteral("PARAMETRO"), PARAMETRO);
    CdsConfig_ZOLV->open();
    QString valor;
    if (!CdsConfig_ZOLV->isEmpty()) {
        CdsConfig_ZOLV->first();
        valor = texto(CdsConfig_ZOLV->value(QStringLiteral("VALOR"))).trimmed();
    }
    CdsConfig_ZOLV->close();
    return valor;
}

// Runs the query on the shared QRAUX and returns one column of its first row, or an empty string
// when there is none. QRAUX is left open on that row, and Retorna_Autorizador relies on this to
// read a second column without another query.
QString Tdm::primeiroValor(const QString &sql, const QString &coluna, const QVariantMap &params)
{
    QRAUX->close();
    QRAUX->setCommandText(sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        QRAUX->setParam(it.key(), it.value());
    QRAUX->open();
    if (QRAUX->isEmpty())
        return {};
    QRAUX->first();
    return texto(QRAUX->value(coluna));
}

// Finds the holder whose period in ORDENPER covers the date, first for the given unit and then
// among the rows that have no unit. A unit row whose value is blank counts as not found. tipo is
// SQL text that starts with AND, and params holds the values for any markers in it.
QString Tdm::cargoPorPeriodo(const QString &coluna, const QString &tipo, int entidade, const QString &Data,
                             const QString &CODLO, QVariantMap params)
{
    // Without a column or a date there is nothing to search, and the empty result sends the caller
    // on to its next source.
    if (coluna.isEmpty() || Data.trimmed().isEmpty())
        return {};
    // Both ends of the period count: 31/12/2024 is still covered by a row whose PERFINAL is that
    // day.
    const QString base = QStringLiteral("SELECT ") + coluna
                         + QStringLiteral(" AS VALOR FROM ORDENPER WHERE PERINICI <= :DATA AND PERFINAL >= :DATA");
    const QString empresa = QStringLiteral(" AND EMPRESA = :EMPRESA");
    params.insert(QStringLiteral("DATA"), dataSql(Data));
    params.insert(QStringLiteral("EMPRESA"), QString::number(entidade));
    if (!CODLO.trimmed().isEmpty()) {
        // A separate copy, because the fallback query below has no :CODLO marker and must not be
        // given that parameter.
        QVariantMap comUnidade = params;
        comUnidade.insert(QStringLiteral("CODLO"), CODLO);
        const QString v = primeiroValor(base + QStringLiteral(" AND CODLO = :CODLO") + empresa + tipo,
                                        QStringLiteral("VALOR"), comUnidade);
        if (!v.trimmed().isEmpty())
            return v;
    }
    return primeiroValor(base + QStringLiteral(" AND ((CODLO = '') OR (CODLO IS NULL))") + empresa + tipo,
                         QStringLiteral("VALOR"), params);
}

// Looks for the holder of an office in ORDENPER by date, and if that gives nothing, in the
// registers described by kCargos. Entity 0 stands for the session's entity, taken from qrCliente.
// An unknown Cargo or Campo gives an empty string.
QString Tdm::Retorna_Cargo(const QString &Cargo, const QString &Campo, int Entidade, const QString &Data,
                           const QString &CODLO)
{
    int entidade = Entidade;
    if (entidade == 0) {
        if (!qrCliente->isActive())
            qrCliente->open();
        qrCliente->first();
        entidade = qrCliente->value(QStringLiteral("EMPRESA")).toInt();
    }

    // ADMIN1 to ADMIN3 are not listed because they have no period rows; they go straight to the
    // registers below.
    const QString periodo = QStringLiteral("AUTORIDADE;CONTADOR;TESOUREIRO;FINANCAS");
    if (entidade > 0 && !Cargo.isEmpty() && periodo.contains(Cargo)) {
        QString tipo;
        if (Cargo == QLatin1String("AUTORIDADE"))
            tipo = QStringLiteral(" AND TIPO = 'M' ");
        else if (Cargo == QLatin1String("CONTADOR"))
            tipo = QStringLiteral(" AND TIPO = 'C' ");
        else if (Cargo == QLatin1String("TESOUREIRO"))
            tipo = QStringLiteral(" AND TIPO = 'T' ");
        else if (Cargo == QLatin1String("FINANCAS"))
            tipo = QStringLiteral(" AND TIPO = 'F' ");
        const QString v = cargoPorPeriodo(colunaPorCampo(Campo, QStringLiteral("AUTORIZADOR_NOME"),
                                                         QStringLiteral("AUTORIZADOR_CARGO"), QStringLiteral("CPF")),
                                          tipo, entidade, Data, CODLO);
        if (!v.trimmed().isEmpty())
            return v;
    }

    const CargoCadastro *cargo = nullptr;
    for (const CargoCadastro &c : kCargos)
        if (Cargo == QLatin1String(c.cargo))
            cargo = &c;
    if (!cargo)
        return {};
    const QVariantMap empresa{{QStringLiteral("EMPRESA"), entidade}};
    // The name decides the source even when Campo asks for the title or the CPF. Otherwise a blank
    // CPF in TABEMPRESA could be filled from CADCLI, and the report would mix the data of two
    // people.
    const bool temNome = !primeiroValor(QStringLiteral("SELECT ") + QString::fromLatin1(cargo->nomeEmpresa)
                                            + QStringLiteral(" AS NOME FROM TABEMPRESA WHERE EMPRESA = :EMPRESA"),
                                        QStringLiteral("NOME"), empresa)
                              .trimmed()
                              .isEmpty();
    // The aliases are the same for every source, so the column to read does not depend on which
    // branch built the SQL.
    const QString colunas = QStringLiteral("SELECT %1 AS NOME, %2 AS CARGO, %3 AS CPF ");
    QString sql;
    QVariantMap params;
    if (temNome) {
        sql = colunas.arg(QString::fromLatin1(cargo->nomeEmpresa), QString::fromLatin1(cargo->cargoEmpresa),
                          QString::fromLatin1(cargo->cpfEmpresa))
              + QStringLiteral("FROM TABEMPRESA WHERE EMPRESA = :EMPRESA");
        params = empresa;
    } else if (cargo->nomeCadcli) {
        // No parameter is bound in this branch: the entity is selected by the text that FiltraDB
        // adds.
        sql = colunas.arg(QString::fromLatin1(cargo->nomeCadcli), QString::fromLatin1(cargo->cargoCadcli),
                          colunaOuNula(cargo->cpfCadcli))
              + QStringLiteral("FROM CADCLI")
              + (CadCli ? CadCli->FiltraDB(QString(), QStringLiteral("WHERE")) : QString());
    } else {
        // The administrators' rule: with no name under the entity itself, the first TABEMPRESA row
        // of type 1 is used, whatever its entity. The query has no :EMPRESA marker, so params
        // stays empty.
        sql = colunas.arg(QString::fromLatin1(cargo->nomeEmpresa), QString::fromLatin1(cargo->cargoEmpresa),
                          QString::fromLatin1(cargo->cpfEmpresa))
              + QStringLiteral("FROM TABEMPRESA WHERE TIPO = '1'");
    }
    const QString coluna
        = colunaPorCampo(Campo, QStringLiteral("NOME"), QStringLiteral("CARGO"), QStringLiteral("CPF"));
    if (coluna.isEmpty())
        return {};
    return primeiroValor(sql, coluna, params);
}

// Tries the sources from the most specific to the most general, and the first value that is not
// blank wins: value range, period, unit, entity row and finally the CADCLI row. Changing the order
// changes who signs.
QString Tdm::Retorna_Autorizador(const QString &Campo, const QString &Data, const QString &CODLO, int Entidade,
                                 const platform::Decimal &Valor, const QString &Tipo_Operacao)
{
    int entidade = Entidade;
    if (entidade == 0) {
        if (!qrCliente->isActive())
            qrCliente->open();
        qrCliente->first();
        entidade = qrCliente->value(QStringLiteral("EMPRESA")).toInt();
    }
    const QString estado = primeiroValor(sqlCliente(QStringLiteral("EST")), QStringLiteral("EST")).toUpper();
    const QString coluna
        = colunaPorCampo(Campo, QStringLiteral("NOME"), QStringLiteral("CARGO"), QStringLiteral("CPF"));

    // Zero or a negative value skips the ranges. Both limits are inclusive, so 1000 matches a row
    // from 500 to 1000, and where two ranges share a limit the first row returned decides.
    if (Valor > platform::Decimal() && !coluna.isEmpty()) {
        const QString v = primeiroValor(QStringLiteral("SELECT NOME, CARGO, CPF FROM TABAUTORIZVALOR"
                                                       " WHERE VALORINI <= :VALOR AND VALORFIM >= :VALOR"),
                                        coluna, {{QStringLiteral("VALOR"), QVariant::fromValue(Valor)}});
        if (!v.trimmed().isEmpty())
            return v;
    }

    if (entidade > 0) {
        // Rows with no type are accepted as authorisers along with those of type D. The
        // parentheses keep the OR from undoing the date and entity conditions it is appended to.
        QString tipo = QStringLiteral(" AND (TIPO = 'D' OR TIPO IS NULL OR TIPO = '')");
        QVariantMap operacao;
        // Only in MG does the kind of operation take part. The marker and its value are added
        // together, since a parameter the SQL does not name must not be bound.
        if (estado == QLatin1String("MG")) {
            tipo += QStringLiteral(" AND TIPO_OPERACAO = :TIPO_OPERACAO");
            operacao.insert(QStringLiteral("TIPO_OPERACAO"), Tipo_Operacao);
        }
        const QString v = cargoPorPeriodo(colunaPorCampo(Campo, QStringLiteral("AUTORIZADOR_NOME"),
                                                         QStringLiteral("AUTORIZADOR_CARGO"), QStringLiteral("CPF")),
                                          tipo, entidade, Data, CODLO, operacao);
        if (!v.trimmed().isEmpty())
            return v;
    }

    if (!CODLO.trimmed().isEmpty() && !coluna.isEmpty()) {
        // The query below goes to the underlying connection and not through a dataset, so the
        // connection has to be opened here first.
        Conexao.ensureConnected();
        const QDateTime agora
            = Conexao.connection()
                  .selectValue(QStringLiteral("SELECT CAST ('NOW' AS TIMESTAMP) as DATA FROM RDB$DATABASE"), {},
                               Conexao.activeTransaction())
                  .toDateTime();
        // Today at midnight, as a date alone.
        const QVariantMap unidade{{QStringLiteral("CODLO"), CODLO}};
        QVariantMap vigente = unidade;
        // The date comes from the database server, so a wrong clock on the workstation does not
        // change which authoriser is in force.
        vigente.insert(QStringLiteral("HOJE"), agora.date());
        const QString base = QStringLiteral("SELECT NOME, CARGO, CPF FROM TABAUTORIZADOR WHERE CODLO = :CODLO");
        QString v;
        // Looks first for a row of the unit that has not expired. If it finds no name, any row of
        // the unit will do, including one with a null DTFIM, which never satisfies the comparison.
        // If it does find one, QRAUX still stands on that row and the wanted column is read from
        // it; no other lookup may come in between.
        if (primeiroValor(base + QStringLiteral(" AND DTFIM >= :HOJE"), QStringLiteral("NOME"), vigente).isEmpty())
            v = primeiroValor(base, coluna, unidade);
        else
            v = texto(QRAUX->value(coluna));
        if (!v.trimmed().isEmpty())
            return v;
    }

    QString resultado;
    if (entidade > 0) {
        const QString c = colunaPorCampo(Campo, QStringLiteral("NOME_ORDENA"), QStringLiteral("CARGO_ORDENA"),
                                         QStringLiteral("CPF_ORDENA"));
        if (!c.isEmpty())
            resultado
                = primeiroValor(QStringLiteral("SELECT ") + c + QStringLiteral(" FROM TABEMPRESA WHERE EMPRESA = :E"),
                                c, {{QStringLiteral("E"), entidade}});
    }
    // Last source. CADCLI is asked only for a name and a title here, so a CPF not found by now
    // comes back empty.
    if (resultado.trimmed().isEmpty()) {
        if (Campo == QLatin1String("NOME"))
            resultado = primeiroValor(sqlCliente(QStringLiteral("AUTORIZN")), QStringLiteral("AUTORIZN"));
        else if (Campo == QLatin1String("CARGO"))
            resultado = primeiroValor(sqlCliente(QStringLiteral("AUTORIZC")), QStringLiteral("AUTORIZC"));
        else
            resultado.clear();
    }
    return resultado;
}

// Fills cds with a single row holding the office holders of an entity. An empresa that reads as 0
// makes both lookups use the session's entity.
void Tdm::Cargos_Entidades(const QString &empresa, const QString &Data, const QString &CODLO,
                           const platform::Decimal &Valor, TClientDataSet &cds)
{
    const int entidade = data::lerInteiro(empresa);
    // The old content is dropped and the table is built again from its field definitions, so the
    // caller must have defined the fields before this call.
    cds.close();
    cds.createDataSet();
    cds.append();
    struct Busca
    {
        const char *campo;
        const char *cargo; // null: the expense authoriser
        const char *valor;
    };
    // Each row gives the field of cds to fill, the office to look up and the Campo to ask for. A
    // new report field needs only a new row here.
    static const Busca buscas[] = {
        {"NOME_AUTORIDADE", "AUTORIDADE", "NOME"}, {"CARGO_AUTORIDADE", "AUTORIDADE", "CARGO"},
        {"NOME_CONTADOR", "CONTADOR", "NOME"},     {"CARGO_CONTADOR", "CONTADOR", "CARGO"},
        {"NOME_TESOUREIRO", "TESOUREIRO", "NOME"}, {"CARGO_TESOUREIRO", "TESOUREIRO", "CARGO"},
        {"CARGO_ADMIN1", "ADMIN1", "CARGO"},       {"NOME_ADMIN1", "ADMIN1", "NOME"},
        {"CPF_ADMIN1", "ADMIN1", "CPF"},           {"CARGO_ADMIN2", "ADMIN2", "CARGO"},
        {"NOME_ADMIN2", "ADMIN2", "NOME"},         {"CPF_ADMIN2", "ADMIN2", "CPF"},
        {"CARGO_ADMIN3", "ADMIN3", "CARGO"},       {"NOME_ADMIN3", "ADMIN3", "NOME"},
        {"CPF_ADMIN3", "ADMIN3", "CPF"},           {"NOME_FINANCA", "FINANCAS", "NOME"},
        {"CARGO_FINANCA", "FINANCAS", "CARGO"},    {"NOME_AUTORIZADOR", nullptr, "NOME"},
        {"CARGO_AUTORIZADOR", nullptr, "CARGO"},
    };
    for (const Busca &b : buscas) {
        const QString campo = QString::fromLatin1(b.campo);
        // A field the caller did not define is skipped before the lookup, which also saves its
        // queries; each lookup can run several.
        if (!cds.hasField(campo))
            continue;
        const QString valor
            = b.cargo ? Retorna_Cargo(QString::fromLatin1(b.cargo), QString::fromLatin1(b.valor), entidade, Data, CODLO)
                      : Retorna_Autorizador(QString::fromLatin1(b.valor), Data, CODLO, entidade, Valor, QString());
        cds.setValue(campo, valor);
    }
    // The row is posted even if every lookup came back empty, so the caller still finds one row.
    cds.post();
}

// Returns the name, address or CNPJ for a heading, from the entity's own TABEMPRESA row or else
// from the session's CADCLI row. It reuses QRAUX, so a result left there by primeiroValor is lost.
QString Tdm::Retorna_Entidade(const QString &Campo, int Entidade)
{
    if (!qrCliente->isActive())
        qrCliente->open();
    qrCliente->first();
    QRAUX->close();
    // The entity codes repeat under each entity number of the database: the heading is the
    // session's own entity's.
    QRAUX->setCommandText(QStringLiteral("SELECT * FROM TABEMPRESA WHERE EMPRESA = :EMPRESA")
                          + (CadCli ? CadCli->FiltraDB(QString(), QStringLiteral("AND")) : QString()));
    QRAUX->setParam(QStringLiteral("EMPRESA"), Entidade);
    QRAUX->open();
    QString nome, endereco, cnpj;
    // The entity's own data is used only when its row has MNOME equal to T. With any other value,
    // or with no row, the heading falls back to CADCLI.
    if (!QRAUX->isEmpty() && texto(QRAUX->value(QStringLiteral("MNOME"))) == QLatin1String("T")) {
        QRAUX->first();
        nome = texto(QRAUX->value(QStringLiteral("NOME")));
        endereco = texto(QRAUX->value(QStringLiteral("ENDERECO")));
        cnpj = texto(QRAUX->value(QStringLiteral("CGC")));
    } else if (!qrCliente->isEmpty()) {
        nome = texto(qrCliente->value(QStringLiteral("CLNT1")));
        endereco = texto(qrCliente->value(QStringLiteral("ENDERE")));
        cnpj = texto(qrCliente->value(QStringLiteral("CGC")));
    }
    if (Campo == QLatin1String("NOME"))
        return nome;
    if (Campo == QLatin1String("ENDERECO"))
        return endereco;
    if (Campo == QLatin1String("CNPJ"))
        return cnpj;
    return {};
}

// Loads the signature settings into CdsAssinatura and narrows them to one entity. It gives false
// when no code was passed or the table could not be opened.
bool Tdm::VerificaAssinatura(const QString &CodEMP)
{
    const QString documento = RetornaCaminho(m_ctx, QStringLiteral("D")) + QStringLiteral("ASSINATURA_RELATORIO.XML");
    // On first use there is no document yet, so an empty one is saved from the field definitions
    // and the load below has something to read.
    if (!XML_DB_EXISTE(documento) && !CdsAssinatura->isActive()) {
        CdsAssinatura->createDataSet();
        SAVE_XML_DB(*CdsAssinatura, documento);
    }
    LOAD_XML_DB(*CdsAssinatura, documento);
    if (CodEMP.trimmed().isEmpty() || !CdsAssinatura->isActive())
        return false;

    // Going through a number drops leading zeros: "0012" is compared as "12".
    const QString entidade = QString::number(data::lerInteiro(StrZero(CodEMP.trimmed(), 4)));
    // The filter stays in force after the return, and the caller sees only this entity's rows. The
    // code is captured by value because the local variable is gone by the time rows are tested
    // later.
    CdsAssinatura->setFilter(
        [entidade](const platform::Record &r) { return texto(r.value(QStringLiteral("COD_EMPRESA"))) == entidade; });
    if (!CdsAssinatura->isEmpty())
        return true;
    // With the filter in force an empty set has no current record to ask about.
    return true;
}

// Returns the script number recorded in VERSAO, or 0 when the table has no row.
int Tdm::NroScript()
{
    platform::db::Query consulta = Conexao.query(QStringLiteral("SELECT NROSCRIPT FROM VERSAO"));
    consulta.exec();
    const int nro = consulta.next() ? consulta.asInt(0) : 0;
    consulta.close();
    return nro;
}

// Only an exact S counts as yes; null, a lower-case s or a missing row give false.
bool Tdm::ClienteUsaPCASP()
{
    cdsaux->close();
    cdsaux->setCommandText(sqlCliente(QStringLiteral("pcasp, mexer, est")));
    cdsaux->open();
    if (cdsaux->isEmpty())
        return false;
    cdsaux->first();
    return texto(cdsaux->value(QStringLiteral("PCASP"))) == QLatin1String("S");
}

bool Tdm::Habilita_Empenho_Reserva()
{
    CdsAuxiliar4->close();
    CdsAuxiliar4->setCommandText(sqlCliente(QStringLiteral("MEXER")));
    CdsAuxiliar4->open();
    bool antes2020 = false;
    if (!CdsAuxiliar4->isEmpty()) {
        CdsAuxiliar4->first();
        // The limit year itself is out: 2019 enables the reservation and 2020 does not. With no
        // CADCLI row the answer stays false.
        antes2020 = data::lerInteiro(texto(CdsAuxiliar4->value(QStringLiteral("MEXER")))) < 2020;
    }
    CdsAuxiliar4->close();
    return antes2020;
}

void Tdm::FECHA_FORM(QObject *T)
{
    if (!T)
        return;
    // The main window is asked first, and when it reports having closed the form nothing more may
    // be done with T. Without a main window, or if it declines, the form is asked to close itself.
    if (IJanelaPrincipalDm *principal = m_ctx.janelaPrincipal; principal && principal->fechaFilhaAtiva(T))
        return;
    // A T that does not implement IFormularioDm is left alone without an error.
    if (auto *form = dynamic_cast<IFormularioDm *>(T))
        form->fechaPeloDm();
}

void Tdm::CaptionForm(QObject *NameForm)
{
    // dynamic_cast of a null pointer gives null, so a null NameForm needs no test of its own.
    if (auto *form = dynamic_cast<IFormularioDm *>(NameForm))
        form->defineTituloPeloDm(VersaoExe());
}
