#include "wizard/page200.h"

#include <QTimer>

#include "core/dm.h"
#include "core/edition.h"
#include "core/steprules.h"
#include "data/frmschool.h"
#include "ui/msgdlg.h"
#include "wizard/regtypecombo.h"
#include "wizard/stepeditors.h"

#include <QAbstractButton>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

using namespace StepPage;

namespace {

const QString kNoSchool = QStringLiteral("<Не визначено>");
const QString kBulletinHint = QStringLiteral("Виберіть із списку тип реєстраційного документа");

// FullInfo separates its lines with a bare carriage return; a label breaks on line feeds.
QString labelText(QString s)
{
    return s.replace(QChar(13), QChar(10));
}

} // namespace

Step200Page::Step200Page(QWidget *parent) : DataStepPage(parent), m_getSchool(&TfrmSchool::GetSchool)
{
    setObjectName(QStringLiteral("Step200Page"));
    setFixedSize(Width, Height);
    setFont(tahoma(8));
    buildControls();
    setTabOrder();

    connect(Step200edRegion, &LookupCombo::editValueChanged, this,
            &Step200Page::Step200RegionPropertiesEditValueChanged);
    for (auto *e : {Step200edDocType, Step200edBullLang})
        connect(e, &LookupCombo::editValueChanged, this, &Step200Page::Step200CheckEditorsState);
    connect(Step200edBirthDay, &FieldLineEdit::editValueChanged, this,
            &Step200Page::Step200CheckEditorsState);
    connect(Step200edRegType, &LookupCombo::editValueChanged, this,
            &Step200Page::Step200lcbRegTypePropertiesEditValueChanged);
    connect(Step200edSCID, &FieldLineEdit::editValueChanged, this,
            &Step200Page::Step200edSCIDPropertiesEditValueChanged);
    connect(Step200btnGetSchool, &QToolButton::clicked, this, &Step200Page::Step200btnGetSchoolClick);
    Step200edRegType->onInitPopup = [this] { Step200lcbRegTypePropertiesInitPopup(); };
    Step200edRegType->onCloseUp = [this] { Step200edRegTypePropertiesCloseUp(); };
    Step200edRegType->installEventFilter(this);
    // Arrows and typed letters move through the region list one region at a time: what the
    // region a person is passing through would drop is dropped only once they leave the list
    // or choose from it opened, never at each step on the way.
    Step200edRegion->onCloseUp = [this] { settleRegion(); };
    Step200edRegion->installEventFilter(this);
    // The school may also be emptied by the record's rules (a region it does not lie in).
    connect(DM->mdStudent, &Table::valueChanged, this, [this](int, int field) {
        if (field == DM->mdStudent->fieldIndex("SCID"))
            showSchoolText();
    });
    // The edition's category goes in once its handlers are connected.
    applyEdition();
}

void Step200Page::buildControls()
{
    TDM &dm = *DM;
    cxLabel7 = addLabel(this, "cxLabel7",
                        QStringLiteral("Уведіть дані, які будуть використовуватися для створення "
                                       "заяви-реєстраційної картки та під час проведення ТЕРСА"),
                        QRect(0, 0, Width, 43), true);
    cxLabel7->setAlignment(Qt::AlignCenter);
    cxLabel7->setFrameShape(QFrame::NoFrame);
    cxLabel7->setStyleSheet(QStringLiteral("QLabel { border-bottom: 1px solid #7F9DB9; }"));
    cxLabel7->setFont(tahoma(8, true));

    Step200lbRegName = addLabel(this, "Step200lbRegName", QString(), QRect(5, 43, 275, 33), true);
    Step200edRegion = placed(new LookupCombo(dm.mdRegions, "RegID", "RegName", this), "Step200edRegion",
                             QRect(327, 49, 256, 21));
    Step200edRegion->setMaxVisibleItems(27);

    Step200lbBirthDay = addLabel(this, "Step200lbBirthDay",
                                 QStringLiteral("Зазначте дату Вашого народження (у форматі дд.мм.рррр):"),
                                 QRect(5, 81, 0, 0));
    Step200edBirthDay = placed(
        new FieldLineEdit(FieldLineEdit::Kind::Date, this), "Step200edBirthDay", QRect(327, 80, 169, 21),
        QStringLiteral(
            "Уведіть дату народження у форматі дд.мм.рррр, \r\nтобто запишіть її лише за допомогою цифр, "
            "наприклад:  17.04.1980"));
    Step200edBirthDay->bindTo(dm.mdStudent, "BirthDay");
    Step200edBirthDay->setCheck([this](const QString &t) { return BirthDateRefusal(t, now()); });

    Step200lbDocType = addLabel(this, "Step200lbDocType",
                                QStringLiteral("Укажіть тип документа, що засвідчує особу, на підставі "
                                               "якого будете реєструватися:"),
                                QRect(4, 104, 252, 33), true);
    Step200edDocType = placed(new LookupCombo(dm.mdDocTypes, "DocTypeID", "DocTypeName", this),
                              "Step200edDocType", QRect(327, 108, 256, 21), kBulletinHint);
    Step200edDocType->bindTo(dm.mdStudent, "DocType");

    Step200lbPhones = addLabel(this, "Step200lbPhones", QStringLiteral("Уведіть номер контактного телефону:"),
                               QRect(5, 140, 209, 17));
    Step200edPhones = placed(new FieldLineEdit(FieldLineEdit::Kind::Text, this), "Step200edPhones",
                             QRect(216, 139, 367, 21));
    Step200edPhones->setTypingShaper(ShaperKeepingTheEnd(&ShapeTypedPhones));
    Step200edPhones->bindTo(dm.mdStudent, "Phones");
    Step200edPhones->setCheck(
        [](const QString &t) { return PhoneTextAllowed(t) ? QString() : StepMsg::BadPhone; });

    cxLabel1 = addLabel(this, "cxLabel1",
                        QStringLiteral("Номер слід уводити з кодом оператора/кодом території. Якщо "
                                       "введено кілька номерів, то ставте між ними крапку з комою «;».  "
                                       "Пам’ятайте! У разі ненадання номера контактного телефону ми не "
                                       "зможемо оперативно зв’язатися з Вами!"),
                        QRect(5, 161, 588, 44), true);
    cxLabel1->setStyleSheet(QStringLiteral("QLabel { color: grey; }"));

    Step200lbStudyLang = addLabel(this, "Step200lbStudyLang",
                                  QStringLiteral("Виберіть мову, якою необхідно перекласти "
                                                 "інформаційний бюлетень:"),
                                  QRect(4, 211, 0, 0));
    Step200edBullLang = placed(new LookupCombo(dm.mdStudyLangs, "LangID", "LangName", this),
                               "Step200edBullLang", QRect(369, 209, 214, 21), kBulletinHint);
    Step200edBullLang->bindTo(dm.mdStudent, "BullLang");

    cxLabel2 = addLabel(this, "cxLabel2",
                        QStringLiteral("Пам’ятайте, що інформаційний бюлетень «ТЕРСА. 2013 рік» Ви "
                                       "отримаєте українською мовою, а його переклад буде розміщений на "
                                       "Вашій інформаційній сторінці, створеній після реєстрації для "
                                       "проходження ТЕРСА."),
                        QRect(4, 230, 595, 44), true);
    cxLabel2->setStyleSheet(QStringLiteral("QLabel { color: grey; }"));

    cxLabel3 = addLabel(this, "cxLabel3", QStringLiteral("Укажіть категорію, до якої Ви належите:"),
                        QRect(4, 284, 219, 17));
    Step200edRegType =
        placed(new RegTypeCombo(dm.mdRegTypes, this), "Step200edRegType", QRect(224, 282, 359, 21));
    Step200edRegType->bindTo(dm.mdStudent, "RegType");

    gbxEOInfo = placed(new QGroupBox(this), "gbxEOInfo", QRect(4, 309, 579, 129));
    gbxEOInfo->hide();
    Step200mSchool = addLabel(gbxEOInfo, "Step200mSchool", kNoSchool, QRect(2, 18, 503, 98), true);
    Step200mSchool->setFont(tahoma(8, true));
    Step200mSchool->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Step200mSchool->setStyleSheet(QStringLiteral("QLabel { color: #505050; }"));
    Step200btnGetSchool = placed(new QToolButton(gbxEOInfo), "Step200btnGetSchool", QRect(519, 18, 51, 98));
    Step200btnGetSchool->setText(QStringLiteral("Вибрати"));
    Step200btnGetSchool->setToolTip(
        QStringLiteral("Виберіть із довідника навчальний заклад, у якому Ви навчаєтеся"));
    Step200btnGetSchool->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    Step200btnGetSchool->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    Step200btnGetSchool->setFocusPolicy(Qt::StrongFocus);
    Step200edSCID = new FieldLineEdit(FieldLineEdit::Kind::Text, gbxEOInfo);
    Step200edSCID->setObjectName(QStringLiteral("Step200edSCID"));
    Step200edSCID->hide();
    Step200edSCID->bindTo(dm.mdStudent, "SCID");

    for (QWidget *e : {static_cast<QWidget *>(Step200edRegion), static_cast<QWidget *>(Step200edBirthDay),
                       static_cast<QWidget *>(Step200edDocType), static_cast<QWidget *>(Step200edPhones),
                       static_cast<QWidget *>(Step200edBullLang), static_cast<QWidget *>(Step200edRegType)})
        styleEditor(e);
}

void Step200Page::setTabOrder()
{
    QWidget::setTabOrder(Step200edRegion, Step200edBirthDay);
    QWidget::setTabOrder(Step200edBirthDay, Step200edDocType);
    QWidget::setTabOrder(Step200edDocType, Step200edPhones);
    QWidget::setTabOrder(Step200edPhones, Step200edBullLang);
    QWidget::setTabOrder(Step200edBullLang, Step200edRegType);
    QWidget::setTabOrder(Step200edRegType, Step200btnGetSchool);
}

void Step200Page::applyEdition()
{
    Step200lbRegName->setText(
        PrisonEdition == 0
            ? QStringLiteral("Укажіть назву регіону, у якому Ви проживаєте:")
            : QStringLiteral("Укажіть назву регіону, у якому розташована установа виконання покарань:"));
    Step200edRegType->setEnabled(PrisonEdition == 0);
    if (PrisonEdition != 0 && DM->mdRegTypes->first())
        SetRegType(DM->mdRegTypes->value("RegTypeID"));
}

void Step200Page::SetRegType(const QVariant &regTypeId) { Step200edRegType->setAndPost(regTypeId); }

void Step200Page::enterStep()
{
    Step200CheckEditorsState();
    if (!FocusIfCan(m_forward))
        FocusIfCan(Step200edRegion);
}

bool Step200Page::locateCategory()
{
    return DM->mdRegTypes->locate("RegTypeID", fieldOf("RegType"));
}

void Step200Page::Step200CheckEditorsState()
{
    // The handlers this check sets off (an emptied document type) must not run it again halfway.
    if (m_inCheck)
        return;
    m_inCheck = true;
    Table &student = *DM->mdStudent;
    for (LookupCombo *e : {Step200edRegion, Step200edDocType, Step200edBullLang, Step200edRegType})
        e->post();
    Step200edBirthDay->post();

    // A changed birth date or region may leave a value of this step or of a later one
    // contradicting it: put right at once, wherever it is held.
    if (!Step200edRegion->hasFocus() || m_regionSettling)
        PutRecordRightAndTell(200);
    DM->GetRegNum();

    const QVariant selectObject = locateCategory() ? DM->mdRegTypes->value("SelectObject") : QVariant();
    const bool complete = Step200Complete(student, !Step200edRegion->keyValue().isNull(), selectObject, now())
                          && StepKeepsRecordRules(200);
    if (m_forward)
        m_forward->setEnabled(complete);
    m_inCheck = false;
}

void Step200Page::Step200RegionPropertiesEditValueChanged()
{
    DM->CurrRegID = Step200edRegion->keyValue().toString();
    Step200CheckEditorsState();
}

void Step200Page::Step200lcbRegTypePropertiesEditValueChanged()
{
    const bool found = locateCategory();
    const Table &types = *DM->mdRegTypes;
    if (found && types.value("MajorSession").toInt() > 1 && types.value("IsPrison").toInt() == 0)
        InfoDlg(StepMsg::AdditionalSession);

    Step200edSCID->setAndPost(QVariant());

    const int regType = found ? types.value("RegTypeID").toInt() : 0;
    if (regType == 101) {
        gbxEOInfo->setTitle(QStringLiteral(" Навчальний заклад: "));
        gbxEOInfo->show();
    }
    else if (regType == 104) {
        gbxEOInfo->setTitle(QStringLiteral(" Установа виконання покарань: "));
        gbxEOInfo->show();
    }
    else {
        gbxEOInfo->hide();
    }
    Step200CheckEditorsState();
}

void Step200Page::Step200edSCIDPropertiesEditValueChanged()
{
    showSchoolText();
    DM->GetRegNum();
    Step200CheckEditorsState();
}

void Step200Page::showSchoolText()
{
    const QVariant scid = fieldOf("SCID");
    if (scid.isNull()) {
        Step200mSchool->setText(kNoSchool);
    }
    else {
        // By key among all rows: the picker may have left the school list filtered elsewhere.
        const QList<int> rows = DM->mdSchools->rowsWithValue("EOID", scid);
        Step200mSchool->setText(rows.isEmpty()
                                    ? kNoSchool
                                    : labelText(DM->mdSchools->valueAt(rows.first(), "FullInfo").toString()));
    }
}

void Step200Page::Step200btnGetSchoolClick()
{
    Step200edRegion->post();
    Step200edSCID->post();
    Step200btnGetSchool->setEnabled(false);
    // The button comes back and the step is checked again however the choice ends.
    struct Restore {
        Step200Page *p;
        ~Restore()
        {
            p->Step200btnGetSchool->setEnabled(true);
            p->Step200CheckEditorsState();
            p->focusAfterSchoolChoice();
        }
    } restore{this};

    TDM &dm = *DM;
    const bool isPrison = locateCategory() && dm.mdRegTypes->value("IsPrison").toInt() != 0;
    const QVariant terPlace = fieldOf("TerPlace");
    const QString regID = terPlace.isNull() ? dm.CurrRegID : terPlace.toString();
    if (!m_getSchool)
        return;
    const QVariant chosen = m_getSchool(fieldOf("SCID"), regID, isPrison);
    // The region and the address follow an institution before the check asks whether the
    // institution lies in the region.
    if (PrisonEdition != 0 && !chosen.isNull())
        takeInstitution(chosen);
    Step200edSCID->setAndPost(chosen);
}

void Step200Page::takeInstitution(const QVariant &eoid)
{
    TDM &dm = *DM;
    const QList<int> rows = dm.mdSchools->rowsWithValue("EOID", eoid);
    if (rows.isEmpty())
        return;
    const int row = rows.first();
    const QString instPlace = dm.mdSchools->valueAt(row, "TerPlace").toString();
    dm.TerFilterMode = 0;
    dm.CurrRegID = instPlace.left(2);
    // Shown without being written: the next post hands it to the region's handler.
    Step200edRegion->setKeyValue(dm.CurrRegID);
    dm.mdKOATUU->disableControls();
    dm.mdKOATUU->refilter();
    dm.mdKOATUU->enableControls();
    // The institution's address is the applicant's: step 210 shows it and cannot change it.
    Table &student = *dm.mdStudent;
    for (const char *f : {"TerPlace", "PostIndex", "StreetType", "StreetName", "HouseNum"})
        student.setValue(QString::fromLatin1(f), dm.mdSchools->valueAt(row, QString::fromLatin1(f)));
    student.setValue("FlatNum", QVariant());
}

void Step200Page::focusAfterSchoolChoice()
{
    // Disabling the button while the picker was open sent the focus on to whatever follows it
    // ("Повернутись"): the applicant goes on where the step still needs something.
    if (!FocusIfCan(m_forward) && !focusFirstMissing())
        FocusIfCan(Step200btnGetSchool);
}

DataStepPage::Missing Step200Page::firstMissing()
{
    const QVariant selectObject = locateCategory() ? DM->mdRegTypes->value("SelectObject") : QVariant();
    const QString goOn = QStringLiteral("Щоб перейти далі, ");
    switch (Step200FirstGap(*DM->mdStudent, !Step200edRegion->keyValue().isNull(), selectObject, now())) {
    case Step200Gap::None:
        break;
    case Step200Gap::Region:
        return {Step200edRegion, goOn + QStringLiteral("виберіть зі списку регіон.")};
    case Step200Gap::BirthDay:
        return {Step200edBirthDay,
                goOn + QStringLiteral("уведіть дату Вашого народження у форматі дд.мм.рррр, наприклад: 17.04.1980.")};
    case Step200Gap::DocType:
        return {Step200edDocType, goOn + QStringLiteral("виберіть зі списку тип документа, що засвідчує особу.")};
    case Step200Gap::BullLang:
        return {Step200edBullLang,
                goOn + QStringLiteral("виберіть мову, якою необхідно перекласти інформаційний бюлетень.")};
    case Step200Gap::RegType:
        return {Step200edRegType, goOn + QStringLiteral("виберіть зі списку категорію, до якої Ви належите.")};
    case Step200Gap::School:
        return {Step200btnGetSchool,
                goOn + (DM->mdRegTypes->value("IsPrison").toInt() != 0
                            ? QStringLiteral("виберіть установу виконання покарань (кнопка «Вибрати»).")
                            : QStringLiteral("виберіть навчальний заклад (кнопка «Вибрати»)."))};
    }
    return {};
}

void Step200Page::Step200edRegTypeEnter()
{
    if (fieldOf("RegType").isNull() && Step200edRegType->keyValue().isNull())
        Step200edRegType->showPopup();
}

void Step200Page::Step200lcbRegTypePropertiesInitPopup()
{
    if (Step200edRegType->keyValue().isNull())
        Step200edRegType->setAndPost(101);
}

void Step200Page::Step200edRegTypePropertiesCloseUp()
{
    if (Step200edRegType->keyValue().toInt() != 101)
        return;
    MoveCursorToButton(Step200btnGetSchool);
    FocusIfCan(Step200btnGetSchool);
}

void Step200Page::settleRegion()
{
    // The focus also leaves the list when the wizard leaves the step: nothing is chosen then.
    if (!isVisible())
        return;
    m_regionSettling = true;
    Step200CheckEditorsState();
    m_regionSettling = false;
}

bool Step200Page::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Step200edRegion && event->type() == QEvent::FocusOut) {
        // Not when a message or the list itself takes the focus: the person is still here.
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            QTimer::singleShot(0, this, [this] { settleRegion(); });
    }
    if (watched == Step200edRegType && event->type() == QEvent::FocusIn) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            Step200edRegTypeEnter();
    }
    return DataStepPage::eventFilter(watched, event);
}
