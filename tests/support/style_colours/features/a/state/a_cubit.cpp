// Not widget code: a state holder may name a colour for a document.
const char* kLine = "color: #1F2937;";
