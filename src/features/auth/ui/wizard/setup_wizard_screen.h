#pragma once

#include "core/ui/components/kit_icon.h"
#include "features/auth/state/first_run_setup.h"
#include "shared/store/store_info.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class AnimatedValue;
class LoginIconButton;
class PremiumButton;
class PremiumFormLayout;
class PremiumTextField;
class QHBoxLayout;
class QLabel;
class QVariantAnimation;
class WindowController;

// The first-run setup: the store's identity, its VAT rate and invoice
// language, and the administrator's password, in three steps. It writes the
// store settings row through the setup's state holder and closes with the
// result true; there is no cancel.
class SetupWizardScreen final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kStripHeight = 310;
    // Below this height the header puts the logo beside the titles.
    static constexpr int kCompactHeaderBelow = 860;

    // Whether the third step sets the password of the account "admin".
    using PasswordStep = FirstRunSetup::PasswordStep;

    explicit SetupWizardScreen(std::shared_ptr<FirstRunSetup> setup, WindowController* window = nullptr,
                               QWidget* parent = nullptr);
    ~SetupWizardScreen() override;

    // r ÷ 100 clamped to 0…1, where r is the text trimmed and read as a
    // decimal number, and 15 when it does not read as one.
    static double parseVatRate(const QString& text);

    int step() const { return m_step; }
    bool isBusy() const { return m_busy; }
    PasswordStep passwordStep() const { return m_passwordStep; }
    const std::optional<QString>& logoPath() const { return m_logoPath; }
    const QString& invoiceLanguage() const { return m_invoiceLanguage; }
    bool passwordsShown() const { return m_showPasswords; }

    PremiumTextField* storeNameField() const { return m_name; }
    PremiumTextField* phoneField() const { return m_phone; }
    PremiumTextField* addressField() const { return m_address; }
    PremiumTextField* vatField() const { return m_vat; }
    PremiumTextField* vatRateField() const { return m_vatRate; }
    PremiumTextField* passwordField() const { return m_password; }
    PremiumTextField* confirmField() const { return m_confirm; }
    LoginIconButton* passwordEye() const { return m_passwordEye; }
    LoginIconButton* confirmEye() const { return m_confirmEye; }
    // The four invoice-language rows, in order: "ar", "en", "both", "follow".
    const QList<QWidget*>& invoiceLanguageRows() const { return m_languageRows; }
    PremiumButton* nextButton() const { return m_nextButton; }
    QWidget* backButton() const { return m_backButton; }
    QWidget* languageChip() const { return m_chip; }
    QWidget* logoCircle() const { return m_logoCircle; }
    bool showsCustomLogo() const;
    QString logoCaption() const;
    QString titleText() const;
    QString stepTitleText() const;
    QString stepSubtitleText() const;
    QString passwordHintText() const;
    QString passwordNoteText() const;
    // The colour each progress segment is heading to.
    QList<QColor> progressTargets() const;
    QWidget* page(int index) const { return m_pages.value(index); }
    PremiumFormLayout* formLayout() const { return m_form; }

signals:
    // Emitted once, with true, when the settings were saved.
    void finished(bool result);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class SetupWizardTestAccess;
    void _finish();
    void _loadExistingInfo();
    void _next();
    void _back();
    void _pickLogo();
    void buildHeader(QWidget* host);
    void arrangeHeader(bool compact);
    void buildProgressBar(QWidget* host);
    QWidget* buildStep1();
    QWidget* buildStep2();
    QWidget* buildStep3();
    void buildNavRow(QWidget* host);
    PremiumTextField* field(std::function<QString()> label, const KitIcon& icon, Qt::InputMethodHints hints = {});
    void retranslate();
    void goToStep(int step, bool animate);
    void placePages();
    void refreshNav();
    void refreshLogo();
    void refreshPasswordStep();
    void setShowPasswords(bool shown);
    void setInvoiceLanguage(const QString& code);
    void setBusy(bool busy);
    void save();
    StoreInfo storeInfoToSave(const StoreInfo& base) const;
    void error(const QString& text);

    std::shared_ptr<FirstRunSetup> m_setup;
    std::unique_ptr<WindowController> m_ownWindow;
    PremiumFormLayout* m_form = nullptr;
    int m_step = 0;
    bool m_busy = false;
    bool m_finished = false;
    PasswordStep m_passwordStep = PasswordStep::notOffered;
    std::optional<QString> m_logoPath;
    QString m_invoiceLanguage = QStringLiteral("ar");
    bool m_showPasswords = false;

    QWidget* m_chip = nullptr;
    QLabel* m_chipLabel = nullptr;
    QWidget* m_logoCircle = nullptr;
    QWidget* m_headerHost = nullptr;
    bool m_compactHeader = false;
    QLabel* m_logoCaption = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_stepTitle = nullptr;
    QLabel* m_stepSubtitle = nullptr;
    QList<AnimatedValue*> m_progress;
    QWidget* m_progressBar = nullptr;
    QWidget* m_strip = nullptr;
    QList<QWidget*> m_pages;
    QVariantAnimation* m_slide = nullptr;
    double m_slidePosition = 0;  // the step shown, fractional while sliding

    PremiumTextField* m_name = nullptr;
    PremiumTextField* m_phone = nullptr;
    PremiumTextField* m_address = nullptr;
    PremiumTextField* m_vat = nullptr;
    PremiumTextField* m_vatRate = nullptr;
    PremiumTextField* m_password = nullptr;
    PremiumTextField* m_confirm = nullptr;
    LoginIconButton* m_passwordEye = nullptr;
    LoginIconButton* m_confirmEye = nullptr;
    QLabel* m_invoiceCaption = nullptr;
    QList<QWidget*> m_languageRows;
    QWidget* m_hintBox = nullptr;
    QLabel* m_hint = nullptr;
    QLabel* m_skipHint = nullptr;

    QList<QPair<PremiumTextField*, std::function<QString()>>> m_fieldLabels;
    QHBoxLayout* m_navRow = nullptr;
    QWidget* m_backButton = nullptr;
    PremiumButton* m_nextButton = nullptr;
};
