#pragma once

#include <QDialog>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class DropDownFilter;
class ProductCubit;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

// What the category action dialog was closed with: "action" is "cancel",
// "move" or "remove", "category" the chosen target.
using CategoryActionResult = QMap<QString, QString>;

// Offered when a category cannot be deleted because products still belong
// to it: move them to another category, or delete them with it.
class CategoryActionDialog final : public QDialog {
    Q_OBJECT
public:
    CategoryActionDialog(const QStringList& otherCategories, const QString& category, ProductCubit& cubit,
                         QWidget* parent = nullptr);

    const QString& category() const { return m_category; }
    const QString& chosenTarget() const { return m_target; }
    QString errorText() const;
    DropDownFilter* targetFilter() const { return m_filter; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* moveButton() const { return m_move; }
    QPushButton* forceDeleteButton() const { return m_force; }
    const std::optional<CategoryActionResult>& outcome() const { return m_outcome; }

    void chooseTarget(const QString& target);

protected:
    void paintEvent(QPaintEvent* event) override;
    void reject() override;

private:
    void onCancel();
    void onMove();
    void onForceDelete();
    bool checkTarget();
    void finish(const QString& action);

    ProductCubit& m_cubit;
    QString m_category;
    QString m_target;
    std::optional<CategoryActionResult> m_outcome;
    DropDownFilter* m_filter;
    QLabel* m_error;
    QPushButton* m_cancel;
    QPushButton* m_move;
    QPushButton* m_force;
};

// Opens the category action dialog over the window of `parent` without
// waiting and hands its result to `done`. With no other category to move
// to, an info toast says so, `done` gets nothing at once and null is
// returned.
CategoryActionDialog* showCategoryActionDialog(
    QWidget* parent, const QStringList& categoryList, const QString& category, ProductCubit& cubit,
    std::function<void(const std::optional<CategoryActionResult>&)> done = {});

// Gives a category a new name and picture.
class RenameCategoryDialog final : public QDialog {
    Q_OBJECT
public:
    RenameCategoryDialog(const QString& oldName, ProductCubit& cubit, QWidget* parent = nullptr);

    QLineEdit* nameField() const { return m_name; }
    QString errorText() const;
    const std::optional<QString>& imagePath() const { return m_imagePath; }
    bool showsImage() const;
    QPushButton* confirmButton() const { return m_confirm; }
    QPushButton* cancelButton() const { return m_cancel; }
    QToolButton* closeButton() const { return m_close; }
    QToolButton* clearImageButton() const { return m_clearImage; }
    QPushButton* imageTile() const { return m_tile; }

    void pickImage();
    void clearImage();
    void confirm();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QHBoxLayout* buildHeader();
    QPushButton* buildImageTile();
    QVBoxLayout* buildNameField();
    QHBoxLayout* buildButtons();
    void refreshTile();

    ProductCubit& m_cubit;
    QString m_oldName;
    std::optional<QString> m_imagePath;
    QLineEdit* m_name;
    QLabel* m_error;
    QPushButton* m_tile;
    QToolButton* m_clearImage;
    QPushButton* m_confirm;
    QPushButton* m_cancel;
    QToolButton* m_close;
};

// Opens the rename dialog over the window of `parent` without waiting.
RenameCategoryDialog* showRenameCategoryDialog(QWidget* parent, const QString& oldName, ProductCubit& cubit);
