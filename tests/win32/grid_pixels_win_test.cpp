// The grid picture as real GDI draws it, read back pixel by pixel: the cell
// edges that the overlay's cell table promises must be where the outlines are.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/resource_ids.h"
#include "app/program.h"
#include "overlay/mainunit.h"
#include "platform/win32/window_manager_win.h"
#include "sim/sim_registry.h"
#include "toolkit/win32/bitmap_win.h"
#include "toolkit/win32/widgetset_win.h"

namespace tmy::win32 {
namespace {

constexpr Colour kGrid = 0x00C0FF;  // red and blue differ, so a swapped channel shows
constexpr Colour kBack = 0x402000;

// The program over the real backend, started once: its start-up pauses 750 ms.
struct RunningProgram {
  Win32WidgetSet widgets{GetModuleHandleA(nullptr), IDI_MAIN};
  Win32WindowManager wm;
  sim::SimRegistry registry;
  Program program{widgets, wm, registry};
  RunningProgram() { program.Start(); }
};

class GridFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { running_ = std::make_unique<RunningProgram>(); }
  static void TearDownTestSuite() { running_.reset(); }

  void SetUp() override {
    // Rows are GridCount divided by the monitors; the figures assume one.
    ASSERT_EQ(P().Desktop.MonitorCount(), 1);
  }

  static Program& P() { return running_->program; }

  static void Draw(int width, int height, int count) {
    P().GridColor = kGrid;
    P().GridBackColor = kBack;
    P().GridCount = count;
    P().Form1->SetBounds(0, 0, width, height);
    P().Form1->RisiMrezo();
  }

  static const Win32Bitmap& Picture() {
    return static_cast<const Win32Bitmap&>(P().GridBitmap->Peer());
  }

 private:
  static inline std::unique_ptr<RunningProgram> running_;
};

std::string ColourName(COLORREF c) {
  if (c == static_cast<COLORREF>(kGrid)) return "grid";
  if (c == static_cast<COLORREF>(kBack)) return "back";
  std::ostringstream s;
  s << "0x" << std::hex << c;
  return s.str();
}

// A line of pixels as runs of one colour: "0-0 grid, 1-158 back, ...".
template <class Pixel>
std::string Runs(int length, Pixel pixel) {
  std::ostringstream s;
  int start = 0;
  for (int i = 1; i <= length; ++i) {
    if (i < length && pixel(i) == pixel(start)) continue;
    s << start << "-" << (i - 1) << " " << ColourName(pixel(start)) << (i < length ? ", " : "");
    start = i;
  }
  return s.str();
}

// Each cell is outlined on its own first and last pixel, so an inner edge e
// shows as the two outline pixels e - 1 and e.
std::string ExpectedRuns(const std::vector<int>& edges) {
  std::set<int> outline;
  for (std::size_t k = 0; k < edges.size(); ++k) {
    if (k > 0) outline.insert(edges[k] - 1);
    if (k + 1 < edges.size()) outline.insert(edges[k]);
  }
  return Runs(edges.back(),
              [&](int i) { return static_cast<COLORREF>(outline.count(i) != 0 ? kGrid : kBack); });
}

struct GridCase {
  const char* name;
  int width, height, count;
  std::vector<int> columnEdges, rowEdges;
};

void PrintTo(const GridCase& c, std::ostream* os) { *os << c.name; }

class GridPixels : public GridFixture, public ::testing::WithParamInterface<GridCase> {};

TEST_P(GridPixels, OutlinesLieOnTheCellEdges) {
  const GridCase& c = GetParam();
  Draw(c.width, c.height, c.count);
  const Win32Bitmap& picture = Picture();
  ASSERT_EQ(picture.Width(), c.width);
  ASSERT_EQ(picture.Height(), c.height);

  // Across the middle of the first row, and down the middle of the first
  // column, away from the rounded corners.
  const int midRow = (c.rowEdges[0] + c.rowEdges[1]) / 2;
  const int midColumn = (c.columnEdges[0] + c.columnEdges[1]) / 2;
  EXPECT_EQ(Runs(c.width, [&](int x) { return picture.Pixel(x, midRow); }),
            ExpectedRuns(c.columnEdges))
      << "across y = " << midRow;
  EXPECT_EQ(Runs(c.height, [&](int y) { return picture.Pixel(midColumn, y); }),
            ExpectedRuns(c.rowEdges))
      << "down x = " << midColumn;
}

const std::vector<int> kEvery160 = {0,    160,  320,  480,  640,  800, 960,
                                    1120, 1280, 1440, 1600, 1760, 1920};

INSTANTIATE_TEST_SUITE_P(
    Figures, GridPixels,
    ::testing::Values(
        GridCase{"w1920_h1040_12",
                 1920,
                 1040,
                 12,
                 kEvery160,
                 {0, 87, 173, 260, 347, 433, 520, 607, 693, 780, 867, 953, 1040}},
        GridCase{"w1920_h1050_12",
                 1920,
                 1050,
                 12,
                 kEvery160,
                 {0, 88, 175, 262, 350, 438, 525, 612, 700, 788, 875, 962, 1050}},
        GridCase{
            "w1366_h1040_4", 1366, 1040, 4, {0, 342, 683, 1024, 1366}, {0, 260, 520, 780, 1040}}),
    [](const ::testing::TestParamInfo<GridCase>& info) { return std::string(info.param.name); });

// The image takes the grid picture without copying it; neither may then see
// the other's later drawing.
TEST(PictureSharing, ACopyKeepsItsPixelsWhenEitherIsDrawnOnOrResized) {
  const auto fill = [](Win32Bitmap& b, Colour c) {
    b.SetPen(c, 1);
    b.SetBrush(c);
    b.Rectangle(0, 0, b.Width(), b.Height());
  };
  Win32Bitmap original;
  original.SetSize(40, 20);
  fill(original, kBack);
  const auto copy = original.Copy();
  EXPECT_TRUE(copy->SharesPixelsWith(original));

  fill(original, kGrid);
  EXPECT_FALSE(copy->SharesPixelsWith(original));
  EXPECT_EQ(original.Pixel(5, 5), static_cast<COLORREF>(kGrid));
  EXPECT_EQ(copy->Pixel(5, 5), static_cast<COLORREF>(kBack));

  auto second = copy->Copy();
  second->SetSize(10, 10);
  EXPECT_EQ(copy->Width(), 40);
  EXPECT_EQ(copy->Pixel(39, 19), static_cast<COLORREF>(kBack));
  fill(*second, kGrid);
  EXPECT_EQ(copy->Pixel(5, 5), static_cast<COLORREF>(kBack));
}

// Row 0 is the picture's top row, as GDI draws it: a picture coloured only in
// its top rows reads that colour at row 0 and the background at the last row.
TEST(PictureRows, RowZeroIsTheTopRow) {
  Win32Bitmap picture;
  picture.SetSize(40, 20);
  picture.SetPen(kBack, 1);
  picture.SetBrush(kBack);
  picture.Rectangle(0, 0, 40, 20);
  picture.SetPen(kGrid, 1);
  picture.SetBrush(kGrid);
  picture.Rectangle(0, 0, 40, 3);
  for (const int x : {0, 20, 39})
    EXPECT_EQ(Runs(20, [&](int y) { return picture.Pixel(x, y); }), "0-2 grid, 3-19 back")
        << "down x = " << x;
}

class GridLookup : public GridFixture {};

TEST_F(GridLookup, ColumnOfAPointBesideAndOnAnEdge) {
  Draw(1920, 1040, 12);
  const struct {
    int x, column;
  } cases[] = {
      {159, 0}, {161, 1}, {160, 1},  // on the edge: no cell matches; the last column reached
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "X = " << c.x);
    EXPECT_EQ(P().Form1->GetCellX(c.x, 40), c.column);
  }
}

}  // namespace
}  // namespace tmy::win32
