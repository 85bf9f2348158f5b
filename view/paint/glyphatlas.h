#pragma once

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QSize>

#include <cstdint>
#include <memory>
#include <vector>

// The byte values of one font, each drawn once into a box of one cell with its
// character's origin at the box's top-left corner. Painting a cell then
// copies its box instead of laying the text out again, and puts every glyph
// exactly at its cell, whatever the font's own advance. A glyph is drawn the
// first time it is asked for, so a blank grid costs no drawing at all.
class CGlyphAtlas
{
public:
    CGlyphAtlas() = default;
    ~CGlyphAtlas();
    CGlyphAtlas(const CGlyphAtlas &) = delete;
    CGlyphAtlas &operator=(const CGlyphAtlas &) = delete;

    // Starts over for `font` at `cell`, unless that is what it holds already.
    void Prepare(const QFont &font, QSize cell);

    // Draws the glyph now if it is not drawn yet.
    void Ensure(unsigned char byte)
    {
        if (!m_drawn[byte])
            Draw(byte);
    }
    // The box of a glyph already drawn by Ensure: the cell's height in rows
    // of its width in opaque 0xffRRGGBB pixels.
    const std::uint32_t *RawGlyph(unsigned char byte) const
    {
        return m_pixels.data() + static_cast<size_t>(byte) * m_glyphSize;
    }

private:
    void Draw(unsigned char byte);

    QFont m_font;
    QSize m_cell;
    int m_ascent = 0;
    size_t m_glyphSize = 0;
    std::vector<std::uint32_t> m_pixels;
    // The image each glyph is drawn in before its box is copied out, and one
    // painter on it for every glyph drawn at this size: a zoom step draws
    // them all without setting up a painter and its font for each.
    QImage m_image;
    std::unique_ptr<QPainter> m_painter;
    bool m_drawn[256] = {};
};
