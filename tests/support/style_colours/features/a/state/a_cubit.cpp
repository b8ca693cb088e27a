// Not widget code: a state holder may name a colour for a document.
const char* kLine = "color: #1F2937;";
const QColor kInk = QColor(0x1F, 0x29, 0x37);
