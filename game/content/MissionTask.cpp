/*
 * Copies one element of the content tree into plain mission records. ReadMissionTask fills the
 * task and calls ReadQuestion per question, and both go through the lenient accessors, so a
 * missing object or list acts as an empty one and its fields get defaults. The records own their
 * strings and need nothing from the tree afterwards.
 */
#include "game/content/MissionTask.h"

namespace kadiro::game::missions {

namespace {

using J = MiniJson;

// Numbers become text here, so a step operand written as 12 reads as "12".
std::string Text(const J::Object& o, std::string_view key) {
  return J::S(J::Field(o, key));
}

void AppendTexts(std::vector<std::string>& out, const J::Value& list) {
  for (const auto& e : J::L(list)) out.push_back(J::S(e));
}

Question ReadQuestion(const J::Value& value) {
  const J::Object& o = J::D(value);
  Question q;
  const J::Object& asked = J::D(J::Field(o, "asked"));
  q.askedCorrect = Text(asked, "correct");
  AppendTexts(q.askedWrong, J::Field(asked, "wrong"));
  const J::Object& data = J::D(J::Field(o, "data"));
  AppendTexts(q.useful, J::Field(data, "useful"));
  AppendTexts(q.extra, J::Field(data, "extra"));
  AppendTexts(q.operations, J::Field(o, "operations"));
  for (const auto& s : J::L(J::Field(o, "steps"))) {
    const J::Object& so = J::D(s);
    q.steps.push_back(
        Step{Text(so, "label"), Text(so, "a"), Text(so, "op"), Text(so, "b"), Text(so, "result")});
  }
  const J::Object& verify = J::D(J::Field(o, "verify"));
  q.verify.question = Text(verify, "question");
  q.verify.correct = J::I(J::Field(verify, "correct"), 0);
  AppendTexts(q.verify.options, J::Field(verify, "options"));
  q.finalSentence = Text(o, "final_sentence");
  q.unit = Text(o, "unit");
  q.turnLabel = Text(o, "turn_label");
  for (const auto& [key, hint] : J::D(J::Field(o, "hints"))) q.hints[key] = J::S(hint);
  return q;
}

}  // namespace

// The result refers into hints or to a shared empty string, so it must not outlive the question.
const std::string& Question::Hint(std::string_view key) const {
  static const std::string none;
  auto it = hints.find(key);
  return it == hints.end() ? none : it->second;
}

MissionTask ReadMissionTask(const MiniJson::Value& taskValue) {
  const J::Object& o = J::D(taskValue);
  MissionTask t;
  t.id = Text(o, "id");
  t.title = Text(o, "title");
  t.station = Text(o, "station");
  t.mode = Text(o, "mode");
  t.text = Text(o, "text");
  t.domain = Text(o, "domain");
  // The fallbacks repeat the initial values in MissionTask; change them together.
  t.stars = J::I(J::Field(o, "stars"), 1);
  t.reward = J::I(J::Field(o, "reward_coins"), 50);
  for (const auto& q : J::L(J::Field(o, "questions"))) t.questions.push_back(ReadQuestion(q));
  return t;
}

}  // namespace kadiro::game::missions
