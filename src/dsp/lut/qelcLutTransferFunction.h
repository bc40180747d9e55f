#pragma once

// The base of every class whose static curve is tabulated by qelcAutoLut.

template <typename T, int P>
class qelcLutTransferFunction {
 public:
  virtual ~qelcLutTransferFunction() = default;

  // The curve f(x); must be callable for every x of the tabulated range.
  virtual T transfer(T x) = 0;
};
