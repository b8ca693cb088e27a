// The product search as the cashier meets it: the sales page of the whole
// application on the scale store, its search field tapped, and the texts of
// the products page's search typed into it one key at a time.
//
// BM_SalesSearchKeystroke: each keystroke that asks for a search, timed from
// when the page asks (the page waits its pause after the last key on purpose,
// so the pause is not counted) until the product grid has been drawn with the
// results. "ui_turn_max_ms" is the longest the window went without turning
// from the key until that drawing, the key's own turn included.
// "rows_in_max_ms" is the longest any keystroke waited for the search's rows
// to reach the page, "drawn_after_rows_max_ms" the longest for the drawing after.
#include "core/state/background_reload.h"
#include "features/sales/state/sales_product_browser.h"
#include "features/sales/ui/pos_product_grid.h"
#include "features/sales/ui/sales_screen.h"
#include "scale/scale_fixture.h"
#include "scale/search_keystrokes.h"
#include "scale/ui/till_app.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <exception>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// The till's window is the one the cashier works in: a click gives focus
// only in the active window. The X server the benchmarks run on has no
// window manager and is shared with other programs' windows, which take the
// keyboard from this one as they come and go under its pointer.
void inFront(QWidget* window) {
    if (QApplication::activeWindow() != window) QApplication::setActiveWindow(window);
}

// One cashier at the sales page, for every run of the program.
SalesScreen& salesPage() {
    static SalesScreen* page = [] {
        TillApp::placeStore();
        auto* till = new TillApp;
        till->start();
        till->waitForLoginScreen();
        till->signIn(QStringLiteral("cashier1"), ScaleFixture::kPassword);
        SalesScreen* screen = till->openSales();
        BackgroundWork::settle(60000);
        inFront(screen->window());
        // The grid fades in as the page first shows; typing starts on the page at rest.
        if (!TillApp::waitFor([screen] { return screen->productGrid()->contentOpacity() >= 1.0; }))
            throw std::runtime_error("the product grid did not finish fading in");
        return screen;
    }();
    return *page;
}

// The page's pause after the last key: its firing is when the search is asked.
QTimer* searchPause(SalesScreen& page) {
    for (QTimer* timer : page.findChildren<QTimer*>(Qt::FindDirectChildrenOnly))
        if (timer->isSingleShot() && timer->interval() == SalesScreen::kSearchPauseMs) return timer;
    throw std::runtime_error("the search field's pause was not found");
}

// Watches one search through the page: when its pause ran out, when its rows
// reached the grid, and when the grid had been drawn after that, once the
// turn of the loop that drew it had ended.
class SearchWatch final : public QObject {
public:
    SearchWatch(SalesScreen& page, QTimer* pause) : m_pause(pause), m_viewport(page.productGrid()->viewport()) {
        m_clock.start();
        auto* browser = page.findChild<SalesProductBrowser*>();
        if (!browser) throw std::runtime_error("the page has no catalogue browser");
        connect(browser, &SalesProductBrowser::productsChanged, this, [this](SalesProductBrowser::Change change) {
            if (change == SalesProductBrowser::Change::filtered && m_asked >= 0 && m_arrived < 0)
                m_arrived = m_clock.nsecsElapsed();
        });
        pause->installEventFilter(this);
        qApp->installEventFilter(this);
    }
    ~SearchWatch() override { qApp->removeEventFilter(this); }

    bool asked() const { return m_asked >= 0; }
    bool drawn() const { return m_drawn >= 0; }
    double ms() const { return double(m_drawn - m_asked) / 1e6; }
    // The part of it until the rows reached the page, the search's own.
    double rowsMs() const { return double(m_arrived - m_asked) / 1e6; }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        // Seen before the timer's own handling, which starts the search.
        if (receiver == m_pause && event->type() == QEvent::Timer && m_asked < 0) m_asked = m_clock.nsecsElapsed();
        if (receiver == m_viewport && event->type() == QEvent::Paint && m_arrived >= 0 && !m_painted) {
            m_painted = true;
            QTimer::singleShot(0, this, [this] { m_drawn = m_clock.nsecsElapsed(); });
        }
        return false;
    }

private:
    QElapsedTimer m_clock;
    QPointer<QTimer> m_pause;
    QPointer<QWidget> m_viewport;
    qint64 m_asked = -1;
    qint64 m_arrived = -1;
    bool m_painted = false;
    qint64 m_drawn = -1;
};

// A key as the cashier types it, into whatever has the focus: Backspace,
// or a letter with its text (an Arabic letter has no key code of its own).
void typeKey(SalesScreen& page, const QString& text) {
    inFront(page.window());
    QWidget* target = QApplication::focusWidget();
    if (!target) throw std::runtime_error("nothing has the focus");
    if (text.isEmpty()) {
        QTest::keyClick(target, Qt::Key_Backspace);
        return;
    }
    const QChar c = text.at(0);
    const Qt::Key key = c.unicode() < 128 ? QTest::asciiToKey(char(c.unicode())) : Qt::Key_unknown;
    QTest::sendKeyEvent(QTest::Click, target, key, text, Qt::NoModifier);
}

// Keys typed on the way to a text, spaced as a hand types them: slower than
// a scanner, so no run of them is taken for a code, and quicker than the
// page's pause, so only the last of them asks for a search.
constexpr int kHandKeyGapMs = 60;

void pauseBetweenKeys() {
    QElapsedTimer gap;
    gap.start();
    TillApp::waitFor([&] { return gap.elapsed() >= kHandKeyGapMs; });
}

struct Keystroke {
    double ms = 0;
    double rowsMs = 0;
    bool searched = false;
};

// From what the field holds to `text`: back over the letters that differ,
// then the new ones, each its own key event. What the last key asked is
// waited for and timed.
Keystroke typeTowards(SalesScreen& page, QTimer* pause, const QString& text, StallWatch& stalls) {
    QLineEdit* field = page.searchField();
    inFront(page.window());
    if (QApplication::focusWidget() != field) throw std::runtime_error("the search field lost the focus");
    const QString before = field->text();
    qsizetype common = 0;
    while (common < before.size() && common < text.size() && before.at(common) == text.at(common)) ++common;
    // The last key is the one timed: a text the field holds already is typed
    // again from its last letter.
    common = std::min(common, text.size() - 1);
    // An empty text is Backspace.
    QStringList keys;
    for (qsizetype i = before.size(); i > common; --i) keys << QString();
    for (qsizetype i = common; i < text.size(); ++i) keys << QString(text.at(i));

    stalls.start();
    for (qsizetype i = 0; i + 1 < keys.size(); ++i) {
        typeKey(page, keys.at(i));
        pauseBetweenKeys();
    }
    SearchWatch watch(page, pause);
    typeKey(page, keys.last());
    if (field->text() != text) throw std::runtime_error("the search field does not hold the typed text");
    // A space at the end asks for nothing new: the search text is trimmed.
    if (text.trimmed() == before.trimmed()) {
        if (!TillApp::waitFor([&] { return watch.asked(); }, 5000)) throw std::runtime_error("the pause never ran out");
        return {};
    }
    if (!TillApp::waitFor([&] { return watch.drawn(); }))
        throw std::runtime_error(
            QStringLiteral("the grid was not drawn with the results of \"%1\"").arg(text).toStdString());
    return {watch.ms(), watch.rowsMs(), true};
}

void BM_SalesSearchKeystroke(benchmark::State& state) {
    try {
        SalesScreen& page = salesPage();
        QTimer* pause = searchPause(page);
        QLineEdit* field = page.searchField();
        // The cashier taps the field: its own focus policy takes only a click.
        inFront(page.window());
        QTest::mouseClick(field, Qt::LeftButton, {}, field->rect().center());
        if (!TillApp::waitFor([field] { return field->hasFocus(); }, 5000))
            throw std::runtime_error("the search field took no focus from the tap");
        const QStringList texts = SearchKeystrokes::typedTexts(static_cast<int>(state.range(0)));
        SearchKeystrokes::Timed keystrokes;
        double longestTurn = 0;
        double longestTurnCpu = 0;
        // The longest any keystroke spent on the search, and on the drawing.
        double longestRows = 0;
        double longestDrawing = 0;
        for (auto _ : state) {
            for (const QString& text : texts) {
                StallWatch stalls;
                const Keystroke keystroke = typeTowards(page, pause, text, stalls);
                longestTurn = std::max(longestTurn, stalls.longestMs());
                longestTurnCpu = std::max(longestTurnCpu, stalls.longestCpuMs());
                if (!keystroke.searched) continue;
                keystrokes.emplace_back(keystroke.ms, text);
                longestRows = std::max(longestRows, keystroke.rowsMs);
                longestDrawing = std::max(longestDrawing, keystroke.ms - keystroke.rowsMs);
            }
        }
        // Back to the whole list for the next benchmark of the run.
        QTest::keyClick(field, Qt::Key_Escape);
        BackgroundWork::settle(60000);
        state.counters["ui_turn_max_ms"] = longestTurn;
        state.counters["ui_turn_cpu_max_ms"] = longestTurnCpu;
        state.counters["rows_in_max_ms"] = longestRows;
        state.counters["drawn_after_rows_max_ms"] = longestDrawing;
        SearchKeystrokes::report(state, std::move(keystrokes));
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}
BENCHMARK(BM_SalesSearchKeystroke)->Apply(SearchKeystrokes::eachLength);

}  // namespace
