#include "documents/previewview.h"

#include "core/report/reportmetrics.h"
#include "core/report/reportpainter.h"

#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>

namespace {

constexpr int kMargin = 12;  // between the desk's edge and a page
constexpr int kGap = 12;     // between two pages

}  // namespace

TPreviewView::TPreviewView(QWidget *parent) : QAbstractScrollArea(parent)
{
    // A scroll bar that came and went with the zoom would change the width a fit is made for.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::StrongFocus);
    QPalette pal = viewport()->palette();
    pal.setColor(QPalette::Dark, QColor(128, 128, 128));
    viewport()->setPalette(pal);
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    verticalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setSingleStep(20);
}

void TPreviewView::setDocument(const ReportDocument *doc)
{
    m_doc = doc;
    m_cache.clear();
    m_cacheScale = 0;
    m_current = 0;
    relayout();
    setCurrentPage(1);
    viewport()->update();
}

int TPreviewView::pageCount() const { return m_doc ? int(m_doc->pages.size()) : 0; }

double TPreviewView::pxPerMm() const { return logicalDpiY() / kMmPerInch * m_zoom; }

QSize TPreviewView::pageSize() const
{
    if (!m_doc)
        return {};
    return QSize(qRound(m_doc->paperMm.width() * pxPerMm()), qRound(m_doc->paperMm.height() * pxPerMm()));
}

int TPreviewView::pageTop(int index) const { return kMargin + index * (pageSize().height() + kGap); }

QRect TPreviewView::pageRect(int index) const
{
    const QSize size = pageSize();
    const int contentWidth = size.width() + 2 * kMargin;
    const int left = std::max(0, (viewport()->width() - contentWidth) / 2) + kMargin;
    return QRect(QPoint(left, pageTop(index)), size);
}

void TPreviewView::setZoomMode(ZoomMode mode)
{
    m_mode = mode;
    relayout();
}

void TPreviewView::setZoomFactor(double factor)
{
    m_mode = CustomZoom;
    m_zoom = std::clamp(factor, kMinZoom, kMaxZoom);
    relayout();
}

void TPreviewView::zoomIn() { setZoomFactor(m_zoom * kZoomStep); }
void TPreviewView::zoomOut() { setZoomFactor(m_zoom / kZoomStep); }

void TPreviewView::relayout()
{
    if (m_doc && m_mode != CustomZoom) {
        const double realPxPerMm = logicalDpiY() / kMmPerInch;
        const QSize room = viewport()->size() - QSize(2 * kMargin, 2 * kMargin);
        double fit = room.width() / (m_doc->paperMm.width() * realPxPerMm);
        if (m_mode == FitInView)
            fit = std::min(fit, room.height() / (m_doc->paperMm.height() * realPxPerMm));
        m_zoom = std::clamp(fit, kMinZoom, kMaxZoom);
    }
    // The page that was current stays current whatever the new scale.
    const int keep = std::max(m_current, 1);
    const QSize page = pageSize();
    const int count = pageCount();
    const int viewHeight = viewport()->height();
    // Room under the last page for it to come to the top, so that every page can be made
    // current by scrolling and paging always lands on a page's top.
    const int contentHeight = count ? pageTop(count - 1) - kMargin + std::max(page.height() + 2 * kMargin, viewHeight) : 0;
    const int contentWidth = page.width() + 2 * kMargin;
    QScrollBar *v = verticalScrollBar(), *h = horizontalScrollBar();
    {
        const QSignalBlocker noScroll(v);
        v->setRange(0, std::max(0, contentHeight - viewHeight));
        v->setPageStep(viewHeight);
    }
    h->setRange(0, std::max(0, contentWidth - viewport()->width()));
    h->setPageStep(viewport()->width());
    if (count)
        setCurrentPage(keep);
    viewport()->update();
    if (!qFuzzyCompare(m_announcedZoom, m_zoom)) {
        m_announcedZoom = m_zoom;
        Q_EMIT zoomChanged(m_zoom);
    }
}

void TPreviewView::setCurrentPage(int page)
{
    const int count = pageCount();
    if (!count)
        return;
    page = std::clamp(page, 1, count);
    verticalScrollBar()->setValue(pageTop(page - 1) - kMargin);
    // The scroll bar may not have moved (already there, or a relayout): the page is still current.
    updateCurrentPage();
}

void TPreviewView::updateCurrentPage()
{
    const int count = pageCount();
    int page = 0;
    if (count) {
        const int step = pageSize().height() + kGap;
        const int reach = std::min(viewport()->height(), pageSize().height()) / 2;
        page = std::clamp((verticalScrollBar()->value() + reach) / std::max(step, 1) + 1, 1, count);
    }
    if (page != m_current) {
        m_current = page;
        Q_EMIT currentPageChanged(page);
    }
}

void TPreviewView::scrollContentsBy(int, int)
{
    updateCurrentPage();
    viewport()->update();
}

void TPreviewView::resizeEvent(QResizeEvent *e)
{
    QAbstractScrollArea::resizeEvent(e);
    relayout();
}

void TPreviewView::wheelEvent(QWheelEvent *e)
{
    if (e->modifiers() & Qt::ControlModifier) {
        const int steps = e->angleDelta().y() / 120;
        if (steps > 0)
            zoomIn();
        else if (steps < 0)
            zoomOut();
        e->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(e);
}

QSize TPreviewView::viewportSizeHint() const { return QSize(600, 800); }

QImage TPreviewView::renderPart(int index, const QRect &part) const
{
    // Painted as on paper: the text laid out at the reports' own resolution and scaled down,
    // so every line breaks and ends where it does when printed.
    const double dpr = viewport()->devicePixelRatioF();
    const double scale = pxPerMm() * dpr;
    QImage img(part.size() * dpr, QImage::Format_RGB32);
    img.setDotsPerMeterX(qRound(kLayoutDpi / 0.0254));
    img.setDotsPerMeterY(qRound(kLayoutDpi / 0.0254));
    img.fill(Qt::white);
    QPainter p(&img);
    p.translate(-part.topLeft() * dpr);
    p.scale(scale / kLayoutPxPerMm, scale / kLayoutPxPerMm);
    PaintReportPage(p, *m_doc, index, kLayoutPxPerMm);
    p.end();
    img.setDevicePixelRatio(dpr);
    return img;
}

const QPixmap &TPreviewView::pagePixmap(int index)
{
    const double scale = pxPerMm() * viewport()->devicePixelRatioF();
    if (!qFuzzyCompare(scale, m_cacheScale)) {
        m_cache = QVector<QPixmap>(pageCount());
        m_cacheScale = scale;
    }
    QPixmap &pm = m_cache[index];
    if (pm.isNull())
        pm = QPixmap::fromImage(renderPart(index, QRect(QPoint(), pageSize())));
    return pm;
}

void TPreviewView::paintEvent(QPaintEvent *e)
{
    if (!m_doc)
        return;
    QPainter p(viewport());
    const QPoint scroll(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const double dpr = viewport()->devicePixelRatioF();
    // A page kept whole only while it is small; a large zoom paints just what is exposed, so a
    // close look at a long document never holds pictures of whole pages.
    const QSize size = pageSize();
    const bool whole = double(size.width()) * size.height() * dpr * dpr <= kMaxCachedPixels;
    for (int i = 0; i < pageCount(); ++i) {
        const QRect r = pageRect(i).translated(-scroll);
        if (!r.intersects(viewport()->rect()) && i < m_cache.size())
            m_cache[i] = QPixmap();  // out of sight: not kept
        if (!r.adjusted(0, 0, 3, 3).intersects(e->rect()))
            continue;
        p.fillRect(r.translated(3, 3), QColor(64, 64, 64));
        if (whole) {
            p.drawPixmap(r.topLeft(), pagePixmap(i));
        } else {
            const QRect exposed = r.intersected(e->rect());
            if (!exposed.isEmpty())
                p.drawImage(exposed.topLeft(), renderPart(i, exposed.translated(-r.topLeft())));
        }
        p.setPen(QColor(32, 32, 32));
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
}
