#pragma once

#include "core/report/reportdoc.h"

#include <array>

class TDM;

// The control-information sheet with the two copies of the inventory of enclosures (rptOther),
// from mdOther (GetOpys), the positioned row of mdRegCenters and the applicant record.
ReportDocument BuildControlSheet(const TDM &dm);

// Place of the seven inventory rows: a row whose text is longer than 84 characters takes more
// height, and the seven-row space is never exceeded (row 7 gives way).
struct InventoryRows {
    std::array<double, 7> top{};
    std::array<double, 7> height{};
    std::array<bool, 7> printed{};
};
InventoryRows LayoutInventoryRows(const std::array<QString, 7> &names);
