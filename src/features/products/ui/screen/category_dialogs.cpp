/*
 * Runs two modal dialogs that change categories through the product cubit: one settles what
 * happens to the products of a category being deleted, the other renames a category and changes
 * its picture. Move, force delete and confirm check their input, close the dialog and only then
 * call the cubit. The show functions return at once and the dialogs delete themselves on closing,
 * so a returned pointer must not be used after that. The deletion dialog also records an outcome
 * before it closes, which reaches the caller's callback through the finished signal.
 */
#include "features/products/ui/screen/category_dialogs.h"

#include "core/theme/palette.h"
#include "core/platform/ui/image_file_picker.h"
#include "core/logging/file_logger.h"
#include "core/ui/functions/motion_snack_bar.h"
#include "features/products/domain/products_screen_rules.h"
#include "features/products/state/product_cubit.h"
#include "features/products/ui/screen/drop_down_filter.h"
#include "features/products/ui/screen/products_ui.h"
#include "core/ui/components/settings_ui.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

using namespace ProductsUi;
namespace Rules = ProductsScreenRules;
namespace Texts = ProductsScreenRules::Texts;

namespace {

// Starts hidden so that it takes no room in the layout until setError() gives it a text.
QLabel* errorLabel(QWidget* parent) {
    auto* error = label(QString(), 12, 500, kRed, parent);
    error->setWordWrap(true);
    error->hide();
    return error;
}

// An empty text hides the label, so clearing and showing an error go through the same call.
void setError(QLabel* error, const QString& text) {
    error->setText(text);
    error->setVisible(!text.isEmpty());
}

}  // namespace

// --- Category action dialog --------------------------------------------------

CategoryActionDialog::CategoryActionDialog(const QStringList& others, const QString& category, ProductCubit& cubit,
                                           QWidget* parent)
    : QDialog(parent), m_cubit(cubit), m_category(category), m_target(others.value(0)) {
    // The first of the other categories is already the target here. An empty list would give an
    // empty target, which checkTarget() refuses.
    SettingsUi::prepareDialog(this);
    setModal(true);
    setObjectName(QStringLiteral("categoryActionDialog"));
    setMinimumWidth(460);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 22, 24, 20);
    column->setSpacing(14);

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(10);
    auto* icon = new QLabel(this);
    icon->setPixmap(KitIcon::warning().toIcon(QColor::fromRgba(kAmber), 26).pixmap(26, 26));
    titleRow->addWidget(icon);
    auto* title = label(pick(Texts::selectCategoryTitle()), 18, 700, kText, this);
    title->setObjectName(QStringLiteral("dialogTitle"));
    titleRow->addWidget(title, 1);
    column->addLayout(titleRow);

    DropDownFilter::Options options;
    options.label = pick(Texts::chooseCategory());
    options.icon = KitIcon::categoryShapes();
    options.entries = others;
    // The filter starts on the same entry as m_target, so what the user sees and what a move would
    // use agree from the start.
    options.startValue = others.isEmpty() ? std::nullopt : std::optional<QString>(m_target);
    options.changed = [this](const QString& target) { chooseTarget(target); };
    options.deletable = true;
    // Removing an entry in the list goes straight to the cubit while this dialog stays open. The
    // cubit is held by reference here and in m_cubit, so it must outlive the dialog.
    options.deleteEntry = [&cubit](const QString& name) { cubit.deleteCategory(name); };
    m_filter = new DropDownFilter(std::move(options), this);
    column->addWidget(m_filter);
    m_error = errorLabel(this);
    column->addWidget(m_error);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    m_cancel = SettingsUi::outlinedButton(pick(Texts::cancel()), this);
    m_move = SettingsUi::filledButton(pick(Texts::moveProducts()), QColor::fromRgba(kAmber), this);
    m_force = SettingsUi::filledButton(pick(Texts::forceDelete()), QColor::fromRgba(kRed), this);
    for (QPushButton* b : {m_cancel, m_move, m_force}) {
        // Push buttons in a QDialog are auto-default unless told otherwise, which would let Enter
        // press one of these, including the one that deletes.
        b->setAutoDefault(false);
        b->setMinimumHeight(42);
        buttons->addWidget(b, 1);
    }
    column->addLayout(buttons);

    connect(m_cancel, &QPushButton::clicked, this, &CategoryActionDialog::onCancel);
    connect(m_move, &QPushButton::clicked, this, &CategoryActionDialog::onMove);
    connect(m_force, &QPushButton::clicked, this, &CategoryActionDialog::onForceDelete);
}

// Asks isHidden() and not isVisible(), because the latter is also false for a label whose dialog
// is not on screen yet.
QString CategoryActionDialog::errorText() const { return m_error->isHidden() ? QString() : m_error->text(); }

// Keeps the target and the filter's display in step, and drops an error left by an earlier check.
void CategoryActionDialog::chooseTarget(const QString& target) {
    m_target = target;
    m_filter->setCurrentValue(target);
    setError(m_error, QString());
}

// Guards both onMove() and onForceDelete(): with an empty target it shows the error and the dialog
// stays open.
bool CategoryActionDialog::checkTarget() {
    if (!m_target.isEmpty()) return true;
    setError(m_error, pick(Texts::categoryRequired()));
    return false;
}

void CategoryActionDialog::finish(const QString& action) {
    // The outcome must be stored before done(), because done() emits finished and the handler
    // connected in showCategoryActionDialog() reads it at that moment. The target is included for
    // every action, cancel too.
    m_outcome = CategoryActionResult{{QStringLiteral("action"), action}, {QStringLiteral("category"), m_target}};
    done(action == QLatin1String("cancel") ? QDialog::Rejected : QDialog::Accepted);
}

void CategoryActionDialog::onCancel() { finish(QStringLiteral("cancel")); }

void CategoryActionDialog::onMove() {
    if (!checkTarget()) return;
    // finish() closes the dialog and runs the caller's callback, so that callback sees the outcome
    // before the cubit begins the deletion. The names are copied beforehand so the call does not
    // depend on the closed dialog's fields. Deletion on close is deferred to the event loop, which
    // is why m_cubit can still be used afterwards.
    const QString target = m_target;
    const QString category = m_category;
    finish(QStringLiteral("move"));
    m_cubit.deleteCategory(category, false, target);
}

void CategoryActionDialog::onForceDelete() {
    if (!checkTarget()) return;
    const QString category = m_category;
    // A forced deletion is reported under the action "remove"; the other two values are "cancel"
    // and "move".
    finish(QStringLiteral("remove"));
    // Passes true and no target, where onMove() passes false and the category that is to receive
    // the products.
    m_cubit.deleteCategory(category, true);
}

// Escape is the Cancel button.
void CategoryActionDialog::reject() {
    // Without an outcome this is a plain dismissal, so it is recorded as a cancel and finish()
    // closes the dialog. Once an outcome exists the base class takes over, so a recorded move or
    // removal is not overwritten.
    if (!m_outcome) {
        onCancel();
        return;
    }
    QDialog::reject();
}

void CategoryActionDialog::paintEvent(QPaintEvent*) { SettingsUi::paintPanel(this, 16); }

CategoryActionDialog* showCategoryActionDialog(QWidget* parent, const QStringList& categoryList,
                                               const QString& category, ProductCubit& cubit,
                                               std::function<void(const std::optional<CategoryActionResult>&)> done) {
    const QStringList others = Rules::otherCategories(categoryList, category);
    // With no other category there is nothing to choose. The callback then runs before this
    // function returns, with no outcome, and the caller gets a null pointer.
    if (others.isEmpty()) {
        motionSnackBarInfo(parent, pick(Texts::noOtherCategories()));
        if (done) done(std::nullopt);
        return nullptr;
    }
    auto* dialog = new CategoryActionDialog(others, category, cubit, parent ? parent->window() : nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The callback may be empty. Qt does not emit finished when a dialog is deleted while still
    // open, for instance along with its parent, so the callback is not called in that case.
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, done = std::move(done)](int) {
        if (done) done(dialog->outcome());
    });
    dialog->open();
    return dialog;
}

// --- Rename dialog -----------------------------------------------------------

RenameCategoryDialog::RenameCategoryDialog(const QString& oldName, ProductCubit& cubit, QWidget* parent)
    : QDialog(parent), m_cubit(cubit), m_oldName(oldName) {
    SettingsUi::prepareDialog(this);
    setModal(true);
    setObjectName(QStringLiteral("renameCategoryDialog"));
    setFixedWidth(500);
    // Starts from the stored picture. A category without an entry leaves m_imagePath unset, which
    // differs from an entry holding an empty path.
    if (const auto it = cubit.categoryImages().constFind(oldName); it != cubit.categoryImages().constEnd())
        m_imagePath = *it;

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 18, 20, 20);
    column->setSpacing(16);

    // The build functions create the widgets that the connections below and refreshTile() use, so
    // they have to run first.
    column->addLayout(buildHeader());

    auto* body = new QHBoxLayout;
    body->setSpacing(16);
    body->addWidget(buildImageTile(), 0, Qt::AlignTop);
    body->addLayout(buildNameField(), 1);
    column->addLayout(body);

    column->addLayout(buildButtons());

    connect(m_close, &QToolButton::clicked, this, &QDialog::reject);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_confirm, &QPushButton::clicked, this, &RenameCategoryDialog::confirm);
    // Enter in the name field takes the same path as the confirm button, including the check for
    // an empty name.
    connect(m_name, &QLineEdit::returnPressed, this, &RenameCategoryDialog::confirm);
    refreshTile();
}

QHBoxLayout* RenameCategoryDialog::buildHeader() {
    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    auto* icon = new QLabel(this);
    icon->setPixmap(KitIcon::edit().toIcon(QColor::fromRgba(kBrand), 24).pixmap(24, 24));
    header->addWidget(icon);
    auto* title = label(pick(Texts::renameTitle()), 18, 700, kText, this);
    title->setObjectName(QStringLiteral("dialogTitle"));
    header->addWidget(title, 1);
    m_close = iconButton(KitIcon::close(), kMuted, 20, QString(), this);
    m_close->setObjectName(QStringLiteral("closeButton"));
    header->addWidget(m_close);
    return header;
}

QPushButton* RenameCategoryDialog::buildImageTile() {
    m_tile = new QPushButton(this);
    m_tile->setObjectName(QStringLiteral("categoryImageTile"));
    m_tile->setFixedSize(80, 80);
    m_tile->setCursor(Qt::PointingHandCursor);
    m_tile->setIconSize(QSize(76, 76));
    // Being a child of the tile, this button lies over the picture and takes its own clicks, so
    // clearing does not also open the picker. refreshTile() places it and decides whether it
    // shows.
    m_clearImage = new QToolButton(m_tile);
    m_clearImage->setObjectName(QStringLiteral("clearImage"));
    m_clearImage->setIcon(KitIcon::close().toIcon(QColor(Palette::kWhite), 12));
    m_clearImage->setIconSize(QSize(12, 12));
    m_clearImage->setFixedSize(22, 22);
    m_clearImage->setCursor(Qt::PointingHandCursor);
    connect(m_clearImage, &QToolButton::clicked, this, &RenameCategoryDialog::clearImage);
    connect(m_tile, &QPushButton::clicked, this, &RenameCategoryDialog::pickImage);
    return m_tile;
}

QVBoxLayout* RenameCategoryDialog::buildNameField() {
    auto* field = new QVBoxLayout;
    field->setSpacing(6);
    auto* caption = new QHBoxLayout;
    caption->setSpacing(6);
    auto* fieldIcon = new QLabel(this);
    fieldIcon->setPixmap(KitIcon::categoryShapes().toIcon(QColor::fromRgba(kBrand), 18).pixmap(18, 18));
    caption->addWidget(fieldIcon);
    caption->addWidget(label(pick(Texts::newCategoryName()), 13, 600, kMuted, this), 1);
    field->addLayout(caption);
    m_name = new QLineEdit(m_oldName, this);
    m_name->setFont(ProductsUi::font(15));
    m_name->setMinimumHeight(44);
    m_name->setObjectName(QStringLiteral("categoryNameField"));
    field->addWidget(m_name);
    m_error = errorLabel(this);
    field->addWidget(m_error);
    // Takes up the spare height below, so the caption and field stay at the top beside the tile.
    field->addStretch(1);
    return field;
}

QHBoxLayout* RenameCategoryDialog::buildButtons() {
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    m_cancel = SettingsUi::outlinedButton(pick(Texts::cancel()).toUpper(), this);
    m_confirm = SettingsUi::filledButton(pick(Texts::confirm()).toUpper(), QColor::fromRgba(kBrand), this);
    for (QPushButton* b : {m_cancel, m_confirm}) {
        b->setAutoDefault(false);
        b->setMinimumHeight(44);
        buttons->addWidget(b, 1);
    }
    return buttons;
}

QString RenameCategoryDialog::errorText() const { return m_error->isHidden() ? QString() : m_error->text(); }

// A stored path is not enough: the file may have been moved or deleted since, and then the tile
// invites a new picture.
bool RenameCategoryDialog::showsImage() const {
    return m_imagePath && !m_imagePath->isEmpty() && QFileInfo(*m_imagePath).isFile();
}

void RenameCategoryDialog::refreshTile() {
    const bool image = showsImage();
    QPixmap picture;
    if (image) {
        Thumbnails thumbnails;
        picture = thumbnails.get(*m_imagePath, 76, devicePixelRatioF());
    }
    // Tests the picture and not the path, so a file that yields no thumbnail gets the invitation
    // as well. m_imagePath is left as it is in that case.
    if (!picture.isNull()) {
        m_tile->setIcon(QIcon(picture));
        m_tile->setText(QString());
    } else {
        m_tile->setIcon(KitIcon::addPhotoFramed().toIcon(QColor::fromRgba(kBrand), 26));
        m_tile->setIconSize(QSize(26, 26));
        m_tile->setText(pick(Texts::addImage()));
    }
    // The invitation shrinks the icon size to 26, so it has to be set back when a picture follows.
    if (!picture.isNull()) m_tile->setIconSize(QSize(76, 76));
    m_clearImage->setVisible(image && !picture.isNull());
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // Placed by hand in the corner at the reading end: x is 56 (80 - 22 - 2), or 2 in a
    // right-to-left layout.
    m_clearImage->move(rtl ? 2 : m_tile->width() - m_clearImage->width() - 2, 2);
}

void RenameCategoryDialog::pickImage() {
    const ImageFilePicker::Picked path = ImageFilePicker::pickCategoryPicture(this);
    // The result has two layers: a failure is logged, while a success may still hold no path or an
    // empty one. In each of these cases the current picture stays.
    if (!path) {
        FileLogger::error(QStringLiteral("Failed to pick category image"), path.error().message,
                          QStringLiteral("ProductsScreen"));
        return;
    }
    if (!*path || (*path)->isEmpty()) return;
    m_imagePath = **path;
    refreshTile();
}

void RenameCategoryDialog::clearImage() {
    // Only the dialog's own copy is cleared; the stored picture is untouched until confirm()
    // passes the change on.
    m_imagePath.reset();
    refreshTile();
}

void RenameCategoryDialog::confirm() {
    // Outer spaces are dropped, so " Drinks " becomes "Drinks" and a name of spaces alone is
    // refused with the dialog still open.
    const QString newName = m_name->text().trimmed();
    if (newName.isEmpty()) {
        setError(m_error, pick(Texts::fieldRequired()));
        return;
    }
    setError(m_error, QString());
    std::optional<QString> stored;
    // The stored picture is looked up again instead of remembered from the constructor, so the
    // comparison uses what the cubit holds now.
    if (const auto it = m_cubit.categoryImages().constFind(m_oldName); it != m_cubit.categoryImages().constEnd())
        stored = *it;
    const bool changed = Rules::renameChangesSomething(m_oldName, newName, m_imagePath, stored);
    // As in the deletion dialog, the values are copied, the dialog closes, and the cubit is called
    // last. When neither name nor picture counts as changed, the dialog just closes and the cubit
    // is not called.
    const QString oldName = m_oldName;
    const std::optional<QString> image = m_imagePath;
    accept();
    if (changed) m_cubit.renameCategory(oldName, newName, image);
}

void RenameCategoryDialog::paintEvent(QPaintEvent*) { SettingsUi::paintPanel(this, 16); }

RenameCategoryDialog* showRenameCategoryDialog(QWidget* parent, const QString& oldName, ProductCubit& cubit) {
    // Uses the parent's top-level window, so the dialog is modal over the whole window even when a
    // nested widget is passed; a null parent is allowed.
    auto* dialog = new RenameCategoryDialog(oldName, cubit, parent ? parent->window() : nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return dialog;
}
