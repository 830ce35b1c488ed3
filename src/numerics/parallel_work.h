#pragma once
// Work shared with the other cores this process may run on: a few long-lived workers wait for
// pieces of one job at a time, so the hot loops of an interactive step (a slider drag) can use the
// machine's second core without starting threads each time. Every job is cut into the same pieces
// whatever the number of cores, so results do not depend on the machine.

#include <functional>

namespace corvane {

// The cores this process may run on (its affinity mask), at least 1.
int availableCores();

// Runs piece(0) ... piece(pieces - 1), each once, on the calling thread and the workers, and returns
// when all are done. Pieces must not depend on one another. From inside a piece, or while another
// thread runs a job, the pieces run one after another on the calling thread.
void runPieces(int pieces, const std::function<void(int)>& piece);

// Calls body(begin, end) over [0, count) cut into ranges of at least `grain` indices, in parallel as
// runPieces does; a single call for small counts.
void parallelRanges(int count, int grain, const std::function<void(int, int)>& body);

}  // namespace corvane
