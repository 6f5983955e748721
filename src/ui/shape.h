#pragma once

#include <QColor>
#include <QWidget>

// A filled rectangle with a frame, the background of the borderless windows.
class TShape : public QWidget {
    Q_OBJECT
public:
    explicit TShape(QWidget *parent = nullptr);

    void setBrushColor(const QColor &c);
    QColor brushColor() const { return m_brush; }
    void setPenColor(const QColor &c);
    QColor penColor() const { return m_pen; }
    void setPenWidth(int w);
    int penWidth() const { return m_penWidth; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QColor m_brush = Qt::white;
    QColor m_pen = Qt::black;
    int m_penWidth = 0;
};
