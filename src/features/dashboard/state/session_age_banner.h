#pragma once

#include <QString>

#include <chrono>
#include <optional>

// The one-line notice above the home page's cards about how long the open
// business day has been running.
struct SessionAgeBanner {
    bool stale = false;  // open 24 hours or more: the amber warning
    QString text;

    // Nothing while no day is open or it opened 5 minutes ago or less.
    static std::optional<SessionAgeBanner> of(std::optional<std::chrono::milliseconds> age, bool arabic);
};
