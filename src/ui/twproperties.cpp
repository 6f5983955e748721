// The property table of the thread window: what each property request reads and changes in the
// window thread, the properties as callers see them, and what a request carries with it.

#include "ui/threadwindow.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Copies a property value into the caller's buffer (see TPropBuffer).
void CopyOut(TPropBuffer &b, const void *data, int size)
{
    if (b.Count <= 0) {
        b.Buffer = std::calloc(size_t(std::max(size, 1)), 1);
        b.Count = size;
    } else {
        std::memset(b.Buffer, 0, size_t(b.Count));
    }
    std::memcpy(b.Buffer, data, size_t(std::min(size, b.Count)));
}

constexpr TDefaultFont kFontKinds[3] = {TDefaultFont::dMessageFont, TDefaultFont::dSmCaptionFont,
                                        TDefaultFont::dTimeFont};

}  // namespace

// ---- what a request carries ---------------------------------------------------------------

TThreadWindow::TPropRequest::~TPropRequest()
{
    if (Allocating)
        std::free(Buffer.Buffer);  // read for a caller that no longer waits
}

std::shared_ptr<TThreadWindow::TPropRequest> TThreadWindow::MarshalRequest(uint32_t Msg, uintptr_t WParam,
                                                                           intptr_t LParam)
{
    auto r = std::make_shared<TPropRequest>(TQueuedMessage{0, Msg, WParam, LParam});
    if (LParam == 0)
        return r;
    intptr_t &to = r->Message.lParam;
    if (Msg == WM_SETWINDOWPROP) {
        switch (uint16_t(WParam & 0xFFFF)) {
        case wpBoundsRect:
            r->Rect = *reinterpret_cast<const TRect *>(LParam);
            to = intptr_t(&r->Rect);
            break;
        case wpText:
            r->Text = reinterpret_cast<const char16_t *>(LParam);
            to = intptr_t(r->Text.c_str());
            break;
        case wpIcon:
            if (LParam != -1) {
                r->Image = reinterpret_cast<const QImage *>(LParam)->copy();
                to = intptr_t(&r->Image);
            }
            break;
        case wpFont:
            r->Font = *reinterpret_cast<const QFont *>(LParam);
            to = intptr_t(&r->Font);
            break;
        default: break;
        }
    } else if (Msg == WM_GETWINDOWPROP) {
        // The same record, with a buffer of the request's own in place of the caller's; a
        // record the window thread refuses is refused alike.
        const auto &b = *reinterpret_cast<const TPropBuffer *>(LParam);
        r->Buffer.Size = b.Size;
        r->Buffer.Count = b.Count;
        if (b.Buffer) {
            r->Bytes.resize(size_t(std::max(b.Count, 1)));
            r->Buffer.Buffer = r->Bytes.data();
        }
        r->Allocating = b.Count <= 0 && !b.Buffer;
        to = intptr_t(&r->Buffer);
    }
    return r;
}

void TThreadWindow::CopyAnswerBack(TPropRequest &r, intptr_t LParam)
{
    if (r.Message.message != WM_GETWINDOWPROP || LParam == 0)
        return;
    auto &b = *reinterpret_cast<TPropBuffer *>(LParam);
    if (r.Allocating) {
        b.Buffer = std::exchange(r.Buffer.Buffer, nullptr);
        b.Count = r.Buffer.Count;
    } else if (b.Count > 0 && b.Buffer) {
        std::memcpy(b.Buffer, r.Bytes.data(), size_t(b.Count));
    }
}

// ---- the window thread's side -------------------------------------------------------------

void TThreadWindow::WMGetWindowProp(TMessage &Msg)
{
    auto *b = reinterpret_cast<TPropBuffer *>(Msg.LParam);
    if (!b || b->Size != int32_t(sizeof(TPropBuffer)) || (b->Count > 0) != (b->Buffer != nullptr))
        return;
    const uint16_t prop = uint16_t(Msg.WParam & 0xFFFF), sub = uint16_t(Msg.WParam >> 16);
    const auto out = [&](const auto &v) {
        CopyOut(*b, &v, int(sizeof v));
        Msg.Result = 1;
    };
    switch (prop) {
    case wpVisible: if (sub == 0) out(uint8_t(fVisible)); break;
    case wpColor: if (sub <= 1) out(uint32_t(sub == 0 ? fColor : fCaptionColor)); break;
    case wpFontColor: if (sub <= 1) out(uint32_t(sub == 0 ? fFontColor : fCaptionFontColor)); break;
    case wpIcon:
        if (sub == 0) {
            // Another thread gets a copy made here, in the request it waits for: the window's
            // own picture may change as soon as the request is answered.
            if (fIconAnswer) {
                *fIconAnswer = fIcon.copy();
                out(static_cast<const QImage *>(fIconAnswer));
            } else {
                out(static_cast<const QImage *>(&fIcon));
            }
        }
        break;
    case wpIconIndex: if (sub == 0) out(int32_t(fIconIndex)); break;
    case wpIconSize: if (sub == 0) out(int32_t(fIconSize)); break;
    case wpBoundsRect: if (sub == 0) out(fBoundsRect); break;
    case wpText:
        if (sub <= 1) {
            const QString &t = sub == 0 ? fText : fCaption;
            CopyOut(*b, t.utf16(), int((t.size() + 1) * sizeof(char16_t)));
            Msg.Result = 1;
        }
        break;
    case wpAlphaBlendValue: if (sub == 0) out(uint8_t(fAlphaBlendValue)); break;
    case wpFont:
        if (sub <= 2) out(static_cast<const QFont *>(sub == 0 ? &fFont : sub == 1 ? &fCaptionFont : &fTimerFont));
        break;
    case wpDefaultRect:
        if (sub == 0) {
            CheckChanges(fUpdateAreas);
            TRect r;
            CalcDefaultRect(r);
            out(r);
        }
        break;
    default: break;
    }
}

void TThreadWindow::WMSetWindowProp(TMessage &Msg)
{
    const uint16_t prop = uint16_t(Msg.WParam & 0xFFFF), sub = uint16_t(Msg.WParam >> 16);
    const intptr_t v = Msg.LParam;
    Msg.Result = 1;
    switch (prop) {
    case wpVisible:
        if ((v != 0) != fVisible) {
            fVisible = v != 0;
            if (!fPlain.AlphaShow && fAlphaBlendValue == 0)
                fAlphaBlendValue = 255;
        }
        return;
    case wpColor: {
        TColor &field = sub == 0 ? fColor : fCaptionColor;
        if (sub > 1)
            break;
        if (field != TColor(v)) {
            field = TColor(v);
            if (fWND)
                fUpdateAreas += sub == 0 ? TUpdateArea::uaWindow : TUpdateArea::uaCaption;
        }
        return;
    }
    case wpFontColor: {
        if (sub > 1)
            break;
        TColor &field = sub == 0 ? fFontColor : fCaptionFontColor;
        if (field != TColor(v)) {
            field = TColor(v);
            fUpdateAreas += sub == 0 ? TUpdateArea::uaWindow : TUpdateArea::uaCaption;
        }
        return;
    }
    case wpIcon:
        SetIconInThread(v);
        Invalidate(fElementPos.IconRect);
        return;
    case wpIconIndex:
        if (fIconIndex != int(v)) {
            fIconIndex = int(v);
            Invalidate(fElementPos.IconRect);
        }
        return;
    case wpIconSize:
        if (fIconSize != int(v)) {
            fIconSize = int(v);
            fUpdateAreas += TUpdateArea::uaAll;
        }
        return;
    case wpBoundsRect:
        if (v) {
            const TRect oldClient = ClientRect();
            ApplyBounds(*reinterpret_cast<const TRect *>(v));
            if (fWND && fVisible && ClientRect() == oldClient) {
                fLayoutUpdated = false;
                InvalidateAll();
            }
        }
        return;
    case wpText: {
        if (sub > 1)
            break;
        const QString t = v ? QString::fromUtf16(reinterpret_cast<const char16_t *>(v)) : QString();
        if (sub == 0) {
            if (t != fText) {
                fText = t;
                InvalidateAll();
            }
        } else if (t != fCaption) {
            if (!fCaption.isEmpty() && !t.isEmpty()) {
                Invalidate(fElementPos.CaptionRect);
            } else {
                fLayoutUpdated = false;
                InvalidateAll();
            }
            fCaption = t;
        }
        return;
    }
    case wpAlphaBlendValue: {
        const int a = int(v & 0xFF);
        if (a == fAlphaBlendValue) {
            Msg.Result = 0;
            return;
        }
        fAlphaBlendValue = a;
        if (!fPlain.AlphaShow) {
            if (a == 0)
                fVisible = false;
            else
                ApplyOpacity(a);
        }
        return;
    }
    case wpFont:
        if (sub > 2)
            break;
        if (SetFontInThread(sub, reinterpret_cast<const QFont *>(v))) {
            fLayoutUpdated = false;
            InvalidateAll();
        }
        return;
    case wpCanceled: SetCanceledInThread(v != 0); return;
    default: break;
    }
    Msg.Result = 0;
}

void TThreadWindow::SetIconInThread(intptr_t value)
{
    if (value == -1 || fIconSize == -1) {
        LoadDefaultIcon();
        return;
    }
    const auto *given = reinterpret_cast<const QImage *>(value);
    if (!given || given->isNull()) {
        fIcon = DefaultHourglass(fMetrics.IconSize);
        return;
    }
    // The window keeps a copy of its own, never shared with the caller's image.
    fIcon = given->convertToFormat(QImage::Format_ARGB32_Premultiplied).copy();
}

bool TThreadWindow::SetFontInThread(int kind, const QFont *f)
{
    const QString d = FontDescription(f ? *f : DefaultFont(kFontKinds[kind]));
    {
        std::lock_guard lock(fStateLock);
        if (d == fFontDesc[kind])
            return false;
        fFontDesc[kind] = d;
    }
    QFont &target = kind == 0 ? fFont : kind == 1 ? fCaptionFont : fTimerFont;
    target = FontFromDescription(d);
    return true;
}

void TThreadWindow::SetCanceledInThread(bool c)
{
    if (c == fPlain.Canceled)
        return;
    fPlain.Canceled = c;
    if (c)
        fStateButton |= BST_PUSHED;
    else
        fStateButton &= ~BST_PUSHED;
    Invalidate(fElementPos.ButtonRect);
}

// ---- the callers' side -------------------------------------------------------------------

intptr_t TThreadWindow::SetProp(uint16_t prop, uint16_t sub, intptr_t value)
{
    return Perform(WM_SETWINDOWPROP, MakeWParam(prop, sub), value);
}

bool TThreadWindow::GetProp(uint16_t prop, uint16_t sub, void *out, int size)
{
    TPropBuffer b;
    b.Count = size;
    b.Buffer = out;
    return Perform(WM_GETWINDOWPROP, MakeWParam(prop, sub), intptr_t(&b)) == 1;
}

QString TThreadWindow::GetTextProp(uint16_t sub)
{
    TPropBuffer b;
    if (Perform(WM_GETWINDOWPROP, MakeWParam(wpText, sub), intptr_t(&b)) != 1)
        return {};
    if (b.Count <= 0)
        throw EThreadWindow(BadParamText(QStringLiteral("Size"), QString::number(b.Count)));
    if (!b.Buffer)
        throw EThreadWindow(BadParamText(QStringLiteral("Buffer"), QStringLiteral("nil")));
    qsizetype n = b.Count / qsizetype(sizeof(char16_t));
    const auto *p = static_cast<const char16_t *>(b.Buffer);
    if (n > 0 && p[n - 1] == 0)
        --n;
    QString s(reinterpret_cast<const QChar *>(p), n);
    std::free(b.Buffer);
    return s;
}

bool TThreadWindow::Visible()
{
    uint8_t v = 0;
    GetProp(wpVisible, 0, &v, 1);
    return v != 0;
}

void TThreadWindow::SetVisible(bool v) { SetProp(wpVisible, 0, v ? 1 : 0); }
void TThreadWindow::SetColor(TColor c) { SetProp(wpColor, 0, intptr_t(c)); }
void TThreadWindow::SetCaptionColor(TColor c) { SetProp(wpColor, 1, intptr_t(c)); }
void TThreadWindow::SetFontColor(TColor c) { SetProp(wpFontColor, 0, intptr_t(c)); }
void TThreadWindow::SetCaptionFontColor(TColor c) { SetProp(wpFontColor, 1, intptr_t(c)); }

QImage TThreadWindow::Icon()
{
    const QImage *h = nullptr;
    TPropBuffer b;
    b.Count = int(sizeof h);
    b.Buffer = &h;
    std::shared_ptr<TPropRequest> request;
    if (PerformRequest(WM_GETWINDOWPROP, MakeWParam(wpIcon), intptr_t(&b), request) != 1 || !h)
        return {};
    return request ? request->IconCopy : h->copy();
}

void TThreadWindow::SetIcon(const QImage &icon) { SetProp(wpIcon, 0, icon.isNull() ? 0 : intptr_t(&icon)); }

int TThreadWindow::IconIndex()
{
    int32_t v = 0;
    GetProp(wpIconIndex, 0, &v, 4);
    return v;
}

void TThreadWindow::SetIconIndex(int i) { SetProp(wpIconIndex, 0, i); }

int TThreadWindow::IconSize()
{
    int32_t v = 0;
    GetProp(wpIconSize, 0, &v, 4);
    return v;
}

void TThreadWindow::SetIconSize(int s) { SetProp(wpIconSize, 0, s); }

TRect TThreadWindow::BoundsRect()
{
    TRect r;
    GetProp(wpBoundsRect, 0, &r, int(sizeof r));
    return r;
}

void TThreadWindow::SetBoundsRect(const TRect &r) { SetProp(wpBoundsRect, 0, intptr_t(&r)); }

QString TThreadWindow::Text() { return GetTextProp(0); }

void TThreadWindow::SetText(const QString &t)
{
    const std::u16string s = t.toStdU16String();
    SetProp(wpText, 0, intptr_t(s.c_str()));
}

QString TThreadWindow::Caption() { return GetTextProp(1); }

void TThreadWindow::SetCaption(const QString &t)
{
    const std::u16string s = t.toStdU16String();
    SetProp(wpText, 1, intptr_t(s.c_str()));
}

int TThreadWindow::AlphaBlendValue()
{
    uint8_t v = 0;
    GetProp(wpAlphaBlendValue, 0, &v, 1);
    return v;
}

void TThreadWindow::SetAlphaBlendValue(int a) { SetProp(wpAlphaBlendValue, 0, a & 0xFF); }

void TThreadWindow::SetFont(const QFont *f) { SetProp(wpFont, 0, intptr_t(f)); }
void TThreadWindow::SetCaptionFont(const QFont *f) { SetProp(wpFont, 1, intptr_t(f)); }
void TThreadWindow::SetTimerFont(const QFont *f) { SetProp(wpFont, 2, intptr_t(f)); }
void TThreadWindow::SetCanceled(bool c) { SetProp(wpCanceled, 0, c ? 1 : 0); }

TRect TThreadWindow::DefaultRect()
{
    TRect r;
    GetProp(wpDefaultRect, 0, &r, int(sizeof r));
    return r;
}

QFont TThreadWindow::GetFontIndirect(const QFont *Font, TDefaultFont DefaultFont_)
{
    return FontFromDescription(FontDescription(Font ? *Font : DefaultFont(DefaultFont_)));
}

QString TThreadWindow::FontDescription(const QFont &f) { return f.toString(); }

QFont TThreadWindow::FontFromDescription(const QString &d)
{
    QFont f;
    f.fromString(d);
    return f;
}

QFont TThreadWindow::FontOf(int kind) const
{
    QString d;
    {
        std::lock_guard lock(fStateLock);
        d = fFontDesc[kind];
    }
    return FontFromDescription(d);
}

