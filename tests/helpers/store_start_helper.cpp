// The storage start of the application in a process of its own, as another
// account when asked, so a test can meet the folders as a till that may not
// write to them does (tests run as root, who may write anywhere).
//
//   store_start_helper <home> [--as-nobody]
//
// Runs the start's open with HOME at <home> and prints "opened", or
// "failed <kind>" followed by a line "path <path>" and a line "detail <error>".

#include "core/data/persistence/persistence_manager.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <grp.h>
#include <unistd.h>

namespace {

const char* kindName(StoreOpenFailure::Kind kind) {
    switch (kind) {
        case StoreOpenFailure::Kind::newerVersion:
            return "newerVersion";
        case StoreOpenFailure::Kind::notAStore:
            return "notAStore";
        case StoreOpenFailure::Kind::noPermission:
            return "noPermission";
        case StoreOpenFailure::Kind::inUse:
            return "inUse";
        case StoreOpenFailure::Kind::diskFull:
            return "diskFull";
        case StoreOpenFailure::Kind::other:
            return "other";
    }
    return "?";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: store_start_helper <home> [--as-nobody]\n");
        return 2;
    }
    if (argc > 2 && std::strcmp(argv[2], "--as-nobody") == 0 && ::geteuid() == 0) {
        const gid_t nogroup = 65534;
        if (::setgroups(0, nullptr) != 0 || ::setgid(nogroup) != 0 || ::setuid(65534) != 0) {
            std::perror("cannot become nobody");
            return 2;
        }
    }
    ::setenv("HOME", argv[1], 1);
    ::unsetenv("XDG_DATA_HOME");
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Tallora"));
    QCoreApplication::setApplicationName(QStringLiteral("tallora-pos"));

    if (PersistenceInitializer::initialize()) {
        std::printf("opened\n");
        return 0;
    }
    const std::optional<StoreOpenFailure> failure = PersistenceInitializer::lastFailure();
    if (!failure) return 1;
    std::printf("failed %s\npath %s\ndetail %s\n", kindName(failure->kind), failure->path.toUtf8().constData(),
                failure->detail.toUtf8().constData());
    return 1;
}
