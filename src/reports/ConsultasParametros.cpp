/*
 * Answers small lookups for parameter screens: names by code, whether a record exists, and the
 * types present among the budget records. Apart from the type list, the lookups go through one
 * helper that runs a parameterised statement and reads its first column. Most add the context's
 * entity filter to the SQL text, while the values sought are bound as parameters.
 */
#include "reports/ConsultasParametros.h"

#include "data/Contexto.h"
#include "data/Dm.h"

namespace ConsultasParametros {

namespace {

QString texto(const QVariant &v) { return v.isNull() ? QString() : v.toString().trimmed(); }

// The first column of the statement's first row; none without a row.
std::optional<QString> primeiro(TContexto &ctx, const QString &sql, const QVariantMap &parametros)
{
    auto q = ctx.dm().Conexao.query(sql);
    for (auto it = parametros.cbegin(); it != parametros.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.exec();
    // No row and an empty value stay distinct: a row whose column is null gives an empty string,
    // so the existence tests can rely on has_value alone.
    if (!q.next())
        return std::nullopt;
    return texto(q.value(0));
}

QString daEntidade(TContexto &ctx) { return ctx.filtroEmpresa(QString(), QStringLiteral("AND")); }

} // namespace

std::optional<QString> NomeEmpresa(TContexto &ctx, int empresa)
{
    return primeiro(ctx, QStringLiteral("SELECT NOME FROM TABEMPRESA WHERE EMPRESA = :EMPRESA") + daEntidade(ctx),
                    {{QStringLiteral("EMPRESA"), empresa}});
}

std::optional<QString> NomeGrupo(TContexto &ctx, int grupo, bool soDaEntidade)
{
    // Without soDaEntidade the group is looked up by its number alone, across entities.
    return primeiro(ctx,
                    QStringLiteral("SELECT DESCRICAO FROM TABEMPGRUPO WHERE GRUPO = :GRUPO")
                        + (soDaEntidade ? daEntidade(ctx) : QString()),
                    {{QStringLiteral("GRUPO"), grupo}});
}

bool ExisteVinculoGrupo(TContexto &ctx, const QString &prefixoGrupo)
{
    // The constant 1 is selected because the row's presence is the whole answer; STARTING WITH
    // matches a prefix, so "01" also finds "0105".
    return primeiro(ctx,
                    QStringLiteral("SELECT FIRST 1 1 FROM VINGRUPO WHERE VINGRUPO STARTING WITH :G ") + daEntidade(ctx),
                    {{QStringLiteral("G"), prefixoGrupo}})
        .has_value();
}

bool ExisteVinculoCodigo(TContexto &ctx, const QString &prefixoGrupo, const QString &prefixoCodigo)
{
    return primeiro(ctx,
                    QStringLiteral("SELECT FIRST 1 1 FROM VINCODIGO WHERE VINGRUPO STARTING WITH :G "
                                   "AND VINCODIGO STARTING WITH :C ")
                        + daEntidade(ctx),
                    {{QStringLiteral("G"), prefixoGrupo}, {QStringLiteral("C"), prefixoCodigo}})
        .has_value();
}

bool ExisteFonro(TContexto &ctx, int fonro)
{
    return primeiro(ctx, QStringLiteral("SELECT FIRST 1 FONRO FROM FONRO WHERE FONRO = :FONRO"),
                    {{QStringLiteral("FONRO"), fonro}})
        .has_value();
}

bool ExisteFonteSTN(TContexto &ctx, const QString &fonte)
{
    return primeiro(ctx,
                    QStringLiteral("SELECT FIRST 1 FONTE_STN FROM FONTE_STN WHERE FONTE_STN = :FONTE ")
                        + daEntidade(ctx),
                    {{QStringLiteral("FONTE"), fonte}})
        .has_value();
}

QStringList TiposDeFicha(TContexto &ctx, Fichas fichas)
{
    const bool despesa = fichas == Fichas::Despesa;
    auto q = ctx.dm().Conexao.query(QStringLiteral("SELECT DISTINCT TIPO FROM ")
                                    + (despesa ? QStringLiteral("DESDIS ") : QStringLiteral("RECDIS "))
                                    + ctx.filtroEmpresa(QString(), QStringLiteral("where")));
    q.exec();
    QStringList tipos;
    // A null type is skipped for revenue but kept for expense, where it appears as an empty
    // string.
    while (q.next())
        if (despesa || !q.isNull(0))
            tipos << texto(q.value(0));
    return tipos;
}

} // namespace ConsultasParametros
