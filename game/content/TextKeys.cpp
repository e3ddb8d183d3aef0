/*
 * Builds the list of interface-text keys together with the number of values each text is formatted
 * with. Fixed keys come from a literal table, and the keys that follow a pattern are appended by
 * loops over their suffixes. The finished list is made once, on first request, and shared by
 * reference. Domain keys are not in it, because they depend on the content; they are composed on
 * demand from the domain's own name.
 */
#include "game/content/TextKeys.h"

namespace kadiro::game::missions {

namespace {

std::vector<TextKey> BuildKeys() {
  // An entry without a number takes TextKey's default of 0 arguments. A 3, as in "mission_meta",
  // allows {0}, {1} and {2}, so the number must change together with the placeholders.
  std::vector<TextKey> keys = {
      // Start page and profile
      {"menu_title"},
      {"menu_subtitle"},
      {"menu_credit"},
      {"menu_hello", 1},
      {"menu_play"},
      {"menu_progress"},
      {"menu_profile"},
      {"ask_quit"},
      {"profile_title"},
      {"profile_name_ph"},
      {"profile_boy"},
      {"profile_girl"},
      {"profile_start"},
      {"profile_save"},
      {"profile_need_name"},
      // Map page
      {"map_title"},
      {"map_coins", 1},
      {"map_locked"},
      {"map_badge", 1},
      {"map_story"},
      {"map_home"},
      {"map_locked_hint"},
      {"travel_soon_short"},
      // Progress page
      {"progress_title"},
      {"progress_stars", 1},
      {"exit_not_done"},
      {"progress_most", 1},
      {"progress_no_errors"},
      {"progress_support", 1},
      {"progress_support_none"},
      {"act_back"},
      // In-station controls
      {"btn_use"},
      {"ask_to_map"},
      {"ask_leave_mission"},
      {"ask_yes"},
      {"ask_no"},
      {"set_title"},
      {"set_voice_on"},
      {"set_voice_off"},
      {"set_menu"},
      {"set_continue"},
      // Station world
      {"got_key"},
      {"gate_need_key"},
      {"gate_need_missions", 1},
      {"gate_walk_in"},
      {"box_locked", 1},
      {"station_done"},
      // Mission offer panel
      {"mission_header", 2},
      {"mission_meta", 3},
      {"mission_offer"},
      // Mission card
      {"ms_close"},
      {"ms_question_of", 2},
      {"ms_turn", 3},
      {"ms_hint_button", 1},
      {"ms_understood"},
      {"ms_data_instruction"},
      {"ms_confirm"},
      {"ms_erase"},
      {"ms_step", 2},
      {"ms_step_done", 2},
      {"ms_hours"},
      {"ms_minutes"},
      {"ms_final_answer", 1},
      {"ms_correct"},
      {"ms_retry"},
      {"ms_hint_no_coins"},
      {"ms_hearts_out"},
      {"ms_remed_title"},
      {"ms_remed_progress", 1},
      {"ms_heart_back"},
      {"ms_your_turn", 1},
      {"ms_pass_phone"},
      {"ms_ready"},
      {"ms_complete_title"},
      {"ms_complete_coins", 1},
      {"ms_complete_replay"},
      {"ms_continue"},
      // Team setup dialog
      {"team_title"},
      {"team_sub"},
      {"team_count", 1},
      {"team_name_ph", 1},
      {"team_go"},
      {"team_player_1"},
      {"team_player_n", 1},
      // Travel screen
      {"exit_title", 1},
      {"badge_rank", 1},
      {"travel_on_way", 1},
      {"travel_enter", 1},
      {"exit_back"},
      {"travel_arrived", 1},
      {"travel_arrived_some", 2},
      {"travel_soon", 1},
      // Treasure ending and certificate
      {"treasure_title"},
      {"treasure_tap"},
      {"cert_title"},
      {"cert_given"},
      {"cert_why"},
      {"cert_credit"},
      {"cert_save"},
      {"cert_map"},
      {"cert_saved"},
      {"cert_not_saved"},
  };
  // Each stage adds a label and a title without arguments: "read" gives "ms_stage_read" and
  // "ms_title_read".
  for (const char* stage : {"read", "asked", "data", "operation", "calc", "verify", "final"}) {
    keys.push_back({std::string("ms_stage_") + stage});
    keys.push_back({std::string("ms_title_") + stage});
  }
  // Error kinds differ from the stages: "unit" appears only here, while "read" and "final" have no
  // error or skill text.
  for (const char* kind : {"asked", "data", "operation", "calc", "verify", "unit"}) {
    keys.push_back({std::string("err_") + kind});
    keys.push_back({std::string("skill_") + kind});
  }
  for (const char* level : {"0", "1", "2"}) keys.push_back({std::string("set_music_") + level});
  return keys;
}

}  // namespace

const std::vector<TextKey>& UiTextKeys() {
  // A function static is built on the first call and lives until the program ends, so callers may
  // keep the reference.
  static const std::vector<TextKey> keys = BuildKeys();
  return keys;
}

std::string DomainTextKey(std::string_view domain) {
  std::string key = "domain_";
  // For example "a+b" becomes "domain_a_b", and an empty domain gives just "domain_". Domains that
  // differ only in "+" against "_" share one key.
  for (char ch : domain) key += ch == '+' ? '_' : ch;
  return key;
}

}  // namespace kadiro::game::missions
