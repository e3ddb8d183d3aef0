#pragma once
// A mission as the content file describes it: read once by the mission catalogue, then only
// read by the screens.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/content/JsonFields.h"
#include "game/content/MiniJson.h"

namespace kadiro::game::missions {

struct Step {
  // The number pad takes this many digits in its one box, and in each box of a clock time.
  static constexpr size_t PadDigits = 6;
  static constexpr size_t PadTimeDigits = 2;

  std::string label;
  std::string a;
  std::string op;
  std::string b;
  std::string result;

  // A result written hours, colon, minutes is a clock time.
  bool IsTime() const { return result.find(':') != std::string::npos; }

  template <class V>
  void Fields(V& v) {
    v("label", label);
    v("a", a);
    v("op", op);
    v("b", b);
    v("result", result);
  }
};

struct Verify {
  std::string question;
  std::vector<std::string> options;
  std::int32_t correct = 0;

  template <class V>
  void Fields(V& v) {
    v("question", question);
    v("options", options);
    v("correct", correct);
  }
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
  // Units offered beside `unit` in the Final stage, each plausible for the story; when there are
  // none the stage picks from the catalogue's units.
  std::vector<std::string> unitWrong;
  std::string turnLabel;
  std::map<std::string, std::string, std::less<>> hints;

  // The hint for a stage ("asked", "data", "operation", "calc"), or "" when there is none.
  const std::string& Hint(std::string_view key) const;

  template <class V>
  void Fields(V& v) {
    FieldGroup asked{[this](auto& g) {
      g("correct", askedCorrect);
      g("wrong", askedWrong);
    }};
    FieldGroup data{[this](auto& g) {
      g("useful", useful);
      g("extra", extra);
    }};
    v("asked", asked);
    v("data", data);
    v("operations", operations);
    v("steps", steps);
    v("verify", verify);
    v("final_sentence", finalSentence);
    v("unit", unit);
    v("unit_wrong", unitWrong);
    v("turn_label", turnLabel);
    v("hints", hints);
  }
};

// What every view of a task reads: the mission catalogue's MissionTask and the offer panel's
// GameContent::Task. Each view has its own defaults for a task without "stars" or
// "reward_coins", and its own name for the reward, handed to HeaderFields.
template <std::int32_t Stars, std::int32_t Reward>
struct TaskHeader {
  static constexpr std::int32_t DefaultStars = Stars;
  static constexpr std::int32_t DefaultReward = Reward;

  std::string id;
  std::string title;
  std::string station;
  std::string mode;
  std::string text;
  std::string domain;
  std::int32_t stars = Stars;

  template <class V>
  void HeaderFields(V& v, std::int32_t& reward) {
    v("id", id);
    v("title", title);
    v("station", station);
    v("mode", mode);
    v("text", text);
    v("domain", domain);
    v("stars", stars);
    v("reward_coins", reward);
  }
};

// A mission without "stars" or "reward_coins" is rated 1 star and pays 50 coins.
struct MissionTask : TaskHeader<1, 50> {
  std::int32_t reward = DefaultReward;
  std::vector<Question> questions;

  template <class V>
  void Fields(V& v) {
    HeaderFields(v, reward);
    v("questions", questions);
  }
};

// Builds a task from one element of the content file's "tasks" (through JsonFieldReader). Every
// key is optional; a value of the wrong kind reads as absent.
MissionTask ReadMissionTask(const MiniJson::Value& taskValue);

}  // namespace kadiro::game::missions
