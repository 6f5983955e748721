#pragma once

#include "core/report/reportdoc.h"

#include <QImage>

class TDM;

// The information documents: fixed content, no applicant data.

// The rules of ТЕРСА 2013 (rptTERSAState) from the RTF field of mdTERSAState's one row: the rich
// text flows at the full width under a header that numbers the pages from the second on.
ReportDocument BuildTERSAState(TDM &dm);

// The list of illnesses (rptSickList): the joint order with its emblem and the appendix table,
// flowing over as many pages as it needs.
ReportDocument BuildSickList();

// The certificate blank the applicant's school fills in by hand (rptSchoolBlank).
ReportDocument BuildSchoolBlank();

// The emblem over the order: a shield with an open book under a star (drawn, not stored).
QImage DrawOrderEmblem(int widthPx);

// Height of the rules' page header, and the page-number field at its top.
constexpr double kTERSAStateHeaderMm = 21;
constexpr double kTERSAStateNumberFieldMm = 12;

// Addressee of the certificate: every regional centre, in the genitive.
inline const char kSchoolBlankRecipient[] = "регіонального центру ТЕРСА";
