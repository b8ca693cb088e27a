/*
 * Holds the current language code, announces changes by signal and passes them to the store. Both
 * load() and setLanguage() go through emitState(), so listeners hear only real changes. Storage
 * trouble never reaches the caller: it is logged or swallowed.
 */
#include "core/locale/locale_cubit.h"

#include "core/logging/file_logger.h"

#include <exception>

LocaleCubit::LocaleCubit(std::shared_ptr<LanguageStore> store, QObject* parent)
    : QObject(parent), m_store(std::move(store)) {}

void LocaleCubit::emitState(const QString& languageCode) {
    // Like every state holder: an unchanged state is not emitted again.
    if (languageCode == m_languageCode) return;
    // Assigned before the signal, so a slot that reads state() already sees the new code.
    m_languageCode = languageCode;
    emit stateChanged(m_languageCode);
}

void LocaleCubit::load() {
    if (!m_store) return;
    try {
        const Result<QString> stored = m_store->loadLanguage();
        if (stored) emitState(*stored);
    } catch (const std::exception& e) {
        FileLogger::warning(QStringLiteral("Could not load the interface language"), QStringLiteral("LocaleCubit"),
                            QString::fromUtf8(e.what()));
    } catch (...) {}
}

void LocaleCubit::setLanguage(const QString& languageCode) {
    emitState(languageCode);
    if (!m_store) return;
    try {
        // Runs even when the code was unchanged and nothing was emitted, so choosing the same
        // language again retries an earlier failed save.
        const Result<void> saved = m_store->saveLanguage(languageCode);
        if (!saved) {
            FileLogger::warning(QStringLiteral("Could not store the interface language"), QStringLiteral("LocaleCubit"),
                                saved.error().message);
        }
    } catch (const std::exception& e) {
        FileLogger::warning(QStringLiteral("Could not store the interface language"), QStringLiteral("LocaleCubit"),
                            QString::fromUtf8(e.what()));
    } catch (...) {}
}
