#pragma once

#include "core/ui/components/kit_icon.h"
#include "shared/store/store_info.h"
#include "shared/store/settings_state.h"
#include "core/theme/responsive_helper.h"

#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;
class SectionCard;
class SettingsCubit;

// One label/value line of the store card.
class StoreInfoRow final : public QWidget {
    Q_OBJECT
public:
    StoreInfoRow(const KitIcon& icon, const QString& label, const QString& value, QWidget* parent = nullptr);
    QString labelText() const { return m_label; }
    QString valueText() const { return m_value; }

private:
    QString m_label;
    QString m_value;
};

// The six rows, two to a line when wider than 700 px, else one to a line.
class StoreInfoRowsView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTwoColumnsAbove = Breakpoints::kStoreInfoTwoColumnsAbove;

    explicit StoreInfoRowsView(QWidget* parent = nullptr);
    void addRow(StoreInfoRow* row);
    const QList<StoreInfoRow*>& rows() const { return m_rows; }
    bool isTwoColumns() const { return width() > kTwoColumnsAbove; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int rowHeight() const;
    QList<StoreInfoRow*> m_rows;
};

// The logo filling a rounded square, with the camera badge for managers.
class StoreLogoTile final : public QWidget {
    Q_OBJECT
public:
    StoreLogoTile(const QString& path, bool withBadge, QWidget* parent = nullptr);
    QPushButton* badge() const { return m_badge; }
    bool showsStoredLogo() const { return m_stored; }

signals:
    void badgeTapped();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPixmap m_pixmap;
    bool m_stored = false;
    QPushButton* m_badge = nullptr;
};

// The "Store Information" card of the settings page: the store settings held
// by the settings state holder, the editor and the logo pick for managers,
// and a toast for the outcome of every save while it is on screen.
class StoreInfoCard final : public QWidget {
    Q_OBJECT
public:
    StoreInfoCard(SettingsCubit& settings, bool compact, QWidget* parent = nullptr);

    void setCompact(bool compact);
    bool isCompact() const { return m_compact; }

    // The settings on show; nothing while loading or when none were ever loaded.
    const std::optional<StoreInfo>& shownInfo() const { return m_shown; }
    bool isShowingSpinner() const { return m_spinner != nullptr; }
    QPushButton* editButton() const { return m_edit; }
    StoreLogoTile* logoTile() const { return m_logo; }
    StoreInfoRowsView* rowsView() const { return m_rows; }
    QLabel* emptyLabel() const { return m_empty; }

    // The rate as the card writes it: "15%".
    static QString vatRateText(double rate);

    void showEditDialog();
    void pickImage();

private:
    void onState(const SettingsState& state);
    void rebuild();

    SettingsCubit& m_settings;
    bool m_compact;
    std::optional<StoreInfo> m_shown;
    bool m_loading = false;

    SectionCard* m_card;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_layout = nullptr;
    QWidget* m_gap = nullptr;
    QPushButton* m_edit = nullptr;
    StoreLogoTile* m_logo = nullptr;
    StoreInfoRowsView* m_rows = nullptr;
    QLabel* m_empty = nullptr;
    QWidget* m_spinner = nullptr;
};
