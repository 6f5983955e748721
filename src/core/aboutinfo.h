#pragma once

#include <QString>

#include <array>
#include <optional>

class TDM;

// The program's version record: a version string and the four numbers of the fixed version.
struct VersionRecord {
    QString fileVersion;                      // may be empty
    std::optional<std::array<int, 4>> fixed;  // absent when the record has no fixed part
    bool sampleRegCenters = false;            // the build carries the stand-in regional centres
};

// The record of this build: the version set for the project when it was configured.
VersionRecord ProgramVersion();

// "Версія " with the version string, or with the four fixed numbers when there is no string;
// empty when the record holds neither. A build with the stand-in regional centres says so on a
// second line, so that nobody takes its printed addresses for real ones.
QString VersionText(const VersionRecord &v);
QString SampleRegCentersNote();

// Makes the regional centre of the applicant's settlement (TerPlace -> its unit's RCID) the
// current row of mdRegCenters. False, with mdRegCenters left where it was, when no settlement
// is chosen or it leads to no centre.
bool LocateRegCenterOfPlace(TDM &dm);
