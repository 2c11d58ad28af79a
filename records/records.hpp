// records.hpp -- the records file my.dat, the name file and the record sheet.
#pragma once

namespace karnea {}  // namespace karnea
