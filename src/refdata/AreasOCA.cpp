// The fixed area and sub-area lists of the child-and-adolescent budget (OCA).
#include "refdata/AreasOCA.h"

namespace {

// A function and subfunction may match several rows, and each match gives one entry: "08" with
// "243" yields 3.2, 3.3 and 3.4, in table order.
struct Area
{
    const char *funcao;
    const char *subfuncoes; // "|"-separated; nullptr: any non-blank subfunction
    const char *codigo;
    const char *descricao;
};

// The code alone does not identify a row: 3.6 stands under both "08" and "14". Row order is the
// order of the returned list, so a new row goes where it should appear.
const Area areas[] = {
    {"04", nullptr, "1.10", "Atividades Administrativas"},
    {"08", "243", "3.2", "Exploração Sexual"},
    {"08", "243", "3.3", "Trabalho Infantil"},
    {"08", "243|244|234", "3.4", "Assistência Social"},
    {"08", "845", "3.5", "Transferência de Renda às Famílias"},
    {"08", "571|572|573", "3.6", "Pesquisas"},
    {"10", "301|302|306", "1.1", "Combate à Mortalidade na Infância e Materna"},
    {"10", "301|302|306", "1.2", "Promoção da Saúde"},
    {"10", "301|302|306", "1.3", "Desnutrição"},
    {"10", "303", "1.6", "Suporte Profilático/Terapêutico"},
    {"10", "302|303", "1.7", "Combate a Doenças e Agravos"},
    {"10", "304|305", "1.8", "Combate ao HIV/AIDS"},
    {"10", "304|571|572|573", "1.9", "Pesquisas"},
    {"12", "365|243", "2.1", "Educação Infantil"},
    {"12", "361", "2.2", "Ensino Fundamental"},
    {"12", "362", "2.3", "Ensino Médio"},
    {"12", "366", "2.4", "Alfabetização de Jovens e Adultos"},
    {"12", "363|367", "2.6", "Ações de Impossível Desagregação"},
    {"12", "306|845", "2.7", "Alimentação Escolar"},
    {"12", "361|362", "2.8", "Combate a Evasão Escolar"},
    {"12", "361|362|785", "2.9", "Material Didático e Transporte Escolar"},
    {"12", "128", "2.10", "Capacitação e Qualificação de Professores"},
    {"12", "571|572|573", "2.13", "Pesquisas"},
    {"13", "392", "2.11", "Difusão Cultural"},
    {"14", "421|422|243|846", "3.1", "Sistema de Garantias de Direitos"},
    {"14", "571|572|573", "3.6", "Pesquisas"},
    {"16", "481|482", "1.5", "Habitação"},
    {"17", "511|512", "1.4", "Saneamento"},
    {"27", nullptr, "2.12", "Desporto e Lazer"},
};

struct SubArea
{
    // Must equal an Area::codigo character for character. An area without rows here, such as
    // "1.1", gives an empty sub-area list.
    const char *area;
    const char *codigo;
    const char *descricao;
};

const SubArea subAreas[] = {
    {"1.4", "1.4.1", "Abastecimento de Água"},
    {"1.4", "1.4.2", "Esgotamento Sanitário"},
    {"1.4", "1.4.3", "Coleta de Lixo"},
    {"1.4", "1.4.4", "Saneamento"},
    {"2.1", "2.1.1", "Creche"},
    {"2.1", "2.1.2", "Educação Pré-Escolar"},
    {"2.2", "2.2.1", "Ensino Fundamental"},
    {"2.2", "2.2.2", "FUNDEF"},
    {"3.1", "3.1.1", "Defesa dos Direitos das Crianças e Adolescentes"},
    {"3.1", "3.1.2", "Criança/Adolescente em Conflito com a Lei"},
    {"3.1", "3.1.3", "Conselhos Tutelares"},
    {"3.3", "3.3.1", "Erradicação do Trabalho Infantil"},
    {"3.3", "3.3.2", "Qualificação e Capacitação Profissional"},
    {"3.3", "3.3.3", "Educação Profissional"},
    {"3.4", "3.4.1", "Assistência à Criança e ao Adolescente"},
    {"3.4", "3.4.2", "Assistência Comunitária"},
    {"3.4", "3.4.3", "Geração de Renda"},
};

// "D": code, " - " and description; "V": the code; any other form adds nothing.
void adiciona(QStringList &lista, const QString &tp, const char *codigo, const char *descricao)
{
    // Both forms come from the same loop over the same rows, so for equal arguments entry i of the
    // "V" list is the code of entry i of the "D" list.
    if (tp == QLatin1String("D"))
        lista << QString::fromUtf8(codigo) + QStringLiteral(" - ") + QString::fromUtf8(descricao);
    else if (tp == QLatin1String("V"))
        lista << QString::fromUtf8(codigo);
}

} // namespace

QStringList TAreasOCA::CarregaComboarea_OCA(const QString &Funcao, const QString &SubFuncao, const QString &Tp, bool)
{
    QStringList r;
    // The blank test is needed for the rows whose subfuncoes is nullptr: without it function "04"
    // with a blank subfunction would return 1.10. Trimming serves this test alone; the comparisons
    // below use the text as given, so " 08" matches nothing.
    if (Funcao.trimmed().isEmpty() || SubFuncao.trimmed().isEmpty())
        return r;
    for (const Area &a : areas) {
        if (Funcao != QLatin1String(a.funcao))
            continue;
        // The list is split so that whole subfunctions are compared: "24" does not match
        // "243|244|234", as a substring search would.
        if (a.subfuncoes && !QString::fromLatin1(a.subfuncoes).split(QLatin1Char('|')).contains(SubFuncao))
            continue;
        adiciona(r, Tp, a.codigo, a.descricao);
    }
    return r;
}

QStringList TAreasOCA::CarregaComboSubArea_OCA(const QString &Area, const QString &Tp, bool)
{
    QStringList r;
    if (Area.trimmed().isEmpty())
        return r;
    // Equality on the whole code keeps "2.1" from picking up rows of an area such as "2.10".
    for (const SubArea &s : subAreas)
        if (Area == QLatin1String(s.area))
            adiciona(r, Tp, s.codigo, s.descricao);
    return r;
}
