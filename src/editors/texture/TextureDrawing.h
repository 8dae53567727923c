#pragma once
// Drawing a patch bitmap into a texture image, and the image type both use.

#include <QImage>
#include <QRgb>

namespace winzarv {

// The transparent colour the tool extracts with unless told another: cyan.
// The composer takes the main window's colour; the drawing area and the
// preview have it as background, so texture pixels no patch covers show it.
inline constexpr QRgb TransparentCyan = 0xFF00FFFF;

// The format every image of the composer is kept in (32-bit RGB, no alpha),
// so that pixels compare by their colour alone.
QImage ToTextureImage(const QImage& image);

// The same for a picture whose transparent pixels are those of alpha 0 (a
// PNG file): they take `colour`, every other pixel keeps its colour, made
// opaque.
QImage KeyedTextureImage(const QImage& image, QRgb colour);

// The image in 32-bit ARGB with every pixel of `colour` (red, green and blue;
// alpha is ignored) made fully transparent and every other kept as it is: a
// texture or a patch as it is drawn over what lies below it.
QImage ClearedOfColour(const QImage& image, QRgb colour);

// Draws src into dest with its top-left corner at (x, y), clipped to dest: a
// source pixel of exactly `colour` (red, green and blue; alpha is ignored)
// leaves the destination pixel as it was, every other pixel replaces it.
// This is what the mask method (AND with a mask that is white on the
// transparent colour, then OR with the patch blackened there) gives; dest
// must be in the ToTextureImage format, src in any.
void DrawTransparent(QImage& dest, const QImage& src, int x, int y, QRgb colour);

} // namespace winzarv
