/*
 * Adapts the parameter table's functions to a workbench by handing them pointers to its own
 * records.
 */
#include "model/workbench_params.h"

#include "model/workbench.h"

namespace corvane {

ParamRecords paramRecords(Workbench& workbench) {
  return {&workbench.sheetParams, &workbench.renderOptions, &workbench.kNN};
}

std::string paramValueText(const Workbench& workbench, const ParamInfo& param) {
  // The cast is needed because paramRecords takes a mutable workbench; nothing may be written
  // through it here, since paramDefaultText passes a truly const object.
  return paramValueText(paramRecords(const_cast<Workbench&>(workbench)), param);
}

double paramValue(const Workbench& workbench, const ParamInfo& param) {
  return paramValue(paramRecords(const_cast<Workbench&>(workbench)), param);
}

bool setParamFromText(Workbench& workbench, const ParamInfo& param, std::string_view text, std::string* error) {
  return setParamFromText(paramRecords(workbench), param, text, error);
}

std::string paramDefaultText(const ParamInfo& param) {
  // Built once, on the first call, and separate from the application's workbench.
  static const Workbench defaults;
  return paramValueText(defaults, param);
}

}  // namespace corvane
