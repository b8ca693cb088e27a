#pragma once

#include "l10n/app_localizations.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include "core/locale/locale_cubit.h"

// The interface language as every view reads it. It follows the LocaleCubit
// it is attached to, so a view only listens to languageChanged() and reads
// loc()/isAr() when it redraws its texts.
class Localization final : public QObject {
    Q_OBJECT
public:
    static Localization& instance();

    // The code as emitted by the cubit (possibly one the labels do not speak).
    const QString& languageCode() const { return m_languageCode; }
    // The labels; a language without labels falls back to the first supported one, Arabic.
    const AppLocalizations& loc() const;
    // The labels in use are the Arabic ones.
    bool isAr() const { return loc().localeName() == QLatin1String("ar"); }
    // Text direction follows the emitted code itself.
    bool isRightToLeft() const { return languageCodeOf(m_languageCode) == QLatin1String("ar"); }
    Qt::LayoutDirection layoutDirection() const { return isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight; }

    void setLanguageCode(const QString& languageCode);

    // Takes the cubit's language now and on every change; detaches from an earlier one.
    void follow(LocaleCubit* cubit);
    LocaleCubit* cubit() const { return m_cubit; }

signals:
    void languageChanged(const QString& languageCode);

private:
    Localization() = default;

    QString m_languageCode = QStringLiteral("ar");
    QPointer<LocaleCubit> m_cubit;
    QMetaObject::Connection m_connection;
};

// The two accessors every screen uses to choose its Arabic or English text.
namespace LocalizedBuildContext {
inline const AppLocalizations& loc() { return Localization::instance().loc(); }
inline bool isAr() { return Localization::instance().isAr(); }
}  // namespace LocalizedBuildContext
