#pragma once

// The start-up hook for recovery work; today there is nothing to repair.
class RecoveryService {
public:
    void check() const;
};
