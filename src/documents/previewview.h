#pragma once

#include "core/report/reportdoc.h"

#include <QAbstractScrollArea>
#include <QPixmap>
#include <QVector>

// The pages of a prepared report, one under another on a grey desk, painted straight from the
// report: no printer is needed to look at a document, so none is made until the user prints.
// Each page is rendered once for the scale it is shown at.
class TPreviewView : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum ZoomMode { FitInView, FitToWidth, CustomZoom };

    explicit TPreviewView(QWidget *parent = nullptr);

    // The document is not owned; it must outlive the view or be replaced first.
    void setDocument(const ReportDocument *doc);

    int pageCount() const;
    // 1-based; 0 without pages. The current page is the one whose top has come within half a
    // page (or half the view, when the page is taller) of the top of the view.
    int currentPage() const { return m_current; }
    void setCurrentPage(int page);

    ZoomMode zoomMode() const { return m_mode; }
    void setZoomMode(ZoomMode mode);
    // 1.0 shows the paper at its real size on this screen.
    double zoomFactor() const { return m_zoom; }
    void setZoomFactor(double factor);
    void zoomIn();
    void zoomOut();

    static constexpr double kMinZoom = 0.1, kMaxZoom = 8.0, kZoomStep = 1.25;

Q_SIGNALS:
    void currentPageChanged(int page);
    void zoomChanged(double factor);

protected:
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent *e) override;
    QSize viewportSizeHint() const override;

private:
    double pxPerMm() const;
    QSize pageSize() const;  // on the screen, in device-independent pixels
    int pageTop(int index) const;
    QRect pageRect(int index) const;  // content coordinates
    void relayout();
    void updateCurrentPage();
    const QPixmap &pagePixmap(int index);
    // Part of a page (page coordinates, device-independent pixels) rendered at the shown scale.
    QImage renderPart(int index, const QRect &part) const;
    static constexpr double kMaxCachedPixels = 4e6;

    const ReportDocument *m_doc = nullptr;
    ZoomMode m_mode = FitInView;
    double m_zoom = 1.0;
    double m_announcedZoom = 0;
    int m_current = 0;
    // Rendered pages, valid for m_cacheScale.
    QVector<QPixmap> m_cache;
    double m_cacheScale = 0;
};
