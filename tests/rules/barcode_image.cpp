#include "barcode_image.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

namespace rules_test {

bool hasValidCheckDigit(const QString &code)
{
    if (code.size() != 13)
        return false;
    int sum = 0;
    for (int i = 0; i < 13; ++i) {
        if (code[i] < u'0' || code[i] > u'9')
            return false;
        sum += code[i].digitValue() * (i % 2 ? 3 : 1);
    }
    return sum % 10 == 0;
}

EAN13Style cardStyle()
{
    EAN13Style s;
    s.moduleWidth = 25.4 * 1.2 / 96;
    return s;
}

QString renderSymbol(const QTemporaryDir &dir, const QString &digits, int dpi, const EAN13Style &style,
                     qreal height)
{
    const qreal margin = 8;  // mm of white around, the quiet zones included
    const QSizeF mm(32.7 + 2 * margin, height + 2 * margin);
    QImage img(qRound(mm.width() / 25.4 * dpi), qRound(mm.height() / 25.4 * dpi), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.scale(dpi / 25.4, dpi / 25.4);
    DrawEAN13(p, QRectF(margin, margin, 32.7, height), digits, style);
    p.end();
    const QString path = dir.filePath(QStringLiteral("%1-%2.png").arg(digits).arg(dpi));
    EXPECT_TRUE(img.save(path)) << path.toStdString();
    return path;
}

QString decodeImage(const QString &png)
{
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), png});
    if (!zbar.waitForFinished(30000))
        return QStringLiteral("<zbarimg did not finish>");
    return QString::fromLatin1(zbar.readAllStandardOutput()).trimmed();
}

}  // namespace rules_test
