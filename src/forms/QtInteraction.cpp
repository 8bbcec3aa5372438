/*
 * Shows the program's messages, input prompts, file choices and forms through Qt widgets, each
 * call blocking in a nested event loop until the user is done. Opening and saving share one path:
 * the Portuguese texts are installed, the dialog is built and prepared, and its column widths are
 * measured again whenever a folder finishes loading. A message box gets captions of its own, so
 * the button pressed is mapped back to the program's value through a table. Plain widgets that are
 * not dialogs are made modal by hand.
 */
#include "forms/QtInteraction.h"

#include "forms/PortuguesDoQt.h"

#include <QApplication>
#include <QGuiApplication>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHash>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QInputDialog>
#include <QLabel>
#include <QListView>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTreeView>

#include <algorithm>

namespace platform::ui {
namespace {

QMessageBox::Icon iconOf(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Information: return QMessageBox::Information;
    case MessageKind::Warning: return QMessageBox::Warning;
    case MessageKind::Error: return QMessageBox::Critical;
    case MessageKind::Question:
    case MessageKind::Confirmation: return QMessageBox::Question;
    case MessageKind::Plain: break;
    }
    return QMessageBox::NoIcon;
}

// The role only tells Qt how to place and treat the button; the answer is taken from the table in
// message(), so Yes and YesToAll stay distinct whatever roles they get.
QMessageBox::ButtonRole roleOf(Button b)
{
    switch (b) {
    case Button::Ok:
    case Button::All:
    case Button::YesToAll: return QMessageBox::AcceptRole;
    case Button::Cancel:
    case Button::Close:
    case Button::Abort: return QMessageBox::RejectRole;
    case Button::Yes: return QMessageBox::YesRole;
    case Button::No:
    case Button::NoToAll: return QMessageBox::NoRole;
    case Button::Help: return QMessageBox::HelpRole;
    default: return QMessageBox::ActionRole;
    }
}

// Ends a modal loop when its widget is hidden or closed.
class HideWatcher : public QObject
{
public:
    explicit HideWatcher(QEventLoop *loop)
        : m_loop(loop)
    { }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Closing a visible widget sends both events; the second quit has no further effect.
        if (event->type() == QEvent::Hide || event->type() == QEvent::Close)
            m_loop->quit();
        return QObject::eventFilter(watched, event);
    }

private:
    // Not owned: the loop is a local of showModal, declared before the watcher and so destroyed
    // after it.
    QEventLoop *m_loop;
};

// The file list's sizes and dates as the program writes them (Qt's model writes them in the
// system's format, "18 Dec 2023 14:30", whatever the program's language).
class ArquivosAoModoDoPrograma : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex &index, int role) const override
    {
        auto *arquivos = qobject_cast<QFileSystemModel *>(sourceModel());
        // QFileSystemModel's columns are 0 name, 1 size, 2 type and 3 date modified. Only the
        // display text of 1 and 3 is replaced; icons, alignment and the other roles come from the
        // source model.
        if (role != Qt::DisplayRole || !arquivos || (index.column() != 1 && index.column() != 3))
            return QIdentityProxyModel::data(index, role);
        // The file model accepts only its own indexes, so the proxy's index is translated before
        // asking for a date or a size.
        const QModelIndex origem = mapToSource(index);
        // A default-constructed QLocale is the application's default one, which
        // instalaPortuguesDoQt sets to Brazil before the dialog is made.
        if (index.column() == 3)
            return QLocale().toString(arquivos->lastModified(origem), QLocale::ShortFormat);
        return arquivos->isDir(origem) ? QString() : QLocale().formattedDataSize(arquivos->size(origem));
    }
};

// The side bar as wide as its longest entry and every column of the detailed list as wide as
// its heading and its longest value, the dialog widened to hold them without scrolling.
void ajustaLarguras(QFileDialog &dialog)
{
    // The widgets are found by the object names Qt gives them inside its own dialog. Where a name
    // is not found, that adjustment is skipped and the dialog works with Qt's widths.
    if (auto *lateral = dialog.findChild<QListView *>(QStringLiteral("sidebar"))) {
        lateral->setMinimumWidth(lateral->sizeHintForColumn(0) + 2 * lateral->frameWidth()
                                 + lateral->verticalScrollBar()->sizeHint().width());
        // Without this the user could drag the splitter until the side bar disappears, despite its
        // minimum width.
        if (auto *divisor = dialog.findChild<QSplitter *>(QStringLiteral("splitter")))
            divisor->setCollapsible(divisor->indexOf(lateral), false);
    }
    auto *lista = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
    if (!lista)
        return;
    QHeaderView *cabecalho = lista->header();
    int total = 0;
    for (int i = 0; i < cabecalho->count(); ++i) {
        if (cabecalho->isSectionHidden(i))
            continue;
        // The cast is needed to compile: QTreeView makes sizeHintForColumn protected, while its
        // base class keeps it public. The call is virtual, so the tree's version still runs.
        const int precisa
            = std::max(cabecalho->sectionSizeHint(i), static_cast<QAbstractItemView *>(lista)->sizeHintForColumn(i));
        // Columns are only widened, so one the user has stretched keeps its size when another
        // folder loads.
        if (cabecalho->sectionSize(i) < precisa)
            cabecalho->resizeSection(i, precisa);
        // A column that needs 150 but has 100 is resized and adds 150; one that needs 80 but has
        // 120 adds 120.
        total += std::max(precisa, cabecalho->sectionSize(i));
    }
    lista->setMinimumWidth(total + 2 * lista->frameWidth() + lista->verticalScrollBar()->sizeHint().width());
}

// A text taller than half the screen (a refusal that lists every ficha it found) scrolls
// inside the box, so the box and its buttons stay on the screen; the text stays whole.
void rolaTextoLongo(QMessageBox &box)
{
    auto *rotulo = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    auto *grade = qobject_cast<QGridLayout *>(box.layout());
    const QScreen *tela = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
    if (!rotulo || !grade || !tela)
        return;
    const QRect area = tela->availableGeometry();
    // On a screen 1200 wide the text gets 800; on one 1920 wide, two thirds would be 1280, so the
    // limit of 900 applies.
    const int largura = std::min(area.width() * 2 / 3, 900);
    // Wrapping is turned on before measuring, so that the height counts the lines the text breaks
    // into at that width.
    rotulo->setWordWrap(true);
    const int altura = rotulo->heightForWidth(largura);
    const int maximo = area.height() / 2;
    if (altura <= maximo)
        return;
    int linha = 0, coluna = 0, linhas = 1, colunas = 1;
    // The cell is read before the label leaves the layout, since the scroll area must take the
    // same place and span afterwards.
    grade->getItemPosition(grade->indexOf(rotulo), &linha, &coluna, &linhas, &colunas);
    grade->removeWidget(rotulo);
    auto *rolagem = new QScrollArea(&box);
    rolagem->setObjectName(QStringLiteral("rolagemTexto"));
    // The label follows the width of the viewport, so long lines wrap instead of scrolling
    // sideways.
    rolagem->setWidgetResizable(true);
    rolagem->setFrameShape(QFrame::NoFrame);
    rolagem->setWidget(rotulo);
    // The scroll bar's width is added on top, so the text keeps the width its height was measured
    // for.
    rolagem->setMinimumSize(largura + rolagem->verticalScrollBar()->sizeHint().width(), maximo);
    // Lets the area take the focus by Tab or click, so the text can be scrolled from the keyboard.
    rolagem->setFocusPolicy(Qt::StrongFocus);
    grade->addWidget(rolagem, linha, coluna, linhas, colunas);
}

void prepare(QFileDialog &dialog, const FileRequest &request)
{
    // Qt's own dialog, the one made Portuguese here, whatever the desktop offers.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    // Comes after the option above, because the proxy and the child widgets searched for here
    // exist only in Qt's own dialog, not in a native one.
    dialog.setProxyModel(new ArquivosAoModoDoPrograma(&dialog));
    // Folders load in the background, so a measurement taken now may see only the headings. Each
    // loaded folder is measured again; with the dialog as context, the connection ends when the
    // dialog does.
    if (auto *arquivos = dialog.findChild<QFileSystemModel *>())
        QObject::connect(arquivos, &QFileSystemModel::directoryLoaded, &dialog, [&dialog] { ajustaLarguras(dialog); });
    dialog.setWindowTitle(request.title);
    if (!request.folder.isEmpty())
        dialog.setDirectory(request.folder);
    const QString filter = QtInteraction::qtFilter(request.filter);
    if (!filter.isEmpty())
        dialog.setNameFilters(filter.split(QStringLiteral(";;")));
    // Follows setDirectory, so that a bare file name is taken within the requested folder.
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    if (!request.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(request.defaultSuffix);
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Examinar:"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Nome do arquivo:"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("Tipo:"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Cancelar"));
    ajustaLarguras(dialog);
}

// The dialog is made after Qt's texts are Portuguese: it names its side bar's entries as it is made.
QString runFileDialog(const FileRequest &request, QFileDialog::AcceptMode modo, QFileDialog::FileMode arquivos,
                      const QString &confirma)
{
    instalaPortuguesDoQt();
    QFileDialog dialog(QApplication::activeWindow());
    dialog.setAcceptMode(modo);
    dialog.setFileMode(arquivos);
    prepare(dialog, request);
    dialog.setLabelText(QFileDialog::Accept, confirma);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    // An empty selection gives an empty string, the same answer as a cancelled dialog.
    return dialog.selectedFiles().value(0);
}

} // namespace

// "Texto|*.txt;*.csv|XML (*.xml)|*.xml" becomes "Texto (*.txt *.csv);;XML (*.xml)": the first
// label gets its patterns appended, the second already has a parenthesis and is used as it stands.
QString QtInteraction::qtFilter(const QString &filter)
{
    if (!filter.contains(QLatin1Char('|')))
        return filter;
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // Labels and patterns come in pairs; a last label without a pattern is dropped, as "B" is in
    // "A|*.a|B".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts.at(i + 1);
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        QString label = parts.at(i);
        // The suite's labels often repeat the pattern: "XML (*.xml)".
        if (!label.contains(QLatin1Char('(')))
            label += QStringLiteral(" (") + patterns.simplified() + QLatin1Char(')');
        out.append(label);
    }
    return out.join(QStringLiteral(";;"));
}

Button QtInteraction::message(const MessageRequest &request)
{
    QMessageBox box(iconOf(request.kind), request.title, request.text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    QHash<QAbstractButton *, Button> buttons;
    // An empty set becomes a single OK, so the box has a button the program can recognise.
    const Buttons set = request.buttons ? request.buttons : kOk;
    const Button def = effectiveDefault(set, request.defaultButton);
    const Button esc = escapeButton(set);
    for (Button b : buttonsOf(set)) {
        QPushButton *pb = box.addButton(buttonCaption(b), roleOf(b));
        buttons.insert(pb, b);
        if (b == def)
            box.setDefaultButton(pb);
        if (b == esc)
            box.setEscapeButton(pb);
    }
    rolaTextoLongo(box);
    box.exec();
    // A box that ends without a clicked button looks up null here and answers Button::None.
    return buttons.value(box.clickedButton(), Button::None);
}

// A null value is accepted: the field starts empty and the typed text is not returned. On cancel
// the caller's string is left untouched.
bool QtInteraction::input(const QString &title, const QString &prompt, QString *value)
{
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(title);
    dialog.setLabelText(prompt);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setTextValue(value ? *value : QString());
    dialog.setOkButtonText(buttonCaption(Button::Ok));
    dialog.setCancelButtonText(buttonCaption(Button::Cancel));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    if (value)
        *value = dialog.textValue();
    return true;
}

QString QtInteraction::openFile(const FileRequest &request)
{
    return runFileDialog(request, QFileDialog::AcceptOpen, QFileDialog::ExistingFile, QStringLiteral("Abrir"));
}

QString QtInteraction::saveFile(const FileRequest &request)
{
    return runFileDialog(request, QFileDialog::AcceptSave, QFileDialog::AnyFile, QStringLiteral("Salvar"));
}

int QtInteraction::showModal(QWidget &widget)
{
    if (auto *dialog = qobject_cast<QDialog *>(&widget))
        return dialog->exec();
    // Modality applies only to windows, so an embedded widget is turned into one first. Changing
    // the flag hides the widget, which is why show() comes later.
    if (!widget.isWindow())
        widget.setWindowFlag(Qt::Window, true);
    // Set while the widget is still hidden, because a change of modality takes effect only when it
    // is next shown.
    widget.setWindowModality(Qt::ApplicationModal);
    // Becomes null if the widget is deleted while the loop runs, which a plain reference could not
    // reveal.
    QPointer<QWidget> guard(&widget);
    QEventLoop loop;
    HideWatcher watcher(&loop);
    widget.installEventFilter(&watcher);
    // A widget deleted during the loop must end it too, or the call would never return.
    QObject::connect(&widget, &QObject::destroyed, &loop, &QEventLoop::quit);
    widget.show();
    loop.exec(QEventLoop::DialogExec);
    if (!guard)
        return 0;
    widget.removeEventFilter(&watcher);
    // A widget that never set this property yields an invalid variant, which converts to 0.
    return widget.property("modalResult").toInt();
}

} // namespace platform::ui
