/*
 * Proposes list codes for revenue and expense rows, leaving out those marked "S". Revenue rows get
 * a key that depends on exercise, tab and state, which is shortened from the right until the row
 * holds a relation. Expense rows of the current exercise first look for an exact code, then for a
 * general one ending in "99", and fall back to prefixes after that; the next exercise goes
 * straight to prefixes. Both walks index the list before touching the grid, so its filter and
 * order must be set before that.
 */
#include "relations/RelacionamentoAutomatico2021.h"

#include "data/IAguarde.h"
#include "data/Mensagem.h"
#include "platform/dataset/DataSet.h"
#include "relations/CaminhadaGrade.h"
#include "relations/IndiceCodigos.h"
#include "relations/RetornaCodreAnterior.h"

#include <optional>
#include <vector>

namespace relations {

namespace {

QString semPontos(QString s) { return s.remove(QLatin1Char('.')); }

bool vazio(const QVariant &v) { return v.isNull() || v.toString().isEmpty(); }

// Padding around the "S" is ignored; a null type gives an empty text and so counts as not "S".
bool sintetico(const QVariant &tipo) { return tipo.toString().trimmed() == QLatin1String("S"); }

} // namespace

QString TRelacionamentoAutomatico2021::mensagemAviso()
{
    return QStringLiteral("Após o Relacionamento Automático ser feito,\rfavor verificar se o mesmo foi feito "
                          "corretamente !\rUtilize a impressão do Relacionamento para uma melhor "
                          "visualização.\r\rOBS: Antes de utilizar o botão, limpe todos os campos ou os desejados. ");
}

QString TRelacionamentoAutomatico2021::mensagemAguarde()
{
    return QStringLiteral(" Aguarde...\rVerificando Relacionamentos");
}

QString TRelacionamentoAutomatico2021::mensagemSemLista()
{
    return QStringLiteral("Praxel está desatualizado! Atualize o Modulo \"Definição das Tabelas\"!\r"
                          "O seguinte erro ocorreu: Arquivo XML não Encontrado");
}

QString TRelacionamentoAutomatico2021::mensagemSucesso()
{
    return QStringLiteral("Relacionamento Automático Executado com Sucesso!");
}

bool TRelacionamentoAutomatico2021::TerminaEm00(const QString &texto) { return texto.endsWith(QLatin1String("00")); }

// Only 2022 goes through the table of previous codes. Its keys are dotted, so the dots must stay
// until after the look-up.
QString TRelacionamentoAutomatico2021::ChaveReceita(const QString &codre, const Parametros &parametros)
{
    const QString codigo = semBrancosFinais(codre);
    if (parametros.exercicio == 2022) {
        // The code goes in whole: the look-up compares 14 characters, but a code without an entry
        // comes back at full length.
        if (!parametros.exercicioSeguinte)
            return semPontos(RETORNA_CODRE_ANTERIOR(codigo));
        // Eleven characters plus ".00" make a 14-character key: "1718.01.2.1.05" is looked up as
        // "1718.01.2.1.00". Without an entry that text itself comes back, giving "1718012100",
        // which RelacionaReceita skips for its final "00".
        if (parametros.estado.trimmed().compare(QLatin1String("SP"), Qt::CaseInsensitive) == 0)
            return semPontos(RETORNA_CODRE_ANTERIOR(codigo.left(11) + QStringLiteral(".00")));
        // Cut before the look-up, so that a code without an entry also yields a key of at most 14
        // characters, dots included.
        return semPontos(RETORNA_CODRE_ANTERIOR(codigo.left(14)));
    }
    // The cut counts characters left after the dots are gone: "1718.01.2.1.05" gives "17180121".
    if (parametros.exercicio >= 2023)
        return semPontos(codigo).left(8);
    return semPontos(codigo);
}

int TRelacionamentoAutomatico2021::RelacionaReceita(platform::DataSet &receita, platform::DataSet &lista,
                                                    const Parametros &parametros)
{
    lista.clearFilter();
    const TIndiceCodigos indice = TIndiceCodigos::DaLista(lista);
    const int fConta = receita.checkedFieldIndex(QStringLiteral("CONTA_MERAX"));
    const int fCodre = receita.checkedFieldIndex(QStringLiteral("CODRE"));
    const int fTipo = receita.checkedFieldIndex(QStringLiteral("TIPO"));

    int alterados = 0;
    TCaminhadaGrade caminhada(receita);
    for (const platform::RowId linha : caminhada.linhas()) {
        if (!receita.gotoBookmark(linha))
            continue;
        QString chave = ChaveReceita(receita.value(fCodre).toString(), parametros);
        // Tested on the finished key, not on the account: from 2023 it is the seventh and eighth
        // digits that decide, so "1718.01.0.0.05" is skipped as "17180100".
        if (TerminaEm00(chave))
            continue;
        // The key keeps the 1 for the search itself; the 7 is not put back as in the walk up to
        // 2020.
        if (chave.startsWith(QLatin1Char('7')))
            chave[0] = QLatin1Char('1');
        const bool eSintetico = sintetico(receita.value(fTipo));
        for (qsizetype n = chave.size(); n >= 1; --n) {
            const QVariant conta = receita.value(fConta);
            // A relation ending in "0000" is open to replacement, but just by the full key: the
            // row is not empty, so the test below ends the loop after the first pass. An empty
            // relation goes on to shorter prefixes until a code is found.
            if (!eSintetico && (vazio(conta) || conta.toString().right(4) == QLatin1String("0000"))) {
                if (const std::optional<QString> codigo = indice.Primeiro(chave.left(n)))
                    alterados += gravaProposta(receita, fConta, *codigo) ? 1 : 0;
            }
            if (!vazio(receita.value(fConta)))
                break;
        }
    }
    return alterados;
}

int TRelacionamentoAutomatico2021::RelacionaDespesa(platform::DataSet &despesa, platform::DataSet &lista,
                                                    bool exercicioSeguinte, const Contador &contador)
{
    lista.clearFilter();
    // Must come before the index is built, because the prefix search below takes the last code in
    // list order. The next exercise keeps the order the list already has.
    if (!exercicioSeguinte && lista.isActive())
        lista.setIndexFieldNames(QStringLiteral("CODIGO"));
    const TIndiceCodigos indice = TIndiceCodigos::DaLista(lista);
    const int fConta = despesa.checkedFieldIndex(QStringLiteral("CONTA_MERAX"));
    const int fCatec = despesa.checkedFieldIndex(QStringLiteral("CATEC"));
    const int fTipo = despesa.checkedFieldIndex(QStringLiteral("TIPO_CAT"));

    int alterados = 0;
    TCaminhadaGrade caminhada(despesa);
    int numero = 0;
    for (const platform::RowId linha : caminhada.linhas()) {
        // Counted before the row can be skipped, so the progress text gives the position in the
        // grid, and numbers of skipped rows do not appear.
        ++numero;
        // An existing relation does not keep a row out of the tries, unlike in the walk up to
        // 2020.
        if (!despesa.gotoBookmark(linha) || sintetico(despesa.value(fTipo)))
            continue;
        const QString chave = semPontos(semBrancosFinais(despesa.value(fCatec).toString()));
        // "33903001" gives "33903099"; a key shorter than six characters is kept whole, so "3190"
        // gives "319099".
        const QString chave99 = chave.left(6) + QStringLiteral("99");
        if (!exercicioSeguinte && indice.Contem(chave)) {
            alterados += gravaProposta(despesa, fConta, chave) ? 1 : 0;
        } else if (!exercicioSeguinte && indice.Contem(chave99)) {
            alterados += gravaProposta(despesa, fConta, chave99) ? 1 : 0;
        } else {
            for (int menos = 0; menos <= 8; ++menos) {
                // Every code of the prefix is written in turn in list order: the last stays.
                if (const std::optional<QString> codigo
                    = indice.Ultimo(chave.left(std::max<qsizetype>(0, chave.size() - menos))))
                    alterados += gravaProposta(despesa, fConta, *codigo) ? 1 : 0;
                // A row that came with a relation stops after the full key, whether or not that
                // found a code; an empty one goes on to shorter prefixes.
                if (!vazio(despesa.value(fConta)))
                    break;
            }
        }
        // An empty Contador tests false, so callers without a progress display can leave it out.
        if (!exercicioSeguinte && contador)
            contador(QStringLiteral("Registros %1 de %2").arg(numero).arg(caminhada.total()));
    }
    return alterados;
}

bool TRelacionamentoAutomatico2021::RelacionaReceitaAutomatico(platform::ui::Interaction &ui,
                                                               platform::DataSet &receita, platform::DataSet &lista,
                                                               const Parametros &parametros, IAguarde *aguarde)
{
    if (!lista.isActive()) {
        Mensagem(ui, mensagemSemLista(), platform::ui::MessageKind::Plain);
        return false;
    }
    Mensagem(ui, mensagemAviso(), mtInformation);
    // The guard lives until the function returns, so it covers the whole walk; the notice above
    // comes before it. No success message is shown here.
    const TAguardeAberto aberto(aguarde, mensagemAguarde());
    RelacionaReceita(receita, lista, parametros);
    return true;
}

bool TRelacionamentoAutomatico2021::RelacionaDespesaAutomatico(platform::ui::Interaction &ui,
                                                               platform::DataSet &despesa, platform::DataSet &lista,
                                                               bool exercicioSeguinte, const Contador &contador,
                                                               IAguarde *aguarde)
{
    if (!lista.isActive()) {
        Mensagem(ui, mensagemSemLista(), platform::ui::MessageKind::Plain);
        return false;
    }
    // Opened without a caption of its own; progress reaches the caller through contador instead.
    const TAguardeAberto aberto(aguarde);
    RelacionaDespesa(despesa, lista, exercicioSeguinte, contador);
    return true;
}

} // namespace relations
