/*
 * Lays out and paints the strip along the bottom of the main window and keeps the time shown in it
 * current. PosStatusBarHost holds that time as text; a data change notice or a press of the
 * refresh link ends in markUpdated, which reads the clock and calls rebuild. Rebuild hands
 * PosStatusBar its whole content again, with the words picked for the current language, so a
 * language change needs just another rebuild. PosStatusBar shows what setContent last gave it and
 * makes the indicator widgets anew only when they differ.
 */
#include "features/dashboard/ui/pos_status_bar.h"

#include "core/locale/bilingual.h"
#include "core/theme/palette.h"
#include "core/locale/localization.h"
#include "core/state/state_synchronizer.h"
#include "core/ui/components/kit_painting.h"
#include "core/utils/clock.h"
#include "core/ui/components/kit_icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr QRgb kActiveDot = Palette::kGreen;
using Palette::kIdleDot;
using Palette::kStatusText;
constexpr QRgb kLink = Palette::kBlue;
constexpr QRgb kNetwork = Palette::kGreen;

using Bilingual::pick;

class Dot final : public QWidget {
public:
    Dot(QColor color, QWidget* parent) : QWidget(parent), m_color(color) { setFixedSize(8, 8); }
    QColor color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_color);
        p.drawEllipse(QRectF(rect()));
    }

private:
    QColor m_color;
};

class IconView final : public QWidget {
public:
    IconView(KitIcon icon, QColor color, int size, QWidget* parent)
        : QWidget(parent), m_icon(std::move(icon)), m_color(color) {
        setFixedSize(size, size);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        m_icon.paint(p, QRectF(rect()), m_color);
    }

private:
    KitIcon m_icon;
    QColor m_color;
};

QLabel* smallLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setFont(KitPainting::themeFont(12, 500));
    label->setProperty("role", QStringLiteral("status"));
    return label;
}

}  // namespace

StatusLink::StatusLink(QWidget* parent) : Pressable(parent) {
    setCursor(Qt::PointingHandCursor);
    // A press leaves the keyboard focus where it was on the page.
    setFocusPolicy(Qt::NoFocus);
}

void StatusLink::setText(const QString& text) {
    m_text = text;
    // The size hint depends on the text, so the layout has to ask for it again; a repaint alone
    // would leave a longer label in the old width.
    updateGeometry();
    update();
}

QSize StatusLink::sizeHint() const {
    const QFontMetrics fm(KitPainting::themeFont(12, 600));
    // Icon, gap, text and 4 px to spare: a label 50 px wide asks for 76 by 24. The font must be
    // the one paintEvent uses, or the measured width would not fit the drawn text.
    return {16 + 6 + fm.horizontalAdvance(m_text) + 4, 24};
}

void StatusLink::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QRectF icon(rtl ? width() - 16 : 0, (height() - 16) / 2.0, 16, 16);
    KitIcon::sync().paint(p, icon, QColor::fromRgba(kLink));
    p.setFont(KitPainting::themeFont(12, 600));
    p.setPen(QColor::fromRgba(kLink));
    // The text begins 22 px in, past the 16 px icon and a gap of 6. Both sides are mirrored by
    // hand here, and AlignAbsolute keeps Qt from swapping left and right a second time.
    const QRectF text = rtl ? QRectF(0, 0, width() - 22, height()) : QRectF(22, 0, width() - 22, height());
    p.drawText(text, Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute, m_text);
}

PosStatusBar::PosStatusBar(QWidget* parent) : QWidget(parent) {
    setFixedHeight(kHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(8);
    // A row of its own for the indicators: setContent can append to it without landing after the
    // stretch, the time and the link.
    m_indicatorRow = new QHBoxLayout();
    m_indicatorRow->setSpacing(18);
    row->addLayout(m_indicatorRow);
    row->addStretch(1);
    m_lastUpdate = smallLabel(this);
    m_lastUpdate->setObjectName(QStringLiteral("lastUpdate"));
    row->addWidget(m_lastUpdate);
    row->addSpacing(6);
    row->addWidget(new IconView(KitIcon::network(), QColor::fromRgba(kNetwork), 16, this));
    row->addSpacing(6);
    m_refresh = new StatusLink(this);
    m_refresh->setObjectName(QStringLiteral("refreshLink"));
    // The handler is read at the press, since each setContent stores a new one; before the first
    // there is nothing to call.
    connect(m_refresh, &StatusLink::clicked, this, [this] {
        if (m_onRefresh) m_onRefresh();
    });
    row->addWidget(m_refresh);
}

// The dot and the label are children of the returned box, so deleting the box in setContent takes
// them along.
QWidget* PosStatusBar::_dot(const StatusIndicator& indicator) {
    auto* box = new QWidget(this);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(new Dot(QColor::fromRgba(indicator.active ? kActiveDot : kIdleDot), box));
    QLabel* label = smallLabel(box);
    label->setText(indicator.label);
    layout->addWidget(label);
    return box;
}

void PosStatusBar::setContent(const QList<StatusIndicator>& indicators, const QString& lastUpdateText,
                              const QString& refreshLabel, std::function<void()> onRefresh) {
    // The sizes are compared first because std::equal reads as many old entries as there are new
    // ones; three new against two old would run past the end.
    const bool sameIndicators =
        indicators.size() == m_indicators.size() &&
        std::equal(indicators.cbegin(), indicators.cend(), m_indicators.cbegin(),
                   [](const auto& a, const auto& b) { return a.label == b.label && a.active == b.active; });
    if (!sameIndicators) {
        // A deleted widget leaves its layout by itself, so the row is empty before the new boxes
        // go in.
        qDeleteAll(m_indicatorWidgets);
        m_indicatorWidgets.clear();
        for (const StatusIndicator& indicator : indicators) {
            QWidget* dot = _dot(indicator);
            m_indicatorRow->addWidget(dot);
            m_indicatorWidgets << dot;
        }
        m_indicators = indicators;
    }
    m_lastUpdate->setText(lastUpdateText);
    m_refresh->setText(refreshLabel);
    m_onRefresh = std::move(onRefresh);
}

QString PosStatusBar::lastUpdateText() const { return m_lastUpdate->text(); }

QStringList PosStatusBar::indicatorLabels() const {
    QStringList labels;
    for (const StatusIndicator& indicator : m_indicators) labels << indicator.label;
    return labels;
}

void PosStatusBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(Palette::kWhite));
    // Drawn after the white fill, which would otherwise cover this one-pixel line along the top
    // edge.
    p.fillRect(QRect(0, 0, width(), 1), QColor(Palette::kSlateLine));
}

PosStatusBarHost::PosStatusBarHost(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_bar = new PosStatusBar(this);
    layout->addWidget(m_bar);
    // The bar shows a real time from the start: the moment it came up stands
    // until the first change notice or Refresh.
    m_lastUpdate = _hhmm(Clock::now());
    // The event is not looked at: whatever the notice is about, the time moves.
    StateSynchronizer::listen(this, [this](const DataChangeEvent&) { markUpdated(); });
    connect(&Localization::instance(), &Localization::languageChanged, this, &PosStatusBarHost::rebuild);
    rebuild();
}

QString PosStatusBarHost::_hhmm(const QDateTime& time) { return time.time().toString(QStringLiteral("HH:mm")); }

void PosStatusBarHost::refresh() { markUpdated(); }

void PosStatusBarHost::markUpdated() {
    // Stamped before rebuild, which reads it. A rebuild after a language change keeps the old
    // stamp, as no data changed.
    m_lastUpdate = _hhmm(Clock::now());
    rebuild();
}

// The active flags are constants, so the indicators differ between two calls only by language; a
// new time alone changes a label's text and leaves their widgets in place.
void PosStatusBarHost::rebuild() {
    const QList<StatusIndicator> indicators{
        {pick("النظام", "System"), true},
        {pick("الطابعة", "Printer"), false},
        {pick("شاشة المطبخ (KDS)", "Kitchen Screen (KDS)"), false},
    };
    m_bar->setContent(indicators, pick("آخر تحديث: ", "Last Update: ") + m_lastUpdate, pick("تحديث", "Refresh"),
                      [this] { refresh(); });
}
