// story.hpp -- the story pages of the title screen, stepped by the MESSAGE label.
#pragma once

#include <string_view>

#include "core/game.hpp"

namespace karnea {

// Presses in one cycle of the story.
constexpr int kStoryCycle = 48;

// The text of page 1..47 (empty for the pauses); empty for any other number.
std::string_view StoryText(int page);

// A mouse press on message_button or mes_l: "2.wav" and the next page.
void TurnStoryPage(Game& g);

}  // namespace karnea
