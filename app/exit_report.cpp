// exit_report.cpp -- the playback's verdict and its exit status.
#include "app/exit_report.hpp"

#include <cstdio>

namespace karnea {

int ReportPlayback(const std::string& file, const PlaybackResult& r) {
    using S = PlaybackResult::Status;
    switch (r.status) {
        case S::kMatched:
            std::printf("karnea6: replay %s matched to its end (tick %lld)\n", file.c_str(), r.tick);
            return 0;
        case S::kStopped:
            std::printf("karnea6: replay %s stopped at tick %lld\n", file.c_str(), r.tick);
            return 0;
        case S::kBadRecords:
            std::fprintf(stderr, "karnea6: replay %s: %s\n", file.c_str(), r.error.c_str());
            return 2;
        case S::kDiffers:
            std::fprintf(stderr,
                         "karnea6: replay %s went out of step at tick %lld: the state's check "
                         "value is %016llx, the recording has %016llx\n",
                         file.c_str(), r.tick, static_cast<unsigned long long>(r.replayed),
                         static_cast<unsigned long long>(r.recorded));
            return 3;
    }
    return 3;
}

}  // namespace karnea
