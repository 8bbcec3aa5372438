#pragma once
// The interaction over real Qt widgets: message boxes with the caller's title and text
// and Portuguese button captions, input boxes, file dialogs, modal display.
#include "platform/ui/Interaction.h"

namespace platform::ui {

class QtInteraction : public Interaction
{
public:
    Button message(const MessageRequest &request) override;
    bool input(const QString &title, const QString &prompt, QString *value) override;
    QString openFile(const FileRequest &request) override;
    QString saveFile(const FileRequest &request) override;
    int showModal(QWidget &widget) override;

    // "Descrição|*.a;*.b|Outra|*.c" (the form the suite's dialogs use) to Qt's
    // "Descrição (*.a *.b);;Outra (*.c)"; a filter without '|' is already Qt's.
    static QString qtFilter(const QString &filter);
};

} // namespace platform::ui
