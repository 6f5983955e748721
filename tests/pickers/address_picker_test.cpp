// The territorial-unit picker: opening, the region list, the focus rule, closing.
#include "data/frmaddress.h"
#include "data/waitnotice.h"
#include "ui/cwindowthread.h"
#include "pickers/picker_testing.h"

#include <QComboBox>

using namespace picker_testing;

namespace {

class AddressPicker : public PickerTest {
protected:
    // Opens the picker without a modal loop, shown, as GetAddress would before exec().
    std::unique_ptr<TfrmAddress> open(const QVariant &value, const QString &regID)
    {
        auto form = std::make_unique<TfrmAddress>();
        form->Prepare(value, regID);
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        return form;
    }
    static QComboBox *regions(QWidget *form) { return child<QComboBox>(form, "lcbRegions"); }
    static QPushButton *ok(QWidget *form) { return child<QPushButton>(form, "btnOk"); }
};

TEST_F(AddressPicker, OpenedWithoutRegionShowsNothingUntilARegionIsChosen)
{
    auto form = open(QVariant(), "00");
    EXPECT_EQ(regions(form.get())->currentIndex(), -1);
    EXPECT_EQ(regions(form.get())->currentText(), "");
    EXPECT_EQ(units(form.get())->rowCount(), 0);
    EXPECT_FALSE(ok(form.get())->isEnabled());
    EXPECT_EQ(DM->TerFilterMode, 0);

    // A region chosen in the list is committed at once.
    choose(regions(form.get()), "Донецька область");
    EXPECT_EQ(regions(form.get())->currentText(), "Донецька область");
    EXPECT_EQ(DM->CurrRegID, "14");
    ASSERT_GT(units(form.get())->rowCount(), 0);
    EXPECT_EQ(tree(form.get())->currentIndex(), units(form.get())->index(0, 0));
}

TEST_F(AddressPicker, OpensAtTheRegionOfStepTwoHundred)
{
    for (const char *none : {"", "99"}) {
        auto form = open(QVariant(), none);
        EXPECT_EQ(units(form.get())->rowCount(), 0) << none;
        EXPECT_FALSE(ok(form.get())->isEnabled()) << none;
    }
    auto form = open(QVariant(), "14");
    EXPECT_EQ(regions(form.get())->currentText(), "Донецька область");
    EXPECT_EQ(DM->CurrRegID, "14");
    // The first root is the first unit of the region in the table's order.
    const Table *t = DM->mdKOATUU;
    const QModelIndex first = tree(form.get())->currentIndex();
    EXPECT_EQ(first, units(form.get())->index(0, 0));
    EXPECT_EQ(t->valueAt(t->visibleRow(0), "TerID").toString(), focusedID(form.get()));
    for (int pos = 0; pos < t->visibleCount(); ++pos)
        ASSERT_EQ(t->valueAt(t->visibleRow(pos), "RegID").toString(), "14");
}

TEST_F(AddressPicker, OpensOnThePlaceAlreadyChosen)
{
    // The place wins over the region of step 200.
    auto form = open(QString("0120480401"), "14");
    EXPECT_EQ(regions(form.get())->currentText(), "Автономна Республіка Крим");
    EXPECT_EQ(DM->CurrRegID, "01");
    const QModelIndex node = tree(form.get())->currentIndex();
    EXPECT_EQ(text(node), "с.Ароматне");
    EXPECT_EQ(text(node.parent()), "Бахчисарайський район");
    EXPECT_TRUE(tree(form.get())->isExpanded(node.parent()));
    EXPECT_TRUE(ok(form.get())->isEnabled());
    EXPECT_EQ(DM->mdKOATUU->value("TerID").toString(), "0120480401");
}

TEST_F(AddressPicker, ChoosesOnlyUnitsThatCarryAnAddress)
{
    struct Case {
        const char *terID, *name;
        bool choosable;
    };
    const Case cases[] = {
        {"0110100000", "м.Сімферополь", false},           // divided into city districts
        {"0110136300", "Залізничний район міста", true},  // one of its districts
        {"0110300000", "м.Алушта", true},                 // a city not divided
        {"0120400000", "Бахчисарайський район", false},
        {"0120410100", "м.Бахчисарай", true},             // a city below a district
        {"0120480401", "с.Ароматне", true},
    };
    auto form = open(QVariant(), "01");
    for (const Case &c : cases) {
        clickUnit(form.get(), c.terID);
        const QModelIndex node = tree(form.get())->currentIndex();
        EXPECT_EQ(text(node), c.name);
        EXPECT_EQ(ok(form.get())->isEnabled(), c.choosable) << c.name;
        EXPECT_EQ(DM->mdKOATUU->value("TerID").toString(), c.terID);
        if (units(form.get())->rowCount(node) > 0)
            EXPECT_TRUE(tree(form.get())->isExpanded(node)) << c.name;
    }
}

TEST_F(AddressPicker, TypingFindsUnitsInsideCollapsedNodes)
{
    auto form = open(QVariant(), "01");
    DirectoryView *view = tree(form.get());
    view->setFocus();
    type(view, "с.Аром");
    EXPECT_EQ(view->searchText(), "с.Аром");
    const QModelIndex found = view->currentIndex();
    EXPECT_TRUE(text(found).startsWith("с.Аромат")) << text(found).toStdString();
    for (QModelIndex p = found.parent(); p.isValid(); p = p.parent())
        EXPECT_TRUE(view->isExpanded(p)) << text(p).toStdString();
    EXPECT_EQ(DM->mdKOATUU->value("TerName").toString(), text(found));

    // A letter that continues no name is refused; Backspace takes one back.
    QTest::keyClick(view, 'Q');
    EXPECT_EQ(view->searchText(), "с.Аром");
    QTest::keyClick(view, Qt::Key_Backspace);
    EXPECT_EQ(view->searchText(), "с.Аро");
    EXPECT_EQ(view->currentIndex(), found);
}

// Capitals typed with Shift, and names typed without their kind ("с.", "м.").
TEST_F(AddressPicker, TypingFindsNamesWithCapitalsAndWithoutTheirKind)
{
    struct {
        const char *typed, *found, *parent;
    } cases[] = {
        {"м.Луцьк", "м.Луцьк", ""},
        {"с.Боратин", "с.Боратин", "Луцький район"},
        {"Боратин", "с.Боратин", "Луцький район"},
        {"Верхівка", "с.Верхівка", "Луцький район"},
        {"верхівка", "с.Верхівка", "Луцький район"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        auto form = open(QVariant(), "07");
        DirectoryView *view = tree(form.get());
        view->setFocus();
        typeWithShift(view, QString::fromUtf8(c.typed));
        EXPECT_EQ(view->searchText(), QString::fromUtf8(c.typed));
        EXPECT_EQ(text(view->currentIndex()), QString::fromUtf8(c.found));
        EXPECT_EQ(text(view->currentIndex().parent()), QString::fromUtf8(c.parent));
    }
}

// Reopened on a chosen village: the village in view and its district above it, not the
// village at the top edge with its district scrolled away.
TEST_F(AddressPicker, ReopensWithTheChosenUnitAndItsParentInView)
{
    QString village;
    {
        auto first = open(QString("0722885603"), "07");  // с.Верхівка, Луцький район
        const QModelIndex district = tree(first.get())->currentIndex().parent();
        ASSERT_GT(units(first.get())->rowCount(district), 5);
        village = units(first.get())->index(5, UnitTreeModel::TerIDColumn, district).data().toString();
    }
    auto form = open(village, "07");
    DirectoryView *view = tree(form.get());
    const QModelIndex node = view->currentIndex();
    ASSERT_EQ(focusedID(form.get()), village);
    const QRect seen = view->viewport()->rect();
    const QRect shown = view->visualRect(node);
    EXPECT_TRUE(seen.contains(shown));
    EXPECT_GT(shown.top(), seen.top());
    EXPECT_TRUE(seen.contains(view->visualRect(node.parent())));
}

TEST_F(AddressPicker, OnlyTheButtonsCloseIt)
{
    auto form = open(QString("0120480401"), "");
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());
    // Enter on the tree does not press a button either.
    QTest::keyClick(tree(form.get()), Qt::Key_Return);
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->canCloseForm());
    press(form.get(), "btnCancel");
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(form->canCloseForm());
}

TEST_F(AddressPicker, ShowsTheWaitNoticeWhileTheDirectoryIsFiltered)
{
    QStringList notices;
    int hidden = 0;
    const auto shown = QObject::connect(WaitNotice::instance(), &WaitNotice::shown,
                                        [&](const QString &t) { notices << t; });
    const auto gone = QObject::connect(WaitNotice::instance(), &WaitNotice::hidden, [&] { ++hidden; });
    // While the directory is filtered the data module's wait window holds the text.
    QStringList during;
    const auto probe = QObject::connect(DM->mdKOATUU, &Table::filterApplied, [&] {
        during << (DM->wtWait ? DM->wtWait->Text() : QString());
    });
    auto form = open(QVariant(), "14");
    QObject::disconnect(probe);
    EXPECT_EQ(notices, QStringList({"Завантаження довідника", "Персоналізація довідника"}));
    ASSERT_FALSE(during.isEmpty());
    EXPECT_EQ(during.first(), "Завантаження довідника");
    EXPECT_EQ(during.last(), "Персоналізація довідника");
    EXPECT_FALSE(DM->wtWait->Visible());
    EXPECT_EQ(DM->wtWait->Text(), "Дочекайтеся завершення операції");
    notices.clear();
    regions(form.get())->setFocus();
    QTest::keyClick(regions(form.get()), Qt::Key_Down);
    EXPECT_EQ(notices, QStringList({"Завантаження довідника"}));
    EXPECT_EQ(hidden, 3);
    QObject::disconnect(shown);
    QObject::disconnect(gone);
}

TEST_F(AddressPicker, ReturnsTheChosenUnitOrTheOldValue)
{
    const QVariant chosen = runModal<TfrmAddress>(
        [] { return TfrmAddress::GetAddress(QVariant(), "01"); },
        [](TfrmAddress *form) {
            clickUnit(form, "0110300000");
            press(form, "btnOk");
        });
    EXPECT_EQ(chosen, QVariant(QString("0110300000")));

    // Cancelled after choosing another region: the old place comes back, the region stays.
    const QVariant kept = runModal<TfrmAddress>(
        [] { return TfrmAddress::GetAddress(QString("0120480401"), "01"); },
        [](TfrmAddress *form) {
            choose(regions(form), "Донецька область");
            clickRow(tree(form), units(form)->index(0, 0));
            press(form, "btnCancel");
        });
    EXPECT_EQ(kept, QVariant(QString("0120480401")));
    EXPECT_EQ(DM->CurrRegID, "14");
    EXPECT_EQ(DM->TerFilterMode, 0);
    EXPECT_EQ(DM->mdKOATUU->value("RegID").toString(), "14");
}

}  // namespace
