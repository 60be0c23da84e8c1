// The bare limits of the program's stages: the same work on the same files
// with nothing else, by the fastest plain means (the whole file read at once,
// std::from_chars for every number, an integer-scaled fixed formatter that
// scales, rounds half away from zero and writes the digits). A stage's time
// over its limit is how far the program is from what the machine can do.
#pragma once

#include <string>

namespace regstep::bench {

// The memory the limits read into and format into, kept from call to call as
// the program keeps its buffers: a fresh megabyte at every call would time
// the kernel handing out pages.
struct LimitBuffers {
  std::string text;
  std::string rows;
};

// Limit (a), and (b) when loadsFile is not empty: reads an observation file
// of `values` numbers per record up to its end record (at most 1000
// records), moves R1..Rnv into X1..Xnv, gathers the deviations from the
// first record and the upper triangle of their products; (b) also writes
// X1..Xnv of every record in the loads.dat layout (fixed form of width 20
// with 4 decimals, CR LF). Returns a checksum of the sums.
double LimitPass(LimitBuffers& buffers, const std::string& observationFile, int values, int nv,
                 const std::string& loadsFile);

// Limit (c): reads n lines of nv numbers back from loadsFile, estimates the
// last from the first nv - 1 (a constant and nv - 1 coefficients) and formats
// the row as the table of residuals lays it out: k (3), actual (9, 3),
// estimate (10, 3), residual (10, 3), X1..X4 (12, 4). Returns a checksum of
// the rows' text.
double LimitTable(LimitBuffers& buffers, const std::string& loadsFile, int n, int nv);

}  // namespace regstep::bench
