#pragma once

#include "core/ui/components/kit_icon.h"
#include "core/ui/components/pressable.h"

#include <QFrame>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

// A labelled drop-down of texts in a white rounded box. With deletable
// entries each one but the current value and the all-categories entry
// carries a small red button that deletes it as a category, after asking.
class DropDownFilter final : public Pressable {
    Q_OBJECT
public:
    struct Options {
        QString label;
        std::optional<QString> startValue;
        QStringList entries;
        std::function<void(const QString&)> changed;
        KitIcon icon;
        bool deletable = false;
        std::optional<QString> hint;
        // Runs once the user has confirmed deleting an entry.
        std::function<void(const QString&)> deleteEntry;
    };

    explicit DropDownFilter(Options options, QWidget* parent = nullptr);
    ~DropDownFilter() override;

    const std::optional<QString>& currentValue() const { return m_value; }
    // Shows the value in force without reporting it as a choice.
    void setCurrentValue(const std::optional<QString>& value);
    const QStringList& entries() const { return m_options.entries; }
    void setEntries(const QStringList& entries);
    QString labelText() const { return m_options.label; }
    QString hintText() const { return m_options.hint.value_or(QString()); }

    bool showsDeleteButton(const QString& entry) const;
    // What a pick from the list does.
    void choose(const QString& entry);
    void openPopup();
    QFrame* popup() const { return m_popup; }
    // Asks whether to delete `category`; on yes the entry's delete action
    // runs. `done` gets the answer.
    void showDeleteCategoryConfirmation(const QString& category, std::function<void(bool)> done = {});

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    Options m_options;
    std::optional<QString> m_value;
    QPointer<QFrame> m_popup;
};
