/*
 * Chains open, write and commit so the first failure skips the rest and returns Qt's error text.
 */
#include "core/platform/whole_file.h"

#include <QSaveFile>

Result<void> writeWholeFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return fail(Failure(path + QStringLiteral(": ") + file.errorString()));
    return {};
}
