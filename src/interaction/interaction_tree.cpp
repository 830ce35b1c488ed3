/*
 * Builds the modes, joins them by transitions in a state machine, and puts that machine ahead of
 * the camera handler under the design-edit wrapper. Key transitions rely on conditions that track
 * events, whereas the sew and edit transitions read the workbench's flags afresh each time they
 * are asked.
 */
#include "interaction/interaction_tree.h"

#include "interaction/conditions.h"
#include "interaction/design_edit_ih.h"
#include "model/workbench.h"

namespace corvane::MsgHandling {

using ih::condition;
using ih::input_handler;
using memory::ref_ptr;

void CSelectFixedRegionIH::OnEntering() { showHint(kIdleModeHint); }

bool CSewModeOnCdt::IsTrue() { return workbench_.sewModeOn != 0; }

bool CEditSketchModeOnCdt::IsTrue() { return workbench_.editModel != 0; }

InteractionModes buildInteractionTree(Workbench& workbench) {
  InteractionModes modes{
      .machine = ref_ptr<ih::state_machine_ih>(new ih::state_machine_ih()),
      .camera = ref_ptr<CCameraIH>(new CCameraIH(workbench)),
      .idle = ref_ptr<CSelectFixedRegionIH>(new CSelectFixedRegionIH(workbench)),
      .sketch = ref_ptr<CSketchIH>(new CSketchIH(workbench)),
      .foldLine = ref_ptr<CFoldLineIH>(new CFoldLineIH(workbench)),
      .sew = ref_ptr<CSewIH>(new CSewIH(workbench)),
      .editSketch = ref_ptr<CEditSketchIH>(new CEditSketchIH(workbench)),
  };
  // Each call makes a new condition, because a key condition holds its own down state and
  // transitions must not share it.
  const auto keyGoesDown = [](int key) { return ref_ptr<condition>(new ih::key_down_cdt(key, false)); };
  const auto keyGoesUp = [](int key) {
    // The key starts as down because the press that led into the mode came before its entering;
    // starting as up would make the negation true at once and end the mode.
    return ref_ptr<condition>(new ih::not_cdt(ref_ptr<condition>(new ih::key_down_cdt(key, true))));
  };
  const auto sewOn = [&] { return ref_ptr<condition>(new CSewModeOnCdt(workbench)); };
  const auto editOn = [&] { return ref_ptr<condition>(new CEditSketchModeOnCdt(workbench)); };
  const auto negation = [](const ref_ptr<condition>& c) { return ref_ptr<condition>(new ih::not_cdt(c)); };

  // These are base-class handles to the same objects as in `modes`, so callers see the very modes
  // that the machine runs.
  const ref_ptr<input_handler> idle(modes.idle), sketch(modes.sketch), foldLine(modes.foldLine), sew(modes.sew),
      edit(modes.editSketch);
  ih::state_machine_ih& machine = *modes.machine;
  machine.AddTransition(idle, keyGoesDown(ih::kKeyCtrl), sketch);
  machine.AddTransition(sketch, keyGoesUp(ih::kKeyCtrl), idle);
  machine.AddTransition(idle, keyGoesDown(ih::kKeyShift), foldLine);
  machine.AddTransition(foldLine, keyGoesUp(ih::kKeyShift), idle);
  machine.AddTransition(idle, sewOn(), sew);
  machine.AddTransition(sew, negation(sewOn()), idle);
  machine.AddTransition(idle, editOn(), edit);
  machine.AddTransition(edit, negation(editOn()), idle);
  machine.SetState(idle);

  auto root = std::make_shared<ih::sequence_ih>();
  root->Append(ref_ptr<input_handler>(modes.machine));
  root->Append(ref_ptr<input_handler>(modes.camera));
  // The wrapper takes over the root sequence, and the workbench then keeps the whole tree alive
  // through this one pointer.
  workbench.interactionRoot = std::make_shared<ih::design_edit_ih>(workbench, std::move(root));
  return modes;
}

}  // namespace corvane::MsgHandling
