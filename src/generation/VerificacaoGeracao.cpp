/*
 * Decides whether the values on a generation screen may go ahead, returning the first refusal
 * found. Each entry point checks the chosen period and the exercise itself, then hands the period
 * limit and the folder to periodoEPasta; verificaGeracao adds the file extension. The caller fills
 * ValoresGeracao beforehand, including liberado, in the form the bimestreLiberado functions
 * return.
 */
#include "generation/VerificacaoGeracao.h"

#include <QDir>

namespace generation {

BimestreLiberado bimestreLiberado(int exercicio)
{
    // Index 5 is the sixth period. The last exercise is also written in verificaGeracao, so both
    // change together.
    if (exercicio >= 2020 && exercicio <= 2026)
        return {5, QStringLiteral("Sexto")};
    // The default index 0 leaves only the first period open.
    return {};
}

BimestreLiberado bimestreLiberadoAte2020(int exercicio)
{
    if (exercicio == 2020 || exercicio == 2021)
        return {5, QStringLiteral("Sexto")};
    return {};
}

namespace {

// Checks 3 and 4, common to both screens.
RecusaGeracao periodoEPasta(const ValoresGeracao &v)
{
    if (v.referencia > v.liberado.indice)
        return {QStringLiteral("Disponível Somente até o ") + v.liberado.nome
                    + QStringLiteral(" Bimestre para o MERAX ") + v.exercicio + QStringLiteral(" !"),
                true, CampoGeracao::Referencia};
    // "/dados/r.csv" gives "/dados/"; a bare "r.csv" has no slash, gives an empty folder and is
    // refused.
    const qsizetype barra = v.caminho.lastIndexOf(QLatin1Char('/'));
    const QString pasta = barra < 0 ? QString() : v.caminho.left(barra + 1);
    if (pasta.isEmpty() || !QDir(pasta).exists())
        return {QStringLiteral("Escolha um Diretório Válido para Salvar o Arquivo !"), false, CampoGeracao::Caminho};
    return {};
}

} // namespace

RecusaGeracao verificaGeracaoAte2020(const ValoresGeracao &v)
{
    if (v.referencia < 0)
        return {QStringLiteral("Escolha o Bimestre de Referência !"), true, CampoGeracao::Referencia};
    if (v.exercicio.toInt() > 2020)
        return {QStringLiteral("Não Disponivel para o Exercício ") + v.exercicio + QStringLiteral(" !"), true,
                CampoGeracao::Referencia};
    return periodoEPasta(v);
}

RecusaGeracao verificaGeracao(const ValoresGeracao &v)
{
    const QString &ano = v.exercicio;
    if (v.referencia < 0)
        return {QStringLiteral("Escolha o Bimestre de Referência !"), true, CampoGeracao::Referencia};
    if (ano.toInt() > 2026)
        return {QStringLiteral("Não Disponível para o Exercício ") + ano + QStringLiteral(" !"), true,
                CampoGeracao::Referencia};
    const RecusaGeracao comum = periodoEPasta(v);
    if (!comum.aceita())
        return comum;
    // periodoEPasta has already refused a path without a slash, so barra is 0 or more here.
    const qsizetype barra = v.caminho.lastIndexOf(QLatin1Char('/'));
    const QString nome = v.caminho.mid(barra + 1);
    const qsizetype ponto = nome.lastIndexOf(QLatin1Char('.'));
    // Only the name's last dot counts: "r.v1.csv" passes in any letter case, "r.csv.txt" does not.
    if (ponto < 0 || nome.mid(ponto).toUpper() != QLatin1String(".CSV"))
        return {QStringLiteral("Informe um Nome Válido para Salvar o Arquivo !"), false, CampoGeracao::Caminho};
    return {};
}

} // namespace generation
