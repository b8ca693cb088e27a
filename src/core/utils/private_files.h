#pragma once

#include <QString>

#include <cstdio>

// The till's data (sales, password hashes, logs) is for the account that runs
// the till only: its folders are owner-only (0700) and its files owner
// read/write (0600), whatever the process's umask.
namespace PrivateFiles {

inline constexpr unsigned kFolderMode = 0700;
inline constexpr unsigned kFileMode = 0600;

// Creates `path` with any missing parents, each of them owner-only (the
// folders above that existed are left as they are), and makes the folder
// itself owner-only, also when it already existed with wider rights. False
// when it cannot be created or made owner-only; `error` then holds the
// system's reason (errno).
bool makeFolder(const QString& path, int* error = nullptr);

// Creates `path` as an empty owner-only file when it does not exist yet, so
// that whatever opens it next (SQLite, for one) does not create it with wider
// rights. An existing file is left as it is: the owner-only folder around it
// keeps others out. False when it cannot be created.
bool createIfMissing(const QString& path);

// Opens `path` for appending, created owner-only when missing; nothing when
// it cannot be opened.
std::FILE* openForAppend(const QString& path);

}  // namespace PrivateFiles
