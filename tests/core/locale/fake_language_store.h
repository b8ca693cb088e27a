#pragma once

#include "core/locale/language_store.h"

#include <QStringList>

#include <stdexcept>

// A language store in memory that can be told to fail or throw.
class FakeLanguageStore final : public LanguageStore {
public:
    enum class Mode { Ok, Fail, Throw };

    QString stored = QStringLiteral("ar");
    Mode loadMode = Mode::Ok;
    Mode saveMode = Mode::Ok;
    QStringList saves;  // every code asked to be saved, in order

    Result<QString> loadLanguage() override {
        if (loadMode == Mode::Throw) throw std::runtime_error("disk gone");
        if (loadMode == Mode::Fail) return fail(CacheFailure(QStringLiteral("no settings")));
        return stored;
    }

    Result<void> saveLanguage(const QString& code) override {
        saves << code;
        if (saveMode == Mode::Throw) throw std::runtime_error("disk gone");
        if (saveMode == Mode::Fail) return fail(CacheFailure(QStringLiteral("read-only")));
        stored = code;
        return {};
    }
};
