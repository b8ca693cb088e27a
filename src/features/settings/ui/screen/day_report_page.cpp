/*
 * Shows one finished or running shift as a full page: a title bar, then a scrolling body of figure
 * tiles, shift details and best sellers. The constructor copies the report in and builds
 * everything once from it, so nothing here refreshes the page later. Tiles and rows also record
 * their name and value in m_figures as they are made, which ties that list's order to the build
 * order. The close button, the back keys and the mouse back button all end in leave(), which
 * either pops the page or logs out and goes to the login screen.
 */
#include "features/settings/ui/screen/day_report_page.h"

#include "core/di/service_locator.h"
#include "core/locale/localization.h"
#include "core/logging/file_logger.h"
#include "core/ui/functions/motion_snack_bar.h"
#include "core/ui/navigation/app_navigator.h"
#include "core/utils/money.h"
#include "features/auth/state/user_cubit.h"
#include "core/ui/components/kit_icon.h"
#include "features/settings/ui/screen/settings_routes.h"
#include "core/ui/components/settings_ui.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <exception>

using namespace SettingsUi;

namespace {

// Dates are formatted with this fixed locale, so digits and AM/PM stay English even when the
// labels are Arabic.
const QLocale kUsEnglish(QLocale::English, QLocale::UnitedStates);

// A missing or invalid time becomes "--", as for a shift with no close time. AP in the pattern
// makes hh a 12-hour value: 21:05 on 4 May 2026 gives "2026/05/04 09:05 PM".
QString dateTimeText(const std::optional<QDateTime>& at) {
    if (!at || !at->isValid()) return QStringLiteral("--");
    return kUsEnglish.toString(*at, QStringLiteral("yyyy/MM/dd hh:mm AP"));
}

// The match is exact and case-sensitive. "card" and "other" share one label, while a key not
// listed here is shown as it stands, so a new payment method still gets a row.
QString paymentLabel(const QString& method) {
    if (method == QLatin1String("cash")) return pick("نقدي", "Cash");
    if (method == QLatin1String("mada")) return pick("مدى", "mada");
    if (method == QLatin1String("card") || method == QLatin1String("other"))
        return pick("بطاقة أخرى", "Other card");
    return method;
}

}  // namespace

// The report is moved into m_report before any build method runs, because all of them read from
// it. logoutOnClose only takes effect later, in leave().
DayReportPage::DayReportPage(DailyReport report, bool logoutOnClose, QWidget* parent)
    : QWidget(parent), m_report(std::move(report)), m_logoutOnClose(logoutOnClose) {
    setObjectName(QStringLiteral("dayReportPage"));
    setLayoutDirection(Localization::instance().layoutDirection());
    // Without this a plain child widget would not paint its Window colour, and the grey set below
    // would not show.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0xF5, 0xF6, 0xF8));
    setPalette(palette);
    // Lets the page itself take keyboard focus, which keyPressEvent() needs to see Escape or Back
    // when no child has the focus.
    setFocusPolicy(Qt::StrongFocus);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    root->addWidget(buildTitleBar());

    // The figures, then the shift's details and its best sellers, scrolling under the bar.
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    // Created without a parent because setWidget() below hands it to the scroll area, which then
    // owns it.
    auto* body = new QWidget;
    // This rule has no selector, so it also reaches the widgets inside. The white cards override
    // it with a rule on their own object name.
    body->setStyleSheet(QStringLiteral("background: transparent;"));
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(24, 24, 24, 24);
    bodyLayout->setSpacing(16);

    // The tiles layout comes back without a parent; adding it here moves its tiles from the page
    // to the scrolling body. This call also has to stay ahead of the two below if m_figures is to
    // begin with the tiles.
    bodyLayout->addLayout(buildFigureTiles());

    bodyLayout->addWidget(buildShiftDetails(body));

    bodyLayout->addWidget(buildTopProducts(body));
    // Takes up spare height at the bottom, so a short report keeps its cards at the top instead of
    // spreading them out.
    bodyLayout->addStretch(1);

    scroll->setWidget(body);
    root->addWidget(scroll, 1);
}

// The dark green bar: the report's icon, title and day, and the close button.
QWidget* DayReportPage::buildTitleBar() {
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("reportTitleBar"));
    bar->setStyleSheet(QStringLiteral("#reportTitleBar { background: #0E4D3A; }"));
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(24, 16, 16, 16);
    barLayout->setSpacing(12);
    auto* icon = new IconView(KitIcon::report(), 22, Qt::white, bar);
    icon->setTile(40, QColor(255, 255, 255, 40), 10);
    barLayout->addWidget(icon);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(label(pick("التقرير اليومي", "Daily Report"), 20, 700, Qt::white, bar));
    // The close time decides the day, and the report's own date is used only when there is none. A
    // shift opened on 4 May and closed at 02:00 on 5 May is therefore headed 2026/05/05.
    const QDate day = (m_report.closeTime.value_or(m_report.date)).date();
    // The separator belongs to the shift name, so an unnamed shift shows the date alone.
    titles->addWidget(label(kUsEnglish.toString(day, QStringLiteral("yyyy/MM/dd")) +
                                (m_report.shiftName.isEmpty() ? QString() : QStringLiteral("  ·  ") + m_report.shiftName),
                            13, 500, QColor(255, 255, 255, 200), bar));
    barLayout->addLayout(titles, 1);
    m_close = new QPushButton(bar);
    m_close->setObjectName(QStringLiteral("reportClose"));
    m_close->setIcon(KitIcon::close().toIcon(Qt::white, 22));
    m_close->setIconSize(QSize(22, 22));
    m_close->setFixedSize(40, 40);
    m_close->setToolTip(pick("إغلاق", "Close"));
    m_close->setStyleSheet(QStringLiteral("QPushButton { background: rgba(255,255,255,0.14); border: none; border-radius: 10px;"
                                          " padding: 0; } QPushButton:hover { background: rgba(255,255,255,0.26); }"));
    connect(m_close, &QPushButton::clicked, this, &DayReportPage::leave);
    barLayout->addWidget(m_close);
    return bar;
}

// The nine figures of the day, three to a row.
QGridLayout* DayReportPage::buildFigureTiles() {
    auto* tiles = new QGridLayout;
    tiles->setSpacing(12);
    // The order here is the order on screen and in m_figures. The invoice count is a plain number;
    // the others go through Money::format().
    const QList<std::tuple<QString, QString, QColor>> figures = {
        {pick("إجمالي المبيعات", "Gross Sales"), Money::format(m_report.grossSales), kDarkGreen},
        {pick("المرتجعات", "Refunds"), Money::format(m_report.totalRefunds), kRed},
        {pick("صافي المبيعات", "Net Sales"), Money::format(m_report.netSales), kGreen},
        {pick("عدد الفواتير", "Invoices"), QString::number(m_report.totalInvoices), kBlue},
        {pick("ضريبة القيمة المضافة", "VAT"), Money::format(m_report.vatAmount), kGrey},
        {pick("الخصومات", "Discounts"), Money::format(m_report.totalDiscounts), kAmber},
        {pick("صافي الربح", "Net Profit"), Money::format(m_report.netProfit), kDarkGreen},
        {pick("متوسط الفاتورة", "Average Bill"), Money::format(m_report.averageBill), kBlue},
        {pick("أكبر فاتورة", "Largest Bill"), Money::format(m_report.largestBill), kBlue},
    };
    for (int i = 0; i < figures.size(); ++i) {
        const auto& [name, value, accent] = figures.at(i);
        // Row and column come from the index: item 7, Average Bill, lands in row 2, column 1,
        // counting from 0. In a right-to-left layout Qt puts column 0 on the right.
        tiles->addWidget(figureTile(name, value, accent), i / 3, i % 3);
    }
    return tiles;
}

// Six fixed rows come first, then one row for each entry in paymentTotals. Entries are not merged,
// so "card" and "other" give two rows with the same label.
QWidget* DayReportPage::buildShiftDetails(QWidget* body) {
    auto* details = new QWidget(body);
    details->setObjectName(QStringLiteral("reportDetails"));
    details->setStyleSheet(QStringLiteral("#reportDetails { background: white; border: 1px solid #E5E7EB; border-radius: 16px; }"));
    auto* detailsLayout = new QVBoxLayout(details);
    detailsLayout->setContentsMargins(20, 16, 20, 16);
    detailsLayout->setSpacing(8);
    detailsLayout->addWidget(label(pick("تفاصيل الوردية", "Shift Details"), 16, 700, kText, details));
    detailsLayout->addWidget(infoRow(pick("فتحها", "Opened by"), m_report.userName));
    // With no closing user the row stays and its value is empty, unlike the times below, which
    // fall back to "--".
    detailsLayout->addWidget(infoRow(pick("أغلقها", "Closed by"), m_report.closedByUserName.value_or(QString())));
    detailsLayout->addWidget(infoRow(pick("وقت الفتح", "Opened at"), dateTimeText(m_report.openTime)));
    detailsLayout->addWidget(infoRow(pick("وقت الإغلاق", "Closed at"), dateTimeText(m_report.closeTime)));
    detailsLayout->addWidget(infoRow(pick("المدة", "Duration"), m_report.sessionDuration()));
    detailsLayout->addWidget(infoRow(pick("عدد العمليات", "Transactions"), QString::number(m_report.totalTransactions())));
    for (auto it = m_report.paymentTotals.cbegin(); it != m_report.paymentTotals.cend(); ++it)
        detailsLayout->addWidget(infoRow(paymentLabel(it.key()), Money::format(it.value())));
    return details;
}

// An empty list gets a single line of text in place of rows. That line is a plain label, so it is
// not recorded in m_figures.
QWidget* DayReportPage::buildTopProducts(QWidget* body) {
    auto* products = new QWidget(body);
    products->setObjectName(QStringLiteral("reportProducts"));
    products->setStyleSheet(QStringLiteral("#reportProducts { background: white; border: 1px solid #E5E7EB; border-radius: 16px; }"));
    auto* productsLayout = new QVBoxLayout(products);
    productsLayout->setContentsMargins(20, 16, 20, 16);
    productsLayout->setSpacing(8);
    productsLayout->addWidget(label(pick("الأكثر مبيعاً", "Top Products"), 16, 700, kText, products));
    if (m_report.topProducts.isEmpty())
        productsLayout->addWidget(label(pick("لا توجد مبيعات في هذه الوردية", "No sales in this shift"), 14, 400, kGrey, products));
    for (const auto& product : m_report.topProducts)
        productsLayout->addWidget(infoRow(QStringLiteral("%1 × %2").arg(product.productName).arg(product.quantitySold),
                                          Money::format(product.revenue)));
    return products;
}

// Records the pair, then builds the tile with the page as its first parent; the grid's layout
// later moves it into the body. The accent colours only the value.
QWidget* DayReportPage::figureTile(const QString& name, const QString& value, const QColor& accent) {
    m_figures.append({name, value});
    auto* tile = new QWidget(this);
    tile->setObjectName(QStringLiteral("figureTile"));
    tile->setStyleSheet(QStringLiteral("#figureTile { background: white; border: 1px solid #E5E7EB; border-radius: 14px; }"));
    auto* layout = new QVBoxLayout(tile);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(4);
    layout->addWidget(label(name, 12, 500, kGrey, tile));
    layout->addWidget(label(value, 20, 700, accent, tile));
    return tile;
}

// Like figureTile(), records the pair before building, so calling it adds to m_figures even if the
// row is never placed. The stretch pushes name and value to opposite edges.
QWidget* DayReportPage::infoRow(const QString& name, const QString& value) {
    m_figures.append({name, value});
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label(name, 13, 400, kGrey, row));
    layout->addStretch(1);
    layout->addWidget(label(value, 14, 600, kText, row));
    return row;
}

// The single way out of the page. Without m_logoutOnClose it just returns to the page below; with
// it, the session ends first and the login screen is requested after that.
void DayReportPage::leave() {
    if (!m_logoutOnClose) {
        AppNavigator::instance().pop();
        return;
    }
    // The registration check comes first so that get() is not called when no user state holder is
    // registered; the login screen is still requested in that case.
    if (getIt().isRegistered<UserCubit>()) UserCubit::get().logout();
    try {
        SettingsRoutes::goToLogin();
    } catch (const std::exception& e) {
        // Logged out either way; say why the login screen did not come.
        FileLogger::error(QStringLiteral("Could not show the login screen after the day report"),
                          QString::fromUtf8(e.what()), QStringLiteral("DayReportPage"));
        // The user gets the reason on screen as well as in the log, since this page may still be
        // what they see.
        motionSnackBarError(this, pick("فشل فتح شاشة تسجيل الدخول: ", "Failed to open the login screen: ") +
                                      QString::fromUtf8(e.what()));
    }
}

// A back action never simply returns to the page below: with logoutOnClose
// it is the same as closing the report.
void DayReportPage::keyPressEvent(QKeyEvent* event) {
    // Key_Back is the back key on devices such as Android phones. Accepting the event keeps it
    // from travelling on to the parent widget; other keys get the default handling.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back) {
        event->accept();
        leave();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Gives the mouse's back button the same exit as the keys. It acts on release, and other buttons
// go to the base class.
void DayReportPage::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::BackButton) {
        event->accept();
        leave();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}
