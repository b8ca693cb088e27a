/*
 * Runs the real application inside the benchmark process, sending its widgets mouse and key events
 * and turning the event loop until the expected screen shows. A step that misses its result throws
 * std::runtime_error, while waitFor and waitForPaint themselves return false. The steps build on
 * each other: the process home comes first, then the store, the start, the sign-in and the sales
 * page, which scanning and paying look up again through the navigator. StallWatch measures the
 * same loop with a timer, so it belongs on the thread that runs it.
 */
#include "scale/ui/till_app.h"

#include "app/ui/app_start.h"
#include "app/ui/app_window.h"
#include "support/app_services_access.h"
#include "core/data/persistence/persistence_manager.h"
#include "core/state/background_reload.h"
#include "core/ui/components/gradient_icon_button.h"
#include "core/ui/navigation/app_navigator.h"
#include "core/utils/app_paths.h"
#include "features/activation/ui/animated_startup_splash.h"
#include "features/activation/ui/startup_screen.h"
#include "features/auth/state/user_cubit.h"
#include "features/auth/ui/login_dialogs.h"
#include "features/auth/ui/login_screen.h"
#include "features/auth/ui/user_card.h"
#include "features/dashboard/ui/custom_sidebar.h"
#include "features/dashboard/ui/dashboard_screen.h"
#include "features/invoice/ui/invoice_preview_screen.h"
#include "features/sales/domain/payment_model.h"
#include "features/sales/state/sales_screen_model.h"
#include "features/sales/ui/payment_dialog.h"
#include "features/sales/ui/sales_cart_panel.h"
#include "features/sales/ui/sales_screen.h"
#include "scale/scale_fixture.h"
#include "scale/scale_store.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <ctime>
#include <stdexcept>

namespace {

// Notes when a widget that `matches` is first drawn, once the turn of the
// loop that drew it has ended, so what was drawn is on the screen.
class PaintWatch final : public QObject {
public:
    // Filtering on the application object shows events for widgets that do not exist yet, so a
    // watch can be set before the page it waits for is made.
    explicit PaintWatch(std::function<bool(QWidget*)> matches) : m_matches(std::move(matches)) {
        qApp->installEventFilter(this);
    }
    // A paint of a descendant counts too. The QPointer turns null if the widget is destroyed, and
    // the watch then matches nothing.
    explicit PaintWatch(QWidget* widget)
        : PaintWatch([target = QPointer<QWidget>(widget)](QWidget* painted) {
              return target && (painted == target || target->isAncestorOf(painted));
          }) {}
    ~PaintWatch() override { qApp->removeEventFilter(this); }
    bool drawn() const { return m_drawn; }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_painted) {
            auto* widget = qobject_cast<QWidget*>(receiver);
            if (widget && m_matches(widget)) {
                m_painted = true;
                // The filter runs before the widget handles the paint, so the flag waits for a
                // zero timer in a later turn. With `this` as its context, the timer is dropped if
                // the watch is destroyed first.
                QTimer::singleShot(0, this, [this] { m_drawn = true; });
            }
        }
        return false;
    }

private:
    std::function<bool(QWidget*)> m_matches;
    bool m_painted = false;
    bool m_drawn = false;
};

// A widget on a page of the given kind.
template <class Page>
bool onPage(QWidget* widget) {
    // The walk starts at the widget itself and also crosses from a dialog to its parent, so a
    // caller that wants one window only must check window() as well.
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (qobject_cast<Page*>(w)) return true;
    return false;
}

[[noreturn]] void failed(const char* what) { throw std::runtime_error(what); }

}  // namespace

StallWatch::StallWatch() {
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(2);
    QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
        const qint64 now = m_clock.nsecsElapsed();
        // Ticks at 2, 4 and 54 ms leave 50 ms as the longest. The timer's own interval is part of
        // each gap, so an idle loop shows about 2 ms rather than 0.
        m_longest = std::max(m_longest, now - m_last);
        m_last = now;
        const qint64 cpu = threadCpuNs();
        m_cpuLongest = std::max(m_cpuLongest, cpu - m_cpuLast);
        m_cpuLast = cpu;
    });
}

// Must run before either result is read. The clock restarts together with m_last at 0, and CPU
// time takes its present value as the base, since the thread's counter cannot be reset.
void StallWatch::start() {
    m_clock.start();
    m_last = 0;
    m_longest = 0;
    m_cpuLast = threadCpuNs();
    m_cpuLongest = 0;
    m_timer.start();
}

// A stall still going on has not let the timer fire, so the time since the last tick is compared
// too. Nothing stops the clock: read the result before other work blocks the loop.
double StallWatch::longestMs() const { return double(std::max(m_longest, m_clock.nsecsElapsed() - m_last)) / 1e6; }

// Has to be called on the thread that runs the timer, because the CPU clock is that of the calling
// thread.
double StallWatch::longestCpuMs() const { return double(std::max(m_cpuLongest, threadCpuNs() - m_cpuLast)) / 1e6; }

qint64 StallWatch::threadCpuNs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

namespace {
// Points at the static in prepareProcess, and stays null until that has run, which makes
// removeProcessHome do nothing.
QTemporaryDir* g_processHome = nullptr;
}

void TillApp::prepareProcess() {
    static QTemporaryDir home;
    g_processHome = &home;
    if (!home.isValid()) failed("no temporary home");
    // Qt's standard paths prefer the XDG variables to HOME, so leaving them set could still lead
    // to the user's own folders.
    qputenv("HOME", QFile::encodeName(home.path()));
    qunsetenv("XDG_DATA_HOME");
    qunsetenv("XDG_CONFIG_HOME");
    QCoreApplication::setOrganizationName(QStringLiteral("Tallora"));
    QCoreApplication::setApplicationName(QStringLiteral("tallora-pos"));
}

void TillApp::removeProcessHome() {
    if (g_processHome) g_processHome->remove();
}

TillApp::TillApp() = default;

TillApp::~TillApp() = default;

void TillApp::placeStore() {
    // Once per process: a copy is a gigabyte and a half.
    static const bool placed = [] {
        // If the copy throws, the static stays uninitialised and the next call tries again.
        ScaleFixture::copyInto(AppPaths::dataRoot());
        return true;
    }();
    Q_UNUSED(placed);
}

bool TillApp::waitFor(const std::function<bool()>& done, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    // The condition is tested before the deadline, so one that already holds returns without a
    // turn of the loop, and one met in the last turn still counts. Each pass sleeps in a nested
    // loop for about 1 ms; a long handler can overrun the timeout.
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QEventLoop wait;
        QTimer::singleShot(1, &wait, &QEventLoop::quit);
        wait.exec();
    }
    return true;
}

bool TillApp::waitForPaint(QWidget* widget, int timeoutMs) {
    PaintWatch watch(widget);
    // The watch is already in place when the repaint is asked for. A hidden widget gets no paint,
    // so the wait then ends in false.
    widget->update();
    return waitFor([&] { return watch.drawn(); }, timeoutMs);
}

double TillApp::residentMiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text)) return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (!line.startsWith("VmRSS:")) continue;
        // The kernel gives the figure in kB: "VmRSS: 204800 kB" becomes 200 MiB. A file that
        // cannot be opened gives 0.
        return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

void TillApp::start() {
    m_window = std::make_unique<AppWindow>();
    useAppServices(startApplication(*m_window));
    // Looked up once without waiting, so the startup screen must already be the window's content
    // when startApplication returns.
    auto* startup = qobject_cast<StartupScreen*>(m_window->content());
    if (!startup) failed("the startup screen did not show");
    if (!waitForPaint(startup)) failed("the splash was not drawn");
}

void TillApp::waitForLoginScreen() {
    const bool shown = waitFor([] {
        auto* login = qobject_cast<LoginScreen*>(AppNavigator::instance().current());
        return login && login->isVisible() && login->userAreaView() == LoginScreen::UserAreaView::cards;
    });
    if (!shown) failed("the login screen did not show its cards");
}

void TillApp::startAtLoginScreen() {
    placeStore();
    start();
    waitForLoginScreen();
    BackgroundWork::settle(60000);
}

void TillApp::signOut() {
    BackgroundWork::settle(60000);
    appServices().users->logout();
    waitForLoginScreen();
    BackgroundWork::settle(60000);
}

void TillApp::signIn(const QString& username, const QString& password, const std::function<void()>& entered) {
    auto* login = qobject_cast<LoginScreen*>(AppNavigator::instance().current());
    if (!login) failed("no login screen");
    UserCard* chosen = nullptr;
    for (UserCard* card : login->userCards()->cards())
        if (card->user().username == username) chosen = card;
    if (!chosen) failed("no card for the account");
    QTest::mouseClick(chosen, Qt::LeftButton, {}, chosen->rect().center());
    PasswordDialog* dialog = nullptr;
    // The dialog is looked up anew on each pass, and typing waits until its password field has the
    // focus.
    if (!waitFor([&] {
            dialog = qobject_cast<PasswordDialog*>(QApplication::activeModalWidget());
            return dialog && dialog->isVisible() && dialog->passwordInput()->hasFocus();
        }))
        failed("the password dialog did not open");
    QTest::keyClicks(dialog->passwordInput(), password);
    // This application's main window: another's still on the screen must not answer for it.
    PaintWatch drawn([window = m_window.get()](QWidget* painted) {
        return painted->window() == window && onPage<DashboardScreen>(painted);
    });
    // Called with the password typed and the paint watch set, so a clock started here covers just
    // Enter and what follows, and no early paint is missed.
    if (entered) entered();
    QTest::keyClick(dialog->passwordInput(), Qt::Key_Return);
    if (!waitFor([&] { return drawn.drawn(); })) failed("the main window was not drawn");
}

void TillApp::signInAsManager(QElapsedTimer& clock, StallWatch& stalls) {
    signIn(QStringLiteral("admin"), ScaleFixture::kPassword, [&] {
        clock.start();
        stalls.start();
    });
}

DashboardScreen* TillApp::dashboard() const {
    // Null while another screen is current, such as the login screen or the receipt preview.
    return qobject_cast<DashboardScreen*>(AppNavigator::instance().current());
}

SalesScreen* TillApp::openSales() {
    DashboardScreen* window = dashboard();
    if (!window) failed("no main window");
    QWidget* entry = window->sidebar()->row(QStringLiteral("sales"));
    if (!entry) failed("no sales entry in the side bar");
    QTest::mouseClick(entry, Qt::LeftButton, {}, entry->rect().center());
    SalesScreen* screen = nullptr;
    // The page may not exist until the click is handled, so each pass searches again.
    if (!waitFor([&] { return (screen = window->findChild<SalesScreen*>()) != nullptr && screen->isVisible(); }))
        failed("the sales page did not open");
    if (!waitForPaint(screen)) failed("the sales page was not drawn");
    return screen;
}

void TillApp::scan(const QString& code) {
    SalesScreen* screen = dashboard() ? dashboard()->findChild<SalesScreen*>() : nullptr;
    if (!screen) failed("no sales page");
    const qsizetype before = screen->model().cart().size();
    // The cashier's next tap comes after the scanned line is on the screen:
    // without waiting for its drawing, the scans' layout and paint would
    // land in the turn of whatever the benchmark times next.
    PaintWatch drawn(screen->cartPanel());
    // A scanner's code and Enter go to whatever has the focus.
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : m_window.get();
    // The target is picked once, so the whole code and its Enter reach the same widget even if the
    // focus moves meanwhile.
    QTest::keyClicks(target, code);
    QTest::keyClick(target, Qt::Key_Return);
    // Success is a longer cart, say from 2 lines to 3. A scan that leaves the number of lines
    // unchanged fails after 5 seconds.
    if (!waitFor([&] { return screen->model().cart().size() > before; }, 5000))
        failed("the scanned product was not added");
    if (!waitFor([&] { return drawn.drawn(); }, 5000)) failed("the scanned line was not drawn");
}

void TillApp::payCash(const std::function<void()>& confirmed) {
    if (!dashboard() || !dashboard()->findChild<SalesScreen*>()) failed("no sales page");
    // Taps as the cashier makes them once the dialog is up: the cash tile,
    // the first quick amount, then Confirm.
    const auto tap = [](QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); };
    bool clicked = false;
    QTimer poll;
    poll.setInterval(5);
    // Each tick makes at most one tap and then lets the dialog react: first the cash tile, on a
    // later tick the quick amount, and Confirm once it is enabled. A timer keeps working even if
    // the F4 key press does not return until the dialog closes.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<PaymentDialog*>(QApplication::activeModalWidget());
        // Taps reach a dialog once it is on the screen.
        if (clicked || !dialog || !dialog->windowHandle() || !dialog->windowHandle()->isExposed()) return;
        if (dialog->model().method() != PaymentMethod::cash) return tap(dialog->tile(PaymentMethod::cash));
        if (dialog->quickAmountChips().isEmpty() || !dialog->quickAmountChips().first()->isVisible()) return;
        if (!dialog->confirmButton()->isActionEnabled()) return tap(dialog->quickAmountChips().first());
        // Set, and the timer stopped, before the tap, so a nested loop inside the click cannot
        // confirm a second time.
        clicked = true;
        poll.stop();
        if (confirmed) confirmed();
        tap(dialog->confirmButton());
    });
    poll.start();
    // Set before F4, since the preview may be drawn before the key press returns.
    PaintWatch drawn(&onPage<InvoicePreviewScreen>);
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : m_window.get();
    QTest::keyClick(target, Qt::Key_F4);
    if (!waitFor([&] { return drawn.drawn(); })) failed("the receipt preview was not drawn");
}

void TillApp::leavePreview() {
    auto* preview = qobject_cast<InvoicePreviewScreen*>(AppNavigator::instance().current());
    if (!preview) failed("no receipt preview");
    preview->goBack();
    // Waits for the main window to be current again, without which dashboard() is null and the
    // next scan fails.
    if (!waitFor([] { return qobject_cast<DashboardScreen*>(AppNavigator::instance().current()) != nullptr; }))
        failed("the sales page did not come back");
}

void TillApp::sell(const QStringList& codes, const std::function<void()>& confirmed) {
    for (const QString& code : codes) scan(code);
    payCash(confirmed);
    leavePreview();
}

QStringList TillApp::sellableCodes(int count) {
    const SqlRows rows = globalSqliteManager().database().select(
        QStringLiteral("SELECT id FROM products WHERE is_active = 1 AND stock >= 50 ORDER BY rowid"));
    QStringList codes;
    if (rows.isEmpty()) return codes;
    // Spread over the whole catalogue rather than its first rows.
    const qsizetype step = std::max<qsizetype>(1, rows.size() / std::max(1, count));
    for (qsizetype i = 0; i < rows.size() && codes.size() < count; i += step)
        codes << rows.at(i).value(QStringLiteral("id")).toString();
    return codes;
}
