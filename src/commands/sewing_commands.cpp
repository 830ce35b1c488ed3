/*
 * Adds the command that removes sewing data and the one that optimises seams and then reports on
 * them.
 */
#include "commands/sewing_commands.h"

#include "model/workbench.h"
#include "numerics/console.h"
#include "sewing/seam_report.h"
#include "sewing/sewing.h"

namespace corvane {

void appendSewingCommands(std::vector<Command>& commands) {
  commands.push_back({"clearSewing", "Edit", 32820, CommandFile::None, "",
                      "remove the sewing arcs of every patch and the seams and sew pairs of the selected patch",
                      [](Workbench& wb, const std::string&) {
                        clearSewing(*wb.scene, wb.sheetParams);
                        return true;
                      }});
  commands.push_back({"doSewOptimize", "Test", 32830, CommandFile::None, "",
                      "make the arcs of every seam of the selected patch equally long, pair and sew their points",
                      [](Workbench& wb, const std::string&) {
                        if (!optimizeSewing(*wb.scene, wb.sheetParams, wb.dumpFolder)) return false;
                        // Taken after the optimisation, so the report describes the seams as it
                        // left them.
                        const SeamReport report = seamReport(*wb.scene, wb.sheetParams.unitMm);
                        if (!report.rows.empty()) console().out(seamReportText(report));
                        // Rows go to the normal output, warnings to the error output. A mismatch
                        // is only reported: the command still answers true, so a caller cannot
                        // learn of it from the result.
                        if (report.mismatches() > 0) console().err(seamMismatchWarnings(report));
                        return true;
                      }});
}

}  // namespace corvane
