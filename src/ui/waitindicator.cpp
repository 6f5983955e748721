#include "ui/waitindicator.h"

#include "core/dm.h"
#include "ui/cwindowthread.h"

#include <exception>

namespace {

// What the data module stores for wtWait; every other property keeps its default.
QVariantMap WtWaitStored()
{
    const uint windowText = SysColor(TSysColor::clWindowText);
    return {
        {QStringLiteral("Interval"), 10},
        {QStringLiteral("TotalTimeSec"), 100},
        {QStringLiteral("Text"), QStringLiteral("Дочекайтеся завершення операції!")},
        {QStringLiteral("Color"), uint(MakeColor(198, 198, 255))},
        {QStringLiteral("CaptionColor"), uint(MakeColor(122, 150, 223))},
        {QStringLiteral("Font.Name"), QStringLiteral("Tahoma")},
        {QStringLiteral("Font.Height"), -11},
        {QStringLiteral("Font.Style"), QStringList()},
        {QStringLiteral("Font.Color"), windowText},
        {QStringLiteral("CaptionFont.Name"), QStringLiteral("Tahoma")},
        {QStringLiteral("CaptionFont.Height"), -11},
        {QStringLiteral("CaptionFont.Style"), QStringList{QStringLiteral("fsBold")}},
        {QStringLiteral("CaptionFont.Color"), uint(SysColor(TSysColor::clInactiveCaptionText))},
        {QStringLiteral("TimerFont.Name"), QStringLiteral("Small Fonts")},
        {QStringLiteral("TimerFont.Height"), -8},
        {QStringLiteral("TimerFont.Style"), QStringList()},
        {QStringLiteral("TimerFont.Color"), windowText},
        {QStringLiteral("AlphaShow"), true},
        {QStringLiteral("BoundsRect"), QVariantList{697, 248, 982, 306}},
    };
}

TCWindowThread &WtWait(TDM *dm)
{
    if (!dm->wtWait)
        dm->wtWait = CreateWtWait(dm);
    return *dm->wtWait;
}

}  // namespace

TCWindowThread *CreateWtWait(QObject *owner)
{
    auto *w = new TCWindowThread(owner);
    w->setObjectName(QStringLiteral("wtWait"));
    w->LoadProperties(WtWaitStored());
    return w;
}

void TDM::InitWtWaitNotEnabled(const QString &aText)
{
    TCWindowThread &w = WtWait(this);
    w.SetCanceled(false);
    w.SetEnabled(false);
    w.SetText(aText);
    w.SetPercent(0);
    w.SetVisible(true);
}

void TDM::ResetWtWait()
{
    TCWindowThread &w = WtWait(this);
    // The settings are put back even when hiding fails (the window is let go all the same);
    // the error then passes on.
    std::exception_ptr failure;
    try {
        w.SetVisible(false);
    } catch (const EThreadWindow &) {
        failure = std::current_exception();
    }
    w.SetEnabled(false);
    w.SetCanceled(false);
    w.SetPercent(-1);
    w.SetTotalTimeSec(100);
    w.SetText(QStringLiteral("Дочекайтеся завершення операції"));
    if (failure)
        std::rethrow_exception(failure);
}
