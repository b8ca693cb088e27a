#include "features/sessions/ui/session_history_screen.h"

#include "core/locale/bilingual.h"
#include "core/services/activity_kind_label.h"
#include "core/theme/palette.h"
#include "core/ui/components/animated_value.h"
#include "core/ui/components/category_tabs.h"
#include "core/ui/components/date_range_picker.h"
#include "core/ui/components/kit_painting.h"
#include "core/ui/components/pressable.h"
#include "core/ui/components/prompt.h"
#include "core/ui/components/settings_ui.h"
#include "core/ui/functions/later_turn.h"
#include "core/ui/functions/motion_snack_bar.h"
#include "features/sessions/ui/daily_report_datasheet_screen.h"
#include "features/sessions/ui/session_history_lists.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QHash>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QListView>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>
#include <functional>

namespace {

// A log list that says when its rows have been laid out, so a scroll bar kept
// up over a reload can be let go only once it knows whether it is needed.
class LogListView final : public QListView {
public:
    using QListView::QListView;
    std::function<void()> laidOut;

protected:
    void updateGeometries() override {
        QListView::updateGeometries();
        if (laidOut && model() && model()->rowCount() > 0 && contentsSize().height() > 0) laidOut();
    }
};

using Bilingual::pick;
using SettingsUi::label;

QColor rgb(QRgb value) { return QColor::fromRgba(value); }

// A small action: an icon on a tinted square, with a label beside it when
// it has one, else the label as its tooltip.
class SmallAction final : public Pressable {
public:
    SmallAction(const KitIcon& icon, const QString& text, const QColor& color, bool showLabel, QWidget* parent)
        : Pressable(parent), m_icon(icon), m_color(color), m_showLabel(showLabel) {
        setText(text);
        setAccessibleName(text);
        if (!showLabel) setToolTip(text);
        setActionFocus(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        const int width = showLabel ? 36 + QFontMetrics(font()).horizontalAdvance(text) + 12 : 38;
        setFixedSize(width, 38);
        setFont(KitPainting::themeFont(13, 600));
    }
    void setColor(const QColor& color) {
        if (color == m_color) return;
        m_color = color;
        update();
    }
    QColor color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor ground = m_color;
        ground.setAlphaF(isPressedDown() ? 0.22 : isHovered() ? 0.16 : 0.10);
        p.setPen(hasFocusRing() ? QPen(m_color, 1.5) : Qt::NoPen);
        p.setBrush(ground);
        // A few rows at a time: a see-through fill this tall is otherwise
        // handed to Qt's shared thread pool and waited for.
        const QRectF face = QRectF(rect()).adjusted(1, 1, -1, -1);
        KitPainting::paintInBands(p, QRectF(rect()), [&] { p.drawRoundedRect(face, 10, 10); });
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        const QRectF iconBox = m_showLabel ? QRectF(rtl ? width() - 30 : 10, 10, 18, 18) : QRectF(10, 10, 18, 18);
        m_icon.paint(p, iconBox, m_color);
        if (m_showLabel) {
            p.setPen(m_color);
            p.setFont(font());
            const QRectF textBox = rtl ? QRectF(8, 0, width() - 42, height()) : QRectF(34, 0, width() - 42, height());
            p.drawText(textBox, Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft), text());
        }
    }

private:
    KitIcon m_icon;
    QColor m_color;
    bool m_showLabel;
};

// A spinner with a line under it.
QWidget* waiting(const QString& text, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->addStretch(1);
    layout->addWidget(new SpinnerView(36, rgb(Palette::kBrand), box), 0, Qt::AlignHCenter);
    if (!text.isEmpty()) layout->addWidget(label(text, 13, 500, rgb(Palette::kMuted), box), 0, Qt::AlignHCenter);
    layout->addStretch(1);
    return box;
}

// A column that remembers its heights for the widths it was asked about
// until anything in it changes. A stacked pane asks every page, hidden ones
// too, for its height at each layout, and at several widths in one pass:
// the box layout keeps only the last width, so the notices' wrapped lines
// were laid out again and again for pages nobody sees.
class KeptHeightColumn final : public QVBoxLayout {
public:
    using QVBoxLayout::QVBoxLayout;
    int heightForWidth(int width) const override {
        return kept(m_heights, width, [&] { return QVBoxLayout::heightForWidth(width); });
    }
    int minimumHeightForWidth(int width) const override {
        // The box layout reads the minimum off its own last measure, which a
        // kept height skips: measured for this width first.
        return kept(m_minimumHeights, width, [&] {
            (void)QVBoxLayout::heightForWidth(width);
            return QVBoxLayout::minimumHeightForWidth(width);
        });
    }
    void invalidate() override {
        m_heights.clear();
        m_minimumHeights.clear();
        QVBoxLayout::invalidate();
    }

private:
    template <class Measure>
    static int kept(QHash<int, int>& heights, int width, Measure measure) {
        if (const auto found = heights.constFind(width); found != heights.constEnd()) return *found;
        // A window dragged wider asks at every width on the way.
        if (heights.size() >= 16) heights.clear();
        const int height = measure();
        heights.insert(width, height);
        return height;
    }
    mutable QHash<int, int> m_heights;
    mutable QHash<int, int> m_minimumHeights;
};

// An icon over a title and a line of explanation, in the middle of its pane.
QWidget* notice(const KitIcon& icon, const QColor& color, const QString& title, const QString& text, QWidget* parent,
                QLabel** textLabel = nullptr) {
    auto* box = new QWidget(parent);
    auto* layout = new KeptHeightColumn(box);
    layout->setSpacing(10);
    layout->addStretch(1);
    auto* tile = new IconView(icon, 30, color, box);
    tile->setTile(64, SettingsUi::faded(color, 0.10), 32);
    layout->addWidget(tile, 0, Qt::AlignHCenter);
    auto* heading = label(title, 16, 700, rgb(Palette::kText), box);
    heading->setAlignment(Qt::AlignCenter);
    heading->setWordWrap(true);
    layout->addWidget(heading);
    auto* line = label(text, 13, 400, rgb(Palette::kMuted), box);
    line->setAlignment(Qt::AlignCenter);
    line->setWordWrap(true);
    layout->addWidget(line);
    layout->addStretch(1);
    if (textLabel) *textLabel = line;
    return box;
}

void clearLayout(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) widget->deleteLater();
        if (QLayout* inner = item->layout()) clearLayout(inner);
        delete item;
    }
}

// The kind box's icon for each kind of entry.
QIcon kindIcon(ActivityType type) {
    const LogKindLook look = LogKindLook::of(type);
    return look.icon.toIcon(look.color, 18);
}

QString wholeRiyals(double amount) { return QStringLiteral("⃁ ") + QString::number(std::llround(amount)); }

// A frameless dialog over the window, sized from the window's size.
class SizedDialog : public QDialog {
public:
    SizedDialog(QWidget* parent, double widthShare, int maxWidth, double heightShare, int edge) : QDialog(parent) {
        SettingsUi::prepareDialog(this);
        setAttribute(Qt::WA_DeleteOnClose);
        const QWidget* window = parent ? parent->window() : nullptr;
        const QSize room = window ? window->size() : QSize(1280, 800);
        int width = static_cast<int>(room.width() * widthShare);
        if (maxWidth > 0) width = std::min(width, maxWidth);
        width = std::min(width, room.width() - 2 * edge);
        const int height = std::min(static_cast<int>(room.height() * heightShare), room.height() - 2 * edge);
        resize(std::max(width, 320), std::max(height, 240));
    }

protected:
    void paintEvent(QPaintEvent*) override { SettingsUi::paintPanel(this, 16); }
};

// The day header's ground: a fade from mint at the top to white, over a
// rule along its foot. Faded a few rows at a time: filled whole, a fade this
// tall is handed to Qt's shared thread pool and waited for, at every day chosen.
class HeaderGround final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QLinearGradient fade(0, 0, 0, 1);
        fade.setCoordinateMode(QGradient::ObjectBoundingMode);
        fade.setColorAt(0, rgb(Palette::kHeaderMint));
        fade.setColorAt(1, QColor(Palette::kWhite));
        const QRect ground = rect();
        KitPainting::paintInBands(p, QRectF(ground), [&] { p.fillRect(ground, fade); });
        p.fillRect(QRect(0, height() - 1, width(), 1), rgb(Palette::kBorder));
    }
};

}  // namespace

// The day's status as a rounded pill: painted, so a day chosen changes its
// colours without styling the label again.
class SessionHistoryScreen::StatusPill final : public QWidget {
public:
    explicit StatusPill(QWidget* parent) : QWidget(parent) {
        setFont(SettingsUi::font(11, 700));
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    void setStatus(const QString& text, const QColor& ink, const QColor& ground) {
        if (text == m_text && ink == m_ink && ground == m_ground) return;
        m_text = text;
        m_ink = ink;
        m_ground = ground;
        setAccessibleName(text);
        updateGeometry();
        update();
    }
    QString text() const { return m_text; }
    QSize sizeHint() const override {
        const QFontMetrics metrics(font());
        return {metrics.horizontalAdvance(m_text) + 20, metrics.height() + 4};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_ground);
        const double radius = std::min(9.0, height() / 2.0);
        p.drawRoundedRect(QRectF(rect()), radius, radius);
        p.setPen(m_ink);
        p.drawText(rect(), Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
    QColor m_ink;
    QColor m_ground;
};

SessionHistoryScreen::SessionHistoryScreen(Dependencies deps, bool embedded, QWidget* parent)
    : QWidget(parent),
      m_deps(std::move(deps)),
      m_embedded(embedded),
      m_cubit(new SessionHistoryCubit(m_deps.history, this)) {
    setObjectName(QStringLiteral("sessionHistoryScreen"));
    if (!m_embedded) setFocusPolicy(Qt::StrongFocus);
    setLayoutDirection(LocalizedBuildContext::isAr() ? Qt::RightToLeft : Qt::LeftToRight);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    if (!m_embedded) outer->addWidget(buildAppBar());

    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("historyBody"));
    if (!m_embedded) {
        body->setAutoFillBackground(true);
        QPalette ground = body->palette();
        ground.setColor(QPalette::Window, rgb(Palette::kPageGround));
        body->setPalette(ground);
    }
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    QWidget* left = buildLeftPane();
    left->setFixedWidth(360);
    row->addWidget(left);
    auto* divider = new QWidget(body);
    divider->setFixedWidth(1);
    divider->setProperty("role", QStringLiteral("historyRule"));
    row->addWidget(divider);
    row->addWidget(buildRightPane(), 1);
    outer->addWidget(body, 1);

    m_selectionTurn = new QVariantAnimation(this);
    m_selectionTurn->setDuration(200);
    m_selectionTurn->setStartValue(0.0);
    m_selectionTurn->setEndValue(1.0);
    connect(m_selectionTurn, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        const double t = value.toDouble();
        if (!m_fadingSelection.isEmpty()) m_days->setSelectedness(m_fadingSelection, 1.0 - t);
        if (!m_shownSelection.isEmpty()) m_days->setSelectedness(m_shownSelection, t);
    });

    connect(m_cubit, &SessionHistoryCubit::stateChanged, this, &SessionHistoryScreen::render);
    render();
    m_cubit->loadSessions();
    // The page goes up with its frame, a spinner and the placeholder; the
    // list is made and styled on a turn of its own after it, while the days
    // are read, its user chips on the next, the first screenful of cards
    // drawn on the turns after, and the list filled on the one after them;
    // the kind icons, the day's pane, its log's bar and the log itself are each made
    // on a turn of their own after that, and the day is shown in the pane on
    // the turn after them. A 5,000-entry day with a year of days beside it
    // never builds the whole page in one go. Posted calls would all be
    // delivered in one go, the first frame's paint with them.
    runOnLaterTurn(this, [this] {
        ensureDayList();
        // Days landing after the list's making in the same turn wait for
        // the fill below, or the list is made, filled and drawn at once.
        m_listFillWaits = true;
        runOnLaterTurn(this, [this] {
            // The user chips are made and styled under the spinner, a turn
            // before the list is filled and shown with them: made in the
            // fill's turn, they lengthened the turn that first draws the list.
            if (!m_cubit->state().isLoading) {
                renderFilters();
                m_filterRow->ensurePolished();
            }
            drawCardsAhead(0, [this] {
                m_listFillWaits = false;
                renderList();
                runOnLaterTurn(this, [this] {
                    // Drawn once per process: the first visit draws them on a
                    // turn of their own rather than with the bar that shows them.
                    for (int i = 0; i < kActivityTypeCount; ++i) (void)kindIcon(static_cast<ActivityType>(i));
                    runOnLaterTurn(this, [this] {
                        ensureDetailFrame();
                        runOnLaterTurn(this, [this] {
                            ensureLogBar();
                            runOnLaterTurn(this, [this] {
                                ensureDetail();
                                runOnLaterTurn(this, [this] {
                                    if (!m_cubit->state().isLoading) renderDetail();
                                });
                            });
                        });
                    });
                });
            });
        });
    });
}

// ---------------------------------------------------------------- frame

QWidget* SessionHistoryScreen::buildAppBar() {
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("historyAppBar"));
    bar->setFixedHeight(64);
    bar->setAutoFillBackground(true);
    QPalette ground = bar->palette();
    ground.setColor(QPalette::Window, rgb(Palette::kBrand));
    bar->setPalette(ground);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 8, 20, 8);
    row->setSpacing(12);
    auto* back = new SmallAction(KitIcon::arrowBack(), pick("رجوع", "Back"), QColor(Palette::kWhite), false, bar);
    back->setObjectName(QStringLiteral("historyBack"));
    // Back leads to the page that opened this one; only the log-out control logs out.
    connect(back, &QAbstractButton::clicked, this, [this] {
        if (m_deps.back) m_deps.back();
    });
    m_back = back;
    row->addWidget(back);
    row->addWidget(new IconView(KitIcon::history(), 24, QColor(Palette::kWhite), bar));
    auto* titles = new QVBoxLayout;
    titles->setSpacing(0);
    titles->addWidget(label(pick("سجل الأيام", "Session History"), 18, 700, QColor(Palette::kWhite), bar));
    m_barSubtitle = label(QString(), 12, 400, Palette::withAlpha(Palette::kWhite, 200), bar);
    titles->addWidget(m_barSubtitle);
    row->addLayout(titles, 1);
    return bar;
}

QString SessionHistoryScreen::leftPage() const {
    if (m_leftStack->currentIndex() == 0 || !m_listStack) return QStringLiteral("loading");
    return m_listStack->currentIndex() == 0 ? QStringLiteral("empty") : QStringLiteral("list");
}

QString SessionHistoryScreen::rightPage() const {
    return m_rightStack->currentIndex() == 0 ? QStringLiteral("placeholder") : QStringLiteral("detail");
}

void SessionHistoryScreen::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LayoutDirectionChange && m_dayList) m_dayList->viewport()->update();
    QWidget::changeEvent(event);
}

bool SessionHistoryScreen::eventFilter(QObject* watched, QEvent* event) {
    if (m_logSpinning && event->type() == QEvent::Paint && m_logList && watched == m_logList->viewport()) {
        // Where the loading page's spinner stands, so the two look the same.
        constexpr int kSide = 36;
        constexpr double kStroke = kSide / 10.0;
        auto* viewport = m_logList->viewport();
        // Centred on the whole list, so a scroll bar kept beside it moves nothing.
        const int middle = viewport->mapFrom(m_logList, QPoint(m_logList->width() / 2, 0)).x();
        const QRectF box(middle - kSide / 2, (viewport->height() - kSide) / 2, kSide, kSide);
        QPainter p(viewport);
        p.setRenderHint(QPainter::Antialiasing);
        KitPainting::paintSpinner(p, box.adjusted(kStroke, kStroke, -kStroke, -kStroke), rgb(Palette::kBrand), kStroke,
                                  m_logSpinPhase);
        return true;
    }
    if (m_logBarKept && event->type() == QEvent::Paint && m_logList && watched == m_logList->verticalScrollBar())
        return true;
    if (watched == m_figuresBar && event->type() == QEvent::Resize)
        m_figuresLayout->setDirection(m_figuresBar->width() < m_figuresOneRowWidth ? QBoxLayout::TopToBottom
                                                                                   : QBoxLayout::LeftToRight);
    if (watched == m_logTab && event->type() == QEvent::Resize)
        m_logBar->setDirection(m_logTab->width() < kLogBarOneRowFrom ? QBoxLayout::TopToBottom
                                                                     : QBoxLayout::LeftToRight);
    return QWidget::eventFilter(watched, event);
}

void SessionHistoryScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A page of its own takes the keys from the page it covers, so Escape works at once.
    if (!m_embedded && !isAncestorOf(QApplication::focusWidget())) setFocus(Qt::OtherFocusReason);
}

void SessionHistoryScreen::keyPressEvent(QKeyEvent* event) {
    if (!m_embedded && event->key() == Qt::Key_Escape && m_deps.back) {
        m_deps.back();
        return;
    }
    QWidget::keyPressEvent(event);
}

// ---------------------------------------------------------------- left pane

QWidget* SessionHistoryScreen::buildLeftPane() {
    auto* pane = new QWidget(this);
    pane->setObjectName(QStringLiteral("historyDays"));
    auto* layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    m_leftStack = new QStackedWidget(pane);
    layout->addWidget(m_leftStack);
    m_leftStack->addWidget(waiting(pick("جاري التحميل...", "Loading..."), m_leftStack));
    return pane;
}

void SessionHistoryScreen::ensureDayList() {
    if (m_listStack) return;
    auto* content = new QWidget(m_leftStack);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 12, 0, 0);
    column->setSpacing(8);

    m_filterRow = new QWidget(content);
    auto* filters = new QHBoxLayout(m_filterRow);
    filters->setContentsMargins(12, 0, 12, 0);
    filters->setSpacing(8);
    m_chips = new CategoryTabs(m_filterRow);
    m_chips->setObjectName(QStringLiteral("historyUserChips"));
    m_chips->setActions({.onSelected = [this](const QString& shown) {
        // Chips carry their label; the first two stand for the two fixed values.
        const QStringList labels = m_chips->property("labels").toStringList();
        const QStringList values = m_chips->property("values").toStringList();
        const qsizetype at = labels.indexOf(shown);
        if (at >= 0) m_cubit->setUserFilter(values.at(at));
    }});
    filters->addWidget(m_chips, 1);
    auto* dateButton = new SmallAction(KitIcon::calendar(), pick("تصفية حسب التاريخ", "Filter by date"),
                                       rgb(Palette::kMuted), false, m_filterRow);
    dateButton->setObjectName(QStringLiteral("historyDateFilter"));
    m_dateButton = dateButton;
    connect(m_dateButton, &QAbstractButton::clicked, this, &SessionHistoryScreen::pickDateRange);
    filters->addWidget(m_dateButton, 0, Qt::AlignVCenter);
    column->addWidget(m_filterRow);

    m_listStack = new QStackedWidget(content);
    m_listStack->addWidget(
        notice(KitIcon::history(), rgb(Palette::kSoftGrey), pick("لا توجد أيام", "No sessions found"),
               pick("ستظهر الأيام هنا عند إنشائها", "Days will appear here when they are created"), m_listStack));
    auto* listPage = new QWidget(m_listStack);
    auto* listColumn = new QVBoxLayout(listPage);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->setSpacing(4);
    auto* heading = new QHBoxLayout;
    heading->setContentsMargins(16, 4, 16, 0);
    heading->addWidget(label(pick("الأيام", "Sessions"), 15, 700, rgb(Palette::kText), listPage));
    m_badge = label(QString(), 11, 700, rgb(Palette::kBrand), listPage);
    m_badge->setObjectName(QStringLiteral("historyDayCount"));
    heading->addWidget(m_badge);
    heading->addStretch(1);
    listColumn->addLayout(heading);

    m_days = new DayListModel(this);
    m_dayList = new DayListView(listPage);
    m_dayList->setObjectName(QStringLiteral("historyDayList"));
    m_dayList->setModel(m_days);
    m_cards = new DayItemDelegate(m_dayList);
    // What shows through the list: the white of the sessions page's card, or
    // the ground of the page of its own.
    m_cards->setGround(m_embedded ? QColor(Palette::kWhite) : rgb(Palette::kPageGround));
    m_dayList->setItemDelegate(m_cards);
    m_dayList->setUniformItemSizes(true);
    m_dayList->setSelectionMode(QAbstractItemView::NoSelection);
    m_dayList->setFrameShape(QFrame::NoFrame);
    m_dayList->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_dayList->verticalScrollBar()->setSingleStep(24);
    m_dayList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_dayList->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    m_dayList->viewport()->setAutoFillBackground(false);
    auto choose = [this](const QModelIndex& index) {
        if (index.isValid()) m_cubit->selectSession(m_days->day(index.row()), true);
    };
    connect(m_dayList, &QAbstractItemView::clicked, this, choose);
    connect(m_dayList, &QAbstractItemView::activated, this, choose);
    listColumn->addWidget(m_dayList, 1);
    m_listStack->addWidget(listPage);
    column->addWidget(m_listStack, 1);
    m_leftStack->addWidget(content);
    content->ensurePolished();
}

void SessionHistoryScreen::renderFilters() {
    m_filtersShown = true;
    const bool manager = m_cubit->canFilter();
    m_filterRow->setVisible(manager);
    if (!manager) return;
    const SessionHistoryState& state = m_cubit->state();
    QStringList labels{pick("جميع المستخدمين", "All Users"), pick("وردياتي", "My Sessions")};
    QStringList values{DayHistory::kAllUsers, DayHistory::kMySessions};
    for (const QString& name : m_cubit->userChips()) {
        if (labels.contains(name)) continue;
        labels << name;
        values << name;
    }
    const QString selected = labels.value(values.indexOf(state.userFilter));
    if (m_chips->property("labels").toStringList() != labels) {
        m_chips->setProperty("labels", labels);
        m_chips->setProperty("values", values);
        m_chips->setCategories(labels, selected);
    } else {
        m_chips->setSelected(selected);
    }
    auto* dateButton = static_cast<SmallAction*>(m_dateButton);
    dateButton->setColor(state.dateRange ? rgb(Palette::kBrand) : rgb(Palette::kMuted));
}

void SessionHistoryScreen::renderList() {
    const SessionHistoryState& state = m_cubit->state();
    if (m_barSubtitle) m_barSubtitle->setText(QString::number(state.filteredSessions.size()) + pick(" يوم", " days"));
    if (state.isLoading) return m_leftStack->setCurrentIndex(0);
    // Days read before the list is made wait for it under the spinner: made
    // in the turn they land, it was made, filled, laid out and drawn at once.
    if (!m_listStack || m_listFillWaits) return;
    if (!m_filtersShown) {
        // Days that land after the chips' own turn: the chips are made and
        // styled on this turn, the list filled on the next and the day's pane
        // brought up to date on the one after, rather than all in one turn.
        renderFilters();
        m_filterRow->ensurePolished();
        m_listFillWaits = true;
        drawCardsAhead(0, [this] {
            m_listFillWaits = false;
            renderList();
            runOnLaterTurn(this, [this] { renderDetailWhenMade(); });
        });
        return;
    }
    m_leftStack->setCurrentIndex(1);
    renderFilters();
    if (!m_days->days().isSharedWith(state.filteredSessions)) m_days->setDays(state.filteredSessions);
    m_listStack->setCurrentIndex(state.filteredSessions.isEmpty() ? 0 : 1);
    m_badge->setText(QString::number(state.filteredSessions.size()));
    const QString selected = state.selectedSession ? state.selectedSession->id : QString();
    if (selected != m_shownSelection) animateSelection(selected);
}

void SessionHistoryScreen::drawCardsAhead(int from, std::function<void()> then) {
    runOnLaterTurn(this, [this, from, then = std::move(then)]() mutable {
        const SessionHistoryState& state = m_cubit->state();
        const QList<Session>& days = state.filteredSessions;
        // The list fills the pane under the filters: a screenful, and one
        // more for a list scrolled part of a card.
        const int room = m_leftStack->height();
        const int shown =
            state.isLoading ? 0 : int(std::min<qsizetype>(days.size(), room / DayItemDelegate::kHeight + 2));
        if (from >= shown) return then();
        // As wide as the list will be: the pane, less the scroll bar when the days run past it.
        const bool scrolls = days.size() * DayItemDelegate::kHeight > room;
        const int width = m_leftStack->width() - (scrolls ? m_dayList->verticalScrollBar()->sizeHint().width() : 0);
        // Cards kept from an earlier visit cost nothing: only those drawn count.
        constexpr int kCardsATurn = 2;
        int drawn = 0;
        int row = from;
        // The chosen day's card turns to its chosen look as the list shows.
        const QString chosen = state.selectedSession ? state.selectedSession->id : QString();
        for (; row < shown && drawn < kCardsATurn; ++row) {
            const Session& day = days.at(row);
            drawn += m_cards->drawAhead(day, width, devicePixelRatioF(), layoutDirection()) ? 1 : 0;
            if (day.id == chosen)
                drawn += m_cards->drawAhead(day, width, devicePixelRatioF(), layoutDirection(), true) ? 1 : 0;
        }
        if (row >= shown && drawn == 0) return then();
        drawCardsAhead(row, std::move(then));
    });
}

void SessionHistoryScreen::animateSelection(const QString& id) {
    m_selectionTurn->stop();
    if (!m_fadingSelection.isEmpty()) m_days->setSelectedness(m_fadingSelection, 0);
    m_fadingSelection = m_shownSelection;
    m_shownSelection = id;
    m_selectionTurn->start();
}

void SessionHistoryScreen::pickDateRange() {
    const auto current = m_cubit->state().dateRange;
    DateRangePicker::Options options{
        .title = pick("تصفية حسب التاريخ", "Filter by date"),
        .firstDate = QDate(2020, 1, 1),
        .lastDate = m_deps.today ? m_deps.today() : QDate::currentDate(),
        .initial = current ? std::optional<DateRange>(DateRange{current->start, current->end}) : std::nullopt,
    };
    QPointer<SessionHistoryScreen> self(this);
    DateRangePicker::ask(this, options, [self](std::optional<DateRange> range) {
        if (!self) return;
        // Dismissing the picker is how a range is taken off.
        if (range) self->m_cubit->setDateRange(DayHistory::DateRange{range->start, range->end});
        else if (self->m_cubit->state().dateRange) self->m_cubit->setDateRange(std::nullopt);
    });
}

// ---------------------------------------------------------------- right pane

QWidget* SessionHistoryScreen::buildRightPane() {
    m_rightStack = new QStackedWidget(this);
    m_rightStack->setObjectName(QStringLiteral("historyDetail"));
    m_rightStack->addWidget(notice(KitIcon::history(), rgb(Palette::kSoftGrey),
                                   pick("اختر يوم لعرض التفاصيل", "Select a session to view details"),
                                   pick("اضغط على أي يوم من القائمة لعرض سجل العمليات والتقرير",
                                        "Tap any session from the list to view operation log and report"),
                                   m_rightStack));
    return m_rightStack;
}

void SessionHistoryScreen::ensureLogBar() {
    ensureDetailFrame();
    if (m_logTab) return;
    QWidget* tab = buildLogTab();
    m_tabStack->insertWidget(0, tab);
    tab->ensurePolished();
}

void SessionHistoryScreen::ensureDetail() {
    ensureLogBar();
    if (m_logStack) return;
    buildLogStack();
}

void SessionHistoryScreen::ensureDetailFrame() {
    if (m_tabs) return;
    auto* detail = new QWidget(m_rightStack);
    auto* column = new QVBoxLayout(detail);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_header = new HeaderGround(detail);
    m_header->setObjectName(QStringLiteral("historyDetailHeader"));
    m_headerLayout = new QVBoxLayout(m_header);
    m_headerLayout->setContentsMargins(20, 16, 20, 14);
    m_headerLayout->setSpacing(12);
    buildHeader();
    column->addWidget(m_header);

    m_tabs = new QTabBar(detail);
    m_tabs->setObjectName(QStringLiteral("historyTabs"));
    m_tabs->addTab(pick("سجل العمليات", "Operation Log"));
    m_tabs->addTab(pick("التقرير اليومي", "Daily Report"));
    m_tabs->setExpanding(true);
    m_tabs->setDrawBase(false);
    column->addWidget(m_tabs);
    m_tabStack = new QStackedWidget(detail);
    // The log tab comes on the next step, the report tab when it is first looked at.
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        if (index == 1) ensureReportTab();
        m_tabStack->setCurrentIndex(index);
        if (index == 1 && m_cubit->state().selectedSession && !m_cubit->state().isLoading) renderReport();
    });
    column->addWidget(m_tabStack, 1);
    m_rightStack->addWidget(detail);
    // Styled now, so the turn that first shows the day does not style it too.
    detail->ensurePolished();
}

void SessionHistoryScreen::ensureReportTab() {
    ensureDetail();
    if (m_reportStack) return;
    m_tabStack->addWidget(buildReportTab());
    // It shows the selected day's report as it stands, as if it had been there all along.
    if (m_cubit->state().selectedSession && !m_cubit->state().isLoading) renderReport();
}

void SessionHistoryScreen::renderDetail() {
    const SessionHistoryState& state = m_cubit->state();
    if (!state.selectedSession) {
        m_rightStack->setCurrentIndex(0);
        // Coming back from the placeholder starts on the log again.
        if (m_tabs) m_tabs->setCurrentIndex(0);
        return;
    }
    ensureDetail();
    const bool shown = m_rightStack->currentIndex() == 1;
    m_rightStack->setCurrentIndex(1);
    renderHeaderWhenDue(shown && state.isLoadingActivities);
    renderLog();
    renderReport();
}

void SessionHistoryScreen::renderHeaderWhenDue(bool later) {
    if (later) {
        // A day chosen while another is shown: its card turns and the log
        // empties under the spinner at once, and its header follows on a
        // turn of its own. Changed in the tap's turn, the header's parts
        // shown and hidden asked the window system where the pointer was,
        // and the whole header was drawn in the frame that starts the card's
        // turn. It is up before the log: the log's landing puts it up too.
        if (std::exchange(m_headerWaits, true)) return;
        runOnLaterTurn(this, [this] {
            if (m_headerWaits) renderHeaderWhenDue(false);
        });
        return;
    }
    m_headerWaits = false;
    const std::optional<Session>& day = m_cubit->state().selectedSession;
    if (!day || m_rightStack->currentIndex() != 1) return;
    if (m_header->property("dayId").toString() != day->id || m_header->property("dayOpen").toBool() != day->isOpen)
        renderHeader(*day);
}

void SessionHistoryScreen::buildHeader() {
    // Made once, with every part any day shows, and brought up to date for
    // each day chosen: made anew, its styled labels were matched against the
    // style sheet one by one in the very turn the chosen day's log landed.
    const bool arabic = LocalizedBuildContext::isAr();
    auto* content = new QWidget(m_header);
    m_headerContent = content;
    auto* rows = new QVBoxLayout(content);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(m_headerLayout->spacing());

    auto* first = new QHBoxLayout;
    first->setSpacing(12);
    auto* icon = new IconView(KitIcon::sessions(), 22, rgb(Palette::kBrand), content);
    icon->setTile(44, SettingsUi::faded(rgb(Palette::kBrand), 0.10), 12);
    first->addWidget(icon, 0, Qt::AlignTop);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(6);
    m_detailTitle = label(QString(), 18, 700, rgb(Palette::kText), content);
    m_detailTitle->setObjectName(QStringLiteral("historyDetailTitle"));
    titles->addWidget(m_detailTitle);
    auto* meta = new QHBoxLayout;
    meta->setSpacing(8);
    m_statusPill = new StatusPill(content);
    m_statusPill->setObjectName(QStringLiteral("historyDetailStatus"));
    meta->addWidget(m_statusPill);
    meta->addWidget(new IconView(KitIcon::person(), 14, rgb(Palette::kSoftGrey), content));
    m_opener = label(QString(), 12, 500, rgb(Palette::kSlateGrey), content);
    meta->addWidget(m_opener);
    meta->addStretch(1);
    titles->addLayout(meta);
    first->addLayout(titles, 1);
    m_printAction = new SmallAction(KitIcon::print(), pick(arabic, "طباعة التقرير", "Print Report"),
                                    rgb(Palette::kBrand), false, content);
    m_printAction->setObjectName(QStringLiteral("historyPrintReport"));
    connect(m_printAction, &QAbstractButton::clicked, this, [this] {
        if (const auto& day = m_cubit->state().selectedSession) printReport(*day);
    });
    first->addWidget(m_printAction, 0, Qt::AlignTop);
    m_deleteAction =
        new SmallAction(KitIcon::trash(), pick(arabic, "حذف اليوم", "Delete Day"), rgb(Palette::kRed), false, content);
    m_deleteAction->setObjectName(QStringLiteral("historyDeleteDay"));
    connect(m_deleteAction, &QAbstractButton::clicked, this, [this] {
        if (const auto& day = m_cubit->state().selectedSession) deleteDay(*day);
    });
    first->addWidget(m_deleteAction, 0, Qt::AlignTop);
    rows->addLayout(first);

    auto* second = new QHBoxLayout;
    second->setSpacing(24);
    auto stat = [&](const KitIcon& glyph, const QColor& color) {
        auto* box = new QWidget(content);
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        auto* tile = new IconView(glyph, 16, color, box);
        tile->setTile(30, SettingsUi::faded(color, 0.12), 8);
        row->addWidget(tile);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(0);
        HeaderStat made{box, label(QString(), 11, 500, rgb(Palette::kMuted), box),
                        label(QString(), 13, 700, rgb(Palette::kText), box)};
        texts->addWidget(made.caption);
        texts->addWidget(made.value);
        row->addLayout(texts);
        second->addWidget(box);
        return made;
    };
    m_stats[0] = stat(openTimeIcon(), rgb(Palette::kGreen));
    m_stats[1] = stat(closeTimeIcon(), rgb(Palette::kAmber));
    m_stats[2] = stat(KitIcon::clock(), rgb(Palette::kBrand));
    second->addStretch(1);
    rows->addLayout(second);
    m_headerLayout->addWidget(content);
}

void SessionHistoryScreen::renderHeader(const Session& day) {
    const bool arabic = LocalizedBuildContext::isAr();
    m_header->setProperty("dayId", day.id);
    m_header->setProperty("dayOpen", day.isOpen);
    m_headerValues.clear();
    m_detailTitle->setText(pick(arabic, "يوم #", "Day #") + day.id.left(12));
    m_statusPill->setStatus(day.isOpen ? pick(arabic, "مفتوحة", "Open") : pick(arabic, "مغلقة", "Closed"),
                            day.isOpen ? rgb(Palette::kFormGreen) : rgb(Palette::kMuted),
                            SettingsUi::faded(day.isOpen ? rgb(Palette::kGreen) : rgb(Palette::kMuted), 0.14));
    m_opener->setText(day.userId);
    auto fill = [&](const HeaderStat& stat, const QString& caption, const QString& value) {
        stat.caption->setText(caption);
        stat.value->setText(value);
        m_headerValues << caption + QStringLiteral(": ") + value;
    };
    fill(m_stats[0], pick(arabic, "وقت الفتح", "Open Time"), dayStampText(day.openTime));
    if (day.closeTime) {
        fill(m_stats[1], pick(arabic, "وقت الإغلاق", "Close Time"), dayStampText(*day.closeTime));
        fill(m_stats[2], pick(arabic, "المدة", "Duration"), DayHistory::formatDuration(day, arabic));
    }
    // A closed day shows its print action, close time and length; an open
    // one does not. Changed under the hidden header and shown with it: each
    // part shown on its own in the shown header asks the window system
    // where the pointer is and waits for its answer.
    const bool closedParts = !day.isOpen;
    const bool closeTimes = day.closeTime.has_value();
    if (m_printAction->isHidden() == closedParts || m_stats[1].box->isHidden() == closeTimes) {
        const bool shown = m_headerContent->isVisibleTo(m_header);
        m_headerContent->hide();
        m_printAction->setVisible(closedParts);
        m_stats[1].box->setVisible(closeTimes);
        m_stats[2].box->setVisible(closeTimes);
        m_headerContent->setVisible(shown);
    }
}

QAbstractButton* SessionHistoryScreen::printAction() const {
    return m_printAction && !m_printAction->isHidden() ? m_printAction : nullptr;
}

QStringList SessionHistoryScreen::headerValues() const { return m_headerValues; }

// ---------------------------------------------------------------- operation log

QWidget* SessionHistoryScreen::buildLogTab() {
    // Made in the stack it shows in: moved there once made, the whole bar was
    // styled again and the kind box built its popup on the spot.
    auto* tab = new QWidget(m_tabStack);
    auto* column = new QVBoxLayout(tab);
    column->setContentsMargins(16, 12, 16, 0);
    column->setSpacing(10);
    // Search and kind side by side, or the kind under the search when the
    // pane is too narrow for both (a small window with the side bar open).
    auto* bar = new QBoxLayout(QBoxLayout::LeftToRight);
    bar->setSpacing(10);
    m_logBar = bar;
    tab->installEventFilter(this);
    m_logTab = tab;
    m_search = new QLineEdit(tab);
    m_search->setObjectName(QStringLiteral("historyLogSearch"));
    m_search->setPlaceholderText(pick("بحث في العمليات...", "Search operations..."));
    m_search->addAction(KitIcon::search().toIcon(rgb(Palette::kSoftGrey), 18), QLineEdit::LeadingPosition);
    m_search->setMinimumHeight(40);
    m_search->setClearButtonEnabled(true);
    connect(m_search, &QLineEdit::textChanged, m_cubit, &SessionHistoryCubit::setSearchQuery);
    bar->addWidget(m_search, 1);
    m_kind = new ChoiceBox(tab);
    m_kind->setObjectName(QStringLiteral("historyLogKind"));
    m_kind->setMinimumHeight(40);
    m_kind->setMinimumWidth(200);
    const bool arabic = LocalizedBuildContext::isAr();
    m_kind->addItem(pick(arabic, "كل العمليات", "All Operations"), -1);
    for (int i = 0; i < kActivityTypeCount; ++i) {
        const auto type = static_cast<ActivityType>(i);
        m_kind->addItem(kindIcon(type), activityKindLabel(type, arabic), i);
    }
    connect(m_kind, &QComboBox::currentIndexChanged, this, [this](int index) {
        const int kind = m_kind->itemData(index).toInt();
        m_cubit->setTypeFilter(kind < 0 ? std::nullopt : std::optional<ActivityType>(static_cast<ActivityType>(kind)));
    });
    bar->addWidget(m_kind);
    column->addLayout(bar);
    return tab;
}

void SessionHistoryScreen::buildLogStack() {
    // Under the bar, shown with the tab already up: styled and shown on a
    // turn of its own.
    m_logStack = new QStackedWidget(m_logTab);
    m_logStack->addWidget(waiting(QString(), m_logStack));
    m_logStack->addWidget(notice(KitIcon::search(), rgb(Palette::kSoftGrey),
                                 pick("لا توجد عمليات تطابق البحث", "No operations match the search"), QString(),
                                 m_logStack));
    m_log = new ActivityLogModel(this);
    auto* logList = new LogListView(m_logStack);
    logList->laidOut = [this] { keepLogBar(false); };
    m_logList = logList;
    m_logList->setObjectName(QStringLiteral("historyLogList"));
    m_logList->setModel(m_log);
    m_logDelegate = new ActivityRowDelegate(m_logList);
    m_logList->setItemDelegate(m_logDelegate);
    m_logList->setSelectionMode(QAbstractItemView::NoSelection);
    m_logList->setFrameShape(QFrame::NoFrame);
    m_logList->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_logList->verticalScrollBar()->setSingleStep(24);
    m_logList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_logList->setResizeMode(QListView::Adjust);
    // Rows are laid out a batch at a time, so a long day shows at once and
    // the rest is measured while the user reads.
    m_logList->setLayoutMode(QListView::Batched);
    m_logList->setBatchSize(40);
    m_logList->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    m_logList->viewport()->setAutoFillBackground(false);
    m_logStack->addWidget(m_logList);
    m_logList->viewport()->installEventFilter(this);
    m_logList->verticalScrollBar()->installEventFilter(this);
    m_logSpin = spinnerTurn(m_logList->viewport(), &m_logSpinPhase);
    static_cast<QBoxLayout*>(m_logTab->layout())->addWidget(m_logStack, 1);
    // Now, not on the layout's posted show, so the turn that makes it styles it.
    m_logStack->show();
}

QString SessionHistoryScreen::logPage() const {
    if (!m_logStack || m_logSpinning) return QStringLiteral("loading");
    switch (m_logStack->currentIndex()) {
        case 0:
            return QStringLiteral("loading");
        case 1:
            return QStringLiteral("empty");
        default:
            return QStringLiteral("list");
    }
}

void SessionHistoryScreen::renderLog() {
    const SessionHistoryState& state = m_cubit->state();
    // Switching pages shows one and hides another, and each asks the window
    // system where the pointer is and waits for the answer, twice a choice:
    // a log shown stays up, emptied, with the spinner drawn in it.
    const bool spinInList = state.isLoadingActivities && m_logStack->currentIndex() == 2;
    if (spinInList != m_logSpinning) {
        m_logSpinning = spinInList;
        if (spinInList) {
            keepLogBar(m_logList->verticalScrollBar()->isVisible());
            m_logDelegate->forgetHeights();
            m_log->setEntries({});
            m_logSpin->start();
        } else {
            m_logSpin->stop();
        }
        m_logList->viewport()->update();
    }
    if (state.isLoadingActivities) {
        if (!spinInList) m_logStack->setCurrentIndex(0);
        return;
    }
    if (!m_log->entries().isSharedWith(state.filteredActivities)) {
        m_logDelegate->forgetHeights();
        m_log->setEntries(state.filteredActivities);
    }
    // A kept bar waits for the rows' layout to say whether it is still needed.
    if (state.filteredActivities.isEmpty()) keepLogBar(false);
    m_logStack->setCurrentIndex(state.filteredActivities.isEmpty() ? 1 : 2);
}

void SessionHistoryScreen::keepLogBar(bool keep) {
    // Emptied under the spinner, the list would hide its bar, and show it
    // again when the rows land, each a wait on the window system for where
    // the pointer is. Kept up, blank, it goes back to showing as needed once
    // the new rows are laid out, so it hides only if they fit.
    if (keep == m_logBarKept) return;
    m_logBarKept = keep;
    m_logList->setVerticalScrollBarPolicy(keep ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
    m_logList->verticalScrollBar()->update();
}

// ---------------------------------------------------------------- report tab

QWidget* SessionHistoryScreen::buildReportTab() {
    m_reportStack = new QStackedWidget(m_tabStack);
    m_reportStack->addWidget(
        notice(closeTimeIcon(), rgb(Palette::kAmber),
               pick("التقرير اليومي يتاح فقط بعد إغلاق اليوم", "Daily report is only available after closing the day"),
               pick("قم بإغلاق اليوم لعرض التقرير", "Close the day to view the report"), m_reportStack));
    m_reportStack->addWidget(waiting(QString(), m_reportStack));
    m_reportStack->addWidget(notice(KitIcon::error(), rgb(Palette::kRed),
                                    pick("فشل تحميل التقرير", "Failed to load report"), QString(), m_reportStack,
                                    &m_reportError));
    m_reportStack->addWidget(notice(
        KitIcon::report(), rgb(Palette::kSoftGrey),
        pick("لم يتم العثور على تقرير لهذا اليوم", "No report found for this day"),
        pick("قد يكون التقرير حُذف أو لم يُنشأ", "The report may have been deleted or not generated"), m_reportStack));
    // The figures, the payment card and the document scroll as one page, so
    // the document keeps a readable height on a small screen.
    auto* scroll = new QScrollArea(m_reportStack);
    scroll->setObjectName(QStringLiteral("historyReportScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    scroll->viewport()->setAutoFillBackground(false);
    m_reportReady = new QWidget(scroll);
    m_reportReady->setObjectName(QStringLiteral("historyReport"));
    m_reportReady->setAutoFillBackground(false);
    m_reportLayout = new QVBoxLayout(m_reportReady);
    m_reportLayout->setContentsMargins(16, 12, 16, 12);
    m_reportLayout->setSpacing(10);
    scroll->setWidget(m_reportReady);
    m_reportStack->addWidget(scroll);
    return m_reportStack;
}

QString SessionHistoryScreen::reportPage() const {
    static const QStringList pages{QStringLiteral("closedOnly"), QStringLiteral("loading"), QStringLiteral("failed"),
                                   QStringLiteral("empty"), QStringLiteral("report")};
    return pages.value(withReportTab().m_reportStack->currentIndex());
}

QStringList SessionHistoryScreen::reportFigures() const { return m_reportFigures; }

void SessionHistoryScreen::renderReport() {
    using Report = SessionHistoryState::Report;
    if (!m_reportStack) return;
    const SessionHistoryState& state = m_cubit->state();
    const Session& day = *state.selectedSession;
    if (day.isOpen) return m_reportStack->setCurrentIndex(0);
    switch (state.report) {
        case Report::none:
        case Report::loading:
            return m_reportStack->setCurrentIndex(1);
        case Report::failed:
            m_reportError->setText(state.reportError);
            return m_reportStack->setCurrentIndex(2);
        case Report::empty:
            return m_reportStack->setCurrentIndex(3);
        case Report::ready:
            break;
    }
    m_reportStack->setCurrentIndex(4);
    // The embedded preview lays out the whole document: it is built when the
    // tab is looked at, not for every day browsed on the log tab.
    if (m_tabs->currentIndex() != 1 || m_shownReport == state.reportRevision) return;
    m_shownReport = state.reportRevision;
    const DailyReport& report = *state.dailyReport;
    clearLayout(m_reportLayout);
    m_reportFigures.clear();
    m_financial = nullptr;

    auto* bar = new QWidget(m_reportReady);
    bar->setObjectName(QStringLiteral("historyReportFigures"));
    bar->setAttribute(Qt::WA_StyledBackground);
    // The figures in one row and the actions at its end, or under it when the
    // pane is too narrow for both.
    auto* outer = new QBoxLayout(QBoxLayout::LeftToRight, bar);
    outer->setContentsMargins(16, 10, 12, 10);
    outer->setSpacing(10);
    auto* row = new QHBoxLayout;
    row->setSpacing(14);
    outer->addLayout(row, 1);
    auto* actions = new QHBoxLayout;
    actions->setSpacing(10);
    outer->addLayout(actions);
    auto figure = [&](const KitIcon& icon, const QString& caption, const QString& value, const QColor& color) {
        if (!m_reportFigures.isEmpty()) {
            auto* rule = new QWidget(bar);
            rule->setFixedSize(1, 32);
            rule->setProperty("role", QStringLiteral("historyRule"));
            row->addWidget(rule);
        }
        auto* tile = new IconView(icon, 16, color, bar);
        tile->setTile(32, SettingsUi::faded(color, 0.12), 9);
        row->addWidget(tile);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(0);
        texts->addWidget(label(caption, 11, 500, rgb(Palette::kMuted), bar));
        texts->addWidget(label(value, 15, 800, color, bar));
        row->addLayout(texts);
        m_reportFigures << caption + QStringLiteral(": ") + value;
    };
    figure(KitIcon::trendingUp(), pick("صافي المبيعات", "Net Sales"), wholeRiyals(report.netSales),
           rgb(Palette::kGreen));
    figure(KitIcon::receipt(), pick("المعاملات", "Transactions"), QString::number(report.totalTransactions()),
           rgb(Palette::kBrand));
    figure(KitIcon::refund(), pick("المرتجعات", "Refunds"), wholeRiyals(report.totalRefunds), rgb(Palette::kRed));
    row->addStretch(1);
    actions->addStretch(1);
    auto* print = new SmallAction(KitIcon::print(), pick("طباعة", "Print"), rgb(Palette::kBrand), true, bar);
    print->setObjectName(QStringLiteral("historyReportPrint"));
    connect(print, &QAbstractButton::clicked, this, [this, day] { printReport(day); });
    actions->addWidget(print);
    auto* table = new SmallAction(KitIcon::tableView(), pick("جدول", "Table"), rgb(Palette::kBlue), true, bar);
    table->setObjectName(QStringLiteral("historyReportTable"));
    connect(table, &QAbstractButton::clicked, this, &SessionHistoryScreen::openTransactions);
    actions->addWidget(table);
    m_figuresBar = bar;
    m_figuresLayout = outer;
    m_figuresOneRowWidth = row->sizeHint().width() + actions->sizeHint().width() + 16 + 12 + 10;
    bar->installEventFilter(this);
    m_reportPrint = print;
    m_reportTable = table;
    m_reportLayout->addWidget(bar);

    m_financial = new ShiftFinancialCard(day.id, m_deps.financial, m_reportReady);
    m_reportLayout->addWidget(m_financial);
    m_preview = new DailyReportPreviewScreen(report, day, true, false, m_deps.preview, m_reportReady);
    m_preview->setMinimumHeight(kReportDocumentHeight);
    m_reportLayout->addWidget(m_preview, 1);
}

void SessionHistoryScreen::render() {
    renderList();
    // A list whose fill waits for a later turn brings the day's pane up to
    // date after it.
    if (m_listFillWaits) return;
    renderDetailWhenMade();
}

void SessionHistoryScreen::renderDetailWhenMade() {
    if (m_cubit->state().isLoading) return;
    // The day's pane is made on a turn of its own after the list's (see the
    // constructor); until then there is nothing of it to bring up to date.
    if (!m_logStack && m_cubit->state().selectedSession) return;
    renderDetail();
}

// ---------------------------------------------------------------- actions

void SessionHistoryScreen::printReport(const Session& day) {
    // A fresh computation: the sales may have changed since the tab's report.
    const quint64 ticket = ++m_printTicket;
    m_cubit->readReport(day.id, [self = QPointer<SessionHistoryScreen>(this), day,
                                 ticket](const SessionHistoryCubit::ReportRead& read) {
        if (self && ticket == self->m_printTicket) self->showPrintPreview(day, read);
    });
}

void SessionHistoryScreen::showPrintPreview(const Session& day, const SessionHistoryCubit::ReportRead& read) {
    if (!read) {
        motionSnackBarError(this, pick("فشل تحميل التقرير: ", "Failed to load report: ") + read.error().message);
        return;
    }
    if (!*read) {
        motionSnackBarInfo(this, pick("لا يوجد تقرير لهذا اليوم", "No report for this day"));
        return;
    }
    auto* dialog = new SizedDialog(this, 1.0, 900, 0.9, 24);
    dialog->setObjectName(QStringLiteral("historyPrintDialog"));
    dialog->setLayoutDirection(layoutDirection());
    auto* column = new QVBoxLayout(dialog);
    column->setContentsMargins(0, 12, 0, 0);
    column->setSpacing(8);
    auto* head = new QHBoxLayout;
    head->setContentsMargins(20, 0, 12, 0);
    head->addWidget(label(pick("معاينة التقرير", "Report Preview"), 17, 700, rgb(Palette::kText), dialog), 1);
    auto* close = new SmallAction(KitIcon::close(), pick("إغلاق", "Close"), rgb(Palette::kMuted), false, dialog);
    close->setObjectName(QStringLiteral("historyPrintClose"));
    connect(close, &QAbstractButton::clicked, dialog, &QDialog::reject);
    head->addWidget(close);
    column->addLayout(head);
    column->addWidget(new DailyReportPreviewScreen(**read, day, true, false, m_deps.preview, dialog), 1);
    dialog->open();
}

void SessionHistoryScreen::openTransactions() {
    const auto& report = m_cubit->state().dailyReport;
    if (!report) return;
    auto* dialog = new SizedDialog(this, 0.85, 0, 0.85, 32);
    dialog->setObjectName(QStringLiteral("historyTransactionsDialog"));
    dialog->setLayoutDirection(layoutDirection());
    auto* column = new QVBoxLayout(dialog);
    column->setContentsMargins(0, 0, 0, 0);
    auto* sheet = new DailyReportDatasheetScreen(*report, dialog);
    connect(sheet, &DailyReportDatasheetScreen::closeRequested, dialog, &QDialog::accept);
    column->addWidget(sheet);
    dialog->open();
}

void SessionHistoryScreen::deleteDay(const Session& day) {
    switch (m_cubit->checkDelete(day)) {
        case SessionHistoryCubit::DeleteCheck::notManager:
            motionSnackBarError(this, pick("فقط المدير يمكنه حذف الأيام.", "Only the manager can delete days."));
            return;
        case SessionHistoryCubit::DeleteCheck::dayOpen:
            motionSnackBarWarning(
                this, pick("لا يمكن حذف اليوم الحالي وهو مفتوح.", "Cannot delete the current day while it is open."));
            return;
        case SessionHistoryCubit::DeleteCheck::allowed:
            break;
    }
    const QColor red = rgb(Palette::kRed);
    ConfirmDialog::Options ask{
        .title = pick("تأكيد حذف اليوم", "Confirm Delete Day"),
        .message = pick("هل أنت متأكد من حذف هذا اليوم؟ سيتم حذف تقرير الإغلاق المرتبط به نهائياً ولا يمكن التراجع.",
                        "Are you sure you want to delete this day? The associated closing report will be "
                        "permanently deleted and this cannot be undone."),
        .icon = KitIcon::trash(),
        .accent = red,
        .confirmLabel = pick("حذف", "Delete"),
        .cancelLabel = pick("إلغاء", "Cancel"),
        .confirmColor = red,
    };
    QPointer<SessionHistoryScreen> self(this);
    Prompt::question(this, std::move(ask), [self, day](bool yes) {
        if (!yes || !self) return;
        const Result<void> done = self->m_cubit->deleteSession(day);
        if (!done) {
            motionSnackBarError(self, pick("فشل حذف اليوم: ", "Failed to delete day: ") + done.error().message);
            return;
        }
        motionSnackBarSuccess(self, pick("تم حذف اليوم بنجاح.", "Day deleted successfully."));
    });
}
