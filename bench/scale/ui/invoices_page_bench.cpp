// The invoices page on a supermarket's year (1,000,000 sales), with the
// application's services and listeners attached as the main window has
// them: opening it on the open day of 5,000 sales, a typed search applied,
// and scrolling the list a screen at a time. Each is timed from the act to
// the list drawn again, with the longest UI turn meanwhile.
#include "app/app_services.h"
#include "support/app_services_access.h"
#include "app/ui/invoices_page.h"
#include "features/invoice/state/invoice_cubit.h"
#include "features/invoice/ui/invoice_list_section.h"
#include "features/invoice/ui/invoice_screen.h"
#include "scale/scale_fixture.h"
#include "scale/ui/page_wiring.h"
#include "scale/ui/till_app.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

struct InvoicesPage {
    InvoicesPage() {
        screen.reset(makeInvoicesPage(appServices(), wiring.context));
        screen->resize(1440, 860);
        screen->show();
        listed();
    }
    ~InvoicesPage() { screen.reset(); }
    InvoiceCubit& cubit() const { return screen->invoices(); }
    InvoiceListView* list() const { return screen->listSection()->listView(); }
    // Until the read is in and the cards are drawn.
    bool listed() const {
        return TillApp::waitFor([this] { return !cubit().state().loading; }) &&
               TillApp::waitForPaint(list()->viewport());
    }

    PageWiring wiring;
    std::unique_ptr<InvoiceScreen> screen;
};

QDateTime openDay() { return QDateTime(ScaleFixture::now().date(), QTime(0, 0)); }

void BM_InvoicesPageOpenOnADay(benchmark::State& state) {
    InvoicesPage page;
    StallWatch stalls;
    for (auto _ : state) {
        state.PauseTiming();
        page.cubit().resetFilters();
        page.listed();
        stalls.start();
        state.ResumeTiming();
        page.cubit().setDate(openDay(), openDay());
        if (!page.listed()) state.SkipWithError("the day was not listed");
    }
    state.counters["listed"] = double(page.cubit().state().totals.documents);
    state.counters["longest_ui_turn_ms"] = stalls.longestMs();
    state.counters["longest_turn_cpu_ms"] = stalls.longestCpuMs();
}
BENCHMARK(BM_InvoicesPageOpenOnADay)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

// A number typed into the search field and Enter, on the open day: the
// cards of what it finds, then the field emptied again.
void BM_InvoicesPageSearch(benchmark::State& state) {
    InvoicesPage page;
    page.cubit().setDate(openDay(), openDay());
    page.listed();
    const QString number = page.cubit().state().sales.value(page.cubit().state().sales.size() / 2).id;
    QLineEdit* field = page.screen->searchField();
    field->setFocus();
    StallWatch stalls;
    stalls.start();
    for (auto _ : state) {
        // Keys arrive one by one, with the loop turning between them.
        for (const QChar c : number.right(5)) {
            QTest::keyClick(field, c.toLatin1());
            QCoreApplication::processEvents();
        }
        QTest::keyClick(field, Qt::Key_Return);
        if (!page.listed()) state.SkipWithError("nothing was found");
        state.PauseTiming();
        field->clear();
        page.cubit().setSearchQuery(QString());
        page.listed();
        state.ResumeTiming();
    }
    state.counters["longest_ui_turn_ms"] = stalls.longestMs();
    state.counters["longest_turn_cpu_ms"] = stalls.longestCpuMs();
}
BENCHMARK(BM_InvoicesPageSearch)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

// A screen further down the open day's cards, drawn; further pages are read
// on the way as the end of what was read comes near.
void BM_InvoicesPageScroll(benchmark::State& state) {
    InvoicesPage page;
    page.cubit().setDate(openDay(), openDay());
    page.listed();
    QScrollBar* bar = page.list()->verticalScrollBar();
    StallWatch stalls;
    stalls.start();
    for (auto _ : state) {
        if (bar->value() >= bar->maximum()) {
            state.PauseTiming();
            bar->setValue(0);
            TillApp::waitForPaint(page.list()->viewport());
            state.ResumeTiming();
        }
        bar->setValue(bar->value() + bar->pageStep());
        page.list()->viewport()->repaint();
        // One turn of the loop per screen, as a wheel gives: further pages land meanwhile.
        QCoreApplication::processEvents();
    }
    state.counters["read"] = double(page.cubit().state().sales.size());
    state.counters["longest_ui_turn_ms"] = stalls.longestMs();
    state.counters["longest_turn_cpu_ms"] = stalls.longestCpuMs();
}
BENCHMARK(BM_InvoicesPageScroll)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);

}  // namespace
