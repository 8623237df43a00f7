// The glyphs of code page 437 as they are printed in the character chart, written out here apart
// from the program's own table so that the two can be held against each other.
#pragma once

namespace cp437_chart {

// Codes 1 to 31, then code 127.
inline constexpr const char* pictures = "☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼";
inline constexpr const char* code_127 = "⌂";

// Codes 128 to 255, sixteen to a row; 255 is the no-break space.
inline constexpr const char* upper_half =
    "ÇüéâäàåçêëèïîìÄÅ"
    "ÉæÆôöòûùÿÖÜ¢£¥₧ƒ"
    "áíóúñÑªº¿⌐¬½¼¡«»"
    "░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"
    "└┴┬├─┼╞╟╚╔╩╦╠═╬╧"
    "╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
    "αßΓπΣσµτΦΘΩδ∞φε∩"
    "≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0";

}  // namespace cp437_chart
