#pragma once

#include "shared/account/user.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class SalesRepositoryImpl;
class UserCubit;

// What the main window hands the page of an entry.
struct DashboardPageContext {
    // The home page's card action: opens the entry of a card id.
    std::function<void(const QString& cardId)> onCardTap;
    // The user the window was opened for (nobody when no one is signed in).
    std::optional<User> currentUser;
    bool isManager = false;
    // The application's sales repository, handed to each window.
    std::shared_ptr<SalesRepositoryImpl> salesRepository;
    // The signed-in account as it changes, for the pages' headers; none: nobody.
    UserCubit* users = nullptr;
    // Where the window puts the page. A page made there is styled once;
    // one made on its own is styled again, whole, when the window takes it.
    // None: the page is made on its own.
    QPointer<QWidget> host;
};

using DashboardPageFactory = std::function<QWidget*(const DashboardPageContext&)>;

// The page of each navigation entry, by entry id. A feature registers its
// page once at start (before the main window opens); an entry without a
// registered page shows only its header until its feature plugs one in.
class DashboardPages {
public:
    DashboardPages() = delete;

    // Replaces any page registered for `id` before.
    static void registerPage(const QString& id, DashboardPageFactory factory);
    static bool hasPage(const QString& id);
    // The page of `id`: the registered one, or the bare header of the entry.
    static QWidget* make(const QString& id, const DashboardPageContext& context);

private:
    friend class DashboardPagesTestAccess;
    static void reset();
};

// The page of an entry whose screen is not there yet: only its header.
class PlaceholderPage final : public QWidget {
    Q_OBJECT
public:
    PlaceholderPage(const QString& entryId, UserCubit* users, QWidget* parent = nullptr);
    QString entryId() const { return m_entryId; }
    QString titleText() const;

private:
    void rebuild();

    QString m_entryId;
    QPointer<UserCubit> m_users;
    QWidget* m_header = nullptr;
};
