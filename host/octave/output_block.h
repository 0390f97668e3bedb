// One output's data block in an oct-file: uncleared doubles that the
// gateway writes, freed with the block unless an Octave array has taken it
// over. Taking it over copies nothing.
//
// Octave 7 and later clear the data of an array they allocate themselves,
// but adopt a block allocated with Array's own allocator (the constructor
// Array<T>(T*, dim_vector) takes ownership): the block comes from that
// allocator, std::allocator or, where Octave is built with them, a
// polymorphic one. Octave 6 has no such constructor, but leaves the data of
// an array it allocates uncleared: there the block is such an array from
// the start, and taking it over is a reshape, which shares the data.
#ifndef NOISE_HOST_OCTAVE_OUTPUT_BLOCK_H
#define NOISE_HOST_OCTAVE_OUTPUT_BLOCK_H

#include <cstddef>
#include <memory>

#include <octave/oct.h>

namespace noise {

#if OCTAVE_MAJOR_VERSION >= 7

class OutputBlock {
 public:
  explicit OutputBlock(std::size_t elements)
      : data_(Traits::allocate(allocator_, elements)), elements_(elements) {}
  OutputBlock(const OutputBlock&) = delete;
  OutputBlock& operator=(const OutputBlock&) = delete;
  ~OutputBlock() {
    if (data_ != nullptr) Traits::deallocate(allocator_, data_, elements_);
  }

  double* data() const { return data_; }
  std::size_t elements() const { return elements_; }

  // The block as the data of an array of `dims`, whose element count is
  // elements(); the block is the array's from then on.
  Array<double> release(const dim_vector& dims) {
    Array<double> array(data_, dims, allocator_);
    data_ = nullptr;
    return array;
  }

 private:
  // The allocator that Array<double> frees its data with.
  template <typename T, typename A>
  static A allocatorOf(const Array<T, A>*);
  using Allocator = decltype(allocatorOf(static_cast<const Array<double>*>(nullptr)));
  using Traits = std::allocator_traits<Allocator>;

  Allocator allocator_;
  double* data_;
  std::size_t elements_;
};

#else

class OutputBlock {
 public:
  explicit OutputBlock(std::size_t elements)
      : array_(dim_vector(static_cast<octave_idx_type>(elements), 1)), elements_(elements) {}
  OutputBlock(const OutputBlock&) = delete;
  OutputBlock& operator=(const OutputBlock&) = delete;

  double* data() { return array_.fortran_vec(); }
  std::size_t elements() const { return elements_; }

  Array<double> release(const dim_vector& dims) { return Array<double>(array_, dims); }

 private:
  Array<double> array_;
  std::size_t elements_;
};

#endif

}  // namespace noise

#endif
