#include "core/report/report.h"

#include "core/dm.h"
#include "core/report/controlsheet.h"
#include "core/report/infodocs.h"
#include "core/report/regcard.h"
#include "core/report/reportcheck.h"
#include "core/report/reportbuilder.h"
#include "core/report/richtext.h"

#include <QFile>

TReport::TReport(const QString &name, int tag, const QString &title, Builder build, QObject *parent)
    : QObject(parent), Tag(tag), Title(title), m_build(std::move(build))
{
    setObjectName(name);
}

ReportDocument TReport::prepare() const
{
    ReportDocument doc = m_build();
    doc.title = Title;
    doc.tag = Tag;
    return doc;
}

QString TReport::prepareChecked(ReportDocument &doc) const
{
    try {
        doc = prepare();
    } catch (const std::exception &e) {
        return QStringLiteral("Документ «%1» не може бути сформований: %2").arg(Title, QString::fromUtf8(e.what()));
    }
    return ReportRefusal(doc);
}

QString ReportPdfFileName(int tag)
{
    switch (tag) {
    case tagRegCard: return QStringLiteral("Картка.pdf");
    case tagOther: return QStringLiteral("Опис.pdf");
    case tagInstruction: return QStringLiteral("Інструкція.pdf");
    case tagTERSAState: return QStringLiteral("Положення про ТЕРСА 2013.pdf");
    case tagSickList: return QStringLiteral("Перелік захворювань.pdf");
    case tagSchoolBlank: return QStringLiteral("Довідка.pdf");
    default: return QString();
    }
}

namespace {

// The filling instruction: one page of stored rich text over the printable area.
ReportDocument buildInstruction()
{
    ReportDocument doc;
    doc.marginsMm = QMarginsF(25, 20, 10, 20);
    doc.pages.resize(1);
    QFile f(QStringLiteral(":/data/pages/instruction.html"));
    const QString html = f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    const QSizeF area = doc.printableMm();
    PageBuilder(doc.pages[0]).richText(QStringLiteral("text"), QRectF(QPointF(0, 0), area),
                                       LayoutRichText(html, area.width()));
    return doc;
}

}  // namespace

void TDM::CreateReports()
{
    rptRegCard = new TReport(QStringLiteral("rptRegCard"), tagRegCard, QStringLiteral("Картка"),
                             [this] { return BuildRegCard(*this); }, this);
    rptOther = new TReport(QStringLiteral("rptOther"), tagOther, QStringLiteral("Опис"),
                           [this] { return BuildControlSheet(*this); }, this);
    rptInstruction = new TReport(QStringLiteral("rptInstruction"), tagInstruction, QStringLiteral("Інструкція"),
                                 buildInstruction, this);
    rptTERSAState = new TReport(QStringLiteral("rptTERSAState"), tagTERSAState, QStringLiteral("Положення про ТЕРСА 2013"),
                                [this] { return BuildTERSAState(*this); }, this);
    rptSickList = new TReport(QStringLiteral("rptSickList"), tagSickList, QStringLiteral("Перелік захворювань"),
                              BuildSickList, this);
    rptSchoolBlank = new TReport(QStringLiteral("rptSchoolBlank"), tagSchoolBlank, QStringLiteral("Довідка"),
                                 BuildSchoolBlank, this);
}
