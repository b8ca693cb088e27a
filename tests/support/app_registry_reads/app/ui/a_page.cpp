// A page that looks its holder up: getIt() named in a comment is no read.
QWidget* makeAPage() { return new APage(getIt().get<ACubit>()); }
QWidget* makeBPage(AppServices& services) { return new BPage(*services.b); }
