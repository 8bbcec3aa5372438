#pragma once
// A label for a name read from a registry (an entity, a group, an application code, a
// source) beside its code: it takes the room its layout gives it and never asks for more,
// so a name of 250 characters leaves its screen as wide as a short one does. A name wider
// than the room is cut with "…" and shown whole in the label's tip. text() is the name as
// given, whole.
#include <QLabel>

class TRotuloNome : public QLabel
{
    Q_OBJECT
public:
    explicit TRotuloNome(const QString &texto = QString(), QWidget *parent = nullptr);

    // The text as painted: the name, or its start and "…" when it does not fit.
    QString textoMostrado() const;
    bool cortado() const { return textoMostrado() != text(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *e) override;
    bool event(QEvent *e) override;
};
