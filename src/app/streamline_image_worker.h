#pragma once
// Computes the LIC images the view is about to show on a worker thread, one patch at a time, so
// that a repaint never waits for one: the view draws what the patch has meanwhile (no image, or the
// image of the field before) and repaints when an image arrives. The worker reads copies of the
// sheet and its fold field, never the design the window edits; an image whose sheet or field
// changed meanwhile is dropped (its work stopped early) and computed again for the current one.
// Each image takes the noise the program's random generator gives at its start, as a synchronous
// computation would.

#include <QObject>
#include <QString>
#include <memory>
#include <thread>

namespace corvane {

class Workbench;

class StreamlineImageWorker : public QObject {
  Q_OBJECT

 public:
  // `workbench` (not owned) must outlive the worker.
  explicit StreamlineImageWorker(Workbench& workbench, QObject* parent = nullptr);
  // Stops the work in progress and waits for its thread.
  ~StreamlineImageWorker() override;

  // Starts the next image the view needs (the LIC display on, a patch whose image is not computed
  // for its current field) unless one is being computed; stops work whose input changed. Cheap
  // when nothing is needed: called before every repaint.
  void request();
  // Whether an image is being computed.
  bool working() const { return static_cast<bool>(job_); }
  // Computes every image the view needs before returning (events other than input are handled
  // meanwhile); false when that took longer than `timeoutMs`.
  bool finish(int timeoutMs);

 signals:
  // Work on an image began (label "LIC image"), moved on (fraction in [0, 1]) or ended.
  void started(const QString& label);
  void progressed(double fraction);
  void ended();
  // An image was installed in its patch: the view should repaint.
  void imageReady();

 private:
  struct Job;
  void finished(const std::shared_ptr<Job>& job);
  // Whether `job` was made from what patch `job.patchIndex` holds now.
  bool inputUnchanged(const Job& job) const;

  Workbench& workbench_;
  std::shared_ptr<Job> job_;  // the image being computed, or null
  std::thread thread_;
};

}  // namespace corvane
