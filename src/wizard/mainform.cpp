#include "wizard/mainform.h"

#include "core/dm.h"
#include "core/edition.h"
#include "extras/regabout.h"
#include "ui/glyphbutton.h"
#include "ui/linklabel.h"
#include "ui/msgdlg.h"
#include "ui/pictures.h"
#include "wizard/processview.h"
#include "wizard/page200.h"
#include "wizard/page210.h"
#include "wizard/page230.h"
#include "wizard/stepeditors.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

namespace {

const QColor kPanel(244, 248, 253);
const QSize kWindow(833, 515);
constexpr int kStepCount = 10;

// The editors whose Enter key moves the focus on instead of pressing a button.
const char *const kEnterMovesOn[] = {
    "Step200edRegType", "Step200edBirthDay", "Step200edDocType", "Step200edPhones",
    "Step200edRegion", "Step200edBullLang", "Step210edOtherNum", "Step210edOtherDate",
    "Step210edPostIndex", "Step210edStreetType", "Step210edStreetName", "Step210edHouseNum",
    "Step210edFlatNum"};

const char *const kStepPictures[] = {"step_start", "step_greeting", "step_documents", "step_person",
                                     "step_address", "step_subjects", "step_print", "step_set",
                                     "step_finish", "step_warning"};

QString stepPictureName(int imageIdx)
{
    if (imageIdx < 0 || imageIdx >= int(std::size(kStepPictures)))
        return {};
    return QString::fromLatin1(kStepPictures[imageIdx]);
}

QString processText(const QString &field)
{
    return DM->mdProcess->currentRow() < 0 ? QString() : DM->mdProcess->text(field);
}

void setTag(QObject *o, int tag) { o->setProperty("Tag", tag); }

}  // namespace

TfrmMain::Hooks &TfrmMain::hooks()
{
    static Hooks h = [] {
        Hooks d;
        d.about = [] { TfrmAbout::Appear(); };
        return d;
    }();
    return h;
}

int TfrmMain::tagOf(const QObject *o) { return o ? o->property("Tag").toInt() : 0; }

TfrmMain::TfrmMain(QWidget *parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("ТЕРСА 2012 - Реєстрація"));
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSize(8);
    setFont(f);
    setFixedSize(kWindow);
    if (const QScreen *s = QGuiApplication::primaryScreen())
        move(s->geometry().center() - QPoint(width() / 2, height() / 2));

    buildFrame();
    FormCreate();
}

TfrmMain::~TfrmMain() = default;

// ---------------------------------------------------------------------------------------------
// Building the window

void TfrmMain::buildFrame()
{
    const QString panelStyle = QStringLiteral(
        "QGroupBox#%1 { background: rgb(244, 248, 253); border: 1px solid rgb(160, 180, 205);"
        " border-radius: 3px; margin: 0px; padding: 0px; }");
    auto group = [&](const char *name, const QRect &place) {
        auto *g = new QGroupBox(this);
        g->setObjectName(QString::fromLatin1(name));
        g->setStyleSheet(panelStyle.arg(g->objectName()));
        g->setGeometry(place);
        return g;
    };
    gbxButtons = group("gbxButtons", QRect(0, kWindow.height() - 67, kWindow.width(), 67));
    gbxVisio = group("gbxVisio", QRect(0, 0, 225, kWindow.height() - 67));
    gbxData = group("gbxData", QRect(225, 0, kWindow.width() - 225, kWindow.height() - 67));
    buildVisio();
    buildPages();
    buildButtons();
    tsStep200->setForwardButton(btnForward);
    tsStep210->setForwardButton(btnForward);
    tsStep230->setForwardButton(btnForward);
}

void TfrmMain::buildVisio()
{
    const QString tabsStyle = QStringLiteral(
        "QTabWidget::pane { border: 1px solid rgb(160, 180, 205); background: rgb(244, 248, 253); }"
        "QTabBar::tab { background: rgb(214, 228, 244); color: rgb(0, 0, 113);"
        " border: 1px solid rgb(160, 180, 205); padding: 1px; }");
    const int visioH = gbxVisio->height();

    cxPageControl2 = new QTabWidget(gbxVisio);
    cxPageControl2->setObjectName(QStringLiteral("cxPageControl2"));
    cxPageControl2->setTabPosition(QTabWidget::West);
    cxPageControl2->setStyleSheet(tabsStyle);
    cxPageControl2->setUsesScrollButtons(false);
    cxPageControl2->setGeometry(2, 2, 221, visioH - 142 - 2);
    auto *stepsTab = new QWidget;
    stepsTab->setObjectName(QStringLiteral("cxTabSheet2"));
    cxPageControl2->addTab(stepsTab, QStringLiteral("     Етапи створення зави-реєстраційної картки       "));

    grdProcess = new QTableView(stepsTab);
    grdProcess->setObjectName(QStringLiteral("grdProcess"));
    m_processModel = new TProcessModel(DM->mdProcess, this, grdProcess);
    grdProcess->setModel(m_processModel);
    grdProcess->setItemDelegateForColumn(0, new TProcessPictureDelegate(grdProcess));
    grdProcess->horizontalHeader()->hide();
    grdProcess->verticalHeader()->hide();
    grdProcess->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grdProcess->verticalHeader()->setDefaultSectionSize(30);
    grdProcess->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grdProcess->setColumnWidth(0, 37);
    grdProcess->setColumnWidth(1, 167);
    grdProcess->setShowGrid(false);
    grdProcess->setWordWrap(true);
    grdProcess->setSelectionMode(QAbstractItemView::NoSelection);
    grdProcess->setFocusPolicy(Qt::NoFocus);
    grdProcess->setFrameShape(QFrame::NoFrame);
    grdProcess->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grdProcess->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette pal = grdProcess->palette();
    const QColor face = pal.color(QPalette::Button);
    pal.setColor(QPalette::Base, face);
    pal.setColor(QPalette::Window, face);
    pal.setColor(QPalette::Text, QColor(128, 128, 128));
    grdProcess->setPalette(pal);
    grdProcess->setEnabled(false);
    grdProcess->setCursor(Qt::ForbiddenCursor);
    // Qt shows no pointer of a disabled widget's own, but that of its nearest enabled parent:
    // the tab page the list fills.
    stepsTab->setCursor(Qt::ForbiddenCursor);
    auto *stepsLayout = new QVBoxLayout(stepsTab);
    stepsLayout->setContentsMargins(0, 0, 0, 0);
    stepsLayout->addWidget(grdProcess);

    cxPageControl1 = new QTabWidget(gbxVisio);
    cxPageControl1->setObjectName(QStringLiteral("cxPageControl1"));
    cxPageControl1->setTabPosition(QTabWidget::West);
    cxPageControl1->setStyleSheet(tabsStyle);
    cxPageControl1->setUsesScrollButtons(false);
    cxPageControl1->setGeometry(2, visioH - 142, 221, 140);
    auto *moreTab = new QWidget;
    moreTab->setObjectName(QStringLiteral("cxTabSheet1"));
    cxPageControl1->addTab(moreTab, QStringLiteral("       Додатково       "));

    auto link = [&](const char *name, const QString &text, int top, bool bold, bool ruled) {
        auto *l = new TLinkLabel(text, moreTab);
        l->setObjectName(QString::fromLatin1(name));
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        l->setGeometry(0, top, 199, 50);
        l->setStyleSheet(QStringLiteral("QLabel { color: rgb(0, 0, 255); padding: 4px 3px; %1 }")
                             .arg(bold ? QStringLiteral("font-weight: bold;") : QString()));
        if (ruled)
            l->setRule(QColor(160, 180, 205));
        return l;
    };
    lbTERSAState = link("lbTERSAState", QStringLiteral("Порядок проведення ТЕРСА  в 2013р."), 0, true, true);
    lbDoc2 = link("lbDoc2",
                  QStringLiteral("Перелік захворювань, що можуть бути перешкодою для проходження громадянами ТЕРСА"),
                  42, false, true);
    lbDoc3 = link("lbDoc3", QStringLiteral("Бланк довідки з навчального закладу системи загальної середньої освіти"),
                  92, false, false);
    lbTERSAState->setFixedHeight(42);
    connect(lbTERSAState, &TLinkLabel::clicked, this, &TfrmMain::lbTERSAStateClick);
    connect(lbDoc2, &TLinkLabel::clicked, this, &TfrmMain::lbDoc2Click);
    connect(lbDoc3, &TLinkLabel::clicked, this, &TfrmMain::lbDoc3Click);
}

QWidget *TfrmMain::makeViewerPage(int tag, const char *pageName, const char *viewerName, QTextBrowser **viewer)
{
    auto *page = new QWidget;
    page->setObjectName(QString::fromLatin1(pageName));
    setTag(page, tag);
    auto *re = new QTextBrowser(page);
    re->setObjectName(QString::fromLatin1(viewerName));
    re->setReadOnly(true);
    re->setOpenLinks(false);
    // A page text has no links to visit: Tab leads on to the buttons instead of staying in it.
    re->setTabChangesFocus(true);
    re->setFrameShape(QFrame::NoFrame);
    re->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    re->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette pal = re->palette();
    pal.setColor(QPalette::Base, kPanel);
    // A disabled viewer keeps the colours of its text.
    pal.setColor(QPalette::Disabled, QPalette::Text, pal.color(QPalette::Active, QPalette::Text));
    re->setPalette(pal);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(re);
    *viewer = re;
    return page;
}

void TfrmMain::buildPages()
{
    pcSteps = new QStackedWidget(gbxData);
    pcSteps->setObjectName(QStringLiteral("pcSteps"));
    pcSteps->setGeometry(gbxData->rect().adjusted(2, 2, -2, -2));

    tsStep100 = makeViewerPage(100, "tsStep100", "Step100reInfo", &Step100reInfo);
    tsStep110 = makeViewerPage(110, "tsStep110", "Step110reInfo", &Step110reInfo);
    tsStep120 = makeViewerPage(120, "tsStep120", "Step120reInfo", &Step120reInfo);
    tsStep200 = new Step200Page(this);
    tsStep200->setObjectName(QStringLiteral("tsStep200"));
    setTag(tsStep200, 200);
    tsStep210 = new Step210Page(this);
    tsStep210->setObjectName(QStringLiteral("tsStep210"));
    setTag(tsStep210, 210);
    tsStep220 = makeViewerPage(220, "tsStep220", "Step220reInfo", &Step220reInfo);
    tsStep230 = new Step230Page(this);
    tsStep230->setObjectName(QStringLiteral("tsStep230"));
    setTag(tsStep230, 230);
    tsStep300 = makeViewerPage(300, "tsStep300", "Step300reInfo", &Step300reInfo);
    Step300reInfo->setEnabled(false);
    tsStep310 = makeViewerPage(310, "tsStep310", "Step310reSheet", &Step310reSheet);
    tsStep900 = makeViewerPage(900, "tsStep900", "Step900reInfo", &Step900reInfo);
    for (QWidget *page : {tsStep100, tsStep110, tsStep120, static_cast<QWidget *>(tsStep200),
                          static_cast<QWidget *>(tsStep210), tsStep220, static_cast<QWidget *>(tsStep230),
                          tsStep300, tsStep310, tsStep900}) {
        page->setAutoFillBackground(true);
        QPalette pal = page->palette();
        pal.setColor(QPalette::Window, kPanel);
        page->setPalette(pal);
        pcSteps->addWidget(page);
    }

    Step300btnPrintCard = new TGlyphButton(QStringLiteral("Друк документів"),
                                           PictureIcon(QStringLiteral("print_card"), QSize(96, 96)),
                                           TGlyphButton::Layout::GlyphTop, tsStep300);
    Step300btnPrintCard->setObjectName(QStringLiteral("Step300btnPrintCard"));
    Step300btnPrintCard->setIconSize(QSize(96, 96));
    Step300btnPrintCard->setGeometry(216, 218, 153, 153);
    connect(Step300btnPrintCard, &QPushButton::clicked, this, &TfrmMain::Step300btnPrintCardClick);

    Step900imFlag = new QLabel(tsStep900);
    Step900imFlag->setObjectName(QStringLiteral("Step900imFlag"));
    Step900imFlag->setGeometry(174, 42, 256, 256);
    Step900imFlag->setPixmap(Picture(QStringLiteral("finish_flag"), QSize(256, 256)));
    Step900imFlag->setAttribute(Qt::WA_TransparentForMouseEvents);
    Step900imFlag->raise();
}

void TfrmMain::buildButtons()
{
    using L = TGlyphButton::Layout;
    auto button = [&](const char *name, const QString &caption, const QString &hint, const char *glyph,
                      L layout, const QRect &place, int tag) {
        // A picture alone is drawn larger than one beside a caption.
        const QSize glyphSize = layout == L::GlyphOnly ? QSize(32, 32) : QSize(24, 24);
        auto *b = new TGlyphButton(caption, PictureIcon(QString::fromLatin1(glyph), glyphSize), layout,
                                   gbxButtons);
        b->setObjectName(QString::fromLatin1(name));
        b->setIconSize(glyphSize);
        b->setToolTip(hint);
        b->setGeometry(place);
        b->setAutoDefault(false);
        setTag(b, tag);
        return b;
    };
    btnExit = button("btnExit", QStringLiteral("  Вихід "), QStringLiteral("Перервати процес та закрити програму"),
                     "btn_exit", L::GlyphOnly, QRect(23, 10, 82, 44), -1);
    btnAbout = button("btnAbout", QStringLiteral("Про програму"), QStringLiteral("Інформація про програму"),
                      "btn_about", L::GlyphOnly, QRect(127, 10, 82, 44), -1);
    btnRewind = button("btnRewind", QStringLiteral("Повернутись"), QString(), "btn_rewind", L::GlyphLeft,
                       QRect(556, 10, 110, 44), -1);
    btnStart = button("btnStart", QStringLiteral("СТАРТ"), QStringLiteral("Почати роботу з програмою"),
                      "btn_forward", L::GlyphRight, QRect(700, 10, 110, 44), 1);
    btnForward = button("btnForward", QStringLiteral("Далі       "), QString(), "btn_forward", L::GlyphRight,
                        QRect(700, 10, 110, 44), 1);
    btnFinish = button("btnFinish", QStringLiteral("ФІНІШ"), QStringLiteral("Закрити програму"), "btn_finish",
                       L::GlyphRight, QRect(700, 10, 110, 44), 1);
    setTabOrder(btnStart, btnForward);
    setTabOrder(btnForward, btnRewind);
    setTabOrder(btnRewind, btnFinish);
    setTabOrder(btnFinish, btnExit);
    setTabOrder(btnExit, btnAbout);

    connect(btnExit, &QPushButton::clicked, this, &TfrmMain::btnExitClick);
    connect(btnAbout, &QPushButton::clicked, this, &TfrmMain::btnAboutClick);
    connect(btnFinish, &QPushButton::clicked, this, &TfrmMain::btnFinishClick);
    for (QPushButton *b : {static_cast<QPushButton *>(btnRewind), static_cast<QPushButton *>(btnStart),
                           static_cast<QPushButton *>(btnForward)})
        connect(b, &QPushButton::clicked, this, [this, b] { NavigateButtonClick(b); });
}

QList<QWidget *> TfrmMain::stepPages() const
{
    QList<QWidget *> pages;
    for (int i = 0; i < pcSteps->count(); ++i)
        pages << pcSteps->widget(i);
    return pages;
}

// ---------------------------------------------------------------------------------------------
// Creation and showing

void TfrmMain::FormCreate()
{
    // 1. The first page, with the buttons of the first step.
    pcStepsPageChanging(0);
    pcSteps->setCurrentIndex(0);

    // 2. Group boxes drag the window; dates are typed, never picked.
    for (QGroupBox *g : findChildren<QGroupBox *>()) {
        g->installEventFilter(this);
        m_dragSources.insert(g);
    }
    for (QDateTimeEdit *d : findChildren<QDateTimeEdit *>()) {
        d->setCalendarPopup(false);
        d->setButtonSymbols(QAbstractSpinBox::NoButtons);
    }
    // Enter in the data editors moves on.
    for (const char *name : kEnterMovesOn)
        if (QWidget *w = findChild<QWidget *>(QString::fromLatin1(name))) {
            m_keyEditors.insert(w);
            w->installEventFilter(this);
            for (QWidget *inner : w->findChildren<QWidget *>()) {
                m_keyEditors.insert(inner);
                inner->installEventFilter(this);
            }
        }

    // 3. Pages drag the window and run the step's entry actions when shown.
    for (QWidget *page : stepPages()) {
        page->installEventFilter(this);
        m_dragSources.insert(page);
    }

    // 4. Pictures of the step list.
    buildPictureSets();

    // 5. The region question, by edition.
    tsStep200->Step200lbRegName->setText(
        PrisonEdition == 0 ? QStringLiteral("Укажіть назву регіону, у якому Ви проживаєте:")
                           : QStringLiteral("Укажіть назву регіону, у якому розташована установа виконання покарань:"));

    // 6. The address of step 210 is typed only in the ordinary edition.
    const bool ordinary = PrisonEdition == 0;
    Step210Page *p = tsStep210;
    for (QWidget *w : std::initializer_list<QWidget *>{
             p->Step210lbTerAddress, p->Step210lbPostIndex, p->Step210lbStreetType, p->Step210lbStreetName,
             p->Step210lbHouseNum, p->Step210lbFlatNum, p->Step210lbAddressInfo, p->Step210btnGetAddress,
             p->Step210edPostIndex, p->Step210edStreetType, p->Step210edStreetName, p->Step210edHouseNum,
             p->Step210edFlatNum, p->Step210gbxAddress})
        w->setEnabled(ordinary);

    // 7. Filters and the default test language.
    DM->mdRegTypes->refilter();
    tsStep230->SetDefaultTestLanguage(TDM::DefLangID);
    DM->mdSchools->refilter();

    // 8. The category: chosen by the applicant, or fixed by the edition.
    tsStep200->Step200edRegType->setEnabled(ordinary);
    if (!ordinary && DM->mdRegTypes->first())
        tsStep200->SetRegType(DM->mdRegTypes->value(QStringLiteral("RegTypeID")));
}

void TfrmMain::buildPictureSets()
{
    ilNormal.clear();
    ilBig.clear();
    ilDisabled.clear();
    Table *t = DM->mdProcess;
    if (!t->isActive())
        return;
    t->disableControls();
    for (bool ok = t->first(); ok; ok = t->next()) {
        const int idx = t->value(QStringLiteral("ImageIdx")).toInt();
        const QString name = stepPictureName(idx);
        ilNormal.insert(idx, Picture(name, QSize(16, 16)));
        ilBig.insert(idx, Picture(name, QSize(24, 24)));
        ilDisabled.insert(idx, GreyPicture(name, QSize(16, 16)));
    }
    t->first();
    t->enableControls();
}

void TfrmMain::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    if (!e->spontaneous())
        FormShow();
}

void TfrmMain::FormShow()
{
    // The start button stands where "Далі" stands: the pointer rests on "СТАРТ".
    MoveCursorToButton(btnForward);
}

// ---------------------------------------------------------------------------------------------
// Navigation

void TfrmMain::NavigateButtonClick(QObject *Sender)
{
    const bool forward = tagOf(Sender) > 0;
    const int next = pcSteps->currentIndex() + (forward ? 1 : -1);
    if (next < 0 || next >= pcSteps->count())
        return;
    if (forward)
        DM->mdProcess->next();
    else
        DM->mdProcess->prior();
    // The page stack would hand a focus it takes from the old page to the new page's first
    // control, after the step's entry actions have placed it; park it on the window instead.
    if (QWidget *fw = focusWidget(); fw && pcSteps->currentWidget()->isAncestorOf(fw))
        setFocus(Qt::OtherFocusReason);
    pcStepsPageChanging(next);
    pcSteps->setCurrentIndex(next);
}

void TfrmMain::pcStepsPageChanging(int newIndex)
{
    const int last = kStepCount - 1;
    btnStart->setVisible(newIndex == 0);
    btnRewind->setVisible(newIndex > 0 && newIndex < last);
    btnForward->setVisible(newIndex > 0 && newIndex < last);
    btnFinish->setVisible(newIndex == last);
}

bool TfrmMain::focusIfCan(QWidget *w)
{
    if (!w || !w->isVisibleTo(this) || !w->isEnabled())
        return false;
    w->setFocus(Qt::OtherFocusReason);
    return true;
}

QTextBrowser *TfrmMain::viewerOf(QWidget *page) const
{
    for (QTextBrowser *re : {Step100reInfo, Step110reInfo, Step120reInfo, Step220reInfo, Step300reInfo,
                             Step310reSheet, Step900reInfo})
        if (re->parentWidget() == page)
            return re;
    return nullptr;
}

void TfrmMain::CurrStepShow(QWidget *Sender)
{
    // A viewer shows the page text of the current step, as stored.
    if (QTextBrowser *re = viewerOf(Sender))
        re->setHtml(processText(QStringLiteral("RTF")));

    switch (tagOf(Sender)) {
    case 100:
        DM->RegInProgress = false;
        focusIfCan(btnStart);
        break;
    case 110:
    case 120:
    case 220:
        btnForward->setEnabled(true);
        focusIfCan(btnForward);
        break;
    case 200:
        tsStep200->enterStep();
        break;
    case 210:
        tsStep210->enterStep();
        break;
    case 230:
        tsStep230->enterStep();
        break;
    case 300:
        btnForward->setEnabled(false);
        focusIfCan(Step300btnPrintCard);
        break;
    case 310:
        Step310FillSheet();
        // The print sequence leaves the focus nowhere: without this, neither Space nor Enter
        // would lead on from the document-set page.
        btnForward->setEnabled(true);
        focusIfCan(btnForward);
        break;
    case 900:
        focusIfCan(btnFinish);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// Step list

TfrmMain::PictureSet TfrmMain::viewProcessImageIdxGetProperties(int row) const
{
    Table *t = DM->mdProcess;
    if (row < 0 || row >= t->rowCount() || t->currentRow() < 0)
        return PictureSet::Disabled;
    const int r = t->valueAt(row, QStringLiteral("PageTag")).toInt();
    const int c = t->value(QStringLiteral("PageTag")).toInt();
    if (r == c)
        return PictureSet::Big;
    return r < c ? PictureSet::Normal : PictureSet::Disabled;
}

QPixmap TfrmMain::stepPicture(int row) const
{
    Table *t = DM->mdProcess;
    if (row < 0 || row >= t->rowCount())
        return {};
    const int idx = t->valueAt(row, QStringLiteral("ImageIdx")).toInt();
    switch (viewProcessImageIdxGetProperties(row)) {
    case PictureSet::Normal: return ilNormal.value(idx);
    case PictureSet::Big: return ilBig.value(idx);
    case PictureSet::Disabled: break;
    }
    return ilDisabled.value(idx);
}

// ---------------------------------------------------------------------------------------------
// Buttons and links

void TfrmMain::btnExitClick() { close(); }

void TfrmMain::btnFinishClick()
{
    DM->RegInProgress = false;
    close();
}

void TfrmMain::btnAboutClick()
{
    if (hooks().about)
        hooks().about();
}

void TfrmMain::btnDoc1Click()
{
    if (hooks().btnDoc1)
        hooks().btnDoc1();
}

void TfrmMain::btnDoc2Click()
{
    if (hooks().btnDoc2)
        hooks().btnDoc2();
}

void TfrmMain::btnDoc3Click()
{
    if (hooks().btnDoc3)
        hooks().btnDoc3();
}

void TfrmMain::Step300btnPrintCardClick()
{
    if (hooks().printCard)
        hooks().printCard(*this);
}

void TfrmMain::Step310FillSheet()
{
    if (hooks().fillStep310Sheet)
        hooks().fillStep310Sheet(*this);
}

// ---------------------------------------------------------------------------------------------
// Closing

void TfrmMain::closeEvent(QCloseEvent *e)
{
    if (FormCloseQuery())
        e->accept();
    else
        e->ignore();
}

bool TfrmMain::FormCloseQuery()
{
    if (!DM->RegInProgress)
        return true;
    return ConfirmDlg(QStringLiteral("Процес створення заяви-реєстраційної картки не завершено!\rЗавершити роботу?"));
}

// ---------------------------------------------------------------------------------------------
// Events shared by many controls

bool TfrmMain::eventFilter(QObject *o, QEvent *e)
{
    switch (e->type()) {
    case QEvent::Show:
        if (!e->spontaneous() && o->parent() == pcSteps)
            CurrStepShow(static_cast<QWidget *>(o));
        break;
    case QEvent::KeyPress:
        if (m_keyEditors.contains(o) && ControlKeyPress(static_cast<QWidget *>(o), static_cast<QKeyEvent *>(e)))
            return true;
        break;
    case QEvent::MouseButtonPress:
        if (m_dragSources.contains(o)) {
            FormDragMouseDown(static_cast<QWidget *>(o), static_cast<QMouseEvent *>(e));
            return true;
        }
        break;
    case QEvent::MouseMove:
        if (m_dragging == o) {
            move(static_cast<QMouseEvent *>(e)->globalPosition().toPoint() - m_dragOffset);
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (m_dragging == o) {
            m_dragging = nullptr;
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(o, e);
}

bool TfrmMain::ControlKeyPress(QWidget *editor, QKeyEvent *e)
{
    if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter)
        return false;
    // A list's drop-down is a window of its own: there Enter chooses the row and closes it.
    if (editor->window() != this)
        return false;
    // The editor that owns the focused part (a combo's or a date editor's inner line).
    QWidget *top = editor;
    while (top->parentWidget() && m_keyEditors.contains(top->parentWidget()))
        top = top->parentWidget();
    // The next control in tab order that can take the focus, skipping the editor's own parts.
    QWidget *page = pcSteps->currentWidget();
    for (QWidget *w = top->nextInFocusChain(); w && w != top; w = w->nextInFocusChain()) {
        if (top->isAncestorOf(w) || !(w->focusPolicy() & Qt::TabFocus) || w->focusProxy())
            continue;
        if (!w->isVisibleTo(this) || !w->isEnabled())
            continue;
        // Past the step's last control only "Далі" leads on: with the step incomplete the next
        // Enter would land on "Повернутись" and go back a step. The focus goes to what the step
        // still lacks instead, or stays.
        if (!page->isAncestorOf(w) && w != btnForward) {
            if (auto *step = qobject_cast<DataStepPage *>(page))
                step->focusFirstMissing();
            break;
        }
        focusIfCan(w);
        break;
    }
    return true;
}

void TfrmMain::FormDragMouseDown(QWidget *w, QMouseEvent *e)
{
    // Where the window system moves windows itself, hand the move to it; otherwise follow
    // the pointer until the button is released.
    if (windowHandle() && windowHandle()->startSystemMove())
        return;
    m_dragging = w;
    m_dragOffset = e->globalPosition().toPoint() - pos();
}
