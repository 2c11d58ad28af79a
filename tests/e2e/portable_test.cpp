// portable_test.cpp -- the default build runs on any x86-64 processor: instructions beyond the
// baseline only in the canvas's per-path operations, and a run on a baseline processor
// (emulated) writes the same dump and picture as on this one.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <set>
#include <string>

#include "tests/e2e/runner.hpp"

namespace karnea::testing {
namespace {

// Builds for this machine only (-march=native) or under the sanitizers make no such promise.
#if KARNEA_PORTABLE_BUILD
#define KARNEA_SKIP_UNLESS_PORTABLE()
#else
#define KARNEA_SKIP_UNLESS_PORTABLE() GTEST_SKIP() << "not a portable build"
#endif

std::string Output(const std::string& cmd) {
    std::string out;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (pipe == nullptr) return out;
    std::array<char, 1 << 16> buf{};
    std::size_t n = 0;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) out.append(buf.data(), n);
    pclose(pipe);
    return out;
}

// Functions of the executable holding instructions that the x86-64 baseline lacks.
std::set<std::string> FunctionsBeyondBaseline(const std::string& disassembly) {
    // VEX and EVEX encodings (v...), mask registers, BMI, ABM, MOVBE, XGETBV and SSE3 to SSE4.2.
    // TZCNT is left out: it shares its encoding with REP BSF, which compilers emit for the
    // baseline since both give the same result for a non-zero operand.
    static const std::regex kBeyond(
        R"(^\s*[0-9a-f]+:\s+(v[a-z0-9]+|k[a-z]+[bwdq]|andn|bextr|blsi|blsmsk|blsr|bzhi|lzcnt|)"
        R"(pdep|pext|rorx|sarx|shlx|shrx|popcnt|movbe|crc32|xgetbv|pshufb|palignr|pmulld|)"
        R"(pmin[su][bwd]|pmax[su][bwd]|ptest|pblendvb|pblendw|blendv?p[sd]|round[sp][sd]|)"
        R"(pextr[bdq]|pinsr[bdq]|pmov[sz]x[a-z]+|packusdw|pcmp[ei]str[im]|pcmp[eg][qt]q|)"
        R"(dpp[sd]|insertps|extractps|lddqu|hadd|hsub|addsubp|movddup|movs[hl]dup|mpsadbw|)"
        R"(phminposuw|phadd|phsub|pabs|psign|pmaddubsw|pmulhrsw|pcmpeqq|pmuldq)\s)");
    static const std::regex kFunction(R"(^[0-9a-f]+ <(.*)>:$)");
    std::set<std::string> found;
    std::string function;
    std::size_t start = 0;
    while (start < disassembly.size()) {
        std::size_t end = disassembly.find('\n', start);
        if (end == std::string::npos) end = disassembly.size();
        const std::string line = disassembly.substr(start, end - start);
        start = end + 1;
        std::smatch m;
        if (std::regex_match(line, m, kFunction)) {
            function = m[1];
        } else if (std::regex_search(line, kBeyond)) {
            found.insert(function);
        }
    }
    return found;
}

TEST(PortableBinary, InstructionsBeyondTheBaselineOnlyInTheCanvasPaths) {
    KARNEA_SKIP_UNLESS_PORTABLE();
    const std::string disassembly =
        Output("objdump -d -C --no-show-raw-insn '" KARNEA_EXECUTABLE "' 2>/dev/null");
    ASSERT_NE(disassembly.find("<main>:"), std::string::npos) << "objdump gave no disassembly";
    const std::set<std::string> beyond = FunctionsBeyondBaseline(disassembly);
    // libgcc's processor test asks the operating system which registers it saves.
    static const std::regex kAllowed(
        R"(::OnAvx(2|512)\(|^__cpu_indicator_init|get_available_features)");
    int paths = 0;
    for (const std::string& f : beyond) {
        if (std::regex_search(f, kAllowed)) {
            ++paths;
            continue;
        }
        ADD_FAILURE() << "instructions beyond the x86-64 baseline in " << f;
    }
    EXPECT_GT(paths, 0) << "no per-path canvas operations found";
}

TEST(PortableBinary, BaselineProcessorGivesTheSameDumpAndPicture) {
    KARNEA_SKIP_UNLESS_PORTABLE();
    // A build daemon may lack the emulator; CI installs it and sets KARNEA_REQUIRE_TOOLS.
    if (std::system("command -v qemu-x86_64 >/dev/null") != 0) {
        if (std::getenv("KARNEA_REQUIRE_TOOLS") != nullptr) {
            FAIL() << "qemu-x86_64 (Debian package qemu-user) is needed";
        }
        GTEST_SKIP() << "qemu-x86_64 (Debian package qemu-user) is not installed";
    }
    // The title, a cat chosen, and a hundred frames of firing.
    const std::string script =
        "tick 1\npress Enter\npress Enter\nkey down Z\ntick 100\n"
        "screenshot shot.png\ndump state.json\n";
    GameFolder native, emulated;
    const RunResult n = RunScript(native, script);
    ASSERT_EQ(n.status, 0) << n.output;
    const auto path = emulated.Write("scenario.txt", script);
    const RunResult e = RunGame({"--headless", "--root", emulated.path().string(), "--seed", "7",
                                 "--script", path.string()},
                                "cd '" + emulated.path().string() + "' && qemu-x86_64 -cpu qemu64");
    ASSERT_EQ(e.status, 0) << e.output;
    const std::string dump = ReadFile(native / "state.json");
    ASSERT_FALSE(dump.empty());
    EXPECT_EQ(ReadFile(emulated / "state.json"), dump) << "the dumps differ";
    const std::string shot = ReadFile(native / "shot.png");
    ASSERT_FALSE(shot.empty());
    EXPECT_EQ(ReadFile(emulated / "shot.png"), shot) << "the pictures differ";
}

}  // namespace
}  // namespace karnea::testing
