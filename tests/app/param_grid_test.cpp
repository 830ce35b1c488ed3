/*
 * Checks the parameter panels from the table of parameters up to the editors on screen. Most tests
 * work on a Page, a model over a fresh workbench, and compare three views of one value: the text
 * the model shows, the result of setData, and the field in the workbench. The model reads and
 * writes the workbench's fields directly, so a change on either side must be visible on the other
 * at once. The last two tests put a real CRenderPage on screen, because opening, committing and
 * closing an editor depends on the grid and the event loop.
 */
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QColor>
#include <QColorDialog>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <memory>

#include "app/param_grid_page.h"
#include "app/param_item_delegate.h"
#include "app/param_page_model.h"
#include "app_test_classes.h"
#include "model/workbench.h"
#include "model/workbench_params.h"
#include "support/test_support.h"

namespace corvane {

namespace {

// A page's model over a fresh workbench, checked by Qt's own model tester while it lives.
struct Page {
  // The order of these members matters: the model is built from records of the workbench, and the
  // tester attaches to the model. They are destroyed in reverse, so the tester goes before the
  // model it watches, and the model before the workbench.
  Workbench workbench;
  ParamPageModel model;
  QAbstractItemModelTester tester;

  explicit Page(const char* page)
      : model(page, paramRecords(workbench)), tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest) {}

  QModelIndex value(const char* label) const { return model.valueIndex(label); }
  // Goes through the display role, so it gives the text a user sees in the cell and not the stored
  // number; an item without display text, such as a check box, gives an empty string.
  QString shown(const char* label) const { return value(label).data(Qt::DisplayRole).toString(); }
};

QStringList categoryTitles(const ParamPageModel& model) {
  QStringList titles;
  for (int c = 0; c < model.rowCount(); ++c) titles << model.index(c, 0).data().toString();
  return titles;
}

// "first .. last (count)" of category `c`.
QString categorySpan(const ParamPageModel& model, int c) {
  // Rows are addressed by number because a title need not be unique: SimpleUI has two categories
  // called "primitive edit". A category with the single item kNN gives "kNN .. kNN (1)".
  const QModelIndex category = model.index(c, 0);
  const int count = model.rowCount(category);
  return QString("%1 .. %2 (%3)")
      .arg(model.index(0, 0, category).data().toString(), model.index(count - 1, 0, category).data().toString())
      .arg(count);
}

}  // namespace

// The pages' categories and items as the panels list them.
void ParamGridTest::pagesHoldTheTableInPanelOrder() {
  // For each category the table gives the first label, the last label and the count, so an item
  // added, dropped or moved to an end of a category shows up here. A deliberate change to the
  // parameter table has to be repeated in these rows.
  const struct {
    const char* page;
    QStringList titles;
    QStringList spans;
  } pages[] = {
      {"Render", {"Global Render Option"}, {"MeshMode .. foldCheckT (12)"}},
      {"Material",
       {"sheet params", "soft fold", "sew params", "Common params", "shape matching", "making"},
       {"thickness .. resolution (2)", "mesh reso .. crease fold ratio (19)", "SewMode .. SewMode (1)",
        "MeshMode .. initByFold (11)", "iter .. directPhysics (8)", "unit .. seam allowance (2)"}},
      {"SimpleUI",
       {"primitive edit", "primitive edit", "test singularity"},
       {"snapOn .. showBorder3d (29)", "allBend .. maxBendWidth (20)", "N .. theta2 (9)"}},
      {"PtCloud",
       {"cloud/Rod Show", "ptCloudAnanlyze", "ThickFold"},
       {"showFoldDirs .. showHinge (8)", "kNN .. kNN (1)", "Thickness .. nSeg (4)"}},
  };
  for (const auto& p : pages) {
    Page page(p.page);
    QCOMPARE(categoryTitles(page.model), p.titles);
    QStringList spans;
    for (int c = 0; c < page.model.rowCount(); ++c) spans << categorySpan(page.model, c);
    QCOMPARE(spans, p.spans);
  }
  // The PtCloud page's "showCenterLine" is the rod centre line, not the SimpleUI one.
  Page ptCloud("PtCloud");
  // The label alone cannot tell the two parameters apart, so the name of the member behind it is
  // compared.
  QCOMPARE(QString(ptCloud.model.param(ptCloud.value("showCenterLine"))->member), QString("showRodCenterLine"));
  // An unknown page name gives an empty model and not an error.
  QVERIFY(!Page("Nothing").model.hasChildren());
}

void ParamGridTest::valuesShowByKind() {
  Page material("Material"), render("Render"), simple("SimpleUI");
  // A double is shown with three decimals, but the edit role gives its shortest text, so an editor
  // starts from "0.2" and not from "0.200".
  QCOMPARE(material.shown("mesh reso"), QString("0.200"));
  QCOMPARE(material.value("mesh reso").data(Qt::EditRole).toString(), QString("0.2"));
  QCOMPARE(material.shown("diffuse iter"), QString("15"));
  // An enumeration shows the name of its choice. MeshMode appears on both the Material and the
  // Render page, with a different set of names on each.
  QCOMPARE(material.shown("SewMode"), QString("Free"));
  QCOMPARE(material.shown("MeshMode"), QString("NonlinearSurf"));
  QCOMPARE(render.shown("MeshMode"), QString("SMOOTH_FILL"));
  QCOMPARE(simple.shown("diffuseScale"), QString("0.009"));
  // Bools are check boxes without text.
  const QModelIndex bft = material.value("BFT Fold"), uniform = material.value("UniformField");
  // An invalid QVariant, not an empty string: the cell has no text at all beside its box.
  QCOMPARE(bft.data(Qt::DisplayRole), QVariant());
  QCOMPARE(bft.data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Unchecked);
  QCOMPARE(uniform.data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Checked);
  QVERIFY(bft.flags() & Qt::ItemIsUserCheckable);
  // Leaving out the editable flag keeps a view from opening a text editor over the check box.
  QVERIFY(!(bft.flags() & Qt::ItemIsEditable));
  QVERIFY(material.value("mesh reso").flags() & Qt::ItemIsEditable);
  QVERIFY(!(material.model.index(0, 0).flags() & Qt::ItemIsEditable));  // a category
  // The colour: its value as text beside a swatch of it (red in the low byte).
  const QModelIndex colour = render.value("bk_color");
  QCOMPARE(colour.data().toString(), QString("0x00000000"));
  QCOMPARE(colour.data(Qt::DecorationRole).value<QColor>(), QColor(0, 0, 0));
  // Written straight into the workbench, past the model; the index taken earlier must still give
  // the new value.
  render.workbench.renderOptions.bk_color = 0x00FF8000;
  QCOMPARE(colour.data().toString(), QString("0x00FF8000"));
  // Read from the low byte up, 0x00FF8000 is red 0x00 = 0, green 0x80 = 128 and blue 0xFF = 255.
  QCOMPARE(colour.data(Qt::DecorationRole).value<QColor>(), QColor(0, 128, 255));
  // Labels name the item; those with a range tell it.
  QCOMPARE(material.model.index(1, 0, material.model.index(1, 0)).data().toString(), QString("extra iter"));
  QCOMPARE(material.model.index(0, 0, material.model.index(1, 0)).data(Qt::ToolTipRole).toString(),
           QString("mesh reso: greater than 0"));
}

// Feeds typed text to setData and checks the return value, the text shown, the field and the
// console. Spaces around a number and exponents are accepted, so " 1e-1 " becomes 0.100. An
// enumeration takes a name or a number, "3" giving "Same Frame". Text that is no number or lies
// outside the range leaves the field as it was.
void ParamGridTest::editsWriteTheFieldAtOnce() {
  const struct {
    const char* page;
    const char* label;
    const char* text;
    bool ok;
    const char* shown;  // afterwards
  } cases[] = {
      {"Material", "mesh reso", "0.05", true, "0.050"},
      {"Material", "mesh reso", " 1e-1 ", true, "0.100"},
      {"Material", "mesh reso", "0", false, "0.200"},
      {"Material", "mesh reso", "fine", false, "0.200"},
      {"Material", "extra iter", "3", true, "3"},
      {"Material", "extra iter", "-1", false, "0"},
      {"Material", "SewMode", "Oppo Normal", true, "Oppo Normal"},
      {"Material", "SewMode", "3", true, "Same Frame"},
      {"Render", "bk_color", "0x00336699", true, "0x00336699"},
      {"Render", "TextureMode", "leather", true, "leather"},
      {"PtCloud", "kNN", "12", true, "12"},
      {"PtCloud", "kNN", "0", false, "28"},
  };
  for (const auto& c : cases) {
    // A new page for each case, so a refused edit must show the starting value, such as 0.200 for
    // "mesh reso" or 28 for "kNN", and not what an earlier case wrote.
    Page page(c.page);
    testing::ConsoleCapture capture;
    QCOMPARE(page.model.setData(page.value(c.label), QString(c.text), Qt::EditRole), c.ok);
    QCOMPARE(page.shown(c.label), QString(c.shown));
    // Reads the value from the workbench without the model, so a model that only remembered the
    // typed text would fail here.
    QCOMPARE(QString::fromStdString(paramValueText(page.workbench, *page.model.param(page.value(c.label)))),
             QString(c.shown));
    // A refused text says why on the console, naming the item.
    QCOMPARE(capture.err().find(c.label) != std::string::npos, !c.ok);
  }
  // A check box writes 0 or 1.
  Page material("Material");
  QVERIFY(material.model.setData(material.value("BFT Fold"), Qt::Checked, Qt::CheckStateRole));
  // The flags are ints in the workbench, so the Qt check state has to be turned into 0 or 1;
  // Qt::Checked itself has the value 2.
  QCOMPARE(material.workbench.sheetParams.bftFold, 1);
  QVERIFY(material.model.setData(material.value("UniformField"), Qt::Unchecked, Qt::CheckStateRole));
  QCOMPARE(material.workbench.sheetParams.UniformField, 0);
  // Labels and categories are not values.
  QVERIFY(!material.model.setData(material.model.index(0, 0), "x", Qt::EditRole));
  // Column 0 of the same row holds the label; "0.1" would be a valid value one column further on,
  // so only the column can be the reason for refusing it.
  QVERIFY(!material.model.setData(material.value("mesh reso").siblingAtColumn(0), "0.1", Qt::EditRole));
  QCOMPARE(material.workbench.sheetParams.meshReso, 0.2);
}

void ParamGridTest::oneFieldUnderTwoLabelsShowsInBoth() {
  Page material("Material");
  QSignalSpy changed(&material.model, &QAbstractItemModel::dataChanged);
  // "base field w" and "w_regTerm" are two items over the single field w_regTerm, so a write
  // through one has to announce both cells.
  QVERIFY(material.model.setData(material.value("base field w"), "0.25", Qt::EditRole));
  QCOMPARE(material.shown("w_regTerm"), QString("0.250"));
  QCOMPARE(material.workbench.sheetParams.w_regTerm, 0.25);
  // Both cells are told, so both repaint.
  QList<QModelIndex> told;
  // Only the first argument, the top left cell of the changed range, is collected; this suffices
  // as long as each of the two cells starts a range of its own.
  for (const auto& signal : changed) told << signal.at(0).value<QModelIndex>();
  QVERIFY(told.contains(material.value("base field w")));
  QVERIFY(told.contains(material.value("w_regTerm")));
  // The other direction: a write through the second label shows under the first. This field
  // accepts negative values, unlike "extra iter".
  QVERIFY(material.model.setData(material.value("w_regTerm"), "-1", Qt::EditRole));
  QCOMPARE(material.shown("base field w"), QString("-1.000"));
}

void ParamGridTest::valuesChangedElsewhereShowLive() {
  Page material("Material");
  material.workbench.sheetParams.meshReso = 0.16;  // as "refineShape" leaves it
  material.workbench.sheetParams.extraIter = 4;
  // No signal is needed for this: the model looks the value up on each request and keeps no copy
  // that could go stale.
  QCOMPARE(material.shown("mesh reso"), QString("0.160"));
  QCOMPARE(material.shown("extra iter"), QString("4"));
  // Asked to, the model tells its views that every value may have changed.
  QSignalSpy changed(&material.model, &QAbstractItemModel::dataChanged);
  material.model.refreshValues();
  // A dataChanged range must lie under one parent, so the model sends one signal for each
  // category, starting at row 0 of the value column.
  QCOMPARE(changed.size(), material.model.rowCount());
  for (const auto& signal : changed) {
    QCOMPARE(signal.at(0).value<QModelIndex>().column(), int(ParamPageModel::ValueColumn));
    QCOMPARE(signal.at(0).value<QModelIndex>().row(), 0);
  }
}

// Each kind's editor starts from the field and writes what it holds back through the model.
void ParamGridTest::editorsByKindWriteThroughTheModel() {
  Page material("Material"), render("Render"), ptCloud("PtCloud");
  // Parent of the delegates and editors made below, so they are deleted with it when the test
  // ends.
  QWidget host;
  const QStyleOptionViewItem option;
  // Plays the part of the view: creates the editor for a value cell and fills it from the model.
  // It returns the delegate as well, because setModelData has to be called on it later. The editor
  // is null where the delegate offers none, and is then not filled.
  const auto editorFor = [&](Page& page, const char* label) {
    auto* delegate = new ParamItemDelegate(page.model, &host);
    QWidget* editor = delegate->createEditor(&host, option, page.value(label));
    if (editor) delegate->setEditorData(editor, page.value(label));
    return std::pair(delegate, editor);
  };

  auto [doubleDelegate, doubleEditor] = editorFor(material, "mesh reso");
  auto* line = qobject_cast<QLineEdit*>(doubleEditor);
  QVERIFY(line);
  QCOMPARE(line->text(), QString("0.2"));
  line->setText("0.125");
  // What the view does when an editor is committed: the delegate takes the text out of the widget
  // and passes it to the model's setData.
  doubleDelegate->setModelData(line, &material.model, material.value("mesh reso"));
  QCOMPARE(material.workbench.sheetParams.meshReso, 0.125);

  auto [intDelegate, intEditor] = editorFor(ptCloud, "kNN");
  auto* spin = qobject_cast<QSpinBox*>(intEditor);
  QVERIFY(spin);
  QCOMPARE(spin->value(), 28);
  // The spin box takes over the parameter's lower bound, so the 0 that setData refuses cannot even
  // be entered here.
  QCOMPARE(spin->minimum(), 1);  // the range of kNN
  spin->setValue(9);
  intDelegate->setModelData(spin, &ptCloud.model, ptCloud.value("kNN"));
  QCOMPARE(ptCloud.workbench.kNN, 9);

  auto [enumDelegate, enumEditor] = editorFor(material, "SewMode");
  auto* list = qobject_cast<QComboBox*>(enumEditor);
  QVERIFY(list);
  QCOMPARE(list->count(), 4);
  QCOMPARE(list->currentText(), QString("Free"));
  // Chosen by name but stored by number: "Same Frame" is 3, the same pair the typed edit of
  // SewMode uses.
  list->setCurrentText("Same Frame");
  enumDelegate->setModelData(list, &material.model, material.value("SewMode"));
  QCOMPARE(material.workbench.sheetParams.SewMode, 3);

  auto [colourDelegate, colourEditor] = editorFor(render, "bk_color");
  auto* colourLine = qobject_cast<QLineEdit*>(colourEditor);
  QVERIFY(colourLine);
  QCOMPARE(colourLine->actions().size(), 1);  // the picker button
  colourLine->setText("0x0000FF00");
  colourDelegate->setModelData(colourLine, &render.model, render.value("bk_color"));
  QCOMPARE(render.workbench.renderOptions.bk_color, 0x0000FF00);

  // Bools are toggled in the cell: no editor.
  QCOMPARE(editorFor(material, "BFT Fold").second, nullptr);

  // An editor closed unchanged writes nothing: a value finer than the shown three decimals stays.
  material.workbench.sheetParams.meshReso = 0.0004;
  auto [sameDelegate, sameEditor] = editorFor(material, "mesh reso");
  // Created after the editor was opened and filled, so it counts only what committing the editor
  // sets off. Writing the same value back would leave the field equal but still show up as a
  // signal.
  QSignalSpy changed(&material.model, &QAbstractItemModel::dataChanged);
  sameDelegate->setModelData(sameEditor, &material.model, material.value("mesh reso"));
  QCOMPARE(material.workbench.sheetParams.meshReso, 0.0004);
  QCOMPARE(changed.size(), 0);
}

// The colour item's picker: the colour chosen in the dialog is written and the editor closes.
void ParamGridTest::pickedColourIsWrittenAtOnce() {
  Workbench workbench;
  CRenderPage page(paramRecords(workbench), nullptr);
  page.resize(260, 400);
  page.show();
  QVERIFY(QTest::qWaitForWindowExposed(&page));
  const QModelIndex colour = page.model().valueIndex("bk_color");
  // Making the cell current is enough to open its editor; the lookup that follows finds the line
  // edit without a double click or key press.
  page.grid().setCurrentIndex(colour);
  auto* editor = page.grid().viewport()->findChild<QLineEdit*>();
  QVERIFY(editor);
  QCOMPARE(editor->text(), QString("0x00000000"));
  QCOMPARE(editor->actions().size(), 1);
  bool answered = false;
  // Has to be queued before the picker is triggered: the modal dialog runs its own event loop, and
  // trigger() does not return until it closes. The zero timer fires inside that loop, finds the
  // dialog as the active modal widget and answers it. Set up after the trigger, it would never get
  // the chance.
  QTimer::singleShot(0, [&answered] {
    auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    dialog->setCurrentColor(QColor(0, 128, 255));
    dialog->accept();
    answered = true;
  });
  editor->actions().front()->trigger();
  // Stays false if no colour dialog was open when the timer fired; the checks below would then be
  // waiting for a colour nobody chose.
  QVERIFY(answered);
  // Retried while events are processed, since the write may come only after trigger() has
  // returned. QColor(0, 128, 255) packs to 0x00FF8000, with blue in the highest of the three
  // bytes.
  QTRY_COMPARE(workbench.renderOptions.bk_color, 0x00FF8000);
  QCOMPARE(colour.data().toString(), QString("0x00FF8000"));
  // A view may delete a closed editor later through the event loop, so one that is gone and one
  // that is merely hidden both count as closed.
  QTRY_VERIFY(!page.grid().viewport()->findChild<QLineEdit*>() ||
              !page.grid().viewport()->findChild<QLineEdit*>()->isVisible());
}

// A value chosen from an enumeration's list is written at once, without leaving the editor first
// (the view repaints from the edit), and the editor closes.
void ParamGridTest::chosenListValueIsWrittenAtOnce() {
  Workbench workbench;
  CRenderPage page(paramRecords(workbench), nullptr);
  int edits = 0;
  // The callback runs for edits made through the model and stands in for the repaint a window
  // would do; here it only counts.
  page.model().setEdited([&edits](const ParamInfo&) { ++edits; });
  page.resize(260, 400);
  page.show();
  QVERIFY(QTest::qWaitForWindowExposed(&page));
  const QModelIndex mode = page.model().valueIndex("MeshMode");
  page.grid().setCurrentIndex(mode);
  auto* list = page.grid().viewport()->findChild<QComboBox*>();
  QVERIFY(list);
  const int before = workbench.renderOptions.MeshMode;
  // The position in the list equals the stored number, which lets the test expect before + 1 after
  // one step down. This needs at least one more choice after the starting one.
  QCOMPARE(list->currentIndex(), before);
  const QString next = list->itemText(before + 1);
  QTest::keyClick(list, Qt::Key_Down);  // the next value, as a choice from the list
  QTRY_COMPARE(workbench.renderOptions.MeshMode, before + 1);
  // Exactly one edit: the choice writes once, and the closing of the editor must not write the
  // same value a second time.
  QCOMPARE(edits, 1);
  QCOMPARE(mode.data().toString(), next);
  QTRY_VERIFY(!page.grid().viewport()->findChild<QComboBox*>() ||
              !page.grid().viewport()->findChild<QComboBox*>()->isVisible());
}

}  // namespace corvane
