#include "app/ui/products_page.h"

#include "core/auth/permissions.h"
#include "core/di/service_locator.h"
#include "features/auth/state/user_cubit.h"
#include "features/products/state/product_cubit.h"
#include "features/products/ui/screen/products_screen.h"

namespace {

const User* signedInUser() {
    return getIt().isRegistered<UserCubit>() ? getIt().get<UserCubit>().signedInUser() : nullptr;
}

}  // namespace

QWidget* makeProductsPage(QWidget* parent) {
    ProductsScreen::Dependencies deps;
    deps.cubit = &getIt().get<ProductCubit>();
    deps.isManager = [] { return Permissions::isManager(roleOf(signedInUser())); };
    deps.headerUser = [] {
        HeaderUser shown;
        if (const User* user = signedInUser()) {
            shown.displayName = user->name;
            shown.photoPath = user->photoPath.value_or(QString());
            shown.isManager = Permissions::isManager(roleOf(user));
        }
        return shown;
    };
    return new ProductsScreen(std::move(deps), parent);
}
