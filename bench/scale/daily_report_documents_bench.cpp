// The daily report's PDF and workbook of the scale store's open day (5,000
// sales), as the report page builds them after the close: the day's report
// from the store, then the documents from it. A second case carries 200
// product lines, as a report of many products sold would.
#include "shared/business_day/session_repository_impl.h"
#include "core/data/persistence/persistence_manager.h"
#include "features/sessions/domain/daily_report_excel_service.h"
#include "features/sessions/domain/daily_report_pdf_service.h"
#include "shared/store/store_info_repository.h"
#include "scale/scale_fixture.h"
#include "scale/scale_store.h"

#include <benchmark/benchmark.h>

namespace {

std::optional<DailyReport> openDayReport(int products) {
    ScaleStore::get().install();
    SessionRepositoryImpl sessions(globalStoreAccess());
    // A failed read is logged by the repository; the benchmark then reports no day.
    std::optional<DailyReport> report = sessions.generateDailyReport(ScaleFixture::openDayId()).value_or(std::nullopt);
    if (!report || report->topProducts.isEmpty()) return report;
    // More product lines than the close keeps: the workbook lists them all.
    const QList<ProductPerformanceModel> top = report->topProducts;
    for (int i = static_cast<int>(top.size()); i < products; ++i) {
        ProductPerformanceModel line = top.at(i % top.size());
        line.productId += QString::number(i);
        line.productName += QStringLiteral(" %1").arg(i);
        report->topProducts.append(line);
    }
    return report;
}

void BM_DailyReportPdf(benchmark::State& state) {
    const std::optional<DailyReport> report = openDayReport(static_cast<int>(state.range(0)));
    if (!report) {
        state.SkipWithError("the open day has no report");
        return;
    }
    StoreInfoRepository store(globalStoreAccess());
    qint64 bytes = 0;
    for (auto _ : state) {
        const QByteArray pdf = DailyReportPdfService::generateDailyReportPDF(*report, store.getStoreInfo());
        bytes = pdf.size();
        benchmark::DoNotOptimize(pdf.constData());
    }
    state.counters["sales"] = report->totalInvoices;
    state.counters["products"] = static_cast<double>(report->topProducts.size());
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_DailyReportPdf)->Arg(15)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DailyReportWorkbook(benchmark::State& state) {
    const std::optional<DailyReport> report = openDayReport(static_cast<int>(state.range(0)));
    if (!report) {
        state.SkipWithError("the open day has no report");
        return;
    }
    StoreInfoRepository store(globalStoreAccess());
    for (auto _ : state) {
        const Result<QByteArray> workbook =
            DailyReportExcelService::generateDailyReportExcel(*report, std::nullopt, store.getStoreInfo());
        if (!workbook) {
            state.SkipWithError(workbook.error().message.toStdString().c_str());
            break;
        }
        benchmark::DoNotOptimize(workbook->constData());
    }
    state.counters["sales"] = report->totalInvoices;
    state.counters["products"] = static_cast<double>(report->topProducts.size());
}
BENCHMARK(BM_DailyReportWorkbook)->Arg(15)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
