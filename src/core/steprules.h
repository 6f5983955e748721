#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

class Table;
class TDM;

// The rules of the three data steps (200, 210, 230) that need no widget: what a typed value
// must look like, which message refuses it, and when a step is complete.

namespace StepMsg {
extern const QString BadDate;        // the value does not fit or lies outside the allowed range
extern const QString BadDateText;    // the text is no calendar date
extern const QString BirthCert;      // birth certificate for an applicant too old for it
extern const QString BadPhone;
extern const QString BadPostIndex;
extern const QString AdditionalSession;
extern const QString PhoneShape;      // what a telephone may hold
extern const QString PhonesLeftOut;   // %1: the numbers that did not fit
extern const QString PostIndexShape;  // what a postal code may hold
extern const QString DateShape;       // how a date is written
extern const QString NotTaken;        // %1: the characters refused
}  // namespace StepMsg

// Dates are typed as dd.MM.yyyy. FitsDatePattern tells whether the text has that shape (two,
// two and four digits); ParseTypedDate gives the date, or an invalid QDate when the text is
// not a real date of that shape (31.02.2000).
bool FitsDatePattern(const QString &text);
QDate ParseTypedDate(const QString &text);
// What an editor stores for a typed date: the date, or Null when the text is no date.
QVariant DateValueOf(const QString &text);
// A date as it is typed, digit by digit: the dots go in as the digits come ("17041980" and
// "17.04.1980" both give "17.04.1980"), a day or month typed with one digit and closed with a
// dot at the end of the text gets its leading zero ("1." gives "01."), blanks around a pasted
// date are dropped.
// Gives nothing when the text cannot become a date of that shape (a letter, a fifth
// year digit, a third dot). `cursor`, when given, is moved to stay after the same digits.
std::optional<QString> ShapeTypedDate(const QString &typed, int *cursor = nullptr);
// Where a digit typed at `cursor` goes in place of one already there, as on a printed form: the
// digit at the cursor (or just past a dot there) when its day, month or year has all its
// digits. -1 when the digit is put in instead (a group with room, the end of the text).
int DateOverwritePosition(const QString &text, int cursor);

// Refusal message for a typed birth date, or an empty string when it is accepted. An empty text
// is no date at all and is accepted (it leaves the field empty).
QString BirthDateRefusal(const QString &text, const QDateTime &now);
// Refusal message for a typed conclusion date: no later than today, no earlier than the birth
// date (both ends allowed). A Null birth date puts no lower limit.
QString ConclusionDateRefusal(const QString &text, const QVariant &birthDay, const QDateTime &now);

// The telephone field: digits and ";" only, 5 to 26 of them. An empty field means no telephone
// and is allowed (the step does not require one).
bool PhoneTextAllowed(const QString &text);
// The postal code: exactly five digits.
bool PostIndexAllowed(const QString &text);

// What a field of fixed shape keeps of a text typed or pasted into it (the whole text the
// change would leave): the text to show, none when the change is refused as a whole, and what
// the applicant is told of anything refused or left out (empty when nothing was).
struct ShapedInput {
    std::optional<QString> text;
    QString note;
};
// Telephones: blanks, dashes and brackets are dropped, a comma parts numbers as ";" does, and
// "+38" before a Ukrainian number ("+380...", ten digits after the "38") gives the national
// number; a plus sign otherwise goes as typing drops it. Any other character refuses the
// change. Of a paste longer than the field, the numbers that fit whole are kept and the rest
// named; typed past the field's end, the key is refused.
ShapedInput ShapeTypedPhones(const QString &typed, bool pasted);
// Postal codes: blanks, dashes and brackets are dropped; anything but digits, or more than five of them, refuses
// the change.
ShapedInput ShapeTypedPostIndex(const QString &typed);
// Dates (ShapeTypedDate), with the sentence for a paste that cannot become one.
ShapedInput ShapeTypedDateInput(const QString &typed, int *cursor);

// An applicant born on or before the certificate limit may not register with a birth
// certificate (document type 2); an unknown birth date counts as long before the limit.
bool BirthCertRefused(const QVariant &birthDay, const QVariant &docType);

// Step 200 is complete when the region, document, bulletin language, a birth date before now
// and the category are given, and a school when the category asks for one. The record's
// current row is read; selectObject is the chosen category's SelectObject (Null when none).
bool Step200Complete(const Table &student, bool regionChosen, const QVariant &selectObject,
                     const QDateTime &now);
// The first value step 200 still lacks, in the order the page asks for them.
enum class Step200Gap { None, Region, BirthDay, DocType, BullLang, RegType, School };
Step200Gap Step200FirstGap(const Table &student, bool regionChosen, const QVariant &selectObject,
                           const QDateTime &now);

// The postal address of step 210 over the record's current row: place, a five-character
// code, a street type, and a street name (a house number when the type is 0 and the edition is
// the ordinary one).
bool PlaceAddressComplete(const Table &student, int prisonEdition);
// The first value step 210 still lacks, top to bottom of its page.
enum class Step210Gap {
    None, Place, PostIndex, StreetType, StreetName, HouseNum,
    Conditions, ConclusionNum, ConclusionDate, Translate, TranslateDocs
};
// The address part alone.
Step210Gap AddressFirstGap(const Table &student, int prisonEdition);
// The whole page; umovi and translateAnswer as ConditionsAnswered and TranslateAnswered take them.
Step210Gap Step210FirstGap(const Table &student, int prisonEdition, int umovi, int translateAnswer,
                           bool docsTicked, bool schoolTicked);
// PlaceAddressComplete for DM's record; when complete, the regional centre of the place's
// region becomes the current row of DM's mdRegCenters.
bool ValidPlaceAddress(TDM &dm, int prisonEdition);

// Answers of the two questions of step 210. A choice of -1 means that neither radio button
// of the pair has been chosen yet.
bool ConditionsAnswered(int umovi, const QVariant &conclusionNum, const QVariant &conclusionDate);
bool TranslateAnswered(int answer, bool docsTicked, bool schoolTicked);
// Translate: 0 for "Ні", the sum of the ticked boxes (1 and 2) for "Так".
int TranslateValue(bool yesChosen, bool docsTicked, bool schoolTicked);

// Subjects of step 230. The counters scan mdSubjects and leave its current row where it was.
bool IsForeignSubject(int subjID);
int SubjCnt(Table &subjects);
int ForeignCnt(Table &subjects);
// Whether subject box i may be used with n subjects and f foreign languages ticked.
bool SubjectBoxEnabled(int subjID, bool ticked, int n, int f);
