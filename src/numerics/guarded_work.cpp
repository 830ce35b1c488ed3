#include "numerics/guarded_work.h"

#include <new>

#include "numerics/console.h"
#include "numerics/progress.h"

namespace corvane {

bool runGuardedWork(std::string_view name, const std::function<bool()>& work) {
  try {
    const ProgressScope scope(name);
    return work();
  } catch (const std::bad_alloc&) {
    // The memory the work held is free again once the stack has unwound to here.
    console().errf("out of memory: %.*s failed\n", static_cast<int>(name.size()), name.data());
    return false;
  }
}

}  // namespace corvane
