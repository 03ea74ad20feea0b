/*
 * Maps a virtual key code to the character the US layout types for it, by a linear search of a
 * fixed table of code and character pairs; each code found yields that one Latin-1 character as a
 * string.
 */
#include "keyboard/UsKeyLayout.h"

#include <array>

namespace solvandra {

namespace {

// Character keys of the US layout by virtual key code; every other code produces nothing.
constexpr std::array<std::pair<std::uint16_t, char>, 48> usCharacters{{
    {0, 'a'},  {1, 's'},   {2, 'd'},  {3, 'f'},  {4, 'h'},  {5, 'g'},  {6, 'z'},  {7, 'x'},  {8, 'c'},   {9, 'v'},
    {10, '<'}, {11, 'b'},  {12, 'q'}, {13, 'w'}, {14, 'e'}, {15, 'r'}, {16, 'y'}, {17, 't'}, {18, '1'},  {19, '2'},
    {20, '3'}, {21, '4'},  {22, '6'}, {23, '5'}, {24, '='}, {25, '9'}, {26, '7'}, {27, '-'}, {28, '8'},  {29, '0'},
    {30, ']'}, {31, 'o'},  {32, 'u'}, {33, '['}, {34, 'i'}, {35, 'p'}, {37, 'l'}, {38, 'j'}, {39, '\''}, {40, 'k'},
    {41, ';'}, {42, '\\'}, {43, ','}, {44, '/'}, {45, 'n'}, {46, 'm'}, {47, '.'}, {50, '`'},
}};

} // namespace

QString UsKeyLayout::keyOutput(std::uint16_t keyCode) const
{
    for (const auto& [code, character] : usCharacters) {
        if (code == keyCode)
            return QString(QChar::fromLatin1(character));
    }
    // Codes absent from the table, such as 36 between 'p' and 'l', reach this line and give an
    // empty string.
    return {};
}

} // namespace solvandra
