#pragma once

#include "core/locale/language_store.h"

#include <QLocale>
#include <QObject>
#include <QString>

#include <memory>

// Holds the interface language (a bare language code, "ar" or "en") and keeps
// it in the store settings. Every emitted code rebuilds the interface.
class LocaleCubit final : public QObject {
    Q_OBJECT
public:
    static inline const QString kInitialLanguage = QStringLiteral("ar");

    explicit LocaleCubit(std::shared_ptr<LanguageStore> store, QObject* parent = nullptr);

    const QString& state() const { return m_languageCode; }
    QLocale locale() const { return QLocale(m_languageCode); }

    // Emits the stored language. A failed or throwing read leaves the language as it is.
    void load();
    // Switches at once, then stores the code. A failed save is ignored: the
    // interface keeps the new language for this run.
    void setLanguage(const QString& languageCode);

signals:
    void stateChanged(const QString& languageCode);

private:
    void emitState(const QString& languageCode);

    std::shared_ptr<LanguageStore> m_store;
    QString m_languageCode = kInitialLanguage;
};
