#pragma once

#include <QString>

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace solvandra {

// A text that can be a template argument, so that names can be put together at compile time.
template <std::size_t N> struct FixedText {
    // Implicit, so that a literal is written where the template expects one.
    constexpr FixedText(const char (&text)[N]) { std::copy_n(text, N, chars); } // NOLINT(google-explicit-constructor)
    static constexpr std::size_t size = N - 1;
    char chars[N]{};
};

enum class NudgeDirection { left, right, up, down };
// How a description spells the direction: "left" or "Left".
enum class NudgeWords { lower, capitalized };

namespace detail {

inline constexpr std::array<std::string_view, 4> nudgeDirectionNames{"Left", "Right", "Up", "Down"};

// "<prefix>LeftBy1", "<prefix>LeftBy10", ... "<prefix>DownBy10", kept for the program's life so
// that raw-value tables can point into them.
template <FixedText Prefix> struct NudgeNames {
    static constexpr std::size_t width = Prefix.size + std::string_view("RightBy10").size() + 1;
    static constexpr auto texts = [] {
        std::array<std::array<char, width>, 8> result{};
        for (std::size_t i = 0; i < result.size(); ++i) {
            const std::array<std::string_view, 3> parts{std::string_view(Prefix.chars, Prefix.size),
                                                        nudgeDirectionNames[i / 2], i % 2 == 0 ? "By1" : "By10"};
            std::size_t at = 0;
            for (const auto part : parts) {
                for (const char c : part)
                    result[i][at++] = c;
            }
        }
        return result;
    }();
    static constexpr auto names = [] {
        std::array<std::string_view, 8> result{};
        for (std::size_t i = 0; i < result.size(); ++i)
            result[i] = std::string_view(texts[i].data());
        return result;
    }();
};

} // namespace detail

// The one-step and ten-step moves ("nudges") a tool offers by keyboard: eight consecutive cases
// of its ShortcutAction enumeration, declared in this order from `first`:
//   <Prefix>LeftBy1, <Prefix>LeftBy10, <Prefix>RightBy1, <Prefix>RightBy10,
//   <Prefix>UpBy1, <Prefix>UpBy10, <Prefix>DownBy1, <Prefix>DownBy10.
// The block gives their raw values, their descriptions ("<subject> left by 1px") and the move
// each one stands for, so that a tool writes only the enumeration's cases.
template <class Action, FixedText Prefix> class NudgeActions {
public:
    static constexpr std::size_t count = 8;

    constexpr NudgeActions(Action first, const char* subject, NudgeWords words = NudgeWords::lower)
        : first_(first), subject_(subject), words_(words)
    {
    }

    constexpr bool contains(Action action) const { return index(action) >= 0 && index(action) < int(count); }

    constexpr NudgeDirection direction(Action action) const { return NudgeDirection(index(action) / 2); }

    constexpr int step(Action action) const { return index(action) % 2 == 0 ? 1 : 10; }

    // The move in screen points, y up.
    constexpr std::pair<int, int> offset(Action action) const
    {
        const int by = step(action);
        switch (direction(action)) {
        case NudgeDirection::left:
            return {-by, 0};
        case NudgeDirection::right:
            return {by, 0};
        case NudgeDirection::up:
            return {0, by};
        case NudgeDirection::down:
            return {0, -by};
        }
        return {0, 0};
    }

    // "Move left by 10px"; empty for an action outside the block.
    QString description(Action action) const
    {
        if (!contains(action))
            return {};
        const auto name = detail::nudgeDirectionNames[std::size_t(direction(action))];
        auto word = QString::fromLatin1(name.data(), qsizetype(name.size()));
        if (words_ == NudgeWords::lower)
            word = word.toLower();
        return QStringLiteral("%1 %2 by %3px").arg(QString::fromUtf8(subject_), word).arg(step(action));
    }

    // The eight cases, direction by direction in the order given, each by 1 then by 10.
    std::vector<Action> actions(std::array<NudgeDirection, 4> order = {NudgeDirection::left, NudgeDirection::right,
                                                                       NudgeDirection::up, NudgeDirection::down}) const
    {
        std::vector<Action> result;
        for (const auto direction : order) {
            result.push_back(at(std::size_t(direction) * 2));
            result.push_back(at(std::size_t(direction) * 2 + 1));
        }
        return result;
    }

    constexpr std::array<std::pair<Action, std::string_view>, count> rawValues() const
    {
        std::array<std::pair<Action, std::string_view>, count> table{};
        for (std::size_t i = 0; i < count; ++i)
            table[i] = {at(i), detail::NudgeNames<Prefix>::names[i]};
        return table;
    }

private:
    using Raw = std::underlying_type_t<Action>;

    constexpr int index(Action action) const { return int(Raw(action)) - int(Raw(first_)); }
    constexpr Action at(std::size_t i) const { return Action(Raw(first_) + Raw(i)); }

    Action first_;
    const char* subject_;
    NudgeWords words_;
};

// A tool's raw-value table: its other cases with the raw values of its nudge blocks, in
// declaration order.
template <class Action, std::size_t N, class... Blocks>
constexpr auto withNudgeActions(const std::array<std::pair<Action, std::string_view>, N>& others,
                                const Blocks&... blocks)
{
    std::array<std::pair<Action, std::string_view>, N + (Blocks::count + ... + 0)> table{};
    auto out = std::copy(others.begin(), others.end(), table.begin());
    ((out = std::ranges::copy(blocks.rawValues(), out).out), ...);
    std::ranges::sort(table, {}, [](const auto& entry) { return std::underlying_type_t<Action>(entry.first); });
    return table;
}

} // namespace solvandra
