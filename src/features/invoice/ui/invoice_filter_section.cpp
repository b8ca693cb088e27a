/*
 * Draws the bar of invoice filters, arranges it for the room it has, and turns clicks and typing
 * into signals. State comes in one way: setState copies the four criteria and retranslate redraws
 * chips, dates, badge and delete button from that copy. A click changes nothing here by itself; a
 * chip turns selected when a state carrying the new choice comes back. Room is handled apart from
 * that: refreshSplit compares the bar's width with oneRowWidth, and relayout rebuilds the layout
 * around the same widgets when the answer flips.
 */
#include "features/invoice/ui/invoice_filter_section.h"

#include "core/locale/bilingual.h"
#include "core/locale/localization.h"
#include "core/theme/palette.h"
#include "core/ui/components/gradient_icon_button.h"

#include <QFontMetrics>
#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

bool uiIsArabic() { return Localization::instance().isAr(); }

QColor rgba(QRgb value) { return QColor::fromRgba(value); }

// A button's width with its label whole, measured once per label for the
// process (the button keeps its font, icon and height): the measure in the
// button's font took milliseconds on every visit of the page.
int wholeLabelWidth(const GradientIconButton& button, QHash<QString, int>& widths) {
    // The label is the sole key, so buttons that differ in icon or font must not share a map;
    // retranslate keeps one for each of its two buttons.
    const auto known = widths.constFind(button.label());
    if (known != widths.constEnd()) return *known;
    return *widths.insert(button.label(), button.sizeHint().width());
}

// Sizes are in pixels because the widths around the texts are fixed pixel numbers. sizeHint and
// minimumSizeHint must ask for the same size and weight that paintEvent draws with, or a text is
// measured in one font and cut in another.
QFont pixelFont(int pixels, int weight) {
    QFont font;
    font.setPixelSize(pixels);
    font.setWeight(static_cast<QFont::Weight>(weight));
    return font;
}

}  // namespace

// A date button may grow to fill its row, while a chip or mark keeps the width of its sizeHint.
// The height is fixed for all three styles.
FilterBarButton::FilterBarButton(Style style, QWidget* parent) : Pressable(parent), m_style(style) {
    setSizePolicy(style == Style::date ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// A chip's width and a date's least width are derived from the text, so the layout has to be told
// with updateGeometry; update alone would draw the new text in the old width.
void FilterBarButton::setText(const QString& text) {
    m_text = text;
    updateGeometry();
    update();
}

// Only the date style measures and draws the caption.
void FilterBarButton::setCaption(const QString& caption) {
    m_caption = caption;
    updateGeometry();
    update();
}

// A repaint is enough: the text keeps its font when selected, so neither size hint changes.
void FilterBarButton::setSelected(bool selected) {
    m_selected = selected;
    update();
}

QSize FilterBarButton::sizeHint() const {
    switch (m_style) {
        case Style::chip:
            // Leaves 18 pixels on either side of the centred text: a label 30 wide gives a chip of
            // 66.
            return {QFontMetrics(pixelFont(14, 600)).horizontalAdvance(m_text) + 36, 40};
        case Style::date:
            // A preferred width that ignores the text. What keeps the text whole is
            // minimumSizeHint, and what widens the button is the Expanding policy.
            return {170, 52};
        case Style::mark:
            return {22, 22};
    }
    return {};
}

QSize FilterBarButton::minimumSizeHint() const {
    // Chips and marks may not shrink below their preferred size.
    if (m_style != Style::date) return sizeHint();
    // The icon, and the longer of the caption and the date, whole.
    const int text = std::max(QFontMetrics(pixelFont(11, 500)).horizontalAdvance(m_caption),
                              QFontMetrics(pixelFont(14, 700)).horizontalAdvance(m_text));
    // 52 is what paintEvent takes from the width left to right: 2 for the box's inset, 40 before
    // the text and 10 after it. A text of 100 gives 152 and so a text area of exactly 100; a text
    // of 80 would give 132, and the floor of 140 wins. Change these numbers together with the text
    // rectangle there.
    return {std::max(140, text + 52), 52};
}

void FilterBarButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The border is centred on the path, so its outer half needs room inside the widget: at 1.2
    // wide it reaches 0.6 out, within this inset of 1.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    const QColor brand = rgba(Palette::kBrand);
    QPainterPath shape;
    switch (m_style) {
        case Style::chip: {
            // Half the height as radius gives fully round ends: a 40 high chip has a box of 38 and
            // a radius of 19.
            shape.addRoundedRect(box, box.height() / 2, box.height() / 2);
            if (m_selected) painter.fillPath(shape, brand);
            else {
                painter.fillPath(shape, isHovered() ? rgba(Palette::kChipSelected) : QColor(Palette::kWhite));
                painter.setPen(QPen(rgba(Palette::kBorder), 1.2));
                painter.drawPath(shape);
            }
            painter.setFont(pixelFont(14, 600));
            painter.setPen(m_selected ? QColor(Palette::kWhite) : rgba(Palette::kText));
            painter.drawText(rect(), Qt::AlignCenter, m_text);
            break;
        }
        case Style::date: {
            shape.addRoundedRect(box, 12, 12);
            painter.fillPath(shape, isHovered() ? rgba(Palette::kChipSelected) : rgba(Palette::kPaleGrey));
            painter.setPen(QPen(rgba(Palette::kBorder), 1));
            painter.drawPath(shape);
            const bool rtl = layoutDirection() == Qt::RightToLeft;
            // The icon is 20 square and 12 in from the leading edge, which from the right makes 12
            // + 20 = 32. The text area beside it starts at 40 left to right, 8 past the icon.
            const QRectF icon(rtl ? box.right() - 32 : box.left() + 12, box.center().y() - 10, 20, 20);
            KitIcon::calendar().paint(painter, icon, m_selected ? brand : rgba(Palette::kMuted));
            const QRectF text = rtl ? QRectF(box.left() + 10, box.top() + 4, box.width() - 48, box.height() - 8)
                                    : QRectF(box.left() + 40, box.top() + 4, box.width() - 50, box.height() - 8);
            const int align = rtl ? Qt::AlignRight : Qt::AlignLeft;
            painter.setFont(pixelFont(11, 500));
            painter.setPen(rgba(Palette::kMuted));
            painter.drawText(text, align | Qt::AlignTop, m_caption);
            painter.setFont(pixelFont(14, 700));
            painter.setPen(m_selected ? brand : rgba(Palette::kText));
            // A date reads left to right in Arabic too.
            painter.setLayoutDirection(Qt::LeftToRight);
            painter.drawText(text, align | Qt::AlignBottom, m_text);
            break;
        }
        case Style::mark:
            // The cross is drawn 14 wide in the 22 square: 1 a side goes to the box's inset and 3
            // more to this one.
            KitIcon::close().paint(painter, box.adjusted(3, 3, -3, -3), isHovered() ? rgba(Palette::kRed) : brand);
            break;
    }
}

InvoiceFilterSection::InvoiceFilterSection(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("invoiceFilterSection"));
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("invoiceSearchField"));
    m_search->setClearButtonEnabled(false);
    m_search->addAction(KitIcon::search().toIcon(rgba(Palette::kMuted)), QLineEdit::LeadingPosition);
    m_search->setMinimumHeight(46);

    m_all = new FilterBarButton(FilterBarButton::Style::chip, this);
    m_sales = new FilterBarButton(FilterBarButton::Style::chip, this);
    m_refunds = new FilterBarButton(FilterBarButton::Style::chip, this);
    m_divider = new QFrame(this);
    m_divider->setFrameShape(QFrame::VLine);
    m_divider->setObjectName(QStringLiteral("invoiceFilterDivider"));
    m_from = new FilterBarButton(FilterBarButton::Style::date, this);
    m_from->setObjectName(QStringLiteral("invoiceFromDate"));
    m_to = new FilterBarButton(FilterBarButton::Style::date, this);
    m_to->setObjectName(QStringLiteral("invoiceToDate"));
    m_clear = new GradientIconButton(QString(), GradientIconButton::Variant::Secondary, this);
    m_clear->setIcon(KitIcon::filterNarrow());
    m_clear->setOnPressed([this] { emit clearFiltersRequested(); });
    m_delete = new GradientIconButton(QString(), GradientIconButton::Variant::Danger, this);
    m_delete->setIcon(KitIcon::trashNarrow());
    // Stays hidden until setManager(true). relayout leaves it out for a cashier, and a visible
    // child outside the layout would sit over the bar's corner.
    m_delete->hide();

    // textEdited reports the user's own edits and not a setText, so filling the field from code
    // asks for no search.
    connect(m_search, &QLineEdit::textEdited, this, &InvoiceFilterSection::searchEdited);
    connect(m_search, &QLineEdit::returnPressed, this, [this] { emit searchSubmitted(m_search->text()); });
    // A chip only reports the choice. Its selected look is set in retranslate from the state, so
    // the chips show the filter in force and not the last click.
    const auto chip = [this](FilterBarButton* button, InvoiceFilterType type) {
        connect(button, &QAbstractButton::clicked, this, [this, type] { emit filterTypeChosen(type); });
    };
    chip(m_all, InvoiceFilterType::all);
    chip(m_sales, InvoiceFilterType::sales);
    chip(m_refunds, InvoiceFilterType::refunded);
    connect(m_from, &QAbstractButton::clicked, this, [this] { emit dateRequested(true); });
    connect(m_to, &QAbstractButton::clicked, this, [this] { emit dateRequested(false); });
    connect(&Localization::instance(), &Localization::languageChanged, this, &InvoiceFilterSection::retranslate);

    // Both reach for the widgets made above, so they come after all of them.
    relayout();
    retranslate();
}

// Called by retranslate once, when the first search is applied; its check for a null m_badge keeps
// a second badge from being made.
void InvoiceFilterSection::makeBadge() {
    m_badge = new QFrame(this);
    m_badge->setObjectName(QStringLiteral("invoiceSearchBadge"));
    auto* badgeRow = new QHBoxLayout(m_badge);
    badgeRow->setContentsMargins(12, 4, 8, 4);
    auto* badgeIcon = new QLabel(m_badge);
    badgeIcon->setPixmap(KitIcon::search().toIcon(rgba(Palette::kBrand), 16).pixmap(16, 16));
    m_badgeText = new QLabel(m_badge);
    m_badgeText->setObjectName(QStringLiteral("invoiceSearchBadgeText"));
    m_badgeClose = new FilterBarButton(FilterBarButton::Style::mark, m_badge);
    badgeRow->addWidget(badgeIcon);
    badgeRow->addWidget(m_badgeText);
    badgeRow->addWidget(m_badgeClose);
    // Hidden explicitly, since a layout in a visible parent otherwise shows the widgets added to
    // it. retranslate decides on the visibility right after this returns.
    m_badge->hide();
    connect(m_badgeClose, &QAbstractButton::clicked, this, &InvoiceFilterSection::clearSearchRequested);
    // The current layout was built without a badge, so it has to be built again to hold it.
    relayout();
}

FilterBarButton* InvoiceFilterSection::typeChip(InvoiceFilterType type) const {
    switch (type) {
        case InvoiceFilterType::all:
            return m_all;
        case InvoiceFilterType::sales:
            return m_sales;
        case InvoiceFilterType::refunded:
            return m_refunds;
    }
    // Reached only by a value outside the enum; callers therefore get a chip and not null.
    return m_all;
}

// The hour is dropped: any time on 5 March 2024 reads 2024-03-05. QDate's own toString is not
// localised, so the digits are the same in both languages.
QString InvoiceFilterSection::dateText(const std::optional<QDateTime>& date, bool ar) {
    if (!date) return Bilingual::pick(ar, QStringLiteral("اختر التاريخ"), QStringLiteral("Choose Date"));
    return date->date().toString(QStringLiteral("yyyy-MM-dd"));
}

void InvoiceFilterSection::setState(const InvoiceState& state) {
    // The bar shows the criteria alone: a read starting or a further page of
    // cards landing leaves it as it is, instead of drawing it again each time.
    if (state.searchQuery == m_state.searchQuery && state.filterType == m_state.filterType &&
        state.startDate == m_state.startDate && state.endDate == m_state.endDate)
        return;
    // Only these four fields are kept. The rest of m_state, such as its sales and loading flag, is
    // never updated and must not be read in this class.
    m_state.searchQuery = state.searchQuery;
    m_state.filterType = state.filterType;
    m_state.startDate = state.startDate;
    m_state.endDate = state.endDate;
    retranslate();
}

void InvoiceFilterSection::setManager(bool isManager) {
    m_manager = isManager;
    m_delete->setVisible(isManager);
    relayout();
}

// m_wide starts true and the constructor lays out for it, so a first call with true has nothing to
// do.
void InvoiceFilterSection::setWide(bool wide) {
    if (wide == m_wide) return;
    m_wide = wide;
    relayout();
}

// Deleting the old layout comes first because a widget accepts one layout at a time. It frees the
// nested rows too, but not the widgets, which belong to the bar. A widget left out of the new
// arrangement must be hidden, or it stays drawn where it last was.
void InvoiceFilterSection::relayout() {
    // The widgets stay; only their arrangement changes.
    delete layout();
    const int pad = m_wide ? 20 : 16;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(pad, pad, pad, pad);
    column->setSpacing(12);
    auto* chips = new QHBoxLayout;
    chips->setSpacing(8);
    chips->addWidget(m_all);
    chips->addWidget(m_sales);
    chips->addWidget(m_refunds);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    if (m_wide) {
        auto* first = new QHBoxLayout;
        first->addWidget(m_search, 1);
        if (m_badge) first->addWidget(m_badge);
        column->addLayout(first);
        auto* second = new QHBoxLayout;
        second->setSpacing(12);
        second->addLayout(chips);
        if (m_split) {
            // Chips and buttons in one row, the two dates sharing the next.
            m_divider->hide();
            // Takes up the slack, so the buttons stand at the row's far end.
            second->addStretch(1);
            second->addWidget(m_clear);
            if (m_manager) second->addWidget(m_delete);
            column->addLayout(second);
            auto* dates = new QHBoxLayout;
            dates->setSpacing(12);
            dates->addWidget(m_from, 1);
            dates->addWidget(m_to, 1);
            column->addLayout(dates);
        } else {
            second->addWidget(m_divider);
            // The split and the narrow arrangements hide the divider, so it has to be shown again
            // here.
            m_divider->show();
            // The equal factors give both dates the same share of what chips, divider and buttons
            // leave.
            second->addWidget(m_from, 1);
            second->addWidget(m_to, 1);
            second->addWidget(m_clear);
            if (m_manager) second->addWidget(m_delete);
            column->addLayout(second);
        }
        // It was never added to the column here, so no parent layout would free it.
        delete buttons;
    } else {
        m_divider->hide();
        column->addWidget(m_search);
        // The alignment keeps the badge at its own width on the reading side; without it the
        // column would stretch it across the bar.
        if (m_badge) column->addWidget(m_badge, 0, Qt::AlignLeading);
        chips->addStretch(1);
        column->addLayout(chips);
        column->addWidget(m_from);
        column->addWidget(m_to);
        // With equal factors a manager sees two buttons of shared width, while for a cashier this
        // one fills the row.
        buttons->addWidget(m_clear, 1);
        if (m_manager) buttons->addWidget(m_delete, 1);
        column->addLayout(buttons);
    }
}

// More than a change of language: setState ends here too, so whatever depends on the language or
// the criteria is rewritten in this one place. It may be called at any time after construction.
void InvoiceFilterSection::retranslate() {
    const bool ar = uiIsArabic();
    m_search->setPlaceholderText(Bilingual::pick(ar, QStringLiteral("امسح الباركود أو اكتب رقم الفاتورة..."),
                                                 QStringLiteral("Scan barcode or enter invoice number...")));
    // Made at the first search: a bar that never searched never shows it.
    if (!m_badge && !m_state.searchQuery.isEmpty()) makeBadge();
    if (m_badge) {
        // After a search is cleared the badge is hidden and kept for the next one. Its text is the
        // applied query, which can differ from what is being typed in the field.
        m_badge->setVisible(!m_state.searchQuery.isEmpty());
        m_badgeText->setText(Bilingual::pick(ar, QStringLiteral("بحث: "), QStringLiteral("Search: ")) +
                             m_state.searchQuery);
    }
    m_all->setText(Bilingual::pick(ar, QStringLiteral("الكل"), QStringLiteral("All")));
    m_sales->setText(Bilingual::pick(ar, QStringLiteral("مبيعات"), QStringLiteral("Sales")));
    m_refunds->setText(Bilingual::pick(ar, QStringLiteral("مرتجعات"), QStringLiteral("Refunds")));
    for (const InvoiceFilterType type : {InvoiceFilterType::all, InvoiceFilterType::sales, InvoiceFilterType::refunded})
        typeChip(type)->setSelected(type == m_state.filterType);
    m_from->setCaption(Bilingual::pick(ar, QStringLiteral("من تاريخ"), QStringLiteral("From Date")));
    m_from->setText(dateText(m_state.startDate, ar));
    m_from->setSelected(m_state.startDate.has_value());
    m_to->setCaption(Bilingual::pick(ar, QStringLiteral("إلى تاريخ"), QStringLiteral("To Date")));
    m_to->setText(dateText(m_state.endDate, ar));
    m_to->setSelected(m_state.endDate.has_value());
    m_clear->setLabel(Bilingual::pick(ar, QStringLiteral("مسح الفلاتر"), QStringLiteral("Clear Filters")));
    m_delete->setLabel(Bilingual::pick(ar, QStringLiteral("مسح الفواتير"), QStringLiteral("Clear Invoices")));
    // Their labels whole: the date buttons share what is left.
    static QHash<QString, int> clearWidths;
    static QHash<QString, int> deleteWidths;
    // Set after setLabel, as the width is looked up by the current label, and before refreshSplit,
    // as oneRowWidth adds up these minimum widths.
    m_clear->setMinimumWidth(wholeLabelWidth(*m_clear, clearWidths));
    m_delete->setMinimumWidth(wholeLabelWidth(*m_delete, deleteWidths));
    refreshDeleteButton();
    // Until the bar has been given a size, width() is only a default and would choose the split by
    // chance. The first resizeEvent makes the check instead.
    if (testAttribute(Qt::WA_Resized)) refreshSplit();
}

// Without both dates the button stays in place but turns grey, does nothing when pressed and
// explains itself in its tooltip. The handler is installed only with a full range, so
// deleteInvoicesRequested is not emitted without one.
void InvoiceFilterSection::refreshDeleteButton() {
    const bool ar = uiIsArabic();
    // A range is required: a delete by search text alone could sweep away
    // far more than the shown list suggests.
    const bool range = m_state.startDate.has_value() && m_state.endDate.has_value();
    if (range) {
        // Also undoes the grey gradient that the other branch sets.
        m_delete->applyVariant(GradientIconButton::Variant::Danger);
        m_delete->setOnPressed([this] { emit deleteInvoicesRequested(); });
        m_delete->setToolTip(Bilingual::pick(ar, QStringLiteral("حذف الفواتير"), QStringLiteral("Delete Invoices")));
    } else {
        m_delete->setGradient(ButtonGradient::horizontal(Palette::kSoftGrey, Palette::kMuted));
        m_delete->setOnPressed(nullptr);
        m_delete->setToolTip(Bilingual::pick(ar, QStringLiteral("يجب تحديد نطاق التاريخ أولاً"),
                                             QStringLiteral("Please select a date range first")));
    }
}

// Counts chips at their preferred width, dates at their least and buttons at the minimum set by
// retranslate. The sum does not depend on m_split, so the arrangement chosen does not alter the
// measure that chose it.
int InvoiceFilterSection::oneRowWidth() const {
    const int pad = m_wide ? 20 : 16;
    int width = 2 * pad + 2 * 8 + 3 * 12 + 1;
    for (const FilterBarButton* chip : {m_all, m_sales, m_refunds}) width += chip->sizeHint().width();
    width += m_from->minimumSizeHint().width() + m_to->minimumSizeHint().width() + m_clear->minimumWidth();
    // Counted only for a manager, since relayout leaves the button out for a cashier.
    if (m_manager) width += 12 + m_delete->minimumWidth();
    return width;
}

void InvoiceFilterSection::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    refreshSplit();
}

void InvoiceFilterSection::refreshSplit() {
    // Texts change with the language and the chosen dates, and so does the room they need.
    const bool split = width() < oneRowWidth();
    // Most resizes end here, without rebuilding the layout. The comparison is strict: if 900 is
    // needed, 900 stays on one row and 899 splits.
    if (split == m_split) return;
    m_split = split;
    // A narrow bar has a single arrangement, so the answer is just noted for the next wide
    // relayout.
    if (m_wide) relayout();
}

void InvoiceFilterSection::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath panel;
    // The half pixel puts the centre of the 1 pixel border on pixel centres, so its straight sides
    // come out sharp and inside the widget.
    panel.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
    painter.fillPath(panel, QColor(Palette::kWhite));
    painter.setPen(QPen(rgba(Palette::kBorder), 1));
    painter.drawPath(panel);
}
