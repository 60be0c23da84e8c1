// Advance widths of DejaVu Sans 2.37 (Book and Bold), characters 32 to
// 126, in font units of 2048 to the em, as its hmtx table holds them.
#include "results/text_width.hpp"

#include <array>

namespace regstep {
namespace {

// Sums per-byte advance widths from one of two constant tables and scales the total from font
// units to the caller's size. TextWidth picks the table by weight and indexes it by character code
// minus kFirst, so the order and length of both tables must follow kFirst and kLast.
constexpr double kUnitsPerEm = 2048;
constexpr int kFirst = 32, kLast = 126;

constexpr std::array<short, kLast - kFirst + 1> kBook = {
    651,  821,  942,  1716, 1303, 1946, 1597, 563,  799,  799,  1024, 1716, 651,  739,  651,  690,
    1303, 1303, 1303, 1303, 1303, 1303, 1303, 1303, 1303, 1303, 690,  690,  1716, 1716, 1716, 1087,
    2048, 1401, 1405, 1430, 1577, 1294, 1178, 1587, 1540, 604,  604,  1343, 1141, 1767, 1532, 1612,
    1235, 1612, 1423, 1300, 1251, 1499, 1401, 2025, 1403, 1251, 1403, 799,  690,  799,  1716, 1024,
    1024, 1255, 1300, 1126, 1300, 1260, 721,  1300, 1298, 569,  569,  1186, 569,  1995, 1298, 1253,
    1300, 1300, 842,  1067, 803,  1298, 1212, 1675, 1212, 1212, 1075, 1303, 690,  1303, 1716};

constexpr std::array<short, kLast - kFirst + 1> kBold = {
    713,  934,  1067, 1716, 1425, 2052, 1786, 627,  936,  936,  1071, 1716, 778,  850,  778,  748,
    1425, 1425, 1425, 1425, 1425, 1425, 1425, 1425, 1425, 1425, 819,  819,  1716, 1716, 1716, 1188,
    2048, 1585, 1561, 1503, 1700, 1399, 1399, 1681, 1714, 762,  762,  1587, 1305, 2038, 1714, 1741,
    1501, 1741, 1577, 1475, 1397, 1663, 1585, 2259, 1579, 1483, 1485, 936,  748,  936,  1716, 1024,
    1024, 1382, 1466, 1214, 1466, 1389, 891,  1466, 1458, 702,  702,  1362, 702,  2134, 1458, 1407,
    1466, 1466, 1010, 1219, 979,  1458, 1335, 1892, 1321, 1335, 1192, 1458, 748,  1458, 1716};

// The largest entry of kBold, used for both weights. Book's own largest entry is 2048, so an
// unlisted byte there counts wider than any listed character.
constexpr double kWidest = 2259;

}  // namespace

double TextWidth(std::string_view text, double size, FontWeight weight) {
  const auto& table = weight == FontWeight::kBold ? kBold : kBook;
  double units = 0;
  for (char c : text) {
    const int code = static_cast<unsigned char>(c);
    // For "Hi" in Book at size 16, entries 40 and 73 give 1540 + 569 = 2109 units, and 2109 / 2048
    // * 16 is about 16.48. Bytes are counted, not characters, so a two-byte UTF-8 letter adds
    // kWidest twice.
    units += code >= kFirst && code <= kLast ? table[static_cast<size_t>(code - kFirst)] : kWidest;
  }
  return units / kUnitsPerEm * size;
}

}  // namespace regstep
