/*
 * Turns the error that stopped the store from opening into a cause, and the cause into the words
 * and paths shown to the person at the till. classify looks at the exception, then at the folders
 * and the file, then at what is left of SQLite's code; the first test that matches settles the
 * kind, so the order of the tests is part of the result. The causes leave through one helper,
 * which also looks for a backup to restore when the store is unreadable. The texts work from the
 * stored fields, but look at the disk again to tell a folder from a file.
 */
#include "core/data/persistence/store_open_failure.h"

#include "build_settings.h"
#include "core/data/persistence/backup_manager.h"
#include "core/data/sqlite/sqlite_manager.h"
#include "core/error/exceptions.h"
#include "core/error/storage_failure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <unistd.h>

namespace {

// Creating a file in a folder takes both write and search permission, and SQLite keeps its journal
// or WAL files beside the database. A missing folder gives false too, so callers make sure it
// exists first.
bool mayWriteIn(const QString& folder) { return ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0; }

// False for a missing file as well: classify asks whether it exists first, or a store not yet
// created would pass for a forbidden one.
bool mayReadAndWrite(const QString& file) { return ::access(QFile::encodeName(file).constData(), R_OK | W_OK) == 0; }

// The nearest folder up from `path` that exists (`path` itself when it does).
QString nearestExisting(const QString& path) {
    // With only /srv present, /srv/shop/data climbs to /srv/shop, then to /srv, and stops there.
    QString current = QDir::cleanPath(path);
    while (!QFileInfo::exists(current)) {
        const QString parent = QFileInfo(current).path();
        // The top of a path is its own parent; without this the loop would not end when nothing on
        // the way up exists.
        if (parent == current) break;
        current = parent;
    }
    return current;
}

// Whether the place the failure is about is a folder (else the store's file,
// or a file where a folder should be).
bool isFolder(const StoreOpenFailure& failure) {
    const QFileInfo info(failure.path);
    if (info.exists()) return info.isDir();
    // Nothing is there to look at, so the path's text decides: database.db directly under the data
    // root is the file, and any other missing path, such as a data root never created, is called a
    // folder.
    return failure.path != QDir(failure.dataRoot).filePath(QStringLiteral("database.db"));
}

// Takes the failure by value and hands the copy back, so the detail, data root and schema version
// must be filled in before the call.
StoreOpenFailure made(StoreOpenFailure failure, StoreOpenFailure::Kind kind, const QString& path) {
    failure.kind = kind;
    failure.path = path;
    // Only the notAStore text offers a restore, so other causes skip the search. Without a data
    // root the joined path would be relative and point into the working directory.
    if (kind == StoreOpenFailure::Kind::notAStore && !failure.dataRoot.isEmpty()) {
        failure.backupsFolder = QDir(failure.dataRoot).filePath(QStringLiteral("backups"));
        failure.newestBackup = StoreOpenFailure::newestBackupIn(failure.backupsFolder);
    }
    return failure;
}

}  // namespace

// Returns the first listed folder with a database.db file in it, so "newest" rests on the order
// listBackups gives. If the first of three folders lacks the file, the second is returned. Only
// the file's presence is tested, not whether it opens.
QString StoreOpenFailure::newestBackupIn(const QString& backupsFolder) {
    try {
        for (const QString& folder : BackupManager::listBackups(backupsFolder))
            if (QFileInfo(QDir(folder).filePath(QStringLiteral("database.db"))).isFile()) return folder;
    } catch (const std::exception&) {
        // An unreadable backups folder has no newest backup to name.
    }
    // Errors end here too instead of leaving the function: this runs while another failure is
    // being explained, and a second exception would take its place.
    return {};
}

StoreOpenFailure StoreOpenFailure::classify(const std::exception& error, const QString& dataRoot,
                                            const QString& databasePath) {
    StoreOpenFailure failure;
    failure.detail = exceptionText(error);
    failure.dataRoot = dataRoot;
    // Without a database path the data root stands in, so the explanation still has a place to
    // name.
    const QString file = databasePath.isEmpty() ? dataRoot : databasePath;

    if (const auto* newer = dynamic_cast<const NewerStoreException*>(&error)) {
        failure.schemaVersion = newer->version();
        return made(failure, Kind::newerVersion, file);
    }
    if (StorageFailure::isDiskFullError(error)) return made(failure, Kind::diskFull, file);
    const auto* storage = dynamic_cast<const DatabaseException*>(&error);
    // SQLite's extended codes carry the primary code in their low byte: SQLITE_BUSY_SNAPSHOT is
    // 517, and 517 & 0xff is 5, SQLITE_BUSY. An exception of another type gives 0, which matches
    // none of the codes tested below, so only the folders and the file can explain it.
    const int code = storage ? storage->code() & 0xff : 0;
    // Settled before the folders are examined, so a permission problem found there cannot hide a
    // lock.
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED) return made(failure, Kind::inUse, file);

    // SQLite says only "unable to open database file": the folders say why.
    if (!dataRoot.isEmpty()) {
        const QFileInfo root(dataRoot);
        if (!root.exists()) {
            // A missing data root has to be created inside its nearest existing ancestor, so that
            // is the folder whose permission counts and the one named.
            const QString existing = nearestExisting(dataRoot);
            if (QFileInfo(existing).isDir() && !mayWriteIn(existing))
                return made(failure, Kind::noPermission, existing);
            // A plain file stands where a folder of the path should be. When the ancestor is a
            // writable folder neither test returns, and the checks after this block decide.
            if (!QFileInfo(existing).isDir()) return made(failure, Kind::notAStore, existing);
        } else if (!root.isDir()) {
            return made(failure, Kind::notAStore, dataRoot);
        } else if (!mayWriteIn(dataRoot)) {
            return made(failure, Kind::noPermission, dataRoot);
        }
    }
    const QFileInfo info(file);
    // Comes before the permission test, which could refuse a folder here and blame the account
    // instead.
    if (info.isDir()) return made(failure, Kind::notAStore, file);
    if (info.exists() && !mayReadAndWrite(file)) return made(failure, Kind::noPermission, file);
    if (code == SQLITE_NOTADB || code == SQLITE_CORRUPT) return made(failure, Kind::notAStore, file);
    // The checks above found nothing forbidden, yet SQLite was refused, so the data folder is
    // named rather than the file, when it is known.
    if (code == SQLITE_READONLY || code == SQLITE_PERM || code == SQLITE_AUTH)
        return made(failure, Kind::noPermission, dataRoot.isEmpty() ? file : dataRoot);
    // SQLITE_CANTOPEN also ends here when neither the folders nor the file explained it.
    return made(failure, Kind::other, file);
}

// The switch has no default, so a compiler can warn when a new Kind lacks a title; `other` falls
// through to the general one.
QString StoreOpenFailure::title(bool arabic) const {
    switch (kind) {
        case Kind::newerVersion:
            return arabic ? QStringLiteral("هذا المتجر يحتاج إلى إصدار أحدث من تالورا")
                          : QStringLiteral("This store needs a newer version of Tallora POS");
        case Kind::notAStore:
            return arabic ? QStringLiteral("تعذّرت قراءة ملف المتجر")
                          : QStringLiteral("The store's file cannot be read");
        case Kind::noPermission:
            return arabic ? QStringLiteral("لا يُسمح لتالورا بالكتابة في مجلد بياناته")
                          : QStringLiteral("Tallora POS may not write to its data folder");
        case Kind::inUse:
            return arabic ? QStringLiteral("المتجر مشغول في نافذة أخرى")
                          : QStringLiteral("The store is busy in another window");
        case Kind::diskFull:
            return arabic ? QStringLiteral("قرص هذا الجهاز ممتلئ") : QStringLiteral("This computer's disk is full");
        case Kind::other:
            break;
    }
    return arabic ? QStringLiteral("تعذّر فتح المتجر") : QStringLiteral("The store could not be opened");
}

QString StoreOpenFailure::text(bool arabic) const {
    const bool aFolder = isFolder(*this);
    switch (kind) {
        case Kind::newerVersion: {
            const QString version = QString::fromLatin1(build_settings::kAppVersion);
            // For a file at store version 12 and a build that reads up to 11, the text names 12
            // first and 11 last. All three values go into one arg call, so a percent sign inside
            // one is not taken for a placeholder.
            const QString readsUpTo = QString::number(SqliteManager::kSchemaVersion);
            return arabic ? QStringLiteral(
                                "حُفظ المتجر في الملف أدناه بإصدار أحدث من تالورا (إصدار المتجر %1)، وهذا "
                                "الإصدار (%2) يقرأ حتى إصدار المتجر %3 فقط. شغّله بالإصدار الذي حفظه أو "
                                "بإصدار أحدث منه. تُرك الملف كما هو.")
                                .arg(QString::number(schemaVersion), version, readsUpTo)
                          : QStringLiteral(
                                "The store in the file below was saved by a newer version of Tallora POS "
                                "(store version %1); this version (%2) reads up to store version %3. Start "
                                "it with the version that saved it, or a later one. The file was left as "
                                "it is.")
                                .arg(QString::number(schemaVersion), version, readsUpTo);
        }
        case Kind::notAStore: {
            QString text = arabic ? QStringLiteral("ما في المسار أدناه ليس متجر تالورا، أو أنه تالف. تُرك كما هو. ")
                                  : QStringLiteral(
                                        "What is at the path below is not a Tallora POS store, or it is "
                                        "damaged. It was left as it is. ");
            // The advice moves the unreadable file away before the copy is made, so the copy does
            // not overwrite it.
            if (!newestBackup.isEmpty()) {
                text += arabic ? QStringLiteral(
                                     "للعودة إلى أحدث نسخة احتياطية: أغلق التطبيق، وانقله خارج مجلد البيانات، "
                                     "وانسخ الملف database.db من مجلد أحدث نسخة احتياطية إلى مجلد البيانات، "
                                     "ثم شغّل التطبيق من جديد.")
                               : QStringLiteral(
                                     "To go back to the newest backup: close Tallora POS, move it out of the "
                                     "data folder, copy database.db from the newest backup's folder into "
                                     "the data folder, and start Tallora POS again.");
            } else {
                text += arabic ? QStringLiteral(
                                     "لا توجد نسخة احتياطية. انقله خارج مجلد البيانات ليبدأ التطبيق بمتجر "
                                     "فارغ، واحتفظ به لمن يستطيع إصلاحه.")
                               : QStringLiteral(
                                     "There is no backup. Move it out of the data folder to start with an "
                                     "empty store, and keep it for someone who can repair it.");
            }
            return text;
        }
        case Kind::noPermission:
            // The two wordings follow the two tests in classify: writing for a folder, reading and
            // writing for a file.
            return aFolder ? (arabic ? QStringLiteral("لا يُسمح للحساب الذي يشغّل تالورا بالكتابة في المجلد أدناه. امنحه "
                                                      "إذن القراءة والكتابة فيه (أو اطلب ذلك ممن يدير هذا الجهاز)، ثم "
                                                      "شغّل التطبيق من جديد. لم يتغير شيء.")
                                     : QStringLiteral("The account that runs Tallora POS may not write to the folder "
                                                      "below. Give it permission to read and write there (or ask "
                                                      "whoever looks after this computer), then start Tallora POS "
                                                      "again. Nothing was changed."))
                           : (arabic ? QStringLiteral("لا يُسمح للحساب الذي يشغّل تالورا بالقراءة والكتابة في الملف "
                                                      "أدناه. امنحه الإذن (أو اطلب ذلك ممن يدير هذا الجهاز)، ثم شغّل "
                                                      "التطبيق من جديد. لم يتغير شيء.")
                                     : QStringLiteral("The account that runs Tallora POS may not read and write the "
                                                      "file below. Give it permission (or ask whoever looks after this "
                                                      "computer), then start Tallora POS again. Nothing was changed."));
        case Kind::inUse:
            return arabic ? QStringLiteral(
                                "نافذة أخرى من تالورا تستبدل المتجر (استعادة نسخة احتياطية) أو تشغله. "
                                "انتظر حتى تنتهي، ثم شغّل التطبيق من جديد.")
                          : QStringLiteral(
                                "Another Tallora POS window is replacing the store (a backup restore) or "
                                "keeps it busy. Wait until it is done, then start Tallora POS again.");
        case Kind::diskFull:
            return StorageFailure::diskFullAtStartText(arabic);
        case Kind::other:
            break;
    }
    // The one text that quotes the raw error, since no clearer cause was found.
    return arabic ? QStringLiteral(
                        "تعذّر فتح المتجر: %1. لم يتغير شيء. شغّل التطبيق من جديد؛ وإن تكرر ذلك فالسبب "
                        "مدوّن في السجل.")
                        .arg(detail)
                  : QStringLiteral(
                        "The store could not be opened: %1. Nothing was changed. Start Tallora POS again; "
                        "if this keeps happening, the cause is in the log.")
                        .arg(detail);
}

// The place the failure is about comes first, under the caption that fits it; text refers to it as
// the one "below".
QList<StoreOpenFailure::Place> StoreOpenFailure::places() const {
    const bool aFolder = isFolder(*this);
    QList<Place> places{aFolder ? Place{QStringLiteral("المجلد"), QStringLiteral("Folder"), path}
                                : Place{QStringLiteral("الملف"), QStringLiteral("File"), path}};
    // The restore advice speaks of the data folder, so its path is needed too, unless the failure
    // is about that folder and it is already listed. A damaged database.db with a backup gives
    // three places: file, data folder and newest backup.
    if (kind == Kind::notAStore && !dataRoot.isEmpty() && path != dataRoot)
        places << Place{QStringLiteral("مجلد البيانات"), QStringLiteral("Data folder"), dataRoot};
    if (kind == Kind::notAStore && !newestBackup.isEmpty())
        places << Place{QStringLiteral("أحدث نسخة احتياطية"), QStringLiteral("Newest backup"), newestBackup};
    return places;
}
