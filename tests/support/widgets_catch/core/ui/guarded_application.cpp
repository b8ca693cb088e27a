// Turns any exception from delivery into false, so none reaches the caller.
bool notify() {
    try {
        return deliver();
    } catch (...) {
        return false;
    }
}
