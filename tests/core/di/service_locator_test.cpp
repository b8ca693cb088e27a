/*
 * Checks the registry through its public calls. An instance registered ready-made comes back as
 * the same object, a factory runs again for each request, and a lazy singleton runs its builder
 * once, at the first request. Asking for an unregistered type, or registering one twice, has to
 * throw std::logic_error.
 */
#include "core/di/service_locator.h"

#include <gtest/gtest.h>

namespace {
struct Repository {
    virtual ~Repository() = default;
};
struct RepositoryImpl : Repository {};
struct Summary {
    int serial;
};
struct Settings {
    explicit Settings(Repository& repo) : repository(&repo) {}
    Repository* repository;
};
}  // namespace

TEST(ServiceLocator, EachKindHandsOutWhatItPromises) {
    ServiceLocator registry;
    auto impl = std::make_shared<RepositoryImpl>();
    registry.registerSingleton<Repository>(impl);
    registry.registerSingleton<RepositoryImpl>(impl);
    int made = 0;
    registry.registerFactory<Summary>([&] { return std::make_shared<Summary>(Summary{++made}); });
    int settingsMade = 0;
    // The builder looks up Repository when it runs, so that entry must exist by the first
    // get<Settings>().
    registry.registerLazySingleton<Settings>([&] {
        ++settingsMade;
        return std::make_shared<Settings>(registry.get<Repository>());
    });

    EXPECT_EQ(&registry.get<Repository>(), static_cast<Repository*>(&registry.get<RepositoryImpl>()));
    // Both shared pointers live until the comparison ends, so the second Summary cannot reuse the
    // first one's address.
    EXPECT_NE(registry.getShared<Summary>(), registry.getShared<Summary>());
    EXPECT_EQ(made, 2);
    EXPECT_EQ(settingsMade, 0);
    EXPECT_EQ(&registry.get<Settings>(), &registry.get<Settings>());
    EXPECT_EQ(settingsMade, 1);
    EXPECT_EQ(registry.get<Settings>().repository, impl.get());
}

TEST(ServiceLocator, MissingAndDuplicateEntriesAreErrors) {
    ServiceLocator registry;
    EXPECT_FALSE(registry.isRegistered<Repository>());
    EXPECT_THROW(registry.get<Repository>(), std::logic_error);
    registry.registerSingleton<Repository>(std::make_shared<RepositoryImpl>());
    EXPECT_TRUE(registry.isRegistered<Repository>());
    EXPECT_THROW(registry.registerSingleton<Repository>(std::make_shared<RepositoryImpl>()), std::logic_error);
}
