/*
 * Finds registry rows and STN titles in constant tables by linear search, with the exercise
 * deciding which rows apply.
 */
#include "refdata/ListasCarga.h"

#include "data/Exception.h"

namespace refdata::carga {

const ListaCarga *listaOuNulo(std::string_view nome)
{
    for (int i = 0; i < gerado::numListas; ++i)
        if (nome == gerado::listas[i].nome)
            return &gerado::listas[i];
    return nullptr;
}

const ListaCarga &lista(std::string_view nome)
{
    if (const ListaCarga *l = listaOuNulo(nome))
        return *l;
    throw data::Exception(
        QStringLiteral("Lista de carga inexistente: %1").arg(QString::fromUtf8(nome.data(), qsizetype(nome.size()))));
}

int linhasNoExercicio(const ListaCarga &l, int exercicio)
{
    int n = 0;
    for (int i = 0; i < l.n; ++i)
        if (l.linhas[i].desde == 0 || exercicio >= l.linhas[i].desde)
            ++n;
    return n;
}

TextoSTN textoSTN(const QString &chave, int exercicio)
{
    TextoSTN r;
    int melhor = 0;
    for (int i = 0; i < gerado::numTitulosSTN; ++i) {
        const TituloSTN &t = gerado::titulosSTN[i];
        // Keeps the latest year not after the exercise, whatever the row order; on equal years the
        // later row wins. With rows for 2019 and 2021, exercise 2020 gets the 2019 texts.
        if (t.desde <= exercicio && t.desde >= melhor && chave == QLatin1String(t.chave)) {
            melhor = t.desde;
            r.titulo = QString::fromUtf8(t.titulo);
            r.funcao = QString::fromUtf8(t.funcao);
        }
    }
    return r;
}

} // namespace refdata::carga
