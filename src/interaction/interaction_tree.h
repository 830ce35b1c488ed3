#pragma once
// The one handler tree of the program. The root offers every event first to a state machine whose
// states are the modes, then to the camera handler, which so receives whatever the active mode
// leaves. From idle, Ctrl going down enters outline drawing and Shift fold-line drawing; the
// workbench's sew flag enters sewing and its edit flag sketch editing (at the next event that
// arrives). Each mode returns to idle only: on the key's release or when its flag is cleared.
// Above it all, every event is part of a design edit (design_edit_ih.h): a stroke is one undo step.

#include "interaction/camera_ih.h"
#include "interaction/edit_sketch_ih.h"
#include "interaction/fold_line_ih.h"
#include "interaction/ref_ptr.h"
#include "interaction/sequence_handler.h"
#include "interaction/sew_ih.h"
#include "interaction/sketch_ih.h"
#include "interaction/state_machine_handler.h"

namespace corvane::MsgHandling {

// The idle state: it handles nothing, so every event falls through to the camera handler.
class CSelectFixedRegionIH : public mode_handler {
 public:
  explicit CSelectFixedRegionIH(Workbench& workbench) : mode_handler(workbench) {}
  // Only shows the idle hint.
  void OnEntering() override;
};

// True while the workbench's sewModeOn is non-zero / while its editModel is; events are ignored.
class CSewModeOnCdt : public ih::condition {
 public:
  explicit CSewModeOnCdt(const Workbench& workbench) : workbench_(workbench) {}
  bool IsTrue() override;

 private:
  const Workbench& workbench_;
};

class CEditSketchModeOnCdt : public ih::condition {
 public:
  explicit CEditSketchModeOnCdt(const Workbench& workbench) : workbench_(workbench) {}
  bool IsTrue() override;

 private:
  const Workbench& workbench_;
};

// Handles of every part of the tree, for whoever needs to look at a mode (the tree owns them too).
struct InteractionModes {
  memory::ref_ptr<ih::state_machine_ih> machine;
  memory::ref_ptr<CCameraIH> camera;
  memory::ref_ptr<CSelectFixedRegionIH> idle;
  memory::ref_ptr<CSketchIH> sketch;
  memory::ref_ptr<CFoldLineIH> foldLine;
  memory::ref_ptr<CSewIH> sew;
  memory::ref_ptr<CEditSketchIH> editSketch;
};

// Builds the tree over `workbench`, stores its root in workbench.interactionRoot (replacing any
// earlier tree) and enters the idle state. The modes reach the view through workbench.designView
// and do nothing while it is null.
InteractionModes buildInteractionTree(Workbench& workbench);

}  // namespace corvane::MsgHandling
