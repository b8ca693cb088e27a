#pragma once

#include "shared/account/user.h"
#include "features/settings/ui/users/user_row.h"

#include <QWidget>

class QPushButton;
class UserCubit;
class QScrollArea;

// One line of the users table; tinted while the pointer is over it.
class UserTableRow final : public QWidget {
    Q_OBJECT
public:
    UserTableRow(const UserRow& row, bool canEdit, bool canDelete, QWidget* parent = nullptr);
    const UserRow& row() const { return m_row; }
    QPushButton* editButton() const { return m_edit; }
    QPushButton* deleteButton() const { return m_delete; }

signals:
    void editRequested();
    void deleteRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    UserRow m_row;
    bool m_hovered = false;
    QPushButton* m_edit;
    QPushButton* m_delete;
};

// The users table: a fixed header over rows that scroll beneath it. Row i
// shows rows[i] and acts on users[i].
class DesktopUserTable final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 400;
    static constexpr int kActionsWidth = 140;

    DesktopUserTable(UserCubit& cubit, QList<UserRow> rows, QList<User> users, QWidget* parent = nullptr);

    QList<UserTableRow*> tableRows() const { return m_tableRows; }
    QWidget* headerRow() const { return m_header; }
    QStringList headerTexts() const;

    void showEditDialog(const User& user);
    void showDeleteDialog(const User& user);

    // The column stretch of the wide, medium and narrow columns (actions are fixed).
    static void addCells(class QHBoxLayout* layout, const QList<QWidget*>& cells);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void alignHeaderWithRows();

    UserCubit& m_cubit;
    QList<UserRow> m_rows;
    QList<User> m_users;
    QWidget* m_header;
    QScrollArea* m_scroll;
    QList<UserTableRow*> m_tableRows;
};
