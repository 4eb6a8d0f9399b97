// Checks a screenshot of the real game window against the drawing rule and against other
// screenshots. The real-window test drives the game and hands each screenshot to this program.
//
//   screen_check SHOT.ppm LEFT TOP < checks
//
// SHOT is a binary PPM (P6, 8 bits a channel) of the whole screen; LEFT and TOP are the screen
// position of the pixel that the checks call (0, 0), such as the window's client area. One
// check a line, positions in those coordinates:
//
//   tile N TURNS X Y [CX CY CW CH]  the 76 x 76 pixels at (X, Y) are tile N of the drawing rule
//                                   turned TURNS quarter turns clockwise; with a clip rectangle
//                                   only the pixels inside it are compared
//   fill X Y W H RRGGBB              every pixel of the rectangle has that colour
//   same X Y W H OTHER.ppm           the rectangle equals the same rectangle of another shot
//   differ X Y W H OTHER.ppm         ... and differs from it in at least one pixel
//   button X Y W H                   prints "button X Y W H": the bounding box of the lowest band
//                                    of rows that differ from the rectangle's top-left colour
//   outline X Y W H L T R B          in the rectangle, whatever differs from its top-left colour
//                                    is one tile drawn whole: its bounding box's four edges dark
//                                    (the tile's outline), no pixel of the background inside it
//                                    but in its corners, and its edges within one pixel of the
//                                    columns L and R and the rows T and B (its last column and
//                                    row); prints "outline X Y W H", the box found
//   clear X Y W H RRGGBB [X Y W H]...  every pixel of the rectangle has that colour, but those in
//                                    the rectangles that follow
//   none X Y W H RRGGBB [X Y W H]...   no pixel of the rectangle has that colour, but those in the
//                                    rectangles that follow
//   contrast X Y W H MIN             the rectangle holds text readable over what lies beneath it:
//                                    its pixel farthest from the colour most of it has stands at
//                                    least MIN : 1 from it (WCAG's contrast); prints "contrast R"
//
// Each check prints "ok", "FAIL ..." with the first wrong pixel, or its answer. Exit status:
// 0 all passed, 1 a check failed, 2 the input could not be read.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "contrast.h"
#include "edge_color.h"
#include "picture.h"
#include "tileset.h"

namespace {

using Rgb = std::uint32_t;  // 0xRRGGBB, as the colours are written in the checks

Rgb ToRgb(tessaro::EdgeColor c) {
  return static_cast<Rgb>(tessaro::RedOf(c) << 16 | tessaro::GreenOf(c) << 8 | tessaro::BlueOf(c));
}

std::string Hex(Rgb c) {
  char text[8];
  std::snprintf(text, sizeof text, "%06x", c);
  return text;
}

struct Image {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;

  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  Rgb At(int x, int y) const {
    const auto i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
    return static_cast<Rgb>(rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2]);
  }
};

std::optional<Image> ReadPpm(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  Image image;
  int maxval = 0;
  if (!(in >> magic >> image.width >> image.height >> maxval) || magic != "P6" || maxval != 255) return std::nullopt;
  in.get();  // the single whitespace byte before the pixels
  image.rgb.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 3);
  if (!in.read(reinterpret_cast<char*>(image.rgb.data()), static_cast<std::streamsize>(image.rgb.size())))
    return std::nullopt;
  return image;
}

// Pixel (x, y) of tile n after the given clockwise quarter turns. A quarter turn takes (x, y)
// to (75 - y, x), so the turned pixel (x, y) is the unturned one at (y, 75 - x); worked out
// here rather than taken from the game's own turn, which is what is being checked.
tessaro::EdgeColor TurnedTilePixel(int tile, int turns, int x, int y) {
  constexpr int last = tessaro::kTileSize - 1;
  for (int i = 0; i < turns % 4; ++i) {
    const int unturnedX = y;
    y = last - x;
    x = unturnedX;
  }
  return tessaro::TilePixel(x, y, tessaro::kTiles[static_cast<std::size_t>(tile - 1)]);
}

struct Rect {
  int x, y, w, h;
  bool Contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

class Checker {
 public:
  Checker(Image shot, int left, int top) : shot_(std::move(shot)), left_(left), top_(top) {}

  // Runs one check line; false if it failed.
  bool Run(const std::string& line) {
    std::istringstream words(line);
    std::string kind;
    words >> kind;
    if (kind == "tile") {
      std::vector<int> v;
      for (int value = 0; words >> value;) v.push_back(value);
      if (!words.eof() || (v.size() != 4 && v.size() != 8) || v[0] < 1 || v[0] > tessaro::kTileCount)
        return Malformed(line);
      const int n = v[0], turns = v[1];
      const Rect r{v[2], v[3], tessaro::kTileSize, tessaro::kTileSize};
      const Rect clip = v.size() == 8 ? Rect{v[4], v[5], v[6], v[7]} : r;
      return Compare(line, r, [&](int x, int y) -> std::optional<Rgb> {
        if (!clip.Contains(x, y)) return std::nullopt;
        return ToRgb(TurnedTilePixel(n, turns, x - r.x, y - r.y));
      });
    }
    if (kind == "fill") {
      Rect r{};
      Rgb want = 0;
      if (!(words >> r.x >> r.y >> r.w >> r.h >> std::hex >> want) || want > 0xFFFFFF) return Malformed(line);
      return Compare(line, r, [&](int, int) -> std::optional<Rgb> { return want; });
    }
    if (kind == "same" || kind == "differ") {
      Rect r{};
      std::string path;
      if (!(words >> r.x >> r.y >> r.w >> r.h >> path)) return Malformed(line);
      const std::optional<Image> other = ReadPpm(path);
      if (!other || other->width != shot_.width || other->height != shot_.height)
        return Fail(line, "cannot read " + path + " as a shot of the same screen");
      const auto wantOther = [&](int x, int y) -> std::optional<Rgb> { return other->At(left_ + x, top_ + y); };
      if (kind == "same") return Compare(line, r, wantOther);
      for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x)
          if (shot_.Contains(left_ + x, top_ + y) && shot_.At(left_ + x, top_ + y) != *wantOther(x, y))
            return Ok();
      return Fail(line, "the rectangle is unchanged");
    }
    if (kind == "contrast") {
      Rect r{};
      double least = 0;
      if (!(words >> r.x >> r.y >> r.w >> r.h >> least) || !Inside(r) || r.w <= 0 || r.h <= 0) return Malformed(line);
      return Contrast(line, r, least);
    }
    if (kind == "outline") {
      Rect r{};
      int left = 0, top = 0, right = 0, bottom = 0;
      if (!(words >> r.x >> r.y >> r.w >> r.h >> left >> top >> right >> bottom) || !Inside(r)) return Malformed(line);
      return Outline(line, r, left, top, right, bottom);
    }
    if (kind == "clear" || kind == "none") {
      Rect r{};
      Rgb colour = 0;
      if (!(words >> r.x >> r.y >> r.w >> r.h >> std::hex >> colour) || colour > 0xFFFFFF || !Inside(r))
        return Malformed(line);
      words >> std::dec;
      std::vector<Rect> holes;
      for (Rect hole{}; words >> hole.x >> hole.y >> hole.w >> hole.h;) holes.push_back(hole);
      if (!words.eof()) return Malformed(line);
      const auto inHole = [&](int x, int y) {
        return std::any_of(holes.begin(), holes.end(), [&](const Rect& hole) { return hole.Contains(x, y); });
      };
      if (kind == "clear")
        return Compare(line, r, [&](int x, int y) -> std::optional<Rgb> {
          if (inHole(x, y)) return std::nullopt;
          return colour;
        });
      long seen = 0;
      std::string first;
      for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x)
          if (At(x, y) == colour && !inHole(x, y) && seen++ == 0)
            first = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
      if (seen == 0) return Ok();
      return Fail(line, std::to_string(seen) + " pixels of " + Hex(colour) + ", first at " + first);
    }
    if (kind == "button") {
      Rect r{};
      if (!(words >> r.x >> r.y >> r.w >> r.h) || !Inside(r)) return Malformed(line);
      return FindButton(line, r);
    }
    return Malformed(line);
  }

 private:
  bool Inside(const Rect& r) const {
    return r.w > 0 && r.h > 0 && shot_.Contains(left_ + r.x, top_ + r.y) &&
           shot_.Contains(left_ + r.x + r.w - 1, top_ + r.y + r.h - 1);
  }

  // Compares every pixel of r that want() names; reports the first wrong one and how many.
  template <typename Want>
  bool Compare(const std::string& line, const Rect& r, Want want) {
    if (!Inside(r)) return Fail(line, "the rectangle is not wholly on the screen");
    long wrong = 0;
    std::string first;
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x = r.x; x < r.x + r.w; ++x) {
        const std::optional<Rgb> expected = want(x, y);
        if (!expected) continue;
        const Rgb got = shot_.At(left_ + x, top_ + y);
        if (got == *expected) continue;
        if (wrong++ == 0)
          first = "at (" + std::to_string(x) + ", " + std::to_string(y) + ") [screen " + std::to_string(left_ + x) +
                  ", " + std::to_string(top_ + y) + "] got " + Hex(got) + ", want " + Hex(*expected);
      }
    if (wrong == 0) return Ok();
    return Fail(line, std::to_string(wrong) + " pixels wrong, first " + first);
  }

  Rgb At(int x, int y) const { return shot_.At(left_ + x, top_ + y); }

  // A pixel of a tile's outline: black, blended with at most two thirds as much of a triangle's
  // colour where the edge falls inside a device pixel.
  static bool Dark(Rgb c) { return (c >> 16 & 0xFF) <= 0xAA && (c >> 8 & 0xFF) <= 0xAA && (c & 0xFF) <= 0xAA; }

  bool Outline(const std::string& line, const Rect& r, int left, int top, int right, int bottom) {
    const Rgb background = At(r.x, r.y);
    int x0 = r.x + r.w, y0 = r.y + r.h, x1 = r.x - 1, y1 = r.y - 1;
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x = r.x; x < r.x + r.w; ++x)
        if (At(x, y) != background) {
          x0 = std::min(x0, x), x1 = std::max(x1, x);
          y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    if (x1 < x0) return Fail(line, "nothing but " + Hex(background) + " in the rectangle");
    const std::string box = std::to_string(x0) + " " + std::to_string(y0) + " " + std::to_string(x1 - x0 + 1) + " " +
                            std::to_string(y1 - y0 + 1);
    const auto where = [](int x, int y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; };
    if (std::abs(x0 - left) > 1 || std::abs(y0 - top) > 1 || std::abs(x1 - right) > 1 || std::abs(y1 - bottom) > 1)
      return Fail(line, "drawn at " + box + ", not within a pixel of its place");
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        // The picture's last corner pixel is white, in whichever corner its turns put it.
        if ((x == x0 || x == x1) && (y == y0 || y == y1)) continue;
        const bool edge = x == x0 || x == x1 || y == y0 || y == y1;
        if (edge && !Dark(At(x, y)))
          return Fail(line, "drawn at " + box + ", but its outline at " + where(x, y) + " is " + Hex(At(x, y)));
        if (At(x, y) == background)
          return Fail(line, "drawn at " + box + ", with " + Hex(background) + " inside at " + where(x, y));
      }
    std::cout << "outline " << box << '\n';
    return true;
  }

  bool FindButton(const std::string& line, const Rect& r) {
    const Rgb background = shot_.At(left_ + r.x, top_ + r.y);
    auto rowMarked = [&](int y) {
      for (int x = r.x; x < r.x + r.w; ++x)
        if (shot_.At(left_ + x, top_ + y) != background) return true;
      return false;
    };
    int bottom = r.y + r.h - 1;
    while (bottom >= r.y && !rowMarked(bottom)) --bottom;
    if (bottom < r.y) return Fail(line, "nothing but " + Hex(background) + " in the rectangle");
    int topRow = bottom;
    while (topRow > r.y && rowMarked(topRow - 1)) --topRow;
    int leftCol = r.x + r.w, rightCol = r.x - 1;
    for (int y = topRow; y <= bottom; ++y)
      for (int x = r.x; x < r.x + r.w; ++x)
        if (shot_.At(left_ + x, top_ + y) != background) {
          leftCol = std::min(leftCol, x);
          rightCol = std::max(rightCol, x);
        }
    std::cout << "button " << leftCol << ' ' << topRow << ' ' << rightCol - leftCol + 1 << ' ' << bottom - topRow + 1
              << '\n';
    return true;
  }

  bool Contrast(const std::string& line, const Rect& r, double least) {
    std::map<Rgb, int> count;
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x = r.x; x < r.x + r.w; ++x) ++count[At(x, y)];
    const auto beneath = std::max_element(count.begin(), count.end(), [](auto a, auto b) { return a.second < b.second; })->first;
    const auto edge = [](Rgb c) { return tessaro::Rgb(int(c >> 16 & 0xFF), int(c >> 8 & 0xFF), int(c & 0xFF)); };
    double strongest = 1;
    for (const auto& [colour, n] : count) strongest = std::max(strongest, tessaro::ContrastRatio(edge(colour), edge(beneath)));
    std::cout << "contrast " << strongest << '\n';
    if (strongest < least)
      return Fail(line, "its strongest pixel stands " + std::to_string(strongest) + " : 1 from its " + Hex(beneath));
    return true;
  }

  bool Ok() {
    std::cout << "ok\n";
    return true;
  }
  bool Fail(const std::string& line, const std::string& why) {
    std::cout << "FAIL " << line << ": " << why << '\n';
    return false;
  }
  bool Malformed(const std::string& line) { return Fail(line, "malformed check"); }

  Image shot_;
  int left_;
  int top_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: screen_check SHOT.ppm LEFT TOP < checks\n";
    return 2;
  }
  std::optional<Image> shot = ReadPpm(argv[1]);
  if (!shot) {
    std::cerr << "screen_check: cannot read " << argv[1] << " as an 8-bit binary PPM\n";
    return 2;
  }
  Checker checker(std::move(*shot), std::stoi(argv[2]), std::stoi(argv[3]));
  bool passed = true;
  for (std::string line; std::getline(std::cin, line);)
    if (line.find_first_not_of(" \t") != std::string::npos) passed = checker.Run(line) && passed;
  return passed ? 0 : 1;
}
