#pragma once

#include <QList>
#include <QString>

#include <exception>

// Why the store could not be opened at start, in the terms of the person at
// the till: what is wrong, with which file or folder, and what to do. The
// interface language is kept in the store itself, so both languages are told.
struct StoreOpenFailure {
    enum class Kind {
        newerVersion,  // written by a newer version of the system
        notAStore,     // not a store, damaged, or a folder where the file should be
        noPermission,  // a folder or file the account may not write to
        inUse,         // another window holds it (a restore under way)
        diskFull,
        other,
    };

    Kind kind = Kind::other;
    // The file or folder the cause is about.
    QString path;
    // newerVersion: the store version the file carries.
    int schemaVersion = 0;
    // notAStore: the data root, where the backups are and the newest of them
    // (empty when there is none).
    QString dataRoot;
    QString backupsFolder;
    QString newestBackup;
    // The error as the storage gave it, for the log.
    QString detail;

    // A file or folder the explanation speaks of, with what it is.
    struct Place {
        QString captionAr;
        QString captionEn;
        QString path;
    };

    QString title(bool arabic) const;
    // What is wrong and what to do; it names the places by what they are,
    // and `places` gives their paths (kept out of the sentences, where a
    // long path would break the lines of either language).
    QString text(bool arabic) const;
    QList<Place> places() const;

    // Works the cause out from the open's error and the state of the files:
    // the data root (empty when it could not even be named) and the store's file.
    static StoreOpenFailure classify(const std::exception& error, const QString& dataRoot, const QString& databasePath);
    // The newest backup folder under `backupsFolder` that holds a copy of the
    // store; empty when there is none.
    static QString newestBackupIn(const QString& backupsFolder);
};
