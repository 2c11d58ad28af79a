// fuzz_scenario.cpp -- libFuzzer target: the scenario script interpreter on any text.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/clock.hpp"
#include "platform/font.hpp"
#include "platform/image_io.hpp"
#include "ui/front_end.hpp"
#include "ui/scenario.hpp"

namespace {

using namespace karnea;
namespace fs = std::filesystem;

// Every tick advances the virtual clock; an input gets a fixed budget of ticks in all, so
// that "tick 100000000" costs no more than a short run. 200 ticks take a run from the title to
// a boss that enters and fires (the boss_stage seeds set the distance just short of it) in
// some 50 ms under the sanitizers: the fuzzer still tries about twenty scripts a second.
constexpr int kTickBudget = 200;

class CappedTicks final : public TickSource {
public:
    CappedTicks(VirtualClock& clock, int budget) : clock_(clock), left_(budget) {}
    bool RunTicks(FrontEnd& fe, int n) override {
        for (; n > 0 && left_ > 0; --n, --left_) {
            clock_.AdvanceMs(62.5);
            fe.Tick();
        }
        return true;
    }

private:
    VirtualClock& clock_;
    int left_;
};

// Sounds go nowhere; every sprite is a small opaque square so that drawing runs.
class QuietMedia final : public Media {
public:
    void PlaySound(int, std::string_view) override {}
    void PreloadSound(std::string_view) override {}
    void PlayMusic(std::string_view) override {}
    bool LoadSprite(std::string_view, Bitmap& out) override {
        out.Resize(6, 6, 0x80FF40);
        return true;
    }
};

class NoWindow final : public WindowPort {
public:
    void Present(const Canvas&, const FrameDamage&) override {}
    void Sleep(int) override {}
};

std::string FreshRecords() {
    std::string t;
    for (int line = 1; line <= 24; ++line) t += line == 3 ? "\r\n" : "0\r\n";
    return t;
}

// A scratch game folder: fresh records, a name file and four plain title images.
struct Folder {
    fs::path root;
    Folder() {
        char name[] = "/tmp/karnea-fuzz-scenario-XXXXXX";
        if (mkdtemp(name) == nullptr) std::abort();
        root = name;
        fs::create_directories(root / "dat");
        fs::create_directories(root / "cg");
        std::ofstream(root / "dat/name.dat", std::ios::binary) << "a\r\nb\r\n";
        Bitmap title;
        title.Resize(153, 453, 0x204080);
        for (int i = 1; i <= 4; ++i) {
            std::string error;
            const std::string path = (root / ("cg/r" + std::to_string(i) + ".jpg")).string();
            if (!SaveJpeg(path, title, 80, error)) std::abort();
        }
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    void Reset() const {
        std::ofstream(root / "dat/my.dat", std::ios::binary | std::ios::trunc) << FreshRecords();
    }
};

const Folder& TheFolder() {
    static const Folder folder;
    return folder;
}

FontLibrary* Fonts() {
    static FontLibrary* fonts = [] {
        const std::string dir = "/usr/share/fonts/opentype/ipafont-gothic/";
        if (!fs::exists(dir + "ipagp.ttf")) return static_cast<FontLibrary*>(nullptr);
        return new FontLibrary(dir + "ipagp.ttf", dir + "ipag.ttf");
    }();
    return fonts;
}

// The script may name any file to write: every line that could be a dump or a screenshot
// writes into the scratch folder instead.
std::string Confine(std::string_view script, const fs::path& root) {
    std::string out;
    std::size_t start = 0;
    while (start <= script.size()) {
        std::size_t end = script.find('\n', start);
        if (end == std::string_view::npos) end = script.size();
        const std::string_view line = script.substr(start, end - start);
        if (line.find("dump") != std::string_view::npos) {
            out += "dump " + (root / "out.json").string();
        } else if (line.find("screenshot") != std::string_view::npos) {
            out += "screenshot " + (root / "out.png").string();
        } else {
            out += line;
        }
        if (end < script.size()) out += '\n';
        start = end + 1;
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 4096) return -1;
    const Folder& folder = TheFolder();
    folder.Reset();
    const std::string script =
        Confine(std::string_view(reinterpret_cast<const char*>(data), size), folder.root);
    QuietMedia media;
    VirtualClock clock;
    NoWindow window;
    FrontEnd fe(folder.root.string(), media, clock, Fonts(), window);
    fe.FormCreate(7);
    CappedTicks ticks(clock, kTickBudget);
    const ScenarioResult r = RunScenario(fe, ticks, script);
    // A bad line is named by its number within the script.
    if (!r.ok && (r.line < 1 || r.message.empty())) std::abort();
    return 0;
}
