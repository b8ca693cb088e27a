/*
 * Builds the framed block of controls above the product list once and then refreshes those same
 * widgets whenever the page hands over new inputs. The constructor adds the rows from top to
 * bottom and ends with applyInputs(), which writes the values into them; update() swaps m_inputs
 * and runs applyInputs() again. The handlers capture the section and look up their callback in
 * m_inputs when the user acts, so a new set of inputs takes effect without reconnecting anything.
 * The section holds no filter state of its own: a choice is reported outwards and shows once it
 * comes back through update().
 */
#include "features/products/ui/screen/products_filter_section.h"

#include "core/theme/palette.h"
#include "core/locale/localization.h"
#include "core/theme/ui/style_role.h"
#include "core/ui/components/category_tabs.h"
#include "core/ui/components/gradient_icon_button.h"
#include "core/ui/components/kit_painting.h"
#include "features/products/ui/screen/drop_down_filter.h"
#include "features/products/ui/screen/products_ui.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

using namespace ProductsUi;
namespace Texts = ProductsScreenRules::Texts;

namespace {

// Strip kept free under the white box for its shadow. The layout's bottom margin grows by it (12 +
// 6 = 18) and paintEvent() ends the box 7 px above the widget's edge, so the last row keeps 11 px
// of white below it. Both places must use the same value.
constexpr int kShadow = 6;

GradientIconButton* makeAddButton(const QString& label, std::function<void()> onPressed, QWidget* parent) {
    auto* button = new GradientIconButton(label, parent);
    button->setGradient(ButtonGradient::horizontal(Palette::kFormGreen, Palette::kGreen));
    button->setIcon(KitIcon::plus());
    button->setButtonHeight(48);
    button->setHoverEffect(IconHoverEffect::scale);
    // Sized to keep both labels whole beside the two filters on a 1366 screen.
    LabelStyle style;
    style.size = 14;
    style.letterSpacing = 0;
    // Set before the size hint is read below, so that the minimum width is measured with this text
    // size and spacing.
    button->setTextStyle(style);
    // The label stays whole; the filters beside it give up width first.
    button->setMinimumWidth(button->sizeHint().width());
    button->setOnPressed(std::move(onPressed));
    return button;
}

// Copies the entries that have a value and drops the unset ones, which gives applyInputs() a plain
// hash it can compare with the one the tabs were last made from.
QHash<QString, QString> imagesOf(const CategoryImages& images) {
    QHash<QString, QString> out;
    for (auto it = images.cbegin(); it != images.cend(); ++it)
        if (it.value()) out.insert(it.key(), *it.value());
    return out;
}

// The search field's white box with its icon.
class SearchBox final : public QWidget {
public:
    // Takes over a field made without a parent. The uneven margins centre it on the painted box,
    // not on the widget: of the 55 px height, 4 above and 7 below leave the field y 4 to 48,
    // centre 26, and the box is painted from y 1 to 51, centre 26 as well. Changing the height,
    // the margins or the box in paintEvent() alone would put the text off centre.
    explicit SearchBox(QLineEdit* field, QWidget* parent) : QWidget(parent) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(16, 4, 16, 4 + 3);
        row->setSpacing(10);
        auto* icon = new QLabel(this);
        icon->setPixmap(KitIcon::search().toIcon(QColor::fromRgba(kMuted), 20).pixmap(20, 20));
        row->addWidget(icon);
        field->setParent(this);
        field->setFrame(false);
        field->setProperty("role", QStringLiteral("bareField"));
        field->setFont(ProductsUi::font(15));
        // An empty right-to-left field would otherwise keep its caret at the left.
        field->setAlignment(Qt::AlignVCenter | Qt::AlignAbsolute |
                            (Localization::instance().isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft));
        row->addWidget(field, 1);
        setFixedHeight(52 + 3);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The 4 px left free at the bottom give the shadow room, since it is shifted down by 2.
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -4);
        KitPainting::paintBoxShadow(p, box, 12, Palette::withAlpha(Palette::kBlack, 12), 6, 0, QPointF(0, 2));
        QPainterPath path;
        path.addRoundedRect(box, 12, 12);
        p.fillPath(path, QColor(Palette::kWhite));
        p.setPen(QPen(QColor(Palette::kTicketRule), 1));
        p.drawPath(path);
    }
};

}  // namespace

ProductsFilterSection::ProductsFilterSection(ProductsHeaderInputs inputs, QWidget* parent)
    : QFrame(parent), m_inputs(std::move(inputs)) {
    setObjectName(QStringLiteral("productsFilterSection"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 14, 18, 12 + kShadow);
    column->setSpacing(12);

    addTabs(column);
    addSearch(column);
    addActions(column);
    addCountRow(column);

    // Must stay last: it writes to the tabs, both filters, the count and the switch buttons
    // without checking that they exist.
    applyInputs();
}

void ProductsFilterSection::addTabs(QVBoxLayout* column) {
    m_tabs = new CategoryTabs(this);
    CategoryTabs::Actions tabActions;
    tabActions.onSelected = [this](const QString& label) {
        if (m_inputs.categoryChosen) m_inputs.categoryChosen(label);
    };
    // One handler serves both gestures. When renameCategory is not given, a long press or double
    // tap does nothing.
    auto rename = [this](const QString& label) {
        if (m_inputs.renameCategory) m_inputs.renameCategory(label);
    };
    tabActions.onLongPress = rename;
    tabActions.onDoubleTap = rename;
    m_tabs->setActions(std::move(tabActions));
    column->addWidget(m_tabs);
}

void ProductsFilterSection::addSearch(QVBoxLayout* column) {
    m_search = new QLineEdit;
    m_search->setPlaceholderText(pick(Texts::searchHint()));
    m_search->setClearButtonEnabled(true);
    // textEdited fires for the user's edits and not for setText(), so a text put into the field by
    // code does not start a search through this path.
    connect(m_search, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (m_inputs.searchEdited) m_inputs.searchEdited(text);
    });
    column->addWidget(new SearchBox(m_search, this));
}

// Actions and filters. Who may change the catalogue is fixed for the
// life of the page, so the add buttons are made once or never.
void ProductsFilterSection::addActions(QVBoxLayout* column) {
    // The outer layout holds two nested rows, the add buttons and the filters, with stretch 1 to
    // 2. resizeEvent() turns just this outer layout, so the buttons stay side by side, and so do
    // the filters, in either arrangement.
    m_actions = new QBoxLayout(QBoxLayout::LeftToRight);
    m_actions->setSpacing(12);
    auto* actions = new QHBoxLayout;
    actions->setSpacing(12);
    m_actions->addLayout(actions, 1);
    // Whether the button exists is settled here by the inputs given at construction; a callback
    // that arrives later through update() adds no button. Once made, the button calls
    // m_inputs.addCategory with no check for an empty function, so each later set of inputs has to
    // carry it too. The same holds for addProduct below.
    if (m_inputs.addCategory) {
        m_addCategory = makeAddButton(
            pick(Texts::addCategory()), [this] { m_inputs.addCategory(); }, this);
        actions->addWidget(m_addCategory, 1);
    }
    if (m_inputs.addProduct) {
        m_addProduct = makeAddButton(
            pick(Texts::addProduct()), [this] { m_inputs.addProduct(); }, this);
        actions->addWidget(m_addProduct, 1);
    }
    DropDownFilter::Options availability;
    availability.label = pick(Texts::byAvailability());
    availability.hint = pick(Texts::chooseAvailability());
    availability.icon = KitIcon::inventory();
    availability.startValue = m_inputs.chosenAvailability;
    availability.entries = m_inputs.availabilityOptions;
    availability.changed = [this](const QString& label) {
        if (m_inputs.availabilityChosen) m_inputs.availabilityChosen(label);
    };
    m_availability = new DropDownFilter(std::move(availability), this);
    m_availability->setObjectName(QStringLiteral("availabilityFilter"));
    auto* filters = new QHBoxLayout;
    filters->setSpacing(12);
    m_actions->addLayout(filters, 2);
    filters->addWidget(m_availability, 1);
    DropDownFilter::Options category;
    category.label = pick(Texts::byCategory());
    category.hint = pick(Texts::chooseCategory());
    category.icon = KitIcon::categoryShapes();
    category.startValue = m_inputs.chosenCategory;
    category.entries = m_inputs.categoryLabels;
    category.changed = [this](const QString& label) {
        if (m_inputs.categoryChosen) m_inputs.categoryChosen(label);
    };
    // Read once, like the add buttons: whether entries can be deleted does not change with later
    // inputs, while the function called for a deletion is looked up afresh.
    category.deletable = static_cast<bool>(m_inputs.deleteCategory);
    category.deleteEntry = [this](const QString& name) {
        if (m_inputs.deleteCategory) m_inputs.deleteCategory(name);
    };
    m_category = new DropDownFilter(std::move(category), this);
    m_category->setObjectName(QStringLiteral("categoryFilter"));
    filters->addWidget(m_category, 1);
    column->addLayout(m_actions);
}

// The layout's direction is the sole record of the arrangement, so the answer is that of the last
// resizeEvent().
bool ProductsFilterSection::filtersOnOwnRow() const { return m_actions->direction() == QBoxLayout::TopToBottom; }

void ProductsFilterSection::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    // Every control at its preferred width in one row, or two rows.
    int needed = contentsMargins().left() + contentsMargins().right() + 3 * m_actions->spacing() +
                 m_availability->sizeHint().width() + m_category->sizeHint().width();
    // A user without add buttons has null pointers here, so the filters alone decide the width
    // needed.
    for (const GradientIconButton* button : {m_addCategory, m_addProduct})
        if (button) needed += button->sizeHint().width();
    if (layout()) needed += layout()->contentsMargins().left() + layout()->contentsMargins().right();
    // With no frame margins, the layout's 18 + 18 and three gaps of 12 come to 72. Two buttons of
    // 150 and two filters of 200 then need 772: a width of 772 keeps one row, 771 gives two.
    m_actions->setDirection(width() < needed ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
}

// The product count and the grid or table switch.
void ProductsFilterSection::addCountRow(QVBoxLayout* column) {
    auto* countRow = new QHBoxLayout;
    countRow->setSpacing(8);
    auto* icon = new QLabel(this);
    icon->setPixmap(KitIcon::inventory().toIcon(QColor::fromRgba(kBrand), 22).pixmap(22, 22));
    countRow->addWidget(icon);
    countRow->addWidget(label(pick(Texts::products()), 16, 700, kText, this));
    m_count = label(QString(), 12, 700, Palette::kWhite, this);
    m_count->setObjectName(QStringLiteral("productCountBadge"));
    m_count->setAlignment(Qt::AlignCenter);
    m_count->setMinimumWidth(28);
    countRow->addWidget(m_count);
    // The stretch takes up the spare width and pushes the view switch to the far end of the row.
    countRow->addStretch(1);
    auto* switchBox = new QFrame(this);
    switchBox->setObjectName(QStringLiteral("viewSwitch"));
    auto* switchRow = new QHBoxLayout(switchBox);
    switchRow->setContentsMargins(3, 3, 3, 3);
    switchRow->setSpacing(2);
    m_gridButton = iconButton(KitIcon::gridRounded(), kGrey, 20, pick(Texts::gridView()), switchBox);
    m_tableButton = iconButton(KitIcon::tableView(), kGrey, 20, pick(Texts::tableView()), switchBox);
    for (QToolButton* b : {m_gridButton, m_tableButton}) b->setProperty("role", QStringLiteral("viewSwitchButton"));
    // A click reports the wish, false for the grid and true for the table. The highlight moves
    // when the page answers with new inputs and applyInputs() reads tableMode.
    connect(m_gridButton, &QToolButton::clicked, this, [this] {
        if (m_inputs.viewModeChosen) m_inputs.viewModeChosen(false);
    });
    connect(m_tableButton, &QToolButton::clicked, this, [this] {
        if (m_inputs.viewModeChosen) m_inputs.viewModeChosen(true);
    });
    switchRow->addWidget(m_gridButton);
    switchRow->addWidget(m_tableButton);
    countRow->addWidget(switchBox);
    column->addLayout(countRow);
}

// Replaces the whole set, callbacks included, so the caller must pass a complete one: a field left
// out falls back to its default instead of keeping the former value.
void ProductsFilterSection::update(ProductsHeaderInputs inputs) {
    m_inputs = std::move(inputs);
    applyInputs();
}

void ProductsFilterSection::applyInputs() {
    // Asked relative to this section, because isVisible() would be false for as long as the
    // section itself is not on screen. It has to be read before setVisible() below changes the
    // answer.
    const bool tabsWereShown = m_tabs->isVisibleTo(this);
    // Remaking the chips only when the list changed: a tap on a chip comes
    // back here, and the chip must outlive its own click.
    const QHash<QString, QString> images = imagesOf(m_inputs.categoryImages);
    // The flag covers the first call. With no categories yet, the empty inputs equal the empty
    // members, and without m_tabsMade the tabs would never be given their first list.
    if (!m_tabsMade || m_tabLabels != m_inputs.categoryLabels || m_tabImages != images) {
        m_tabsMade = true;
        m_tabLabels = m_inputs.categoryLabels;
        m_tabImages = images;
        m_tabs->setCategories(m_tabLabels, m_inputs.chosenCategory.value_or(QString()), images);
    } else {
        // No choice is passed on as a null string.
        m_tabs->setSelected(m_inputs.chosenCategory.value_or(QString()));
    }
    const bool tabsShown = !m_inputs.categoryLabels.isEmpty();
    m_tabs->setVisible(tabsShown);
    if (tabsWereShown != tabsShown) {
        // The block's height changed: its holder sizes itself by our hint.
        updateGeometry();
        if (parentWidget()) parentWidget()->updateGeometry();
    }
    // Entries first, value second, for both filters: whatever replacing the entries does to the
    // current choice, the one from the inputs is what stands at the end.
    m_availability->setEntries(m_inputs.availabilityOptions);
    m_availability->setCurrentValue(m_inputs.chosenAvailability);
    m_category->setEntries(m_inputs.categoryLabels);
    m_category->setCurrentValue(m_inputs.chosenCategory);
    m_count->setText(QString::number(m_inputs.productCount));
    // The active mode shows in the icon's tint and in two properties, which must agree. With
    // tableMode false the grid button gets kBrand and active = true, the table button kGrey and
    // active = false.
    const QRgb on = kBrand;
    const QRgb off = kGrey;
    m_gridButton->setIcon(KitIcon::gridRounded().toIcon(QColor::fromRgba(m_inputs.tableMode ? off : on), 20));
    m_tableButton->setIcon(KitIcon::tableView().toIcon(QColor::fromRgba(m_inputs.tableMode ? on : off), 20));
    StyleRole::setProperty(m_gridButton, "active", !m_inputs.tableMode);
    StyleRole::setProperty(m_tableButton, "active", m_inputs.tableMode);
    m_gridButton->setProperty("activeColor", QColor::fromRgba(m_inputs.tableMode ? off : on));
    m_tableButton->setProperty("activeColor", QColor::fromRgba(m_inputs.tableMode ? on : off));
}

void ProductsFilterSection::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // In a section 200 px high the box runs from y 1 to 193. The shadow is painted first, so the
    // white fill covers the part of it that lies under the box.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1 - kShadow);
    KitPainting::paintBoxShadow(p, box, 12, Palette::withAlpha(Palette::kBlack, 12), 8, 0, QPointF(0, 2));
    QPainterPath path;
    path.addRoundedRect(box, 12, 12);
    p.fillPath(path, QColor(Palette::kWhite));
    p.setPen(QPen(QColor(Palette::kTableRule), 1));
    p.drawPath(path);
}
