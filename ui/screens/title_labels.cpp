// title_labels.cpp -- the title's labels and keys that open the theatre and the table.
#include "ui/screens/title_labels.hpp"

#include <memory>
#include <utility>
#include <vector>

#include "ui/screens/best_runs_table.hpp"
#include "ui/screens/replay_theatre.hpp"
#include "ui/screens/screen_look.hpp"
#include "ui/select_screen.hpp"
#include "ui/state_notes.hpp"

namespace karnea {

namespace fs = std::filesystem;

// Opens the replay theatre or the table of best runs from the title, by key or click, and draws
// the labels there. A click is turned into its label's key, so both ways meet in Key, which
// refuses while the title is not showing. The screens opened share one shelf, whose initialisers
// must follow the order of its fields. Its callback holds this object's address, so the object
// must not be copied or moved while the shelf is in use.
TitleLabels::TitleLabels(fs::path data_dir, std::string root, TrackedMedia& media,
                         FontLibrary* fonts, WindowPort& port)
    : shelf_{std::move(data_dir),
             std::move(root),
             {},
             media,
             fonts,
             port,
             0,
             0,
             false,
             [this](FrontEnd& fe, int key) { Key(fe, key); }} {}

bool TitleLabels::Key(FrontEnd& fe, int key) {
    if (!TitleScreenShowing(fe.screen())) return false;
    if (key == kKeyR) {
        OpenTheatre(fe);
        return true;
    }
    if (key == kKeyH) {
        OpenTable(fe);
        return true;
    }
    return false;
}

bool TitleLabels::MouseDown(FrontEnd& fe, int x, int y) {
    if (!TitleScreenShowing(fe.screen())) return false;
    if (kReplayLabel.Has(x, y)) return Key(fe, kKeyR);
    if (kTableLabel.Has(x, y)) return Key(fe, kKeyH);
    return false;
}

void TitleLabels::Draw(FrontEnd& fe, Canvas& c) {
    if (TitleScreenShowing(fe.screen())) DrawTitleLabels(c);
}

void TitleLabels::OpenTheatre(FrontEnd& fe) { fe.Open(std::make_unique<ReplayTheatre>(shelf_)); }

void TitleLabels::OpenTable(FrontEnd& fe) {
    std::string report;
    std::vector<BestRun> rows = LoadBestRuns((shelf_.data_dir / kBestRunsFile).string(), report);
    // The file is read again at each opening, but once damage has been told, later reports are
    // dropped.
    if (shelf_.table_reported) report.clear();
    if (!report.empty()) shelf_.table_reported = true;
    const fs::path dir = shelf_.data_dir / "replays";
    // Held by reference, so the check below sees the portraits as they are when it runs; cats 0 to
    // 2 pass without a look.
    const Screen& ui = fe.screen();
    auto table = std::make_unique<BestRunsScreen>(
        [this](FrontEnd& f, const std::string& file, std::string& why) {
            return WatchReplay(f, shelf_, file, why);
        });
    table->Open(
        std::move(rows), fe.game().st.sel_cat, report,
        [dir](const std::string& file) {
            std::error_code ec;
            // Only a file directly in replays/ counts. An empty name gives the folder itself,
            // which is no regular file, and with ec a file system error does not throw.
            return file.find('/') == std::string::npos && fs::is_regular_file(dir / file, ec);
        },
        [&ui](int cat) { return cat < 3 || ui.Visible(PortraitOf(cat)); });
    fe.Open(std::move(table));
}

}  // namespace karnea
