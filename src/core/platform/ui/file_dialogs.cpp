/*
 * Shows the Qt save and open dialogs through one replaceable shared FileDialogs object, made on
 * first request and again after setInstance received null. saveWithDialog asks that object for a
 * path and then has writeWholeFile store the bytes. A cancelled dialog comes back as an empty
 * optional, kept apart from a failure.
 */
#include "core/platform/ui/file_dialogs.h"

#include "core/platform/whole_file.h"

#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

namespace {

std::shared_ptr<FileDialogs>& current() {
    static std::shared_ptr<FileDialogs> dialogs;
    return dialogs;
}

}  // namespace

std::shared_ptr<FileDialogs> FileDialogs::instance() {
    if (!current()) current() = std::make_shared<QtFileDialogs>();
    return current();
}

void FileDialogs::setInstance(std::shared_ptr<FileDialogs> dialogs) { current() = std::move(dialogs); }

std::optional<QString> QtFileDialogs::saveFile(QWidget* parent, const SaveFileRequest& request) {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The documents location may be unknown or missing on disk; the dialog then starts in the home
    // folder.
    if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();

    QFileDialog dialog(parent, request.title, QDir(folder).filePath(request.suggestedName));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!request.extension.isEmpty()) {
        dialog.setDefaultSuffix(request.extension);
        const QString pattern = QStringLiteral("*.") + request.extension;
        // An extension of pdf without a filter name gives "PDF (*.pdf)".
        const QString name = request.filterName.isEmpty() ? request.extension.toUpper() : request.filterName;
        dialog.setNameFilters({name + QStringLiteral(" (") + pattern + QStringLiteral(")")});
    }
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || chosen.first().isEmpty()) return std::nullopt;
    return chosen.first();
}

std::optional<QString> QtFileDialogs::openFile(QWidget* parent, const OpenFileRequest& request) {
    const QString path = QFileDialog::getOpenFileName(parent, QString(), QString(), request.filter);
    if (path.isEmpty()) return std::nullopt;
    return path;
}

Result<bool> saveWithDialog(QWidget* parent, const SaveFileRequest& request, const QByteArray& bytes) {
    const Result<std::optional<QString>> path =
        attempt([&] { return FileDialogs::instance()->saveFile(parent, request); });
    if (!path) return fail(path.error());
    // Two levels: a failed Result was handled above, and an empty optional means cancelled. The
    // false returned is a success value, so callers must check the Result before its bool.
    if (!*path) return false;
    if (const Result<void> written = writeWholeFile(**path, bytes); !written) return fail(written.error());
    return true;
}
