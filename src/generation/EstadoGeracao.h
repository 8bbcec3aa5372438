#pragma once
// The shared state of one generation run: what the frame works out before the writers run
// (exercise, period, code lists, account conditions, the open return file) and what each
// writer leaves for the next or for its status line. The generator owns one and hands it
// to its parts; nothing else keeps run state.
#include <QString>

class TArquivoRetorno;

struct EstadoGeracao
{
    // The exercise and state of the entity row, read again at the start of every run.
    QString ANO;
    QString est;

    // The period: "01/01/" + exercise, the last day of its last month (dd/mm/yyyy) and
    // that month.
    QString DTI;
    QString DTF;
    int mes = 0;

    // The return file; open only while the writers run.
    TArquivoRetorno *F = nullptr;

    // The code lists of the exercise (file names).
    QString ARQUIVO_MERAX_RECEITA;
    QString ARQUIVO_MERAX_DESPESA;

    // The current writer's line prefix and sheet, the count its status line shows and
    // the state image it closes with.
    QString PREFIXO;
    QString PLANILHA;
    int I = 0;
    QString STATUS_TXT;
    // The status list's open line (-1: none yet).
    int linhaStatus = -1;

    // The state's revenue and deduction account conditions (the relation check).
    QString FILTRO_CONTAS;
    QString FILTRO_CONTAS_DED;

    // The expense groups' source conditions: fixed STN-source conditions up to 2021, the
    // engine's fund categories from 2022.
    QString FILTRO_PROPRIO;
    QString FILTRO_FUNDEB_FO;
    QString FILTRO_FUNDEB_FM;
    QString FILTRO_SALARIO_EDU;
    bool PARTE_FUNDEB = false;
    // Read the period's expense levels once per run into DESPESA_NIVEL_PERIODO and read the
    // fichas over it; false calls DESPESA_NIVEL in that reading (the same rows either way).
    bool DESPESA_NIVEL_UNICO = true;
    // The key (period and connection) of the levels DESPESA_NIVEL_PERIODO holds; empty
    // when it holds none of this run's.
    QString nivelCarregado;
};
