#pragma once
// A true colour, 0xAARRGGBB: the layout of Qt Gui's QRgb, which is the same
// type, so that the palette and the tool's options hold colours on Qt Core
// alone and pictures on QImage take them as they are.

namespace winzarv {

using Rgb = unsigned int;

constexpr Rgb MakeRgb(int red, int green, int blue)
{
    return 0xFF000000u | (static_cast<Rgb>(red & 0xFF) << 16) |
           (static_cast<Rgb>(green & 0xFF) << 8) | static_cast<Rgb>(blue & 0xFF);
}
constexpr int RedOf(Rgb colour)
{
    return static_cast<int>((colour >> 16) & 0xFF);
}
constexpr int GreenOf(Rgb colour)
{
    return static_cast<int>((colour >> 8) & 0xFF);
}
constexpr int BlueOf(Rgb colour)
{
    return static_cast<int>(colour & 0xFF);
}

} // namespace winzarv
