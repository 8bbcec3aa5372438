#pragma once
// The reference-data checker as the main data module builds it: its own connection to the
// exercise database, the entity's exercise, state and flags read once. The validations
// and registry fills are added to this class by the reference-data work.
#include "platform/db/Connection.h"

#include <QObject>
#include <QString>

#include <vector>

class TVerificacoesCadastro : public QObject
{
    Q_OBJECT
public:
    // StrConn and StrConnPCASP: database paths of the exercise and reference databases.
    // With a negative _DB and several CNPJs in CADCLI the entity is ambiguous: refused.
    TVerificacoesCadastro(QObject *AOwner, const QString &CodEmpresa, const QString &StrConn,
                          const QString &StrConnPCASP, bool UtilizaPlanoPadrao, int _DB = -1);
    ~TVerificacoesCadastro() override;

    QString Empresa() const { return m_empresa; }
    int DB() const { return FDB; }
    bool UtilizaPlanoPadrao() const { return VUtilizaPlanoPadrao; }
    QString Mexer() const { return m_mexer; }
    QString UF() const { return m_uf; }
    QString CGC() const { return m_cgc; }
    QString CORR_EXTRA() const { return m_corrExtra; }
    QString PCASP() const { return m_pcasp; }
    QString StrConnPCASP() const { return m_strConnPCASP; }

    platform::db::Connection &Conexao() { return m_conexao; }
    // The reference database (StrConnPCASP) and a previous exercise (no database until an
    // operation names one): both stay closed until an operation uses them.
    platform::db::Connection &ConexaoPCASP() { return m_conexaoPCASP; }
    platform::db::Connection &ConexaoAnt() { return m_conexaoAnt; }

    // " [connector ][alias.]DB = n ", empty for a negative entity number.
    QString FiltroDB(const QString &alias, const QString &conector) const;

    // Whether the STN source code F (its digits; none count as 0) is valid in the
    // entity's exercise. Before 2019 every code is. A non-numeric exercise or digits
    // beyond the int range raise core::EConvertError.
    bool VALIDA_FONTESTN(const QString &F) const;
    // The same test for a given exercise text.
    static bool ValidaFonteSTN(const QString &exercicio, const QString &F);
    // The valid codes of an exercise as numbers (digits only), ascending; empty before 2019.
    static std::vector<int> ListaFontesSTN(int exercicio);

    // --- Funding-source parts, for the entity's state and exercise -----------------
    // A state without rules accepts every value. A value or exercise that is not a
    // number within range is refused.
    bool VALIDA_IDUSO_FR(const QString &X) const;
    bool VALIDA_GRUPO_FR(const QString &X) const;
    bool VALIDA_CODIGO_FR(const QString &X) const;
    bool VALIDA_FONRO_FR(const QString &X) const;
    // The one MG entity (its CNPJ is the setting CnpjEntidadeEspecialMG) whose rules
    // differ up to 2017. Tests no state.
    bool Verifica_EntidadeEspecialMG() const;

private:
    void afterconection();
    // The answer of the named whitelist for the entity's state and exercise.
    bool valida(const char *validador, const QString &X) const;

    platform::db::Connection m_conexao;
    platform::db::Connection m_conexaoPCASP;
    platform::db::Connection m_conexaoAnt;
    QString m_empresa;
    QString m_strConnPCASP;
    int FDB;
    bool VUtilizaPlanoPadrao;
    QString m_mexer, m_uf, m_cgc, m_corrExtra, m_pcasp;
};

class Tdm;

// The one reference-data checker of a main data module, made on the first call as its
// child (freed with it) for the session's entity.
TVerificacoesCadastro *clVerificacoesCadastro(Tdm &dm);
