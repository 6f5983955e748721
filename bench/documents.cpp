// The documents' waits the applicant feels: from the second "Так" until the card's preview is on
// the screen, the preview window alone coming up with its page painted, and one PDF export with
// its protection.
#include "app/fonts.h"
#include "core/dm.h"
#include "core/report/report.h"
#include "documents/pdfexport.h"
#include "documents/preview.h"
#include "documents/previewview.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// A registration as step 230 leaves it: school, address, two subjects, centre positioned.
void prepareApplicant(TDM &dm)
{
    Table &s = *dm.mdStudent;
    s.setValue("RegType", 101);
    s.setValue("SCID", QStringLiteral("{DCF42D30-378F-59E4-95CE-F3BBFF15207C}"));
    s.setValue("BirthDay", QDate(1996, 1, 1));
    s.setValue("DocType", 1);
    s.setValue("Phones", QStringLiteral("0501234567"));
    s.setValue("BullLang", 1);
    s.setValue("TerPlace", QStringLiteral("8036100000"));
    s.setValue("PostIndex", QStringLiteral("03150"));
    s.setValue("StreetType", 1);
    s.setValue("StreetName", QStringLiteral("Велика Васильківська"));
    s.setValue("HouseNum", QStringLiteral("100"));
    s.setValue("FlatNum", QStringLiteral("5"));
    s.setValue("Umovi", 0);
    s.setValue("Translate", 0);
    for (int id : {1, 3}) {
        dm.mdSubjects->locate("SubjID", id);
        dm.mdSubjects->setValue("Checked", 1);
        dm.mdSubjects->setValue("LangID", 1);
    }
    dm.mdUmovi->locate("UMID", 0);
    dm.mdRegCenters->locate("RCID", dm.mdKOATUU->lookup("TerID", QStringLiteral("8036100000"), "RCID"));
    dm.GetRegNum();
}

TDM &dataModule()
{
    static TDM *dm = [] {
        auto *m = new TDM;
        DM = m;
        m->openAll();
        prepareApplicant(*m);
        return m;
    }();
    return *dm;
}

// What the print sequence does before the card: the tables the card reads positioned, the
// subjects, address, education line and barcodes computed.
void readyForTheCard(TDM &dm)
{
    dm.mdDocTypes->locate("DocTypeID", dm.mdStudent->value("DocType"));
    dm.mdStudyLangs->locate("LangID", dm.mdStudent->value("BullLang"));
    dm.GetSelectedSubjs();
    dm.GetFullAddress();
    dm.GetFullSchool();
    dm.GenerateBarCodes();
}

// Steps 3 to 5 of the sequence: position the rows, compute, prepare the card and bring its
// preview up with the first page rendered.
void BM_SecondYesToCardPreview(benchmark::State &state)
{
    TDM &dm = dataModule();
    for (auto _ : state) {
        readyForTheCard(dm);
        TfrmPreview preview(dm.rptRegCard->prepare());
        preview.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(preview.view()->grab());
        benchmark::DoNotOptimize(preview.view()->pageCount());
    }
}
BENCHMARK(BM_SecondYesToCardPreview)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The card prepared and its preview shown: the window made, shown and grabbed whole, as the
// screen would get it. No printer is made on the way; one belongs to "Друк" alone.
void BM_CardPreviewOpen(benchmark::State &state)
{
    TDM &dm = dataModule();
    readyForTheCard(dm);
    for (auto _ : state) {
        TfrmPreview preview(dm.rptRegCard->prepare());
        preview.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(preview.grab());
    }
}
BENCHMARK(BM_CardPreviewOpen)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ExportCardPdf(benchmark::State &state)
{
    TDM &dm = dataModule();
    dm.GetSelectedSubjs();
    dm.GetFullAddress();
    dm.GetFullSchool();
    dm.GenerateBarCodes();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Картка.pdf"));
    for (auto _ : state) {
        // Prepared anew, as each export from a newly shown preview is.
        const QString error = WriteProtectedPdf(dm.rptRegCard->prepare(), file);
        if (!error.isEmpty())
            state.SkipWithError(error.toStdString().c_str());
    }
    state.counters["bytes"] = double(QFileInfo(file).size());
}
BENCHMARK(BM_ExportCardPdf)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RegisterProgramFonts();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
