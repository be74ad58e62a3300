#include "platform/vector/PlatformVector.h"

#include <cstring>

namespace platform {

namespace {

template <typename... Pointers>
VectorStatus CheckArguments(int length, const Pointers*... pointers) {
  if (((pointers == nullptr) || ...)) return VectorNullPointer;
  return length > 0 ? VectorOk : VectorBadSize;
}

}  // namespace

VectorStatus VectorCopy(const float* source, float* destination, int length) {
  if (VectorStatus status = CheckArguments(length, source, destination)) return status;
  std::memcpy(destination, source, static_cast<std::size_t>(length) * sizeof(float));
  return VectorOk;
}

VectorStatus VectorSet(float value, float* destination, int length) {
  if (VectorStatus status = CheckArguments(length, destination)) return status;
  for (int i = 0; i < length; ++i) destination[i] = value;
  return VectorOk;
}

VectorStatus VectorSet(double value, double* destination, int length) {
  if (VectorStatus status = CheckArguments(length, destination)) return status;
  for (int i = 0; i < length; ++i) destination[i] = value;
  return VectorOk;
}

VectorStatus VectorSquare(const float* source, float* destination, int length) {
  if (VectorStatus status = CheckArguments(length, source, destination)) return status;
  for (int i = 0; i < length; ++i) destination[i] = source[i] * source[i];
  return VectorOk;
}

VectorStatus VectorSquareInPlace(float* sourceDestination, int length) {
  return VectorSquare(sourceDestination, sourceDestination, length);
}

VectorStatus VectorAddProduct(const float* first, const float* second, float* sourceDestination, int length) {
  if (VectorStatus status = CheckArguments(length, first, second, sourceDestination)) return status;
  for (int i = 0; i < length; ++i) sourceDestination[i] += first[i] * second[i];
  return VectorOk;
}

VectorStatus VectorMultiplyConstantInPlace(float value, float* sourceDestination, int length) {
  if (VectorStatus status = CheckArguments(length, sourceDestination)) return status;
  for (int i = 0; i < length; ++i) sourceDestination[i] *= value;
  return VectorOk;
}

}  // namespace platform
