// The school picker: opening, the list of the focused unit, the filter row, closing.
#include "core/edition.h"
#include "data/frmschool.h"
#include "pickers/picker_testing.h"
#include "pickers/school_fixture.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QSet>

using namespace picker_testing;

namespace {

class SchoolPicker : public PickerTest {
protected:
    void SetUp() override
    {
        PickerTest::SetUp();
        addBakhchysaraiSchools();
    }
    std::unique_ptr<TfrmSchool> open(const QVariant &value, const QString &regID, bool isPrison = false)
    {
        auto form = std::make_unique<TfrmSchool>();
        form->Prepare(value, regID, isPrison);
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        return form;
    }
    static DirectoryView *list(QWidget *form) { return child<DirectoryView>(form, "viewSchools"); }
    static QString listed(QWidget *form, int row, const char *field = "EOID")
    {
        const QAbstractItemModel *m = list(form)->model();
        const int column = QString(field) == "EOID" ? 1 : QString(field) == "EONID" ? 2 : 0;
        return m->index(row, column).data().toString();
    }
    static QSet<QString> listedIDs(QWidget *form)
    {
        QSet<QString> ids;
        for (int r = 0; r < list(form)->model()->rowCount(); ++r)
            ids << listed(form, r);
        return ids;
    }
    static QString currentSchool(QWidget *form)
    {
        return list(form)->currentIndex().siblingAtColumn(1).data().toString();
    }
    // The schools of this edition whose place passes the test, straight from the table.
    template <class Pred>
    static QSet<QString> schoolsWhere(Pred placeMatches)
    {
        QSet<QString> ids;
        const Table *t = DM->mdSchools;
        for (int r = 0; r < t->rowCount(); ++r)
            if (t->valueAt(r, "IsPrison").toInt() == PrisonEdition
                && placeMatches(t->valueAt(r, "TerPlace").toString()))
                ids << t->valueAt(r, "EOID").toString();
        return ids;
    }
};

TEST_F(SchoolPicker, OpensAtTheRegionOfStepTwoHundred)
{
    auto form = open(QVariant(), "05");
    EXPECT_EQ(DM->TerFilterMode, 1);
    EXPECT_EQ(units(form.get())->rowCount(), 27);
    const QModelIndex node = tree(form.get())->currentIndex();
    EXPECT_EQ(text(node), "Вінницька область");
    EXPECT_TRUE(tree(form.get())->isExpanded(node));
    EXPECT_EQ(DM->CurrTerMask, DM->mdKOATUU->value("TerMask").toString());
    // A region lists nothing.
    EXPECT_EQ(list(form.get())->model()->rowCount(), 0);

    // "00" names no unit: the tree stays where it was and the node stays collapsed.
    auto again = open(QVariant(), "00");
    EXPECT_EQ(text(tree(again.get())->currentIndex()), "Вінницька область");
    EXPECT_FALSE(tree(again.get())->isExpanded(tree(again.get())->currentIndex()));
}

TEST_F(SchoolPicker, ListsTheSchoolsOfTheFocusedUnit)
{
    struct Case {
        const char *terID, *name;
        std::function<bool(const QString &)> place;
    };
    const Case cases[] = {
        {"8000000000", "м.Київ", [](const QString &p) { return p.startsWith("80"); }},
        {"8036100000", "Голосіївський район міста", [](const QString &p) { return p.startsWith("80361"); }},
        {"0120400000", "Бахчисарайський район", [](const QString &p) { return p.startsWith("01204"); }},
        {"0120410100", "м.Бахчисарай", [](const QString &p) { return p == "0120410100"; }},
        {"0110100000", "м.Сімферополь", [](const QString &p) { return p.startsWith("01101"); }},
    };
    auto form = open(QVariant(), "80");
    for (const Case &c : cases) {
        clickUnit(form.get(), c.terID);
        EXPECT_EQ(text(tree(form.get())->currentIndex()), c.name);
        const QSet<QString> expected = schoolsWhere(c.place);
        EXPECT_FALSE(expected.isEmpty()) << c.name;
        EXPECT_EQ(listedIDs(form.get()), expected) << c.name;
        EXPECT_EQ(DM->mdSchools->visibleCount(), expected.size()) << c.name;
        // The first school of the new list is the current one, in the view and the table.
        EXPECT_EQ(list(form.get())->currentIndex().row(), 0) << c.name;
        EXPECT_EQ(currentSchool(form.get()), DM->mdSchools->value("EOID").toString()) << c.name;
    }
    // No institution is ever listed in the ordinary edition.
    for (const QString &id : {BakhchysaraiColony, QString("{FFC81D0B-399F-4375-8F9A-3C4D33776835}")})
        EXPECT_FALSE(DM->mdSchools->isVisible(DM->mdSchools->rowsWithValue("EOID", id).value(0, 0)));
}

TEST_F(SchoolPicker, ReturnsTheChosenSchoolAndReopensOnIt)
{
    const QVariant chosen = runModal<TfrmSchool>(
        [] { return TfrmSchool::GetSchool(QVariant(), "01", false); },
        [](TfrmSchool *form) {
            clickUnit(form, "0120400000");
            const QAbstractItemModel *m = list(form)->model();
            for (int r = 0; r < m->rowCount(); ++r)
                if (m->index(r, 1).data().toString() == AromatneSchool)
                    clickRow(list(form), m->index(r, 0));
            press(form, "btnOk");
        });
    EXPECT_EQ(chosen, QVariant(AromatneSchool));
    EXPECT_EQ(DM->mdSchools->value("EOID").toString(), AromatneSchool);

    auto form = open(chosen, "14");
    EXPECT_EQ(focusedID(form.get()), "0120400000");
    EXPECT_TRUE(tree(form.get())->isExpanded(tree(form.get())->currentIndex()));
    EXPECT_EQ(listedIDs(form.get()), schoolsWhere([](const QString &p) { return p.startsWith("01204"); }));
    EXPECT_EQ(currentSchool(form.get()), AromatneSchool);

    // A school in a district of Kyiv reopens on that district.
    const QString kyivSchool = *schoolsWhere([](const QString &p) { return p.startsWith("80361"); }).begin();
    clickUnit(form.get(), "8036100000");
    auto kyiv = open(kyivSchool, "");
    EXPECT_EQ(focusedID(kyiv.get()), "8036100000");
    EXPECT_EQ(currentSchool(kyiv.get()), kyivSchool);
}

TEST_F(SchoolPicker, OkOverAnEmptyListReturnsNullCancelTheOldValue)
{
    const QVariant none = runModal<TfrmSchool>(
        [] { return TfrmSchool::GetSchool(QVariant(), "05", false); },
        [](TfrmSchool *form) { press(form, "btnOk"); });
    EXPECT_TRUE(none.isNull());

    const QVariant kept = runModal<TfrmSchool>(
        [] { return TfrmSchool::GetSchool(AromatneSchool, "01", false); },
        [](TfrmSchool *form) {
            clickUnit(form, "8000000000");
            press(form, "btnCancel");
        });
    EXPECT_EQ(kept, QVariant(AromatneSchool));
    EXPECT_EQ(DM->CurrTerMask, "80________");
}

// Browsing another unit and cancelling, or "Обрати" with no school in focus, changes nothing:
// the next opening is again on the school of the record, wherever the list was left.
TEST_F(SchoolPicker, KeepsTheChoiceThroughBrowsingAndAnEmptyList)
{
    const QVariant kept = runModal<TfrmSchool>(
        [] { return TfrmSchool::GetSchool(AromatneSchool, "01", false); },
        [](TfrmSchool *form) {
            clickUnit(form, "8036100000");
            press(form, "btnCancel");
        });
    EXPECT_EQ(kept, QVariant(AromatneSchool));
    ASSERT_TRUE(DM->CurrTerMask.startsWith("80361"));

    auto form = open(AromatneSchool, "01");
    EXPECT_EQ(focusedID(form.get()), "0120400000");
    EXPECT_EQ(currentSchool(form.get()), AromatneSchool);
    form.reset();

    const QVariant unchanged = runModal<TfrmSchool>(
        [] { return TfrmSchool::GetSchool(AromatneSchool, "01", false); },
        [](TfrmSchool *form) {
            clickUnit(form, "0100000000");  // a region lists nothing
            ASSERT_EQ(list(form)->model()->rowCount(), 0);
            press(form, "btnOk");
        });
    EXPECT_EQ(unchanged, QVariant(AromatneSchool));
}

// The list's incremental search finds "Комунальний заклад "Луцька ..."" by "Луцька ...", and
// a capital typed with Shift in the tree does not start the search anew.
TEST_F(SchoolPicker, TypingFindsSchoolsWithoutTheirLegalForm)
{
    auto form = open(QVariant(), "07");
    DirectoryView *units = tree(form.get());
    units->setFocus();
    typeWithShift(units, "м.Луцьк");
    ASSERT_EQ(focusedID(form.get()), "0710100000");
    DirectoryView *view = list(form.get());
    const QString form0 = "Комунальний заклад";
    QString wanted;
    for (int r = 0; wanted.isEmpty() && r < view->model()->rowCount(); ++r) {
        const QString name = listed(form.get(), r, "EOName");
        if (name.startsWith(form0 + " \"", Qt::CaseInsensitive))
            wanted = name.mid(form0.size() + 2, 14);
    }
    ASSERT_FALSE(wanted.isEmpty()) << "fixture: a school of Lutsk named with its legal form";
    ASSERT_FALSE(listed(form.get(), 0, "EOName").contains(wanted, Qt::CaseInsensitive));
    view->setFocus();
    typeWithShift(view, wanted);
    EXPECT_EQ(view->searchText(), wanted);
    EXPECT_TRUE(view->currentIndex().data().toString().contains(wanted, Qt::CaseInsensitive))
        << view->currentIndex().data().toString().toStdString();
}

// A keyboard user reaches everything with Tab, starting in the tree where names are typed.
TEST_F(SchoolPicker, TabGoesFromTheTreeToTheListAndTheButtons)
{
    auto form = open(QVariant(), "07");
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    EXPECT_EQ(QApplication::focusWidget(), tree(form.get()));
    for (const char *next : {"viewSchoolsFilterRow", "viewSchools", "btnOk", "btnCancel"}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), next);
    }
}

TEST_F(SchoolPicker, OpensAtTheUnitOfThePlaceOnceStepTwoTenHasSetIt)
{
    auto form = open(QVariant(), "0120480401");
    EXPECT_EQ(focusedID(form.get()), "0120400000");
    EXPECT_EQ(listedIDs(form.get()), schoolsWhere([](const QString &p) { return p.startsWith("01204"); }));
}

TEST_F(SchoolPicker, FilterRowNarrowsOnlyWhatIsSeen)
{
    auto form = open(QVariant(), "80");
    clickUnit(form.get(), "8000000000");
    const int all = list(form.get())->model()->rowCount();
    auto *filter = child<QLineEdit>(form.get(), "viewSchoolsFilterRow");
    filter->setFocus();
    type(filter, "ліцей");
    const int seen = list(form.get())->model()->rowCount();
    int expected = 0;
    const Table *t = DM->mdSchools;
    for (int pos = 0; pos < t->visibleCount(); ++pos)
        expected += t->valueAt(t->visibleRow(pos), "EOName").toString().contains("ЛІЦЕЙ", Qt::CaseInsensitive);
    EXPECT_GT(seen, 0);
    EXPECT_LT(seen, all);
    EXPECT_EQ(seen, expected);
    for (int r = 0; r < seen; ++r)
        EXPECT_TRUE(listed(form.get(), r, "EOName").contains("ліцей", Qt::CaseInsensitive));
    EXPECT_EQ(DM->CurrTerMask, "80________");
    EXPECT_EQ(DM->mdSchools->visibleCount(), all);
    EXPECT_EQ(currentSchool(form.get()), DM->mdSchools->value("EOID").toString());

    filter->clear();
    EXPECT_EQ(list(form.get())->model()->rowCount(), all);
}

TEST_F(SchoolPicker, TypingInTheListFindsASchool)
{
    auto form = open(QVariant(), "80");
    clickUnit(form.get(), "8000000000");
    DirectoryView *view = list(form.get());
    const QString name = listed(form.get(), 40, "EOName");
    const QString prefix = name.left(12).toLower();
    int first = -1;
    for (int r = 0; first < 0 && r < view->model()->rowCount(); ++r)
        if (listed(form.get(), r, "EOName").startsWith(prefix, Qt::CaseInsensitive))
            first = r;
    view->setFocus();
    type(view, prefix);
    EXPECT_EQ(view->currentIndex().row(), first);
    EXPECT_EQ(DM->mdSchools->value("EOName").toString(), listed(form.get(), first, "EOName"));
}

TEST_F(SchoolPicker, FocusChangeRunsWithViewsDisabledAndABusyCursor)
{
    auto form = open(QVariant(), "80");
    QApplication::setActiveWindow(form.get());
    DirectoryView *view = tree(form.get());
    view->setFocus();
    bool sawDisabled = false, sawBusy = false;
    const auto probe = QObject::connect(DM->mdSchools, &Table::filterApplied, [&] {
        sawDisabled = !view->isEnabled() && !child<QWidget>(form.get(), "grdSchools")->isEnabled();
        sawBusy = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
    });
    QTest::keyClick(view, Qt::Key_Down);
    QObject::disconnect(probe);
    EXPECT_TRUE(sawDisabled);
    EXPECT_TRUE(sawBusy);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(view->isEnabled());
    EXPECT_TRUE(view->hasFocus());
    EXPECT_EQ(DM->CurrTerMask, DM->mdKOATUU->value("TerMask").toString());
    EXPECT_EQ(focusedID(form.get()), DM->mdKOATUU->value("TerID").toString());
}

// Disabling and enabling the views around the re-filter must not repaint what did not change:
// the filter row stays as it was.
TEST_F(SchoolPicker, FocusChangeRepaintsNothingForTheDisabling)
{
    auto form = open(QVariant(), "80");
    QApplication::setActiveWindow(form.get());
    DirectoryView *view = tree(form.get());
    view->setFocus();
    QApplication::processEvents();

    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject *, QEvent *e) override
        {
            paints += e->type() == QEvent::Paint;
            return false;
        }
    } filterRow, schools;
    child<QWidget>(form.get(), "viewSchoolsFilterRow")->installEventFilter(&filterRow);
    list(form.get())->viewport()->installEventFilter(&schools);

    QTest::keyClick(view, Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_GT(schools.paints, 0) << "the new list is painted";
    EXPECT_EQ(filterRow.paints, 0);
    EXPECT_TRUE(view->isEnabled());
    EXPECT_TRUE(list(form.get())->isEnabled());
}

TEST_F(SchoolPicker, LongNamesWrapAndTheHeaderWraps)
{
    auto form = open(QVariant(), "0120480401");
    DirectoryView *view = list(form.get());
    QModelIndex longRow, shortRow;
    for (int r = 0; r < view->model()->rowCount(); ++r) {
        const QModelIndex i = view->model()->index(r, 0);
        if (i.siblingAtColumn(1).data() == AromatneSchool)
            longRow = i;
        else if (i.siblingAtColumn(1).data() == BakhchysaraiSchool)
            shortRow = i;
    }
    ASSERT_TRUE(longRow.isValid() && shortRow.isValid());
    EXPECT_GT(view->visualRect(longRow).height(), view->visualRect(shortRow).height());

    QHeaderView *header = tree(form.get())->header();
    EXPECT_FALSE(header->isHidden());
    EXPECT_EQ(header->model()->headerData(0, Qt::Horizontal).toString(),
              "Оберіть місцезнаходження навчального закладу");
    EXPECT_GE(header->height(), 2 * header->fontMetrics().height());
}

TEST_F(SchoolPicker, PenitentiaryFlagChangesOnlyTheCaptions)
{
    auto form = open(QVariant(), "80", true);
    EXPECT_EQ(child<ViewColumn>(form.get(), "tlKOATUUTerName")->caption(), "Оберіть місцезнаходження установи");
    EXPECT_EQ(child<ViewColumn>(form.get(), "viewSchoolsEOName")->caption(), "Оберіть установу");
    clickUnit(form.get(), "8000000000");
    EXPECT_EQ(listedIDs(form.get()), schoolsWhere([](const QString &p) { return p.startsWith("80"); }));

    auto plain = open(QVariant(), "80", false);
    EXPECT_EQ(child<ViewColumn>(plain.get(), "tlKOATUUTerName")->caption(),
              "Оберіть місцезнаходження навчального закладу");
    EXPECT_EQ(child<ViewColumn>(plain.get(), "viewSchoolsEOName")->caption(), "Навчальний заклад");
}

}  // namespace
