#pragma once
// How exactly a refold solves. A slider drag shows many positions in a row, each soon replaced by
// the next: it takes a close solution from the last one. Everything else, the drag's release
// included, solves exactly.

namespace corvane {

enum class RefoldAccuracy {
  Exact,
  Drag,  // the frames from the last factorisation, refined iteratively; exact when that stalls
};

}  // namespace corvane
