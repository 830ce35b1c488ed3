#pragma once
// A canvas that keeps every batch with the viewport and matrices it was drawn under, so tests can
// say what was drawn, in which order and how, without a GPU.

#include <string>
#include <string_view>
#include <vector>

#include "view/canvas.h"

namespace corvane {

struct RecordedBatch {
  Batch batch;
  std::array<int, 4> viewport = {0, 0, 0, 0};
  Eigen::Matrix4d projection = Eigen::Matrix4d::Identity();
  Eigen::Matrix4d modelview = Eigen::Matrix4d::Identity();
};

class RecordingCanvas : public Canvas {
 public:
  void clear(const Colour& colour) override;
  void setViewport(const std::array<int, 4>& viewport) override { viewport_ = viewport; }
  void setMatrices(const Eigen::Matrix4d& projection, const Eigen::Matrix4d& modelview) override;
  void draw(const Batch& batch) override;
  void setTexture(int index, const RgbImage& image) override;
  void setLights(const LightRig& rig) override { lightRigs.push_back(rig); }

  std::vector<RecordedBatch> batches;
  std::vector<Colour> clears;
  std::vector<int> texturesSet;     // indices, in order
  std::vector<LightRig> lightRigs;  // in order

  // The batches of one pass, in drawing order.
  std::vector<const RecordedBatch*> pass(std::string_view name) const;
  // The pass names in drawing order, each run of equal names once.
  std::vector<std::string> passOrder() const;

 private:
  std::array<int, 4> viewport_ = {0, 0, 0, 0};
  Eigen::Matrix4d projection_ = Eigen::Matrix4d::Identity();
  Eigen::Matrix4d modelview_ = Eigen::Matrix4d::Identity();
};

}  // namespace corvane
