#include "fixture.h"

#include "core/report/controlsheet.h"
#include "core/report/regcard.h"
#include "core/report/reportpainter.h"

#include <QFile>

class RenderTest : public DocumentsTest {};

TEST_F(RenderTest, CardAndSheetRenderToImages)
{
    dm->GetOpys();
    const ReportDocument card = BuildRegCard(*dm);
    const ReportDocument sheet = BuildControlSheet(*dm);
    ASSERT_EQ(card.pages.size(), 1);
    const QString dir = QStringLiteral(TERSA_BINARY_DIR);
    EXPECT_TRUE(RenderReportPage(card, 0, 150).save(dir + "/card.png"));
    EXPECT_TRUE(RenderReportPage(sheet, 0, 150).save(dir + "/sheet.png"));
    QFile f(dir + "/card.pdf");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    EXPECT_TRUE(WriteReportPdf(card, &f));
}
