/*
 * Moves the work on LIC images off the window's thread, one patch at a time. request() copies the
 * first patch in need into a Job and starts the thread; the thread fills the Job and queues
 * finished() back to the window's thread, which installs the image if the patch still matches and
 * calls request() for the next one. The Job is shared by both threads, and stop is what the
 * window's thread writes into a running one.
 */
#include "app/streamline_image_worker.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <atomic>

#include "analysis/field_lic.h"
#include "fold/sheet_patch.h"
#include "mesh/sheet_mesh.h"
#include "model/workbench.h"
#include "numerics/dump_files.h"
#include "numerics/progress.h"
#include "params/render_options.h"

namespace corvane {

// Both job_ and the thread's lambda hold the Job, so it lives until the last of them lets go. The
// window's thread reads done and image after the queued finished() arrives, so they need no lock;
// stop is atomic because it is set during the work.
struct StreamlineImageWorker::Job {
  size_t patchIndex = 0;
  const SheetPatch* patch = nullptr;  // what the job was made from, to recognise it later
  const CSheetMesh* mesh = nullptr;
  std::unique_ptr<CSheetMesh> sheet;  // the copies the worker reads
  std::unique_ptr<SheetPatch> field;
  std::vector<float> noise;
  FieldLic image;  // the result, written by the worker
  bool done = false;
  std::atomic<bool> stop = false;
};

namespace {

// The worker thread's progress: handed to the window's thread; asks to stop when the job's input
// changed.
class ForwardedProgress : public ProgressSink {
 public:
  ForwardedProgress(StreamlineImageWorker& worker, const std::atomic<bool>& stop) : worker_(worker), stop_(stop) {}

  void begin(std::string_view label) override {
    const QString text = QString::fromUtf8(label.data(), static_cast<qsizetype>(label.size()));
    StreamlineImageWorker* worker = &worker_;  // the sink is gone when the call arrives, the worker not
    QMetaObject::invokeMethod(
        worker, [worker, text] { emit worker->started(text); }, Qt::QueuedConnection);
  }
  void step(double fraction) override {
    // shown_ starts at -1, so a first fraction of 0 passes; after 0.50, 0.505 is dropped and 0.512
    // goes through. A negative fraction is never dropped.
    if (fraction >= 0 && fraction - shown_ < 0.01) return;  // a few hundred updates are plenty
    shown_ = fraction;
    StreamlineImageWorker* worker = &worker_;
    QMetaObject::invokeMethod(
        worker, [worker, fraction] { emit worker->progressed(fraction); }, Qt::QueuedConnection);
  }
  void end() override {}
  bool cancelled() override { return stop_; }

 private:
  StreamlineImageWorker& worker_;
  const std::atomic<bool>& stop_;
  double shown_ = -1;
};

bool showsStreamlineImages(const Workbench& workbench) {
  return workbench.scene && workbench.renderOptions.showFoldlet && workbench.renderOptions.showStreamline;
}

bool sameUv(const CSheetMesh& a, const CSheetMesh& b) {
  if (a.n_vertices() != b.n_vertices() || a.n_faces() != b.n_faces()) return false;
  if (a.bboxMin != b.bboxMin || a.bboxMax != b.bboxMax) return false;
  for (const auto v : a.vertices())
    if (a.uv(v) != b.uv(v)) return false;
  return true;
}

}  // namespace

StreamlineImageWorker::StreamlineImageWorker(Workbench& workbench, QObject* parent)
    : QObject(parent), workbench_(workbench) {}

StreamlineImageWorker::~StreamlineImageWorker() {
  if (job_) job_->stop = true;
  if (thread_.joinable()) thread_.join();
}

bool StreamlineImageWorker::inputUnchanged(const Job& job) const {
  const Scene* scene = workbench_.scene.get();
  if (!scene || job.patchIndex >= scene->sheetPatches.size()) return false;
  const SheetPatch* patch = scene->sheetPatches[job.patchIndex].get();
  // The comparison with the non-null job.patch comes before patch is dereferenced. Direction and
  // angle are compared as well because a patch can be edited in place, keeping its address.
  return patch == job.patch && patch->mesh == job.mesh && patch->foldDir == job.field->foldDir &&
         patch->foldAngle == job.field->foldAngle && sameUv(*patch->mesh, *job.sheet);
}

void StreamlineImageWorker::request() {
  if (job_) {
    // The running job is not replaced here: finished() calls request() again, which starts on the
    // current input.
    if (!inputUnchanged(*job_)) job_->stop = true;
    return;
  }
  if (!showsStreamlineImages(workbench_)) return;
  const auto& patches = workbench_.scene->sheetPatches;
  for (size_t i = 0; i < patches.size(); ++i) {
    const SheetPatch* patch = patches[i].get();
    if (!patch || patch->streamlinesValid || !fieldLicInputValid(*patch, false)) continue;
    auto job = std::make_shared<Job>();
    job->patchIndex = i;
    job->patch = patch;
    job->mesh = patch->mesh;
    job->sheet = std::make_unique<CSheetMesh>(*patch->mesh);
    job->field = std::make_unique<SheetPatch>(nullptr);
    job->field->mesh = job->sheet.get();
    job->field->foldDir = patch->foldDir;
    job->field->foldAngle = patch->foldAngle;
    job->noise = drawLicNoise();
    // Assigning to a std::thread that is still joinable would end the program, so the old one is
    // joined first.
    if (thread_.joinable()) thread_.join();  // the previous job has ended
    job_ = job;
    thread_ = std::thread([this, job] {
      ForwardedProgress forwarded(*this, job->stop);
      progress().setSink(&forwarded);
      job->done = computeFieldLicImage(*job->field, job->noise, job->image);
      // The sink is a local of this lambda and has to be removed before it goes out of scope.
      progress().setSink(nullptr);
      QMetaObject::invokeMethod(
          this, [this, job] { finished(job); }, Qt::QueuedConnection);
    });
    return;
  }
}

void StreamlineImageWorker::finished(const std::shared_ptr<Job>& job) {
  if (job != job_) return;
  // The parameter refers to the lambda's own pointer, so the Job survives this reset. Clearing
  // job_ before ended() lets receivers see working() as false.
  job_.reset();
  emit ended();
  if (job->done && !job->stop && inputUnchanged(*job)) {
    SheetPatch& patch = *workbench_.scene->sheetPatches[job->patchIndex];
    patch.lic = std::move(job->image);
    patch.streamlinesValid = true;
    const std::string dump = dumpFilePath(workbench_.dumpFolder, kFieldLicFile);
    if (!dump.empty()) writeFieldLicText(patch.lic, dump);
    emit imageReady();
  }
  request();
}

bool StreamlineImageWorker::finish(int timeoutMs) {
  QElapsedTimer clock;
  clock.start();
  // finished() runs inside processEvents(), which is what clears job_; the loop ends when
  // request() finds nothing left to start. On a timeout the current job goes on.
  for (request(); job_; request()) {
    if (clock.elapsed() > timeoutMs) return false;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    if (job_) QThread::msleep(2);
  }
  return true;
}

}  // namespace corvane
