// The calculation's figures on this system: the busy project's report,
// text for text, against the figures worked out by hand that the engine's
// own tests check. Run on Windows too, where another C library and
// another compiler's floating point could round a figure differently.

#include "engine/loadsummary.h"
#include "tests/engine/busyproject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kelvane;

namespace {

template <std::size_t N>
std::vector<std::string> texts(const std::array<const char *, N> &a)
{
    return {a.begin(), a.end()};
}

} // namespace

class BusyProject : public testing::TestWithParam<test::BusyFigures> {};

TEST_P(BusyProject, ReportTexts)
{
    const test::BusyFigures &f = GetParam();
    const auto busy = test::busyProject();
    const LoadSummary s = Recalculate(busy.record, busy.caches, f.units);

    std::vector<std::string> gains, gainShares;
    auto add = [&](const ReportCell &c) {
        gains.push_back(c.figure);
        gainShares.push_back(c.share);
    };
    for (const ReportCell &w : s.walls)
        add(w);
    for (int a = 1; a <= 8; ++a)
        add(s.apertures[static_cast<std::size_t>(a)]);
    add(s.ventilation);
    // Detailed maintenance: the lump row stays blank.
    EXPECT_EQ(s.maintenance[0].figure, "");
    for (std::size_t m = 1; m < s.maintenance.size(); ++m)
        add(s.maintenance[m]);
    gains.push_back(s.totalGain.figure);
    EXPECT_EQ(gains, texts(f.gains));
    EXPECT_EQ(gainShares, texts(f.gainShares));

    std::vector<std::string> loads, loadShares;
    for (const ReportCell *c : {&s.env, &s.sol, &s.prod, &s.resp, &s.amb, &s.sup, &s.safe}) {
        loads.push_back(c->figure);
        loadShares.push_back(c->share);
    }
    loads.push_back(s.totalLoad.figure);
    EXPECT_EQ(loads, texts(f.loads));
    EXPECT_EQ(loadShares, texts(f.loadShares));
    EXPECT_EQ(s.totalGain.share, "100");
    EXPECT_EQ(s.totalLoad.share, "100");
    EXPECT_FALSE(s.invalidInput);
}

INSTANTIATE_TEST_SUITE_P(Units, BusyProject, testing::ValuesIn(test::kBusyFigures),
                         [](const testing::TestParamInfo<test::BusyFigures> &row) { return std::string(row.param.tag); });

// The separator comes from the user's locale, never from the C library's.
TEST(BusyProject, DecimalSeparatorAsGiven)
{
    const auto busy = test::busyProject();
    const LoadSummary s = Recalculate(busy.record, busy.caches, UnitSystem::International, ",");
    EXPECT_EQ(s.totalLoad.figure, "8616,0");
    EXPECT_EQ(s.sup.share, "33,1");
    const LoadSummary arabic = Recalculate(busy.record, busy.caches, UnitSystem::International, "\u066B");
    EXPECT_EQ(arabic.totalGain.figure, "7492\u066B2");
}
