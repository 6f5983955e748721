#pragma once

#include <QLabel>

// A label that behaves as a link: hand pointer, and clicked() on a left-button release over it.
class TLinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit TLinkLabel(const QString &text, QWidget *parent = nullptr);

    // A thin line along the bottom edge, parting this link from the next.
    void setRule(const QColor &colour) { m_rule = colour; update(); }

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private:
    QColor m_rule;  // invalid: no line
};
