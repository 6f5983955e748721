#pragma once

#include "core/report/reportdoc.h"

#include <QObject>

#include <functional>

// A report template: its identity (Tag, Title) and the code that prepares its pages from the
// tables as they stand. It is prepared anew each time it is shown, printed or exported.
class TReport : public QObject {
public:
    using Builder = std::function<ReportDocument()>;
    TReport(const QString &name, int tag, const QString &title, Builder build, QObject *parent = nullptr);

    int Tag;
    QString Title;  // preview caption and print job name

    ReportDocument prepare() const;
    // Prepares the report and checks it (ReportProblems): an empty text and the report, or one
    // Ukrainian sentence saying why it cannot be shown, printed or exported.
    QString prepareChecked(ReportDocument &doc) const;

private:
    Builder m_build;
};

// The PDF file name proposed for a report's Tag, or an empty text for a tag without one.
QString ReportPdfFileName(int tag);

// Tags of the reports.
enum ReportTag {
    tagRegCard = 0,
    tagOther = 1,
    tagInstruction = 2,
    tagTERSAState = 11,
    tagSickList = 12,
    tagSchoolBlank = 13,
};
