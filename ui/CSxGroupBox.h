// A group box drawn by the program: an etched frame in its own two colours, and a title in its
// own colour and font, placed left, right or centred in a gap of the top line. The controls it
// frames are its siblings (it is drawn behind them); the inside is not painted.
#pragma once

#include <QColor>
#include <QFont>
#include <QGroupBox>
#include <QRect>

class CSxGroupBox : public QGroupBox {
    Q_OBJECT

public:
    enum class Align { Left, Right, Centre };

    explicit CSxGroupBox(QWidget* parent = nullptr);
    CSxGroupBox(const QString& title, QWidget* parent = nullptr);

    /// Frame colours of the etched lines; an invalid colour or 0 (black) restores that colour's
    /// default. With redraw, the box is repainted.
    void SetFrameColors(QColor dark, QColor light, bool redraw = true);
    /// Colour of the title.
    void SetTextColor(QColor color, bool redraw = true);
    /// Title font from a point-size description: face, height in tenths of a point, weight
    /// (400 normal, 700 bold), italic. Does not repaint.
    void SetTitleFont(const QString& face, int heightTenthsOfPoint, int weight, bool italic);
    /// A title taller than the box's own font reaches above the top line. Widgets cannot draw
    /// outside themselves, so this grows the box upwards into its parent (as far as the parent
    /// allows) by what the title needs; the frame keeps its place.
    void MakeRoomForTitle();

    QColor DarkColor() const { return m_dark; }
    QColor LightColor() const { return m_light; }
    QColor DefaultDarkColor() const { return m_defaultDark; }
    QColor DefaultLightColor() const { return m_defaultLight; }
    QColor TextColor() const { return m_textColor; }
    const QFont& TitleFont() const { return m_font; }
    const QString& Title() const { return m_title; }
    Align Alignment() const { return m_align; }
    /// The title's span [x1, x2] on the top line, as painted last.
    int TitleLeft() const { return m_titleX1; }
    int TitleRight() const { return m_titleX2; }
    /// y of the top frame line.
    int TopLineY() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void ReadTitle();
    static Align AlignFromQt(Qt::Alignment alignment);

    QColor m_dark;
    QColor m_light;
    QColor m_defaultDark;
    QColor m_defaultLight;
    int m_penWidth = 1;
    QColor m_textColor = Qt::black;
    QFont m_font;
    QString m_title;
    Align m_align = Align::Left;
    int m_margin = 8;
    QRect m_frameRect;
    int m_frameTop = 0; // offset of the frame's top below the widget's top (room for the title)
    int m_titleX1 = 0;
    int m_titleX2 = 0;
};
