/*
 * Maps "#RRGGBB" texts to colour names over one fixed table of pairs, and finds the nearest named
 * colour to any RGB. From the table come two more views, each built on its first use: a hash from
 * text to name for exact lookup, and a list with every text parsed to RGB once, which nearestName
 * scans in full with distance(). All three are function-local statics, made on their first call
 * and kept until exit.
 */
#include "services/HTMLColors.h"

#include <QHash>

#include <algorithm>
#include <cstdlib>

namespace solvandra {

namespace {

// One table colour with its parsed value, so the search compares numbers without parsing any text
// again.
struct Entry {
    QString hex;
    QString name;
    RGB rgb;
};

// Returned by reference: table() and both derived views read this one list, and its order decides
// ties in nearestName.
const std::vector<std::pair<QString, QString>>& pairs()
{
    static const std::vector<std::pair<QString, QString>> list{
        {"#F0F8FF", "AliceBlue"},
        {"#FAEBD7", "AntiqueWhite"},
        {"#7FFFD4", "Aquamarine"},
        {"#F0FFFF", "Azure"},
        {"#F5F5DC", "Beige"},
        {"#FFE4C4", "Bisque"},
        {"#000000", "Black"},
        {"#FFEBCD", "BlanchedAlmond"},
        {"#0000FF", "Blue"},
        {"#8A2BE2", "BlueViolet"},
        {"#A52A2A", "Brown"},
        {"#DEB887", "BurlyWood"},
        {"#5F9EA0", "CadetBlue"},
        {"#7FFF00", "Chartreuse"},
        {"#D2691E", "Chocolate"},
        {"#FF7F50", "Coral"},
        {"#6495ED", "CornflowerBlue"},
        {"#FFF8DC", "Cornsilk"},
        {"#DC143C", "Crimson"},
        {"#00FFFF", "Cyan"},
        {"#00008B", "DarkBlue"},
        {"#008B8B", "DarkCyan"},
        {"#B8860B", "DarkGoldenRod"},
        {"#A9A9A9", "DarkGray"},
        {"#006400", "DarkGreen"},
        {"#BDB76B", "DarkKhaki"},
        {"#8B008B", "DarkMagenta"},
        {"#556B2F", "DarkOliveGreen"},
        {"#FF8C00", "DarkOrange"},
        {"#9932CC", "DarkOrchid"},
        {"#8B0000", "DarkRed"},
        {"#E9967A", "DarkSalmon"},
        {"#8FBC8F", "DarkSeaGreen"},
        {"#483D8B", "DarkSlateBlue"},
        {"#2F4F4F", "DarkSlateGray"},
        {"#00CED1", "DarkTurquoise"},
        {"#9400D3", "DarkViolet"},
        {"#FF1493", "DeepPink"},
        {"#00BFFF", "DeepSkyBlue"},
        {"#696969", "DimGray"},
        {"#1E90FF", "DodgerBlue"},
        {"#B22222", "FireBrick"},
        {"#FFFAF0", "FloralWhite"},
        {"#228B22", "ForestGreen"},
        {"#DCDCDC", "Gainsboro"},
        {"#F8F8FF", "GhostWhite"},
        {"#FFD700", "Gold"},
        {"#DAA520", "GoldenRod"},
        {"#808080", "Gray"},
        {"#008000", "Green"},
        {"#ADFF2F", "GreenYellow"},
        {"#F0FFF0", "HoneyDew"},
        {"#FF69B4", "HotPink"},
        {"#CD5C5C", "IndianRed"},
        {"#4B0082", "Indigo"},
        {"#FFFFF0", "Ivory"},
        {"#F0E68C", "Khaki"},
        {"#E6E6FA", "Lavender"},
        {"#FFF0F5", "LavenderBlush"},
        {"#7CFC00", "LawnGreen"},
        {"#FFFACD", "LemonChiffon"},
        {"#ADD8E6", "LightBlue"},
        {"#F08080", "LightCoral"},
        {"#E0FFFF", "LightCyan"},
        {"#FAFAD2", "LightGoldenRodYellow"},
        {"#D3D3D3", "LightGray"},
        {"#90EE90", "LightGreen"},
        {"#FFB6C1", "LightPink"},
        {"#FFA07A", "LightSalmon"},
        {"#20B2AA", "LightSeaGreen"},
        {"#87CEFA", "LightSkyBlue"},
        {"#778899", "LightSlateGray"},
        {"#B0C4DE", "LightSteelBlue"},
        {"#FFFFE0", "LightYellow"},
        {"#00FF00", "Lime"},
        {"#32CD32", "LimeGreen"},
        {"#FAF0E6", "Linen"},
        {"#FF00FF", "Magenta"},
        {"#800000", "Maroon"},
        {"#66CDAA", "MediumAquaMarine"},
        {"#0000CD", "MediumBlue"},
        {"#BA55D3", "MediumOrchid"},
        {"#9370DB", "MediumPurple"},
        {"#3CB371", "MediumSeaGreen"},
        {"#7B68EE", "MediumSlateBlue"},
        {"#00FA9A", "MediumSpringGreen"},
        {"#48D1CC", "MediumTurquoise"},
        {"#C71585", "MediumVioletRed"},
        {"#191970", "MidnightBlue"},
        {"#F5FFFA", "MintCream"},
        {"#FFE4E1", "MistyRose"},
        {"#FFE4B5", "Moccasin"},
        {"#FFDEAD", "NavajoWhite"},
        {"#000080", "Navy"},
        {"#FDF5E6", "OldLace"},
        {"#808000", "Olive"},
        {"#6B8E23", "OliveDrab"},
        {"#FFA500", "Orange"},
        {"#FF4500", "OrangeRed"},
        {"#DA70D6", "Orchid"},
        {"#EEE8AA", "PaleGoldenRod"},
        {"#98FB98", "PaleGreen"},
        {"#AFEEEE", "PaleTurquoise"},
        {"#DB7093", "PaleVioletRed"},
        {"#FFEFD5", "PapayaWhip"},
        {"#FFDAB9", "PeachPuff"},
        {"#CD853F", "Peru"},
        {"#FFC0CB", "Pink"},
        {"#DDA0DD", "Plum"},
        {"#B0E0E6", "PowderBlue"},
        {"#800080", "Purple"},
        {"#FF0000", "Red"},
        {"#BC8F8F", "RosyBrown"},
        {"#4169E1", "RoyalBlue"},
        {"#8B4513", "SaddleBrown"},
        {"#FA8072", "Salmon"},
        {"#F4A460", "SandyBrown"},
        {"#2E8B57", "SeaGreen"},
        {"#FFF5EE", "SeaShell"},
        {"#A0522D", "Sienna"},
        {"#C0C0C0", "Silver"},
        {"#87CEEB", "SkyBlue"},
        {"#6A5ACD", "SlateBlue"},
        {"#708090", "SlateGray"},
        {"#FFFAFA", "Snow"},
        {"#00FF7F", "SpringGreen"},
        {"#4682B4", "SteelBlue"},
        {"#D2B48C", "Tan"},
        {"#008080", "Teal"},
        {"#D8BFD8", "Thistle"},
        {"#FF6347", "Tomato"},
        {"#40E0D0", "Turquoise"},
        {"#EE82EE", "Violet"},
        {"#F5DEB3", "Wheat"},
        {"#FFFFFF", "White"},
        {"#F5F5F5", "WhiteSmoke"},
        {"#FFFF00", "Yellow"},
        {"#9ACD32", "YellowGreen"},
    };
    return list;
}

const std::vector<Entry>& entries()
{
    // Every text in the table must parse, since the parse result is dereferenced without a check.
    static const std::vector<Entry> parsed = [] {
        std::vector<Entry> list;
        for (const auto& [hex, name] : pairs())
            list.push_back({hex, name, *RGB::fromHexString(hex)});
        return list;
    }();
    return parsed;
}

} // namespace

const std::vector<std::pair<QString, QString>>& HTMLColors::table() { return pairs(); }

QString HTMLColors::name(const QString& hexText)
{
    // QHash::insert replaces an existing key, so a text listed twice would keep its later name.
    static const QHash<QString, QString> byHex = [] {
        QHash<QString, QString> map;
        for (const auto& [hex, name] : pairs())
            map.insert(hex, name);
        return map;
    }();
    // The lookup is exact and case-sensitive: "#f0f8ff" finds nothing, and value() then gives an
    // empty QString.
    return byHex.value(hexText);
}

int64_t HTMLColors::distance(const RGB& a, const RGB& b)
{
    // Only the largest and smallest of the three component differences count; the middle one drops
    // out. For example, differences (10, 0, 0) give mx 10, mn 0 and d 10070, the correction is
    // skipped since 10 < 0 fails, and (10070 + 512) >> 10 = 10.
    const int64_t dr = std::abs(a.r - b.r);
    const int64_t dg = std::abs(a.g - b.g);
    const int64_t db = std::abs(a.b - b.b);
    const int64_t mx = std::max({dr, dg, db});
    const int64_t mn = std::min({dr, dg, db});
    int64_t d = mx * 1007 + mn * 441;
    // For example, differences (10, 10, 10) give d = 10070 + 4410 = 14480; 10 < 160 holds, so d
    // becomes 14080, and (14080 + 512) >> 10 = 14.
    if (mx < 16 * mn)
        d -= mx * 40;
    // Adding 512 before the shift by 10 divides by 1024 and rounds to the nearest whole number.
    return (d + 512) >> 10;
}

QString HTMLColors::nearestName(const RGB& rgb)
{
    const Entry* best = nullptr;
    int64_t bestDistance = 0;
    for (const Entry& entry : entries()) {
        const int64_t d = distance(rgb, entry.rgb);
        // The strict less-than keeps the first of several equally distant entries, so the earlier
        // table entry wins a tie.
        if (!best || d < bestDistance) {
            best = &entry;
            bestDistance = d;
        }
    }
    // The empty name is reached only when the table is empty.
    return best ? best->name : QString();
}

} // namespace solvandra
