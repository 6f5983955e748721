#include "app/printers.h"

#include <QPrinterInfo>

QStringList TSystemPrinters::printerNames() const { return QPrinterInfo::availablePrinterNames(); }
