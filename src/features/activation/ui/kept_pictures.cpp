/*
 * Stores finished pictures as files and maps them back into memory on Linux. A caller makes a key
 * with keyFor(), tries load() with it, and after a miss can draw the picture and pass it to save()
 * under the same name and key. The key is written into the file and compared byte for byte on
 * loading, so a changed input shows up as a miss. An empty key means "do not keep": load() and
 * save() both turn it away. save() and load() must agree on the layout, which Header and
 * pixelsOffset() define.
 */
#include "features/activation/ui/kept_pictures.h"

#include "core/utils/app_paths.h"
#include "core/utils/private_files.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstring>

#ifdef Q_OS_LINUX
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// The file: this header, the key, and the pixels from the next page on, so
// that the mapped pixels are aligned as a picture's own would be.
struct Header {
    // The struct is copied to and from the file as raw bytes, so the order and the types of its
    // fields are the file format. A change here needs a new kMagic, or files in the old layout
    // would be read by the new one.
    char magic[8];
    qint32 width;
    qint32 height;
    qint32 format;
    qint32 keyBytes;
    qint64 bytesPerLine;
    qint64 pixelsAt;
};
constexpr char kMagic[8] = {'T', 'K', 'P', 'I', 'C', 'T', '0', '1'};
constexpr qint64 kPixelsAlign = 4096;

qint64 pixelsOffset(qint64 keyBytes) {
    const qint64 used = qint64(sizeof(Header)) + keyBytes;
    // Rounds up to a whole multiple: 240 used bytes give 4096, exactly 4096 stay 4096, and 4097
    // give 8192.
    return (used + kPixelsAlign - 1) / kPixelsAlign * kPixelsAlign;
}

QString stampOf(const QString& path) {
    const QFileInfo info(path);
    // An empty stamp tells keyFor() that there is no file to vouch for the picture.
    if (!info.exists()) return {};
    return QStringLiteral("%1:%2:%3")
        .arg(info.absoluteFilePath())
        .arg(info.size())
        .arg(info.lastModified().toMSecsSinceEpoch());
}

// The file this code was loaded from: rebuilt, it has another stamp, and
// every picture kept by the build before is drawn again.
const QString& buildStamp() {
    // Worked out once per process, so all keys of one run carry the same build stamp.
    static const QString stamp = [] {
#ifdef Q_OS_LINUX
        // Any address inside this code would do; dladdr() names the program or library file that
        // contains it. On other systems the stamp stays empty, and with it every key.
        Dl_info info{};
        if (::dladdr(reinterpret_cast<const void*>(&pixelsOffset), &info) != 0 && info.dli_fname)
            return stampOf(QFile::decodeName(info.dli_fname));
#endif
        return QString();
    }();
    return stamp;
}

QString pathOf(const QString& name) {
    return QDir(KeptPictures::directory()).filePath(name + QStringLiteral(".picture"));
}

#ifdef Q_OS_LINUX
// QImage passes its cleanup function a single pointer, while munmap() needs the start and the
// length of the whole mapping, not the address of the pixels.
struct Mapping {
    void* start;
    size_t bytes;
};

void unmap(void* info) {
    auto* mapping = static_cast<Mapping*>(info);
    ::munmap(mapping->start, mapping->bytes);
    delete mapping;
}
#endif

}  // namespace

namespace KeptPictures {

QString directory() { return QDir(AppPaths::applicationSupportDir()).filePath(QStringLiteral("splash")); }

QString keyFor(const QString& what, const QSize& size, bool isArabic, const QString& source) {
    if (buildStamp().isEmpty()) return {};
    QString key = QStringLiteral("%1|%2|%3|%4x%5|%6")
                      .arg(buildStamp(), QString::fromLatin1(qVersion()), what)
                      .arg(size.width())
                      .arg(size.height())
                      .arg(isArabic ? QStringLiteral("ar") : QStringLiteral("en"));
    if (!source.isEmpty()) {
        // A source that is missing empties the whole key; leaving its stamp out instead would give
        // the key of a picture drawn without a source.
        const QString stamp = stampOf(source);
        if (stamp.isEmpty()) return {};
        key += QLatin1Char('|') + stamp;
    }
    return key;
}

QImage load(const QString& name, const QString& key) {
#ifdef Q_OS_LINUX
    if (key.isEmpty()) return {};
    const QByteArray path = QFile::encodeName(pathOf(name));
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    struct stat status {};
    void* start = MAP_FAILED;
    // The file must be longer than the header, or the copy of the header below would read past the
    // mapping.
    if (::fstat(fd, &status) == 0 && status.st_size > qint64(sizeof(Header)))
        // Mapped whole now, on the thread that asks: the window thread that
        // draws it later then finds every page in place.
        start = ::mmap(nullptr, size_t(status.st_size), PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    ::close(fd);
    // Reached also when fstat() failed or the file was too short, since start then keeps its first
    // value. The mapping outlives the closed descriptor.
    if (start == MAP_FAILED) return {};
    const auto bytes = size_t(status.st_size);
    const auto* base = static_cast<const uchar*>(start);
    Header header{};
    std::memcpy(&header, base, sizeof header);
    const QByteArray wanted = key.toUtf8();
    const auto format = QImage::Format(header.format);
    // The order matters, as each test relies on those before it: the key's length is checked
    // against the file before its bytes are compared, and the format's range before its bits per
    // pixel are asked for. The last test wants the exact size: 50 lines of 400 bytes with pixels
    // at 4096 need a file of 24096 bytes, so a cut or lengthened file is refused.
    const bool whole = std::memcmp(header.magic, kMagic, sizeof kMagic) == 0 && header.keyBytes == wanted.size() &&
                       qint64(sizeof(Header)) + header.keyBytes <= qint64(bytes) &&
                       std::memcmp(base + sizeof(Header), wanted.constData(), size_t(wanted.size())) == 0 &&
                       header.width > 0 && header.height > 0 && header.format > QImage::Format_Invalid &&
                       header.format < QImage::NImageFormats && header.pixelsAt == pixelsOffset(header.keyBytes) &&
                       header.bytesPerLine >= qint64(header.width) * QImage::toPixelFormat(format).bitsPerPixel() / 8 &&
                       header.pixelsAt + header.bytesPerLine * header.height == qint64(bytes);
    if (!whole) {
        ::munmap(start, bytes);
        return {};
    }
    // The image uses the mapped bytes without copying them and owns the mapping from here on:
    // unmap() runs when the last image sharing them is gone. Given const data, QImage makes its
    // own copy before any write, which the read-only pages could not take.
    return QImage(base + header.pixelsAt, header.width, header.height, header.bytesPerLine, format, &unmap,
                  new Mapping{start, bytes});
#else
    Q_UNUSED(name);
    Q_UNUSED(key);
    return {};
#endif
}

bool save(const QString& name, const QString& key, const QImage& picture) {
    if (key.isEmpty() || picture.isNull() || !PrivateFiles::makeFolder(directory())) return false;
    const QByteArray keyBytes = key.toUtf8();
    Header header{};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.width = picture.width();
    header.height = picture.height();
    header.format = picture.format();
    header.keyBytes = qint32(keyBytes.size());
    // Lines may be padded, so their real length is stored. sizeInBytes() below is this times the
    // height, which is the size load() expects.
    header.bytesPerLine = picture.bytesPerLine();
    header.pixelsAt = pixelsOffset(keyBytes.size());
    // Written aside and put in place whole: a start that maps the file finds
    // the old picture or the new one, never half of one.
    QSaveFile file(pathOf(name));
    if (!file.open(QIODevice::WriteOnly)) return false;
    // Zeros fill the gap between the key and the pixels. pixelsAt is never less than header plus
    // key, so both copies fit.
    QByteArray head(header.pixelsAt, '\0');
    std::memcpy(head.data(), &header, sizeof header);
    std::memcpy(head.data() + sizeof header, keyBytes.constData(), size_t(keyBytes.size()));
    file.write(head);
    file.write(reinterpret_cast<const char*>(picture.constBits()), picture.sizeInBytes());
    // An earlier failed write makes commit() return false, so the writes are not checked one by
    // one. The new file takes over the name by a rename; a picture already mapped keeps reading
    // the old one.
    return file.commit();
}

}  // namespace KeptPictures
