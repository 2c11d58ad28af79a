// binding_lines.hpp -- settings.txt's "bind" lines: one a binding, its name, up to two keys and
// "pad BUTTON" ("bind shot Z C pad A"; "bind pause Space" has no button).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "keep/settings.hpp"
#include "ui/bindings.hpp"

namespace karnea {

// Whether the line is a "bind" line.
bool IsBindLine(std::string_view line);
// Applies one "bind" line to `b`; false with the reason when the line is damaged (then `b` is
// as before it).
bool ApplyBindLine(std::string_view line, Bindings& b, std::string& why);
// Every binding's line, in the table's order, each ending in a newline.
std::string BindLines(const Bindings& b);

// The bindings the settings' "bind" lines say, over the table's own; a line that cannot be read
// is left out and described in `damaged` ("line 7: bind bomb Qq: no key named Qq").
Bindings BindingsOf(const Settings& s, std::vector<std::string>* damaged = nullptr);
// Every binding's line, as the settings keep them.
std::vector<BindLine> BindLinesOf(const Bindings& b);
// For LoadAndTidySettings: the bind lines as they would be saved, the damaged ones left out.
void SettleBindLines(Settings& s, std::vector<std::string>* damaged);

}  // namespace karnea
