// Runs the read and lets no exception from it reach the caller.
void load() {
    try {
        read();
    } catch (...) {}
}
