#pragma once

#include <QList>
#include <functional>

#include "core/platform/ui/file_dialogs.h"

// A FileDialogs for tests: records every request and answers with the
// path it is given (nothing = the user cancelled).
class RecordingFileDialogs final : public FileDialogs {
public:
    std::optional<QString> answer;
    // Runs while the "dialog" is open, before it answers.
    std::function<void(const SaveFileRequest&)> onOpen;
    QList<SaveFileRequest> requests;

    std::optional<QString> saveFile(QWidget* /*parent*/, const SaveFileRequest& request) override {
        requests.append(request);
        if (onOpen) onOpen(request);
        return answer;
    }
};
