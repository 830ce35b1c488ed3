// The window's time from a fold-slider event to the picture on screen: the main window (at the
// screen's size) over a square patch with four crossing soft folds of about 1k and 10k vertices,
// its angle slider dragged by posted mouse moves or stepped by posted arrow keys, one event at a
// time, each timed until a frame painted after its refold is swapped. Needs an X display with
// OpenGL: run under xvfb-run -a -s "-screen 0 1280x800x24" (with LP_NUM_THREADS=2 taskset -c 0,1
// for a 2-core machine).
//
// Arguments: vertices; look (0 the default smooth fill, 1 with the wireframe, SOLID_LINE); input
// (0 drag moves, 1 key steps: each an exact refold and an undo step). Counters, medians over the
// events in milliseconds: total (from the event to the swap), event (the event's handling up to
// the refold), refold, wait (from the refold to the repaint), build (the repaint's own work:
// building the batches and the rest of the drawing code), draw (the drawing back end's calls, then
// draw.swap: from the repaint's end to the swap, the rasterising the back end deferred, the
// window's composition and the swap); refolds, paints of the view and swaps of the window per
// event. The manual time is the whole, from the event to the swap.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QSettings>
#include <QSlider>
#include <QStyleOptionSlider>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <vector>

#include "app/app_startup.h"
#include "app/console_pane.h"
#include "app/corvane_view.h"
#include "app/fold_ctrl_view.h"
#include "app/frame_timeline.h"
#include "app/main_frame.h"
#include "app/slider_dlg.h"
#include "app/user_dialogs.h"
#include "design_scene.h"
#include "model/workbench.h"
#include "view/camera_framing.h"
#include "view/render_parts.h"

namespace corvane {
namespace {

constexpr double kStartDegrees = 60;
constexpr int kSweep = 40;  // slider positions the drag sweeps back and forth over

double milliseconds(FrameTimeline::Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

// Where the pointer holds the slider's handle when the slider stands at `value`.
QPoint handleAt(const QSlider& slider, int value) {
  QStyleOptionSlider option;
  option.initFrom(&slider);
  option.orientation = slider.orientation();
  option.minimum = slider.minimum();
  option.maximum = slider.maximum();
  option.sliderPosition = option.sliderValue = slider.value();
  const QRect handle = slider.style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, &slider);
  const QRect groove = slider.style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, &slider);
  const int span = groove.width() - handle.width();
  const int from = QStyle::sliderPositionFromValue(slider.minimum(), slider.maximum(), slider.value(), span);
  const int to = QStyle::sliderPositionFromValue(slider.minimum(), slider.maximum(), value, span);
  return handle.center() + QPoint(to - from, 0);
}

void postMouse(QSlider& slider, QEvent::Type type, const QPoint& at, Qt::MouseButtons buttons) {
  const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  QCoreApplication::postEvent(
      &slider, new QMouseEvent(type, QPointF(at), QPointF(slider.mapToGlobal(at)), button, buttons, Qt::NoModifier));
}

// Handles events until `done` holds or `timeoutMs` passed; false on the timeout. Waits for events
// without spinning: the window's drawing threads need the cores.
template <typename Done>
bool waitFor(Done done, int timeoutMs) {
  QTimer timeout;
  timeout.setSingleShot(true);
  timeout.start(timeoutMs);
  while (!done()) {
    if (!timeout.isActive()) return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  return true;
}

// Handles events until the view has not painted for `quietMs`.
void settle(int quietMs) {
  const FrameTimeline& timeline = frameTimeline();
  for (int paints = -1; paints != timeline.paints;) {
    paints = timeline.paints;
    QEventLoop loop;
    QTimer::singleShot(quietMs, &loop, &QEventLoop::quit);
    loop.exec();
  }
}

// The main window, shown at the screen's size, over a design of about `vertices` vertices with
// every fold selected and the fold sliders shown.
struct SliderWindow {
  Workbench workbench;
  PlatformDialogs dialogs;  // none is asked
  CMainFrame frame{workbench, dialogs};
  bool ok = false;

  SliderWindow(int vertices, int meshMode) {
    frame.consolePane().install();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) frame.setGeometry(screen->availableGeometry());
    frame.show();
    settle(200);
    DesignScene design(vertices, kStartDegrees, workbench.sheetParams.trueFoldAngle != 0);
    if (!design.ok) return;
    *workbench.scene = std::move(design.scene);
    workbench.sheetParams = design.params;
    workbench.renderOptions.MeshMode = meshMode;
    workbench.foldControls->ShowFoldControls(true);
    frameDesign(frame.view(), workbench);  // as a loaded design is shown
    frame.view().update();
    settle(300);
    ok = angle().isVisible();
  }
  QSlider& angle() { return frame.sliderBar().foldCtrl().angleSlider(); }
};

enum class SliderInput { DragMove, KeyStep };

void BM_SliderEventToPicture(benchmark::State& state) {
  QSettings().clear();  // the first-start layout
  const int vertices = static_cast<int>(state.range(0));
  SliderWindow window(vertices, state.range(1) ? kSolidLine : kSmoothFill);
  if (!window.ok) return state.SkipWithError("design or slider not shown");
  QSlider& slider = window.angle();
  const auto input = static_cast<SliderInput>(state.range(2));
  const int start = slider.value();
  if (input == SliderInput::DragMove) {
    postMouse(slider, QEvent::MouseButtonPress, handleAt(slider, start), Qt::LeftButton);
    settle(100);
    if (!slider.isSliderDown()) return state.SkipWithError("the slider handle was not caught");
  }

  FrameTimeline& timeline = frameTimeline();
  std::vector<double> total, event, refold, wait, build, draw, swap;
  int refolds = 0, paints = 0, swaps = 0, events = 0, step = 0;
  for (auto _ : state) {
    // Back and forth over the sweep, one position an event.
    const int phase = step++ % (2 * kSweep);
    const bool down = phase < kSweep;
    const int target = start - (down ? phase + 1 : 2 * kSweep - phase - 1);
    const int refoldsBefore = timeline.refolds, paintsBefore = timeline.paints, swapsBefore = timeline.swaps;
    const auto posted = FrameTimeline::Clock::now();
    if (input == SliderInput::DragMove) {
      postMouse(slider, QEvent::MouseMove, handleAt(slider, target), Qt::LeftButton);
    } else {
      const Qt::Key key = down ? Qt::Key_Left : Qt::Key_Right;
      QCoreApplication::postEvent(&slider, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
      QCoreApplication::postEvent(&slider, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier));
    }
    // The picture is on screen when a frame painted after the refold has been swapped (the window
    // composes and swaps for its other widgets' repaints too).
    const bool shown = waitFor(
        [&] {
          return timeline.refolds > refoldsBefore && timeline.paints > paintsBefore &&
                 timeline.paintBegin >= timeline.refoldEnd && timeline.swapped >= timeline.paintEnd;
        },
        10000);
    if (!shown) return state.SkipWithError("no picture within 10 s of a slider event");
    total.push_back(milliseconds(timeline.swapped - posted));
    state.SetIterationTime(total.back() / 1000);
    event.push_back(milliseconds(timeline.refoldBegin - posted));
    refold.push_back(milliseconds(timeline.refoldEnd - timeline.refoldBegin));
    wait.push_back(milliseconds(timeline.paintBegin - timeline.refoldEnd));
    const double paintMs = milliseconds(timeline.paintEnd - timeline.paintBegin);
    build.push_back(paintMs - 1000 * timeline.paintBackEndSeconds);
    swap.push_back(milliseconds(timeline.swapped - timeline.paintEnd));
    draw.push_back(1000 * timeline.paintBackEndSeconds + swap.back());
    // Whatever else the event causes is counted too, before the next one.
    state.PauseTiming();
    settle(30);
    state.ResumeTiming();
    refolds += timeline.refolds - refoldsBefore;
    paints += timeline.paints - paintsBefore;
    swaps += timeline.swaps - swapsBefore;
    ++events;
  }
  if (input == SliderInput::DragMove) {
    postMouse(slider, QEvent::MouseButtonRelease, handleAt(slider, slider.value()), Qt::NoButton);
    settle(100);
  }
  state.counters["vertices"] = double(window.workbench.scene->meshes.front()->n_vertices());
  state.counters["total"] = median(total);
  state.counters["event"] = median(event);
  state.counters["refold"] = median(refold);
  state.counters["wait"] = median(wait);
  state.counters["build"] = median(build);
  state.counters["draw"] = median(draw);
  state.counters["draw.swap"] = median(swap);
  state.counters["refolds/event"] = double(refolds) / std::max(events, 1);
  state.counters["paints/event"] = double(paints) / std::max(events, 1);
  state.counters["swaps/event"] = double(swaps) / std::max(events, 1);
}
// Sizes x looks x inputs: drag moves in both looks, key steps (each an exact refold and an undo
// step) in the default look.
BENCHMARK(BM_SliderEventToPicture)
    ->ArgsProduct({{1000, 10000}, {0, 1}, {0}})
    ->ArgsProduct({{1000, 10000}, {0}, {1}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(40);

}  // namespace
}  // namespace corvane

int main(int argc, char** argv) {
  corvane::requestViewSurfaceFormat();
  QApplication application(argc, argv);
  corvane::nameApplication();
  // The window's layout and switches go to a scratch settings folder, not the user's.
  QTemporaryDir settings;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
