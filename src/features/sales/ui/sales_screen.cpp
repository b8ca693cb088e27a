/*
 * Runs the sales screen, with product search and browsing on one side and the cart on the other.
 * Input changes the model, and the model's changed signal leads to refresh(), which asks the
 * catalogue browser for products only when a filter has moved; the browser answers by signal and
 * the grid is filled from it. Key presses are caught for the whole application, judged by
 * decideSalesKey and carried out in handleKey. Cart actions first commit a scan still being
 * collected, then open a dialog or call a hook supplied from outside.
 */
#include "features/sales/ui/sales_screen.h"

#include "core/locale/localization.h"
#include "core/state/background_reload.h"
#include "core/state/when_finished.h"
#include "core/ui/components/gradient_icon_button.h"
#include "core/utils/money.h"
#include "features/products/state/product_cubit.h"
#include "features/sales/data/saved_orders_repository.h"
#include "features/sales/domain/product_browsing.h"
#include "features/sales/domain/sales_keys.h"
#include "features/sales/domain/sales_messages.h"
#include "features/sales/state/sales_product_browser.h"
#include "features/sales/state/sales_screen_model.h"
#include "features/sales/ui/cart_sheet.h"
#include "features/sales/ui/order_dialogs.h"
#include "features/sales/ui/payment_dialog.h"
#include "features/sales/ui/pos_product_grid.h"
#include "features/sales/ui/sales_cart_panel.h"
#include "features/sales/ui/sales_category_bar.h"
#include "core/ui/components/kit_icon.h"
#include "features/sales/ui/sales_ui_helpers.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <utility>

using namespace SalesUi;

namespace {

// A combo box counts only when it can be typed into. Null, meaning no focus widget, is no text
// input.
bool isTextInput(const QWidget* w) {
    if (!w) return false;
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
        qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w))
        return true;
    if (const auto* combo = qobject_cast<const QComboBox*>(w)) return combo->isEditable();
    return false;
}

// Names the key without its modifiers and in Qt's untranslated form, so the return key reads
// "Return" in either language.
QString keyLabel(const QKeyEvent* event) { return QKeySequence(event->key()).toString(QKeySequence::PortableText); }

QToolButton* squareButton(const KitIcon& icon, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setIcon(icon.toIcon(QColor::fromRgba(kBrand), 22));
    b->setIconSize(QSize(22, 22));
    b->setFixedSize(48, 48);
    // Without focus of its own the button cannot take the keyboard away after a click, and a
    // scanner's keys keep going where they went before.
    b->setFocusPolicy(Qt::NoFocus);
    b->setCursor(Qt::PointingHandCursor);
    b->setProperty("role", QStringLiteral("tillSquare"));
    return b;
}

}  // namespace

SalesScreen::SalesScreen(Dependencies dependencies, QWidget* parent)
    : QWidget(parent), m_deps(std::move(dependencies)) {
    setObjectName(QStringLiteral("salesScreen"));
    setFocusPolicy(Qt::NoFocus);
    // First, because makeCartPanel dereferences the model and wireSearch connects to the catalogue
    // browser, both created here.
    buildModel();

    auto* root = new QHBoxLayout(this);
    root->setContentsMargins(16, 16, 16, 16);
    root->setSpacing(16);
    // Spare width is shared 7 to 4, so 1100 pixels split into 700 and 400 unless a size limit
    // intervenes. With the cart panel hidden, the product side gets it all.
    root->addWidget(buildProductSide(), 7);
    m_cartPanel = makeCartPanel(this);
    root->addWidget(m_cartPanel, 4);

    wireSearch();
    wireModel();
    connect(&Localization::instance(), &Localization::languageChanged, this, &SalesScreen::retranslate);

    // Every key press of the window reaches the screen first.
    qApp->installEventFilter(this);

    // Also the first fill: it builds the filter menu and writes the cart button's label, so the
    // widgets have to exist by now.
    retranslate();
    // Set by hand because resizeEvent acts only on a change of layout; applyLayout has to run once
    // whichever layout the screen starts in.
    m_wide = ProductBrowsing::isWideLayout(width());
    applyLayout();
    loadPendingOrders();
    refreshGrid();
    showCategories();
    // Comes after wireModel, so the state changes that bring the categories' pictures have a
    // listener.
    if (m_deps.products) m_deps.products->getAllProducts();
}

void SalesScreen::buildModel() {
    SalesScreenEnvironment env;
    env.repository = m_deps.repository;
    env.storeInfo = m_deps.storeInfo;
    // A function and not a value, so the model can ask for the language in force at that moment.
    env.languageCode = [] { return english() ? QStringLiteral("en") : QStringLiteral("ar"); };
    // Moved out of the dependencies, so m_deps.scanTimer must not be used after this.
    env.scanTimer = std::move(m_deps.scanTimer);
    // The cart counts as locked for as long as a modal dialog is open.
    env.cartLocked = [] { return QApplication::activeModalWidget() != nullptr; };
    m_model = std::make_unique<SalesScreenModel>(std::move(env));
    // The catalogue is required and dereferenced unchecked, unlike products and savedOrders, which
    // may be null and are tested before use.
    m_catalogue = new SalesProductBrowser(*m_deps.catalogue, this);
    // Times key events that carry no timestamp; see handleKey.
    m_keyClock.start();
}

// The search bar, the category chips, the grid and, on a narrow window, the
// button that opens the cart.
QWidget* SalesScreen::buildProductSide() {
    m_browser = new QWidget(this);
    auto* browser = new QVBoxLayout(m_browser);
    browser->setContentsMargins(0, 0, 0, 0);
    browser->setSpacing(10);
    browser->addLayout(buildSearchBar());

    m_categories = new SalesCategoryBar(m_browser);
    // A tap changes only the model. The chip lights up when the model's change comes back through
    // refresh() and refreshGrid().
    m_categories->setOnTap([this](const QString& name) { m_model->setSelectedCategory(name); });
    browser->addWidget(m_categories);

    m_grid = new PosProductGrid(m_browser);
    m_grid->setOnProductTap([this](const Product& product) { addProductFromSearch(product); });
    // The only stretch in the column, so the grid takes the height the other rows leave.
    browser->addWidget(m_grid, 1);

    m_mobileDivider = divider(m_browser);
    browser->addWidget(m_mobileDivider);
    // Left without a label here; refresh() writes the item count and total into it.
    m_viewCart = new GradientIconButton(QString(), GradientIconButton::Variant::Primary, m_browser);
    m_viewCart->setGradient(ButtonGradient::horizontal(kBrand, kBrand));
    m_viewCart->setIcon(KitIcon::cart());
    m_viewCart->setButtonHeight(48);
    m_viewCart->setFocusPolicy(Qt::NoFocus);
    m_viewCart->setOnPressed([this] { openCartSheet(); });
    browser->addWidget(m_viewCart);
    return m_browser;
}

// The layout has no parent yet and is taken over by the caller's addLayout. The widgets are given
// m_browser as parent, so that must exist first.
QHBoxLayout* SalesScreen::buildSearchBar() {
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    auto* searchBox = new QWidget(m_browser);
    searchBox->setObjectName(QStringLiteral("searchBox"));
    searchBox->setAttribute(Qt::WA_StyledBackground);
    searchBox->setFixedHeight(48);
    auto* box = new QHBoxLayout(searchBox);
    box->setContentsMargins(12, 0, 6, 0);
    box->setSpacing(8);
    auto* searchIcon = new QLabel(searchBox);
    searchIcon->setPixmap(KitIcon::search().toIcon(QColor::fromRgba(kMuted), 20).pixmap(20, 20));
    box->addWidget(searchIcon);
    m_search = new QLineEdit(searchBox);
    m_search->setObjectName(QStringLiteral("salesSearch"));
    m_search->setPlaceholderText(QStringLiteral("Search products by name or code (F1)"));
    m_search->setFont(SalesUi::font(14));
    // Reached by F1, the scanner icon or a click; never by window activation,
    // so a scanner's keys reach the screen until the cashier asks otherwise.
    m_search->setFocusPolicy(Qt::ClickFocus);
    box->addWidget(m_search, 1);
    m_scanIcon = iconButton(KitIcon::barcodeScanner(), kBrand, 20, searchBox);
    box->addWidget(m_scanIcon);
    header->addWidget(searchBox, 1);
    m_qr = squareButton(KitIcon::qrCode(), m_browser);
    m_voice = squareButton(KitIcon::mic(), m_browser);
    m_filter = squareButton(KitIcon::filter(), m_browser);
    m_filterMenu = new QMenu(m_filter);
    m_filter->setMenu(m_filterMenu);
    // A click opens the menu straight away, so the button needs no click handler.
    m_filter->setPopupMode(QToolButton::InstantPopup);
    for (QToolButton* b : {m_qr, m_voice, m_filter}) header->addWidget(b);
    return header;
}

// Connects typing, paging and the buttons around the field. Each edit restarts the single-shot
// timer, so edits less than one pause apart lead to one refresh, counted from the last of them.
void SalesScreen::wireSearch() {
    m_searchDebounce = new QTimer(this);
    m_searchDebounce->setSingleShot(true);
    m_searchDebounce->setInterval(kSearchPauseMs);
    connect(m_searchDebounce, &QTimer::timeout, this, &SalesScreen::refreshGrid);
    connect(m_catalogue, &SalesProductBrowser::productsChanged, this, &SalesScreen::showCatalogue);
    connect(m_catalogue, &SalesProductBrowser::categoriesChanged, this, &SalesScreen::showCategories);
    // The next page once the grid is scrolled near its end; queued, so a
    // page that arrives meanwhile is not asked for twice.
    connect(
        m_grid, &PosProductGrid::nearEnd, this,
        [this] {
            if (m_grid->isNearEnd()) m_catalogue->loadMore();
        },
        Qt::QueuedConnection);
    // Typing only: setting the text from code does not pass through here.
    connect(m_search, &QLineEdit::textEdited, m_searchDebounce, qOverload<>(&QTimer::start));
    // The scanner and QR buttons only put the cursor in the search field; the code itself arrives
    // as typed keys.
    connect(m_scanIcon, &QToolButton::clicked, this, &SalesScreen::focusSearch);
    connect(m_qr, &QToolButton::clicked, this, &SalesScreen::focusSearch);
    connect(m_voice, &QToolButton::clicked, this, [this] { showToast(this, SalesMessages::voiceSearch()); });
}

void SalesScreen::wireModel() {
    connect(m_model.get(), &SalesScreenModel::changed, this, &SalesScreen::refresh);
    connect(m_model.get(), &SalesScreenModel::toastRequested, this,
            [this](const SalesToast& toast) { showToast(this, toast); });
    connect(m_model.get(), &SalesScreenModel::searchResetRequested, this, [this] {
        // A code typed into the field is no search: it must not filter the grid after its lookup.
        m_searchDebounce->stop();
        m_search->clear();
        // clear() does not emit textEdited, so nothing else would reload the grid.
        refreshGrid();
        focusSearch();
    });
    // Shows the code as it is collected. setText does not start the debounce, so a half-read code
    // does not filter the grid.
    connect(m_model.get(), &SalesScreenModel::scanBufferChanged, m_search, &QLineEdit::setText);
    if (m_deps.products) {
        // The grid follows sales and product changes through its browser; the
        // holder brings the categories' pictures.
        connect(m_deps.products, &ProductCubit::stateChanged, this, [this](const ProductStates& state) {
            // The holder's other states do not concern the chips.
            if (std::holds_alternative<CategoryLoadedState>(state)) showCategories();
        });
    }
}

// Key presses and the delayed refresh are cut off before the browser is deleted, because both can
// lead to code that uses it.
SalesScreen::~SalesScreen() {
    qApp->removeEventFilter(this);
    m_searchDebounce->stop();
    // The browser waits for a read of the catalogue still running; the
    // catalogue is one of this screen's members, which go before its child
    // objects do, so the browser goes first.
    delete std::exchange(m_catalogue, nullptr);
}

// Makes the panel for the page as well as the one in the cart sheet, so both act in the same way.
// Hooks are looked up at the time of the tap, which lets them be set after the panel is built.
SalesCartPanel* SalesScreen::makeCartPanel(QWidget* parent) {
    SalesCartPanel::Actions actions;
    actions.checkout = [this] { onCheckout(); };
    actions.saveOrder = [this] { onSaveOrder(); };
    actions.editNote = [this] { showNoteDialog(); };
    actions.editDiscount = [this] { showDiscountDialog(); };
    actions.pickTable = [this] {
        // Here and in the actions below, a code still being collected is committed first, so the
        // hook does not start with a scan half done.
        flushScanner();
        if (m_hooks.pickTable) m_hooks.pickTable();
    };
    actions.processAll = [this] {
        flushScanner();
        if (m_hooks.processAll) m_hooks.processAll();
    };
    actions.resumeOrder = [this](const SavedOrder& order) {
        flushScanner();
        if (m_hooks.resumeOrder) m_hooks.resumeOrder(order);
    };
    actions.deleteOrder = [this](const SavedOrder& order) {
        flushScanner();
        if (m_hooks.deleteOrder) m_hooks.deleteOrder(order);
    };
    return new SalesCartPanel(*m_model, std::move(actions), parent);
}

void SalesScreen::loadPendingOrders() {
    if (!m_deps.savedOrders) return;
    // Counted as pending until shown, so whoever waits for the page to settle finds the list.
    auto pending = std::make_shared<BackgroundWork::Hold>();
    // The read runs on a pool thread with its own copy of the repository pointer and touches
    // nothing of the screen; the result is handed to the model in the second callback.
    whenFinished(QtConcurrent::run(&readPool(),
                                   [orders = m_deps.savedOrders] {
                                       // A read that gives no value is shown like an empty list,
                                       // as no held orders.
                                       return orders->getPendingOrders().value_or(QList<SavedOrder>{});
                                   }),
                 this, [this, pending](const QList<SavedOrder>& orders) { m_model->setPendingOrders(orders); });
}

// Call this before anything that depends on the cart or opens a dialog, or the code being
// collected would miss the action it was scanned for.
void SalesScreen::flushScanner() {
    if (m_model->isScanPending()) m_model->commitScan();
}

// Takes the order to payment. The processing flag is raised before the dialog opens, so a second
// key press or tap returns at the first test, and each way out from there has to lower it through
// finished.
void SalesScreen::onCheckout() {
    // A cart being held is no longer the cashier's to pay.
    if (m_model->isProcessing() || m_model->isHolding()) return;
    // Has to come before the empty test: the code being collected may be for the first item in the
    // cart.
    flushScanner();
    if (m_model->cart().isEmpty()) {
        showToast(this, SalesMessages::cartEmpty());
        return;
    }
    m_model->setProcessing(true);
    // The dialog and the hook can answer after the screen is gone. The guarded pointer is then
    // null and the answer is dropped.
    QPointer<SalesScreen> self(this);
    auto finished = [self] {
        if (self) self->m_model->setProcessing(false);
    };
    // No dialog is opened over a hidden screen; the flag is released at once.
    if (!isVisible()) {
        finished();
        return;
    }
    showPaymentMethodDialog(this, m_model->discount(), m_model->totalAmount(), m_model->vatRate(),
                            [self, finished](std::optional<PaymentResult> payment) {
                                if (!self) return;
                                // An abandoned dialog, a screen hidden in the meantime or a
                                // missing hook ends the attempt and frees the cart.
                                if (!payment || !self->isVisible() || !self->m_hooks.checkout) {
                                    finished();
                                    return;
                                }
                                // The hook takes over finished and must call it when the payment
                                // is dealt with, whether it worked or not; until then onCheckout
                                // refuses to start again.
                                self->m_hooks.checkout(*payment, finished);
                            });
}

// The hook gets the cart as the flush leaves it; whether there is anything to save is not tested
// here.
void SalesScreen::onSaveOrder() {
    flushScanner();
    if (m_hooks.saveOrder) m_hooks.saveOrder();
}

void SalesScreen::showDiscountDialog() {
    flushScanner();
    QPointer<SalesScreen> self(this);
    DiscountDialog::ask(this, m_model->discount(), [self](std::optional<double> discount) {
        // No value means the discount stays as it was; any value, 0 included, replaces it.
        if (self && discount) self->m_model->setDiscount(*discount);
    });
}

void SalesScreen::showNoteDialog() {
    flushScanner();
    QPointer<SalesScreen> self(this);
    // Two levels of optional: an empty outer one leaves the note alone, while a filled outer one
    // with nothing inside removes the note.
    NoteDialog::ask(this, m_model->note(), [self](std::optional<std::optional<QString>> note) {
        if (self && note) self->m_model->setNote(*note);
    });
}

bool SalesScreen::isSearchPending() const { return m_searchDebounce->isActive(); }

void SalesScreen::focusSearch() { m_search->setFocus(Qt::OtherFocusReason); }

// The scan is dropped, not committed, so an abandoned code does not reach the cart. Focus stays
// where it is, unlike in the model's search reset.
void SalesScreen::clearSearch() {
    m_model->dropScan();
    m_searchDebounce->stop();
    m_search->clear();
    refreshGrid();
}

void SalesScreen::addProductFromSearch(const Product& product) { m_model->addProductFromSearch(product); }

const QList<Product>& SalesScreen::gridProducts() const { return m_catalogue->products(); }

QStringList SalesScreen::categoryNames() const { return m_catalogue->categories(); }

// Brings chips, grid and menu ticks in line with the model. The search text comes from the field
// itself, the other two filters from the model, and the products arrive later through
// showCatalogue.
void SalesScreen::refreshGrid() {
    ++m_gridRefreshes;
    m_categories->setSelected(m_model->selectedCategory());
    m_catalogue->setFilters(m_model->selectedCategory(), m_model->stockFilter(), m_search->text());
    for (QAction* action : m_filterMenu->actions()) action->setChecked(action->data() == m_model->stockFilter());
}

void SalesScreen::showCatalogue(SalesProductBrowser::Change change) {
    const QList<Product>& products = m_catalogue->products();
    if (change == SalesProductBrowser::Change::appended) {
        // The browser's list holds the old rows followed by the new ones. With 50 in the grid and
        // 100 in the list, rows 50 to 99 are appended, which keeps the scroll position.
        m_grid->appendProducts(products.mid(m_grid->products().size()));
        return;
    }
    m_grid->setProducts(products);
    // Other filters start at the top; the same rows read again keep the cashier's place.
    if (change == SalesProductBrowser::Change::filtered) m_grid->verticalScrollBar()->setValue(0);
}

// Called for new categories and for new pictures alike. Without a product holder the chips get no
// pictures and show their icons.
void SalesScreen::showCategories() {
    m_categories->setCategories(m_catalogue->categories(),
                                m_deps.products ? m_deps.products->categoryImages() : CategoryImages());
    m_categories->setSelected(m_model->selectedCategory());
}

// Runs on each change of the model. The filters last applied are remembered as properties of the
// grid, so adding an item updates the cart button without a new catalogue query.
void SalesScreen::refresh() {
    // The grid follows the filters; cart changes leave it alone.
    if (m_grid->property("category") != m_model->selectedCategory() ||
        m_grid->property("stockFilter") != m_model->stockFilter()) {
        // Stored before the reload, so a nested refresh() would find nothing changed and not start
        // another.
        m_grid->setProperty("category", m_model->selectedCategory());
        m_grid->setProperty("stockFilter", m_model->stockFilter());
        refreshGrid();
    }
    // Counts the entries in the cart: three entries read "View Cart (3 items)", followed by the
    // grand total.
    const QString items = QString::number(m_model->cart().size());
    m_viewCart->setLabel(pick(QStringLiteral("عرض السلة (") + items + QStringLiteral(" منتج) · "),
                              QStringLiteral("View Cart (") + items + QStringLiteral(" items) · ")) +
                         Money::format(m_model->totals().grandTotal));
}

// Writes the translated texts again. The filter menu is rebuilt from scratch, and clearing it
// deletes the old actions together with their connections.
void SalesScreen::retranslate() {
    m_filterMenu->clear();
    for (const auto& option : ProductBrowsing::stockFilterOptions()) {
        QAction* action = m_filterMenu->addAction(pick(option.label));
        // The value behind the label does not change with the language; refreshGrid compares it
        // with the model's filter to set the tick.
        action->setData(option.value);
        action->setCheckable(true);
        action->setChecked(option.value == m_model->stockFilter());
        // The value is copied into the handler, since option refers to an entry that is gone after
        // the loop.
        connect(action, &QAction::triggered, this, [this, value = option.value] { m_model->setStockFilter(value); });
    }
    m_categories->retranslate();
    m_cartPanel->refresh();
    // An open sheet has a panel of its own, which the call above does not reach.
    if (m_sheet) {
        if (auto* panel = qobject_cast<SalesCartPanel*>(m_sheet->content())) panel->refresh();
    }
    m_grid->viewport()->update();
    refresh();
}

// A second request while a sheet is open does nothing. The sheet gets a fresh panel from
// makeCartPanel, over the same model as the one on the page.
void SalesScreen::openCartSheet() {
    if (m_sheet) return;
    m_sheet = new CartSheet(this, [this](QWidget* parent) { return makeCartPanel(parent); });
    m_sheet->show();
}

// The wide layout shows the cart beside the grid; the narrow one hides it and offers the button
// below the grid instead.
void SalesScreen::applyLayout() {
    m_cartPanel->setVisible(m_wide);
    m_mobileDivider->setVisible(!m_wide);
    m_viewCart->setVisible(!m_wide);
    // The panel beside the grid now shows the same cart, so the sheet would only cover it.
    if (m_wide && m_sheet) m_sheet->close();
}

void SalesScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const bool wide = ProductBrowsing::isWideLayout(width());
    // Only crossing the threshold counts. Resizing within one layout leaves the widgets and an
    // open sheet alone.
    if (wide != m_wide) {
        m_wide = wide;
        applyLayout();
    }
}

void SalesScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The fade and the first choice of focus happen once; coming back to the page later leaves the
    // focus alone.
    if (m_fadeStarted) return;
    m_fadeStarted = true;
    if (m_wide) m_grid->fadeIn(800);
    // Nothing typed has a field to go to until F1 or a scan.
    if (!isTextInput(QApplication::focusWidget()) || QApplication::focusWidget() == m_search) setFocus();
}

void SalesScreen::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The grid repaints when the page switches between left-to-right and right-to-left.
    if (event->type() == QEvent::LayoutDirectionChange) m_grid->viewport()->update();
}

// Installed on the application, so it sees the events of other windows too. Only key presses are
// taken aside; returning true keeps the key from its receiver.
bool SalesScreen::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) return handleKey(watched, static_cast<QKeyEvent*>(event));
    return QWidget::eventFilter(watched, event);
}

// Decides what one key press means for the till. It first narrows the event to a single receiver
// in the right window, then describes the situation in a context, lets decideSalesKey judge it and
// carries out the action.
bool SalesScreen::handleKey(QObject* receiver, QKeyEvent* event) {
    // A key event travels from the focused widget up to its parents, and the
    // filter sees every step; only the first receiver counts.
    auto* widget = qobject_cast<QWidget*>(receiver);
    if (!widget) return false;
    QWidget* focus = QApplication::focusWidget();
    // With a focus widget only that widget's event passes; without one, only the event sent to the
    // window itself.
    if (focus ? widget != focus : !widget->isWindow()) return false;
    if (!isVisible()) return false;

    SalesKeyContext context;
    context.modalOpen = QApplication::activeModalWidget() != nullptr;
    // Keys typed in another window are left alone. With a modal dialog open they go on to the
    // decision, which is told so through modalOpen.
    if (!context.modalOpen && widget->window() != window()) return false;
    // When the key was typed: a scanner's keys come a few ms apart however
    // late a busy machine hands them over. Events made without a time (by
    // other code) are timed as they arrive.
    const qint64 typedAt = event->timestamp() != 0 ? qint64(event->timestamp()) : m_keyClock.elapsed();
    context.cartHasLines = !m_model->cart().isEmpty();
    // The search field is told apart from other text fields, since the decision treats the two as
    // separate facts.
    context.searchFocused = focus == m_search;
    context.searchHasText = !m_search->text().isEmpty();
    context.otherFieldFocused = focus && focus != m_search && isTextInput(focus);
    // Asked with the same time that is later passed on with the key, so both judge the gap between
    // keys alike.
    context.scanPending = m_model->isScanEnter(typedAt);

    SalesKeyPress press;
    press.key = event->key();
    press.keypad = event->modifiers().testFlag(Qt::KeypadModifier);
    press.autoRepeat = event->isAutoRepeat();
    const SalesKeyDecision decision = decideSalesKey(press, context);

    switch (decision.action) {
        case SalesKeyAction::None:
            break;
        case SalesKeyAction::FocusSearch:
            focusSearch();
            break;
        case SalesKeyAction::ToggleOrderType:
            m_model->toggleOrderType();
            break;
        // Not awaited: the dialogs open once this key has been delivered.
        case SalesKeyAction::Checkout:
            QTimer::singleShot(0, this, &SalesScreen::onCheckout);
            break;
        case SalesKeyAction::SaveOrder:
            QTimer::singleShot(0, this, &SalesScreen::onSaveOrder);
            break;
        case SalesKeyAction::NoteDialog:
            QTimer::singleShot(0, this, &SalesScreen::showNoteDialog);
            break;
        case SalesKeyAction::ClearCart:
            m_model->clearCart();
            break;
        case SalesKeyAction::ClearSearch:
            clearSearch();
            break;
        case SalesKeyAction::CommitScan:
            m_model->commitScan();
            break;
        // A key that went into a code is the scanner's alone: a button the
        // cashier tapped before never sees it.
        case SalesKeyAction::CollectKey:
            // Returns the model's own answer instead of the decision's: the key is held back only
            // if the model took it into the code.
            return m_model->collectScanKey(event->text(), keyLabel(event), typedAt);
        case SalesKeyAction::WatchTypedKey:
            // The model only looks on here; whether the key also reaches the field is still up to
            // decision.handled.
            m_model->collectTypedKey(event->text(), keyLabel(event), typedAt);
            break;
    }
    // True stops the key here; false lets it go on to the focused widget as usual.
    return decision.handled;
}
