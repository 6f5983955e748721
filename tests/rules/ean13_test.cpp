#include "core/ean13.h"

#include "barcode_image.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

namespace {

using rules_test::hasValidCheckDigit;

TEST(AddEAN13CheckDigit, PadsCutsAndAppendsTheCheckDigit)
{
    const struct {
        const char *text, *expected;
    } cases[] = {
        {"12", "1200000000003"},
        {"120000000001", "1200000000010"},
        {"400638133393", "4006381333931"},
        {"120000100416", "1200001004161"},
        {"", "0000000000000"},
        {"13", "1300000000000"},
        {"4006381333931999", "4006381333931"},  // cut to twelve, then its own check digit
        {"190111580001", "1901115800013"},
    };
    for (const auto &c : cases) {
        const QString got = AddEAN13CheckDigit(QString::fromLatin1(c.text));
        EXPECT_EQ(got, QString::fromLatin1(c.expected)) << c.text;
        EXPECT_TRUE(hasValidCheckDigit(got)) << c.text;
    }
}

TEST(AddEAN13CheckDigit, NonDigitRaisesWithAClearMessage)
{
    for (const char *text : {"12A", "17-123", "12 3", "1200000000x1"}) {
        try {
            AddEAN13CheckDigit(QString::fromLatin1(text));
            ADD_FAILURE() << text << " gave no error";
        } catch (const EBarCodeError &e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("не є цифрою"))) << e.what();
        }
    }
    // Beyond the twelfth character nothing is read.
    EXPECT_NO_THROW(AddEAN13CheckDigit("123456789012X"));
    // Non-ASCII digits are not digits of a barcode.
    EXPECT_THROW(AddEAN13CheckDigit(QStringLiteral("12\u0663")), EBarCodeError);
}

TEST(DrawEAN13, CardSymbolsDecodeAtPrinterResolutions)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char *value : {"4006381333931", "1200000000003", "1999999999992"})
        for (int dpi : {300, 600})
            EXPECT_EQ(rules_test::decodeImage(rules_test::renderSymbol(dir, value, dpi, rules_test::cardStyle())),
                      value)
                << value << " at " << dpi << " dpi";
}

TEST(DrawEAN13, SymbolWithDigitsUnderTheBarsDecodes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EAN13Style style;
    style.moduleWidth = 0.3;
    style.showDigits = true;
    EXPECT_EQ(rules_test::decodeImage(rules_test::renderSymbol(dir, "4006381333931", 300, style, 12)),
              "4006381333931");
}

TEST(DrawEAN13, RefusesWhatIsNotAValidSymbol)
{
    QImage img(100, 100, QImage::Format_RGB32);
    QPainter p(&img);
    for (const char *bad : {"4006381333932", "400638133393", "40063813339310", "40063813A3931"})
        EXPECT_THROW(DrawEAN13(p, QRectF(0, 0, 100, 50), QString::fromLatin1(bad)), EBarCodeError) << bad;
}

TEST(DrawEAN13, BarsStayInsideTheRectangle)
{
    // Fitted to the rectangle without a module width: the outermost bars touch its sides.
    QImage img(400, 120, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    DrawEAN13(p, QRectF(10, 10, 380, 100), QStringLiteral("4006381333931"));
    p.end();
    int left = img.width(), right = -1, top = img.height(), bottom = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    EXPECT_EQ(left, 10);
    EXPECT_EQ(right, 389);
    EXPECT_EQ(top, 10);
    EXPECT_EQ(bottom, 109);
}

}  // namespace
