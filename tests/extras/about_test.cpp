#include "extras/regabout.h"

#include "core/aboutinfo.h"
#include "extras/linkopener.h"
#include "extras/tetris.h"
#include "support/standinopener.h"
#include "support/testing.h"
#include "ui/glyphbutton.h"
#include "ui/msgdlg.h"
#include "wizard/mainform.h"

#include "modal.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// Records the addresses the About box hands on, instead of starting a browser.
struct OpenedLinks {
    QList<QUrl> urls;
    LinkOpener::Handler previous;
    OpenedLinks()
    {
        previous = LinkOpener::setHandler([this](const QUrl &u) {
            urls.append(u);
            return true;
        });
    }
    ~OpenedLinks() { LinkOpener::setHandler(previous); }
};

QLabel *link(TfrmAbout &a, const char *name) { return a.findChild<QLabel *>(name); }

// The regional-centre link reads the applicant record and the directories.
struct AboutBoxPlace : ::testing::Test {
    static void SetUpTestSuite() { testing_support::loadedDM(); }
    void TearDown() override { setPlace(QVariant()); }
    static void setPlace(const QVariant &terPlace) { DM->mdStudent->setValue("TerPlace", terPlace); }
};

TEST(AboutBox, LayoutTextsAndVersion)
{
    TfrmAbout a;
    EXPECT_EQ(a.size(), QSize(337, 197));
    EXPECT_TRUE(a.windowFlags() & Qt::FramelessWindowHint);
    auto *version = a.findChild<QLabel *>("lbvi");
    EXPECT_TRUE(version->text().startsWith(QStringLiteral("Версія ") + QStringLiteral(TERSA_VERSION)));
    EXPECT_EQ(version->text(), VersionText(ProgramVersion()));
    // Every line of the version text, the stand-in centres' note included, shows whole.
    const QStringList lines = version->text().split(u'\n');
    EXPECT_GE(version->height(), version->fontMetrics().lineSpacing() * lines.size());
    EXPECT_LE(version->geometry().bottom(), version->parentWidget()->height());
    for (const QString &line : lines)
        EXPECT_LE(version->fontMetrics().horizontalAdvance(line), version->width()) << line.toStdString();
    EXPECT_TRUE(a.findChild<QLabel *>("cxLabel2")->text().contains(
        QStringLiteral("ПРОГРАМА                    створення заяви-реєстраційної картки")));
    auto *close = a.findChild<QPushButton *>("cxButton1");
    EXPECT_EQ(close->text(), QStringLiteral("Закрити"));
    EXPECT_TRUE(close->isDefault());
    for (const char *name : {"imInfo", "hlVELAND", "hlRegCenter", "cxButton1"})
        EXPECT_EQ(a.findChild<QWidget *>(name)->cursor().shape(), Qt::PointingHandCursor) << name;
}

TEST_F(AboutBoxPlace, RegionalCentreLinkOnlyForAPlaceUnderACentre)
{
    struct Case { const char *what; QVariant place; int rcid; };
    const Case cases[] = {
        {"no place chosen", QVariant(), 0},
        {"empty place", QString(), 0},
        {"unknown unit", QStringLiteral("9999999999"), 0},
        {"village in Crimea", QStringLiteral("0120480401"), 9},
        {"the region itself", QStringLiteral("0100000000"), 9},
    };
    for (const Case &c : cases) {
        setPlace(c.place);
        DM->mdRegCenters->first();
        TfrmAbout a;
        EXPECT_TRUE(link(a, "hlVELAND")->isVisibleTo(&a)) << c.what;
        EXPECT_TRUE(link(a, "hlVELAND")->text().contains(TfrmAbout::portalAddress())) << c.what;
        EXPECT_EQ(link(a, "hlRegCenter")->isVisibleTo(&a), c.rcid != 0) << c.what;
        if (c.rcid) {
            EXPECT_EQ(DM->mdRegCenters->value("RCID").toInt(), c.rcid) << c.what;
            const QString site = DM->mdRegCenters->text("WebSite");
            EXPECT_FALSE(site.isEmpty()) << c.what;
            EXPECT_TRUE(link(a, "hlRegCenter")->text().contains(site.toHtmlEscaped())) << c.what;
        }
    }
}

TEST_F(AboutBoxPlace, EveryCentreOfTheRegionsHasItsSite)
{
    // One unit of each region: the link shows the site of that region's centre.
    for (int row = 0; row < DM->mdRegions->rowCount(); ++row) {
        const QString regId = DM->mdRegions->valueAt(row, "RegID").toString();
        const int rcid = DM->mdRegions->valueAt(row, "RCID").toInt();
        setPlace(regId + QStringLiteral("00000000"));
        TfrmAbout a;
        ASSERT_TRUE(link(a, "hlRegCenter")->isVisibleTo(&a)) << regId.toStdString();
        EXPECT_EQ(DM->mdRegCenters->value("RCID").toInt(), rcid) << regId.toStdString();
    }
}

TEST_F(AboutBoxPlace, LinksOpenOnASingleClick)
{
    setPlace(QStringLiteral("0120480401"));
    OpenedLinks opened;
    TfrmAbout a;
    a.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&a));
    QTest::mouseClick(link(a, "hlVELAND"), Qt::LeftButton, {}, QPoint(10, 8));
    QTest::mouseClick(link(a, "hlRegCenter"), Qt::LeftButton, {}, QPoint(10, 8));
    ASSERT_EQ(opened.urls.size(), 2);
    EXPECT_EQ(opened.urls[0], QUrl(TfrmAbout::portalAddress()));
    EXPECT_EQ(opened.urls[1], QUrl::fromUserInput(DM->mdRegCenters->text("WebSite")));
    EXPECT_TRUE(a.isVisible()) << "following a link leaves the box open";
}

TEST_F(AboutBoxPlace, ALinkTheDesktopCannotOpenIsToldToTheUser)
{
    const QString portal = TfrmAbout::portalAddress();
    for (const int exitCode : {0, 4, -1}) {
        SCOPED_TRACE(exitCode);
        testing_support::StandInOpener opener(exitCode);
        TDlgAnswerer messages({mrOk});
        TfrmAbout a;
        a.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&a));
        QTest::mouseClick(link(a, "hlVELAND"), Qt::LeftButton, {}, QPoint(10, 8));
        EXPECT_TRUE(opener.waitForOpeners());
        if (exitCode >= 0)
            EXPECT_EQ(QUrl(opener.asked()), QUrl(portal));
        if (exitCode == 0) {
            EXPECT_TRUE(messages.shown.isEmpty());
            continue;
        }
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0].kind, mtWarning);
        EXPECT_TRUE(messages.shown[0].text.startsWith(QStringLiteral("Не вдалося відкрити адресу\r") + portal))
            << messages.shown[0].text.toStdString();
        EXPECT_TRUE(messages.shown[0].text.contains(exitCode > 0 ? QStringLiteral("(код 4)")
                                                                 : QStringLiteral("не знайдено програми")))
            << messages.shown[0].text.toStdString();
    }
}

TEST_F(AboutBoxPlace, TheWizardsButtonOpensItOverTheMainWindow)
{
    TfrmMain frm;
    frm.show();
    frm.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frm));
    bool opened = false;
    QPoint centre;
    onNextModal([&](QWidget *w) {
        opened = qobject_cast<TfrmAbout *>(w) != nullptr;
        centre = w->frameGeometry().center();
        w->findChild<QPushButton *>("cxButton1")->click();
    }, &frm);
    frm.btnAbout->click();
    EXPECT_TRUE(opened);
    EXPECT_LE((centre - frm.frameGeometry().center()).manhattanLength(), 2);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the box is gone once closed";
}

TEST(AboutBox, EscapeLeavesItOpenEnterAndCloseAnswerOne)
{
    struct Case { const char *what; std::function<void(TfrmAbout &)> act; bool closes; };
    const Case cases[] = {
        {"Escape", [](TfrmAbout &a) { QTest::keyClick(&a, Qt::Key_Escape); }, false},
        {"Enter", [](TfrmAbout &a) { QTest::keyClick(a.focusWidget(), Qt::Key_Return); }, true},
        {"Закрити", [](TfrmAbout &a) { a.findChild<QPushButton *>("cxButton1")->click(); }, true},
    };
    for (const Case &c : cases) {
        TfrmAbout a;
        a.show();
        a.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&a)) << c.what;
        c.act(a);
        EXPECT_EQ(a.isVisible(), !c.closes) << c.what;
        if (c.closes) {
            EXPECT_EQ(a.result(), 1) << c.what;
        }
    }
}

// Enter closes the box whichever control has the focus; a focused link opens with Space.
TEST_F(AboutBoxPlace, EnterOnAFocusedLinkClosesSpaceOpensIt)
{
    setPlace(QStringLiteral("0120480401"));
    for (const char *name : {"hlVELAND", "hlRegCenter"}) {
        SCOPED_TRACE(name);
        OpenedLinks opened;
        TfrmAbout a;
        a.show();
        a.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&a));
        // Tab from "Закрити" round to the link, as a person reaches it.
        for (int guard = 0; a.focusWidget() != link(a, name) && guard < 5; ++guard)
            QTest::keyClick(a.focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(a.focusWidget(), link(a, name));
        QTest::keyClick(a.focusWidget(), Qt::Key_Space);
        ASSERT_EQ(opened.urls.size(), 1);
        EXPECT_TRUE(a.isVisible());
        QTest::keyClick(a.focusWidget(), Qt::Key_Return);
        EXPECT_EQ(opened.urls.size(), 1) << "Enter opened the link again";
        EXPECT_FALSE(a.isVisible());
        EXPECT_EQ(a.result(), 1);
    }
}

TEST(AboutBox, DoubleClickOnThePictureOpensTheGame)
{
    TfrmAbout a;
    a.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&a));
    QString caption;
    onNextModal([&](QWidget *w) {
        if (auto *game = qobject_cast<TfrmTetris *>(w)) {
            caption = game->windowTitle();
        }
        w->close();
    }, &a);
    QTest::mouseDClick(a.findChild<QWidget *>("imInfo"), Qt::LeftButton);
    EXPECT_EQ(caption, QStringLiteral("     Відпочинемо?      "));
    EXPECT_TRUE(a.isVisible());
}

TEST(AboutBox, HandPointerOnlyWhileALinkHasTheFocus)
{
    {
        TfrmAbout a;
        a.show();
        a.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&a));
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        link(a, "hlVELAND")->setFocus();
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::PointingHandCursor);
        a.findChild<QPushButton *>("cxButton1")->setFocus();
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        link(a, "hlVELAND")->setFocus();
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        // Closed while the link has the focus.
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the pointer must not stay a hand";
}

}  // namespace
