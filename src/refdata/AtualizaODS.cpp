// The sustainable-development goals and targets of the 2030 Agenda into OBJETIVO_ODS and
// META_ODS, from the generated rows of fontes/ods.lst.
#include "refdata/AtualizaCarga.h"

#include "refdata/ListasCarga.h"

void TVerificacoesCadastro::ATUALIZA_OBJETIVO_META_ODS()
{
    using namespace refdata::carga;
    VErros.clear();
    Carga carga(*this);
    TClientDataSet &c = *m_sessao.cdsAux();
    // Locate or append, set, post and apply one row; a refusal is reported, naming it.
    auto grava = [&](const QString &chave, const QString &valor, const QString &pk,
                     const std::function<void()> &define) {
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
                carga.registra(QStringLiteral("Erro :")
                               + Carga::resumoRecusas(c.updateTableName(), Carga::linhasRecusadas(r), -1));
            }
        } catch (const std::exception &e) {
            carga.registra(QStringLiteral("Erro :") + Carga::mensagem(e));
            try {
                c.cancel();
                c.cancelUpdates();
            } catch (...) {
            }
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
            carga.abre(QStringLiteral("select pk_objetivo_ods from objetivo_ods where objetivoods = ") + QString::number(g));
            const QString chaveObjetivo = c.isEmpty() ? QString() : c.value(QStringLiteral("pk_objetivo_ods")).toString();
            carga.fecha();
            if (chaveObjetivo.isEmpty()) {
                // A goal that is not stored keeps its targets out: none without its goal.
                carga.registra(QStringLiteral("Erro :O objetivo %1 não foi gravado; suas metas não foram gravadas.").arg(g));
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
        carga.registra(QStringLiteral("Atualizando Objetivos e Metas ODS \rErro: ") + Carga::mensagem(e));
    }
    // Every failure of the fill stays in Erros and is shown.
    carga.mostraPendentes();
    try {
        carga.fecha();
    } catch (...) {
    }
    FechaConexoes();
}
