/*
 * Builds the home page from one table of card definitions chosen by the user's role, and lays its
 * cards out in a grid whose shape follows the page's width. The constructor makes the widgets and
 * cards first, then fills in their texts through the same path a language change takes, and last
 * starts the entrance, in which a single-shot timer chains one card's animation to the next.
 * Hiding the page freezes that chain and showing it resumes it. Apart from any page object, a
 * chain of short steps on the event loop draws fonts and icons in advance, from the same table.
 */
#include "features/dashboard/ui/dashboard_home.h"

#include "core/locale/bilingual.h"
#include "core/locale/localization.h"
#include "core/state/background_reload.h"
#include "core/theme/palette.h"
#include "core/theme/ui/style_role.h"
#include "core/ui/components/kit_painting.h"
#include "core/ui/functions/later_turn.h"
#include "features/dashboard/state/session_age_banner.h"
#include "features/dashboard/ui/dashboard_card.h"
#include "features/dashboard/ui/recent_operations.h"
#include "features/dashboard/ui/sidebar_item.h"
#include "core/theme/responsive_helper.h"

#include <QFrame>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>
#include <memory>
#include <utility>

using Bilingual::pick;

namespace {

// One row of the card table, with the subtitle in both languages so that a language change can
// look it up again. The icon is a function pointer, so the picture is made where a row is used,
// not when the table is built.
struct CardDefinition {
    QString id;  // the page it opens; its title is the side bar's
    DashboardCardType type;
    const char* subEn;
    const char* subAr;
    QRgb accent;
    KitIcon (*icon)();

    // Falls back on the raw id when the side bar has no entry for it, so a card still carries some
    // title.
    QString title(bool arabic) const {
        const SidebarEntry* entry = sidebarEntry(id);
        return entry ? entry->title(arabic) : id;
    }
};

// The five cards everybody sees, then the managers' two or everybody else's two.
QList<CardDefinition> cardDefinitions(bool manager) {
    using enum DashboardCardType;
    namespace page = SidebarPage;
    // The order here is the order on screen, and updateCardTexts pairs rows with existing cards by
    // index. The list must therefore come out the same on each call for the same role.
    QList<CardDefinition> definitions{
        {page::sales, sales, "Manage sales", "إدارة عمليات البيع", Palette::kBrand, &KitIcon::pointOfSale},
        {page::invoices, invoices, "Manage invoices", "إدارة الفواتير", Palette::kGreen, &KitIcon::invoices},
        {page::products, products, "Manage inventory", "إدارة المخزون", Palette::kGreen, &KitIcon::product},
        {page::stockAlerts, stockAlerts, "Monitor products needing restock", "متابعة المنتجات التي تحتاج إعادة تخزين",
         Palette::kAmber, &KitIcon::trendDown},
        {page::stockSummary, stockSummary, "Category inventory", "تصنيفات المخزون", Palette::kBlue, &KitIcon::category},
    };
    if (manager) {
        // The sessions row leaves both subtitles empty because updateCardTexts composes that one
        // from the count of closed days.
        definitions << CardDefinition{page::reports,    reports,         "System analytics",
                                      "تحليلات النظام", Palette::kBrand, &KitIcon::reports}
                    << CardDefinition{page::sessions, sessions, "", "", Palette::kAmber, &KitIcon::sessions};
    } else {
        definitions << CardDefinition{page::settings,         settings,       "Manage system settings",
                                      "إدارة إعدادات النظام", Palette::kGrey, &KitIcon::settingsCompact}
                    << CardDefinition{page::notifications,          notifications,   "Manage alerts and notifications",
                                      "إدارة التنبيهات والإشعارات", Palette::kBrand, &KitIcon::bell};
    }
    return definitions;
}

// Each size and weight the page, its header and its user card draw in.
constexpr struct {
    int size;
    int weight;
} kPageFonts[] = {
    {18, QFont::Bold},   {13, QFont::Normal}, {13, QFont::Bold},   {14, QFont::DemiBold}, {14, QFont::Bold},
    {11, 500},           {12, 500},           {12, 600},           {13, QFont::DemiBold}, {12, QFont::Normal},
    {11, QFont::Normal}, {11, QFont::Bold},   {14, QFont::Normal}, {12, QFont::DemiBold}};

// A new font size or weight is set up, and its letters shaped, on the turn
// that first draws or measures with it: on the home page's first turns that
// was most of their length. Ahead, each font takes a turn of its own: the
// page's at the screen's scale, the cards' also at the finer scale of their
// entry's pictures, which draw their texts and icons anew at that scale.
// The recent operations' fonts follow, a piece of their letters a turn.
void drawAheadStep(qsizetype step, std::shared_ptr<BackgroundWork::Hold> hold) {
    // Holds Arabic and Latin letters and both kinds of digits, as the page can be drawn in either
    // language.
    static const QString letters = QStringLiteral(
        "ابتثجحخدذرزسشصضطظعغفقكلمنهويءآأؤإئةى بب ١٢٣ ABCDEFGHIJKLMNOPQRSTUVWXYZ "
        "abcdefghijklmnopqrstuvwxyz 0123456789 .,:-/%");
    // Both roles' tables joined, since the user's role is no input here. That is 14 rows, the five
    // shared cards being in it twice, and so 28 icon steps over the two scales.
    static const QList<CardDefinition> cards = cardDefinitions(true) + cardDefinitions(false);
    static const QList<QFont> entryFonts = DashboardCard::faceFonts();
    const qsizetype fonts = qsizetype(std::size(kPageFonts));
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal ratio = screen ? screen->devicePixelRatio() : 1.0;
    const qreal entryRatio = ratio * DashboardCard::kEntryPictureScale;
    // One step past the last icon ends the chain. The callback has an empty body: it is there to
    // own the hold, which lives until the callback is destroyed.
    if (step >= fonts + entryFonts.size() + 2 * cards.size()) {
        RecentOperations::warmLettersAhead(ratio, [hold = std::move(hold)] {});
        return;
    }
    // The step number runs through three ranges in a row: page fonts, card fonts, then icons. Each
    // branch subtracts the lengths before it, so a new range must also be counted in the end test
    // above.
    if (step < fonts) {
        KitPainting::warmFont(KitPainting::themeFont(kPageFonts[step].size, kPageFonts[step].weight), letters, ratio);
    } else if (step < fonts + entryFonts.size()) {
        KitPainting::warmFont(entryFonts[step - fonts], letters, entryRatio);
    } else {
        // Drawn at the card's size and colour, it is the very picture the
        // card will copy, once at each scale.
        const qsizetype icon = step - fonts - entryFonts.size();
        // The first pass over the table is at the screen's scale, the second at the finer one.
        // With 14 rows, icon 16 is row 2 on the second pass, since 16 % 14 = 2.
        const qreal scale = icon < cards.size() ? ratio : entryRatio;
        // The buffer is sized in device pixels: 48 × 48 at a scale of 1, 60 × 60 at 1.25. Setting
        // the same ratio on the image lets the painting below stay in logical units, where the
        // 24-unit icon sits centred with 12 units around it.
        QImage scratch((QSizeF(48, 48) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
        scratch.setDevicePixelRatio(scale);
        scratch.fill(Qt::transparent);
        QPainter p(&scratch);
        const CardDefinition& card = cards[icon % cards.size()];
        card.icon().paint(p, QRectF(12, 12, 24, 24), QColor::fromRgba(card.accent));
    }
    // The lambda is mutable so that it can move its hold on to the next step. Passing it along
    // unbroken is what keeps the work counted as pending between turns.
    runOnLaterTurn(qApp, [step, hold = std::move(hold)]() mutable { drawAheadStep(step + 1, std::move(hold)); });
}

}  // namespace

// The hold is made as the lambda is created, so it already counts before the first step has its
// turn. Later calls return at the static flag without making one.
void DashboardHome::drawAhead() {
    static bool started = false;
    if (std::exchange(started, true)) return;
    // Pending work until the last step, as the side bar drawn ahead is.
    runOnLaterTurn(qApp,
                   [hold = std::make_shared<BackgroundWork::Hold>()]() mutable { drawAheadStep(0, std::move(hold)); });
}

// ---------------------------------------------------------------- grid

DashboardCardGrid::DashboardCardGrid(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("dashboardCardGrid"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// Takes the cards in as children, which makes the grid their owner. Reparenting leaves a widget
// invisible, but the page calls this before it is shown, so the cards appear together with it.
void DashboardCardGrid::setCards(const QList<DashboardCard*>& cards) {
    m_cards = cards;
    for (DashboardCard* card : cards) card->setParent(this);
    place();
}

// The comparisons are strict, so a page exactly as wide as a breakpoint already gets the larger
// number of columns.
int DashboardCardGrid::columnsFor(int pageWidth) {
    if (pageWidth < Breakpoints::kHomeTwoColumns) return 1;
    if (pageWidth < Breakpoints::kHomeThreeColumns) return 2;
    return 3;
}

int DashboardCardGrid::columns() const { return columnsFor(m_pageWidth); }

// Width divided by height of one cell: at 1.8 a cell 360 wide is 200 high. A larger value makes
// flatter cards.
double DashboardCardGrid::aspect() const {
    const int c = columns();
    return c == 1 ? 1.8 : c == 2 ? 1.3 : 1.4;
}

void DashboardCardGrid::setPageWidth(int width) {
    if (width == m_pageWidth) return;
    m_pageWidth = width;
    // The grid's own width may stay the same while the column count changes, so no resize event
    // can be relied on here. The layout is told that the height has changed, and the cards are
    // placed directly.
    updateGeometry();
    place();
}

int DashboardCardGrid::heightForWidth(int width) const {
    const int c = columns();
    const double cellWidth = (width - (c - 1) * kGap) / double(c);
    const double cellHeight = cellWidth / aspect();
    // Division rounded up: seven cards in three columns make (7 + 2) / 3 = 3 rows. Without cards
    // it is 0, and the max() below keeps the gaps from turning negative.
    const int rows = (static_cast<int>(m_cards.size()) + c - 1) / c;
    return static_cast<int>(std::ceil(rows * cellHeight + std::max(0, rows - 1) * kGap));
}

QSize DashboardCardGrid::sizeHint() const { return {600, heightForWidth(600)}; }

void DashboardCardGrid::resizeEvent(QResizeEvent*) { place(); }

void DashboardCardGrid::place() {
    const int c = columns();
    const double cellWidth = (width() - (c - 1) * kGap) / double(c);
    const double cellHeight = cellWidth / aspect();
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    for (qsizetype i = 0; i < m_cards.size(); ++i) {
        const int col = static_cast<int>(i % c);
        const int row = static_cast<int>(i / c);
        const double x = col * (cellWidth + kGap);
        // Mirrors the column for right-to-left. At width 900 with cells 292 wide, column 0 goes to
        // 900 - 0 - 292 = 608 and column 1 stays at 304.
        const double left = rtl ? width() - x - cellWidth : x;
        m_cards[i]->setGeometry(QRectF(left, row * (cellHeight + kGap), cellWidth, cellHeight).toRect());
    }
    // The scroll area around the grid asks for this, not for height-for-width.
    setMinimumHeight(heightForWidth(width()));
}

// ---------------------------------------------------------------- page

DashboardHome::DashboardHome(Dependencies dependencies, QWidget* parent)
    : QWidget(parent), m_deps(std::move(dependencies)) {
    setObjectName(QStringLiteral("dashboardHome"));
    if (!m_deps.isManager) m_deps.counters.closedDayCount = nullptr;  // only the managers' card shows it
    // The counters are built from the dependencies as they stand now, so the closed-day source has
    // to be cleared before this line.
    m_counters = new DashboardCounters(m_deps.counters, this);
    m_recentCubit = new RecentOperationsCubit(m_deps.recent, this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 16, 24, 16);
    column->setSpacing(14);

    m_banner = new QFrame(this);
    m_banner->setObjectName(QStringLiteral("sessionAgeBanner"));
    auto* bannerRow = new QHBoxLayout(m_banner);
    bannerRow->setContentsMargins(14, 10, 14, 10);
    bannerRow->setSpacing(10);
    m_bannerIcon = new QLabel(m_banner);
    m_bannerIcon->setFixedSize(20, 20);
    bannerRow->addWidget(m_bannerIcon);
    m_bannerText = new QLabel(m_banner);
    m_bannerText->setObjectName(QStringLiteral("sessionAgeBannerText"));
    m_bannerText->setFont(KitPainting::themeFont(14, QFont::DemiBold));
    bannerRow->addWidget(m_bannerText, 1);
    column->addWidget(m_banner);

    auto* row = new QHBoxLayout();
    row->setSpacing(16);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("dashboardCardScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid = new DashboardCardGrid();
    scroll->setWidget(m_grid);
    // The stretch factors 6 and 3 share the spare width two to one between cards and recent
    // operations.
    row->addWidget(scroll, 6);
    m_recent = new RecentOperations(m_recentCubit, this);
    row->addWidget(m_recent, 3);
    column->addLayout(row, 1);

    // The cards must exist before retranslate(), which writes their texts by index. The banner's
    // labels and the column layout are needed by then too, as it also inserts the header and fills
    // the banner.
    buildCards();
    retranslate();
    m_grid->setPageWidth(width());

    connect(&Localization::instance(), &Localization::languageChanged, this, &DashboardHome::retranslate);
    // Only the sessions card's subtitle tells the count: the header and the
    // banner stay as they are.
    connect(m_counters, &DashboardCounters::closedDaysAtOpenChanged, this, &DashboardHome::updateCardTexts);

    // Comes after the cards are built and the count is connected, so a change this call sets off
    // finds the page ready to show it.
    if (m_deps.refreshSources) m_deps.refreshSources();
    m_recentCubit->start();

    // Card k enters 150 × k ms after card k - 1 started waiting: 0, 150,
    // 450, 900 … ms. The timer is the page's, so leaving the page ends it.
    m_stagger = new QTimer(this);
    m_stagger->setObjectName(QStringLiteral("cardStagger"));
    m_stagger->setSingleShot(true);
    connect(m_stagger, &QTimer::timeout, this, &DashboardHome::startNextEntry);
    // The first card starts at once; the timer is used from the second card on.
    startNextEntry();
}

DashboardHome::~DashboardHome() = default;

void DashboardHome::buildCards() {
    for (const CardDefinition& definition : cardDefinitions(m_deps.isManager)) {
        const QString& id = definition.id;
        // Created without a parent; setCards() below hands it to the grid. The English texts are
        // placeholders that retranslate() replaces before the page is shown.
        auto* card = new DashboardCard({.id = id,
                                        .icon = definition.icon(),
                                        .title = definition.title(false),
                                        .subtitle = QString::fromUtf8(definition.subEn),
                                        .accent = QColor::fromRgba(definition.accent),
                                        .type = definition.type},
                                       m_counters);
        connect(card, &QAbstractButton::clicked, this, [this, id] {
            if (m_deps.onCardTap) m_deps.onCardTap(id);
        });
        auto* entry = new QVariantAnimation(this);
        entry->setDuration(kEntryMs);
        entry->setStartValue(0.0);
        entry->setEndValue(1.0);
        // OutBack runs past its end value before settling, so setEntry() receives values somewhat
        // above 1 on the way.
        entry->setEasingCurve(QEasingCurve::OutBack);
        // The card is the connection's context, so the connection goes with the card and the
        // lambda's pointer is not used after it.
        connect(entry, &QVariantAnimation::valueChanged, card,
                [card](const QVariant& v) { card->setEntry(v.toDouble()); });
        m_entries << entry;
        m_cards << card;
    }
    m_grid->setCards(m_cards);
}

// Starts one entry and arms the timer for the next, with a wait that grows by one step each time.
// For seven cards the waits add up to 150 × (1 + 2 + … + 6) = 3150 ms, so the last one is in place
// after about 3750 ms if the page stays shown.
void DashboardHome::startNextEntry() {
    if (m_nextEntry >= m_entries.size()) return;
    m_entries.at(m_nextEntry)->start();
    ++m_nextEntry;
    if (m_nextEntry < m_entries.size()) m_stagger->start(m_nextEntry * kStaggerStepMs);
}

QList<QObject*> DashboardHome::movingParts() const {
    QList<QObject*> parts{m_stagger};
    for (QVariantAnimation* entry : m_entries) parts << entry;
    return parts;
}

// Returns null for an id that the current role has no card for, so callers must check.
DashboardCard* DashboardHome::card(const QString& id) const {
    for (DashboardCard* card : m_cards)
        if (card->options().id == id) return card;
    return nullptr;
}

// No value means the count is not known, which gives the general wording. A count of 0 is a value
// and reads "0 closed sessions".
QString DashboardHome::cardSubtitleForClosedDays(std::optional<int> closedDays, bool arabic) {
    if (!closedDays) return pick(arabic, "سجل الأيام المغلقة", "Closed sessions");
    return QString::number(*closedDays) + pick(arabic, " يوم مغلق", " closed sessions");
}

QString DashboardHome::welcomeText() const {
    // Replaces an absent name, but not one that is present and empty.
    const QString name = m_deps.storeName.value_or(QStringLiteral("Tallora"));
    return pick(QStringLiteral("مرحباً بك في نظام ") + name + QStringLiteral(" لإدارة نقاط البيع"),
                QStringLiteral("Welcome to ") + name + QStringLiteral(" POS system"));
}

void DashboardHome::updateCardTexts() {
    const bool arabic = Localization::instance().isAr();
    const QList<CardDefinition> definitions = cardDefinitions(m_deps.isManager);
    // Row i belongs to card i because buildCards() walked the same list for the same role. The
    // double bound also covers a list of cards that is still empty.
    for (qsizetype i = 0; i < definitions.size() && i < m_cards.size(); ++i) {
        const CardDefinition& definition = definitions.at(i);
        const QString subtitle = definition.type == DashboardCardType::sessions
                                     ? cardSubtitleForClosedDays(m_counters->closedDaysAtOpen(), arabic)
                                     : pick(arabic, definition.subAr, definition.subEn);
        m_cards[i]->setTexts(definition.title(arabic), subtitle);
    }
}

// Makes a new header rather than changing the old one, while the cards and the banner are kept and
// given new texts.
void DashboardHome::retranslate() {
    updateCardTexts();
    const bool arabic = Localization::instance().isAr();

    auto* header = new ScreenHeader(
        {.title = pick(arabic, "لوحة التحكم", "Dashboard"), .subtitle = welcomeText(), .icon = KitIcon::dashboard()},
        this);
    if (m_deps.currentUser) header->setCurrentUser(*m_deps.currentUser);
    auto* column = static_cast<QVBoxLayout*>(layout());
    if (m_header) {
        // replaceWidget() hands back the old layout item, which the caller has to delete. The old
        // header widget is not part of that item and goes separately, on a later turn, so it is
        // not destroyed in the middle of the current event.
        delete column->replaceWidget(m_header, header);
        m_header->deleteLater();
    } else {
        column->insertWidget(0, header);
    }
    m_header = header;
    updateBanner();
}

// Reads the age of the business day at the moment of the call. It is reached through
// retranslate(), so the text is refreshed on opening the page and on a language change, not as
// time passes.
void DashboardHome::updateBanner() {
    const bool arabic = Localization::instance().isAr();
    const auto banner = SessionAgeBanner::of(m_deps.sessionAge ? m_deps.sessionAge() : std::nullopt, arabic);
    m_banner->setVisible(banner.has_value());
    // Set before the early return, so the flag goes back to false when there is no banner.
    m_bannerWarning = banner && banner->stale;
    m_bannerText->setText(banner ? banner->text : QString());
    if (!banner) return;
    // The looks of either kind are the theme's, picked by this property: a
    // style sheet of the banner's own styled the page anew at each making.
    StyleRole::setProperty(m_banner, "stale", m_bannerWarning);
    StyleRole::setProperty(m_bannerText, "stale", m_bannerWarning);
    const QRgb fg = m_bannerWarning ? Palette::kAmberText : Palette::kBlue;
    const KitIcon icon = m_bannerWarning ? KitIcon::trendDown() : KitIcon::info();
    m_bannerIcon->setPixmap(icon.toIcon(QColor::fromRgba(fg), 20).pixmap(20, 20));
}

// Asks isHidden() and not isVisible(): the latter is also false while the page itself is off
// screen, and the text would then be lost although the banner is meant to show.
QString DashboardHome::bannerText() const { return m_banner->isHidden() ? QString() : m_bannerText->text(); }

// Off the screen the cards' entrance only takes turns from what is on it
// (the page that took this one's place draws its first frames meanwhile):
// it stands still and goes on from there when the page shows again.
void DashboardHome::hideEvent(QHideEvent* event) {
    // Pauses just the entries that are running. Those waiting or finished remain stopped, so
    // showEvent() can tell them apart and neither starts them early nor plays them again.
    QWidget::hideEvent(event);
    for (QVariantAnimation* entry : m_entries)
        if (entry->state() == QAbstractAnimation::Running) entry->pause();
    if (m_stagger->isActive()) {
        // Keeps the rest of the wait: hidden 100 ms into a wait of 300, the page has 200 ms left
        // to wait when it returns.
        m_staggerLeft = m_stagger->remainingTime();
        m_stagger->stop();
    }
}

void DashboardHome::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    for (QVariantAnimation* entry : m_entries)
        if (entry->state() == QAbstractAnimation::Paused) entry->resume();
    // The exchange puts back -1, the mark for no interrupted wait, so another show event does not
    // restart the timer. 0 counts as a wait that was due. The shortened time applies once, as
    // startNextEntry() passes its own interval.
    if (m_staggerLeft >= 0) m_stagger->start(std::exchange(m_staggerLeft, -1));
}

void DashboardHome::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Passes on the page's width, not the grid's, as the breakpoints are measured against the
    // whole page.
    m_grid->setPageWidth(width());
}
