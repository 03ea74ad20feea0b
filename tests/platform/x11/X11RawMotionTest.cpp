#include "platform/x11/X11RawMotion.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace solvandra;

namespace {

// A raw motion event as xcb hands it over: the fixed part, the valuator mask, one value per
// valuator set (the values play no part here).
std::vector<uint32_t> rawMotion(const std::vector<uint32_t>& mask)
{
    xcb_input_raw_motion_event_t head{};
    head.response_type = XCB_GE_GENERIC;
    head.event_type = XCB_INPUT_RAW_MOTION;
    head.valuators_len = uint16_t(mask.size());
    std::vector<uint32_t> words(sizeof head / 4 + mask.size() + 64, 0);
    std::memcpy(words.data(), &head, sizeof head);
    if (!mask.empty())
        std::memcpy(words.data() + sizeof head / 4, mask.data(), mask.size() * 4);
    return words;
}

bool moves(const std::vector<uint32_t>& mask)
{
    const auto words = rawMotion(mask);
    return x11::rawMotionMovesPointer(*reinterpret_cast<const xcb_input_raw_motion_event_t*>(words.data()));
}

} // namespace

TEST(X11RawMotion, OnlyMotionOfThePointersOwnAxesMovesIt)
{
    EXPECT_TRUE(moves({0b01})); // x
    EXPECT_TRUE(moves({0b10})); // y
    EXPECT_TRUE(moves({0b1111})); // both, while scrolling
    EXPECT_FALSE(moves({0b0100})); // vertical smooth scrolling
    EXPECT_FALSE(moves({0b1000})); // horizontal smooth scrolling
    EXPECT_FALSE(moves({0, 0b1})); // a valuator far beyond the axes
    EXPECT_FALSE(moves({})); // no valuator at all
}
