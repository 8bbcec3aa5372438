#pragma once
// The suite's progress gauge: a row of boxes, one bar or a revealed part of a picture,
// with an optional centred percentage. The generation screens use the bar with the
// percentage and no frame, driven through Progress and MaxValue.
#include <QColor>
#include <QImage>
#include <QWidget>

enum TEvGaugeBevel { bvLowered, bvNone, bvRaised };
enum TEvGaugeBorder { bsNone, bsSingle };
enum TEvGaugeStyle { gsBoxes, gsBar, gsImage };
enum TEvGaugeAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

class TEvGauge : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int Progress READ Progress WRITE setProgress)
    Q_PROPERTY(int MaxValue READ MaxValue WRITE setMaxValue)
    Q_PROPERTY(int MinValue READ MinValue WRITE setMinValue)
    Q_PROPERTY(bool ShowPercent READ ShowPercent WRITE setShowPercent)
public:
    explicit TEvGauge(QWidget *parent = nullptr);

    int Progress() const { return m_progress; }
    void setProgress(int value); // clamped into MinValue..MaxValue
    int MaxValue() const { return m_max; }
    void setMaxValue(int value); // only when different and above MinValue
    int MinValue() const { return m_min; }
    void setMinValue(int value); // only when different and below MaxValue
    void Add(int value);
    void Initialize(int min, int max);

    bool AutoSize() const { return m_autoSize; }
    void setAutoSize(bool on);
    TEvGaugeBevel BevelStyle() const { return m_bevel; }
    void setBevelStyle(TEvGaugeBevel b);
    TEvGaugeBorder BorderStyle() const { return m_border; }
    void setBorderStyle(TEvGaugeBorder b);
    QColor BoxColor() const { return m_boxColor; }
    void setBoxColor(const QColor &c);
    int BoxNumber() const { return m_boxNumber; }
    void setBoxNumber(int n); // 2..100
    int BoxSpace() const { return m_boxSpace; }
    void setBoxSpace(int n); // 1..10
    TEvGaugeStyle GaugeStyle() const { return m_style; }
    void setGaugeStyle(TEvGaugeStyle s);
    const QImage &Image() const { return m_image; }
    void setImage(const QImage &image);
    int Margin() const { return m_margin; }
    void setMargin(int n); // 0..9
    bool ShowPercent() const { return m_showPercent; }
    void setShowPercent(bool on);
    QColor Color() const { return m_color; } // background of the gauge area
    void setColor(const QColor &c);
    QColor FontColor() const { return m_fontColor; }
    void setFontColor(const QColor &c);
    TEvGaugeAlign Align() const { return m_align; }
    void setAlign(TEvGaugeAlign a);

    // Derived quantities of the painting.
    int FrameWidth() const;
    int BoxWidth() const;
    float Ratio() const;
    QString PercentText() const; // "20%"
    // Width of the filled bar in the gauge area (gsBar), boxes drawn (gsBoxes).
    int BarWidth() const;
    int BoxesDrawn() const;
    int gaugeAreaPaints() const { return m_areaPaints; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void ajustaTamanho();
    void pintaArea();
    QRect areaRect() const;

    bool m_autoSize = true;
    TEvGaugeBevel m_bevel = bvLowered;
    TEvGaugeBorder m_border = bsNone;
    QColor m_boxColor = QColor(0, 0, 128); // clNavy
    int m_boxNumber = 20;
    int m_boxSpace = 1;
    TEvGaugeStyle m_style = gsBoxes;
    QImage m_image;
    int m_margin = 1;
    int m_max = 100;
    int m_min = 0;
    int m_progress = 20;
    bool m_showPercent = false;
    QColor m_color;
    QColor m_fontColor = QColor(255, 255, 255);
    TEvGaugeAlign m_align = alNone;
    int m_areaPaints = 0;
    bool m_soArea = false;
    bool m_ajustando = false;
};
