#include "features/dashboard/ui/dashboard_screen.h"

#include "core/locale/bilingual.h"
#include "core/theme/palette.h"
#include "core/auth/permissions.h"
#include "core/locale/localization.h"
#include "core/ui/components/kit_painting.h"
#include "core/state/background_reload.h"
#include "core/ui/functions/later_turn.h"
#include "core/ui/functions/motion_snack_bar.h"
#include "core/ui/navigation/app_navigator.h"
#include "features/auth/state/user_cubit.h"
#include "features/dashboard/state/stock_alerts_hub.h"
#include "features/dashboard/ui/custom_sidebar.h"
#include "core/ui/components/kit_icon.h"
#include "features/dashboard/ui/dashboard_pages.h"
#include "features/dashboard/ui/idle_detector.h"
#include "features/dashboard/ui/pos_status_bar.h"
#include "features/products/state/product_cubit.h"
#include "shared/sale_record/sales_repository_impl.h"
#include "shared/store/settings_cubit.h"

#include <QAbstractAnimation>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <memory>
#include <utility>

namespace {

using Palette::kPageGround;

// The light grey ground the pages stand on.
class PageArea final : public QWidget {
public:
    explicit PageArea(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("dashboardPageArea"));
        // Its ground covers it whole: the views behind it (the start-up
        // screen, the window's own ground) are not drawn under every frame.
        setAttribute(Qt::WA_OpaquePaintEvent);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
    }

    // Runs `work` on a later turn once the area has been drawn.
    void afterFirstPaint(std::function<void()> work) { m_afterPaint = std::move(work); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor::fromRgba(kPageGround));
        if (m_afterPaint) runOnLaterTurn(this, std::exchange(m_afterPaint, nullptr));
    }

private:
    std::function<void()> m_afterPaint;
};

// Runs `atQuiet` once `window` has drawn no frame for a while (the page on
// show filled and drawn), or at the latest after `kQuietAtMostMs`. Counts as
// pending work until then.
class OnQuietWindow final : public QObject {
public:
    OnQuietWindow(QWidget* window, QObject* context, std::function<void()> atQuiet)
        : QObject(context), m_atQuiet(std::move(atQuiet)) {
        m_quiet.setSingleShot(true);
        connect(&m_quiet, &QTimer::timeout, this, &OnQuietWindow::run);
        m_quiet.start(kQuietMs);
        QTimer::singleShot(kQuietAtMostMs, this, &OnQuietWindow::run);
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::UpdateRequest && m_atQuiet) m_quiet.start(kQuietMs);
        return false;
    }

private:
    static constexpr int kQuietMs = 100;
    static constexpr int kQuietAtMostMs = 1500;

    void run() {
        if (!m_atQuiet) return;
        std::exchange(m_atQuiet, nullptr)();
        deleteLater();
    }

    std::function<void()> m_atQuiet;
    QTimer m_quiet;
    BackgroundWork::Hold m_hold;
};

// A window that never gets its first frame (hidden at once, or too small to
// draw the page area) still makes its page after this long.
constexpr int kFirstPageFallbackMs = 250;

// The menu button at the start of the narrow top bar.
class MenuButton final : public QWidget {
public:
    MenuButton(std::function<void()> onTap, QWidget* parent) : QWidget(parent), m_onTap(std::move(onTap)) {
        setFixedSize(40, 40);
        setCursor(Qt::PointingHandCursor);
        setObjectName(QStringLiteral("menuButton"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (underMouse()) {
            p.setPen(Qt::NoPen);
            p.setBrush(Palette::withAlpha(Palette::kBlack, 14));
            p.drawEllipse(QRectF(rect()));
        }
        KitIcon::menu().paint(p, QRectF(rect()).adjusted(9, 9, -9, -9), QColor(Palette::kDarkGrey));
    }
    void enterEvent(QEnterEvent*) override { update(); }
    void leaveEvent(QEvent*) override { update(); }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap) m_onTap();
    }

private:
    std::function<void()> m_onTap;
};

using Bilingual::pick;

}  // namespace

// ---------------------------------------------------------------- drawer

DashboardDrawer::DashboardDrawer(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("dashboardDrawer"));
    m_slide = new QVariantAnimation(this);
    m_slide->setDuration(250);
    m_slide->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_progress = v.toDouble();
        place();
        update();
    });
    connect(m_slide, &QVariantAnimation::finished, this, [this] {
        if (!m_open) hide();
    });
    hide();
}

void DashboardDrawer::setSidebar(CustomSidebar* sidebar) {
    m_sidebar = sidebar;
    sidebar->setParent(this);
    place();
}

void DashboardDrawer::setSidebarMaker(std::function<CustomSidebar*()> make) { m_makeSidebar = std::move(make); }

CustomSidebar* DashboardDrawer::sidebar() {
    if (!m_sidebar && m_makeSidebar) setSidebar(m_makeSidebar());
    return m_sidebar;
}

void DashboardDrawer::open() {
    if (m_open) return;
    sidebar();
    m_open = true;
    setGeometry(parentWidget()->rect());
    show();
    raise();
    m_slide->stop();
    m_slide->setStartValue(m_progress);
    m_slide->setEndValue(1.0);
    m_slide->start();
}

void DashboardDrawer::close() {
    if (!m_open) return;
    m_open = false;
    m_slide->stop();
    m_slide->setStartValue(m_progress);
    m_slide->setEndValue(0.0);
    m_slide->start();
}

void DashboardDrawer::place() {
    if (!m_sidebar) return;
    const int w = m_sidebar->width();
    const int hidden = static_cast<int>(std::lround((1.0 - m_progress) * w));
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    m_sidebar->setGeometry(rtl ? width() - w + hidden : -hidden, 0, w, height());
}

void DashboardDrawer::resizeEvent(QResizeEvent*) { place(); }

void DashboardDrawer::changeEvent(QEvent* event) {
    // The drawer comes from the reading start, which moves with the language.
    if (event->type() == QEvent::LayoutDirectionChange) place();
    QWidget::changeEvent(event);
}

void DashboardDrawer::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Palette::withAlpha(Palette::kBlack, static_cast<int>(std::lround(0.54 * 255 * m_progress))));
}

void DashboardDrawer::mousePressEvent(QMouseEvent* event) {
    if (m_sidebar && !m_sidebar->geometry().contains(event->position().toPoint())) close();
}

// ---------------------------------------------------------------- screen

DashboardScreen::DashboardScreen(Dependencies dependencies, QWidget* parent)
    : QWidget(parent), m_deps(std::move(dependencies)) {
    setObjectName(QStringLiteral("dashboardScreen"));

    // The frame goes into the idle lock before anything is made in it: a
    // filled frame moved there would be styled again, whole.
    m_frame = new QWidget();
    m_idle = new IdleDetector(
        0, [this] { onIdle(); }, m_frame, this);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->addWidget(m_idle);

    auto* column = new QVBoxLayout(m_frame);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_topBar = new QFrame(m_frame);
    m_topBar->setObjectName(QStringLiteral("dashboardTopBar"));
    m_topBar->setProperty("appBar", true);
    m_topBar->setFixedHeight(56);
    auto* topRow = new QHBoxLayout(m_topBar);
    topRow->setContentsMargins(8, 0, 16, 0);
    topRow->setSpacing(8);
    topRow->addWidget(new MenuButton([this] { openDrawer(); }, m_topBar));
    m_topTitle = new QLabel(m_topBar);
    m_topTitle->setProperty("appBarTitle", true);
    m_topTitle->setObjectName(QStringLiteral("dashboardTopBarTitle"));
    topRow->addWidget(m_topTitle, 1);
    column->addWidget(m_topBar);

    auto* body = new QHBoxLayout();
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    m_sidebar = new CustomSidebar(
        {}, 0, [this](int index) { _onSidebarSelected(index, m_sidebar->items()); }, false,
        [this] {
            m_collapsed = !m_collapsed;
            build();
        },
        m_deps.users, m_deps.alerts, m_frame);
    m_sidebar->setNavigateToLogin([this] { return goToLogin(); });
    body->addWidget(m_sidebar);
    m_pageArea = new PageArea(m_frame);
    body->addWidget(m_pageArea, 1);
    column->addLayout(body, 1);

    m_statusBar = new PosStatusBarHost(m_frame);
    // Its bar fills it with white from edge to edge: nothing behind it shows.
    m_statusBar->setAttribute(Qt::WA_OpaquePaintEvent);
    column->addWidget(m_statusBar);

    m_drawer = new DashboardDrawer(this);
    m_drawer->setSidebarMaker([this] {
        auto* bar = new CustomSidebar(
            {}, 0, [this](int index) { _onSidebarSelected(index, m_drawer->sidebar()->items()); }, false, {},
            m_deps.users, m_deps.alerts);
        bar->setNavigateToLogin([this] { return goToLogin(); });
        bar->rebuild(_buildSidebarItems(), m_selectedIndex, false);
        return bar;
    });

    // A finished stock reload rebuilds the alert list; an alert raised by a
    // product save becomes a warning toast.
    if (StockAlertsHub* hub = m_deps.alerts) {
        connect(hub, &StockAlertsHub::stockReloaded, this, [hub] { hub->loadAlerts(); });
        connect(hub, &StockAlertsHub::alertRaised, this,
                [this](const StockAlert& alert) { motionSnackBarWarning(this, stockAlertText(alert, m_builtArabic)); });
    }
    connect(&Localization::instance(), &Localization::languageChanged, this, &DashboardScreen::build);
    if (m_deps.settings) connect(m_deps.settings, &SettingsCubit::stateChanged, this, &DashboardScreen::updateTopBar);

    m_narrow = width() < kNarrowBelow;
    build();
}

DashboardScreen::~DashboardScreen() = default;

const std::optional<User>& DashboardScreen::curUser() const {
    if (!m_curUser) {
        std::optional<User> user;
        if (m_deps.users) {
            if (const User* signedIn = m_deps.users->signedInUser()) user = *signedIn;
        }
        m_curUser = user;
    }
    return *m_curUser;
}

QList<SidebarItem> DashboardScreen::_buildSidebarItems() const {
    const bool arabic = Localization::instance().isAr();
    const std::optional<User>& user = curUser();
    const bool manager = Permissions::isManager(roleOf(user ? &*user : nullptr));

    DashboardPageContext context;
    QPointer<DashboardScreen> self(const_cast<DashboardScreen*>(this));
    context.onCardTap = [self](const QString& id) {
        if (self) self->handleCardTap(id);
    };
    context.currentUser = user;
    context.isManager = manager;
    context.salesRepository = m_deps.salesRepository;
    context.users = m_deps.users;
    context.host = m_pageArea;

    QList<SidebarItem> items;
    for (const SidebarEntry& entry : sidebarEntries()) {
        if (!entry.opensFor(manager)) continue;
        items << SidebarItem{entry.id, entry.icon, entry.title(arabic),
                             [id = entry.id, context] { return DashboardPages::make(id, context); }};
    }
    return items;
}

void DashboardScreen::_onSidebarSelected(int index, const QList<SidebarItem>& items) {
    if (index < 0 || index >= items.size()) return;
    m_selectedIndex = index;
    // Sales needs the room; only the collapse button expands the bar again.
    if (items.at(index).id == SidebarPage::sales) m_collapsed = true;
    build();
    m_drawer->close();
}

void DashboardScreen::handleCardTap(const QString& cardId) {
    const QList<SidebarItem> items = _buildSidebarItems();
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items.at(i).id == cardId) {
            _onSidebarSelected(static_cast<int>(i), items);
            return;
        }
    }
    motionSnackBarWarning(this, screenNotAvailableText(Localization::instance().isAr()));
}

QString DashboardScreen::screenNotAvailableText(bool isArabic) {
    return pick(isArabic, "الشاشة غير متاحة", "Screen not available");
}

QString DashboardScreen::stockAlertText(const StockAlert& alert, bool isArabic) {
    if (alert.outOfStock) {
        return isArabic ? QStringLiteral("المنتج ") + alert.productName + QStringLiteral(" نفد من المخزون")
                        : QStringLiteral("Product ") + alert.productName + QStringLiteral(" is out of stock");
    }
    const QString quantity = QString::number(alert.quantity);
    return isArabic ? QStringLiteral("كمية المنتج ") + alert.productName + QStringLiteral(" في المخزون منخفضة (") +
                          quantity + QStringLiteral(")")
                    : QStringLiteral("Product ") + alert.productName + QStringLiteral(" stock is low (") + quantity +
                          QStringLiteral(")");
}

int DashboardScreen::idleMinutes() const {
    if (!m_deps.settings) return 0;
    const auto& info = m_deps.settings->storeInfo();
    return info ? info->autoLockMinutes : 0;
}

void DashboardScreen::build() {
    ++m_builds;
    const QList<SidebarItem> items = _buildSidebarItems();
    m_builtArabic = Localization::instance().isAr();
    if (m_selectedIndex >= items.size()) m_selectedIndex = 0;

    // The window's first frame goes up with its bars alone: the page follows
    // once the window is on show (see showEvent).
    const bool first = m_builds == 1;
    // The stock and the catalogue's first page are read when the window is
    // made, without waiting; from then on their holders follow the store's
    // change notices by themselves. Read again at every tap, they ran on the
    // same readers as the chosen page's own reads, and a supermarket's stock
    // is no small read. The alert list is the stock's short products, so it
    // is rebuilt when that reload lands (the window listens for it).
    if (first) {
        if (m_deps.alerts) m_deps.alerts->loadStock();
        if (m_deps.products) m_deps.products->getAllProducts();
    }

    m_idle->setTimeoutMinutes(idleMinutes());
    m_sidebar->rebuild(items, m_selectedIndex, m_collapsed);
    if (m_drawer->hasSidebar()) m_drawer->sidebar()->rebuild(items, m_selectedIndex, false);
    if (!items.isEmpty() && !first) showPage(items.at(m_selectedIndex));
    if (first && !items.isEmpty()) m_pageId = items.at(m_selectedIndex).id;
    updateTopBar();
    applyLayout();
}

void DashboardScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The first page is made on a turn of its own once the window's first
    // frame is out, and shown on the next: made with the window, or shown
    // on the turn that made it, it held the window for two frames or more.
    // A turn started at the show ran before that frame was drawn, with the
    // page's making holding it back.
    if (m_page || m_firstPageQueued) return;
    m_firstPageQueued = true;
    static_cast<PageArea*>(m_pageArea)->afterFirstPaint([this] { showSelectedPage(); });
    QTimer::singleShot(kFirstPageFallbackMs, this, [this] { showSelectedPage(); });
}

void DashboardScreen::showSelectedPage() {
    if (m_page) return;
    const QList<SidebarItem> items = _buildSidebarItems();
    if (m_selectedIndex >= items.size()) return;
    makePage(items.at(m_selectedIndex));
    runOnLaterTurn(this, [this] { placePage(); });
}

void DashboardScreen::showPage(const SidebarItem& item) {
    if (m_page && m_pageId == item.id) return;
    // Back to the page still on show before the one made for it was placed:
    // that one goes, this one stays as it is.
    if (m_leaving && m_leavingId == item.id) {
        dropPage(m_page);
        m_page = m_leaving;
        m_pageId = m_leavingId;
        m_leaving.clear();
        resumeLeavingMotion();
        return;
    }
    // Made on this turn and placed on the next: made and laid out, styled
    // and drawn on one turn, a large page held the window for two frames.
    // The old page stays on show until then.
    makePage(item);
    runOnLaterTurn(this, [this] { placePage(); });
}

void DashboardScreen::dropPage(QWidget* page) {
    if (!page) return;
    m_pageArea->layout()->removeWidget(page);
    page->hide();
    m_dropped << page;
    if (std::exchange(m_dropQueued, true)) return;
    // A large page takes a few milliseconds to destroy (the home page's cards
    // and their pictures). Let go of at once, it was destroyed with the posted
    // events that show and draw the new page; after the new page's first
    // frame, it met the turns that fill and draw it. It goes once the window
    // has settled. A window that draws nothing has no frame to wait for.
    if (!window()->isVisible()) deleteDroppedPages();
    else new OnQuietWindow(window(), this, [this] { deleteDroppedPages(); });
}

void DashboardScreen::deleteDroppedPages() {
    m_dropQueued = false;
    // Only the pages off the screen by now: one dropped later may be leaving
    // for a page this frame does not draw yet. Not deleteLater, which would
    // put them back among the posted events, maybe a frame's.
    runOnLaterTurn(this, [pages = std::exchange(m_dropped, {}), hold = std::make_shared<BackgroundWork::Hold>()] {
        for (const QPointer<QWidget>& page : pages) delete page.data();
    });
}

void DashboardScreen::makePage(const SidebarItem& item) {
    if (m_page) {
        if (m_pageArea->layout()->indexOf(m_page) >= 0 && !m_leaving) {
            m_leaving = m_page;
            m_leavingId = m_pageId;
            pauseLeavingMotion();
        } else {
            // Made for an earlier tap and never placed: nobody saw it.
            dropPage(m_page);
        }
    }
    m_pageId = item.id;
    m_page = item.page ? item.page() : nullptr;
    if (!m_page) return;
    // A page made in the area starts at a child's small default size: it
    // takes the area's before it shows, so that what it lays out at its
    // first show (and the card under a resting pointer) is what it keeps.
    if (m_page->parentWidget() == m_pageArea) m_page->resize(m_pageArea->size());
}

void DashboardScreen::pauseLeavingMotion() {
    // The page on its way out stays as it stands until the new one takes its
    // place: its entrance (the home page's cards rise for a second or more)
    // would draw frames in the very turns that make and lay out the next page.
    for (QAbstractAnimation* motion : m_leaving->findChildren<QAbstractAnimation*>()) {
        if (motion->state() != QAbstractAnimation::Running) continue;
        motion->pause();
        m_pausedMotion << motion;
    }
}

void DashboardScreen::resumeLeavingMotion() {
    for (const QPointer<QAbstractAnimation>& motion : std::exchange(m_pausedMotion, {}))
        if (motion && motion->state() == QAbstractAnimation::Paused) motion->resume();
}

void DashboardScreen::placePage() {
    if (m_page && m_pageArea->layout()->indexOf(m_page) >= 0) return;
    m_pausedMotion.clear();
    // The new page shows before the old one hides, on this same turn. Each
    // of the two asks the display server where the pointer is when the
    // pointer last went to a widget of its page; shown first, the new page
    // takes the widget under a pointer resting on the area, and the old one
    // then hides without asking again: one round trip instead of two, while
    // the server may still be busy with the frames before.
    // Out of the layout first: the new page shows alone in it, at the size it
    // was made at, not for a moment halved beside the old one.
    if (m_leaving) m_pageArea->layout()->removeWidget(m_leaving);
    if (m_page) {
        m_pageArea->layout()->addWidget(m_page);
        m_page->show();
    }
    dropPage(std::exchange(m_leaving, nullptr));
}

QString DashboardScreen::topBarTitle() const { return m_topTitle->text(); }

void DashboardScreen::updateTopBar() {
    QString name;
    if (m_deps.settings) {
        if (const auto& info = m_deps.settings->storeInfo()) name = info->name;
    }
    m_topTitle->setText(name.isEmpty() ? QStringLiteral("Tallora") : name);
    // At the reading start of the interface, whatever the script of the name.
    m_topTitle->setAlignment(Qt::AlignAbsolute | Qt::AlignVCenter |
                             (Localization::instance().isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft));
}

void DashboardScreen::applyLayout() {
    m_topBar->setVisible(m_narrow);
    m_sidebar->setVisible(!m_narrow);
    if (!m_narrow && m_drawer->isOpen()) {
        m_drawer->close();
    }
}

void DashboardScreen::readAhead() {
    _SidebarHeader::readLogoAhead();
    // Every entry, whoever signs in: a cashier's bar is a part of it.
    const bool arabic = Localization::instance().isAr();
    QList<SidebarItem> items;
    for (const SidebarEntry& entry : sidebarEntries())
        items << SidebarItem{entry.id, entry.icon, entry.title(arabic), {}};
    CustomSidebar::drawAhead(std::move(items));
}

void DashboardScreen::openDrawer() {
    if (m_narrow) m_drawer->open();
}

void DashboardScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_drawer->setGeometry(rect());
    const bool narrow = width() < kNarrowBelow;
    if (narrow != m_narrow) {
        m_narrow = narrow;
        applyLayout();
    }
}

void DashboardScreen::onIdle() {
    // Back to the login screen without logging out: the user and the
    // business day stay as they are.
    if (!isVisible()) return;
    auto& navigator = AppNavigator::instance();
    if (navigator.current() == this && m_deps.loginPage) navigator.replace(m_deps.loginPage());
}

Result<void> DashboardScreen::goToLogin() {
    QWidget* page = m_deps.loginPage ? m_deps.loginPage() : nullptr;
    if (!page) return fail(Failure(QStringLiteral("the login screen is not available")));
    AppNavigator::instance().replaceAll(page);
    return {};
}
