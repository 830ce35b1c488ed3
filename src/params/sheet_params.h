#pragma once
// Settings of the geometry, fold, deformation, simulation and sewing algorithms. The parameter
// panels edit the fields in place; param_table.h describes every field (label, page, kind) and
// the defaults below are the only place a default is written down. Switches are ints holding 0
// or 1; enumerations are ints numbered as their panel lists. Angles are degrees unless noted.

#include <numbers>

namespace corvane {

struct SheetParams {
  int SewMode = 0;  // 0 Free, 1 Same Normal, 2 Oppo Normal, 3 Same Frame
  int MeshMode = 6;
  double thickness = 0.5;
  int resolution = 50;
  double w_compress = 0.05;
  double w_collide = 0;
  double w_bending = 1.0;
  double w_normalCons = 0;
  double w_thickness = 1.0;
  int innerIter = 100;
  int iter = 100;
  int heightScale = 0;
  int initByFold = 1;
  int Manually = 0;
  double tStep = 1.0;
  double gravity = 0;
  double stiffness = 1.0;
  double speedDamp = 0.9;
  double lockW = 1000.0;
  double stopSpeedThresh = 0.05;
  int directPhysics = 0;
  double meshReso = 0.2;  // "mesh reso": target edge length of patch triangulation
  double lastMeshReso = 0.2;
  double defaultFoldAngle = 180.0;
  double defaultFoldWidth = 0.5;
  double w_regTerm = 0;  // shown as both "base field w" and "w_regTerm"
  int extraIter = 0;     // "extra iter"
  int diffuseNotSmooth = 0;
  int diffuseIter = 15;       // "diffuse iter"
  double widthAniso = 0.5;    // "width aniso"
  double patternAniso = 5.0;  // "pattern aniso"
  int bftFold = 0;            // "BFT Fold"
  double featureW = 1.0;      // "feature w"
  int PostSimulation = 0;
  int UniformField = 1;
  int RepVecField = 0;
  int NearestNeiFoldlet = 0;
  int NeiFoldletOpti = 0;
  int EigenSummation = 0;
  int XformBlending = 0;
  int trueFoldAngle = 1;   // "true fold angle": a soft fold turns by its angle whatever the mesh resolution
  int meetFoldAngles = 0;  // "meet fold angles": with "true fold angle", folds that cross still turn by their angles
  double creaseFoldRatio = 0.5;  // "crease fold ratio": an imported crease without an angle folds by ±180° times this
  double angStep = 3.0;
  double transStep = 0.1;
  int translateMode = 1;
  int foldStep = 10;
  double samplePixs = 40.0;
  int testId = -1;
  int SmoothIter = 2;
  int sketchLine = 1;  // "Sketch Line"
  double factorS2W = 1.0;
  double maxBendAng = 180.0;
  double maxBendWidth = 1.0;
  double allBend = 0;
  double allSharp = 0.5;
  double allBendScale = 1.0;
  double diffuseScale = 0.009;
  int pickParam = 0;
  int paramBrush = 0;
  // What a new fold takes: the angle and width of the fold edited last (a right angle and 0.1 at
  // first, so that a stroke folds at once).
  double currentFoldWidth = 0.1;                   // 0..1
  double currentFoldAngle = std::numbers::pi / 2;  // radians
  int multiSelect = 0;                             // "multi select"
  int SewingArc = 0;
  double N = 1.0;
  double a = 1.0;
  double b = 0;
  double c = 0;
  double d = 1.0;
  double alpha1 = 0;
  double alpha2 = 0;
  double theta1 = 0;
  double theta2 = 0;
  double Thickness = 0.001;
  double Length = 8.0;
  double delThick = 0.01;
  int nSeg = 5;

  // Making the design: the length of one design unit and the seam allowance of the cut files.
  double unitMm = 10;           // "unit", mm; saved with the project
  double seamAllowanceMm = 10;  // "seam allowance", mm; 0 cuts on the sew line

  bool operator==(const SheetParams&) const = default;
};

}  // namespace corvane
