#pragma once

#include <QString>

#include <array>
#include <optional>

class TDM;

// The program's version record: a version string and the four numbers of the fixed version.
struct VersionRecord {
    QString fileVersion;                      // may be empty
    std::optional<std::array<int, 4>> fixed;  // absent when the record has no fixed part
};

// The record of this build: the version set for the project when it was configured.
VersionRecord ProgramVersion();

// "Версія " with the version string, or with the four fixed numbers when there is no string;
// empty when the record holds neither.
QString VersionText(const VersionRecord &v);

// Makes the regional centre of the applicant's settlement (TerPlace -> its unit's RCID) the
// current row of mdRegCenters. False, with mdRegCenters left where it was, when no settlement
// is chosen or it leads to no centre.
bool LocateRegCenterOfPlace(TDM &dm);
