// The theme's own style sheet is where the colours belong.
const char* kCard = "#aCard { background: white; border: 1px solid #E5E7EB; }";
