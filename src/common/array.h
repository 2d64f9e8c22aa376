// The model's array template: Fortran-style bounds (lower bound 1 unless a
// range is given), extents max(0, n), contiguous storage with the first index
// varying fastest. An array either owns its storage (allocate/release) or is a
// view that aliases a contiguous block of another array's storage; a view has
// no storage of its own, so a write through it is seen in its parent.
// Every element is value-filled at allocation (reals 0, integers 0, logicals
// false, texts blanks). Debug builds check every index against its bounds.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <type_traits>

namespace tv {

// Explicit bounds of one dimension, lower..upper; the extent is max(0, upper - lower + 1).
struct Range {
  int64_t lower;
  int64_t upper;
};

namespace detail {
// Bytes currently held by owning arrays, for the memory account of a run.
inline std::atomic<int64_t> array_bytes{0};
inline std::atomic<int64_t> array_count{0};

[[noreturn]] inline void bounds_failure(const char* name, int dim, int64_t index, int64_t lower,
                                        int64_t upper) {
  std::fprintf(stderr, "array bounds: %s index %d = %lld outside %lld..%lld\n", name ? name : "(array)",
               dim + 1, static_cast<long long>(index), static_cast<long long>(lower),
               static_cast<long long>(upper));
  std::abort();
}

inline Range as_range(Range r) { return r; }
template <class E, std::enable_if_t<std::is_integral_v<E>, int> = 0>
inline Range as_range(E n) {
  return Range{1, static_cast<int64_t>(n)};
}
}  // namespace detail

inline int64_t array_bytes_allocated() { return detail::array_bytes.load(); }
inline int64_t arrays_allocated() { return detail::array_count.load(); }

template <class T, int N>
class Array {
  static_assert(N >= 1 && N <= 7, "rank 1..7");

 public:
  using value_type = T;
  static constexpr int rank = N;

  Array() = default;
  // constexpr: a model array defined at namespace scope is initialised before
  // any code runs, whatever the order of the sources.
  constexpr explicit Array(const char* name) : name_(name) {}
  ~Array() { release(); }
  Array(const Array&) = delete;
  Array& operator=(const Array&) = delete;
  Array(Array&& o) noexcept { take(o); }
  Array& operator=(Array&& o) noexcept {
    if (this != &o) {
      release();
      take(o);
    }
    return *this;
  }

  // Allocate with N extents, each a count (bounds 1..max(0, n)) or a Range.
  // An array already allocated is released first.
  template <class... E>
  void allocate(E... dims) {
    static_assert(sizeof...(E) == N, "one extent per dimension");
    release();
    const Range r[N] = {detail::as_range(dims)...};
    int64_t n = 1;
    for (int d = 0; d < N; ++d) {
      lower_[d] = r[d].lower;
      extent_[d] = r[d].upper - r[d].lower + 1 > 0 ? r[d].upper - r[d].lower + 1 : 0;
      stride_[d] = n;
      n *= extent_[d];
    }
    size_ = n;
    data_ = new T[static_cast<std::size_t>(n > 0 ? n : 1)]();
    owner_ = true;
    allocated_ = true;
    detail::array_bytes += n * static_cast<int64_t>(sizeof(T));
    ++detail::array_count;
  }

  // Alias a contiguous block of storage with the given bounds (a view).
  void associate(T* base, const std::array<Range, N>& bounds) {
    release();
    int64_t n = 1;
    for (int d = 0; d < N; ++d) {
      lower_[d] = bounds[d].lower;
      extent_[d] = bounds[d].upper - bounds[d].lower + 1 > 0 ? bounds[d].upper - bounds[d].lower + 1 : 0;
      stride_[d] = n;
      n *= extent_[d];
    }
    size_ = n;
    data_ = base;
    owner_ = false;
    allocated_ = true;
  }

  // Free owned storage, or drop a view's association.
  void release() {
    if (owner_ && data_) {
      delete[] data_;
      detail::array_bytes -= size_ * static_cast<int64_t>(sizeof(T));
      --detail::array_count;
    }
    data_ = nullptr;
    owner_ = false;
    allocated_ = false;
    size_ = 0;
    for (int d = 0; d < N; ++d) {
      lower_[d] = 1;
      extent_[d] = 0;
      stride_[d] = 0;
    }
  }

  bool allocated() const { return allocated_; }
  bool is_view() const { return allocated_ && !owner_; }
  const char* name() const { return name_; }
  void set_name(const char* n) { name_ = n; }

  int64_t size() const { return size_; }
  int64_t lbound(int dim) const { return lower_[dim - 1]; }
  int64_t ubound(int dim) const { return lower_[dim - 1] + extent_[dim - 1] - 1; }
  int64_t extent(int dim) const { return extent_[dim - 1]; }
  T* data() { return data_; }
  const T* data() const { return data_; }
  T* begin() { return data_; }
  T* end() { return data_ + size_; }
  const T* begin() const { return data_; }
  const T* end() const { return data_ + size_; }

  void fill(const T& v) {
    for (int64_t n = 0; n < size_; ++n) data_[n] = v;
  }

  // Offset of an element from the first one, in elements.
  template <class... Ix>
  int64_t offset(Ix... ix) const {
    static_assert(sizeof...(Ix) == N, "one index per dimension");
    const int64_t idx[N] = {static_cast<int64_t>(ix)...};
    int64_t off = 0;
    for (int d = 0; d < N; ++d) {
#ifdef TV_BOUNDS_CHECK
      if (!allocated_ || idx[d] < lower_[d] || idx[d] >= lower_[d] + extent_[d])
        detail::bounds_failure(name_, d, idx[d], lower_[d], lower_[d] + extent_[d] - 1);
#endif
      off += (idx[d] - lower_[d]) * stride_[d];
    }
    return off;
  }

  template <class... Ix>
  T& operator()(Ix... ix) {
    return data_[offset(ix...)];
  }
  template <class... Ix>
  const T& operator()(Ix... ix) const {
    return data_[offset(ix...)];
  }

  // Pointer to an element (for views and whole-array record I/O).
  template <class... Ix>
  T* at(Ix... ix) {
    return data_ + offset(ix...);
  }

 private:
  void take(Array& o) {
    data_ = o.data_;
    size_ = o.size_;
    owner_ = o.owner_;
    allocated_ = o.allocated_;
    name_ = o.name_;
    lower_ = o.lower_;
    extent_ = o.extent_;
    stride_ = o.stride_;
    o.data_ = nullptr;
    o.owner_ = false;
    o.allocated_ = false;
    o.size_ = 0;
  }

  T* data_ = nullptr;
  int64_t size_ = 0;
  bool owner_ = false;
  bool allocated_ = false;
  const char* name_ = nullptr;
  std::array<int64_t, N> lower_{};
  std::array<int64_t, N> extent_{};
  std::array<int64_t, N> stride_{};
};

// View of one slot of the last dimension: view(i1..iN) = parent(i1..iN, slot).
template <class T, int N>
void associate_slot(Array<T, N>& view, Array<T, N + 1>& parent, int64_t slot) {
  std::array<Range, N> b{};
  for (int d = 0; d < N; ++d) b[d] = Range{parent.lbound(d + 1), parent.ubound(d + 1)};
  int64_t block = 1;
  for (int d = 0; d < N; ++d) block *= parent.extent(d + 1);
  int64_t first = (slot - parent.lbound(N + 1)) * block;
#ifdef TV_BOUNDS_CHECK
  if (slot < parent.lbound(N + 1) || slot > parent.ubound(N + 1))
    detail::bounds_failure(parent.name(), N, slot, parent.lbound(N + 1), parent.ubound(N + 1));
#endif
  view.associate(parent.data() + first, b);
}

// View of a run of slots of the last dimension:
// view(i1..i(N-1), g) = parent(i1..i(N-1), first + g - 1), g = 1..max(0, last - first + 1).
template <class T, int N>
void associate_group(Array<T, N>& view, Array<T, N>& parent, int64_t first, int64_t last) {
  std::array<Range, N> b{};
  for (int d = 0; d < N - 1; ++d) b[d] = Range{parent.lbound(d + 1), parent.ubound(d + 1)};
  b[N - 1] = Range{1, last - first + 1};
  int64_t block = 1;
  for (int d = 0; d < N - 1; ++d) block *= parent.extent(d + 1);
  if (last < first) {
    view.associate(parent.data(), b);
    return;
  }
#ifdef TV_BOUNDS_CHECK
  if (first < parent.lbound(N) || last > parent.ubound(N))
    detail::bounds_failure(parent.name(), N - 1, first < parent.lbound(N) ? first : last, parent.lbound(N),
                           parent.ubound(N));
#endif
  view.associate(parent.data() + (first - parent.lbound(N)) * block, b);
}

}  // namespace tv
