/*
 * Checks the ownership rules of ref_ptr by counting how often test objects are destroyed. Handles
 * to one object share a count, however they were made: by copying, by moving, from a raw pointer
 * or through a base type. The object must die with its last handle, once and no sooner. The last
 * test applies this to a whole handler tree, where the same state is held from several table
 * entries. The counters are plain ints in the tests, declared before the handles so that they
 * outlive the objects which write to them.
 */
#include "interaction/ref_ptr.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "interaction/conditions.h"
#include "interaction/sequence_handler.h"
#include "interaction/state_machine_handler.h"
#include "recording_handlers.h"

namespace corvane::memory {
namespace {

struct Base {
  // Virtual because a Base handle may be the last one and then deletes a Tracked.
  virtual ~Base() = default;
};

// Adds 1 to *deletions when destroyed.
struct Tracked : Base {
  explicit Tracked(int* deletions) : deletions(deletions) {}
  ~Tracked() override { ++*deletions; }
  int* deletions;
};

TEST(RefPtr, CopiesShareOneCountAndTheLastHandleDeletes) {
  int deletions = 0;
  {
    ref_ptr<Tracked> first(new Tracked(&deletions));
    EXPECT_EQ(first.use_count(), 1);
    {
      ref_ptr<Tracked> second(first);
      ref_ptr<Tracked> third;
      third = second;
      // Three handles: first, second and third. The end of the inner block takes away two, which
      // brings the count back to 1 without a deletion.
      EXPECT_EQ(first.use_count(), 3);
      EXPECT_EQ(third.get(), first.get());
    }
    EXPECT_EQ(first.use_count(), 1);
    EXPECT_EQ(deletions, 0);
  }
  EXPECT_EQ(deletions, 1);
}

TEST(RefPtr, RebindingToTheHeldObjectLeavesTheCountUnchanged) {
  int deletions = 0;
  Tracked* object = new Tracked(&deletions);
  ref_ptr<Tracked> handle(object);
  ref_ptr<Tracked> other(handle);
  ASSERT_EQ(handle.use_count(), 2);

  // Binds the raw pointer the handle already holds. Releasing the old object and taking the new
  // one must cancel out, so the count stays at 2.
  handle.reset(object);
  EXPECT_EQ(handle.use_count(), 2);
  handle = other;
  EXPECT_EQ(handle.use_count(), 2);
  const ref_ptr<Tracked>& alias = handle;
  handle = alias;  // self-assignment
  EXPECT_EQ(handle.use_count(), 2);
  EXPECT_EQ(handle.get(), object);
  EXPECT_EQ(deletions, 0);
}

TEST(RefPtr, RebindingReleasesThePreviousObject) {
  int deletionsA = 0, deletionsB = 0;
  ref_ptr<Tracked> handle(new Tracked(&deletionsA));
  ref_ptr<Tracked> keepsB(new Tracked(&deletionsB));

  handle = keepsB;
  // The handle was the only owner of the first object, so rebinding deletes it at once.
  EXPECT_EQ(deletionsA, 1);
  EXPECT_EQ(keepsB.use_count(), 2);

  // The new object reports to the first counter as well, which is why that counter reaches 2 after
  // the reset below.
  handle.reset(new Tracked(&deletionsA));
  EXPECT_EQ(keepsB.use_count(), 1);
  handle.reset();
  EXPECT_FALSE(handle);
  EXPECT_EQ(handle.use_count(), 0);
  EXPECT_EQ(deletionsA, 2);
  EXPECT_EQ(deletionsB, 0);
}

// Binding a raw pointer that a handle already owns must not start a second count: with two
// counts, each would delete the object.
TEST(RefPtr, BindingAnOwnedRawPointerAgainSharesItsCount) {
  int deletions = 0;
  Tracked* object = new Tracked(&deletions);
  {
    ref_ptr<Tracked> first(object);
    ref_ptr<Tracked> second(object);
    // The handle's type differs but the object is the same, so this is the third handle on one
    // count.
    ref_ptr<Base> asBase(static_cast<Base*>(object));
    EXPECT_EQ(first.use_count(), 3);
    EXPECT_EQ(second.use_count(), 3);
    first.reset();
    second.reset();
    EXPECT_EQ(deletions, 0);
    EXPECT_EQ(asBase.use_count(), 1);
  }
  EXPECT_EQ(deletions, 1);

  // Once deleted, the address counts as unowned again for a new object placed there.
  ref_ptr<Tracked> fresh(new Tracked(&deletions));
  // A count left over from the deleted object would show here if the allocator hands out the same
  // address again.
  EXPECT_EQ(fresh.use_count(), 1);
}

TEST(RefPtr, BaseHandleDeletesThroughTheVirtualDestructor) {
  int deletions = 0;
  ref_ptr<Tracked> derived(new Tracked(&deletions));
  ref_ptr<Base> base(derived);
  EXPECT_EQ(base.use_count(), 2);
  derived.reset();
  EXPECT_EQ(deletions, 0);
  base.reset();
  EXPECT_EQ(deletions, 1);
}

TEST(RefPtr, MovingHandsOverWithoutCounting) {
  int deletions = 0;
  ref_ptr<Tracked> source(new Tracked(&deletions));
  ref_ptr<Tracked> copy(source);
  ref_ptr<Tracked> moved(std::move(source));
  EXPECT_FALSE(source);
  // The two handles are moved and copy; the emptied source no longer counts.
  EXPECT_EQ(moved.use_count(), 2);
  copy = std::move(moved);  // same object: one handle fewer
  EXPECT_FALSE(moved);
  EXPECT_EQ(copy.use_count(), 1);
  EXPECT_EQ(deletions, 0);
}

TEST(RefPtr, HandlesOrderByObjectAddress) {
  int deletions = 0;
  std::vector<ref_ptr<Tracked>> handles;
  // The vector may relocate its handles as it grows, but the objects stay where they are, so their
  // order is stable.
  for (int i = 0; i < 8; ++i) handles.emplace_back(new Tracked(&deletions));
  std::map<ref_ptr<Tracked>, int> table;
  for (int i = 0; i < 8; ++i) table[handles[i]] = i;
  table[ref_ptr<Tracked>(handles[3])] = 33;  // a copy finds the same entry
  ASSERT_EQ(table.size(), 8u);
  EXPECT_EQ(table[handles[3]], 33);
  const Tracked* previous = nullptr;
  for (const auto& [handle, index] : table) {
    // std::less gives a total order even for pointers to unrelated objects, which the built-in <
    // does not promise.
    EXPECT_TRUE(previous == nullptr || std::less<const Tracked*>()(previous, handle.get()));
    previous = handle.get();
  }
  EXPECT_TRUE(handles[0] == ref_ptr<Tracked>(handles[0]));
  EXPECT_FALSE(handles[0] == handles[1]);
}

// Counts its deletion on top of whatever T does.
template <typename T>
struct Counted : T {
  template <typename... Args>
  explicit Counted(int* deletions, Args&&... args) : T(std::forward<Args>(args)...), deletions(deletions) {}
  // The override compiles only if T's destructor is virtual, so deletions through a base handle
  // are counted too.
  ~Counted() override { ++*deletions; }
  int* deletions;
};

// The handler tree of the view: releasing its root releases the state machine and the camera,
// and the machine's table every state, condition and target, each exactly once.
TEST(RefPtr, ReleasingTheRootOfAHandlerTreeDeletesEveryNodeOnce) {
  using namespace ih;
  using ih::testing::recordingHandler;
  ih::testing::Log log;
  int deletions = 0;
  bool sewModeOn = false;
  auto root = std::make_unique<Counted<sequence_ih>>(&deletions);
  {
    ref_ptr<state_machine_ih> machine(new Counted<state_machine_ih>(&deletions));
    const auto idle = recordingHandler("idle", log, {}, &deletions);
    const auto sketch = recordingHandler("sketch", log, {}, &deletions);
    const auto sew = recordingHandler("sew", log, {}, &deletions);
    const auto camera = recordingHandler("camera", log, {}, &deletions);
    const auto keyDown = [&](int key, bool initial) {
      return ref_ptr<condition>(new Counted<key_down_cdt>(&deletions, key, initial));
    };
    const auto negation = [&](const ref_ptr<condition>& operand) {
      return ref_ptr<condition>(new Counted<not_cdt>(&deletions, operand));
    };
    // Each call makes a new condition, which gives two flag nodes for the two transitions.
    const auto sewFlag = [&] {
      return ref_ptr<condition>(new ih::testing::FlagCondition("sewOn", log, sewModeOn, &deletions));
    };
    machine->AddTransition(idle, keyDown(kKeyCtrl, false), sketch);
    machine->AddTransition(sketch, negation(keyDown(kKeyCtrl, true)), idle);
    machine->AddTransition(idle, sewFlag(), sew);
    machine->AddTransition(sew, negation(sewFlag()), idle);
    machine->SetState(idle);
    root->Append(machine);
    root->Append(camera);
  }
  // The sum is 12. Idle is the source of two transitions and the target of two others, yet it
  // counts as one node.
  const int nodes = 1 + 1 + 4 + 2 + 2 + 2;  // root, machine, handlers, key conditions, negations, flags
  // Moves the machine to sketch, so that the tree is released in a state other than the one it was
  // set up with.
  root->OnKeyDown(kKeyCtrl, 1, 0);
  EXPECT_EQ(deletions, 0);
  root.reset();
  EXPECT_EQ(deletions, nodes);
}

}  // namespace
}  // namespace corvane::memory
