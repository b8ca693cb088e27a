// Runs the benchmarks named by a rows file and prints one table line per
// benchmark they select, under the row of the table it belongs to.
//
//   tallora-bench-scale --build BUILD_DIR ROWS_FILE...
//
// A rows file holds one row per line, fields separated by "|":
//   what a cashier or manager does | aim | program | benchmark filter
// The program is a Google Benchmark executable, given relative to the build
// folder; the filter, the last field, is its --benchmark_filter regular
// expression and may hold "|". Several
// rows may name the same program and filter: it runs once. A program that is
// not built yet leaves its row marked so instead of stopping the table.
// Empty lines and lines starting with "#" are skipped.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QStringList>
#include <QTemporaryFile>
#include <QTextStream>

#include <cstdio>

namespace {

struct Row {
    QString what;
    QString aim;
    QString program;
    QString filter;
};

struct Figure {
    QString benchmark;
    QString text;
};

// Keys of a benchmark's JSON entry that are not counters of its own.
const QStringList kStandardKeys = {
    QStringLiteral("name"),
    QStringLiteral("family_index"),
    QStringLiteral("per_family_instance_index"),
    QStringLiteral("run_name"),
    QStringLiteral("run_type"),
    QStringLiteral("repetitions"),
    QStringLiteral("repetition_index"),
    QStringLiteral("threads"),
    QStringLiteral("iterations"),
    QStringLiteral("real_time"),
    QStringLiteral("cpu_time"),
    QStringLiteral("time_unit"),
    QStringLiteral("label"),
    QStringLiteral("error_occurred"),
    QStringLiteral("error_message"),
    QStringLiteral("aggregate_name"),
    QStringLiteral("aggregate_unit"),
    QStringLiteral("items_per_second"),
    QStringLiteral("bytes_per_second"),
    QStringLiteral("big_o"),
    QStringLiteral("rms"),
};

QString number(double value) {
    if (value >= 100) return QString::number(value, 'f', 0);
    if (value >= 10) return QString::number(value, 'f', 1);
    return QString::number(value, 'g', 3);
}

QString describe(const QJsonObject& entry) {
    if (entry.value(QStringLiteral("error_occurred")).toBool())
        return QStringLiteral("FAILED: ") + entry.value(QStringLiteral("error_message")).toString();
    QStringList parts;
    parts << number(entry.value(QStringLiteral("real_time")).toDouble()) + QLatin1Char(' ') +
                 entry.value(QStringLiteral("time_unit")).toString();
    for (auto it = entry.constBegin(); it != entry.constEnd(); ++it) {
        if (kStandardKeys.contains(it.key()) || !it.value().isDouble()) continue;
        parts << it.key() + QLatin1Char('=') + number(it.value().toDouble());
    }
    const QString label = entry.value(QStringLiteral("label")).toString();
    if (!label.isEmpty()) parts << label;
    return parts.join(QStringLiteral(", "));
}

// The figures of one program and filter: the median of repeated runs where
// there are repetitions, else each run.
QList<Figure> run(const QString& buildDir, const Row& row) {
    const QString program = QDir(buildDir).filePath(row.program);
    if (!QFileInfo(program).isExecutable()) return {{QString(), QStringLiteral("not built: ") + row.program}};
    // The figures come through a file: the program's own output (its log
    // lines, the first build of the scale store) goes to the terminal.
    QTemporaryFile out;
    if (!out.open()) return {{QString(), QStringLiteral("FAILED: no room for the figures")}};
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(program,
                  {QStringLiteral("--benchmark_filter=") + row.filter,
                   QStringLiteral("--benchmark_out=") + out.fileName(), QStringLiteral("--benchmark_out_format=json")});
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit)
        return {{QString(), QStringLiteral("FAILED: ") + row.program + QStringLiteral(" did not finish")}};
    const QJsonDocument document = QJsonDocument::fromJson(out.readAll());
    const QJsonArray entries = document.object().value(QStringLiteral("benchmarks")).toArray();
    if (entries.isEmpty())
        return {{QString(),
                 QStringLiteral("FAILED: no benchmark of ") + row.program + QStringLiteral(" matches ") + row.filter}};

    QSet<QString> aggregated;
    for (const auto& value : entries) {
        const QJsonObject entry = value.toObject();
        if (entry.value(QStringLiteral("aggregate_name")).toString() == QLatin1String("median"))
            aggregated.insert(entry.value(QStringLiteral("run_name")).toString());
    }
    QList<Figure> figures;
    for (const auto& value : entries) {
        const QJsonObject entry = value.toObject();
        const QString runName = entry.value(QStringLiteral("run_name")).toString();
        const bool aggregate = entry.value(QStringLiteral("run_type")).toString() == QLatin1String("aggregate");
        if (aggregated.contains(runName) &&
            !(aggregate && entry.value(QStringLiteral("aggregate_name")).toString() == QLatin1String("median")))
            continue;
        if (!aggregated.contains(runName) && aggregate) continue;
        figures.append({runName.isEmpty() ? entry.value(QStringLiteral("name")).toString() : runName, describe(entry)});
    }
    return figures;
}

QList<Row> readRows(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        return {};
    }
    QList<Row> rows;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        // The filter comes last and may hold "|" of its own.
        QStringList fields = line.split(QLatin1Char('|'));
        if (fields.size() > 4) fields = fields.mid(0, 3) << QStringList(fields.mid(3)).join(QLatin1Char('|'));
        if (fields.size() != 4) {
            std::fprintf(stderr, "%s: a row needs four fields: %s\n", qPrintable(path), qPrintable(line));
            continue;
        }
        rows.append({fields[0].trimmed(), fields[1].trimmed(), fields[2].trimmed(), fields[3].trimmed()});
    }
    return rows;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString buildDir = QStringLiteral("build");
    if (args.size() >= 2 && args.first() == QLatin1String("--build")) {
        buildDir = args.at(1);
        args = args.mid(2);
    }
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: %s [--build BUILD_DIR] ROWS_FILE...\n", argv[0]);
        return 2;
    }
    QList<Row> rows;
    for (const QString& path : args) rows += readRows(path);

    QHash<QString, QList<Figure>> done;
    QStringList table;
    table << QStringLiteral("| what a cashier or manager does | benchmark | figure | aim |")
          << QStringLiteral("|---|---|---|---|");
    bool failed = false;
    for (const Row& row : rows) {
        const QString key = row.program + QLatin1Char('\n') + row.filter;
        if (!done.contains(key)) done.insert(key, run(buildDir, row));
        for (const Figure& figure : done.value(key)) {
            failed = failed || figure.text.startsWith(QLatin1String("FAILED"));
            table << QStringLiteral("| %1 | %2 | %3 | %4 |").arg(row.what, figure.benchmark, figure.text, row.aim);
        }
    }
    std::printf("\n%s\n", qPrintable(table.join(QLatin1Char('\n'))));
    return failed ? 1 : 0;
}
