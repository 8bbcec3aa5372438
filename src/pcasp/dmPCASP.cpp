/*
 * Checks that the databases are recent enough, answers state-dependent questions about the entity
 * and looks up the account filter for a revenue or expense code. Two connections are used:
 * m_conexao for the entity's own data, and m_conexaoPCASP for the reference tables, which is
 * opened for one lookup and closed again on the way out. The state predicates write the court's
 * system name into the shared SistemaTCE as a side effect. PCASP_OBJ must be set before a filter
 * is requested, because it supplies the level count and the chart states.
 */
#include "pcasp/dmPCASP.h"

#include "pcasp/ErroPCASP.h"
#include "pcasp/Exercicio.h"
#include "pcasp/FiltroDB.h"
#include "pcasp/PCASPDataZOLV.h"

#include "platform/Decimal.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/SqlText.h"
#include "platform/ui/Interaction.h"

using platform::db::quoteLiteral;
using namespace UTCE_verifica;

namespace {
// Both minimums are inclusive: script 18617 is refused, 18618 passes.
constexpr int ScriptMinimo = 18618;
// Compared with NROVERSAO and shown to the user as the last part of the version, after "8.21.0.".
constexpr int VersaoEventosMinima = 2623;
const QChar Quebra(13); // messages break lines with a carriage return alone
} // namespace

void TdmPCASP::mostra(platform::ui::MessageKind tipo, const QString &texto)
{
    platform::ui::MessageRequest r;
    r.text = texto;
    r.kind = tipo;
    r.buttons = platform::ui::kOk;
    m_ui.message(r);
}

// The user interface and both connections are held by reference, so they must outlive this object.
TdmPCASP::TdmPCASP(platform::ui::Interaction &ui, platform::db::Connection &conexao,
                   platform::db::Connection &conexaoPCASP, int db, RetornaParametro retornaParametro, Abertura abertura)
    : m_ui(ui)
    , m_conexao(conexao)
    , m_conexaoPCASP(conexaoPCASP)
    , m_db(db)
    , m_retornaParametro(std::move(retornaParametro))
    , m_abertura(std::move(abertura))
{
    // The member is tested, not the argument, which has already been moved from. The default
    // reader captures this, so it must not be used after the object is gone.
    if (!m_retornaParametro)
        m_retornaParametro = [this](const QString &modulo, const QString &parametro) {
            // The default reader opens the connection directly and does not go through m_abertura.
            if (!m_conexao.isOpen())
                m_conexao.open();
            platform::db::Query q(m_conexao, QStringLiteral("SELECT A.VALOR FROM CONFIG_ZOLV A "
                                                            "WHERE A.modulo = :MODULO AND A.parametro = :PARAMETRO"));
            q.setParam(QStringLiteral("MODULO"), modulo);
            q.setParam(QStringLiteral("PARAMETRO"), parametro);
            q.exec();
            // The first row wins and a missing parameter reads as empty. Trimming lets a
            // space-padded "S" still equal "S" in Usa_Fonro.
            const QString valor = q.next() ? q.asString(0).trimmed() : QString();
            q.close();
            return valor;
        };
}

QString TdmPCASP::FiltraDB(const QString &alias, const QString &conector) const
{
    return FiltroEntidade(m_db, alias, conector);
}

// Nothing is cached: each call queries the row again, so a changed exercise or state is seen at
// once. Methods here that test it several times keep one copy.
TClienteTCE TdmPCASP::Cliente() { return LerCliente(m_conexao, m_db, m_abertura); }

// Any one rule is enough for a yes. The state is tested before the year, so SistemaTCE is set even
// when the year then fails: PI in 2019 leaves "SAGRES" there although its rule does not hold.
bool TdmPCASP::Usa_Fonro()
{
    const TClienteTCE c = Cliente();
    // MT needs an active PCASP flag, or the exercise 2013, which is compared as text.
    if (TCE_MT(c, SistemaTCE) && (ClientePCASPAtivo(c) || c.MEXER == QLatin1String("2013")))
        return true;
    // The parameter can switch this on for any state. It returns before the predicates below, so
    // SistemaTCE is not updated by them in that case.
    if (m_retornaParametro(QStringLiteral("CONTAS"), QStringLiteral("HABIL_FONRO")) == QLatin1String("S"))
        return true;
    if (TCE_RO(c, SistemaTCE) || TCE_PA(c, SistemaTCE) || TCE_RS(c, SistemaTCE))
        return true;
    if (TCE_PI(c, SistemaTCE) && exercicioInteiro(c.MEXER) >= 2020)
        return true;
    if (TCE_PE(c, SistemaTCE) && exercicioInteiro(c.MEXER) >= 2021)
        return true;
    if (TCE_SE(c, SistemaTCE) || TCE_CE(c, SistemaTCE))
        return true;
    if (TCE_AL(c, SistemaTCE) && exercicioInteiro(c.MEXER) >= 2022)
        return true;
    return TCE_MG(c, SistemaTCE) && exercicioInteiro(c.MEXER) >= 2023;
}

// True for an MT entity at level "M" when the record has a non-zero appropriation or its credit is
// "OR". With an appropriation of 0, credit "OR" gives true and another credit gives false.
bool TdmPCASP::AtivaNivelDetalha(const QString &varFicha)
{
    const TClienteTCE c = Cliente();
    if (!TCE_MT(c, SistemaTCE))
        return false;
    const TDadosPCASP n = TPCASPDataZOLV::Consulta(&m_conexao,
                                                   QStringLiteral("SELECT TCEMT_NIVELDETALHA as nivel FROM CADCLI ")
                                                       + FiltraDB(QString(), QStringLiteral("WHERE")),
                                                   m_abertura);
    // Coalesce makes a null appropriation count as zero, so such a record depends on its credit
    // alone.
    const TDadosPCASP d = TPCASPDataZOLV::Consulta(
        &m_conexao,
        QStringLiteral("SELECT Coalesce(dotac, 0) dotac, credito FROM desdis where ficha = ") + quoteLiteral(varFicha)
            + QLatin1Char(' ') + FiltraDB(QString(), QStringLiteral("AND")),
        m_abertura);
    const QVariant dotac = d.valor(0, QStringLiteral("DOTAC"));
    // The appropriation is compared as the text "0"; an exact zero of any scale counts.
    const bool dotacZero = dotac.userType() == qMetaTypeId<platform::Decimal>()
                               ? dotac.value<platform::Decimal>().isZero()
                               : dotac.toString() == QLatin1String("0");
    return n.texto(0, QStringLiteral("NIVEL")) == QLatin1String("M")
           && (!dotacZero || d.texto(0, QStringLiteral("CREDITO")) == QLatin1String("OR"));
}

// Checks the script number of the main database first, then, for active PCASP clients, the version
// in the reference database. MSG controls the two outdated-version warnings, while the message for
// a failed read is shown regardless. An exception from the first query or from reading the client
// is outside the try block and reaches the caller.
bool TdmPCASP::PRAXEL_OK_PCASP(bool MSG)
{
    const TDadosPCASP v
        = TPCASPDataZOLV::Consulta(&m_conexao, QStringLiteral("SELECT NROSCRIPT FROM VERSAO"), m_abertura);
    const int script = v.valor(0, QStringLiteral("NROSCRIPT")).toInt();
    if (script < ScriptMinimo) {
        if (MSG)
            mostra(platform::ui::MessageKind::Warning,
                   QStringLiteral("Para utilizar essa versão do contas será necessário ATUALIZAR O PRAXEL no mínimo "
                                  "para o script ")
                       + QString::number(ScriptMinimo) + QStringLiteral(" !") + Quebra
                       + QStringLiteral("O script atual do seu banco de dados é ") + QString::number(script)
                       + QStringLiteral(".") + Quebra + QStringLiteral("O módulo será finalizado."));
        return false;
    }
    // An entity without PCASP needs no reference database, so its connection is not touched.
    if (!ClientePCASPAtivo(Cliente()))
        return true;
    bool ok = true;
    try {
        // Closing first forces a new connection, so the check does not rely on one left open
        // earlier.
        m_conexaoPCASP.close();
        m_conexaoPCASP.open();
        const TDadosPCASP r
            = TPCASPDataZOLV::Consulta(&m_conexaoPCASP, QStringLiteral("select * from versao"), m_abertura);
        const int versao = r.valor(0, QStringLiteral("NROVERSAO")).toInt();
        if (versao < VersaoEventosMinima) {
            ok = false;
            if (MSG)
                mostra(platform::ui::MessageKind::Warning,
                       QStringLiteral("Para utilizar esse módulo! É necessário ATUALIZAR OS \"Eventos Contábeis\" no "
                                      "mínimo para a Versão 8.21.0.")
                           + QString::number(VersaoEventosMinima) + QStringLiteral(" !") + Quebra
                           + QStringLiteral("A versão atual é 8.21.0.") + QString::number(versao) + QStringLiteral(".")
                           + Quebra + QStringLiteral("O módulo será finalizado!"));
        }
    } catch (const std::exception &) {
        // Failing to open or to read is treated like an outdated version: the connection is
        // released, the user is told and the answer is no.
        m_conexaoPCASP.close();
        mostra(platform::ui::MessageKind::Information,
               QStringLiteral("Para utilizar a versão desse módulo! É necessário ATUALIZAR O \"Eventos Contábeis\" "
                              "no mínimo para a Versão 8.21.0. ")
                   + QString::number(VersaoEventosMinima) + QStringLiteral(" !") + Quebra
                   + QStringLiteral("O módulo será finalizado!"));
        return false;
    }
    m_conexaoPCASP.close();
    return ok;
}

// Tipo "R" looks up a revenue code and "D" an expense code; tpfiltro then picks the column. A
// blank code, or an unknown Tipo or tpfiltro, gives an empty string. A missing PCASP_OBJ throws
// ErroPCASP before the try block, so the caller receives it, whereas standard exceptions during
// the lookup become a message and an empty result.
QString TdmPCASP::RETORNA_FILTRO_PCASP(const QString &Tipo, const QString &tpfiltro, const QString &Codigo,
                                       const QString &_FichaReceitaDedutora)
{
    m_conexaoPCASP.close();
    if (!PCASP_OBJ)
        throw ErroPCASP(QStringLiteral("O objeto do PCASP não foi criado."));
    const int niveis = PCASP_OBJ->QuantidadeNiveis();
    // Number of leading digits used as the revenue key, two fewer than the mask of the same level
    // count holds. With 8 levels in the new structure the mask has 10 digits and the key 8, so
    // "1321.00.1.1.01" is looked up as "13210011".
    int tamanho;
    if (PCASP_OBJ->UtilizaNovaEstrutura())
        tamanho = niveis == 11 ? 14 : niveis == 10 ? 12 : niveis == 9 ? 10 : 8;
    else
        tamanho = niveis == 11 ? 16 : niveis == 10 ? 14 : niveis == 9 ? 12 : niveis == 8 ? 10 : 8;
    const TClienteTCE cliente = Cliente();

    QString resultado;
    try {
        m_conexaoPCASP.open();
        QString codigo = Codigo;
        // The reference tables are searched by the code without dots. Codigo itself keeps them for
        // the prefix test further down.
        codigo.remove(QLatin1Char('.'));
        if (Tipo == QLatin1String("R") && !Codigo.trimmed().isEmpty()) {
            const TDadosPCASP r = TPCASPDataZOLV::Consulta(
                &m_conexaoPCASP,
                QStringLiteral("select * from tabreceita where codre = ") + quoteLiteral(codigo.left(tamanho))
                    + QStringLiteral(" and uf = ") + quoteLiteral(PCASP_OBJ->GetUF_RECEITA())
                    + QStringLiteral(" and ano = ") + quoteLiteral(cliente.MEXER) + QLatin1Char(' '),
                m_abertura);
            // Account numbers from the reference rows enter the filter as literals.
            auto comoFiltro = [&](const char *filtro, const char *conta) {
                // A ready-made filter takes precedence over the plain account number.
                const QString f = r.texto(0, QLatin1String(filtro));
                if (!f.trimmed().isEmpty())
                    return f;
                const QString c = r.texto(0, QLatin1String(conta));
                // No wildcard is added, so the LIKE matches the exact account unless the stored
                // number already contains one. With both columns blank the result is empty.
                return c.trimmed().isEmpty() ? QString() : QStringLiteral("/*CONTA*/ LIKE ") + quoteLiteral(c);
            };
            if (tpfiltro == QLatin1String("V")) {
                // From 2023 this code prefix, paired with a deduction record starting with "9910",
                // uses a fixed filter and ignores the row just read. The test needs the dotted
                // form: "132104" would not match.
                if (exercicioInteiro(cliente.MEXER) >= 2023 && Codigo.startsWith(QLatin1String("1321.04"))
                    && _FichaReceitaDedutora.startsWith(QLatin1String("9910")))
                    resultado = QStringLiteral(" /*CONTA*/ LIKE '46511%' ");
                else
                    resultado = comoFiltro("FILTRO_VARIACAO", "CONTA_VARIACAO");
            } else if (tpfiltro == QLatin1String("C"))
                resultado = comoFiltro("FILTRO_COMPETEN", "CONTA_COMPETEN");
        } else if (Tipo == QLatin1String("D") && !Codigo.trimmed().isEmpty()) {
            // Outside these states the chart keeps the nature at eight digits and "00".
            const bool completo = TCE_RO(cliente, SistemaTCE) || TCE_PR(cliente, SistemaTCE)
                                  || TCE_TO(cliente, SistemaTCE) || TCE_MT(cliente, SistemaTCE)
                                  || TCE_AL(cliente, SistemaTCE) || TCE_RS(cliente, SistemaTCE);
            // A code such as "3.3.90.30.01.05" becomes "3390300105"; outside the listed states it
            // is searched as "3390300100". PR keeps the full code from 2012 on, because its
            // predicate is false before that.
            const QString k = completo ? codigo : codigo.left(8) + QStringLiteral("00");
            const TDadosPCASP r = TPCASPDataZOLV::Consulta(
                &m_conexaoPCASP,
                QStringLiteral("select * from TABCATEC where CATEC = ") + quoteLiteral(k) + QStringLiteral(" and uf = ")
                    + quoteLiteral(PCASP_OBJ->GetUF_DESPESA()) + QStringLiteral(" and ano = ")
                    + quoteLiteral(cliente.MEXER) + QLatin1Char(' '),
                m_abertura);
            if (tpfiltro == QLatin1String("ED"))
                resultado = r.texto(0, QStringLiteral("EMPENHO_DEBITO"));
            else if (tpfiltro == QLatin1String("EC"))
                resultado = r.texto(0, QStringLiteral("EMPENHO_CREDITO"));
            else if (tpfiltro == QLatin1String("DD"))
                resultado = r.texto(0, QStringLiteral("CONTA_VARIACAO"));
            else if (tpfiltro == QLatin1String("CD"))
                resultado = r.texto(0, QStringLiteral("CONTA_COMPETEN"));
        }
    } catch (const std::exception &) {
        // Clearing drops anything already assigned, so a failure cannot return a partial filter.
        // The connection is closed before the message goes up, so it is not held meanwhile.
        resultado.clear();
        m_conexaoPCASP.close();
        mostra(platform::ui::MessageKind::Information, QStringLiteral("Não foi possível retornar o filtro do PCASP."));
        return resultado;
    }
    m_conexaoPCASP.close();
    return resultado;
}

QString TdmPCASP::SQLValidaCatec() const
{
    // A null excluido counts as "N", so those rows stay in. The entity filter joins with AND
    // because a WHERE is already present; the space before it keeps the two parts separate.
    return QStringLiteral("select catec, nome, TIPO_CAT from tabcatec where valido = 'S' and "
                          "coalesce(excluido, 'N') <> 'S' ")
           + FiltraDB(QString(), QStringLiteral("AND"));
}

QString TdmPCASP::SQLCONPLA_TCE() const
{
    // There is no other condition here, so the entity filter has to bring its own WHERE.
    return QStringLiteral("SELECT * FROM CONPLA_TCE ") + FiltraDB(QString(), QStringLiteral("WHERE"));
}

// Runs the same text that SQLValidaCatec returns, so a change to the conditions there applies here
// too.
TDadosPCASP TdmPCASP::ValidaCatec() { return TPCASPDataZOLV::Consulta(&m_conexao, SQLValidaCatec(), m_abertura); }

TDadosPCASP TdmPCASP::CONPLA_TCE() { return TPCASPDataZOLV::Consulta(&m_conexao, SQLCONPLA_TCE(), m_abertura); }
