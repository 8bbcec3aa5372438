/*
 * Gives a generation run its screen controls as bare QObjects whose addresses act as keys, while
 * the values sit in one in-memory store. Construction registers the label, the gauges and the
 * status list; preenche then stores the inputs, liga hands the control addresses to the generator,
 * and status reads back what the run reported.
 */
#pragma once
// The generation screen from 2021 without widgets, for the tests that run a generation:
// each control a plain object, its values set through the screen verbs.
#include "generation/TelaMemoria.h"
#include "generation/dmGeradorBimestral2021.h"

#include <QObject>
#include <QStringList>

namespace geracao {

struct Tela
{
    QObject chReceitas, chDespesas, chInformacoes, chImprimir, cboReferencia, edCaminho, edEmpresa, lblGerando, Gtodos,
        Gparte, lstStatus;
    TTelaMemoria verbos;

    Tela()
    {
        verbos.defineLabel(&lblGerando);
        verbos.defineGauge(&Gtodos);
        verbos.defineGauge(&Gparte);
        verbos.defineStatus(&lstStatus);
    }
    // periodo must be 1 to 6, since it indexes nomes unchecked: 6 stores combo index 5 with the
    // text of the sixth period. chInformacoes is stored unmarked whatever the arguments.
    void preenche(int periodo, const QString &empresa, const QString &caminho, bool receitas = true,
                  bool despesas = false, bool imprimir = false)
    {
        static const char *const nomes[] = {"1º Bimestre (Janeiro -  Fevereiro)", "2º Bimestre (Março - Abril)",
                                            "3º Bimestre (Maio - Junho)",         "4º Bimestre (Julho - Agosto)",
                                            "5º Bimestre (Setembro - Outubro)",   "6º Bimestre (Novembro - Dezembro)"};
        verbos.defineCombo(&cboReferencia, periodo - 1, QString::fromUtf8(nomes[periodo - 1]));
        verbos.defineEdit(&edEmpresa, empresa);
        verbos.defineEdit(&edCaminho, caminho);
        verbos.defineMarcado(&chReceitas, receitas);
        verbos.defineMarcado(&chDespesas, despesas);
        verbos.defineMarcado(&chInformacoes, false);
        verbos.defineMarcado(&chImprimir, imprimir);
    }
    // Only addresses are passed, so this object must outlive the generator's use of them; verbos
    // itself is not handed over here.
    void liga(TdmGeradorBimestral2021 &g)
    {
        g.tela.chReceitas = &chReceitas;
        g.tela.chDespesas = &chDespesas;
        g.tela.chInformacoes = &chInformacoes;
        g.tela.chImprimir = &chImprimir;
        g.tela.cboReferencia = &cboReferencia;
        g.tela.edCaminho = &edCaminho;
        g.tela.edEmpresa = &edEmpresa;
        g.tela.lblGerando = &lblGerando;
        g.tela.Gtodos = &Gtodos;
        g.tela.Gparte = &Gparte;
        g.tela.lstStatus = &lstStatus;
    }
    QStringList status() const
    {
        QStringList s;
        // The const method sees lstStatus as const, while the lookup takes a plain QObject
        // pointer; the cast bridges that.
        for (const auto &l : verbos.linhasStatus(const_cast<QObject *>(&lstStatus)))
            s << QStringLiteral("%1|%2|%3").arg(l.arquivo, l.ocorrencia).arg(l.imagem);
        return s;
    }
};

} // namespace geracao
