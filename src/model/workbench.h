#pragma once
// The one application-wide object: it owns the design model and embeds the parameter records.
// Commands, interaction modes, panels and renderers reach everything else through it.

#include <memory>
#include <string>

#include "analysis/point_cloud.h"
#include "mesh/sheet_mesh.h"
#include "thickfold/thick_fold.h"
#include "model/design_history.h"
#include "model/scene.h"
#include "params/render_options.h"
#include "params/sheet_params.h"

namespace corvane {

class COpenGLView;
class CCorvaneView;
class CDlgPara;
class CSliderDlg;
class DesignView;
class FoldControls;
namespace ih {
class input_handler;
}

class Workbench {
 public:
  Workbench();
  ~Workbench();
  Workbench(const Workbench&) = delete;
  Workbench& operator=(const Workbench&) = delete;

  COpenGLView* glView = nullptr;         // not owning: set by the view
  CCorvaneView* mainView = nullptr;      // not owning: the same view
  CDlgPara* paramBar = nullptr;          // not owning: the parameter panel
  CSliderDlg* sliderBar = nullptr;       // not owning: the fold slider panel
  DesignView* designView = nullptr;      // not owning: the view the interaction modes work in
  FoldControls* foldControls = nullptr;  // not owning: the fold sliders' page, null without a window
  // The root of the interaction modes' handler tree (interaction/interaction_tree.h builds it);
  // every event of the view goes to it. Null until built.
  std::shared_ptr<ih::input_handler> interactionRoot;
  RenderOptions renderOptions;
  SheetParams sheetParams;
  int kNN = 28;  // neighbour count of the point-set analysis
  // Where debug and analysis dumps go ("mat.txt" of the sew optimisation, "FieldLIC.txt" of the
  // convolution image display); empty: none are written. corvane-cli sets it with --dumps.
  std::string dumpFolder;
  std::unique_ptr<Scene> scene;
  std::unique_ptr<PointCloud> pointCloud;  // the measured point set; empty until one is imported
  int sewModeOn = 0;
  int editModel = 0;
  std::unique_ptr<CSheetMesh> auxMesh;
  // The thick-fold model; null until the first thick-fold command creates it (ensureThickFold).
  std::unique_ptr<ThickFold> thickFold;
  // The design edits that undo and redo walk (history/design_edits.h).
  DesignHistory history;

  // The thick fold, created on first use, with "Thickness" and "Length" copied into it.
  ThickFold& ensureThickFold();
};

// Creates the application's workbench; a second call returns the existing one unchanged.
Workbench& createWorkbench();
// The application's workbench, or nullptr before createWorkbench.
Workbench* currentWorkbench();
// Deletes the application's workbench and everything it owns; does nothing when there is none.
void destroyWorkbench();

}  // namespace corvane
