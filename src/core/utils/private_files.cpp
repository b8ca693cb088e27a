/*
 * Creates folders and files with owner-only rights through POSIX calls, because the mode has to be
 * given at creation.
 */
#include "core/utils/private_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace PrivateFiles {

namespace {
QByteArray native(const QString& path) { return QFile::encodeName(path); }
}  // namespace

bool makeFolder(const QString& path, int* error) {
    const auto failed = [error](int reason) {
        if (error) *error = reason;
        return false;
    };
    const QString folder = QDir::cleanPath(QDir(path).absolutePath());
    // Made one by one and owner-only: a whole path made at once would give
    // the folders above this one the umask's rights (everyone's, at 000).
    QStringList missing;
    // For /a/b/c with only /a present this collects /a/b/c, then puts /a/b before it, so parents
    // are made first.
    for (QString current = folder; !QFileInfo::exists(current);) {
        missing.prepend(current);
        const QString parent = QFileInfo(current).path();
        if (parent == current) break;
        current = parent;
    }
    for (const QString& part : missing) {
        // EEXIST is no failure: another process may have made the folder since the check.
        if (::mkdir(native(part).constData(), kFolderMode) != 0 && errno != EEXIST) return failed(errno);
        // The umask can take bits from mkdir's mode but not from chmod's.
        if (::chmod(native(part).constData(), kFolderMode) != 0) return failed(errno);
    }
    // A plain file at this path also counts as existing, so it is caught only here.
    if (!QFileInfo(folder).isDir()) return failed(ENOTDIR);
    if (::chmod(native(folder).constData(), kFolderMode) != 0) return failed(errno);
    return true;
}

bool createIfMissing(const QString& path) {
    const int fd = ::open(native(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kFileMode);
    if (fd < 0) return errno == EEXIST;
    ::close(fd);
    return true;
}

std::FILE* openForAppend(const QString& path) {
    const int fd = ::open(native(path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, kFileMode);
    if (fd < 0) return nullptr;
    std::FILE* stream = ::fdopen(fd, "ab");
    // fdopen takes over the descriptor only when it succeeds.
    if (!stream) ::close(fd);
    return stream;
}

}  // namespace PrivateFiles
