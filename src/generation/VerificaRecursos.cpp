/*
 * Makes sure that resources were chosen before they are used. Both checks loop: read the stored
 * parameter, return it if it holds something, otherwise warn and call the opener, whose true
 * result leads to a fresh read. The screen must therefore have stored the choice by the time the
 * opener returns, or the warning comes again.
 */
#include "generation/VerificaRecursos.h"

#include "data/Mensagem.h"
#include "platform/db/SqlText.h"
#include "relations/ParametrosRecursos.h"

namespace generation {

QString filtroVinculo(const QStringList &grupos)
{
    // Without this an empty list would give "IN ()", which is not valid SQL.
    if (grupos.isEmpty())
        return QString();
    QStringList valores;
    for (const QString &g : grupos)
        valores << platform::db::quoteLiteral(g);
    return QStringLiteral(" AND D.VINGRUPO IN (") + valores.join(QStringLiteral(", ")) + QStringLiteral(")");
}

QString VERIFICA_FILTRO_VINCULO(TFDConnection &conexao, platform::ui::Interaction &ui,
                                const AbreParametro &abreVinculos)
{
    for (;;) {
        const QStringList grupos = relations::separaVinculos(relations::leVinculoGravado(conexao));
        if (!grupos.isEmpty())
            return filtroVinculo(grupos);
        Mensagem(ui, QStringLiteral("Não Existem Recursos Vinculados Selecionados, por favor selecione !"), mtWarning);
        // The empty std::function is tested first because calling it would throw
        // std::bad_function_call.
        if (!abreVinculos || !abreVinculos())
            return QString();
    }
}

QStringList VERIFICA_FONCODIGO(TFDConnection &conexao, platform::ui::Interaction &ui, const AbreParametro &abreRecursos)
{
    for (;;) {
        QStringList proprios;
        for (const relations::ItemParametro &f : relations::leRecursosProprios(conexao))
            if (f.marcado)
                proprios << f.codigo;
        if (!proprios.isEmpty())
            return proprios;
        Mensagem(ui, QStringLiteral("Não Existem Recursos Próprios Selecionados, por favor selecione !"), mtWarning);
        if (!abreRecursos || !abreRecursos())
            return {};
    }
}

} // namespace generation
