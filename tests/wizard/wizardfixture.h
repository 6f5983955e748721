#pragma once

#include "core/dm.h"
#include "support/testing.h"
#include "wizard/mainform.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QStackedWidget>

#include <memory>

// A fresh data module as the splash leaves it, and the main window shown on step 100.
class WizardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The directories are loaded once; the state a run changes is put back as the splash
        // leaves it.
        testing_support::loadedDM();
        DM->prepareStudent();
        DM->mdProcess->first();
        DM->RegInProgress = false;
        DM->CurrRegID = QStringLiteral("00");
        frm = std::make_unique<TfrmMain>();
        frm->show();
        QApplication::processEvents();
    }

    void TearDown() override
    {
        frm.reset();
    }

    int step() const { return TfrmMain::tagOf(frm->pcSteps->currentWidget()); }
    int processStep() const { return DM->mdProcess->value(QStringLiteral("PageTag")).toInt(); }

    // Walks one step at a time, as the buttons do, to the step with the given number.
    void goTo(int tag)
    {
        for (int guard = 0; step() < tag && guard < 10; ++guard)
            frm->NavigateButtonClick(frm->btnForward);
        for (int guard = 0; step() > tag && guard < 10; ++guard)
            frm->NavigateButtonClick(frm->btnRewind);
        ASSERT_EQ(step(), tag);
    }

    std::unique_ptr<TfrmMain> frm;
};
