// Stops standard exceptions from printing here; other thrown types still pass through.
void show() {
    try {
        print();
    } catch (const std::exception&) {}
}
