#pragma once

#include "core/ui/components/confirm_dialog.h"

#include <QList>
#include <QString>

#include <any>
#include <deque>
#include <functional>
#include <optional>

class QDialog;
class QWidget;

// The one way a page asks the user something. Every prompt opens over the
// window without blocking and hands its answer to `done` once closed, so
// a page never waits in a nested event loop. While a PromptScript lives
// (tests), prompts are answered from it instead and no dialog opens.
namespace Prompt {

enum class Kind { question, information, error, input };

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

// What becomes of a form once it is closed: deleted, or kept by its owner
// to be opened again (a form asked for at every sale is not made anew each
// time).
enum class FormLife { deletedOnClose, kept };

// A form that asks for a value (an amount, a note, a payment). It opens
// window-modal over its parent's window, keeps its own look and keys, and is
// deleted once closed unless kept; `done` gets what `read` takes from it when
// it was accepted, nothing when it was closed any other way.
template <class T>
void input(QDialog* form, std::function<T()> read, std::function<void(std::optional<T>)> done,
           FormLife life = FormLife::deletedOnClose);

// The part of `input` that knows no value type. `scripted` gets the script's
// answer instead when a script is in force (and the form never shows).
void openForm(QDialog* form, std::function<void(bool accepted)> closed,
              std::function<void(const std::optional<std::any>&)> scripted, FormLife life = FormLife::deletedOnClose);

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
    // The value the next input form is saved with, of the form's own type
    // (`double` for an amount); inputs keep their own order, apart from the
    // questions'. With none left, a form is closed unsaved.
    template <class T>
    void answerNextInput(T value) {
        m_inputs.emplace_back(std::any(std::move(value)));
    }
    void cancelNextInput() { m_inputs.emplace_back(std::nullopt); }
    const QList<Prompt::Asked>& asked() const { return m_asked; }

    // The script in force, if any.
    static PromptScript* current();
    bool take(const Prompt::Asked& asked);
    std::optional<std::any> takeInput(const Prompt::Asked& asked);

private:
    std::deque<bool> m_answers;
    std::deque<std::optional<std::any>> m_inputs;
    QList<Prompt::Asked> m_asked;
    PromptScript* m_outer;
};

template <class T>
void Prompt::input(QDialog* form, std::function<T()> read, std::function<void(std::optional<T>)> done, FormLife life) {
    openForm(
        form,
        [read = std::move(read), done](bool accepted) {
            if (done) done(accepted ? std::optional<T>(read()) : std::nullopt);
        },
        [done](const std::optional<std::any>& answer) {
            if (done) done(answer ? std::optional<T>(std::any_cast<T>(*answer)) : std::nullopt);
        },
        life);
}
