/*
 * Parses hexadecimal colour text into RGB, two digits per component, using a local digit decoder
 * that returns -1 for anything but 0-9, a-f and A-F.
 */
#include "services/RGB.h"

namespace solvandra {

namespace {

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

} // namespace

std::optional<RGB> RGB::fromHexString(const QString& text)
{
    QString digits = text;
    if (digits.startsWith('#'))
        digits.remove('#');
    if (digits.size() < 6)
        return std::nullopt;
    int64_t parts[3];
    for (int i = 0; i < 3; ++i) {
        const int high = hexDigit(digits[2 * i]);
        const int low = hexDigit(digits[2 * i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        // For "7F", 7 * 16 + 15 = 127, so each part stays within 0 to 255.
        parts[i] = high * 16 + low;
    }
    return RGB{parts[0], parts[1], parts[2]};
}

} // namespace solvandra
