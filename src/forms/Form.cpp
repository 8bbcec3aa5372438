#include "forms/Form.h"

#include "telemetry/AcessoAnalytics.h"

#include <QKeyEvent>
#include <QMetaProperty>
#include <QShowEvent>

TForm::TForm(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{ }

TForm::TForm(const QString &className, QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , m_className(className)
{ }

QString TForm::FormClassName() const
{
    return m_className.isEmpty() ? QString::fromLatin1(metaObject()->className()) : m_className;
}

const QStringList &TForm::PageViewExclusions()
{
    // The screen furniture and the entity look-up: showing them says nothing
    // about what the user works on.
    static const QStringList list{
        QStringLiteral("TfrmAguardeVista"),    QStringLiteral("TFrmFundo"),  QStringLiteral("TFrmFundo2"),
        QStringLiteral("TFrmFundo3"),          QStringLiteral("TFrmFundo4"), QStringLiteral("TFrmFundo5"),
        QStringLiteral("TFrmPesquisaEmpresa"),
    };
    return list;
}

bool TForm::IsExcludedFromPageView(const QString &className)
{
    return PageViewExclusions().contains(className, Qt::CaseSensitive);
}

const QStringList &TForm::ApplicationCodeEditNames()
{
    static const QStringList names{
        QStringLiteral("EDITVINCCOD"), QStringLiteral("EDTVC"),        QStringLiteral("EDVINCOD"),
        QStringLiteral("EDVINCODIGO"), QStringLiteral("EDTVINCODIGO"),
    };
    return names;
}

void TForm::keyPressEvent(QKeyEvent *event)
{
    // Alt+F4 closes the window as the suite's desktop does, whatever window manager runs
    // (or none): the close then asks what the screen asks on any close.
    if (event->key() == Qt::Key_F4 && event->modifiers() == Qt::AltModifier) {
        event->accept();
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A top-level window gets a second, spontaneous show from the window
    // system once it is mapped; only the first one counts.
    if (!event->spontaneous())
        DoShow();
}

TAcessoAnalytics *TForm::analyticsEmVigor() const
{
    for (const QWidget *w = this; w; w = w->parentWidget())
        if (const auto *form = qobject_cast<const TForm *>(w); form && form->m_analytics)
            return form->m_analytics;
    return nullptr;
}

void TForm::DoShow()
{
    FormShow();
    const QString name = FormClassName();
    if (!IsExcludedFromPageView(name)) {
        // Telemetry never disturbs a show: whatever fails there (a blank property id, a
        // settings file that cannot be written) is dropped with the hit.
        try {
            if (TAcessoAnalytics *acesso = analyticsEmVigor())
                if (const std::shared_ptr<IGoogleAnalytics> analytics = acesso->GetAnalytics())
                    analytics->PageView(name, name);
        } catch (...) { }
    }
    limitApplicationCodeEdit();
}

void TForm::limitApplicationCodeEdit()
{
    const QList<QObject *> owned = findChildren<QObject *>();
    for (const QString &name : ApplicationCodeEditNames()) {
        for (QObject *object : owned) {
            if (object->objectName().compare(name, Qt::CaseInsensitive) != 0)
                continue;
            const QMetaObject *meta = object->metaObject();
            const int index = meta->indexOfProperty("maxLength");
            if (index >= 0 && meta->property(index).isWritable())
                object->setProperty("maxLength", 4);
            return;
        }
    }
}
