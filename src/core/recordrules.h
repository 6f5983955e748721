#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include "core/edition.h"

class TDM;

// The rules that tie one value of the applicant record to another, often one typed on another
// step: the applicant may go back and change either value in any order, so every rule is
// asked again after every change, by whichever step made it. A value that breaks a rule is
// put right at once (emptied, or cut back to what the other value allows), so the record never
// holds a pair the documents would print side by side although they contradict each other.

enum class RecordRule {
    BirthCertificate,  // a birth certificate needs a birth date after the certificate limit
    ConclusionDate,    // the health institution's conclusion cannot precede the birth
    SchoolInRegion,    // the school (or institution) lies in the chosen region
    PlaceInRegion,     // the place of the postal address lies in the chosen region
    SchoolDocument,    // a school-leaving document only for a category that holds one
};

struct RecordFault {
    RecordRule rule;
    int step;             // the step whose controls hold the wrong value
    QVariantMap repair;   // field -> the value that puts the record right (Null empties it)
    QString message;      // what the applicant is told; empty when the step says nothing
};

// The earliest date a conclusion may bear for this birth date; invalid (no limit) when the
// birth date is not known.
QDate EarliestConclusionDate(const QVariant &birthDay);

// Every rule the record breaks now. `regionID` is the region chosen on step 200 ("00" or empty
// when none is chosen yet: no place is then outside it). `currentStep` is the step the
// applicant is on: a message about a value held by another step names that step. In the
// penitentiary edition the address is the institution's and goes with it.
QList<RecordFault> RecordFaults(const TDM &dm, const QString &regionID, int currentStep,
                                int prisonEdition = PrisonEdition);

// Writes the repairs of the faults into the record.
void PutRecordRight(TDM &dm, const QList<RecordFault> &faults);

// Whether one of the faults is held by the given step.
bool FaultAtStep(const QList<RecordFault> &faults, int step);
