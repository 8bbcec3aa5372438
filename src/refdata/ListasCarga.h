#pragma once
// The rows of the registry fills, the STN titles and the sustainable-development goals as
// data. They live in src/refdata/fontes/*.lst, in the notation of fontes/00_notacao.lst;
// the build turns them into the tables below (gerador/gera_fontes.py writes
// ListasCargaGeradas.cpp) and stops on a line it cannot read or a list whose count is off.
#include <QString>
#include <QStringList>

#include <string_view>

namespace refdata::carga {

// One writer call. codigo: the code as written ("001", "0000", "1125000001", "410/131");
// texto: its description; c1, c2: FONTIPO (groups), TIPO and VINCULADO (codes),
// VINCODIGONOME and DETALHAMENTO (application groups), empty elsewhere; desde: 0, or
// the first exercise that writes the row.
struct LinhaCarga
{
    const char *codigo;
    const char *texto;
    const char *c1;
    const char *c2;
    int desde;
};

struct ListaCarga
{
    const char *nome; // "CE.2022.FONGRUPO"
    const char *tabela; // foninduso, fongrupo, foncodigo, fonro, vingrupo, vincodigo
    const LinhaCarga *linhas;
    int n;
};

struct TituloSTN
{
    int desde;
    const char *chave; // "001.0000" (2019 to 2021) or "500" (from 2022)
    const char *titulo;
    const char *funcao;
};

struct ObjetivoODS
{
    int numero;
    const char *titulo;
};

struct MetaODS
{
    int numero;
    int objetivo;
    const char *texto;
};

// The list of that name; throws data::Exception when the build holds none.
const ListaCarga &lista(std::string_view nome);
const ListaCarga *listaOuNulo(std::string_view nome);
// The rows a list writes in the exercise (its conditional rows only from their year).
int linhasNoExercicio(const ListaCarga &l, int exercicio);

// The title and purpose of an STN code's key in the exercise: the latest line whose year
// is not after it; empty texts when there is none.
struct TextoSTN
{
    QString titulo;
    QString funcao;
};
TextoSTN textoSTN(const QString &chave, int exercicio);

// The STN codes of the registry's band for the exercise, ascending (CargaCadastroSTN.cpp),
// and the title a code is written with.
QStringList codigosSTN(int exercicio);
QString tituloSTN(const QString &codigo, int exercicio);

namespace gerado {
extern const ListaCarga listas[];
extern const int numListas;
extern const TituloSTN titulosSTN[];
extern const int numTitulosSTN;
extern const ObjetivoODS objetivos[];
extern const int numObjetivos;
extern const MetaODS metas[];
extern const int numMetas;
} // namespace gerado

} // namespace refdata::carga
