/*
 * Stores drawing calls instead of carrying them out. The viewport and matrices are held as current
 * state and copied into each batch when it is drawn, so later changes leave recorded batches as
 * they were.
 */
#include "view/recording_canvas.h"

namespace corvane {

void RecordingCanvas::clear(const Colour& colour) { clears.push_back(colour); }

void RecordingCanvas::setMatrices(const Eigen::Matrix4d& projection, const Eigen::Matrix4d& modelview) {
  projection_ = projection;
  modelview_ = modelview;
}

void RecordingCanvas::draw(const Batch& batch) { batches.push_back({batch, viewport_, projection_, modelview_}); }

void RecordingCanvas::setTexture(int index, const RgbImage&) { texturesSet.push_back(index); }

std::vector<const RecordedBatch*> RecordingCanvas::pass(std::string_view name) const {
  std::vector<const RecordedBatch*> found;
  // The pointers lead into batches, so they hold only until that vector is changed; another draw
  // may move its elements.
  for (const RecordedBatch& recorded : batches)
    if (name == recorded.batch.pass) found.push_back(&recorded);
  return found;
}

std::vector<std::string> RecordingCanvas::passOrder() const {
  std::vector<std::string> order;
  // Only neighbouring repeats are merged: passes A, A, B, A give A, B, A.
  for (const RecordedBatch& recorded : batches)
    if (order.empty() || order.back() != recorded.batch.pass) order.emplace_back(recorded.batch.pass);
  return order;
}

}  // namespace corvane
