// soundfont.hpp -- the check a soundfont passes before the synthesiser is given it.
#pragma once

#include <cstddef>
#include <string>

namespace karnea {

// A General MIDI soundfont is a few MB; past this it is refused unread.
constexpr std::size_t kMaxSoundfontBytes = std::size_t{64} << 20;

// Whether `path` is a SoundFont 2 file the synthesiser can load: a regular file (opened without
// blocking, so a FIFO or a device is refused) of at most kMaxSoundfontBytes, a RIFF file of form
// "sfbk" whose size matches the file and whose top-level chunks, the INFO, sdta and pdta lists
// among them, all fit in it. A cut or damaged soundfont makes the synthesiser print assertion
// failures on the terminal, and its fallback loaders print about files they cannot parse, so
// anything else is refused with the reason in `error`.
bool LooksLikeSoundfont(const std::string& path, std::string& error);

}  // namespace karnea
