#pragma once
// What the view shows and how. Edited in the Render, SimpleUI and PtCloud panels; described field
// by field in param_table.h. Switches are ints holding 0 or 1.

#include <array>

namespace corvane {

// What showStreamline shows in place of the fold-field glyphs (with showFoldlet).
enum StreamlineDisplay : int {
  kStreamlinesOff = 0,   // the glyphs (or the angle field)
  kStreamlineImage = 1,  // the line-integral-convolution image
  kStreamlineLines = 2,  // the streamlines generateStreamLine traced, as thin lines
};

struct RenderOptions {
  int MeshMode = 1;     // FLAT_FILL 0, SMOOTH_FILL 1, WIRE_FRAME 2, SOLID_LINE 3, POINTS 4, NONE 5
  int TextureMode = 0;  // None 0, cloth 1, Paper2 2, leather 3
  int SmoothShade = 1;
  int UseSharpNor = 1;
  std::array<double, 4> clearColour = {1, 1, 1, 1};
  int bk_color = 0;  // 0x00BBGGRR
  double axisLen = 1.0;
  int showTargetShp = 0;
  int showFrame = 0;
  int showGoals = 0;
  int regionId = -1;
  int VtIDCoord = 0;
  int ShowGroud = 0;
  int showDistort = 0;
  int showCollide = 0;
  int showMesh = 1;
  int showFoldlet = 0;
  int showLocalFolds = 0;
  int showPrinciDir = 0;
  int showGaussK = 0;
  int showStretch = 0;
  int showFoldHint = 1;
  int showPSLG = 0;
  int showVFrame = 0;
  int showStreamline = kStreamlinesOff;  // StreamlineDisplay
  int seedRatio = 20;                    // "seed ratio"
  int UseTextureIn2D = 0;
  int showAngleField = 0;
  int showAnisoRegion = 0;
  int showStroke3d = 0;
  int showCenterLine = 0;
  int showContour = 1;
  int showSeed = 0;
  int showFoldDirs = 0;
  int showFoldDir2 = 0;
  int showHalf = 0;
  int showHalfXorY = 1;
  int showHalfPlus = 1;
  int showSew = 1;
  int snapOn = 0;
  double sharpNorThres = 0.1;
  double FlatCurvThres = 0.001;
  double maxmap = -1.0;
  int prinDirLvl = 0;
  double foldCheckA = -1.0;
  double foldCheckT = -1.0;
  int showFoldletArrow = 0;
  int showBorder3d = 0;
  int showColoredRod = 1;
  int showRodCenterLine = 1;  // shown as "showCenterLine" on the PtCloud page
  int showHinge = 0;
};

}  // namespace corvane
