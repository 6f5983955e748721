#pragma once

#include <QStringList>

// Where the program learns which printers the workstation has; a test gives any list.
class TPrinterList {
public:
    virtual ~TPrinterList() = default;
    virtual QStringList printerNames() const = 0;
};

// The printers of the system's print service (CUPS on Linux), as Qt's print support sees them.
class TSystemPrinters : public TPrinterList {
public:
    QStringList printerNames() const override;
};
