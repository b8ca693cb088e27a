// Writes the scale store, or tells where the cached one is.
//   tallora-scale-fixture                 path of the cached store (written when missing)
//   tallora-scale-fixture --out FILE      a new store at FILE
//   tallora-scale-fixture --data-root DIR a copy of the cached store as DIR/database.db
#include "scale/scale_fixture.h"
#include "scale/scale_store.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    try {
        if (args.size() == 2 && args.at(0) == QLatin1String("--out")) {
            const ScaleFixture::Summary summary = ScaleFixture::generate(args.at(1));
            std::printf("%s: %lld products, %lld sales, %lld lines, %lld activity entries in %lld ms\n",
                        qPrintable(args.at(1)), static_cast<long long>(summary.products),
                        static_cast<long long>(summary.sales), static_cast<long long>(summary.lines),
                        static_cast<long long>(summary.activities), static_cast<long long>(summary.milliseconds));
        } else if (args.size() == 2 && args.at(0) == QLatin1String("--data-root")) {
            std::printf("%s\n", qPrintable(ScaleFixture::copyInto(args.at(1))));
        } else if (args.isEmpty()) {
            std::printf("%s\n", qPrintable(ScaleFixture::cachedDatabase()));
        } else {
            std::fprintf(stderr, "usage: %s [--out FILE | --data-root DIR]\n", argv[0]);
            return 2;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
