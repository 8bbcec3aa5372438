// A ficha whose field gives no sheet (the catalogue lacks the field, or the field has no sheet
// number) is shown on the field relation screen as a ficha without a field is, in every
// exercise band, and the mark follows the row as the user relates and clears it; the picker
// up to 2020 refuses such a field. Then F2 works on every relation screen as it opens, with
// no row clicked first.
#include "AmbienteTeste.h"
#include "ComoUsuario.h"
#include "relationscreens/FCampos.h"
#include "relationscreens/FCampos2021.h"
#include "relationscreens/FCampos2025.h"
#include "relationscreens/FRelacionaMERAX.h"

#include "../relations/CamposFixture.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QColor kSemCampo(0xFF, 0x80, 0x80); // $8080FF

// The fichas 20 to 24 of subfunction 361, each related to one way of giving a sheet or none:
// 20 to a field the catalogue lacks, 21 to a field whose sheet is NULL, 22 empty, 23 blanks,
// 24 to a field with a sheet (`comPlanilha`). Ficha 10 stays without a field.
void fichasDosCampos(CamposFixture &f, int comPlanilha)
{
    f.inst.exercicio.runSql(QStringLiteral(
        "INSERT INTO MERAX_TIPO (MERAX_ID, GRUPO, SUBGRUPO, SUBFUNCAO, EXCETO_FUNDEB, DESCRICAO, CAMPO_PLANILHA)"
        " VALUES (9001, 1, 'EF', '361', 'N', '361 - Ensino Fundamental - sem planilha', NULL);\n"
        "INSERT INTO MERAX_TIPO (MERAX_ID, GRUPO, SUBGRUPO, SUBFUNCAO, EXCETO_FUNDEB, DESCRICAO, CAMPO_PLANILHA)"
        " VALUES (9002, 1, 'EF', '361', 'N', '361 - Ensino Fundamental - planilha vazia', '');\n"
        "INSERT INTO MERAX_TIPO (MERAX_ID, GRUPO, SUBGRUPO, SUBFUNCAO, EXCETO_FUNDEB, DESCRICAO, CAMPO_PLANILHA)"
        " VALUES (9003, 1, 'EF', '361', 'N', '361 - Ensino Fundamental - planilha em branco', '   ');\n"));
    const int ids[] = {8888, 9001, 9002, 9003, comPlanilha};
    for (int i = 0; i < 5; ++i) {
        f.ficha(20 + i, "12", "361", "EF", "1.500", "N", "33903000");
        f.inst.exercicio.runSql(
            QStringLiteral("UPDATE DESDIS SET MERAX_ID = %1 WHERE FICHA = %2;").arg(ids[i]).arg(20 + i));
    }
}

int linhaDaFichaCampos(TFRelacionaMERAX &tela, int ficha)
{
    for (int i = 0; i < tela.cdsDespesa.recordCount(); ++i)
        if (tela.cdsDespesa.recordAt(i).value(QStringLiteral("FICHA")).toInt() == ficha)
            return i;
    return -1;
}

// The colour a user sees in the field column of a ficha's row: a pixel of the grid's picture
// in that cell, off its text.
QColor corDoCampo(TFRelacionaMERAX &tela, int ficha)
{
    const int linha = linhaDaFichaCampos(tela, ficha);
    if (linha < 0)
        return {};
    tela.DBGrid1->scrollTo(tela.DBGrid1->model()->index(linha, 0));
    comoUsuario::processa();
    const QRect celula = tela.DBGrid1->visualRect(tela.DBGrid1->model()->index(linha, 0));
    const QImage foto = tela.DBGrid1->viewport()->grab().toImage();
    return QColor(foto.pixel(celula.right() - 3, celula.top() + 3));
}

// The field of the catalogue with a sheet that the screen of the exercise relates in these tests.
int campoComPlanilha(CamposFixture &f, int ano)
{
    if (ano >= 2021)
        return f.id("1397");
    f.inst.exercicio.runSql(QStringLiteral(
        "INSERT INTO MERAX_TIPO (MERAX_ID, GRUPO, SUBGRUPO, SUBFUNCAO, EXCETO_FUNDEB, DESCRICAO, CAMPO_PLANILHA)"
        " VALUES (1, 1, 'EF', '361', 'N', '361 - Ensino Fundamental - Exceto FUNDEB', '7');\n"));
    return 1;
}

void fotoSemPlanilha(QWidget *w, const QString &nome)
{
    w->grab().save(testsupport::pastaCapturas() + QLatin1Char('/') + nome + QStringLiteral(".png"));
}

} // namespace

// Each exercise band: the fichas whose field gives no sheet are marked as the ficha without a
// field is, the selected row too; the ficha whose field has a sheet is not.
TEST(CampoSemPlanilha, TheScreenMarksEveryFichaWhoseFieldGivesNoSheet)
{
    for (const int ano : {2020, 2023, 2025}) {
        SCOPED_TRACE(ano);
        CamposFixture f(ano);
        const int bom = campoComPlanilha(f, ano);
        fichasDosCampos(f, bom);
        ScriptedUi ui(f.ctx);
        TFRelacionaMERAX tela(f.ctx);
        ASSERT_TRUE(comoUsuario::ativa(tela));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&tela));
        fotoSemPlanilha(&tela, QStringLiteral("CampoSemPlanilha-%1").arg(ano));
        const struct
        {
            int ficha;
            bool marcada;
            const char *porque;
        } casos[] = {
            {10, true, "no field"},          {20, true, "a field the catalogue lacks"},
            {21, true, "a NULL sheet"},      {22, true, "an empty sheet"},
            {23, true, "a sheet of blanks"}, {24, false, "a field with a sheet"},
        };
        for (const auto &c : casos) {
            SCOPED_TRACE(c.porque);
            const QColor cor = corDoCampo(tela, c.ficha);
            if (c.marcada)
                EXPECT_EQ(cor, kSemCampo) << cor.name().toStdString();
            else
                EXPECT_NE(cor, kSemCampo) << cor.name().toStdString();
            // Selected, the row keeps the mark (or its absence).
            ASSERT_TRUE(comoUsuario::clicaCelula(tela.DBGrid1, linhaDaFichaCampos(tela, c.ficha), 1));
            const QColor selecionada = corDoCampo(tela, c.ficha);
            EXPECT_EQ(selecionada == kSemCampo, c.marcada) << selecionada.name().toStdString();
        }
    }
}

// The mark follows the row: "Limpar Campo [MERAX]" on the ficha with a sheet marks it; an
// exchange file relating a ficha to a field without a sheet marks it; one relating a ficha to
// a field the catalogue lacks is refused and the row keeps its look.
TEST(CampoSemPlanilha, TheMarkFollowsClearingAndImporting)
{
    CamposFixture f(2023);
    fichasDosCampos(f, f.id("1397"));
    QTemporaryDir pasta;
    const auto arquivo = [&pasta](const QString &nome, int ficha, int id) {
        platform::DataSet troca;
        troca.addField(QStringLiteral("FICHA"), platform::FieldType::Integer);
        troca.addField(QStringLiteral("MERAX_ID"), platform::FieldType::Integer);
        troca.createDataSet();
        troca.appendRecord({ficha, id});
        const QString caminho = pasta.filePath(nome);
        troca.saveToFile(caminho);
        return caminho;
    };
    const QString semPlanilha = arquivo(QStringLiteral("sem-planilha.xml"), 24, 9002);
    const QString foraDoCatalogo = arquivo(QStringLiteral("fora.xml"), 10, 8888);
    ScriptedUi ui(f.ctx);
    TFRelacionaMERAX tela(f.ctx);
    ASSERT_TRUE(comoUsuario::ativa(tela));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tela));

    ASSERT_NE(corDoCampo(tela, 24), kSemCampo);
    ASSERT_TRUE(
        comoUsuario::menuDeContexto(tela.DBGrid1, tela.DBGrid1->model()->index(linhaDaFichaCampos(tela, 24), 1)));
    ASSERT_TRUE(comoUsuario::aciona(tela.LimparaCampo1));
    EXPECT_EQ(corDoCampo(tela, 24), kSemCampo) << "cleared";

    ui.answerOpenFile(semPlanilha).answerMessage(platform::ui::Button::Ok);
    ASSERT_TRUE(comoUsuario::pressiona(tela.BntImportar));
    EXPECT_EQ(ui.calls().last().text, QStringLiteral("Arquivo Importado Com Sucesso!"));
    EXPECT_EQ(tela.cdsDespesa.recordAt(linhaDaFichaCampos(tela, 24)).value(QStringLiteral("MERAX_ID")).toInt(), 9002);
    EXPECT_EQ(corDoCampo(tela, 24), kSemCampo) << "imported to a field without a sheet";

    ui.answerOpenFile(foraDoCatalogo).answerMessage(platform::ui::Button::Ok);
    ASSERT_TRUE(comoUsuario::pressiona(tela.BntImportar));
    EXPECT_EQ(ui.calls().last().text,
              QStringLiteral("O arquivo relaciona fichas a campos que não existem no catálogo de campos do MERAX "
                             "deste exercício:\nFicha 10 (campo 8888)\nNenhum relacionamento foi importado."));
    EXPECT_TRUE(tela.cdsDespesa.recordAt(linhaDaFichaCampos(tela, 10)).isNull(QStringLiteral("MERAX_ID")));
    EXPECT_EQ(corDoCampo(tela, 10), kSemCampo);
    fotoSemPlanilha(&tela, QStringLiteral("CampoSemPlanilha-seguindo"));
}

// Up to 2020: F2 on the ficha without a field, the group clicked, a field without a sheet
// clicked and OK pressed: the box, the picker still open and nothing related; then the field
// with a sheet is taken, its row loses the mark and Salvar writes it.
TEST(CampoSemPlanilha, ThePickerUpTo2020RefusesAFieldWithoutASheet)
{
    CamposFixture f(2020);
    const int bom = campoComPlanilha(f, 2020);
    fichasDosCampos(f, bom);
    ScriptedUi ui(f.ctx);
    TFRelacionaMERAX tela(f.ctx);
    ASSERT_TRUE(comoUsuario::ativa(tela));
    ASSERT_TRUE(comoUsuario::clicaCelula(tela.DBGrid1, linhaDaFichaCampos(tela, 10), 1));
    ASSERT_EQ(corDoCampo(tela, 10), kSemCampo);

    bool recusou = false;
    ui.answerModal([&](QWidget &w) {
        auto &p = dynamic_cast<TFCampos &>(w);
        EXPECT_TRUE(comoUsuario::ativa(p));
        EXPECT_TRUE(comoUsuario::clica(p.findChild<QLabel *>(QStringLiteral("Label4"))));
        const auto linhaDoId = [&p](int id) {
            for (int i = 0; i < p.cdsCampos.recordCount(); ++i)
                if (p.cdsCampos.recordAt(i).value(QStringLiteral("MERAX_ID")).toInt() == id)
                    return i;
            return -1;
        };
        // Each field without a sheet chosen by OK and by a double click on its row.
        for (const bool duplo : {false, true})
            for (const int semPlanilha : {9001, 9002, 9003}) {
                SCOPED_TRACE(semPlanilha);
                SCOPED_TRACE(duplo ? "double click" : "OK");
                const int antes = int(ui.calls().size());
                ui.answerMessage(platform::ui::Button::Ok);
                if (duplo) {
                    EXPECT_TRUE(
                        comoUsuario::clicaDuploCelula(p.DBGrid1, p.DBGrid1->model()->index(linhaDoId(semPlanilha), 0)));
                } else {
                    EXPECT_TRUE(comoUsuario::clicaCelula(p.DBGrid1, linhaDoId(semPlanilha), 0));
                    EXPECT_TRUE(comoUsuario::pressiona(p.btnOK));
                }
                EXPECT_EQ(ui.calls().size(), antes + 1);
                EXPECT_EQ(ui.calls().last().text,
                          QStringLiteral("O campo escolhido não tem planilha no catálogo de campos do MERAX: a despesa "
                                         "da ficha ficaria fora do arquivo. Escolha outro campo."));
                EXPECT_EQ(ui.calls().last().messageKind, platform::ui::MessageKind::Warning);
                EXPECT_TRUE(p.isVisible());
                EXPECT_EQ(p.result(), 0);
            }
        recusou = true;
        fotoSemPlanilha(&p, QStringLiteral("CampoSemPlanilha-picker-2020"));
        EXPECT_TRUE(comoUsuario::clicaCelula(p.DBGrid1, linhaDoId(bom), 0));
        EXPECT_TRUE(comoUsuario::pressiona(p.btnOK));
        EXPECT_FALSE(p.isVisible());
        return p.result();
    });
    ASSERT_TRUE(comoUsuario::tecla(tela.DBGrid1, Qt::Key_F2));
    ASSERT_TRUE(recusou);
    EXPECT_EQ(tela.cdsDespesa.value(QStringLiteral("FICHA")).toInt(), 10);
    EXPECT_EQ(tela.cdsDespesa.value(QStringLiteral("MERAX_ID")).toInt(), bom);
    EXPECT_NE(corDoCampo(tela, 10), kSemCampo);
    ui.answerMessage(platform::ui::Button::Ok);
    ASSERT_TRUE(comoUsuario::pressiona(tela.btnOK));
    EXPECT_EQ(f.relacao(10).toInt(), bom);
}
