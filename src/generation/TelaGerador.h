#pragma once
// The screen verbs through which a generator reads and writes its screen's controls.
// The generator holds the controls only as QObject references (TTela) and never includes
// a widget header, so a run works the same over real widgets and headless in a test.
#include <QObject>
#include <QString>
#include <QVariant>

// What a screen offers its generator; TTelaWidgets implements it over real widgets.
class ITelaGerador
{
public:
    virtual ~ITelaGerador() = default;
    // False for an object that is not a check box of the screen.
    virtual bool marcado(QObject *controle) const = 0;
    // Null QVariant for an object that is not a combo / edit.
    virtual QVariant indiceCombo(QObject *combo) const = 0;
    virtual QVariant textoCombo(QObject *combo) const = 0;
    virtual QVariant textoEdit(QObject *edit) const = 0;
    virtual void textoLabel(QObject *label, const QString &texto) = 0;
    virtual void mostraLabel(QObject *label, bool visivel) = 0;
    // Gauges: the gauge keeps its position within its range.
    virtual void posicaoGauge(QObject *gauge, int posicao) = 0;
    virtual void maximoGauge(QObject *gauge, int maximo) = 0;
    virtual void avancaGauge(QObject *gauge) = 0;
    // Lets the window repaint during long work.
    virtual void processaEventos() { }
    // The run's status list: one line per step with a state image (2 "Sendo Preenchido",
    // 1 "Gerado com Sucesso", 3 "Nenhuma Informação Encontrada"). adicionaStatus answers
    // the new line's number, -1 when the object is not a status list.
    virtual int adicionaStatus(QObject *lista, const QString &arquivo, int imagem)
    {
        Q_UNUSED(lista)
        Q_UNUSED(arquivo)
        Q_UNUSED(imagem)
        return -1;
    }
    virtual void imagemStatus(QObject *lista, int linha, int imagem)
    {
        Q_UNUSED(lista)
        Q_UNUSED(linha)
        Q_UNUSED(imagem)
    }
    // Fills the columns "Ocorrência" and "Data" of a line.
    virtual void fechaStatus(QObject *lista, int linha, const QString &ocorrencia, const QString &data)
    {
        Q_UNUSED(lista)
        Q_UNUSED(linha)
        Q_UNUSED(ocorrencia)
        Q_UNUSED(data)
    }
};

// The generator's record of screen controls, in the screen's order.
struct TTela
{
    QObject *chDespesas = nullptr;
    QObject *chReceitas = nullptr;
    QObject *chInformacoes = nullptr;
    QObject *cboReferencia = nullptr;
    QObject *edCaminho = nullptr;
    QObject *edEmpresa = nullptr;
    QObject *chImprimir = nullptr;
    QObject *lblNome = nullptr;
    QObject *lblGerando = nullptr;
    QObject *ilst = nullptr;
    QObject *Gtodos = nullptr;
    QObject *Gparte = nullptr;
    QObject *lstStatus = nullptr;
    QObject *btnVisualizar = nullptr;
};

// The verbs, as the generators call them. An unknown verb reads as an empty value or does
// nothing; a missing control reads as empty.
bool MARCADO(const ITelaGerador &tela, QObject *controle);
QVariant LE_COMBO(const ITelaGerador &tela, const QString &verbo, QObject *combo); // "PEGA_INDEX", "PEGA_TEXTO"
QVariant LE_EDIT(const ITelaGerador &tela, const QString &verbo, QObject *edit); // "PEGA_TEXTO"
void ESCREVE_LABEL(ITelaGerador &tela, const QString &verbo, QObject *label,
                   const QVariant &valor); // "TEXTO", "MOSTRAR"
// With `passo` the gauge advances by one; otherwise the position, then the maximum, are set,
// -99 leaving either unchanged.
void AJUSTA_GAUGE(ITelaGerador &tela, QObject *gauge, int posicao, int maximo, bool passo);
