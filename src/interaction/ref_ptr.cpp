/*
 * Maps object addresses to the use counts their handles share, so a raw pointer bound a second
 * time finds the existing count.
 */
#include "interaction/ref_ptr.h"

#include <unordered_map>

namespace corvane::memory::detail {

namespace {
// Never destroyed, so handles that outlive static destruction can still let go.
std::unordered_map<const void*, int*>& liveCounts() {
  static auto* counts = new std::unordered_map<const void*, int*>();
  return *counts;
}
}  // namespace

int* findUseCount(const void* address) {
  const auto found = liveCounts().find(address);
  return found == liveCounts().end() ? nullptr : found->second;
}

int* createUseCount(const void* address) {
  int* count = new int(1);
  // Overwrites any entry for this address, so ref_ptr::bind calls findUseCount first.
  liveCounts()[address] = count;
  return count;
}

void releaseUseCount(const void* address, int* count) {
  const auto found = liveCounts().find(address);
  // The entry goes only if it still holds this very count.
  if (found != liveCounts().end() && found->second == count) liveCounts().erase(found);
  delete count;
}

}  // namespace corvane::memory::detail
