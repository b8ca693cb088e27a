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
    // Answers the open dialogs; none answers "cancelled".
    std::function<std::optional<QString>()> openAnswer;
    QList<OpenFileRequest> openRequests;

    std::optional<QString> saveFile(QWidget* /*parent*/, const SaveFileRequest& request) override {
        requests.append(request);
        if (onOpen) onOpen(request);
        return answer;
    }

    std::optional<QString> openFile(QWidget* /*parent*/, const OpenFileRequest& request) override {
        openRequests.append(request);
        return openAnswer ? openAnswer() : std::nullopt;
    }
};

// Tests: every open dialog answers with `answer` from now on; an empty
// function puts the real dialogs back.
inline std::shared_ptr<RecordingFileDialogs> answerOpenDialogs(std::function<std::optional<QString>()> answer) {
    if (!answer) {
        FileDialogs::setInstance(nullptr);
        return nullptr;
    }
    auto dialogs = std::make_shared<RecordingFileDialogs>();
    dialogs->openAnswer = std::move(answer);
    FileDialogs::setInstance(dialogs);
    return dialogs;
}
