// The compositions of funding-source parts the MA audit court accepts (from 2018); the
// lists are data (tabelas/composicoes_ma.tab).
#include "refdata/ComposicoesFonte.h"

#include "refdata/SessaoVerificacao.h"

#include "data/Exception.h"
#include "refdata/Tabelas.h"

// Looks up the compositions listed for the exercise, tests one against them and renders them as
// text. Both the test and the text take their list from the same lookup, which reads the exercise
// from the session on each call and copies the table's entries into a new list.
std::optional<QStringList> TComposicoesFonte::Composicoes(const QString &UF) const
{
    if (UF != QLatin1String("MA"))
        return std::nullopt;
    const int ano = data::lerInteiro(m_sessao.mexer());
    for (int i = 0; i < refdata::tabelas::numComposicoesMA; ++i) {
        const auto &f = refdata::tabelas::composicoesMA[i];
        // Both ends of the band are inclusive, and the first band that holds the exercise wins.
        if (ano >= f.de && ano <= f.ate) {
            QStringList lista;
            lista.reserve(f.n);
            for (int j = 0; j < f.n; ++j)
                lista << QString::fromLatin1(f.itens[j]);
            return lista;
        }
    }
    return std::nullopt;
}

void TComposicoesFonte::CompletaZeros(QString &texto, int largura)
{
    // Text already at or over the width is left as it is, never cut; "7" at width 2 becomes "07",
    // and an empty text becomes all zeros.
    while (texto.size() < largura)
        texto.prepend(QLatin1Char('0'));
}

bool TComposicoesFonte::Composicao_valida(QString &Foniduso, QString &FONGRUPO, QString &Foncodigo,
                                          QString &FONRO) const
{
    if (m_sessao.uf() != QLatin1String("MA"))
        return true;
    const int ano = data::lerInteiro(m_sessao.mexer());
    int largura = 0;
    if (ano == 2018 || ano == 2019)
        largura = 6;
    else if (ano == 2020)
        largura = 9;
    else
        return true;
    // The caller's strings keep this padding even when the answer is false. In 2020 the parts 1,
    // 0, 2 and 5 give "1.0.02.000000005".
    CompletaZeros(Foniduso, 1);
    CompletaZeros(FONGRUPO, 1);
    CompletaZeros(Foncodigo, 2);
    CompletaZeros(FONRO, largura);
    const QString composicao
        = Foniduso + QLatin1Char('.') + FONGRUPO + QLatin1Char('.') + Foncodigo + QLatin1Char('.') + FONRO;
    const auto lista = Composicoes(m_sessao.uf());
    // An exercise without a band gives false here.
    return lista && lista->contains(composicao);
}

QString TComposicoesFonte::Composicao_valida_string(const QString &Desdobro) const
{
    const auto lista = Composicoes(m_sessao.uf());
    if (!lista)
        return {};
    QString resultado;
    int n = 0;
    for (const QString &item : *lista) {
        // The text may match anywhere in the composition, dots included.
        if (Desdobro.isEmpty() || item.contains(Desdobro)) {
            if (n > 4) {
                resultado += QLatin1Char('\r');
                n = 0;
            }
            resultado += item + QStringLiteral("  ");
        }
        ++n;
    }
    return resultado;
}
