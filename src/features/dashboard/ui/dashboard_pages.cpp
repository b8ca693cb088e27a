/*
 * Keeps a process-wide table from entry id to page factory and makes pages from it, falling back
 * to a page that shows only the entry's header. That page builds its header anew whenever the
 * language or the signed-in user's state changes.
 */
#include "features/dashboard/ui/dashboard_pages.h"

#include "core/locale/localization.h"
#include "core/ui/components/screen_header.h"
#include "features/auth/state/user_cubit.h"
#include "features/dashboard/ui/sidebar_item.h"

#include <QHash>
#include <QLabel>
#include <QVBoxLayout>

namespace {
// Created at the first call, so a registration made during static initialisation still finds a
// live table.
QHash<QString, DashboardPageFactory>& factories() {
    static QHash<QString, DashboardPageFactory> registered;
    return registered;
}
}  // namespace

void DashboardPages::registerPage(const QString& id, DashboardPageFactory factory) {
    factories().insert(id, std::move(factory));
}

// An empty factory counts as registered here, though make() then falls back to the placeholder.
bool DashboardPages::hasPage(const QString& id) { return factories().contains(id); }

QWidget* DashboardPages::make(const QString& id, const DashboardPageContext& context) {
    const auto it = factories().constFind(id);
    // Calling an empty std::function would throw, hence the second test. A factory that returns
    // null also ends at the placeholder, so callers always get a widget.
    if (it != factories().cend() && *it) {
        if (QWidget* page = (*it)(context)) return page;
    }
    return new PlaceholderPage(id, context.users, context.host);
}

void DashboardPages::reset() { factories().clear(); }

PlaceholderPage::PlaceholderPage(const QString& entryId, UserCubit* users, QWidget* parent)
    : QWidget(parent), m_entryId(entryId), m_users(users) {
    setObjectName(QStringLiteral("placeholderPage_") + entryId);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    // The stretch stays last and holds the header at the top; rebuild() inserts at index 0, before
    // it.
    layout->addStretch(1);
    connect(&Localization::instance(), &Localization::languageChanged, this, &PlaceholderPage::rebuild);
    if (m_users) connect(m_users, &UserCubit::stateChanged, this, &PlaceholderPage::rebuild);
    rebuild();
}

QString PlaceholderPage::titleText() const {
    const SidebarEntry* entry = sidebarEntry(m_entryId);
    // An id without an entry shows as its own title.
    return entry ? entry->title(Localization::instance().isAr()) : m_entryId;
}

void PlaceholderPage::rebuild() {
    const SidebarEntry* entry = sidebarEntry(m_entryId);
    auto* header = new ScreenHeader({.title = titleText(), .icon = entry ? entry->icon : KitIcon()}, this);
    // A QPointer: once the cubit is destroyed, later headers carry no user.
    if (m_users) {
        const User& user = m_users->user();
        header->setCurrentUser({user.name, user.photoPath.value_or(QString()), user.isManager()});
    }
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    if (m_header) {
        delete layout->replaceWidget(m_header, header);  // the old slot item is handed back to us
        // Deferred, so that a handler of the old header still running can finish first.
        m_header->deleteLater();
    } else {
        layout->insertWidget(0, header);
    }
    m_header = header;
}
