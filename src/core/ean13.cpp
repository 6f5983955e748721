#include "core/ean13.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

#include <zint.h>

#include <memory>

EBarCodeError::EBarCodeError(const QString &message) : std::runtime_error(message.toStdString()) {}

QString AddEAN13CheckDigit(const QString &text)
{
    const QString twelve = (text + QStringLiteral("000000000000")).left(12);
    int sum = 0;
    for (int i = 0; i < 12; ++i) {
        const QChar c = twelve[i];
        if (c < u'0' || c > u'9')
            throw EBarCodeError(
                QStringLiteral("Неможливо сформувати штрих-код із «%1»: символ «%2» не є цифрою.")
                    .arg(twelve, c));
        // Positions 2, 4, ... 12 (counted from 1) weigh three.
        sum += (c.unicode() - u'0') * (i % 2 ? 3 : 1);
    }
    return twelve + QChar(u'0' + (10 - sum % 10) % 10);
}

namespace {

using Symbol = std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)>;

Symbol encode(const QString &digits, bool withText)
{
    Symbol s(ZBarcode_Create(), &ZBarcode_Delete);
    if (!s)
        throw EBarCodeError(QStringLiteral("Немає пам'яті для штрих-коду «%1».").arg(digits));
    s->symbology = BARCODE_EANX;
    s->show_hrt = withText ? 1 : 0;
    const QByteArray data = digits.toLatin1();
    bool allDigits = digits.size() == 13;
    for (QChar c : digits)
        allDigits = allDigits && c >= u'0' && c <= u'9';
    // The encoder also checks the check digit of a 13-digit text.
    if (!allDigits
        || ZBarcode_Encode_and_Buffer_Vector(s.get(), reinterpret_cast<const unsigned char *>(data.constData()),
                                             int(data.size()), 0) >= ZINT_ERROR)
        throw EBarCodeError(QStringLiteral("Неможливо намалювати штрих-код «%1»: потрібно 13 цифр "
                                           "з правильною контрольною цифрою.")
                                .arg(digits));
    return s;
}

// Paints a text as outlines, so that its size is exact in whatever units the painter uses.
void paintDigits(QPainter &p, const QString &text, qreal x, int halign, qreal baseline, qreal capHeight,
                 const EAN13Style &style)
{
    QFont font(style.fontFamily);
    font.setPixelSize(100);
    QPainterPath ref;
    ref.addText(0, 0, font, QStringLiteral("0"));
    QPainterPath path;
    path.addText(0, 0, font, text);
    const qreal k = capHeight / ref.boundingRect().height();
    const qreal w = path.boundingRect().width() * k;
    const qreal left = halign == 0 ? x - w / 2 : halign == 2 ? x - w : x;
    QTransform t;
    t.translate(left - path.boundingRect().left() * k, baseline);
    t.scale(k, k);
    p.fillPath(t.map(path), style.colour);
}

}  // namespace

void DrawEAN13(QPainter &painter, const QRectF &rect, const QString &thirteenDigits, const EAN13Style &style)
{
    const Symbol s = encode(thirteenDigits, style.showDigits);
    const zint_vector *v = s->vector;
    // The vector's unit is half a module; the bars start after zint's own quiet zone.
    constexpr qreal unit = 2;
    float minX = v->width, maxX = 0, barH = v->height;
    for (const zint_vector_rect *r = v->rectangles; r; r = r->next) {
        minX = std::min(minX, r->x);
        maxX = std::max(maxX, r->x + r->width);
        barH = std::min(barH, r->height);
    }
    const qreal modules = (maxX - minX) / unit;
    const qreal m = style.moduleWidth > 0 ? style.moduleWidth : rect.width() / modules;
    const qreal x0 = rect.center().x() - modules * m / 2;
    const auto mapX = [&](float vx) { return x0 + (vx - minX) / unit * m; };

    const qreal cap = style.digitHeight > 0 ? style.digitHeight : 9 * m;
    const qreal band = style.showDigits ? cap * 1.3 : 0;
    const qreal mainH = rect.height() - band;
    const qreal guardH = mainH + band / 2;

    painter.save();
    painter.setPen(Qt::NoPen);
    for (const zint_vector_rect *r = v->rectangles; r; r = r->next) {
        const bool guard = r->height > barH;
        const qreal h = style.showDigits && guard ? guardH : mainH;
        painter.fillRect(QRectF(mapX(r->x), rect.top(), r->width / unit * m, h), style.colour);
    }
    if (style.showDigits)
        for (const zint_vector_string *t = v->strings; t; t = t->next)
            paintDigits(painter, QString::fromLatin1(reinterpret_cast<const char *>(t->text), t->length),
                        mapX(t->x), t->halign, rect.bottom(), cap, style);
    painter.restore();
}
