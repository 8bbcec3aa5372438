// The account relation screens of both layouts over a database of entity 1 whose look-up rows
// carry only another entity's number (2): a category of TABCATEC used by entity 1's education
// ficha, and a revenue code of RECTAB of entity 1's unrelated ficha. The fichas meet those
// rows, so the expense screen lists the category, as the row it is, and a relation saved
// there is written to that row; the revenue screen lists the ficha with its account's name.
#include "AmbienteTeste.h"
#include "RelacaoTeste.h"
#include "ScriptedUi.h"
#include "usuario/ComoUsuario.h"

#include "data/ClientDataSet.h"
#include "platform/dataset/Record.h"
#include "relationscreens/FLista.h"
#include "relationscreens/FLista2021.h"
#include "relationscreens/FRelacionar.h"
#include "relationscreens/FRelacionar2021.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using platform::ui::Button;

namespace {

// Entity 1 (CADCLI, every ficha) beside look-up rows of number 2 alone.
const char *const kOutroNumero
    = "INSERT INTO TABEMPRESA (PK_TABEMPRESA, DB, EMPRESA, NOME) VALUES (1, 1, 1, 'PREFEITURA DE LAVRAS');\n"
      "INSERT INTO TABCATEC (PK_TABCATEC, DB, CATEC, NOME, TIPO_CAT, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO,"
      " DESDOBRO) VALUES (40, 2, '3.3.90.17', 'Material de outro numero', 'A', '3', '3', '90', '17', '00');\n"
      "INSERT INTO DESDIS (PK_DESDIS, DB, FICHA, FUNCAO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, EXTRA)"
      " VALUES (40, 1, 40, '12', '3', '3', '90', '17', '00', 'N');\n"
      "INSERT INTO RECTAB (PK_RECTAB, DB, CODRE, NOMRE, TIPO) VALUES (40, 2, '1112.02.00', 'IPTU DE OUTRO NUMERO',"
      " 'A');\n"
      "INSERT INTO RECDIS (PK_RECDIS, DB, FICHA, CODRE, EXTRA) VALUES (40, 1, 40, '1112.02.00', 'N');\n";

void captura(QWidget &w, const QString &nome)
{
    QDir().mkpath(testsupport::pastaCapturas());
    w.grab().save(testsupport::pastaCapturas() + QLatin1Char('/') + nome + u".png"_s);
}

// The grid rows of the active tab as "field|field|..." for the fields given.
QStringList linhas(TClientDataSet &ds, const QStringList &campos)
{
    QStringList out;
    for (int i = 0; i < ds.recordCount(); ++i) {
        QStringList l;
        for (const QString &c : campos)
            l << ds.recordAt(i).text(c);
        out << l.join(QLatin1Char('|'));
    }
    return out;
}

// Relates the grid row `linha` as a user does: the row clicked, F2, the code typed in the
// picker and its row clicked, OK; then "Salvar", its box answered. The pickers (by name) and
// boxes seen, in order.
template <class Picker>
QStringList relaciona(TFRelacionarContas &tela, ScriptedUi &ui, int linha, const QString &codigo)
{
    QTableView *grade = tela.gradeAtiva();
    EXPECT_TRUE(comoUsuario::clicaCelula(grade, linha, 1));
    ui.answerModal([&](QWidget &w) {
        auto &p = dynamic_cast<Picker &>(w);
        comoUsuario::ativa(p);
        comoUsuario::digita(p.edCodigo, codigo, {}, false);
        int achada = -1;
        for (int i = 0; i < p.cdsDados().recordCount() && achada < 0; ++i)
            if (p.cdsDados().recordAt(i).text(u"CODIGO"_s) == codigo)
                achada = i;
        EXPECT_GE(achada, 0) << codigo.toStdString();
        comoUsuario::clicaCelula(p.DBGrid1, achada, 0);
        comoUsuario::pressiona(p.btnOK);
        return p.result();
    });
    comoUsuario::tecla(grade, Qt::Key_F2);
    ui.answerMessage(Button::Ok);
    EXPECT_TRUE(comoUsuario::pressiona(tela.btnOK));
    QStringList vistas;
    for (const auto &c : ui.calls())
        vistas << c.text;
    return vistas;
}

} // namespace

// Up to 2020: the category of number 2 is listed for entity 1's ficha, as the row of number 2,
// and relating it writes that row; the revenue tab lists entity 1's ficha with the code's name.
TEST(ConsultaDeOutroNumero, AsTelasAte2020ListamESalvamALinhaDeOutroNumero)
{
    RelacaoTeste t(2020, u"MG"_s, QString::fromLatin1(kOutroNumero));
    t.escreveLista2020(u"MERAX_DESPESA_2020.XML"_s, {{u"3000000000"_s, u"DESPESAS"_s, u"N"_s},
                                                     {u"333901700"_s, u"MATERIAL DE OUTRO NUMERO"_s, u"#"_s}});
    t.escreveLista2020(u"MERAX_RECEITA_2016.XML"_s, {{u"4111202001"_s, u"IPTU"_s, u"#"_s}});
    ScriptedUi ui(t.ctx);
    {
        auto tela = std::make_unique<TFRelacionar>(t.ctx);
        tela->preparaTipo(TipoRelacao::Receita, 2020);
        comoUsuario::ativa(*tela);
        EXPECT_EQ(linhas(*tela->dataSetAtivo(), {u"FICHA"_s, u"CODRE"_s, u"NOMRE"_s, u"DB"_s}),
                  QStringList{u"40|1112.02.00|IPTU DE OUTRO NUMERO|1"_s});
    }
    auto tela = std::make_unique<TFRelacionar>(t.ctx);
    tela->preparaTipo(TipoRelacao::Despesa, 2020);
    comoUsuario::ativa(*tela);
    TClientDataSet &ds = *tela->dataSetAtivo();
    ASSERT_EQ(linhas(ds, {u"CATEC"_s, u"NOME"_s, u"DB"_s}), QStringList{u"3.3.90.17|MATERIAL DE OUTRO NUMERO|2"_s});
    captura(*tela, u"consulta-de-outro-numero-2020"_s);
    EXPECT_EQ(relaciona<TFLista>(*tela, ui, 0, u"333901700"_s),
              QStringList({u"FLista"_s, u"Alteração Salva Com Sucesso [Bimestral/Anual - Exercicio Atual]"_s}));
    EXPECT_EQ(t.relacoes(u"SELECT DB, CONTA_MERAX FROM TABCATEC"_s),
              (QMap<QString, QString>{{u"2"_s, u"333901700"_s}}));
    captura(*tela, u"consulta-de-outro-numero-2020-relacionada"_s);
}

// From 2021 the same: the category of number 2 listed, saved to its row.
TEST(ConsultaDeOutroNumero, AsTelasDe2021ListamESalvamALinhaDeOutroNumero)
{
    RelacaoTeste t(2023, u"MG"_s, QString::fromLatin1(kOutroNumero));
    t.escreveLista(u"MERAX_DESPESA_2023.XML"_s,
                   {{1, u"33900000"_s, u"APLICACOES DIRETAS"_s}, {1, u"33901700"_s, u"MATERIAL DE OUTRO NUMERO"_s}});
    t.escreveLista(u"MERAX_RECEITA_2023.XML"_s, {{1, u"1112500100"_s, u"IPTU"_s}});
    ScriptedUi ui(t.ctx);
    {
        auto tela = std::make_unique<TFRelacionar2021>(t.ctx);
        tela->preparaTipo(TipoRelacao2021::Receita, 2023);
        comoUsuario::ativa(*tela);
        EXPECT_EQ(linhas(*tela->dataSetAtivo(), {u"FICHA"_s, u"CODRE"_s, u"NOMRE"_s, u"DB"_s}),
                  QStringList{u"40|1112.02.00|IPTU DE OUTRO NUMERO|1"_s});
    }
    auto tela = std::make_unique<TFRelacionar2021>(t.ctx);
    tela->preparaTipo(TipoRelacao2021::Despesa, 2023);
    comoUsuario::ativa(*tela);
    TClientDataSet &ds = *tela->dataSetAtivo();
    ASSERT_EQ(linhas(ds, {u"CATEC"_s, u"NOME"_s, u"DB"_s}), QStringList{u"3.3.90.17|MATERIAL DE OUTRO NUMERO|2"_s});
    captura(*tela, u"consulta-de-outro-numero-2021"_s);
    EXPECT_EQ(relaciona<TFLista2021>(*tela, ui, 0, u"33901700"_s),
              QStringList({u"FLista2021"_s, u"Alteração Salva Com Sucesso [Bimestral/Anual - Exercicio Atual]"_s}));
    EXPECT_EQ(t.relacoes(u"SELECT DB, CONTA_MERAX FROM TABCATEC"_s), (QMap<QString, QString>{{u"2"_s, u"33901700"_s}}));
    captura(*tela, u"consulta-de-outro-numero-2021-relacionada"_s);
}
