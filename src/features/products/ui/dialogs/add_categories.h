#pragma once

#include <QDialog>

#include <optional>

class GradientIconButton;
class QLabel;
class QPushButton;
class ProductCubit;
class ProductFormField;
class ProductImageTile;

// The form in which a category is added: a name and an optional picture. It
// saves through the product state holder itself and closes without a result;
// closing by ×, Cancel or Escape stores nothing.
class AddCategories final : public QDialog {
    Q_OBJECT
public:
    explicit AddCategories(ProductCubit& cubit, QWidget* parent = nullptr);

    QString titleText() const;
    const std::optional<QString>& imagePath() const { return m_imagePath; }
    ProductFormField* nameField() const { return m_name; }
    ProductImageTile* imageTile() const { return m_tile; }
    GradientIconButton* submitButton() const { return m_submit; }
    GradientIconButton* cancelButton() const { return m_cancel; }
    QPushButton* closeButton() const { return m_close; }

    void submit();
    void pickImage();
    void setImagePath(std::optional<QString> path);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void fitHeight();

    ProductCubit& m_cubit;
    std::optional<QString> m_imagePath;
    QWidget* m_body = nullptr;
    QLabel* m_title = nullptr;
    QPushButton* m_close = nullptr;
    ProductImageTile* m_tile = nullptr;
    ProductFormField* m_name = nullptr;
    GradientIconButton* m_cancel = nullptr;
    GradientIconButton* m_submit = nullptr;
};
