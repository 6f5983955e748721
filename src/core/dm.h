#pragma once

#include "core/wildmatch.h"

#include "core/columncache.h"
#include "core/reportvars.h"
#include "core/table.h"

#include <QDate>
#include <QObject>
#include <QString>

class TCWindowThread;
class QFileDialog;
class TReport;

// The data module: every table of a run and the state shared by the wizard, the pickers and
// the documents. One instance, DM, lives from start-up to the end of the program.
//
// Methods that belong to one subsystem are defined next to that subsystem's rules
// (territory.cpp, regnum.cpp, ...); this file only gathers the one instance of the state.
class TDM : public QObject {
    Q_OBJECT
public:
    explicit TDM(QObject *parent = nullptr);
    ~TDM() override;

    // Applicant record and working tables.
    Table *mdStudent;
    Table *mdSubjLang;
    Table *mdOther;
    // Reference tables.
    Table *mdProcess;
    Table *mdRegions;
    Table *mdRegCenters;
    Table *mdDocTypes;
    Table *mdStreetTypes;
    Table *mdRegTypes;
    Table *mdUmovi;
    Table *mdSubjects;
    Table *mdLangs;
    Table *mdLangsLitW;
    Table *mdStudyLangs;
    Table *mdSubjLangTrans;
    Table *mdEOTypes;
    Table *mdKOATUU;
    Table *mdSchools;
    Table *mdTERSAState;

    QList<Table *> tables() const;
    Table *table(const QString &name) const;  // nullptr when unknown

    // Opens a table; a reference table loads its compiled rows on the first opening.
    void openTable(Table *t);
    // The applicant record as the splash prepares it: one empty row, posted, kept in edit state.
    void prepareStudent();
    // The small reference tables in the order the splash's third stage opens them.
    QList<Table *> smallTables() const;
    // Every table in the order the splash opens them (used by tests and tools).
    void openAll();
    // Works out ahead what the pickers' first opening would otherwise wait for: the key indexes
    // of the two directories and the filters' packed columns. For the splash's idle time.
    void prepareDirectories() const;

    // Module state, one instance for the whole run.
    QString CurrRegID = QStringLiteral("00");
    int TerFilterMode = 1;
    QString CurrTerMask = QStringLiteral("0000000000");
    static const QString DividedCities;
    static const QString CampaignYear;
    static const QDate BirthCertLimit;
    static constexpr int MaxSubjCnt = 4;
    static constexpr int MaxForeignCnt = 1;
    static constexpr int DefLangID = 1;
    bool RegInProgress = false;

    // Filter rules.
    bool mdRegTypesFilterRecord(const Table &t, int row) const;
    bool mdKOATUUFilterRecord(const Table &t, int row) const;
    bool mdSchoolsFilterRecord(const Table &t, int row) const;

    // Registration number and barcodes (regnum.cpp, barcodes.cpp).
    void GetRegNum();          // new STID and RegNum in the applicant record; sets RegInProgress
    void GetSelectedSubjs();   // rebuilds mdSubjLang from the ticked subjects
    void GenerateBarCodes();   // the six BarCodeNN values into ReportVars; throws EBarCodeError
    // Full postal address and PlaceHash of the applicant record (address.cpp).
    void GetFullAddress();
    // The education line of the card (FullSchoolInfo) from the record's category and school
    // (school.cpp).
    void GetFullSchool();

    // Named values the reports read (the card's BarCode12 ... BarCode19).
    ReportVariables ReportVars;

    // Documents (core/report/): the enclosures of the inventory, the report templates, and the
    // choice of the PDF file (documents/pdfexport.cpp: runs SVD; empty when cancelled).
    void GetOpys();
    void CreateReports();
    QString frxPDFExport1BeginExport(int ReportTag);
    TReport *rptRegCard = nullptr;
    TReport *rptOther = nullptr;
    TReport *rptInstruction = nullptr;
    TReport *rptTERSAState = nullptr;
    TReport *rptSickList = nullptr;
    TReport *rptSchoolBlank = nullptr;

    // The wait indicator and the save dialog live with the data module; the widget side
    // creates them (they need a display), the rules here never touch them.
    TCWindowThread *wtWait = nullptr;
    QFileDialog *SVD = nullptr;
    // Shows wtWait with aText, no cancel button and an empty bar; ResetWtWait hides it and
    // puts its settings back. Both make wtWait on first use (defined in ui/waitindicator.cpp).
    void InitWtWaitNotEnabled(const QString &aText);
    void ResetWtWait();

private:
    // Positions of the fields the per-row filter rules read, fixed when the tables are made.
    struct FilterColumns {
        int terType, regID, isPrison, terPlace;
    } m_filterCols{};
    int m_regTypesPrisonCol = -1;
    // The school filter's mask, worked out again only when CurrTerMask changes.
    mutable QString m_schoolMaskOf;
    mutable WildMask m_schoolMask;
    mutable bool m_schoolMaskMade = false;
    // Packed copies of the fields the filters compare (see columncache.h).
    mutable TextColumn m_regIDColumn, m_terPlaceColumn;
    mutable IntColumn m_terTypeColumn, m_isPrisonColumn;

    Table *make(const QString &name, QList<FieldDef> fields, const QString &resource = {});
    QHash<Table *, QString> m_resources;
    QSet<Table *> m_loaded;
};

extern TDM *DM;

// Rows from the table text format of data/tables/ (tab-separated, a header of field names,
// "\\N" for Null), as values row after row. Throws TableError naming the table, the line and the reason when the text
// does not fit the table. With textOutlivesRows the text values point into text instead of
// being copied.
QVector<QVariant> parseTableText(const Table &t, QStringView text, bool textOutlivesRows);
QVector<QVariant> parseTableText(const Table &t, const QByteArray &utf8);
// The UTF-16 text of a compiled-in table, readable for the whole run; empty when missing.
QStringView compiledTableText(const QString &resourcePath);
