/*
 * Decides which fichas are listed and for what period, and copies field relations from an exchange
 * dataset into them. The period and the filter depend on nothing but their arguments.
 * aplicaRelacoesCampos drives the writing: it finds the ficha of an exchange row, opens it for
 * editing and has gravaCampoCatalogo fill the field's columns before the post.
 */
#include "relations/RegrasRelacaoCampos.h"

#include "platform/dataset/DataSet.h"
#include "platform/dataset/KeyIndex.h"

#include <QHash>

namespace relations {

std::optional<std::pair<QDate, QDate>> periodoFichasRelacaoCampos(int exercicio)
{
    if (exercicio >= 2025)
        return std::nullopt;
    return std::pair{QDate(exercicio, 1, 1), QDate(exercicio, 12, 31)};
}

std::function<bool(const platform::Record &)> filtroFichasSemCampo(int exercicio, const QList<int> &fichas)
{
    // The set is copied into the lambda, and the lambda into the filter returned, so the filter
    // stays usable after the caller's list is gone.
    const QSet<int> nomeadas(fichas.cbegin(), fichas.cend());
    const auto nomeada = [nomeadas](const platform::Record &r) {
        return nomeadas.isEmpty() || nomeadas.contains(r.value(QStringLiteral("FICHA")).toInt());
    };
    if (exercicio > 2020)
        return [nomeada](const platform::Record &r) { return r.isNull(QStringLiteral("MERAX_ID")) && nomeada(r); };
    return [nomeada](const platform::Record &r) {
        const QString s = r.text(QStringLiteral("SUBFUNCAO"));
        return (s == QLatin1String("366") || s == QLatin1String("367") || s == QLatin1String("368")) && nomeada(r);
    };
}

void gravaCampoCatalogo(platform::DataSet &fichas, const std::optional<CampoCatalogo> &campo)
{
    if (!campo)
        return;
    fichas.setValue(QStringLiteral("DESCRICAOMERAX"), campo->descricao);
    fichas.setValue(QStringLiteral("SUBFUNCAOMERAX"), campo->subfuncao);
    // An empty group name leaves NOMEGRUPO as it stands instead of blanking it.
    if (!campo->nomeGrupo.isEmpty())
        fichas.setValue(QStringLiteral("NOMEGRUPO"), campo->nomeGrupo);
}

int aplicaRelacoesCampos(platform::DataSet &fichas, const platform::DataSet &troca,
                         const std::function<std::optional<CampoCatalogo>(int meraxId)> &campoDe)
{
    // The fichas by number and each field's catalogue row read once: a file of thousands
    // of fichas costs one pass.
    const platform::KeyIndex porFicha(fichas, QStringLiteral("FICHA"));
    // Holds the optional itself, so an id the catalogue lacks is remembered too and campoDe is not
    // asked for it again.
    QHash<int, std::optional<CampoCatalogo>> campos;
    int alteradas = 0;
    for (int i = 0; i < troca.recordCount(); ++i) {
        const platform::Record r = troca.recordAt(i);
        if (r.isNull(QStringLiteral("FICHA")))
            continue;
        const platform::RowId linha = porFicha.first(r.value(QStringLiteral("FICHA")));
        // The edit below works on the current row, so a ficha that cannot be reached must be
        // passed over first.
        if (!linha || !fichas.gotoBookmark(linha))
            continue;
        fichas.edit();
        fichas.setValue(QStringLiteral("MERAX_ID"), r.value(QStringLiteral("MERAX_ID")));
        if (!r.isNull(QStringLiteral("MERAX_ID"))) {
            const int id = r.value(QStringLiteral("MERAX_ID")).toInt();
            auto campo = campos.find(id);
            if (campo == campos.end())
                campo = campos.insert(id, campoDe(id));
            gravaCampoCatalogo(fichas, *campo);
        }
        fichas.post();
        // Counts exchange rows applied: two rows for one ficha add 2, and the later MERAX_ID
        // stays.
        ++alteradas;
    }
    return alteradas;
}

} // namespace relations
