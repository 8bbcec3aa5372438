#include "forms/Aguarde.h"

#include "forms/FrmAguardeVista.h"

#include "data/Abort.h"
#include "platform/SinalFim.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>

namespace {
bool comTela() { return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr; }

// The work's steps are where it can stop: once an ending signal came (the program is
// ending as "Sair" does), the next step unwinds the work silently, so its transaction is
// rolled back and its temporary files removed as they go out of scope.
void paraSeEncerrando()
{
    if (platform::sinalfim::recebido())
        throw EAbort();
}
} // namespace

TAguarde::TAguarde() = default;

TAguarde::~TAguarde() { fecha(); }

void TAguarde::mostra(const QString &mensagem, int maximo)
{
    if (!comTela())
        return;
    if (!m_janela)
        m_janela = new TfrmAguardeVista;
    TfrmAguardeVista *w = m_janela.data();
    w->Lmens1->setText(mensagem.isEmpty() ? QStringLiteral("...") : mensagem);
    if (maximo > 0) {
        w->setTag(99);
        w->Progress->setRange(0, maximo);
        w->Progress->setValue(0);
    } else {
        w->setTag(0);
    }
    if (w->isVisible()) {
        // Already up: apply the new progress setting as a fresh show would.
        w->Progress->setVisible(w->Tag() == 99 && w->Progress->maximum() > 1);
        QCoreApplication::processEvents();
    } else {
        w->show();
    }
}

void TAguarde::mensagem(const QString &mensagem)
{
    if (!m_janela)
        return;
    m_janela->Lmens1->setText(mensagem);
    QCoreApplication::processEvents();
    paraSeEncerrando();
}

void TAguarde::avanca(int passos)
{
    if (!m_janela)
        return;
    QProgressBar *p = m_janela->Progress;
    p->setValue(qMin(p->maximum(), p->value() + passos));
    QCoreApplication::processEvents();
    paraSeEncerrando();
}

void TAguarde::fecha()
{
    delete m_janela.data(); // its destructor hides it
    m_janela = nullptr;
}

bool TAguarde::visivel() const { return m_janela && m_janela->isVisible(); }

TfrmAguardeVista *TAguarde::janela() const { return m_janela.data(); }
