#pragma once
// The interaction in force when no screen library installed one (a program without
// widgets, a tool, a test that did not script its boxes): no box is shown. A message is
// answered with the button Escape would press (Cancel, else No, else OK; none for a set
// without them), so nothing is confirmed that nobody confirmed; an input box, a file
// dialog and a modal display count as cancelled. Every message is kept (and written to
// the log) so what the run would have shown is not lost.
#include "platform/ui/Interaction.h"

#include <QList>

namespace platform::ui {

class HeadlessInteraction : public Interaction
{
public:
    Button message(const MessageRequest &request) override;
    bool input(const QString &title, const QString &prompt, QString *value) override;
    QString openFile(const FileRequest &request) override;
    QString saveFile(const FileRequest &request) override;
    int showModal(QWidget &widget) override;

    // The messages answered so far, in order.
    const QList<MessageRequest> &messages() const { return m_messages; }
    void clear() { m_messages.clear(); }

private:
    QList<MessageRequest> m_messages;
};

} // namespace platform::ui
