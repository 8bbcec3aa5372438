#pragma once
// The plans the plan-conversion tests read (the converter's own and its screen's): a
// revenue plan of ten lines, seven of them data (blanks, a quoted field with ";", a "ÿ" in
// a description), and a short expense plan; and the file helpers they use.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

inline void escreve(const QString &caminho, const QByteArray &bytes)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

inline QByteArray conteudo(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline const QByteArray kPlanoReceita = "PLANO DE RECEITAS 2022\r\n"
                                        "TIPO;INSTITU;PLANILHA;CODIGO;DESCRICAO\r\n"
                                        "V;12;3;1.1.1.2;Impostos sobre a Renda e Proventos\r\n"
                                        "V;12;3;1.1.1.2.5.0;\"Imposto; retido\"\r\n"
                                        "V;13;3;1.7.1;Transfer\xeancias\xff"
                                        "da Uni\xe3o\r\n"
                                        "\r\n"
                                        "V;14;1;1;RECEITAS CORRENTES;campo a mais\r\n"
                                        "V;15;2;1.3;Receita Patrimonial\r\n"
                                        "V;16;2;1.3.2;Valores Mobili\xe1rios\r\n"
                                        "V;17;2;1.3.2.1;Juros\r\n";

inline const QByteArray kPlanoDespesa = "Plano de despesas\n"
                                        "V;12;3.1.90;Aplica\xe7\xf5\x65s Diretas\n"
                                        "V;20;3.3.90.39;Outros Servi\xe7os de Terceiros\n"
                                        "X;21;3.3.90.30;Material\n";
