// The valid STN sources of each exercise. Every code is one leading digit followed by a
// tail: seven digits up to 2021 (d.ddd.dddd), three from 2022 (d.ddd). Each exercise is
// written as the tails it keeps from the year before plus those it adds, as the
// treasury publishes its changes.
#include "refdata/VerificacoesCadastro.h"

#include "data/Exception.h"
#include "data/Funcoes.h"

#include <algorithm>
#include <map>

namespace {

// Expands a table of yearly source codes into sorted lists and checks a source against the list of
// its exercise. The tails of a year are resolved through its chain of base years, then joined to
// the leading digits and kept per exercise, so the expansion runs once. Exercises after 2026 use
// the 2026 list. Before 2019 the list is empty, yet validation accepts whatever it is given.
struct ListaExercicio
{
    int ano;
    std::vector<int> lideres;  // leading digits
    int digitosCauda;          // width of the tail
    // Must name another row of the table with the same digitosCauda, because tails are copied as
    // plain numbers without rescaling; a cycle of bases would recurse without end.
    int base;                  // the exercise whose tails are kept (0: none)
    // Applied before acrescenta, so a tail present in both stays in the year.
    std::vector<int> retira;   // tails of the base dropped this year
    std::vector<int> acrescenta;
};

const std::vector<ListaExercicio> &tabela()
{
    // Tails are numbers, so leading zeros are not written: 10000 is the tail 0010000, and leader 1
    // makes it 10010000 (1.001.0000). The 2022 row has base 0 because its tails are three digits
    // wide and cannot extend those of 2021.
    static const std::vector<ListaExercicio> t = {
        {2019, {1, 2}, 7, 0, {},
         {10000,   900000,  1110000, 1120000, 1130000, 1140000, 1150000, 1160000, 1160040, 1160060, 1170000,
          1170040, 1170060, 1200000, 1210000, 1220000, 1230000, 1240000, 1250000, 1300000, 1400000, 1500000,
          1510000, 1520000, 1900000, 2110000, 2120000, 2130000, 2140000, 2150000, 2200000, 2300000, 2400000,
          2500000, 2900000, 3110000, 3120000, 3900000, 4100000, 4100111, 4100121, 4100131, 4100211, 4100212,
          4100213, 4100214, 4100215, 4100221, 4100222, 4100231, 4100232, 4100390, 4100511, 4100611, 4100621,
          4200000, 4200111, 4200121, 4200131, 4200211, 4200212, 4200213, 4200214, 4200215, 4200221, 4200223,
          4200231, 4200232, 4200390, 4200391, 4200511, 4200611, 4200621, 4300000, 4500000, 5100000, 5200000,
          5300000, 5400000, 6100000, 6200000, 6300000, 9100000, 9200000, 9300000, 9400000, 9500000, 9710000,
          9720000, 9790000, 9800000, 9900000}},
        {2020, {1, 2}, 7, 2019,
         {4100111, 4100121, 4100131, 4100211, 4100212, 4100213, 4100214, 4100215, 4100221, 4100222, 4100231,
          4100232, 4100390, 4100511, 4100611, 4100621, 4200111, 4200121, 4200131, 4200211, 4200212, 4200213,
          4200214, 4200215, 4200221, 4200223, 4200231, 4200232, 4200390, 4200391, 4200511, 4200611, 4200621},
         {2142100, 2152100, 5500000, 5600000, 9610000, 9620000}},
        {2021, {1, 2}, 7, 2020, {}, {1180000, 1190000, 1290000, 1290040, 1290060, 4600000}},
        {2022, {1, 2, 9}, 3, 0, {},
         {500, 501, 540, 541, 542, 543, 544, 550, 551, 552, 553, 569, 570, 571, 572, 573, 574, 575, 576, 599,
          600, 601, 602, 603, 604, 621, 622, 631, 632, 633, 634, 635, 636, 659, 660, 661, 665, 669, 700, 701,
          702, 703, 704, 705, 706, 707, 708, 709, 710, 711, 715, 716, 717, 718, 749, 750, 751, 752, 753, 754,
          755, 756, 757, 758, 759, 760, 761, 799, 800, 801, 802, 803, 860, 861, 862, 869, 880, 898, 899}},
        {2023, {1, 2, 9}, 3, 2022, {}, {502, 605, 662, 712, 713, 714, 719}},
        {2024, {1, 2, 9}, 3, 2023, {}, {503, 720, 721}},
        {2025, {1, 2, 9}, 3, 2024, {}, {545, 546, 722, 747, 748, 762, 804}},
        // From 2026 on.
        {2026, {1, 2, 9}, 3, 2025, {}, {863}},
    };
    return t;
}

// Recursive: 2021 first asks for 2020, which asks for 2019, and each level then drops and adds its
// own tails. The result is unsorted and has no leading digit.
std::vector<int> caudas(int ano)
{
    for (const ListaExercicio &l : tabela()) {
        if (l.ano != ano)
            continue;
        std::vector<int> c = l.base ? caudas(l.base) : std::vector<int>{};
        c.erase(std::remove_if(c.begin(), c.end(),
                               [&](int x) { return std::find(l.retira.begin(), l.retira.end(), x) != l.retira.end(); }),
                c.end());
        c.insert(c.end(), l.acrescenta.begin(), l.acrescenta.end());
        return c;
    }
    return {};
}

// The codes of the exercise that owns the list (2019 .. 2026), built once.
const std::vector<int> &codigos(int ano)
{
    // The lambda runs on the first call only; later calls just search the finished map.
    static const std::map<int, std::vector<int>> listas = [] {
        std::map<int, std::vector<int>> m;
        for (const ListaExercicio &l : tabela()) {
            int fator = 1;
            for (int i = 0; i < l.digitosCauda; ++i)
                fator *= 10;
            std::vector<int> v;
            // For 2023 fator is 1000, so leader 9 with tail 502 gives 9502.
            for (int lider : l.lideres)
                for (int cauda : caudas(l.ano))
                    v.push_back(lider * fator + cauda);
            // Added tails come after the inherited ones (502 after 899 in 2023), so the list must
            // be sorted for the binary search in ValidaFonteSTN, and for unique, which drops only
            // neighbouring duplicates.
            std::sort(v.begin(), v.end());
            v.erase(std::unique(v.begin(), v.end()), v.end());
            m.emplace(l.ano, std::move(v));
        }
        return m;
    }();
    // The function returns a reference, so the empty answer needs an object that outlives the
    // call.
    static const std::vector<int> nenhum;
    const auto it = listas.find(ano);
    return it == listas.end() ? nenhum : it->second;
}

} // namespace

std::vector<int> TVerificacoesCadastro::ListaFontesSTN(int exercicio)
{
    if (exercicio < 2019)
        return {};
    return codigos(std::min(exercicio, 2026));
}

bool TVerificacoesCadastro::ValidaFonteSTN(const QString &exercicio, const QString &F)
{
    QString digitos = SoNumeros(F).trimmed();
    // A source without digits becomes 0, which is in no list, so it is refused from 2019 on.
    if (digitos.isEmpty())
        digitos = QStringLiteral("0");
    const int ano = core::lerInteiro(exercicio);
    // There is no list to compare with before 2019, so even a blank source passes.
    if (ano < 2019)
        return true;
    const int codigo = core::lerInteiro(digitos);
    const std::vector<int> &lista = codigos(std::min(ano, 2026));
    return std::binary_search(lista.begin(), lista.end(), codigo);
}

bool TVerificacoesCadastro::VALIDA_FONTESTN(const QString &F) const
{
    return ValidaFonteSTN(m_mexer, F);
}
