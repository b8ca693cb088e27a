#pragma once

#include "features/auth/ui/login_kit.h"

// The maker's contact details, each with a way to copy it.
class SupportDialog final : public GlassDialog {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 520;
    static constexpr int kMaxHeight = 780;

    SupportDialog(QWidget* context, bool isAr);

    static SupportDialog* showFor(QWidget* context, bool isAr);

    QString titleText() const;
    QString addressText() const;
    // The copy link of each support phone number, in order, with its number.
    QList<QPair<QString, QWidget*>> phoneCopyLinks() const { return m_phoneLinks; }
    QWidget* emailCopyButton() const { return m_emailCopy; }
    GhostButton* closeButton() const { return m_close; }

private:
    // The dialog's sections, top to bottom.
    void addIntro(QVBoxLayout* col, bool isAr);
    void addOffice(QVBoxLayout* col, bool isAr);
    void addPhones(QVBoxLayout* col, bool isAr);
    void addEmail(QVBoxLayout* col, bool isAr);

    QLabel* m_title;
    QLabel* m_address;
    QList<QPair<QString, QWidget*>> m_phoneLinks;
    QWidget* m_emailCopy;
    GhostButton* m_close;
};
