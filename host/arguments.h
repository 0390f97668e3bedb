// What the gateways check and make in the same way, over the host calls of
// host/mex_host.h: the argument counts, the coordinate inputs and the paged
// outputs. Each check returns the fixed message of the first failure, or
// nullptr, and makes no output; the gateway passes the message to
// mexErrMsgTxt. The coordinate inputs' messages are made here from the
// input's number (kCoordinateMessages), which each gateway gives for its
// own input positions.
#ifndef NOISE_HOST_ARGUMENTS_H
#define NOISE_HOST_ARGUMENTS_H

#include <cstddef>
#include <cstdint>

#include "host/huge_pages.h"
#include "host/mex_host.h"
#include "simd/int32.h"

namespace noise {

inline constexpr std::uint64_t kMaxCount = 2147483647u;  // rows, columns, elements: 2^31 - 1
// The largest block a host's allocator can hand out: no object may span more
// than PTRDIFF_MAX bytes. On a 32-bit host that is 2^31 - 1 bytes, less than
// the doubles that the signed 32-bit counts allow; on a 64-bit host it never
// binds.
inline constexpr std::uint64_t kMaxBlockBytes = PTRDIFF_MAX;

// The bytes of an output of `elements` doubles, in 64 bits: at most
// 8 x (2^31 - 1), which a 32-bit size_t cannot hold.
constexpr std::uint64_t outputBytes(std::uint64_t elements) { return sizeof(double) * elements; }

// Too few inputs, too many inputs, too many outputs, in that order. No
// output asked for passes: the first output is made all the same.
inline const char* checkArgumentCounts(int nlhs, int nrhs, int minInputs, int maxInputs,
                                       int maxOutputs) {
  if (nrhs < minInputs) return "Too few input arguments.";
  if (nrhs > maxInputs) return "Too many input arguments.";
  if (nlhs > maxOutputs) return "Too many output arguments.";
  return nullptr;
}

// The samples that the first coordinate input lays out: its rows and its
// columns (the product of its dimensions after the first), within the
// signed 32-bit counts.
struct SampleGrid {
  std::int32_t rows = 0;
  std::int32_t columns = 0;
  std::int32_t count() const { return rows * columns; }  // checked to fit
};

// One coordinate input's messages, by what is wrong with it.
struct CoordinateMessages {
  const char* notDouble;  // not of class double, or complex
  const char* sparse;     // sparse: its data block holds only the nonzeros
  const char* shape;      // the first input: too many elements; a later one: another size
};

// A message text made at compile time, a constant for mexErrMsgTxt like a
// string literal: "Input <input><rest>", with the number <other> and <end>
// after it when other is not 0.
struct MessageText {
  char text[64] = {};
};

constexpr MessageText inputMessage(int input, const char* rest, int other = 0,
                                   const char* end = "") {
  MessageText message;
  int at = 0;
  const auto put = [&](const char* part) {
    while (*part != '\0') message.text[at++] = *part++;
  };
  const auto putNumber = [&](int number) {
    char digits[10] = {};
    int count = 0;
    do {
      digits[count++] = static_cast<char>('0' + number % 10);
      number /= 10;
    } while (number > 0);
    while (count > 0) message.text[at++] = digits[--count];
  };
  put("Input ");
  putNumber(input);
  put(rest);
  if (other != 0) {
    putNumber(other);
    put(end);
  }
  return message;
}

// The messages of coordinate input kInput, numbered as the caller counts
// its inputs; kGridInput is the input that sets the grid, kInput itself for
// that first one, whose shape message is about its number of elements.
template <int kInput, int kGridInput>
struct CoordinateTexts {
  static constexpr MessageText notDouble =
      inputMessage(kInput, " must be a noncomplex double array.");
  static constexpr MessageText sparse =
      inputMessage(kInput, " must be a full double array, not sparse.");
  static constexpr MessageText shape =
      kInput == kGridInput
          ? inputMessage(kInput, " has too many elements.")
          : inputMessage(kInput, " must be the same size as input ", kGridInput, ".");
};

template <int kInput, int kGridInput = kInput>
inline constexpr CoordinateMessages kCoordinateMessages = {
    CoordinateTexts<kInput, kGridInput>::notDouble.text,
    CoordinateTexts<kInput, kGridInput>::sparse.text,
    CoordinateTexts<kInput, kGridInput>::shape.text};

// Not double, or complex: the class message; a full double but sparse: the
// sparse message. mxIsComplex is asked only of a double.
inline const char* checkCoordinateClass(const mxArray* input, const CoordinateMessages& messages) {
  if (!mxIsDouble(input) || mxIsComplex(input)) return messages.notDouble;
  if (mxIsSparse(input)) return messages.sparse;
  return nullptr;
}

// The first coordinate input sets the grid. Its rows and columns are read
// first, then its class. Each sample fills `pages` elements of an output
// (cellnoise's levels, already checked to be 1 to 5; 1 for an element-wise
// module), and rows x columns x pages must fit the signed 32-bit counts, as
// each of rows and columns must, and an output block of that many doubles
// the address space.
inline const char* checkGridInput(const mxArray* input, std::int32_t pages,
                                  const CoordinateMessages& messages, SampleGrid* grid) {
  const std::uint64_t rows = mxGetM(input);
  const std::uint64_t columns = mxGetN(input);
  if (const char* message = checkCoordinateClass(input, messages)) return message;
  // Each factor is at most 2^31 - 1 when the product is formed, so it
  // cannot overflow 64 bits.
  if (rows > kMaxCount || columns > kMaxCount ||
      rows * columns > kMaxCount / static_cast<std::uint64_t>(pages) ||
      outputBytes(rows * columns * static_cast<std::uint64_t>(pages)) > kMaxBlockBytes) {
    return messages.shape;
  }
  grid->rows = static_cast<std::int32_t>(rows);
  grid->columns = static_cast<std::int32_t>(columns);
  return nullptr;
}

// A later coordinate input: the class first, then the host's 64-bit rows
// and, when they agree, its columns, against the grid's.
inline const char* checkCoordinateInput(const mxArray* input, const SampleGrid& grid,
                                        const CoordinateMessages& messages) {
  if (const char* message = checkCoordinateClass(input, messages)) return message;
  if (mxGetM(input) != static_cast<std::uint64_t>(grid.rows) ||
      mxGetN(input) != static_cast<std::uint64_t>(grid.columns)) {
    return messages.shape;
  }
  return nullptr;
}

// A real double output of dimensions rows x columns x pages, stored in *slot
// at once: an empty array, its dimensions set, and a data block from mxMalloc
// that it then owns. The block is not cleared (the gateway writes every
// element); its size is worked out in 64 bits, and checkGridInput has made
// sure that it fits a size_t. A block of 4 MiB or more is hinted to the
// kernel for huge pages first.
inline double* createPagedOutput(const SampleGrid& grid, std::int32_t pages, mxArray** slot) {
  const std::int32_t dims[3] = {grid.rows, grid.columns, pages};
  const std::size_t bytes = static_cast<std::size_t>(
      outputBytes(static_cast<std::uint64_t>(grid.count()) * static_cast<std::uint64_t>(pages)));
  *slot = mxCreateDoubleMatrix_700(0, 0, mxREAL);
  mxSetDimensions_700(*slot, dims, 3);
  double* data = static_cast<double*>(mxMalloc(bytes));
  adviseHugePages(data, bytes);  // before the first write; only a hint
  mxSetPr(*slot, data);
  return data;
}

}  // namespace noise

#endif
