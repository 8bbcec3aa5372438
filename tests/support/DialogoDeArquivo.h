#pragma once
// A file dialog of the program looked at as a user sees it: `abre` is the user's step that
// opens it (a button, a menu item); once it is up, the folder `pasta` is typed into its name
// edit and entered, the list of that folder read (its one entry, a folder), a picture saved,
// and the dialog cancelled with its "Cancelar" button.
#include "usuario/ComoUsuario.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QDateTime>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <functional>
#include <memory>

#include <utime.h>

namespace testsupport {

struct DialogoVisto
{
    QString titulo;
    QStringList cabecalhos; // the detailed list's headings, in order
    QStringList lateral; // the side bar's entries
    QString tipoDaPasta, dataDaPasta; // the folder entry's type and date cells
    QStringList cortados; // every heading, side bar entry or cell read whose text does not fit
    QStringList falhas; // the user's steps that could not be taken, and what did not show
};

namespace dialogoDeArquivo {

inline bool cabe(QAbstractItemView *v, const QModelIndex &i)
{
    return v->visualRect(i).width() >= v->sizeHintForIndex(i).width();
}

inline void le(QFileDialog *d, const QString &pasta, const QString &foto, DialogoVisto &visto)
{
    visto.titulo = d->windowTitle();
    auto *nome = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    auto *lista = d->findChild<QTreeView *>(QStringLiteral("treeView"));
    auto *lateral = d->findChild<QListView *>(QStringLiteral("sidebar"));
    if (!nome || !lista || !lateral) {
        visto.falhas << QStringLiteral("o diálogo não tem a lista detalhada, a barra lateral e o nome");
        return;
    }
    comoUsuario::digita(nome, pasta, comoUsuario::Falhas(visto.falhas), false);
    comoUsuario::tecla(nome, Qt::Key_Return, comoUsuario::Falhas(visto.falhas));
    const auto pronta = [&] {
        const QModelIndex raiz = lista->rootIndex();
        return QDir(lista->model()->data(raiz, QFileSystemModel::FilePathRole).toString()) == QDir(pasta)
               && lista->model()->rowCount(raiz) == 1 && !lista->model()->index(0, 3, raiz).data().toString().isEmpty();
    };
    if (!QTest::qWaitFor(pronta, 10000)) {
        visto.falhas << QStringLiteral("a lista não mostrou a pasta ") + pasta;
        return;
    }
    QTest::qWait(0);
    QApplication::processEvents();
    QHeaderView *cab = lista->header();
    for (int i = 0; i < cab->count(); ++i) {
        if (cab->isSectionHidden(i))
            continue;
        const QString texto = lista->model()->headerData(i, Qt::Horizontal).toString();
        visto.cabecalhos << texto;
        if (cab->sectionSize(i) < cab->sectionSizeHint(i)
            || cab->sectionViewportPosition(i) + cab->sectionSize(i) > cab->viewport()->width())
            visto.cortados << QStringLiteral("cabeçalho ") + texto;
    }
    const QModelIndex raiz = lista->rootIndex();
    const QModelIndex tipo = lista->model()->index(0, 2, raiz);
    const QModelIndex data = lista->model()->index(0, 3, raiz);
    visto.tipoDaPasta = tipo.data().toString();
    visto.dataDaPasta = data.data().toString();
    for (const QModelIndex &c : {tipo, data})
        if (!cabe(lista, c) || lista->visualRect(c).right() > lista->viewport()->width())
            visto.cortados << QStringLiteral("célula ") + c.data().toString();
    for (int r = 0; r < lateral->model()->rowCount(); ++r) {
        const QModelIndex e = lateral->model()->index(r, 0);
        visto.lateral << e.data().toString();
        if (lateral->sizeHintForIndex(e).width() > lateral->viewport()->width())
            visto.cortados << QStringLiteral("barra lateral ") + e.data().toString();
    }
    d->grab().save(foto);
}

} // namespace dialogoDeArquivo

// In `pasta`, the one folder the dialog is to show: "Remessas", last changed on 18/12/2023 at 14:30.
inline void criaPastaDeRemessas(const QString &pasta)
{
    const QString remessas = pasta + QStringLiteral("/Remessas");
    QDir().mkpath(remessas);
    const auto quando = static_cast<time_t>(QDateTime(QDate(2023, 12, 18), QTime(14, 30)).toSecsSinceEpoch());
    const utimbuf tempos{quando, quando};
    ::utime(QFile::encodeName(remessas).constData(), &tempos);
}

// `abre` opens the dialog and returns when it is closed.
inline DialogoVisto olhaDialogoDeArquivo(const QString &pasta, const QString &foto, const std::function<void()> &abre)
{
    DialogoVisto visto;
    bool apareceu = false;
    QTimer espera;
    QObject::connect(&espera, &QTimer::timeout, [&] {
        auto *d = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!d || !d->isVisible())
            return;
        espera.stop();
        apareceu = true;
        dialogoDeArquivo::le(d, pasta, foto, visto);
        QPushButton *cancelar = nullptr;
        for (QPushButton *b : d->findChildren<QPushButton *>())
            if (b->isVisible() && b->text() == QStringLiteral("Cancelar"))
                cancelar = b;
        if (!cancelar || !comoUsuario::pressiona(cancelar, comoUsuario::Falhas(visto.falhas))) {
            visto.falhas << QStringLiteral("sem o botão \"Cancelar\"");
            d->reject();
        }
    });
    espera.start(10);
    abre();
    if (!apareceu)
        visto.falhas << QStringLiteral("nenhum diálogo de arquivo apareceu");
    return visto;
}

} // namespace testsupport
