/*
 * Builds a small form with a picture tile and a name field and hands what was entered to the
 * product cubit as a category. The constructor stacks header, scrolling form and buttons in one
 * vertical layout, and fitHeight later reads them back by position. A pick or removal on the tile
 * goes through setImagePath, which keeps the stored path and the tile in step. The submit button
 * runs submit, which validates the name, saves and closes.
 */
#include "features/products/ui/dialogs/add_categories.h"

#include "core/logging/file_logger.h"
#include "core/platform/ui/image_file_picker.h"
#include "core/ui/components/gradient_icon_button.h"
#include "features/products/state/product_cubit.h"
#include "features/products/ui/dialogs/form_dialog_parts.h"
#include "features/products/ui/dialogs/product_form_field.h"
#include "core/ui/components/kit_icon.h"
#include "features/products/ui/dialogs/product_image_tile.h"
#include "core/ui/components/settings_ui.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <exception>

using namespace SettingsUi;

namespace {
constexpr int kImageSide = 96;
}  // namespace

AddCategories::AddCategories(ProductCubit& cubit, QWidget* parent) : QDialog(parent), m_cubit(cubit) {
    setObjectName(QStringLiteral("addCategoryDialog"));
    prepareDialog(this);
    setMaximumWidth(600);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(24, 20, 24, 18);
    root->setSpacing(16);

    const auto header =
        FormDialogParts::addHeader(this, root, KitIcon::addBox(), pick("إضافة صنف جديد", "Add New Category"));
    m_title = header.title;
    m_close = header.close;

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("categoryForm"));
    body->setStyleSheet(QStringLiteral("QWidget#categoryForm { background: transparent; }"));
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(16);

    m_tile = new ProductImageTile(kImageSide, body);
    connect(m_tile, &ProductImageTile::pickRequested, this, &AddCategories::pickImage);
    connect(m_tile, &ProductImageTile::removeRequested, this, [this] { setImagePath(std::nullopt); });
    row->addWidget(m_tile, 0, Qt::AlignTop);

    m_name = buildTextField(body, QString(), pick("اسم الصنف", "Category Name"), KitIcon::category());
    m_name->setObjectName(QStringLiteral("categoryNameField"));
    row->addWidget(m_name, 1, Qt::AlignTop);
    scroll->setWidget(body);
    root->addWidget(scroll, 1);

    const auto buttons = FormDialogParts::addButtons(this, root, pick("إضافة صنف", "Add Category"), KitIcon::addBox());
    m_cancel = buttons.cancel;
    m_submit = buttons.primary;
    m_submit->setOnPressed([this] { submit(); });

    // fitHeight measures m_body, so it must be set first. The height of 100 is a placeholder that
    // fitHeight replaces; the width of 560 stays.
    m_body = body;
    resize(560, 100);
    fitHeight();
    m_name->setFocus();
}

// As tall as the form needs, also once a message shows under the name.
void AddCategories::fitHeight() {
    // Items 0 and 2 are the header and the button row, with the form between them, so a widget
    // added in front of either would break the sum. The two spacings are the gaps between the
    // three parts: margins 20 + 18, gaps 2 * 16, header 40, buttons 44 and form 60 give 216 with
    // the 2 spare pixels.
    auto* root = static_cast<QBoxLayout*>(layout());
    const QMargins m = root->contentsMargins();
    resize(width(), m.top() + m.bottom() + 2 * root->spacing() + root->itemAt(0)->sizeHint().height() +
                        root->itemAt(2)->sizeHint().height() + m_body->sizeHint().height() + 2);
}

QString AddCategories::titleText() const { return m_title->text(); }

// An empty path counts as no picture, so m_imagePath holds either nothing or a non-empty path.
void AddCategories::setImagePath(std::optional<QString> path) {
    if (path && path->isEmpty()) path.reset();
    m_imagePath = std::move(path);
    m_tile->setPath(m_imagePath);
}

void AddCategories::pickImage() {
    // The dialog may be gone when the picker returns, so the guard is tested before the picture is
    // set. A pick that yields no path keeps the current picture.
    QPointer<AddCategories> self(this);
    const ImageFilePicker::Picked path = ImageFilePicker::pick(this);
    if (!path) {
        FileLogger::error(QStringLiteral("Failed to pick category image"), path.error().message,
                          QStringLiteral("AddCategories"));
        return;
    }
    if (self && *path && !(*path)->isEmpty()) setImagePath(**path);
}

// A refused name keeps the dialog open and makes room for its message. Once the name passes, the
// dialog closes without learning the outcome, since saveCategory returns nothing.
void AddCategories::submit() {
    if (!m_name->validate()) {
        fitHeight();
        return;
    }
    // The name is kept exactly as typed: categories are told apart by it.
    m_cubit.saveCategory(m_name->lineEdit()->text(), m_imagePath);
    accept();
}

void AddCategories::paintEvent(QPaintEvent*) { paintPanel(this, 20); }
