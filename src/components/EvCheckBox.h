#pragma once
// The owner-drawn check box: a 13 x 13 box (green fill and white tick when checked) or
// pictures from an image list, the caption beside it, and a pressed state while the mouse
// button or the space bar is held.
#include <QColor>
#include <QList>
#include <QPixmap>
#include <QWidget>

#include <functional>

class QPainter;

class TEvCheckBox : public QWidget
{
    Q_OBJECT
public:
    enum class TLeftRight { taLeftJustify, taRightJustify };
    enum Estado { Marcado = 1, Desmarcado = 2, Pressionado = 3 };

    explicit TEvCheckBox(QWidget *parent = nullptr);

    TLeftRight Alignment() const { return m_alinhamento; }
    void setAlignment(TLeftRight a);
    bool Checked() const { return m_marcado; }
    void setChecked(bool marcado);
    QString Caption() const { return m_caption; }
    void setCaption(const QString &caption);
    // The image list: nullptr for the built-in box.
    void setGlyphs(const QList<QPixmap> *lista);
    int IndexChecked() const { return m_indices[0]; }
    int IndexUnchecked() const { return m_indices[1]; }
    int IndexTranslate() const { return m_indices[2]; }
    void setIndexChecked(int i) { defineIndice(0, i); }
    void setIndexUnchecked(int i) { defineIndice(1, i); }
    void setIndexTranslate(int i) { defineIndice(2, i); }
    bool ShowTranslate = true;
    // The fill under the box and the caption. ParentColor (the default): the parent's own
    // background, whatever paints it (a palette, a style sheet, a gradient); setColor
    // gives the control a colour of its own.
    bool ParentColor() const { return !m_cor.isValid(); }
    void setParentColor(bool doPai);
    QColor Color() const;
    void setColor(const QColor &cor);
    std::function<void(QObject *)> OnClick;

    // 1 checked, 2 unchecked, 3 pressed.
    int estado() const;
    bool pressionado() const { return m_pressionado; }
    // The built-in box's top-left corner in the glyph area.
    QPoint origemCaixa() const;
    void click();

    // Re-adjusts the height to the font and the image list (never shrinks).
    void ajustaAltura();

    // The built-in 13 x 13 box of a state (1 checked, 2 unchecked, 3 pressed) at o.
    static void desenhaCaixa(QPainter &p, const QPoint &o, int estado, const QPalette &paleta);
    // The focus frame around a caption: dotted, nothing filled.
    static void desenhaFoco(QPainter &p, const QRect &r, const QPalette &paleta);

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    void changeEvent(QEvent *e) override;
    void focusInEvent(QFocusEvent *) override { update(); }
    void focusOutEvent(QFocusEvent *) override { update(); }
    bool event(QEvent *e) override;

private:
    void defineIndice(int qual, int valor);
    QRect areaGlifo() const;
    QRect areaTexto() const;

    TLeftRight m_alinhamento = TLeftRight::taRightJustify;
    bool m_marcado = false;
    bool m_pressionado = false; // FTranslating
    QString m_caption;
    const QList<QPixmap> *m_lista = nullptr;
    int m_indices[3] = {-1, -1, -1};
    QColor m_cor; // invalid: the parent's
};
