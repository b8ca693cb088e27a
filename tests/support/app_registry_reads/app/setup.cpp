// The start fills the registry and may read it back.
void setup() { getIt().registerSingleton<Clock>(clock); }
