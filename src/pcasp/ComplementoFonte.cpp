// The source complements a funding source admits, by source number and exercise (and, in
// the older form, by revenue or expense, revenue nature and function), put into a picker.
#include "pcasp/PCASP.h"

#include "pcasp/ErroPCASP.h"
#include "pcasp/Exercicio.h"
#include "pcasp/UFPCASP.h"

#include <QSet>

namespace {

using Conj = std::initializer_list<int>;

// The value -1 that numero gives for an unreadable source is in none of the sets below, so tests
// by em fail for it, while the negated tests in foraXU and foraXE succeed.
bool em(int s, Conj c)
{
    for (int x : c)
        if (x == s)
            return true;
    return false;
}

// U30R, U30D and U31 hold the sources that admit 3101: for revenue, for expense and in
// CarregaComplementoFonteV2. U30D has 553 and 569 but not 631; U31 has none of 503, 553, 569 and
// 631. The numbers live as long as these namespace constants, so passing a Conj by value copies no
// elements.
const Conj U30R = {503, 551, 552, 600, 601, 602, 603, 631, 660, 700, 706, 711, 747, 749, 759};
const Conj U30D = {503, 551, 552, 553, 569, 600, 601, 602, 603, 660, 700, 706, 711, 747, 749, 759};
const Conj U31 = {551, 552, 600, 601, 602, 603, 660, 700, 706, 711, 747, 749, 759};
// E admits 3201 and M admits 3202. Sources 749 and 759 are in both and in the three sets above, so
// one source can receive all three codes.
const Conj E = {576, 621, 632, 661, 701, 710, 748, 749, 759};
const Conj M = {501, 622, 633, 662, 702, 703, 749, 759};
// XU and XE work the other way round: a source listed here is kept from the amendment codes of the
// Union (XU) or of the states (XE), and a source number not listed is let through.
const Conj XU = {500, 501, 502, 540, 541, 542, 543, 544, 545, 546, 550, 551, 552, 553, 571, 572, 574,
                 576, 621, 622, 632, 633, 634, 701, 702, 705, 710, 718, 748, 750, 751, 753, 754, 755,
                 756, 757, 758, 760, 762, 800, 801, 802, 803, 804, 860, 861, 862, 869, 880};
const Conj XE = {500, 501, 502, 540, 541, 542, 543, 544, 545, 546, 550, 551, 552, 553, 570, 572, 574, 600, 601, 602,
                 603, 604, 622, 631, 633, 662, 700, 702, 704, 706, 707, 708, 709, 712, 713, 714, 718, 747, 750, 751,
                 752, 753, 755, 756, 757, 758, 760, 762, 800, 801, 802, 803, 804, 860, 861, 862, 869, 880, 898};

// Exclusion sets of the expense rules of the older form (with 722 and 863) and of the newer
// form (the same, less 545, 546 and 762).
bool foraXU(int s, int variante)
{
    // Variant 0 serves the revenue rules, 1 the expense rules of the older form and 2 the newer
    // form. Source 722 is not in XU, so it passes with 0 and is refused with 1 and 2.
    if (variante == 0)
        return !em(s, XU);
    if (em(s, {722, 863}))
        return false;
    // This must come before the set test, because 545, 546 and 762 are in XU: they are refused
    // with variants 0 and 1 and pass with 2.
    if (variante == 2 && em(s, {545, 546, 762}))
        return true;
    return !em(s, XU);
}

bool foraXE(int s, int variante)
{
    // Same order of tests as foraXU, applied to XE; keep the two in step when a variant changes.
    if (variante == 0)
        return !em(s, XE);
    if (em(s, {722, 863}))
        return false;
    if (variante == 2 && em(s, {545, 546, 762}))
        return true;
    return !em(s, XE);
}

// Runs parallel to Corpos: the same index gives the name of a body and the last two digits of its
// pension codes. Index 3 pairs Tribunal de Contas dos Municípios with 23, hence 1123 and 2123.
const char *const Orgaos[10] = {"Poder Executivo",
                                "Poder Legislativo",
                                "Tribunal de Contas",
                                "Tribunal de Contas dos Municípios",
                                "Ministério Público de Contas",
                                "Ministério Público de Contas dos Municípios",
                                "Tribunal de Justiça",
                                "Tribunal de Justiça Militar",
                                "Ministério Público",
                                "Defensoria Pública"};
const int Corpos[10] = {11, 21, 22, 23, 24, 25, 31, 32, 41, 51};

// Gives the label for a code: first the fixed texts, then the pension labels put together from
// Orgaos and Corpos, and last the bare number, so a code without a text still gets a visible
// entry.
QString textoFixo(int codigo)
{
    switch (codigo) {
    case 1001: return QStringLiteral("1001-Identificação das despesas com manutenção e desenvolvimento do ensino");
    case 1002: return QStringLiteral("1002-Identificação das despesas com ações e serviços públicos de saúde");
    case 1010:
        return QStringLiteral(
            "1010-Identificação das despesas custeadas com os recursos decorrentes da postergação do pgto. da dívida com a União em razão de calamidade pública.");
    case 1070:
        return QStringLiteral(
            "1070-Identificação do percentual aplicado no pagamento da remuneração dos profissionais da educação básica em efetivo exercício");
    case 1071:
        return QStringLiteral(
            "1071-Identificação do percentual aplicado na criação de matrículas em tempo integral na educação básica em efetivo exercício");
    case 1072:
        return QStringLiteral(
            "1072-Identificação do percentual aplicado simultaneamente na remuneração dos profissionais da educação básica em efetivo exercício e na criação de matrículas em tempo integral na educação básica");
    case 2211: return QStringLiteral("2211-Benefícios previdenciários -Militares SPSM.");
    case 2301:
        return QStringLiteral(
            "2301-Identificação das despesas com implementação e expansão de matrículas da educação profissional técnica de nível médio – Propag");
    case 2302:
        return QStringLiteral(
            "2302-Identificação dos investimentos em infraestrutura para universalização do ensino infantil – Propag");
    case 2303:
        return QStringLiteral(
            "2303-Identificação dos investimentos em infraestrutura para universalização da educação em tempo integral – Propag");
    case 2304:
        return QStringLiteral("2304-Identificação dos investimentos em adaptação às mudanças climáticas – Propag ");
    case 2305: return QStringLiteral("2305-Identificação dos investimentos em universidades estaduais – Propag");
    case 2306: return QStringLiteral("2306-Identificação dos investimentos em saneamento – Propag");
    case 2307: return QStringLiteral("2307-Identificação dos investimentos em habitação – Propag");
    case 2308: return QStringLiteral("2308-Identificação dos investimentos em transportes – Propag");
    case 2309: return QStringLiteral("2309-Identificação dos investimentos em segurança pública – Propag ");
    case 3101:
        return QStringLiteral(
            "3101-Identificação das transferências da União para enfrentamento à calamidade pública.");
    case 3110: return QStringLiteral("3110-Transf.União Emenda Parlam. individual");
    case 3111: return QStringLiteral("3111-Transf.União Emenda Parlam. individual-Calamidade Pública");
    case 3120: return QStringLiteral("3120-Transf.União Emenda Parlam. bancada");
    case 3121: return QStringLiteral("3121-Transf.União Emenda Parlam. bancada-Calamidade Pública");
    case 3130: return QStringLiteral("3130-Transf.União Emenda Parlam. comissão");
    case 3140: return QStringLiteral("3140-Transf.União Emenda Parlam. relator");
    case 3201:
        return QStringLiteral(
            "3201-Identificação das transferências do Estado para enfrentamento à calamidade pública.");
    case 3202:
        return QStringLiteral(
            "3202-Identificação das transferências de municípios e de demais instituições para enfrentamento à calamidade pública.");
    case 3210: return QStringLiteral("3210-Transf.Estados Emenda Parlam. individual");
    case 3211: return QStringLiteral("3211-Transf.Estados Emenda Parlam. individual-Calamidade Pública");
    case 3220: return QStringLiteral("3220-Transf.Estados Emenda Parlam. bancada");
    case 3221: return QStringLiteral("3221-Transf.Estados Emenda Parlam. bancada-Calamidade Pública");
    case 5001:
        return QStringLiteral(
            "5001-Identificação das receitas de compensação de precatórios com dívida ativa - Art. 105 ADCT - CF, de 1988.");
    default: break;
    }
    // Pension plans from 2022: capitalisation 11xx, distribution 21xx.
    for (int i = 0; i < 10; ++i) {
        // 1132 is 1100 + 32, found at index 7, Tribunal de Justiça Militar. Only the last body,
        // code 1151, has a plain hyphen before Fundo; the others have a longer dash, so the suffix
        // is chosen by index.
        if (codigo == 1100 + Corpos[i])
            return QStringLiteral("%1-Benefícios previdenciários - %2%3")
                .arg(codigo)
                .arg(QString::fromUtf8(Orgaos[i]),
                     i == 9 ? QStringLiteral(" - Fundo em Capitalização (Plano Previdenciário)")
                            : QStringLiteral(" – Fundo em Capitalização (Plano Previdenciário)"));
        if (codigo == 2100 + Corpos[i])
            return QStringLiteral("%1-Benefícios previdenciários - %2 - Fundo em Repartição (Plano Financeiro)")
                .arg(codigo)
                .arg(QString::fromUtf8(Orgaos[i]));
    }
    return QString::number(codigo);
}

// Collects the entries in the order the rules add them, which is the order the picker shows. Each
// addition puts one entry in both lists, so textos[i] always belongs to valores[i].
struct Listas
{
    QStringList textos, valores;
    // Set only by poe. A list with nothing but the "Não se Aplica" entry leaves it false, and the
    // loaders then answer false although the picker was filled.
    bool algum = false;

    void naoSeAplica()
    {
        textos << QStringLiteral("0000-Não se Aplica");
        valores << QStringLiteral("0");
    }
    // An empty text means the label comes from textoFixo. Nothing looks for duplicates, so a code
    // added by two rules appears twice.
    void poe(int codigo, const QString &texto = {})
    {
        textos << (texto.isEmpty() ? textoFixo(codigo) : texto);
        valores << QString::number(codigo);
        algum = true;
    }
    void poe(Conj codigos)
    {
        for (int c : codigos)
            poe(c);
    }
    void propag() { poe({2301, 2302, 2303, 2304, 2305, 2306, 2307, 2308, 2309}); }
    void emendasUniao(int ano)
    {
        // The four individual and bench codes apply in every year that reaches this; the committee
        // and rapporteur codes join from 2025.
        poe({3110, 3111, 3120, 3121});
        if (ano >= 2025)
            poe({3130, 3140});
    }
    void emendasEstado(bool textoReceita)
    {
        // Revenue and expense spell the 3211 label differently, with or without spaces around the
        // hyphen. The empty QString makes poe fall back on the textoFixo spelling.
        poe(3210);
        poe(3211, textoReceita ? QStringLiteral("3211-Transf.Estados Emenda Parlam. individual - Calamidade Pública")
                               : QString());
        poe({3220, 3221});
    }
    // The ten codes are 1100 plus each number in Corpos; reparticao does the same from 2100. The
    // older form offers just a few of them and lists those itself.
    void capitalizacao() { poe({1111, 1121, 1122, 1123, 1124, 1125, 1131, 1132, 1141, 1151}); }
    void reparticao() { poe({2111, 2121, 2122, 2123, 2124, 2125, 2131, 2132, 2141, 2151}); }
};

int numero(const QString &s)
{
    bool ok = false;
    const int n = s.toInt(&ok);
    // Exactly three characters that convert are required. A source cut short, such as "50", gives
    // -1 instead of being taken for source 50.
    return ok && s.size() == 3 ? n : -1;
}

// Fills the picker with the lists; a picker of another kind is left alone.
void preenche(const ControleComplemento &c, const Listas &l, bool versao2)
{
    // The variant holds a pointer to one kind of picker, and each branch also tests that pointer,
    // so a null one is skipped. Assigning the lists replaces what the picker held, also when they
    // are empty.
    if (auto *p = std::get_if<ComboComplementos *>(&c); p && *p) {
        (*p)->items = l.textos;
        (*p)->values = l.valores;
    } else if (auto *t = std::get_if<ComboTextos *>(&c); t && *t) {
        // The text-only combo is filled by the newer form alone; with the older one it keeps its
        // content.
        if (versao2)
            (*t)->items = l.textos;
    } else if (auto *g = std::get_if<GradeComplementos *>(&c); g && *g) {
        for (ColunaGrade &col : (*g)->colunas) {
            const QString f = col.fieldName.toUpper();
            // The name is compared in upper case and the search stops at the first column that
            // fits. The description column counts only for the older form.
            if (f == QLatin1String("COMPFR_STN") || (!versao2 && f == QLatin1String("DESC_COMPFR_STN"))) {
                col.pickList = l.textos;
                break;
            }
        }
    } else if (auto *s = std::get_if<QStringList *>(&c); s && *s) {
        // A plain list receives the codes, not the labels, and only from the older form.
        if (!versao2)
            **s = l.valores;
    }
}

} // namespace

// Reads the source number, gathers the codes its rules admit into Listas and hands them to
// preenche. Up to 2021 the source alone decides; from 2022 TipoDR selects the revenue or the
// expense rules. Answers true when at least one real complement was added. An empty source returns
// before the picker is touched.
bool TPCASP::CarregaComplementoFonte(const ControleComplemento &Controle, const QString &Fonte, const QString &TipoDR,
                                     const QString &Funcao, const QString &NaturezaReceita, int TipoEntidade)
{
    QString fonte = Fonte;
    fonte.remove(QLatin1Char('.'));
    fonte = fonte.trimmed();
    if (fonte.isEmpty())
        return false;
    try {
        Listas l;
        // Converted before anything is filled: when it raises, the catch below answers false and
        // the picker keeps its old content.
        const int ano = exercicioInteiro(FExercicio);
        // The first character of the source is skipped: 1.500.0000 becomes 15000000, and three
        // characters from the second on give 500. Sd takes the same positions from the
        // SomenteDigitos result, and S2 just the first two, here "50".
        const int S = numero(fonte.mid(1, 3));
        const QString dig = SomenteDigitos(Fonte);
        const int Sd = numero(dig.mid(1, 3));
        const QString S2 = dig.mid(1, 2);
        if (ano < 2022) {
            if (S == 410) {
                // The labels are passed in because these years word them differently from the
                // texts textoFixo builds. For 410 and 420 the "Não se Aplica" entry comes last,
                // unlike in the other lists.
                l.poe(1111, QStringLiteral("1111-Plano Previdênciario - Poder Executivo"));
                l.poe(1121, QStringLiteral("1121-Plano Previdênciario - Poder Legislativo"));
                l.poe(1123, QStringLiteral("1123-Plano Previdênciario - Tribunal de Contas dos Municípios"));
                l.naoSeAplica();
            } else if (S == 420) {
                l.poe(2111, QStringLiteral("2111-Plano Financeiro - Poder Executivo"));
                l.poe(2121, QStringLiteral("2121-Plano Financeiro - Poder Legislativo"));
                l.poe(2123, QStringLiteral("2123-Plano Financeiro - Tribunal de Contas dos Municípios"));
                l.naoSeAplica();
            } else if (S == 550) {
                l.poe(3110);
            } else if (S == 940) {
                l.naoSeAplica();
                l.poe({3110, 3120});
            } else if (fonte.mid(1, 2) != QLatin1String("97")) {
                // Every source not handled above comes here except those with 97 after the first
                // character, such as 1.970; these get no entry at all.
                l.naoSeAplica();
                l.poe({3110, 3120});
            }
            // Runs even with empty lists, so a source of the 97 group clears a picker of a kind
            // this form fills and the answer is false.
            preenche(Controle, l, false);
            return l.algum;
        }
        // Goes in first so that it heads the list. Expense on source 722 does not get it: from
        // 2025 its choices are just 2301 to 2309. A TipoDR other than R or D matches no rule and
        // leaves the lists empty.
        if (TipoDR == QLatin1String("R") || (TipoDR == QLatin1String("D") && S != 722))
            l.naoSeAplica();
        QString nat = NaturezaReceita;
        nat.remove(QLatin1Char('.'));
        const QString natD = SomenteDigitos(NaturezaReceita);
        // N and Nd cut a prefix that is compared whole, so k must equal the length of the literals
        // beside it. A nature shorter than k comes back entire and cannot equal them.
        auto N = [&](int k) { return nat.left(k); };
        auto Nd = [&](int k) { return natD.left(k); };
        auto umDe = [](const QString &v, std::initializer_list<const char *> opcoes) {
            for (const char *x : opcoes)
                if (v == QLatin1String(x))
                    return true;
            return false;
        };
        // Source 800 counts for any entity, while 500, 501 and 502 count only when TipoEntidade is
        // 8. reparte differs in taking 801 in place of 800, so an entity of type 8 can meet both.
        const bool previdencia = S == 800 || (TipoEntidade == 8 && em(S, {500, 501, 502}));
        const bool reparte = S == 801 || (TipoEntidade == 8 && em(S, {500, 501, 502}));
        if (TipoDR == QLatin1String("R")) {
            if (ano >= 2025 && S == 722)
                l.propag();
            if (ano >= 2025) {
                // S2 "80" covers sources 800 to 809. 802 therefore gets 2211 and the four pension
                // codes, whereas 804 is left out here and gets only those four from this block.
                if (S2 == QLatin1String("80") && S != 804)
                    l.poe(2211);
                if (S == 802 || S == 804)
                    l.poe({1111, 1121, 2111, 2121});
                if (Sd == 545 && (umDe(Nd(4), {"1715", "1751"}) || Nd(6) == QLatin1String("171956")))
                    l.poe(5001);
            }
            if (ano >= 2024) {
                // The nature tells who transfers: prefixes 171, 241 and 249 lead to 3101, 172 and
                // 242 to 3201, 173 and 243 to 3202. Prefix 1321 is accepted by all three rules,
                // and there the source set decides. 132104 is barred from 3101 only.
                if (em(Sd, U30R) && Nd(6) != QLatin1String("132104")
                    && (umDe(Nd(3), {"171", "241", "249"}) || Nd(4) == QLatin1String("1321")))
                    l.poe(3101);
                // Nature 19220111 lies outside the prefixes above, so this state needs its own
                // rule; the next one does the same for 242150, whose prefix 242 otherwise leads to
                // 3201.
                if (ano >= 2025 && FEstado == QLatin1String("MS") && N(8) == QLatin1String("19220111")
                    && em(Sd, {602, 660}))
                    l.poe(3101);
                if (ano >= 2025 && N(6) == QLatin1String("242150") && Sd == 706)
                    l.poe(3101);
                if ((umDe(Nd(3), {"172", "242"}) || Nd(4) == QLatin1String("1321")) && em(Sd, E))
                    l.poe(3201);
                if ((umDe(Nd(3), {"173", "243"}) || Nd(4) == QLatin1String("1321")) && em(Sd, M))
                    l.poe(3202);
            }
            // These sources admit 1070 in any year from 2022; the two rules after it widen the
            // natures and sources from 2025.
            if (umDe(Nd(4), {"1715", "1751", "1321"}) && em(Sd, {540, 541, 542}))
                l.poe(1070);
            if (ano >= 2025 && N(6) == QLatin1String("192251") && Sd == 540)
                l.poe(1070);
            if (ano >= 2025 && (umDe(Nd(6), {"171553", "132999", "192251"}) || N(4) == QLatin1String("1321"))
                && em(Sd, {540, 543, 546}))
                l.poe(1070);
            if (ano >= 2026 && (umDe(Nd(6), {"171553", "132999", "192251", "175150"}) || N(4) == QLatin1String("1321"))
                && em(Sd, {540, 546}))
                l.poe({1071, 1072});
            // One condition joins all the cases, so the codes go in once however many of them
            // hold. The first line is the general rule and the rest are exceptions: with nature
            // 2411519 and source 621 the prefix 241 fits but XU contains 621, so only the
            // exception from 2023 lets it through.
            if (((umDe(N(3), {"171", "241", "249"}) || N(4) == QLatin1String("1321")) && foraXU(S, 0))
                || (N(3) == QLatin1String("132") && S == 700)
                || (ano >= 2023 && N(7) == QLatin1String("2411519") && S == 621)
                || (ano >= 2023 && umDe(N(7), {"1321020", "1321010"}) && S == 706)
                || (ano >= 2023 && N(7) == QLatin1String("1321010") && S == 660)
                || (ano >= 2025 && N(6) == QLatin1String("192299") && S == 600)
                || (ano >= 2025 && FEstado == QLatin1String("MS") && N(8) == QLatin1String("19220111")
                    && em(Sd, {602, 660}))
                || (ano >= 2025 && N(6) == QLatin1String("242150") && S == 706))
                l.emendasUniao(ano);
            // Built like the condition above, with XE and the state prefixes. Source 706 is in XE,
            // so with nature 1321010 the general rule fails and the exception naming that nature
            // admits it.
            if (ano >= 2023
                && (((umDe(N(3), {"172", "242"}) || N(4) == QLatin1String("1321")) && foraXE(S, 0))
                    || (ano >= 2024 && N(6) == QLatin1String("172350") && S == 621)
                    || (N(7) == QLatin1String("2421500") && S == 621)
                    || (umDe(N(7), {"1321020", "1321010"}) && S == 706)
                    || (N(7) == QLatin1String("1321020") && S == 710)
                    || (umDe(N(7), {"1321020", "1321010"}) && S == 621)))
                l.emendasEstado(true);
            // Only one of these three branches runs. An entity of type 8 with source 500 and a
            // nature starting with 111 gets 1001 and 1002 but not 1111 and 1121, while the
            // separate reparte test below still adds 2111 and 2121. Source 711 enters here
            // whatever the nature.
            if (((N(3) == QLatin1String("111") || N(2) == QLatin1String("95")
                  || umDe(N(6), {"171151", "171152", "172953", "172150", "172151", "172152", "132101"}))
                 && em(Sd, {500, 502}))
                || S == 711) {
                l.poe({1001, 1002});
            } else if (umDe(N(6), {"171961", "171962"}) && em(Sd, {500, 502, 718})) {
                // Source 718 stops at 1001; only 500 and 502 also get 1002.
                l.poe(1001);
                if (em(Sd, {500, 502}))
                    l.poe(1002);
            } else if (previdencia) {
                l.poe({1111, 1121});
            }
            if (ano >= 2024 && FEstado == QLatin1String("MS") && S == 500 && N(8) == QLatin1String("19229901"))
                l.poe(1002);
            if (ano >= 2025 && FEstado == QLatin1String("RN") && S == 500 && N(6) == QLatin1String("192299"))
                l.poe(1002);
            if (ano >= 2024 && em(Sd, {500, 501, 880}))
                l.poe(1010);
            if (reparte)
                l.poe({2111, 2121});
            // Holds for 2024 alone and adds the single code 3110. From 2025 the long condition
            // above takes over for nature 19220111 and adds the whole Union group.
            if (ano == 2024 && FEstado == QLatin1String("MS") && S == 660 && N(4) == QLatin1String("1922"))
                l.poe(3110);
        } else if (TipoDR == QLatin1String("D")) {
            // The expense rules ignore the nature and go by source, year, function, entity type
            // and state of the year only. Source 500 with function 10 in 2024, for an entity not
            // of type 8, yields the "Não se Aplica" entry, 1002 and 1010.
            if (ano >= 2025 && S == 722)
                l.propag();
            if (ano >= 2025) {
                if (S2 == QLatin1String("80") && S != 804)
                    l.poe(2211);
                if (S == 802 || S == 804)
                    l.poe({1111, 1121, 2111, 2121});
                if (Sd == 545)
                    l.poe(5001);
            }
            // For these two sources the function decides: a text starting with 12 gives 1001, one
            // starting with 10 gives 1002, and any other neither. Source 711 further down gets
            // both without looking at the function.
            if (S == 500 || S == 502) {
                if (Funcao.startsWith(QLatin1String("12")))
                    l.poe(1001);
                if (Funcao.startsWith(QLatin1String("10")))
                    l.poe(1002);
            }
            if (S == 718 && Funcao.startsWith(QLatin1String("12")))
                l.poe(1001);
            if (S == 711)
                l.poe({1001, 1002});
            // Source 543 qualifies in every year from 2022 and 546 only from 2025, which is why it
            // has a test of its own.
            if (em(S, {540, 541, 542, 543}))
                l.poe(1070);
            if (ano >= 2025 && S == 546)
                l.poe(1070);
            if (ano >= 2026 && em(Sd, {540, 546}))
                l.poe({1071, 1072});
            if (ano >= 2024) {
                if (em(Sd, {500, 501, 880}))
                    l.poe(1010);
                // The three sets are tested independently. Source 759 is in all of them and from
                // 2024 receives 3101, 3201 and 3202 together.
                if (em(Sd, U30D))
                    l.poe(3101);
                if (em(Sd, E))
                    l.poe(3201);
                if (em(Sd, M))
                    l.poe(3202);
            }
            if (previdencia)
                l.poe({1111, 1121});
            if (reparte)
                l.poe({2111, 2121});
            // Variant 1 also refuses 722 and 863, which the revenue rules let through.
            if (foraXU(S, 1))
                l.emendasUniao(ano);
            if (ano >= 2023 && foraXE(S, 1))
                l.emendasEstado(false);
        }
        preenche(Controle, l, false);
        return l.algum;
    } catch (const ErroPCASP &) {
        // An exercise that is not a whole number admits nothing.
        return false;
    }
}

// The shorter form for callers without TipoDR, nature or function: source, year and entity type
// decide. Where the older form narrows by those, this one offers every code the source may take.
// The empty source and bad exercise cases behave as in CarregaComplementoFonte.
bool TPCASP::CarregaComplementoFonteV2(const ControleComplemento &Controle, const QString &Fonte, int TipoEntidade)
{
    QString fonte = Fonte;
    fonte.remove(QLatin1Char('.'));
    fonte = fonte.trimmed();
    if (fonte.isEmpty())
        return false;
    try {
        Listas l;
        const int ano = exercicioInteiro(FExercicio);
        // Before 2022 the lists stay empty; preenche still runs, so a picker it fills is cleared
        // and the answer is false.
        if (ano >= 2022) {
            const int S = numero(fonte.mid(1, 3));
            const QString dig = SomenteDigitos(Fonte);
            const int Sd = numero(dig.mid(1, 3));
            const QString S2 = dig.mid(1, 2);
            // Added for every source from 2022 on, 722 included, unlike the expense rules of the
            // older form.
            l.naoSeAplica();
            // Source 722 opens these codes from 2026 here, one year later than in the older form.
            if (ano >= 2026 && S == 722)
                l.propag();
            if (ano >= 2024) {
                if (ano >= 2025 && S2 == QLatin1String("80") && S != 804)
                    l.poe(2211);
                // Only 804 gets the four pension codes in this form; 802 gets 2211 from the rule
                // above.
                if (ano >= 2025 && S == 804)
                    l.poe({1111, 1121, 2111, 2121});
                if (ano >= 2025 && Sd == 545)
                    l.poe(5001);
                if (em(Sd, {500, 501, 880}))
                    l.poe(1010);
                if (em(Sd, U31))
                    l.poe(3101);
                if (em(Sd, E))
                    l.poe(3201);
                if (em(Sd, M))
                    l.poe(3202);
            }
            // With no function to choose by, both codes are offered for 500 and 502 as well as for
            // 711.
            if (em(S, {500, 502, 711}))
                l.poe({1001, 1002});
            if (S == 718)
                l.poe(1001);
            if (em(S, {540, 541, 542, 543}))
                l.poe(1070);
            if (ano >= 2025 && Sd == 546)
                l.poe(1070);
            if (ano >= 2026 && em(Sd, {540, 546}))
                l.poe({1071, 1072});
            // An entity of type 8 with source 500, 501 or 502 receives both complete lists, twenty
            // codes; source 800 or 801 brings just its own ten.
            const bool pensao = TipoEntidade == 8 && em(S, {500, 501, 502});
            if (S == 800 || pensao)
                l.capitalizacao();
            if (S == 801 || pensao)
                l.reparticao();
            // Variant 2 lets 545, 546 and 762 through. Source 1.545 in 2025 thus ends with the
            // "Não se Aplica" entry, 5001, the six Union codes and the four state codes.
            if (foraXU(S, 2))
                l.emendasUniao(ano);
            if (ano >= 2023 && foraXE(S, 2))
                l.emendasEstado(false);
        }
        // The true flag selects the picker kinds of this form. A plain QStringList is left
        // untouched, yet the answer still tells whether a complement exists.
        preenche(Controle, l, true);
        return l.algum;
    } catch (const ErroPCASP &) {
        // An exercise that is not a whole number admits nothing.
        return false;
    }
}
