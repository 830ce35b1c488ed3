#pragma once
// One command or step of a front end (a menu command of the window, a step of corvane-cli) as one
// piece of work: the work inside reports its progress as one, so that cancelling stops all of it,
// and running out of memory ends that piece of work with a message instead of the program.

#include <functional>
#include <string_view>

namespace corvane {

// Runs `work` under one progress scope labelled `name`. Returns what `work` returns; when it runs
// out of memory (std::bad_alloc), prints "out of memory: <name> failed" on the error console and
// returns false. What the work changed before it ran out stays as it was left.
bool runGuardedWork(std::string_view name, const std::function<bool()>& work);

}  // namespace corvane
