#pragma once

#include "ui/glyphbutton.h"

#include <QHash>
#include <QPixmap>
#include <QPoint>
#include <QWidget>

#include <functional>

class QGroupBox;
class QLabel;
class QStackedWidget;
class QTabWidget;
class QTableView;
class QTextBrowser;

class TLinkLabel;
class TProcessModel;
class Step200Page;
class Step210Page;
class Step230Page;

// The wizard's main window: the step list on the left, one page per step on the right, the
// navigation buttons along the bottom. It owns the pages and the navigation; each data step's
// logic lives in its page class (Step200Page, Step210Page, Step230Page), and the documents,
// the About box and the print sequence are reached through Hooks.
class TfrmMain : public QWidget {
    Q_OBJECT
public:
    explicit TfrmMain(QWidget *parent = nullptr);
    ~TfrmMain() override;

    // What later parts of the program plug in; an empty hook does nothing.
    struct Hooks {
        std::function<void()> btnDoc1;  // rules of the programme, "Положення про ТЕРСА 2013"
        std::function<void()> btnDoc2;  // list of illnesses, "Перелік захворювань"
        std::function<void()> btnDoc3;  // school certificate blank, "Довідка"
        std::function<void()> about;    // the About box
        std::function<void(TfrmMain &)> printCard;         // the print sequence of step 300
        std::function<void(TfrmMain &)> fillStep310Sheet;  // fills the document-set page
    };
    static Hooks &hooks();

    // Picture sets of the step list.
    enum class PictureSet { Normal, Big, Disabled };

    // Frame.
    QGroupBox *gbxButtons;
    QGroupBox *gbxVisio;
    QGroupBox *gbxData;
    QTabWidget *cxPageControl2;
    QTabWidget *cxPageControl1;
    QTableView *grdProcess;
    TLinkLabel *lbTERSAState;
    TLinkLabel *lbDoc2;
    TLinkLabel *lbDoc3;

    // Pages, in the order of the steps.
    QStackedWidget *pcSteps;
    QWidget *tsStep100;
    QWidget *tsStep110;
    QWidget *tsStep120;
    Step200Page *tsStep200;
    Step210Page *tsStep210;
    QWidget *tsStep220;
    Step230Page *tsStep230;
    QWidget *tsStep300;
    QWidget *tsStep310;
    QWidget *tsStep900;
    QTextBrowser *Step100reInfo;
    QTextBrowser *Step110reInfo;
    QTextBrowser *Step120reInfo;
    QTextBrowser *Step220reInfo;
    QTextBrowser *Step300reInfo;
    QTextBrowser *Step310reSheet;
    QTextBrowser *Step900reInfo;
    TGlyphButton *Step300btnPrintCard;
    QLabel *Step900imFlag;

    // Navigation buttons.
    TGlyphButton *btnExit;
    TGlyphButton *btnAbout;
    TGlyphButton *btnRewind;
    TGlyphButton *btnStart;
    TGlyphButton *btnForward;
    TGlyphButton *btnFinish;

    QList<QWidget *> stepPages() const;
    static int tagOf(const QObject *o);

    // Handlers.
    void NavigateButtonClick(QObject *Sender);
    void pcStepsPageChanging(int newIndex);
    void CurrStepShow(QWidget *Sender);
    PictureSet viewProcessImageIdxGetProperties(int row) const;  // row of mdProcess, -1 for none
    QPixmap stepPicture(int row) const;
    void btnExitClick();
    void btnFinishClick();
    void btnAboutClick();
    void btnDoc1Click();
    void btnDoc2Click();
    void btnDoc3Click();
    void lbTERSAStateClick() { btnDoc1Click(); }
    void lbDoc2Click() { btnDoc2Click(); }
    void lbDoc3Click() { btnDoc3Click(); }
    void Step300btnPrintCardClick();
    void Step310FillSheet();

    // Gives the focus to a control that can take it (visible and enabled); false otherwise.
    bool focusIfCan(QWidget *w);

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void buildFrame();
    void buildVisio();
    void buildButtons();
    void buildPages();
    QWidget *makeViewerPage(int tag, const char *pageName, const char *viewerName, QTextBrowser **viewer);
    void FormCreate();
    void FormShow();
    bool FormCloseQuery();
    void buildPictureSets();
    bool ControlKeyPress(QWidget *editor, QKeyEvent *e);
    void FormDragMouseDown(QWidget *w, QMouseEvent *e);
    QTextBrowser *viewerOf(QWidget *page) const;

    TProcessModel *m_processModel = nullptr;
    QHash<int, QPixmap> ilNormal;
    QHash<int, QPixmap> ilBig;
    QHash<int, QPixmap> ilDisabled;
    QSet<QObject *> m_dragSources;
    QSet<QObject *> m_keyEditors;
    QWidget *m_dragging = nullptr;  // manual move when the window system offers none
    QPoint m_dragOffset;
};
