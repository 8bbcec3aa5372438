/*
 * Finds which entities and entity groups the logged-in user may see by matching PERMISSAO rows
 * against TABEMPRESA. The entity, group and consolidated queries first ask Isento, which lifts the
 * restriction; otherwise they bind the scrambled user code from CodigoCriptografado.
 * podeIncluirGrupo does without that test and reads one right directly. Nothing is cached, so the
 * rights are read from the database again at each call.
 */
#include "session/PermissaoEntidades.h"

#include "data/Contexto.h"
#include "session/EvCriptografa.h"
#include "platform/db/Query.h"

namespace {

// PERMISSAO.OPCAO is text and also holds action names: it is compared with the entity
// number as text, so such rows never raise a conversion error.
const QString kPermitidas
    = QStringLiteral(" FROM TABEMPRESA A INNER JOIN PERMISSAO B ON TRIM(B.OPCAO) = CAST(A.EMPRESA AS VARCHAR(11))"
                     " WHERE B.CODIGO = :CODIGO AND B.MODULO = 'CONTAS_ENT' ");

QStringList coluna(platform::db::Query &q)
{
    // Takes the first column only; no rows give an empty list.
    QStringList r;
    q.exec();
    while (q.next())
        r << q.value(0).toString().trimmed();
    return r;
}

} // namespace

bool TPermissaoEntidades::Isento(const TContexto &ctx)
{
    const TSessao &s = ctx.sessao();
    return s.vModoDesenvolvedor || s.vZOLV_Login == QLatin1String("MASTER");
}

QString TPermissaoEntidades::CodigoCriptografado(const TContexto &ctx)
{
    // The result is compared with PERMISSAO.CODIGO by equality, so the key and the scrambling must
    // be those the rows were written with.
    return TEvCriptografa(ctx.ajuste(data::Ajuste::ChaveCriptografia)).TextToCriptoBin(ctx.sessao().vZOLV_CodUsuario);
}

QStringList TPermissaoEntidades::entidadesPermitidas(const TContexto &ctx, platform::db::Connection &conexao)
{
    if (Isento(ctx)) {
        // Negative entity numbers are left out of the exempt user's list.
        platform::db::Query q(conexao, QStringLiteral("SELECT A.EMPRESA FROM TABEMPRESA A WHERE A.EMPRESA >= 0 "));
        return coluna(q);
    }
    platform::db::Query q(conexao, QStringLiteral("SELECT A.EMPRESA") + kPermitidas);
    q.setParam(QStringLiteral("CODIGO"), CodigoCriptografado(ctx));
    return coluna(q);
}

// With entities 1 and 2 permitted, a group of 1 and 2 stays, while a group of 2 and 3 drops out
// because the inner NOT IN finds 3 outside the permitted ones. DISTINCT keeps a group with two
// permitted entities from appearing twice.
QStringList TPermissaoEntidades::grupoEntPermitidas(const TContexto &ctx, platform::db::Connection &conexao)
{
    if (Isento(ctx)) {
        platform::db::Query q(conexao, QStringLiteral("SELECT Z.GRUPO FROM TABEMPGRUPO Z "));
        return coluna(q);
    }
    // The entities outside the permitted ones, as a sub-select instead of a list of
    // numbers pasted into the text.
    platform::db::Query q(conexao,
                          QStringLiteral("SELECT DISTINCT Z.GRUPO FROM TABEMPGRUPO Z"
                                         " INNER JOIN TABEMPREL Y ON Y.GRUPO = Z.GRUPO"
                                         " INNER JOIN TABEMPRESA A ON A.EMPRESA = Y.EMPRESA"
                                         " INNER JOIN PERMISSAO B ON TRIM(B.OPCAO) = CAST(A.EMPRESA AS VARCHAR(11))"
                                         " WHERE B.CODIGO = :CODIGO AND B.MODULO = 'CONTAS_ENT'"
                                         " AND Z.GRUPO NOT IN (SELECT T.GRUPO FROM TABEMPREL T WHERE T.EMPRESA IN"
                                         "   (SELECT E.EMPRESA FROM TABEMPRESA E WHERE E.EMPRESA NOT IN"
                                         "     (SELECT A2.EMPRESA FROM TABEMPRESA A2 INNER JOIN PERMISSAO B2"
                                         "        ON TRIM(B2.OPCAO) = CAST(A2.EMPRESA AS VARCHAR(11))"
                                         "      WHERE B2.CODIGO = :CODIGO AND B2.MODULO = 'CONTAS_ENT')))"));
    // CODIGO stands twice in the text and is set once, by name.
    q.setParam(QStringLiteral("CODIGO"), CodigoCriptografado(ctx));
    return coluna(q);
}

bool TPermissaoEntidades::permissaoConsolidado(const TContexto &ctx, platform::db::Connection &conexao)
{
    if (Isento(ctx))
        return true;
    platform::db::Query total(conexao, QStringLiteral("SELECT COUNT(EMPRESA) TOT_ENTIDADES FROM TABEMPRESA"));
    total.exec();
    const qint64 todas = total.next() ? total.asInt64(0) : 0;
    total.close();
    platform::db::Query q(conexao, QStringLiteral("SELECT COUNT(A.EMPRESA) TOT_ENTIDADES_PERMITIDAS") + kPermitidas);
    q.setParam(QStringLiteral("CODIGO"), CodigoCriptografado(ctx));
    q.exec();
    const qint64 permitidas = q.next() ? q.asInt64(0) : 0;
    q.close();
    // 5 permitted of 5 is true, 4 of 5 is false; the zero test keeps an empty TABEMPRESA from
    // counting as full access.
    return todas != 0 && todas == permitidas;
}

std::optional<bool> TPermissaoEntidades::podeIncluirGrupo(const TContexto &ctx, platform::db::Connection &conexao)
{
    platform::db::Query q(conexao, QStringLiteral("SELECT INC, ALT, EXC FROM PERMISSAO WHERE CODIGO = :CODIGO"
                                                  " AND UPPER(OPCAO)='ADMDIRETAGRUPO' AND MODULO='CONTAS'"));
    q.setParam(QStringLiteral("CODIGO"), CodigoCriptografado(ctx));
    q.exec();
    // Stays without a value when no row is found, so the caller can tell a missing row from a
    // refusal. Only S in INC gives true.
    std::optional<bool> inclui;
    if (q.next())
        inclui = q.asString(0).trimmed() == QLatin1String("S");
    q.close();
    return inclui;
}
