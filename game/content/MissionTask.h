#pragma once
// A mission as the content file describes it: read once by the mission catalogue, then only
// read by the screens.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/content/MiniJson.h"

namespace kadiro::game::missions {

struct Step {
  std::string label;
  std::string a;
  std::string op;
  std::string b;
  std::string result;

  // A result written hours, colon, minutes is a clock time.
  bool IsTime() const { return result.find(':') != std::string::npos; }
};

struct Verify {
  std::string question;
  std::vector<std::string> options;
  std::int32_t correct = 0;
};

struct Question {
  std::string askedCorrect;
  std::vector<std::string> askedWrong;
  std::vector<std::string> useful;
  std::vector<std::string> extra;
  std::vector<std::string> operations;
  std::vector<Step> steps;
  Verify verify;
  std::string finalSentence;
  std::string unit;
  std::string turnLabel;
  std::map<std::string, std::string, std::less<>> hints;

  // The hint for a stage ("asked", "data", "operation", "calc"), or "" when there is none.
  const std::string& Hint(std::string_view key) const;
};

struct MissionTask {
  std::string id;
  std::string title;
  std::string station;
  std::string mode;
  std::string text;
  std::string domain;
  std::int32_t stars = 1;
  std::int32_t reward = 50;
  std::vector<Question> questions;
};

// Builds a task from one element of the content file's "tasks". Every key is optional; a value
// of the wrong kind reads as absent.
MissionTask ReadMissionTask(const MiniJson::Value& taskValue);

}  // namespace kadiro::game::missions
