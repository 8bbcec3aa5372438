// Reference-data loading: the generated rows against the counts of the audit courts'
// tables, the one-transaction save service, the registry fills of CE, RN, RR, PB and PI on
// a real database (empty, run twice, with user rows, with two entities), the STN source
// registry, the goal tables and the child-and-adolescent area lists.
#include "CargaFixture.h"
#include "ScriptedUi.h"
#include "TestDatabase.h"

#include "data/Contexto.h"
#include "data/Exception.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "refdata/ListasCarga.h"
#include "refdata/VerificacoesCadastro.h"
#include "data/ZOLVCommit.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "ServidorPrivado.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace refdata::carga;
using namespace carga_teste;

// The registries and the STN source registry.
struct Base : CargaBase
{
    // Hides the base version of the same name, so a snapshot taken through Base also holds the
    // FONTE_STN rows. The filter in onde is applied to both parts: with "WHERE DB = 2" the STN
    // rows of entity 1 stay out of the snapshot as well.
    QStringList registros(const QString &onde = QString()) const
    {
        return CargaBase::registros(onde) << registro(QStringLiteral("FONTE_STN"), onde);
    }
};

} // namespace

// ---- the generated rows -------------------------------------------------------------

TEST(CargaListas, ContagensDasTabelasDosTribunais)
{
    // A list name with a year is what fixes the count, not the name alone: RN.2025.FONGRUPO gives
    // 94 rows for 2025 and 95 for 2026, and RR.2023.FONGRUPO goes from 86 in 2023 to 88, 96 and 98
    // in the following years. A new year inside an existing list therefore needs its own entry
    // here.
    const LinhasDaLista casos[] = {
        {"CE.2022.FONGRUPO", 2022, 71},    {"CE.2023.FONGRUPO", 2023, 85},  {"CE.2019.VINGRUPO", 2019, 47},
        {"CE.ATE2021.VINGRUPO", 2021, 49}, {"CE.2019.FONRO", 2019, 62},     {"CE.ATE2021.FONRO", 2017, 132},
        {"CE.2022.FONRO", 2022, 180},      {"CE.2023.FONRO", 2023, 202},    {"RN.2019.VINGRUPO", 2019, 76},
        {"RN.2020.VINGRUPO", 2020, 75},    {"RN.2021.FONGRUPO", 2021, 57},  {"RN.2022.FONGRUPO", 2022, 79},
        {"RN.2023.FONGRUPO", 2023, 84},    {"RN.2024.FONGRUPO", 2024, 88},  {"RN.2025.FONGRUPO", 2025, 94},
        {"RN.2025.FONGRUPO", 2026, 95},    {"RN.2025.FONCODIGO", 2025, 40}, {"RN.2025.FONCODIGO", 2026, 42},
        {"RN.2019.VINCODIGO", 2019, 23},   {"RR.2023.FONGRUPO", 2023, 86},  {"RR.2023.FONGRUPO", 2024, 88},
        {"RR.2023.FONGRUPO", 2025, 96},    {"RR.2023.FONGRUPO", 2026, 98},  {"RR.2023.FONCODIGO", 2023, 28},
        {"RR.2023.FONCODIGO", 2026, 42},   {"RR.2023.VINGRUPO", 2023, 42},  {"RR.2022.FONGRUPO", 2022, 78},
        {"RR.2022.FONCODIGO", 2022, 27},   {"RR.2021.FONGRUPO", 2021, 54},  {"RR.2019.FONGRUPO", 2020, 52},
        {"RR.2018.FONGRUPO", 2018, 43},    {"PB.2018.FONCODIGO", 2018, 37}, {"PB.2020.FONCODIGO", 2020, 58},
        {"PB.2022.FONCODIGO", 2022, 27},   {"PB.2022.FONGRUPO", 2022, 83},  {"PB.2023.FONGRUPO", 2023, 86},
        {"PB.2024.FONGRUPO", 2024, 88},    {"PB.2024.FONGRUPO", 2025, 96},  {"PB.2024.FONGRUPO", 2026, 97},
        {"PB.2024.FONCODIGO", 2025, 48},   {"PB.2024.FONCODIGO", 2026, 50}, {"PI.2014.FONGRUPO", 2014, 22},
        {"PI.2018.FONGRUPO", 2018, 34},    {"PI.2019.FONGRUPO", 2019, 44},  {"PI.2020.FONGRUPO", 2020, 51},
        {"PI.2021.FONGRUPO", 2021, 54},    {"PI.2022.FONGRUPO", 2022, 81},  {"PI.2023.FONGRUPO", 2023, 86},
        {"PI.2024.FONGRUPO", 2024, 88},    {"PI.2024.FONGRUPO", 2025, 95},  {"PI.2024.FONGRUPO", 2026, 97},
        {"PI.2014.VINGRUPO", 2014, 26},    {"PI.2018.VINGRUPO", 2018, 22},  {"PI.2019.VINGRUPO", 2019, 28},
        {"PI.2021.VINGRUPO", 2021, 31},    {"PI.2024.VINGRUPO", 2025, 9},   {"PI.2024.VINGRUPO", 2026, 11},
        {"PI.2020.FONRO", 2020, 12},       {"PI.2021.FONRO", 2021, 13},     {"PI.2024.FONRO", 2025, 24},
        {"PI.2024.FONRO", 2026, 25},
    };
    confereLinhas(casos);
    EXPECT_EQ(gerado::numObjetivos, 17);
    EXPECT_EQ(gerado::numMetas, 169);
    // A name that matches no list raises data::Exception, so a misspelt name cannot pass for a
    // list with zero rows.
    EXPECT_THROW(lista("XX.2022.FONGRUPO"), data::Exception);
}

TEST(CargaListas, TextosComoOsTribunaisOsEscrevem)
{
    // Codes repeat inside a list, so the lookup takes which occurrence is wanted. The code
    // comparison stands before ++n in the condition, so n counts matches and not rows: for "2124"
    // with ocorrencia 2, the first match makes n 1 and the scan goes on, the second makes it 2 and
    // its text is returned.
    auto texto = [](const char *l, const char *codigo, int ocorrencia = 1) {
        const ListaCarga &x = lista(l);
        int n = 0;
        for (int i = 0; i < x.n; ++i)
            if (QLatin1String(x.linhas[i].codigo) == QLatin1String(codigo) && ++n == ocorrencia)
                return QString::fromUtf8(x.linhas[i].texto);
        // A visible marker instead of an empty string: a missing code then shows up as such in the
        // failure output and cannot be confused with a row whose text is empty.
        return QStringLiteral("<ausente>");
    };
    // The blank at the end is part of the expected text. Trimming the list texts on the way in
    // would break this check and the one on the targets further down.
    EXPECT_EQ(texto("PB.2018.FONGRUPO", "1"), QStringLiteral("Recursos do Exercício Corrente "));
    EXPECT_EQ(texto("CE.2022.FONRO", "2500000000"),
              QStringLiteral("Recursos não Vinculados de Impostos-Exerc. Anter."));
    EXPECT_EQ(texto("CE.ATE2021.FONRO", "2001000000"), QStringLiteral("Recursos Ordinários-Exerc.Ant."));
    EXPECT_EQ(
        texto("PB.2022.FONCODIGO", "2124", 2),
        QStringLiteral("Transferência de Recursos para o Regime Próprio de Previdência Social (Plano Previdenciário)"));
    EXPECT_TRUE(texto("PB.2022.FONCODIGO", "2124", 1).endsWith(QStringLiteral("(Plano Financeiro)")));
    EXPECT_EQ(texto("RN.2019.VINGRUPO", "116", 3), QStringLiteral("Transferências do FUNDEB - Destinação 40%"));
    // This title uses en dashes where the RN one above uses a plain hyphen. The comparison is
    // character by character, so the two must not be unified.
    EXPECT_EQ(texto("PI.2021.FONGRUPO", "118"),
              QStringLiteral("Transferências do FUNDEB 70% – Complementação da União–VAAT"));
    // Targets: 163 end with a blank (108 with two), six without; five begin in lower case.
    int comBranco = 0;
    // Both lists keep the target numbers in table order, which is why the expected values below
    // can be compared as sequences. The 6 numbers without a final blank and the 163 counted with
    // one add up to the 169 targets.
    QList<int> semBranco, minusculas;
    for (int i = 0; i < gerado::numMetas; ++i) {
        const QString t = QString::fromUtf8(gerado::metas[i].texto);
        if (t.endsWith(QLatin1Char(' ')))
            ++comBranco;
        else
            semBranco << gerado::metas[i].numero;
        // Reading position 0 needs a text that is not empty, so an empty target would already
        // break the test here.
        if (t.at(0).isLower())
            minusculas << gerado::metas[i].numero;
    }
    EXPECT_EQ(comBranco, 163);
    EXPECT_EQ(semBranco, (QList<int>{101, 102, 103, 105, 132, 215}));
    EXPECT_EQ(minusculas, (QList<int>{102, 136, 205, 250, 264}));
    // The 7 and the 8 below are positions in the arrays, counted from zero, and not the numbers
    // held in the numero fields.
    EXPECT_TRUE(QString::fromUtf8(gerado::metas[7].texto).endsWith(QStringLiteral("  ")));
    EXPECT_TRUE(QString::fromUtf8(gerado::objetivos[8].titulo).startsWith(QStringLiteral("construir")));
}

// What the program holds in place of a published text says it is a stand-in; what it holds
// as published carries no such mark.
TEST(CargaListas, TextosProvisoriosSeDizemProvisorios)
{
    const QString marca = QStringLiteral("(texto provisório)");
    static const QRegularExpression substituto(QStringLiteral(
        "^(Exercícios? (Corrente|Anteriores) - )?(Indicador de uso|Grupo de fonte de recurso|Código de fonte de recurso|"
        "Fonte de recurso detalhada|Grupo de aplicação|Código de aplicação|Fonte de recurso \\d+|"
        "Detalhamento do grupo de aplicação)\\b"));
    int substitutos = 0;
    for (int i = 0; i < gerado::numListas; ++i)
        for (int j = 0; j < gerado::listas[i].n; ++j) {
            const LinhaCarga &l = gerado::listas[i].linhas[j];
            for (const char *texto : {l.texto, l.c1, l.c2}) {
                const QString t = QString::fromUtf8(texto);
                if (substituto.match(t).hasMatch()) {
                    ++substitutos;
                    EXPECT_TRUE(t.contains(marca)) << gerado::listas[i].nome << " " << l.codigo << ": " << texto;
                }
            }
        }
    EXPECT_GT(substitutos, 0);
    // The 169 targets: the five the program holds as published, unmarked; the others marked.
    const QList<int> publicadas{101, 102, 155, 250, 269};
    // The equality works in both directions: a listed target that carries the mark fails, and so
    // does an unlisted one that lacks it. A target that becomes available as published must be
    // added to the list above at the same time.
    for (int i = 0; i < gerado::numMetas; ++i)
        EXPECT_EQ(QString::fromUtf8(gerado::metas[i].texto).contains(marca),
                  !publicadas.contains(gerado::metas[i].numero))
            << gerado::metas[i].numero;
    for (int i = 0; i < gerado::numObjetivos; ++i)
        EXPECT_FALSE(QString::fromUtf8(gerado::objetivos[i].titulo).contains(marca)) << gerado::objetivos[i].numero;
    // An STN code of the band without a title line of its own is written marked.
    for (int ano : {2019, 2021, 2022, 2026})
        for (const QString &codigo : codigosSTN(ano))
            EXPECT_EQ(tituloSTN(codigo, ano).contains(marca), textoSTN(codigo.mid(2), ano).titulo.isEmpty())
                << codigo.toStdString() << " " << ano;
}

TEST(CargaListas, CodigosETitulosSTNPorFaixa)
{
    // The number of codes depends on the exercise. 2018 has no codes at all, and 2031 gives the
    // same 291 as 2026, so the newest band stays in force for later years until another one is
    // added.
    const std::pair<int, int> contagens[] = {{2018, 0},   {2019, 186}, {2020, 130}, {2021, 142}, {2022, 237},
                                             {2023, 258}, {2024, 267}, {2025, 288}, {2026, 291}, {2031, 291}};
    for (const auto &[ano, n] : contagens)
        EXPECT_EQ(codigosSTN(ano).size(), n) << ano;
    // The 2019 codes have a one-digit prefix, three digits and four more digits, with the same
    // source under the prefixes 1 and 2. From 2022 the samples are in the short form, prefix and
    // three digits, with 9 as a further prefix.
    EXPECT_TRUE(codigosSTN(2019).contains(QStringLiteral("1.410.0391")));
    EXPECT_TRUE(codigosSTN(2019).contains(QStringLiteral("2.410.0391")));
    EXPECT_TRUE(codigosSTN(2026).contains(QStringLiteral("9.863")));
    EXPECT_FALSE(codigosSTN(2025).contains(QStringLiteral("1.863")));
    struct Caso
    {
        const char *codigo;
        int ano;
        const char *titulo;
    };
    // The same prefix is worded differently by band. Prefix 2 adds " - Recursos de Exercícios
    // Anteriores" in 2020, nothing in 2021, "(Exerc.Anterior)" in 2024 and again nothing in 2025.
    // Capitals count too: 1.500 reads "vinculados" in 2022 and "Vinculados" in 2023. The pairs of
    // neighbouring years here guard those borders.
    const Caso casos[] = {
        {"1.001.0000", 2019, "Recursos Ordinários - Recursos do Exercício Corrente"},
        {"2.001.0000", 2020, "Recursos Ordinários - Recursos de Exercícios Anteriores"},
        {"1.214.2100", 2020,
         "Transferências Fundo a Fundo de Recursos do SUS provenientes do Governo Federal - Bloco de Custeio das Ações e "
         "Serviços Públicos de Saúde – Recursos destinados ao enfrentamento da COVID-19 no bojo da ação 21C0 - Recursos "
         "do Exercício Corrente"},
        {"2.001.0000", 2021, "Recursos Ordinários"},
        {"1.129.0040", 2021, "Transferências do FUNDEB – Complementação da União - VAAT - Destinação 30%"},
        {"1.500", 2022, "Recursos não vinculados de Impostos (Exerc.Corrente)"},
        {"1.500", 2023, "Recursos não Vinculados de Impostos (Exerc.Corrente)"},
        {"9.715", 2024,
         "Transferências Destinadas ao Setor Cultural - LC nº 195/2022 – Art. 5º - Audiovisual (Recursos Condicionados)"},
        {"9.605", 2023,
         "Assistência financeira da União destinada à complementação ao pagamento dos pisos salariais para profissionais "
         "daenfermagem (Recursos Condicionados)"},
        {"9.720", 2024,
         "Transferências da União Referentes às participações na exploração de Petróleo e Gás Natural destinadas ao FEP - "
         "Lei 9.478/1997 (Recursos Condicionados)"},
        {"9.762", 2025, "Recursos de Alienação de Ativos - Cessão de Direitos Creditórios"},
        {"2.546", 2025, "Fonte de recursos STN 546 (texto provisório)"},
        {"2.546", 2024, "Fonte de recursos STN 546 (texto provisório) (Exerc.Anterior)"},
        {"9.863", 2026, "Recursos a distribuir - Comitê Gestor IBS (Recursos Condicionados)"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(tituloSTN(QString::fromUtf8(c.codigo), c.ano), QString::fromUtf8(c.titulo))
            << c.codigo << " " << c.ano;
    // textoSTN takes the code without its prefix, "863" and not "9.863", which is why the earlier
    // test passes codigo.mid(2) to it.
    EXPECT_EQ(textoSTN(QStringLiteral("863"), 2026).funcao,
              QStringLiteral(
                  "Controle dos recursos financeiros do IBS sob responsabilidade do Comitê Gestor a serem geridos "
                  "e, após cumpridos os requisitos legais pertinentes, distribuídos aos estados, DF e municípios."));
}

// ---- the save service ---------------------------------------------------------------

TEST(ZOLVCommit, UmaInstanciaEConstrutorRecusado)
{
    // Both calls must hand out the same object, so the comparison is between the addresses and not
    // the contents.
    EXPECT_EQ(TZOLVCommit::New().get(), TZOLVCommit::New().get());
    try {
        TZOLVCommit direto;
        // FAIL records the failure and returns from the test, so it does not end up in the catch
        // block below as if the constructor had refused.
        FAIL() << "construído";
    } catch (const data::Exception &e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral(
                      "Não use o constructor da classe diretamente, recupere a instância ativa com TZOLVCommit.New"));
    }
    // An empty list of data sets has nothing to save and counts as success.
    EXPECT_TRUE(TZOLVCommit::New()->SalvarQuery({}, false));
}

TEST(ZOLVCommit, UmaLinhaRecusadaNaoGravaNadaENomeiaALinha)
{
    Base b;
    auto conexao = b.db.connect();
    platform::DataSet q;
    // The name is needed for the check below: the error text of the save opens with it, followed
    // by a number in brackets, "QGRAVA(0)".
    q.setObjectName(QStringLiteral("QGRAVA"));
    q.setConnection(conexao.get());
    // With the log on, appended rows wait in the data set as pending changes until the save writes
    // them. changeCount, tested after each outcome, tells how many are still waiting.
    q.setLogChanges(true);
    q.setCommandText(QStringLiteral("SELECT * FROM FONTE_STN"));
    q.open();
    // The two rows differ in their first value and in their name but share the second value and
    // the code 1.500, so the database accepts the first and refuses the second. The message must
    // then name "Repetido", the refused row, and not "Recursos".
    q.appendRecord({-1, 1, QStringLiteral("1.500"), QStringLiteral("Recursos"), QVariant()});
    q.appendRecord({-2, 1, QStringLiteral("1.500"), QStringLiteral("Repetido"), QVariant()});
    try {
        TZOLVCommit::New()->SalvarQuery({&q}, false);
        FAIL() << "gravou";
    } catch (const std::exception &e) {
        const QString m = QString::fromUtf8(e.what());
        EXPECT_TRUE(m.startsWith(QStringLiteral("QGRAVA(0) - ApplyUpdates: Erro: "))) << e.what();
        EXPECT_TRUE(m.contains(QStringLiteral("1 registro não foi gravado"))) << e.what();
        EXPECT_TRUE(m.contains(QStringLiteral("Repetido"))) << e.what();
    }
    // The first row was good in itself, yet it is not in the table: the save is one transaction,
    // and the refusal of the second row undoes it as well.
    EXPECT_EQ(b.conta(QStringLiteral("FONTE_STN")), 0);
    // A refused save also empties the pending changes. The rows are gone from the log and have to
    // be appended again before another attempt, as the next lines do.
    EXPECT_EQ(q.changeCount(), 0);
    // Silent: the same refusal answers false; a good save answers true and empties the log.
    q.appendRecord({-1, 1, QStringLiteral("1.500"), QStringLiteral("Recursos"), QVariant()});
    q.appendRecord({-2, 1, QStringLiteral("1.500"), QStringLiteral("Repetido"), QVariant()});
    // With true as the second argument the refusal comes back as false and no exception leaves the
    // call. A caller that passes true must therefore look at the result, or the loss goes
    // unnoticed.
    EXPECT_FALSE(TZOLVCommit::New()->SalvarQuery({&q}, true));
    q.appendRecord({-1, 1, QStringLiteral("1.500"), QStringLiteral("Recursos"), QVariant()});
    // This save would fail too if anything of the refused pair were still pending, since 1.500
    // would then be offered more than once.
    EXPECT_TRUE(TZOLVCommit::New()->SalvarQuery({&q}, true));
    EXPECT_EQ(q.changeCount(), 0);
    EXPECT_EQ(b.conta(QStringLiteral("FONTE_STN")), 1);
    // The blank statement is skipped and does not make the batch fail. The delete after it removes
    // the row of the successful save, so the count of zero below starts from an empty table.
    EXPECT_TRUE(TZOLVCommit::New()->ExecutarSql(
        *conexao, {QStringLiteral("  "), QStringLiteral("DELETE FROM FONTE_STN")}, false));
    // The insert is valid and the second statement is not SQL. The silent call answers false, and
    // the insert must be undone with it: the next line finds no row 1.501.
    EXPECT_FALSE(TZOLVCommit::New()->ExecutarSql(
        *conexao, {QStringLiteral("INSERT INTO FONTE_STN (DB, FONTE_STN) VALUES (1, '1.501')"), QStringLiteral("NADA")},
        true));
    EXPECT_EQ(b.conta(QStringLiteral("FONTE_STN")), 0);
    conexao->close();
}

// ---- the registry fills -----------------------------------------------------------

TEST(CargaFontes, CE2022VazioDepoisDeNovoSemEscrever)
{
    Base b;
    // The verifier is built for a state and an exercise. With no entity given it works on entity
    // -1, as the check on DB in the STN test further down shows.
    auto v = b.verificador(QStringLiteral("CE"), QStringLiteral("2022"));
    v->AtualizacaoCadastro().ATUALIZA_FONTES();
    EXPECT_EQ(v->AtualizacaoCadastro().Erros(), QString());
    // On an empty database the registries end up with exactly the counts of the CE.2022 lists, 71
    // and 180, and the STN registry with the 237 codes of 2022.
    EXPECT_EQ(b.conta(QStringLiteral("FONGRUPO")), 71);
    EXPECT_EQ(b.conta(QStringLiteral("FONRO")), 180);
    EXPECT_EQ(b.conta(QStringLiteral("FONTE_STN")), 237);
    EXPECT_EQ(b.texto(QStringLiteral("SELECT FONGRUPODESC FROM FONGRUPO WHERE FONGRUPO = '500'")),
              QStringLiteral("Recursos não vinculados de Impostos"));
    // Group 899 has no FONTIPO. It must be stored as NULL, which is why the raw value is tested
    // here: read as text, NULL and an empty string might look alike.
    EXPECT_TRUE(b.db.scalar(QStringLiteral("SELECT FONTIPO FROM FONGRUPO WHERE FONGRUPO = '899'")).isNull());
    // Ten-digit detailed sources above the 32-bit range are written.
    EXPECT_EQ(b.texto(QStringLiteral("SELECT DESCRICAO FROM FONRO WHERE FONRO = 2899000002")),
              QStringLiteral("Fonte de recurso detalhada 1899000002 (texto provisório)-Exerc. Anter."));
    // The rows in the save test above are appended with keys -1 and -2. No key of zero or below
    // may remain in the table, so each stored row must have received a positive one.
    EXPECT_EQ(b.conta(QStringLiteral("FONRO"), QStringLiteral("WHERE PK_FONRO <= 0")), 0);
    EXPECT_EQ(b.texto(QStringLiteral("SELECT NOME FROM FONTE_STN WHERE FONTE_STN = '1.500'")),
              QStringLiteral("Recursos não vinculados de Impostos (Exerc.Corrente)"));
    // The snapshot is compared after a second run made with a new verifier, so nothing remembered
    // by the first object can hide a repeated write.
    const QStringList antes = b.registros();
    auto w = b.verificador(QStringLiteral("CE"), QStringLiteral("2022"));
    w->AtualizacaoCadastro().ATUALIZA_FONTES();
    EXPECT_EQ(b.registros(), antes);
}

TEST(CargaFontes, CE2019ParesEFontesNaoDuplicamACadaExecucao)
{
    Base b;
    // Two complete runs on the same database, with a new verifier each time. The counts below are
    // taken after the second, so a row added once per run would show as a doubled count.
    for (int i = 0; i < 2; ++i) {
        auto v = b.verificador(QStringLiteral("CE"), QStringLiteral("2019"));
        v->AtualizacaoCadastro().ATUALIZA_FONTES();
        EXPECT_EQ(v->AtualizacaoCadastro().Erros(), QString());
    }
    EXPECT_EQ(b.conta(QStringLiteral("FONINDUSO")), 2);
    // 45 groups, although the CE.2019.VINGRUPO list has 47 rows for this year. The row count of an
    // application list is therefore not the number of groups to expect in the table.
    EXPECT_EQ(b.conta(QStringLiteral("VINGRUPO")), 45);
    // 45 standard codes 000 and the four pairs, offered again on the second run, held once.
    EXPECT_EQ(b.conta(QStringLiteral("VINCODIGO")), 49);
    EXPECT_EQ(b.conta(QStringLiteral("FONRO")), 62);
    EXPECT_EQ(b.texto(QStringLiteral("SELECT VINGRUPONOME FROM VINGRUPO WHERE VINGRUPO = '410'")),
              QStringLiteral("Recursos vinculados ao RPPS - Plano Previdenciário - Poder Legislativo Municipal"));
    // The standard code 000 of a group takes the group's own name as its DETALHAMENTO and has
    // PADRAO set to S. Both columns are read as one string joined by a bar.
    EXPECT_EQ(b.texto(QStringLiteral(
                  "SELECT DETALHAMENTO || '|' || PADRAO FROM VINCODIGO WHERE VINGRUPO = '001' AND VINCODIGO = '000'")),
              QStringLiteral("Recursos Ordinários|S"));
    EXPECT_EQ(b.texto(QStringLiteral("SELECT DESCRICAO FROM FONRO WHERE FONRO = 1990000003")),
              QStringLiteral("FUNDEF"));
    // The 2019 STN band is written only over a registry of short codes or with its marked code.
    EXPECT_EQ(b.conta(QStringLiteral("FONTE_STN")), 0);
}

TEST(CargaFontes, RN2020SegundaExecucaoSoReescreveOsIndicadores)
{
    Base b;
    auto v = b.verificador(QStringLiteral("RN"), QStringLiteral("2020"));
    v->AtualizacaoCadastro().ATUALIZA_FONTES();
    EXPECT_EQ(v->AtualizacaoCadastro().Erros(), QString());
    // The RN.2020.VINGRUPO list has 75 rows, but they come down to 57 groups; the difference
    // between rows and groups shows up partly as further codes in VINCODIGO.
    EXPECT_EQ(b.conta(QStringLiteral("VINGRUPO")), 57);
    // The pairs 116/000, 117/000, 961/000 and 962/000 are the groups' own standard codes.
    EXPECT_EQ(b.conta(QStringLiteral("VINCODIGO")), 57 + 6);
    EXPECT_EQ(b.texto(QStringLiteral("SELECT VINGRUPONOME FROM VINGRUPO WHERE VINGRUPO = '116'")),
              QStringLiteral("Transferências do FUNDEB - Entrada de Recursos"));
    // Both rows are renamed by hand so that the second run reveals which registry it rewrites. The
    // application group keeps "meu", while the indicator goes back to the court's wording. A fill
    // that updated existing groups here would wipe out what the user typed.
    b.db.runSql(QStringLiteral("UPDATE VINGRUPO SET VINGRUPONOME = 'meu' WHERE VINGRUPO = '001';"
                               "UPDATE FONINDUSO SET DESCRICAO = 'meu' WHERE FONINDUSO = '1';"));
    auto w = b.verificador(QStringLiteral("RN"), QStringLiteral("2020"));
    w->AtualizacaoCadastro().ATUALIZA_FONTES();
    EXPECT_EQ(b.texto(QStringLiteral("SELECT VINGRUPONOME FROM VINGRUPO WHERE VINGRUPO = '001'")),
              QStringLiteral("meu"));
    EXPECT_EQ(b.texto(QStringLiteral("SELECT DESCRICAO FROM FONINDUSO WHERE FONINDUSO = '1'")),
              QStringLiteral("Recursos do Exercício Corrente"));
}

TEST(CargaFontes, RN2025EDe2026)
{
    Base b;
    auto v = b.verificador(QStringLiteral("RN"), QStringLiteral("2025"));
    v->AtualizacaoCadastro().ATUALIZA_FONTES();
    EXPECT_EQ(b.conta(QStringLiteral("FONGRUPO")), 94);
    EXPECT_EQ(b.conta(QStringLiteral("FONCODIGO")), 40);
    // The filter finds the same 40 rows as the plain count above, so none of the codes has another
    // TIPO or VINCULADO.
    EXPECT_EQ(b.conta(QStringLiteral("FONCODIGO"), QStringLiteral("WHERE TIPO = 'P' AND VINCULADO = 'S'")), 40);
    EXPECT_EQ(b.texto(QStringLiteral("SELECT FONCODIGODESC FROM FONCODIGO WHERE FONCODIGO = '0000'")),
              QStringLiteral("Não se aplica"));
    // The 2026 fill runs over the rows left by 2025, as happens when an entity changes exercise.
    // The totals must be those of the 2026 lists, 95 and 42, and not 94 + 95: existing codes are
    // recognised, and one group and two codes are added.
    auto w = b.verificador(QStringLiteral("RN"), QStringLiteral("2026"));
    w->AtualizacaoCadastro().ATUALIZA_FONTES();
    EXPECT_EQ(b.conta(QStringLiteral("FONGRUPO")), 95);
    EXPECT_EQ(b.conta(QStringLiteral("FONCODIGO")), 42);
    const QStringList antes = b.registros();
    auto x = b.verificador(QStringLiteral("RN"), QStringLiteral("2026"));
    x->AtualizacaoCadastro().ATUALIZA_FONTES();
    EXPECT_EQ(b.registros(), antes);
}

TEST(CargaFontes, RRPorFaixa)
{
    // One line per exercise, with the number of rows expected in FONGRUPO, FONCODIGO, FONRO and
    // VINGRUPO on an empty database.
    struct Caso
    {
        const char *ano;
        int grupos, codigos, fonro, vingrupos;
    };
    // 2017 lies before the first band and writes nothing. In 2020 and 2021 FONRO has six rows,
    // from 2022 a single one, and FONCODIGO and VINGRUPO start only in 2022. For that year 26
    // codes are expected although the RR.2022.FONCODIGO list has 27 rows.
    const Caso casos[] = {{"2017", 0, 0, 0, 0},  {"2018", 43, 0, 0, 0},   {"2020", 52, 0, 6, 0},
                          {"2021", 54, 0, 6, 0}, {"2022", 78, 26, 1, 42}, {"2025", 96, 40, 1, 42}};
    for (const Caso &c : casos) {
        // A new database for each exercise: with a shared one, the rows of an earlier year would
        // add to the counts of the next.
        Base b;
        auto v = b.verificador(QStringLiteral("RR"), QString::fromLatin1(c.ano));
        v->AtualizacaoCadastro().ATUALIZA_FONTES();
        EXPECT_EQ(v->AtualizacaoCadastro().Erros(), QString()) << c.ano;
        EXPECT_EQ(b.conta(QStringLiteral("FONGRUPO")), c.grupos) << c.ano;
        EXPECT_EQ(b.conta(QStringLiteral("FONCODIGO")), c.codigos) << c.ano;
        EXPECT_EQ(b.conta(QStringLiteral("FONRO")), c.fonro) << c.ano;
        EXPECT_EQ(b.conta(QStringLiteral("VINGRUPO")), c.vingrupos) << c.ano;
    }
    Base b;
    auto v = b.verificador(QStringLiteral("RR"), QStringLiteral("2021"));
    v->AtualizacaoCadastro().ATUALIZA_FONTES();
    // The detailed sources of this band follow the exercise: 0 and the five preceding years, so
    // 2021 gives 2016 to 2020 and makes the six rows counted above. The inner select sorts the
    // rows first, so that LIST joins them in a known order.
    EXPECT_EQ(b.texto(QStringLiteral("SELECT LIST(FONRO, ',') FROM (SELECT FONRO FROM FONRO ORDER BY FONRO)")),
              QStringLiteral("0,2016,2017,2018,2019,2020"));
    EXPECT_EQ(b.texto(QStringLiteral("SELECT DESCRICAO FROM FONRO WHERE FONRO = 2020")),
              QStringLiteral("Recursos de 2020 Não Comprometidos (Livres)"));
    EXPECT_EQ(b.texto(QStringLiteral("SELECT DESCRICAO FROM FONINDUSO WHERE FONINDUSO = '2'")),
              QStringLiteral("Recursos de Exercícios Anteriores Não Comprometidos (Livres)"));
}

TEST(CargaFontes, PBPorFaixa)
{
    Base b;
    auto v = b.verificador(QStringLiteral("PB"), QStringLiteral("2022"));
    v->AtualizacaoCadastro().ATUALIZA_FONTES();
    EXPECT_EQ(v->AtualizacaoCadastro().Erros(), QString());
    EXPECT_EQ(b.conta(QStringLiteral("FONINDUSO")), 3);
    EXPECT_EQ(b.conta(QStringLiteral("FONGRUPO")), 83);
    // One less than the 27 rows of PB.2022.FONCODIGO, since 2124 stands there twice and is stored
    // once. The check below shows which title remains: the second occurrence, "(Plano
    // Previdenciário)", has replaced "(Plano Financeiro)".
    EXPECT_EQ(b.conta(QStringLiteral("FONCODIGO")), 26);
    EXPECT_EQ(b.conta(QStringLiteral("FONRO")), 1);
    EXPECT_EQ(b.conta(QStringLiteral("VINGRUPO")), 42);
    EXPECT_EQ(
        b.texto(QStringLiteral("SELECT FONCODIGODESC FROM FONCODIGO WHERE FONCODIGO = '2124'")),
        QStringLiteral("Transferência de Recursos para o Regime Próprio de Previdência Social (Plano Previdenciário)"));
    EXPECT_EQ(b.texto(QStringLiteral("SELECT DESCRICAO FROM FONRO WHERE FONRO = 0")),
              QStringLiteral("Recursos do Exercício Corrente ou Recursos de Exercícios Anteriores Comprometidos"));

    // 2019 has no list of its own and is served by the lists of 2018, hence the two groups and the
    // 37 codes. It gets a separate database so that the 2022 rows above do not mix in.
    Base c;
    auto w = c.verificador(QStringLiteral("PB"), QStringLiteral("2019"));
    w->AtualizacaoCadastro().ATUALIZA_FONTES();
    EXPECT_EQ(c.conta(QStringLiteral("FONGRUPO")), 2);
    // The blank before the bar belongs to the title, as the list test expects it, so the fill must
    // store the text untrimmed. The part after the bar is FONTIPO.
    EXPECT_EQ(c.texto(QStringLiteral("SELECT FONGRUPODESC || '|' || FONTIPO FROM FONGRUPO WHERE FONGRUPO = '1'")),
              QStringLiteral("Recursos do Exercício Corrente |1"));
    EXPECT_EQ(c.conta(QStringLiteral("FONCODIGO")), 37);
    // TIPO and VINCULADO are one letter each and are read together: "SS" means TIPO S and
    // VINCULADO S, and "PN" below means TIPO P and VINCULADO N. The two values vary from code to
    // code in this band, unlike in RN 2025.
    EXPECT_EQ(c.texto(QStringLiteral("SELECT TIPO || VINCULADO FROM FONCODIGO WHERE FONCODIGO = '130'")),
              QStringLiteral("SS"));
    EXPECT_EQ(c.texto(QStringLiteral("SELECT TIPO || VINCULADO FROM FONCODIGO WHERE FONCODIGO = '090'")),
              QStringLiteral("PN"));

    Base d;
    auto x = d.verificador(QStringLiteral("PB"), QStringLiteral("2017"));
    x->AtualizacaoCadastro().ATUALIZA_FONTES();
    // The sum of the two counts can only be zero when both tables are empty, so a single check
    // covers them.
    EXPECT_EQ(d.conta(QStringLiteral("FONGRUPO")) + d.conta(QStringLiteral("FONCODIGO")), 0);
}

TEST(CargaFontes, PI2014ApagaNaoReferenciadosERenumeraGrupos)
{
    Base b;
    // The rows set up one case each. "7" is referred to by PPA_ACOES and has a short code, "050"
    // is referred to by nobody, "060" is in use by DESCON but absent from the list, and the
    // application group "900" has no codes. The NULL in DESCON is there because NOT IN over a set
    // containing NULL is never true in SQL, which would leave "050" in place if the delete were
    // written that way.
    b.db.runSql(QStringLiteral("INSERT INTO FONGRUPO (FONGRUPO, FONGRUPODESC) VALUES ('7', 'antigo sete');"
                               "INSERT INTO FONGRUPO (FONGRUPO, FONGRUPODESC) VALUES ('050', 'sem uso');"
                               "INSERT INTO FONGRUPO (FONGRUPO, FONGRUPODESC) VALUES ('060', 'usado');"
                               "INSERT INTO DESCON (CONTA, FONGRUPO) VALUES ('1111', '060');"
                               "INSERT INTO DESCON (CONTA, FONGRUPO) VALUES ('1112', NULL);"
                               "INSERT INTO PPA_ACOES (FONGRUPO) VALUES ('7');"
                               "INSERT INTO VINGRUPO (VINGRUPO, VINGRUPONOME) VALUES ('900', 'sem codigos');"));
    TContexto ctx;
    ScriptedUi ui(ctx);
    // The fill shows a notice and waits for its answer, so the answer has to be prepared before
    // the run starts.
    ui.answerMessage(platform::ui::Button::Ok);
    auto v = b.verificador(QStringLiteral("PI"), QStringLiteral("2014"));
    // Without this the verifier does not know the context to which the scripted interface is
    // attached, and the notice would not be recorded in ui.
    v->DefineContexto(&ctx);
    v->AtualizacaoCadastro().ATUALIZA_FONTES();
    EXPECT_EQ(v->AtualizacaoCadastro().Erros(), QString());
    ASSERT_EQ(ui.calls().size(), 1);
    EXPECT_EQ(ui.calls().at(0).text,
              QStringLiteral(
                  "TABELA DE FONTE DE RECURSO E CODIGO DE APLICAÇÃO FORAM ATUALIZADOS PARA A TABELA DO SAGRES 2014!"));
    // A NULL among the referring values does not keep the unreferenced row.
    EXPECT_EQ(b.conta(QStringLiteral("FONGRUPO"), QStringLiteral("WHERE FONGRUPO = '050'")), 0);
    EXPECT_EQ(b.texto(QStringLiteral("SELECT FONGRUPODESC FROM FONGRUPO WHERE FONGRUPO = '060'")),
              QStringLiteral("usado"));
    // "7" became "007" and the list's row 007 updated it.
    EXPECT_EQ(b.conta(QStringLiteral("FONGRUPO"), QStringLiteral("WHERE FONGRUPO IN ('7', '007')")), 1);
    // The inserted row had no FONTIPO, so the 2 can only come from the list. It proves that the
    // renumbered row was matched and updated instead of being joined by a second one.
    EXPECT_EQ(b.texto(QStringLiteral("SELECT FONTIPO FROM FONGRUPO WHERE FONGRUPO = '007'")), QStringLiteral("2"));
    // The 22 rows of PI.2014.FONGRUPO, one of them being 007, plus the kept "060" make 23. "050"
    // is gone, and "7" does not count apart because it has become 007.
    EXPECT_EQ(b.conta(QStringLiteral("FONGRUPO")), 23);
    EXPECT_EQ(b.conta(QStringLiteral("VINGRUPO"), QStringLiteral("WHERE VINGRUPO = '900'")), 0);
    EXPECT_EQ(b.conta(QStringLiteral("VINGRUPO")), 26);
    // Once a standard code exists the conversion does not run again.
    const QStringList antes = b.registros();
    // A fresh recorder on the same context, with no answer prepared. Its empty list of calls shows
    // that the second run gives no notice, and the snapshot shows that it changes no row.
    ScriptedUi ui2(ctx);
    auto w = b.verificador(QStringLiteral("PI"), QStringLiteral("2014"));
    w->DefineContexto(&ctx);
    w->AtualizacaoCadastro().ATUALIZA_FONTES();
    EXPECT_TRUE(ui2.calls().isEmpty());
    EXPECT_EQ(b.registros(), antes);
}

TEST(CargaFontes, PIFalhaMostraAMensagemDoSagres)
{
    Base b;
    // "X1" cannot be read as a number, which the renumbering of the groups needs. The DESCON row
    // refers to it so that it is not removed beforehand as unreferenced: without that row the code
    // might be gone before the failing step.
    b.db.runSql(QStringLiteral("INSERT INTO FONGRUPO (FONGRUPO, FONGRUPODESC) VALUES ('X1', 'não é número');"
                               "INSERT INTO DESCON (CONTA, FONGRUPO) VALUES ('1111', 'X1');"));
    TContexto ctx;
    ScriptedUi ui(ctx);
    ui.answerMessage(platform::ui::Button::Ok);
    auto v = b.verificador(QStringLiteral("PI"), QStringLiteral("2018"));
    v->DefineContexto(&ctx);
    v->AtualizacaoCadastro().ATUALIZA_FONTES();
    // The text has to match to the character, including the two carriage returns before "ERRO:".
    // The same text is expected in Erros and in the box, and as there is a single box, no success
    // notice follows the failure.
    const QString esperado
        = QStringLiteral("Ocorreram problemas na atualização da tabela de FONTE DE RECURSO de acordo com o "
                         "SAGRES 2018! \r\rERRO:'X1' não é um valor inteiro válido");
    EXPECT_EQ(v->AtualizacaoCadastro().Erros(), esperado);
    ASSERT_EQ(ui.calls().size(), 1);
    EXPECT_EQ(ui.calls().at(0).text, esperado);
}

TEST(CargaFontes, PI2021E2026)
{
    Base b;
    auto v = b.verificador(QStringLiteral("PI"), QStringLiteral("2021"));
    v->AtualizacaoCadastro().ATUALIZA_FONTES();
    EXPECT_EQ(v->AtualizacaoCadastro().Erros(), QString());
    // Two indicators in 2021 against three in 2026 below: the number changes with the band, so the
    // two exercises are tested on separate databases.
    EXPECT_EQ(b.conta(QStringLiteral("FONINDUSO")), 2);
    EXPECT_EQ(b.conta(QStringLiteral("FONGRUPO")), 54);
    EXPECT_EQ(b.conta(QStringLiteral("VINGRUPO")), 31);
    EXPECT_EQ(b.conta(QStringLiteral("FONRO")), 13);
    const QStringList antes = b.registros();
    auto w = b.verificador(QStringLiteral("PI"), QStringLiteral("2021"));
    w->AtualizacaoCadastro().ATUALIZA_FONTES();
    EXPECT_EQ(b.registros(), antes);

    Base c;
    auto x = c.verificador(QStringLiteral("PI"), QStringLiteral("2026"));
    x->AtualizacaoCadastro().ATUALIZA_FONTES();
    EXPECT_EQ(c.conta(QStringLiteral("FONINDUSO")), 3);
    EXPECT_EQ(c.conta(QStringLiteral("FONGRUPO")), 97);
    // The application list shrinks from 31 groups in 2021 to 11 in 2026. On a database already
    // filled for 2021 this count would not hold unless the older groups were removed, so a new one
    // is used.
    EXPECT_EQ(c.conta(QStringLiteral("VINGRUPO")), 11);
    EXPECT_EQ(c.conta(QStringLiteral("FONRO")), 25);
    EXPECT_EQ(c.conta(QStringLiteral("FONTE_STN")), 291);
}

TEST(CargaFontes, RegistroComLinhasDoUsuarioAsMantem)
{
    Base b;
    // Group 950 does not occur in the RN 2022 list, while 500 does but has been renamed by the
    // user. The first must be left alone and the second brought back to the court's title.
    b.db.runSql(
        QStringLiteral("INSERT INTO FONGRUPO (FONGRUPO, FONGRUPODESC, FONTIPO) VALUES ('950', 'do usuário', 'U');"
                       "INSERT INTO FONGRUPO (FONGRUPO, FONGRUPODESC) VALUES ('500', 'renomeado');"));
    auto v = b.verificador(QStringLiteral("RN"), QStringLiteral("2022"));
    v->AtualizacaoCadastro().ATUALIZA_FONTES();
    // The 79 rows of the list plus the user's 950 make 80. The renamed 500 is updated in its
    // place: if it were added again, the count would be 81.
    EXPECT_EQ(b.conta(QStringLiteral("FONGRUPO")), 80);
    EXPECT_EQ(b.texto(QStringLiteral("SELECT FONGRUPODESC || FONTIPO FROM FONGRUPO WHERE FONGRUPO = '950'")),
              QStringLiteral("do usuárioU"));
    EXPECT_EQ(b.conta(QStringLiteral("FONGRUPO"), QStringLiteral("WHERE FONGRUPO = '500'")), 1);
    EXPECT_EQ(b.texto(QStringLiteral("SELECT FONGRUPODESC FROM FONGRUPO WHERE FONGRUPO = '500'")),
              QStringLiteral("Recursos não Vinculados de Impostos"));
}

TEST(CargaFontes, DuasEntidadesAOutraFicaIntacta)
{
    Base b;
    // Entity 2 receives codes that the fill for entity 1 also writes, 500, 1500000000 and 1.500,
    // and others that a clean-up would find unused. A statement that forgets to filter by DB would
    // change or delete them. For entity 1, 7.778 has no reference and 7.779 is used by a DESPES
    // row.
    b.db.runSql(QStringLiteral("INSERT INTO FONGRUPO (DB, FONGRUPO, FONGRUPODESC) VALUES (2, '500', 'da outra');"
                               "INSERT INTO FONGRUPO (DB, FONGRUPO, FONGRUPODESC) VALUES (2, '123', 'só da outra');"
                               "INSERT INTO FONRO (DB, FONRO, DESCRICAO) VALUES (2, 1500000000, 'da outra');"
                               "INSERT INTO FONTE_STN (DB, FONTE_STN, NOME) VALUES (2, '1.500', 'da outra');"
                               "INSERT INTO FONTE_STN (DB, FONTE_STN, NOME) VALUES (2, '7.777', 'sem uso, da outra');"
                               "INSERT INTO FONTE_STN (DB, FONTE_STN, NOME) VALUES (1, '7.778', 'sem uso');"
                               "INSERT INTO FONTE_STN (DB, FONTE_STN, NOME) VALUES (1, '7.779', 'usada');"
                               "INSERT INTO DESPES (DB, FICHA, FONTE_STN) VALUES (1, 1, '7.779');"));
    const QStringList outra = b.registros(QStringLiteral("WHERE DB = 2"));
    // The third argument chooses the entity to be filled, here 1 instead of the default.
    auto v = b.verificador(QStringLiteral("CE"), QStringLiteral("2023"), 1);
    v->AtualizacaoCadastro().ATUALIZA_FONTES();
    EXPECT_EQ(v->AtualizacaoCadastro().Erros(), QString());
    EXPECT_EQ(b.registros(QStringLiteral("WHERE DB = 2")), outra);
    EXPECT_EQ(b.conta(QStringLiteral("FONGRUPO"), QStringLiteral("WHERE DB = 1")), 85);
    EXPECT_EQ(b.conta(QStringLiteral("FONRO"), QStringLiteral("WHERE DB = 1")), 202);
    EXPECT_EQ(b.conta(QStringLiteral("FONTE_STN"), QStringLiteral("WHERE DB = 1 AND FONTE_STN = '7.778'")), 0);
    EXPECT_EQ(b.conta(QStringLiteral("FONTE_STN"), QStringLiteral("WHERE DB = 1 AND FONTE_STN = '7.779'")), 1);
    // The 258 codes of 2023 plus 7.779, which the expense row keeps alive. 7.778 had no such
    // reference and is removed.
    EXPECT_EQ(b.conta(QStringLiteral("FONTE_STN"), QStringLiteral("WHERE DB = 1")), 259);
    // A row written without its entity would escape both filters above, so the missing DB is
    // looked for separately.
    EXPECT_EQ(b.conta(QStringLiteral("FONGRUPO"), QStringLiteral("WHERE DB IS NULL")), 0);
}

TEST(CargaFontes, ExercicioQueNaoENumeroParaOPreenchimento)
{
    Base b;
    TContexto ctx;
    ScriptedUi ui(ctx);
    ui.answerMessage(platform::ui::Button::Ok);
    // The exercise is passed as text and turned into a number only when the fill runs. That is why
    // building the verifier succeeds and the error shows up in Erros and in an error box.
    auto v = b.verificador(QStringLiteral("CE"), QStringLiteral("20x2"));
    v->DefineContexto(&ctx);
    v->AtualizacaoCadastro().ATUALIZA_FONTES();
    EXPECT_EQ(v->AtualizacaoCadastro().Erros(),
              QStringLiteral("Atualizando Fontes \rErro: '20x2' não é um valor inteiro válido"));
    ASSERT_EQ(ui.calls().size(), 1);
    EXPECT_EQ(ui.calls().at(0).messageKind, platform::ui::MessageKind::Error);
    // The fill stops at the unreadable year before anything is written, so no list of a wrongly
    // guessed band ends up in the table.
    EXPECT_EQ(b.conta(QStringLiteral("FONGRUPO")), 0);
}

// ---- the STN source registry ---------------------------------------------------------

TEST(CargaSTN, CodigosCurtosNormalizadosEReencontrados)
{
    Base b;
    b.db.runSql(QStringLiteral("INSERT INTO FONTE_STN (FONTE_STN, NOME) VALUES ('1.001', 'curto');"
                               "INSERT INTO FONTE_STN (FONTE_STN, NOME) VALUES ('1.214.2100', 'presente');"));
    auto v = b.verificador(QStringLiteral("SP"), QStringLiteral("2020"));
    v->AtualizacaoCadastro().ATUALIZA_FONTE_STN();
    EXPECT_EQ(v->AtualizacaoCadastro().Erros(), QString());
    // Equal to the number of codes of 2020, so the two seeded rows were found again and not joined
    // by duplicates. "1.001" was first brought to the long form 1.001.0000 and then received its
    // title, and "1.214.2100" already had the right form.
    EXPECT_EQ(b.conta(QStringLiteral("FONTE_STN")), 130);
    EXPECT_EQ(b.texto(QStringLiteral("SELECT NOME FROM FONTE_STN WHERE FONTE_STN = '1.001.0000'")),
              QStringLiteral("Recursos Ordinários - Recursos do Exercício Corrente"));
    // The whole band belongs to the default entity -1, including the two rows inserted above
    // without a DB.
    EXPECT_EQ(b.conta(QStringLiteral("FONTE_STN"), QStringLiteral("WHERE DB = -1")), 130);
    // No FUNCAO is filled for the 2020 codes. The column has text in later bands, as the sample
    // for 863 in 2026 shows.
    EXPECT_EQ(b.conta(QStringLiteral("FONTE_STN"), QStringLiteral("WHERE FUNCAO IS NOT NULL")), 0);
    // 2019: the marked code goes and the band is written once.
    Base c;
    c.db.runSql(QStringLiteral("INSERT INTO FONTE_STN (FONTE_STN, NOME) VALUES ('1.941.0000', 'marca');"));
    auto w = c.verificador(QStringLiteral("SP"), QStringLiteral("2019"));
    w->AtualizacaoCadastro().ATUALIZA_FONTE_STN();
    EXPECT_EQ(c.conta(QStringLiteral("FONTE_STN")), 186);
    EXPECT_EQ(c.conta(QStringLiteral("FONTE_STN"), QStringLiteral("WHERE FONTE_STN = '1.941.0000'")), 0);
    // Before 2019 nothing.
    Base d;
    // The year is examined before the database is needed: the connection is not even open after
    // the call, so a fill for 2018 costs nothing.
    auto x = d.verificador(QStringLiteral("SP"), QStringLiteral("2018"));
    x->AtualizacaoCadastro().ATUALIZA_FONTE_STN();
    EXPECT_EQ(d.conta(QStringLiteral("FONTE_STN")), 0);
    EXPECT_FALSE(x->Conexao().isOpen());
}

TEST(CargaSTN, SalvamentoRecusadoENomeadoNoErro)
{
    Base b;
    // One row the database refuses makes the one save fail: nothing of the band is written.
    b.db.runSql(QStringLiteral("ALTER TABLE FONTE_STN ADD CONSTRAINT CARGA_RECUSA CHECK (FONTE_STN <> '9.899');"));
    auto v = b.verificador(QStringLiteral("SP"), QStringLiteral("2022"));
    v->AtualizacaoCadastro().ATUALIZA_FONTE_STN();
    // The refusal does not leave the fill as an exception. The message of the save service, with
    // the name of the internal data set in front, is put behind the fill's own introduction, and
    // it carries on with the count and the refused code 9.899.
    EXPECT_TRUE(
        v->AtualizacaoCadastro().Erros().startsWith(QStringLiteral("Erro :O cadastro de fontes STN não foi gravado: "
                                                                   "QRXGRAVA_TEMP(0) - ApplyUpdates: Erro: ")))
        << v->AtualizacaoCadastro().Erros().toStdString();
    EXPECT_TRUE(v->AtualizacaoCadastro().Erros().contains(
        QStringLiteral("1 registro não foi gravado; nenhuma alteração foi gravada")))
        << v->AtualizacaoCadastro().Erros().toStdString();
    EXPECT_TRUE(v->AtualizacaoCadastro().Erros().contains(QStringLiteral("FONTE_STN=9.899")))
        << v->AtualizacaoCadastro().Erros().toStdString();
    // 9.899 is the single code the constraint refuses, yet the other codes of 2022 are missing
    // too: the band goes to the database in one save, so it is written whole or not at all.
    EXPECT_EQ(b.conta(QStringLiteral("FONTE_STN")), 0);
    // Alone, the fill says it in a box too.
    TContexto ctx;
    ScriptedUi ui(ctx);
    ui.answerMessage(platform::ui::Button::Ok);
    auto w = b.verificador(QStringLiteral("SP"), QStringLiteral("2022"));
    // The first run had no context and left its failure in Erros alone. With a context the same
    // text also appears in a box, exactly once.
    w->DefineContexto(&ctx);
    w->AtualizacaoCadastro().ATUALIZA_FONTE_STN();
    ASSERT_EQ(ui.calls().size(), 1);
    EXPECT_EQ(ui.calls().at(0).text, w->AtualizacaoCadastro().Erros());
}

// The fill alone, with the server going down while its one save waits on a row another
// user holds: it stops at the first lost connection and says so once (not one error text
// per remaining row), and nothing of the band is written.
TEST(CargaSTN, ConexaoPerdidaNaGravacaoParaNaPrimeiraEDizUmaVez)
{
    // The test needs a server process that it can stop and start, so it is skipped where none is
    // configured.
    if (!TestDatabase::serverConfigured())
        GTEST_SKIP() << "MERAX_FB_SERVER not set";
    Base b;
    // The seeded row carries a code of the 2022 band under a different name. The fill therefore
    // has to update it, and that update is the statement that will be made to wait.
    b.db.runSql(QStringLiteral("INSERT INTO FONTE_STN (PK_FONTE_STN, FONTE_STN, NOME) VALUES (1, '1.500', 'antigo');"));
    // The verifier below is built directly from a connection and receives neither state nor
    // exercise, unlike those made by the fixture. This single registration row holds them: SP and
    // 2022.
    b.db.runSql(QStringLiteral("DELETE FROM CADCLI;"
                               "INSERT INTO CADCLI (PK_CADCLI, DB, EST, MEXER, CGC) VALUES (1, 1, 'SP', '2022', '');"));
    // The private server opens the file itself: the fixture's embedded attachment lets go.
    b.db.releaseHold();
    testsupport::ServidorPrivado srv;
    ASSERT_TRUE(srv.pronto()) << srv.erro().toStdString();
    const QString banco = b.db.path();
    // The credentials for the private server are passed through the environment. They are removed
    // again after the block, because the variables belong to the process and would still be set
    // for the tests that run later.
    qputenv("MERAX_DB_USER", "SYSDBA");
    qputenv("MERAX_DB_PASSWORD", srv.senha().toLocal8Bit());
    QString erros;
    {
        // The block ends the verifier, the second connection and its transaction before the server
        // is started again. The error text is copied to a variable outside it, since it could not
        // be read from the verifier afterwards.
        TVerificacoesCadastro v(nullptr, QString(), srv.conexao(banco), QString(), false);
        // Makes the save wait for the locked row instead of failing at once with a lock conflict.
        // The wait has to be long enough for the server to be stopped in the middle of it.
        v.Conexao().setLockTimeout(60);
        auto outro = srv.conecta(banco);
        // The transaction stays open until the block ends, and with it the lock. Setting NOME to
        // itself changes no value but still makes the database hold the row. The table name is
        // written without quotes, so this statement does not match the quoted text that the
        // watcher below looks for.
        platform::db::Transaction segura(*outro);
        platform::db::Query q(segura, QStringLiteral("UPDATE FONTE_STN SET NOME = NOME WHERE FONTE_STN = '1.500'"));
        q.exec();
        // If the update had hit no row, nothing would be locked, the save would go straight
        // through and the rest of the test would prove nothing.
        ASSERT_EQ(q.rowsAffected(), 1);
        // Killed once the save's update of the held row is waiting on it.
        testsupport::MataDuranteComando mata(srv, banco, QStringLiteral("UPDATE \"FONTE_STN\""));
        v.AtualizacaoCadastro().ATUALIZA_FONTE_STN();
        ASSERT_TRUE(mata.matou()) << "the save's statement was never seen executing";
        erros = v.AtualizacaoCadastro().Erros();
    }
    qunsetenv("MERAX_DB_USER");
    qunsetenv("MERAX_DB_PASSWORD");
    // Equality, not a search for a fragment: a second message, or the same one repeated for the
    // remaining rows, would make the text longer and fail here.
    EXPECT_EQ(erros, QStringLiteral("Erro :A conexão com a Base de Dados foi perdida durante a atualização das fontes "
                                    "STN: nada foi gravado. Verifique o servidor e a rede e execute a atualização "
                                    "novamente."));
    // The file can be read again only after the server is back. One row with the old name means
    // that neither the waiting update nor the inserts of the band were kept.
    ASSERT_TRUE(srv.inicia()) << srv.erro().toStdString();
    auto c = srv.conecta(banco);
    platform::db::Transaction t(*c);
    platform::db::Query q(t, QStringLiteral("SELECT COUNT(*), MIN(NOME) FROM FONTE_STN"));
    q.exec();
    ASSERT_TRUE(q.next());
    // With a single row, MIN(NOME) is simply the name of that row, so one query gives both the
    // count and the content.
    EXPECT_EQ(q.value(0).toInt(), 1) << "nothing of the band written";
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("antigo"));
}

TEST(CargaSTN, Limpeza2024SemTabelaQueReferePorChave)
{
    Base b;
    // EP_DOTACAO refers to STN sources by key. Without it the fill cannot tell whether a source is
    // in use there.
    b.db.runSql(QStringLiteral("DROP TABLE EP_DOTACAO;"
                               "INSERT INTO FONTE_STN (FONTE_STN, NOME) VALUES ('8.888', 'sem uso');"));
    auto v = b.verificador(QStringLiteral("SP"), QStringLiteral("2024"));
    v->AtualizacaoCadastro().ATUALIZA_FONTE_STN();
    // The 267 codes of 2024 plus 8.888. With the referring table missing, the unused row is left
    // in place, but the band is still written. The 2023 fill in the next test behaves differently.
    EXPECT_EQ(b.conta(QStringLiteral("FONTE_STN")), 268);
    Base c;
    c.db.runSql(QStringLiteral("INSERT INTO FONTE_STN (FONTE_STN, NOME) VALUES ('8.888', 'sem uso');"
                               "INSERT INTO FONTE_STN (FONTE_STN, NOME) VALUES ('8.889', 'por chave');"));
    // The reference is made through the generated key and not through the code, so the key is
    // fetched with a select from the row just inserted.
    c.db.runSql(QStringLiteral(
        "INSERT INTO EP_DOTACAO (FK_FONTE_STN) SELECT PK_FONTE_STN FROM FONTE_STN WHERE FONTE_STN = '8.889';"));
    auto w = c.verificador(QStringLiteral("SP"), QStringLiteral("2025"));
    w->AtualizacaoCadastro().ATUALIZA_FONTE_STN();
    // The 288 codes of 2025 plus 8.889, which EP_DOTACAO refers to. 8.888 is removed this time,
    // because the table exists and no row in it points there.
    EXPECT_EQ(c.conta(QStringLiteral("FONTE_STN")), 289);
    EXPECT_EQ(c.conta(QStringLiteral("FONTE_STN"), QStringLiteral("WHERE FONTE_STN = '8.889'")), 1);
    EXPECT_EQ(c.texto(QStringLiteral("SELECT NOME FROM FONTE_STN WHERE FONTE_STN = '9.762'")),
              QStringLiteral("Recursos de Alienação de Ativos - Cessão de Direitos Creditórios"));
}

// 2023: a clean-up that cannot run (a referring table missing) ends the fill with its
// failure whether or not the entity has STN rows yet; nothing of the band is written.
TEST(CargaSTN, Limpeza2023QueNaoRodaFalhaComESemLinhas)
{
    // Both states of the registry are tried because a fill that looks for unused rows first could
    // skip the failing statement when there are none, and the missing table would then go
    // unnoticed.
    for (const bool comLinha : {true, false}) {
        SCOPED_TRACE(comLinha ? "with a row" : "without rows");
        Base b;
        b.db.runSql(QStringLiteral("DROP TABLE CADCONV_DETALHE;"));
        if (comLinha)
            b.db.runSql(QStringLiteral("INSERT INTO FONTE_STN (FONTE_STN, NOME) VALUES ('8.888', 'sem uso');"));
        auto v = b.verificador(QStringLiteral("SP"), QStringLiteral("2023"));
        QString falha;
        // This failure leaves the call as an exception and is not collected in Erros, so it has to
        // be caught here. If nothing is thrown, falha stays empty and the check below fails.
        try {
            v->AtualizacaoCadastro().ATUALIZA_FONTE_STN();
        } catch (const std::exception &e) {
            falha = data::textoErro(e);
        }
        EXPECT_TRUE(falha.contains(QStringLiteral("CADCONV_DETALHE"))) << falha.toStdString();
        // Either the seeded row alone or nothing: the 258 codes of 2023 are missing, and 8.888 was
        // not removed.
        EXPECT_EQ(b.conta(QStringLiteral("FONTE_STN")), comLinha ? 1 : 0);
    }
}

// ---- the goals and targets ----------------------------------------------------------

TEST(CargaODS, ObjetivosEMetasUmaVezComAChaveDoObjetivo)
{
    Base b;
    auto v = b.verificador(QStringLiteral("SP"), QStringLiteral("2024"));
    v->AtualizacaoCadastro().ATUALIZA_OBJETIVO_META_ODS();
    EXPECT_EQ(v->AtualizacaoCadastro().Erros(), QString());
    EXPECT_EQ(b.conta(QStringLiteral("OBJETIVO_ODS")), 17);
    EXPECT_EQ(b.conta(QStringLiteral("META_ODS")), 169);
    // The join replaces the table name, so the 19 targets are counted through the goal's key.
    // Targets with a wrong or missing FK_OBJETIVO_ODS would not be found by it, although the plain
    // count of 169 above would still be right.
    EXPECT_EQ(b.conta(QStringLiteral("META_ODS m JOIN OBJETIVO_ODS o ON o.PK_OBJETIVO_ODS = m.FK_OBJETIVO_ODS"),
                      QStringLiteral("WHERE o.OBJETIVOODS = '17'")),
              19);
    EXPECT_EQ(
        b.texto(QStringLiteral("SELECT METAODSNOME FROM META_ODS WHERE METAODS = '155'")),
        QStringLiteral(
            "Apoiar e fortalecer a participação das comunidades locais, para melhorar a gestão da água e do saneamento. "));
    EXPECT_EQ(
        b.texto(QStringLiteral("SELECT METAODSNOME FROM META_ODS WHERE METAODS = '250'")),
        QStringLiteral(
            "promover e fazer cumprir leis e políticas não discriminatórias para o desenvolvimento sustentável "));
    // A changed goal title is put back by the second run. The snapshot of the targets is taken
    // after this change and must stay equal, so rewriting the goal may neither duplicate its
    // targets nor give them another key.
    b.db.runSql(QStringLiteral("UPDATE OBJETIVO_ODS SET OBJETIVOODSNOME = 'mudado' WHERE OBJETIVOODS = '10';"));
    const QStringList metas = b.retrato(QStringLiteral("META_ODS"));
    auto w = b.verificador(QStringLiteral("SP"), QStringLiteral("2024"));
    w->AtualizacaoCadastro().ATUALIZA_OBJETIVO_META_ODS();
    EXPECT_EQ(b.conta(QStringLiteral("OBJETIVO_ODS")), 17);
    EXPECT_EQ(b.retrato(QStringLiteral("META_ODS")), metas);
    EXPECT_EQ(b.texto(QStringLiteral("SELECT OBJETIVOODSNOME FROM OBJETIVO_ODS WHERE OBJETIVOODS = '10'")),
              QStringLiteral("Reduzir a desigualdade dentro dos países e entre eles"));
}

TEST(CargaODS, ObjetivoRecusadoNaoDeixaMetasOrfas)
{
    Base b;
    // The constraint refuses goal 3 alone, so the fill has to deal with targets whose parent row
    // does not exist.
    b.db.runSql(QStringLiteral("ALTER TABLE OBJETIVO_ODS ADD CONSTRAINT CARGA_RECUSA CHECK (OBJETIVOODS <> '3');"));
    auto v = b.verificador(QStringLiteral("SP"), QStringLiteral("2024"));
    v->AtualizacaoCadastro().ATUALIZA_OBJETIVO_META_ODS();
    EXPECT_EQ(b.conta(QStringLiteral("OBJETIVO_ODS")), 16);
    // Goal 3 has 13 targets, which leaves 169 - 13 = 156. They are left out instead of being
    // written without a parent, which the next line confirms.
    EXPECT_EQ(b.conta(QStringLiteral("META_ODS")), 169 - 13);
    EXPECT_EQ(b.conta(QStringLiteral("META_ODS"), QStringLiteral("WHERE FK_OBJETIVO_ODS IS NULL")), 0);
    // Both failures stay: the refused goal row (the others were written, so no "nenhuma
    // alteração foi gravada") and what it meant for its targets.
    const QString erros = v->AtualizacaoCadastro().Erros();
    EXPECT_TRUE(erros.startsWith(QStringLiteral("Erro :1 registro de OBJETIVO_ODS não foi gravado:\ninclusão (")))
        << erros.toStdString();
    EXPECT_TRUE(erros.contains(QStringLiteral("OBJETIVOODS=3"))) << erros.toStdString();
    // Failures are joined by a carriage return, and this one is the last. It follows from the
    // refusal reported before it but is stated separately, since it concerns rows that were never
    // offered to the database.
    EXPECT_TRUE(erros.endsWith(QStringLiteral("\rErro :O objetivo 3 não foi gravado; suas metas não foram gravadas.")))
        << erros.toStdString();
    EXPECT_FALSE(erros.contains(QStringLiteral("nenhuma alteração"))) << erros.toStdString();
}

TEST(CargaFontes, LinhaRecusadaDeixaAsOutrasGravadasENomeada)
{
    Base b;
    b.db.runSql(QStringLiteral("ALTER TABLE FONGRUPO ADD CONSTRAINT CARGA_RECUSA CHECK (FONGRUPO <> '550');"));
    auto v = b.verificador(QStringLiteral("CE"), QStringLiteral("2022"));
    v->AtualizacaoCadastro().ATUALIZA_FONTES();
    // 71 rows less the refused one. Unlike the STN save, this registry keeps the good rows when
    // one is refused; 544 and 551, on either side of 550, are both there.
    EXPECT_EQ(b.conta(QStringLiteral("FONGRUPO")), 70);
    EXPECT_EQ(b.conta(QStringLiteral("FONGRUPO"), QStringLiteral("WHERE FONGRUPO IN ('544', '551')")), 2);
    EXPECT_TRUE(v->AtualizacaoCadastro().Erros().startsWith(
        QStringLiteral("Erro :1 registro de FONGRUPO não foi gravado (70 outros foram "
                       "gravados):\ninclusão (")))
        << v->AtualizacaoCadastro().Erros().toStdString();
    EXPECT_TRUE(v->AtualizacaoCadastro().Erros().contains(QStringLiteral("FONGRUPO=550")))
        << v->AtualizacaoCadastro().Erros().toStdString();
    EXPECT_FALSE(v->AtualizacaoCadastro().Erros().contains(QStringLiteral("nenhuma alteração")))
        << v->AtualizacaoCadastro().Erros().toStdString();
    // The refused group does not stop the fill: the detailed sources, a separate list, are written
    // with their full 180 rows.
    EXPECT_EQ(b.conta(QStringLiteral("FONRO")), 180);
}

// A list the database refuses whole: counted, the first five named, and said that none of
// it was written.
TEST(CargaFontes, ListaRecusadaInteiraContadaENaoListada)
{
    Base b;
    // No code of the list is "zz", so the constraint refuses all 71 rows.
    b.db.runSql(QStringLiteral("ALTER TABLE FONGRUPO ADD CONSTRAINT CARGA_RECUSA CHECK (FONGRUPO = 'zz');"));
    auto v = b.verificador(QStringLiteral("CE"), QStringLiteral("2022"));
    v->AtualizacaoCadastro().ATUALIZA_FONTES();
    const QString erros = v->AtualizacaoCadastro().Erros();
    EXPECT_TRUE(erros.startsWith(QStringLiteral("Erro :71 registros de FONGRUPO não foram gravados (nenhum registro da "
                                                "lista foi gravado):\ninclusão (")))
        << erros.toStdString();
    // A line break followed by "inclusão (" opens each named row. Five are named and the remaining
    // 71 - 5 = 66 are given as a number, which keeps the text short enough for a message box.
    EXPECT_EQ(erros.count(QStringLiteral("\ninclusão (")), 5) << erros.toStdString();
    EXPECT_TRUE(erros.endsWith(QStringLiteral("\n... e mais 66 registros recusados."))) << erros.toStdString();
    EXPECT_EQ(b.conta(QStringLiteral("FONGRUPO")), 0);
    EXPECT_EQ(b.conta(QStringLiteral("FONRO")), 180);
}

// SP 2023 with the STN save refused (one row), one source group refused and every
// application group refused: no failure replaces another, each is in Erros and in the one
// box at the end, the refusal of a whole list is counted rather than listed row by row, and
// "nenhuma alteração foi gravada" is said only of the STN save, which wrote nothing.
TEST(CargaFontes, CadaFalhaFicaNosErrosENaCaixa)
{
    Base b;
    b.db.runSql(QStringLiteral("ALTER TABLE FONTE_STN ADD CONSTRAINT CARGA_RECUSA_STN CHECK (FONTE_STN <> '1.500');"
                               "ALTER TABLE FONGRUPO ADD CONSTRAINT CARGA_RECUSA_GRUPO CHECK (FONGRUPO <> '19');"
                               "ALTER TABLE VINGRUPO ADD CONSTRAINT CARGA_RECUSA_APLICACAO CHECK (VINGRUPO = 'zz');"));
    QString erros;
    // The -1 is the default entity, and the last argument is the number of boxes expected in the
    // run. The texts of the boxes come back as a list, and the content of Erros goes to the
    // variable passed in.
    const QStringList caixas = b.roda(QStringLiteral("SP"), QStringLiteral("2023"), -1, &erros, 1);
    // Splitting on the carriage return gives one entry per failure, because the lines inside a
    // failure are separated by line feeds.
    const QStringList falhas = erros.split(QLatin1Char('\r'));
    // An assertion that stops the test, since the checks below read entries 0 to 2 and would go
    // out of range in a shorter list.
    ASSERT_GE(falhas.size(), 3) << erros.toStdString();
    EXPECT_TRUE(falhas.at(0).startsWith(QStringLiteral("Erro :O cadastro de fontes STN não foi gravado: "
                                                       "QRXGRAVA_TEMP(0) - ApplyUpdates: Erro: ")))
        << falhas.at(0).toStdString();
    EXPECT_TRUE(falhas.at(0).contains(QStringLiteral("1 registro não foi gravado; nenhuma alteração foi gravada")));
    EXPECT_TRUE(falhas.at(0).contains(QStringLiteral("FONTE_STN=1.500")));
    // One refused and 16 written make the 17 source groups SP has in this exercise; the table
    // count at the end confirms the 16.
    EXPECT_TRUE(falhas.at(1).startsWith(QStringLiteral("Erro :1 registro de FONGRUPO não foi gravado (16 outros foram "
                                                       "gravados):\ninclusão (")))
        << falhas.at(1).toStdString();
    EXPECT_TRUE(falhas.at(1).contains(QStringLiteral("FONGRUPO=19")));
    // The groups and their codes are written by the same step and counted together. VINGRUPO ends
    // up empty, so the 132 rows reported as written are the ones in VINCODIGO.
    EXPECT_TRUE(falhas.at(2).startsWith(QStringLiteral("Erro :132 registros de VINGRUPO/VINCODIGO não foram gravados "
                                                       "(132 outros foram gravados):\n")))
        << falhas.at(2).toStdString();
    // Five of the 132 refused rows are named, which leaves 132 - 5 = 127.
    EXPECT_TRUE(falhas.at(2).endsWith(QStringLiteral("\n... e mais 127 registros recusados.")))
        << falhas.at(2).toStdString();
    EXPECT_EQ(falhas.at(2).count(QStringLiteral("\ninclusão (")), 5) << "five rows named, then the count";
    // Starts at 1 because entry 0 is the STN save, the one place where the phrase is true. The
    // failures after it come from steps that did write rows.
    for (int i = 1; i < falhas.size(); ++i)
        EXPECT_FALSE(falhas.at(i).contains(QStringLiteral("nenhuma alteração"))) << falhas.at(i).toStdString();
    ASSERT_EQ(caixas.size(), 1);
    EXPECT_EQ(caixas.at(0), erros);
    EXPECT_EQ(b.conta(QStringLiteral("FONTE_STN")), 0);
    EXPECT_EQ(b.conta(QStringLiteral("FONGRUPO")), 16);
    EXPECT_EQ(b.conta(QStringLiteral("VINGRUPO")), 0);
}

// Every band of the five states on an empty registry: the rows of the courts' lists (the
// application groups each with its standard code 000), the STN band of the exercise, the
// notices of PI; then a second run leaves every registry as it was. One test per state (they
// run side by side); each band on a fresh copy.
namespace {

struct CasoIdempotente
{
    const char *uf, *ano;
    // The first six follow the order in which contagens returns its numbers, since they are
    // compared with it as one vector. stn is kept apart and counted with its own query.
    int induso, grupo, codigo, fonro, vingrupo, vincodigo, stn;
    int avisos1, avisos2; // notices of the first and second run
};
// Zeros are expectations too: the registry must stay empty in that exercise. CE 2025 repeats the
// 85 and 202 of 2023 because its lists have not changed, while its STN band grows from 258 to 288.
// PI 2019 gives its notice on both runs and PI 2018 only on the first.
const CasoIdempotente kCasosIdempotentes[] = {
    {"CE", "2017", 2, 0, 0, 132, 49, 49, 0, 0, 0},   {"CE", "2021", 2, 0, 0, 132, 49, 49, 142, 0, 0},
    {"CE", "2023", 0, 85, 0, 202, 0, 0, 258, 0, 0},  {"CE", "2025", 0, 85, 0, 202, 0, 0, 288, 0, 0},
    {"RN", "2018", 0, 0, 0, 0, 0, 0, 0, 0, 0},       {"RN", "2019", 2, 0, 0, 0, 54, 76, 0, 0, 0},
    {"RN", "2021", 2, 57, 4, 0, 0, 0, 142, 0, 0},    {"RN", "2022", 3, 79, 20, 0, 0, 0, 237, 0, 0},
    {"RN", "2023", 3, 84, 21, 0, 0, 0, 258, 0, 0},   {"RN", "2024", 3, 88, 21, 0, 0, 0, 267, 0, 0},
    {"RR", "2023", 3, 86, 28, 1, 42, 42, 258, 0, 0}, {"RR", "2024", 3, 88, 28, 1, 42, 42, 267, 0, 0},
    {"RR", "2026", 3, 98, 42, 1, 42, 42, 291, 0, 0}, {"PB", "2020", 0, 2, 58, 0, 0, 0, 130, 0, 0},
    {"PB", "2023", 3, 86, 28, 1, 42, 42, 258, 0, 0}, {"PB", "2024", 3, 88, 28, 1, 42, 42, 267, 0, 0},
    {"PB", "2025", 3, 96, 48, 1, 42, 42, 288, 0, 0}, {"PB", "2026", 3, 97, 50, 1, 42, 42, 291, 0, 0},
    {"PI", "2015", 0, 0, 0, 0, 0, 0, 0, 0, 0},       {"PI", "2018", 0, 34, 0, 0, 22, 22, 0, 1, 0},
    {"PI", "2019", 2, 44, 0, 0, 28, 28, 0, 1, 1},    {"PI", "2020", 2, 51, 0, 12, 28, 28, 130, 0, 0},
    {"PI", "2022", 3, 81, 0, 9, 9, 9, 237, 0, 0},    {"PI", "2023", 3, 86, 0, 13, 9, 9, 258, 0, 0},
    {"PI", "2024", 3, 88, 0, 13, 9, 9, 267, 0, 0},   {"PI", "2025", 3, 95, 0, 24, 9, 9, 288, 0, 0},
};

// Each entry becomes a test of its own. A case for another state needs that state added here, or
// the case would not run.
const char *const kCasosIdempotentesEstados[] = {"CE", "RN", "RR", "PB", "PI"};

class CargaFontesPorEstado : public testing::TestWithParam<const char *>
{ };

} // namespace

TEST_P(CargaFontesPorEstado, CadaFaixaVaziaEDepoisIdempotente)
{
    for (const CasoIdempotente &c : kCasosIdempotentes) {
        // Compares the letters and not the pointers: the two strings come from different tables,
        // and equal literals need not share an address.
        if (QLatin1String(c.uf) != QLatin1String(GetParam()))
            continue;
        const QString uf = QString::fromLatin1(c.uf), ano = QString::fromLatin1(c.ano);
        Base b;
        // The context and the database are created outside the loop over the runs, so the second
        // run meets what the first one left behind.
        TContexto ctx;
        QStringList antes;
        for (int rodada = 0; rodada < 2; ++rodada) {
            const int avisos = rodada == 0 ? c.avisos1 : c.avisos2;
            QString erros;
            // The expected number of notices is passed in and compared again with the number that
            // came back, so a missing box and an extra one are both noticed.
            EXPECT_EQ(b.roda(ctx, uf, ano, -1, &erros, avisos).size(), avisos) << c.uf << c.ano;
            EXPECT_EQ(erros, QString()) << c.uf << c.ano;
            if (rodada == 0) {
                EXPECT_EQ(b.contagens(),
                          (std::vector<int>{c.induso, c.grupo, c.codigo, c.fonro, c.vingrupo, c.vincodigo}))
                    << c.uf << c.ano;
                EXPECT_EQ(b.conta(QStringLiteral("FONTE_STN")), c.stn) << c.uf << c.ano;
                // Taken after the first run alone. The second run is compared with it in the other
                // branch and must leave the content equal, not just the counts.
                antes = b.registros();
            } else {
                EXPECT_EQ(b.registros(), antes) << c.uf << c.ano;
            }
        }
    }
}

// Names each test after its state, so that a failure can be seen and a single state be run on its
// own. GoogleTest requires these names to be unique and made of letters, digits or underscores,
// which the two-letter codes are.
INSTANTIATE_TEST_SUITE_P(Faixas, CargaFontesPorEstado, testing::ValuesIn(kCasosIdempotentesEstados),
                         [](const testing::TestParamInfo<const char *> &i) { return std::string(i.param); });

// Every band of the table belongs to one of the states above: none is left out.
TEST(CargaFontes, CadaFaixaDaTabelaTemSeuEstado)
{
    // Without this check, a row whose state is missing from the list would be skipped by the
    // filter in the test above and never be reported.
    for (const CasoIdempotente &c : kCasosIdempotentes)
        EXPECT_TRUE(std::any_of(std::begin(kCasosIdempotentesEstados), std::end(kCasosIdempotentesEstados),
                                [&](const char *uf) { return QLatin1String(uf) == QLatin1String(c.uf); }))
            << c.uf << c.ano;
}

// A column that every table it belongs to lacks fails every row written there: the failure
// is said once, with the tables it hit, not once a row; the other registries are written.
TEST(CargaFontes, ColunaAusenteEmTodasAsTabelasDitaUmaVezComAsTabelas)
{
    Base b;
    b.db.runSql(QStringLiteral("ALTER TABLE FONINDUSO DROP DESCRICAO; ALTER TABLE FONRO DROP DESCRICAO;"));
    QString erros;
    const QStringList caixas = b.roda(QStringLiteral("RR"), QStringLiteral("2023"), -1, &erros, 1);
    // One message for both tables, with their names in brackets after it. Two separate errors
    // would add a carriage return and a second text, and the equality would fail.
    const QString esperado = QStringLiteral("Erro :Campo DESCRICAO não encontrado. (tabelas FONINDUSO, FONRO)");
    EXPECT_EQ(erros, esperado);
    EXPECT_EQ(caixas, QStringList{esperado});
    EXPECT_EQ(b.conta(QStringLiteral("FONINDUSO")), 0);
    EXPECT_EQ(b.conta(QStringLiteral("FONRO")), 0);
    // The missing column affects the two tables that lost it. The source groups do not use
    // DESCRICAO and receive their 86 rows.
    EXPECT_EQ(b.conta(QStringLiteral("FONGRUPO")), 86);
}

// The same with the pair writer, which writes row by row: the rows' one cause is said once,
// with how many rows it refused, not once a row up to five.
TEST(CargaFontes, RecusasDeUmaMesmaCausaDitasUmaVezComAContagem)
{
    Base b;
    // Only the group table loses a column. The codes can still be written, so the two halves of
    // the same step end differently.
    b.db.runSql(QStringLiteral("ALTER TABLE VINGRUPO DROP VINGRUPONOME;"));
    QString erros;
    const QStringList caixas = b.roda(QStringLiteral("RR"), QStringLiteral("2023"), -1, &erros, 1);
    // RR 2023 has 42 groups and 42 standard codes, so the 42 refusals are the groups and the "42
    // outros" the codes. As the cause is the same for the refused rows, it is given once with its
    // count in place of five sample rows.
    const QString esperado = QStringLiteral("Erro :42 registros de VINGRUPO/VINCODIGO não foram gravados (42 outros "
                                            "foram gravados):\nCampo VINGRUPONOME não encontrado. (42 registros)");
    EXPECT_EQ(erros, esperado);
    EXPECT_EQ(caixas, QStringList{esperado});
}
