#include "refdata/VerificacoesCadastro.h"

// The work datasets belong to the owner given (to the checker when none is).
TVerificacoesCadastro::TVerificacoesCadastro(QObject *AOwner, const QString &CodEmpresa, const QString &StrConn,
                                             const QString &StrConnPCASP, bool UtilizaPlanoPadrao, int _DB)
    : QObject(AOwner)
    , m_sessao(AOwner ? AOwner : this, CodEmpresa, StrConn, StrConnPCASP, UtilizaPlanoPadrao, _DB)
{ }

TVerificacoesCadastro::~TVerificacoesCadastro() = default;
