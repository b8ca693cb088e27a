#pragma once

#include "core/services/activity_log.h"
#include "core/ui/components/kit_icon.h"
#include "shared/business_day/session.h"

#include <QAbstractListModel>
#include <QSet>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QListView>
#include <QPixmap>
#include <QRegion>
#include <QStyledItemDelegate>
#include <QThreadPool>

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

// The two long lists of the day history. Both are item views over models,
// so a store with years of days, or a day with thousands of entries, only
// ever paints the rows on screen.

// The listed days. `kSelectedness` runs from 0 to 1 while a row turns into
// the selected one, and back for the row it replaces.
class DayListModel final : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { kSelectedness = Qt::UserRole + 1, kDayId };

    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    void setDays(const QList<Session>& days);
    const QList<Session>& days() const { return m_days; }
    const Session& day(int row) const { return m_days.at(row); }
    int rowOf(const QString& id) const;
    void setSelectedness(const QString& id, double value);

private:
    QList<Session> m_days;
    QHash<QString, double> m_selectedness;
};

// The list of days. Every card has the same height whatever it shows, so a
// change in a day's data repaints that card alone: the list view's own
// answer lays every row out again and repaints the whole viewport, with the
// page drawn under it, at each frame of the chosen card's turn.
class DayListView final : public QListView {
    Q_OBJECT
public:
    using QListView::QListView;

protected:
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) override;
};

// One day of the list: status, duration, title, opener and times.
class DayItemDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kHeight = 136;
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The plain colour the list is drawn over, when it is one: a card is
    // then laid down whole, outline and shadow and all, from pictures of it
    // at rest and chosen drawn over that colour.
    void setGround(const QColor& ground) { m_ground = ground; }
    // Lays down the picture of `day`'s card at rest, or chosen, as a list
    // `width` wide draws it, ahead of the list's first paint: drawing a
    // screenful of them in that paint held the window for as long.
    // Whether it had to be drawn: false when it was kept already.
    bool drawAhead(const Session& day, int width, qreal ratio, Qt::LayoutDirection dir, bool chosen = false) const;

private:
    // The card's corner radius: the kept inside is laid down clear of it.
    static constexpr int kCorner = 14;
    // The selected card's shadow, at full selection.
    static constexpr double kShadowAlpha = 0.14;
    static constexpr double kShadowBlur = 10;
    static constexpr QPointF kShadowOffset{0, 3};
    static QRegion shadowRim(const QRectF& card);
    static QRect shadowReach(const QRectF& card);
    // A card's kept picture and where it goes.
    struct Kept {
        QPointF at;
        QPixmap picture;
    };
    std::optional<Kept> keptCard(QPainter& p, const QRectF& card, const Session& day, bool arabic,
                                 Qt::LayoutDirection dir, bool chosen, bool* drawn = nullptr) const;
    bool paintKeptShadow(QPainter& p, const QRectF& card, double s) const;
    bool paintKeptInside(QPainter& p, const QRectF& card, const Session& day, bool arabic, Qt::LayoutDirection dir,
                         bool selected) const;
    bool paintKeptCard(QPainter& p, const QRectF& card, const Session& day, bool arabic, Qt::LayoutDirection dir,
                       double s) const;
    // Cards whose texts run past the inner box, drawn in place each time.
    mutable QSet<QString> m_drawnInPlace;
    QColor m_ground;
};

// How the operation log draws each kind of entry.
struct LogKindLook {
    QColor color;
    KitIcon icon;
    static LogKindLook of(ActivityType type);
};

// The header's and the log's icons for the opening and closing of a day.
KitIcon openTimeIcon();
KitIcon closeTimeIcon();

// A day's operation log, in the order given.
class ActivityLogModel final : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;
    ~ActivityLogModel() override;
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    void setEntries(const QList<ActivityLog>& entries);
    const ActivityLog& entry(int row) const { return m_entries.at(row); }
    const QList<ActivityLog>& entries() const { return m_entries; }
    // The details line; empty when the entry has none. Worked out once per entry.
    QString detailsText(int row) const;

private:
    QList<ActivityLog> m_entries;
    mutable std::vector<std::optional<QString>> m_details;
};

// One entry of the log as a time line: the kind's icon with a line down to
// the next entry, beside a card with the description and time, the user,
// and the details. Heights depend on the width, so they are kept per width.
// A long day's rows are measured on a worker at the width first asked: the
// list lays its rows out a batch per turn, and wrapping thousands of
// descriptions on the UI thread was most of those turns. Its first rows are
// measured in place, and the rest, until the worker is done, are given the
// height of a one-line description; the list is told to lay the rows out
// again if any of those was wrong.
class ActivityRowDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    // From this many rows on, they are measured on a worker.
    static constexpr int kMeasuredApartFrom = 200;
    // The rows of such a log measured in place when first asked: more than
    // a screen holds, so what shows first has its own heights.
    static constexpr int kMeasuredFirst = 40;

    using QStyledItemDelegate::QStyledItemDelegate;
    ~ActivityRowDelegate() override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void forgetHeights() const;
    // The thread the long logs are measured on, apart from the reads: behind
    // them the next day's log waited for a measure, beside them a measure
    // took the cores the reads had.
    static QThreadPool& measurePool();

private:
    struct Layout;
    // The row's fonts with what is measured of them for every row, made once
    // per interface language rather than for each row measured.
    struct Fonts {
        QString language;
        QFont description[2];  // an ordinary entry's, a day's opening or closing
        double descriptionLine[2] = {};
        double descriptionWidest[2] = {};
        QFont small;
        double smallLine = 0;
        double timeWidth = 0;
        // Made from the families alone, so a worker makes its own: a font
        // shared with the UI thread keeps its engine in the shared part.
        static Fonts make(const QString& language, const QStringList& families);
    };
    // Every row of a log measured at one width.
    struct Measured {
        std::vector<int> heights;
        // The description held on one line: the row is as high at any wider width.
        std::vector<bool> oneLine;
        // The first row given a one-line height before it was measured that
        // is higher; -1 when none is.
        int firstUnderestimated = -1;
    };
    const Fonts& fonts() const;
    // `oneLine` takes the description to hold on one line, unmeasured.
    static Layout measure(const Fonts& fonts, const ActivityLog& entry, const QRect& rect, bool oneLine = false);
    Layout layoutFor(const QRect& rect, const QModelIndex& index) const;
    // Whether the log's rows are being, or have been, measured apart at `width`.
    bool measureApart(const ActivityLogModel& model, int width) const;
    void measured(int width, Measured heights) const;
    std::optional<int> fromNarrower(int width, std::size_t row) const;
    const QStringList& detailLines(int row, const QString& details, double width) const;
    mutable QHash<quint64, int> m_heights;  // row and width → height
    mutable QHash<quint64, QStringList> m_detailLines;
    mutable Fonts m_fonts;
    // Every row's height per width, from the workers. The list asks at more
    // than one width as it is laid out (before and after its scroll bar
    // shows), so a measure under way is let finish when another width is
    // asked; only the oldest of more than two is stopped, and a new log stops
    // them all.
    struct Measuring {
        int width;
        std::shared_ptr<std::atomic<bool>> stop;
    };
    static constexpr int kMeasuresAtOnce = 2;
    mutable QHash<int, Measured> m_measured;
    mutable QList<Measuring> m_measuring;
    // Widths at which rows were given a one-line height before being measured.
    mutable QSet<int> m_estimated;
    mutable const ActivityLogModel* m_model = nullptr;
    mutable quint64 m_generation = 0;
};

// "dd/MM/yyyy hh:mm AM" and "hh:mm AM".
QString dayStampText(const QDateTime& at);
QString clockText(const QDateTime& at);
