/*
 * Looks up key columns in static tables in two passes. construtor picks the state's table, then
 * Campos tries the rows that hold for every year and, only if needed, converts the exercise and
 * tries the rows with a year range. resposta turns the row found into a list or a text.
 */
#include "pcasp/CamposTCE.h"

#include "pcasp/Exercicio.h"
#include "pcasp/TabelasCamposTCE.h"

#include <QStringList>

namespace camposTCE {

namespace {

// An exact state match wins wherever it stands; the first table listing "*" is only remembered and
// serves when the loop ends without a match.
const TabelaCampos *construtor(const QString &ufPlano)
{
    int n = 0;
    const TabelaCampos *t = tabelas(n);
    const TabelaCampos *padrao = nullptr;
    for (int i = 0; i < n; ++i)
        for (const char *const *e = t[i].estados; *e; ++e) {
            if (ufPlano == QLatin1String(*e))
                return &t[i];
            if (!padrao && QLatin1String(*e) == QLatin1String("*"))
                padrao = &t[i];
        }
    return padrao;
}

QVariant resposta(const LinhaCampos &l, const QString &filtroFonte)
{
    if (l.nomes) {
        QStringList r;
        for (const char *const *n = l.nomes; *n; ++n)
            r << QString::fromUtf8(*n);
        return r;
    }
    QString texto = QString::fromUtf8(l.texto);
    texto.replace(QLatin1String("{FONTE}"), filtroFonte);
    return texto;
}

} // namespace

QVariant Campos(const QString &ufPlano, const QString &exercicio, const QString &filtroFonte, int tipoInfo,
                const QString &modo)
{
    const TabelaCampos *t = construtor(ufPlano);
    if (!t)
        return {};
    // The number is dropped: the call is there so that a bad exercise raises even when the row
    // found would not need it.
    if (t->converte)
        exercicioInteiro(exercicio);
    const LinhaCampos *doTipo = t->linhas;
    const LinhaCampos *fim = t->linhas + t->quantas;
    bool tipoComFaixa = false;
    bool tipoExiste = false;
    // A row that holds for every exercise answers without reading the exercise.
    for (const LinhaCampos *l = doTipo; l != fim; ++l) {
        // Both ends of the type range are included. With textual 0 the row fits any exercise, with
        // 1 only the exercise written in it, with another value every exercise but that one.
        if (tipoInfo < l->tipoDe || tipoInfo > l->tipoAte)
            continue;
        tipoExiste = true;
        // The exercise is read only where the type splits this mode by exercise.
        if (l->comFaixa) {
            if (modo == QString::fromUtf8(l->modo))
                tipoComFaixa = true;
        } else if (modo == QString::fromUtf8(l->modo)
                   && (l->textual == 0 || (exercicio == QString::fromUtf8(l->exercicio)) == (l->textual == 1)))
            return resposta(*l, filtroFonte);
    }
    bool vazioNaFaixa = false;
    // The list of empty ranges ends at an entry whose start is after its end, so such a first
    // entry means there are none.
    const bool faixasVazias = t->vazias[0].anoDe <= t->vazias[0].anoAte;
    if (!tipoComFaixa && !faixasVazias)
        return {};
    const int ano = exercicioInteiro(exercicio);
    for (const FaixaVazia *v = t->vazias; v->anoDe <= v->anoAte; ++v)
        if (ano >= v->anoDe && ano <= v->anoAte)
            vazioNaFaixa = true;
    if (tipoExiste && tipoComFaixa)
        for (const LinhaCampos *l = doTipo; l != fim; ++l)
            if (l->comFaixa && tipoInfo >= l->tipoDe && tipoInfo <= l->tipoAte && ano >= l->anoDe && ano <= l->anoAte
                && modo == QString::fromUtf8(l->modo))
                return resposta(*l, filtroFonte);
    // An empty text is a valid answer, unlike the invalid QVariant below; a matching row above
    // takes precedence over it.
    if (vazioNaFaixa)
        return QString(QLatin1String(""));
    return {};
}

} // namespace camposTCE
