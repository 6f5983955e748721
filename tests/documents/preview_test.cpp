#include "fixture.h"

#include "core/report/report.h"
#include "documents/preview.h"

#include <QAction>
#include <QPrintPreviewWidget>
#include <QToolBar>
#include <QToolButton>

class PreviewTest : public DocumentsTest {};

TEST_F(PreviewTest, ShowsTheWholeFreshlyPreparedPageUnderTheReportsTitle)
{
    struct Seen {
        QString caption;
        QPrintPreviewWidget::ZoomMode zoom;
        int pages;
        QString cardNumber;
        QStringList tools;
    };
    QVector<Seen> seen;
    TPreviewDriver driver([&](TfrmPreview &p) {
        QStringList tools;
        for (QAction *a : p.findChild<QToolBar *>()->actions())
            if (!a->isSeparator())
                tools << (a->text().isEmpty() ? p.findChild<QToolButton *>(QStringLiteral("btnExport"))->text() : a->text());
        const ReportItem *number = p.document().pages[0].find(QStringLiteral("cardNumber"));
        seen.push_back({p.windowTitle(), p.view()->zoomMode(), p.view()->pageCount(),
                        number ? number->plainText() : QString(), tools});
        if (seen.size() == 1)
            p.grab().save(QStringLiteral(TERSA_BINARY_DIR "/preview.png"));
        p.actClose->trigger();
    });
    ShowReport(*dm->rptRegCard);
    setStudent("RegNum", QStringLiteral("0000000042"));
    ShowReport(*dm->rptRegCard);
    ShowReport(*dm->rptOther);
    ASSERT_EQ(seen.size(), 3);
    EXPECT_EQ(seen[0].caption, QStringLiteral("Картка"));
    EXPECT_EQ(seen[2].caption, QStringLiteral("Опис"));
    EXPECT_EQ(seen[0].zoom, QPrintPreviewWidget::FitInView);
    EXPECT_EQ(seen[0].pages, 1);
    // Prepared anew each time: the second showing prints the changed number.
    EXPECT_EQ(seen[0].cardNumber, QStringLiteral("Реєстраційна картка № 0123456789"));
    EXPECT_EQ(seen[1].cardNumber, QStringLiteral("Реєстраційна картка № 0000000042"));
    EXPECT_EQ(seen[0].tools,
              (QStringList{QStringLiteral("Друк"), QStringLiteral("Експорт"), QStringLiteral("Збільшити"), QStringLiteral("Зменшити"),
                           QStringLiteral("Уся сторінка"), QStringLiteral("За шириною"), QStringLiteral("Перша"),
                           QStringLiteral("Попередня"), QStringLiteral("Наступна"), QStringLiteral("Остання"),
                           QStringLiteral("Закрити")}));
}
