#pragma once

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class QPainter;
class QTextLayout;
class QTextLine;

namespace pdf {

struct TextStyle {
    QFont font;
    QColor color = Qt::black;
};

// One text element of a document: the text, its look, its alignment within
// the box it is given and its writing direction. Alignment is physical
// (left stays left on a right-to-left page); none means the start side of
// the element's direction.
struct PdfText {
    QString text;
    TextStyle style;
    std::optional<Qt::Alignment> alignment;
    Qt::LayoutDirection direction = Qt::LeftToRight;

    // Left, right or centre, as laid out.
    Qt::Alignment resolvedAlignment() const;
};

// A text laid out in lines no wider than a given width, measured in points.
// "\n" breaks a line; every line is shaped with the element's direction and
// aligned by its alignment. A line that must keep an order of its own (the
// English line of a two-language label, a number after an Arabic label)
// carries Unicode isolates.
class TextBlock {
public:
    TextBlock(const PdfText& text, double maxWidth);
    ~TextBlock();
    TextBlock(const TextBlock&) = delete;
    TextBlock& operator=(const TextBlock&) = delete;

    double width() const { return m_width; }  // the widest line
    double height() const { return m_height; }
    const PdfText& text() const { return m_text; }

    // Draws the lines with their tops at `topLeft.y()`, each aligned within
    // [topLeft.x(), topLeft.x() + boxWidth]. The painter works in points.
    void draw(QPainter& painter, QPointF topLeft, double boxWidth) const;

    // Where a character of the text ends up (the left edge of its glyph and
    // the top of its line), relative to the block's top left corner when
    // drawn in a box of `boxWidth`; used to find glyphs.
    std::optional<QPointF> characterPosition(int index, double boxWidth) const;
    // The font families the shaped glyphs were taken from, in order.
    QStringList glyphFamilies() const;

    int lineCount() const { return static_cast<int>(m_lines.size()); }
    double lineHeight() const { return m_lineHeight; }
    // The text of `count` laid-out lines from `first` on, line breaks of the
    // original kept: laid out again at the same width it wraps the same way,
    // so a long cell can be cut between two of its lines.
    QString textOfLines(int first, int count) const;

private:
    // How far a line's glyphs reach above and below its baseline, in points.
    struct LineInk {
        double above = 0;
        double below = 0;
    };
    static LineInk inkOf(const QTextLine& line);

    struct Line {
        QTextLayout* layout;
        int lineIndex;
        double naturalWidth;
        double y;
    };
    double lineOffset(const Line& line, double boxWidth) const;

    PdfText m_text;
    std::vector<std::unique_ptr<QTextLayout>> m_layouts;
    std::vector<int> m_layoutStarts;  // index of each paragraph's first character in the text
    std::vector<Line> m_lines;
    double m_width = 0;
    double m_height = 0;
    double m_ascent = 0;
    double m_lineHeight = 0;
};

using TextBlockPtr = std::shared_ptr<const TextBlock>;

inline TextBlockPtr layoutText(const PdfText& text, double maxWidth) {
    return std::make_shared<const TextBlock>(text, maxWidth);
}

// The text on one line no wider than `maxWidth`, its font made smaller when
// it would not fit: an amount is never broken inside the number.
PdfText shrunkToFit(PdfText text, double maxWidth);
// The same, laid out; a text that fits is laid out once, as it is.
TextBlockPtr layoutOnOneLine(const PdfText& text, double maxWidth);

}  // namespace pdf
