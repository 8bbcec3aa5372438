/*
 * Answers what the current user may see and do, mostly by passing the question on to m_utils.
 * PermissaoUnidadeOrc does its own work: it compares the number of budget units with the user's
 * permission rows and, when the user has only some, builds an SQL condition for the caller's
 * query.
 */
#include "session/PermissaoUser.h"

#include "data/Contexto.h"
#include "data/Mensagem.h"
#include "session/PermissaoUsuarioUtils.h"
#include "platform/db/Query.h"
#include "platform/db/SqlText.h"

#include <QStringList>

// True means that Filtro holds a condition to apply; false leaves it empty, so a text from an
// earlier call cannot remain.
bool TPermissaoUser::PermissaoUnidadeOrc(const QString &Alias, QString &Filtro, bool Alerta)
{
    Filtro.clear();
    if (m_utils.Isento())
        return false;
    const int id = TPermissaoUsuarioUtils::IdUsuario(m_utils.contexto().sessao().getZOLV_Pk_Senha());
    auto &conexao = m_utils.conexao();

    // CADCLI only supplies a row to carry the two counts; without one the method answers false.
    platform::db::Query q(
        conexao,
        QStringLiteral(" SELECT     (SELECT COUNT(*) FROM TABUNIDADE) AS TOT,"
                       "    (SELECT COUNT(*) FROM PERMISSAO WHERE FK_SENHA = :ID AND MODULO = 'CONTAS_UNI') AS TOT_PER "
                       " FROM CADCLI "));
    q.setParam(QStringLiteral("ID"), id);
    q.exec();
    if (!q.next())
        return false;
    const qint64 tot = q.asInt64(0);
    const qint64 totPer = q.asInt64(1);
    q.close();
    // Of 10 units, 3 permission rows lead to a filter, 0 or 10 rows do not. The test for zero also
    // keeps the IN list below from being built empty.
    if (totPer <= 0 || tot == totPer)
        return false;

    // The unit codes are quoted here, one by one, so a code holding a quote cannot
    // change the caller's query.
    platform::db::Query und(
        conexao,
        QStringLiteral(
            "SELECT P.OPCAO FROM PERMISSAO P WHERE P.FK_SENHA = :ID AND P.MODULO = 'CONTAS_UNI' ORDER BY P.PK_PERMISSAO"));
    und.setParam(QStringLiteral("ID"), id);
    und.exec();
    QStringList codigos;
    while (und.next())
        codigos << platform::db::quoteLiteral(und.value(0).toString());
    // Alias F.UNID with the codes 01 and 02 gives F.UNID IN ('01', '02').
    Filtro = Alias + QStringLiteral(" IN (") + codigos.join(QStringLiteral(", ")) + QLatin1Char(')');
    if (Alerta)
        Mensagem(m_utils.contexto().interacao(),
                 QStringLiteral("Usuário não possui permissão a todas às Unidades Orçamentárias!\r"
                                "Relatório será visualizado apenas com as fichas das unidades permetidas."),
                 mtInformation, platform::ui::kOk);
    return true;
}

QString TPermissaoUser::Entidades(const QString &Alias, const QString &Entidade, const QString &AndWhere)
{
    return m_utils.FiltraEntidades(Alias, Entidade, AndWhere);
}

QString TPermissaoUser::Unidades(const QString &Alias, const QString &CodLo, const QString &AndWhere)
{
    return m_utils.FiltraUnidades(Alias, CodLo, AndWhere);
}

bool TPermissaoUser::PodeVisualizar(const QString &ActionName)
{
    // The view right is asked under the code CAD; the three methods below use INC, ALT and EXC.
    return m_utils.Pode(ActionName, QStringLiteral("CAD"));
}

bool TPermissaoUser::PodeIncluir(const QString &ActionName) { return m_utils.Pode(ActionName, QStringLiteral("INC")); }

bool TPermissaoUser::PodeAlterar(const QString &ActionName) { return m_utils.Pode(ActionName, QStringLiteral("ALT")); }

bool TPermissaoUser::PodeExcluir(const QString &ActionName) { return m_utils.Pode(ActionName, QStringLiteral("EXC")); }
