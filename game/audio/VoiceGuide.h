#pragma once
// The spoken guide: short recorded lines by key ("correct", "hint", "travel_djanet"). A key may
// have several recordings ("Voice/VO_correct", "Voice/VO_correct_1" ... "_6"); the same one is
// never played twice in a row. Lines can be held back when said too recently, wait for a delay
// or for the line speaking, and queue (four at most). The guide lives on one object that
// survives scene changes; every scene change silences it.
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace kadiro::game {

class VoiceGuide : public engine::Behaviour {
 public:
  // Asks for a line. Without `queue` and `delay` it plays at once, cutting off the line
  // speaking; otherwise it waits its turn. A key said less than `cooldown` seconds ago is
  // ignored.
  static void Say(const std::string& key, bool queue = false, float delay = 0, float cooldown = 0);
  // Starts decoding the recordings of lines that are likely to be said soon on a worker thread,
  // so saying them costs the frame no decoding. A line that waits in the queue prepares itself.
  static void Prepare(std::initializer_list<std::string_view> keys);
  // Cuts the line speaking and empties the queue.
  static void Stop();
  // "zt_voice_muted" = 1. Muting stops the line speaking; queued lines stay queued.
  static bool Muted();
  static void SetMuted(bool muted);

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  static VoiceGuide* I();
  // "Voice/VO_KEY" for the first recording, "Voice/VO_KEY_N" for the others.
  static std::string RecordingPath(std::string_view key, int variant);
  const std::vector<engine::AudioClipPtr>& Variants(const std::string& key);
  void PlayNow(const std::string& key);
  bool Speaking();

  engine::Ref<engine::AudioSource> _src;
  std::map<std::string, std::vector<engine::AudioClipPtr>> _clips;
  std::map<std::string, float> _lastSaid;
  std::map<std::string, std::int32_t> _lastVariant;
  std::deque<std::pair<std::string, float>> _queue;  // key, due time (unscaled seconds)
  engine::SubscriptionToken _sceneLoaded = 0;

  static engine::Ref<VoiceGuide> _i;
};

}  // namespace kadiro::game
