/*
 * Draws a labelled drop-down box and, when it is clicked or the down arrow is pressed, builds a
 * popup list of its entries from scratch. A click on a row runs through choose, which closes the
 * list, stores the value and then reports it; a click on a row's delete button closes the list and
 * asks first, and the delete action runs on a yes. The value held in m_value drives the box text,
 * the bold row and which rows get a delete button. An open list keeps the rows it was built with.
 */
#include "features/products/ui/screen/drop_down_filter.h"

#include "core/theme/palette.h"
#include "core/theme/app_theme.h"
#include "core/ui/components/kit_painting.h"
#include "features/products/ui/screen/products_ui.h"
#include "core/ui/components/prompt.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace ProductsUi;
namespace Texts = ProductsScreenRules::Texts;

namespace {
// Height of the box without the strip for its shadow; the size hints add kShadow, which makes 60.
constexpr int kHeight = 56;
constexpr int kRowHeightForEntries = 40;

// One entry of the open list: its text, bold when it is the current value,
// tinted while the pointer is over it. Drawn, not a push button, so an "&"
// in a category name stays an "&".
class DropDownEntry final : public QWidget {
    Q_OBJECT
public:
    DropDownEntry(QString text, bool current, QWidget* parent)
        : QWidget(parent), m_text(std::move(text)), m_current(current) {
        setObjectName(QStringLiteral("dropDownEntry"));
        setAccessibleName(m_text);
        setCursor(Qt::PointingHandCursor);
        setMinimumHeight(kRowHeightForEntries - 4);
        setAttribute(Qt::WA_Hover);
    }
    const QString& text() const { return m_text; }

signals:
    void clicked();

protected:
    // The pointer's tint wins over the current value's: a current row under the pointer is filled
    // at 0.12, not 0.07.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (underMouse() || m_current) {
            QPainterPath path;
            path.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6, 6);
            p.fillPath(path, AppTheme::withOpacity(kGreen, underMouse() ? 0.12 : 0.07));
        }
        const QFont f = ProductsUi::font(14, m_current ? 700 : 400);
        p.setFont(f);
        p.setPen(QColor::fromRgba(m_current ? kBrand : kText));
        const QRect area = rect().adjusted(12, 0, -12, 0);
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        // AlignAbsolute is needed because the side is already worked out from the direction;
        // without it Qt would mirror the alignment again in a right-to-left layout.
        p.drawText(area, Qt::AlignVCenter | Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft),
                   QFontMetrics(f).elidedText(m_text, Qt::ElideRight, area.width()));
    }
    // Counts as a click on release, and only inside the row, so dragging off before letting go
    // cancels the choice.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
    }
    // WA_Hover makes Qt send these events; the repaint is what lets paintEvent pick up the new
    // underMouse state.
    bool event(QEvent* event) override {
        if (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverLeave) update();
        return QWidget::event(event);
    }

private:
    QString m_text;
    bool m_current;
};

// Strip at the bottom of the widget kept free for the shadow; painting and popup placement both
// subtract it from the height.
constexpr int kShadow = 4;
constexpr int kRowHeight = 40;
}  // namespace

// The start value is read from m_options because the parameter has been moved from by then, so
// m_options must stay declared before m_value.
DropDownFilter::DropDownFilter(Options options, QWidget* parent)
    : Pressable(parent), m_options(std::move(options)), m_value(m_options.startValue) {
    setActionFocus(Qt::StrongFocus);
    connect(this, &QAbstractButton::clicked, this, &DropDownFilter::openPopup);
    setAccessibleName(m_options.label);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

DropDownFilter::~DropDownFilter() {
    if (m_popup) m_popup->deleteLater();
}

void DropDownFilter::setCurrentValue(const std::optional<QString>& value) {
    if (m_value == value) return;
    m_value = value;
    update();
}

// The current value is left alone, even when the new entries no longer contain it.
void DropDownFilter::setEntries(const QStringList& entries) {
    m_options.entries = entries;
    update();
}

bool DropDownFilter::showsDeleteButton(const QString& entry) const {
    if (!m_options.deletable) return false;
    if (m_value && *m_value == entry) return false;
    return entry != ProductsScreenRules::allLabel(english());
}

// The value is stored before the handler runs, so a handler that asks for currentValue gets the
// new one. Picking the current entry again is still reported.
void DropDownFilter::choose(const QString& entry) {
    if (m_popup) m_popup->close();
    m_value = entry;
    update();
    if (m_options.changed) m_options.changed(entry);
}

void DropDownFilter::showDeleteCategoryConfirmation(const QString& category, std::function<void(bool)> done) {
    ConfirmDialog::Options options;
    options.title = pick(Texts::confirmDeleteCategory());
    options.message = pick(Texts::deleteCategoryQuestion());
    options.icon = KitIcon::trashShort();
    options.accent = QColor::fromRgba(kRed);
    options.confirmLabel = pick(Texts::deleteLabel()).toUpper();
    options.cancelLabel = pick(Texts::cancel()).toUpper();
    options.confirmColor = QColor::fromRgba(kRed);
    // The question outlives a header rebuilt meanwhile (a language switch);
    // the delete action belongs to the header, so it runs only while we do.
    QPointer<DropDownFilter> self(this);
    // The caller's own callback gets the answer, yes or no, even when this filter is gone by then;
    // only the delete action depends on it.
    Prompt::question(this, std::move(options), [self, category, done = std::move(done)](bool confirmed) {
        if (confirmed && self && self->m_options.deleteEntry) self->m_options.deleteEntry(category);
        if (done) done(confirmed);
    });
}

void DropDownFilter::openPopup() {
    if (m_popup) m_popup->close();
    auto* popup = new QFrame(this, Qt::Popup);
    // Closing deletes the popup later, from the event loop, so a row may close it from within its
    // own click handler. The guarded m_popup then becomes null by itself.
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setLayoutDirection(layoutDirection());
    popup->setObjectName(QStringLiteral("dropDownPopup"));
    auto* outer = new QVBoxLayout(popup);
    outer->setContentsMargins(4, 6, 4, 6);
    auto* scroll = new QScrollArea(popup);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* list = new QWidget(scroll);
    list->setObjectName(QStringLiteral("dropDownList"));
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    for (const QString& entry : m_options.entries) {
        auto* row = new QWidget(list);
        row->setObjectName(QStringLiteral("dropDownRow"));
        row->setFixedHeight(kRowHeight);
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 6, 0);
        rowLayout->setSpacing(4);
        auto* text = new DropDownEntry(entry, m_value && *m_value == entry, row);
        // The entry is captured by value, since the loop's reference would not outlive this
        // method.
        connect(text, &DropDownEntry::clicked, this, [this, entry] { choose(entry); });
        rowLayout->addWidget(text, 1);
        if (showsDeleteButton(entry)) {
            auto* del = new QToolButton(row);
            del->setObjectName(QStringLiteral("dropDownDelete"));
            del->setIcon(KitIcon::trashShort().toIcon(QColor(Palette::kWhite), 14));
            del->setIconSize(QSize(14, 14));
            del->setFixedSize(26, 26);
            del->setCursor(Qt::PointingHandCursor);
            del->setToolTip(pick(Texts::deleteLabel()));
            connect(del, &QToolButton::clicked, this, [this, entry] {
                // A popup holds the mouse and keyboard, so it has to go before the question can be
                // answered.
                if (m_popup) m_popup->close();
                showDeleteCategoryConfirmation(entry);
            });
            rowLayout->addWidget(del);
        }
        rows->addWidget(row);
    }
    // Takes up spare height, so that a short list stays at the top.
    rows->addStretch(1);
    scroll->setWidget(list);
    outer->addWidget(scroll);
    // Between one and eight rows show and the rest scroll. Three entries give 3 * 40 + 14 = 134
    // pixels, twenty give 334, and an empty list still gets 54. The 14 covers the 12 pixels of
    // outer margins plus 2 to spare.
    const int visibleRows = std::clamp(static_cast<int>(m_options.entries.size()), 1, 8);
    popup->resize(width(), visibleRows * kRowHeight + 14);
    // Starts just under the drawn box, over the strip left for the shadow.
    QPoint at = mapToGlobal(QPoint(0, height() - kShadow + 2));
    if (const QScreen* screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        // When the list would run past the bottom of the usable screen area, it goes above the box
        // instead, ending 2 pixels over its top edge.
        if (at.y() + popup->height() > area.bottom()) at.setY(mapToGlobal(QPoint(0, 0)).y() - popup->height() - 2);
    }
    popup->move(at);
    m_popup = popup;
    popup->show();
}

QSize DropDownFilter::sizeHint() const { return {220, kHeight + kShadow}; }
QSize DropDownFilter::minimumSizeHint() const { return {140, kHeight + kShadow}; }

// Everything is placed relative to the box, and each horizontal position is mirrored by hand for
// right-to-left layouts: the icon sits at the leading edge and the chevron at the trailing one.
void DropDownFilter::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // The inset leaves room for the outline on all sides and for the shadow below: a widget of 220
    // by 60 gets a box of 218 by 54.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1 - kShadow);
    KitPainting::paintBoxShadow(p, box, 12, Palette::withAlpha(Palette::kBlack, 14), 6, 0, QPointF(0, 2));
    QPainterPath path;
    path.addRoundedRect(box, 12, 12);
    p.fillPath(path, QColor(Palette::kWhite));
    p.setPen(QPen(hasFocus() ? QColor::fromRgba(kBrand) : QColor(Palette::kTicketRule), 1));
    p.drawPath(path);

    const double iconSize = 22;
    const double pad = 14;
    const QRectF iconRect(rtl ? box.right() - pad - iconSize : box.left() + pad, box.center().y() - iconSize / 2,
                          iconSize, iconSize);
    m_options.icon.paint(p, iconRect, QColor::fromRgba(kBrand));
    const double chevron = 20;
    const QRectF chevronRect(rtl ? box.left() + pad : box.right() - pad - chevron, box.center().y() - chevron / 2,
                             chevron, chevron);
    KitIcon::chevronDown().paint(p, chevronRect, QColor::fromRgba(kMuted));

    // Space taken on the icon's side is 14 + 22 + 12 = 48 and on the chevron's side 14 + 20 + 8 =
    // 42, so a box 218 wide leaves 128 for the text. Right to left, the two swap sides.
    const double textStart = pad + iconSize + 12;
    const double textEnd = pad + chevron + 8;
    const QRectF textArea(rtl ? box.left() + textEnd : box.left() + textStart, box.top() + 6,
                          box.width() - textStart - textEnd, box.height() - 12);
    const Qt::Alignment align = Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft);
    const QFont labelFont = ProductsUi::font(11, 600);
    const QFont valueFont = ProductsUi::font(14, 600);
    const QRectF labelRect(textArea.left(), textArea.top(), textArea.width(), QFontMetricsF(labelFont).height());
    p.setFont(labelFont);
    p.setPen(QColor::fromRgba(kBrand));
    p.drawText(labelRect, align | Qt::AlignVCenter,
               QFontMetrics(labelFont).elidedText(m_options.label, Qt::ElideRight, int(textArea.width())));
    // The value gets the height that the label line leaves over, less a gap of 2, so a taller
    // label font shrinks this area rather than overlapping it.
    const QRectF valueRect(textArea.left(), labelRect.bottom() + 2, textArea.width(),
                           textArea.bottom() - labelRect.bottom() - 2);
    // The hint stands in only when there is no value at all; an empty string counts as a value and
    // hides it.
    const bool hasValue = m_value.has_value();
    const QString shown = hasValue ? *m_value : m_options.hint.value_or(QString());
    p.setFont(hasValue ? valueFont : ProductsUi::font(14, 400));
    p.setPen(hasValue ? QColor::fromRgba(kText) : QColor::fromRgba(AppColors::kHintGrey));
    p.drawText(valueRect, align | Qt::AlignVCenter,
               QFontMetrics(p.font()).elidedText(shown, Qt::ElideRight, int(textArea.width())));
}

void DropDownFilter::keyPressEvent(QKeyEvent* event) {
    // The arrow opens the list, as a combo box's does.
    if (event->key() == Qt::Key_Down) {
        openPopup();
        return;
    }
    Pressable::keyPressEvent(event);
}

// The side of the icon, the chevron and the text is worked out while painting, so a change of
// direction needs no more than a repaint.
void DropDownFilter::changeEvent(QEvent* event) {
    Pressable::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange || event->type() == QEvent::FontChange) update();
}

#include "drop_down_filter.moc"
