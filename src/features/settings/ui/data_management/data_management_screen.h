#pragma once

#include "core/ui/components/kit_icon.h"
#include "core/ui/components/settings_ui.h"

#include <QDateTime>
#include <QMap>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class BackupsCubit;
struct BackupsNotice;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The settings card that opens the data-management page.
class DataManagementCard final : public NavigationCard {
    Q_OBJECT
public:
    // `makePage` makes the page a tap opens.
    DataManagementCard(bool compact, std::function<QWidget*()> makePage, QWidget* parent = nullptr);

    // What a tap does: the data-management page as a new page.
    void open();

private:
    std::function<QWidget*()> m_makePage;
};

// One backup folder in the list.
class BackupCard final : public QWidget {
    Q_OBJECT
public:
    BackupCard(const QString& folderPath, int index, QWidget* parent = nullptr);
    QString folderPath() const { return m_path; }
    QString nameText() const;
    bool isLatest() const { return m_latest; }
    QStringList chipTexts() const { return m_chips; }
    QPushButton* restoreButton() const { return m_restore; }
    QPushButton* deleteButton() const { return m_delete; }

signals:
    void restoreRequested(const QString& folderPath);
    void deleteRequested(const QString& folderPath);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_path;
    bool m_latest;
    QStringList m_chips;
    QPushButton* m_restore;
    QPushButton* m_delete;
};

// One checkpoint marker in the list.
class CheckpointCard final : public QWidget {
    Q_OBJECT
public:
    CheckpointCard(const QMap<QString, QString>& metadata, int index, QWidget* parent = nullptr);
    QString titleText() const { return m_title; }
    bool isLatest() const { return m_latest; }
    QStringList chipTexts() const { return m_chips; }
    QPushButton* restoreButton() const { return m_restore; }

signals:
    void restoreRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_title;
    bool m_latest;
    QStringList m_chips;
    QPushButton* m_restore;
};

// The managers' page over the backup folders and the checkpoint markers:
// make, restore and delete backups; checkpoints are listed only. The work is
// its state holder's, which the page owns.
class DataManagementScreen final : public QWidget {
    Q_OBJECT
public:
    explicit DataManagementScreen(BackupsCubit* cubit, QWidget* parent = nullptr);

    bool hasBackupManager() const;
    bool isLoading() const;
    const QStringList& backups() const;
    const QList<QMap<QString, QString>>& checkpoints() const;
    int currentTab() const { return m_tab; }
    void setCurrentTab(int index);

    QList<BackupCard*> backupCards() const;
    QList<CheckpointCard*> checkpointCards() const;
    QPushButton* createButton() const { return m_create; }
    QPushButton* backButton() const { return m_back; }
    QList<QPushButton*> tabButtons() const { return m_tabButtons; }
    QStringList headerCounts() const { return m_counts; }

    void loadData();
    void createBackup();
    void restoreBackup(const QString& folderPath);
    void deleteBackup(const QString& folderPath);
    void restoreCheckpoint();

    // Bytes of every file below the folder; 0 for a missing folder.
    static qint64 dirSize(const QString& folderPath);
    // The texts of the page's dates: always US English.
    static QString dateText(const QDateTime& at);                         // "2026/05/04"
    static QString timeText(const QDateTime& at);                         // "09:05 PM"
    static QString restorePointText(const std::optional<QDateTime>& at);  // "May 4, 2026 9:05 PM"
    static QString sizeText(qint64 bytes);                                // "1.25 MB"

signals:
    // After each action has finished (for tests and the page itself).
    void actionFinished();

private:
    void showNotice(const BackupsNotice& notice);
    void askToRestore(const QString& folderPath, const std::optional<QDateTime>& modified);
    void render();
    QWidget* buildNotice();
    QWidget* buildHeader();
    QWidget* buildTabBar();
    QWidget* buildBackupsTab();
    QWidget* buildCheckpointsTab();
    QWidget* buildEmptyState(const KitIcon& icon, const QString& subtitle, const QString& title);
    void askToConfirm(const QString& title, const QString& message, const KitIcon& icon, const QColor& accent,
                      std::function<void(bool)> done);

    BackupsCubit* m_cubit;
    int m_tab = 0;

    QVBoxLayout* m_root;
    QWidget* m_view = nullptr;
    QPushButton* m_create = nullptr;
    QPushButton* m_back = nullptr;
    QList<QPushButton*> m_tabButtons;
    QStringList m_counts;
};
