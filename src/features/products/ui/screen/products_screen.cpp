/*
 * Runs the products page: it turns the states of the ProductCubit into the header and the list,
 * and the user's actions into calls on the cubit. onState() stores the arrived products or
 * categories and calls rebuild(), which updates the header in place but makes a new list view, so
 * the scroll position lives here and is handed to each new view. The filter choices are kept as
 * the words used by the cubit and translated into labels when the header is filled. Actions that
 * may replace the widget they come from are posted to the event loop instead of being run inside
 * its signal.
 */
#include "features/products/ui/screen/products_screen.h"

#include "core/theme/palette.h"
#include "core/locale/localization.h"
#include "core/ui/components/empty_state.h"
#include "core/ui/components/gradient_icon_button.h"
#include "core/ui/components/fade_slide_in.h"
#include "core/ui/components/subtle_switcher.h"
#include "core/ui/functions/motion_snack_bar.h"
#include "features/products/domain/products_screen_rules.h"
#include "features/products/state/product_cubit.h"
#include "features/products/ui/dialogs/product_dialogs.h"
#include "features/products/ui/screen/category_dialogs.h"
#include "features/products/ui/screen/products_filter_section.h"
#include "features/products/ui/screen/products_grid_view.h"
#include "features/products/ui/screen/products_table_view.h"
#include "features/products/ui/screen/products_ui.h"
#include "core/ui/components/prompt.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

using namespace ProductsUi;
namespace Rules = ProductsScreenRules;
namespace Texts = ProductsScreenRules::Texts;

namespace {

// The white, thinly bordered card the product list sits in.
class ViewCard final : public QWidget {
public:
    // The layout takes over the child. Its 8 px margin keeps the child's square corners inside the
    // card's rounded ones of radius 12.
    explicit ViewCard(QWidget* child, QWidget* parent) : QWidget(parent) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(8, 8, 8, 8);
        layout->addWidget(child);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // Moved in by half a pixel so that the 1 px outline falls on whole pixels and is not cut
        // at the widget's edge.
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
        p.fillPath(path, QColor(Palette::kWhite));
        p.setPen(QPen(QColor::fromRgba(kBorder), 1));
        p.drawPath(path);
    }
};

}  // namespace

// The cubit is held by reference: it must not be null and must outlive the page. m_cubit is
// initialised from m_deps, so m_deps has to be declared first in the class.
ProductsScreen::ProductsScreen(Dependencies dependencies, QWidget* parent)
    : QWidget(parent), m_deps(std::move(dependencies)), m_cubit(*m_deps.cubit) {
    // Asked once for the life of the page; without an isManager function the user counts as no
    // manager. The methods that change the catalogue test this flag again, besides the buttons
    // being left out.
    m_manager = m_deps.isManager && m_deps.isManager();
    if (!m_deps.openProductDialog)
        m_deps.openProductDialog = [this](QWidget* parent, const QStringList& categories,
                                          const std::optional<Product>& product) {
            showAddEditProductDialog(parent, m_cubit, categories, product);
        };
    // The leading :: is needed: inside the class the plain name means the member function, which
    // itself calls openCategoryDialog and would go round in a circle.
    if (!m_deps.openCategoryDialog)
        m_deps.openCategoryDialog = [this](QWidget* parent) { ::showAddCategoryDialog(parent, m_cubit); };
    setObjectName(QStringLiteral("productsScreen"));
    setLayoutDirection(Localization::instance().layoutDirection());

    m_searchTimer = new QTimer(this);
    m_searchTimer->setSingleShot(true);
    m_searchTimer->setInterval(kSearchPauseMs);
    // Reads the field when the pause ends, not when it began, so the search uses the latest text.
    // The check covers a moment without a header.
    connect(m_searchTimer, &QTimer::timeout, this, [this] {
        if (m_filters) m_cubit.searchProducts(m_filters->searchField()->text());
    });

    m_column = new QVBoxLayout(this);
    m_column->setSpacing(14);
    ScreenHeader::Options header;
    header.title = pick(Texts::title());
    header.subtitle = pick(Texts::subtitle());
    header.icon = KitIcon::inventory();
    m_screenHeader = new ScreenHeader(header, this);
    if (m_deps.headerUser) m_screenHeader->setCurrentUser(m_deps.headerUser());
    m_column->addWidget(m_screenHeader);

    m_headerSlot = new QWidget(this);
    // Fixed height makes the slot exactly as tall as the header's size hint, which leaves the rest
    // of the page to the card below with its stretch of 1.
    m_headerSlot->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* slot = new QVBoxLayout(m_headerSlot);
    slot->setContentsMargins(0, 0, 0, 0);
    m_column->addWidget(m_headerSlot);

    m_switcher = new SubtleSwitcher(240, this);
    m_column->addWidget(new ViewCard(m_switcher, this), 1);
    applyMargins();

    // Connected before the first requests to the cubit further down, so that no state they emit is
    // missed.
    connect(&m_cubit, &ProductCubit::stateChanged, this, &ProductsScreen::onState);
    connect(&Localization::instance(), &Localization::languageChanged, this, &ProductsScreen::retranslate);

    // Header and view are made from the still empty lists, so both exist by the time the first
    // state arrives.
    rebuildHeader();
    rebuildViews();
    // A fresh visit starts from the whole catalogue: no search, no filters.
    m_cubit.clearProducts();
    // The main window reloaded the list just before the page was made; the
    // clearing above emptied it again, so the first page is read here.
    m_cubit.getAllProducts();
    m_cubit.getAllCategories();
}

ProductsScreen::~ProductsScreen() { m_searchTimer->stop(); }

// Null while the empty state is showing, so callers have to check; emptyState() is the
// counterpart.
ProductListView* ProductsScreen::listView() const {
    return m_switcher ? qobject_cast<ProductListView*>(m_switcher->currentChild()) : nullptr;
}

EmptyState* ProductsScreen::emptyState() const {
    return m_switcher ? qobject_cast<EmptyState*>(m_switcher->currentChild()) : nullptr;
}

QString ProductsScreen::statusText(int stock, int minStock) const {
    return Rules::statusText(stock, minStock, english());
}

QColor ProductsScreen::statusColor(int stock, int minStock) const { return Rules::statusColor(stock, minStock); }

// Success and error states lead to a message, loaded states replace the stored data. A state that
// matches no branch is ignored, and the page is rebuilt at most once per call, after the data is
// in place.
void ProductsScreen::onState(const ProductStates& state) {
    bool rebuildNeeded = false;
    if (const auto* s = std::get_if<ProductSuccessState>(&state)) {
        motionSnackBarSuccess(this, Rules::productMsgText(s->msg, english()));
    } else if (const auto* s = std::get_if<ProductErrorState>(&state)) {
        motionSnackBarError(this, Rules::productMsgText(s->msg, s->reason, english()));
    } else if (const auto* s = std::get_if<CategorySuccessState>(&state)) {
        motionSnackBarSuccess(this, Rules::productMsgText(s->msg, english()));
    } else if (const auto* s = std::get_if<CategoryErrorState>(&state)) {
        motionSnackBarError(this, Rules::productMsgText(s->msg, s->reason, english()));
        // The header and list are filled again from the stored data after a failed category
        // change.
        rebuildNeeded = true;
    } else if (const auto* s = std::get_if<CategoryErrorDeleteState>(&state)) {
        motionSnackBarError(this, Rules::productMsgText(ProductMsg::categoryInUse, english()));
        // Copied because the posted call runs after this state object may be gone.
        const QString category = s->category;
        // Not from inside the state holder's emit: the dialog's own delete
        // reaches the holder again.
        QTimer::singleShot(0, this,
                           [this, category] { showCategoryActionDialog(this, m_categoryList, category, m_cubit); });
    } else if (const auto* s = std::get_if<ProductLoadedState>(&state)) {
        m_products = s->products;
        // Between the two other steps on purpose: it looks at whether the new m_products is empty,
        // and the rebuild shows the choices it settles.
        followCubit();
        rebuildNeeded = true;
    } else if (const auto* s = std::get_if<CategoryLoadedState>(&state)) {
        m_categoryList = Rules::categoryList(s->categories);
        rebuildNeeded = true;
    }
    if (rebuildNeeded) rebuild();
}

void ProductsScreen::followCubit() {
    const bool empty = m_products.isEmpty();
    m_chosenCategory = Rules::followFilter(m_chosenCategory, m_cubit.selectedCategory(), empty);
    m_chosenAvailability = Rules::followFilter(m_chosenAvailability, m_cubit.selectedAvailability(), empty);
}

void ProductsScreen::rebuild() {
    rebuildHeader();
    rebuildViews();
}

// Collects a complete set of inputs each time, then either updates the existing header or makes
// the first one. Updating keeps the search field with its text and cursor, which a new header
// would lose.
void ProductsScreen::rebuildHeader() {
    const bool en = english();
    ProductsHeaderInputs inputs;
    inputs.categoryLabels = Rules::categoryLabels(m_categoryList, en);
    // The stored choice is language-neutral and becomes a label here, so a change of language
    // needs no change to the choice itself.
    inputs.chosenCategory = Rules::mapCategoryFromDb(m_chosenCategory, en);
    inputs.categoryImages = m_cubit.categoryImages();
    inputs.categoryChosen = [this](const QString& label) { onCategoryChosen(label); };
    inputs.availabilityOptions = Rules::availabilityOptions(en);
    inputs.chosenAvailability = Rules::mapAvailabilityFromDb(m_chosenAvailability, en);
    inputs.availabilityChosen = [this](const QString& label) { onAvailabilityChosen(label); };
    inputs.searchEdited = [this](const QString& text) { m_cubit.searchProducts(text); };
    // For other users these callbacks stay empty, and that is how the header knows to offer
    // neither add buttons nor deletion.
    if (m_manager) {
        inputs.renameCategory = [this](const QString& label) { onRenameCategory(label); };
        inputs.addProduct = [this] { showAddEditDialog(); };
        inputs.addCategory = [this] { showAddCategoryDialog(); };
        inputs.deleteCategory = [this](const QString& name) { m_cubit.deleteCategory(name); };
    }
    inputs.productCount = static_cast<int>(m_products.size());
    inputs.tableMode = m_tableMode;
    inputs.viewModeChosen = [this](bool table) { onViewMode(table); };

    if (m_filters) {
        m_filters->update(std::move(inputs));
        return;
    }
    m_filters = new ProductsFilterSection(std::move(inputs));
    // Every change the field reports (text, cursor, selection) restarts the
    // pause after which the search runs once more.
    QLineEdit* field = m_filters->searchField();
    connect(field, &QLineEdit::textChanged, this, &ProductsScreen::onSearchChanged);
    connect(field, &QLineEdit::cursorPositionChanged, this, &ProductsScreen::onSearchChanged);
    connect(field, &QLineEdit::selectionChanged, this, &ProductsScreen::onSearchChanged);
    // The wrapper is the single item in the slot's layout; retranslate() counts on that when it
    // takes item 0.
    auto* fade = new FadeSlideIn(m_filters, 260, QPointF(0, 0.15), QEasingCurve::OutCubic, m_headerSlot);
    m_headerSlot->layout()->addWidget(fade);
}

// Makes a new child for the switcher on each call, even if little has changed. The key is built
// from the number of products and the mode, for example "20_true" for twenty products in the
// table. Two lists of equal length in the same mode therefore share a key, though their contents
// differ.
void ProductsScreen::rebuildViews() {
    const QString key = QString::number(m_products.size()) + QLatin1Char('_') +
                        (m_tableMode ? QStringLiteral("true") : QStringLiteral("false"));
    QWidget* child = nullptr;
    if (m_products.isEmpty()) {
        EmptyState::Options options;
        options.variant = EmptyStateVariant::products;
        options.icon = KitIcon::search();
        options.title = pick(Texts::emptyTitle());
        options.subtitle = pick(m_manager ? Texts::emptyManagerText() : Texts::emptyOtherText());
        if (m_manager) {
            options.actionLabel = pick(Texts::importDemoData());
            options.actionIcon = KitIcon::arrowForward();
            // Later: the import replaces this very view.
            options.onAction = [this] { QTimer::singleShot(0, this, [this] { onImportDemoData(); }); };
        }
        auto* empty = new EmptyState(std::move(options));
        if (GradientIconButton* import = empty->actionButton()) import->setIconFollowsReadingDirection(true);
        child = empty;
    } else {
        ProductListInputs inputs;
        inputs.products = m_products;
        // The views' buttons hand over through the event loop: what they
        // start may replace the view that is still handling the click.
        inputs.onEdit = [this](const Product& product) {
            QTimer::singleShot(0, this, [this, product] { showAddEditDialog(product); });
        };
        inputs.onDelete = [this](const Product& product) {
            QTimer::singleShot(0, this, [this, product] { onDelete(product); });
        };
        inputs.statusColor = [this](int stock, int minStock) { return statusColor(stock, minStock); };
        inputs.statusText = [this](int stock, int minStock) { return statusText(stock, minStock); };
        inputs.loadingMore = m_cubit.isLoadingMore();
        inputs.manager = m_manager;
        ProductListView* view = m_tableMode ? static_cast<ProductListView*>(new ProductsTableView(std::move(inputs)))
                                            : new ProductsGridView(std::move(inputs));
        // Without this the new view would start at the top, and a user who scrolled down to load a
        // further page would lose the place.
        view->restoreOffset(m_scrollOffset);
        child = view;
    }
    // The old view's scroll bar is let go before the swap, so its last changes cannot reach
    // onScroll(). On the first call the connection is still empty and disconnect() has no effect.
    disconnect(m_scrollConnection);
    m_switcher->setChild(child, key);
    if (auto* view = listView()) {
        m_scrollConnection =
            connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this, &ProductsScreen::onScroll);
    } else {
        // With no products there is no position to keep; the next list starts at the top.
        m_scrollOffset = 0;
    }
}

void ProductsScreen::onScroll() {
    ProductListView* view = listView();
    if (!view) return;
    QScrollBar* bar = view->verticalScrollBar();
    // Recorded on each move, because the next state may replace the view without warning.
    m_scrollOffset = bar->value();
    // Posted, since loading more can lead to a rebuild that replaces the view whose scroll bar is
    // still emitting this signal.
    if (Rules::shouldLoadMore(bar->value(), bar->maximum()))
        QTimer::singleShot(0, this, [this] { m_cubit.loadMoreProducts(); });
}

// Starting a running timer begins its pause anew, so a quick run of key presses ends in one
// delayed search.
void ProductsScreen::onSearchChanged() { m_searchTimer->start(); }

void ProductsScreen::onCategoryChosen(const QString& label) {
    const QString word = Rules::mapCategoryToDb(label, english());
    m_chosenCategory = word;
    // The header shows the choice before the cubit is asked, so the tab and the filter react at
    // once instead of when products arrive. The next loaded state brings the choice in line with
    // the cubit through followCubit().
    rebuildHeader();
    m_cubit.filterByCategory(word);
}

void ProductsScreen::onAvailabilityChosen(const QString& label) {
    const QString word = Rules::mapAvailabilityToDb(label, english());
    m_chosenAvailability = word;
    // Same order as for the category: show first, then filter.
    rebuildHeader();
    m_cubit.filterByAvailability(word);
}

void ProductsScreen::onRenameCategory(const QString& label) {
    // The tab for all categories is a label and not a stored category, so it cannot be renamed.
    // The comparison uses the current language, as the label does.
    if (!m_manager || label == Rules::allLabel(english())) return;
    showRenameCategoryDialog(this, label, m_cubit);
}

void ProductsScreen::onViewMode(bool table) {
    // Choosing the mode already shown returns early and spares making the view again.
    if (m_tableMode == table) return;
    m_tableMode = table;
    rebuild();
}

void ProductsScreen::showAddEditDialog(const std::optional<Product>& product) {
    if (!m_manager) return;
    // No product means a new one is being added. The dialog gets the stored category names, not
    // the labels of the header, which also include the one for all categories.
    m_deps.openProductDialog(this, m_categoryList, product);
}

void ProductsScreen::showAddCategoryDialog() {
    if (!m_manager) return;
    m_deps.openCategoryDialog(this);
}

void ProductsScreen::onImportDemoData() {
    if (!m_manager) return;
    // An empty list may only mean a search that found nothing: a store that
    // holds products is asked first, and keeps every one of them as it is.
    if (m_cubit.storeHasProducts() == false) {
        m_cubit.importDemoData();
        return;
    }
    ConfirmDialog::Options options;
    options.title = pick(Texts::importDemoQuestionTitle());
    options.message = pick(Texts::importDemoQuestion());
    options.icon = KitIcon::inventory();
    options.confirmLabel = pick(Texts::importDemoConfirm());
    options.cancelLabel = pick(Texts::cancel());
    // The answer may come after the page has been closed. The guarded pointer is then null and the
    // answer is dropped.
    QPointer<ProductsScreen> self(this);
    Prompt::question(this, std::move(options), [self](bool confirmed) {
        if (confirmed && self) self->m_cubit.importDemoData();
    });
}

void ProductsScreen::onDelete(const Product& product) {
    if (!m_manager) return;
    ConfirmDialog::Options options;
    options.title = pick(Texts::deleteProductTitle());
    options.message = pick(Texts::deleteProductQuestion());
    // Name and barcode together let the user tell products of the same name apart before
    // confirming.
    options.note = product.getNameForLocale(!english()) + QStringLiteral(" · ") + product.barcode;
    options.icon = KitIcon::trashShort();
    options.accent = QColor::fromRgba(kRed);
    options.confirmLabel = pick(Texts::deleteLabel());
    options.cancelLabel = pick(Texts::cancel());
    options.confirmColor = QColor::fromRgba(kRed);
    QPointer<ProductsScreen> self(this);
    // The answer can come long after this call, so the barcode is copied into the handler instead
    // of keeping the reference to the product.
    const QString barcode = product.barcode;
    Prompt::question(this, std::move(options), [self, barcode](bool confirmed) {
        if (confirmed && self) self->m_cubit.deleteProduct(barcode);
    });
}

// Applies a new language. The direction comes first, since what is built afterwards takes its
// layout from it; the page header just gets new texts, while the filter section and the list view
// are made again.
void ProductsScreen::retranslate() {
    setLayoutDirection(Localization::instance().layoutDirection());
    m_screenHeader->titleLabel()->setText(pick(Texts::title()));
    m_screenHeader->subtitleLabel()->setText(pick(Texts::subtitle()));
    // The header's fixed texts are set when it is made: make it anew, with
    // the search text kept.
    const QString search = m_filters ? m_filters->searchField()->text() : QString();
    // takeAt() only detaches the item, so both the wrapper widget and the layout item have to be
    // deleted by hand.
    if (QLayoutItem* item = m_headerSlot->layout()->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Must be null before rebuildHeader(), which would otherwise update the deleted section
    // instead of making a new one.
    m_filters = nullptr;
    rebuildHeader();
    // Drops a search still waiting for its pause: a change of language should not query the
    // products.
    m_searchTimer->stop();
    {
        // Restoring the text would count as a change and start the pause again through
        // onSearchChanged(). The inner block ends the silence right after, so the user's typing is
        // heard.
        const QSignalBlocker block(m_filters->searchField());
        m_filters->searchField()->setText(search);
    }
    rebuildViews();
}

// A page exactly kNarrowBelow wide still gets the wide margin of 24; anything narrower gets 12.
void ProductsScreen::applyMargins() {
    const int side = width() < kNarrowBelow ? 12 : 24;
    m_column->setContentsMargins(side, 16, side, 16);
}

void ProductsScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    applyMargins();
}
