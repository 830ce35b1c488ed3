#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSet>
#include <QSettings>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QTextBlock>
#include <QTreeView>
#include <QWheelEvent>
#include <fstream>
#include <map>
#include <set>
#include <thread>

#include "analysis/field_lic.h"
#include "app/console_pane.h"
#include "app/event_translation.h"
#include "app/menu_layout.h"
#include "app/pfm_file.h"
#include "app/streamline_image_worker.h"
#include "app/user_dialogs.h"
#include "app/view_key_router.h"
#include "app_test_classes.h"
#include "commands/command_table.h"
#include "fold/grid_sheet.h"
#include "model/workbench.h"
#include "numerics/random.h"
#include "support/test_support.h"

namespace corvane {

void AppPartsTest::fileFiltersTakeQtForm() {
  const struct {
    // Description and pattern alternate, separated by a bar, and a double bar ends the list.
    const char* pairs;
    const char* qt;
    const char* suffix;
  } cases[] = {
      {"CorvanePatch Files (*.xml)|*.xml|All Files (*.*)|*.*||", "CorvanePatch Files (*.xml);;All Files (*.*)", "xml"},
      {"point set Files (*.pwn)|*.pwn|All Files (*.*)|*.*||", "point set Files (*.pwn);;All Files (*.*)", "pwn"},
      // A description without its pattern gets it; several patterns are separated by blanks.
      {"Pictures|*.bmp;*.png||", "Pictures (*.bmp *.png)", "bmp"},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    QCOMPARE(qtFileFilter(c.pairs), QString(c.qt));
    // The suffix is read from the Qt form, not from the pairs, and comes from the first pattern of
    // the first filter: "Pictures (*.bmp *.png)" gives bmp.
    QCOMPARE(defaultSuffix(qtFileFilter(c.pairs)), QString(c.suffix));
  }
}

// A 2 x 2 picture whose blue bytes are 0, 51 (top row) and 102, 255 (bottom row).
void AppPartsTest::pfmHoldsTheBlueChannelBottomRowFirst() {
  testing::ScratchDir dir;
  // Three bytes a pixel with blue third, top row first. The other bytes are 9 or 7, which match no
  // expected value, so picking the wrong channel fails.
  RgbImage image{2, 2, {9, 9, 0, 9, 9, 51, 7, 7, 102, 7, 7, 255}};
  const std::string path = (dir / "test.pfm").string();
  QVERIFY(writeBlueChannelPfm(image, path));
  const std::string data = testing::readFile(path);
  // In PFM, Pf marks a single-channel picture and a negative scale marks little-endian floats.
  const std::string header = "Pf\n2 2\n-1.000000\n";
  // Four pixels of one 4-byte float each make the 16 bytes.
  QCOMPARE(data.size(), header.size() + 16);
  QCOMPARE(data.substr(0, header.size()), header);
  // The bottom row leads: 102 and 255 give 0.4 and 1, then the top row's 0 and 51 give 0 and 0.2.
  const float expected[] = {102 / 255.0f, 1.0f, 0.0f, 51 / 255.0f};
  for (int i = 0; i < 4; ++i) {
    // Putting the bits together by shifts reads little-endian data on any host. The unsigned char
    // cast matters for bytes from 0x80 up: 1.0f is stored as 00 00 80 3f, and a sign-extended 80
    // would fill the top byte with ones.
    std::uint32_t bits = 0;
    for (int byte = 0; byte < 4; ++byte)
      bits |= std::uint32_t(static_cast<unsigned char>(data[header.size() + 4 * i + byte])) << (8 * byte);
    float value = 0;
    std::memcpy(&value, &bits, 4);
    QCOMPARE(value, expected[i]);
  }
  // A folder that does not exist: a message, no file.
  testing::ConsoleCapture capture;
  QVERIFY(!writeBlueChannelPfm(image, (dir / "missing" / "test.pfm").string()));
  QVERIFY(capture.err().find("Failed to save file to : ") != std::string::npos);
}

void AppPartsTest::qtEventsBecomeViewEvents() {
  using ih::EventKind;
  // The fractions show that scaling comes before rounding: at ratio 2 they become 20.8 and 41.2,
  // so 21 and 41, while rounding first would give 20 and 42.
  const QPointF at(10.4, 20.6);
  struct MouseCase {
    const char* name;
    QEvent::Type type;
    Qt::MouseButton button;
    // The buttons still down after the event, as Qt reports them. A release no longer lists its
    // own button, which is why the left release expects no flags.
    Qt::MouseButtons held;
    Qt::KeyboardModifiers modifiers;
    EventKind kind;
    int flags;
  };
  const MouseCase mouseCases[] = {
      {"left press with Shift", QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier,
       EventKind::LButtonDown, ih::kLeftButtonFlag | ih::kShiftFlag},
      {"left release", QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, Qt::NoModifier, EventKind::LButtonUp,
       0},
      {"right double click with Ctrl", QEvent::MouseButtonDblClick, Qt::RightButton, Qt::RightButton,
       Qt::ControlModifier, EventKind::RButtonDblClk, ih::kRightButtonFlag | ih::kCtrlFlag},
      {"middle press", QEvent::MouseButtonPress, Qt::MiddleButton, Qt::MiddleButton, Qt::NoModifier,
       EventKind::MButtonDown, ih::kMiddleButtonFlag},
      {"move with two buttons", QEvent::MouseMove, Qt::NoButton, Qt::LeftButton | Qt::RightButton, Qt::NoModifier,
       EventKind::MouseMove, ih::kLeftButtonFlag | ih::kRightButtonFlag},
  };
  for (const MouseCase& c : mouseCases) {
    const QMouseEvent event(c.type, at, at, c.button, c.held, c.modifiers);
    const auto input = translateMouse(event, 2.0);
    QVERIFY2(input.has_value(), c.name);
    QVERIFY2(input->kind == c.kind, c.name);
    QVERIFY2(input->flags == c.flags, c.name);
    // Device pixels: twice the logical position, rounded.
    QVERIFY2(input->x == 21 && input->y == 41, c.name);
  }
  // A button without a counterpart among the view's events gives no event at all.
  const QMouseEvent back(QEvent::MouseButtonPress, at, at, Qt::BackButton, Qt::BackButton, Qt::NoModifier);
  QVERIFY(!translateMouse(back, 1.0));

  // A vertical angle of 120 is one notch of a common wheel, and the sign carries the direction. At
  // ratio 1 the position rounds to 10 and 21.
  const QWheelEvent wheel(at, at, QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  const auto notch = translateWheel(wheel, 1.0);
  QVERIFY(notch && notch->kind == EventKind::MouseWheel && notch->delta == -120 && notch->x == 10 && notch->y == 21);

  // Letters and digits become their own character codes, the named keys the ih constants, and a
  // key without a mapping, here F1, becomes 0.
  const std::map<int, int> keys = {{Qt::Key_R, 'R'},
                                   {Qt::Key_7, '7'},
                                   {Qt::Key_Up, ih::kKeyUp},
                                   {Qt::Key_Left, ih::kKeyLeft},
                                   {Qt::Key_Delete, ih::kKeyDelete},
                                   {Qt::Key_Shift, ih::kKeyShift},
                                   {Qt::Key_Control, ih::kKeyCtrl},
                                   {Qt::Key_F1, 0}};
  for (const auto& [qtKey, code] : keys) QCOMPARE(virtualKey(qtKey), code);
  // The last argument marks an auto-repeated press, which must arrive as a flag beside the one for
  // Ctrl.
  const QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Down, Qt::ControlModifier, QString(), true);
  const auto down = translateKey(repeat);
  QVERIFY(down && down->kind == EventKind::KeyDown && down->key == ih::kKeyDown &&
          down->flags == (ih::kCtrlFlag | ih::kKeyRepeatFlag));
  const QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier);
  QVERIFY(translateKey(release)->kind == EventKind::KeyUp);
}

void AppPartsTest::menuLayoutHoldsEveryCommandOnceInItsMenu() {
  const QStringList menus = {"File", "Edit", "View", "status", "Help", "Test", "thickFold"};
  // Each menu's entries stand together, the menus in menu-bar order.
  QStringList seen;
  // A group is added only where it differs from the one before, so a menu split into two runs
  // would be listed twice and fail the comparison.
  for (const MenuEntry& entry : menuLayout())
    if (seen.isEmpty() || seen.back() != entry.group) seen << entry.group;
  QCOMPARE(seen, menus);

  // Every command of the table once, in the menu the table names; the names of other entries
  // are no command of the table, so nothing runs twice by two routes.
  std::map<std::string, int> count;
  QSet<QString> texts;
  for (const MenuEntry& entry : menuLayout()) {
    const Command* command = findCommand(entry.name);
    if (entry.kind == MenuEntryKind::Core) {
      QVERIFY2(command, entry.name);
      QCOMPARE(QString(command->group), QString(entry.group));
      ++count[entry.name];
    } else {
      QVERIFY2(!command, entry.name);
    }
    // Texts are compared across all menus, so the same text in two different menus fails as well.
    QVERIFY2(!texts.contains(menuText(entry)), menuText(entry));
    texts << menuText(entry);
  }
  // Indexing the map creates a zero for a command the layout never named, so a missing command
  // fails just as a doubled one does.
  for (const Command& command : commandTable()) QVERIFY2(count[command.name] == 1, command.name);

  // Check marks where switches are.
  QStringList checkable;
  for (const Command& command : commandTable())
    if (command.checked) checkable << command.name;
  // Sorting frees the check from the table's order; capitals sort before small letters, so
  // SewModeSwitch comes first.
  checkable.sort();
  QCOMPARE(checkable, QStringList({"SewModeSwitch", "paramBrush", "pickParam"}));
}

void AppPartsTest::consolePaneShowsMessagesInOrderErrorsRed() {
  testing::ConsoleCapture outer;
  {
    ConsolePane pane;
    QSignalSpy errors(&pane, &ConsolePane::errorShown);
    pane.install();
    console().out("loading\n");
    console().errf("Failed to open file: %s\nsecond line\n", "x.xml");
    console().out("done\n");
    QCOMPARE(pane.toPlainText(), QString("loading\nFailed to open file: x.xml\nsecond line\ndone\n"));
    const auto colourOfLine = [&](int line) {
      const QTextBlock block = pane.text().document()->findBlockByNumber(line);
      return block.begin().fragment().charFormat().foreground().color();
    };
    QCOMPARE(colourOfLine(1), QColor(Qt::red));
    QVERIFY(colourOfLine(0) != QColor(Qt::red));
    QVERIFY(colourOfLine(3) != QColor(Qt::red));
    // Each error is announced once, by its first line, for the status bar.
    QCOMPARE(errors.size(), 1);
    QCOMPARE(errors[0][0].toString(), QString("Failed to open file: x.xml"));
    QCOMPARE(pane.windowTitle(), QString("Console"));
    QVERIFY(outer.all().empty());
  }
  // The pane gone, messages reach the sink that was there before.
  console().out("after\n");
  QCOMPARE(outer.all(), std::string("after\n"));
}

// Chatter shows only while "verbose" is on, and the switch is remembered for the next session;
// other sinks (the command line, the tests) keep getting chatter as progress lines.
void AppPartsTest::consolePaneShowsChatterOnlyWhenVerbose() {
  QSettings().remove("console/verbose");
  {
    ConsolePane pane;
    pane.install();
    QVERIFY(!pane.verbose());
    console().out("loaded\n");
    console().chatterf("LinearSolver: #call = %d\n", 0);
    console().errf("no patch selected\n");
    QCOMPARE(pane.toPlainText(), QString("loaded\nno patch selected\n"));
    pane.verboseSwitch().click();
    QVERIFY(pane.verbose());
    console().chatter("cellize vector field complete\n");
    QCOMPARE(pane.toPlainText(), QString("loaded\nno patch selected\ncellize vector field complete\n"));
  }
  {
    ConsolePane again;
    QVERIFY(again.verbose());
    QVERIFY(again.verboseSwitch().isChecked());
    again.verboseSwitch().click();
  }
  QVERIFY(!ConsolePane().verbose());
  testing::ConsoleCapture capture;
  console().chatter("average distort = 0.1\n");
  QCOMPARE(capture.out(), std::string("average distort = 0.1\n"));
  QSettings().remove("console/verbose");
}

// Messages written on worker threads (the recovery copy's saves, the LIC images) reach the pane
// in their order.
void AppPartsTest::consolePaneTakesMessagesFromWorkerThreads() {
  ConsolePane pane;
  pane.install();
  std::thread worker([] {
    for (int i = 0; i < 200; ++i) console().outf("line %d\n", i);
    console().err("worker done\n");
  });
  worker.join();
  QVERIFY(pane.toPlainText().isEmpty());  // the worker did not touch the pane itself
  QTRY_VERIFY(pane.toPlainText().endsWith("worker done\n"));
  const QStringList lines = pane.toPlainText().split('\n', Qt::SkipEmptyParts);
  QCOMPARE(lines.size(), 201);
  for (int i = 0; i < 200; ++i) QCOMPARE(lines[i], QString("line %1").arg(i));
  const QTextBlock last = pane.text().document()->findBlockByNumber(200);
  QCOMPARE(last.begin().fragment().charFormat().foreground().color(), QColor(Qt::red));
}

// Keys typed while a panel has the focus reach the view unless that panel uses them.
void AppPartsTest::panelsLeaveTheViewItsKeys() {
  QLineEdit text;
  QPlainTextEdit log;
  log.setReadOnly(true);
  QSlider slider;
  QTreeView grid;
  QCheckBox box;
  struct Case {
    const char* name;
    const QWidget* focus;
    int key;
    bool toView;
  };
  const Case cases[] = {
      {"W, nothing focused", nullptr, Qt::Key_W, true},
      {"W on a slider", &slider, Qt::Key_W, true},
      {"W in the grid", &grid, Qt::Key_W, true},
      {"W in a text field", &text, Qt::Key_W, false},
      {"Delete on the log", &log, Qt::Key_Delete, true},
      {"Shift in the grid", &grid, Qt::Key_Shift, true},
      {"Shift in a text field", &text, Qt::Key_Shift, false},
      {"Left on a slider", &slider, Qt::Key_Left, false},
      {"Up in the grid", &grid, Qt::Key_Up, false},
      {"Up on a check box", &box, Qt::Key_Up, true},
      {"F1 anywhere", nullptr, Qt::Key_F1, false},
      {"Escape anywhere", &slider, Qt::Key_Escape, false},
  };
  for (const Case& c : cases) QVERIFY2(ViewKeyRouter::leavesKeyToView(c.focus, c.key) == c.toView, c.name);
}

namespace {

// The scene of `workbench` gets `sheet` as its one patch, fold field along x at `angle`.
SheetPatch& addLicPatch(Workbench& workbench, testing::GridSheet& sheet, double angle) {
  sheet.patch->foldDir.assign(sheet.mesh->n_vertices(), Vec2(1, 0));
  sheet.patch->foldAngle.assign(sheet.mesh->n_vertices(), angle);
  workbench.scene->meshes.push_back(std::move(sheet.mesh));
  workbench.scene->sheetPatches.push_back(std::move(sheet.patch));
  workbench.renderOptions.showFoldlet = 1;
  workbench.renderOptions.showStreamline = 1;
  return *workbench.scene->sheetPatches.back();
}

// The fold angles the image holds on the sheet.
std::set<double> licAnglesOnSheet(const FieldLic& lic) {
  std::set<double> angles;
  for (int i = 0; i < FieldLic::kSize * FieldLic::kSize; ++i)
    if (lic.onSheet(i)) angles.insert(lic.licAngles[i]);
  return angles;
}

}  // namespace

// The worker computes the image away from the patch and installs it; an image whose field changed
// while it was computed is dropped and computed again for the new field. The result is the image a
// synchronous computation gives from the same noise.
void AppPartsTest::streamlineImageWorkerDropsImagesOfAChangedField() {
  testing::ConsoleCapture capture;
  Workbench workbench;
  testing::GridSheet grid(9, 5, {});
  SheetPatch& patch = addLicPatch(workbench, grid, 0.5);
  StreamlineImageWorker worker(workbench);
  QSignalSpy installed(&worker, &StreamlineImageWorker::imageReady);
  QSignalSpy started(&worker, &StreamlineImageWorker::started);

  seedRandomEngine(7);
  worker.request();
  QVERIFY(worker.working());
  QVERIFY(!patch.streamlinesValid);
  patch.foldAngle.assign(patch.foldAngle.size(), -1.0);  // the field changes under the worker
  QVERIFY(worker.finish(60000));
  QVERIFY(!worker.working());
  QVERIFY(patch.streamlinesValid);
  QCOMPARE(installed.size(), 1);
  QVERIFY(started.size() >= 1);
  QCOMPARE(started[0][0].toString(), QString("LIC image"));
  QCOMPARE(licAnglesOnSheet(patch.lic), std::set<double>({-1.0}));

  // Nothing more to do: no work starts.
  worker.request();
  QVERIFY(!worker.working());

  // With the noise the worker drew, the image is the one computeFieldLic makes.
  seedRandomEngine(11);
  patch.streamlinesValid = false;
  QVERIFY(worker.finish(60000));
  const std::vector<float> fromWorker = patch.lic.licNoise;
  seedRandomEngine(11);
  QVERIFY(computeFieldLic(patch, ""));
  QVERIFY(patch.lic.licNoise == fromWorker);
}

}  // namespace corvane
