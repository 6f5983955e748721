#pragma once

// The data module's wait notice, DM->wtWait (a TCWindowThread, see ui/cwindowthread.h).
//
// The pickers call, around a long operation on the user-interface thread:
//   DM->InitWtWaitNotEnabled(QStringLiteral("Завантаження довідника"));
//   ... filter the directory ...
//   DM->ResetWtWait();            // also when the operation fails
// Both make wtWait on first use. While it shows, DM->wtWait->SetText(...) / SetPercent(0..1000)
// change the live window. Errors of the window (EThreadWindow) pass through both calls;
// ResetWtWait puts wtWait's settings back before it lets one through. A caller whose work must
// not stop for the notice catches them (see data/waitnotice).

#include <QObject>

class TCWindowThread;

// A wait indicator with the settings the data module stores for wtWait.
TCWindowThread *CreateWtWait(QObject *owner);
