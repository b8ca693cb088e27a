#include "features/dashboard/ui/recent_operations.h"

#include "core/locale/clock_text.h"
#include "core/locale/localization.h"
#include "core/locale/bilingual.h"
#include "core/services/activity_kind_label.h"
#include "core/locale/localization.h"
#include "core/state/release_off_thread.h"
#include "core/theme/palette.h"
#include "core/ui/components/kit_painting.h"
#include "features/dashboard/state/recent_operations_cubit.h"

#include <QHash>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>

using Bilingual::pick;

namespace {

const QLocale kUsEnglish(QLocale::English, QLocale::UnitedStates);
constexpr QRgb kOpenGreen = Palette::kGreen;
constexpr QRgb kLoginTint = Palette::kBlueTint;

QColor tint(QRgb rgb, double alpha) {
    QColor c = QColor::fromRgba(rgb);
    c.setAlphaF(alpha);
    return c;
}

QString timeText(const QDateTime& at) {
    return ClockText::format(at, QStringLiteral("hh:mm AP"), LocalizedBuildContext::isAr());
}

}  // namespace

// A small turning ring that runs only while it is shown.
class BusySpinner final : public QWidget {
public:
    explicit BusySpinner(int size, QWidget* parent = nullptr) : QWidget(parent), m_size(size) {
        setObjectName(QStringLiteral("busySpinner"));
        m_turn = new QVariantAnimation(this);
        m_turn->setStartValue(0.0);
        m_turn->setEndValue(1.0);
        m_turn->setDuration(1000);
        m_turn->setLoopCount(-1);
        connect(m_turn, &QVariantAnimation::valueChanged, this, [this] { update(); });
    }
    QVariantAnimation* animation() const { return m_turn; }

protected:
    void showEvent(QShowEvent*) override { m_turn->start(); }
    void hideEvent(QHideEvent*) override { m_turn->stop(); }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box(QRectF(rect()).center() - QPointF(m_size / 2.0, m_size / 2.0), QSizeF(m_size, m_size));
        KitPainting::paintSpinner(p, box, QColor::fromRgba(Palette::kBrand), 3, m_turn->currentValue().toDouble());
    }

private:
    int m_size;
    QVariantAnimation* m_turn;
};

// ---------------------------------------------------------------- rows

ActivityKindLook ActivityKindLook::of(ActivityType type) {
    auto look = [](QRgb color, KitIcon icon) { return ActivityKindLook{color, std::move(icon)}; };
    switch (type) {
        case ActivityType::sale:
            return look(Palette::kGreen, KitIcon::pointOfSale());
        case ActivityType::refund:
            return look(Palette::kAmber, KitIcon::historyArrow());
        case ActivityType::productAdd:
            return look(Palette::kBrand, KitIcon::addBox());
        case ActivityType::productUpdate:
            return look(Palette::kIndigo, KitIcon::edit());
        case ActivityType::productDelete:
            return look(Palette::kRed, KitIcon::trash());
        case ActivityType::productQuantityUpdate:
            return look(Palette::kBrightViolet, KitIcon::product());
        case ActivityType::restock:
            return look(Palette::kBrand, KitIcon::addBox());
        case ActivityType::expense:
            return look(Palette::kAmberText, KitIcon::wallet());
        case ActivityType::userAdd:
            return look(Palette::kBlue, KitIcon::personAdd());
        case ActivityType::userUpdate:
            return look(Palette::kBlue, KitIcon::account());
        case ActivityType::userDelete:
            return look(Palette::kRed, KitIcon::removeCircle());
        case ActivityType::login:
            return look(Palette::kBlue, KitIcon::login());
        case ActivityType::logout:
            return look(Palette::kGrey, KitIcon::logout());
        case ActivityType::sessionOpen:
            return look(Palette::kGreen, KitIcon::calendar());
        case ActivityType::sessionClose:
            return look(Palette::kGrey, KitIcon::closeDay());
        case ActivityType::settingsChange:
            return look(Palette::kBrightViolet, KitIcon::settingsCompact());
        case ActivityType::backup:
            return look(Palette::kBlue, KitIcon::backup());
        case ActivityType::invoiceDelete:
            return look(Palette::kRed, KitIcon::trashNarrow());
        case ActivityType::printReport:
            return look(Palette::kGrey, KitIcon::print());
        case ActivityType::other:
            break;
    }
    return look(Palette::kGrey, KitIcon::info());
}

// ---------------------------------------------------------------- model

RecentOperationsModel::~RecentOperationsModel() {
    // The page's state holder has let go of the lines by now (it goes
    // first): this is the last hold on a busy day's thousands of lines.
    releaseOffThread(std::move(m_rows));
}

int RecentOperationsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant RecentOperationsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size()) return {};
    const RecentOperationsRow& row = m_rows.at(index.row());
    if (role == Qt::DisplayRole && row.kind == RecentOperationsRow::Kind::operation) return row.entry.description;
    return {};
}

void RecentOperationsModel::setRows(QList<RecentOperationsRow> rows) {
    beginResetModel();
    QList<RecentOperationsRow> shown = std::exchange(m_rows, std::move(rows));
    endResetModel();
    releaseOffThread(std::move(shown));
}

void RecentOperationsModel::updateRows(QList<RecentOperationsRow> rows, const RecentOperationsChange& change) {
    if (change.reset) {
        setRows(std::move(rows));
        return;
    }
    QList<RecentOperationsRow> shown = m_rows;
    for (const RecentOperationsChange::Run& run : change.inserted) {
        beginInsertRows({}, static_cast<int>(run.at), static_cast<int>(run.at + run.count - 1));
        if (change.inserted.size() == 1) {
            // One run: the new list is already what the view is told.
            m_rows = rows;
        } else {
            for (qsizetype at = run.at; at < run.at + run.count; ++at) m_rows.insert(at, rows.at(at));
        }
        endInsertRows();
    }
    m_rows = std::move(rows);
    for (const qsizetype at : change.changed) {
        const QModelIndex line = index(static_cast<int>(at));
        emit dataChanged(line, line);
    }
    releaseOffThread(std::move(shown));
}

void RecentOperationsModel::setLoadingMore(bool loadingMore) {
    if (loadingMore == m_loadingMore) return;
    m_loadingMore = loadingMore;
    if (!m_rows.isEmpty()) {
        const QModelIndex last = index(static_cast<int>(m_rows.size()) - 1);
        emit dataChanged(last, last);
    }
}

// ---------------------------------------------------------------- painting

namespace {

struct CutKey {
    QString text;
    QFont font;
    int width = 0;
    // A screen of another density may round the glyphs' widths otherwise.
    qreal pixelRatio = 1;
    bool operator==(const CutKey&) const = default;
};

size_t qHash(const CutKey& key, size_t seed = 0) noexcept {
    return qHashMulti(seed, key.text, key.font, key.width, key.pixelRatio);
}

class RowDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const auto* model = static_cast<const RecentOperationsModel*>(index.model());
        const RecentOperationsRow& row = model->row(index.row());
        using Kind = RecentOperationsRow::Kind;
        int h = 0;
        switch (row.kind) {
            case Kind::dayHeader:
                h = 62;
                break;
            case Kind::logins:
                h = 40;
                break;
            case Kind::operation:
                h = row.details.isEmpty() ? 62 : 80;
                break;
            case Kind::noOperations:
                h = 36;
                break;
            case Kind::divider:
                h = 17;
                break;
            case Kind::loadMore:
                h = 52;
                break;
        }
        return {option.rect.width(), h};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const auto* model = static_cast<const RecentOperationsModel*>(index.model());
        const RecentOperationsRow& row = model->row(index.row());
        QPainter& p = *painter;
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        const bool arabic = Localization::instance().isAr();
        const bool rtl = option.direction == Qt::RightToLeft;
        const QRectF r = QRectF(option.rect).adjusted(4, 3, -4, -3);
        using Kind = RecentOperationsRow::Kind;
        switch (row.kind) {
            case Kind::dayHeader:
                paintHeader(p, r, row, arabic, rtl);
                break;
            case Kind::logins:
                paintLogins(p, r, row, arabic, rtl);
                break;
            case Kind::operation:
                paintOperation(p, r, row, arabic, rtl);
                break;
            case Kind::noOperations:
                p.setFont(KitPainting::themeFont(13, QFont::Normal));
                p.setPen(QColor::fromRgba(Palette::kSoftGrey));
                p.drawText(r, Qt::AlignCenter,
                           pick(arabic, "لا توجد عمليات في هذا اليوم بعد", "No operations in this session yet"));
                break;
            case Kind::divider:
                p.setPen(QPen(QColor::fromRgba(Palette::kBorder), 1));
                p.drawLine(QPointF(r.left(), QRectF(option.rect).center().y()),
                           QPointF(r.right(), QRectF(option.rect).center().y()));
                break;
            case Kind::loadMore:
                paintLoadMore(p, r, model->loadingMore(), arabic, option);
                break;
        }
        p.restore();
    }

private:
    static Qt::Alignment start(bool rtl) { return Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft); }
    static Qt::Alignment end(bool rtl) { return Qt::AlignAbsolute | (rtl ? Qt::AlignLeft : Qt::AlignRight); }

    void text(QPainter& p, const QRectF& r, Qt::Alignment align, const QString& s) const {
        p.drawText(r, align | Qt::AlignVCenter, cut(p, s, int(r.width())));
    }

    // `s` as it fits `width` in the painter's font. Cutting shapes the whole
    // text, and drawing it shapes it again: a repaint of the list after each
    // sale did both for every line, so a line's cut is kept by its text,
    // font and width.
    const QString& cut(QPainter& p, const QString& s, int width) const {
        CutKey key{s, p.font(), width, p.device() ? p.device()->devicePixelRatio() : 1.0};
        const auto kept = m_cuts.constFind(key);
        if (kept != m_cuts.cend()) return *kept;
        // Only the lines on show are drawn: a reader scrolling through a busy
        // day leaves the rest behind.
        if (m_cuts.size() >= kKeptCuts) m_cuts.clear();
        QString made = p.fontMetrics().elidedText(s, Qt::ElideRight, width);
        return *m_cuts.insert(std::move(key), std::move(made));
    }

    void paintHeader(QPainter& p, const QRectF& r, const RecentOperationsRow& row, bool arabic, bool rtl) const {
        const QColor color = row.dayOpen ? QColor::fromRgba(kOpenGreen) : QColor::fromRgba(Palette::kGrey);
        QPainterPath box;
        box.addRoundedRect(r, 10, 10);
        p.fillPath(box, tint(color.rgba(), 0.08));
        p.setPen(QPen(tint(color.rgba(), 0.3), 1));
        p.drawPath(box);
        const QRectF inner = r.adjusted(12, 6, -12, -6);
        const double dateWidth = 84;
        const QRectF textBox = rtl ? inner.adjusted(dateWidth, 0, 0, 0) : inner.adjusted(0, 0, -dateWidth, 0);
        const QRectF dateBox = rtl ? QRectF(inner.left(), inner.top(), dateWidth, inner.height())
                                   : QRectF(inner.right() - dateWidth, inner.top(), dateWidth, inner.height());
        const QString label =
            row.dayOpen ? pick(arabic, "يوم نشط", "Active session") : pick(arabic, "يوم مغلق", "Closed session");
        p.setFont(KitPainting::themeFont(14, QFont::Bold));
        p.setPen(color);
        const double half = textBox.height() / 2;
        text(p, QRectF(textBox.topLeft(), QSizeF(textBox.width(), row.count > 0 ? half : textBox.height())), start(rtl),
             label + QStringLiteral(" \u2022 ") + row.openedBy);
        if (row.count > 0) {
            p.setFont(KitPainting::themeFont(12, QFont::Normal));
            p.setPen(QColor::fromRgba(Palette::kMuted));
            text(p, QRectF(textBox.left(), textBox.top() + half, textBox.width(), half), start(rtl),
                 QString::number(row.count) + pick(arabic, " عملية", " operations"));
        }
        p.setFont(KitPainting::themeFont(12, QFont::DemiBold));
        p.setPen(color);
        const double dh = dateBox.height() / 2;
        text(p, QRectF(dateBox.topLeft(), QSizeF(dateBox.width(), dh)), end(rtl),
             kUsEnglish.toString(row.openTime, QStringLiteral("dd/MM/yyyy")));
        p.setFont(KitPainting::themeFont(11, QFont::Normal));
        text(p, QRectF(dateBox.left(), dateBox.top() + dh, dateBox.width(), dh), end(rtl), timeText(row.openTime));
    }

    void paintLogins(QPainter& p, const QRectF& r, const RecentOperationsRow& row, bool arabic, bool rtl) const {
        QPainterPath box;
        box.addRoundedRect(r, 8, 8);
        p.fillPath(box, QColor::fromRgba(kLoginTint));
        const QColor blue = QColor::fromRgba(Palette::kBlue);
        const QRectF icon(rtl ? r.right() - 30 : r.left() + 10, r.center().y() - 10, 20, 20);
        KitIcon::login().paint(p, icon, blue);
        p.setFont(KitPainting::themeFont(13, QFont::DemiBold));
        p.setPen(blue);
        const QRectF rest = rtl ? r.adjusted(10, 0, -38, 0) : r.adjusted(38, 0, -10, 0);
        text(p, rest, start(rtl), QString::number(row.count) + pick(arabic, " تسجيل دخول", " login(s)"));
    }

    void paintOperation(QPainter& p, const QRectF& r, const RecentOperationsRow& row, bool arabic, bool rtl) const {
        const ActivityKindLook look = ActivityKindLook::of(row.entry.type);
        const QColor color = QColor::fromRgba(look.color);
        const double tile = 36;
        const QRectF icon(rtl ? r.right() - tile : r.left(), r.top() + 4, tile, tile);
        QPainterPath square;
        square.addRoundedRect(icon, 8, 8);
        p.fillPath(square, tint(look.color, 0.12));
        look.icon.paint(p, icon.adjusted(8, 8, -8, -8), color);

        const double timeWidth = 64;
        const QRectF timeBox =
            rtl ? QRectF(r.left(), r.top(), timeWidth, 22) : QRectF(r.right() - timeWidth, r.top(), timeWidth, 22);
        p.setFont(KitPainting::themeFont(11, QFont::Normal));
        p.setPen(QColor::fromRgba(Palette::kMuted));
        text(p, timeBox, end(rtl), timeText(row.entry.timestamp));

        const QRectF middle =
            rtl ? QRectF(r.left() + timeWidth + 6, r.top(), r.width() - tile - timeWidth - 16, r.height())
                : QRectF(r.left() + tile + 10, r.top(), r.width() - tile - timeWidth - 16, r.height());
        // The kind in a small chip, then the description on the same line.
        QFont chipFont = KitPainting::themeFont(11, QFont::Bold);
        const QString chip = activityKindLabel(row.entry.type, arabic);
        const double chipWidth = QFontMetricsF(chipFont).horizontalAdvance(chip) + 14;
        const QRectF chipBox(rtl ? middle.right() - chipWidth : middle.left(), middle.top() + 2, chipWidth, 20);
        QPainterPath pill;
        pill.addRoundedRect(chipBox, 6, 6);
        p.fillPath(pill, tint(look.color, 0.14));
        p.setFont(chipFont);
        p.setPen(color);
        p.drawText(chipBox, Qt::AlignCenter, chip);
        p.setFont(KitPainting::themeFont(13, QFont::DemiBold));
        p.setPen(QColor::fromRgba(Palette::kText));
        const QRectF desc = rtl ? QRectF(middle.left(), middle.top(), middle.width() - chipWidth - 6, 24)
                                : QRectF(chipBox.right() + 6, middle.top(), middle.width() - chipWidth - 6, 24);
        text(p, desc, start(rtl), row.entry.description);
        p.setFont(KitPainting::themeFont(12, QFont::Normal));
        p.setPen(QColor::fromRgba(Palette::kMuted));
        text(p, QRectF(middle.left(), middle.top() + 26, middle.width(), 18), start(rtl), row.entry.userName);
        if (!row.details.isEmpty()) {
            p.setPen(QColor::fromRgba(Palette::kSoftGrey));
            text(p, QRectF(middle.left(), middle.top() + 46, middle.width(), 18), start(rtl), row.details);
        }
    }

    static void paintLoadMore(QPainter& p, const QRectF& r, bool loading, bool arabic, const QStyleOptionViewItem& o) {
        const QColor brand = QColor::fromRgba(Palette::kBrand);
        if (loading) {
            KitPainting::paintSpinner(p, QRectF(r.center() - QPointF(10, 10), QSizeF(20, 20)), brand, 2.5, 0.25);
            return;
        }
        const QString label = pick(arabic, "عرض المزيد", "Load more");
        QFont font = KitPainting::themeFont(14, QFont::DemiBold);
        p.setFont(font);
        const double w = QFontMetricsF(font).horizontalAdvance(label) + 28;
        const QRectF whole(r.center().x() - w / 2, r.center().y() - 12, w, 24);
        if (o.state & QStyle::State_MouseOver) {
            QPainterPath hover;
            hover.addRoundedRect(whole.adjusted(-8, -4, 8, 4), 8, 8);
            p.fillPath(hover, tint(brand.rgba(), 0.08));
        }
        const bool rtl = o.direction == Qt::RightToLeft;
        KitIcon::chevronDown().paint(p, QRectF(rtl ? whole.right() - 20 : whole.left(), whole.top() + 2, 20, 20),
                                     brand);
        p.setPen(brand);
        p.drawText(rtl ? whole.adjusted(0, 0, -24, 0) : whole.adjusted(24, 0, 0, 0), start(rtl) | Qt::AlignVCenter,
                   label);
    }

    static constexpr qsizetype kKeptCuts = 4096;
    mutable QHash<CutKey, QString> m_cuts;
};

}  // namespace

// ---------------------------------------------------------------- panel

RecentOperations::RecentOperations(RecentOperationsCubit* cubit, QWidget* parent) : QWidget(parent), m_cubit(cubit) {
    setObjectName(QStringLiteral("recentOperations"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 12);
    column->setSpacing(10);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("recentOperationsTitle"));
    column->addWidget(m_title);

    m_body = new QStackedWidget(this);
    m_spinner = new BusySpinner(32, m_body);
    m_empty = new QWidget(m_body);
    auto* emptyColumn = new QVBoxLayout(m_empty);
    emptyColumn->addStretch(1);
    auto* emptyIcon = new QLabel(m_empty);
    emptyIcon->setPixmap(KitIcon::history().toIcon(QColor::fromRgba(Palette::kIdleDot), 64).pixmap(64, 64));
    emptyIcon->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(emptyIcon);
    m_emptyLabel = new QLabel(m_empty);
    m_emptyLabel->setAlignment(Qt::AlignCenter);
    m_emptyLabel->setObjectName(QStringLiteral("recentOperationsEmpty"));
    emptyColumn->addWidget(m_emptyLabel);
    emptyColumn->addStretch(1);

    m_list = new QListView(m_body);
    m_list->setObjectName(QStringLiteral("recentOperationsList"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setMouseTracking(true);
    // A busy day has thousands of lines: laid out a batch per turn of the loop.
    m_list->setLayoutMode(QListView::Batched);
    m_list->setBatchSize(200);
    // Lines take the list's width: when a long day brings the vertical bar,
    // they are laid out again to the narrower width instead of running under it.
    m_list->setResizeMode(QListView::Adjust);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_model = new RecentOperationsModel(this);
    m_list->setModel(m_model);
    m_list->setItemDelegate(new RowDelegate(m_list));
    connect(m_list, &QListView::clicked, this, &RecentOperations::activate);
    connect(m_list, &QListView::activated, this, &RecentOperations::activate);

    m_body->addWidget(m_spinner);
    m_body->addWidget(m_empty);
    m_body->addWidget(m_list);
    column->addWidget(m_body, 1);

    connect(m_cubit, &RecentOperationsCubit::changed, this, &RecentOperations::refresh);
    connect(&Localization::instance(), &Localization::languageChanged, this, [this] {
        applyFonts();
        refresh();
        m_list->viewport()->update();
    });
    applyFonts();
    refresh();
}

// Each language has its own family: a title kept in the family it was made
// with stands a few pixels off one made in the new language.
void RecentOperations::applyFonts() {
    m_title->setFont(KitPainting::themeFont(18, QFont::Bold));
    m_emptyLabel->setFont(KitPainting::themeFont(14, QFont::Normal));
}

QString RecentOperations::titleText() const { return m_title->text(); }
QString RecentOperations::emptyText() const { return m_emptyLabel->text(); }
bool RecentOperations::showsSpinner() const { return m_body->currentWidget() == m_spinner; }
bool RecentOperations::showsEmptyState() const { return m_body->currentWidget() == m_empty; }

QRect RecentOperations::loadMoreRect() const {
    const int rows = m_model->rowCount();
    if (rows == 0 || m_model->row(rows - 1).kind != RecentOperationsRow::Kind::loadMore) return {};
    return m_list->visualRect(m_model->index(rows - 1));
}

void RecentOperations::refresh() {
    m_title->setText(pick("العمليات الأخيرة", "Recent Operations"));
    m_emptyLabel->setText(pick("لا توجد عمليات حديثة", "No recent operations"));
    if (m_cubit->isLoading()) {
        m_body->setCurrentWidget(m_spinner);
        return;
    }
    if (m_cubit->dayCount() == 0) {
        m_model->setRows({});
        m_shownVersion = 0;
        m_body->setCurrentWidget(m_empty);
        return;
    }
    // Keep the reader's place across a quiet reload.
    const int scrolled = m_list->verticalScrollBar() ? m_list->verticalScrollBar()->value() : 0;
    if (m_shownVersion != m_cubit->version()) {
        if (m_shownVersion + 1 == m_cubit->version()) m_model->updateRows(m_cubit->rows(), m_cubit->change());
        else m_model->setRows(m_cubit->rows());
        m_shownVersion = m_cubit->version();
    }
    m_model->setLoadingMore(m_cubit->isLoadingMore());
    m_body->setCurrentWidget(m_list);
    m_list->verticalScrollBar()->setValue(scrolled);
}

void RecentOperations::activate(const QModelIndex& index) {
    if (!index.isValid() || m_model->row(index.row()).kind != RecentOperationsRow::Kind::loadMore) return;
    if (!m_model->loadingMore()) m_cubit->loadMore();
}

void RecentOperations::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
    p.fillPath(card, QColor::fromRgba(Palette::kWhite));
    p.setPen(QPen(QColor::fromRgba(Palette::kBorder), 1));
    p.drawPath(card);
}
