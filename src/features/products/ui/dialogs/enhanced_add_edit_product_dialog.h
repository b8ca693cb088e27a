#pragma once

#include "shared/catalogue/product.h"

#include <QDialog>
#include <QPointer>
#include <QStringList>

#include <optional>

class GradientIconButton;
class ProductCubit;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class ProductFormField;
class ProductImageTile;

// The small alert over the product form when a new product's barcode is
// already stored; OK closes only the alert.
class BarcodeErrorAlert final : public QDialog {
    Q_OBJECT
public:
    // `checked` false: the store could not tell whether the barcode is taken.
    BarcodeErrorAlert(const QString& barcode, bool checked, QWidget* parent);
    QString titleText() const;
    QString messageText() const;
    GradientIconButton* okButton() const { return m_ok; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_title;
    QLabel* m_message;
    GradientIconButton* m_ok;
};

// The form in which a product is added (no product given) or changed. It
// saves through the product state holder itself and closes without a result;
// closing by ×, Cancel or Escape changes nothing.
class EnhancedAddEditProductDialog final : public QDialog {
    Q_OBJECT
public:
    // `categories`: the all-categories word first, then the stored names.
    EnhancedAddEditProductDialog(ProductCubit& cubit, const QStringList& categories, std::optional<Product> product,
                                 QWidget* parent = nullptr);

    bool isEditing() const { return m_editing.has_value(); }
    QString titleText() const;
    const std::optional<QString>& imagePath() const { return m_imagePath; }
    const QString& selectedCategory() const { return m_selectedCategory; }
    // The form shows two fields side by side on the wider rows.
    bool isWideLayout() const { return m_wide; }

    ProductFormField* nameField() const { return m_name; }
    ProductFormField* barcodeField() const { return m_barcode; }
    ProductFormField* priceField() const { return m_price; }
    ProductFormField* quantityField() const { return m_quantity; }
    ProductFormField* minQuantityField() const { return m_minQuantity; }
    ProductFormField* categoryField() const { return m_categoryField; }
    QComboBox* categoryBox() const { return m_category; }
    ProductImageTile* imageTile() const { return m_tile; }
    GradientIconButton* submitButton() const { return m_submit; }
    GradientIconButton* cancelButton() const { return m_cancel; }
    QPushButton* closeButton() const { return m_close; }
    // The barcode alert while it is open.
    BarcodeErrorAlert* barcodeAlert() const { return m_alert; }

    void submit();
    void pickImage();
    void setImagePath(std::optional<QString> path);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QScrollArea* buildForm();
    void buildTextFields();
    void buildCategoryField();
    void placeFields(bool wide);
    void fitHeight();

    ProductCubit& m_cubit;
    std::optional<Product> m_editing;
    QStringList m_offered;
    QString m_selectedCategory;
    std::optional<QString> m_imagePath;
    // Not shown: they carry the edited product's values through to the save.
    QString m_minPriceText;
    QString m_wholesalePriceText;
    bool m_wide = true;
    bool m_placed = false;

    QLabel* m_title = nullptr;
    QPushButton* m_close = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_body = nullptr;
    QGridLayout* m_grid = nullptr;
    ProductImageTile* m_tile = nullptr;
    ProductFormField* m_name = nullptr;
    ProductFormField* m_barcode = nullptr;
    ProductFormField* m_price = nullptr;
    ProductFormField* m_quantity = nullptr;
    ProductFormField* m_minQuantity = nullptr;
    ProductFormField* m_categoryField = nullptr;
    QComboBox* m_category = nullptr;
    GradientIconButton* m_cancel = nullptr;
    GradientIconButton* m_submit = nullptr;
    QPointer<BarcodeErrorAlert> m_alert;
};
