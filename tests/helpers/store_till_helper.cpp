// A till in a process of its own, on a data root, driven line by line from
// its standard input, so a test can see what another process's restore or
// open does to it and what it does to them.
//
//   store_till_helper <data root>
//
// Opens the store as the application does and prints "ready" (or
// "open-failed <reason>" and ends). Then, one command a line:
//   sell <id>    stores a sale with its line; prints "sold <id>" or "failed <reason>"
//   hold <ms>    keeps the write lock that long; prints "holding", then "released"
//   quit         closes the store and ends

#include "core/data/persistence/persistence_manager.h"
#include "core/error/storage_failure.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

void say(const QString& line) {
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

void sell(const QString& id) {
    try {
        globalSqliteManager().transaction([&id](SqlOperations& tx) {
            tx.insert(QStringLiteral("sales"),
                      {{QStringLiteral("id"), id},
                       {QStringLiteral("total"), 5.75},
                       {QStringLiteral("items_count"), 1},
                       {QStringLiteral("created_at"), QStringLiteral("2026-01-05T10:00:00.000")}},
                      ConflictAlgorithm::Abort);
            tx.insert(QStringLiteral("sale_items"),
                      {{QStringLiteral("id"), QString(id + QStringLiteral("-1"))},
                       {QStringLiteral("sale_id"), id},
                       {QStringLiteral("product_id"), QStringLiteral("6281000000011")},
                       {QStringLiteral("product_name"), QStringLiteral("Tea")},
                       {QStringLiteral("quantity"), 1.0},
                       {QStringLiteral("price"), 5.75},
                       {QStringLiteral("subtotal"), 5.75}},
                      ConflictAlgorithm::Abort);
        });
        say(QStringLiteral("sold ") + id);
    } catch (const std::exception& e) {
        say(QStringLiteral("failed ") + StorageFailure::describe(e, false));
    }
}

void hold(int ms) {
    SqliteConnection& connection = globalSqliteManager().database();
    SqliteTransaction transaction(connection);
    say(QStringLiteral("holding"));
    QThread::msleep(static_cast<unsigned long>(ms));
    transaction.commit();
    say(QStringLiteral("released"));
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: store_till_helper <data root>\n");
        return 2;
    }
    auto manager = std::make_unique<PersistenceManager>(QString::fromLocal8Bit(argv[1]));
    PersistenceManager* opened = manager.get();
    setGlobalPersistenceManager(std::move(manager));
    try {
        opened->initialize();
    } catch (const std::exception& e) {
        say(QStringLiteral("open-failed ") + QString::fromUtf8(e.what()));
        return 3;
    }
    say(QStringLiteral("ready"));

    std::string line;
    while (std::getline(std::cin, line)) {
        const QString command = QString::fromStdString(line).trimmed();
        if (command.startsWith(QStringLiteral("sell "))) sell(command.mid(5));
        else if (command.startsWith(QStringLiteral("hold "))) hold(command.mid(5).toInt());
        else if (command == QStringLiteral("quit")) break;
    }
    setGlobalPersistenceManager(nullptr);
    return 0;
}
