// The theme writes its colours out.
const QColor kGround = QColor(0xF5, 0xF5, 0xF5);
const QColor kInk = Qt::black;
