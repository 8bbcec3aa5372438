// SQL pieces of the MSC information complements: the select, join and group parts a caller
// splices into its query over its balance rows (A), its account rows (X or B) and the
// matrix account (B), by complement set and exercise band.
#include "pcasp/PCASP.h"

#include "pcasp/Exercicio.h"

#include <QStringList>

namespace {

// One output column of a complement set, kept in two forms because the select part needs the alias
// and the group part must not have it.
struct Membro
{
    QString selecao; // with its alias
    QString grupo; // empty: left out of the group part
};

Membro m(const QString &expr, const char *alias, bool agrupa = true)
{
    // For example, A.ANO_DOC with alias AI gives "A.ANO_DOC AS AI" for the select and "A.ANO_DOC"
    // for the grouping. With agrupa false the second text stays empty and partes skips it.
    return {expr + QStringLiteral(" AS ") + QLatin1String(alias), agrupa ? expr : QString()};
}

// Each join text begins and ends with a blank, so the pieces can be concatenated directly. LEFT
// keeps a balance row that has no match; its looked-up code is then null.
const QString JoinEmpresa = QStringLiteral(" LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG ");
const QString JoinCatec = QStringLiteral(" LEFT JOIN TABCATEC D ON D.CATEC = A.CDCATEC ");
const QString JoinFuncao
    = QStringLiteral(" LEFT JOIN TABFUNCAOSUBFUNCAO E ON E.FUNCAO = A.CDFUNCAO AND E.SUBFUNCAO = A.CDSUBFUNCAO ");

// conta is the alias of the account row in the caller's query. The balance row's own isf wins over
// the account's indicator; 'F' gives '1' and anything else, null included, gives '2'. Accounts
// that do not start with 1 or 2 give null.
QString atributo(const char *conta)
{
    return QStringLiteral("CASE WHEN SUBSTRING(A.BALCO FROM 1 FOR 1) IN ('1','2') THEN "
                          "CASE WHEN coalesce(a.isf, %1.IDENTIFICADOR_SUP_FINAN) = 'F' THEN '1' ELSE '2' END END")
        .arg(QLatin1String(conta));
}

// Null when empty or zero; a nested CASE so an empty text is never cast.
QString semZero(const QString &x)
{
    // The result stays text: '0000' becomes null, while '1070' is returned as '1070' with its
    // zeros.
    return QStringLiteral("CASE WHEN %1 IS NULL THEN NULL WHEN %1 = '' THEN NULL WHEN CAST(%1 AS INTEGER) = 0 "
                          "THEN NULL ELSE %1 END")
        .arg(x);
}

QVariant partes(const QList<Membro> &membros, const QString &join, const QString &Parte)
{
    // Each column is followed by a comma, the last one too, so the caller must place another
    // column of its own after this part.
    if (Parte == QLatin1String("S")) {
        QString s;
        for (const Membro &x : membros)
            s += x.selecao + QStringLiteral(", ");
        return s;
    }
    // This part starts with a comma and so must follow an existing group list. When no member is
    // grouped, the comma is left out as well.
    if (Parte == QLatin1String("G")) {
        QStringList g;
        for (const Membro &x : membros)
            if (!x.grupo.isEmpty())
                g << x.grupo;
        return g.isEmpty() ? QString(QLatin1String("")) : QStringLiteral(" , ") + g.join(QStringLiteral(", "));
    }
    if (Parte == QLatin1String("L"))
        return join;
    return {};
}

} // namespace

QVariant TPCASP::SQLInfoComplementarMSC(int TipoInfo, const QString &Parte)
{
    // Outras takes any exercise not named here: 2022 onwards, but also years before 2018 or a text
    // that is not a year.
    enum Faixa { F2018, F2019, F2020, Outras } faixa;
    if (FExercicio == QLatin1String("2018"))
        faixa = F2018;
    else if (FExercicio == QLatin1String("2019"))
        faixa = F2019;
    else if (FExercicio == QLatin1String("2020") || FExercicio == QLatin1String("2021"))
        faixa = F2020;
    else
        faixa = Outras;
    // A null variant means the combination is not supported. Set 9 does not exist in 2018, so the
    // switch below needs no 2018 branch for it.
    if (TipoInfo < 0 || TipoInfo > 9 || (faixa == F2018 && TipoInfo == 9))
        return {};
    if (Parte != QLatin1String("S") && Parte != QLatin1String("L") && Parte != QLatin1String("G"))
        return {};
    // Set 0 leaves here, before the company join that the other sets receive.
    if (TipoInfo == 0)
        return QString(QLatin1String(""));

    const Membro PO = m(QStringLiteral("C.CONTA_MATRIZ"), "PO");
    // The account row is expected under alias X here, while SQLInfoComplementarMSCFonro expects it
    // under B.
    const Membro FP = m(atributo("X"), "FP");
    const Membro DC0 = m(QStringLiteral("'0'"), "DC", false);
    // A matrix account starting with 21 gives '1' in any case, one starting with 22 only when its
    // indicator is 'F', and other accounts give null.
    const Membro DCm = m(QStringLiteral("CASE WHEN B.CONTA_MATRIZ LIKE '21%' OR (B.CONTA_MATRIZ LIKE '22%' AND "
                                        "coalesce(a.isf, X.IDENTIFICADOR_SUP_FINAN) = 'F') THEN '1' END"),
                         "DC");
    // An account listed in stn_sql for RGF02 up to item 19, in the exercise held by cadcli, gives
    // null; other accounts give 1. The expression is kept out of the group part although it reads
    // a.balco, so a grouped query has to group by that column itself.
    const Membro DCa
        = m(QStringLiteral("CASE WHEN EXISTS (SELECT 1 FROM stn_sql S WHERE S.ANEXO = 'RGF02' AND "
                           "S.ITEM <= 19 AND S.BALCO LIKE '2%' AND S.EXERCICIO = "
                           "(SELECT FIRST 1 MEXER FROM cadcli) AND S.BALCO = a.balco) THEN NULL ELSE 1 END"),
            "DC", false);
    const Membro FR = m(QStringLiteral("A.FONTE_STN"), "FR");
    const Membro CF = m(semZero(QStringLiteral("A.COMPFR_STN")), "CF");
    // RE is joined by JoinReceitaMSC only for the Outras band, so this fallback and that join must
    // be switched by the same condition.
    const Membro NR = faixa == Outras ? m(QStringLiteral("COALESCE(D.CONTA_MATRIZ, RE.CONTA_MATRIZ)"), "NR")
                                      : m(QStringLiteral("D.CONTA_MATRIZ"), "NR");
    const Membro FS = m(QStringLiteral("E.CONTA_MATRIZ"), "FS");
    // The 2018 form reads the joined TABCATEC row and keeps its first eight characters. Later
    // bands read the code stored on the balance row and need no such join.
    const Membro ND = faixa == F2018 ? m(QStringLiteral("SUBSTRING(D.CONTA_MATRIZ FROM 1 FOR 8)"), "ND")
                                     : m(QStringLiteral("A.CDCATEC_STN"), "ND");
    const Membro ES
        = m(QStringLiteral("CASE WHEN A.TIPO_MSC = 'ED' THEN '1' WHEN A.TIPO_MSC = 'SD' THEN '2' END"), "ES");
    const Membro AI = m(QStringLiteral("A.ANO_DOC"), "AI");

    // The order inside each list is the order of the selected columns. It differs between bands:
    // set 8 puts DC before FR in 2018 and after it later.
    QList<Membro> s;
    switch (TipoInfo) {
    case 1: s = {PO}; break;
    case 2: s = {PO, FP}; break;
    case 3: s = {PO, FP, faixa == Outras ? DCa : DC0}; break;
    case 4: s = faixa == Outras ? QList<Membro>{PO, FP, FR, CF} : QList<Membro>{PO, FP, FR}; break;
    case 5: s = faixa == Outras ? QList<Membro>{PO, FR, CF} : QList<Membro>{PO, FR}; break;
    case 6: s = faixa == F2018 || faixa == F2019 ? QList<Membro>{PO, FR, NR} : QList<Membro>{PO, FR, CF, NR}; break;
    case 7:
        if (faixa == F2018)
            s = {PO, FS, FR, ND};
        else if (faixa == F2019)
            s = {PO, FS, FR, ND, ES};
        else if (faixa == F2020)
            s = {PO, FS, FR, CF, ND, ES};
        else
            s = {PO, FS, FR, CF, ND};
        break;
    case 8:
        if (faixa == F2018)
            s = {PO, FP, DC0, FR};
        else if (faixa == Outras)
            s = {PO, FP, FR, DCa};
        else
            s = {PO, FP, FR, DCm};
        break;
    case 9:
        if (faixa == F2019)
            s = {PO, FS, FR, ND, ES, AI};
        else if (faixa == F2020)
            s = {PO, FS, FR, CF, ND, ES, AI};
        else
            s = {PO, FS, FR, CF, ND, AI};
        break;
    }

    // Alias D is TABCATEC in set 7 of 2018 and RECTAB in set 6. The two joins are exclusive, so
    // the alias never clashes.
    QString join = JoinEmpresa;
    if (TipoInfo == 7 && faixa == F2018)
        join += JoinCatec + JoinFuncao;
    else if (TipoInfo == 7 || TipoInfo == 9)
        join += JoinFuncao;
    else if (TipoInfo == 6 && Parte == QLatin1String("L"))
        join += JoinReceitaMSC(faixa == F2018, faixa == F2020, faixa == Outras);
    return partes(s, join, Parte);
}

// The revenue-nature joins of set 6: RECTAB found by a key worked out from A.CODRE.
QString TPCASP::JoinReceitaMSC(bool faixa2018, bool faixa2020, bool outras)
{
    // The level count decides how many characters of the code are kept (n) and which zeros fill it
    // up (suf). The key is 8+2, 8+4, 12+2 or 14+2 characters long for 8, 9, 10 or 11 levels.
    const int niveis = QuantidadeNiveis();
    int n = 0;
    QString suf;
    switch (niveis) {
    case 8:
        n = 8;
        suf = QStringLiteral("'00'");
        break;
    case 9:
        n = 8;
        suf = QStringLiteral("'0000'");
        break;
    case 10:
        n = 12;
        suf = QStringLiteral("'00'");
        break;
    case 11:
        n = 14;
        suf = QStringLiteral("'00'");
        break;
    default: break;
    }
    auto sub
        = [](int de, int quantos) { return QStringLiteral("SUBSTRING(A.CODRE FROM %1 FOR %2)").arg(de).arg(quantos); };
    const QString RE = outras ? QStringLiteral(" LEFT JOIN RECTAB RE ON RE.CODRE = D.CODRE_ORIGEM ") : QString();
    if (n == 0)
        return RE;
    // The CASE branches built below depend on their order. In the general form '97' is tested
    // first because '9%' would match it too, and REPLACE turns each 9 of the code into 1, not just
    // the first: '97210000' becomes '17210000' before the zeros.
    QString chave;
    if (faixa2018) {
        // In 2018 there is no separate treatment of codes starting with 9. With nine levels ten
        // characters are kept instead of eight, which again makes a key of twelve.
        chave = (niveis == 9 ? sub(1, 10) : sub(1, n)) + QStringLiteral(" || '00'");
    } else {
        const bool de2020 = faixa2020 || outras;
        // Drops the leading 9 to reach the underlying revenue: with eight levels '911180111' gives
        // '11180111' and then '1118011100'.
        QString nove = sub(2, n) + QStringLiteral(" || ") + suf;
        QString tresNoves = QStringLiteral("A.CODRE || '0'");
        QString resto = sub(1, n) + QStringLiteral(" || ") + suf;
        // From the Outras band on, a '999' code with eight levels is no longer just extended by a
        // zero. Its own RECTAB row supplies the origin code, which goes through PEGA_NUMERO.
        if (outras && niveis == 8)
            tresNoves = QStringLiteral("(SELECT P.NUMERO FROM PEGA_NUMERO((SELECT FIRST 1 R.CODRE_ORIGEM FROM RECTAB R "
                                       "WHERE R.CODRENUMERO = A.CODRE)) P)");
        // Ten characters plus two zeros keep the twelve-character key length of the nine-level
        // form.
        if (de2020 && niveis == 9 && FEstado == QLatin1String("PA"))
            resto = sub(1, 10) + QStringLiteral(" || '00'");
        // The branches aim at the same fourteen characters. A nine-character code leaves eight
        // after the leading 9 and gets six zeros; a longer one is cut to twelve or ten characters
        // and filled with two or four.
        if (de2020 && niveis == 10 && FEstado == QLatin1String("MS"))
            nove = QStringLiteral("CASE WHEN CHAR_LENGTH(A.CODRE) >= 10 THEN ")
                   + (faixa2020 ? sub(2, 12) + QStringLiteral(" || '00'") : sub(2, 10) + QStringLiteral(" || '0000'"))
                   + QStringLiteral(" ELSE ") + sub(2, 12) + QStringLiteral(" || '000000' END");
        // This test uses the revenue UF, whereas the two above use the state. Deductions are
        // translated through RECORC_DEDUCOES: the dots are removed, eight characters kept and '00'
        // added, and '97' codes follow that same path.
        if (niveis == 8 && F_UF_RECEITA == QLatin1String("PB"))
            chave = QStringLiteral("CASE WHEN A.CODRE LIKE '9%' AND A.CODRE NOT LIKE '999%' THEN "
                                   "SUBSTRING(REPLACE((SELECT FIRST 1 RD.CODRE FROM RECORC_DEDUCOES RD "
                                   "WHERE RD.COD_TCE = A.CODRE), '.', '') FROM 1 FOR 8) || '00' "
                                   "WHEN A.CODRE LIKE '999%' THEN A.CODRE || '0' ELSE ")
                    + sub(1, 8) + QStringLiteral(" || '00' END");
        else
            chave = QStringLiteral("CASE WHEN A.CODRE LIKE '97%' THEN REPLACE(A.CODRE, '9', '1') || ") + suf
                    + QStringLiteral(" WHEN A.CODRE LIKE '9%' AND A.CODRE NOT LIKE '999%' THEN ") + nove
                    + QStringLiteral(" WHEN A.CODRE LIKE '999%' THEN ") + tresNoves + QStringLiteral(" ELSE ") + resto
                    + QStringLiteral(" END");
    }
    // NR reads D in both layouts. With eight levels the key finds D itself; otherwise it finds F,
    // whose CODRE_ORIGEM leads to D, so the validity tests belong on F.
    const char *achada = niveis == 8 ? "D" : "F";
    QString validade;
    // These tests go into the ON clause. In a WHERE they would drop the balance row instead of
    // leaving its revenue code null.
    if (!faixa2018) {
        validade = QStringLiteral(" AND %1.VALIDO = 'S'").arg(QLatin1String(achada));
        if (faixa2020 || outras)
            validade += QStringLiteral(" AND %1.CONTA_MATRIZ IS NOT NULL").arg(QLatin1String(achada));
    }
    QString j;
    if (niveis == 8)
        j = QStringLiteral(" LEFT JOIN RECTAB D ON D.CODRENUMERO = ") + chave + validade + QLatin1Char(' ');
    else
        j = QStringLiteral(" LEFT JOIN RECTAB F ON F.CODRENUMERO = ") + chave + validade
            + QStringLiteral(" LEFT JOIN RECTAB D ON D.CODRE = F.CODRE_ORIGEM ");
    // RE must come last because its condition refers to D.
    return j + RE;
}

QVariant TPCASP::SQLInfoComplementarMSCFonro(int TipoInfo, const QString &Parte)
{
    // Before 2022, and for an unknown set or part, the answer is a null variant. Part A returns a
    // list of column names, while the other parts return SQL text.
    const int ano = exercicioInteiro(FExercicio);
    if (ano < 2022 || TipoInfo < 0 || TipoInfo > 9)
        return {};
    // Indexed by TipoInfo, with the bar as separator: set 2 gives the list UG, BALCO, ISF.
    static const char *const chaves[10] = {"UG|BALCO",
                                           "UG|BALCO",
                                           "UG|BALCO|ISF",
                                           "UG|BALCO|ISF",
                                           "UG|BALCO|ISF|FONRO",
                                           "UG|BALCO|FONRO",
                                           "UG|BALCO|CODRE|FONRO",
                                           "UG|BALCO|CDCATEC|CDFUNCAO|CDSUBFUNCAO|FONRO",
                                           "UG|BALCO|ISF|FONRO",
                                           "UG|BALCO|CDCATEC|CDFUNCAO|CDSUBFUNCAO|FONRO|ANO_DOC|NDOC"};
    if (Parte == QLatin1String("A"))
        return QString::fromLatin1(chaves[TipoInfo]).split(QLatin1Char('|'));
    if (Parte != QLatin1String("S") && Parte != QLatin1String("L") && Parte != QLatin1String("G"))
        return {};
    if (TipoInfo == 0)
        return QString(QLatin1String(""));
    // Type 2 gives 20231 and type 8 gives 10132. Type 1 and the remaining cases give 10131,
    // including a null type when the company join finds nothing.
    const Membro PO = m(QStringLiteral("CASE WHEN C.TIPO = 1 THEN '10131' WHEN C.TIPO = 2 THEN '20231' "
                                       "WHEN C.TIPO = 8 THEN '10132' ELSE '10131' END"),
                        "PO");
    const Membro FP = m(atributo("B"), "FP");
    const Membro DC0 = m(QStringLiteral("'0'"), "DC", false);
    const Membro DC = m(QStringLiteral("CASE WHEN A.BALCO LIKE '21%' OR (A.BALCO LIKE '22%' AND "
                                       "coalesce(a.isf, B.IDENTIFICADOR_SUP_FINAN) = 'F') THEN '1' END"),
                        "DC");
    const Membro FR = m(QStringLiteral("SUBSTRING(A.FONRO FROM 1 FOR 4)"), "FR");
    // FONRO is split in two halves: '15401070' gives FR '1540' and CO '1070', while '15000000'
    // gives CO null. A null FONRO is read as zeros and so also gives CO null.
    const Membro CO = m(semZero(QStringLiteral("SUBSTRING(COALESCE(A.FONRO, '00000000') FROM 5 FOR 4)")), "CO");
    const Membro NR = m(QStringLiteral("SUBSTRING(A.CODRE FROM 1 FOR 8)"), "NR");
    // Built without m because the select joins the two columns into one code, while the grouping
    // lists them separately.
    const Membro FS{QStringLiteral("A.CDFUNCAO||A.CDSUBFUNCAO AS FS"), QStringLiteral("A.CDFUNCAO, A.CDSUBFUNCAO")};
    const Membro ND = m(QStringLiteral("A.CDCATEC"), "ND");
    const Membro AI = m(QStringLiteral("A.ANO_DOC"), "AI");
    const bool de2025 = ano >= 2025;
    QList<Membro> s;
    switch (TipoInfo) {
    case 1: s = {PO}; break;
    case 2: s = de2025 ? QList<Membro>{PO, FP, FR, CO} : QList<Membro>{PO, FP}; break;
    case 3: s = de2025 ? QList<Membro>{PO, FP, DC0, FR, CO} : QList<Membro>{PO, FP, DC0}; break;
    case 4: s = {PO, FP, FR, CO}; break;
    case 5: s = {PO, FR, CO}; break;
    case 6: s = {PO, FR, CO, NR}; break;
    case 7: s = {PO, FS, FR, CO, ND}; break;
    case 8: s = {PO, FP, FR, DC}; break;
    case 9: s = {PO, FS, FR, CO, ND, AI}; break;
    }
    // The codes here come from the balance row itself, so the company join, needed by PO, is
    // enough for each set.
    return partes(s, JoinEmpresa, Parte);
}
