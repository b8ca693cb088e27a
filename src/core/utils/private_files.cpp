#include "core/utils/private_files.h"

#include <QDir>
#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace PrivateFiles {

namespace {
QByteArray native(const QString& path) { return QFile::encodeName(path); }
}  // namespace

bool makeFolder(const QString& path) {
    if (!QDir().mkpath(path)) return false;
    return ::chmod(native(path).constData(), kFolderMode) == 0;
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
    if (!stream) ::close(fd);
    return stream;
}

}  // namespace PrivateFiles
