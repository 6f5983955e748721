#include "ui/pictures.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

QPixmap Picture(const QString &name, QSize size)
{
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QSvgRenderer svg(QStringLiteral(":/data/images/%1.svg").arg(name));
    if (svg.isValid()) {
        QPainter p(&img);
        svg.render(&p, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    return QPixmap::fromImage(img);
}

QPixmap GreyPicture(const QString &name, QSize size)
{
    QImage img = Picture(name, size).toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = line[x];
            // Lifted towards white so the grey pictures read as "not yet".
            const int g = 96 + qGray(c) * 150 / 255;
            line[x] = qRgba(g, g, g, qAlpha(c));
        }
    }
    return QPixmap::fromImage(img);
}

QIcon PictureIcon(const QString &name, QSize size)
{
    QIcon icon(Picture(name, size));
    icon.addPixmap(GreyPicture(name, size), QIcon::Disabled);
    return icon;
}
