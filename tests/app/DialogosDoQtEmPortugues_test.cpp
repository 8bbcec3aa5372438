// The built program (merax-teste: the program with the test aids) started as users start it:
// the save dialog its report preview shows for a PDF speaks Portuguese, Qt's own texts too
// (the file list's columns, the tool buttons), not only those the program sets.
#include "AmbienteTeste.h"
#include "ModuloTeste.h"

#include <QFile>

#include <gtest/gtest.h>

TEST(DialogosDoQtEmPortugues, ODialogoDeSalvarOPdfFalaPortugues)
{
    InstalacaoTeste inst;
    inst.exercicio.runSql(QString::fromLatin1(kEntidade2024));
    const QString foto = testsupport::pastaCapturas() + QStringLiteral("/dialogo-salvar-pdf.png");
    QFile::remove(foto);
    qputenv("MERAX_TESTE_DIALOGO", QFile::encodeName(foto));
    ModuloTeste m;
    const int status = m.executa(
        inst, {QStringLiteral("--login"), QStringLiteral("maria"), QStringLiteral("--db"), QStringLiteral("1")});
    qunsetenv("MERAX_TESTE_DIALOGO");
    EXPECT_EQ(status, 0);
    const QStringList linhas = m.caixas();
    QString dialogo;
    for (const QString &l : linhas)
        if (l.startsWith(QStringLiteral("dialogo | ")))
            dialogo = l;
    ASSERT_FALSE(dialogo.isEmpty()) << linhas.join(QLatin1Char('\n')).toStdString();
    const QStringList partes = dialogo.split(QStringLiteral(" | "));
    ASSERT_EQ(partes.size(), 6) << dialogo.toStdString();
    EXPECT_EQ(partes.at(1), QStringLiteral("Salvar em PDF"));
    // Qt's texts: the columns of the file list and the tool buttons' tips.
    EXPECT_EQ(partes.at(2), QStringLiteral("Nome,Tamanho,Tipo,Data de modificação"));
    const QStringList dicas = partes.at(5).split(QLatin1Char(','));
    EXPECT_TRUE(dicas.contains(QStringLiteral("Voltar"))) << partes.at(5).toStdString();
    EXPECT_TRUE(dicas.contains(QStringLiteral("Criar nova pasta"))) << partes.at(5).toStdString();
    EXPECT_FALSE(dicas.contains(QStringLiteral("Back"))) << partes.at(5).toStdString();
    EXPECT_FALSE(dicas.contains(QStringLiteral("Create New Folder"))) << partes.at(5).toStdString();
    // The program's own: the buttons and the labels it names.
    EXPECT_TRUE(partes.at(3).split(QLatin1Char(',')).contains(QStringLiteral("Salvar"))) << partes.at(3).toStdString();
    EXPECT_TRUE(partes.at(3).split(QLatin1Char(',')).contains(QStringLiteral("Cancelar")))
        << partes.at(3).toStdString();
    EXPECT_TRUE(QFile::exists(foto));
}
