// The reference-data fills: each runs on a work object of its own (TCargaCadastro), its
// failures gathered in Erros.
#include "refdata/AtualizacaoCadastro.h"

#include "refdata/CargaCadastro.h"
#include "refdata/ListasCarga.h"
#include "refdata/SessaoVerificacao.h"
#include "session/LogDB.h"

#include <memory>

void TAtualizacaoCadastro::ATUALIZA_FONTES()
{
    VErros.clear();
    TCargaCadastro carga(m_sessao, VErros);
    try {
        carga.fonteSTN(false);
        std::shared_ptr<ILogDB> log = TLogDB::GetInstance(&m_sessao.conectada());
        log->logDesligado();
        carga.blocoCE();
        carga.blocoRN();
        carga.blocoRR();
        carga.blocoPB();
        carga.blocoPI();
        carga.blocoTO();
        carga.blocoSE();
        carga.blocoBA();
        carga.blocoAL();
        carga.blocoSP();
        carga.blocoPA();
        carga.blocoPE();
        carga.blocoMG();
        carga.blocoRO();
        carga.blocoRS();
        carga.blocoGO();
        carga.blocoMA();
        carga.blocoMT();
        carga.blocoMS();
        carga.blocoAM();
        log.reset();
    } catch (const std::exception &e) {
        carga.registra(QStringLiteral("Atualizando Fontes \rErro: ") + TCargaCadastro::mensagem(e));
    }
    // Every failure of the fill is shown, those no block showed in one box at the end.
    carga.mostraPendentes();
    carga.fecha();
    m_sessao.fechaConexoes();
}

void TAtualizacaoCadastro::ATUALIZA_FONTE_STN()
{
    VErros.clear();
    TCargaCadastro carga(m_sessao, VErros);
    try {
        carga.fonteSTN();
    } catch (...) {
        carga.mostraPendentes();
        throw;
    }
    // A registry that was not written is said in a box, not only in Erros.
    carga.mostraPendentes();
}

void TAtualizacaoCadastro::ATUALIZA_OBJETIVO_META_ODS()
{
    using namespace refdata::carga;
    VErros.clear();
    TCargaCadastro carga(m_sessao, VErros);
    TClientDataSet &c = *m_sessao.cdsAux();
    // Locate or append, set, post and apply one row; a refusal is reported, naming it.
    auto grava
        = [&](const QString &chave, const QString &valor, const QString &pk, const std::function<void()> &define) {
              try {
                  if (c.locate(chave, valor)) {
                      c.edit();
                  } else {
                      c.append();
                      c.setValue(pk, carga.proximaChave());
                  }
                  define();
                  c.post();
                  const platform::ApplyResult r = m_sessao.dspAux()->Aplica(c);
                  if (!r.ok()) {
                      c.cancelUpdates();
                      // Each row is applied on its own: the others stay written.
                      carga.registra(
                          QStringLiteral("Erro :")
                          + TCargaCadastro::resumoRecusas(c.updateTableName(), TCargaCadastro::linhasRecusadas(r), -1));
                  }
              } catch (const std::exception &e) {
                  carga.registra(QStringLiteral("Erro :") + TCargaCadastro::mensagem(e));
                  try {
                      c.cancel();
                      c.cancelUpdates();
                  } catch (...) { }
              }
          };
    try {
        carga.abre(QStringLiteral("select * from objetivo_ods"));
        for (int i = 0; i < gerado::numObjetivos; ++i) {
            const ObjetivoODS &o = gerado::objetivos[i];
            const QString numero = QString::number(o.numero);
            grava(QStringLiteral("OBJETIVOODS"), numero, QStringLiteral("PK_OBJETIVO_ODS"), [&] {
                c.setValue(QStringLiteral("OBJETIVOODS"), numero);
                c.setValue(QStringLiteral("OBJETIVOODSNOME"), QString::fromUtf8(o.titulo));
            });
        }
        for (int i = 0; i < gerado::numObjetivos; ++i) {
            const int g = gerado::objetivos[i].numero;
            carga.abre(QStringLiteral("select pk_objetivo_ods from objetivo_ods where objetivoods = ")
                       + QString::number(g));
            const QString chaveObjetivo
                = c.isEmpty() ? QString() : c.value(QStringLiteral("pk_objetivo_ods")).toString();
            carga.fecha();
            if (chaveObjetivo.isEmpty()) {
                // A goal that is not stored keeps its targets out: none without its goal.
                carga.registra(
                    QStringLiteral("Erro :O objetivo %1 não foi gravado; suas metas não foram gravadas.").arg(g));
                continue;
            }
            carga.abre(QStringLiteral("select * from meta_ods"));
            for (int j = 0; j < gerado::numMetas; ++j) {
                const MetaODS &m = gerado::metas[j];
                if (m.objetivo != g)
                    continue;
                const QString numero = QString::number(m.numero);
                grava(QStringLiteral("METAODS"), numero, QStringLiteral("PK_META_ODS"), [&] {
                    c.setValue(QStringLiteral("FK_OBJETIVO_ODS"), chaveObjetivo.toLongLong());
                    c.setValue(QStringLiteral("METAODS"), numero);
                    c.setValue(QStringLiteral("METAODSNOME"), QString::fromUtf8(m.texto));
                });
            }
        }
    } catch (const std::exception &e) {
        carga.registra(QStringLiteral("Atualizando Objetivos e Metas ODS \rErro: ") + TCargaCadastro::mensagem(e));
    }
    // Every failure of the fill stays in Erros and is shown.
    carga.mostraPendentes();
    try {
        carga.fecha();
    } catch (...) { }
    m_sessao.fechaConexoes();
}
