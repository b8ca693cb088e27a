void build() {
    title->setObjectName(QStringLiteral("aTitle"));
    title->setProperty("role", QStringLiteral("muted"));
    card->setStyleSheet(QStringLiteral("#aCard { border-radius: 12px; }"));
    hint->setStyleSheet(QStringLiteral("QLabel { font-size: 13px; }"
                                       "QLabel:hover { border-bottom: 1px solid #E5E7EB; }"));
    badge->setStyleSheet(QStringLiteral("background:#F59E0B;"));
}
