#include "generation/VerificacaoGeracao.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

using generation::CampoGeracao;

TEST(VerificacaoGeracao, TheFirstFailedCheckGivesItsMessageAndField)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString dir = pasta.path() + QLatin1Char('/');
    const generation::BimestreLiberado sexto{5, QStringLiteral("Sexto")};
    struct Caso
    {
        int referencia;
        const char *exercicio;
        generation::BimestreLiberado liberado;
        QString caminho;
        const char *mensagem;
        bool aviso;
        CampoGeracao campo;
    };
    const Caso casos[] = {
        {-1, "2024", sexto, dir + u"M.CSV"_s, "Escolha o Bimestre de Referência !", true, CampoGeracao::Referencia},
        {0, "2027", {}, dir + u"M.CSV"_s, "Não Disponível para o Exercício 2027 !", true, CampoGeracao::Referencia},
        {1,
         "2019",
         {},
         dir + u"M.CSV"_s,
         "Disponível Somente até o  Bimestre para o MERAX 2019 !",
         true,
         CampoGeracao::Referencia},
        {5, "2024", sexto, u"M.CSV"_s, "Escolha um Diretório Válido para Salvar o Arquivo !", false,
         CampoGeracao::Caminho},
        {5, "2024", sexto, dir + u"falta/M.CSV"_s, "Escolha um Diretório Válido para Salvar o Arquivo !", false,
         CampoGeracao::Caminho},
        {5, "2024", sexto, dir + u"MERAX"_s, "Informe um Nome Válido para Salvar o Arquivo !", false,
         CampoGeracao::Caminho},
        {5, "2024", sexto, dir + u"MERAX.TXT"_s, "Informe um Nome Válido para Salvar o Arquivo !", false,
         CampoGeracao::Caminho},
        {5, "2024", sexto, dir + u"merax.csv"_s, "", false, CampoGeracao::Nenhum},
        {0, "2026", sexto, dir + u"MERAX.CSV"_s, "", false, CampoGeracao::Nenhum},
    };
    for (const Caso &c : casos) {
        const auto r
            = generation::verificaGeracao({c.referencia, QString::fromLatin1(c.exercicio), c.liberado, c.caminho});
        SCOPED_TRACE(c.caminho.toStdString() + " " + c.exercicio);
        EXPECT_EQ(r.mensagem, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(r.aceita(), QByteArray(c.mensagem).isEmpty());
        EXPECT_EQ(r.aviso, c.aviso);
        EXPECT_EQ(r.campo, c.campo);
    }
}

TEST(VerificacaoGeracao, TheSixthPeriodIsOpenFrom2020To2026)
{
    for (const auto &[ano, indice, nome] : {std::tuple{2019, 0, ""}, std::tuple{2020, 5, "Sexto"},
                                            std::tuple{2026, 5, "Sexto"}, std::tuple{2027, 0, ""}}) {
        const auto l = generation::bimestreLiberado(ano);
        EXPECT_EQ(l.indice, indice) << ano;
        EXPECT_EQ(l.nome, QString::fromLatin1(nome)) << ano;
    }
}

} // namespace
