#include "wizard/page210.h"

#include "core/dm.h"
#include "core/edition.h"
#include "core/steprules.h"
#include "data/frmaddress.h"
#include "ui/msgdlg.h"
#include "wizard/stepeditors.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>

using namespace StepPage;

namespace {

const QString kNoPlace = QStringLiteral("<Не визначено>");

QLabel *centredHeading(QWidget *parent, const char *name, const QString &text, const QRect &r)
{
    QLabel *l = addLabel(parent, name, text, r, true);
    l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    return l;
}

QRadioButton *answerButton(QWidget *parent, const char *name, const QString &text, int tag, const QPoint &at)
{
    auto *b = new QRadioButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setFont(tahoma(8, true));
    b->move(at);
    b->adjustSize();
    setTag(b, tag);
    return b;
}

} // namespace

Step210Page::Step210Page(QWidget *parent) : DataStepPage(parent), m_getAddress(&TfrmAddress::GetAddress)
{
    setObjectName(QStringLiteral("Step210Page"));
    setFixedSize(Width, Height);
    setFont(tahoma(8));
    setFocusPolicy(Qt::ClickFocus);
    buildAddressPanel();
    buildConditionsPanel();
    buildTranslatePanel();
    setTabOrder();
    applyEdition();

    connect(Step210btnGetAddress, &QToolButton::clicked, this, &Step210Page::Step210btnGetAddressClick);
    connect(Step210edTerPlace, &FieldLineEdit::editValueChanged, this,
            &Step210Page::Step210edTerPlacePropertiesEditValueChanged);
    connect(Step210edStreetType, &LookupCombo::editValueChanged, this,
            &Step210Page::Step210edStreetTypePropertiesEditValueChanged);
    for (FieldLineEdit *e : {Step210edPostIndex, Step210edStreetName, Step210edHouseNum, Step210edFlatNum,
                             Step210edOtherNum, Step210edOtherDate})
        connect(e, &FieldLineEdit::editValueChanged, this, &Step210Page::Step210CheckEditorsState);
    for (QRadioButton *b : {Step210rbtWithOutConclusion, Step210rbtHaveConclusion})
        connect(b, &QRadioButton::clicked, this, [this, b] { Step210rbtConclusionClick(b); });
    for (QRadioButton *b : {Step210rbtNoTranslate, Step210rbtHaveTranslate})
        connect(b, &QRadioButton::clicked, this, &Step210Page::Step210rbtTranslateClick);
    for (QCheckBox *c : {Step210cbxDocs, Step210cbxSchool})
        connect(c, &QCheckBox::clicked, this, &Step210Page::Step210cbxClick);

    // The place may also be written elsewhere (step 200 copies an institution's address).
    connect(DM->mdStudent, &Table::valueChanged, this, [this](int, int field) {
        if (field == DM->mdStudent->fieldIndex("TerPlace"))
            showPlaceText();
    });
}

void Step210Page::buildAddressPanel()
{
    Table *student = DM->mdStudent;
    Step210gbxAddress = placed(new QGroupBox(this), "Step210gbxAddress", QRect(0, 0, Width, 217));
    QGroupBox *g = Step210gbxAddress;

    Step210lbAddressInfo = centredHeading(
        g, "Step210lbAddressInfo",
        QStringLiteral("Зазначте поштову адресу, на яку Вам буде надіслано Сертифікат ТЕРСА, "
                       "запрошення-перепустку для участі в ТЕРСА.  Пам’ятайте, що розподіл абітурієнтів "
                       "між пунктами тестування буде здійснюватися з урахуванням указаної Вами адреси. "),
        QRect(6, 8, Width - 12, 44));
    Step210lbAddressInfo->setStyleSheet(QStringLiteral("QLabel { border-bottom: 1px solid #7F9DB9; }"));
    Step210lbAddressInfo->setFont(tahoma(8, true));

    Step210lbTerAddress =
        addLabel(g, "Step210lbTerAddress", QStringLiteral("Назва адміністративно-територіальної одиниці:"),
                 QRect(8, 58, 0, 0));
    Step210mTerAddress = placed(new QPlainTextEdit(kNoPlace, g), "Step210mTerAddress", QRect(8, 74, 516, 50));
    Step210mTerAddress->setEnabled(false);
    Step210mTerAddress->setFont(tahoma(8, true));
    Step210btnGetAddress = placed(new QToolButton(g), "Step210btnGetAddress", QRect(532, 58, 64, 66));
    Step210btnGetAddress->setText(QStringLiteral("Вибрати"));
    Step210btnGetAddress->setToolTip(
        QStringLiteral("Виберіть із довідника необхідні для зазначення Вашого місця проживання дані"));
    Step210btnGetAddress->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    Step210btnGetAddress->setIcon(style()->standardIcon(QStyle::SP_DirHomeIcon));
    Step210btnGetAddress->setFocusPolicy(Qt::StrongFocus);
    Step210edTerPlace = new FieldLineEdit(FieldLineEdit::Kind::Text, g);
    Step210edTerPlace->setObjectName(QStringLiteral("Step210edTerPlace"));
    Step210edTerPlace->hide();
    Step210edTerPlace->bindTo(student, "TerPlace");

    Step210lbPostIndex =
        addLabel(g, "Step210lbPostIndex", QStringLiteral("Поштовий індекс"), QRect(8, 132, 0, 0));
    Step210edPostIndex =
        placed(new FieldLineEdit(FieldLineEdit::Kind::Text, g), "Step210edPostIndex", QRect(8, 148, 96, 21),
               QStringLiteral("Уведіть п'ятизначний код поштового індексу"));
    Step210edPostIndex->setTypingShaper(
        ShaperKeepingTheEnd([](const QString &t, bool) { return ShapeTypedPostIndex(t); }));
    Step210edPostIndex->bindTo(student, "PostIndex");
    Step210edPostIndex->setCheck(
        [](const QString &t) { return PostIndexAllowed(t) ? QString() : StepMsg::BadPostIndex; });

    Step210lbStreetType =
        addLabel(g, "Step210lbStreetType", QStringLiteral("Тип вулиці"), QRect(112, 132, 0, 0));
    Step210edStreetType = placed(new LookupCombo(DM->mdStreetTypes, "StTypeID", "StTypeName", g),
                                 "Step210edStreetType", QRect(112, 148, 136, 21));
    Step210edStreetType->setMaxVisibleItems(14);
    Step210edStreetType->setToolTip(QStringLiteral("Виберіть із списку тип вулиці"));
    Step210edStreetType->bindTo(student, "StreetType");

    Step210lbStreetName =
        addLabel(g, "Step210lbStreetName", QStringLiteral("Назва вулиці"), QRect(256, 132, 0, 0));
    Step210edStreetName =
        placed(new FieldLineEdit(FieldLineEdit::Kind::Text, g), "Step210edStreetName",
               QRect(256, 148, 340, 21), QStringLiteral("Уведіть назву вулиці, на якій Ви проживаєте"));
    Step210edStreetName->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid red; }"));
    Step210edStreetName->bindTo(student, "StreetName");

    Step210lbHouseNum =
        addLabel(g, "Step210lbHouseNum", QStringLiteral("№ будинку, корпус (якщо є)"), QRect(8, 184, 0, 0));
    Step210edHouseNum = placed(new FieldLineEdit(FieldLineEdit::Kind::Text, g), "Step210edHouseNum",
                               QRect(180, 181, 120, 21), QStringLiteral("Уведіть номер будинку"));
    Step210edHouseNum->setUpperCase();
    Step210edHouseNum->bindTo(student, "HouseNum");

    Step210lbFlatNum = addLabel(g, "Step210lbFlatNum", QStringLiteral("№ квартири"), QRect(330, 184, 0, 0));
    Step210edFlatNum = placed(new FieldLineEdit(FieldLineEdit::Kind::Text, g), "Step210edFlatNum",
                              QRect(400, 181, 100, 21), QStringLiteral("Уведіть номер квартири"));
    Step210edFlatNum->setUpperCase();
    Step210edFlatNum->bindTo(student, "FlatNum");

    for (QWidget *e :
         std::initializer_list<QWidget *>{Step210edPostIndex, Step210edStreetType, Step210edStreetName,
                                          Step210edHouseNum, Step210edFlatNum})
        styleEditor(e);
}

void Step210Page::buildConditionsPanel()
{
    Step210gbxUmovi = placed(new QGroupBox(this), "Step210gbxUmovi", QRect(0, 217, Width, 122));
    QGroupBox *g = Step210gbxUmovi;
    cxLabel5 = centredHeading(g, "cxLabel5",
                              QStringLiteral("Чи потребуєте Ви створення особливих (специфічних) умов для "
                                             "проходження ТЕРСА відповідно до висновку закладу охорони "
                                             "здоров’я?"),
                              QRect(6, 8, Width - 12, 30));
    Step210rbtWithOutConclusion =
        answerButton(g, "Step210rbtWithOutConclusion", QStringLiteral("Ні"), 0, {200, 42});
    Step210rbtHaveConclusion =
        answerButton(g, "Step210rbtHaveConclusion", QStringLiteral("Так"), 9, {340, 42});

    Step210lbOtherNum =
        addLabel(g, "Step210lbOtherNum", QStringLiteral("Номер висновку закладу охорони здоров’я"),
                 QRect(8, 70, 0, 0));
    Step210edOtherNum =
        placed(new FieldLineEdit(FieldLineEdit::Kind::Text, g), "Step210edOtherNum", QRect(300, 67, 296, 21));
    Step210edOtherNum->setFieldWidth(50);

    Step210lbOtherDate =
        addLabel(g, "Step210lbOtherDate", QStringLiteral("Дата видачі висновку (у форматі дд.мм.рррр)"),
                 QRect(8, 96, 0, 0));
    Step210edOtherDate = placed(new FieldLineEdit(FieldLineEdit::Kind::Date, g), "Step210edOtherDate",
                                QRect(300, 93, 120, 21));
    Step210edOtherDate->setCheck([this](const QString &t) {
        return ConclusionDateRefusal(t, DM->mdStudent->value("BirthDay"), now());
    });

    for (QWidget *w : std::initializer_list<QWidget *>{Step210lbOtherNum, Step210edOtherNum,
                                                       Step210lbOtherDate, Step210edOtherDate})
        w->setEnabled(false);
    styleEditor(Step210edOtherNum);
    styleEditor(Step210edOtherDate);
}

void Step210Page::buildTranslatePanel()
{
    Step210gbxTranslate = placed(new QGroupBox(this), "Step210gbxTranslate", QRect(0, 339, Width, 105));
    QGroupBox *g = Step210gbxTranslate;
    cxLabel6 = centredHeading(g, "cxLabel6",
                              QStringLiteral("Зазначте, чи використовували Ви для створення "
                                             "заяви-реєстраційної картки документ, оформлений іноземною "
                                             "мовою. Якщо надаєте відповідь «Так», то вкажіть який саме "
                                             "документ"),
                              QRect(6, 8, Width - 12, 30));
    // Both boxes belong to "Так": the first stands on its row, the second beneath it.
    Step210rbtNoTranslate = answerButton(g, "Step210rbtNoTranslate", QStringLiteral("Ні"), 0, {12, 42});
    Step210rbtHaveTranslate = answerButton(g, "Step210rbtHaveTranslate", QStringLiteral("Так"), 0, {12, 63});
    Step210cbxDocs =
        placed(new QCheckBox(QStringLiteral("паспорт/свідоцтво про народження/паспортний документ"), g),
               "Step210cbxDocs", QRect(90, 63, 500, 19));
    Step210cbxSchool =
        placed(new QCheckBox(QStringLiteral("документ про отримання повної загальної середньої освіти"), g),
               "Step210cbxSchool", QRect(90, 83, 500, 19));
    Step210cbxDocs->setEnabled(false);
    Step210cbxSchool->setEnabled(false);
}

void Step210Page::setTabOrder()
{
    QWidget *order[] = {
        Step210btnGetAddress, Step210edPostIndex, Step210edStreetType,         Step210edStreetName,
        Step210edHouseNum,    Step210edFlatNum,   Step210rbtWithOutConclusion, Step210rbtHaveConclusion,
        Step210edOtherNum,    Step210edOtherDate, Step210rbtNoTranslate,       Step210rbtHaveTranslate,
        Step210cbxDocs,       Step210cbxSchool};
    for (size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void Step210Page::applyEdition()
{
    const bool ordinary = PrisonEdition == 0;
    for (QWidget *w : std::initializer_list<QWidget *>{
             Step210lbTerAddress, Step210btnGetAddress, Step210lbPostIndex, Step210edPostIndex,
             Step210lbStreetType, Step210edStreetType, Step210lbStreetName, Step210edStreetName,
             Step210lbHouseNum, Step210edHouseNum, Step210lbFlatNum, Step210edFlatNum, Step210lbAddressInfo,
             Step210gbxAddress})
        w->setEnabled(ordinary);
}

int Step210Page::conditionsAnswer() const
{
    if (Step210rbtHaveConclusion->isChecked())
        return 9;
    return Step210rbtWithOutConclusion->isChecked() ? 0 : -1;
}

int Step210Page::translateAnswer() const
{
    if (Step210rbtHaveTranslate->isChecked())
        return 1;
    return Step210rbtNoTranslate->isChecked() ? 0 : -1;
}

void Step210Page::Step210CheckEditorsState()
{
    if (m_inCheck)
        return;
    m_inCheck = true;
    TDM &dm = *DM;
    Step210edPostIndex->post();
    Step210edStreetType->post();
    for (FieldLineEdit *e : {Step210edStreetName, Step210edHouseNum, Step210edFlatNum})
        e->post();
    if (Step210edOtherNum->text().trimmed().isEmpty() && !Step210edOtherNum->text().isEmpty())
        Step210edOtherNum->setAndPost(QVariant());
    Step210edOtherNum->post();
    // A place chosen outside the region of step 200 is put right here, as is anything a
    // change on an earlier step left contradicting it.
    PutRecordRightAndTell(210);

    dm.GetRegNum();

    const bool ordinary = PrisonEdition == 0;
    const bool typeChosen = !Step210edStreetType->keyValue().isNull();
    Step210edStreetName->setEnabled(ordinary && typeChosen && dm.mdStudent->value("StreetType").toInt() != 0);
    Step210edHouseNum->setEnabled(ordinary && typeChosen);
    Step210edFlatNum->setEnabled(ordinary && typeChosen);

    const Table &s = *dm.mdStudent;
    const bool complete =
        ValidPlaceAddress(dm, PrisonEdition) &&
        ConditionsAnswered(conditionsAnswer(), s.value("ConclusionNum"), s.value("ConclusionDate")) &&
        TranslateAnswered(translateAnswer(), Step210cbxDocs->isChecked(), Step210cbxSchool->isChecked()) &&
        StepKeepsRecordRules(210);
    if (m_forward)
        m_forward->setEnabled(complete);
    m_inCheck = false;
}

void Step210Page::enterStep()
{
    showPlaceText();
    Step210CheckEditorsState();
    if (!FocusIfCan(m_forward)) {
        if (DM->mdStudent->isNull("TerPlace")) {
            MoveCursorToButton(Step210btnGetAddress);
            FocusIfCan(Step210btnGetAddress);
        }
        // The penitentiary edition's address cannot be edited: the first question it lacks
        // takes the focus, so that the keyboard starts somewhere. A conclusion date put right
        // after the birth date changed comes first: that is what the applicant came back for.
        else if (!(conclusionDateWanted() && FocusIfCan(Step210edOtherDate)) && !FocusIfCan(Step210edPostIndex)
                 && !focusFirstMissing()) {
            setFocus(Qt::OtherFocusReason);
        }
    }
    const QVariant docName =
        DM->mdDocTypes->lookup("DocTypeID", DM->mdStudent->value("DocType"), "DocTypeName");
    if (!docName.isNull())
        Step210cbxDocs->setText(docName.toString());

    const bool haveDoc =
        DM->mdRegTypes->lookup("RegTypeID", DM->mdStudent->value("RegType"), "HaveDoc").toInt() != 0;
    Step210cbxSchool->setVisible(haveDoc);
    if (!haveDoc && Step210cbxSchool->isChecked()) {
        Step210cbxSchool->setChecked(false);
        storeTranslate();
        // Unticking can leave "Так" without a ticked box: "Далі" must follow.
        Step210CheckEditorsState();
    }
}

DataStepPage::Missing Step210Page::firstMissing()
{
    const QString goOn = QStringLiteral("Щоб перейти далі, ");
    switch (Step210FirstGap(*DM->mdStudent, PrisonEdition, conditionsAnswer(), translateAnswer(),
                            Step210cbxDocs->isChecked(), Step210cbxSchool->isChecked())) {
    case Step210Gap::None:
        break;
    case Step210Gap::Place:
        return {Step210btnGetAddress,
                goOn + QStringLiteral("виберіть назву адміністративно-територіальної одиниці (кнопка «Вибрати»).")};
    case Step210Gap::PostIndex:
        return {Step210edPostIndex, goOn + QStringLiteral("уведіть п'ятизначний поштовий індекс.")};
    case Step210Gap::StreetType:
        return {Step210edStreetType, goOn + QStringLiteral("виберіть зі списку тип вулиці.")};
    case Step210Gap::StreetName:
        return {Step210edStreetName, goOn + QStringLiteral("уведіть назву вулиці.")};
    case Step210Gap::HouseNum:
        return {Step210edHouseNum, goOn + QStringLiteral("уведіть номер будинку.")};
    case Step210Gap::Conditions:
        return {Step210rbtWithOutConclusion,
                goOn + QStringLiteral("дайте відповідь, чи потребуєте Ви створення особливих (специфічних) "
                                      "умов для проходження ТЕРСА.")};
    case Step210Gap::ConclusionNum:
        return {Step210edOtherNum, goOn + QStringLiteral("уведіть номер висновку закладу охорони здоров’я.")};
    case Step210Gap::ConclusionDate:
        return {Step210edOtherDate,
                goOn + QStringLiteral("уведіть дату видачі висновку у форматі дд.мм.рррр, наприклад: 17.04.2012.")};
    case Step210Gap::Translate:
        return {Step210rbtNoTranslate,
                goOn + QStringLiteral("дайте відповідь, чи використовували Ви документ, оформлений іноземною "
                                      "мовою.")};
    case Step210Gap::TranslateDocs:
        return {Step210cbxDocs, goOn + QStringLiteral("позначте, який документ оформлено іноземною мовою.")};
    }
    return {};
}

bool Step210Page::conclusionDateWanted() const
{
    // The number is there and the date is not: the date was put right after the birth date
    // changed, and is to be typed again.
    return conditionsAnswer() == 9 && DM->mdStudent->isNull("ConclusionDate")
           && !DM->mdStudent->isNull("ConclusionNum");
}

void Step210Page::showPlaceText()
{
    const QVariant place = DM->mdStudent->value("TerPlace");
    const QList<int> rows = place.isNull() ? QList<int>() : DM->mdKOATUU->rowsWithValue("TerID", place);
    Step210mTerAddress->setPlainText(
        rows.isEmpty() ? kNoPlace : DM->mdKOATUU->valueAt(rows.first(), "TerAddress").toString());
}

void Step210Page::Step210btnGetAddressClick()
{
    if (m_getAddress) {
        // The picker's region list browses other regions, also when the applicant then
        // cancels; the region stays the one chosen on step 200, which the place must lie in.
        const QString region = DM->CurrRegID;
        const QVariant chosen = m_getAddress(DM->mdStudent->value("TerPlace"), region);
        DM->CurrRegID = region;
        Step210edTerPlace->setAndPost(chosen);
    }
    Step210CheckEditorsState();
}

void Step210Page::Step210edTerPlacePropertiesEditValueChanged()
{
    showPlaceText();
    Step210CheckEditorsState();
    // After the check: a place outside the region has been put right, and is chosen again.
    if (DM->mdStudent->isNull("TerPlace"))
        FocusIfCan(Step210btnGetAddress);
    else
        FocusIfCan(Step210edPostIndex);
}

void Step210Page::Step210edStreetTypePropertiesEditValueChanged()
{
    const QVariant type = Step210edStreetType->keyValue();
    if (!type.isNull() && type.toInt() == 0)
        Step210edStreetName->setAndPost(QVariant());
    Step210CheckEditorsState();
}

void Step210Page::Step210rbtConclusionClick(QRadioButton *sender)
{
    // A click on the answer already given changes nothing, and keeps what was typed under it.
    if (conditionsAnswer() == m_conditionsAnswered)
        return;
    m_conditionsAnswered = conditionsAnswer();
    const bool needed = sender->isChecked() && tagOf(sender) == 9;
    for (QWidget *w : std::initializer_list<QWidget *>{Step210lbOtherNum, Step210lbOtherDate,
                                                       Step210edOtherNum, Step210edOtherDate})
        w->setEnabled(needed);
    // A conclusion entered before is never kept: each "Так" asks for it anew.
    Step210edOtherNum->setAndPost(QVariant());
    Step210edOtherDate->setAndPost(QVariant());
    Step210edOtherNum->unbind();
    Step210edOtherDate->unbind();
    if (needed) {
        Step210edOtherNum->bindTo(DM->mdStudent, "ConclusionNum");
        Step210edOtherDate->bindTo(DM->mdStudent, "ConclusionDate");
        FocusIfCan(Step210edOtherNum);
    }
    const int umovi = tagOf(sender);
    DM->mdStudent->setValue("Umovi", umovi);
    DM->mdUmovi->locate("UMID", umovi);
    Step210CheckEditorsState();
}

void Step210Page::storeTranslate()
{
    DM->mdStudent->setValue("Translate",
                            TranslateValue(Step210rbtHaveTranslate->isChecked(), Step210cbxDocs->isChecked(),
                                           Step210cbxSchool->isChecked()));
}

void Step210Page::Step210rbtTranslateClick()
{
    const bool yes = Step210rbtHaveTranslate->isChecked();
    Step210cbxDocs->setEnabled(yes);
    Step210cbxSchool->setEnabled(yes);
    storeTranslate();
    Step210CheckEditorsState();
}

void Step210Page::Step210cbxClick()
{
    DM->mdStudent->setValue("Translate",
                            (Step210cbxDocs->isChecked() ? 1 : 0) + (Step210cbxSchool->isChecked() ? 2 : 0));
    Step210CheckEditorsState();
}
