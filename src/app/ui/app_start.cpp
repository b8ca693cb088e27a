#include "app/ui/app_start.h"

#include "app/persistence_start.h"
#include "app/ui/app_language.h"
#include "app/ui/app_window.h"
#include "app/ui/my_app.h"
#include "app/ui/store_notices.h"
#include "app/setup.h"
#include "core/locale/locale_cubit.h"
#include "core/data/persistence/persistence_manager.h"
#include "core/locale/localization.h"
#include "core/platform/app_process.h"
#include "core/logging/file_logger.h"
#include "core/services/printing/printing_service.h"
#include "core/services/printing/ui/system_print_service.h"
#include "core/state/background_reload.h"
#include "core/theme/font_loader.h"
#include "core/theme/ui/theme_applier.h"
#include "core/utils/pages_ahead.h"
#include "features/auth/state/user_cubit.h"
#include "features/activation/ui/animated_startup_splash.h"
#include "features/activation/ui/splash_pictures.h"
#include "features/activation/ui/startup_failure_view.h"
#include "features/activation/ui/startup_screen.h"

#include <QApplication>
#include <QBackingStore>
#include <QDBusConnection>
#include <QEvent>
#include <QFile>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <fontconfig/fontconfig.h>

#ifdef Q_OS_LINUX
#include <dlfcn.h>
#endif

#include <atomic>
#include <future>
#include <memory>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// How long an undrawn window waits before the store opens anyway.
constexpr int kStoreOpenFallbackMs = 250;
// How long the till stays idle before its freed memory goes back.
constexpr int kMemoryReleaseIdleMs = 3000;

// The store opened on a worker; the splash held until it is, or replaced by its failure.
void beginStore(const std::shared_ptr<AppServices>& services, const QPointer<StartupScreen>& screen) {
    PersistenceStart::begin(
        services,
        [screen] {
            if (!screen) return;
            // A store that did not open says why here; the login screen
            // could only say that nothing can be read.
            if (const auto failure = PersistenceInitializer::lastFailure()) {
                ThemeApplier::releaseStyleSheet();
                screen->showFailure(*failure);
                QObject::connect(screen->failureView(), &StartupFailureView::closeRequested, screen,
                                 [] { AppProcess::exit(1); });
                return;
            }
            screen->release();
        },
        [screen] {
            if (screen) screen->showPreparingStore();
        });
}

// Requests to the display server wait in the connection's buffer until the
// event loop next sends them. Sent now, what the server does for them runs
// while this process goes on with its own work. The connection's library is
// the toolkit's; its flush is looked up where it is loaded.
void sendDisplayRequestsNow() {
#if defined(Q_OS_LINUX) && QT_CONFIG(xcb)
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection()) return;
    using Flush = int (*)(xcb_connection_t*);
    static const auto flush = reinterpret_cast<Flush>(::dlsym(RTLD_DEFAULT, "xcb_flush"));
    if (flush) flush(x11->connection());
#endif
}

// The window's pixels for its first frame, made before the splash is. They
// are memory shared with the display server, which prepares its own side of
// them when they are made: tens of milliseconds for a full screen, answering
// nothing else meanwhile. Made by the first frame, that work went to the
// server with the frame and held it back from the screen; made here and sent
// at once, it runs while the services and the splash are made. Their pages
// are mapped on a thread meanwhile: left to the first frame, each page's first
// write trapped into the kernel on its own, over a thousand traps costing more
// than the drawing on this kind of machine. Mapped before the server's part
// was sent, they only came later.
void prepareWindowPixels(QWidget& window) {
    QBackingStore* store = window.backingStore();
    if (!store || !window.isVisible() || window.size().isEmpty()) return;
    // The size the first frame asks for: the pixels are made for it only once.
    if (store->size() != window.size()) store->resize(window.size());
    sendDisplayRequestsNow();
    const QPaintDevice* device = store->paintDevice();
    if (!device || device->devType() != QInternal::Image) return;
    const auto* pixels = static_cast<const QImage*>(device);
    static std::future<void> mapping;
    mapping = std::async(std::launch::async,
                         [bits = pixels->constBits(), bytes = pixels->sizeInBytes()] { mapPagesAhead(bits, bytes); });
}

#ifdef __GLIBC__
std::atomic<int> g_memoryReleases{0};

// Puts the release off while the cashier is at the till: a key, a tap or
// the wheel starts its wait again.
class InputWatch final : public QObject {
public:
    explicit InputWatch(QTimer* idle) : QObject(idle), m_idle(idle) {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::KeyPress:
            case QEvent::MouseButtonPress:
            case QEvent::TouchBegin:
            case QEvent::Wheel:
                if (m_idle->isActive()) m_idle->start();
                break;
            default:
                break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QTimer* m_idle;
};

// The allocator keeps the blocks a reload or a page freed for its next
// requests, resident: after a hundred sales a third of the process was heap
// held free. Once the till has been left alone for a few seconds, with no
// work under way and no key or tap, its whole free pages go back to the
// system, on a thread of their own. Never in the middle of a sale: the
// release holds the allocator for tens of milliseconds on a large heap, and
// the pages given back are faulted in again by the next reads.
void releaseFreedMemoryOnceIdle() {
    static QPointer<QTimer> idle;
    if (!idle) {
        idle = new QTimer(QCoreApplication::instance());
        idle->setSingleShot(true);
        idle->setInterval(kMemoryReleaseIdleMs);
        new InputWatch(idle);
        QObject::connect(idle, &QTimer::timeout, [] {
            if (BackgroundWork::pending() != 0) return;
            static QThreadPool* const pool = [] {
                auto* made = new QThreadPool;
                made->setObjectName(QStringLiteral("memory"));
                made->setMaxThreadCount(1);
                return made;
            }();
            pool->start([] {
                malloc_trim(0);
                ++g_memoryReleases;
            });
        });
    }
    idle->start();
}
#endif

}  // namespace

void tuneAllocator() {
#ifdef __GLIBC__
    // Lists of thousands of rows are read on worker threads, and glibc gives
    // each thread an arena of its own that keeps what it freed resident: a
    // reload after every sale would leave a copy behind in each. Two arenas
    // keep the till's footprint flat across sales.
    mallopt(M_ARENA_MAX, 2);
    // A fixed threshold for mapping big blocks of their own: left to itself
    // glibc raises it after each big block freed, and the product lists and
    // page images read after a sale then come from the heap, whose freed
    // middle it keeps resident.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    static const bool releases = [] {
        // Told on whichever thread's work ended last; the idle wait is the window's.
        BackgroundWork::whenSettled([] {
            if (QCoreApplication* app = QCoreApplication::instance())
                QMetaObject::invokeMethod(app, &releaseFreedMemoryOnceIdle, Qt::QueuedConnection);
        });
        return true;
    }();
    Q_UNUSED(releases);
#endif
}

void connectSessionBusAhead() {
    // The window's first show sets up the screen readers' bridge, which
    // connects to the session bus and waits for it; with no bus named in the
    // environment the bus library even starts a process to look for one.
    // Asked for here, the connection is made while the application object is,
    // and the show finds it made. Qt takes the first thread that asks for its
    // thread data as the main one, so this thread asks before the other starts.
    QThread::currentThread();
    static std::future<void> connecting =
        std::async(std::launch::async, [] { (void)QDBusConnection::sessionBus().isConnected(); });
}

void readFontConfigurationAhead() {
    // The bundled fonts are registered once the application object is made,
    // and the first registration reads the system's font configuration: some
    // sixty files of rules, tens of milliseconds that the splash's labels and
    // the theme wait for. Read here, it is ready by then; the font system
    // then finds it read and uses it.
    static std::future<void> reading = std::async(std::launch::async, [] { (void)FcInit(); });
}

int freedMemoryReleases() {
#ifdef __GLIBC__
    return g_memoryReleases.load();
#else
    return 0;
#endif
}

std::shared_ptr<AppServices> startApplication(AppWindow& window) {
    // Again for a start that did not begin in main(): tests and benchmarks.
    tuneAllocator();
#ifdef __GLIBC__
    // With TZ unset, glibc looks at /etc/localtime again at every local-time
    // conversion, and a day's log or a page of sales converts thousands of
    // times: an eighth of reading five days of operations went on that.
    // Naming the same file reads it once; the zone is the system's either way
    // (Qt knows this value stands for the system's zone). A TZ set by the
    // user is left as it is.
    if (!qEnvironmentVariableIsSet("TZ") && QFile::exists(QStringLiteral("/etc/localtime")))
        qputenv("TZ", ":/etc/localtime");
#endif
    // The bundled fonts are read and the font system set up on a thread
    // while the window and the services are made; the theme waits for them.
    FontLoader::loadAhead();
    window.setupWindow();
    prepareWindowPixels(window);

    const std::shared_ptr<AppServices> services = setup();
    Localization::instance().follow(services->locale.get());
    // The window takes the whole screen, and the splash the whole window: its
    // pictures are made meanwhile, for that size and the language it opens in.
    if (const QScreen* screen = window.screen())
        SplashPictures::prepare(screen->geometry().size(), Localization::instance().isRightToLeft());
    // The splash sets its own looks; the application's style sheet comes
    // after its first frame, and at the latest before any other view.
    ThemeApplier::holdStyleSheet();
    AppLanguage::follow();
    PersistenceStart::setLanguageStep([locale = std::weak_ptr<LocaleCubit>(services->locale)] {
        if (auto cubit = locale.lock()) cubit->load();
    });
    PrintingService::setPrintService(std::make_shared<SystemPrintService>());
    StoreNotices::install(services->users.get(), &window);

    // The splash is drawn before the store opens: the first open of a big
    // store builds its indexes for minutes, and the window stays live and
    // says so meanwhile. The root view reads the store, so it comes once the
    // open and its steps are done.
    FileLogger::info(QStringLiteral("App starting via StartupScreen"), QStringLiteral("Main"));
    auto* startup = new StartupScreen();
    startup->hold();
    QObject::connect(startup, &StartupScreen::firstFrameDrawn, startup, [] { ThemeApplier::releaseStyleSheet(); });
    QObject::connect(startup, &StartupScreen::splashFinished, startup, [startup, services] {
        ThemeApplier::releaseStyleSheet();
        startup->setRootView(new MyApp(services));
    });
    window.setContent(startup);

    // The open runs on a worker, yet until the first frame is on the screen it
    // would take the processor, the disk and the allocator from it; the splash
    // does not wait for the store, so the open starts once that frame is
    // drawn. A window that is never drawn (hidden, or a display that never
    // asks for a frame) starts it a moment later all the same.
    const QPointer<StartupScreen> screen(startup);
    auto openStore = [services, screen, started = std::make_shared<bool>(false)] {
        if (*started) return;
        *started = true;
        beginStore(services, screen);
    };
    QObject::connect(startup, &StartupScreen::firstFrameDrawn, startup, openStore);
    QTimer::singleShot(kStoreOpenFallbackMs, startup, openStore);
    return services;
}

void showStartupError(AppWindow& window, const QString& error) {
    // A style sheet still held back must not come over this page later.
    ThemeApplier::releaseStyleSheet();
    qApp->setStyleSheet(QString());
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    QApplication::setPalette(QApplication::style()->standardPalette());
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    window.setContent(makeStartupErrorPage(error));
    if (!window.isVisible()) window.show();
}
