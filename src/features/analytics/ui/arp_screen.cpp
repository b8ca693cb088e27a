#include "features/analytics/ui/arp_screen.h"

#include "core/locale/clock_text.h"
#include "core/locale/bilingual.h"
#include "core/services/printing/printing_service.h"
#include "core/theme/palette.h"
#include "core/ui/components/date_range_picker.h"
#include "core/ui/components/gradient_icon_button.h"
#include "core/ui/components/settings_ui.h"
#include "core/ui/components/slim_scroll_bar.h"
#include "core/ui/functions/motion_snack_bar.h"
#include "core/utils/clock.h"
#include "features/analytics/domain/arp_summary_report.h"
#include "features/analytics/state/arp_cubit.h"
#include "features/analytics/ui/ai_business_insights_widget.h"
#include "features/analytics/ui/arp_takedown.h"
#include "features/analytics/ui/arp_widgets.h"
#include "features/analytics/ui/arp_yearly_summary.h"
#include "features/analytics/ui/business_intelligence_cards.h"
#include "features/analytics/ui/charts/arp_chart_section.h"
#include "features/analytics/ui/charts/arp_hourly_chart.h"
#include "features/analytics/ui/charts/arp_monthly_products_section.h"
#include "features/analytics/ui/charts/arp_monthly_sales_chart.h"
#include "features/analytics/ui/charts/arp_ring_charts.h"
#include "features/analytics/ui/charts/arp_top_products.h"
#include "features/analytics/ui/charts/interactive_charts_section.h"
#include "features/analytics/ui/executive_kpi_cards_widget.h"
#include "features/analytics/ui/printable_reports_library.h"
#include "features/analytics/ui/smart_filter_toolbar.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <utility>

namespace {

const QColor kBrand = QColor::fromRgb(Palette::kBrand);
// Three notches of the wheel past the top of the page pull it to refresh.
constexpr int kPullToRefresh = 3 * 120;
// How long one turn of the filling page may run its sections' steps, and
// how much of it may be spent for a section to still be made in that turn:
// a year's bigger sections take most of a frame to make.
constexpr qint64 kStepBudgetNs = 6'000'000;
constexpr qint64 kMakeBeforeNs = 2'000'000;
// How long a filled page is left to draw itself before the parts let go
// meanwhile are taken down.
constexpr int kRestBeforeTakedownMs = 150;

QWidget* centred(QWidget* parent, const QList<QWidget*>& items) {
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 48, 0, 48);
    column->setSpacing(16);
    column->addStretch(1);
    for (QWidget* item : items) column->addWidget(item, 0, Qt::AlignHCenter);
    column->addStretch(1);
    box->setMinimumHeight(320);
    return box;
}

// A box in `parent` that stands what `make` makes in it in from the page's
// sides (applyWidth sets the margins of every such box by name).
template <class Make>
QWidget* insetBox(QWidget* parent, Make make) {
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("arpInset"));
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(make(box));
    return box;
}

void setSideMargin(QWidget* inset, int margin) { inset->layout()->setContentsMargins(margin, 0, margin, 0); }

// The loaded page's list of sections, in `body`'s `column`.
QWidget* sectionsIn(QWidget* body, QVBoxLayout* column) {
    auto* sections = new QWidget(body);
    sections->setObjectName(QStringLiteral("arpSections"));
    sections->setAttribute(Qt::WA_StaticContents);
    auto* list = new QVBoxLayout(sections);
    list->setContentsMargins(0, 0, 0, 0);
    column->addWidget(sections);
    // While the page fills, the sections stand on room kept below them
    // (see keepRoomAhead), taken up by this stretch until the last is in.
    list->addStretch(1);
    return sections;
}

}  // namespace

ArpScreen::ArpScreen(Dependencies dependencies, QWidget* parent)
    : QWidget(parent),
      m_deps(std::move(dependencies)),
      m_cubit(m_deps.cubit),
      m_isArabic(LocalizedBuildContext::isAr()) {
    setObjectName(QStringLiteral("arpScreen"));
    if (m_cubit) m_cubit->setParent(this);
    // A timer of its own, not a posted call (which Qt runs in the same pass
    // as every other posted event): input and painting come in between.
    m_nextSection.setSingleShot(true);
    m_nextSection.setInterval(0);
    connect(&m_nextSection, &QTimer::timeout, this, &ArpScreen::addNextSection);
    m_nextAhead.setSingleShot(true);
    m_nextAhead.setInterval(0);
    connect(&m_nextAhead, &QTimer::timeout, this, &ArpScreen::runAheadStep);
    m_restTakedowns.setSingleShot(true);
    m_restTakedowns.setInterval(kRestBeforeTakedownMs);
    connect(&m_restTakedowns, &QTimer::timeout, this, [this] {
        if (!isBusy()) takeDownWaiting();
    });

    const QDateTime now = Clock::now();
    m_defaultStart = now.addSecs(-30 * ArpPeriods::kDaySeconds);
    m_defaultEnd = now;
    m_startDate = m_defaultStart;
    m_endDate = m_defaultEnd;

    QWidget* content = buildScroll();
    // Made where they stand: moved into it afterwards, every one of their
    // widgets would be styled again.
    QWidget* inset = m_chrome->parentWidget();
    m_chrome->addLayout(buildHeader(inset));

    m_chips = new ArpWrapRow(8, inset);
    m_chips->setObjectName(QStringLiteral("arpFilterChips"));
    m_chrome->addWidget(m_chips);
    m_chrome->addWidget(buildFilterToolbar(inset));

    m_body = new QWidget(content);
    m_column->addWidget(m_body);
    m_column->addStretch(1);

    if (m_cubit) {
        connect(m_cubit, &ArpCubit::stateChanged, this, &ArpScreen::showState);
        showState(m_cubit->state());
    }
    refreshChrome();
    applyWidth();
    _loadSessions();
    load();
}

// The scrolling page and its column; gives the page's content widget.
QWidget* ArpScreen::buildScroll() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("arpScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SlimScrollBar::applyVertical(m_scroll);
    m_scroll->viewport()->installEventFilter(this);
    outer->addWidget(m_scroll);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("arpContent"));
    // The page grows downwards a section per turn: only what a growth
    // uncovers needs drawing, not the whole window again each time.
    content->setAttribute(Qt::WA_StaticContents);
    content->setAttribute(Qt::WA_StyledBackground, true);
    content->setStyleSheet(
        QStringLiteral("#arpContent { background: %1; }").arg(QColor::fromRgb(Palette::kCoolGround).name()));
    m_scroll->setWidget(content);
    m_column = new QVBoxLayout(content);
    m_column->setSpacing(20);
    // The charts set themselves in from the page's sides, so the column runs
    // edge to edge and the page's own pieces carry the side margin.
    auto* chrome = new QWidget(content);
    chrome->setObjectName(QStringLiteral("arpInset"));
    m_chrome = new QVBoxLayout(chrome);
    m_chrome->setSpacing(20);
    m_column->addWidget(chrome);
    return content;
}

// Icon, title and period, then the page's actions.
QHBoxLayout* ArpScreen::buildHeader(QWidget* parent) {
    const auto pick = [this](const char* ar, const char* en) { return Bilingual::pick(m_isArabic, ar, en); };
    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    auto* tile = new IconView(KitIcon::chart(), 24, kBrand, parent);
    tile->setTile(48, SettingsUi::faded(kBrand, 0.1), 14);
    header->addWidget(tile);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    QLabel* title = ArpUi::label(pick("التحليلات والتقارير", "Analytics & Reports"), 24, 800,
                                 QColor::fromRgb(Palette::kText), parent);
    title->setObjectName(QStringLiteral("arpTitle"));
    titles->addWidget(title);
    m_periodText = ArpUi::label(QString(), 13, 500, QColor::fromRgb(Palette::kMuted), parent);
    m_periodText->setObjectName(QStringLiteral("arpPeriodText"));
    titles->addWidget(m_periodText);
    header->addLayout(titles);
    m_quickActions = new QuickActionToolbar(
        {[this, pick] { _showNotice(pick("تم بدء تصدير PDF", "Generating PDF Report...")); },
         [this, pick] { _showNotice(pick("تم بدء تصدير Excel", "Exporting Excel Spreadsheet...")); },
         [this, pick] { _showNotice(pick("إرسال لطباعة التقرير الشامل", "Sending Report to Printer...")); },
         [this, pick] { _showNotice(pick("جاري تجهيز التقرير للإرسال بالإيميل", "Preparing Email Report...")); }},
        m_isArabic, parent);
    header->addWidget(m_quickActions, 1);
    addPeriodButtons(header, parent);
    return header;
}

// Choosing the period, filtering by day, and the day history when the page can open it.
void ArpScreen::addPeriodButtons(QHBoxLayout* header, QWidget* parent) {
    const auto pick = [this](const char* ar, const char* en) { return Bilingual::pick(m_isArabic, ar, en); };
    m_calendar = new ArpActionButton(QString(), KitIcon::calendar(), kBrand, ArpActionButton::Look::tinted, parent);
    m_calendar->setObjectName(QStringLiteral("selectPeriod"));
    m_calendar->setToolTip(pick("اختيار الفترة", "Select Period"));
    m_calendar->setAccessibleName(m_calendar->toolTip());
    m_calendar->setMinimumHeight(40);
    connect(m_calendar, &QAbstractButton::clicked, this, &ArpScreen::_selectDateRange);
    header->addWidget(m_calendar);
    m_dayFilter = new ArpActionButton(QString(), KitIcon::filter(), kBrand, ArpActionButton::Look::tinted, parent);
    m_dayFilter->setObjectName(QStringLiteral("dayFilter"));
    m_dayFilter->setToolTip(pick("تصفية حسب اليوم", "Filter by day"));
    m_dayFilter->setAccessibleName(m_dayFilter->toolTip());
    m_dayFilter->setMinimumHeight(40);
    m_dayFilter->setVisible(false);
    connect(m_dayFilter, &QAbstractButton::clicked, this, &ArpScreen::_buildSessionFilter);
    header->addWidget(m_dayFilter);
    m_history = new ArpActionButton(pick("السجل", "History"), KitIcon::history(), kBrand, ArpActionButton::Look::tinted,
                                    parent);
    m_history->setObjectName(QStringLiteral("historyButton"));
    m_history->setMinimumHeight(40);
    m_history->setVisible(static_cast<bool>(m_deps.openHistory));
    connect(m_history, &QAbstractButton::clicked, this, [this] {
        if (m_deps.openHistory) m_deps.openHistory();
    });
    header->addWidget(m_history);
}

SmartFilterToolbar* ArpScreen::buildFilterToolbar(QWidget* parent) {
    SmartFilterToolbar::Actions actions;
    actions.onPresetSelected = [this](DatePreset preset) { _onPresetSelected(preset); };
    actions.onCustomRange = [this] { _selectDateRange(); };
    // The advanced values are kept and shown back; nothing reads them yet.
    const auto store = [this](std::optional<QString> AdvancedFilters::*field) {
        return [this, field](const std::optional<QString>& value) {
            m_filters.*field = value;
            refreshChrome();
        };
    };
    actions.onCashierChanged = store(&AdvancedFilters::cashier);
    actions.onCategoryChanged = store(&AdvancedFilters::category);
    actions.onPaymentMethodChanged = store(&AdvancedFilters::paymentMethod);
    actions.onShiftChanged = store(&AdvancedFilters::shift);
    actions.onVatOnlyChanged = [this](bool on) {
        m_filters.vatOnly = on;
        refreshChrome();
    };
    actions.onDiscountedChanged = [this](bool on) {
        m_filters.discountedOnly = on;
        refreshChrome();
    };
    actions.onReset = [this] { _resetFilters(); };
    m_toolbar = new SmartFilterToolbar(std::move(actions), parent);
    return m_toolbar;
}

ArpScreen::~ArpScreen() = default;

bool ArpScreen::event(QEvent* event) {
    // Let go by the window (hidden and out of its layout), the page takes
    // its body down over the next turns and goes once that is gone: a
    // year's page deleted in one go held the window for tens of
    // milliseconds. Anything else deletes it at once, as before.
    if (event->type() == QEvent::DeferredDelete && !m_leaving && parentWidget() && isHidden() && m_body) {
        m_leaving = true;
        m_nextSection.stop();
        dropAhead();
        m_pendingSections.clear();
        m_sectionSteps.clear();
        connect(m_body, &QObject::destroyed, this, [this] { QTimer::singleShot(0, this, [this] { delete this; }); });
        takeDown(m_body);
        return true;
    }
    return QWidget::event(event);
}

void ArpScreen::takeDown(QWidget* part) {
    // It stays where it is, hidden: moved out of the page, each of its
    // widgets would be styled again, which costs more than deleting it.
    part->hide();
    m_waitingTakedowns.append(part);
    if (!isBusy()) takeDownWaiting();
}

bool ArpScreen::isBusy() const {
    if (m_leaving) return false;
    const bool reading = m_cubit && std::holds_alternative<ArpLoading>(m_cubit->state());
    return reading || !m_pendingSections.isEmpty() || !m_sectionSteps.isEmpty();
}

void ArpScreen::takeDownWaiting() {
    for (const QPointer<QWidget>& part : std::exchange(m_waitingTakedowns, {}))
        if (part) ArpTakedown::start(part);
}

void ArpScreen::load() {
    if (m_cubit) m_cubit->loadAnalytics(m_startDate, m_endDate, m_selectedSessionId);
}

QFuture<void> ArpScreen::_loadSessions() {
    if (!m_deps.sessionsInRange) return QtFuture::makeReadyFuture();
    return m_deps.sessionsInRange(m_startDate, m_endDate).then(this, [this](const QList<Session>& sessions) {
        m_sessions = sessions;
        refreshChrome();
    });
}

void ArpScreen::_onPresetSelected(DatePreset preset) {
    if (preset == DatePreset::custom) {
        _selectDateRange();
        return;
    }
    const auto [start, end] = ArpPeriods::presetPeriod(preset, Clock::now());
    m_selectedPreset = preset;
    m_startDate = start;
    m_endDate = end;
    m_selectedSessionId.reset();
    refreshChrome();
    _loadSessions();
    load();
}

void ArpScreen::_selectDateRange() {
    DateRangePicker::Options options;
    options.firstDate = QDate(2020, 1, 1);
    options.lastDate = Clock::today();
    options.initial = DateRange{m_startDate.date(), m_endDate.date()};
    const QPointer<ArpScreen> self(this);
    DateRangePicker::ask(this, options, [self](std::optional<DateRange> range) {
        // Cancelled, or answered after the page closed: nothing changes.
        if (self && range) self->applyPickedRange(range->start, range->end);
    });
}

void ArpScreen::applyPickedRange(const QDate& first, const QDate& last) {
    m_startDate = first.startOfDay();
    m_endDate = last.startOfDay();
    m_selectedSessionId.reset();
    m_selectedPreset = DatePreset::custom;
    refreshChrome();
    const QDateTime start = m_startDate, end = m_endDate;
    _loadSessions().then(this, [this, start, end] {
        if (m_cubit) m_cubit->loadAnalytics(start, end, std::nullopt);
    });
}

void ArpScreen::_resetFilters() {
    const QDateTime now = Clock::now();
    m_selectedPreset = DatePreset::thisMonth;
    m_startDate = now.addSecs(-30 * ArpPeriods::kDaySeconds);
    m_endDate = now;
    m_selectedSessionId.reset();
    m_filters = {};
    refreshChrome();
    _loadSessions();
    load();
}

void ArpScreen::chooseDay(const QString& id) {
    m_selectedSessionId = id.isEmpty() ? std::nullopt : std::optional<QString>(id);
    refreshChrome();
    load();
}

void ArpScreen::_buildSessionFilter() {
    const auto pick = [this](const char* ar, const char* en) { return Bilingual::pick(m_isArabic, ar, en); };
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("dayFilterMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const auto entry = [&](const QString& text, const KitIcon& icon, bool chosen, const QString& value) {
        QAction* action = menu->addAction(icon.toIcon(chosen ? kBrand : QColor::fromRgb(Palette::kMuted), 18), text);
        QFont font = menu->font();
        font.setBold(chosen);
        action->setFont(font);
        action->setData(value);
        connect(action, &QAction::triggered, this, [this, value] { chooseDay(value); });
    };
    entry(pick("كل الأيام", "All Days"), KitIcon::close(), !m_selectedSessionId, QString());
    menu->addSeparator();
    for (const Session& session : m_sessions) {
        QString text = pick("يوم #", "Day #") + session.id;
        if (session.closeTime && m_isArabic) {
            // The date kept whole after the Arabic words (its dashes would swap its parts).
            text += QStringLiteral("   ") + QChar(0x2066) +
                    QLocale::c().toString(*session.closeTime, QStringLiteral("yyyy-MM-dd")) + QChar(0x2069) +
                    QLatin1Char(' ') + ClockText::format(*session.closeTime, QStringLiteral("hh:mm AP"), true);
        } else if (session.closeTime) {
            text += QStringLiteral("   ") +
                    ClockText::format(*session.closeTime, QStringLiteral("yyyy-MM-dd hh:mm AP"), false);
        }
        entry(text, KitIcon::calendar(), m_selectedSessionId == session.id, session.id);
    }
    menu->popup(m_dayFilter->mapToGlobal(QPoint(0, m_dayFilter->height())));
}

QString ArpScreen::_getDateRangeText() const { return ArpFigures::periodText(m_startDate, m_endDate, m_isArabic); }

bool ArpScreen::_hasDateFilter() const {
    return ArpPeriods::movedFromDefault(m_startDate, m_endDate, m_defaultStart, m_defaultEnd);
}

bool ArpScreen::_hasAnyFilter() const { return _hasDateFilter() || m_selectedSessionId.has_value(); }

void ArpScreen::refreshChrome() {
    m_periodText->setText(_getDateRangeText());
    m_dayFilter->setVisible(!m_sessions.isEmpty());
    m_dayFilter->setLook(m_selectedSessionId ? ArpActionButton::Look::raised : ArpActionButton::Look::tinted);
    refreshChips();
    SmartFilterToolbar::Settings settings;
    settings.selectedPreset = m_selectedPreset;
    settings.startDate = m_startDate;
    settings.endDate = m_endDate;
    settings.selectedCashier = m_filters.cashier;
    settings.selectedCategory = m_filters.category;
    settings.selectedPaymentMethod = m_filters.paymentMethod;
    settings.selectedShift = m_filters.shift;
    settings.vatOnly = m_filters.vatOnly;
    settings.discountedOnly = m_filters.discountedOnly;
    settings.isArabic = m_isArabic;
    m_toolbar->setSettings(settings);
}

void ArpScreen::refreshChips() {
    const auto pick = [this](const char* ar, const char* en) { return Bilingual::pick(m_isArabic, ar, en); };
    auto* row = static_cast<ArpWrapRow*>(m_chips);
    row->clear();
    m_chips->setVisible(_hasAnyFilter());
    if (!_hasAnyFilter()) return;
    if (_hasDateFilter()) {
        auto* chip = new ArpFilterChip(KitIcon::calendar(), _getDateRangeText());
        chip->setObjectName(QStringLiteral("periodChip"));
        connect(chip, &ArpFilterChip::removed, this, [this] {
            const QDateTime now = Clock::now();
            m_startDate = now.addSecs(-30 * ArpPeriods::kDaySeconds);
            m_endDate = now;
            m_selectedPreset = DatePreset::thisMonth;
            m_selectedSessionId.reset();
            refreshChrome();
            _loadSessions();
            load();
        });
        row->add(chip);
    }
    if (m_selectedSessionId) {
        auto* chip = new ArpFilterChip(KitIcon::note(), pick("يوم #", "Day #") + m_selectedSessionId->left(8));
        chip->setObjectName(QStringLiteral("dayChip"));
        connect(chip, &ArpFilterChip::removed, this, [this] {
            m_selectedSessionId.reset();
            refreshChrome();
            load();
        });
        row->add(chip);
    }
    auto* clear = new ArpChip(pick("مسح الكل", "Clear All"), KitIcon::close());
    clear->setObjectName(QStringLiteral("clearAllChip"));
    connect(clear, &QAbstractButton::clicked, this, [this] { _resetFilters(); });
    row->add(clear);
}

void ArpScreen::showState(const ArpState& state) {
    // Figures that land while the page goes are for no one.
    if (m_leaving) return;
    const auto pick = [this](const char* ar, const char* en) { return Bilingual::pick(m_isArabic, ar, en); };
    // The loaded page takes the body made for it while its figures were read.
    const bool loadedAhead = std::holds_alternative<ArpLoaded>(state) && m_aheadBody;
    if (!loadedAhead) dropAhead();
    m_nextAhead.stop();
    QWidget* replacement = loadedAhead ? m_aheadBody.data() : new QWidget;
    m_aheadBody = nullptr;
    replacement->setObjectName(QStringLiteral("arpBody"));
    replacement->setAttribute(Qt::WA_StaticContents);
    auto* column = loadedAhead ? static_cast<QVBoxLayout*>(replacement->layout()) : new QVBoxLayout(replacement);
    column->setContentsMargins(0, 0, 0, 0);
    // Sections of a page this one replaces are no longer wanted.
    m_sections = nullptr;
    m_pendingSections.clear();
    m_sectionSteps.clear();
    m_nextSection.stop();
    m_newestMonth.reset();
    if (std::holds_alternative<ArpLoading>(state)) {
        replacement->setProperty("state", QStringLiteral("loading"));
        auto* spinner = new SpinnerView(40, kBrand, replacement);
        column->addWidget(
            centred(replacement, {spinner, ArpUi::label(pick("جاري تحميل البيانات...", "Loading data..."), 15, 600,
                                                        QColor::fromRgb(Palette::kMuted), replacement)}));
        prepareAhead();
    } else if (const auto* error = std::get_if<ArpError>(&state)) {
        replacement->setProperty("state", QStringLiteral("error"));
        auto* icon = new IconView(KitIcon::error(), 48, QColor::fromRgb(Palette::kRed), replacement);
        QLabel* message =
            ArpUi::label(arpMsgText(error->msg, !m_isArabic), 16, 600, QColor::fromRgb(Palette::kText), replacement);
        message->setObjectName(QStringLiteral("arpErrorText"));
        auto* retry = new GradientIconButton(pick("إعادة المحاولة", "Retry"), replacement);
        retry->setObjectName(QStringLiteral("arpRetry"));
        retry->setIcon(KitIcon::refresh());
        retry->setOnPressed([this] {
            if (m_cubit) m_cubit->refreshData();
        });
        column->addWidget(centred(replacement, {icon, message, retry}));
    } else if (const auto* loaded = std::get_if<ArpLoaded>(&state)) {
        replacement->setProperty("state", QStringLiteral("filling"));
        QWidget* sections =
            loadedAhead ? replacement->findChild<QWidget*>(QStringLiteral("arpSections"), Qt::FindDirectChildrenOnly)
                        : sectionsIn(replacement, column);
        static_cast<QVBoxLayout*>(sections->layout())
            ->setSpacing(ArpUi::widthClassFor(ArpUi::pageWidthOf(this)) == ArpUi::WidthClass::desktop ? 32 : 24);
        m_sections = sections;
        keepRoomAhead();
        m_pendingSections = loadedSections(std::make_shared<const ArpLoaded>(*loaded));
    } else {
        replacement->setProperty("state", QStringLiteral("initial"));
        column->addWidget(centred(replacement, {ArpUi::label(pick("لا توجد بيانات للعرض", "No data to display"), 15,
                                                             600, QColor::fromRgb(Palette::kMuted), replacement)}));
    }
    delete m_column->replaceWidget(m_body, replacement);  // the old slot item is handed back to us
    takeDown(m_body);
    m_body = replacement;
    // Shown now rather than on the layout's next pass, so the new state is on screen at once.
    m_body->show();
    applyWidth();
    if (m_sections) {
        // The room kept below brings the scroll bar in, but only once the
        // scroll area hears of the new height and then places its bar, both
        // on posted events that may come after the first section's turn: that
        // section was then laid out at the page's full width and grew when
        // the bar narrowed it. Both are done now, so the first section
        // already finds its final width.
        QWidget* content = m_scroll->widget();
        content->layout()->activate();
        QEvent request(QEvent::LayoutRequest);
        QCoreApplication::sendEvent(content, &request);
        QCoreApplication::sendEvent(m_scroll, &request);
        // The first section is made on a turn of its own: the turn that
        // hands the figures over has already settled them and swapped the
        // body, and a year's cards made behind that held the window past a
        // frame.
        m_nextSection.start();
    }
}

void ArpScreen::addNextSection() {
    if (!m_sections || m_leaving) return;
    // Many of the steps take well under a millisecond, yet each cost a
    // layout and a repaint of its own when given a turn: several run in one
    // turn until a third of a frame is spent, leaving the rest for the layout and
    // the drawing that follow. A section made in a turn is shown only in a
    // later one.
    QElapsedTimer turn;
    turn.start();
    while (!m_sectionSteps.isEmpty()) {
        m_sectionSteps.takeFirst()();
        keepRoomAhead();
        if (turn.nsecsElapsed() >= kStepBudgetNs) {
            m_nextSection.start();
            return;
        }
    }
    if (m_pendingSections.isEmpty()) {
        auto* list = m_sections->layout();
        delete list->takeAt(list->count() - 1);  // the room kept below
        m_sections->setMinimumHeight(0);
        m_body->setProperty("state", QStringLiteral("loaded"));
        // Not at once: the page's last frames and the month's best sellers
        // come first.
        m_restTakedowns.start();
        return;
    }
    if (turn.nsecsElapsed() >= kMakeBeforeNs) {
        m_nextSection.start();
        return;
    }
    ArpSteps steps;
    // Made in the page from the start: a section moved into it afterwards
    // has every one of its widgets styled again.
    if (QWidget* section = m_pendingSections.takeFirst()(m_sections, steps)) {
        // Styled in the turn it is made; laid out, shown and drawn in the
        // next. All of it in one turn took a year's bigger sections (the
        // category ring, the top products, the monthly bars) 15 to 25 ms.
        section->ensurePolished();
        const QPointer<QWidget> made(section);
        // What a section leaves to be made before it is shown, so it comes
        // in at its full size.
        for (auto& step : std::exchange(m_unshownSteps, {}))
            m_sectionSteps.append([made, step = std::move(step)] {
                if (made) step();
            });
        m_sectionSteps.append([this, made] {
            if (!made) return;
            auto* list = static_cast<QVBoxLayout*>(m_sections->layout());
            list->insertWidget(list->count() - 1, made);
            // Only the new section lacks the page's side margin: those
            // placed before took it then, and a resize gives it to all.
            if (made->objectName() == QLatin1String("arpInset"))
                setSideMargin(made, ArpUi::sideMargin(ArpUi::pageWidthOf(this)));
            // Laid out and shown now, in this turn, rather than all at once
            // on the layout's next pass.
            const int width = m_sections->contentsRect().width();
            const int height = ArpUi::heightAtWidth(made, width);
            keepRoomAhead(height);
            made->resize(width, height);
            made->show();
        });
        for (auto& step : steps)
            m_sectionSteps.append([made, step = std::move(step)] {
                if (made) step();
            });
    }
    m_nextSection.start();
}

void ArpScreen::keepRoomAhead(int coming) {
    // A section that grows, or one shown below the others, would otherwise
    // find the column at its old height: Qt lays the column out at that
    // height first, squeezing every section in it, and the page grows only
    // on a later pass, when all of them are laid out and drawn again. With
    // a screen's height kept below the sections, a growth stays inside the
    // column, and the column itself grows a screen at a time. The room also
    // brings the scroll bar in at once, so each section is laid out at its
    // final width, not again when the bar narrows the page (a year's trend
    // chart took 25 ms each time).
    const int screen = m_scroll->viewport()->height();
    const int filled = m_sections->layout()->sizeHint().height() + coming;
    if (m_sections->minimumHeight() < filled + screen / 2) m_sections->setMinimumHeight(filled + screen + 1);
}

QList<ArpScreen::SectionMaker> ArpScreen::loadedSections(const std::shared_ptr<const ArpLoaded>& loaded) {
    QList<SectionMaker> sections;
    // The page's own sections stand in from its sides; the charts do so by themselves.
    const auto inset = [&sections](SectionMaker make) {
        sections.append([make = std::move(make)](QWidget* parent, ArpSteps& steps) {
            return insetBox(parent, [&](QWidget* box) { return make(box, steps); });
        });
    };
    const auto chart = [this, &sections, loaded](ChartPanel panel) {
        sections.append([this, panel, loaded](QWidget* parent, ArpSteps& steps) {
            return chartPanel(panel, *loaded, parent, steps);
        });
    };
    inset([this, loaded](QWidget* parent, ArpSteps&) {
        return new ExecutiveKpiCardsWidget(loaded->summary, m_isArabic, parent, &m_unshownSteps);
    });
    chart(ChartPanel::interactiveCharts);
    // Its cards are made before it shows: each card that came in after it
    // grew the section and had it laid out and drawn again.
    inset([this, loaded](QWidget* parent, ArpSteps&) {
        return new BusinessIntelligenceCards(loaded->topProducts, loaded->slowMovingProducts, loaded->inventoryReport,
                                             loaded->cashierPerformance, m_isArabic, parent, &m_unshownSteps);
    });
    inset([this, loaded](QWidget* parent, ArpSteps&) {
        return new AiBusinessInsightsWidget(loaded->summary, loaded->topProducts, loaded->slowMovingProducts,
                                            loaded->hourlySales, loaded->cashierPerformance, m_isArabic, parent);
    });
    sections.append([this](QWidget* parent, ArpSteps& steps) -> QWidget* {
        if (m_aheadLibrary && m_aheadLibrary->parentWidget() == parent) {
            steps = std::exchange(m_aheadSteps, {});
            return std::exchange(m_aheadLibrary, nullptr);
        }
        // Not made ahead (the figures came first): made now, as any section.
        m_aheadSteps.clear();
        return reportsLibrary(parent, steps);
    });
    chart(ChartPanel::dailySales);
    if (!loaded->monthlySales.isEmpty()) {
        chart(ChartPanel::monthlySales);
        chart(ChartPanel::monthlyProducts);
        // The panel's own read would start only once the sections above it
        // are made, and a month of a busy store takes about as long to read
        // as they take to make: started now, the two overlap.
        if (m_deps.repository) {
            const QString newest = loaded->monthlySales.keys().last();
            m_newestMonth = ArpMonthlyProductsSection::StartedRead{
                newest, ArpMonthlyProductsSection::readMonth(monthReader(), newest)};
        }
    }
    if (!loaded->yearlySales.isEmpty())
        inset([this, loaded](QWidget* parent, ArpSteps&) {
            return new ArpYearlySummary(loaded->yearlySales, m_isArabic, parent);
        });
    if (!loaded->hourlySales.isEmpty()) chart(ChartPanel::hourlySales);
    if (!loaded->categorySales.isEmpty()) chart(ChartPanel::categoryShares);
    if (loaded->summary.grossRevenue > 0) chart(ChartPanel::salesVsRefunds);
    chart(ChartPanel::topProducts);
    return sections;
}

// The printable reports, standing in from the page's sides.
QWidget* ArpScreen::reportsLibrary(QWidget* parent, ArpSteps& steps) {
    const auto print = [this](const QString& title) { _handleReportPrint(title); };
    return insetBox(parent, [&](QWidget* box) {
        return new PrintableReportsLibrary(
            m_isArabic,
            {print, print, print,
             [this](const QString& title) {
                 _showNotice(Bilingual::pick(m_isArabic, "تصدير Excel لتقرير: ", "Exporting Excel for report: ") +
                             title);
             }},
            box, &steps);
    });
}

void ArpScreen::prepareAhead() {
    // The window waits for the figures with little to do: the body of the
    // loaded page and its printable reports, which show no figure, are
    // made meanwhile, a piece a turn, instead of after the figures land.
    // Made hidden where the body will stand, so nothing is styled again
    // when it takes the body's place.
    auto* body = new QWidget(m_scroll->widget());
    body->hide();
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    QWidget* sections = sectionsIn(body, column);
    m_aheadBody = body;
    m_aheadSteps = {[this, sections] {
        ArpSteps steps;
        m_aheadLibrary = reportsLibrary(sections, steps);
        // Hidden by name: shown with the body when the figures land, it would
        // stand over the first sections until its own turn places it.
        m_aheadLibrary->hide();
        m_aheadLibrary->ensurePolished();
        m_aheadSteps.append(steps);
    }};
    m_nextAhead.start();
}

void ArpScreen::runAheadStep() {
    if (!m_aheadBody || m_aheadSteps.isEmpty()) return;
    m_aheadSteps.takeFirst()();
    if (!m_aheadSteps.isEmpty()) m_nextAhead.start();
}

void ArpScreen::dropAhead() {
    m_nextAhead.stop();
    m_aheadSteps.clear();
    m_aheadLibrary = nullptr;
    if (m_aheadBody) takeDown(m_aheadBody);
    m_aheadBody = nullptr;
}

QWidget* ArpScreen::chartPanel(ChartPanel panel, const ArpLoaded& loaded, QWidget* parent, ArpSteps& steps) {
    switch (panel) {
        case ChartPanel::interactiveCharts:
            return new InteractiveChartsSection(InteractiveChartsSection::Data::from(loaded), m_isArabic, parent,
                                                &steps);
        case ChartPanel::dailySales:
            return new ArpChartSection(loaded.dailySales, m_isArabic, parent, &steps);
        case ChartPanel::monthlySales:
            return new ArpMonthlySalesChart(loaded.monthlySales, m_isArabic, parent);
        case ChartPanel::monthlyProducts: {
            if (!m_deps.repository) return nullptr;
            ArpMonthlyProductsSection::Dependencies reader = monthReader();
            reader.started = std::exchange(m_newestMonth, std::nullopt);
            return new ArpMonthlyProductsSection(std::move(reader), loaded.monthlySales, m_isArabic, parent);
        }
        case ChartPanel::hourlySales:
            return new ArpHourlyChart(loaded.hourlySales, m_isArabic, parent);
        case ChartPanel::categoryShares:
            return new ArpCategoryPieChart(loaded.categorySales, m_isArabic, parent, &steps);
        case ChartPanel::salesVsRefunds:
            return new ArpSalesVsRefundChart(loaded.summary.grossRevenue, loaded.summary.refundAmount, m_isArabic,
                                             parent, &steps);
        case ChartPanel::topProducts:
            return new ArpTopProducts(loaded.topProducts, m_isArabic, parent, &m_unshownSteps);
    }
    return nullptr;
}

ArpMonthlyProductsSection::Dependencies ArpScreen::monthReader() const {
    return {m_deps.repository, m_cubit ? m_cubit->readPool() : nullptr, std::nullopt};
}

ReportPeriod ArpScreen::reportPeriod() const {
    // The figures are those of the last load: its day when one was chosen, else its period.
    if (m_cubit && m_cubit->sessionId()) {
        for (const Session& session : m_sessions)
            if (session.id == *m_cubit->sessionId())
                return {session.openTime, session.closeTime.value_or(Clock::now())};
    }
    if (m_cubit && m_cubit->startDate() && m_cubit->endDate()) return {*m_cubit->startDate(), *m_cubit->endDate()};
    return {m_startDate, m_endDate};
}

void ArpScreen::_handleReportPrint(const QString& title) {
    const QPointer<ArpScreen> self(this);
    const QPointer<MotionToast> progress =
        motionSnackBarInfo(this, Bilingual::pick(m_isArabic, "جاري تجهيز تقرير: ", "Generating report: ") + title);
    const ArpState state = m_cubit ? m_cubit->state() : ArpState(ArpInitial{});
    const DailyReport report = ArpSummaryReport::build(state, reportPeriod(), Clock::now());
    const Result<StoreInfo> store =
        m_deps.loadStore ? m_deps.loadStore() : Result<StoreInfo>(fail(Failure(QStringLiteral("No store settings"))));
    const Result<bool> printed =
        ArpSummaryReport::printWithDialog(*PrintingService::printService(), title, report, store);
    if (!self) return;
    if (progress) progress->dismiss();
    if (!printed) {
        _showNotice(Bilingual::pick(m_isArabic, "خطأ في إنشاء التقرير: ", "Error generating report: ") +
                    printed.error().message);
        return;
    }
    // A closed dialog printed nothing, and nothing claims it did.
    if (*printed)
        motionSnackBarSuccess(this, Bilingual::pick(m_isArabic, "تم إرسال التقرير للطباعة", "Report sent to printer"));
}

void ArpScreen::_showNotice(const QString& text) { motionSnackBarInfo(this, text); }

void ArpScreen::applyWidth() {
    const int windowWidth = ArpUi::pageWidthOf(this);
    const int margin = ArpUi::sideMargin(windowWidth);
    m_column->setContentsMargins(0, margin, 0, margin);
    for (QWidget* inset : findChildren<QWidget*>(QStringLiteral("arpInset"))) setSideMargin(inset, margin);
    m_quickActions->setVisible(ArpUi::widthClassFor(windowWidth) == ArpUi::WidthClass::desktop);
    if (auto* sections = m_body->findChild<QWidget*>(QStringLiteral("arpSections"))) {
        if (auto* column = qobject_cast<QVBoxLayout*>(sections->layout()))
            column->setSpacing(ArpUi::widthClassFor(windowWidth) == ArpUi::WidthClass::desktop ? 32 : 24);
    }
}

void ArpScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    applyWidth();
}

bool ArpScreen::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_scroll->viewport() && event->type() == QEvent::Wheel) {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        const int dy = wheel->angleDelta().y();
        if (dy > 0 && m_scroll->verticalScrollBar()->value() == 0) {
            // Pulling past the top of the page asks for the figures again.
            m_pull += dy;
            if (m_pull >= kPullToRefresh) {
                m_pull = 0;
                if (m_cubit) m_cubit->refreshData();
            }
        } else {
            m_pull = 0;
        }
    }
    return QWidget::eventFilter(watched, event);
}
