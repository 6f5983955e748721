#pragma once

#include "core/report/reportdoc.h"

class TDM;

// The registration card (rptRegCard): one A4 page from the applicant record, the positioned
// rows of mdDocTypes, mdRegCenters, mdStudyLangs, mdUmovi, the row of mdSubjLang and the six
// barcode values of DM->ReportVars.
ReportDocument BuildRegCard(const TDM &dm);

// Where the card's foot block starts, from the top margin; it never moves.
constexpr double kRegCardFootTop = 248.9;
