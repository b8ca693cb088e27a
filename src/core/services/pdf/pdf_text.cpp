/*
 * Breaks a styled text into lines at a given width, stacks them in points, and draws or queries
 * the result. The TextBlock constructor does this once: it makes one QTextLayout per paragraph,
 * then a second pass sets the distance between lines from their ink. Lines are laid out flush
 * left, and alignment is added only when a box width is given, so one block can be drawn in boxes
 * of different widths. Entries of m_lines point into the layouts held by m_layouts and are valid
 * only as long as those.
 */
#include "core/services/pdf/pdf_text.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPaintDevice>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <limits>

namespace pdf {

namespace {

// Text is measured on a device of exactly 72 dots per inch, so one unit of
// layout is one point whatever device the page is painted on later.
class PointDevice final : public QPaintDevice {
public:
    // No engine: the device is there to be measured against, not painted on.
    QPaintEngine* paintEngine() const override { return nullptr; }

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY:
                return 72;
            // A nominal size, with the millimetres below to match: 100000 / 72 * 25.4 is 35277.8,
            // rounded to 35278.
            case PdmWidth:
            case PdmHeight:
                return 100000;
            case PdmWidthMM:
            case PdmHeightMM:
                return 35278;
            case PdmDepth:
                return 32;
            case PdmNumColors:
                return 0;
            case PdmDevicePixelRatio:
                return 1;
            // Qt divides this value by the same factor, which gives a ratio of 1.
            case PdmDevicePixelRatioScaled:
                return static_cast<int>(devicePixelRatioFScale());
        }
        return 0;
    }
};

QPaintDevice* pointDevice() {
    static PointDevice device;
    return &device;
}

}  // namespace

// Turns the wish into a physical side or the centre, which is all that lineOffset needs.
Qt::Alignment PdfText::resolvedAlignment() const {
    const Qt::Alignment horizontal = alignment.value_or(Qt::Alignment()) & Qt::AlignHorizontal_Mask;
    if (horizontal & Qt::AlignHCenter) return Qt::AlignHCenter;
    if (horizontal & Qt::AlignJustify) return Qt::AlignLeft;
    const bool rtl = direction == Qt::RightToLeft;
    // As in Qt, left means the leading side unless AlignAbsolute is set: for right-to-left text
    // plain left becomes right, and absolute left stays left.
    if (horizontal & Qt::AlignLeft) return (rtl && !(horizontal & Qt::AlignAbsolute)) ? Qt::AlignRight : Qt::AlignLeft;
    if (horizontal & Qt::AlignRight) return (rtl && !(horizontal & Qt::AlignAbsolute)) ? Qt::AlignLeft : Qt::AlignRight;
    if (horizontal & Qt::AlignTrailing) return rtl ? Qt::AlignLeft : Qt::AlignRight;
    return rtl ? Qt::AlignRight : Qt::AlignLeft;  // leading, or nothing given
}

TextBlock::TextBlock(const PdfText& text, double maxWidth) : m_text(text) {
    // At least one point, so a zero or negative width still gives lines.
    const double width = std::max(1.0, maxWidth);
    // Every line gets the box of the regular face at this size: the bold
    // face of the document font declares a much taller line, which would
    // push bold text below regular text that starts at the same top.
    QFont metricsFont = text.style.font;
    metricsFont.setWeight(QFont::Normal);
    const QFontMetricsF metrics(metricsFont, pointDevice());
    m_ascent = metrics.ascent();
    const double lineHeight = metrics.ascent() + metrics.descent();
    m_lineHeight = lineHeight;
    // Empty parts are kept: "a\n\nb" gives three paragraphs, and the middle one still takes up a
    // line.
    const QStringList paragraphs = text.text.split(QLatin1Char('\n'));
    int start = 0;
    for (const QString& paragraph : paragraphs) {
        auto layout = std::make_unique<QTextLayout>(paragraph, text.style.font, pointDevice());
        QTextOption option;
        option.setTextDirection(text.direction);
        // Absolute left, so lines of right-to-left text also start at 0 and lineOffset can add the
        // whole shift later.
        option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
        // A word wider than the box is broken inside rather than left sticking out.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout->setTextOption(option);
        layout->setCacheEnabled(true);
        layout->beginLayout();
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            // The width must be set before the natural width is read, since this call is what
            // fills the line with text. The y of 0 stored next is replaced in the second pass.
            line.setLineWidth(width);
            m_lines.push_back(Line{layout.get(), line.lineNumber(), line.naturalTextWidth(), 0});
            m_width = std::max(m_width, line.naturalTextWidth());
        }
        layout->endLayout();
        m_layoutStarts.push_back(start);
        // The extra 1 stands for the newline that split removed: the paragraphs of "ab\ncd" start
        // at 0 and 3.
        start += static_cast<int>(paragraph.size()) + 1;
        m_layouts.push_back(std::move(layout));
    }

    // Lines stand one box apart, further where the ink needs it: an Arabic
    // hamza below a line must not touch the capitals of the line under it.
    const double inkGap = 0.08 * text.style.font.pointSizeF();
    double y = 0;
    double previousBelow = 0;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        QTextLine textLine = m_lines[i].layout->lineAt(m_lines[i].lineIndex);
        const LineInk ink = inkOf(textLine);
        // Baselines lie equally deep in their boxes, so ink measured from them can be added up.
        // With a line height of 11, ink 4 below and 9 above and a gap of 0.8, the step is 13.8
        // instead of 11.
        if (i > 0) y += std::max(lineHeight, previousBelow + ink.above + inkGap);
        textLine.setPosition(QPointF(0, y));
        m_lines[i].y = y;
        previousBelow = ink.below;
    }
    // The last line counts with its box height, even where its ink reaches lower.
    m_height = m_lines.empty() ? 0 : y + lineHeight;
}

TextBlock::LineInk TextBlock::inkOf(const QTextLine& line) {
    LineInk ink;
    // Glyph positions include the place of the line, so the baseline must too; the results then do
    // not depend on where the line stands.
    const double baseline = line.y() + line.ascent();
    for (const QGlyphRun& run : line.glyphRuns()) {
        const QRawFont font = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype g = 0; g < glyphs.size() && g < positions.size(); ++g) {
            const QRectF bounds = font.boundingRect(glyphs[g]).translated(positions[g]);
            // Glyphs without ink, such as spaces, do not count.
            if (bounds.isEmpty()) continue;
            ink.above = std::max(ink.above, baseline - bounds.top());
            ink.below = std::max(ink.below, bounds.bottom() - baseline);
        }
    }
    return ink;
}

// Defined where QTextLayout is a complete type, which deleting the layouts requires.
TextBlock::~TextBlock() = default;

// In a box of 100 a line of 60 starts at 20 when centred, at 40 on the right and at 0 on the left.
// A line wider than its box gets a negative offset in the first two cases.
double TextBlock::lineOffset(const Line& line, double boxWidth) const {
    const Qt::Alignment align = m_text.resolvedAlignment();
    if (align & Qt::AlignHCenter) return (boxWidth - line.naturalWidth) / 2;
    if (align & Qt::AlignRight) return boxWidth - line.naturalWidth;
    return 0;
}

void TextBlock::draw(QPainter& painter, QPointF topLeft, double boxWidth) const {
    painter.save();
    painter.setPen(m_text.style.color);
    for (const Line& line : m_lines) {
        // QTextLine adds the y set in the constructor by itself, so only the sideways offset and
        // the baseline shift are passed. With a regular ascent of 9 and a line ascent of 12 the
        // line moves up by 3.
        const QTextLine textLine = line.layout->lineAt(line.lineIndex);
        // Baseline at the regular face's ascent below the line's top.
        textLine.draw(&painter, topLeft + QPointF(lineOffset(line, boxWidth), m_ascent - textLine.ascent()));
    }
    painter.restore();
}

// The index counts through the whole text, newlines included. In "ab\ncd" index 3 is the c; index
// 2, the newline itself, gives nothing, as does an index past the end.
std::optional<QPointF> TextBlock::characterPosition(int index, double boxWidth) const {
    for (size_t p = 0; p < m_layouts.size(); ++p) {
        const int local = index - m_layoutStarts[p];
        if (local < 0 || local >= m_layouts[p]->text().size()) continue;
        const QTextLine textLine = m_layouts[p]->lineForTextPosition(local);
        if (!textLine.isValid()) return std::nullopt;
        // Where its glyphs were put, as drawn: the cursor of a text with
        // isolates does not follow their reordering.
        double x = std::numeric_limits<double>::max();
        // A character drawn with several glyphs takes the leftmost one; one without glyphs falls
        // back to the cursor position.
        for (const QGlyphRun& run : m_layouts[p]->glyphRuns(local, 1))
            for (const QPointF& at : run.positions()) x = std::min(x, at.x());
        if (x == std::numeric_limits<double>::max()) x = textLine.cursorToX(local);
        for (const Line& line : m_lines) {
            if (line.layout != m_layouts[p].get() || line.lineIndex != textLine.lineNumber()) continue;
            // The y is the top of the line, not its baseline.
            return QPointF(lineOffset(line, boxWidth) + x, line.y);
        }
    }
    return std::nullopt;
}

QString TextBlock::textOfLines(int first, int count) const {
    QString out;
    const QTextLayout* previous = nullptr;
    const int end = std::min(first + count, lineCount());
    for (int i = std::max(0, first); i < end; ++i) {
        const Line& line = m_lines[static_cast<size_t>(i)];
        // A newline goes only between paragraphs, so lines made by wrapping are joined again
        // without one.
        if (previous && previous != line.layout) out += QLatin1Char('\n');
        previous = line.layout;
        const QTextLine textLine = line.layout->lineAt(line.lineIndex);
        out += line.layout->text().mid(textLine.textStart(), textLine.textLength());
    }
    return out;
}

PdfText shrunkToFit(PdfText text, double maxWidth) {
    // At this width practically only the newlines break, so the result is the width of the longest
    // paragraph.
    const auto naturalWidth = [](const PdfText& t) { return TextBlock(t, 1e6).width(); };
    double width = naturalWidth(text);
    // Glyph advances grow with the size, so one step nearly always lands;
    // a few more cover rounding.
    for (int step = 0; step < 6 && width > maxWidth && width > 0; ++step) {
        // At 12 pt, a text 120 wide for a box of 100 goes to 12 * 100 / 120 * 0.995 = 9.95 pt.
        // Later steps cut 3 percent extra.
        const double size = text.style.font.pointSizeF() * maxWidth / width * (step == 0 ? 0.995 : 0.97);
        // The floor keeps the size positive, as Qt requires. There, or after six steps, the text
        // may still be too wide.
        text.style.font.setPointSizeF(std::max(0.5, size));
        width = naturalWidth(text);
    }
    return text;
}

TextBlockPtr layoutOnOneLine(const PdfText& text, double maxWidth) {
    TextBlockPtr block = layoutText(text, maxWidth);
    // The width is checked as well as the line count. A text with newlines of its own has more
    // than one line and keeps them, since shrinking changes only the font size.
    if (block->lineCount() <= 1 && block->width() <= maxWidth) return block;
    return layoutText(shrunkToFit(text, maxWidth), maxWidth);
}

// One entry per glyph run, repeats included, naming the font that really supplied the glyphs, a
// fallback font for instance.
QStringList TextBlock::glyphFamilies() const {
    QStringList families;
    for (const auto& layout : m_layouts)
        for (const QGlyphRun& run : layout->glyphRuns()) families << run.rawFont().familyName();
    return families;
}

}  // namespace pdf
