#include "core/report/richtext.h"

#include "core/report/reportmetrics.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

namespace {

QPaintDevice *richTextDevice()
{
    static QImage device = [] {
        QImage img(1, 1, QImage::Format_ARGB32_Premultiplied);
        const int dpm = qRound(kRichTextPxPerMm * 1000);
        img.setDotsPerMeterX(dpm);
        img.setDotsPerMeterY(dpm);
        return img;
    }();
    return &device;
}

}  // namespace

std::shared_ptr<QTextDocument> LayoutRichText(const QString &html, double widthMm)
{
    auto doc = std::make_shared<QTextDocument>();
    doc->documentLayout()->setPaintDevice(richTextDevice());
    // Unhinted outlines: advances at this small resolution scale exactly to any other.
    QFont font = doc->defaultFont();
    font.setHintingPreference(QFont::PreferNoHinting);
    doc->setDefaultFont(font);
    doc->setDocumentMargin(0);
    doc->setHtml(html);
    doc->setTextWidth(widthMm * kRichTextPxPerMm);
    return doc;
}

double RichTextHeightMm(const QTextDocument &doc)
{
    return doc.documentLayout()->documentSize().height() / kRichTextPxPerMm;
}

QVector<double> PaginateRichText(const QTextDocument &doc, double heightMm)
{
    const double pageH = heightMm * kRichTextPxPerMm;
    QVector<double> starts{0};
    double top = 0;
    QAbstractTextDocumentLayout *layout = doc.documentLayout();
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QRectF br = layout->blockBoundingRect(b);
        const QTextLayout *tl = b.layout();
        for (int i = 0; i < tl->lineCount(); ++i) {
            const QTextLine line = tl->lineAt(i);
            const double lineTop = br.top() + line.y();
            const double lineBottom = lineTop + line.height();
            if (lineBottom - top > pageH && lineTop > top) {
                top = lineTop;
                starts << top / kRichTextPxPerMm;
            }
        }
    }
    return starts;
}

bool ReplacePlaceholder(QTextDocument &doc, const QString &placeholder, const QString &value)
{
    QTextCursor c = doc.find(placeholder, 0, QTextDocument::FindCaseSensitively);
    if (c.isNull())
        return false;
    // The selection's format is the placeholder's: the value keeps its bold, size, font.
    const QTextCharFormat format = c.charFormat();
    c.insertText(value, format);
    return true;
}
