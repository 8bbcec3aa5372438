/*
 * Holds OK back for codes that group others: with FTipoArquivo at DESPESA the code is measured
 * against the whole list, otherwise its last digit decides.
 */
#include "relationscreens/FLista2021.h"

#include "data/Mensagem.h"

TFLista2021::TFLista2021(const TContexto &ctx, int exercicio, QWidget *parent)
    : TFListaCodigos(ctx, QStringLiteral("TFLista2021"), LayoutListaMerax::Desde2021, parent)
    , m_exercicio(exercicio)
{
    setObjectName(QStringLiteral("FLista2021"));
}

TFLista2021::~TFLista2021() = default;

bool TFLista2021::CodigoSintetico(const QString &codigo)
{
    if (!codigo.endsWith(QLatin1Char('0')))
        return false;
    Mensagem(m_ui, QStringLiteral("Atenção!\r\rCódigo Sintético no MERAX!"), mtWarning, platform::ui::kOk);
    return true;
}

// With 33903000, meio is 3000 and fim is 00, so it is refused when a second code starts with
// 339030; 33903001 passes. With 33900000, meio is 0000: refused outright before 2024, and from
// 2024 refused when a second code starts with 3390.
bool TFLista2021::DespesaNaoAnalitica(const QString &codigo)
{
    // Counted on the whole list, whatever the search shows; the code itself included.
    const auto comPrefixo = [this, &codigo](int n) { return m_lista.codigosComPrefixo(codigo.left(n)).size(); };
    const QString meio = codigo.mid(4, 4);
    const QString fim = codigo.mid(6, 2);
    bool recusa = false;
    if (meio != QLatin1String("0000"))
        recusa = fim == QLatin1String("00") && comPrefixo(6) > 1;
    else if (exercicio() < 2024)
        recusa = true;
    else
        recusa = comPrefixo(4) > 1;
    if (recusa)
        Mensagem(m_ui, QStringLiteral("Selecione uma Categoria da Despesa Analítica!"), mtWarning, platform::ui::kOk);
    return recusa;
}

void TFLista2021::btnOKClick()
{
    const QString codigo = codigoAtual();
    // An empty code passes both branches: it does not end in 0, and the expense rule is skipped
    // for it.
    if (FTipoArquivo != QLatin1String("DESPESA")) {
        if (CodigoSintetico(codigo))
            return;
    } else if (!codigo.isEmpty() && DespesaNaoAnalitica(codigo)) {
        return;
    }
    accept();
}
