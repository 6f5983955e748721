#include "steps/stepfixture.h"

#include "wizard/page230.h"

#include <QCheckBox>

using namespace steptest;

namespace {

struct Step230 : ::testing::Test {
    Hosted<Step230Page> h;
    Step230Page &p = *h.page;

    Step230() { p.enterStep(); }

    void tick(int subj)
    {
        activate(&p);
        QCheckBox *b = p.box(subj);
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    }

    int stored(int subj, const char *f) const
    {
        return DM->mdSubjects->lookup("SubjID", subj, QString::fromLatin1(f)).toInt();
    }

    QList<int> enabledBoxes() const
    {
        QList<int> out;
        for (int id : Step230Page::screenOrder())
            if (p.box(id)->isEnabled())
                out << id;
        return out;
    }
};

const QList<int> kAll = Step230Page::screenOrder();

QList<int> without(QList<int> ids, const QList<int> &gone)
{
    for (int g : gone)
        ids.removeAll(g);
    return ids;
}

TEST_F(Step230, ControlsStandInScreenOrderWithTheirSelectors)
{
    int lastTop = -1;
    for (int id : kAll) {
        SCOPED_TRACE(id);
        const QString nn = QStringLiteral("%1").arg(id, 2, 10, QLatin1Char('0'));
        QCheckBox *b = h.find<QCheckBox>(("Step230cbx" + nn.toStdString()).c_str());
        LookupCombo *l = h.find<LookupCombo>(("Step230lcb" + nn.toStdString()).c_str());
        ASSERT_TRUE(b && l);
        EXPECT_GT(b->y(), lastTop);
        EXPECT_EQ(l->y(), b->y());
        lastTop = b->y();
        EXPECT_EQ(b->text(), DM->mdSubjects->lookup("SubjID", id, "SubjName").toString());
        const bool hasLanguage = (id >= 2 && id <= 8) || id == 17;
        EXPECT_EQ(l->isVisible(), hasLanguage);
        EXPECT_FALSE(l->isEnabled());
    }
}

TEST_F(Step230, ForwardNeedsOneSubject)
{
    EXPECT_FALSE(h.forward->isEnabled());
    for (int id : kAll)
        EXPECT_FALSE(p.box(id)->isChecked()) << id;
    tick(5);
    EXPECT_TRUE(h.forward->isEnabled());
    EXPECT_TRUE(p.box(5)->font().bold());
    tick(5);
    EXPECT_FALSE(h.forward->isEnabled());
    EXPECT_FALSE(p.box(5)->font().bold());
    EXPECT_EQ(stored(5, "Checked"), 0);
}

TEST_F(Step230, FourSubjectsAndOneForeignLanguage)
{
    struct {
        const char *what;
        int click;
        QList<int> enabled;
    } steps[] = {
        {"English", 12, without(kAll, {13, 14, 15})},
        {"+ Ukrainian", 1, without(kAll, {13, 14, 15})},
        {"+ mathematics", 3, without(kAll, {13, 14, 15})},
        {"+ Russian: four", 16, {1, 3, 16, 12}},
        {"- mathematics", 3, without(kAll, {13, 14, 15})},
        {"- English", 12, kAll},
        {"+ German", 14, without(kAll, {12, 13, 15})},
        {"+ geography: four", 8, {1, 8, 16, 14}},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.what);
        tick(s.click);
        QList<int> expected;  // in screen order
        for (int id : kAll)
            if (s.enabled.contains(id))
                expected << id;
        EXPECT_EQ(enabledBoxes(), expected);
    }
    EXPECT_EQ(p.SubjCnt(), 4);
    EXPECT_EQ(p.ForeignCnt(), 1);
}

TEST_F(Step230, SubjectWithLanguageGetsUkrainianAndLosesItWhenCleared)
{
    tick(2);
    LookupCombo *l = p.selector(2);
    EXPECT_TRUE(l->isEnabled());
    EXPECT_EQ(l->currentText(), QStringLiteral("українська"));
    EXPECT_EQ(stored(2, "LangID"), 1);
    EXPECT_EQ(stored(2, "Checked"), 1);
    choose(l, 2);
    EXPECT_EQ(stored(2, "LangID"), 2);
    tick(2);
    EXPECT_FALSE(l->isEnabled());
    EXPECT_TRUE(l->currentText().isEmpty());
    EXPECT_EQ(stored(2, "LangID"), 0);
    EXPECT_EQ(stored(2, "Checked"), 0);
}

TEST_F(Step230, SubjectsWithoutLanguageStoreNone)
{
    for (int id : {1, 16, 13}) {
        tick(id);
        EXPECT_EQ(stored(id, "Checked"), 1) << id;
        EXPECT_EQ(stored(id, "LangID"), 0) << id;
        EXPECT_TRUE(p.selector(id)->isHidden()) << id;
    }
    // Entering the step again fills only visible, enabled, empty selectors.
    p.enterStep();
    for (int id : {1, 16, 13})
        EXPECT_EQ(stored(id, "LangID"), 0) << id;
}

TEST_F(Step230, WorldLiteratureOffersTwoLanguages)
{
    LookupCombo *l = p.selector(17);
    ASSERT_EQ(l->count(), 2);
    EXPECT_EQ(l->itemText(0), QStringLiteral("українська"));
    EXPECT_EQ(l->itemText(1), QStringLiteral("російська"));
    EXPECT_EQ(p.selector(3)->count(), 7);
    tick(17);
    EXPECT_EQ(stored(17, "LangID"), 1);
    choose(l, 2);
    EXPECT_EQ(stored(17, "LangID"), 2);
}

TEST_F(Step230, EnteringFillsEmptyEnabledSelectorsExceptWorldLiterature)
{
    tick(4);
    tick(17);
    // Emptied by other means, as when the page comes back after the choice was reset.
    p.selector(4)->setKeyValue(QVariant());
    p.selector(17)->setKeyValue(QVariant());
    p.enterStep();
    EXPECT_EQ(p.selector(4)->currentText(), QStringLiteral("українська"));
    EXPECT_EQ(stored(4, "LangID"), 1);
    EXPECT_TRUE(p.selector(17)->currentText().isEmpty());
    EXPECT_EQ(focused(&p), h.forward);
}

TEST_F(Step230, EveryChangeDrawsANewRegistrationNumber)
{
    RegNumWatch regNum;
    tick(3);
    EXPECT_TRUE(regNum.fresh());
    choose(p.selector(3), 5);
    EXPECT_TRUE(regNum.fresh());
    tick(12);
    EXPECT_TRUE(regNum.fresh());
    tick(3);
    EXPECT_TRUE(regNum.fresh());
    EXPECT_TRUE(DM->RegInProgress);
}

}  // namespace
