#pragma once
// The design operations' view of the design view: window positions of the pattern half to design
// points and back, redraws, the pattern texture and the fold sliders of the workbench.

#include "model/sketch_view.h"

namespace corvane {

class Workbench;

// The workbench's view as the fold-sketch, selection and edit operations use it; without a view
// (workbench.designView null) the conversions are the identity and the hooks do nothing.
SketchView sketchViewOf(Workbench& workbench);

}  // namespace corvane
