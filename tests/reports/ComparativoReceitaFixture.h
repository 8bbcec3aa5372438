#pragma once
// The revenue comparison report's installation: the hand-worked exercise of
// receita_comparativo.sql, the main data module and the layout store over it (its screens
// recorded), and a print read back as text.
#include "AmbienteTeste.h"
#include "../data/InstalacaoTeste.h"
#include "TelasGravadas.h"
#include "TextoPdf.h"

#include "data/Dm.h"
#include "data/Sessao.h"
#include "reports/dmConsolidacaoReceitaComparativo.h"
#include "reports/dmRelatorios.h"

#include <QFile>

#include <memory>
#include <stdexcept>

namespace comparativoreceita::teste {

inline QString fixture(int ano)
{
    QFile f(testsupport::pastaDados() + QStringLiteral("/../reports/receita_comparativo.sql"));
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("fixture missing");
    return QString::fromUtf8(f.readAll()).replace(QStringLiteral("{ANO}"), QString::number(ano));
}

struct Ambiente
{
    InstalacaoTeste inst;
    TContexto ctx;
    std::unique_ptr<Tdm> dm;
    std::unique_ptr<TdmRelatorios> relatorios;
    TelasGravadas telas;

    explicit Ambiente(int ano = 2024)
        : inst(ano)
    {
        inst.exercicio.runSql(fixture(ano));
        inst.instala(ctx);
        ctx.sessao().vZOLV_Login = QStringLiteral("MASTER");
        dm = std::make_unique<Tdm>(ctx);
        dm->CadCli->refreshConnection(1);
        relatorios = std::make_unique<TdmRelatorios>(dm->Conexao, nullptr, &ctx);
        relatorios->defineTelas(&telas);
    }
    ~Ambiente()
    {
        relatorios.reset();
        dm.reset();
    }
    // Parameters of a print of March-April 2024 with the totalisers given checked.
    static void prepara(TdmConsolidacaoReceitaComparativo &m, const QStringList &totalizadores, int escopo = 0,
                        const QString &empresa = QString())
    {
        auto &p = m.Parametros;
        p.rentidade = escopo;
        p.editempresa = empresa;
        p.DATAINICIAL = QStringLiteral("01/03/2024");
        p.DATAFINAL = QStringLiteral("30/04/2024");
        p.NivelReceita = 6;
        p.chAgrupar = true;
        p.zolv_db = QStringLiteral("1");
        p.lista.clear();
        for (const QString &t : TdmConsolidacaoReceitaComparativo::Totalizadores())
            p.lista.append({t, totalizadores.contains(t)});
    }
    // Prints the module's report and answers its text as the preview got it.
    QString imprime(TdmConsolidacaoReceitaComparativo &m)
    {
        QString texto;
        telas.aoVisualizar = [&texto](printing::Relatorio &r, int) { texto = textoDoRelatorio(r); };
        m.Imprimir();
        telas.aoVisualizar = nullptr;
        return texto;
    }
};

} // namespace comparativoreceita::teste
