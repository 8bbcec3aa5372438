#pragma once
// Rows that only their code or their entity tells apart, for the account relation screens,
// and the walk that relates, clears and saves them one at a time as a user does: the row
// clicked, F2 and a code picked or "Limpar Campo", then Salvar; each save must write that
// row alone, say it saved and nothing else (no refused key, no "another user changed it").
#include "PassosUsuario.h"
#include "RelacaoTeste.h"
#include "ScriptedUi.h"
#include "TestDatabase.h"

#include "data/ClientDataSet.h"
#include "platform/dataset/Record.h"
#include "relationscreens/FRelacionarContas.h"

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

// Beside a fixture's own accounts (keys from 20, codes the state MG keeps, none the
// beginning of another's code, so a pick's walk over sub-accounts meets no other row):
// - ficha 20: two codes in RECDIS, neither related; two deductions of one deducted code,
//   one from each, both related alike, and a second deducted code from the first;
// - ficha 21: three codes sharing one relation; ficha 22: three codes, three relations;
// - ficha 23 in two entities (DB 1 and 2): the same code with the same relation, its
//   account named in each entity, and a deduction in each, related alike;
// - category 3.3.90.14 in both entities, related alike, used by education expense in each.
inline const char *const kLinhasVarias
    = "INSERT INTO RECTAB (PK_RECTAB, CODRE, NOMRE, TIPO) VALUES (20, '1114.01.00', 'TAXA DE LICENCA', 'A');\n"
      "INSERT INTO RECTAB (PK_RECTAB, CODRE, NOMRE, TIPO) VALUES (21, '1114.02.00', 'TAXA DE VISTORIA', 'A');\n"
      "INSERT INTO RECTAB (PK_RECTAB, CODRE, NOMRE, TIPO) VALUES (22, '1115.01.00', 'CONTRIBUICAO A', 'A');\n"
      "INSERT INTO RECTAB (PK_RECTAB, CODRE, NOMRE, TIPO) VALUES (23, '1115.02.00', 'CONTRIBUICAO B', 'A');\n"
      "INSERT INTO RECTAB (PK_RECTAB, CODRE, NOMRE, TIPO) VALUES (24, '1115.03.00', 'CONTRIBUICAO C', 'A');\n"
      "INSERT INTO RECTAB (PK_RECTAB, CODRE, NOMRE, TIPO) VALUES (25, '1116.01.00', 'COTA A', 'A');\n"
      "INSERT INTO RECTAB (PK_RECTAB, CODRE, NOMRE, TIPO) VALUES (26, '1116.02.00', 'COTA B', 'A');\n"
      "INSERT INTO RECTAB (PK_RECTAB, CODRE, NOMRE, TIPO) VALUES (27, '1116.03.00', 'COTA C', 'A');\n"
      "INSERT INTO RECTAB (PK_RECTAB, DB, CODRE, NOMRE, TIPO) VALUES (28, 1, '1117.01.00', 'TAXA DA CAMARA', 'A');\n"
      "INSERT INTO RECTAB (PK_RECTAB, DB, CODRE, NOMRE, TIPO) VALUES (29, 2, '1117.01.00', 'TAXA DO FUNDO', 'A');\n"
      "INSERT INTO RECDIS (PK_RECDIS, FICHA, CODRE, EXTRA) VALUES (20, 20, '1114.01.00', 'N');\n"
      "INSERT INTO RECDIS (PK_RECDIS, FICHA, CODRE, EXTRA) VALUES (21, 20, '1114.02.00', 'N');\n"
      "INSERT INTO RECDIS (PK_RECDIS, FICHA, CODRE, EXTRA, CONTA_MERAX) VALUES (22, 21, '1115.01.00', 'N', 'R1');\n"
      "INSERT INTO RECDIS (PK_RECDIS, FICHA, CODRE, EXTRA, CONTA_MERAX) VALUES (23, 21, '1115.02.00', 'N', 'R1');\n"
      "INSERT INTO RECDIS (PK_RECDIS, FICHA, CODRE, EXTRA, CONTA_MERAX) VALUES (24, 21, '1115.03.00', 'N', 'R1');\n"
      "INSERT INTO RECDIS (PK_RECDIS, FICHA, CODRE, EXTRA, CONTA_MERAX) VALUES (25, 22, '1116.01.00', 'N', 'R1');\n"
      "INSERT INTO RECDIS (PK_RECDIS, FICHA, CODRE, EXTRA, CONTA_MERAX) VALUES (26, 22, '1116.02.00', 'N', 'R2');\n"
      "INSERT INTO RECDIS (PK_RECDIS, FICHA, CODRE, EXTRA, CONTA_MERAX) VALUES (27, 22, '1116.03.00', 'N', 'R3');\n"
      "INSERT INTO RECDIS (PK_RECDIS, DB, FICHA, CODRE, EXTRA, CONTA_MERAX) VALUES (28, 1, 23, '1117.01.00', 'N', 'R1');\n"
      "INSERT INTO RECDIS (PK_RECDIS, DB, FICHA, CODRE, EXTRA, CONTA_MERAX) VALUES (29, 2, 23, '1117.01.00', 'N', 'R1');\n"
      "INSERT INTO RECORC_DEDUCOES (PK_RECORC_DEDUCOES, FICHA, CODRE, CODRE_REF, CONTA_MERAX)"
      " VALUES (20, 20, '1114.01.00', '9511.14.00', 'D1');\n"
      "INSERT INTO RECORC_DEDUCOES (PK_RECORC_DEDUCOES, FICHA, CODRE, CODRE_REF, CONTA_MERAX)"
      " VALUES (21, 20, '1114.02.00', '9511.14.00', 'D1');\n"
      "INSERT INTO RECORC_DEDUCOES (PK_RECORC_DEDUCOES, FICHA, CODRE, CODRE_REF, CONTA_MERAX)"
      " VALUES (24, 20, '1114.01.00', '9511.15.00', 'D1');\n"
      "INSERT INTO RECORC_DEDUCOES (PK_RECORC_DEDUCOES, DB, FICHA, CODRE, CODRE_REF, CONTA_MERAX)"
      " VALUES (22, 1, 23, '1117.01.00', '9511.17.00', 'D1');\n"
      "INSERT INTO RECORC_DEDUCOES (PK_RECORC_DEDUCOES, DB, FICHA, CODRE, CODRE_REF, CONTA_MERAX)"
      " VALUES (23, 2, 23, '1117.01.00', '9511.17.00', 'D1');\n"
      "INSERT INTO TABCATEC (PK_TABCATEC, DB, CATEC, NOME, TIPO_CAT, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO,"
      " DESDOBRO, CONTA_MERAX) VALUES (20, 1, '3.3.90.14', 'Diarias', 'A', '3', '3', '90', '14', '00', 'C1');\n"
      "INSERT INTO TABCATEC (PK_TABCATEC, DB, CATEC, NOME, TIPO_CAT, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO,"
      " DESDOBRO, CONTA_MERAX) VALUES (21, 2, '3.3.90.14', 'Diarias', 'A', '3', '3', '90', '14', '00', 'C1');\n"
      "INSERT INTO DESDIS (PK_DESDIS, DB, FICHA, FUNCAO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, EXTRA)"
      " VALUES (20, 1, 20, '12', '3', '3', '90', '14', '00', 'N');\n"
      "INSERT INTO DESDIS (PK_DESDIS, DB, FICHA, FUNCAO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, EXTRA)"
      " VALUES (21, 2, 20, '12', '3', '3', '90', '14', '00', 'N');\n";

// One step of the walk: the row (by its table's key) and the code picked, or none to clear it.
struct PassoLinha
{
    int pk;
    const char *codigo = nullptr;
};

// The steps every grid of a kind takes over the rows above, each a save of its own; the
// codes picked are given by the layout's list (`codigos`, three of the kind's).
inline QList<PassoLinha> passosLinhaALinha(TipoRelacao tipo, const char *const codigos[3])
{
    switch (tipo) {
    case TipoRelacao::Receita:
        return {{20, codigos[0]}, // one of ficha 20's two codes
                {21, codigos[1]}, // the other, to a relation of its own
                {20}, // cleared again
                {23}, // one of three codes that share a relation
                {22, codigos[2]}, // another of them to a relation of its own
                {26}, // one of three codes, three relations
                {27, codigos[0]},
                {28}, // ficha 23 of entity 1, its twin of entity 2 left as it is (a pick
                {29}}; // would relate both: the twin is a sub-account of the same code)
    case TipoRelacao::Deducao:
        return {{20}, // one of two deductions of one code by ficha 20
                {21, codigos[0]},
                {24, codigos[2]}, // the second deducted code from the first
                {22}, // ficha 23's of entity 1
                {23, codigos[1]}};
    case TipoRelacao::Despesa:
        return {{20}, // 3.3.90.14 of entity 1
                {21}};
    }
    return {};
}

// Categories without an entity number beside entities' own, used by education expense: 3.3.90.17
// shared (key 40), unrelated, which entity 1 uses and has no row of, and entity 2's own (41),
// which it uses, related to `relacaoDaCamara`; 3.3.90.18 shared (42) beside entity 1's own
// (43), which only entity 1 uses. The screen lists 40, 41 and 43, never 42 (each entity meets
// its own row first).
inline QString categoriasCompartilhadas(const char *relacaoDaCamara)
{
    return QStringLiteral(
               "INSERT INTO TABCATEC (PK_TABCATEC, DB, CATEC, NOME, TIPO_CAT, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO,"
               " DESDOBRO) VALUES (40, NULL, '3.3.90.17', 'Compartilhada', 'A', '3', '3', '90', '17', '00');\n"
               "INSERT INTO TABCATEC (PK_TABCATEC, DB, CATEC, NOME, TIPO_CAT, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO,"
               " DESDOBRO, CONTA_MERAX) VALUES (41, 2, '3.3.90.17', 'Da Camara', 'A', '3', '3', '90', '17', '00',"
               " '%1');\n"
               "INSERT INTO TABCATEC (PK_TABCATEC, DB, CATEC, NOME, TIPO_CAT, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO,"
               " DESDOBRO) VALUES (42, NULL, '3.3.90.18', 'Compartilhada', 'A', '3', '3', '90', '18', '00');\n"
               "INSERT INTO TABCATEC (PK_TABCATEC, DB, CATEC, NOME, TIPO_CAT, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO,"
               " DESDOBRO) VALUES (43, 1, '3.3.90.18', 'Da Prefeitura', 'A', '3', '3', '90', '18', '00');\n"
               "INSERT INTO DESDIS (PK_DESDIS, DB, FICHA, FUNCAO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO,"
               " EXTRA) VALUES (40, 1, 40, '12', '3', '3', '90', '17', '00', 'N');\n"
               "INSERT INTO DESDIS (PK_DESDIS, DB, FICHA, FUNCAO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO,"
               " EXTRA) VALUES (41, 2, 40, '12', '3', '3', '90', '17', '00', 'N');\n"
               "INSERT INTO DESDIS (PK_DESDIS, DB, FICHA, FUNCAO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO,"
               " EXTRA) VALUES (42, 1, 41, '12', '3', '3', '90', '18', '00', 'N');\n")
        .arg(QLatin1String(relacaoDaCamara));
}

// The steps over the rows above: the shared 3.3.90.17 related to entity 2's code (a pick
// relates the rows of the code that begin with it too: entity 2's stays as it was) and
// saved alone; entity 1's own 3.3.90.18 related, the shared one of that code left as it is;
// the shared 3.3.90.17 cleared, entity 2's keeping its relation; then entity 2's cleared.
inline QList<PassoLinha> passosCompartilhadas(const char *relacaoDaCamara, const char *outra)
{
    return {{40, relacaoDaCamara}, {43, outra}, {40}, {41}};
}

// The rows of a category the expense grid lists, as "entity number|name" (an empty number for
// a row without one).
inline QStringList linhasDaCategoria(TClientDataSet &ds, const QString &catec)
{
    QStringList out;
    for (int i = 0; i < ds.recordCount(); ++i) {
        const platform::Record r = ds.recordAt(i);
        if (r.text(QStringLiteral("CATEC")) == catec)
            out << r.text(QStringLiteral("DB")) + QLatin1Char('|') + r.text(QStringLiteral("NOME"));
    }
    return out;
}

namespace linhaalinha {

inline QString tabela(TipoRelacao tipo)
{
    return tipo == TipoRelacao::Receita   ? QStringLiteral("RECDIS")
           : tipo == TipoRelacao::Despesa ? QStringLiteral("TABCATEC")
                                          : QStringLiteral("RECORC_DEDUCOES");
}

// The columns of a row that the grid shows or keeps and that tell the rows above apart.
inline QStringList colunas(TipoRelacao tipo)
{
    return tipo == TipoRelacao::Receita
               ? QStringList{QStringLiteral("FICHA"), QStringLiteral("CODRE"), QStringLiteral("DB")}
           : tipo == TipoRelacao::Despesa ? QStringList{QStringLiteral("CATEC"), QStringLiteral("DB")}
                                          : QStringList{QStringLiteral("FICHA"), QStringLiteral("CODRE"),
                                                        QStringLiteral("CODRE_REF"), QStringLiteral("DB")};
}

// Every row's relation by its key, as the database holds it.
inline QMap<int, QString> relacoes(const TestDatabase &banco, TipoRelacao tipo)
{
    QMap<int, QString> out;
    for (const QVariantList &l : banco.select(QStringLiteral("SELECT PK_%1, CONTA_MERAX FROM %1").arg(tabela(tipo))))
        out.insert(l.at(0).toInt(), l.at(1).isNull() ? QStringLiteral("<null>") : l.at(1).toString());
    return out;
}

} // namespace linhaalinha

// Walks the steps on the active grid of the screen (its database `banco`). Picker: the
// layout's code-list picker class (edCodigo, cdsDados(), btnOK).
template <class Picker>
void relacionaLinhaALinha(TFRelacionarContas &tela, ScriptedUi &ui, const TestDatabase &banco,
                          const QList<PassoLinha> &passos)
{
    const TipoRelacao tipo = tela.tipo();
    QTableView *grade = tela.gradeAtiva();
    TClientDataSet &ds = *tela.dataSetAtivo();
    const QString sucesso = tela.exercicioSeguinte()
                                ? QStringLiteral("Alteração Salva Com Sucesso [Anual - Exercicio Anterior]")
                                : QStringLiteral("Alteração Salva Com Sucesso [Bimestral/Anual - Exercicio Atual]");
    QMap<int, QString> esperadas = linhaalinha::relacoes(banco, tipo);
    const QStringList colunas = linhaalinha::colunas(tipo);
    for (const PassoLinha &passo : passos) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3")
                         .arg(linhaalinha::tabela(tipo))
                         .arg(passo.pk)
                         .arg(passo.codigo ? QString::fromLatin1(passo.codigo) : QStringLiteral("(limpa)"))
                         .toStdString());
        // The grid row of the table's row, by what tells them apart.
        const QList<QVariantList> chave
            = banco.select(QStringLiteral("SELECT %1 FROM %2 WHERE PK_%2 = %3")
                               .arg(colunas.join(QStringLiteral(", ")), linhaalinha::tabela(tipo))
                               .arg(passo.pk));
        ASSERT_EQ(chave.size(), 1);
        int linha = -1;
        for (int i = 0; i < ds.recordCount() && linha < 0; ++i) {
            const platform::Record r = ds.recordAt(i);
            bool igual = true;
            for (int c = 0; c < colunas.size(); ++c)
                igual = igual && r.text(colunas.at(c)) == chave.first().at(c).toString();
            if (igual)
                linha = i;
        }
        ASSERT_GE(linha, 0) << "not listed";
        passos::clicaLinha(grade, linha);
        ASSERT_EQ(ds.recNo(), linha + 1);

        const int antes = int(ui.calls().size());
        QStringList caixas;
        if (passo.codigo) {
            const QString codigo = QString::fromLatin1(passo.codigo);
            QString seletor;
            ui.answerModal([codigo, &seletor](QWidget &w) {
                auto &p = dynamic_cast<Picker &>(w);
                seletor = p.objectName();
                comoUsuario::ativa(p);
                passos::digitaEEscolhe(p, codigo);
                EXPECT_EQ(p.codigoAtual(), codigo);
                comoUsuario::pressiona(p.btnOK);
                return p.result();
            });
            comoUsuario::tecla(grade, Qt::Key_F2);
            ASSERT_FALSE(seletor.isEmpty()) << "no picker";
            caixas << seletor;
        } else {
            passos::doMenu(grade, tela.LimparaCampo1);
        }
        ui.answerMessage(platform::ui::Button::Ok);
        comoUsuario::pressiona(tela.btnOK);
        caixas << sucesso;
        QStringList vistas;
        for (int i = antes; i < ui.calls().size(); ++i)
            vistas << ui.calls().at(i).text;
        EXPECT_EQ(vistas, caixas);
        esperadas.insert(passo.pk, passo.codigo ? QString::fromLatin1(passo.codigo) : QStringLiteral("<null>"));
        EXPECT_EQ(linhaalinha::relacoes(banco, tipo), esperadas);
        EXPECT_EQ(ds.changeCount(), 0);
    }
}
