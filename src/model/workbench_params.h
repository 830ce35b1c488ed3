#pragma once
// The parameter table read and written on a workbench: its SheetParams, RenderOptions and kNN.

#include <string>
#include <string_view>

#include "params/param_table.h"

namespace corvane {

class Workbench;

// The workbench's records as the table reaches them (pointers into `workbench`, valid while it
// lives).
ParamRecords paramRecords(Workbench& workbench);

// paramValueText, paramValue and setParamFromText (params/param_table.h) on the workbench's records.
std::string paramValueText(const Workbench& workbench, const ParamInfo& param);
double paramValue(const Workbench& workbench, const ParamInfo& param);
bool setParamFromText(Workbench& workbench, const ParamInfo& param, std::string_view text, std::string* error);

// The default value as text, read from a default-constructed workbench.
std::string paramDefaultText(const ParamInfo& param);

}  // namespace corvane
