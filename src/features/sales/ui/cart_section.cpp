/*
 * Draws the cart panel as a header above either an empty view or a scrolling column of rows. Data
 * flows down through setLines, which turns each line into comparable text and rebuilds just the
 * places whose text differs. Actions flow back up: a row's button or saved price runs a callback
 * that makeRow bound to the row's place, and that runs the panel's own callback with the index.
 * The owner is then expected to change its data and call setLines again, since no row changes its
 * own figures. The first showing also plays a one-time fade.
 */
#include "features/sales/ui/cart_section.h"

#include "core/ui/components/kit_painting.h"

#include "core/theme/palette.h"
#include "core/utils/money.h"
#include "features/sales/domain/cart.h"
#include "features/sales/ui/edit_price_dialog.h"
#include "core/ui/components/kit_icon.h"
#include "features/sales/ui/sales_ui_helpers.h"

#include <QEasingCurve>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

using namespace SalesUi;

namespace {
constexpr int kPicture = 36;
constexpr int kRowPadding = 8;

// Returns a null pixmap when the path is not a file or cannot be decoded, which the row takes as
// the sign to show the food icon instead.
QPixmap roundedPicture(const QString& path) {
    if (!QFileInfo(path).isFile()) return {};
    QImageReader reader(path);
    // Applies the orientation stored in the image, so a photo taken sideways is upright before it
    // is cropped.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull()) return {};
    // Works at twice the shown size, 72 pixels for a 36 pixel well, to stay sharp on dense
    // screens. A 200 by 100 image is scaled to 144 by 72, then cut from x = (144 - 72) / 2 = 36,
    // which keeps its middle square.
    const int px = kPicture * 2;
    const QImage cover = image.scaled(px, px, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    const QImage cut = cover.copy((cover.width() - px) / 2, (cover.height() - px) / 2, px, px);
    QPixmap out(px, px);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(0, 0, px, px, 12, 12);
    p.setClipPath(clip);
    p.drawImage(0, 0, cut);
    p.end();
    // Set after painting because a painter on a pixmap with ratio 2 would count in logical units,
    // and the 72 pixel drawing above would come out doubled. The corner radius of 12 shows as 6.
    out.setDevicePixelRatio(2);
    return out;
}
}  // namespace

// The name, price, quantity and picture are fixed here and have no setters. A changed line gets a
// new row from CartSection::setLines.
CartItemRow::CartItemRow(const QString& name, double price, int qty, double minPrice,
                         const std::optional<QString>& imagePath, Callbacks callbacks, QWidget* parent)
    : QWidget(parent), m_price(price), m_minPrice(minPrice), m_callbacks(std::move(callbacks)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, kRowPadding, 4, kRowPadding);
    row->setSpacing(8);

    auto* picture = new QLabel(this);
    picture->setFixedSize(kPicture, kPicture);
    picture->setAlignment(Qt::AlignCenter);
    if (imagePath && !imagePath->isEmpty()) m_picture = roundedPicture(*imagePath);
    if (!m_picture.isNull()) {
        picture->setPixmap(m_picture);
    } else {
        picture->setObjectName(QStringLiteral("cartPictureWell"));
        picture->setPixmap(KitIcon::food().toIcon(QColor::fromRgba(kBrand), 20).pixmap(20, 20));
    }
    row->addWidget(picture);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_name = label(QString(), 13, 700, kText, this);
    m_name->setObjectName(QStringLiteral("cartRowName"));
    m_name->setMinimumWidth(40);
    // Ignored keeps the text's own width out of the layout, so a long name cannot push the buttons
    // off the row. The name takes what space is left, and eventFilter cuts the text to fit it.
    m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_name->setToolTip(name);
    // The label itself holds the shortened text, so the whole name is kept here for nameText and
    // for cutting again at another width. The label stays blank until its first resize event.
    m_name->setProperty("fullText", name);
    texts->addWidget(m_name);
    m_lineTotal = label(Money::format(price * qty), 12, 600, kGreen, this);
    m_lineTotal->setObjectName(QStringLiteral("cartRowTotal"));
    m_lineTotal->setCursor(Qt::PointingHandCursor);
    m_lineTotal->installEventFilter(this);
    alignToStart(m_name);
    alignToStart(m_lineTotal);
    texts->addWidget(m_lineTotal);
    row->addLayout(texts, 1);

    m_minus = iconButton(KitIcon::removeCircle(), kMuted, 20, this);
    m_qty = label(QString::number(qty), 14, 700, kText, this);
    m_qty->setMinimumWidth(22);
    m_qty->setAlignment(Qt::AlignCenter);
    m_plus = iconButton(KitIcon::addCircle(), kBrand, 20, this);
    m_delete = iconButton(KitIcon::trashShort(), kRed, 20, this);
    row->addWidget(m_minus);
    row->addWidget(m_qty);
    row->addWidget(m_plus);
    row->addSpacing(2);
    row->addWidget(m_delete);

    connect(m_minus, &QToolButton::clicked, this, [this] {
        if (m_callbacks.onTakeOne) m_callbacks.onTakeOne();
    });
    connect(m_plus, &QToolButton::clicked, this, [this] {
        if (m_callbacks.onAdd) m_callbacks.onAdd();
    });
    connect(m_delete, &QToolButton::clicked, this, [this] {
        if (m_callbacks.onRemove) m_callbacks.onRemove();
    });
    // Installed last, when both labels that eventFilter compares against have been assigned.
    m_name->installEventFilter(this);
}

QString CartItemRow::nameText() const { return m_name->property("fullText").toString(); }
QString CartItemRow::lineTotalText() const { return m_lineTotal->text(); }
QString CartItemRow::qtyText() const { return m_qty->text(); }

bool CartItemRow::eventFilter(QObject* watched, QEvent* event) {
    // A label has no clicked signal, so the release of the left button on the total stands for
    // one. Returning true ends the event here.
    if (watched == m_lineTotal && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        showEditPriceDialog();
        return true;
    }
    // The new width is already in force when the event arrives, so the name is cut from its full
    // text each time and regains letters when the row widens. The event is passed on rather than
    // consumed.
    if (watched == m_name && event->type() == QEvent::Resize) {
        // One line, cut with an ellipsis when too long.
        const QString full = nameText();
        m_name->setText(m_name->fontMetrics().elidedText(full, Qt::ElideRight, m_name->width()));
    }
    return QWidget::eventFilter(watched, event);
}

void CartItemRow::setRuleAbove(bool ruled) {
    if (ruled == m_ruleAbove) return;
    m_ruleAbove = ruled;
    // The top margin goes from 8 to 9 with the rule and back to 8 without it, so the content keeps
    // its distance from the line. It is worked out from kRowPadding, not from the current margin,
    // so repeated switching cannot add up.
    const QMargins margins = layout()->contentsMargins();
    layout()->setContentsMargins(margins.left(), kRowPadding + (ruled ? 1 : 0), margins.right(), margins.bottom());
    update();
}

void CartItemRow::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (!m_ruleAbove) return;
    QPainter p(this);
    p.fillRect(QRect(0, 0, width(), 1), QColor::fromRgba(kBorder));
}

void CartItemRow::showEditPriceDialog() {
    // The answer comes later, and setLines may have replaced or dropped this row meanwhile. The
    // guarded pointer turns null then, and the price is discarded instead of reaching a deleted
    // row. A cancelled dialog gives no price and changes nothing.
    QPointer<CartItemRow> alive(this);
    EditPriceDialog::ask(this, m_price, m_minPrice, [alive](std::optional<double> price) {
        if (alive && price && alive->m_callbacks.onPriceChanged) alive->m_callbacks.onPriceChanged(*price);
    });
}

CartSection::CartSection(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(4, 4, 4, 0);
    auto* icon = new QLabel(this);
    icon->setPixmap(KitIcon::cart().toIcon(QColor::fromRgba(kBrand), 20).pixmap(20, 20));
    header->addWidget(icon);
    m_title = label(QString(), 15, 700, kText, this);
    header->addWidget(m_title);
    m_count = label(QStringLiteral("(0)"), 14, 600, kMuted, this);
    m_count->setObjectName(QStringLiteral("cartCount"));
    header->addWidget(m_count);
    header->addStretch(1);
    layout->addLayout(header);
    layout->addWidget(divider(this));

    m_empty = new QWidget(this);
    auto* emptyLayout = new QVBoxLayout(m_empty);
    emptyLayout->addStretch(1);
    auto* emptyIcon = new QLabel(m_empty);
    emptyIcon->setAlignment(Qt::AlignCenter);
    emptyIcon->setPixmap(KitIcon::cart().toIcon(QColor(Palette::kEmptyCartGrey), 48).pixmap(48, 48));
    emptyLayout->addWidget(emptyIcon);
    m_emptyText = label(QString(), 14, 500, kMuted, m_empty);
    m_emptyText->setAlignment(Qt::AlignCenter);
    emptyLayout->addWidget(m_emptyText);
    emptyLayout->addStretch(1);
    layout->addWidget(m_empty, 1);

    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    auto* content = new QWidget(m_scroll);
    m_list = new QVBoxLayout(content);
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(0);
    // This stretch stays the last item of the list and holds the rows at the top. setLines counts
    // on it when it inserts before the end.
    m_list->addStretch(1);
    m_scroll->setWidget(content);
    layout->addWidget(m_scroll, 1);

    retranslate();
    // Gives the panel a defined start: count (0), the empty view shown and the scroll area hidden.
    setLines({});
}

void CartSection::retranslate() {
    m_title->setText(pick(QStringLiteral("قائمة المنتجات"), QStringLiteral("Cart")));
    m_emptyText->setText(pick(QStringLiteral("السلة فارغة"), QStringLiteral("Cart is empty")));
}

QString CartSection::titleText() const { return m_title->text(); }
QString CartSection::countText() const { return m_count->text(); }
// Asks for the explicit hidden flag, since isVisible would also be false whenever the panel itself
// is not on screen.
bool CartSection::showsEmptyState() const { return !m_empty->isHidden(); }

// Two lines with equal lists are taken to give the same row, so anything new that a row shows or
// keeps must be added here, or its changes will not appear. Seventeen digits tell any two
// different doubles apart. The "+" separates an empty path from no path at all. The formatted
// total is included so that a change in how money is written also rebuilds the row.
QStringList CartSection::rowInputs(const CartLine& line) {
    const QVariant image = line.value(CartLineKey::imagePath);
    const double price = cartLinePrice(line);
    const int qty = cartLineQty(line);
    return {line.value(CartLineKey::name).toString(),
            QString::number(price, 'g', 17),
            QString::number(qty),
            QString::number(cartLineMinPrice(line), 'g', 17),
            image.isNull() || !image.isValid() ? QString() : QStringLiteral("+") + image.toString(),
            Money::format(price * qty)};
}

void CartSection::setLines(const QList<CartLine>& lines) {
    m_lineCount = static_cast<int>(lines.size());
    m_count->setText(QStringLiteral("(") + QString::number(m_lineCount) + QStringLiteral(")"));
    m_empty->setVisible(lines.isEmpty());
    m_scroll->setVisible(!lines.isEmpty());
    // The cart is shown again on every change of the sale (its method, its
    // table, the payment under way, each scan): rows that would come out the
    // same are kept rather than made, styled and laid out again. A row is
    // kept by its place, which its buttons report.
    QList<QStringList> inputs;
    inputs.reserve(lines.size());
    for (const CartLine& line : lines) inputs << rowInputs(line);
    // Rows are compared by place, not by identity. If A is removed from A, B, C, places 0 and 1
    // are rebuilt as B and C and the third row is dropped. The size check makes sure the
    // remembered inputs still match real rows.
    if (inputs == m_rowInputs && m_rows.size() == lines.size()) return;
    const QList<QStringList> shown = std::exchange(m_rowInputs, std::move(inputs));
    const int kept = static_cast<int>(std::min(m_rows.size(), lines.size()));
    for (int i = 0; i < kept; ++i) {
        if (shown.value(i) == m_rowInputs[i]) continue;
        CartItemRow* row = makeRow(i, lines[i]);
        // replaceWidget hands back the old layout item, which the caller must delete; the widget
        // is separate from it. The old row goes through deleteLater because this call may come
        // from one of its own callbacks, and deleting it at once would destroy the function still
        // running.
        delete m_list->replaceWidget(m_rows[i], row);
        m_rows[i]->deleteLater();
        m_rows[i] = row;
    }
    // Rows gone from the end; the trailing stretch stays.
    while (m_rows.size() > lines.size()) {
        CartItemRow* gone = m_rows.takeLast();
        // Deleting the layout item does not delete the row, which is released separately on the
        // next line.
        delete m_list->takeAt(m_list->indexOf(gone));
        gone->deleteLater();
    }
    for (int i = static_cast<int>(m_rows.size()); i < lines.size(); ++i) {
        CartItemRow* row = makeRow(i, lines[i]);
        // The index before the stretch: with two rows the list counts three items, so the new row
        // goes in at 2. Inserting also gives the row its parent.
        m_list->insertWidget(m_list->count() - 1, row);
        m_rows.append(row);
    }
}

CartItemRow* CartSection::makeRow(int i, const CartLine& line) {
    // Filled by position, so the order must match the struct: remove, add, take one, price. The
    // first three share a type, and swapping them would still compile. Each reads m_callbacks when
    // it runs, so setCallbacks also works for rows that already exist.
    CartItemRow::Callbacks callbacks{
        [this, i] {
            if (m_callbacks.onRemove) m_callbacks.onRemove(i);
        },
        [this, i] {
            if (m_callbacks.onAdd) m_callbacks.onAdd(i);
        },
        [this, i] {
            if (m_callbacks.onTakeOne) m_callbacks.onTakeOne(i);
        },
        [this, i](double price) {
            if (m_callbacks.onSetPrice) m_callbacks.onSetPrice(i, price);
        },
    };
    const QVariant image = line.value(CartLineKey::imagePath);
    const std::optional<QString> imagePath =
        image.isNull() || !image.isValid() ? std::nullopt : std::optional<QString>(image.toString());
    auto* row = new CartItemRow(line.value(CartLineKey::name).toString(), cartLinePrice(line), cartLineQty(line),
                                cartLineMinPrice(line), imagePath, std::move(callbacks));
    // Each line after the first carries its rule rather than a rule widget
    // of its own: every widget shown under the pointer costs the window a
    // query of the pointer's place, and a scan shows a line at a time.
    row->setRuleAbove(i > 0);
    return row;
}

namespace {

// The panel's white laid over the cart at a falling strength: the cart seen
// through it is the cart faded in over the white panel, without drawing the
// whole cart into a picture of its own on every frame as an opacity effect
// does, which held up each frame of the fade (a sale paid meanwhile with it).
class FadeVeil final : public QWidget {
public:
    explicit FadeVeil(QWidget* parent) : QWidget(parent) {
        // Lets clicks through to the cart underneath, which can be used while the fade is still
        // running.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

    void setStrength(double strength) {
        m_strength = strength;
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter p(this);
        QColor white(Palette::kWhite);
        white.setAlphaF(static_cast<float>(qBound(0.0, m_strength, 1.0)));
        // A band at a time: a see-through fill as tall as the cart is
        // otherwise handed to the shared thread pool and waited for.
        KitPainting::paintInBands(p, event->rect(), [&] { p.fillRect(event->rect(), white); });
    }

private:
    double m_strength = 1;
};

}  // namespace

void CartSection::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A widget is shown again each time its page comes back, and the flag keeps the fade to the
    // first time.
    if (m_animated) return;
    m_animated = true;
    // Fades in while growing from 95 % to its full size, once.
    auto* veil = new FadeVeil(this);
    // The veil is in no layout, so it is sized by hand here and again on every step, in case the
    // panel is resized during the fade.
    veil->setGeometry(rect());
    veil->raise();
    veil->show();
    auto* animation = new QVariantAnimation(this);
    animation->setDuration(1000);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(animation, &QVariantAnimation::valueChanged, veil, [this, veil](const QVariant& v) {
        const double t = v.toDouble();
        veil->setGeometry(rect());
        veil->setStrength(1 - t);
        // The growth is made with margins: at the start a 400 pixel width gives 400 * 0.025 = 10
        // on each side, leaving 380, or 95 %. The margins shrink to 0 as t reaches 1.
        const int dx = static_cast<int>(width() * 0.025 * (1 - t));
        const int dy = static_cast<int>(height() * 0.025 * (1 - t));
        layout()->setContentsMargins(dx, dy, dx, dy);
    });
    connect(animation, &QVariantAnimation::finished, this, [this, veil] {
        layout()->setContentsMargins(0, 0, 0, 0);
        veil->deleteLater();
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}
