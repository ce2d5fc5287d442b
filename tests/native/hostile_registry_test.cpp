// Settings loaded from generated registry states: every value missing or of
// any type and size, across the whole 32-bit range, on 1 to 4 monitors.
// The load must finish with every setting inside what the overlay supports,
// and the grid must then build without reaching past its table.
//
// TILEMOORY_SEED and TILEMOORY_STATES choose the run (the stress script runs
// 100000 states); a failure names the seed and the state to replay it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

#include "fixture.h"
#include "overlay/mainunit.h"

namespace tmy::testing {
namespace {

unsigned long EnvOr(const char* name, unsigned long fallback) {
  const char* v = std::getenv(name);
  return v ? std::strtoul(v, nullptr, 10) : fallback;
}

sim::SimValue RandomValue(std::mt19937& rng) {
  static constexpr std::uint32_t kTypes[] = {kRegDword, kRegSz, kRegBinary, kRegQword};
  sim::SimValue v;
  v.type = kTypes[rng() % 4];
  // Mostly 4 bytes, as a real DWORD has, else any size from 0 to 8.
  const std::size_t size = rng() % 2 ? 4 : rng() % 9;
  // Values near the edges of the ranges the load bounds are the interesting ones.
  static constexpr std::uint32_t kEdges[] = {0, 1, 2, 39, 40, 41, 254, 255, 256, 0x7FFFFFFF,
                                             0x80000000, 0xFFFFFFFF, 0xFFFFFF, 0x1000000};
  const std::uint32_t word = rng() % 2 ? kEdges[rng() % std::size(kEdges)] : static_cast<std::uint32_t>(rng());
  for (std::size_t i = 0; i < size; ++i) v.data.push_back(static_cast<std::uint8_t>(i < 4 ? word >> (8 * i) : rng()));
  return v;
}

TEST(HostileRegistry, EveryLoadEndsInBoundsAndTheGridBuilds) {
  const unsigned long seed = EnvOr("TILEMOORY_SEED", 20261217);
  const unsigned long states = EnvOr("TILEMOORY_STATES", 2000);
  std::mt19937 rng(static_cast<std::mt19937::result_type>(seed));

  SimProgram sp;
  Program& p = sp.Start();
  const char* const names[] = {"Gridcolor", "GridV", "GridT", "GridL"};
  for (unsigned long state = 0; state < states; ++state) {
    SCOPED_TRACE("seed " + std::to_string(seed) + ", state " + std::to_string(state));
    sp.registry = sim::SimRegistry{};
    if (rng() % 8 != 0) {  // sometimes no key at all
      sp.registry.Put("Software\\Tilemoor", "Probe", {kRegSz, {0}});
      for (const char* name : names)
        if (rng() % 5 != 0) sp.registry.Put("Software\\Tilemoor", name, RandomValue(rng));
    }
    const int monitors = 1 + static_cast<int>(rng() % 4);
    sp.SetMonitorCount(monitors);

    p.Form1->LoadSettings();
    ASSERT_GE(p.GridColor, 0);
    ASSERT_LE(p.GridColor, 0xFFFFFF);
    ASSERT_GE(p.GridCount, monitors);
    ASSERT_LE(p.GridCount, 40 * monitors);
    ASSERT_GE(p.GridTransparency, 0);
    ASSERT_LE(p.GridTransparency, 255);
    ASSERT_EQ(p.Form1->AlphaBlendValue(), 255 - p.GridTransparency);
    ASSERT_EQ(sp.registry.openKeys(), 0);

    p.Form1->RisiMrezo();
    ASSERT_GE(p.GridRows, 1);
    ASSERT_EQ(p.CellCount, p.GridColumns * p.GridRows);
    ASSERT_LE(p.CellCount, static_cast<int>(p.CellTable.size()));
    const int x = static_cast<int>(rng() % 4000) - 1000;
    const int y = static_cast<int>(rng() % 3000) - 1000;
    const int col = p.Form1->GetCellX(x, y);
    const int row = p.Form1->GetCelly(x, y);
    ASSERT_TRUE(col >= 0 && col < p.GridColumns) << "column " << col << " at x " << x;
    ASSERT_TRUE(row >= 0 && row < p.GridRows) << "row " << row << " at y " << y;
  }
}

}  // namespace
}  // namespace tmy::testing
