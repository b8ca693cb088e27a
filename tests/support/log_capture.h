#pragma once

#include "core/logging/file_logger.h"
#include "support/logging_test_access.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

// Sends the log to a folder of its own for the life of the object, so a test
// can read back the lines that the code under test wrote.
class LogCapture {
public:
    LogCapture() {
        FileLoggerTestAccess::reset();
        FileLogger::instance().initialize(m_dir.path());
    }
    ~LogCapture() { FileLoggerTestAccess::reset(); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Every line of the log so far, as written.
    QStringList rawLines() const {
        FileLogger::instance().flush();
        QFile file(FileLogger::instance().currentFilePath());
        if (!file.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    }

    // The entries without their time stamp, e.g. "[INFO    ] [Init] Ready",
    // each followed by its "  Error: ..." line when it has one.
    QStringList entries() const {
        static const QRegularExpression stamp(QStringLiteral("^\\[\\d{4}-\\d\\d-\\d\\d [^\\]]*\\] "));
        QStringList result;
        for (const QString& line : rawLines()) {
            if (line.startsWith(QStringLiteral("  Error: "))) result << line;
            else if (const auto match = stamp.match(line); match.hasMatch()) result << line.mid(match.capturedLength());
        }
        return result;
    }

    // How many entries start with `prefix` (level, source and message start).
    qsizetype count(const QString& prefix) const {
        qsizetype n = 0;
        for (const QString& entry : entries())
            if (entry.startsWith(prefix)) ++n;
        return n;
    }

    // The "  Error: ..." text that follows the first entry starting with `prefix`.
    QString errorAfter(const QString& prefix) const {
        const QStringList all = entries();
        for (qsizetype i = 0; i + 1 < all.size(); ++i)
            if (all.at(i).startsWith(prefix) && all.at(i + 1).startsWith(QStringLiteral("  Error: ")))
                return all.at(i + 1).mid(9);
        return {};
    }

private:
    QTemporaryDir m_dir;
};
