/*
 * Shows the stock cubit's state as one of three stacked views and sends filter and restock actions
 * back to it. State changes arrive in render(), which picks the view and, for a loaded list, fills
 * the filters, the title and the grid. A restock press goes from the grid to restockAt(), then
 * through the role check and RestockDialog to the cubit. A language change rebuilds the widgets,
 * so render() must follow build() to fill them again. The page holds the catalogue from
 * construction to destruction.
 */
#include "features/stock/ui/stock_screen.h"

#include "core/theme/palette.h"
#include "core/auth/permissions.h"
#include "core/locale/localization.h"
#include "core/state/release_off_thread.h"
#include "core/ui/components/screen_header.h"
#include "core/ui/functions/motion_snack_bar.h"
#include "features/auth/state/user_cubit.h"
#include "features/stock/state/stock_cubit.h"
#include "features/stock/ui/restock_dialog.h"
#include "core/ui/components/kit_icon.h"
#include "features/stock/ui/stock_ui.h"
#include "features/stock/ui/stock_widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

using namespace StockUi;

// Widgets come first, because render() writes into them. The catalogue is held last, when
// stateChanged is already connected, so a state emitted by that call reaches the page.
StockScreen::StockScreen(StockCubit& cubit, UserCubit* users, QWidget* parent)
    : QWidget(parent), m_cubit(cubit), m_users(users) {
    setObjectName(QStringLiteral("stockScreen"));
    build();
    connect(&m_cubit, &StockCubit::stateChanged, this, &StockScreen::render);
    connect(&m_cubit, &StockCubit::restockFailed, this, [this] {
        motionSnackBarError(this, pick(QStringLiteral("فشل تحديث المخزون"), QStringLiteral("Failed to update stock")));
    });
    // The new widgets start out empty, so the cubit's current state is drawn into them at once.
    connect(&Localization::instance(), &Localization::languageChanged, this, [this] {
        build();
        render(m_cubit.state());
    });
    if (m_users) connect(m_users, &UserCubit::stateChanged, this, &StockScreen::refreshHeaderUser);
    render(m_cubit.state());
    m_catalogueHolder = &m_cubit;
    m_cubit.holdCatalogue();
}

// `m_catalogueHolder` turns null when the cubit is destroyed first, and then there is nothing to
// release. The disconnect is explicit because QObject drops the connections only in its own
// destructor, after this body has run.
StockScreen::~StockScreen() {
    if (!m_catalogueHolder) return;
    // The shorter list the release emits is not for a page being taken down.
    m_catalogueHolder->disconnect(this);
    m_catalogueHolder->releaseCatalogue();
}

int StockScreen::shownView() const { return m_views ? m_views->currentIndex() : -1; }

void StockScreen::build() {
    // The whole page is made again for a new language; the holder keeps the data.
    if (layout()) {
        // Direct children are enough, as each deletes its own descendants. They go through
        // deleteLater() so that one whose handler is still running is not destroyed under it.
        const auto children = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (QWidget* child : children) child->deleteLater();
        // Deleted at once, unlike the widgets: a widget takes a new layout only when it has none.
        delete layout();
    }
    // The order in which the three views are added gives the indexes render() selects: loading 0,
    // error 1, page 2.
    m_views = new QStackedLayout(this);

    auto* loading = new QWidget(this);
    auto* loadingLayout = new QVBoxLayout(loading);
    loadingLayout->addStretch(1);
    loadingLayout->addWidget(new StockSpinner(loading), 0, Qt::AlignCenter);
    loadingLayout->addStretch(1);
    m_views->addWidget(loading);

    auto* errorView = new QWidget(this);
    auto* errorLayout = new QVBoxLayout(errorView);
    m_error = label(QString(), 24, 700, kRed, errorView);
    m_error->setObjectName(QStringLiteral("stockError"));
    m_error->setAlignment(Qt::AlignCenter);
    m_error->setWordWrap(true);
    errorLayout->addWidget(m_error);
    m_views->addWidget(errorView);

    auto* page = new QWidget(this);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(16);
    ScreenHeader::Options header;
    header.title = pick(QStringLiteral("المنتجات الناقصة"), QStringLiteral("Low Stock"));
    header.subtitle = pick(QStringLiteral("متابعة المنتجات التي تحتاج إعادة تخزين"),
                           QStringLiteral("Monitor products needing restock"));
    header.icon = KitIcon::warning();
    m_header = new ScreenHeader(header, page);
    column->addWidget(m_header);
    // A rebuilt header knows no user yet, and no account change may come to fill it.
    refreshHeaderUser();

    // The word is stored before filterProducts() runs, so the filtering uses the new choice. The
    // result comes back as a state through render().
    m_filters = new FilterButtonsWidget(
        [this](const QString& word) {
            m_cubit.setSelectedFilter(word);
            m_cubit.filterProducts();
        },
        page);
    column->addWidget(m_filters);

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    auto* warning = new QLabel(page);
    warning->setPixmap(KitIcon::warning().toIcon(QColor::fromRgba(kAmber), 22).pixmap(22, 22));
    titleRow->addWidget(warning);
    m_listTitle = label(QString(), 18, 700, kText, page);
    m_listTitle->setObjectName(QStringLiteral("stockListTitle"));
    titleRow->addWidget(m_listTitle);
    titleRow->addStretch(1);
    column->addLayout(titleRow);

    auto* listArea = new QWidget(page);
    // A second stack inside the page swaps only the list and the empty message, so the header and
    // filters stay in reach when nothing matches.
    auto* listStack = new QStackedLayout(listArea);
    // The role is passed as a function, so the grid gets the account of the moment it asks, not
    // the one present when the page was built.
    m_list = new LowStockGridView([this](int position) { restockAt(position); }, [this] { return signedInManager(); },
                                  listArea);
    listStack->addWidget(m_list);
    m_empty = new QWidget(listArea);
    m_empty->setObjectName(QStringLiteral("stockEmpty"));
    auto* emptyLayout = new QVBoxLayout(m_empty);
    emptyLayout->addStretch(1);
    auto* emptyIcon = new QLabel(m_empty);
    emptyIcon->setPixmap(KitIcon::emptyBox().toIcon(QColor(Palette::kSoftGrey), 72).pixmap(72, 72));
    emptyLayout->addWidget(emptyIcon, 0, Qt::AlignCenter);
    auto* emptyText = label(pick(QStringLiteral("لا توجد منتجات تطابق الفلتر المحدد"),
                                 QStringLiteral("No products match the selected filter")),
                            16, 400, kMuted, m_empty);
    emptyText->setObjectName(QStringLiteral("stockEmptyText"));
    emptyLayout->addWidget(emptyText, 0, Qt::AlignCenter);
    // Twice the stretch above, so the message sits a third of the way down the free height.
    emptyLayout->addStretch(2);
    listStack->addWidget(m_empty);
    column->addWidget(listArea, 1);
    m_views->addWidget(page);
}

// Runs from build() and on each account change. Without a user source the header keeps its initial
// look; a missing photo becomes an empty path.
void StockScreen::refreshHeaderUser() {
    if (!m_header || !m_users) return;
    const User& user = m_users->user();
    m_header->setCurrentUser({user.name, user.photoPath.value_or(QString()), user.isManager()});
}

// Error and loading return early and leave `m_shown` and the grid as they were; only a loaded list
// replaces them.
void StockScreen::render(const StockStates& state) {
    if (const auto* error = std::get_if<StockErrorState>(&state)) {
        m_error->setText(error->message);
        m_views->setCurrentIndex(1);
        return;
    }
    const auto* loaded = std::get_if<StockSucssesState>(&state);
    if (!loaded) {
        m_views->setCurrentIndex(0);
        return;
    }
    // The list replaced is the last hold on the catalogue read before (a
    // hundred thousand products at a supermarket): it is freed on a worker
    // once the grid has let go of it too.
    QList<Product> replaced = std::exchange(m_shown, loaded->products);
    // The counts come from the cubit because `m_shown` has already been filtered and cannot give
    // the totals.
    m_filters->setState(m_cubit.selectedFilter(), m_cubit.totalCount(), m_cubit.lowCount(), m_cubit.outCount());
    m_listTitle->setText(
        pick(QStringLiteral("المنتجات التي تحتاج إعادة تخزين ("), QStringLiteral("Products needing restock (")) +
        QString::number(m_shown.size()) + QStringLiteral(")"));
    m_list->setProducts(m_shown);
    releaseOffThread(std::move(replaced));
    // The cast relies on build() placing the grid directly in a widget whose layout is a
    // QStackedLayout. Wrapping the grid in another container would break it.
    auto* listStack = static_cast<QStackedLayout*>(m_list->parentWidget()->layout());
    listStack->setCurrentWidget(m_shown.isEmpty() ? m_empty : static_cast<QWidget*>(m_list));
    // Switched last, so the page appears with its content already in place.
    m_views->setCurrentIndex(2);
}

// Goes from the position to the card built there, and from its barcode to the product in
// `m_shown`. The grid can have fewer built cards than products, hence the second bounds check. If
// no listed product has the barcode, nothing opens.
void StockScreen::restockAt(int position) {
    if (position < 0 || position >= m_list->productCount()) return;
    const ProductCard* card = position < m_list->builtCards().size() ? m_list->builtCards().at(position) : nullptr;
    const QString barcode = card ? card->product().barcode : QString();
    const auto shown = std::find_if(m_shown.cbegin(), m_shown.cend(),
                                    [&](const Product& product) { return product.barcode == barcode; });
    if (shown == m_shown.cend()) return;
    // A copy: a reload while the dialog is open replaces the shown list.
    const Product product = *shown;
    _openRestockDialog(product);
}

void StockScreen::_openRestockDialog(const Product& product) {
    // The card asks too; this is where the work starts, so ask again.
    if (!signedInManager()) {
        motionSnackBarWarning(this, pick(QStringLiteral("ليس لديك صلاحية للوصول"), QStringLiteral("Access denied")));
        return;
    }
    // The answer comes after the user has decided, and the page may be gone by then. The guarded
    // pointer catches that, and the callback keeps its own copy of the product. A cancelled dialog
    // gives no units and changes nothing.
    QPointer<StockScreen> alive(this);
    RestockDialog::ask(this, product, [alive, product](std::optional<qint64> units) {
        if (alive && units) alive->m_cubit.restockProduct(product, *units);
    });
}

// Without a user source the check stops at the null pointer and answers false, so restocking is
// refused.
bool StockScreen::signedInManager() const { return m_users && Permissions::isManager(roleOf(m_users->signedInUser())); }
