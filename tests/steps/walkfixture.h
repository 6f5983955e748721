#pragma once

// The whole wizard driven as an applicant drives it, from step 100 to step 300.

#include "pickers/picker_testing.h"
#include "steps/pickerdrive.h"
#include "steps/stepfixture.h"

#include "data/frmaddress.h"
#include "data/frmschool.h"
#include "wizard/mainform.h"
#include "wizard/page200.h"
#include "wizard/page210.h"
#include "wizard/page230.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QRadioButton>
#include <QStackedWidget>
#include <QPlainTextEdit>
#include <QToolButton>

#include <memory>

namespace steptest {

class Walk : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetRun();
        DM->mdProcess->first();
        frm = std::make_unique<TfrmMain>();
        frm->show();
        QApplication::setActiveWindow(frm.get());
        QTest::qWaitForWindowActive(frm.get());
    }

    void TearDown() override
    {
        DM->RegInProgress = false;  // closing asks otherwise
        frm.reset();
    }

    int step() const { return TfrmMain::tagOf(frm->pcSteps->currentWidget()); }

    void click(QAbstractButton *b)
    {
        activate(frm.get());
        ASSERT_TRUE(b->isVisible() && b->isEnabled()) << qPrintable(b->objectName());
        QTest::mouseClick(b, Qt::LeftButton);
    }

    // "Далі", which must be enabled, and the step it leads to.
    void forwardTo(int next)
    {
        click(frm->btnForward);
        ASSERT_EQ(step(), next);
    }

    // From the title page to the first data step.
    void toStep200()
    {
        click(frm->btnStart);
        ASSERT_EQ(step(), 110);
        forwardTo(120);
        forwardTo(200);
    }

    // With TERSA_SHOT_DIR set, the window is saved as <dir>/<name>.png for a look by eye.
    static void shot(QWidget *w, const char *name)
    {
        const QString dir = qEnvironmentVariable("TERSA_SHOT_DIR");
        if (!dir.isEmpty())
            w->grab().save(QDir(dir).filePath(QString::fromLatin1(name) + QStringLiteral(".png")));
    }
    void shot(const char *name) const { shot(frm.get(), name); }

    void pickSchool(const QString &unit)
    {
        drivePicker<TfrmSchool>([&] { click(frm->tsStep200->Step200btnGetSchool); },
                                [&](TfrmSchool *form) {
                                    picker_testing::clickUnit(form, unit);
                                    shot(form, "school_picker");
                                    picker_testing::press(form, "btnOk");
                                });
    }

    void pickPlace(const QString &terID)
    {
        drivePicker<TfrmAddress>([&] { click(frm->tsStep210->Step210btnGetAddress); },
                                 [&](TfrmAddress *form) {
                                     picker_testing::clickUnit(form, terID);
                                     shot(form, "address_picker");
                                     picker_testing::press(form, "btnOk");
                                 });
    }

    void tickSubjects(std::initializer_list<int> subjects)
    {
        for (int id : subjects) {
            QCheckBox *b = frm->tsStep230->box(id);
            activate(b);
            QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
        }
    }

    void answerNoTwice()
    {
        for (QRadioButton *b : {frm->tsStep210->Step210rbtWithOutConclusion, frm->tsStep210->Step210rbtNoTranslate})
            click(b);
    }

    std::unique_ptr<TfrmMain> frm;
};

}  // namespace steptest
