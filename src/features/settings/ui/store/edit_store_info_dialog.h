#pragma once

#include "core/ui/components/kit_icon.h"
#include "core/ui/components/pressable.h"
#include "core/services/printing/print_service.h"

#include <QDialog>
#include <QMap>
#include <QString>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QVBoxLayout;
class LogoCircle;
class ToggleSwitch;

using StoreEditMap = QMap<QString, QString>;

// The manager's editor of the store settings. It works on a copy of the
// settings in their text-map form and closes with the edited map (Save
// Changes) or with nothing; it saves nothing itself.
class EditStoreInfoDialog final : public QDialog {
    Q_OBJECT
public:
    explicit EditStoreInfoDialog(const StoreEditMap& map, QWidget* parent = nullptr);

    // Opens the dialog over the window of `parent` without blocking; `done`
    // gets the edited map, or nothing when it was closed without saving.
    static EditStoreInfoDialog* ask(QWidget* parent, const StoreEditMap& map,
                                    std::function<void(std::optional<StoreEditMap>)> done);

    // The twelve keys the dialog returns (never "language").
    static const QStringList& resultKeys();
    // The VAT-rate field's text for a stored rate ("15", "12.50").
    static QString vatPercentText(const QString& storedRate);
    // The stored rate for the field's text: percent ÷ 100 within 0…1; 0.15
    // when the text is not a number.
    static QString vatRateFromPercent(const QString& fieldText);

    // The map _submit returns, as the fields stand now.
    StoreEditMap editMap() const;
    // The returned map once Save Changes was accepted.
    const std::optional<StoreEditMap>& result() const { return m_result; }

    void submit();
    void pickImage();
    void loadPrinters();

    bool isLoadingPrinters() const { return m_pendingLoads > 0; }
    const QList<PrinterInfo>& printers() const { return m_printers; }
    QString logoPath() const { return m_logoPath; }
    QString cashierPrinterName() const { return m_cashierPrinter; }
    QString kitchenPrinterName() const { return m_kitchenPrinter; }
    int autoLockMinutes() const { return m_autoLockMinutes; }

    QTabWidget* tabs() const { return m_tabs; }
    QLineEdit* nameField() const { return m_name; }
    QLineEdit* phoneField() const { return m_phone; }
    QLineEdit* emailField() const { return m_email; }
    QLineEdit* vatField() const { return m_vat; }
    QLineEdit* vatRateField() const { return m_vatRate; }
    QLineEdit* addressField() const { return m_address; }
    QComboBox* languageBox() const { return m_language; }
    ToggleSwitch* autoPrintSwitch() const { return m_autoPrint; }
    QComboBox* autoLockBox() const { return m_autoLock; }
    QComboBox* cashierPrinterBox() const { return m_cashierBox; }
    QComboBox* kitchenPrinterBox() const { return m_kitchenBox; }
    QWidget* printersLoadingRow() const { return m_loadingRow; }
    QWidget* noPrintersCard() const { return m_noPrinters; }
    QWidget* printerDropdowns() const { return m_dropdowns; }
    QPushButton* refreshButton() const { return m_refresh; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* closeButton() const { return m_closeButton; }
    QWidget* logoBadge() const;

signals:
    void printersLoaded();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* buildStoreTab();
    QWidget* buildOperationsTab();
    QWidget* buildAutoPrintTile(QWidget* page);
    QWidget* buildAutoLockTile(QWidget* page);
    void buildPrinterSection(QWidget* page, QVBoxLayout* layout);
    QWidget* row(QWidget* first, QWidget* second);
    QWidget* field(QLineEdit** target, const QString& text, const QString& labelText, const KitIcon& icon);
    QWidget* sectionHeader(const KitIcon& icon, const QString& caption);
    QWidget* dropdownTile(QComboBox* box, const KitIcon& icon, const QString& labelText);
    void fillPrinterDropdown(QComboBox* box, const QString& current, bool allowNone);
    void refreshPrinterArea();

    StoreEditMap m_map;
    std::optional<StoreEditMap> m_result;

    QString m_logoPath;
    QString m_invoiceLanguage;
    bool m_autoPrintReceipt = false;
    int m_autoLockMinutes = 0;
    QString m_cashierPrinter;
    QString m_kitchenPrinter;
    QList<PrinterInfo> m_printers;
    int m_pendingLoads = 0;
    int m_loadGeneration = 0;

    QTabWidget* m_tabs = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_phone = nullptr;
    QLineEdit* m_email = nullptr;
    QLineEdit* m_vat = nullptr;
    QLineEdit* m_vatRate = nullptr;
    QLineEdit* m_address = nullptr;
    QComboBox* m_language = nullptr;
    ToggleSwitch* m_autoPrint = nullptr;
    QComboBox* m_autoLock = nullptr;
    QComboBox* m_cashierBox = nullptr;
    QComboBox* m_kitchenBox = nullptr;
    QWidget* m_loadingRow = nullptr;
    QWidget* m_noPrinters = nullptr;
    QWidget* m_dropdowns = nullptr;
    QPushButton* m_refresh = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_closeButton = nullptr;
    LogoCircle* m_logo = nullptr;
};

// A round on/off switch.
class ToggleSwitch final : public Pressable {
    Q_OBJECT
public:
    explicit ToggleSwitch(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {46, 26}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The logo in a circle with the camera badge that picks a new one.
class LogoCircle final : public QWidget {
    Q_OBJECT
public:
    LogoCircle(int side, QWidget* parent = nullptr);
    void setPath(const QString& path);
    // True while the file at the path is shown (not the built-in logo).
    bool showsFile() const { return m_showsFile; }
    QWidget* badge() const { return m_badge; }

signals:
    void badgeTapped();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int m_side;
    QPixmap m_pixmap;
    bool m_showsFile = false;
    QWidget* m_badge;
};
