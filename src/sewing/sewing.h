#pragma once
// Sewing on the selected patch: sewing arcs between picked vertices, and the sew optimisation that
// makes the two arcs of every seam equally long, pairs their points and rebuilds the sheet with
// every pair sewn. The border loop and the seams themselves: model/sewing_border.h.

#include <string>
#include <vector>

namespace corvane {

struct Scene;
struct SheetParams;

// Appends the `uv` positions of the picked vertices of the selected mesh as a sewing arc of the
// patch, sews each consecutive pair (mesh `sewPairs` and the sheet patch's sew groups) with
// `params.SewMode`. Returns false, changing nothing, without a selected patch or when a picked
// index is no vertex of the selected mesh (with a message).
bool addSewingArc(const std::vector<int>& pickedVertices, Scene& scene, const SheetParams& params);

// Empties the sewing arcs of every patch, the selected mesh's sew pairs, the sewing state and the
// selected sheet patch's sew groups, then deforms the selected sheet patch again. Nothing without
// a selected patch.
void clearSewing(Scene& scene, const SheetParams& params);

// The file the sew optimisation writes its border equations to, in the dump folder.
inline constexpr const char* kSewMatrixFile = "mat.txt";

// The sew optimisation of the selected patch: edge weights from the seams, least-squares
// reshaping of the border (its equations written to kSewMatrixFile in `dumpFolder`, made when
// missing; nothing is written when `dumpFolder` is empty), resampling of the seam arcs at the
// mesh's resolution, outline loop 0 := the new border, one two-point sewing arc per pair of seam
// points, rebuild of the sheet, fold parameters, and the deformation of every patch. Returns false
// when there is no selected patch or sewing state, when the border has fewer than three points or
// is the border of a hole, or when the solve or the rebuild fails (with a message; a failed rebuild
// leaves the patch's sheet, outline and sewing arcs as they were).
bool optimizeSewing(Scene& scene, const SheetParams& params, const std::string& dumpFolder);

}  // namespace corvane
