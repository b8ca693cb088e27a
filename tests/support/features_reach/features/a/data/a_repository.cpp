// Planted for the check's own test: a repository that fetches the store.
#include "features/a/data/a_repository.h"

ARepository::ARepository(StoreAccess store) : m_store(std::move(store)) {}

int ARepository::count() { return globalSqliteManager().query(QStringLiteral("a")).size(); }
