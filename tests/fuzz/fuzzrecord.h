#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <QDateTime>
#include <QMap>
#include <QString>

class TDM;

// The applicant record for the targets over it (record, regcard): a random record of the kind
// the steps keep, and what its six barcodes must carry, worked out from the record apart from
// the code that prints them.
namespace fuzz {

// The data module with every table open, made on first use.
TDM &recordModule();

// The row of the school (or institution) with this key, -1 for none.
int schoolRow(const TDM &dm, const QVariant &scid);

// Fills the record as the steps would: rows drawn from the real directories, texts typed into
// the one-line fields (each kept as its editor keeps it), numbers within the steps' rules, a
// conclusion date between the birth and now. Returns false when no school of the drawn
// category was found.
bool fillRecord(FuzzedDataProvider &in, TDM &dm, const QDate &birth, const QDateTime &now);

// A text of the drawn length over the alphabet.
QString drawn(FuzzedDataProvider &in, int length, const char *alphabet = "0123456789");

// BarCode12 ... BarCode19 of the record as the regional centre reads them; empty when the
// record cannot be coded (a part in the middle of a code that has not its full width, a
// character that is not a digit), which the code must refuse.
QMap<QString, QString> expectedBarcodes(const TDM &dm);

}  // namespace fuzz
