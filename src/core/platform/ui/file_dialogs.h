#pragma once

#include "core/error/failure.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

class QWidget;

// What a "save as" dialog is asked for.
struct SaveFileRequest {
    QString title;
    QString suggestedName;  // file name only; offered in the user's documents folder
    QString filterName;     // e.g. "PDF"
    QString extension;      // without the dot, e.g. "pdf"; added when the user types none
};

// What an "open" dialog is asked for.
struct OpenFileRequest {
    QString filter;  // e.g. "Images (*.png *.jpg)"
};

// The platform's file dialogs. Screens go through here so tests can answer
// the dialog instead of a user.
class FileDialogs {
public:
    virtual ~FileDialogs() = default;

    // The path the user chose to save to, or nothing when the dialog was
    // cancelled. Replacing an existing file is confirmed by the dialog.
    virtual std::optional<QString> saveFile(QWidget* parent, const SaveFileRequest& request) = 0;
    // The one file the user chose to open, or nothing when the dialog was cancelled.
    virtual std::optional<QString> openFile(QWidget* parent, const OpenFileRequest& request) = 0;

    // The dialogs in use: the Qt ones until others are set.
    static std::shared_ptr<FileDialogs> instance();
    // Tests: a fake; null restores the Qt dialogs.
    static void setInstance(std::shared_ptr<FileDialogs> dialogs);
};

class QtFileDialogs final : public FileDialogs {
public:
    std::optional<QString> saveFile(QWidget* parent, const SaveFileRequest& request) override;
    std::optional<QString> openFile(QWidget* parent, const OpenFileRequest& request) override;
};

// Asks where to save and writes the bytes there whole: true when saved, false
// when the dialog was cancelled (nothing written), the failure when the dialog
// or the write failed.
Result<bool> saveWithDialog(QWidget* parent, const SaveFileRequest& request, const QByteArray& bytes);
