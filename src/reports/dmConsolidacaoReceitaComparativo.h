#pragma once
// The data module of the report "COMPARATIVO DA RECEITA PREVISTA/ARRECADADA": checks the
// user's rights over the chosen scope, reads the period's figures per revenue ficha from
// RECEITA_NIVEL joined to the fichas, narrows them with the screen's filters, turns the
// report's twenty groups (the totalisers) on and off, loads the stored default layout and
// hands the report to the print routine. The screen makes a fresh module for every print
// and keeps one more for the "Layout" button (AbreDataSet opens design data for it).
#include "printing/Relatorio.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>

class IAguarde;
class TClientDataSet;
class TContexto;
class TdmRelatorios;
namespace platform {
class DataSet;
}

// What the screen hands the module, in one record of plain values.
// (Its own namespace: the expense report's module has a record of the same name.)
namespace comparativoreceita {

struct TParametros
{
    int rentidade = 0; // 0 consolidated, 1 one entity, 2 an entity group
    QString editempresa;
    QString EDIT1;
    QString DATAINICIAL;
    QString DATAFINAL;
    QString edgrupo;
    int NivelReceita = 0;
    QString EDFONGRUPO;
    QString EDVINGRUPO;
    QString EDVINCODIGO;
    QString EDCATEGORIA;
    QString LBLGRUPO;
    bool chAgrupar = false;
    QString zolv_db;
    bool MostrarDetalhe = false;
    // The totalisers as the screen lists them (its order drives the groups), each with
    // whether it is checked.
    struct Totalizador
    {
        QString nome;
        bool marcado = false;
    };
    QList<Totalizador> lista;
    // The other check lists: the texts of their checked items, in the list's order.
    QStringList Chconta;
    QStringList ENS;
    QStringList ckIduso;
    QStringList CKGrupo;
    QStringList ckFonCodigo;
    QStringList CKFonteRecurso;
    QStringList ckComplementoSTN;
    QStringList ckVinculo;
};

} // namespace comparativoreceita

class TdmConsolidacaoReceitaComparativo : public QObject
{
    Q_OBJECT
public:
    // relatorios: the report-layout data module (stored default layouts); may be null.
    explicit TdmConsolidacaoReceitaComparativo(TContexto &ctx, TdmRelatorios *relatorios = nullptr,
                                               QObject *owner = nullptr);
    TdmRelatorios *relatorios() const { return m_relatorios; }
    ~TdmConsolidacaoReceitaComparativo() override;

    comparativoreceita::TParametros Parametros;
    // The wait window of the screen that prints (shown while the data are read); null: none.
    IAguarde *Aguarde = nullptr;
    // Set by a print refused for want of a checked totaliser (the screen then focuses
    // its list).
    bool SemTotalizador = false;

    // The report and its data: query2 holds the rows (with SALDO and the names of the
    // codes), CdsCargos the signatories.
    printing::Relatorio relatorio2;
    platform::DataSet &query2() const { return *m_query2; }
    TClientDataSet &CdsCargos() const { return *m_cargos; }

    // The twenty totalisers, in the order of the screen's list; entry k drives group k.
    static const QStringList &Totalizadores();
    // The group of the built-in layout each totaliser drives, and the band shown for it.
    static QString GrupoDoTotalizador(int k);
    static QString BandaDoTotalizador(int k);

    // Runs the report with Parametros.
    void Imprimir();
    // Opens the report's data with no rows (all fields), for the layout manager.
    void AbreDataSet();

    // The main statement and its parameters of the last print that reached the query (the
    // benchmark runs it).
    const QString &SqlPrincipal() const { return m_sqlPrincipal; }
    const QVariantMap &ParametrosPrincipal() const { return m_parametrosPrincipal; }

    // The report query's text and parameters for Parametros (step by step as Imprimir
    // builds them); exposed for the tests.
    QString TextoConsulta(QVariantMap *parametros, QString *ordem);

private:
    // Turns the groups on and off for the checked totalisers; answers the sort order.
    QString configuraGrupos();
    // The rows of the query with SALDO and the look-up names.
    void abreConsulta(const QString &sql, const QVariantMap &parametros);
    void preencheCabecalho();
    void aviso(const QString &texto);

    TContexto &m_ctx;
    TdmRelatorios *m_relatorios = nullptr;
    std::unique_ptr<platform::DataSet> m_query2;
    std::unique_ptr<TClientDataSet> m_cargos;
    QString m_sqlPrincipal;
    QVariantMap m_parametrosPrincipal;
};
