#include "forms/Aguarde.h"

#include "forms/FrmAguardeVista.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>

namespace {
bool comTela()
{
    return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
}
} // namespace

void MostraAguarde(const QString &mensagem, int maximo)
{
    if (!comTela())
        return;
    if (!frmAguardeVista)
        frmAguardeVista = new TfrmAguardeVista;
    TfrmAguardeVista *w = frmAguardeVista;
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

void MensagemAguarde(const QString &mensagem)
{
    if (!frmAguardeVista)
        return;
    frmAguardeVista->Lmens1->setText(mensagem);
    QCoreApplication::processEvents();
}

void AvancaAguarde(int passos)
{
    if (!frmAguardeVista)
        return;
    QProgressBar *p = frmAguardeVista->Progress;
    p->setValue(qMin(p->maximum(), p->value() + passos));
    QCoreApplication::processEvents();
}

void FechaAguarde()
{
    delete frmAguardeVista; // its destructor hides it and clears the global
}

bool AguardeVisivel()
{
    return frmAguardeVista && frmAguardeVista->isVisible();
}
