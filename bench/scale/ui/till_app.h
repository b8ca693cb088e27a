#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

class AppWindow;
class DashboardScreen;
class SalesScreen;
class QWidget;

// The longest time the event loop went without turning: a timer asks to run
// every 2 ms, and the widest gap between two of its runs is how long the
// window could not draw or take a key.
class StallWatch final : public QObject {
public:
    StallWatch();
    void start();
    // The widest gap so far, in milliseconds, the one still open included.
    double longestMs() const;
    // The most CPU time this thread spent between two turns, in
    // milliseconds: what the stall costs without the wait for a core that a
    // loaded machine adds to the gap.
    double longestCpuMs() const;
    // CPU time the calling thread has used so far, in nanoseconds.
    static qint64 threadCpuNs();

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
    qint64 m_cpuLast = 0;
    qint64 m_cpuLongest = 0;
};

// The application itself, started in this process as its own entry starts
// it, on a copy of the scale store, and driven as a cashier drives it: mouse
// clicks on the cards and buttons, a scanner's burst of keys, the payment
// dialog's own buttons.
class TillApp {
public:
    // Before the application object exists: a home of its own, so the store
    // copy, logs and checkpoints stay out of the user's folders.
    static void prepareProcess();
    // Removes that home with the store copy in it (a gigabyte and a half):
    // a process that ends without unwinding would leave it behind.
    static void removeProcessHome();

    TillApp();
    ~TillApp();
    TillApp(const TillApp&) = delete;
    TillApp& operator=(const TillApp&) = delete;

    // Copies the scale store to where the application looks for its
    // database, once per process.
    static void placeStore();

    // Starts the application and returns once the splash has been drawn.
    void start();
    // Waits until the splash has faded to the login screen and its cards show.
    void waitForLoginScreen();
    // Places the store, starts the application and waits until its login
    // screen shows its cards and what the start set off has settled.
    void startAtLoginScreen();
    // Back to the login screen, as the idle lock would bring it, once what
    // the sign-in set off has settled; returns once that has settled too.
    void signOut();
    // Chooses the account's card, types the password and presses Enter;
    // returns once the main window is on show and drawn. `entered` runs
    // right before Enter.
    void signIn(const QString& username, const QString& password, const std::function<void()>& entered = {});
    // Signs the store's manager in, `clock` and `stalls` started right before Enter.
    void signInAsManager(QElapsedTimer& clock, StallWatch& stalls);
    DashboardScreen* dashboard() const;
    // Clicks the side bar's Sales entry; returns once the page is drawn.
    SalesScreen* openSales();
    // A scanner's keys for `code` and Enter, into whatever has the focus.
    void scan(const QString& code);
    // Pays the cart in cash through the payment dialog (F4, a quick amount,
    // then a click on Confirm). `confirmed` runs right before that click.
    // Returns once the receipt preview is drawn.
    void payCash(const std::function<void()>& confirmed = {});
    // Back from the receipt preview to the sales page.
    void leavePreview();
    // One customer: the codes scanned, paid in cash, back from the preview.
    void sell(const QStringList& codes, const std::function<void()>& confirmed = {});

    // Codes of products with stock to sell, `count` of them spread over the
    // catalogue.
    static QStringList sellableCodes(int count);

    // Runs the event loop until `done` holds; false after `timeoutMs`.
    static bool waitFor(const std::function<bool()>& done, int timeoutMs = 30000);
    // Runs the event loop until `widget` has been drawn once more.
    static bool waitForPaint(QWidget* widget, int timeoutMs = 30000);

    // Resident memory of the process, in MiB.
    static double residentMiB();

private:
    std::unique_ptr<AppWindow> m_window;
};
