#pragma once
// What the two generators (TdmGeradorBimestral, the layout up to 2020, and
// TdmGeradorBimestral2021) hold and do alike: the context and screen verbs they run over,
// the record of the screen's controls, the run's state and clock, the return file they
// make, the status list and gauges, the value reports and the checks of the linked- and
// own-resource parameters. Each generator keeps its own order of steps and its messages.
#include "generation/ArquivoRetorno.h"
#include "generation/EstadoGeracao.h"
#include "generation/TelaGerador.h"
#include "generation/VerificaRecursos.h"
#include "platform/Clock.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TContexto;
class Tdm;
namespace platform {
class DataSet;
}

namespace generation {

class Gerador
{
public:
    // Shows one value or misses report of the run.
    using Impressao
        = std::function<void(const QString &titulo, platform::DataSet &dados, const QStringList &titulosValores)>;

    // The date the run writes as today's (the system clock unless set; it must outlive
    // the generator).
    void setClock(const platform::Clock &clock) { m_clock = &clock; }

    // The record of the screen's controls; set by the screen before the run.
    TTela tela;

    // The checks of the linked- and own-resource parameters over the exercise's
    // connection (generation/VerificaRecursos.h); the screens they open go through these
    // openers, empty until someone installs them.
    AbreParametro abreVinculos;
    AbreParametro abreRecursos;
    QString VERIFICA_FILTRO_VINCULO();
    QStringList VERIFICA_FONCODIGO();

    // The run's shared state: GERA_ARQUIVO fills it; a test that runs one writer on its own
    // sets what that writer reads (period, prefix, the open return file).
    EstadoGeracao &estado() { return m_estado; }
    const EstadoGeracao &estado() const { return m_estado; }

protected:
    // ctx must outlive the generator; impressao empty shows the reports in the print
    // preview.
    Gerador(TContexto &ctx, ITelaGerador &verbos, Impressao impressao);
    virtual ~Gerador();

    // The return file of a run (a test puts a failing device here).
    virtual std::unique_ptr<TArquivoRetorno> criaArquivo(const QString &caminho);

    // The context's main data module; nullptr before one exists.
    Tdm *principal() const;
    // The entity typed on the screen: empty for every entity.
    QString entidadeDaTela() const;
    void AJUSTA_GAUGE(QObject *gauge, int posicao, int maximo, bool passo);
    // "2" opens a status line with the caption; "3" marks it "nothing found"; any other
    // state closes it with the count I and today's date.
    void ATUALIZA_STATUS(const QString &caption, const QString &estado);
    // Shows a report through the hook, or in the print preview with the entity's city.
    void IMPRIME(const QString &titulo, platform::DataSet &dados, const QStringList &titulosValores);

    TContexto &m_ctx;
    ITelaGerador &m_verbos;
    Impressao m_impressao;
    EstadoGeracao m_estado;
    const platform::Clock *m_clock = &platform::systemClock();

private:
    Q_DISABLE_COPY(Gerador)
};

} // namespace generation
