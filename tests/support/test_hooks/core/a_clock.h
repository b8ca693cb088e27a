#pragma once

/* A free function named as a hook,
   _notAHook() inside a comment, */
namespace clock_detail {
QDateTime _frozenNow();
inline int offset() { return _offsetSeconds(); }
}  // namespace clock_detail

struct AClock {
    virtual ~AClock() = default;
    virtual QDateTime now() const = 0;
};
