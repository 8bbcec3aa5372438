#pragma once
// The project's form base: every screen of the module derives from it. A form
// reports a page view when shown (unless its class is excluded) and limits the
// first application-code edit it owns to four characters.
#include "data/JanelaDm.h"

#include <QDialog>
#include <QStringList>

class QKeyEvent;
class QShowEvent;
class TAcessoAnalytics;

class TForm : public QDialog, public IFormularioDm
{
    Q_OBJECT
    Q_PROPERTY(int Tag READ Tag WRITE setTag)

public:
    explicit TForm(QWidget *parent = nullptr, Qt::WindowFlags flags = {});
    // For a form whose C++ class does not carry its documented name.
    explicit TForm(const QString &className, QWidget *parent = nullptr, Qt::WindowFlags flags = {});

    // The documented class name ("TfrmPrincipalMERAX"), reported as page and title.
    QString FormClassName() const;

    // What the main data module asks of a form.
    void fechaPeloDm() override { close(); }
    void defineTituloPeloDm(const QString &titulo) override { setWindowTitle(titulo); }

    // The telemetry of the context the form serves: the program sets it on its main window
    // and every form inside it (its child, or a child of one of its forms) reports through
    // the nearest one set. Without one the form reports nothing.
    void defineAnalytics(TAcessoAnalytics *analytics) { m_analytics = analytics; }
    TAcessoAnalytics *analyticsEmVigor() const;

    int Tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    // Classes whose show reports nothing (compared exactly).
    static const QStringList &PageViewExclusions();
    static bool IsExcludedFromPageView(const QString &className);
    // Object names of the application-code edit, in order of preference.
    static const QStringList &ApplicationCodeEditNames();

protected:
    void setFormClassName(const QString &className) { m_className = className; }

    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // The form's own show handler; runs before the page view.
    virtual void FormShow() { }

private:
    void DoShow();
    void limitApplicationCodeEdit();

    QString m_className;
    int m_tag = 0;
    TAcessoAnalytics *m_analytics = nullptr;
};
