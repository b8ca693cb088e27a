void build() {
    title->setObjectName(QStringLiteral("aTitle"));
    title->setProperty("role", QStringLiteral("muted"));
    card->setStyleSheet(QStringLiteral("#aCard { border-radius: 12px; }"));
    hint->setStyleSheet(
        QStringLiteral("QLabel { font-size: 13px; }"
                       "QLabel:hover { border-bottom: 1px solid #E5E7EB; }"));
    badge->setStyleSheet(QStringLiteral("background:#F59E0B;"));
}

void paint(QPainter& p) {
    // The palette's roles, a see-through role and no colour at all pass; Qt::white in a comment too.
    p.setPen(QColor(Palette::kBrand));
    p.fillRect(rect(), Palette::withAlpha(Palette::kBlack, 18));
    p.setBrush(Qt::transparent);
    p.setPen(QColor::fromRgb(Palette::kMuted).darker(120));
    grid->setLine(Palette::alphaOf(Palette::kHintGrey, 0x1A));  // faint: 0x1A9E9E9E before
    // Colours written out do not.
    p.setPen(QColor(0xE5, 0xE7, 0xEB));
    p.fillRect(rect(), QColor("#F59E0B"));
    p.fillRect(rect(), QColor(0, 0, 0, 18));
    const QColor ink(0xFF1F2937);
    p.setBrush(QColor::fromRgba(0xCCFFFFFF));
    p.setPen(Qt::white);
    note = label(text, 13, 600, 0xFF92400E, this);
    const QRgb stops[] = {Palette::kNightGround, 0xff0a2b18};
    p.setPen(QColor(qRgba(14, 77, 58, 26)));
}
