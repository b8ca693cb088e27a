#include "app/ui/products_page.h"

#include "core/auth/permissions.h"
#include "app/app_services.h"
#include "features/auth/state/user_cubit.h"
#include "features/products/state/product_cubit.h"
#include "features/products/ui/screen/products_screen.h"

#include <QPointer>

QWidget* makeProductsPage(AppServices& services, QWidget* parent) {
    ProductsScreen::Dependencies deps;
    deps.cubit = services.products.get();
    const QPointer<UserCubit> users(services.users.get());
    auto signedInUser = [users]() -> const User* { return users ? users->signedInUser() : nullptr; };
    deps.isManager = [signedInUser] { return Permissions::isManager(roleOf(signedInUser())); };
    deps.headerUser = [signedInUser] {
        HeaderUser shown;
        if (const User* user = signedInUser()) {
            shown.displayName = user->name;
            shown.photoPath = user->photoPath.value_or(QString());
            shown.isManager = Permissions::isManager(roleOf(user));
        }
        return shown;
    };
    // The page lists the holder's first page under its filters and does not
    // read it itself: it is read again each time the page is opened.
    if (deps.cubit) deps.cubit->getAllProducts();
    return new ProductsScreen(std::move(deps), parent);
}
