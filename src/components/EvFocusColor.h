#pragma once
// Gives the input control that has the focus, anywhere in the application, a highlight
// colour (and optionally a font), and gives the control its own colour and font back when
// the focus moves on. One highlighter per application: the highlighted control is shared
// by every instance, and the newest instance handles the focus changes.
#include <QColor>
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>

class QWidget;

enum TEvFocusControl {
    fcEdit = 1,
    fcMemo = 2,
    fcComboBox = 4,
    fcListBox = 8,
    fcRichEdit = 16,
    fcTreeView = 32,
    fcListView = 64
};

class TEvFocusColor : public QObject
{
    Q_OBJECT
public:
    explicit TEvFocusColor(QObject *owner = nullptr);
    ~TEvFocusColor() override;

    bool ChangeColor() const { return m_changeColor; }
    void setChangeColor(bool on);
    bool ChangeFont() const { return m_changeFont; }
    void setChangeFont(bool on);
    QColor Color() const { return m_color; }
    void setColor(const QColor &c);
    QFont Font() const { return m_font; }
    void setFont(const QFont &f);
    QStringList SpecialControls() const { return m_special; }
    void setSpecialControls(const QStringList &l);
    int Controls() const { return m_controls; }
    void setControls(int controls) { m_controls = controls; }
    int SkipTag() const { return m_skipTag; }
    void setSkipTag(int tag) { m_skipTag = tag; }
    // Asked before a control is highlighted; answering false leaves it as it is.
    std::function<bool(QWidget *control)> OnChangeControl;

    // The control highlighted now (shared by every instance).
    static QWidget *destacado();
    // Whether a control of this kind is highlighted under the current settings.
    bool elegivel(QWidget *control) const;

private:
    void mudaFoco(QWidget *novo);
    void reaplica();

    bool m_changeColor = true;
    bool m_changeFont = true;
    QColor m_color;
    QFont m_font;
    QStringList m_special;
    int m_controls = fcEdit | fcMemo | fcComboBox | fcListBox | fcRichEdit;
    int m_skipTag = 0;
};
