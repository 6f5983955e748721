#include "ui/cwindowthread.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QWindow>

#include <cmath>
#include <cstdlib>

namespace {

// "Font.Name", "Font.Height" (negative: pixels), "Font.Style", "Font.Color".
void StoreFont(QVariantMap &m, const QString &key, const QFont &f, TColor color)
{
    m[key + QStringLiteral(".Name")] = f.family();
    m[key + QStringLiteral(".Height")] = f.pixelSize() > 0 ? -f.pixelSize() : -qRound(f.pointSizeF() * 96 / 72);
    QStringList style;
    if (f.bold())
        style << QStringLiteral("fsBold");
    if (f.italic())
        style << QStringLiteral("fsItalic");
    if (f.underline())
        style << QStringLiteral("fsUnderline");
    if (f.strikeOut())
        style << QStringLiteral("fsStrikeOut");
    m[key + QStringLiteral(".Style")] = style;
    m[key + QStringLiteral(".Color")] = uint(color);
}

bool LoadFont(const QVariantMap &m, const QString &key, QFont &f, TColor &color)
{
    if (!m.contains(key + QStringLiteral(".Name")))
        return false;
    f = QFont(m.value(key + QStringLiteral(".Name")).toString());
    const int h = m.value(key + QStringLiteral(".Height"), -11).toInt();
    f.setPixelSize(std::max(1, std::abs(h)));
    const QStringList style = m.value(key + QStringLiteral(".Style")).toStringList();
    f.setBold(style.contains(QStringLiteral("fsBold")));
    f.setItalic(style.contains(QStringLiteral("fsItalic")));
    f.setUnderline(style.contains(QStringLiteral("fsUnderline")));
    f.setStrikeOut(style.contains(QStringLiteral("fsStrikeOut")));
    color = TColor(m.value(key + QStringLiteral(".Color"), uint(color)).toUInt());
    return true;
}

// The program's picture of that name (compiled in under :/data/images/), at Size x Size.
QImage LoadIconResource(const QString &name, int size)
{
    const QDir dir(QStringLiteral(":/data/images"));
    for (const QFileInfo &fi : dir.entryInfoList(QDir::Files)) {
        if (fi.completeBaseName().toUpper() != name)
            continue;
        QImageReader reader(fi.filePath());
        if (reader.supportsOption(QImageIOHandler::ScaledSize))
            reader.setScaledSize(QSize(size, size));
        QImage img = reader.read();
        if (!img.isNull() && img.size() != QSize(size, size))
            img = img.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        return img;
    }
    return {};
}

bool IsX11() { return qGuiApp && QGuiApplication::platformName() == QLatin1String("xcb"); }

// The window the user looks at: the one with the focus, else the first one shown.
const QWindow *ProgramWindow()
{
    if (!qGuiApp)
        return nullptr;
    if (const QWindow *w = QGuiApplication::focusWindow())
        return w;
    for (const QWindow *w : QGuiApplication::topLevelWindows())
        if (w->isVisible() && w->type() != Qt::ToolTip && w->type() != Qt::Popup)
            return w;
    return nullptr;
}

struct FlagScope {
    bool &flag;
    explicit FlagScope(bool &f) : flag(f) { flag = true; }
    ~FlagScope() { flag = false; }
};

}  // namespace

// ---- TCustomThreadWindow --------------------------------------------------------------------

TCustomThreadWindow::TCustomThreadWindow(TCWindowThread *AOwner, const QString &AMessage)
    : TThreadWindow(AMessage), fOwner(AOwner), fPlacement(AOwner ? AOwner->fPlacement : nullptr)
{
}

TThreadWindow::Ptr<TCustomThreadWindow> TCustomThreadWindow::Show(TCWindowThread *AOwner, const QString &AMessage)
{
    if (!AOwner)
        throw EThreadWindow(BadParamText(QStringLiteral("AOwner"), QStringLiteral("nil")));
    return Make<TCustomThreadWindow>(AOwner, AMessage);
}

void TCustomThreadWindow::CalcDefaultRect(TRect &Rect)
{
    TRect D;
    TThreadWindow::CalcDefaultRect(D);
    if (!fPlacement) {
        Rect = D;
        return;
    }
    std::lock_guard lock(fPlacement->Lock);
    const TPosWindowThread position = fPlacement->Position;
    const TRect b = fPlacement->BoundsRect;
    const int w = b.Width() > 0 ? b.Width() : D.Width();
    const int h = b.Height() > 0 ? b.Height() : D.Height();
    // Screen sizes are those of the monitor the window belongs on (ReadMetrics); placed
    // within it, then moved to where that monitor lies on the whole screen.
    const int SW = fMetrics.ScreenWidth, SH = fMetrics.ScreenHeight, c = fMetrics.SmallCaptionHeight;
    const int ML = fMetrics.WorkLeft, MT = fMetrics.WorkTop;
    const TRect centred = TRect{(SW - w) / 2, (SH - h) / 3, (SW - w) / 2 + w, (SH - h) / 3 + h}.Moved(ML, MT);
    switch (position) {
    case TPosWindowThread::pwtDefault:
        Rect = centred;
        break;
    case TPosWindowThread::pwtDesigned:
        Rect = (b.Width() > 0 || b.Height() > 0) ? TRect{b.Left, b.Top, b.Left + w, b.Top + h} : centred;
        break;
    case TPosWindowThread::pwtTopLeft:
        Rect = TRect{c, c, c + w, c + h}.Moved(ML, MT);
        break;
    case TPosWindowThread::pwtBottomRight:
        Rect = {SW - c - w, SH - 2 * c - h, SW - c, SH - 2 * c};
        if (Rect.Left < 0)
            Rect = Rect.Moved(-Rect.Left, 0);
        Rect = Rect.Moved(ML, MT);
        break;
    }
    fPlacement->BoundsRect = Rect;
}

void TCustomThreadWindow::DoCreate()
{
    TThreadWindow::DoCreate();
    if (fOwner) {
        fOwner->HandSettingsTo(this);
        fSettingsTaken = true;
    }
}

// ---- TCWindowThread ---------------------------------------------------------------------------

TCWindowThread::TCWindowThread(QObject *AOwner)
    : QObject(AOwner),
      fText(ThreadWindowTexts::DefaultMessage()),
      fColor(SysColor(TSysColor::cl3DLight)),
      fCaptionColor(SysColor(TSysColor::clInactiveCaption))
{
    ResetFont();
    ResetCaptionFont();
    ResetTimerFont();
}

TCWindowThread::~TCWindowThread()
{
    fDestroying = true;
    try {
        FreeThreadWindow();
    } catch (const EThreadWindow &) {
        // Going away: the window is freed all the same.
    }
    fWindow.reset();
}

void TCWindowThread::StoreBoundsFromWindow(const TRect &r)
{
    std::lock_guard lock(fPlacement->Lock);
    fPlacement->BoundsRect = r;
}

void TCWindowThread::AdoptWindowBounds() const
{
    if (!fWindow || fSetProp)
        return;
    const TRect r = fWindow->BoundsRect();
    if (!r.IsEmpty()) {
        std::lock_guard lock(fPlacement->Lock);
        fPlacement->BoundsRect = r;
    }
}

void TCWindowThread::PlaceWindow()
{
    if (Passing())
        fWindow->SetBoundsRect(fWindow->DefaultRect());
}

TPosWindowThread TCWindowThread::Position() const
{
    std::lock_guard lock(fPlacement->Lock);
    return fPlacement->Position;
}

void TCWindowThread::SetPosition(TPosWindowThread p)
{
    {
        std::lock_guard lock(fPlacement->Lock);
        fPlacement->Position = p;
    }
    PlaceWindow();
}

TRect TCWindowThread::BoundsRect() const
{
    AdoptWindowBounds();
    std::lock_guard lock(fPlacement->Lock);
    return fPlacement->BoundsRect;
}

void TCWindowThread::SetBoundsRect(const TRect &r)
{
    {
        std::lock_guard lock(fPlacement->Lock);
        fPlacement->BoundsRect = r;
    }
    PlaceWindow();
}

int TCWindowThread::Width() const { return BoundsRect().Width(); }
int TCWindowThread::Height() const { return BoundsRect().Height(); }

void TCWindowThread::SetWidth(int w)
{
    TRect r = BoundsRect();
    r.Right = r.Left + std::abs(w);
    SetBoundsRect(r);
}

void TCWindowThread::SetHeight(int h)
{
    TRect r = BoundsRect();
    r.Bottom = r.Top + std::abs(h);
    SetBoundsRect(r);
}

void TCWindowThread::SetUseSysFont(bool v)
{
    if (v == fUseSysFont)
        return;
    fUseSysFont = v;
    if (Passing())
        HandFontsToWindow();
}

bool TCWindowThread::Visible() const { return fWindow && fWindow->Visible(); }

void TCWindowThread::SetVisible(bool v)
{
    if (!v) {
        FreeThreadWindow();
        return;
    }
    if (fLoading)
        return;
    if (fWindow && !fWindow->Visible())
        FreeThreadWindow();  // hidden by other means: make a new one
    if (!fWindow)
        CreateThreadWindow();
}

uint32_t TCWindowThread::Interval() const
{
    if (fWindow)
        fInterval = fWindow->Interval();
    return fInterval;
}

void TCWindowThread::SetInterval(uint32_t ms)
{
    fInterval = ms;
    if (Passing())
        fWindow->SetInterval(ms);
}

int TCWindowThread::TotalTimeSec() const { return int(std::lround(TotalTime() * 86400)); }
void TCWindowThread::SetTotalTimeSec(int s) { SetTotalTime(s / 86400.0); }

bool TCWindowThread::Canceled() const
{
    if (fWindow)
        fCanceled = fWindow->Canceled();
    return fCanceled;
}

void TCWindowThread::SetCanceled(bool v)
{
    fCanceled = v;
    if (Passing())
        fWindow->SetCanceled(v);
}

bool TCWindowThread::Enabled() const
{
    if (fWindow)
        fEnabled = fWindow->Enabled();
    return fEnabled;
}

void TCWindowThread::SetEnabled(bool v)
{
    fEnabled = v;
    if (Passing())
        fWindow->SetEnabled(v);
}

int TCWindowThread::Percent() const
{
    if (fWindow)
        fPercent = fWindow->Percent();
    return fPercent;
}

void TCWindowThread::SetPercent(int v)
{
    fPercent = v;
    if (Passing())
        fWindow->SetPercent(v);
}

double TCWindowThread::StartTime() const
{
    if (fWindow)
        fStartTime = fWindow->StartTime();
    return fStartTime;
}

void TCWindowThread::SetStartTime(double days)
{
    fStartTime = days;
    if (Passing())
        fWindow->SetStartTime(days);
}

double TCWindowThread::TotalTime() const
{
    if (fWindow)
        fTotalTime = fWindow->TotalTime();
    return fTotalTime;
}

void TCWindowThread::SetTotalTime(double days)
{
    fTotalTime = days;
    if (Passing())
        fWindow->SetTotalTime(days);
}

void TCWindowThread::SetText(const QString &t)
{
    fText = t;
    if (Passing())
        fWindow->SetText(t);
}

void TCWindowThread::SetCaption(const QString &t)
{
    fCaption = t;
    if (Passing())
        fWindow->SetCaption(t);
}

void TCWindowThread::SetCtl3d(bool v)
{
    fCtl3d = v;
    if (Passing())
        fWindow->SetCtl3D(v);
}

void TCWindowThread::SetColor(TColor c)
{
    fColor = c;
    if (Passing() && fWindow->Color() != c)
        fWindow->SetColor(c);
}

void TCWindowThread::SetCaptionColor(TColor c)
{
    fCaptionColor = c;
    if (Passing() && fWindow->CaptionColor() != c)
        fWindow->SetCaptionColor(c);
}

void TCWindowThread::SetAlphaShow(bool v)
{
    fAlphaShow = v;
    if (Passing())
        fWindow->SetAlphaShow(v);
}

void TCWindowThread::SetFont(const QFont &f, TColor color)
{
    fFont = f;
    fFontColor = color;
    HandFontToWindow(0);
}

void TCWindowThread::ResetFont() { SetFont(DefaultFont(TDefaultFont::dMessageFont), SysColor(TSysColor::clWindowText)); }

void TCWindowThread::SetCaptionFont(const QFont &f, TColor color)
{
    fCaptionFont = f;
    fCaptionFontColor = color;
    HandFontToWindow(1);
}

void TCWindowThread::ResetCaptionFont()
{
    SetCaptionFont(DefaultFont(TDefaultFont::dSmCaptionFont), SysColor(TSysColor::clInactiveCaptionText));
}

void TCWindowThread::SetTimerFont(const QFont &f, TColor color)
{
    fTimerFont = f;
    fTimerFontColor = color;
    HandFontToWindow(2);
}

void TCWindowThread::ResetTimerFont() { SetTimerFont(DefaultFont(TDefaultFont::dTimeFont), SysColor(TSysColor::clWindowText)); }

void TCWindowThread::HandFontToWindow(int kind)
{
    if (!Passing() || fUseSysFont)
        return;
    if (kind == 0) {
        fWindow->SetFont(&fFont);
        fWindow->SetFontColor(fFontColor);
    } else if (kind == 1) {
        fWindow->SetCaptionFont(&fCaptionFont);
        fWindow->SetCaptionFontColor(fCaptionFontColor);
    } else {
        fWindow->SetTimerFont(&fTimerFont);
    }
}

void TCWindowThread::HandFontsToWindow()
{
    if (!fUseSysFont) {
        for (int k = 0; k < 3; ++k)
            HandFontToWindow(k);
        return;
    }
    fWindow->SetFont(nullptr);
    fWindow->SetFontColor(SysColor(TSysColor::clWindowText));
    fWindow->SetCaptionFont(nullptr);
    fWindow->SetCaptionFontColor(SysColor(TSysColor::clInactiveCaptionText));
    fWindow->SetTimerFont(nullptr);
}

void TCWindowThread::SetIcon(const QImage &icon)
{
    fIcon = icon.copy();
    if (!fIcon.isNull())
        fIconResourceName.clear();
    if (Passing() && !fIconUpdating)
        HandIconToWindow();
}

void TCWindowThread::SetIconResourceName(const QString &name)
{
    fIconResourceName = name.trimmed().toUpper();
    if (Passing())
        HandIconToWindow();
}

void TCWindowThread::SetIconSize(int s)
{
    fIconSize = s;
    if (!Passing())
        return;
    fWindow->SetIconSize(s);
    if (!fIconResourceName.isEmpty())
        HandIconToWindow();
}

void TCWindowThread::SetIconIndex(int i)
{
    fIconIndex = i;
    if (!Passing())
        return;
    fWindow->SetIconIndex(i);
    if (!fIconResourceName.isEmpty())
        HandIconToWindow();
}

void TCWindowThread::HandIconTo(TCustomThreadWindow *w)
{
    FlagScope updating(fIconUpdating);
    QImage loaded;
    if (!fIconResourceName.isEmpty())
        loaded = LoadIconResource(fIconResourceName, fIconSize > 0 ? fIconSize : 32);
    w->SetIconSize(fIconSize);
    if (!loaded.isNull()) {
        fIcon = QImage();
        w->SetIcon(loaded);
    } else {
        w->SetIcon(fIcon);  // none: the window's own hourglass
    }
}

TCustomThreadWindow *TCWindowThread::CreateThreadWindow()
{
    fWindow = fClassWindow ? fClassWindow(this, fText) : TCustomThreadWindow::Show(this, fText);
    // A window class of its own that skipped the hand-over at its creation gets the settings
    // now, as requests to its running thread.
    if (!fWindow->fSettingsTaken) {
        try {
            HandSettingsTo(fWindow.get());
        } catch (...) {
            fWindow.reset();
            throw;
        }
    }
    return fWindow.get();
}

void TCWindowThread::HandSettingsTo(TCustomThreadWindow *w)
{
    const QWindow *main = ProgramWindow();
    w->SetMainWindow(fMainWindow ? fMainWindow : main && IsX11() ? uint32_t(main->winId()) : 0);
    w->SetScale(fScale > 0 ? fScale : main ? main->devicePixelRatio() : qGuiApp ? qGuiApp->devicePixelRatio() : 1.0);
    w->SetCanceled(fCanceled);
    w->SetInterval(fInterval);
    w->SetAlphaShow(fAlphaShow);
    w->SetColor(fColor);
    w->SetCaptionColor(fCaptionColor);
    w->SetText(fText);
    w->SetCaption(fCaption);
    w->SetEnabled(fEnabled);
    w->SetCtl3D(fCtl3d);
    w->SetPercent(fPercent);
    w->SetStartTime(fStartTime);
    w->SetTotalTime(fTotalTime);
    w->SetIconSize(fIconSize);
    w->SetIconIndex(fIconIndex);
    if (!fUseSysFont) {
        w->SetFont(&fFont);
        w->SetFontColor(fFontColor);
        w->SetCaptionFontColor(fCaptionFontColor);
        w->SetCaptionFont(&fCaptionFont);
    }
    HandIconTo(w);
    // A designed place is taken as it stands. Any other is worked out by the window thread
    // when it makes the window (CalcDefaultRect), from this component's size and Position and
    // the screen that thread's connection reports.
    if (Position() == TPosWindowThread::pwtDesigned)
        w->SetBoundsRect(BoundsRect());
}

void TCWindowThread::FreeThreadWindow()
{
    if (!fWindow || fSetProp)
        return;
    {
        FlagScope readingBack(fSetProp);
        TCustomThreadWindow *w = fWindow.get();
        try {
            // Once the thread has ended, the window answers each read itself instead of by a
            // request to its thread.
            w->Finish();
        } catch (...) {
            // Its thread did not end in time and now owns it: let go of it unread; the
            // settings stay as this component last knew them.
            (void)fWindow.release();
            throw;
        }
        fText = w->Text();
        fCaption = w->Caption();
        fInterval = w->Interval();
        fEnabled = w->Enabled();
        fCanceled = w->Canceled();
        fCtl3d = w->Ctl3D();
        fPercent = w->Percent();
        fStartTime = w->StartTime();
        fTotalTime = w->TotalTime();
        fColor = w->Color();
        fCaptionColor = w->CaptionColor();
        const TRect b = w->BoundsRect();
        if (!b.IsEmpty())
            StoreBoundsFromWindow(b);
        fIconSize = w->IconSize();
        fIconIndex = w->IconIndex();
        if (!fUseSysFont) {
            fFontColor = w->FontColor();
            fCaptionFontColor = w->CaptionFontColor();
        }
    }
    fWindow.reset();
}

QVariantMap TCWindowThread::StoredProperties() const
{
    QVariantMap m;
    const TPosWindowThread position = Position();
    if (position != TPosWindowThread::pwtDefault)
        m[QStringLiteral("Position")] = int(position);
    if (!fUseSysFont)
        m[QStringLiteral("UseSysFont")] = false;
    if (Interval() != 1000)
        m[QStringLiteral("Interval")] = Interval();
    if (TotalTimeSec() != 0)
        m[QStringLiteral("TotalTimeSec")] = TotalTimeSec();
    if (Enabled())
        m[QStringLiteral("Enabled")] = true;
    if (Percent() != -1)
        m[QStringLiteral("Percent")] = Percent();
    if (!fText.isEmpty())
        m[QStringLiteral("Text")] = fText;
    if (!fCaption.isEmpty())
        m[QStringLiteral("Caption")] = fCaption;
    if (fCtl3d)
        m[QStringLiteral("Ctl3d")] = true;
    if (fColor != SysColor(TSysColor::cl3DLight))
        m[QStringLiteral("Color")] = uint(fColor);
    if (fCaptionColor != SysColor(TSysColor::clInactiveCaption))
        m[QStringLiteral("CaptionColor")] = uint(fCaptionColor);
    StoreFont(m, QStringLiteral("Font"), fFont, fFontColor);
    StoreFont(m, QStringLiteral("CaptionFont"), fCaptionFont, fCaptionFontColor);
    StoreFont(m, QStringLiteral("TimerFont"), fTimerFont, fTimerFontColor);
    if (fAlphaShow)
        m[QStringLiteral("AlphaShow")] = true;
    if (!fIcon.isNull())
        m[QStringLiteral("Icon")] = QVariant::fromValue(fIcon);
    if (!fIconResourceName.isEmpty())
        m[QStringLiteral("IconResourceName")] = fIconResourceName;
    if (fIconSize != 32)
        m[QStringLiteral("IconSize")] = fIconSize;
    if (fIconIndex != 0)
        m[QStringLiteral("IconIndex")] = fIconIndex;
    const TRect b = BoundsRect();
    if (b.Left < b.Right && b.Top < b.Bottom)
        m[QStringLiteral("BoundsRect")] = QVariantList{b.Left, b.Top, b.Right, b.Bottom};
    return m;
}

void TCWindowThread::LoadProperties(const QVariantMap &p)
{
    FlagScope loading(fLoading);
    const auto has = [&](const char *k) { return p.contains(QLatin1String(k)); };
    const auto get = [&](const char *k) { return p.value(QLatin1String(k)); };
    if (has("Position"))
        SetPosition(TPosWindowThread(get("Position").toInt()));
    if (has("UseSysFont"))
        SetUseSysFont(get("UseSysFont").toBool());
    if (has("Interval"))
        SetInterval(get("Interval").toUInt());
    if (has("TotalTimeSec"))
        SetTotalTimeSec(get("TotalTimeSec").toInt());
    if (has("Enabled"))
        SetEnabled(get("Enabled").toBool());
    if (has("Percent"))
        SetPercent(get("Percent").toInt());
    if (has("Text"))
        SetText(get("Text").toString());
    if (has("Caption"))
        SetCaption(get("Caption").toString());
    if (has("Ctl3d"))
        SetCtl3d(get("Ctl3d").toBool());
    if (has("Color"))
        SetColor(TColor(get("Color").toUInt()));
    if (has("CaptionColor"))
        SetCaptionColor(TColor(get("CaptionColor").toUInt()));
    QFont f;
    TColor c = SysColor(TSysColor::clWindowText);
    if (LoadFont(p, QStringLiteral("Font"), f, c))
        SetFont(f, c);
    c = SysColor(TSysColor::clInactiveCaptionText);
    if (LoadFont(p, QStringLiteral("CaptionFont"), f, c))
        SetCaptionFont(f, c);
    c = SysColor(TSysColor::clWindowText);
    if (LoadFont(p, QStringLiteral("TimerFont"), f, c))
        SetTimerFont(f, c);
    if (has("AlphaShow"))
        SetAlphaShow(get("AlphaShow").toBool());
    if (has("Icon"))
        SetIcon(get("Icon").value<QImage>());
    if (has("IconResourceName"))
        SetIconResourceName(get("IconResourceName").toString());
    if (has("IconSize"))
        SetIconSize(get("IconSize").toInt());
    if (has("IconIndex"))
        SetIconIndex(get("IconIndex").toInt());
    if (has("BoundsRect")) {
        const QVariantList b = get("BoundsRect").toList();
        if (b.size() == 4)
            SetBoundsRect({b[0].toInt(), b[1].toInt(), b[2].toInt(), b[3].toInt()});
    }
    if (has("Visible"))
        SetVisible(get("Visible").toBool());
}
