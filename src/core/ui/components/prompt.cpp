/*
 * Asks the user something and hands the outcome to a callback instead of returning it. question(),
 * information() and error() share open(), while openForm() takes a dialog the caller built. With a
 * PromptScript alive nothing is shown: the request is recorded and the callback runs before the
 * call returns. Otherwise it runs once the dialog finishes.
 */
#include "core/ui/components/prompt.h"

#include <QDialog>
#include <QWidget>

namespace {

PromptScript* g_script = nullptr;

void open(QWidget* parent, Prompt::Kind kind, ConfirmDialog::Options options, std::function<void(bool)> done) {
    if (PromptScript* script = PromptScript::current()) {
        const bool answer = script->take({kind, options.title, options.message});
        if (done) done(answer);
        return;
    }
    // Parented to the asker's top-level window, so the dialog can outlive the asking widget
    // itself.
    auto* dialog = new ConfirmDialog(std::move(options), parent ? parent->window() : nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QDialog::finished, dialog, [done = std::move(done)](int result) {
        if (done) done(result == QDialog::Accepted);
    });
    dialog->open();
}

// The wrapper is never empty even when `done` is, so the check has to sit inside it.
std::function<void(bool)> ignoringAnswer(std::function<void()> done) {
    return [done = std::move(done)](bool) {
        if (done) done();
    };
}

}  // namespace

void Prompt::question(QWidget* parent, ConfirmDialog::Options options, std::function<void(bool)> done) {
    open(parent, Kind::question, std::move(options), std::move(done));
}

void Prompt::information(QWidget* parent, ConfirmDialog::Options options, std::function<void()> done) {
    open(parent, Kind::information, std::move(options), ignoringAnswer(std::move(done)));
}

void Prompt::error(QWidget* parent, ConfirmDialog::Options options, std::function<void()> done) {
    open(parent, Kind::error, std::move(options), ignoringAnswer(std::move(done)));
}

void Prompt::openForm(QDialog* form, std::function<void(bool)> closed,
                      std::function<void(const std::optional<std::any>&)> scripted, FormLife life) {
    const bool kept = life == FormLife::kept;
    if (PromptScript* script = PromptScript::current()) {
        const std::optional<std::any> answer = script->takeInput({Kind::input, form->windowTitle(), QString()});
        // The title is read before this. `scripted` runs after the form is gone, so it must work
        // from the answer alone unless the form is kept.
        if (!kept) delete form;
        if (scripted) scripted(answer);
        return;
    }
    if (!kept) form->setAttribute(Qt::WA_DeleteOnClose);
    // The value is read while the form still stands: it goes once this returns.
    // A kept form answers this opening only; the next brings its own `closed`.
    QObject::connect(
        form, &QDialog::finished, form,
        [closed = std::move(closed)](int result) {
            if (closed) closed(result == QDialog::Accepted);
        },
        Qt::SingleShotConnection);
    form->open();
}

// Scripts nest: with A alive, B remembers A and its end restores A. They must therefore end in
// reverse order.
PromptScript::PromptScript() : m_outer(g_script) { g_script = this; }

PromptScript::~PromptScript() { g_script = m_outer; }

PromptScript* PromptScript::current() { return g_script; }

bool PromptScript::take(const Prompt::Asked& asked) {
    m_asked.append(asked);
    // Only questions use up an answer. With one `true` queued, an information prompt gets false
    // and the next question still gets true.
    if (asked.kind != Prompt::Kind::question || m_answers.empty()) return false;
    const bool answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

std::optional<std::any> PromptScript::takeInput(const Prompt::Asked& asked) {
    m_asked.append(asked);
    if (m_inputs.empty()) return std::nullopt;
    std::optional<std::any> answer = std::move(m_inputs.front());
    m_inputs.pop_front();
    return answer;
}
