/*
 * Writes, lists and prunes marker folders that each hold a small metadata.json. Creating one
 * checks the reason, makes the folder and commits the metadata; listing reads the files back
 * through _jsonToMap, which takes both current JSON and an older unescaped form. Pruning looks at
 * folder names alone, because the milliseconds in the name give the age. createCheckpoint,
 * getAllCheckpoints and pruneOldCheckpoints turn a std::exception into an error line in the log,
 * so their callers learn of a failure from the return value or the log.
 */
#include "core/services/checkpoint_service.h"

#include "core/error/exceptions.h"
#include "core/logging/file_logger.h"
#include "core/utils/app_paths.h"
#include "core/utils/clock.h"
#include "core/utils/private_files.h"
#include "core/utils/retention.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>
#include <mutex>

namespace {

const QString kSource = QStringLiteral("CheckpointService");
const QString kMetadataFile = QStringLiteral("metadata.json");

// The reason becomes part of a folder name: it must stay one folder directly
// inside the checkpoints folder and be a name any file system can hold.
void checkReason(const QString& reason) {
    const bool hasControl =
        std::any_of(reason.cbegin(), reason.cend(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
    // Both separators are refused on every platform, and ".." anywhere in the text, so "v1..2"
    // fails too. An empty reason passes and gives a name that ends in an underscore.
    if (reason.contains(QLatin1Char('/')) || reason.contains(QLatin1Char('\\')) ||
        reason.contains(QStringLiteral("..")) || hasControl)
        throw FileSystemException(QStringLiteral("The checkpoint reason cannot be used in a folder name: ") + reason);
}

// A JSON string literal, quotes included, escaped by Qt's JSON writer.
QString jsonString(const QString& value) {
    // A QJsonDocument holds an array or an object, not a bare string, so the value travels in a
    // one-element array and the first and last bytes, the brackets, are cut off again.
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

// Qt's JSON reader takes an unknown escape such as "\U" as the bare letter;
// a file with one is from the older writer, whose backslashes are literal.
bool escapesAreValid(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('\\')) continue;
        if (i + 1 >= text.size() || !QStringLiteral("\"\\/bfnrtu").contains(text.at(i + 1))) return false;
        // Steps over the escaped character, so the second backslash of a "\\" pair does not start
        // an escape of its own.
        ++i;
    }
    return true;
}

// "checkpoint_1700000000000_login" gives 1700000000000. A name of another shape, or a number too
// large for 64 bits, gives 0, which pruning reads as no date.
qint64 stampOf(const QString& name) {
    static const QRegularExpression stamp(QStringLiteral("^checkpoint_(\\d+)"));
    const auto match = stamp.match(name);
    return match.hasMatch() ? match.captured(1).toLongLong() : 0;
}

// One pruning at a time in this process: two would race for the same folders.
std::mutex g_pruning;

}  // namespace

QString CheckpointService::_getCheckpointsPath() {
    const QString path = QDir(AppPaths::dataRoot()).filePath(QStringLiteral("checkpoints"));
    // Throws instead of returning an empty path, which QDir would take for the current directory.
    if (!PrivateFiles::makeFolder(path)) throw FileSystemException(QStringLiteral("Cannot create the folder ") + path);
    return path;
}

bool CheckpointService::createCheckpoint(const QString& reason, const QString& user) const {
    // Both variables stand outside the try block because the catch block needs them to undo a
    // half-made checkpoint.
    QString folder;
    bool madeFolder = false;
    try {
        checkReason(reason);
        const QString root = _getCheckpointsPath();
        const QString name =
            QStringLiteral("checkpoint_") + QString::number(Clock::nowMs()) + QLatin1Char('_') + reason;
        folder = QDir(root).filePath(name);
        // Must be asked before makeFolder, since afterwards the folder exists either way. Two
        // checkpoints with one reason in the same millisecond share a folder: the second replaces
        // the metadata, and if it fails it leaves the first one's folder standing.
        madeFolder = !QFileInfo::exists(folder);
        if (!PrivateFiles::makeFolder(folder))
            throw FileSystemException(QStringLiteral("Cannot create the folder ") + folder);

        const Entries entries{{QStringLiteral("reason"), reason},
                              {QStringLiteral("user"), user},
                              {QStringLiteral("timestamp"), isoNow()},
                              {QStringLiteral("path"), QDir::toNativeSeparators(folder)}};
        // QSaveFile writes to a temporary file and puts it in place on commit, so a reader does
        // not meet half-written metadata. The permissions are narrowed before the text is written,
        // and the first step that fails ends the chain.
        QSaveFile file(QDir(folder).filePath(kMetadataFile));
        if (!file.open(QIODevice::WriteOnly) ||
            !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
            file.write(_mapToJson(entries).toUtf8()) < 0 || !file.commit())
            throw FileSystemException(QStringLiteral("Cannot write ") + file.fileName() + QStringLiteral(": ") +
                                      file.errorString());

        FileLogger::info(QStringLiteral("Checkpoint created: ") + name, kSource);
        return true;
    } catch (const std::exception& e) {
        // The file object was destroyed when the exception left the try block, so its temporary
        // file is closed before the folder is deleted.
        if (madeFolder) QDir(folder).removeRecursively();
        FileLogger::error(QStringLiteral("Failed to create checkpoint"), exceptionText(e), kSource);
        return false;
    }
}

QList<CheckpointService::Metadata> CheckpointService::getAllCheckpoints() const {
    try {
        const QDir root(_getCheckpointsPath());
        QFileInfoList folders = root.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
        // The modification time decides, and the number in the name breaks a tie, as when two
        // folders were made within one tick of a coarse file system clock. Folders equal in both
        // keep the order of the listing.
        std::stable_sort(folders.begin(), folders.end(), [](const QFileInfo& a, const QFileInfo& b) {
            const QDateTime ta = a.lastModified(), tb = b.lastModified();
            if (ta != tb) return ta > tb;
            return stampOf(a.fileName()) > stampOf(b.fileName());
        });

        QList<Metadata> result;
        for (const auto& folder : folders) {
            QFile file(QDir(folder.absoluteFilePath()).filePath(kMetadataFile));
            if (!file.exists()) continue;
            // Removed meanwhile by the pruning of another till: not an error.
            if (!file.open(QIODevice::ReadOnly) && !file.exists()) continue;
            // A file that exists but cannot be opened ends the whole listing: the catch block
            // returns an empty list, not the entries read so far.
            if (!file.isOpen())
                throw FileSystemException(QStringLiteral("Cannot read ") + file.fileName() + QStringLiteral(": ") +
                                          file.errorString());
            result << _jsonToMap(QString::fromUtf8(file.readAll()));
        }
        return result;
    } catch (const std::exception& e) {
        FileLogger::error(QStringLiteral("Failed to get checkpoints"), exceptionText(e), kSource);
        return {};
    }
}

// Works on names and a given time without touching the disk. Names such as "checkpoint_login" or
// "checkpoint_0_x" have no positive number and are not handed to Retention.
QStringList CheckpointService::checkpointsToPrune(const QStringList& names, const QDateTime& now) {
    QList<std::pair<qint64, QString>> dated;
    for (const QString& name : names)
        if (const qint64 stamp = stampOf(name); stamp > 0) dated.append({stamp, name});
    return Retention::toRemove(std::move(dated), kKept, kDailyKeptDays, now);
}

void CheckpointService::pruneOldCheckpoints() const {
    const std::lock_guard lock(g_pruning);
    try {
        const QDir root(_getCheckpointsPath());
        // Listed under the lock, so a second caller in this process starts from what the first one
        // left.
        const QStringList names =
            root.entryList({QStringLiteral("checkpoint_*")}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
        for (const QString& name : checkpointsToPrune(names, Clock::now())) {
            QDir folder(root.filePath(name));
            // Another till on the same folder may have removed it first.
            if (folder.removeRecursively() || !folder.exists())
                FileLogger::info(QStringLiteral("Removed old checkpoint: ") + name, kSource);
            else FileLogger::error(QStringLiteral("Failed to remove old checkpoint: ") + name, {}, kSource);
        }
    } catch (const std::exception& e) {
        FileLogger::error(QStringLiteral("Failed to remove old checkpoints"), exceptionText(e), kSource);
    }
}

// Built by hand because QJsonObject sorts its keys and would lose the given order. No entries give
// "{}".
QString CheckpointService::_mapToJson(const Entries& entries) {
    QString text = QStringLiteral("{");
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (i > 0) text += QLatin1Char(',');
        text += jsonString(entries.at(i).first) + QLatin1Char(':') + jsonString(entries.at(i).second);
    }
    return text + QLatin1Char('}');
}

CheckpointService::Metadata CheckpointService::_jsonToMap(const QString& text) {
    Metadata map;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    // The escape check stands beside the parser's verdict because a text can parse without error
    // and still have lost backslashes. Valid JSON that is not an object, such as an array, also
    // goes to the piecewise reading below.
    if (escapesAreValid(text) && error.error == QJsonParseError::NoError && document.isObject()) {
        const QJsonObject object = document.object();
        for (auto it = object.begin(); it != object.end(); ++it)
            map.insert(it.key(), it.value().isString() ? it.value().toString() : it.value().toVariant().toString());
        return map;
    }

    // Files of the older writer put values in quotes without escaping them, so
    // they are often not JSON: take them apart piece by piece.
    QString body = text;
    body.remove(QLatin1Char('{')).remove(QLatin1Char('}'));
    for (const QString& piece : body.split(QLatin1Char(','))) {
        // Only the first colon separates, so the piece "path":"C:\Users" gives the key path and
        // the value C:\Users with its drive colon intact. A piece without a colon is skipped, so
        // an empty text gives an empty map.
        const qsizetype colon = piece.indexOf(QLatin1Char(':'));
        if (colon < 0) continue;
        const QString key = QString(piece.left(colon)).remove(QLatin1Char('"')).trimmed();
        const QString value = QString(piece.mid(colon + 1)).remove(QLatin1Char('"')).trimmed();
        // A key that occurs twice keeps its last value.
        map.insert(key, value);
    }
    return map;
}
