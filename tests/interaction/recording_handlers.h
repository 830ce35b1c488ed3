#pragma once
// Handlers and conditions for framework tests: each writes every call it receives into a shared
// log ("name.Kind" or "name.Kind:key" for keys), and counts its deletion.

#include <set>
#include <string>
#include <vector>

#include "interaction/event_router.h"
#include "interaction/ref_ptr.h"

namespace corvane::ih::testing {

using Log = std::vector<std::string>;

inline const char* kindName(EventKind kind) {
  static const char* const names[] = {"LButtonDown",   "LButtonUp",   "LButtonDblClk", "RButtonDown",   "RButtonUp",
                                      "RButtonDblClk", "MButtonDown", "MButtonUp",     "MButtonDblClk", "MouseWheel",
                                      "MouseMove",     "KeyDown",     "KeyUp"};
  return names[static_cast<int>(kind)];
}

inline std::string describe(const std::string& name, const InputEvent& event) {
  std::string text = name + "." + kindName(event.kind);
  if (isKeyEvent(event.kind)) text += ":" + std::to_string(event.key);
  return text;
}

// Writes its calls into `log`; answers true to the event kinds in `handles`; adds 1 to `*deletions`
// (when given) on destruction.
template <typename Base>
class Recording : public event_router<Base> {
 public:
  Recording(std::string name, Log& log, std::set<EventKind> handles = {}, int* deletions = nullptr)
      : name_(std::move(name)), log_(log), handles_(std::move(handles)), deletions_(deletions) {}
  ~Recording() override {
    if (deletions_) ++*deletions_;
  }
  void OnEntering() override { log_.push_back(name_ + ".OnEntering"); }
  void OnLeaving() override { log_.push_back(name_ + ".OnLeaving"); }

 protected:
  bool routeEvent(const InputEvent& event) override {
    log_.push_back(describe(name_, event));
    return handles_.count(event.kind) > 0;
  }

  std::string name_;
  Log& log_;
  std::set<EventKind> handles_;
  int* deletions_;
};

using RecordingHandler = Recording<input_handler>;

// A recording condition whose truth is read from a flag owned by the test (as a mode flag of the
// workbench would be).
class FlagCondition : public Recording<condition> {
 public:
  FlagCondition(std::string name, Log& log, const bool& flag, int* deletions = nullptr)
      : Recording<condition>(std::move(name), log, {}, deletions), flag_(flag) {}
  bool IsTrue() override { return flag_; }

 private:
  const bool& flag_;
};

inline memory::ref_ptr<input_handler> recordingHandler(const std::string& name, Log& log,
                                                       std::set<EventKind> handles = {}, int* deletions = nullptr) {
  return memory::ref_ptr<input_handler>(new RecordingHandler(name, log, std::move(handles), deletions));
}

inline memory::ref_ptr<condition> flagCondition(const std::string& name, Log& log, const bool& flag) {
  return memory::ref_ptr<condition>(new FlagCondition(name, log, flag));
}

}  // namespace corvane::ih::testing
