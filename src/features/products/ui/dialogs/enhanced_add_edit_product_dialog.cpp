/*
 * Shows the form for adding or editing a product, and an alert for a barcode that is taken or
 * could not be looked up. Whether a product was passed in decides the mode: it fills the fields
 * and picks between saveProduct and addProduct at the end. The fields are built once, and
 * placeFields moves them between one and two columns as the width changes, while fitHeight follows
 * with the height. On submit the fields are validated, a new barcode is looked up, the texts
 * become a Product and the cubit stores it. The stock report follows unless the cubit announced a
 * failed save.
 */
#include "features/products/ui/dialogs/enhanced_add_edit_product_dialog.h"

#include "core/theme/palette.h"
#include "core/locale/localization.h"
#include "core/logging/file_logger.h"
#include "core/platform/ui/image_file_picker.h"
#include "core/ui/components/gradient_icon_button.h"
#include "features/products/domain/product_form.h"
#include "features/products/state/product_cubit.h"
#include "features/products/ui/dialogs/form_dialog_parts.h"
#include "features/products/ui/dialogs/product_dialogs.h"
#include "features/products/ui/dialogs/product_form_field.h"
#include "core/ui/components/kit_icon.h"
#include "features/products/ui/dialogs/product_image_tile.h"
#include "core/ui/components/settings_ui.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

using namespace SettingsUi;
using ProductForm::FieldKind;

namespace {
// Above this form width, the shorter fields go two to a row.
constexpr int kTwoColumnWidth = 500;
// At this width the form is 600 less the side margins of 24 each, 552, which is above
// kTwoColumnWidth, so the dialog opens with two columns.
constexpr int kMaxWidth = 600;
constexpr int kImageSide = 120;
}  // namespace

// ---------------------------------------------------------------- BarcodeErrorAlert

BarcodeErrorAlert::BarcodeErrorAlert(const QString& barcode, bool checked, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("barcodeErrorAlert"));
    prepareDialog(this);
    setFixedWidth(420);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(24, 20, 24, 18);
    root->setSpacing(14);

    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    auto* icon = new IconView(KitIcon::error(), 22, kRed, this);
    icon->setTile(38, faded(kRed, 0.10), 19);
    header->addWidget(icon);
    const bool english = !LocalizedBuildContext::isAr();
    m_title = label(ProductForm::barcodeErrorTitle(english), 18, 700, kText, this);
    header->addWidget(m_title, 1);
    root->addLayout(header);

    // A completed lookup found the code in use; without one the text must not claim that the code
    // is taken.
    m_message = label(checked ? ProductForm::barcodeExistsMessage(barcode, english)
                              : ProductForm::barcodeUncheckedMessage(barcode, english),
                      14, 500, QColor(Palette::kTicketGrey), this);
    m_message->setObjectName(QStringLiteral("alertMessage"));
    m_message->setWordWrap(true);
    root->addWidget(m_message);

    m_ok = new GradientIconButton(pick("حسناً", "OK"), GradientIconButton::Variant::Primary, this);
    m_ok->setObjectName(QStringLiteral("okButton"));
    m_ok->setOnPressed([this] { accept(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    root->addLayout(buttons);
    adjustSize();
}

QString BarcodeErrorAlert::titleText() const { return m_title->text(); }
QString BarcodeErrorAlert::messageText() const { return m_message->text(); }

void BarcodeErrorAlert::paintEvent(QPaintEvent*) { paintPanel(this, 18); }

// ---------------------------------------------------------------- EnhancedAddEditProductDialog

EnhancedAddEditProductDialog::EnhancedAddEditProductDialog(ProductCubit& cubit, const QStringList& categories,
                                                           std::optional<Product> product, QWidget* parent)
    : QDialog(parent), m_cubit(cubit), m_editing(std::move(product)) {
    setObjectName(QStringLiteral("addEditProductDialog"));
    prepareDialog(this);
    setMaximumWidth(kMaxWidth);

    // The order matters: the initial category is chosen from the offered list, and
    // buildCategoryField later looks it up there to select its row.
    m_offered = ProductForm::offeredCategories(categories);
    m_selectedCategory = ProductForm::initialCategory(m_offered, m_editing);
    m_imagePath = m_editing ? m_editing->imagePath : std::nullopt;
    // The form has no fields for these two prices. Their texts are kept aside so that submit can
    // put them back into the product; otherwise editing a name would lose them.
    if (m_editing) {
        m_minPriceText = ProductForm::decimalText(m_editing->minPrice);
        m_wholesalePriceText = ProductForm::decimalText(m_editing->wholesalePrice);
    }

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(24, 20, 24, 18);
    root->setSpacing(16);

    const auto header = FormDialogParts::addHeader(
        this, root, isEditing() ? KitIcon::edit() : KitIcon::addBox(),
        isEditing() ? pick("تعديل المنتج", "Edit Product") : pick("إضافة منتج جديد", "Add New Product"));
    m_title = header.title;
    m_close = header.close;

    // The form has to be the second item of the layout, because fitHeight takes item 0 as the
    // header and item 2 as the buttons.
    root->addWidget(buildForm(), 1);

    const auto buttons = FormDialogParts::addButtons(
        this, root, isEditing() ? pick("حفظ التعديلات", "Save Changes") : pick("إضافة المنتج", "Add Product"),
        isEditing() ? KitIcon::check() : KitIcon::addBox());
    m_cancel = buttons.cancel;
    m_submit = buttons.primary;
    m_submit->setOnPressed([this] { submit(); });

    // The tile exists only since buildForm, so the stored picture is shown now. The same call
    // turns an empty stored path into no picture.
    setImagePath(m_imagePath);
    // The fields need their cells before fitHeight can measure the form. This first placement
    // schedules no later height change, so fitHeight is called directly below.
    placeFields(true);
    resize(kMaxWidth, 100);
    fitHeight();
    m_name->setFocus();
}

// The scrolling grid of the picture and the fields; `placeFields` puts them in
// their cells for the dialog's width.
QScrollArea* EnhancedAddEditProductDialog::buildForm() {
    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    m_body = new QWidget;
    m_body->setObjectName(QStringLiteral("productForm"));
    m_body->setStyleSheet(QStringLiteral("QWidget#productForm { background: transparent; }"));
    m_grid = new QGridLayout(m_body);
    m_grid->setContentsMargins(2, 2, 2, 2);
    m_grid->setHorizontalSpacing(16);
    m_grid->setVerticalSpacing(14);

    m_tile = new ProductImageTile(kImageSide, m_body);
    connect(m_tile, &ProductImageTile::pickRequested, this, &EnhancedAddEditProductDialog::pickImage);
    connect(m_tile, &ProductImageTile::removeRequested, this, [this] { setImagePath(std::nullopt); });

    buildTextFields();
    buildCategoryField();

    // Tabbing follows this chain in both arrangements, since placeFields changes cells and not the
    // focus order.
    setTabOrder(m_name->input(), m_barcode->input());
    setTabOrder(m_barcode->input(), m_price->input());
    setTabOrder(m_price->input(), m_quantity->input());
    setTabOrder(m_quantity->input(), m_minQuantity->input());
    setTabOrder(m_minQuantity->input(), m_category);

    // The body was created without a parent; the scroll area takes ownership of it here.
    m_scroll->setWidget(m_body);
    return m_scroll;
}

void EnhancedAddEditProductDialog::buildTextFields() {
    const auto number = [](double v) { return QString::number(v); };
    // Null when adding, which leaves the text fields empty.
    const Product* p = m_editing ? &*m_editing : nullptr;
    m_name = buildTextField(m_body, p ? p->name : QString(), pick("اسم المنتج", "Product Name"), KitIcon::product());
    m_barcode = buildTextField(m_body, p ? p->barcode : QString(), pick("الباركود", "Barcode"), KitIcon::barcode(),
                               FieldKind::text, isEditing());
    m_price = buildTextField(m_body, p ? ProductForm::decimalText(p->price) : QString(),
                             pick("سعر البيع", "Sell Price"), KitIcon::price(), FieldKind::number);
    m_quantity = buildTextField(m_body, p ? number(p->quantity) : QString(),
                                pick("الكمية المتوفرة", "Available Quantity"), KitIcon::inventory(), FieldKind::whole);
    m_minQuantity = buildTextField(m_body, p ? number(p->minQuantity) : QString(),
                                   pick("الحد الأدنى للمخزون", "Min Stock"), KitIcon::minStock(), FieldKind::whole);
    m_name->setObjectName(QStringLiteral("nameField"));
    m_barcode->setObjectName(QStringLiteral("barcodeField"));
    m_price->setObjectName(QStringLiteral("priceField"));
    m_quantity->setObjectName(QStringLiteral("quantityField"));
    m_minQuantity->setObjectName(QStringLiteral("minQuantityField"));
}

// The category picker sits inside a field's box like the text fields.
void EnhancedAddEditProductDialog::buildCategoryField() {
    m_category = new ChoiceBox;
    m_category->setObjectName(QStringLiteral("categoryBox"));
    // Inside the field's own box: no second border, room for the chevron at the reading end.
    const bool rtl = Localization::instance().isRightToLeft();
    // The first value is the right padding and the second the left. Left to right gives 30 on the
    // right and 4 on the left; right to left swaps them.
    m_category->setStyleSheet(
        QStringLiteral("QComboBox { background: transparent; border: none; min-height: 22px;"
                       " padding: 0px %1px 0px %2px; } QComboBox:focus { border: none; }"
                       "QComboBox::drop-down { border: none; width: 32px; }"
                       "QComboBox::down-arrow { image: none; width: 0px; height: 0px; border: none; }")
            .arg(rtl ? 4 : 30)
            .arg(rtl ? 30 : 4));
    m_category->addItems(m_offered);
    // A category that is not in the list gives index -1, which leaves the box without a selection
    // while m_selectedCategory keeps its value.
    m_category->setCurrentIndex(m_offered.indexOf(m_selectedCategory));
    // The activated signal comes from the user's choice and not from setCurrentIndex, so filling
    // the box leaves m_selectedCategory alone. The name is taken from m_offered by index, so the
    // box's rows must stay in that list's order.
    connect(m_category, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index < m_offered.size()) m_selectedCategory = m_offered.at(index);
    });
    m_categoryField = new ProductFormField(pick("الفئة", "Category"), KitIcon::category(), m_category, m_body);
    m_categoryField->setObjectName(QStringLiteral("categoryField"));
    // The check reads m_selectedCategory, the value that submit stores, and not the text shown in
    // the box.
    m_categoryField->setValidator(
        [this] { return ProductForm::validateCategory(m_selectedCategory, !LocalizedBuildContext::isAr()); });
}

QString EnhancedAddEditProductDialog::titleText() const { return m_title->text(); }

// Lays the fields out in two columns or one, and does nothing when that arrangement is already in
// place. Emptying the grid deletes its layout items but not the widgets, which stay children of
// the body and are added again below.
void EnhancedAddEditProductDialog::placeFields(bool wide) {
    if (m_placed && wide == m_wide) return;
    // Read before m_placed is set, to tell a change of arrangement from the first placement.
    const bool replacing = m_placed;
    m_placed = true;
    m_wide = wide;
    while (m_grid->count() > 0) delete m_grid->takeAt(0);
    // One column fills rows 0 to 6 and stretches row 7, hence eight rows. Two columns stretch row
    // 5, and without the reset that stretch would stay behind on the minimum stock field's row
    // after a switch to one column.
    for (int r = 0; r < 8; ++r) m_grid->setRowStretch(r, 0);

    int row = 0;
    m_grid->addWidget(m_tile, row++, 0, 1, 2, Qt::AlignHCenter);
    // Side by side, both fields share a row and the counter moves once; stacked, each takes a full
    // row of its own.
    const auto pair = [&](QWidget* a, QWidget* b) {
        if (wide) {
            m_grid->addWidget(a, row, 0, Qt::AlignTop);
            m_grid->addWidget(b, row++, 1, Qt::AlignTop);
        } else {
            m_grid->addWidget(a, row++, 0, 1, 2);
            m_grid->addWidget(b, row++, 0, 1, 2);
        }
    };
    pair(m_name, m_barcode);
    m_grid->addWidget(m_price, row++, 0, 1, 2);
    pair(m_quantity, m_minQuantity);
    m_grid->addWidget(m_categoryField, row++, 0, 1, 2);
    // The empty row below the last field takes the spare height, so the fields stay together at
    // the top.
    m_grid->setRowStretch(row, 1);
    m_grid->setColumnStretch(0, 1);
    m_grid->setColumnStretch(1, 1);
    // One column is taller: grow with it, after this resize has settled.
    if (replacing) QTimer::singleShot(0, this, [this] { fitHeight(); });
}

void EnhancedAddEditProductDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // The form spans the dialog less its side margins.
    const QMargins m = layout()->contentsMargins();
    // With side margins of 24, a dialog 549 wide leaves 501 and gets two columns, while 548 leaves
    // exactly 500 and gets one. Height changes made by fitHeight also arrive here, but the width
    // is the same then and placeFields returns at once, so the two do not chase each other.
    placeFields(width() - m.left() - m.right() > kTwoColumnWidth);
}

// As tall as the form needs, but never beyond the window it covers: the form
// scrolls instead.
void EnhancedAddEditProductDialog::fitHeight() {
    const QWidget* host = parentWidget() ? parentWidget()->window() : nullptr;
    // Keeps 48 pixels free in the parent's window, or on the screen when there is no parent; 900
    // serves when there is no screen either.
    const int available = host ? host->height() - 48 : (screen() ? screen()->availableGeometry().height() - 48 : 900);
    auto* root = static_cast<QBoxLayout*>(layout());
    const QMargins m = root->contentsMargins();
    // Header, form, buttons.
    const int chrome = m.top() + m.bottom() + 2 * root->spacing() + root->itemAt(0)->sizeHint().height() +
                       root->itemAt(2)->sizeHint().height();
    const int wanted = chrome + m_body->sizeHint().height() + 2;
    // In a window 700 high the limit is 652, so a form wanting 800 gets 652 and scrolls. The floor
    // of 240 is applied last and wins even over a smaller limit.
    resize(width(), qMax(240, qMin(wanted, available)));
}

// Keeps the path and the tile in step and stores an empty path as none, so submit passes on either
// nothing or a real path.
void EnhancedAddEditProductDialog::setImagePath(std::optional<QString> path) {
    if (path && path->isEmpty()) path.reset();
    m_imagePath = std::move(path);
    m_tile->setPath(m_imagePath);
}

void EnhancedAddEditProductDialog::pickImage() {
    // The dialog may have been destroyed by the time the picker returns, so its members are
    // touched only after the guard is tested.
    QPointer<EnhancedAddEditProductDialog> self(this);
    const ImageFilePicker::Picked path = ImageFilePicker::pick(this);
    if (!path) {
        FileLogger::error(QStringLiteral("Failed to pick product image"), path.error().message,
                          QStringLiteral("EnhancedAddEditProductDialog"));
        return;
    }
    if (self && *path && !(*path)->isEmpty()) setImagePath(**path);
}

void EnhancedAddEditProductDialog::submit() {
    bool valid = true;
    // validate is called before the && so that a failed field does not stop the loop: each field
    // gets checked and can show its own message.
    for (ProductFormField* field : {m_name, m_barcode, m_price, m_quantity, m_minQuantity, m_categoryField})
        valid = field->validate() && valid;
    // Runs before the early return, because messages may have appeared or gone in either case.
    fitHeight();
    if (!valid) return;

    // The trimmed code is used for the lookup, the alert and the stored product alike, so what was
    // checked is what gets saved. The name is passed on as typed.
    const QString barcode = m_barcode->lineEdit()->text().trimmed();
    ProductCubit& cubit = m_cubit;
    // Skipped when editing, since a stored product would find its own barcode taken.
    if (!isEditing()) {
        if (!isVisible()) return;
        // The dialog may be closed or destroyed during the lookup; nothing may be saved or shown
        // for it then.
        QPointer<EnhancedAddEditProductDialog> self(this);
        const std::optional<bool> taken = cubit.checkProductExists(barcode);
        if (!self || !isVisible()) return;
        // A check that failed says nothing about the code being free.
        if (taken.value_or(true)) {
            // A lookup answering true gives the message for an existing code, one without an
            // answer gives the unchecked message, and false goes on to the save.
            m_alert = new BarcodeErrorAlert(barcode, taken.has_value(), this);
            m_alert->setAttribute(Qt::WA_DeleteOnClose);
            // open returns at once, so submit ends here and the form keeps its entries for another
            // try. The alert deletes itself when closed.
            m_alert->open();
            return;
        }
    }

    ProductForm::ProductInput input;
    input.name = m_name->lineEdit()->text();
    input.barcode = barcode;
    input.price = m_price->lineEdit()->text();
    input.quantity = m_quantity->lineEdit()->text();
    input.minQuantity = m_minQuantity->lineEdit()->text();
    input.category = m_selectedCategory;
    input.minPrice = m_minPriceText;
    input.wholesalePrice = m_wholesalePriceText;
    input.imagePath = m_imagePath;
    const Product product = ProductForm::buildProduct(input);
    if (!isVisible()) return;

    // The save's outcome is known once the call returns; an alert for a
    // product that was not stored would point at nothing.
    bool failed = false;
    // Watches the cubit just for the duration of the save. Other states, such as a reload of the
    // list, pass by without counting as a failure.
    const auto watch = connect(&cubit, &ProductCubit::stateChanged, this, [&failed](const ProductStates& state) {
        if (const auto* error = std::get_if<ProductErrorState>(&state);
            error && error->msg == ProductMsg::saveProductFailed)
            failed = true;
    });
    // saveProduct may overwrite the stored product, while addProduct fails on a barcode that is
    // already stored, even if the lookup above found it free.
    if (isEditing()) cubit.saveProduct(product);
    else cubit.addProduct(product);
    // The handler holds a reference to the local variable failed, so it must be disconnected
    // before this function returns.
    disconnect(watch);
    if (!failed) reportSavedProductStock(product);
    // The form closes after a failed save too; the failure itself is carried by the state that the
    // cubit emitted.
    accept();
}

void EnhancedAddEditProductDialog::paintEvent(QPaintEvent*) { paintPanel(this, 20); }
