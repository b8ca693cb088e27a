#pragma once

#include "core/ui/components/confirm_dialog.h"

#include <QList>
#include <QString>

#include <deque>
#include <functional>

class QWidget;

// The one way a page asks the user something. Every prompt opens over the
// window without blocking and hands its answer to `done` once closed, so
// a page never waits in a nested event loop. While a PromptScript lives
// (tests), prompts are answered from it instead and no dialog opens.
namespace Prompt {

enum class Kind { question, information, error };

// What a prompt asked, as the script records it.
struct Asked {
    Kind kind;
    QString title;
    QString message;
};

// A yes/no question: true only for the confirm button; Cancel, Escape
// and closing the window answer no.
void question(QWidget* parent, ConfirmDialog::Options options, std::function<void(bool)> done);
// A notice to be read (a plain fact, or what went wrong); `done` runs once
// it is closed, however it was closed.
void information(QWidget* parent, ConfirmDialog::Options options, std::function<void()> done = {});
void error(QWidget* parent, ConfirmDialog::Options options, std::function<void()> done = {});

}  // namespace Prompt

// Tests: while one lives, prompts are answered at once from `answers`, in
// order (none left answers no, as Escape would), and each is recorded.
class PromptScript final {
public:
    PromptScript();
    ~PromptScript();
    PromptScript(const PromptScript&) = delete;
    PromptScript& operator=(const PromptScript&) = delete;

    // The answers to the coming questions, first first.
    void answerNext(bool answer) { m_answers.push_back(answer); }
    const QList<Prompt::Asked>& asked() const { return m_asked; }

    // The script in force, if any.
    static PromptScript* current();
    bool take(const Prompt::Asked& asked);

private:
    std::deque<bool> m_answers;
    QList<Prompt::Asked> m_asked;
    PromptScript* m_outer;
};
