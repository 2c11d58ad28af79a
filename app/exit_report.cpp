// exit_report.cpp -- the playback's verdict, a script's failing line, the close's error.
#include "app/exit_report.hpp"

#include <cstdio>

namespace karnea {

int ReportPlayback(const std::string& file, const PlaybackResult& r) {
    using S = PlaybackResult::Status;
    switch (r.status) {
        case S::kMatched:
            std::printf("karnea6: replay %s matched to its end (tick %lld)\n", file.c_str(),
                        r.tick);
            return 0;
        case S::kStopped:
            // Stopping early is no failure: no difference was found up to that tick, so the status
            // is 0 as for a full match.
            std::printf("karnea6: replay %s stopped at tick %lld\n", file.c_str(), r.tick);
            return 0;
        case S::kBadRecords:
            std::fprintf(stderr, "karnea6: replay %s: %s\n", file.c_str(), r.error.c_str());
            return 2;
        case S::kDiffers:
            // Both values are padded to 16 hex digits so they can be compared by eye; the casts
            // give %llx the exact type it requires.
            std::fprintf(stderr,
                         "karnea6: replay %s went out of step at tick %lld: the state's check "
                         "value is %016llx, the recording has %016llx\n",
                         file.c_str(), r.tick, static_cast<unsigned long long>(r.replayed),
                         static_cast<unsigned long long>(r.recorded));
            return 3;
    }
    // Reached only by a status outside the cases above, which then counts as out of step.
    return 3;
}

int ReportScenario(const std::string& file, const ScenarioResult& r) {
    if (r.ok) return 0;
    std::fprintf(stderr, "%s:%d: %s\n", file.c_str(), r.line, r.message.c_str());
    return 2;
}

int ReportCloseError(const std::string& error, int status) {
    if (error.empty()) return status;
    std::string text = error;
    // A carriage return would send the terminal's cursor back over the text already printed.
    // Newlines are kept, so the message may span lines.
    for (char& c : text) {
        if (c == '\r') c = ' ';
    }
    std::fprintf(stderr, "karnea6: %s\n", text.c_str());
    // A status that already reports a failure is kept: 3 stays 3, and only 0 becomes 1.
    return status == 0 ? 1 : status;
}

}  // namespace karnea
