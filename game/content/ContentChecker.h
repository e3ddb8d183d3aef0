#pragma once
// The check that mission writers run on their files: `kadiro --check-content [ASSETS_DIR]`.
// Every problem is printed on one line, naming the task, question and step it is in.
#include <filesystem>
#include <ostream>

namespace kadiro::game::missions {

// Reads Content/kadiro_content and Content/ui_ar under `assetsDir` and prints each problem to
// `out`. Answers the exit code: 1 when anything was found, 0 (and no output) otherwise.
int RunContentCheck(const std::filesystem::path& assetsDir, std::ostream& out);

}  // namespace kadiro::game::missions
